#include "core/BoundedSocket.h"
#include "core/GameServer.h"

#include <QElapsedTimer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QWebSocketServer>

#include <memory>
#include <utility>

#include <sys/ioctl.h>

namespace qv::local {

namespace {

const QByteArray kHeadEnd = "\r\n\r\n";
const QByteArray kClosing = "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
// What a connection reads ahead of the request it is taking: a whole head fits. Beyond it, a
// connection whose requests are not being taken leaves the rest to TCP's flow control.
constexpr qint64 kReadAhead = 4 * GameServer::kMaxHead;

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

// What the peer sent that the system holds and the socket has not read yet: a buffered socket's
// bytesAvailable() leaves it out until the socket's read notification has run.
bool hasUnreadBytes(const QTcpSocket* socket) {
    if (socket->bytesAvailable() > 0)
        return true;
    int pending = 0;
    const qintptr descriptor = socket->socketDescriptor();
    return descriptor >= 0 && ::ioctl(int(descriptor), FIONREAD, &pending) == 0 && pending > 0;
}

// Reads up to `bytes` of the socket onto the end of `body`.
void readOnto(QByteArray& body, QTcpSocket* socket, qsizetype bytes) {
    const qsizetype at = body.size();
    body.resize(at + bytes);
    body.resize(at + std::max<qint64>(socket->read(body.data() + at, bytes), 0));
}

} // namespace

struct GameServer::Connection {
    std::optional<RecordedRequest> request; // its head read, its body awaited
    qsizetype length = 0;                   // of the body, unless chunked
    bool chunked = false;
    qsizetype chunkLeft = 0; // of the chunk being read; -1 while its line end is awaited
    bool trailer = false;
    qsizetype trailerBytes = 0;
    qsizetype held = 0; // counted in m_held
    QTimer* timer = nullptr;
    quint64 lastUsed = 0;
    quint64 serial = 0;
    QElapsedTimer head;  // since the first part of a head that is not whole yet
    bool paused = false; // requests wait unread while too much of the answers is unsent
};

void GameServer::onNewConnection() {
    while (QTcpSocket* socket = m_tcp->nextPendingConnection()) {
        if (m_connections.size() >= kMaxConnections && !makeRoom()) {
            socket->write("HTTP/1.1 503 Service Unavailable" + kClosing);
            dropRest(socket);
            continue;
        }
        auto connection = std::make_shared<Connection>();
        connection->lastUsed = ++m_nextConnection;
        connection->serial = connection->lastUsed;
        connection->timer = new QTimer(socket);
        connection->timer->setSingleShot(true);
        connect(connection->timer, &QTimer::timeout, this, [this, socket] {
            if (m_connections.contains(socket))
                refuseRequest(socket, "408 Request Timeout");
        });
        // A connection that sends nothing holds its place no longer than an unfinished request.
        connection->timer->start(m_requestTimeoutMs);
        m_connections.insert(socket, connection);
        socket->setReadBufferSize(kReadAhead);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onReadyRead(socket); });
        connect(socket, &QTcpSocket::bytesWritten, this, [this, socket] {
            const std::shared_ptr<Connection> c = m_connections.value(socket);
            if (!c || !c->paused || unsentFull(socket->bytesToWrite()))
                return;
            c->paused = false;
            onReadyRead(socket);
        });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            forget(socket);
            socket->deleteLater();
        });
        if (socket->bytesAvailable() > 0)
            onReadyRead(socket);
    }
}

bool GameServer::makeRoom() {
    // An idle connection goes first; else one that holds its place without a body under way, the
    // oldest first: a head trickling in, or requests waiting for a client that does not read.
    QTcpSocket* chosen = nullptr;
    bool chosenIdle = false;
    quint64 oldest = 0;
    for (auto it = m_connections.cbegin(); it != m_connections.cend(); ++it) {
        const Connection& c = **it;
        if (c.request)
            continue;
        const bool idle = !c.paused && !hasUnreadBytes(it.key());
        if (!idle && !c.paused && !c.head.isValid())
            continue; // what it sent is not read yet
        if (!chosen || (idle && !chosenIdle) || (idle == chosenIdle && c.lastUsed < oldest)) {
            chosen = it.key();
            chosenIdle = idle;
            oldest = c.lastUsed;
        }
    }
    if (!chosen)
        return false;
    forget(chosen);
    disconnect(chosen, nullptr, this, nullptr);
    chosen->abort();
    chosen->deleteLater();
    return true;
}

void GameServer::forget(QTcpSocket* socket) {
    const std::shared_ptr<Connection> connection = m_connections.take(socket);
    if (!connection)
        return;
    m_held.release(connection->held);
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
    if (!takeRequests(socket, c) || !hold(socket, c))
        return;
    if (!c.request && socket->bytesAvailable() == 0)
        c.timer->stop();
}

bool GameServer::hold(QTcpSocket* socket, Connection& c) {
    // What has come counts, as allocated (a body of many chunks can be twice its size); a length
    // declared in a head holds nothing until its bytes come. Left unread are at most a head or a
    // chunk's line.
    const qsizetype now = socket->bytesAvailable() + (c.request ? c.request->body.capacity() : 0);
    if (m_held.take(c.held, now))
        return true;
    refuseRequest(socket, "503 Service Unavailable");
    return false;
}

bool GameServer::takeRequests(QTcpSocket* socket, Connection& c) {
    for (;;) {
        if (!c.request) {
            // The answers wait for the client to take them before the next request is read.
            if (unsentFull(socket->bytesToWrite())) {
                c.paused = true;
                return true;
            }
            // A head stays in the socket until it is whole, so that an upgrade can be handed over
            // unread; only as much as a head may hold is looked at.
            const qsizetype available = socket->bytesAvailable();
            if (available == 0)
                return true;
            const QByteArray peeked = socket->peek(std::min(available, kMaxHead + kHeadEnd.size()));
            const qsizetype end = peeked.indexOf(kHeadEnd);
            if (end < 0) {
                if (available > kMaxHead) {
                    refuseRequest(socket, "431 Request Header Fields Too Large");
                    return false;
                }
                if (!c.head.isValid()) {
                    c.head.start();
                    const int headMs = std::min(kHeadTimeoutMs, m_requestTimeoutMs);
                    if (!c.timer->isActive() || c.timer->remainingTime() > headMs)
                        c.timer->start(headMs);
                }
                return true;
            }
            // The body has what is left of the request's time.
            if (c.head.isValid()) {
                c.timer->start(int(std::max<qint64>(m_requestTimeoutMs - c.head.elapsed(), 1)));
                c.head.invalidate();
            }
            const QByteArray head = peeked.left(end);
            if (head.toLower().contains("upgrade: websocket")) {
                upgrade(socket, head);
                return false;
            }
            socket->skip(end + kHeadEnd.size());
            RecordedRequest request = parseHead(head);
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
        }
        if (c.chunked) {
            const int taken = takeChunks(socket, c);
            if (taken <= 0)
                return taken == 0;
        } else {
            // Only the body is read: what follows it is the next request's.
            QByteArray& body = c.request->body;
            const qsizetype bytes = std::min<qsizetype>(c.length - body.size(), socket->bytesAvailable());
            // Once half of it has come, the body gets its length at once rather than more by growing.
            if (body.capacity() < c.length && body.size() + bytes > c.length / 2)
                body.reserve(c.length);
            readOnto(body, socket, bytes);
            if (body.size() < c.length)
                return true;
        }
        RecordedRequest request = std::move(*c.request);
        c.request.reset();
        const qsizetype rest = request.path.indexOf(QStringLiteral("rest/"));
        if (rest >= 0) {
            const QStringList parts = request.path.mid(rest + 5).split(QLatin1Char('/'));
            request.service = parts.value(0);
            request.endPoint = parts.value(1);
        }
        request.connection = c.serial;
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
    const auto refuse = [this, socket](const QByteArray& status) {
        refuseRequest(socket, status);
        return -1;
    };
    for (;;) {
        if (c.chunkLeft > 0) {
            const qsizetype bytes = std::min<qsizetype>(c.chunkLeft, socket->bytesAvailable());
            readOnto(c.request->body, socket, bytes);
            c.chunkLeft -= bytes;
            if (c.chunkLeft > 0)
                return 0;
            c.chunkLeft = -1;
        }
        // A line stays in the socket until it is whole.
        const qsizetype longest = c.trailer ? kMaxHead : kMaxLine;
        const QByteArray peeked = socket->peek(std::min<qsizetype>(socket->bytesAvailable(), longest + 2));
        const qsizetype eol = peeked.indexOf("\r\n");
        if (eol < 0) {
            if (peeked.size() < longest + 2)
                return 0;
            return refuse(c.trailer ? "431 Request Header Fields Too Large" : "400 Bad Request");
        }
        socket->skip(eol + 2);
        const QByteArray line = peeked.left(eol);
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

void GameServer::upgrade(QTcpSocket* socket, const QByteArray& head) {
    forget(socket);
    disconnect(socket, nullptr, this, nullptr);
    const PendingSocketFault fault = takeSocketFault();
    if (m_refuseWebSockets || fault.fault == SocketFault::refuse ||
        (m_upgradeGuard && !m_upgradeGuard(parseHead(head)))) {
        refuseUpgrade(socket);
        return;
    }
    m_upgrading.removeIf([](const QPointer<QTcpSocket>& s) { return !s; });
    if (openSocketCount() + m_upgrading.size() >= kMaxWebSockets) {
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
    m_upgrading.append(socket);
    // A whole frame waits in the socket before it is read: room for the largest after the head.
    socket->setReadBufferSize(qint64(2 * kMaxFrame) + kMaxHead);
    if (auto* bounded = dynamic_cast<BoundedSocket*>(socket))
        bounded->setHoldBack([this](qint64 unsent) { return unsentFull(unsent); });
    m_ws->handleConnection(socket);
}

void GameServer::refuseRequest(QTcpSocket* socket, const QByteArray& status) {
    forget(socket);
    disconnect(socket, &QTcpSocket::readyRead, this, nullptr);
    socket->write("HTTP/1.1 " + status + kClosing);
    dropRest(socket);
}

void GameServer::dropRest(QTcpSocket* socket) {
    // Closing while the client still sends would reset the connection, and the reset takes the
    // answer with it from a client that reads only once it has sent everything.
    socket->skip(socket->bytesAvailable());
    connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    m_dropping.removeIf([](const QPointer<QTcpSocket>& s) { return !s; });
    if (m_dropping.size() >= kMaxConnections) {
        socket->disconnectFromHost();
        return;
    }
    m_dropping.append(socket);
    const auto letGo = [socket] {
        // An answer still unsent goes with a client that does not read.
        if (socket->bytesToWrite() > 0)
            socket->abort();
        else
            socket->disconnectFromHost();
    };
    // A slow link may still be sending long after the refusal: only a pause ends the wait early.
    const int pause = std::min(m_requestTimeoutMs, kDropMs);
    auto* quiet = new QTimer(socket);
    quiet->setSingleShot(true);
    connect(quiet, &QTimer::timeout, socket, letGo);
    quiet->start(pause);
    auto dropped = std::make_shared<qsizetype>(0);
    connect(socket, &QTcpSocket::readyRead, socket, [socket, dropped, quiet, pause] {
        *dropped += socket->skip(socket->bytesAvailable());
        if (*dropped > kMaxDropped)
            socket->abort();
        else
            quiet->start(pause);
    });
    QTimer::singleShot(2 * m_requestTimeoutMs, socket, letGo);
}

void GameServer::refuseUpgrade(QTcpSocket* socket, const QByteArray& status) {
    socket->skip(socket->bytesAvailable());
    socket->write("HTTP/1.1 " + status + kClosing);
    socket->disconnectFromHost();
    connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
}

} // namespace qv::local
