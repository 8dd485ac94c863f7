/*
 * Runs a player's session from sign-in to sign-out and owns the objects that serve it. Two small
 * adapters let the wiring, the players and the summaries reach the session through interfaces. The
 * password, Facebook and Apple roads meet in `runSignIn`, which asks for the startup checks, then
 * logs in, and hands a good answer to `loginCompleted`. A started road ends in `finishSignIn` or
 * `cancelSignIns`, which take its completion out so that it cannot run twice. `disconnect` and
 * `clearSession` raise the generation number before they clear the data.
 */
#include "session/QVCore.h"

#include "events/EventManager.h"
#include "events/EventNotifications.h"
#include "model/ConventionManager.h"
#include "platform/Clock.h"
#include "platform/Localization.h"
#include "platform/MainQueue.h"
#include "platform/NotificationCenter.h"
#include "platform/QVLog.h"
#include "platform/UserDefaults.h"
#include "records/DealSettings.h"
#include "records/Navigator.h"
#include "server/CoreServer.h"
#include "server/QVPrivileges.h"
#include "session/ConnectionWatch.h"
#include "session/QVCache.h"
#include "session/QVMessageManager.h"
#include "session/SessionChat.h"
#include "session/SessionCore.h"
#include "session/SessionPlayers.h"
#include "session/SessionShell.h"
#include "session/SessionSummaries.h"
#include "session/SessionWiring.h"
#include "session/SettingsSaveQueue.h"
#include "session/StoredAccounts.h"
#include "session/WiredSession.h"

#include <QJsonValue>
#include <QMutex>
#include <QNetworkReply>
#include <QTimeZone>

#include <utility>

namespace qv {

// The session object as its wiring reaches it.
class CoreWiredSession final : public WiredSession {
public:
    // Keeps a plain reference: the core owns this adapter, so it must not be used after the core
    // is gone. The getters ask the core at each call and hold no copy, so a new player or context
    // shows at once.
    explicit CoreWiredSession(QVCore& core)
        : m_core(core) {}

    bool isReconnecting() const override { return m_core.isReconnecting(); }
    ContextInfoPtr contextInfo() const override { return m_core.contextInfo(); }
    PlayerInfoPtr player() const override { return m_core.player(); }
    TeamChampionshipDataPtr teamData() const override { return m_core.teamData(); }
    SessionShell* shell() const override { return m_core.shell(); }
    StoredAccounts* accounts() const override { return m_core.accounts(); }
    SessionChat* chat() const override { return m_core.chat(); }
    EventManager* eventManager() const override { return m_core.eventManager(); }
    AvatarCache* avatarCache() const override { return &m_core.cache(); }
    ConventionManager& conventions() const override { return m_core.conventions(); }
    SessionAccess& access() override { return m_core.access(); }

    // The summary and the error are both dropped: `done` tells that the call has ended, not that
    // it succeeded.
    void getTeamSummary(std::function<void()> done) override {
        m_core.getTeamSummary([done = std::move(done)](const TeamChampionshipDataPtr&, const ErrorPtr&) {
            if (done)
                done();
        });
    }
    void markTournamentBadgesDirty() override { m_core.tournamentBadges().setDirty(true); }
    void updateTournamentBadgesIfNeeded() override { m_core.updateTournamentBadgesIfNeeded(); }
    void endSession() override { m_core.disconnect(); }

private:
    QVCore& m_core;
};

// The session object as its players and summaries reach it.
class CoreSessionParts final : public SessionCore {
public:
    explicit CoreSessionParts(QVCore& core)
        : m_core(core) {}

    QObject* sessionObject() override { return &m_core; }
    // The number rises at each `disconnect` and `clearSession`, so an answer asked for under a
    // lower number belongs to a session that is over.
    quint64 sessionGeneration() const override { return m_core.sessionGeneration(); }
    CoreServer& coreServer() const override { return m_core.coreServer(); }
    SessionShell* shell() const override { return m_core.shell(); }
    Navigator* navigator() const override { return m_core.navigator(); }
    PlayerInfoPtr player() const override { return m_core.player(); }
    void setPlayerInfo(PlayerInfoPtr info) override { m_core.setPlayerInfo(std::move(info)); }
    ContextInfoPtr contextInfo() const override { return m_core.contextInfo(); }
    QVCache& cache() const override { return m_core.cache(); }
    GameStarters& starters() override { return m_core.starters(); }
    // Without an account store the list is empty.
    QList<qint64> ownPlayerIDs() const override {
        return m_core.accounts() ? m_core.accounts()->ownPlayerIDs() : QList<qint64>();
    }
    // From here down, players and summaries reach each other through the core, with no direct link
    // between them. The core's constructor makes the players first, so nothing may call the
    // summaries from there until they exist too.
    QVPlayerLightPtr playerWithID(qint64 playerID) const override {
        return m_core.players().getPlayerWithID(playerID);
    }
    void loadPlayer(qint64 playerID,
                    std::function<void(const QVQuaPlayerPtr&, const ErrorPtr&)> completion) override {
        m_core.players().loadPlayer(playerID, std::move(completion));
    }
    void markDuelsDirty() override { m_core.summaries().markDuelsDirty(); }
    void updateDuelHistory(const DuelHistoryPtr& history) override {
        m_core.summaries().updateDuelHistory(history);
    }

private:
    QVCore& m_core;
};

const QStringList QVCore::kTrainingModes = DealSettings::trainingModes();
const QStringList QVCore::kTrainingThemes = DealSettings::trainingThemes();

// What one sign-in road carries from its start to its end.
struct QVCore::SignIn {
    // The kind decides which fields `runSignIn` reads: login, password and admin login for a
    // password; id, token, pseudo and `createPlayer` for Facebook; user id, email, names, pseudo
    // and `createPlayer` for Apple. The others keep their defaults.
    enum class Kind { password, facebook, apple };
    Kind kind = Kind::password;
    QString login;
    QString password;
    std::optional<QString> adminLogin;
    QString facebookID;
    QString token;
    QString appleUserID;
    std::optional<QString> email;
    std::optional<QString> firstName;
    std::optional<QString> lastName;
    std::optional<QString> pseudo;
    bool createPlayer = false;
    // The entry method has already called `disconnect`, so `loginCompleted` does not clear the old
    // session again.
    bool disconnectFirst = false;
    // Seconds from `Clock::nowSecs`, set by `runSignIn`; the connection time measured from it
    // covers the startup checks as well as the login.
    double start = 0;
    Completion completion;
    // Set by the first end of the road. Answers that arrive later test it and stop, since the
    // server calls themselves are not called back.
    bool finished = false;
};

namespace {

// Never destroyed by the exit of the process: tearing the session down unwires process-wide hooks
// that static destruction may already have taken. resetShared ends it in an orderly way.
std::unique_ptr<QVCore>& sharedInstance() {
    static auto* instance = new std::unique_ptr<QVCore>();
    return *instance;
}

QMutex& sharedLock() {
    static QMutex lock;
    return lock;
}

ErrorPtr quavindelError(qint64 code) {
    return QVError::make(kErrorDomainQuavindel, code);
}

} // namespace

// ---- Creation ----

QVCore& QVCore::sharedCore() {
    QMutexLocker locker(&sharedLock());
    auto& instance = sharedInstance();
    // The constructor runs with the lock held and the mutex is not recursive, so nothing it calls
    // may come back to `sharedCore`.
    if (!instance) {
        instance = std::make_unique<QVCore>();
        // Made with the session, so that it observes the events before the first one comes.
        instance->attachMessageManager(&QVMessageManager::sharedManager());
    }
    return *instance;
}

void QVCore::installShared(std::unique_ptr<QVCore> core) {
    std::unique_ptr<QVCore> previous;
    {
        QMutexLocker locker(&sharedLock());
        if (core)
            core->attachMessageManager(&QVMessageManager::sharedManager());
        // For a moment both cores exist: the new one can already be reached when the destructor of
        // the old one runs.
        previous = std::exchange(sharedInstance(), std::move(core));
    }
    // Outside the lock: what it owned it takes out, leaving the new session's hooks in place.
    previous.reset();
}

void QVCore::resetShared() {
    installShared(nullptr);
}

QVCore::QVCore()
    : QVCore(Parts{}) {}

QVCore::QVCore(Parts parts, QObject* parent)
    : QObject(parent)
    , m_parts(std::move(parts)) {
    // A part that was not given falls back to the process-wide object, so a default-made core
    // works on the shared ones.
    m_defaults = m_parts.defaults ? m_parts.defaults : &UserDefaults::standard();
    m_location = m_parts.location ? m_parts.location : new LocationProvider(this);
    // The adapter comes first, because the players and the summaries are built on a reference to
    // it. The core is still under construction here.
    m_sessionParts = std::make_unique<CoreSessionParts>(*this);
    m_players = std::make_unique<SessionPlayers>(*m_sessionParts, *m_location);
    m_summaries = std::make_unique<SessionSummaries>(*m_sessionParts);

    // Needs the players and the summaries, which it resets, and runs before the wiring exists.
    // That is why `resetVariables` tests `m_wiring` for null.
    resetVariables();
    m_summaries->setMatchMakingExpirationDate(std::nullopt);
    // The client's channel is made through the hooks: they go in before the shared client exists.
    m_wired = std::make_unique<CoreWiredSession>(*this);
    m_wiring = std::make_unique<SessionWiring>(*m_wired);
    m_wiring->installServerHooks();
    m_coreServer = m_parts.coreServer ? m_parts.coreServer : &CoreServer::shared();
    // A client that already carries a channel keeps it.
    if (!m_coreServer->eventManager())
        m_coreServer->setEventManager(EventManager::make(*m_coreServer));
    m_wiring->install();
    // The channel is given only while the client has a session. Without one the watch sees no
    // channel and takes its signed-out branch, even though the channel object still exists.
    m_connectionWatch = std::make_unique<ConnectionWatch>(
        [this] { return m_coreServer->hasSession() ? eventManager() : nullptr; });
    m_connectionWatch->setChangeHandler([this](bool lost) {
        if (lost)
            m_players->serverLost();
    });
    // Once per return, also after an outage too short to have been told: what failed meanwhile
    // would otherwise stay stale, or unsaved on the server.
    QObject::connect(m_connectionWatch.get(), &ConnectionWatch::reachedAgain, this, [this] {
        // The signal also comes when the probe gets an answer after a failed sign-in. No session
        // exists then, so there is nothing to refresh.
        if (!m_coreServer->hasSession())
            return;
        m_players->updateFriends();
        if (m_settingsQueue)
            m_settingsQueue->resendUnsaved();
        // The counts held were those of before the outage.
        refreshContextInfo();
    });
    // Any document counts as an answer, whatever it says: the probe asks whether the server can be
    // reached, not whether it would let this version in.
    m_connectionWatch->setProbe([this](std::function<void(bool)> answered) {
        m_coreServer->getStartupChecks([answered](const std::optional<QJsonObject>& document,
                                                  const ErrorPtr&) { answered(document.has_value()); });
    });
    m_appVersion = AppVersion::current();
    m_trainingModes = kTrainingModes;
    m_trainingThemes = kTrainingThemes;

    m_contextInfoTimer.setSingleShot(false);
    // Written with the class name because this class has its own `connect`, which hides the one of
    // QObject. The same holds for the other signal connections here.
    QObject::connect(&m_contextInfoTimer, &QTimer::timeout, this, &QVCore::updateContextInfo);

    observeNotifications();
    // Whatever the user does in the window is activity; signed out there is no session to keep.
    if (m_parts.shell) {
        // The shell is not owned by the core and may report input after the core has gone, hence
        // the guarded pointer. `resetVariables` empties `m_lastActivity`, so input that follows a
        // sign-out is passed over.
        const QPointer<QVCore> self(this);
        m_parts.shell->watchUserInput([self] {
            if (self && self->m_lastActivity)
                self->popActivity();
        });
    }
}

QVCore::~QVCore() {
    // The hooks go first, while the members they reach through the adapter are still alive. The
    // observers hold a bare `this`, so they must be taken out here too.
    m_wiring->remove();
    NotificationCenter::defaultCenter().removeObserver(this);
}

void QVCore::observeNotifications() {
    NotificationCenter& center = NotificationCenter::defaultCenter();
    center.addObserver(kNotifPlayerEventReceived, this,
                       [this](const Notification& n) { m_players->receivedPlayerEvent(n); });
    center.addObserver(kNotifPlayerInfoChanged, this,
                       [this](const Notification& n) { m_players->playerInfoChanged(n); });
}

// Null when the client has no channel or one of another type; the callers test for it. The test of
// `m_coreServer` covers calls that arrive during construction, before the client is set.
EventManager* QVCore::eventManager() const {
    return m_coreServer ? dynamic_cast<EventManager*>(m_coreServer->eventManager()) : nullptr;
}

// Looked up at each call, so a shared cache replaced through `installShared` is picked up.
QVCache& QVCore::cache() const {
    return m_parts.cache ? *m_parts.cache : QVCache::sharedCache();
}

ConventionManager& QVCore::conventions() const {
    return m_parts.conventions ? *m_parts.conventions : ConventionManager::shared();
}

Navigator* QVCore::navigator() const {
    return m_parts.navigator ? m_parts.navigator : Navigator::current();
}

void QVCore::setPlayerInfo(PlayerInfoPtr info) {
    // During a session the local choice is the newest, and the server's copy may predate a save
    // still on its way.
    if (info && info->settings()->readFromAnswer() && m_playerInfo && m_playerInfo != info &&
        m_playerInfo->playerID() == info->playerID() && m_playerInfo->settings())
        info->setSettings(m_playerInfo->settings());
    // Settings that are already attached, such as those taken over above, are not attached a
    // second time. The two callbacks give the conventions and save a changed text. They hold a
    // guarded pointer because the settings are shared and may outlive the core: the first then
    // falls back to the shared conventions and the second does nothing.
    if (info && !info->settings()->attached()) {
        const QPointer<QVCore> self(this);
        info->settings()->attach(
            [self]() -> ConventionManager& {
                return self ? self->conventions() : ConventionManager::shared();
            },
            [self](const QString& text) {
                if (self)
                    self->saveSettings(text);
            });
    }
    m_playerInfo = std::move(info);
}

// ---- Identity and target server ----

void QVCore::setTargetServer(const TargetServer& server) {
    m_coreServer->setTargetServer(server);
}

QString QVCore::getServerRootURL() const {
    return m_coreServer->server().host();
}

std::optional<QString> QVCore::sessionID() const {
    return m_coreServer->sessionID();
}

// ---- Variables ----

std::optional<qint64> QVCore::defaultTimezoneForOffset(qint64 s) {
    // `s` is the offset from UTC in seconds, positive to the east. UTC-8 (-28800) gives 0, UTC-5
    // (-18000) gives 1, UTC+1 (3600) gives 2 and UTC+9 (32400) gives 3. The bands join without
    // gaps from -43199 to 46799; UTC-12 (-43200) and UTC+13 (46800) lie outside and give none.
    if (s >= -43199 && s <= -25200)
        return 0;
    if (s >= -25199 && s <= -7200)
        return 1;
    if (s >= -7199 && s <= 14399)
        return 2;
    if (s >= 14400 && s <= 46799)
        return 3;
    return std::nullopt;
}

// Clears what belongs to the player but leaves the client's session id alone: `loginCompleted`
// depends on that, as it comes here with the new id already in place. Also called by the
// constructor, so objects made later are tested for null.
void QVCore::resetVariables() {
    m_playerInfo.reset();
    m_contextInfo.reset();
    if (m_settingsQueue)
        m_settingsQueue->reset();
    m_players->reset();
    m_summaries->reset();
    m_lastActivity.reset();
    m_tournamentBadges = TournamentBadges();
    // A given function replaces the clearing of the manager's cache; the two are not both run.
    if (m_parts.clearMessageCache)
        m_parts.clearMessageCache();
    else if (QVMessageManager* manager = m_wiring ? m_wiring->messageManager() : nullptr)
        manager->clearCache();
    m_archives = QHash<QString, Archives>();
    m_archives.reserve(5);
    m_timezone.reset();
    // A new object instead of a change to the old one: whoever still holds the previous pointer
    // keeps the previous values.
    m_timezoneSettings = std::make_shared<QVTimeZoneSettings>();
    m_showAllCards = false;
    m_teamData.reset();
    m_federation.reset();
    m_club.reset();

    const QDateTime now = Clock::now();
    // The offset is the one in force now, daylight saving included, so the same place can fall in
    // another band in summer. With no band, the selected zone stays as the new settings object has
    // it.
    if (const auto zone = defaultTimezoneForOffset(QTimeZone::systemTimeZone().offsetFromUtc(now)))
        m_timezoneSettings->setSelectedTimezone(*zone);
    m_timezoneSettings->setSelectedRankingType(1);
    m_timezoneSettings->setIsDefault(true);
}

void QVCore::resetTutos() {
    UserDefaults& d = *m_defaults;
    // The spelling "lauchCount" is part of the stored key; another spelling would write a
    // different entry.
    d.setInteger(QStringLiteral("lauchCount"), 0);
    d.setBool(QStringLiteral("voteRemindedForThisLaunch"), false);
    d.setBool(QStringLiteral("facebookRemindedForThisLaunch"), false);
    d.setBool(QStringLiteral("autoConnect"), true);
    d.setBool(QStringLiteral("remindLocation"), true);
    d.setBool(QStringLiteral("voteReminder"), true);
    d.setBool(QStringLiteral("UserDefaultsLoaded"), true);
    d.setBool(QStringLiteral("remindFacebookShare"), true);
    d.removeObjectForKey(QStringLiteral("scroll_series"));
    if (SessionShell* shell = m_parts.shell)
        shell->resetTooltips();
    d.removeObjectForKey(QStringLiteral("VoteSettings"));
    d.synchronize();
}

// ---- Sign-in roads ----

void QVCore::fail(const Completion& completion, const ErrorPtr& error) {
    // Posted, so the completion does not run inside the call that failed and the caller can finish
    // its own work first. The error may be null, as it is from `reconnect` without a stored login.
    MainQueue::post(this, [completion, error] {
        if (completion)
            completion(false, error);
    });
}

void QVCore::connect(const QString& login, const QString& password, bool disconnectFirst,
                     Completion completion) {
    connect(login, password, disconnectFirst, std::nullopt, std::move(completion));
}

void QVCore::connect(const QString& login, const QString& password, bool disconnectFirst,
                     const std::optional<QString>& adminLogin, Completion completion) {
    // This comes before the checks, so with `disconnectFirst` the old session ends even when the
    // login or the password turns out to be empty. Without it, the old data stays until
    // `loginCompleted` clears it after a good answer.
    if (disconnectFirst)
        disconnect();
    if (login.isEmpty())
        return fail(completion, quavindelError(10113));
    if (password.isEmpty())
        return fail(completion, quavindelError(10123));
    auto signIn = std::make_shared<SignIn>();
    signIn->kind = SignIn::Kind::password;
    signIn->login = login;
    signIn->password = password;
    signIn->adminLogin = adminLogin;
    signIn->disconnectFirst = disconnectFirst;
    signIn->completion = std::move(completion);
    if (SessionShell* shell = m_parts.shell)
        shell->setCrashReporterUserName(login);
    runSignIn(signIn);
}

void QVCore::loginWithFacebook(const QString& facebookID, const QString& token,
                               const std::optional<QString>& pseudo, bool createPlayer, bool disconnectFirst,
                               Completion completion) {
    if (disconnectFirst)
        disconnect();
    // An empty id and an empty token give the same error, so the caller cannot tell them apart.
    if (facebookID.isEmpty() || token.isEmpty())
        return fail(completion, quavindelError(10113));
    auto signIn = std::make_shared<SignIn>();
    signIn->kind = SignIn::Kind::facebook;
    signIn->facebookID = facebookID;
    signIn->token = token;
    signIn->pseudo = pseudo;
    signIn->createPlayer = createPlayer;
    signIn->disconnectFirst = disconnectFirst;
    signIn->completion = std::move(completion);
    if (SessionShell* shell = m_parts.shell; shell && pseudo)
        shell->setCrashReporterUserName(*pseudo);
    runSignIn(signIn);
}

void QVCore::loginWithApple(const QString& appleUserID, const std::optional<QString>& email,
                            const std::optional<QString>& firstName, const std::optional<QString>& lastName,
                            const std::optional<QString>& pseudo, bool createPlayer, bool disconnectFirst,
                            Completion completion) {
    if (disconnectFirst)
        disconnect();
    // Only the user id is required. The email, the names and the pseudo may be absent; an absent
    // email is sent as an empty text.
    if (appleUserID.isEmpty())
        return fail(completion, quavindelError(10113));
    auto signIn = std::make_shared<SignIn>();
    signIn->kind = SignIn::Kind::apple;
    signIn->appleUserID = appleUserID;
    signIn->email = email;
    signIn->firstName = firstName;
    signIn->lastName = lastName;
    signIn->pseudo = pseudo;
    signIn->createPlayer = createPlayer;
    signIn->disconnectFirst = disconnectFirst;
    signIn->completion = std::move(completion);
    if (SessionShell* shell = m_parts.shell; shell && pseudo)
        shell->setCrashReporterUserName(*pseudo);
    runSignIn(signIn);
}

void QVCore::finishSignIn(const std::shared_ptr<SignIn>& signIn, bool success, const ErrorPtr& error,
                          bool later) {
    // The first end wins: a second call finds the flag set and returns. The completion is moved
    // out before it runs, so it may start another sign-in without being reached again. With
    // `later` the end goes through `fail`, which reports a failure whatever `success` says, so
    // only failures may pass it.
    if (signIn->finished)
        return;
    signIn->finished = true;
    m_signIns.removeAll(signIn);
    Completion completion = std::exchange(signIn->completion, Completion());
    if (later)
        fail(completion, error);
    else if (completion)
        completion(success, error);
}

void QVCore::cancelSignIns() {
    // The list is emptied first, and each flag is set before its failure is posted, so an answer
    // still on its way finds its road closed. The error is the cancelled one, which
    // `ConnectionWatch::isUnreachableError` leaves out: a cancelled sign-in does not count as an
    // outage.
    const QList<std::shared_ptr<SignIn>> running = std::exchange(m_signIns, {});
    for (const std::shared_ptr<SignIn>& signIn : running) {
        signIn->finished = true;
        // Later, like every other end of a road, so that the caller's own state is settled first.
        fail(std::exchange(signIn->completion, Completion()),
             Error::make(kErrorDomainTransport, QNetworkReply::OperationCanceledError,
                         QStringLiteral("Operation canceled")));
    }
}

void QVCore::endGeneration() {
    // Called before any data is cleared, so what was started for the old session can be told from
    // what the next one starts.
    ++m_generation;
    cancelSignIns();
}

void QVCore::runSignIn(std::shared_ptr<SignIn> signIn) {
    // A newer sign-in replaces any that is still on its way.
    cancelSignIns();
    // Added after the cancelling, which would otherwise end this road too. The callbacks below
    // share ownership of the record, so it lives until the last of them is released.
    m_signIns.append(signIn);
    signIn->start = Clock::nowSecs();
    QPointer<QVCore> self(this);
    m_coreServer->getStartupChecks(
        [self, signIn](const std::optional<QJsonObject>& document, const ErrorPtr& error) {
            // Each of the two waits, for the checks and for the login, tests both conditions
            // again: the core may be gone, or the road replaced or cancelled meanwhile.
            if (!self || signIn->finished)
                return;
            if (!document) {
                // Only a call that got no answer at all makes the watch report a loss and start
                // probing. A refusal by the server shows that it can be reached.
                if (ConnectionWatch::isUnreachableError(error))
                    self->m_connectionWatch->signInUnreachable();
                return self->finishSignIn(signIn, false, error, true);
            }
            ErrorPtr checksError;
            if (!self->handleStartupChecks(*document, &checksError))
                return self->finishSignIn(signIn, false, checksError, true);

            // Shared by the three roads, so they differ only in the call that is sent. A login
            // error is reported at once, while a failed check is posted.
            const auto answered = [self, signIn](const LoginResultPtr& result, const ErrorPtr& loginError) {
                if (!self || signIn->finished)
                    return;
                if (!result) {
                    if (ConnectionWatch::isUnreachableError(loginError))
                        self->m_connectionWatch->signInUnreachable();
                    return self->finishSignIn(signIn, false, loginError);
                }
                self->loginCompleted(signIn, result);
            };
            CoreServer& server = self->coreServer();
            switch (signIn->kind) {
            case SignIn::Kind::password:
                server.login(signIn->login, signIn->password, signIn->adminLogin, answered);
                break;
            case SignIn::Kind::facebook:
                server.loginFacebook(signIn->facebookID, signIn->token, signIn->pseudo, signIn->createPlayer,
                                     answered);
                break;
            case SignIn::Kind::apple:
                server.loginApple(signIn->appleUserID, signIn->email.value_or(QString()), signIn->firstName,
                                  signIn->lastName, signIn->pseudo, signIn->createPlayer, answered);
                break;
            }
        });
}

// Reads a "messages" object and a "min version" text. A field that is missing or of another type
// is passed over, so an empty document lets the sign-in go on. A false return means that the
// sign-in must stop, and `error`, when given, says why.
bool QVCore::handleStartupChecks(const QJsonObject& document, ErrorPtr* error) {
    const QJsonValue messagesValue = document.value(QLatin1String("messages"));
    if (messagesValue.isObject()) {
        const QJsonObject messages = messagesValue.toObject();
        const bool block = messages.value(QLatin1String("block")).toBool();
        // The translation table gives the name of the field that holds the text in the user's
        // language; without that field the English one is used.
        const QString language = L(QStringLiteral("startupChecksKey"), QStringLiteral("LocalizedHelpers"));
        const QJsonValue textValue =
            messages.contains(language) ? messages.value(language) : messages.value(QLatin1String("en"));
        if (textValue.isString()) {
            const QString text = textValue.toString();
            // Posted before the caller posts its own failure, so the message is queued ahead of
            // the completion. The shell is looked up when the popup is due.
            MainQueue::post(this, [this, text, block] {
                SessionShell* shell = m_parts.shell;
                if (!shell)
                    return;
                // Stays empty for a plain notice, whose button then only closes it. A blocking
                // message leads to the login view with the same text.
                std::function<void()> ok;
                if (block) {
                    ok = [self = QPointer<QVCore>(this), text] {
                        if (self && self->m_parts.shell)
                            self->m_parts.shell->openLoginView(false, text);
                    };
                }
                shell->showInfoPopup(L(QStringLiteral("Information")), text, L(QStringLiteral("Ok")), ok);
            });
        }
        // Independent of the text: a blocking document stops the sign-in even when it has no
        // message to show.
        if (block) {
            if (error)
                *error = quavindelError(10151);
            return false;
        }
    }
    const QJsonValue minVersion = document.value(QLatin1String("min version"));
    if (minVersion.isString()) {
        const std::optional<AppVersion> required = AppVersion::fromString(minVersion.toString());
        // A text with fewer than three parts, such as "5.12", cannot be compared and stops the
        // sign-in with a JSON error.
        if (!required) {
            if (error)
                *error = QVError::make(kErrorDomainJSON, 10180);
            return false;
        }
        // Compared part by part: with 5.12.3 required, 5.9.9 is refused because 9 is below 12,
        // while 5.12.3 itself passes.
        if (m_appVersion < *required) {
            if (error)
                *error = quavindelError(10006);
            return false;
        }
    }
    return true;
}

// The order of the steps matters: the old data goes before the new player is set, the services are
// known before requests are sent, and the completion comes last.
void QVCore::loginCompleted(const std::shared_ptr<SignIn>& signIn, const LoginResultPtr& result) {
    const bool password = signIn->kind == SignIn::Kind::password;
    // A password sign-in that carries an admin login leaves the stored accounts and the session
    // password untouched.
    const bool admin = password && signIn->adminLogin.has_value();
    // This road is past its last wait: clearing the old session below must not cancel it.
    m_signIns.removeAll(signIn);
    // 1. The previous session's data goes; the new session id stays.
    if (!signIn->disconnectFirst)
        clearSession();
    // 2.
    if (EventManager* channel = eventManager())
        channel->resetTimestamp();
    // 3.
    setPlayerInfo(result->playerInfo() ? PlayerInfo::playerInfoFromDictionary(*result->playerInfo())
                                       : nullptr);
    m_contextInfo = result->contextInfo();
    // 4.
    const ServerParamPtr serverParam = m_contextInfo ? m_contextInfo->serverParam() : nullptr;
    // Without server parameters an empty list is set, so services named by an earlier session do
    // not remain.
    m_coreServer->setRpcServices(serverParam ? serverParam->rpcServices() : QStringList());
    // 5. and 6.
    const QString host = m_coreServer->server().host();
    StoredAccounts* accounts = m_parts.accounts;
    // An account is registered under its pseudo, so an answer without a player or a pseudo stores
    // none.
    if (accounts && m_playerInfo && m_playerInfo->pseudo() && !admin) {
        const QString pseudo = *m_playerInfo->pseudo();
        const qint64 id = m_playerInfo->playerID();
        switch (signIn->kind) {
        case SignIn::Kind::password:
            accounts->registerQuavindelAccount(pseudo, signIn->password, id, host,
                                               m_playerInfo->hasPassword());
            break;
        case SignIn::Kind::facebook:
            accounts->registerFacebookAccount(pseudo, signIn->facebookID, signIn->token, id, host);
            break;
        case SignIn::Kind::apple:
            accounts->registerAppleAccount(signIn->appleUserID, pseudo, id, host);
            break;
        }
    }
    // The other two roads have no password, so the one of an earlier session is cleared.
    if (accounts && !admin)
        accounts->setSessionPassword(password ? std::optional<QString>(signIn->password) : std::nullopt);
    // The id is -1 when the answer has no player; the chat is still initialised with it.
    const qint64 playerID = m_playerInfo ? m_playerInfo->playerID() : -1;
    // 7.
    if (SessionChat* chat = m_parts.chat)
        chat->initializeWithPlayerID(playerID);
    // 8. The next display loads the avatar again.
    if (signIn->kind != SignIn::Kind::apple && m_playerInfo)
        cache().clearAvatar(playerID);
    // 9.
    if (const auto privileges = result->privileges())
        QVPrivileges::sharedPrivileges().update(*privileges);
    // 10. - 12.
    m_players->updateFriends(false);
    // The empty handlers mean that the sign-in does not depend on these answers: it completes even
    // when one of the calls fails.
    getDuels([](const DuelSummaryPtr&) {});
    getTeamSummary([](const TeamChampionshipDataPtr&, const ErrorPtr&) {});
    getFederationAndClubForPlayer([](const FederationPtr&, const ClubPtr&, const ErrorPtr&) {});
    m_players->sendLocation(false);
    // 13.
    startTimer();
    popActivity();
    // 14.
    if (EventManager* channel = eventManager()) {
        // Polling is the fallback, also when the answer brought no server parameters. The mode is
        // set before the channel starts, so it opens in the right way at once.
        const bool webSocket = serverParam && serverParam->webSocketsEnabled();
        channel->setMode(webSocket ? EventManager::Mode::webSocket : EventManager::Mode::polling);
        channel->start(true);
    }
    // 15.
    m_coreServer->stats().connectionTime()->updateWithValue(Clock::nowSecs() - signIn->start,
                                                            password ? QStringLiteral("login-quavindel")
                                                                     : QStringLiteral("login-facebook"));

    // Last, so the completion finds the player, the accounts and the channel in place. The road
    // has already left the list, which does not matter here: its flag is still unset, so the
    // completion runs.
    finishSignIn(signIn, true, nullptr);
}

// The sign-out comes first, even when no login is stored. In that case the completion gets false
// with a null error, so a caller must not read a null error as success. `connect` gets false
// because the disconnecting is done.
void QVCore::reconnect(Completion completion) {
    disconnect();
    StoredAccounts* accounts = m_parts.accounts;
    const std::optional<QString> login = accounts ? accounts->getCurrentLogin() : std::nullopt;
    const std::optional<QString> password = accounts ? accounts->getCurrentPassword() : std::nullopt;
    if (!login || !password)
        return fail(completion, nullptr);
    connect(*login, *password, false, std::move(completion));
}

// ---- Sign-out ----

void QVCore::disconnect() {
    // The generation ends first, so sign-ins under way are cancelled before the session they would
    // fill is cleared.
    endGeneration();
    m_coreServer->resetSession();
    resetVariables();
    if (EventManager* channel = eventManager()) {
        channel->stop();
        channel->resetTimestamp();
    }
    // Read after the client's session was reset, so the watch takes its signed-out branch: it
    // stops the grace timer and ends a loss that belonged to the session.
    m_connectionWatch->check();
    m_coreServer->stats().reset();
    if (SessionShell* shell = m_parts.shell)
        shell->cancelAllNotifications();
    stopTimer();
    m_players->emptyPlayers();
}

// Clears the old session on the way into a new one. Unlike `disconnect` it does not reset the
// client's session, which already carries the new id, and it leaves the shell's notifications
// alone. State added to the session must be cleared on both ways; `resetVariables` is the place
// they share.
void QVCore::clearSession() {
    endGeneration();
    resetVariables();
    if (EventManager* channel = eventManager()) {
        channel->stop();
        channel->resetTimestamp();
    }
    m_connectionWatch->check();
    m_coreServer->stats().reset();
    stopTimer();
    m_players->emptyPlayers();
}

} // namespace qv
