#include "session/SessionWiring.h"

#include "events/EventManager.h"
#include "model/NotationSettings.h"
#include "model/SessionInfo.h"
#include "platform/Clock.h"
#include "records/ChatMessage.h"
#include "records/PlayerInfo.h"
#include "records/PlayerSettings.h"
#include "records/SessionHooks.h"
#include "records/TeamChampionshipData.h"
#include "server/CoreServer.h"
#include "session/CoreSessionAccess.h"
#include "session/QVCache.h"
#include "session/QVCore.h"
#include "session/QVMessageManager.h"
#include "session/SessionChat.h"
#include "session/SessionShell.h"
#include "session/StoredAccounts.h"

#include <QHash>

namespace qv {

namespace {

// Who installed the process-wide hooks last, and each channel's hooks. Main thread only.
const SessionWiring* g_sharedOwner = nullptr;

QHash<const EventManager*, const SessionWiring*>& channelOwners() {
    static QHash<const EventManager*, const SessionWiring*> owners;
    return owners;
}

// The notation texts follow the signed-in player's face set and trick display.
class PlayerNotationSettings : public NotationSettings {
public:
    explicit PlayerNotationSettings(QVCore* core)
        : m_core(core) {}
    QString cardGame() const override {
        const PlayerSettingsPtr settings = playerSettings();
        return settings && !settings->cardGame().isEmpty() ? settings->cardGame() : QStringLiteral("fr");
    }
    bool levFrenchDisplay() const override {
        const PlayerSettingsPtr settings = playerSettings();
        return settings && settings->levFrenchDisplay();
    }

private:
    PlayerSettingsPtr playerSettings() const {
        const PlayerInfoPtr player = m_core->player();
        return player ? player->settings() : nullptr;
    }
    QVCore* m_core;
};

} // namespace

SessionWiring::SessionWiring(QVCore& core)
    : m_core(core) {}

SessionWiring::~SessionWiring() {
    remove();
}

bool SessionWiring::ownsSharedHooks() const {
    return g_sharedOwner == this;
}

void SessionWiring::installServerHooks() {
    QVCore* core = &m_core;
    CoreHooks hooks = CoreServer::hooks();
    hooks.session.isReconnecting = [core] { return core->isReconnecting(); };
    hooks.session.contextInfo = [core] { return core->contextInfo(); };
    hooks.shell.openLoginView = [core](bool flag, const QString& message) {
        if (SessionShell* shell = core->shell())
            shell->openLoginView(flag, message);
    };
    hooks.accounts.setServerWithServer = [core](const QString& host) {
        if (StoredAccounts* accounts = core->accounts())
            accounts->setServerWithServer(host);
    };
    hooks.avatarCache = [core]() -> AvatarCache* { return &core->cache(); };
    hooks.makeEventChannel = &EventManager::make;
    CoreServer::setHooks(std::move(hooks));
    g_sharedOwner = this;
}

void SessionWiring::install() {
    installServerHooks();
    QVCore* core = &m_core;
    SessionHooks::install(core);
    SessionInfo::install({[core]() -> std::optional<qint64> {
                              if (!core->player())
                                  return std::nullopt;
                              return core->player()->playerID();
                          },
                          [core](qint64 count) {
                              const PlayerInfoPtr player = core->player();
                              if (!player || !player->stats())
                                  return false;
                              player->stats()->setNbDealPlayed(count);
                              return true;
                          }});
    NotationSettings::install(std::make_shared<PlayerNotationSettings>(core));
    Clock::setServerTimeOffsetProvider([core] {
        const ContextInfoPtr context = core->contextInfo();
        return context ? context->serverTimeOffset() : 0.0;
    });
    Clock::setServerContextProvider([core] { return bool(core->contextInfo()); },
                                    [core]() -> std::optional<QDateTime> {
                                        const ContextInfoPtr context = core->contextInfo();
                                        if (!context)
                                            return std::nullopt;
                                        return context->serverTime();
                                    });
    if (EventManager* channel = core->eventManager())
        installEventHooks(*channel);
}

void SessionWiring::installEventHooks(EventManager& channel) {
    QVCore* core = &m_core;
    EventHooks hooks = channel.hooks();
    // Chat core.
    hooks.chatMessageFromDictionary = [](const QJsonObject& dictionary) {
        const ChatMessagePtr message = ChatMessage::fromDictionary(dictionary);
        std::optional<QString> room;
        if (!message->chatroomID().isEmpty())
            room = message->chatroomID();
        return EventHooks::ChatMessage{QVariant::fromValue(message), room};
    };
    hooks.playerKickedFromChatroom = [core](const QString& chatroomID) {
        if (SessionChat* chat = core->chat())
            chat->playerKickedFromChatroomWithChatroomID(chatroomID);
    };
    // Session object.
    hooks.teamChatroomID = [core]() -> std::optional<QString> {
        if (const TeamChampionshipDataPtr team = core->teamData())
            return team->chatroomID();
        return std::nullopt;
    };
    hooks.addTeamChatMessage = [core] {
        if (const TeamChampionshipDataPtr team = core->teamData())
            team->setNbMessages(team->nbMessages() + 1);
    };
    hooks.getTeamSummary = [core](std::function<void()> done) {
        core->getTeamSummary([done](const TeamChampionshipDataPtr&, const ErrorPtr&) {
            if (done)
                done();
        });
    };
    hooks.setTournamentBadgesDirty = [core] { core->tournamentBadges().setDirty(true); };
    hooks.updateTournamentBadgesIfNeeded = [core] { core->updateTournamentBadgesIfNeeded(); };
    hooks.endSession = [core] { core->disconnect(); };
    // Window.
    hooks.closePopup = [core] {
        if (SessionShell* shell = core->shell())
            shell->closePopup();
    };
    hooks.openLoginView = [core](bool flag, const QString& message) {
        if (SessionShell* shell = core->shell())
            shell->openLoginView(flag, message);
    };
    hooks.showInfoPopup = [core](const QString& title, const QString& message, const QString& button,
                                 std::function<void()> okHandler) {
        if (SessionShell* shell = core->shell())
            shell->showInfoPopup(title, message, button, std::move(okHandler));
    };
    hooks.currentScreenWillDisappear = [core] {
        if (SessionShell* shell = core->shell())
            shell->currentScreenWillDisappear();
    };
    channel.setHooks(std::move(hooks));
    m_channel = &channel;
    channelOwners().insert(&channel, this);
}

void SessionWiring::remove() {
    attachMessageManager(nullptr);
    if (m_channel && channelOwners().value(m_channel.data()) == this) {
        m_channel->setHooks({});
        channelOwners().remove(m_channel.data());
    }
    m_channel.clear();
    if (g_sharedOwner != this)
        return;
    g_sharedOwner = nullptr;
    if (SessionHooks::current() == &m_core)
        SessionHooks::install(nullptr);
    SessionInfo::reset();
    NotationSettings::install(nullptr);
    Clock::setServerTimeOffsetProvider({});
    Clock::setServerContextProvider({}, {});
    CoreHooks hooks = CoreServer::hooks();
    hooks.session = {};
    hooks.shell = {};
    hooks.accounts = {};
    hooks.avatarCache = {};
    CoreServer::setHooks(std::move(hooks));
}

void SessionWiring::attachMessageManager(QVMessageManager* manager) {
    SessionAccess* access = &m_core.access();
    if (m_messageManager && m_messageManager->session() == access)
        m_messageManager->setSession(nullptr);
    m_messageManager = manager;
    if (manager)
        manager->setSession(access);
}

} // namespace qv
