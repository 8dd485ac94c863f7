#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

class QWebSocket;

namespace qv::local {

class LocalServerState;
class GameServer;

// The event service over a session's event log: the socket of a session gets its events pushed as
// they are logged (and what it missed at once after opening, or an empty batch, so that the client
// keeps the socket), answers "VELM" and takes acknowledgements; "getEvents" answers the events after
// "lastTS". Replaces the server's text handler and "getEvents". What a client has not taken holds
// back further events, which wait in the log, and keep-alive answers, of which one stands for all
// asked meanwhile.
class LocalEventRoutes : public QObject {
    Q_OBJECT
public:
    LocalEventRoutes(GameServer& server, LocalServerState& state);

    // A text sent as it stands to the open sockets of one session; false when it has none.
    bool pushRaw(const QString& sessionID, const QString& text);
    int openSocketCount(const QString& sessionID) const;
    // Every "lastTS" acknowledged on a socket of the session, in order, while the server records.
    QList<qint64> acknowledgements(const QString& sessionID) const { return m_acks.value(sessionID); }
    int keepAliveCount() const { return m_keepAlives; }
    // Appends the reply of a call that came over the socket to the socket's session.
    void logReply(QWebSocket* socket, const QString& id, const QByteArray& reply);

    // What one event message holds at most, unless one event alone is larger.
    static constexpr qsizetype kMessageBytes = 256 * 1024;

private:
    struct Peer {
        QPointer<QWebSocket> socket;
        QString sessionID;
        qint64 sentUpTo = 0;
        // Held back while the client has not taken what it was sent.
        bool eventsOwed = false;
        bool echoOwed = false;
    };
    void onOpened(QWebSocket* socket);
    void onText(QWebSocket* socket, const QString& text);
    void flush(Peer& peer, bool evenEmpty);
    void flushSession(const QString& sessionID);
    void onDrained(QWebSocket* socket);
    void closeSession(const QString& sessionID);

    GameServer& m_server;
    LocalServerState& m_state;
    QList<Peer> m_peers;
    QHash<QString, QList<qint64>> m_acks;
    int m_keepAlives = 0;
};

} // namespace qv::local
