/*
 * Plays the presence service for a client that calls it over HTTP or over a web socket. A socket
 * message is turned into the same RecordedRequest an HTTP call makes and looked up with
 * GameServer::scriptedAnswer, so both ways share one set of answers; its reply then goes out later
 * as an event. Sign-ins read their payload through decipheredPayload and hand out a new session
 * id, which isSessionValid looks up afterwards. Payloads and socket calls are kept only while the
 * server is recording. The routes belong to the server as its child, which lets the registered
 * handlers hold a plain pointer to them.
 */
#include "canned/PresenceRoutes.h"

#include "core/Picture.h"
#include "model/Crypto.h"
#include "platform/AppInfo.h"
#include "platform/Clock.h"
#include "platform/Config.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPointer>
#include <QTimer>
#include <QUrlQuery>
#include <QUuid>
#include <QWebSocket>

namespace qv::local {

namespace {

const QString kPresence = QStringLiteral("presence");

// The information list holds these paths without their leading slash, so it is put in front here
// to match the path of a request.
QString pathOf(const QString& infoKey) {
    return QLatin1Char('/') + AppInfo::value(infoKey).toString();
}

// Id128 writes the UUID as 32 hex digits without braces or dashes, so the text can stand in a URL
// query as it is and be cut to any shorter length.
QString randomText() {
    return QUuid::createUuid().toString(QUuid::Id128);
}

// A stable positive id for a name, so that the same login always gets the same player.
qint64 playerIDFor(const QString& name) {
    // The digest depends on the bytes of the name alone, so the id stays the same from one run to
    // the next without being stored.
    const QByteArray digest = QCryptographicHash::hash(name.toUtf8(), QCryptographicHash::Sha256);
    qint64 id = 0;
    // The first six bytes, highest first, make a 48-bit number, which stays positive in a qint64
    // and exact as a JSON double. The uchar cast matters: a byte above 127 would otherwise be
    // negative and fill the upper bits with ones. Bytes 0, 0, 0, 0, 1, 2 give 1 * 256 + 2 = 258,
    // so the id is 259.
    for (int i = 0; i < 6; ++i)
        id = (id << 8) | uchar(digest.at(i));
    // Keeps zero from ever being an id; the range is 1 to 2^48.
    return id + 1;
}

// Built anew for each sign-in so that serverTime is the moment of the answer.
// SessionRoutes::withSessionExtras replaces the whole object with its own when those routes are
// installed.
QJsonObject contextInfo() {
    return QJsonObject{
        {QStringLiteral("nbPlayerConnected"), 4},
        {QStringLiteral("serverTime"), Clock::now().toMSecsSinceEpoch()},
        {QStringLiteral("serverParam"), QJsonObject{{QStringLiteral("webSocketsEnabled"), true},
                                                    {QStringLiteral("rpcServices"), QJsonArray()}}}};
}

// A plain picture in a colour of the player's own.
QByteArray avatarPicture(const QString& path) {
    // The whole request path is hashed, so one path gives the same colour each time, though two
    // paths may share one. The remainder is taken before the cast because the id can be too large
    // for an int: 725 gives 5.
    return Picture::solidPng(64, 64, int(playerIDFor(path) % 360), 120, 200);
}

} // namespace

std::optional<QJsonObject> decipheredPayload(const QByteArray& body) {
    // A body that is not JSON gives a null document and then an empty object, so the string test
    // below covers that case as well as a missing "data".
    const QJsonValue data = QJsonDocument::fromJson(body).object().value(QLatin1String("data"));
    if (!data.isString())
        return std::nullopt;
    const std::optional<QString> plain = Crypto::decryptData(data.toString(), Config::sharedCipherKey());
    if (!plain)
        return std::nullopt;
    // Deciphered text counts only when it is a JSON object. An empty object is still a payload,
    // which callers must tell apart from nullopt.
    const QJsonDocument document = QJsonDocument::fromJson(plain->toUtf8());
    if (!document.isObject())
        return std::nullopt;
    return document.object();
}

std::optional<QJsonObject> decipheredPayload(const RecordedRequest& request) {
    return decipheredPayload(request.body);
}

QString PresenceRoutes::startupChecksPath() {
    return pathOf(QStringLiteral("startupChecksURL"));
}
QString PresenceRoutes::startupChecksBackupPath() {
    return pathOf(QStringLiteral("startupChecksBackupServer"));
}

// The account travels as enciphered compact JSON inside one string, not as a nested object. If
// enciphering fails, "player" is an empty string and the answer is still a normal one.
ScriptedAnswer PresenceRoutes::anonymousAccountAnswer(const QJsonObject& account) {
    const QString text = QString::fromUtf8(QJsonDocument(account).toJson(QJsonDocument::Compact));
    return ScriptedAnswer::data(QJsonObject{
        {QStringLiteral("player"), Crypto::cryptData(text, Config::sharedCipherKey()).value_or(QString())}});
}

// Registered for the whole avatar prefix, so it must itself turn down the paths below it that are
// not an avatar.
ScriptedAnswer PresenceRoutes::avatarAnswer(const RecordedRequest& request) {
    if (!request.path.endsWith(QLatin1String("/avatar.jpg")))
        return ScriptedAnswer::raw(404, "no such picture");
    return ScriptedAnswer::raw(200, avatarPicture(request.path), "image/png");
}

// The reply travels as text inside the "value" of the second field, with the call's id beside it
// in "data", so the receiver has to parse it a second time. For id "7" and a reply of true, that
// field holds name "id", data "7" and value "true". The event is wrapped in an array even though
// it is alone.
QString PresenceRoutes::rpcReplyEvent(const QString& id, const QByteArray& replyText) {
    const QJsonObject event{
        {QStringLiteral("receiverID"), -1},
        {QStringLiteral("senderID"), -1},
        {QStringLiteral("timestamp"), Clock::now().toMSecsSinceEpoch()},
        {QStringLiteral("fields"),
         QJsonArray{QJsonObject{{QStringLiteral("name"), QStringLiteral("CATEGORY")},
                                {QStringLiteral("value"), QStringLiteral("RPC")}},
                    QJsonObject{{QStringLiteral("name"), QStringLiteral("id")},
                                {QStringLiteral("data"), id},
                                {QStringLiteral("value"), QString::fromUtf8(replyText)}}}}};
    return QString::fromUtf8(QJsonDocument(QJsonArray{event}).toJson(QJsonDocument::Compact));
}

PresenceRoutes::PresenceRoutes(GameServer& server, Accounts accounts)
    : QObject(&server)
    , m_server(server)
    , m_scriptedAccounts(accounts == Accounts::scripted) {
    // HTTP requests reach record() through this signal; socket calls are passed to it directly by
    // answerSocketCall.
    connect(&server, &GameServer::requestReceived, this, &PresenceRoutes::record);

    if (accounts == Accounts::scripted) {
        // One handler serves all three sign-ins; signIn tells them apart by the request's end
        // point.
        const auto signIn = [this](const RecordedRequest& r) { return this->signIn(r); };
        for (const char* endPoint : {"login", "loginFacebook", "loginApple"})
            server.addDefaultRoute(kPresence, QLatin1String(endPoint), signIn);
        server.addDefaultRoute(kPresence, QStringLiteral("createAnonymousAccount"),
                               [this](const RecordedRequest&) {
                                   // Counted before use, so the first account is Guest1. The
                                   // account is not stored: signIn accepts it later because it
                                   // takes any name with a password that is not empty.
                                   ++m_accounts;
                                   return anonymousAccountAnswer(
                                       {{QStringLiteral("pseudo"), QStringLiteral("Guest%1").arg(m_accounts)},
                                        {QStringLiteral("password"), randomText().left(12)}});
                               });
        // A handler rather than a fixed answer, since sessions are added after installation. Ids
        // are never taken out of the set, so a session stays valid as long as these routes live.
        server.addDefaultRoute(kPresence, QStringLiteral("isSessionValid"), [this](const RecordedRequest& r) {
            return ScriptedAnswer::data(m_sessions.contains(QString::fromUtf8(r.header("sessionID"))));
        });
        for (const char* endPoint : {"createAccount3", "sendPassword"})
            server.addDefaultRoute(kPresence, QLatin1String(endPoint), ScriptedAnswer::data(true));
        server.setGetPrefixHandler(kAvatarPrefix, &PresenceRoutes::avatarAnswer);
        for (const char* endPoint :
             {"resetNursing", "setDevicePushToken", "setDeviceDeeplinkData", "clearDeviceAccounts"})
            server.addDefaultRoute(kPresence, QLatin1String(endPoint), ScriptedAnswer::data(true));
    }

    // Installed whoever answers the accounts, as is the socket handler below: the Accounts choice
    // covers only the block above.
    server.setGetAnswer(startupChecksPath(), ScriptedAnswer::json(QJsonObject()));
    server.setGetAnswer(startupChecksBackupPath(), ScriptedAnswer::json(QJsonObject()));

    server.addTextHandler(
        [this](QWebSocket* socket, const QString& text) { answerSocketCall(socket, text); });
}

void PresenceRoutes::record(const RecordedRequest& request) {
    if (request.service != kPresence || !m_server.isRecording())
        return;
    // A request whose payload cannot be deciphered is skipped, so payloads() can be shorter than
    // the list of presence calls. The header's presence is stored apart from its value because an
    // empty header and an absent one both read as empty.
    if (const auto payload = decipheredPayload(request))
        m_payloads.append(
            {request.endPoint, *payload, request.header("x-admin-user"), request.hasHeader("x-admin-user")});
}

// Settles on a name, then opens a session for it. The refusals return before a new id is drawn, so
// after a failed sign-in lastSessionID() still gives the previous one.
ScriptedAnswer PresenceRoutes::signIn(const RecordedRequest& request) {
    const std::optional<QJsonObject> payload = decipheredPayload(request);
    if (!payload)
        return ScriptedAnswer::exception(QStringLiteral("COMMON_PARAMETER_NOT_VALID"),
                                         QStringLiteral("no payload"));
    QString name;
    bool created = false;
    if (request.endPoint == QLatin1String("login")) {
        name = payload->value(QLatin1String("login")).toString();
        if (name.isEmpty())
            return ScriptedAnswer::exception(QStringLiteral("PRESENCE_UNKNOWN_LOGIN"),
                                             QStringLiteral("empty login"));
        if (payload->value(QLatin1String("password")).toString().isEmpty())
            return ScriptedAnswer::exception(QStringLiteral("PRESENCE_INVALID_PASSWORD"),
                                             QStringLiteral("empty password"));
        // A filled admin header replaces the name only after login and password have passed their
        // checks: login "ann" with header "bob" gets the player of "bob". An empty header changes
        // nothing.
        if (request.hasHeader("x-admin-user") && !request.header("x-admin-user").isEmpty())
            name = QString::fromUtf8(request.header("x-admin-user"));
    } else {
        const bool facebook = request.endPoint == QLatin1String("loginFacebook");
        // The platform's id is used only when submitPseudo is missing or not a string; an empty
        // submitPseudo is still a string and is taken as the name.
        name = payload->value(QLatin1String("submitPseudo"))
                   .toString(payload->value(QLatin1String(facebook ? "facebookID" : "appleID")).toString());
        created = payload->value(QLatin1String("createPlayer")).toBool();
    }
    m_lastSessionID = randomText();
    // Only the scripted servers answer whether a session is valid; a local one keeps its own.
    if (m_scriptedAccounts)
        m_sessions.insert(m_lastSessionID);
    // The id comes from the whole name, the nickname only from the part before the first @. So
    // "ann@one" and "ann@two" are both shown as "ann" but are hashed as two players.
    const QJsonObject playerInfo{{QStringLiteral("playerID"), playerIDFor(name)},
                                 {QStringLiteral("pseudo"), name.section(QLatin1Char('@'), 0, 0)}};
    return ScriptedAnswer::data(QJsonObject{{QStringLiteral("sessionID"), m_lastSessionID},
                                            {QStringLiteral("playerInfo"), playerInfo},
                                            {QStringLiteral("contextInfo"), contextInfo()},
                                            {QStringLiteral("createPlayerOnLogin"), created}});
}

void PresenceRoutes::answerSocketCall(QWebSocket* socket, const QString& text) {
    const QJsonObject message = QJsonDocument::fromJson(text.toUtf8()).object();
    const QJsonValue service = message.value(QLatin1String("service"));
    const QJsonValue command = message.value(QLatin1String("command"));
    const QJsonValue id = message.value(QLatin1String("id"));
    if (!service.isString() || !command.isString() || !id.isString())
        return; // acknowledgements, keep-alives: not a call
    RecordedRequest request;
    request.method = QStringLiteral("POST");
    request.service = service.toString();
    request.endPoint = command.toString();
    request.path = QStringLiteral("/quavindel-server-ws/rest/%1/%2").arg(request.service, request.endPoint);
    // "parameters" is a string that holds the body's JSON text. A nested object there would read
    // as an empty body.
    request.body = message.value(QLatin1String("parameters")).toString().toUtf8();
    // The socket stands for the session it was opened with.
    const QString sessionID = QUrlQuery(socket->requestUrl()).queryItemValue(QStringLiteral("sessionID"));
    if (!sessionID.isEmpty())
        request.headers.insert("sessionid", sessionID.toUtf8());
    // Kept before the answer is looked up, so calls that will get no reply are listed too.
    if (m_server.isRecording())
        m_socketCalls.append(request);
    record(request);

    const ScriptedAnswer answer = m_server.scriptedAnswer(request);
    // Over the socket there is no status: anything but a 200 is a reply that never comes.
    if (answer.silent || answer.status != 200)
        return;
    // The socket may be gone when the delay ends; the QPointer is then null and the reply is
    // dropped. Using this as the timer's context also cancels the reply when the routes are
    // destroyed. Even a delay of 0 waits for the event loop, and calls with different delays may
    // be answered out of order, so the id is what pairs them.
    QPointer<QWebSocket> guard(socket);
    QTimer::singleShot(answer.delayMs, this, [this, guard, id = id.toString(), body = answer.body] {
        if (!guard)
            return;
        // The sink gets the bare reply text and must wrap it itself. It is looked up when the
        // timer fires, so one set during the delay already applies.
        if (m_replySink)
            m_replySink(guard, id, body);
        else
            guard->sendTextMessage(rpcReplyEvent(id, body));
    });
}

// The server deletes the object as its parent, so the reference holds as long as the server does.
PresenceRoutes& installPresenceRoutes(GameServer& server) {
    return *new PresenceRoutes(server);
}

} // namespace qv::local
