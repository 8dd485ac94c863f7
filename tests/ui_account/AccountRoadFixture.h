#pragma once

// The start-up road assembled as the application runs it: the local server with its seeded
// accounts, the real session and server client over loopback, the window controller on an
// offscreen window, the stored accounts on temporary user defaults and a keyring in memory.

#include "LocalServerFixture.h"
#include "LocalTestAccounts.h"
#include "TestGameServer.h"
#include "services/LocalAccountRoutes.h"

#include "accounts/AccountsManager.h"
#include "platform/MemorySecretStore.h"
#include "platform/UserDefaults.h"
#include "session/QVCache.h"
#include "session/QVCore.h"
#include "session/QVMessageManager.h"
#include "ui/account/AccountScreens.h"
#include "ui/account/ShellAccountsLink.h"
#include "ui/shell/QVXMainWindowController.h"
#include "ui/shell/QVXPopupBasic.h"
#include "ui/shell/QVXViewController.h"
#include "ui/shell/ScreenFactory.h"
#include "ui/shell/WindowSessionShell.h"

#include <QLabel>
#include <QMainWindow>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace qv::test {

class AccountRoadFixture {
public:
    LocalServerFixture local;
    MemorySecretStore secrets;
    // The keyring each launch uses: the one in memory unless a test sets another.
    SecretStore* keyring = &secrets;
    QTemporaryDir cacheDir;
    std::unique_ptr<QVCache> cache;
    std::unique_ptr<CoreServer> client;
    WindowSessionShell shell;
    std::unique_ptr<ShellAccountsLink> link;
    std::unique_ptr<QMainWindow> window;
    // The chat the session drives, when set before start; none leaves the session without one.
    SessionChat* chatPart = nullptr;

    bool start() {
        if (!local.start())
            return false;
        LocalTestAccounts::seed(local.state());
        cache = std::make_unique<QVCache>(cacheDir.path(), 7);
        // Unregistered: the main screen, the game table and the lessons home are placeholders.
        shell.setGameTableMaker([](const GameTableSetup&) {
            return ScreenFactory::create(QStringLiteral("GameViewControllerX"));
        });
        AccountScreens::registerScreens();
        launch();
        return true;
    }

    // What the application makes at each launch, on the same user defaults and keyring.
    void launch() {
        stop();
        AccountsManager::installShared(std::make_unique<AccountsManager>(UserDefaults::standard(), *keyring));
        client = makeTestClient(local.server());
        QVCore::Parts parts;
        parts.coreServer = client.get();
        parts.shell = &shell;
        parts.accounts = &AccountsManager::sharedInstance();
        parts.cache = cache.get();
        parts.chat = chatPart;
        QVCore::installShared(std::make_unique<QVCore>(parts));
        // The channel and the stored accounts learn the server from this.
        client->setTargetServer(client->server());
        window = std::make_unique<QMainWindow>();
        window->resize(1280, 800);
        window->setMinimumSize(800, 600);
        link = std::make_unique<ShellAccountsLink>(AccountsManager::sharedInstance());
        controller().setWindow(window.get());
        controller().setAccounts(link.get());
        window->show();
    }

    void stop() {
        QVXMainWindowController::resetShared();
        window.reset();
        QVCore::resetShared();
        QVMessageManager::resetShared();
        client.reset();
        CoreServer::setHooks({});
        AccountsManager::resetShared();
    }

    ~AccountRoadFixture() { stop(); }

    static QVXMainWindowController& controller() { return QVXMainWindowController::wController(); }
    static AccountsManager& accounts() { return AccountsManager::sharedInstance(); }
    QString host() { return local.server().host(); }
    static QString currentClass() {
        QVXViewController* current = controller().currentViewController();
        return current ? current->screenClass() : QString();
    }
    template <typename T> static T* current() {
        return qobject_cast<T*>(controller().currentViewController());
    }
    // The message of the popup shown, or nothing.
    static QString popupMessage() {
        auto* popup = qobject_cast<QVXPopupBasic*>(controller().currentPopup());
        return popup && popup->explLabel() ? popup->explLabel()->text() : QString();
    }
};

} // namespace qv::test
