#pragma once

#include "core/GameServer.h"
#include "state/LocalServerState.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QObject>

#include <memory>
#include <type_traits>
#include <utility>

namespace qv::local {

class LocalChatRoutes;
class LocalDeveloperAccount;
class LocalDayTournamentRoutes;
class LocalChallengeRoutes;
class LocalDuelRoutes;
class LocalEventRoutes;
class LocalFacebookRoutes;
class LocalFederationRoutes;
class LocalGameRoutes;
class LocalImageHost;
class LocalLiveRoutes;
class LocalParSolver;
class LocalSeriesRoutes;
class LocalPrivateStore;
class LocalSupportRoutes;
class LocalTeamStore;
class LocalTeamRequestRoutes;
class LocalTeamResultRoutes;
class LocalTournamentBook;
class LocalTrainingRoutes;
class PresenceRoutes;
class SessionRoutes;
class ShellRoutes;
class LocalTeamRobots;
class LocalRoomChatter;

// The assembled local game server: every route on one state, sessions checked on every call but
// the presence calls and on every socket upgrade. Tests reach the routes, the state and the faults
// of the server through it; answers a test queues on the server still come first.
class LocalServer : public QObject {
    Q_OBJECT
public:
    explicit LocalServer(QObject* parent = nullptr);
    ~LocalServer() override;

    GameServer& server() { return *m_server; }
    LocalServerState& state() { return *m_state; }
    LocalEventRoutes& events() { return *m_events; }
    LocalGameRoutes& gameRoutes() { return *m_games; }
    LocalLiveRoutes& live() { return *m_live; }
    LocalChatRoutes& chat() { return *m_chat; }
    LocalImageHost& imageHost() { return *m_images; }
    PresenceRoutes& presence() { return *m_presence; }
    SessionRoutes& session() { return *m_session; }
    LocalTeamStore& teams() { return *m_teams; }
    LocalTeamRequestRoutes& teamRequests() { return *m_teamRequests; }
    LocalTeamRobots& teamRobots() { return *m_teamRobots; }
    LocalRoomChatter& roomChatter() { return *m_roomChatter; }
    LocalDuelRoutes& duels() { return *m_duels; }
    LocalChallengeRoutes& challenges() { return *m_challenges; }
    LocalSupportRoutes& support() { return *m_support; }
    LocalPrivateStore& privateTournaments() { return *m_private; }
    LocalParSolver& pars() { return *m_pars; }
    LocalFederationRoutes& federations() { return *m_federations; }

    bool listen(quint16 port = 0) { return m_server->listen(port); }
    // The account of that pseudo (any case) gets the developer privileges at each sign-in and the
    // commentator's role in the live broadcast; nobody has them without one. It is the account
    // that has the pseudo when it is first named, else the first one made with it, and the data
    // file keeps it: another account that takes the pseudo by a rename never has them, also after
    // a restart.
    void setDeveloper(const QString& pseudo);
    bool isDeveloper(qint64 playerID) const;
    static QJsonObject developerPrivileges();
    // For fixtures that need a history: day tournaments and free training the robots play in the
    // player's seat, once (LocalDayTournamentRoutes and LocalTrainingRoutes::playHistory). The
    // server never plays in a player's seat by itself.
    void playHistory(qint64 playerID);
    // Ends a session as an expiry would: its calls get the expired-session exception and its
    // socket closes.
    void expireSession(const QString& sessionID) { m_state->endSession(sessionID); }

private:
    // Every service is made one way: an object whose parent (the game server, or this assembly)
    // keeps it for as long as the server runs; a pointer is kept only to those talked to later.
    // Only the canned web pages, which keep nothing, are laid down by their install function, as
    // the tests' scripted servers lay down theirs.
    template <class Service, class... Args> Service* add(Args&&... args) {
        static_assert(std::is_base_of_v<QObject, Service>);
        auto* service = new Service(std::forward<Args>(args)...);
        Q_ASSERT(service->parent());
        return service;
    }
    // End points whose answer several parts of the server make, put together here.
    void installSignIns();
    void installStarts();
    void installArchives();
    ScriptedAnswer archives(const RecordedRequest& request) const;
    // A team tour's rows carry the player's figures once a deal of it is played; the tours that are
    // not his (a substitute's he did not play) are left out.
    ScriptedAnswer teamArchives(const RecordedRequest& request, const ScriptedAnswer& answer) const;
    ScriptedAnswer privateArchives(const RecordedRequest& request, const ScriptedAnswer& answer) const;
    // The caller's archives of a category, as many as a page of the archive call takes.
    QJsonArray archiveRows(const RecordedRequest& request, qint64 category) const;
    // A tournament in the caller's archives of the category the request names.
    bool knowsTournament(const RecordedRequest& request, const QString& tournamentID) const;
    // Whether the player was dealt a deal of the tournament, finished or not.
    bool hasGamesIn(qint64 playerID, const QString& tournamentID) const;
    // A day tournament start's refusal: not a current one, or one the player has finished.
    std::optional<ScriptedAnswer> dayTournamentRefusal(const RecordedRequest& request) const;
    void installBadges();
    // The new-item counters of the modes, each key of "getTournamentBadges" given.
    QJsonObject badges(const RecordedRequest& request) const;
    void installAvatars();

    LocalServerState* m_state;
    GameServer* m_server;
    LocalEventRoutes* m_events = nullptr;
    LocalGameRoutes* m_games = nullptr;
    LocalLiveRoutes* m_live = nullptr;
    LocalChatRoutes* m_chat = nullptr;
    LocalImageHost* m_images = nullptr;
    PresenceRoutes* m_presence = nullptr;
    SessionRoutes* m_session = nullptr;
    ShellRoutes* m_shell = nullptr;
    LocalFacebookRoutes* m_facebook = nullptr;
    LocalTournamentBook* m_book = nullptr;
    LocalDayTournamentRoutes* m_days = nullptr;
    LocalTrainingRoutes* m_training = nullptr;
    LocalSeriesRoutes* m_series = nullptr;
    LocalTeamStore* m_teams = nullptr;
    LocalTeamRequestRoutes* m_teamRequests = nullptr;
    LocalTeamRobots* m_teamRobots = nullptr;
    LocalTeamResultRoutes* m_teamResults = nullptr;
    LocalRoomChatter* m_roomChatter = nullptr;
    LocalDuelRoutes* m_duels = nullptr;
    LocalChallengeRoutes* m_challenges = nullptr;
    LocalSupportRoutes* m_support = nullptr;
    LocalPrivateStore* m_private = nullptr;
    LocalParSolver* m_pars = nullptr;
    LocalFederationRoutes* m_federations = nullptr;
    std::unique_ptr<LocalDeveloperAccount> m_developer;
};

} // namespace qv::local
