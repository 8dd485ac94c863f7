#pragma once

// "alice" signed in on the local server through the real session and event channel, with a main
// window for the table to show in. Header-only.

#include "../session/SessionFixture.h"
#include "../ui_shell/DealResultStub.h"
#include "CallTestFixture.h"
#include "local/LocalServer.h"

#include "events/EventManager.h"
#include "session/QVMessageManager.h"
#include "ui/game/GameViewControllerX.h"
#include "ui/shell/QVXMainWindowController.h"

#include <QMainWindow>
#include <QtTest>

namespace qv::test {

class TableSessionFixture {
public:
    std::unique_ptr<LocalServer> local;
    std::unique_ptr<QTemporaryDir> cacheDir;
    std::unique_ptr<QVCache> cache;
    std::unique_ptr<CoreServer> client;
    FakeShell shell;
    FakeAccounts accounts;
    FakeChat chat;
    FakeNavigator navigator;
    std::unique_ptr<QMainWindow> window;

    static QVCore& core() { return QVCore::sharedCore(); }

    bool startSession() {
        UserDefaults::useTemporaryStore();
        QVPrivileges::resetSharedForTesting();
        Localization::shared().setLanguage(QStringLiteral("en"));
        local = std::make_unique<LocalServer>();
        if (!local->listen())
            return false;
        local->state().accounts().createOrReset(QStringLiteral("alice"), QStringLiteral("secret"));
        cacheDir = std::make_unique<QTemporaryDir>();
        cache = std::make_unique<QVCache>(cacheDir->path(), 7);
        QVCore::Parts parts;
        parts.shell = &shell;
        parts.accounts = &accounts;
        parts.chat = &chat;
        parts.navigator = &navigator;
        parts.cache = cache.get();
        client = makeTestClient(local->server());
        parts.coreServer = client.get();
        QVCore::installShared(std::make_unique<QVCore>(parts));
        client->setTargetServer(client->server());
        // Short channel intervals keep the table's events prompt.
        EventManager* events = core().eventManager();
        events->setMinimumPollingInterval(0.01);
        events->setReopenDelays(0.01, 0.05);
        events->setPollingIntervalsWithSlow(0.05, 0.05, 0.05);
        auto outcome = std::make_shared<SignInOutcome>();
        core().connect(QStringLiteral("alice"), QStringLiteral("secret"), false, keep(outcome));
        [&] { QTRY_COMPARE_WITH_TIMEOUT(outcome->calls, 1, 10000); }();
        return outcome->success;
    }

    // The window at the application's minimum size, the table's screen registered.
    void openWindow() {
        window = std::make_unique<QMainWindow>();
        window->setMinimumSize(800, 600);
        QVXMainWindowController::wController().setWindow(window.get());
        GameViewControllerX::registerScreen();
    }

    void stopSession() {
        DealResultStub::uninstall();
        QVXMainWindowController::resetShared();
        window.reset();
        QVCore::resetShared();
        QVMessageManager::resetShared();
        client.reset();
        CoreServer::setHooks({});
        local.reset();
    }
};

} // namespace qv::test
