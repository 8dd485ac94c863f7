/*
 * Connects one WiredSession to the hook tables of the layers below it, through callbacks that keep
 * the session's address and ask it for its parts when they run. install() starts with
 * installServerHooks(), goes on to the model, notation and clock providers, and ends with the
 * event channel if the session has one. Ownership is held apart for the process-wide hooks
 * (g_sharedOwner) and for each channel (channelOwners()). remove() compares both with this wiring
 * and clears only what still matches, so tearing down an old session leaves the hooks of a newer
 * one in place.
 */
#include "session/SessionWiring.h"

#include "events/EventManager.h"
#include "model/NotationSettings.h"
#include "model/SessionInfo.h"
#include "platform/Clock.h"
#include "records/ChatMessage.h"
#include "records/PlayerInfo.h"
#include "records/PlayerSettings.h"
#include "records/TeamChampionshipData.h"
#include "server/CoreServer.h"
#include "session/QVMessageManager.h"
#include "session/SessionChat.h"
#include "session/SessionShell.h"
#include "session/StoredAccounts.h"
#include "session/WiredSession.h"

#include <QHash>

namespace qv {

namespace {

// Who installed the process-wide hooks last, and each channel's hooks. Main thread only.
const SessionWiring* g_sharedOwner = nullptr;

QHash<const EventManager*, const SessionWiring*>& channelOwners() {
    static QHash<const EventManager*, const SessionWiring*> owners;
    return owners;
}

// PlayerSettings' own default.
constexpr bool kNewPlayerLevFrenchDisplay = true;

// The notation texts follow the signed-in player's face set and trick display.
class PlayerNotationSettings : public NotationSettings {
public:
    explicit PlayerNotationSettings(WiredSession* session)
        : m_session(session) {}
    // Looked up anew on each call, so a change of player or face set shows in the next text. No
    // player, no settings or an empty face set all give "fr".
    QString cardGame() const override {
        const PlayerSettingsPtr settings = playerSettings();
        return settings && !settings->cardGame().isEmpty() ? settings->cardGame() : QStringLiteral("fr");
    }
    bool levFrenchDisplay() const override {
        const PlayerSettingsPtr settings = playerSettings();
        // Until the player's settings are in (signing in again, reconnecting), the form a new
        // player's settings start with, as a deal's own result line reads it: a list painted in
        // that gap must not switch to plain counts.
        return settings ? settings->levFrenchDisplay() : kNewPlayerLevFrenchDisplay;
    }

private:
    PlayerSettingsPtr playerSettings() const {
        const PlayerInfoPtr player = m_session->player();
        return player ? player->settings() : nullptr;
    }
    WiredSession* m_session;
};

} // namespace

SessionWiring::SessionWiring(WiredSession& session)
    : m_session(session) {}

// The installed callbacks hold a bare pointer to the session, so they have to be gone before it
// is. The session must still be alive here, since remove() asks it for its access object.
SessionWiring::~SessionWiring() {
    remove();
}

bool SessionWiring::ownsSharedHooks() const {
    return g_sharedOwner == this;
}

void SessionWiring::installServerHooks() {
    WiredSession* session = &m_session;
    // Starts from the current table, so hooks not named below keep their values.
    CoreHooks hooks = CoreServer::hooks();
    hooks.session.isReconnecting = [session] { return session->isReconnecting(); };
    hooks.session.contextInfo = [session] { return session->contextInfo(); };
    hooks.shell.openLoginView = [session](bool flag, const QString& message) {
        if (SessionShell* shell = session->shell())
            shell->openLoginView(flag, message);
    };
    hooks.accounts.setServerWithServer = [session](const QString& host) {
        if (StoredAccounts* accounts = session->accounts())
            accounts->setServerWithServer(host);
    };
    hooks.avatarCache = [session] { return session->avatarCache(); };
    hooks.makeEventChannel = &EventManager::make;
    CoreServer::setHooks(std::move(hooks));
    // Claimed here and not in install(), so a wiring that got no further than the server hooks
    // still takes them out in remove().
    g_sharedOwner = this;
}

void SessionWiring::install() {
    installServerHooks();
    WiredSession* session = &m_session;
    SessionInfo::install({[session]() -> std::optional<qint64> {
                              if (!session->player())
                                  return std::nullopt;
                              return session->player()->playerID();
                          },
                          [session](qint64 count) {
                              const PlayerInfoPtr player = session->player();
                              // False tells the caller that the count was not stored: there is no
                              // player, or one without stats.
                              if (!player || !player->stats())
                                  return false;
                              player->stats()->setNbDealPlayed(count);
                              return true;
                          },
                          [session]() -> ConventionManager& { return session->conventions(); }});
    NotationSettings::install(std::make_shared<PlayerNotationSettings>(session));
    // The context is fetched at each call, so a new one counts without installing again; with none
    // the offset is 0.0.
    Clock::setServerTimeOffsetProvider([session] {
        const ContextInfoPtr context = session->contextInfo();
        return context ? context->serverTimeOffset() : 0.0;
    });
    Clock::setServerContextProvider([session] { return bool(session->contextInfo()); },
                                    [session]() -> std::optional<QDateTime> {
                                        const ContextInfoPtr context = session->contextInfo();
                                        if (!context)
                                            return std::nullopt;
                                        return context->serverTime();
                                    });
    if (EventManager* channel = session->eventManager())
        installEventHooks(*channel);
}

void SessionWiring::installEventHooks(EventManager& channel) {
    WiredSession* session = &m_session;
    EventHooks hooks = channel.hooks();
    // Chat core.
    hooks.chatMessageFromDictionary = [](const QJsonObject& dictionary) {
        const ChatMessagePtr message = ChatMessage::fromDictionary(dictionary);
        // A message with an empty room id hands over no room at all, not an empty name.
        std::optional<QString> room;
        if (!message->chatroomID().isEmpty())
            room = message->chatroomID();
        return EventHooks::ChatMessage{QVariant::fromValue(message), room};
    };
    hooks.playerKickedFromChatroom = [session](const QString& chatroomID) {
        if (SessionChat* chat = session->chat())
            chat->playerKickedFromChatroomWithChatroomID(chatroomID);
    };
    // Session object.
    hooks.teamChatroomID = [session]() -> std::optional<QString> {
        if (const TeamChampionshipDataPtr team = session->teamData())
            return team->chatroomID();
        return std::nullopt;
    };
    // Adds one to the held number, so 3 becomes 4; with no team data the message is not counted.
    hooks.addTeamChatMessage = [session] {
        if (const TeamChampionshipDataPtr team = session->teamData())
            team->setNbMessages(team->nbMessages() + 1);
    };
    hooks.getTeamSummary = [session](std::function<void()> done) {
        session->getTeamSummary(std::move(done));
    };
    hooks.setTournamentBadgesDirty = [session] { session->markTournamentBadgesDirty(); };
    hooks.updateTournamentBadgesIfNeeded = [session] { session->updateTournamentBadgesIfNeeded(); };
    hooks.endSession = [session] { session->endSession(); };
    // Window.
    hooks.closePopup = [session] {
        if (SessionShell* shell = session->shell())
            shell->closePopup();
    };
    hooks.openLoginView = [session](bool flag, const QString& message) {
        if (SessionShell* shell = session->shell())
            shell->openLoginView(flag, message);
    };
    hooks.showInfoPopup = [session](const QString& title, const QString& message, const QString& button,
                                    std::function<void()> okHandler) {
        if (SessionShell* shell = session->shell())
            shell->showInfoPopup(title, message, button, std::move(okHandler));
    };
    hooks.currentScreenWillDisappear = [session] {
        if (SessionShell* shell = session->shell())
            shell->currentScreenWillDisappear();
    };
    hooks.sessionExpired = [session](const ErrorPtr& error) {
        if (SessionShell* shell = session->shell())
            shell->handleError(error);
    };
    channel.setHooks(std::move(hooks));
    m_channel = &channel;
    // Inserting replaces an earlier wiring's entry for the same channel; that wiring's remove()
    // then finds another owner and leaves these hooks alone.
    channelOwners().insert(&channel, this);
}

// Can be called again: after the first pass the channel pointer is null and the shared owner is no
// longer this wiring, so nothing is left to clear.
void SessionWiring::remove() {
    attachMessageManager(nullptr);
    if (m_channel && channelOwners().value(m_channel.data()) == this) {
        m_channel->setHooks({});
        channelOwners().remove(m_channel.data());
    }
    m_channel.clear();
    // The channel and the shared hooks can have different owners, so the channel is dealt with
    // before this test; the rest concerns the shared hooks alone.
    if (g_sharedOwner != this)
        return;
    g_sharedOwner = nullptr;
    SessionInfo::reset();
    NotationSettings::install(nullptr);
    Clock::setServerTimeOffsetProvider({});
    Clock::setServerContextProvider({}, {});
    // Only the four groups that lead to the session are emptied. Writing back a blank table would
    // also drop makeEventChannel.
    CoreHooks hooks = CoreServer::hooks();
    hooks.session = {};
    hooks.shell = {};
    hooks.accounts = {};
    hooks.avatarCache = {};
    CoreServer::setHooks(std::move(hooks));
}

void SessionWiring::attachMessageManager(QVMessageManager* manager) {
    SessionAccess* access = &m_session.access();
    // With sessions A and B and one manager M: A attaches M, then B does. When A is removed, M's
    // session is B's access object, the test fails and M stays with B.
    if (m_messageManager && m_messageManager->session() == access)
        m_messageManager->setSession(nullptr);
    m_messageManager = manager;
    if (manager)
        manager->setSession(access);
}

} // namespace qv
