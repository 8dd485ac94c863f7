#include "core/GameServer.h"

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
#include <utility>

#include <sys/ioctl.h>

namespace qv::local {

namespace {
const QByteArray kHeaderEnd = "\r\n\r\n";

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
    default:
        return "Status";
    }
}

// The request line and headers of a head (without the blank line).
RecordedRequest parseHead(const QByteArray& head) {
    const QList<QByteArray> lines = head.split('\n');
    RecordedRequest request;
    const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
    request.method = QString::fromLatin1(requestLine.value(0));
    const QString target = QString::fromLatin1(requestLine.value(1));
    request.path = target.section(QLatin1Char('?'), 0, 0);
    request.query = target.section(QLatin1Char('?'), 1);
    for (int i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines.at(i).trimmed();
        const qsizetype colon = line.indexOf(':');
        if (colon > 0)
            request.headers.insert(line.left(colon).trimmed().toLower(), line.mid(colon + 1).trimmed());
    }
    return request;
}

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

bool spinUntil(const std::function<bool()>& done, int timeoutMs) {
    QDeadlineTimer deadline(timeoutMs);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}
} // namespace

QJsonObject RecordedRequest::json() const {
    return QJsonDocument::fromJson(body).object();
}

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

GameServer::GameServer(QObject* parent)
    : QObject(parent)
    , m_tcp(new QTcpServer(this))
    , m_ws(new QWebSocketServer(QStringLiteral("test"), QWebSocketServer::NonSecureMode, this)) {
    connect(m_tcp, &QTcpServer::newConnection, this, &GameServer::onNewConnection);
    connect(m_ws, &QWebSocketServer::newConnection, this, &GameServer::onWebSocket);
}

GameServer::~GameServer() {
    close();
}

bool GameServer::listen(quint16 port) {
    return m_tcp->listen(QHostAddress::LocalHost, port);
}

bool GameServer::listenTls(const QSslConfiguration& configuration, quint16 port) {
    delete m_tcp;
    auto* server = new QSslServer(this);
    server->setSslConfiguration(configuration);
    // A TLS connection is pending only once its handshake is done.
    connect(server, &QSslServer::pendingConnectionAvailable, this, &GameServer::onNewConnection);
    m_tcp = server;
    m_tls = true;
    return m_tcp->listen(QHostAddress::LocalHost, port);
}

void GameServer::close() {
    m_tcp->close();
    for (auto& s : m_hanging)
        if (s)
            s->abort();
    m_hanging.clear();
    for (auto& s : m_sockets)
        if (s)
            s->abort();
    const auto connections = m_connections.keys();
    for (QTcpSocket* s : connections)
        s->abort();
    m_connections.clear();
    m_held = 0;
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

void GameServer::setAnswer(const QString& service, const QString& endPoint, const ScriptedAnswer& answer) {
    m_router.script(service, endPoint, [answer](const RecordedRequest&) { return answer; });
}

void GameServer::enqueueAnswer(const QString& service, const QString& endPoint,
                               const ScriptedAnswer& answer) {
    m_queued[keyFor(service, endPoint)].push_back(answer);
}

void GameServer::setHandler(const QString& service, const QString& endPoint, Handler handler) {
    m_router.script(service, endPoint, std::move(handler));
}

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

bool GameServer::waitForRequests(int count, int timeoutMs) {
    return spinUntil([&] { return m_requests.size() >= count; }, timeoutMs);
}

struct GameServer::Connection {
    QByteArray buffer;                      // read and not yet taken
    std::optional<RecordedRequest> request; // its head read, its body awaited
    qsizetype length = 0;                   // of the body, unless chunked
    bool chunked = false;
    qsizetype chunkLeft = 0; // of the chunk being read; -1 while its line end is awaited
    bool trailer = false;
    qsizetype trailerBytes = 0;
    qsizetype held = 0; // counted in m_held
    QTimer* timer = nullptr;
    quint64 lastUsed = 0;
};

void GameServer::onNewConnection() {
    while (QTcpSocket* socket = m_tcp->nextPendingConnection()) {
        if (m_connections.size() >= kMaxConnections && !makeRoom()) {
            socket->write(
                "HTTP/1.1 503 Service Unavailable\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
            socket->disconnectFromHost();
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            continue;
        }
        auto connection = std::make_shared<Connection>();
        connection->lastUsed = ++m_nextConnection;
        connection->timer = new QTimer(socket);
        connection->timer->setSingleShot(true);
        connect(connection->timer, &QTimer::timeout, this, [this, socket] {
            if (m_connections.contains(socket))
                refuseRequest(socket, "408 Request Timeout");
        });
        // A connection that sends nothing holds its place no longer than an unfinished request.
        connection->timer->start(m_requestTimeoutMs);
        m_connections.insert(socket, connection);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onReadyRead(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            forget(socket);
            socket->deleteLater();
        });
        if (socket->bytesAvailable() > 0)
            onReadyRead(socket);
    }
}

namespace {

// What the peer sent that the system holds and the socket has not read yet: a buffered socket's
// bytesAvailable() leaves it out until the socket's read notification has run.
bool hasUnreadBytes(const QTcpSocket* socket) {
    if (socket->bytesAvailable() > 0)
        return true;
    int pending = 0;
    const qintptr descriptor = socket->socketDescriptor();
    return descriptor >= 0 && ::ioctl(int(descriptor), FIONREAD, &pending) == 0 && pending > 0;
}

} // namespace

bool GameServer::makeRoom() {
    QTcpSocket* idle = nullptr;
    quint64 oldest = 0;
    for (auto it = m_connections.cbegin(); it != m_connections.cend(); ++it) {
        const Connection& c = **it;
        if (c.request || !c.buffer.isEmpty() || hasUnreadBytes(it.key()))
            continue;
        if (!idle || c.lastUsed < oldest) {
            idle = it.key();
            oldest = c.lastUsed;
        }
    }
    if (!idle)
        return false;
    forget(idle);
    disconnect(idle, nullptr, this, nullptr);
    idle->abort();
    idle->deleteLater();
    return true;
}

void GameServer::forget(QTcpSocket* socket) {
    const std::shared_ptr<Connection> connection = m_connections.take(socket);
    if (!connection)
        return;
    m_held -= connection->held;
    connection->held = 0;
    connection->timer->stop();
    connection->timer->deleteLater();
}

void GameServer::onReadyRead(QTcpSocket* socket) {
    // Kept alive through a handler that closes the connection.
    const std::shared_ptr<Connection> connection = m_connections.value(socket);
    if (!connection)
        return;
    Connection& c = *connection;
    if (!c.timer->isActive())
        c.timer->start(m_requestTimeoutMs);
    if (c.buffer.isEmpty() && !c.request) {
        // Leave a request's head in the socket until it is complete, so that a WebSocket upgrade can
        // be handed over unread; only as much as a head may hold is looked at.
        const qsizetype available = qsizetype(socket->bytesAvailable());
        const QByteArray head = socket->peek(std::min(available, kMaxHead + kHeaderEnd.size()));
        const qsizetype end = head.indexOf(kHeaderEnd);
        if (end < 0) {
            if (available > kMaxHead)
                refuseRequest(socket, "431 Request Header Fields Too Large");
            return;
        }
        if (head.left(end).toLower().contains("upgrade: websocket")) {
            forget(socket);
            disconnect(socket, nullptr, this, nullptr);
            const PendingSocketFault fault = takeSocketFault();
            if (m_refuseWebSockets || fault.fault == SocketFault::refuse ||
                (m_upgradeGuard && !m_upgradeGuard(parseHead(head.left(end))))) {
                refuseUpgrade(socket);
                return;
            }
            if (openSocketCount() >= kMaxWebSockets) {
                refuseUpgrade(socket, "503 Service Unavailable");
                return;
            }
            if (fault.fault == SocketFault::hangUpgrade) {
                socket->readAll();
                m_hanging.append(socket);
                connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
                    m_hanging.removeIf([socket](const QPointer<QTcpSocket>& s) { return !s || s == socket; });
                    socket->deleteLater();
                });
                return;
            }
            m_acceptFaults.push_back(fault);
            m_ws->handleConnection(socket);
            return;
        }
    }
    c.buffer.append(socket->readAll());
    if (!hold(socket, c) || !takeRequests(socket, c) || !hold(socket, c))
        return;
    if (c.buffer.isEmpty() && !c.request)
        c.timer->stop();
}

bool GameServer::hold(QTcpSocket* socket, Connection& c) {
    // A body's declared length counts from its head on, so that many unfinished ones cannot each
    // grow towards their bound; what is held counts as allocated, which a body of many chunks can
    // make twice its size.
    const qsizetype now = std::max(c.buffer.capacity() + (c.request ? c.request->body.capacity() : 0),
                                   c.request && !c.chunked ? c.length : 0);
    m_held += now - c.held;
    c.held = now;
    if (m_held <= kMaxHeld)
        return true;
    refuseRequest(socket, "503 Service Unavailable");
    return false;
}

bool GameServer::takeRequests(QTcpSocket* socket, Connection& c) {
    for (;;) {
        if (!c.request) {
            const qsizetype end = QByteArrayView(c.buffer)
                                      .first(std::min(c.buffer.size(), kMaxHead + kHeaderEnd.size()))
                                      .indexOf(kHeaderEnd);
            if (end < 0) {
                if (c.buffer.size() <= kMaxHead)
                    return true;
                refuseRequest(socket, "431 Request Header Fields Too Large");
                return false;
            }
            RecordedRequest request = parseHead(c.buffer.left(end));
            c.buffer.remove(0, end + kHeaderEnd.size());
            const QByteArray coding = request.header("transfer-encoding").trimmed().toLower();
            c.chunked = !coding.isEmpty() && coding != "identity";
            // A length beside chunks makes two readings of one body.
            if (c.chunked && (coding != "chunked" || request.hasHeader("content-length"))) {
                refuseRequest(socket, "400 Bad Request");
                return false;
            }
            bool numeric = true;
            c.length =
                c.chunked ? 0 : request.headers.value("content-length", "0").trimmed().toLongLong(&numeric);
            if (!numeric || c.length < 0 || c.length > m_maxBody) {
                refuseRequest(socket, "413 Payload Too Large");
                return false;
            }
            c.chunkLeft = 0;
            c.trailer = false;
            c.trailerBytes = 0;
            c.request = std::move(request);
            if (!hold(socket, c))
                return false;
        }
        if (c.chunked) {
            const int taken = takeChunks(socket, c);
            if (taken <= 0)
                return taken == 0;
        } else if (c.buffer.size() < c.length) {
            return true;
        } else if (c.buffer.size() == c.length) {
            c.request->body = std::exchange(c.buffer, {});
        } else {
            c.request->body = c.buffer.left(c.length);
            c.buffer.remove(0, c.length);
        }
        RecordedRequest request = std::move(*c.request);
        c.request.reset();
        const qsizetype rest = request.path.indexOf(QStringLiteral("rest/"));
        if (rest >= 0) {
            const QStringList parts = request.path.mid(rest + 5).split(QLatin1Char('/'));
            request.service = parts.value(0);
            request.endPoint = parts.value(1);
        }
        c.lastUsed = ++m_nextConnection;
        c.timer->start(m_requestTimeoutMs);
        handleRequest(socket, std::move(request));
        if (!m_connections.contains(socket))
            return false;
    }
}

int GameServer::takeChunks(QTcpSocket* socket, Connection& c) {
    // A size line longer than this is no size.
    constexpr qsizetype kMaxLine = 1024;
    qsizetype at = 0;
    const auto wait = [&c, &at] {
        c.buffer.remove(0, at);
        return 0;
    };
    const auto refuse = [this, socket](const QByteArray& status) {
        refuseRequest(socket, status);
        return -1;
    };
    for (;;) {
        if (c.chunkLeft > 0) {
            const qsizetype n = std::min(c.chunkLeft, c.buffer.size() - at);
            c.request->body.append(c.buffer.constData() + at, n);
            at += n;
            c.chunkLeft -= n;
            if (c.chunkLeft > 0)
                return wait();
            c.chunkLeft = -1;
        }
        const qsizetype eol = c.buffer.indexOf("\r\n", at);
        if (eol < 0)
            return c.buffer.size() - at > kMaxLine ? refuse("400 Bad Request") : wait();
        const QByteArray line = c.buffer.mid(at, eol - at);
        at = eol + 2;
        if (c.chunkLeft < 0) { // the end of a chunk's data
            if (!line.isEmpty())
                return refuse("400 Bad Request");
            c.chunkLeft = 0;
            continue;
        }
        if (c.trailer) {
            c.trailerBytes += line.size() + 2;
            if (c.trailerBytes > kMaxHead)
                return refuse("431 Request Header Fields Too Large");
            if (!line.isEmpty())
                continue;
            c.buffer.remove(0, at);
            return 1;
        }
        bool hex = false;
        const qsizetype size = line.split(';').value(0).trimmed().toLongLong(&hex, 16);
        if (!hex || size < 0 || line.size() > kMaxLine)
            return refuse("400 Bad Request");
        if (size > m_maxBody - c.request->body.size())
            return refuse("413 Payload Too Large");
        if (size == 0)
            c.trailer = true;
        c.chunkLeft = size;
    }
}

void GameServer::refuseRequest(QTcpSocket* socket, const QByteArray& status) {
    // Nothing more is read from it: closing stops the reading, and what was read goes.
    forget(socket);
    disconnect(socket, &QTcpSocket::readyRead, this, nullptr);
    socket->skip(socket->bytesAvailable());
    socket->write("HTTP/1.1 " + status + "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
    socket->disconnectFromHost();
}

void GameServer::refuseUpgrade(QTcpSocket* socket, const QByteArray& status) {
    socket->skip(socket->bytesAvailable());
    socket->write("HTTP/1.1 " + status + "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
    socket->disconnectFromHost();
    connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
}

void GameServer::injectFault(const QString& service, const QString& endPoint, const AnswerFault& fault) {
    if (fault.count > 0)
        m_faults[keyFor(service, endPoint)].push_back(fault);
}

void GameServer::injectPathFault(const QString& suffix, const AnswerFault& fault) {
    if (fault.count > 0)
        m_faults[QStringLiteral("path:") + suffix].push_back(fault);
}

void GameServer::injectSocketFault(SocketFault fault, QWebSocketProtocol::CloseCode code, int count) {
    if (count > 0)
        m_socketFaults.push_back({fault, code, count});
}

GameServer::PendingSocketFault GameServer::takeSocketFault() {
    if (m_socketFaults.empty())
        return {};
    PendingSocketFault fault = m_socketFaults.front();
    if (--m_socketFaults.front().count <= 0)
        m_socketFaults.pop_front();
    return fault;
}

std::optional<AnswerFault> GameServer::takeFault(const RecordedRequest& request) {
    if (request.method != QLatin1String("POST"))
        return std::nullopt;
    QString key;
    if (!request.service.isEmpty())
        key = keyFor(request.service, request.endPoint);
    else
        for (auto f = m_faults.constBegin(); f != m_faults.constEnd() && key.isEmpty(); ++f)
            if (f.key().startsWith(QLatin1String("path:")) && request.path.endsWith(f.key().mid(5)))
                key = f.key();
    auto it = m_faults.find(key);
    if (it == m_faults.end() || it->empty())
        return std::nullopt;
    AnswerFault fault = it->front();
    if (--it->front().count <= 0)
        it->pop_front();
    return fault;
}

ScriptedAnswer GameServer::scriptedAnswer(const RecordedRequest& request) {
    const std::optional<AnswerFault> fault = takeFault(request);
    ScriptedAnswer answer = answerFor(request);
    if (fault && fault->kind == AnswerFault::Kind::delay)
        answer.delayMs += fault->delayMs;
    else if (fault)
        answer.silent = true;
    return answer;
}

void GameServer::setRecording(bool on) {
    m_recording = on;
    if (on)
        return;
    m_requests.clear();
    m_frames.clear();
    m_socketUrls.clear();
}

void GameServer::handleRequest(QTcpSocket* socket, RecordedRequest request) {
    if (m_recording)
        m_requests.append(request);
    Q_EMIT requestReceived(request);
    const std::optional<AnswerFault> fault = takeFault(request);
    const ScriptedAnswer answer = answerFor(request);
    if (fault) {
        playFault(socket, request, *fault, answer);
        return;
    }
    if (answer.silent)
        return;
    if (answer.delayMs > 0) {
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
        QUrl target = fault.origin.resolved(QUrl(request.path));
        target.setQuery(request.query);
        ScriptedAnswer moved = ScriptedAnswer::raw(307, {});
        moved.headers.append({"Location", target.toEncoded()});
        writeAnswer(socket, moved);
        return;
    }
    case AnswerFault::Kind::stallAfterHeaders:
        socket->write(headOf(answer, answer.body.size()));
        return;
    case AnswerFault::Kind::dropMidBody:
        socket->write(headOf(answer, answer.body.size()) + answer.body.left(answer.body.size() / 2));
        socket->flush();
        socket->disconnectFromHost();
        return;
    case AnswerFault::Kind::trickle: {
        socket->write(headOf(answer, answer.body.size()));
        // Owned by the socket: it ends with the connection, and after the last byte.
        auto* timer = new QTimer(socket);
        auto sent = std::make_shared<qsizetype>(0);
        connect(timer, &QTimer::timeout, socket, [socket, timer, sent, body = answer.body] {
            if (*sent >= body.size()) {
                timer->stop();
                return;
            }
            socket->write(body.mid((*sent)++, 1));
        });
        timer->start(std::max(fault.delayMs, 1));
        return;
    }
    }
}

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
        if (std::optional<ScriptedAnswer> answer = m_router.dispatch(request))
            return *answer;
    } else if (request.method == QLatin1String("POST")) {
        for (const auto& [suffix, handler] : std::as_const(m_postPathHandlers))
            if (request.path.endsWith(suffix))
                return handler(request);
    } else if (request.method == QLatin1String("GET")) {
        if (auto h = m_getHandlers.constFind(request.path); h != m_getHandlers.constEnd())
            return (*h)(request);
        if (auto a = m_getAnswers.constFind(request.path); a != m_getAnswers.constEnd())
            return *a;
        for (const auto& [prefix, handler] : std::as_const(m_getPrefixHandlers))
            if (request.path.startsWith(prefix))
                return handler(request);
    }
    if (m_fallback)
        return m_fallback(request);
    return ScriptedAnswer::raw(404, "not scripted");
}

void GameServer::writeAnswer(QTcpSocket* socket, const ScriptedAnswer& answer) {
    socket->write(headOf(answer, answer.body.size()) + answer.body);
}

void GameServer::onWebSocket() {
    while (QWebSocket* socket = m_ws->nextPendingConnection()) {
        socket->setParent(this);
        socket->setMaxAllowedIncomingFrameSize(kMaxFrame);
        socket->setMaxAllowedIncomingMessageSize(kMaxMessage);
        ++m_acceptedSockets;
        m_sockets.append(socket);
        if (m_recording)
            m_socketUrls.append(socket->requestUrl());
        PendingSocketFault fault;
        if (!m_acceptFaults.empty()) {
            fault = m_acceptFaults.front();
            m_acceptFaults.pop_front();
        }
        connect(socket, &QWebSocket::textMessageReceived, this,
                [this, socket](const QString& text) { onSocketText(socket, text); });
        connect(socket, &QWebSocket::disconnected, this, [this, socket] {
            m_keepAliveFaults.remove(socket);
            m_sockets.removeIf([socket](const QPointer<QWebSocket>& s) { return !s || s == socket; });
            socket->deleteLater();
        });
        if (fault.fault == SocketFault::closeAtOnce) {
            socket->close(fault.code);
            continue;
        }
        if (fault.fault == SocketFault::closeBeforeFirstKeepAlive ||
            fault.fault == SocketFault::closeAfterFirstKeepAlive)
            m_keepAliveFaults.insert(socket, fault);
        Q_EMIT socketConnected();
        Q_EMIT webSocketOpened(socket);
    }
}

void GameServer::onSocketText(QWebSocket* socket, const QString& text) {
    if (m_recording)
        m_frames.append(text);
    Q_EMIT textReceived(text);
    std::optional<PendingSocketFault> fault;
    if (text == QLatin1String("VELM") && m_keepAliveFaults.contains(socket))
        fault = m_keepAliveFaults.take(socket);
    if (fault && fault->fault == SocketFault::closeBeforeFirstKeepAlive) {
        socket->close(fault->code);
        return;
    }
    if (m_textHandler)
        m_textHandler(socket, text);
    for (const TextHandler& handler : std::as_const(m_extraTextHandlers))
        handler(socket, text);
    if (fault)
        socket->close(fault->code);
}

int GameServer::openSocketCount() const {
    int n = 0;
    for (const auto& s : m_sockets)
        if (s && s->state() == QAbstractSocket::ConnectedState)
            ++n;
    return n;
}

void GameServer::pushText(const QString& text) {
    for (const auto& s : m_sockets)
        if (s && s->state() == QAbstractSocket::ConnectedState)
            s->sendTextMessage(text);
}

void GameServer::closeSockets(QWebSocketProtocol::CloseCode code, const QString& reason) {
    for (const auto& s : m_sockets)
        if (s && s->state() == QAbstractSocket::ConnectedState)
            s->close(code, reason);
}

bool GameServer::waitForSocket(int timeoutMs) {
    return spinUntil([&] { return openSocketCount() > 0; }, timeoutMs);
}

bool GameServer::waitForFrames(int count, int timeoutMs) {
    return spinUntil([&] { return m_frames.size() >= count; }, timeoutMs);
}

} // namespace qv::local
