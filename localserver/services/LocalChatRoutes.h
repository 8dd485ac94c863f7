#pragma once

#include "core/Router.h"
#include "services/LocalPlayers.h"

#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>
#include <utility>

namespace qv::local {

class GameServer;
class LocalServerState;
struct LocalChatRoom;
struct LocalChatMessage;
struct ScriptedAnswer;

// The chat of the local server: the rooms of each player page by page, their messages, sending,
// read marks, and the administration of group rooms with its rights. New messages go to the other
// members' sessions as events, a removed member's sessions are told, and each player's context
// counts the messages others wrote since the player's read mark. An account starts with no rooms.
class LocalChatRoutes : public QObject {
    Q_OBJECT
public:
    static constexpr qint64 kRobotNorth = 900001;
    static constexpr qint64 kRobotEast = 900002;
    static constexpr qint64 kRobotWest = 900003;
    static constexpr int kSeedMessages = 120;
    // Positions in the seeded private chat, oldest first, of its system notice, its picture
    // (400 x 300) and its quoting answer.
    static constexpr int kSystemSeed = 40;
    static constexpr int kPictureSeed = 100;
    static constexpr int kQuoteSeed = 110;
    static constexpr qint64 kMaxBody = 1024;
    static constexpr qint64 kMaxName = 64;
    // The group rooms a player made that still last, and the members of a group: further ones are
    // refused.
    static constexpr qsizetype kMaxGroupsMade = 20;
    static constexpr qsizetype kMaxMembers = 100;
    // The private rooms a player started by writing first; a private room never goes, so that
    // without it one player could make a room of kept text with every player there is.
    static constexpr qsizetype kMaxPrivateChatsMade = 500;

    LocalChatRoutes(GameServer& server, LocalServerState& state);

    // A player (a robot of the roster, or an account) writes in a room, as if through the
    // service: the message's ID, or nothing when the player is not a member.
    std::optional<QString> write(qint64 authorID, const QString& chatroomID, const QString& body);
    // For tests: seeds the account once with a private chat with Robot North, whose long history
    // pages, and a group of robots it joined as a plain member; the private chat's ID.
    QString robotChatOf(qint64 playerID);
    // Unread messages of the player, as its context says.
    qint64 unreadFor(qint64 playerID) const;

    // The light record of anyone the server knows (LocalPlayer).
    std::optional<QJsonObject> player(qint64 playerID) const;
    void setSeededPlayers(SeededPlayers seeded) { m_seeded = std::move(seeded); }
    // A broadcast's commentary rooms: read by every player, written only by its commentators, each
    // comment tied to the step out when it was written. Without it nobody comments.
    struct Commentary {
        std::function<bool(const QString& roomID, qint64 playerID)> mayComment;
        std::function<std::optional<qint64>(const QString& roomID)> currentStep;
        // The sessions following the room's table, who take its new comments.
        std::function<QStringList(const QString& roomID)> followers;
    };
    void setCommentary(Commentary commentary) { m_commentary = std::move(commentary); }
    // The name of a tournament whose rooms the chat holds, when known.
    using TournamentName = std::function<std::optional<QString>(const QString& tournamentID)>;
    void setTournamentName(TournamentName name) { m_tournamentName = std::move(name); }
    QJsonObject roomJson(const LocalChatRoom& room, qint64 viewer, bool withParticipants) const;
    // A message as the viewer receives it.
    QJsonObject messageJson(const LocalChatRoom& room, const LocalChatMessage& message, qint64 viewer,
                            int depth = 0) const;
    // A message that was deleted or moderated reaches the open rooms of the members but the one who
    // changed it, under its own ID.
    void announceChange(const LocalChatRoom& room, const LocalChatMessage& message, qint64 changedBy);
    // Tells the other members' sessions, each as the room opens to him (a tournament's room once he
    // may read it); a commentary has no members, it tells its table's followers.
    void announce(LocalChatRoom& room, const LocalChatMessage& message);

Q_SIGNALS:
    // A message reached a room, through the service or written by a robot.
    void messageWritten(const QString& chatroomID, qint64 authorID);

private:
    using Handler = std::function<ScriptedAnswer(qint64 me, const QJsonObject& body)>;
    // A route of the message service for a signed-in player; one that changes the rooms saves them
    // after it.
    void route(const char* endPoint, QList<Router::Param> params, Handler handler, bool changes);
    void installReading();
    void installSending();
    void installGroups();

    // The room the player belongs to, or none with the refusal.
    LocalChatRoom* memberRoom(qint64 me, const QString& id, ScriptedAnswer& refusal);
    // One of the player's rooms, or a broadcast's commentary, open to every player.
    const LocalChatRoom* readableRoom(qint64 me, const QString& id, ScriptedAnswer& refusal);
    // A group room the player administers.
    LocalChatRoom* administeredRoom(qint64 me, const QString& id, ScriptedAnswer& refusal);
    // The message with that ID in one of the player's rooms.
    std::pair<LocalChatRoom*, LocalChatMessage*> findMessage(qint64 me, const QString& id,
                                                             ScriptedAnswer& refusal);
    // The body and picture of a message to send, checked.
    static std::optional<LocalChatMessage> draft(qint64 me, const QJsonObject& body, ScriptedAnswer& refusal);
    ScriptedAnswer roomAnswer(const LocalChatRoom& room, qint64 me) const;
    // Players that exist, or none with the refusal.
    std::optional<QList<qint64>> knownPlayers(const QJsonValue& value, ScriptedAnswer& refusal) const;
    // Nobody brings into a group a player who blocked them.
    bool blockedAmong(qint64 me, const QList<qint64>& players, ScriptedAnswer& refusal) const;

    void seed(qint64 playerID);
    // The seeded chat's picture, stored on the image host; its ID.
    QString seedPicture();
    LocalChatMessage& append(LocalChatRoom& room, LocalChatMessage message);
    // A message in a deal's room refers to its author's finished game of that deal.
    std::optional<QString> dealGameOf(const LocalChatRoom& room, qint64 playerID) const;
    // A line of the service in a group, read by its members: who made it, left it, was removed...
    // The member whose own change it tells has it read, and is not told it when the answer to his
    // call brings it to him.
    void tellGroup(LocalChatRoom& room, const QString& line, std::optional<qint64> madeBy = std::nullopt,
                   bool answered = false);
    QString pseudoOf(qint64 playerID) const;

    GameServer& m_server;
    LocalServerState& m_state;
    SeededPlayers m_seeded;
    Commentary m_commentary;
    TournamentName m_tournamentName;
};

} // namespace qv::local
