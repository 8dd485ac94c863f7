#pragma once

// "alice" on the local server, the shared session on a client of it with stand-ins for the shell,
// and a main window for screens to show in. Header-only; only tests that link the window library
// include it.

#include "../session/SessionFixture.h"
#include "CallTestFixture.h"
#include "LocalServer.h"
#include "TestGameServer.h"

#include "records/PlayerInfo.h"
#include "session/QVMessageManager.h"
#include "ui/shell/QVXMainWindowController.h"

#include <QMainWindow>
#include <QtTest>

namespace qv::test {

// Shell: what the session shows through; the recording stand-in, or the window's own shell.
template <typename Shell> class LocalSessionFixtureFor {
public:
    std::unique_ptr<LocalServer> local;
    std::unique_ptr<QTemporaryDir> cacheDir;
    std::unique_ptr<QVCache> cache;
    std::unique_ptr<CoreServer> client;
    Shell shell;
    FakeAccounts accounts;
    FakeChat chat;
    // The chat the session is given in place of the stand-in, when set before installSession.
    SessionChat* chatPart = nullptr;
    // The server's data file, when set before installSession: a second session on the same file
    // finds what the first one left.
    QString dataPath;
    FakeNavigator navigator;
    std::unique_ptr<QMainWindow> window;
    LocalAccountStore::AccountPtr account;
    qint64 playerID = -1;

    static QVCore& core() { return QVCore::sharedCore(); }

    // The server listening with "alice" on it and the session installed, not signed in yet.
    bool installSession() {
        UserDefaults::useTemporaryStore();
        QVPrivileges::resetSharedForTesting();
        Localization::shared().setLanguage(QStringLiteral("en"));
        local = std::make_unique<LocalServer>();
        if (!local->listen() || (!dataPath.isEmpty() && !local->state().open(dataPath)))
            return false;
        account = local->state().accounts().createOrReset(QStringLiteral("alice"), QStringLiteral("secret"));
        cacheDir = std::make_unique<QTemporaryDir>();
        cache = std::make_unique<QVCache>(cacheDir->path(), 7);
        QVCore::Parts parts;
        parts.shell = &shell;
        parts.accounts = &accounts;
        parts.chat = chatPart ? chatPart : &chat;
        parts.navigator = &navigator;
        parts.cache = cache.get();
        client = makeTestClient(local->server());
        parts.coreServer = client.get();
        QVCore::installShared(std::make_unique<QVCore>(parts));
        client->setTargetServer(client->server());
        return true;
    }

    bool signIn(int timeoutMs) {
        auto outcome = std::make_shared<SignInOutcome>();
        core().connect(QStringLiteral("alice"), QStringLiteral("secret"), false, keep(outcome));
        [&] { QTRY_COMPARE_WITH_TIMEOUT(outcome->calls, 1, timeoutMs); }();
        if (outcome->success && core().player())
            playerID = core().player()->playerID();
        return outcome->success;
    }

    // The window at the application's minimum size.
    void openWindow() {
        window = std::make_unique<QMainWindow>();
        window->setMinimumSize(800, 600);
        QVXMainWindowController::wController().setWindow(window.get());
    }

    void stopSession() {
        QVXMainWindowController::resetShared();
        window.reset();
        QVCore::resetShared();
        QVMessageManager::resetShared();
        client.reset();
        CoreServer::setHooks({});
        cache.reset();
        local.reset();
    }
};

using LocalSessionFixture = LocalSessionFixtureFor<FakeShell>;

} // namespace qv::test
