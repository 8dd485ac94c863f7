/*
 * Runs the WebSocket connections once their handshake is done: it takes them from the WebSocket
 * server, counts what they hold in memory, passes their text to the handlers, and closes clients
 * that do not read. upgrade() queues a fault entry and the TCP socket; onWebSocket() picks both up
 * and ties them to the new socket through a shared record. Incoming bytes are charged to the
 * budget that HTTP requests also use, and unsent bytes are judged per socket and in total. A
 * periodic check closes a socket that stays over the unsent bound, then cuts off what the system
 * still holds for it.
 */
#include "core/GameServer.h"

#include "core/BoundedSocket.h"

#include <QElapsedTimer>
#include <QTcpSocket>
#include <QTimer>
#include <QWebSocket>
#include <QWebSocketServer>

#include <memory>

#include <fcntl.h>
#include <linux/sockios.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace qv::local {

// The map and the frame handlers share this record, so a handler that still runs after the map has
// dropped its entry finds it valid.
struct GameServer::EventSocket {
    // What the socket reads from: a frame under way waits there until it is whole.
    QPointer<QTcpSocket> tcp;
    qsizetype fragments = 0; // of the message under way, as the socket keeps them
    qsizetype held = 0;      // counted in m_held
    // Set once the budget has turned the socket down, so that frames arriving while it closes are
    // neither counted nor refused again.
    bool refused = false;
    QElapsedTimer full; // since its unsent went over the bound
    // Set before the close starts; from then on mayWrite() says no and checkUnsent() does not pick
    // the socket again.
    bool closing = false;
};

// Faults are used in the order they were injected; a count of zero or less queues nothing.
void GameServer::injectSocketFault(SocketFault fault, QWebSocketProtocol::CloseCode code, int count) {
    if (count > 0)
        m_socketFaults.push_back({fault, code, count});
}

GameServer::PendingSocketFault GameServer::takeSocketFault() {
    if (m_socketFaults.empty())
        return {};
    PendingSocketFault fault = m_socketFaults.front();
    // The entry stays at the front until its count is used up: with a count of 2, two calls get
    // this fault and the third gets the next one, or a default one if none is left.
    if (--m_socketFaults.front().count <= 0)
        m_socketFaults.pop_front();
    return fault;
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
            // upgrade() pushed one entry, possibly without a fault, for each socket it handed
            // over, so taking the front keeps the two queues in step.
            fault = m_acceptFaults.front();
            m_acceptFaults.pop_front();
        }
        auto held = std::make_shared<EventSocket>();
        // QWebSocket does not expose its TCP socket, so the one handed over is found again by its
        // peer port. The match leaves m_upgrading here, and as the socket is already in m_sockets,
        // the limit in upgrade() does not count it twice.
        m_upgrading.removeIf([&held, socket](const QPointer<QTcpSocket>& tcp) {
            if (!tcp)
                return true;
            if (tcp->peerPort() != socket->peerPort())
                return false;
            held->tcp = tcp;
            return true;
        });
        m_eventSockets.insert(socket, held);
        // A message's fragments are kept until its last frame: text as UTF-16.
        connect(socket, &QWebSocket::textFrameReceived, this,
                [this, socket, held](const QString& frame, bool last) {
                    // Three frames of 10 characters count 20, then 40, then 0 bytes, as the last
                    // one completes the message.
                    held->fragments = last ? 0 : held->fragments + frame.size() * qsizetype(sizeof(QChar));
                    holdMessage(socket);
                });
        connect(socket, &QWebSocket::binaryFrameReceived, this,
                [this, socket, held](const QByteArray& frame, bool last) {
                    held->fragments = last ? 0 : held->fragments + frame.size();
                    holdMessage(socket);
                });
        // Once the socket has taken the whole frames out of what came.
        if (held->tcp) {
            connect(
                held->tcp, &QTcpSocket::readyRead, socket, [this, socket] { holdMessage(socket); },
                Qt::QueuedConnection);
            // Also while its close frame is flushed, which would otherwise let more follow it.
            connect(held->tcp, &QTcpSocket::bytesWritten, socket, [this, socket, held] {
                if (held->tcp && held->tcp->bytesToWrite() == 0 && !held->closing)
                    Q_EMIT socketDrained(socket);
            });
        }
        if (!m_unsentCheck->isActive())
            m_unsentCheck->start();
        connect(socket, &QWebSocket::textMessageReceived, this,
                [this, socket](const QString& text) { onSocketText(socket, text); });
        connect(socket, &QWebSocket::disconnected, this, [this, socket] {
            // Taking the entry out of the map gives its share of the budget back just once.
            if (const std::shared_ptr<EventSocket> gone = m_eventSockets.take(socket))
                m_held.release(gone->held);
            m_keepAliveFaults.remove(socket);
            m_sockets.removeIf([socket](const QPointer<QWebSocket>& s) { return !s || s == socket; });
            socket->deleteLater();
        });
        // Such a socket was accepted and listed, but it is closed before its opening is announced
        // by the signals below.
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

void GameServer::holdMessage(QWebSocket* socket) {
    const std::shared_ptr<EventSocket> held = m_eventSockets.value(socket);
    if (!held || held->refused)
        return;
    // All that came counts, also while the socket is not read.
    const qsizetype now = held->fragments + (held->tcp ? held->tcp->QTcpSocket::bytesAvailable() : 0);
    if (m_held.take(held->held, now))
        return;
    // Refused as a message too large, the socket goes with what it held.
    held->refused = true;
    m_held.release(held->held);
    closeSocket(socket, QWebSocketProtocol::CloseCodeTooMuchData, QStringLiteral("server busy"));
}

void GameServer::closeSocket(QWebSocket* socket, QWebSocketProtocol::CloseCode code, const QString& reason) {
    if (const std::shared_ptr<EventSocket> held = m_eventSockets.value(socket))
        held->closing = true;
    socket->close(code, reason);
}

qint64 GameServer::unsentBytes(const QWebSocket* socket) const {
    const std::shared_ptr<EventSocket> held = m_eventSockets.value(const_cast<QWebSocket*>(socket));
    return held && held->tcp ? held->tcp->bytesToWrite() : 0;
}

// A socket is counted in one place only: upgrade() takes it out of m_connections before
// onWebSocket() enters it in m_eventSockets.
qint64 GameServer::unsentBytes() const {
    qint64 total = 0;
    for (auto it = m_connections.cbegin(); it != m_connections.cend(); ++it)
        total += it.key()->bytesToWrite();
    for (const auto& held : m_eventSockets)
        if (held->tcp)
            total += held->tcp->bytesToWrite();
    return total;
}

// A socket with nothing unsent is not full even when the total is over its bound, so one slow
// client does not stop those that keep up.
bool GameServer::unsentFull(qint64 unsent) const {
    return unsent > kMaxUnsent || (unsent > 0 && unsentBytes() > kMaxUnsentTotal);
}

bool GameServer::mayWrite(const QWebSocket* socket) const {
    const std::shared_ptr<EventSocket> held = m_eventSockets.value(const_cast<QWebSocket*>(socket));
    return !(held && held->closing) && !unsentFull(unsentBytes(socket));
}

void GameServer::releaseHoldBacks() {
    // The sockets may outlive what their hold-back asks about.
    for (const auto& held : std::as_const(m_eventSockets))
        if (auto* bounded = dynamic_cast<BoundedSocket*>(held->tcp.data()))
            bounded->setHoldBack({});
    // upgrade() sets the hold-back before the handshake, so sockets still waiting for theirs have
    // one too.
    for (const auto& tcp : std::as_const(m_upgrading))
        if (auto* bounded = dynamic_cast<BoundedSocket*>(tcp.data()))
            bounded->setHoldBack({});
}

void GameServer::checkUnsent() {
    if (m_eventSockets.isEmpty()) {
        m_unsentCheck->stop();
        return;
    }
    QList<QWebSocket*> overdue;
    for (auto it = m_eventSockets.begin(); it != m_eventSockets.end(); ++it) {
        EventSocket& held = **it;
        if (!held.tcp || !unsentFull(held.tcp->bytesToWrite())) {
            // One check that finds the socket below the bound starts the grace over: only an
            // unbroken stretch counts.
            held.full.invalidate();
            continue;
        }
        if (!held.full.isValid())
            held.full.start();
        if (!held.closing && held.full.elapsed() >= kUnsentGraceMs)
            overdue.append(it.key());
    }
    // Closed once the list is no longer walked: a close may end a socket at once.
    for (QWebSocket* socket : std::as_const(overdue)) {
        const std::shared_ptr<EventSocket> held = m_eventSockets.value(socket);
        if (!held)
            continue;
        // The close frame waits behind what is unsent: a client that starts reading again reads
        // why; one that does not is cut off. Its session's events stay for its next socket. The
        // socket here may end before the grace does, once the system has taken all it holds.
        auto descriptor = std::make_shared<int>(-1);
        // The duplicate keeps the system's socket open after Qt closes its own descriptor, so what
        // is unsent can still be asked for and dropped. If duplicating fails, the -1 makes
        // cutOff() do nothing.
        if (held->tcp && held->tcp->socketDescriptor() >= 0) {
            *descriptor = ::fcntl(int(held->tcp->socketDescriptor()), F_DUPFD_CLOEXEC, 0);
            connect(held->tcp, &QTcpSocket::disconnected, this, [descriptor] { cutOff(*descriptor, false); });
        }
        m_cutOffs.append(descriptor);
        closeSocket(socket, QWebSocketProtocol::CloseCodePolicyViolated, QStringLiteral("events not read"));
        // A client that never reads thus gets one grace before the close and a second before the
        // abort. The QPointer is needed because the socket may be deleted in between.
        QTimer::singleShot(kUnsentGraceMs, this, [this, socket = QPointer(socket), descriptor] {
            if (socket)
                socket->abort();
            cutOff(*descriptor, true);
            m_cutOffs.removeOne(descriptor);
        });
    }
}

// Closes the duplicate if the peer has acknowledged everything, or regardless if evenUntaken is
// set. The descriptor becomes -1 by reference, so the call on disconnect and the one after the
// grace close it once between them.
void GameServer::cutOff(int& descriptor, bool evenUntaken) {
    if (descriptor < 0)
        return;
    int unsent = 0;
    const bool taken = ::ioctl(descriptor, SIOCOUTQ, &unsent) == 0 && unsent == 0;
    if (!taken && !evenUntaken)
        return;
    if (!taken) {
        // Lingering for zero seconds makes close() discard the unsent data and reset the
        // connection, instead of leaving the system to go on sending.
        const linger reset{1, 0};
        ::setsockopt(descriptor, SOL_SOCKET, SO_LINGER, &reset, sizeof(reset));
    }
    ::close(descriptor);
    descriptor = -1;
}

void GameServer::onSocketText(QWebSocket* socket, const QString& text) {
    if (m_recording)
        m_frames.append(text);
    Q_EMIT textReceived(text);
    std::optional<PendingSocketFault> fault;
    if (text == QLatin1String("VELM") && m_keepAliveFaults.contains(socket))
        fault = m_keepAliveFaults.take(socket);
    // This fault closes before the handlers see the text; the other kind, further down, lets them
    // answer first. The text is recorded and signalled in both cases.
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

// Sockets that are already closing are not counted, though they stay in the list until they
// disconnect.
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

// Only texts that came while recording was on are counted here, over the whole list and not from
// the time of the call.
bool GameServer::waitForFrames(int count, int timeoutMs) {
    return spinUntil([&] { return m_frames.size() >= count; }, timeoutMs);
}

} // namespace qv::local
