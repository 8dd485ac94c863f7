#include "services/LocalEventRoutes.h"

#include "core/GameServer.h"
#include "state/LocalServerState.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QUrlQuery>
#include <QWebSocket>

#include <cmath>
#include <optional>

namespace qv::local {

namespace {
QString sessionOf(const QWebSocket* socket) {
    return QUrlQuery(socket->requestUrl()).queryItemValue(QStringLiteral("sessionID"), QUrl::FullyDecoded);
}

// A timestamp the client sent back: none given is 0; anything but a whole number of milliseconds
// that a double holds exactly is none.
std::optional<qint64> timestampOf(const QJsonValue& value) {
    if (value.isUndefined() || value.isNull())
        return 0;
    constexpr double kLargest = 9007199254740992.0; // 2^53
    const double ms = value.toDouble(-1);
    if (!value.isDouble() || !std::isfinite(ms) || ms < 0 || ms > kLargest || std::floor(ms) != ms)
        return std::nullopt;
    return qint64(ms);
}
} // namespace

LocalEventRoutes::LocalEventRoutes(GameServer& server, LocalServerState& state)
    : QObject(&server)
    , m_server(server)
    , m_state(state) {
    connect(&server, &GameServer::webSocketOpened, this, &LocalEventRoutes::onOpened);
    connect(&server, &GameServer::socketDrained, this, &LocalEventRoutes::onDrained);
    connect(&state, &LocalServerState::eventAppended, this, &LocalEventRoutes::flushSession);
    connect(&state, &LocalServerState::sessionEnded, this, &LocalEventRoutes::closeSession);
    server.setTextHandler([this](QWebSocket* socket, const QString& text) { onText(socket, text); });
    server.addRoute(QStringLiteral("event"), QStringLiteral("getEvents"), [this](const RecordedRequest& r) {
        const QString sessionID = QString::fromUtf8(r.header("sessionID"));
        const QJsonObject in = r.json();
        const std::optional<qint64> sent = timestampOf(in.value(QLatin1String("lastTS")));
        if (!sent)
            return ScriptedAnswer::exception(QStringLiteral("COMMON_PARAMETER_NOT_VALID"),
                                             QStringLiteral("lastTS"));
        const qint64 lastTS = *sent;
        // The poll says what the client has; what it asks for stays logged until the next one.
        m_state.acknowledge(sessionID, lastTS);
        m_state.setTableID(sessionID, in.value(QLatin1String("tableID")).toInteger(-1));
        return ScriptedAnswer::data(
            QJsonObject{{QStringLiteral("listEvent"), m_state.eventsAfter(sessionID, lastTS)}});
    });
}

bool LocalEventRoutes::pushRaw(const QString& sessionID, const QString& text) {
    bool sent = false;
    for (const Peer& p : std::as_const(m_peers))
        if (p.socket && p.sessionID == sessionID) {
            p.socket->sendTextMessage(text);
            sent = true;
        }
    return sent;
}

int LocalEventRoutes::openSocketCount(const QString& sessionID) const {
    int n = 0;
    for (const Peer& p : m_peers)
        if (p.socket && p.sessionID == sessionID && p.socket->state() == QAbstractSocket::ConnectedState)
            ++n;
    return n;
}

void LocalEventRoutes::logReply(QWebSocket* socket, const QString& id, const QByteArray& reply) {
    QJsonObject event = LocalServerState::event({{"CATEGORY", "RPC"}, {"id", QString::fromUtf8(reply), id}});
    event.insert(QStringLiteral("receiverID"), -1);
    m_state.appendEvent(sessionOf(socket), event);
}

void LocalEventRoutes::onOpened(QWebSocket* socket) {
    const QString sessionID = sessionOf(socket);
    m_peers.removeIf([](const Peer& p) { return !p.socket; });
    m_peers.append({socket, sessionID, m_state.deliveredTS(sessionID)});
    m_state.useSession(sessionID);
    // The last socket of a session gone: its client has left, unless it calls again.
    // Sockets still open when the server goes close after the state or these routes are gone.
    connect(socket, &QWebSocket::disconnected, &m_state, [routes = QPointer(this), sessionID] {
        if (routes && routes->openSocketCount(sessionID) == 0)
            routes->m_state.noteEventSocketClosed(sessionID);
    });
    // The client keeps a socket only when an event message comes soon after the opening.
    flush(m_peers.last(), true);
}

void LocalEventRoutes::onText(QWebSocket* socket, const QString& text) {
    // An open socket keeps its session in use; one gone idle meanwhile ends here.
    if (!m_state.useSession(sessionOf(socket)))
        return;
    if (text == QLatin1String("VELM")) {
        ++m_keepAlives;
        if (m_server.mayWrite(socket) && m_server.unsentBytes(socket) == 0) {
            socket->sendTextMessage(text);
            return;
        }
        for (Peer& p : m_peers)
            if (p.socket == socket)
                p.echoOwed = true;
        return;
    }
    const QJsonObject object = QJsonDocument::fromJson(text.toUtf8()).object();
    const std::optional<qint64> sent = timestampOf(object.value(QLatin1String("lastTS")));
    if (object.size() == 1 && object.value(QLatin1String("lastTS")).isDouble() && sent) {
        const QString sessionID = sessionOf(socket);
        const qint64 lastTS = *sent;
        if (m_server.isRecording())
            m_acks[sessionID].append(lastTS);
        m_state.acknowledge(sessionID, lastTS);
    }
}

void LocalEventRoutes::flush(Peer& peer, bool evenEmpty) {
    if (!peer.socket)
        return;
    // A backlog goes out in messages of a bounded size, as many as the socket may be written now,
    // and the rest once it has sent them: what is written stays within the socket's bound, and no
    // message is built of the whole log at once.
    for (bool more = true; more; evenEmpty = false) {
        if (!m_server.mayWrite(peer.socket)) {
            peer.eventsOwed = true;
            return;
        }
        peer.eventsOwed = false;
        more = false;
        QByteArray message("[");
        qint64 upTo = peer.sentUpTo;
        m_state.visitEventsAfter(peer.sessionID, peer.sentUpTo, [&](const QJsonObject& event) {
            const QByteArray text = QJsonDocument(event).toJson(QJsonDocument::Compact);
            if (message.size() > 1 && message.size() + text.size() >= kMessageBytes) {
                more = true;
                return false;
            }
            if (message.size() > 1)
                message += ',';
            message += text;
            upTo = event.value(QLatin1String("timestamp")).toInteger();
            return true;
        });
        if (upTo == peer.sentUpTo && !evenEmpty)
            return;
        peer.sentUpTo = upTo;
        peer.socket->sendTextMessage(QString::fromUtf8(message + ']'));
    }
}

void LocalEventRoutes::flushSession(const QString& sessionID) {
    for (Peer& p : m_peers)
        if (p.sessionID == sessionID && p.socket && p.socket->state() == QAbstractSocket::ConnectedState)
            flush(p, false);
}

void LocalEventRoutes::onDrained(QWebSocket* socket) {
    for (Peer& p : m_peers) {
        if (p.socket != socket || socket->state() != QAbstractSocket::ConnectedState)
            continue;
        if (p.eventsOwed)
            flush(p, false);
        if (p.echoOwed) {
            p.echoOwed = false;
            socket->sendTextMessage(QStringLiteral("VELM"));
        }
    }
}

void LocalEventRoutes::closeSession(const QString& sessionID) {
    m_acks.remove(sessionID);
    for (const Peer& p : std::as_const(m_peers))
        if (p.socket && p.sessionID == sessionID)
            m_server.closeSocket(p.socket, QWebSocketProtocol::CloseCodePolicyViolated,
                                 QStringLiteral("session ended"));
}

} // namespace qv::local
