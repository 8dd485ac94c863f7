/*
 * Runs a whole client in one process: a local server, a session core built on fake accounts, chat
 * and navigation, and a window driven by the shared controllers. start must come before the
 * accessors and screenshot, since they read what it sets up, and stop takes it down again. The
 * stubs come out of the shell's table maker and the ScreenFactory, so a test can use the app's own
 * navigation and then read from a stub what it was opened with.
 */
#pragma once

// A signed-in session on the local server with the window's main screen, the two mode screens
// registered, and stand-ins for the screens they open: the card table, the deal result and the
// archives.

#include "../session/SessionFixture.h"
#include "CallTestFixture.h"
#include "Screenshot.h"
#include "local/LocalDayTournamentRoutes.h"
#include "local/LocalServer.h"

#include "model/ConventionManager.h"
#include "session/QVMessageManager.h"
#include "ui/modes/QVXChallengeElitesViewController.h"
#include "ui/modes/QVXTimezoneViewController.h"
#include "ui/shell/DealResultScreen.h"
#include "ui/shell/QVXMainViewController.h"
#include "ui/shell/QVXMainWindowController.h"
#include "ui/shell/QVXPopupManager.h"
#include "ui/shell/ScreenFactory.h"
#include "ui/shell/WindowSessionShell.h"

#include <QMainWindow>
#include <QtTest>

namespace qv::test {

// Keeps its own copy of the setup, so a test can still check what was opened once the caller's
// setup is gone.
class TableStub : public QVXViewController {
public:
    explicit TableStub(const GameTableSetup& s)
        : setup(s) {}
    QString screenClass() const override { return QStringLiteral("GameViewControllerX"); }
    GameTableSetup setup;
};

// Records the deal, the category and the archive flag for a test to compare. The setters with
// empty bodies drop their value, so nothing can be checked through them.
class ResultStub : public QVXViewController, public DealResultScreen {
public:
    QString screenClass() const override { return kScreenClass; }
    void setDealID(const std::optional<QString>& id) override { dealID = id; }
    void setCategoryID(qint64 c) override { category = c; }
    void setAuthor(const AuthorCommentsPtr&) override {}
    void setIsClosedOrPlayed(bool) override {}
    void setIsFromArchive(bool v) override { fromArchive = v; }
    void setFromGame(bool) override {}
    void setPlayVoice(bool) override {}
    void setDontUpdateTraining(bool) override {}
    std::optional<QString> dealID;
    qint64 category = -1;
    // Empty until the setter is called, which tells "not set" apart from "set to false".
    std::optional<bool> fromArchive;
};

class ArchiveStub : public QVXViewController {
public:
    QString screenClass() const override { return QStringLiteral("QVXArchiveViewController"); }
};

class ModesScreenFixture {
public:
    std::unique_ptr<LocalServer> local;
    std::unique_ptr<CoreServer> client;
    QTemporaryDir cacheDir;
    // Declared after cacheDir, so it is destroyed before the directory is removed. stop leaves it
    // in place and the next start replaces it.
    std::unique_ptr<QVCache> cache;
    WindowSessionShell shell;
    FakeAccounts accounts;
    FakeChat chat;
    FakeNavigator navigator;
    std::unique_ptr<QMainWindow> window;

    static QVCore& core() { return QVCore::sharedCore(); }
    static QVXMainWindowController& wc() { return QVXMainWindowController::wController(); }
    // Needs the server, so it can be used only between start and stop.
    LocalModeStore& store() { return local->server().findChild<LocalDayTournamentRoutes*>()->store(); }
    QVXMainViewController* main() const {
        return qobject_cast<QVXMainViewController*>(wc().mainViewController());
    }
    QVXViewController* content() const { return main() ? main()->getCurrentViewController() : nullptr; }
    // A dynamic_cast because the stubs have no Q_OBJECT, which qobject_cast requires. Null when
    // there is no content or it is of another type.
    template <typename T> T* shown() const { return dynamic_cast<T*>(content()); }

    // False when the server can't listen, the sign-in fails or takes over five seconds, or the
    // main screen doesn't come up. What was built by then stays until stop.
    bool start(QSize size = {1280, 800}) {
        ConventionManager::setShared(std::make_unique<ConventionManager>(
            QStringLiteral("/nonexistent/bids.json"), QStringLiteral("/nonexistent/cards.json")));
        UserDefaults::useTemporaryStore();
        QVPrivileges::resetSharedForTesting();
        Localization::shared().setLanguage(QStringLiteral("en"));
        local = std::make_unique<LocalServer>();
        if (!local->listen())
            return false;
        // The account has to exist before connect below signs in with the same name and password.
        local->state().accounts().createOrReset(QStringLiteral("alice"), QStringLiteral("secret"));
        cache = std::make_unique<QVCache>(cacheDir.path(), 7);
        client = makeTestClient(local->server());
        QVCore::Parts parts;
        // The parts are raw pointers: the fixture keeps ownership, so they must outlive the core.
        parts.shell = &shell;
        parts.accounts = &accounts;
        parts.chat = &chat;
        parts.navigator = &navigator;
        parts.cache = cache.get();
        parts.coreServer = client.get();
        QVCore::installShared(std::make_unique<QVCore>(parts));
        client->setTargetServer(client->server());
        auto outcome = std::make_shared<SignInOutcome>();
        core().connect(QStringLiteral("alice"), QStringLiteral("secret"), false, keep(outcome));
        // Waits for exactly one answer; success is read only once that answer is in.
        if (!QTest::qWaitFor([&] { return outcome->calls == 1; }, 5000) || !outcome->success)
            return false;

        shell.setGameTableMaker([](const GameTableSetup& setup) { return new TableStub(setup); });
        QVXMainViewController::registerScreens();
        QVXTimezoneViewController::registerScreen();
        QVXChallengeElitesViewController::registerScreen();
        ScreenFactory::registerScreen(DealResultScreen::kScreenClass, [] { return new ResultStub; });
        ScreenFactory::registerScreen(QStringLiteral("QVXArchiveViewController"),
                                      [] { return new ArchiveStub; });
        window = std::make_unique<QMainWindow>();
        window->setMinimumSize(800, 600);
        window->resize(size);
        wc().setWindow(window.get());
        window->show();
        wc().showMain();
        return main() != nullptr;
    }

    // Goes from the users to what they use: popups and controllers before the window, the core
    // before the client it points to, and the client before its server.
    void stop() {
        QVXPopupManager::resetShared();
        QVXMainWindowController::resetShared();
        window.reset();
        QVCore::resetShared();
        QVMessageManager::resetShared();
        client.reset();
        local.reset();
        // The registry is shared by the whole process, so stubs left in it would turn up in a
        // later fixture.
        for (const QString& name :
             {DealResultScreen::kScreenClass, QStringLiteral("QVXArchiveViewController"),
              QVXTimezoneViewController::kScreenClass, QVXChallengeElitesViewController::kScreenClass})
            ScreenFactory::unregisterScreen(name);
    }

    void screenshot(const QString& name, QSize size) {
        // The home screen's first-use bubble would dim the shot.
        QVXPopupManager::sharedManager().cleanBubbles();
        QVXPopupManager::sharedManager().closeBubble();
        window->resize(size);
        QCoreApplication::processEvents();
        QTest::qWait(20);
        saveScreenshot(window.get(), name);
    }
};

} // namespace qv::test
