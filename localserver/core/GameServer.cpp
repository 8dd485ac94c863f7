/*
 * Answers HTTP requests on a loopback port with scripted replies, and can delay, cut or redirect
 * them on purpose. The setters fill queues, lists and the router; each parsed request then goes
 * through handleRequest, which records it, takes a pending fault, works out the answer and either
 * plays the fault or writes the answer. Calls that came over a socket take the same fault and
 * answer steps through scriptedAnswer, but nothing is written here. Delays and trickled bodies run
 * on timers, so they need a running event loop. Ports of closed servers are kept bound in a list
 * shared by the whole process, which listening on them again releases.
 */
#include "core/GameServer.h"

#include "core/BoundedSocket.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSslServer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QWebSocket>
#include <QWebSocketServer>

#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace qv::local {

namespace {

// Ports closed by close() stay bound here, never listening, until this process listens on them
// again: a client that retries meanwhile is refused, as it would be by a stopped server, instead
// of reaching whatever took the port or, picking it as its own source port, connecting to itself.
class PortHolds {
public:
    // One instance for the process, built on first use, so that a server can take over a port that
    // another GameServer closed.
    static PortHolds& shared() {
        static PortHolds holds;
        return holds;
    }
    // Comes after the listener is closed. It is best effort: when no socket can be made or bound,
    // the port is just not kept and the caller isn't told.
    void hold(quint16 port) {
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0)
            return;
        // Both this socket and the listening one reuse the address, so the port binds although the
        // closed connections still wait on it and listen() needs no release first.
        const int on = 1;
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(port);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // SO_REUSEADDR counts at bind time, so it is set first. Until the descriptor is in m_held
        // nothing else owns it, hence the close on failure.
        if (::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on) != 0 ||
            ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
            ::close(fd);
            return;
        }
        const std::lock_guard lock(m_mutex);
        m_held.push_back({port, fd});
        // With 16 ports held, a 17th closes the descriptor held longest, and that port is free for
        // others again.
        if (m_held.size() > kMaxHeld) {
            ::close(m_held.front().second);
            m_held.erase(m_held.begin());
        }
    }
    // Closes every descriptor held for the port, since hold() doesn't look for duplicates; a port
    // that isn't held is no error.
    void release(quint16 port) {
        const std::lock_guard lock(m_mutex);
        std::erase_if(m_held, [port](const std::pair<quint16, int>& held) {
            if (held.first != port)
                return false;
            ::close(held.second);
            return true;
        });
    }

private:
    // Bounds the descriptors kept by a process that closes servers on many different ports.
    static constexpr std::size_t kMaxHeld = 16;
    std::mutex m_mutex;
    // Port and the descriptor bound to it, oldest first. The list owns the descriptors: whoever
    // removes an entry closes it.
    std::vector<std::pair<quint16, int>> m_held;
};

// Port 0 lets the system choose a free port, so there is no hold to give up.
bool listenOn(QTcpServer* server, quint16 port) {
    if (port == 0)
        return server->listen(QHostAddress::LocalHost, port);
    // The first try is made while the hold still stands, so the port isn't free for a moment in
    // between. If that try fails, the second one runs with the hold gone.
    const bool listening = server->listen(QHostAddress::LocalHost, port);
    PortHolds::shared().release(port);
    return listening || server->listen(QHostAddress::LocalHost, port);
}

// Key of both m_queued and m_faults, so queued answers and faults of an end point are found by the
// same text, e.g. "deals/list".
QString keyFor(const QString& service, const QString& endPoint) {
    return service + QLatin1Char('/') + endPoint;
}

QByteArray reasonPhrase(int status) {
    switch (status) {
    case 200:
        return "OK";
    case 204:
        return "No Content";
    case 307:
        return "Temporary Redirect";
    case 400:
        return "Bad Request";
    case 403:
        return "Forbidden";
    case 404:
        return "Not Found";
    case 500:
        return "Internal Server Error";
    case 502:
        return "Bad Gateway";
    case 503:
        return "Service Unavailable";
    // A script may use any status; one not listed still gets a well formed status line, e.g.
    // "HTTP/1.1 418 Status".
    default:
        return "Status";
    }
}

// The length is passed apart from the body because some faults send the head alone or with part of
// the body, while still announcing the whole. Scripted headers are added as they are, after the
// two content headers.
QByteArray headOf(const ScriptedAnswer& answer, qsizetype length) {
    QByteArray out =
        "HTTP/1.1 " + QByteArray::number(answer.status) + ' ' + reasonPhrase(answer.status) + "\r\n";
    out += "Content-Type: " + answer.contentType + "\r\n";
    out += "Content-Length: " + QByteArray::number(length) + "\r\n";
    for (const auto& h : answer.headers)
        out += h.first + ": " + h.second + "\r\n";
    out += "Connection: keep-alive\r\n\r\n";
    return out;
}

} // namespace

// The condition is tested before the deadline, so one that already holds succeeds even with a
// timeout of 0.
bool GameServer::spinUntil(const std::function<bool()>& done, int timeoutMs) {
    QDeadlineTimer deadline(timeoutMs);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        // Slots, timers and socket handlers run inside this call, so the state that done() reads
        // can change here. The 10 ms limit brings the loop back to the deadline check when events
        // keep coming.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

// A body that isn't valid JSON, or whose top level isn't an object, gives an empty object rather
// than an error.
QJsonObject RecordedRequest::json() const {
    return QJsonDocument::fromJson(body).object();
}

// For a scalar such as 5 the array is written as "[5]", mid(1) leaves "5]" and chopped(1) leaves
// "5".
ScriptedAnswer ScriptedAnswer::json(const QJsonValue& value) {
    ScriptedAnswer a;
    if (value.isObject())
        a.body = QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact);
    else if (value.isArray())
        a.body = QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact);
    else // a bare scalar: wrap and strip, since QJsonDocument only writes containers
        a.body = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact).mid(1).chopped(1);
    return a;
}

ScriptedAnswer ScriptedAnswer::data(const QJsonValue& value) {
    return json(QJsonObject{{QStringLiteral("data"), value}});
}

ScriptedAnswer ScriptedAnswer::exception(const QString& type, const QString& message,
                                         const QJsonObject& extra) {
    // Type and message go in after the extra keys, so they win over extra keys of the same name.
    QJsonObject e = extra;
    e.insert(QStringLiteral("type"), type);
    e.insert(QStringLiteral("message"), message);
    return json(QJsonObject{{QStringLiteral("exception"), e}});
}

ScriptedAnswer ScriptedAnswer::raw(int status, const QByteArray& body, const QByteArray& contentType) {
    ScriptedAnswer a;
    a.status = status;
    a.body = body;
    a.contentType = contentType;
    return a;
}

ScriptedAnswer ScriptedAnswer::noAnswer() {
    ScriptedAnswer a;
    a.silent = true;
    return a;
}

// The timer is only set up here, not started. It ticks every 1000 ms, a fifth of the 5000 ms
// grace, so a socket's overrun is measured in steps of that size.
GameServer::GameServer(QObject* parent)
    : QObject(parent)
    , m_tcp(new BoundedTcpServer(this))
    , m_unsentCheck(new QTimer(this))
    , m_ws(new QWebSocketServer(QStringLiteral("test"), QWebSocketServer::NonSecureMode, this)) {
    connect(m_tcp, &QTcpServer::newConnection, this, &GameServer::onNewConnection);
    m_unsentCheck->setInterval(kUnsentGraceMs / 5);
    connect(m_unsentCheck, &QTimer::timeout, this, &GameServer::checkUnsent);
    connect(m_ws, &QWebSocketServer::newConnection, this, &GameServer::onWebSocket);
}

// Uses closeAll() and not close(), so a destroyed server leaves no hold on its port.
GameServer::~GameServer() {
    closeAll();
}

bool GameServer::listen(quint16 port) {
    return listenOn(m_tcp, port);
}

// Replaces the plain server made in the constructor; its connection to onNewConnection goes with
// it, so the new server needs its own. The rest of the class goes on using m_tcp without knowing
// which kind it is.
bool GameServer::listenTls(const QSslConfiguration& configuration, quint16 port) {
    delete m_tcp;
    auto* server = new QSslServer(this);
    server->setSslConfiguration(configuration);
    // A TLS connection is pending only once its handshake is done.
    connect(server, &QSslServer::pendingConnectionAvailable, this, &GameServer::onNewConnection);
    m_tcp = server;
    m_tls = true;
    return listenOn(m_tcp, port);
}

// The port is read first because serverPort() is 0 once the server has closed. A server that
// wasn't listening therefore holds nothing.
void GameServer::close() {
    const quint16 port = m_tcp->serverPort();
    closeAll();
    if (port != 0)
        PortHolds::shared().hold(port);
}

// Listening ends first, so that no new connection arrives while the existing ones are torn down.
// Scripts, queued answers and recorded requests are left alone and still apply if the server
// listens again.
void GameServer::closeAll() {
    m_tcp->close();
    m_unsentCheck->stop();
    releaseHoldBacks();
    for (auto& s : m_hanging)
        if (s)
            s->abort();
    m_hanging.clear();
    for (auto& s : m_sockets)
        if (s)
            s->abort();
    for (auto& s : m_dropping)
        if (s)
            s->abort();
    m_dropping.clear();
    // Loops over a copy of the keys, since abort() can emit disconnected at once and code reacting
    // to it may change the hash.
    const auto connections = m_connections.keys();
    for (QTcpSocket* s : connections)
        s->abort();
    m_connections.clear();
    m_eventSockets.clear();
    m_upgrading.clear();
    m_held.clear();
    // Passing true ends these with a reset now instead of waiting for the client to take the rest.
    for (const std::shared_ptr<int>& descriptor : std::as_const(m_cutOffs))
        cutOff(*descriptor, true);
    m_cutOffs.clear();
}

quint16 GameServer::port() const {
    return m_tcp->serverPort();
}
QString GameServer::host() const {
    return QStringLiteral("127.0.0.1:%1").arg(port());
}
QUrl GameServer::baseUrl() const {
    return QUrl(
        QStringLiteral("%1://%2/").arg(m_tls ? QStringLiteral("https") : QStringLiteral("http"), host()));
}

// The answer is copied into the handler, so every request gets the same one until it is scripted
// anew.
void GameServer::setAnswer(const QString& service, const QString& endPoint, const ScriptedAnswer& answer) {
    m_router.script(service, endPoint, [answer](const RecordedRequest&) { return answer; });
}

// Queued answers go out first in, first out, one per request; when the queue is empty answerFor
// turns to the router again.
void GameServer::enqueueAnswer(const QString& service, const QString& endPoint,
                               const ScriptedAnswer& answer) {
    m_queued[keyFor(service, endPoint)].push_back(answer);
}

void GameServer::setHandler(const QString& service, const QString& endPoint, Handler handler) {
    m_router.script(service, endPoint, std::move(handler));
}

// The guard is looked up when the route is added. The result is that of Router::add, false when
// the route is refused.
bool GameServer::addRoute(const QString& service, const QString& endPoint, Handler handler) {
    return m_router.add({service, endPoint, m_router.serviceGuard(service), {}, std::move(handler)});
}

bool GameServer::addRoute(const QString& service, const QString& endPoint, const ScriptedAnswer& answer) {
    return addRoute(service, endPoint, [answer](const RecordedRequest&) { return answer; });
}

void GameServer::addDefaultRoute(const QString& service, const QString& endPoint, Handler handler) {
    m_router.addDefault(service, endPoint, std::move(handler));
}

void GameServer::addDefaultRoute(const QString& service, const QString& endPoint,
                                 const ScriptedAnswer& answer) {
    addDefaultRoute(service, endPoint, [answer](const RecordedRequest&) { return answer; });
}

// Order matters: answerFor takes the first match, not the longest. With "/a" set before "/a/b", a
// request for "/a/b/1" goes to "/a". A replaced handler keeps its old place, so setting it again
// doesn't change which one wins.
void GameServer::setKeyed(QList<QPair<QString, Handler>>& handlers, const QString& key, Handler handler) {
    for (auto& [known, existing] : handlers)
        if (known == key) {
            existing = std::move(handler);
            return;
        }
    handlers.append({key, std::move(handler)});
}

void GameServer::setPostPathHandler(const QString& suffix, Handler handler) {
    setKeyed(m_postPathHandlers, suffix, std::move(handler));
}

void GameServer::setPostPrefixHandler(const QString& prefix, Handler handler) {
    setKeyed(m_postPrefixHandlers, prefix, std::move(handler));
}

// For the same path a handler from setGetHandler goes before this answer, whichever was set first.
void GameServer::setGetAnswer(const QString& path, const ScriptedAnswer& answer) {
    m_getAnswers.insert(path, answer);
}

void GameServer::setGetHandler(const QString& path, Handler handler) {
    m_getHandlers.insert(path, std::move(handler));
}

void GameServer::setGetPrefixHandler(const QString& prefix, Handler handler) {
    setKeyed(m_getPrefixHandlers, prefix, std::move(handler));
}

void GameServer::setFallbackHandler(Handler handler) {
    m_fallback = std::move(handler);
}

QList<RecordedRequest> GameServer::requestsTo(const QString& service, const QString& endPoint) const {
    QList<RecordedRequest> out;
    for (const auto& r : m_requests)
        if (r.service == service && r.endPoint == endPoint)
            out.append(r);
    return out;
}

// Counts what is in the list already, not just new arrivals; call clearRequests() before to wait
// for fresh ones. With recording off the list stays empty, and a positive count runs into the
// timeout.
bool GameServer::waitForRequests(int count, int timeoutMs) {
    return spinUntil([&] { return m_requests.size() >= count; }, timeoutMs);
}

void GameServer::injectFault(const QString& service, const QString& endPoint, const AnswerFault& fault) {
    // takeFault counts down only after it has picked a fault, so one with a count of 0 would still
    // be played once if it were let in.
    if (fault.count > 0)
        m_faults[keyFor(service, endPoint)].push_back(fault);
}

void GameServer::injectPathFault(const QString& suffix, const AnswerFault& fault) {
    // The "path:" mark tells suffix entries from service keys in the same hash; takeFault strips
    // its five characters before comparing.
    if (fault.count > 0)
        m_faults[QStringLiteral("path:") + suffix].push_back(fault);
}
// Uses up one count of the first fault waiting for this request, so call it once per request.
// Anything but a POST has none.
std::optional<AnswerFault> GameServer::takeFault(const RecordedRequest& request) {
    if (request.method != QLatin1String("POST"))
        return std::nullopt;
    QString key;
    // A service request needs its exact key. Other paths are compared with each suffix until one
    // fits; a hash has no fixed order, so overlapping suffixes have no defined winner.
    if (!request.service.isEmpty())
        key = keyFor(request.service, request.endPoint);
    else
        for (auto f = m_faults.constBegin(); f != m_faults.constEnd() && key.isEmpty(); ++f)
            if (f.key().startsWith(QLatin1String("path:")) && request.path.endsWith(f.key().mid(5)))
                key = f.key();
    auto it = m_faults.find(key);
    // A used up queue stays in the hash, so finding the key doesn't yet mean that a fault is left.
    if (it == m_faults.end() || it->empty())
        return std::nullopt;
    // Copied before the countdown, as pop_front() destroys the original. With a count of 2, the
    // first request leaves 1 and the second reaches 0 and removes it.
    AnswerFault fault = it->front();
    if (--it->front().count <= 0)
        it->pop_front();
    return fault;
}

// The answer is fetched even when a fault silences it, so a queued answer is spent and handlers
// run. Delays add up: 200 ms scripted and 300 ms from the fault give 500. The caller has to honour
// delayMs and silent.
ScriptedAnswer GameServer::scriptedAnswer(const RecordedRequest& request) {
    const std::optional<AnswerFault> fault = takeFault(request);
    ScriptedAnswer answer = answerFor(request);
    if (fault && fault->kind == AnswerFault::Kind::delay)
        answer.delayMs += fault->delayMs;
    else if (fault)
        answer.silent = true;
    return answer;
}

// Turning it off also discards what was kept so far, so turning it on again starts from empty
// lists.
void GameServer::setRecording(bool on) {
    m_recording = on;
    if (on)
        return;
    m_requests.clear();
    m_frames.clear();
    m_socketUrls.clear();
}

// The request is recorded before the signal, so a slot already finds it in requests().
void GameServer::handleRequest(QTcpSocket* socket, RecordedRequest request) {
    if (m_recording)
        m_requests.append(request);
    Q_EMIT requestReceived(request);
    const std::optional<AnswerFault> fault = takeFault(request);
    // Worked out even when a fault will replace it: after a drop, a client that resends gets the
    // next queued answer, not the one spent here.
    const ScriptedAnswer answer = answerFor(request);
    if (fault) {
        playFault(socket, request, *fault, answer);
        return;
    }
    if (answer.silent)
        return;
    if (answer.delayMs > 0) {
        // The connection may be gone before the timer fires; the guard is then null and nothing is
        // written. With the server as context, the timer's call is also dropped when the server is
        // destroyed.
        QPointer<QTcpSocket> guard(socket);
        QTimer::singleShot(answer.delayMs, this, [this, guard, answer] {
            if (guard)
                writeAnswer(guard, answer);
        });
        return;
    }
    writeAnswer(socket, answer);
}

void GameServer::playFault(QTcpSocket* socket, const RecordedRequest& request, const AnswerFault& fault,
                           const ScriptedAnswer& answer) {
    switch (fault.kind) {
    case AnswerFault::Kind::drop:
        // abort() closes at once and discards unsent output, so the client sees the connection end
        // without a reply.
        socket->abort();
        return;
    case AnswerFault::Kind::delay: {
        QPointer<QTcpSocket> guard(socket);
        QTimer::singleShot(fault.delayMs + answer.delayMs, this, [this, guard, answer] {
            if (guard)
                writeAnswer(guard, answer);
        });
        return;
    }
    case AnswerFault::Kind::redirect: {
        // The path replaces that of the origin, whose scheme, host and port stay. The query is
        // kept apart in the request, so it has to be put back. A 307 makes the client repeat the
        // same method and body at the target.
        QUrl target = fault.origin.resolved(QUrl(request.path));
        target.setQuery(request.query);
        ScriptedAnswer moved = ScriptedAnswer::raw(307, {});
        moved.headers.append({"Location", target.toEncoded()});
        writeAnswer(socket, moved);
        return;
    }
    case AnswerFault::Kind::stallAfterHeaders:
        // The head announces the full body length, so the client goes on waiting for bytes that
        // don't come.
        socket->write(headOf(answer, answer.body.size()));
        return;
    case AnswerFault::Kind::dropMidBody:
        // Integer division rounds down: of 5 bytes 2 are sent, of a single byte none.
        socket->write(headOf(answer, answer.body.size()) + answer.body.left(answer.body.size() / 2));
        socket->flush();
        // Unlike abort(), this lets pending output go out before closing, so the client does get
        // the first half.
        socket->disconnectFromHost();
        return;
    case AnswerFault::Kind::trickle: {
        socket->write(headOf(answer, answer.body.size()));
        // Owned by the socket: it ends with the connection, and after the last byte.
        auto* timer = new QTimer(socket);
        // Shared so that the count lives on between ticks; the body is copied into the lambda
        // because the answer is gone by then.
        auto sent = std::make_shared<qsizetype>(0);
        connect(timer, &QTimer::timeout, socket, [socket, timer, sent, body = answer.body] {
            // The timer stops on the tick after the last byte: 3 bytes at 100 ms go out at 100,
            // 200 and 300, and it stops at 400.
            if (*sent >= body.size()) {
                timer->stop();
                return;
            }
            socket->write(body.mid((*sent)++, 1));
        });
        // At least 1 ms, since a zero interval would fire on every pass of the event loop.
        timer->start(std::max(fault.delayMs, 1));
        return;
    }
    }
}

// The order of the checks is the order of precedence, and the first match answers. Getting an
// answer can change state, as a queued one is removed, so call it once per request.
ScriptedAnswer GameServer::answerFor(const RecordedRequest& request) {
    if (request.method == QLatin1String("POST"))
        for (const auto& [prefix, handler] : std::as_const(m_postPrefixHandlers))
            if (request.path.startsWith(prefix))
                return handler(request);
    if (request.method == QLatin1String("POST") && !request.service.isEmpty()) {
        const QString key = keyFor(request.service, request.endPoint);
        auto queued = m_queued.find(key);
        if (queued != m_queued.end() && !queued->empty()) {
            ScriptedAnswer a = queued->front();
            queued->pop_front();
            return a;
        }
        // When the router has no answer, control falls through to the fallback handler below.
        if (std::optional<ScriptedAnswer> answer = m_router.dispatch(request))
            return *answer;
    } else if (request.method == QLatin1String("POST")) {
        for (const auto& [suffix, handler] : std::as_const(m_postPathHandlers))
            if (request.path.endsWith(suffix))
                return handler(request);
    } else if (request.method == QLatin1String("GET")) {
        // An exact path goes before any prefix, and a handler before a fixed answer.
        if (auto h = m_getHandlers.constFind(request.path); h != m_getHandlers.constEnd())
            return (*h)(request);
        if (auto a = m_getAnswers.constFind(request.path); a != m_getAnswers.constEnd())
            return *a;
        for (const auto& [prefix, handler] : std::as_const(m_getPrefixHandlers))
            if (request.path.startsWith(prefix))
                return handler(request);
    }
    // Reached by whatever matched nothing above, including methods other than GET and POST.
    if (m_fallback)
        return m_fallback(request);
    return ScriptedAnswer::raw(404, "not scripted");
}

// Head and body go out in one write. It only hands the bytes to the socket's buffer; the event
// loop sends them.
void GameServer::writeAnswer(QTcpSocket* socket, const ScriptedAnswer& answer) {
    socket->write(headOf(answer, answer.body.size()) + answer.body);
}

} // namespace qv::local
