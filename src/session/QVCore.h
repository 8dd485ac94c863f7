#pragma once

#include "model/Deal.h"
#include "model/Table.h"
#include "platform/LocationProvider.h"
#include "records/Archives.h"
#include "records/ChallengeSerieData.h"
#include "records/Club.h"
#include "records/CreateChallengeResult.h"
#include "records/Duel.h"
#include "records/DuelHistory.h"
#include "records/DuelSummary.h"
#include "records/Federation.h"
#include "records/ListCountry.h"
#include "records/PlayerInfo.h"
#include "records/PlayerProfile.h"
#include "records/QVPlayerLight.h"
#include "records/QVQuaPlayer.h"
#include "records/QVTimeZoneSettings.h"
#include "records/SerieRankingForPlayer2.h"
#include "records/SessionHooks.h"
#include "records/TableTournament.h"
#include "records/TeamChampionshipData.h"
#include "records/Tournament.h"
#include "records/TournamentBadges.h"
#include "records/TrainingSummary.h"
#include "server/ContextInfo.h"
#include "server/Error.h"
#include "server/LoginResult.h"
#include "server/TargetServer.h"
#include "session/AppVersion.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QHash>
#include <QImage>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QRecursiveMutex>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>

namespace qv {

class ConventionManager;
class CoreServer;
class CoreSessionAccess;
class GameStarters;
class QVMessageManager;
class SessionAccess;
class SettingsSaveQueue;
class EventManager;
class Navigator;
class QVCache;
class SessionChat;
class SessionShell;
class SessionWiring;
class StoredAccounts;
class UserDefaults;
struct Notification;

// The one session object: signs the player in and out, keeps the session alive and holds the
// session's caches that the screens read. Everything runs on the main thread; the players cache is
// nevertheless read and written under its own lock.
class QVCore : public QObject, public SessionHooks {
    Q_OBJECT
public:
    using Completion = std::function<void(bool success, const ErrorPtr& error)>;

    // What the session is built from. Null members take the process-wide object (or, for the
    // interfaces of later subsystems, nothing: the step that needs them is left out).
    struct Parts {
        CoreServer* coreServer = nullptr;         // CoreServer::shared()
        SessionShell* shell = nullptr;            // sign-in screen, popups, notice banners
        Navigator* navigator = nullptr;           // Navigator::current() at each use
        StoredAccounts* accounts = nullptr;       // the accounts kept on the device
        SessionChat* chat = nullptr;              // the chat controller
        LocationProvider* location = nullptr;     // a provider that is never authorised
        UserDefaults* defaults = nullptr;         // UserDefaults::standard()
        QVCache* cache = nullptr;                 // QVCache::sharedCache()
        ConventionManager* conventions = nullptr; // ConventionManager's shared instance
        // Empties the message manager's cache at each reset.
        std::function<void()> clearMessageCache;
    };

    // The training-mode and training-theme keys, in order.
    static const QStringList kTrainingModes;
    static const QStringList kTrainingThemes;

    // Periods of the two keep-alive timers, and the inactivity allowed, in seconds.
    static constexpr double kContextRefreshInterval = 30;
    static constexpr double kInactivityCheckInterval = 10;
    static constexpr double kInactivityLimit = 1800;
    // A context younger than this is not refreshed.
    static constexpr double kContextMinAge = 1;

    // Made once, on first use, from the process-wide parts; the shared message manager follows it.
    static QVCore& sharedCore();
    // Replaces the shared session (the message manager follows the new one), or drops it.
    static void installShared(std::unique_ptr<QVCore> core);
    static void resetShared();

    QVCore();
    explicit QVCore(Parts parts, QObject* parent = nullptr);
    ~QVCore() override;

    CoreServer& coreServer() const { return *m_coreServer; }
    // The server client's event channel.
    EventManager* eventManager() const;
    QVCache& cache() const { return *m_cache; }
    ConventionManager& conventions() const { return *m_conventions; }
    UserDefaults& defaults() const { return *m_defaults; }
    SessionShell* shell() const { return m_parts.shell; }
    Navigator* navigator() const;
    StoredAccounts* accounts() const { return m_parts.accounts; }
    SessionChat* chat() const { return m_parts.chat; }

    // ---- Identity and target server ----

    void setTargetServer(const TargetServer& server);
    QString getServerRootURL() const;
    std::optional<QString> sessionID() const;
    // The collision-free number of the running version (data folder, stored version).
    qint64 appVersionNumber() const { return m_appVersion.number(); }
    AppVersion appVersion() const { return m_appVersion; }
    // Tests: the version the startup checks compare with.
    void setAppVersion(const AppVersion& version) { m_appVersion = version; }

    // ---- Sign-in (every completion runs later, on the main thread, exactly once) ----

    void connect(const QString& login, const QString& password, bool disconnectFirst, Completion completion);
    // With an admin login, `login` names the player to sign in as and the password is the
    // administrator's; no account is stored and no session password kept.
    void connect(const QString& login, const QString& password, bool disconnectFirst,
                 const std::optional<QString>& adminLogin, Completion completion);
    void loginWithFacebook(const QString& facebookID, const QString& token,
                           const std::optional<QString>& pseudo, bool createPlayer, bool disconnectFirst,
                           Completion completion);
    void loginWithApple(const QString& appleUserID, const std::optional<QString>& email,
                        const std::optional<QString>& firstName, const std::optional<QString>& lastName,
                        const std::optional<QString>& pseudo, bool createPlayer, bool disconnectFirst,
                        Completion completion);
    // True when signing in may go on; otherwise the error says why. A message of the document is
    // queued as a popup on the main queue.
    bool handleStartupChecks(const QJsonObject& document, ErrorPtr* error);
    // Signs out, then in again with the stored current account.
    void reconnect(Completion completion);
    void disconnect();
    // Forgets the session's data but keeps the server client's session id.
    void clearSession();
    void resetVariables();
    void resetTutos();

    // ---- Keep-alive ----

    void startTimer();
    void stopTimer();
    void updateContextInfo();
    void checkInactivity();
    void popActivity();
    std::optional<QDateTime> lastActivity() const { return m_lastActivity; }
    bool isContextTimerRunning() const { return m_contextInfoTimer.isActive(); }
    bool isInactivityTimerRunning() const { return m_inactivityTimer && m_inactivityTimer->isActive(); }
    // Tests shorten them; taken at the next startTimer.
    double contextRefreshInterval() const { return m_contextRefreshInterval; }
    void setContextRefreshInterval(double seconds) { m_contextRefreshInterval = seconds; }
    double inactivityCheckInterval() const { return m_inactivityCheckInterval; }
    void setInactivityCheckInterval(double seconds) { m_inactivityCheckInterval = seconds; }

    // ---- Players cache, relations, location, profile and avatar ----

    void updateFriends(bool unused = false);
    QVPlayerLightPtr getPlayerWithID(qint64 playerID) const;
    void loadPlayer(qint64 playerID, std::function<void(const QVQuaPlayerPtr&, const ErrorPtr&)> completion);
    // 0 friends, 1 followed but not friends, 2 pending friendships, 3 friends and pending
    // friendships not sent by the player; sorted; empty for any other kind.
    QList<QVPlayerLightPtr> getPlayersWithType(qint32 type) const;
    qint64 numConnectedFriends() const;
    qint64 numberOfFriendRequest() const;
    bool isFriendOrFollowed(qint64 playerID) const;
    bool playersLoading() const { return m_playersLoading; }
    void relationChangedWithPlayer(qint64 playerID, qint64 newMask);
    void requestRelationWithPlayer(qint64 playerID, qint64 mask, const std::optional<QString>& message,
                                   std::function<void(qint64 mask, const ErrorPtr&)> completion);
    void getSuggestedPlayers(
        std::function<void(const std::optional<QList<QVPlayerLightPtr>>&, const ErrorPtr&)> completion);
    void setPlayerProfile(const PlayerProfile& profile,
                          std::function<void(const PlayerInfoPtr&, const ErrorPtr&)> completion);
    void setPlayerAvatar(const QByteArray& image,
                         std::function<void(const PlayerInfoPtr&, const ErrorPtr&)> completion);
    void getAvatarForPlayer(qint64 playerID, bool cache,
                            std::function<void(const QImage&, const ErrorPtr&)> completion);
    // "https://<host>/quavindel-player/<id>/avatar.jpg?ts=<seconds since 2001-01-01, six decimals>".
    QString avatarUrlForPlayer(qint64 playerID) const;
    void getListCountryPlayer(
        std::function<void(const std::optional<QList<ListCountryPtr>>&, const ErrorPtr&)> completion);
    // Sends the position once per session; without the authorisation, latitude and longitude 0.
    void sendLocation(bool mayAsk);
    void sendDefaultLocation();
    bool positionSent() const { return m_positionSent; }
    void receivedPlayerEvent(const Notification& notification);
    void playerInfoChanged(const Notification& notification);

    // ---- Loads at sign-in ----

    // The first page of duels (all players, 50).
    void getDuels(std::function<void(const DuelSummaryPtr&)> completion);
    void getTeamSummary(std::function<void(const TeamChampionshipDataPtr&, const ErrorPtr&)> completion);
    void getFederationAndClubForPlayer(
        std::function<void(const FederationPtr&, const ClubPtr&, const ErrorPtr&)> completion);

    // ---- Game-mode starters (every completion runs later, on the main thread) ----

    using TableTournamentHandler =
        std::function<void(const std::optional<TableTournament>& table, const ErrorPtr& error)>;
    using BoolHandler = std::function<void(bool ok, const ErrorPtr& error)>;

    void playSeriesTournament(TableTournamentHandler completion);
    void playTrainingTournamentWithType(qint64 type, TableTournamentHandler completion);
    void playDayTournament(const QString& tournamentID, TableTournamentHandler completion);
    void playCommentedDealsTournament(const QString& authorID, TableTournamentHandler completion);
    void playDuelTournament(const QString& tournamentID, TableTournamentHandler completion);
    void playElitesTournament(TableTournamentHandler completion);
    void playEasyTournament(TableTournamentHandler completion);
    void playTournamentFederation(const QString& federation, const QString& tournamentID,
                                  TableTournamentHandler completion);
    void playTeamTournament(TableTournamentHandler completion);
    void playPrivateTournament(const QString& tournamentID, const QString& password,
                               TableTournamentHandler completion);
    void playLearningTournament(const QString& chapterID, TableTournamentHandler completion);
    void playTournamentTwoPlayersTraining(qint64 challengeID, TableTournamentHandler completion);
    void startGame(const QString& gameID, bool sendConvention, BoolHandler completion);
    // The middle argument tells the table that replays are off.
    void replay(const QString& dealID, qint64 category, bool skipBids,
                std::function<void(const std::optional<TableTournament>&, bool, const ErrorPtr&)> completion);
    void withdrawOnTournament(const QString& tournamentID, qint64 category, BoolHandler completion);
    void getArchives(qint64 category, qint64 offset, qint64 numResult, const std::optional<QString>& authorID,
                     std::function<void(const std::optional<Archives>&, const ErrorPtr&)> completion);
    void getTimeZoneTournaments(
        std::function<void(const std::optional<QList<QList<TournamentPtr>>>&, const ErrorPtr&)> completion);

    // ---- Summaries, duels, match making and partner training ----

    using DuelHistoryHandler = std::function<void(const DuelHistoryPtr& history, const ErrorPtr& error)>;
    using ChallengeHandler =
        std::function<void(const std::optional<CreateChallengeResult>& result, const ErrorPtr& error)>;
    struct DuelsBadges {
        qint64 duels = 0;
        qint64 invitations = 0;
        qint64 resetRequests = 0;
    };

    void getSerieSummary(
        std::function<void(const std::optional<SerieRankingForPlayer2>&, const ErrorPtr&)> completion);
    void getTrainingSummary(
        std::function<void(const std::optional<TrainingSummary>&, const ErrorPtr&)> completion);
    void getElitesSummary(qint64 nbArchives,
                          std::function<void(const ChallengeSerieDataPtr&, const ErrorPtr&)> completion);
    void
    getEasyTournamentSummary(qint64 nbArchives,
                             std::function<void(const ChallengeSerieDataPtr&, const ErrorPtr&)> completion);
    // A page of duels into `duelsFriends` (friends) or `duels`; no error is handed over.
    void getDuels(bool friends, qint64 offset, qint64 numResult,
                  std::function<void(const DuelSummaryPtr&)> completion);
    void requestDuel(qint64 playerID, DuelHistoryHandler completion);
    // The player id is not sent.
    void answerDuelRequest(const QString& duelID, qint64 playerID, bool answer,
                           DuelHistoryHandler completion);
    void answerResetRequest(const QString& duelID, qint64 playerID, bool answer,
                            DuelHistoryHandler completion);
    void resetPlayerDuelHistory(const QString& duelID, DuelHistoryHandler completion);
    void removePlayerFromDuelList(qint64 playerID, BoolHandler completion);
    void
    setMatchMakingEnabled(bool enabled,
                          std::function<void(const std::optional<QDateTime>&, const ErrorPtr&)> completion);
    void resetMatchMaking();
    // The duel, and the opponent's history as the players cache loads it afresh.
    void getInfosForDuelTournamentID(
        const QString& tournamentID,
        std::function<void(const DuelPtr&, const DuelHistoryPtr&, const ErrorPtr&)> completion);
    // `settings` is the deal criteria as JSON text. The answer sets the server time of the context.
    void createChallenge(qint64 category, qint64 partnerID, const QString& settings,
                         ChallengeHandler completion);
    void setChallengeResponse(qint64 challengeID, bool response, qint64 partnerID, BoolHandler completion);
    void resetGame(const QString& gameID, qint64 partnerID, ChallengeHandler completion);
    void updateDuelHistory(const DuelHistoryPtr& history);
    qint64 getDuelsBadgeForPlayerID(qint64 playerID) const;
    DuelsBadges getDuelsBadges() const;
    // Opens the table of an accepted partner-training challenge.
    void playTournamentChallenge(qint64 challengeID);
    void finishedDeal(const DealPtr& deal, const TournamentPtr& tournament, const DuelHistoryPtr& duel);
    void finishedPerPairDeal(const DealPtr& deal, const TournamentPtr& tournament, qint64 partnerID);

    // ---- Settings save, badges, deal report, deep-link data ----

    // The delay in seconds, cut to whole seconds; the newest save wins.
    void saveSettings(const QString& settingsText, float delay);
    int settingsRetryCounter() const;
    // Tests replace the timers of the settings saves.
    SettingsSaveQueue& settingsQueue();
    void updateTournamentBadgesIfNeeded();
    // Opens the deal-report page with the deal and the player's conventions; always true.
    bool reportDeal(const DealPtr& deal, const TournamentPtr& tournament, const TablePtr& table,
                    qint64 rankingType, quint64 conventionProfile,
                    const std::optional<QString>& conventionFreeProfile, quint64 conventionCardsProfile,
                    const std::optional<QString>& conventionCardsFreeProfile, qint64 nbTricks,
                    qint64 engineVersion);
    // Sent only once the data shows a clicked link.
    void setDeviceDeeplinkData(const std::optional<QJsonObject>& data);

    // What the session's helpers reach of the session.
    SessionAccess& access();
    // The message manager that follows this session: it clears with every reset and reaches the
    // session through `access`.
    void attachMessageManager(QVMessageManager* manager);

    // ---- SessionHooks ----

    void saveSettings(const QString& settingsText) override;
    std::shared_ptr<const PlayerInfo> playerInfo() const override { return m_playerInfo; }

    // ---- Data model ----

    PlayerInfoPtr player() const { return m_playerInfo; }
    void setPlayerInfo(PlayerInfoPtr info) { m_playerInfo = std::move(info); }
    ContextInfoPtr contextInfo() const { return m_contextInfo; }
    void setContextInfo(ContextInfoPtr context) { m_contextInfo = std::move(context); }
    const QStringList& trainingModes() const { return m_trainingModes; }
    const QStringList& trainingThemes() const { return m_trainingThemes; }
    FederationPtr federation() const { return m_federation; }
    void setFederation(FederationPtr v) { m_federation = std::move(v); }
    ClubPtr club() const { return m_club; }
    void setClub(ClubPtr v) { m_club = std::move(v); }
    const std::optional<SerieRankingForPlayer2>& series() const { return m_series; }
    void setSeries(std::optional<SerieRankingForPlayer2> v) { m_series = std::move(v); }
    const std::optional<QList<QList<TournamentPtr>>>& timezone() const { return m_timezone; }
    void setTimezone(std::optional<QList<QList<TournamentPtr>>> v) { m_timezone = std::move(v); }
    const QVTimeZoneSettingsPtr& timezoneSettings() const { return m_timezoneSettings; }
    const std::optional<TrainingSummary>& trainingSummary() const { return m_trainingSummary; }
    void setTrainingSummary(std::optional<TrainingSummary> v) { m_trainingSummary = std::move(v); }
    // By category number written in decimal.
    QHash<QString, Archives>& archives() { return m_archives; }
    // A copy of the players cache, by player id written in decimal.
    QHash<QString, QVPlayerLightPtr> players() const;
    DuelSummaryPtr duels() const { return m_duels; }
    void setDuels(DuelSummaryPtr v) { m_duels = std::move(v); }
    DuelSummaryPtr duelsFriends() const { return m_duelsFriends; }
    void setDuelsFriends(DuelSummaryPtr v) { m_duelsFriends = std::move(v); }
    ChallengeSerieDataPtr elites() const { return m_elites; }
    void setElites(ChallengeSerieDataPtr v) { m_elites = std::move(v); }
    ChallengeSerieDataPtr easyTournaments() const { return m_easyTournaments; }
    void setEasyTournaments(ChallengeSerieDataPtr v) { m_easyTournaments = std::move(v); }
    std::optional<QDateTime> matchMakingExpirationDate() const { return m_matchMakingExpirationDate; }
    void setMatchMakingExpirationDate(std::optional<QDateTime> v) {
        m_matchMakingExpirationDate = std::move(v);
    }
    const std::optional<QList<QVPlayerLightPtr>>& facebookSuggestions() const {
        return m_facebookSuggestions;
    }
    const std::optional<QList<ListCountryPtr>>& playersByCountry() const { return m_playersByCountry; }
    qint32 playersByCountrySortType() const { return m_playersByCountrySortType; }
    void setPlayersByCountrySortType(qint32 v) { m_playersByCountrySortType = v; }
    TeamChampionshipDataPtr teamData() const { return m_teamData; }
    void setTeamData(TeamChampionshipDataPtr v) { m_teamData = std::move(v); }
    bool showAllCards() const { return m_showAllCards; }
    void setShowAllCards(bool v) { m_showAllCards = v; }
    bool isReconnecting() const { return m_isReconnecting; }
    TournamentBadges& tournamentBadges() { return m_tournamentBadges; }
    LocationProvider& locationManager() const { return *m_location; }

    // The selected time zone of the day tournaments for an offset from GMT in seconds; none when
    // the offset lies outside every range.
    static std::optional<qint64> defaultTimezoneForOffset(qint64 secondsFromGMT);

    // Each `disconnect` and `clearSession` starts a new one; answers of calls made under an older
    // one are dropped.
    quint64 sessionGeneration() const { return m_generation; }

private:
    struct SignIn;
    // The session as it was when a call was made: true while that session lasts.
    class SessionRef {
    public:
        explicit SessionRef(QVCore* core)
            : m_core(core)
            , m_generation(core->m_generation) {}
        explicit operator bool() const { return m_core && m_core->m_generation == m_generation; }
        QVCore* operator->() const { return m_core.data(); }
        QVCore* data() const { return m_core.data(); }

    private:
        QPointer<QVCore> m_core;
        quint64 m_generation;
    };
    void runSignIn(std::shared_ptr<SignIn> signIn);
    // `later`: a failure posted behind what the step itself queued (the popup of the checks).
    void finishSignIn(const std::shared_ptr<SignIn>& signIn, bool success, const ErrorPtr& error,
                      bool later = false);
    // Every road still running completes with the cancellation error.
    void cancelSignIns();
    void endGeneration();
    void loginCompleted(const std::shared_ptr<SignIn>& signIn, const LoginResultPtr& result);
    void fail(const Completion& completion, const ErrorPtr& error);
    void observeNotifications();
    void emptyPlayers();
    void locationsUpdated(const QList<LocationProvider::Position>& positions);
    void locationFailed();
    void friendConnected(qint64 playerID, bool connected, const QString& message);
    GameStarters& starters();

    Parts m_parts;
    CoreServer* m_coreServer = nullptr;
    QVCache* m_cache = nullptr;
    UserDefaults* m_defaults = nullptr;
    ConventionManager* m_conventions = nullptr;
    LocationProvider* m_location = nullptr;
    AppVersion m_appVersion;

    PlayerInfoPtr m_playerInfo;
    ContextInfoPtr m_contextInfo;
    QStringList m_trainingModes;
    QStringList m_trainingThemes;
    FederationPtr m_federation;
    ClubPtr m_club;
    std::optional<SerieRankingForPlayer2> m_series;
    std::optional<QList<QList<TournamentPtr>>> m_timezone;
    QVTimeZoneSettingsPtr m_timezoneSettings;
    std::optional<TrainingSummary> m_trainingSummary;
    QHash<QString, Archives> m_archives;
    QHash<QString, QVPlayerLightPtr> m_players;
    mutable QRecursiveMutex m_playersLock;
    DuelSummaryPtr m_duels;
    DuelSummaryPtr m_duelsFriends;
    ChallengeSerieDataPtr m_elites;
    ChallengeSerieDataPtr m_easyTournaments;
    std::optional<QDateTime> m_matchMakingExpirationDate;
    std::optional<QList<QVPlayerLightPtr>> m_facebookSuggestions;
    std::optional<QList<ListCountryPtr>> m_playersByCountry;
    qint32 m_playersByCountrySortType = 0;
    TeamChampionshipDataPtr m_teamData;
    bool m_showAllCards = false;
    bool m_isReconnecting = false;
    TournamentBadges m_tournamentBadges;
    std::shared_ptr<CoreSessionAccess> m_access;
    std::shared_ptr<GameStarters> m_starters;
    std::shared_ptr<SettingsSaveQueue> m_settingsQueue;
    std::unique_ptr<SessionWiring> m_wiring;
    bool m_positionSent = false;
    bool m_playersLoading = false;
    quint64 m_generation = 0;
    QList<std::shared_ptr<SignIn>> m_signIns;

    std::optional<QDateTime> m_lastActivity;
    QTimer m_contextInfoTimer;
    QPointer<QTimer> m_inactivityTimer;
    double m_contextRefreshInterval = kContextRefreshInterval;
    double m_inactivityCheckInterval = kInactivityCheckInterval;
};

} // namespace qv
