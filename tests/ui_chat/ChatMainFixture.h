#pragma once

// The chat as the application assembles it: the local server with "alice" and "bob", alice's real
// session with the shared chat controller and her event channel, the window with the main screen
// and the chat screens registered, and a recording conversation under the conversation's screen
// name. bob is a second client of the same server. Header-only.

#include "LocalServerFixture.h"
#include "services/LocalChatRoutes.h"

#include "chat/QVChatController.h"
#include "events/EventManager.h"
#include "session/ChatroomDisplay.h"
#include "session/QVCache.h"
#include "session/QVCore.h"
#include "session/QVMessageManager.h"
#include "shell/QVTooltipManager.h"
#include "shell/QVXNotificationCenter.h"
#include "ui/chat/ChatScreens.h"
#include "ui/shell/ChatConversationSetup.h"
#include "ui/shell/QVXMainViewController.h"
#include "ui/shell/QVXMainWindowController.h"
#include "ui/shell/QVXPopupManager.h"
#include "ui/shell/ScreenFactory.h"
#include "ui/shell/WindowSessionShell.h"

#include <QMainWindow>
#include <QTemporaryDir>
#include <QtTest>

namespace qv::test {

// Stands for the conversation: writes down what the chat asks it to show and focuses the room, as
// the conversation does.
class RecordingConversation : public QVXViewController, public ChatroomDisplay {
public:
    static inline QStringList shown;
    // How often it was told it is on screen, which puts the typing into its input.
    static inline int appeared = 0;

    QString screenClass() const override { return QStringLiteral("QVXMultiChatViewController"); }
    void viewDidAppear() override { ++appeared; }
    void showChatroom(const ChatRoomPtr& room) override {
        shown << (room ? QStringLiteral("room:") + room->ID() : QStringLiteral("none"));
        QVChatController::shared().setFocusedChatroomID(room ? std::optional(room->ID()) : std::nullopt);
    }
    void showTemporaryChatroom(const QVPlayerLightPtr& player, const ChatRoomPtr& room) override {
        shown << QStringLiteral("temporary:%1:%2")
                     .arg(player ? player->playerID() : -1)
                     .arg(room ? room->ID() : QString());
        QVChatController::shared().setFocusedChatroomID(room ? std::optional(room->ID()) : std::nullopt);
    }
};

// What the conversation was last asked to show, or empty.
inline QString lastShown() {
    return RecordingConversation::shown.isEmpty() ? QString() : RecordingConversation::shown.last();
}

class ChatMainFixture {
public:
    static inline const QString kConversation = QStringLiteral("QVXMultiChatViewController");

    LocalServerFixture server;
    QMainWindow window;
    QTemporaryDir dir;
    std::unique_ptr<QVCache> cache;
    std::unique_ptr<CoreServer> client;
    WindowSessionShell shell;
    std::unique_ptr<LocalClient> bob;
    qint64 aliceID = -1;
    qint64 bobID = -1;

    // The server with both accounts, bob signed in; alice's rooms may still be shaped (rooms, seeds,
    // messages that wait for her).
    bool listen() {
        if (!server.start())
            return false;
        aliceID = server.account(QStringLiteral("alice"), QStringLiteral("secret12"))->playerID;
        bobID = server.account(QStringLiteral("bob"), QStringLiteral("secret34"))->playerID;
        bob = LocalServerFixture::clientOf(server.server());
        return LocalServerFixture::signIn(*bob, QStringLiteral("bob"), QStringLiteral("secret34"));
    }

    bool signIn(QSize size) {
        RecordingConversation::shown.clear();
        RecordingConversation::appeared = 0;
        QVXMainWindowController::resetShared();
        QVXNotificationCenter::resetShared();
        window.resize(size);
        QVXMainWindowController::wController().setWindow(&window);
        window.show();
        QVXMainViewController::registerScreens();
        ChatScreens::registerScreens();
        ScreenFactory::registerScreen<ChatConversationSetup>(
            kConversation, [](const ChatConversationSetup&) { return new RecordingConversation; });

        cache = std::make_unique<QVCache>(dir.path(), 7);
        client = makeTestClient(server.server());
        QVCore::Parts parts;
        parts.coreServer = client.get();
        parts.shell = &shell;
        parts.cache = cache.get();
        parts.chat = &QVChatController::shared();
        QVCore::installShared(std::make_unique<QVCore>(parts));
        client->setTargetServer(client->server());

        auto answer = std::make_shared<std::optional<bool>>();
        QVCore::sharedCore().connect(QStringLiteral("alice"), QStringLiteral("secret12"), false,
                                     [answer](bool success, const ErrorPtr&) { *answer = success; });
        if (!qv::test::waitFor([&] { return answer->has_value(); }, 5000) || !**answer)
            return false;
        // Prompt pushes for the road's messages.
        EventManager* channel = QVCore::sharedCore().eventManager();
        channel->setReopenDelays(0.01, 0.05);
        channel->setMinimumPollingInterval(0.01);
        channel->setPollingIntervalsWithSlow(0.05, 0.05, 0.05);
        if (!qv::test::waitFor([&] { return channel->isOpen() || channel->isPollingRunning(); }, 5000))
            return false;
        if (channel->isPollingRunning())
            channel->setPollingFrequency(EventManager::PollingFrequency::fast);
        // No first-use bubble dims the screens.
        for (const QString& key : QVTooltipManager::allTooltipKeys())
            QVTooltipManager::sharedInstance().hasShownWithTooltip(key);
        QVXMainWindowController::wController().showMain();
        return true;
    }

    ~ChatMainFixture() {
        if (bob)
            bob->events->stop();
        bob.reset();
        QVXPopupManager::resetShared();
        QVXMainWindowController::resetShared();
        QVXNotificationCenter::resetShared();
        QVCore::resetShared();
        QVMessageManager::resetShared();
        QVChatController::resetShared();
        client.reset();
        CoreServer::setHooks({});
        ScreenFactory::unregisterScreen(kConversation);
    }

    local::LocalChatRoutes& chatRoutes() { return server.local.chat(); }
    static QVChatController& chat() { return QVChatController::shared(); }
    static QVXMainViewController* main() {
        return qobject_cast<QVXMainViewController*>(
            QVXMainWindowController::wController().mainViewController());
    }
    static QString contentClass() {
        QVXMainViewController* m = main();
        return m ? m->currentContentClass() : QString();
    }
    template <typename T> static T* content() {
        QVXMainViewController* m = main();
        return m ? qobject_cast<T*>(m->getCurrentViewController()) : nullptr;
    }

    // One of bob's calls to the message service, waited for.
    QJsonObject bobCalls(const QString& endPoint, const QJsonObject& body) {
        const auto [answer, error] = LocalServerFixture::call(*bob, APIService::message, endPoint, body);
        return error ? QJsonObject() : answer.value_or(QJsonObject());
    }
};

} // namespace qv::test
