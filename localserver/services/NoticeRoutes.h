#pragma once

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

namespace qv::local {

class LocalServerState;
class GameServer;

// What the banners and the popups read of the server: the robot's conventions page in each help
// language, the service's messages of every player (two popup messages and a news page shown in the
// list to start with) with their read marks kept per player, and a friend coming online or going
// off pushed to a player's sessions, as it happens or on demand. Replaces "getMessages" and "setMessageRead".
// An address given as a path ("/news/...") is answered on this server.
class NoticeRoutes : public QObject {
    Q_OBJECT
public:
    static inline const QString kConventionsPage =
        QStringLiteral("/quavindel-server/conventions/%1ulvaneSpecs.html");

    NoticeRoutes(GameServer& server, LocalServerState& state);

    // The messages at the start: a popup with a coloured header, a body with bold, italic and an
    // emoji and an action text; a popup with none of the three; a list-only page of this server.
    static QJsonArray defaultMessages();
    void setMessages(const QJsonArray& messages) { m_messages = messages; }
    QJsonArray messages() const { return m_messages; }
    QStringList readIDs(qint64 playerID) const;
    // Every id a read mark asked for, in order.
    QStringList readMarks() const { return m_readMarks; }

    // To every open session of the player; how many got it.
    int pushFriendConnected(qint64 playerID, qint64 friendID, const QString& pseudo, bool connected = true);

private:
    QJsonObject withServerAddress(QJsonObject message) const;
    // Tells the player's friends, so that a client signed in before him sees him online.
    void tellFriends(qint64 playerID, bool online);

    GameServer& m_server;
    LocalServerState& m_state;
    QJsonArray m_messages;
    QStringList m_readMarks;
};

} // namespace qv::local
