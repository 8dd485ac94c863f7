/*
 * Drives the whole client against a local server in the same process, from sign-in to the main
 * screen. Each test builds its own fixture and keeps one order: listen, show the window, install
 * the session, sign in, then show the main screen. The window, the session core and the popup
 * manager are reached through shared instances, so a teardown object follows the session's
 * installation in both tests. Results that depend on the event loop are polled with a timeout, the
 * others are checked at once.
 */
#include "MainScreenFixture.h"
#include "MainSessionFixture.h"
#include "Screenshot.h"
#include "TestGameServer.h"
#include "services/ShellRoutes.h"

#include "events/EventManager.h"
#include "session/SessionNotifications.h"
#include "ui/kit/QVXBadgeView.h"
#include "ui/kit/QVXHomeRoundButton.h"
#include "ui/kit/QVXURLAvatarView.h"
#include "ui/kit/UIDefs.h"
#include "ui/shell/QVXHomeViewController.h"
#include "ui/shell/QVXMainMenuViewController.h"
#include "ui/shell/WindowSessionShell.h"

#include <QLabel>
#include <QListWidget>
#include <QScrollBar>

using namespace qv;
using namespace qv::test;

// The assembled road of the application: the local server, the session with its event channel,
// the window with the main screen.
class TestMainSession : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { UIDefs::installApplicationFont(); }

    // The test below runs once per row, and its QFETCH finds the value by the column name, so
    // "size" must match in both.
    void signInShowsHomeAndSignOutEndsTheSession_data() {
        QTest::addColumn<QSize>("size");
        QTest::newRow("minimum") << QSize(800, 600);
        QTest::newRow("usual") << QSize(1280, 800);
    }
    void signInShowsHomeAndSignOutEndsTheSession() {
        QFETCH(QSize, size);
        MainSessionFixture s;
        QVERIFY(s.listen());
        auto* routes = s.server.server().findChild<ShellRoutes*>();
        QVERIFY(routes);
        // Set before the session is installed, so home's first figures are already these: 1234 is
        // expected as "1,234 players online" and 3 on the chat badge.
        routes->setNbPlayerConnected(1234);
        routes->setNbNewMessage(3);

        s.showWindow(size);
        s.installSession();
        // Declared after the fixture, so it is destroyed first, while the window and server still
        // exist, even when a failed check returns early.
        SessionTeardown teardown;
        QVCore& core = QVCore::sharedCore();

        const std::optional<bool> signedIn = s.signIn();
        // An empty optional must be ruled out before the next line dereferences it.
        QVERIFY(signedIn);
        QVERIFY(*signedIn);
        QVERIFY(core.sessionID());

        QVXMainWindowController& wc = QVXMainWindowController::wController();
        wc.showMain();
        auto* main = qobject_cast<QVXMainViewController*>(wc.mainViewController());
        QVERIFY(main);
        QCOMPARE(wc.currentViewController(), main);
        QCOMPARE(main->currentContentClass(), QStringLiteral("QVXHomeViewController"));
        QVXHomeViewController* home = main->home();
        QCOMPARE(home->pseudoLabel()->text(), QStringLiteral("alice"));
        QCOMPARE(home->connectedPlayersBtn()->title(), QStringLiteral("1,234 players online"));
        QCOMPARE(home->chatBtn()->rightBadge()->number(), 3);
        QCOMPARE(main->mainMenu()->selectedRowIndex(), main->mainMenu()->rowOfType(1));
        EventManager* channel = core.eventManager();
        QVERIFY(channel);
        // Any one of the four states counts, since timing decides which is seen first. After
        // sign-out the same lambda must find none of them, so it still reads the channel then.
        const auto listening = [channel] {
            return channel->isOpen() || channel->isPollingRunning() || channel->isKeepAliveRunning() ||
                   channel->isReopenPending();
        };
        QTRY_VERIFY_WITH_TIMEOUT(listening(), 5000);
        QVXPopupManager::sharedManager().cleanBubbles();
        QVXPopupManager::sharedManager().closeBubble();
        QTest::qWait(50);
        saveScreenshot(&s.window, QStringLiteral("main_home_%1x%2").arg(size.width()).arg(size.height()));
        // The player's picture leads to the account panel, as the pseudo beside it does.
        QTest::mouseClick(home->avatar(), Qt::LeftButton);
        QTRY_COMPARE(main->currentContentClass(), QStringLiteral("QVXMyAccountViewController"));

        // Signing out ends the session before the sign-in road opens, and closes the question.
        main->disconnect();
        QVERIFY(MainScreenFixture::press(L(QStringLiteral("Yes"))));
        // Checked without polling: the popup, session, channel and timer must all be finished by
        // the time the press returns.
        QVERIFY(!wc.popupShown());
        QVERIFY(!core.sessionID());
        QVERIFY(!listening());
        QVERIFY(!core.isContextTimerRunning());
        QVERIFY(wc.currentViewController() != main);
        QCOMPARE(UserDefaults::standard().stringForKey(QStringLiteral("lastConnection")).value_or(QString()),
                 QStringLiteral("QUAVINDEL"));
    }

    // At the smallest window the menu scrolls; the updates the session posts while the player reads
    // it keep its place, and a click on the last row opens its screen at once.
    void scrolledMenuKeepsItsPlaceAndTakesTheFirstClick() {
        MainSessionFixture s;
        QVERIFY(s.listen());
        s.showWindow(QSize(800, 600));
        s.installSession();
        SessionTeardown teardown;
        const std::optional<bool> signedIn = s.signIn();
        QVERIFY(signedIn && *signedIn);
        QVXMainWindowController& wc = QVXMainWindowController::wController();
        wc.showMain();
        auto* main = qobject_cast<QVXMainViewController*>(wc.mainViewController());
        QVERIFY(main);
        QVXPopupManager::sharedManager().cleanBubbles();
        QVXPopupManager::sharedManager().closeBubble();
        QVXMainMenuViewController* menu = main->mainMenu();
        QListWidget* table = menu->menuTableView();
        QScrollBar* bar = table->verticalScrollBar();
        // Without a scroll range the bar would stay at 0, and the later comparisons of its
        // position would prove nothing.
        QTRY_VERIFY_WITH_TIMEOUT(table->isVisible() && bar->maximum() > 0, 5000);

        bar->setValue(bar->maximum());
        const int bottom = bar->value();
        const int contact = menu->rowOfType(10);
        // Kept only to compare addresses: a different widget in that row shows the menu was
        // refreshed. It is not dereferenced, as the refresh may delete it.
        const QWidget* before = menu->cellAt(contact);
        for (const QString& name : {kNotifContextInfoUpdated, kNotifFriendsListChanged})
            NotificationCenter::defaultCenter().post(name);
        QTRY_VERIFY_WITH_TIMEOUT(menu->cellAt(contact) != before, 5000);
        // Lets work queued by the refresh run, so a late jump of the scroll bar would be caught.
        QCoreApplication::processEvents();
        QCOMPARE(bar->value(), bottom);

        // Measured after the refresh and in viewport coordinates, which is why the click goes to
        // the viewport and not to the list.
        const QRect rect = table->visualItemRect(table->item(contact));
        QVERIFY(table->viewport()->rect().contains(rect.center()));
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, rect.center());
        QTRY_COMPARE_WITH_TIMEOUT(main->currentContentClass(), QStringLiteral("QVXContactUsViewController"),
                                  5000);
        QCOMPARE(menu->selectedRowIndex(), contact);
        QCOMPARE(bar->value(), bottom);
    }
};

QTEST_MAIN(TestMainSession)
#include "tst_mainsession.moc"
