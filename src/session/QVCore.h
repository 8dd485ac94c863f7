#pragma once

#include "model/Deal.h"
#include "model/Table.h"
#include "records/Archives.h"
#include "records/Club.h"
#include "records/DuelSummary.h"
#include "records/Federation.h"
#include "records/PlayerInfo.h"
#include "records/QVTimeZoneSettings.h"
#include "records/TeamChampionshipData.h"
#include "records/Tournament.h"
#include "records/TournamentBadges.h"
#include "server/ContextInfo.h"
#include "server/Error.h"
#include "server/LoginResult.h"
#include "server/TargetServer.h"
#include "session/AppVersion.h"

#include <QDateTime>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QPointer>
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
class CoreSessionParts;
class CoreWiredSession;
class GameStarters;
class LocationProvider;
class QVMessageManager;
class SessionAccess;
class SettingsSaveQueue;
class EventManager;
class Navigator;
class QVCache;
class SessionChat;
class SessionPlayers;
class ConnectionWatch;
class SessionSummaries;
class SessionShell;
class SessionWiring;
class StoredAccounts;
class UserDefaults;

// The one session object: signs the player in and out, keeps the session alive, installs the
// session's hooks and owns the parts that the screens read (the players, the summaries and duels).
// Everything runs on the main thread.
class QVCore : public QObject {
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
        QVCache* cache = nullptr;                 // QVCache::sharedCache() at each use
        ConventionManager* conventions = nullptr; // ConventionManager::shared() at each use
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
    // The injected cache, else the shared one as it is now (it may have been replaced).
    QVCache& cache() const;
    // The injected manager, else the shared one as it is now (it may have been replaced).
    ConventionManager& conventions() const;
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
    // At once, however young the held context: after a change on the server it is stale.
    void refreshContextInfo();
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

    SessionPlayers& players() const { return *m_players; }
    // Whether the session has lost its server, said once it has lasted a moment.
    ConnectionWatch& connectionWatch() const { return *m_connectionWatch; }

    // ---- Summaries, duels, match making and partner training ----

    SessionSummaries& summaries() const { return *m_summaries; }

    // ---- Loads at sign-in ----

    // The first page of duels (all players, 50).
    void getDuels(std::function<void(const DuelSummaryPtr&)> completion);
    void getTeamSummary(std::function<void(const TeamChampionshipDataPtr&, const ErrorPtr&)> completion);
    void getFederationAndClubForPlayer(
        std::function<void(const FederationPtr&, const ClubPtr&, const ErrorPtr&)> completion);

    // ---- Game-mode starters (every completion runs later, on the main thread) ----

    GameStarters& starters();
    // The day tournaments of all time zones, kept with their selection on the session.
    void getTimeZoneTournaments(
        std::function<void(const std::optional<QList<QList<TournamentPtr>>>&, const ErrorPtr&)> completion);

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

    void saveSettings(const QString& settingsText);
    std::shared_ptr<const PlayerInfo> playerInfo() const { return m_playerInfo; }

    // ---- Data model ----

    PlayerInfoPtr player() const { return m_playerInfo; }
    // The signed-in player's record from now on; its settings take this session's conventions
    // catalogue and save, unless it was read from an answer about the player signed in now, which
    // keeps that player's settings object.
    void setPlayerInfo(PlayerInfoPtr info);
    ContextInfoPtr contextInfo() const { return m_contextInfo; }
    void setContextInfo(ContextInfoPtr context) { m_contextInfo = std::move(context); }
    const QStringList& trainingModes() const { return m_trainingModes; }
    const QStringList& trainingThemes() const { return m_trainingThemes; }
    FederationPtr federation() const { return m_federation; }
    void setFederation(FederationPtr v) { m_federation = std::move(v); }
    ClubPtr club() const { return m_club; }
    void setClub(ClubPtr v) { m_club = std::move(v); }
    const std::optional<QList<QList<TournamentPtr>>>& timezone() const { return m_timezone; }
    void setTimezone(std::optional<QList<QList<TournamentPtr>>> v) { m_timezone = std::move(v); }
    const QVTimeZoneSettingsPtr& timezoneSettings() const { return m_timezoneSettings; }
    // By category number written in decimal.
    QHash<QString, Archives>& archives() { return m_archives; }
    TeamChampionshipDataPtr teamData() const { return m_teamData; }
    void setTeamData(TeamChampionshipDataPtr v) { m_teamData = std::move(v); }
    bool showAllCards() const { return m_showAllCards; }
    void setShowAllCards(bool v) { m_showAllCards = v; }
    bool isReconnecting() const { return m_isReconnecting; }
    TournamentBadges& tournamentBadges() { return m_tournamentBadges; }

    // The selected time zone of the day tournaments for an offset from GMT in seconds; none when
    // the offset lies outside every range.
    static std::optional<qint64> defaultTimezoneForOffset(qint64 secondsFromGMT);

    // Each `disconnect` and `clearSession` starts a new one; answers of calls made under an older
    // one are dropped.
    quint64 sessionGeneration() const { return m_generation; }
    // The session as it was when a call was made: true while that session lasts, so that an
    // answer belonging to a finished session is dropped.
    class Ref {
    public:
        explicit Ref(QVCore* core)
            : m_core(core)
            , m_generation(core ? core->sessionGeneration() : 0) {}
        explicit operator bool() const { return m_core && m_core->sessionGeneration() == m_generation; }
        QVCore* operator->() const { return m_core.data(); }
        QVCore* data() const { return m_core.data(); }

    private:
        QPointer<QVCore> m_core;
        quint64 m_generation;
    };

private:
    struct SignIn;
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

    Parts m_parts;
    CoreServer* m_coreServer = nullptr;
    UserDefaults* m_defaults = nullptr;
    LocationProvider* m_location = nullptr;
    AppVersion m_appVersion;

    PlayerInfoPtr m_playerInfo;
    ContextInfoPtr m_contextInfo;
    QStringList m_trainingModes;
    QStringList m_trainingThemes;
    FederationPtr m_federation;
    ClubPtr m_club;
    std::optional<QList<QList<TournamentPtr>>> m_timezone;
    QVTimeZoneSettingsPtr m_timezoneSettings;
    QHash<QString, Archives> m_archives;
    TeamChampionshipDataPtr m_teamData;
    bool m_showAllCards = false;
    bool m_isReconnecting = false;
    TournamentBadges m_tournamentBadges;
    std::shared_ptr<CoreSessionAccess> m_access;
    std::shared_ptr<GameStarters> m_starters;
    std::shared_ptr<SettingsSaveQueue> m_settingsQueue;
    std::unique_ptr<CoreSessionParts> m_sessionParts;
    std::unique_ptr<SessionPlayers> m_players;
    std::unique_ptr<ConnectionWatch> m_connectionWatch;
    std::unique_ptr<SessionSummaries> m_summaries;
    std::unique_ptr<CoreWiredSession> m_wired;
    std::unique_ptr<SessionWiring> m_wiring;
    quint64 m_generation = 0;
    QList<std::shared_ptr<SignIn>> m_signIns;

    std::optional<QDateTime> m_lastActivity;
    QTimer m_contextInfoTimer;
    // Only the answer to the latest request asked is kept: an older one may come after it.
    quint64 m_contextRequests = 0;
    quint64 m_contextKept = 0;
    QPointer<QTimer> m_inactivityTimer;
    double m_contextRefreshInterval = kContextRefreshInterval;
    double m_inactivityCheckInterval = kInactivityCheckInterval;
};

} // namespace qv
