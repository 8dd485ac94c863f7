#pragma once

#include "state/LocalPictureStore.h"

#include <QByteArray>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QSet>
#include <QString>

#include <functional>
#include <optional>

namespace qv::local {

// One message as the local server keeps it.
struct LocalChatMessage {
    QString id;
    QString roomID;
    qint64 date = 0; // ms since 1970
    qint64 authorID = 0;
    QString type = QStringLiteral("PLAYER");
    std::optional<QString> body;
    std::optional<QString> mediaID;
    std::optional<QString> mediaSize;
    std::optional<QString> quotedID;
    std::optional<QString> tempID;
    // Tournament rooms: the author's game of the deal; live rooms: the broadcast event.
    std::optional<QString> gameID;
    std::optional<qint64> liveID;
    // Members who blocked the author when it was written: it never reaches them, even unblocked.
    QSet<qint64> withheldFrom;

    QJsonObject toJson() const;
    static LocalChatMessage fromJson(const QJsonObject& o);
    bool operator==(const LocalChatMessage&) const = default;
};

// One room: its members, its administrators, and per member the alerts switch and the date read up to.
struct LocalChatRoom {
    // A room keeps its newest messages: the oldest go, with their pictures, beyond either bound.
    static constexpr qsizetype kKeptMessages = 1000;
    static constexpr qsizetype kKeptText = 100'000;

    QString id;
    QString type = QStringLiteral("SINGLE");
    std::optional<QString> name;
    // Group and private rooms: the player who made it, whose count of such rooms it takes while it
    // lasts (none for a private room of an earlier version).
    std::optional<qint64> createdBy;
    std::optional<QString> imageID;
    QList<qint64> participants;
    QSet<qint64> administrators;
    QSet<qint64> muted;
    // A private room left by a member stays for the other one.
    QSet<qint64> hiddenFor;
    QHash<qint64, qint64> readUpTo;
    // A member who cleared the room's history sees only the messages dated after this.
    QHash<qint64, qint64> historyFrom;
    QList<LocalChatMessage> messages; // oldest first
    qint64 updateDate = 0;
    // Tournament rooms: "general" or "deal_comment:<n>", the tournament, and who finished the deal.
    std::optional<QString> nameTemplate;
    std::optional<QString> tournamentID;
    QSet<qint64> finishedBy;
    // Tournament rooms: the members whose chat list took the room, once a message reached them there.
    QSet<qint64> listedTo;

    // A deal's room of a deal the player has not finished.
    bool dealNotPlayedBy(qint64 playerID) const;
    bool hasMember(qint64 playerID) const { return participants.contains(playerID); }
    // Private, group and team rooms: the others are a tournament's or a broadcast's.
    bool isConversation() const {
        return type != QLatin1String("TOURNAMENT") && type != QLatin1String("LIVE");
    }
    // Not before the player's clearing of the room's history.
    bool inHistoryOf(const LocalChatMessage& message, qint64 playerID) const {
        return !historyFrom.contains(playerID) || message.date > historyFrom.value(playerID);
    }
    // What a save keeps: a broadcast's own lines are told again from its steps.
    bool keeps(const LocalChatMessage& message) const {
        return !(type == QLatin1String("LIVE") && message.type == QLatin1String("LIVE"));
    }
    // Drops the oldest kept messages until one more of that text fits within the bounds.
    void makeRoomFor(qsizetype text);

    QJsonObject toJson() const;
    static LocalChatRoom fromJson(const QJsonObject& o);
    bool operator==(const LocalChatRoom&) const = default;
};

// The chat of the local server: every room and message, shared by all accounts and saved with them
// (a commentary room's broadcast lines excepted: the broadcast tells them again).
class LocalChatStore {
public:
    using BlockedBy = std::function<bool(qint64 from, qint64 to)>;
    using EnteredBy = std::function<bool(const QString& tournamentID, qint64 playerID)>;

    QHash<QString, LocalChatRoom>& rooms() { return m_rooms; }
    LocalChatRoom* room(const QString& id);
    // The private room of the two players, when there is one.
    LocalChatRoom* privateRoom(qint64 a, qint64 b);
    LocalChatRoom& addRoom(LocalChatRoom room);
    QString nextMessageID() { return QStringLiteral("M%1").arg(++m_lastMessage); }
    QString nextRoomID() { return QStringLiteral("R%1").arg(++m_lastRoom); }
    // Messages of every listed room of the player that others wrote after the player's read mark.
    qint64 unreadFor(qint64 playerID) const;

    // Whether the tournament's page lets the player in: once he entered the tournament; everyone
    // until the tournaments are wired.
    void setEnteredBy(EnteredBy enteredBy) { m_enteredBy = std::move(enteredBy); }
    // A member reads a tournament's room as its page lets him: once he entered the tournament, and a
    // deal's room once he finished the deal. Other rooms are open to their members.
    bool opensTo(const LocalChatRoom& room, qint64 playerID) const;
    // The player's chat list: his conversations, and a tournament's room he may read once a message
    // reached him there. A broadcast's commentary stays in its live table.
    bool listedFor(const LocalChatRoom& room, qint64 playerID) const;

    // What a player reads is decided when he reads it: a message of an author he blocks now is
    // hidden from him, however long ago it was written or he joined.
    bool hides(const LocalChatMessage& message, qint64 viewer) const {
        return message.withheldFrom.contains(viewer) || isBlocked(message.authorID, viewer);
    }
    bool shows(const LocalChatRoom& room, const LocalChatMessage& message, qint64 viewer) const {
        return !hides(message, viewer) && room.inHistoryOf(message, viewer);
    }
    // The messages the player sees, oldest first.
    QList<const LocalChatMessage*> shownMessages(const LocalChatRoom& room, qint64 viewer) const;
    // What others wrote in the room after the member's read mark and he sees; none for a non-member.
    qint64 unreadIn(const LocalChatRoom& room, qint64 viewer) const;

    // Accounts whose seed rooms were made.
    bool isSeeded(qint64 playerID) const { return m_seeded.contains(playerID); }
    void setSeeded(qint64 playerID) { m_seeded.insert(playerID); }

    // Whether `to` refuses messages from `from`; nobody is blocked until the relations are wired.
    bool isBlocked(qint64 from, qint64 to) const { return m_blockedBy && m_blockedBy(from, to); }
    void setBlockedBy(BlockedBy blockedBy) { m_blockedBy = std::move(blockedBy); }

    // Pictures of the loopback image host, by public ID.
    LocalPictureStore& pictures() { return m_pictures; }
    const LocalPictureStore& pictures() const { return m_pictures; }
    // Drops the pictures that no message or room shows any more.
    void sweepPictures();

    QJsonObject toJson() const;
    void fromJson(const QJsonObject& object);
    // What a commit keeps besides the rooms.
    QJsonObject countersJson() const;

private:
    QHash<QString, LocalChatRoom> m_rooms;
    QSet<qint64> m_seeded;
    qint64 m_lastMessage = 0;
    qint64 m_lastRoom = 0;
    BlockedBy m_blockedBy;
    EnteredBy m_enteredBy;
    LocalPictureStore m_pictures;
};

} // namespace qv::local
