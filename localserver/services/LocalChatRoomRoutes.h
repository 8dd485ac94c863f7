#pragma once

#include <QList>
#include <QObject>

#include <QString>
#include <QStringList>
#include <functional>

#include <optional>

namespace qv::local {

class GameServer;
class LocalChatRoutes;
class LocalChatStore;
class LocalServerState;

// The rooms of tournaments and live broadcasts: a private tournament's "general" room and one
// room per deal, shared by its players (a deal's room opens to a player once the deal is
// finished), and the commentary rooms read by windows of message IDs ("getMessagesForChatroomLive").
class LocalChatRoomRoutes : public QObject {
    Q_OBJECT
public:
    static inline const QString kTournamentRoomType = QStringLiteral("TOURNAMENT");
    static inline const QString kLiveRoomType = QStringLiteral("LIVE");

    LocalChatRoomRoutes(GameServer& server, LocalServerState& state, LocalChatRoutes& chat);

    // A tournament's rooms as a player belongs in them though not in them yet (its owner, a player
    // who started it): its deal count and whether he moderates. Such a player joins them on asking.
    struct Access {
        int nbDeals = 0;
        bool moderates = false;
    };
    using TournamentAccess =
        std::function<std::optional<Access>(const QString& tournamentID, qint64 playerID)>;
    void setTournamentAccess(TournamentAccess access) { m_access = std::move(access); }
    // Staff of the service moderate every tournament room they are in.
    void setStaff(std::function<bool(qint64 playerID)> staff) { m_staff = std::move(staff); }

    // The room of a tournament's deal, or its general room without a deal.
    static QString tournamentRoomID(const QString& tournamentID, std::optional<int> deal = std::nullopt);
    // Makes (or completes) the tournament's rooms for its players, each opened by a notice; their IDs,
    // general first.
    static QStringList openTournamentRooms(LocalChatStore& chat, const QString& tournamentID,
                                           const QList<qint64>& players, int nbDeals, qint64 now);
    static bool isModerator(LocalChatStore& chat, const QString& tournamentID, qint64 playerID);
    static void setModerators(LocalChatStore& chat, const QString& tournamentID,
                              const QList<qint64>& players);
    // The player finished the deal: its room opens to them.
    static void noteDealFinished(LocalChatStore& chat, const QString& tournamentID, int deal,
                                 qint64 playerID);
    // The player joins the tournament's rooms (made when missing); the players' messages written
    // before stay unread, the rooms' notices do not.
    static void join(LocalChatStore& chat, const QString& tournamentID, qint64 playerID, const Access& access,
                     qint64 now);
    // What others wrote in the tournament's rooms the player may read since he last read them; for
    // a player not in them yet, what awaits him in the general room.
    static qint64 unreadFor(LocalChatStore& chat, const QString& tournamentID, qint64 playerID, int nbDeals);

private:
    LocalServerState& m_state;
    LocalChatRoutes& m_chat;
    bool moderates(const QString& tournamentID, qint64 playerID) const;

    TournamentAccess m_access;
    std::function<bool(qint64)> m_staff;
};

} // namespace qv::local
