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
// language, the service's messages of every player (two popup messages to start with) with their
// read marks kept per player, and a friend coming online pushed to a player's sessions on demand.
// Replaces "getMessages" and "setMessageRead".
class NoticeRoutes : public QObject {
    Q_OBJECT
public:
    static inline const QString kConventionsPage =
        QStringLiteral("/quavindel-server/conventions/%1ulvaneSpecs.html");

    NoticeRoutes(GameServer& server, LocalServerState& state);

    // The two popup messages at the start: a coloured header, a body with bold, italic and an
    // emoji and an action text; and one with none of the three.
    static QJsonArray defaultMessages();
    void setMessages(const QJsonArray& messages) { m_messages = messages; }
    QJsonArray messages() const { return m_messages; }
    QStringList readIDs(qint64 playerID) const;
    // Every id a read mark asked for, in order.
    QStringList readMarks() const { return m_readMarks; }

    // To every open session of the player; how many got it.
    int pushFriendConnected(qint64 playerID, qint64 friendID, const QString& pseudo, bool connected = true);

private:
    GameServer& m_server;
    LocalServerState& m_state;
    QJsonArray m_messages;
    QStringList m_readMarks;
};

NoticeRoutes& installNoticeRoutes(GameServer& server, LocalServerState& state);

} // namespace qv::local
