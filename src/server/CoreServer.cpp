/*
 * Sends the client's calls to the game server and hands each answer or error to the call's
 * completion. A call enters through send, which checks the session and then picks the socket or
 * HTTP; a call the socket refuses goes on over HTTP. Both roads read their answers with
 * parseResponse. HTTP replies in progress sit in m_running and socket requests awaiting a reply in
 * m_rpcStore, the latter guarded by a lock, and one watchdog timer ends the overdue ones of both.
 * Cancelling empties both tables and raises m_cancelEpoch, so that completions already queued are
 * dropped too. Hooks must be installed before the client is created, as its constructor uses them.
 */
#include "server/CoreServer.h"

#include "model/Crypto.h"
#include "model/EnvInfo.h"
#include "platform/AppInfo.h"
#include "platform/Clock.h"
#include "platform/Config.h"
#include "platform/Localization.h"
#include "platform/MainQueue.h"
#include "platform/QVLog.h"
#include "platform/UserDefaults.h"
#include "server/AnswerLimits.h"
#include "server/QVErrors.h"
#include "server/QVPrivileges.h"

#include <QCryptographicHash>
#include <QHostAddress>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>

#include <algorithm>
#include <charconv>
#include <cmath>

namespace qv {

namespace {

// These marks are dynamic properties of the reply itself, so code that holds only the reply, such
// as transportError, can tell why it ended.
const char* const kCancelledProperty = "qvCancelledByClient";
const char* const kTooLargeProperty = "qvAnswerTooLarge";
const char* const kDeadlineProperty = "qvDeadline"; // ms since 1970 on the watchdog clock
const QString kServerRootURL = QStringLiteral("ServerRootURL");
const QString kServerURL = QStringLiteral("ServerURL");

std::unique_ptr<CoreServer>& sharedInstance() {
    static std::unique_ptr<CoreServer> instance;
    return instance;
}

// Kept apart from the shared client, so that hooks can be installed before it exists and outlive a
// resetShared.
CoreHooks& installedHooks() {
    static CoreHooks hooks;
    return hooks;
}

// Whole numbers go out as JSON integers (1.7e12 must not become "1.7e+12"). False when a number
// cannot be written as JSON at all.
bool normalizeNumbers(QJsonValue& value);

// Works through the members and writes each converted value back. On failure the object is left
// half converted, so a caller has to discard it, as encodeParameters does.
bool normalizeNumbers(QJsonObject& object) {
    for (auto it = object.begin(); it != object.end(); ++it) {
        QJsonValue v = it.value();
        if (!normalizeNumbers(v))
            return false;
        it.value() = v;
    }
    return true;
}

bool normalizeNumbers(QJsonValue& value) {
    if (value.isDouble()) {
        // For a value stored as an integer this can round: 9007199254740993 reads as
        // 9007199254740992. So d serves the tests and as a fallback, while toInteger below fetches
        // the stored number.
        const double d = value.toDouble();
        // JSON has no way to write infinity or NaN; one such number anywhere makes the whole
        // encoding fail.
        if (!std::isfinite(d))
            return false;
        // Below 2^63 a whole double converts exactly; toInteger keeps values stored as integers.
        if (std::trunc(d) == d && std::abs(d) < 9.2e18)
            value = QJsonValue(value.toInteger(qint64(d)));
        return true;
    }
    // Objects and arrays are read out as copies, so the converted copy has to be assigned back or
    // the nested changes would be lost.
    if (value.isObject()) {
        QJsonObject o = value.toObject();
        if (!normalizeNumbers(o))
            return false;
        value = o;
    } else if (value.isArray()) {
        QJsonArray a = value.toArray();
        for (auto it = a.begin(); it != a.end(); ++it) {
            QJsonValue v = *it;
            if (!normalizeNumbers(v))
                return false;
            *it = v;
        }
        value = a;
    }
    return true;
}

// Looks for the exact status first, then for its class by the hundreds digit: 418 is not listed,
// 418 / 100 is 4, so it reads "client error". Whatever fits no class, such as 0 or 600, reads
// "server error".
QString statusText(int status) {
    switch (status) {
    case 400:
        return QStringLiteral("bad request");
    case 401:
        return QStringLiteral("unauthorized");
    case 403:
        return QStringLiteral("forbidden");
    case 404:
        return QStringLiteral("not found");
    case 405:
        return QStringLiteral("method not allowed");
    case 408:
        return QStringLiteral("request timed out");
    case 429:
        return QStringLiteral("too many requests");
    case 500:
        return QStringLiteral("internal server error");
    case 501:
        return QStringLiteral("unimplemented");
    case 502:
        return QStringLiteral("bad gateway");
    case 503:
        return QStringLiteral("service unavailable");
    case 504:
        return QStringLiteral("gateway timed out");
    default:
        break;
    }
    switch (status / 100) {
    case 1:
        return QStringLiteral("informational");
    case 2:
        return QStringLiteral("success");
    case 3:
        return QStringLiteral("redirected");
    case 4:
        return QStringLiteral("client error");
    default:
        return QStringLiteral("server error");
    }
}

// Without a default case a compiler can warn when a new service has no entry here; the return
// after the switch serves only values outside the enum.
Stats::Entry statsEntry(APIService service) {
    switch (service) {
    case APIService::presence:
        return Stats::Entry::presenceAverageResponseTime;
    case APIService::tournament:
        return Stats::Entry::tournamentAverageResponseTime;
    case APIService::event:
        return Stats::Entry::eventAverageResponseTime;
    case APIService::game:
        return Stats::Entry::gameAverageResponseTime;
    case APIService::result:
        return Stats::Entry::resultAverageResponseTime;
    case APIService::player:
        return Stats::Entry::playerAverageResponseTime;
    case APIService::team:
        return Stats::Entry::teamsAverageResponseTime;
    case APIService::message:
        return Stats::Entry::messageAverageResponseTime;
    case APIService::live:
        return Stats::Entry::liveAverageResponseTime;
    case APIService::club:
        return Stats::Entry::clubAverageResponseTime;
    }
    return Stats::Entry::presenceAverageResponseTime;
}

} // namespace

// ---- Singleton and hooks ----

CoreServer& CoreServer::shared() {
    // Built on first use, and again on the next call after resetShared. References obtained
    // earlier do not survive a reset or a replacement.
    auto& instance = sharedInstance();
    if (!instance)
        instance = std::make_unique<CoreServer>();
    return *instance;
}

void CoreServer::installShared(std::unique_ptr<CoreServer> instance) {
    // The client held before is destroyed here, which aborts its running replies without
    // completing them.
    sharedInstance() = std::move(instance);
}
void CoreServer::resetShared() {
    sharedInstance().reset();
}

void CoreServer::setHooks(CoreHooks hooks) {
    installedHooks() = std::move(hooks);
}
const CoreHooks& CoreServer::hooks() {
    return installedHooks();
}

// ---- Creation ----

QList<TargetServer> CoreServer::defaultServers() {
    using ID = TargetServer::TargetServerID;
    const QString production = Config::string(QStringLiteral("productionHost"));
    const QString development = Config::string(QStringLiteral("developmentHost"));
    const auto personal = [&development](int n) -> QString {
        return development + QStringLiteral("/personal%1").arg(n);
    };
    // The production server must stay first: the constructor, restoreTargetServer and
    // productionServer all take the first entry. The integration and personal entries carry a path
    // inside their host text, for example the development host followed by "/personal3", which
    // isLoopbackHost has to cut off.
    return {
        TargetServer(ID::production, QStringLiteral("Production 🌞"), production),
        TargetServer(ID::integration, QStringLiteral("Integration ⛈"),
                     development + QStringLiteral("/integration")),
        TargetServer(ID::development, QStringLiteral("Dev 🌥"), development),
        TargetServer(ID::personal1, QStringLiteral("Personal 1"), personal(1)),
        TargetServer(ID::personal2, QStringLiteral("Personal 2"), personal(2)),
        TargetServer(ID::personal3, QStringLiteral("Personal 3"), personal(3)),
        TargetServer(ID::personal4, QStringLiteral("Personal 4"), personal(4)),
        TargetServer(ID::personal5, QStringLiteral("Personal 5"), personal(5)),
    };
}

TargetServer CoreServer::productionServer() {
    return defaultServers().first();
}

// m_server is copied from the first entry of m_servers, so m_servers has to be declared before it
// in the class; members are initialised in declaration order, whatever the order written here.
CoreServer::CoreServer(QObject* parent)
    : QObject(parent)
    , m_protocolStr(QStringLiteral("https://"))
    , m_servers(defaultServers())
    , m_server(m_servers.first())
    , m_stats(&Stats::sharedStats()) {
    // The shipped configuration may name plain http for the local test server; it is honoured only
    // for loopback hosts (urlString).
    const QString configured = Config::string(QStringLiteral("serverProtocol"));
    if (!configured.isEmpty())
        m_protocolStr = configured;

    if (const auto& make = hooks().makeEventChannel)
        m_eventManager = make(*this);

    // Has to follow the creation of the event channel, because setTargetServer passes the chosen
    // server on to the channel that exists at that moment.
    restoreTargetServer();
    m_deviceID = makeDeviceID();

    m_watchDog.setInterval(kWatchDogIntervalMs);
    connect(&m_watchDog, &QTimer::timeout, this, &CoreServer::checkRequestsTimeout);
    m_watchDog.start();
}

CoreServer::~CoreServer() {
    // Ends the running replies while this object is whole; none of them completes.
    cancelRunningRequests();
}

// Derives the id from the hardware address and the bundle identifier, so it stays the same between
// starts while both do. If either is missing, or the digest comes out empty, the fixed unknown id
// is used.
QString CoreServer::makeDeviceID() {
    const std::optional<QString> address = EnvInfo::macaddress();
    const QString bundle = AppInfo::bundleIdentifier();
    if (!address || bundle.isEmpty())
        return kUnknownDeviceID;
    const QString digest = Crypto::md5Hex(*address + bundle);
    return digest.isEmpty() ? kUnknownDeviceID : digest;
}

QNetworkAccessManager& CoreServer::network() {
    if (!m_network) {
        m_network = new QNetworkAccessManager(this);
        // Replies are not deleted by the manager; handleHTTPResponse does that with deleteLater
        // once it has read them.
        m_network->setAutoDeleteReplies(false);
    }
    return *m_network;
}

void CoreServer::setEventManager(std::unique_ptr<EventChannel> channel) {
    // The client owns the channel; the one held before is destroyed here.
    m_eventManager = std::move(channel);
}

// ---- Target servers ----

void CoreServer::restoreTargetServer() {
    // A saved server counts only with the server change privilege, and only if both keys are
    // present and the saved host still equals that of a known server. In every other case the
    // first server is set.
    if (QVPrivileges::sharedPrivileges().serverChange()) {
        const UserDefaults& defaults = UserDefaults::standard();
        const std::optional<QString> root = defaults.stringForKey(kServerRootURL);
        const std::optional<QString> folder = defaults.stringForKey(kServerURL);
        if (root && folder) {
            for (const TargetServer& s : std::as_const(m_servers)) {
                if (s.host() == *root) {
                    setTargetServer(s);
                    return;
                }
            }
        }
    }
    setTargetServer(m_servers.first());
}

// Switches the client, the accounts manager and the event channel to the server together, then
// saves the choice for restoreTargetServer if the privilege allows changing it. Also runs inside
// the constructor, when shared() does not hold the new client yet, so the accounts hook must not
// call shared() at that point: it would start building another client.
void CoreServer::setTargetServer(const TargetServer& server) {
    m_server = server;
    if (const auto& tell = hooks().accounts.setServerWithServer)
        tell(server.host());
    if (m_eventManager)
        m_eventManager->setServer(server);
    if (QVPrivileges::sharedPrivileges().serverChange()) {
        UserDefaults& defaults = UserDefaults::standard();
        defaults.setString(kServerRootURL, server.host());
        defaults.setString(kServerURL, server.folder());
        defaults.synchronize();
    }
}

// ---- The head of the send road ----

bool CoreServer::ensureSession() {
    // With a session id the call may go out. Without one there are three cases: no session object
    // or a reconnection under way refuses the call quietly, anything else also asks for the login
    // view.
    if (m_sessionID)
        return true;
    const SessionObjectHooks& session = hooks().session;
    if (!session.exists())
        return false;
    // exists() tests this very hook, so it can be called here; calling an empty std::function
    // would throw.
    if (session.isReconnecting())
        return false;
    MainQueue::post(this, [] {
        // The hook is looked up when the queued task runs, not when it is posted, so a window that
        // went away in between is not called.
        if (const auto& open = hooks().shell.openLoginView)
            open(false, L(QStringLiteral("connectionTimeOut")));
    });
    return false;
}

ServiceStatPtr CoreServer::statsForService(APIService service) const {
    return m_stats->stat(statsEntry(service));
}

bool CoreServer::shouldUseSocket(const ApiRequest& request) const {
    // The avatar upload always goes over HTTP, and so do the presence calls: they carry passwords
    // and sign-in payloads, and the socket road logs what it sends.
    if (request.endPoint() == QLatin1String("setPlayerAvatar") || request.service() == APIService::presence)
        return false;
    if (!QVPrivileges::sharedPrivileges().rpc())
        return false;
    // Three spellings switch a call to the socket: for service "result" and an end point X they
    // are "result:X" for that call alone, "result:all" for the service and "all" for everything
    // not excluded above.
    const QString service = rawValue(request.service());
    return m_rpcServices.contains(service + QLatin1Char(':') + request.endPoint()) ||
           m_rpcServices.contains(service + QLatin1String(":all")) ||
           m_rpcServices.contains(QLatin1String("all"));
}

void CoreServer::send(const ApiRequestPtr& request, Completion completion) {
    if (!request)
        return;
    // Presence calls pass without a session id because signing in is itself one of them; demanding
    // a session here would make it impossible to get one.
    if (request->service() != APIService::presence && !ensureSession())
        return;
    // Stored before a road is chosen: both roads take the completion from the request and treat a
    // request without one as having nobody waiting.
    request->setHandler(std::move(completion));
    ++m_requestCounter;
    const ServiceStatPtr stat = statsForService(request->service());
    const QDateTime start = request->date();
    // A false from sendOverSocket means that the request has left the socket table again, so the
    // HTTP call below is then the only one that can complete it.
    if (m_eventManager && m_eventManager->isOpen() && shouldUseSocket(*request) &&
        sendOverSocket(request, stat, start))
        return;
    sendHTTP(request, stat, start);
}

// ---- The socket route ----

bool CoreServer::sendOverSocket(const ApiRequestPtr& request, const ServiceStatPtr& stat,
                                const QDateTime& start) {
    // A refused request goes on over HTTP with the send road's statistics entry and start time.
    Q_UNUSED(stat);
    Q_UNUSED(start);
    // Held until the channel has answered, so that a reply or the watchdog never sees a request
    // that may still go over HTTP.
    QMutexLocker locker(&m_rpcStoreLock);
    // Entered before the message leaves, since a reply is matched to its request by this id alone.
    m_rpcStore.insert(request->uuid(), request);
    const std::optional<QString> message = request->rpcMessage();
    if (!message) {
        m_rpcStore.remove(request->uuid());
        return false;
    }
    QVLog::verbose(QStringLiteral("Request START thru socket: ") + request->endPoint());
    if (m_eventManager && m_eventManager->send(*message))
        return true;
    // Taken out while the lock is still held, so the watchdog cannot time out a request that is
    // now on its way over HTTP.
    m_rpcStore.remove(request->uuid());
    return false;
}

void CoreServer::receivedRPCData(const std::optional<QString>& id, const std::optional<QString>& text) {
    if (!id || !text)
        return;
    // Later, so that a channel delivering a reply from inside `send` finds the lock free.
    MainQueue::post(this, [this, id = *id, text = *text] { handleRPCReply(id, text); });
}

void CoreServer::handleRPCReply(const QString& id, const QString& text) {
    ApiRequestPtr request;
    {
        QMutexLocker locker(&m_rpcStoreLock);
        // Taking the entry out decides who completes the call: if the watchdog was first, the
        // reply finds nothing here, and the other way round. A second reply with the same id is
        // ignored for the same reason.
        request = m_rpcStore.take(id);
    }
    // Late (after a time-out), cancelled, repeated or never sent: nobody waits for it.
    if (!request || !request->handler())
        return;
    const ParsedResponse parsed = parseResponse(text.toUtf8(), request->endPoint(), request);
    // Runs directly, since this is already a task of the main queue. takeHandler empties the
    // request first, so what the completion captured is released after this one run.
    request->takeHandler()(parsed.answer, parsed.error);
}

void CoreServer::checkRequestsTimeout() {
    const QDateTime now = Clock::watchdogNow();
    // Aborted as by the transfer time-out: the reply finishes at once and completes as timed out.
    const QSet<QNetworkReply*> running = m_running;
    for (QNetworkReply* reply : running) {
        const QVariant deadline = reply->property(kDeadlineProperty);
        if (deadline.isValid() && now.toMSecsSinceEpoch() > deadline.toLongLong() &&
            m_running.contains(reply))
            reply->abort();
    }
    QList<ApiRequestPtr> expired;
    {
        QMutexLocker locker(&m_rpcStoreLock);
        for (auto it = m_rpcStore.begin(); it != m_rpcStore.end();) {
            // The limit is exclusive: a request exactly kSocketRequestTimeout seconds old stays
            // until a later tick. Expiry is therefore noticed up to about one watchdog interval
            // late.
            if (double(it.value()->watchdogDate().msecsTo(now)) / 1000.0 > kSocketRequestTimeout) {
                expired.append(it.value());
                it = m_rpcStore.erase(it);
            } else {
                ++it;
            }
        }
    }
    // Completions run only once the lock is free: one that sends another socket call must not
    // wait on it.
    std::stable_sort(expired.begin(), expired.end(),
                     [](const ApiRequestPtr& a, const ApiRequestPtr& b) { return a->date() < b->date(); });
    for (const ApiRequestPtr& request : std::as_const(expired)) {
        // The statistics measure from date() on the ordinary clock, as for HTTP answers, although
        // the expiry above was judged on the watchdog clock.
        const double age = double(request->date().msecsTo(Clock::now())) / 1000.0;
        statsForService(request->service())->updateWithValue(age, request->endPoint());
        if (const Completion handler = request->takeHandler())
            handler(std::nullopt, Error::make(kErrorDomainNetwork, QVErrors::kTimeout,
                                              L(QStringLiteral("connectionTimeOut"))));
    }
}

int CoreServer::pendingSocketRequestCount() const {
    QMutexLocker locker(&m_rpcStoreLock);
    return int(m_rpcStore.size());
}

// Ends the calls in progress on both roads without running their completions. Used when the
// session is reset and when the client is destroyed.
void CoreServer::cancelRunningRequests() {
    // Completions already queued belong to the cancelled calls too.
    ++m_cancelEpoch;
    const QSet<QNetworkReply*> running = m_running;
    for (QNetworkReply* reply : running) {
        // The mark must be set before the abort, because handleHTTPResponse runs inside abort()
        // and would otherwise report the call as timed out.
        reply->setProperty(kCancelledProperty, true);
        reply->abort(); // finishes at once; the handler sees the mark and stays silent
    }
    QMutexLocker locker(&m_rpcStoreLock);
    // A reply that still arrives for one of these finds no entry in handleRPCReply and is dropped.
    m_rpcStore.clear();
}

void CoreServer::resetSession() {
    // Calls made under the old session are dropped along with its id, so their answers cannot
    // reach a screen afterwards. From here on calls other than presence stop at ensureSession
    // until a new id is set.
    cancelRunningRequests();
    ++m_signInSerial;
    m_sessionID.reset();
}

// ---- HTTP ----

bool CoreServer::isLoopbackHost(const QString& host) {
    // The host may carry a port and a path prefix: "127.0.0.1:47613/integration".
    const QUrl url(QStringLiteral("http://") + host.section(QLatin1Char('/'), 0, 0));
    // Parsing as a URL removes the port: for the example above the path is cut first, then the
    // port, and the bare address is left. The scheme in front is there only to make the text
    // parseable.
    const QString name = url.host();
    if (name.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    // Accepts literal addresses only and looks no name up, so a name other than "localhost" gives
    // a null address and counts as remote.
    const QHostAddress address(name);
    return !address.isNull() && address.isLoopback();
}

QString CoreServer::scheme() const {
    return m_protocolStr == QLatin1String("http://") && isLoopbackHost(m_server.host())
               ? QStringLiteral("http://")
               : QStringLiteral("https://");
}

// The folder is joined directly to "rest", so it has to bring its own closing slash: "x/" gives
// "/x/rest/result/..." and an empty folder "/rest/result/...". All five parts are filled in by one
// arg call, so a percent sign inside one part is not taken for a placeholder.
QString CoreServer::urlString(const ApiRequest& request) const {
    return QStringLiteral("%1%2/%3rest/%4/%5")
        .arg(scheme(), m_server.host(), m_server.folder(), rawValue(request.service()), request.endPoint());
}

QByteArray CoreServer::timestampText(double secondsSince1970) {
    char buffer[64];
    // Fixed notation without a precision writes the shortest digits that read back as the same
    // number, with a point whatever the locale: 1700000000.25 stays as it is. A whole second such
    // as 1700000000 comes out without a point and gets ".0" below.
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, secondsSince1970, std::chars_format::fixed);
    QByteArray text(buffer, result.ptr - buffer);
    if (!text.contains('.'))
        text += ".0";
    return text;
}

std::optional<QByteArray> CoreServer::encodeParameters(const QJsonObject& parameters) {
    // The numbers are converted in a copy; the request's own parameters stay as the caller gave
    // them. A member 3.0 goes out as 3, while 2.5 is unchanged.
    QJsonObject normalized = parameters;
    if (!normalizeNumbers(normalized))
        return std::nullopt;
    return QJsonDocument(normalized).toJson(QJsonDocument::Compact);
}

void CoreServer::sendHTTP(const ApiRequestPtr& request, const ServiceStatPtr& stat, const QDateTime& start) {
    Q_UNUSED(start); // the elapsed time is measured from the request's creation
    const QString text = urlString(*request);
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty()) {
        QVLog::warning(QStringLiteral("FAILED TO CREATE URL ") + text);
        return;
    }

    QNetworkRequest http(url);
    http.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    http.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    // This limit, in milliseconds, concerns a transfer that makes no progress. An answer that
    // keeps trickling in would not hit it, which is why the reply also gets an overall deadline
    // further down.
    http.setTransferTimeout(int(m_timeout * 1000.0));
    // The session id and the body stay with the game server: a redirect elsewhere is not followed.
    http.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::SameOriginRedirectPolicy);

    std::optional<QByteArray> body;
    if (const auto& parameters = request->parameters()) {
        body = encodeParameters(*parameters);
        if (body)
            http.setRawHeader("Content-Length", QByteArray::number(body->size()));
        else
            QVLog::warning(QStringLiteral("ERROR encoding parameters"));
    }
    http.setRawHeader("Content-Type", "application/json");
    http.setRawHeader("Accept", "application/json");
    http.setRawHeader("charset", "utf-8");
    http.setRawHeader("timestamp", timestampText(double(Clock::now().toMSecsSinceEpoch()) / 1000.0));
    // Set after the fixed headers, so an extra header of the same name replaces the fixed one. The
    // session id follows later and wins in turn.
    const auto& extra = request->additionalHeaderFields();
    for (auto it = extra.constBegin(); it != extra.constEnd(); ++it)
        http.setRawHeader(it.key().toUtf8(), it.value().toUtf8());
    // Presence calls go out without the session id, except for these two end points; calls of the
    // other services carry it whenever there is one.
    const bool carriesSession = request->service() != APIService::presence ||
                                request->endPoint() == QLatin1String("isSessionValid") ||
                                request->endPoint() == QLatin1String("resetNursing");
    if (m_sessionID && carriesSession)
        http.setRawHeader("sessionID", m_sessionID->toUtf8());

    // A custom POST without data sends neither a body nor a Content-Length.
    QNetworkReply* reply =
        body ? network().sendCustomRequest(http, "POST", *body) : network().sendCustomRequest(http, "POST");
    QVLog::verbose(QStringLiteral("Request START : ") + request->endPoint());
    // The deadline of the whole call counts from the creation of the request, not from this
    // moment. With a timeout of 30 seconds and a factor of 2, for instance, it would lie 60000 ms
    // after creation; checkRequestsTimeout aborts the reply once that is past.
    reply->setProperty(kDeadlineProperty, request->watchdogDate().toMSecsSinceEpoch() +
                                              qint64(m_timeout * kCallDeadlineFactor * 1000.0));
    m_running.insert(reply);
    limitAnswerSize(reply);
    // The connection holds the request by shared pointer, which keeps it and its completion alive
    // until the reply has been handled, even if the sender let go of it. With this object as
    // context, the connection ends with the client.
    connect(reply, &QNetworkReply::finished, this,
            [this, reply, request, stat] { handleHTTPResponse(reply, request, stat); });
}

void CoreServer::handleHTTPResponse(QNetworkReply* reply, const ApiRequestPtr& request,
                                    const ServiceStatPtr& stat) {
    // Removed before anything else, so that neither the watchdog nor a cancellation touches a
    // reply that is waiting for its deletion. The deletion is deferred because this runs inside a
    // signal of the reply.
    m_running.remove(reply);
    reply->deleteLater();

    const double elapsed = double(request->date().msecsTo(Clock::now())) / 1000.0;
    stat->updateWithValue(elapsed, request->endPoint());

    if (reply->property(kCancelledProperty).toBool())
        return;

    // Qt flags 4xx and 5xx as reply errors too: the status decides first.
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // A status exists only if the server's headers arrived. Without one, as with a refused
    // connection, the call ends at the transport error at the bottom.
    if (status.isValid()) {
        const int code = status.toInt();
        if (!request->handler())
            return;
        if (code == 200 && reply->error() != QNetworkReply::NoError) {
            // The headers came but the transfer failed: a partial body is never read.
            complete(request, std::nullopt, transportError(reply));
        } else if (code == 200) {
            const ParsedResponse parsed = parseResponse(reply->readAll(), request->endPoint(), request);
            complete(request, parsed.answer, parsed.error);
        } else {
            // Any status but 200 becomes an error whose code is the status itself, here with a
            // text like "ERROR HTTP 503: service unavailable". The body of such an answer is not
            // read.
            const QString description =
                QStringLiteral("ERROR HTTP %1: %2").arg(QString::number(code), statusText(code));
            complete(request, std::nullopt, Error::make(kErrorDomainNetwork, code, description));
        }
        return;
    }
    if (reply->error() == QNetworkReply::NoError)
        return;
    complete(request, std::nullopt, transportError(reply));
}

bool CoreServer::cancelledByClient(QNetworkReply* reply) {
    return reply->property(kCancelledProperty).toBool();
}

bool CoreServer::abandonedAsTooLarge(QNetworkReply* reply) {
    return reply->property(kTooLargeProperty).toBool();
}

// Watches the reply in two ways: an announced length over the limit ends it before the body is
// loaded, and the count of bytes received catches answers that announce no length. An answer of
// exactly 16777216 bytes passes, one byte more is abandoned.
void CoreServer::limitAnswerSize(QNetworkReply* reply) {
    const auto abandon = [reply] {
        // Both signals can report the same reply, so only the first report logs and aborts.
        if (abandonedAsTooLarge(reply) || reply->isFinished())
            return;
        QVLog::warning(QStringLiteral("Answer too large, abandoned: ") + reply->url().path());
        // Set before the abort, since the reply finishes inside that call and transportError looks
        // for this mark.
        reply->setProperty(kTooLargeProperty, true);
        reply->abort();
    };
    connect(reply, &QNetworkReply::metaDataChanged, reply, [reply, abandon] {
        const QVariant announced = reply->header(QNetworkRequest::ContentLengthHeader);
        if (announced.isValid() && announced.toLongLong() > AnswerLimits::kMaxAnswerBytes)
            abandon();
    });
    // Nothing is read before the end, so what is available is all that came.
    connect(reply, &QNetworkReply::readyRead, reply, [reply, abandon] {
        if (reply->bytesAvailable() > AnswerLimits::kMaxAnswerBytes)
            abandon();
    });
}

ErrorPtr CoreServer::transportError(QNetworkReply* reply) {
    // The client's own marks have to be tested before Qt's error code: any abort gives
    // OperationCanceledError, the same code as the transfer time-out, and would be reported as a
    // time-out below. An abort by the watchdog sets no mark and is meant to be read that way.
    if (abandonedAsTooLarge(reply))
        return Error::make(kErrorDomainTransport, QNetworkReply::ProtocolFailure,
                           QStringLiteral("The server's answer is too large."));
    if (cancelledByClient(reply))
        return Error::make(kErrorDomainTransport, QNetworkReply::OperationCanceledError,
                           QStringLiteral("Operation canceled"));
    // The network's own wording ("Connection refused") is for the log; screens show an error's
    // description as it is, so it reads in the error table's words.
    QVLog::warning(QStringLiteral("Request FAILED ") + reply->url().path() + QStringLiteral(": ") +
                   reply->errorString());
    if (reply->error() == QNetworkReply::OperationCanceledError || // Qt's transfer time-out
        reply->error() == QNetworkReply::TimeoutError)
        return Error::make(kErrorDomainTransport, QNetworkReply::TimeoutError,
                           QVErrors::stringForError(QVErrors::kTimeout));
    // The code stays Qt's own, so callers can still tell the causes apart, while the text is the
    // general one for a server that does not respond.
    return Error::make(kErrorDomainTransport, reply->error(),
                       QVErrors::stringForError(QVErrors::kServerNotResponding));
}

void CoreServer::complete(const ApiRequestPtr& request, const Answer& answer, const ErrorPtr& error) {
    if (!request->handler())
        return;
    // The completion runs from the main queue, not inside the reply's signal. The epoch is copied
    // now and compared later: if 4 was copied and a cancellation has raised it to 5 by the time
    // the task runs, the completion is not called.
    MainQueue::post(this, [this, request, answer, error, epoch = m_cancelEpoch] {
        if (epoch != m_cancelEpoch) {
            // The completion is taken out and dropped at once, which frees what it captured
            // although it does not run.
            request->takeHandler();
            return;
        }
        if (const Completion handler = request->takeHandler())
            handler(answer, error);
    });
}

// Reads the envelope shared by both roads. An object or a boolean under "data" is a success and
// wins even if an exception stands beside it; otherwise the exception is turned into an error. The
// result holds either an answer or an error, not both.
ParsedResponse CoreServer::parseResponse(const QByteArray& bytes, const QString& endPoint,
                                         const ApiRequestPtr& request) {
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &parseError);
    if (parseError.error != QJsonParseError::NoError)
        return {std::nullopt, Error::make(kErrorDomainQuavindel, QVErrors::kNotJSON)};
    // Valid JSON that is no object, such as a list, gets a different error code from text that is
    // not JSON at all.
    if (!document.isObject())
        return {std::nullopt, Error::make(kErrorDomainQuavindel, QVErrors::kParserError)};
    const QJsonObject envelope = document.object();

    const QJsonValue data = envelope.value(QLatin1String("data"));
    if (data.isObject())
        return {data.toObject(), nullptr};
    // A bare boolean is wrapped so that callers still receive a dictionary: true becomes an object
    // with true under "result", which AnswerAdapters::boolValue can read with that key.
    if (data.isBool())
        return {QJsonObject{{QStringLiteral("result"), data.toBool()}}, nullptr};

    // Used for every envelope that has neither usable data nor a complete exception, for example
    // when "data" is null and "exception" is absent.
    const ErrorPtr invalid =
        Error::make(kErrorDomainQuavindel, QVErrors::kInvalidException, QStringLiteral("Invalid Exception"));
    const QJsonValue exceptionValue = envelope.value(QLatin1String("exception"));
    if (!exceptionValue.isObject())
        return {std::nullopt, invalid};
    const QJsonObject exception = exceptionValue.toObject();
    QVLog::warning(QStringLiteral("********* EXCEPTION: ") + endPoint + QLatin1Char(' ') +
                   QString::fromUtf8(QJsonDocument(exception).toJson(QJsonDocument::Compact)));
    const QJsonValue type = exception.value(QLatin1String("type"));
    const QJsonValue message = exception.value(QLatin1String("message"));
    // Both fields are required, although "message" is only checked and logged and does not reach
    // the user's text.
    if (!type.isString() || !message.isString())
        return {std::nullopt, invalid};

    const qint64 code = QVErrors::errorForErrorString(type.toString());
    QString userMessage;
    const QJsonValue localizedMessage = exception.value(QLatin1String("localizedMessage"));
    const QJsonValue localizedKey = exception.value(QLatin1String("localizedKey"));
    // The user's text comes from the first source available: the server's finished text, then a
    // key translated here, then the client's own wording for the error code.
    if (localizedMessage.isString())
        userMessage = localizedMessage.toString();
    else if (localizedKey.isString())
        userMessage = L(localizedKey.toString());
    else
        userMessage = QVErrors::stringForError(code);
    QVariantMap userInfo{{Error::kLocalizedDescriptionKey, userMessage}};
    // Only a weak pointer goes into the error, so an error that is kept does not keep the request
    // and its parameters alive. Whoever reads it must lock it and expect nothing, and a call
    // without a request leaves the key out.
    if (request)
        userInfo.insert(Error::kRequestKey, QVariant::fromValue(ApiRequestWeakPtr(request)));
    return {std::nullopt, Error::make(kErrorDomainQuavindel, code, userInfo)};
}

} // namespace qv
