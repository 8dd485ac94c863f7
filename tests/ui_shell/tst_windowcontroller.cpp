/*
 * Drives the main window controller through a real window and checks screens, popups, popovers,
 * the activity overlay and the login routes. Screens made by the fixture write their notices to a
 * shared log as "name:notice", and tests clear that log just before the step they measure. Objects
 * dropped by the controller may go through deferred deletion, so tests that check lifetimes hold a
 * QPointer and let those events run first. Data-driven tests pair a _data method, which lists the
 * cases, with a method of the same name that fetches one row.
 */
#include "Screenshot.h"
#include "ShellFixture.h"
#include "platform/UsageTracker.h"
#include "platform/UserDefaults.h"
#include "shell/URLManager.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/QVXActivityIndicator.h"
#include "ui/kit/QVXRoundedButton.h"
#include "ui/kit/UIDefs.h"
#include "ui/shell/ClickVeil.h"
#include "ui/shell/IntroSetup.h"
#include "ui/shell/PlaceholderScreen.h"
#include "ui/shell/QVAppDelegate.h"
#include "ui/shell/ReconnectSetup.h"
#include "ui/shell/ScreenFactory.h"
#include "ui/shell/WebPageSetup.h"
#include "ui/shell/WindowActivityOverlay.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

using namespace qv;
using namespace qv::test;

class TestWindowController : public QObject {
    Q_OBJECT

    std::unique_ptr<ShellFixture> f;
    QVXMainWindowController& c() { return ShellFixture::controller(); }

private Q_SLOTS:
    void initTestCase() {
        UserDefaults::useTemporaryStore();
        // The provider gives no host, so nothing here depends on a configured server; helpPopup
        // accordingly checks just the end of its address.
        URLManager::shared().setHostProvider([] { return std::optional<QString>(); });
        QVAppDelegate::setupAppearance();
    }
    // Qt Test calls init and cleanup around each test function and each data row, so no row sees
    // the log or window of the row before.
    void init() { f = std::make_unique<ShellFixture>(); }
    void cleanup() { f.reset(); }

    void showPreviousWalksTheStack() {
        auto* a = f->screen("A");
        c().showViewController(a, true);
        // A is the lone entry on the stack, so there is nothing to go back to and it stays
        // current.
        c().showPrevious();
        QCOMPARE(c().currentViewController(), a);
        auto* b = f->screen("B");
        auto* cc = f->screen("C");
        c().showViewController(b, true);
        c().showViewController(cc, true);
        f->log.clear();
        c().showPrevious();
        QCOMPARE(c().currentViewController(), b);
        // C leaves the stack as it is left: A, B, C becomes A, B. B is now both on screen and on
        // top of the stack.
        QCOMPARE(c().stack(), (QList<QVXViewController*>{a, b}));
        // The leaving screen gets both of its notices before the returning one gets its first.
        QCOMPARE(f->log, (QStringList{"C:willDisappear", "C:didDisappear", "B:willAppear", "B:didAppear"}));
        QVERIFY(c().hasPrevious());
        QVERIFY(b->isVisible());
    }

    void showingTheCurrentScreenDoesNothing() {
        auto* a = f->screen("A");
        c().showViewController(a, true);
        f->log.clear();
        c().showViewController(a, true);
        QVERIFY(f->log.isEmpty());
        QCOMPARE(c().stack().size(), 1);
        // A second show of the current screen neither sends notices, stacks it again nor runs its
        // initialisation again.
        QCOMPARE(a->initCount, 1);
    }

    void currentRemoveSendsOnlyWillDisappear() {
        auto* a = f->screen("A");
        c().showViewController(a, true);
        f->log.clear();
        auto* b = f->screen("B");
        c().showControllerWithCurrentRemove(b);
        // Unlike showPrevious, this road sends no didDisappear to the screen that goes.
        QCOMPARE(f->log, (QStringList{"A:willDisappear", "B:willAppear", "B:didAppear"}));
        // B is shown without being stacked, and A keeps its entry although it is no longer on
        // screen.
        QCOMPARE(c().stack(), QList<QVXViewController*>{a});
    }

    void screensNobodyHoldsAreDeleted() {
        // A QPointer turns null when its object is deleted, so the checks below can ask about a
        // screen that may be gone.
        QPointer<QVXViewController> loose = f->screen("loose");
        QPointer<QVXViewController> stacked = f->screen("stacked");
        c().showViewController(loose);
        c().showViewController(stacked, true);
        // This replaces both earlier screens: the loose one has no stack entry to hold it, the
        // stacked one is held until clearStack.
        c().showViewController(f->screen("next"));
        // Deletions put off with deleteLater wait for the event loop; sending them here carries
        // them out at once.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!loose);
        QVERIFY(stacked);
        c().clearStack();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!stacked);
    }

    void centredPopupSitsOverTheVeil() {
        auto* p = f->screen("P", {400, 250});
        c().showPopup(p);
        QVERIFY(c().popupShown());
        ClickVeil* veil = c().background();
        QVERIFY(veil && veil->isVisible());
        QCOMPARE(veil->geometry(), c().contentView()->rect());
        QCOMPARE(veil->color(), QVColors::textOnBackground());
        QCOMPARE(veil->opacity(), 0.75);
        QCOMPARE(p->geometry().center(), c().contentView()->rect().center());
        // White and a radius of 5 are what a popup gets when it has set no look of its own; the
        // red one further down keeps its colour and its radius of 8.
        QCOMPARE(p->layerColor(), QColor(Qt::white));
        QCOMPARE(p->cornerRadius(), 5.0);
        const QWidgetList order = c().contentView()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
        // Qt keeps child widgets in stacking order with the lowest first, so a smaller index means
        // the veil lies beneath the popup.
        QVERIFY(order.indexOf(veil) < order.indexOf(p));

        // Showing it again neither re-makes the veil nor stacks it twice.
        c().showPopup(p, true);
        QCOMPARE(c().background(), veil);
        // The first call did not ask for stacking, and asking for it while the popup is already on
        // screen adds no entry.
        QCOMPARE(c().countPopupStack(), 0);

        // A popup with its own look keeps it.
        auto* own = f->screen("own");
        own->setLayerColor(Qt::red);
        own->setCornerRadius(8);
        c().showPopup(own);
        QCOMPARE(own->layerColor(), QColor(Qt::red));
        QCOMPARE(own->cornerRadius(), 8.0);
        QVERIFY(!p->isVisible());

        f->window->resize(1000, 700);
        QCoreApplication::processEvents();
        // A popup is centred again when the window changes size, not just when it is first shown.
        QCOMPARE(own->geometry().center(), c().contentView()->rect().center());
    }

    void centredPopupScreenshot() {
        // Skipped unless the environment names a folder for the pictures, since this test compares
        // nothing.
        if (qEnvironmentVariableIsEmpty("QV_SCREENSHOT_DIR"))
            QSKIP("screenshots only");
        c().showMain();
        auto* p = f->screen("P", {420, 220});
        auto* layout = new QVBoxLayout(p);
        layout->setContentsMargins(28, 24, 28, 20);
        auto* title = new QLabel("Information", p);
        title->setFont(UIDefs::boldFontOfSize(20));
        auto* text = new QLabel("Your session has ended. Please sign in again to go on playing.", p);
        text->setWordWrap(true);
        text->setFont(UIDefs::fontOfSize(15));
        auto* ok = new QVXRoundedButton(p);
        ok->setColor(QVColors::green());
        ok->setTitleColor(Qt::white);
        ok->setText("Close");
        ok->setFont(UIDefs::buttonFontSmall());
        ok->setFixedSize(120, 36);
        layout->addWidget(title);
        layout->addWidget(text, 1);
        layout->addWidget(ok, 0, Qt::AlignRight);
        c().showPopup(p);
        QCoreApplication::processEvents();
        saveScreenshot(f->window.get(), "shell_centred_popup");
    }

    // Three screen classes are given 800 by 600 by showPopup. Another class is left at 300 by 200,
    // and so is the web class when it is centred on a given view, so the growth belongs to
    // showPopup and not to the class alone.
    void largePopups_data() {
        QTest::addColumn<QString>("screenClass");
        QTest::addColumn<bool>("onView");
        QTest::addColumn<QSize>("size");
        QTest::newRow("web") << "QVXWebViewController" << false << QSize(800, 600);
        QTest::newRow("modern web") << "QVXWKWebViewController" << false << QSize(800, 600);
        QTest::newRow("settings") << "QVXSettingsViewController" << false << QSize(800, 600);
        QTest::newRow("other") << "Other" << false << QSize(300, 200);
        QTest::newRow("web on a view") << "QVXWebViewController" << true << QSize(300, 200);
    }
    void largePopups() {
        QFETCH(QString, screenClass);
        QFETCH(bool, onView);
        QFETCH(QSize, size);
        auto* p = f->screen("P");
        // The class name has to be set before the popup is shown, because its size is chosen from
        // it.
        p->setScreenClass(screenClass);
        if (onView)
            c().showPopupCenteredOn(p, c().contentView());
        else
            c().showPopup(p);
        QCOMPARE(p->size(), size);
        QCOMPARE(p->geometry().center(), c().contentView()->rect().center());
    }

    // The third argument of showPopup asks for centring on the board of the current screen. The
    // same call is made twice, first without a board and then with one, so that the board alone
    // accounts for the different position.
    void boardCentring() {
        auto* table = f->screen("table");
        auto* layout = new QVBoxLayout(table);
        auto* felt = new QWidget(table);
        felt->setFixedSize(500, 300);
        layout->addWidget(felt, 0, Qt::AlignLeft | Qt::AlignTop);
        c().showViewController(table);
        QCoreApplication::processEvents();

        auto* p = f->screen("P", {100, 60});
        c().showPopup(p, false, true);
        const QPoint topLeft = p->pos();
        QCOMPARE(topLeft, QPoint(0, 0)); // no felt: no centring

        c().closePopup();
        table->setBoard(felt);
        auto* q = f->screen("Q", {100, 60});
        c().showPopup(q, false, true);
        // The felt's position is relative to its own screen and must be mapped to the content view
        // before it is compared with the popup. For a felt of 500 by 300 and a popup of 100 by 60,
        // the popup starts 200 right of and 120 below the felt's corner.
        const QRect feltRect(felt->mapTo(c().contentView(), QPoint(0, 0)), felt->size());
        QCOMPARE(q->geometry().center(), feltRect.center());
    }

    void popupStack() {
        auto* a = f->screen("A");
        auto* b = f->screen("B");
        auto* cc = f->screen("C");
        c().showPopup(a, true);
        c().showPopup(b, true);
        c().showPopup(cc, true);
        QCOMPARE(c().countPopupStack(), 3);
        QVERIFY(c().hasPreviousPopup());
        // An index outside 0 to 2 gives null here, on either side of the range, rather than the
        // nearest popup.
        QCOMPARE(c().getPopupAtIndex(-1), nullptr);
        QCOMPARE(c().getPopupAtIndex(0), a);
        QCOMPARE(c().getPopupAtIndex(2), cc);
        QCOMPARE(c().getPopupAtIndex(3), nullptr);

        f->log.clear();
        c().showFirstPopup();
        QCOMPARE(c().currentPopup(), a);
        QCOMPARE(c().countPopupStack(), 1);
        // Going from C straight to A drops B without a notice, since B was not on screen. C gets
        // willDisappear alone, whereas a real close, at the end of this test, sends both.
        QCOMPARE(f->log, (QStringList{"C:willDisappear", "A:willAppear", "A:didAppear"}));
        QCOMPARE(a->geometry().center(), c().contentView()->rect().center());

        // The oldest is on screen: the stack empties and the popup stays.
        c().showFirstPopup();
        QCOMPARE(c().countPopupStack(), 0);
        QCOMPARE(c().currentPopup(), a);

        // Nothing stacked: the popup closes, with both notices.
        f->log.clear();
        c().showFirstPopup();
        QVERIFY(!c().popupShown());
        // The veil goes with the last popup; left behind, it would go on covering the screen.
        QVERIFY(!c().background());
        QCOMPARE(f->log, (QStringList{"A:willDisappear", "A:didDisappear"}));
    }

    void previousPopupCoversTheWindow() {
        auto* a = f->screen("A");
        auto* b = f->screen("B");
        c().showModalPopup(a, true);
        // A modal popup fills the content view by itself and therefore has no veil.
        QVERIFY(!c().background());
        c().showPopup(b, true);
        c().showPreviousPopup();
        QCOMPARE(c().currentPopup(), a);
        QCOMPARE(c().countPopupStack(), 1);
        // B was centred over a veil, yet going back to A restores A's own way of being shown: the
        // full content rectangle and no layer.
        QCOMPARE(a->geometry(), c().contentView()->rect());
        QVERIFY(!a->hasLayer());
        c().showPreviousPopup();
        // With one entry left there is no earlier popup, so A stays, as the last screen does in
        // showPrevious.
        QCOMPARE(c().currentPopup(), a);

        // Passing true empties the popup stack as well, here from one entry to none.
        c().closePopup(true);
        QCOMPARE(c().countPopupStack(), 0);
        QVERIFY(!c().popupShown());
    }

    void popover() {
        auto* button = new QPushButton("anchor", c().contentView());
        button->setGeometry(100, 100, 80, 30);
        button->show();
        auto* content = f->screen("pop", {120, 80});
        // Without an anchor nothing opens and the content gets no notice: the log further down
        // starts with the notices of the second call, which can still use the same content.
        c().showPopover(content, nullptr, true);
        QVERIFY(!c().popover());
        c().showPopover(content, button, true);
        QVERIFY(c().popover() && c().popover()->isVisible());
        QCOMPARE(f->log, (QStringList{"pop:willAppear", "pop:didAppear"}));
        const QRect anchor(button->mapToGlobal(QPoint(0, 0)), button->size());
        // QRect's right() is the last pixel inside, so one more is the first pixel outside. An
        // anchor 80 wide starting at x ends at x + 79, and the popover starts at x + 80. The third
        // argument chooses this side; false puts the popover below.
        QCOMPARE(c().popover()->geometry().left(), anchor.right() + 1);

        // A popup shown meanwhile leaves it open; a new popover replaces it.
        c().showPopup(f->screen("P"));
        QVERIFY(c().popover());
        f->log.clear();
        auto* second = f->screen("second");
        c().showPopover(second, button, false);
        // The old popover is told that it is going before the new one is announced, so just the
        // first two entries are compared.
        QCOMPARE(f->log.mid(0, 2), (QStringList{"pop:willDisappear", "pop:didDisappear"}));
        QCOMPARE(c().popover()->geometry().top(), anchor.bottom() + 1);
        c().closePopover();
        QVERIFY(!c().popover());
    }

    void minimisingSendsNoticesOnce() {
        auto* a = f->screen("A");
        c().showViewController(a);
        auto* p = f->screen("P");
        c().showPopup(p);
        f->log.clear();
        f->window->setWindowState(Qt::WindowMinimized);
        // The window is still minimised after this change of state, so it must not send the
        // notices a second time.
        f->window->setWindowState(Qt::WindowMinimized | Qt::WindowMaximized);
        // The screen is told first and the popup over it second, both when the window goes and
        // when it comes back.
        QCOMPARE(f->log,
                 (QStringList{"A:willDisappear", "A:didDisappear", "P:willDisappear", "P:didDisappear"}));
        f->log.clear();
        f->window->setWindowState(Qt::WindowNoState);
        QCOMPARE(f->log, (QStringList{"A:willAppear", "A:didAppear", "P:willAppear", "P:didAppear"}));
    }

    void activityOverlay() {
        QVAppDelegate delegate(f->window.get());
        auto* a = f->screen("A");
        auto* layout = new QVBoxLayout(a);
        auto* heading = new QLabel("Tournaments of the day", a);
        heading->setFont(UIDefs::boldFontOfSize(24));
        auto* button = new QPushButton("Play", a);
        button->setFixedSize(160, 36);
        layout->setContentsMargins(40, 40, 40, 40);
        layout->addWidget(heading, 0, Qt::AlignHCenter | Qt::AlignTop);
        layout->addStretch();
        layout->addWidget(button, 0, Qt::AlignHCenter);
        layout->addStretch();
        c().showViewController(a);
        QSignalSpy clicks(button, &QPushButton::clicked);

        ActivityToken busy = c().holdActivity();
        WindowActivityOverlay* overlay = c().activityWindow();
        QVERIFY(overlay && overlay->isVisible());
        // The overlay covers the whole window rectangle, not just the content view as the popup
        // veil does.
        QCOMPARE(overlay->geometry(), f->window->rect());
        QVERIFY(!c().isResizable());
        QVERIFY(!delegate.menuItem(10)->isEnabled());
        QVERIFY(!delegate.menuItem(14)->isVisible());
        // The item's own state and the answer of validateMenuItem have to agree; item 15 shows
        // that the overlay does not block the whole menu.
        QVERIFY(!delegate.validateMenuItem(delegate.menuItem(10)));
        QVERIFY(delegate.validateMenuItem(delegate.menuItem(15)));

        // Clicks go through the window's own hit testing, as a user's would.
        const QPoint under = button->mapTo(f->window.get(), button->rect().center());
        QTest::mouseClick(f->window->windowHandle(), Qt::LeftButton, {}, under);
        QWidget* hit = f->window->childAt(under);
        // The topmost widget at that point may be the overlay itself or a child of it, such as the
        // spinner.
        QVERIFY(hit == overlay || overlay->isAncestorOf(hit));
        QCOMPARE(clicks.size(), 0);

        ActivityToken again = c().holdActivity();
        // A second hold reuses the overlay that is already up instead of laying another over it.
        QCOMPARE(c().activityWindow(), overlay);

        // The overlay follows the window when it changes size all the same (full screen).
        c().disableWindowResizing(false);
        f->window->resize(900, 650);
        QCoreApplication::processEvents();
        QCOMPARE(overlay->geometry(), f->window->rect());
        QCOMPARE(overlay->spinner()->size(), QSize(90, 90));
        QCOMPARE(overlay->spinner()->geometry().center(), overlay->rect().center());
        saveScreenshot(f->window.get(), "shell_activity_overlay");

        busy.release();
        again.release();
        // Runs pending deletions so that no overlay widget is left to take the click that follows.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!c().activityWindow());
        QVERIFY(c().isResizable());
        QVERIFY(delegate.menuItem(10)->isEnabled());
        QVERIFY(delegate.menuItem(14)->isVisible());
        QTest::mouseClick(f->window->windowHandle(), Qt::LeftButton, {},
                          button->mapTo(f->window.get(), button->rect().center()));
        // The same point was clicked while the overlay was up, and that click did not count, so
        // the total is one.
        QCOMPARE(clicks.size(), 1);

        // Resizing off while it shows, back on afterwards with the window's own limits; releasing
        // twice is harmless.
        f->window->setMinimumSize(640, 480);
        busy = c().holdActivity();
        QVERIFY(!c().isResizable());
        // Resizing is turned off by making the smallest and largest size equal.
        QCOMPARE(f->window->minimumSize(), f->window->maximumSize());
        busy.release();
        busy.release();
        QVERIFY(c().isResizable());
        QCOMPARE(f->window->minimumSize(), QSize(640, 480));
        // QWIDGETSIZE_MAX is Qt's value for no upper limit, so the lock has left nothing behind.
        QCOMPARE(f->window->maximumSize(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
    }

    // Holds are counted: the overlay stays while any hold is on, and each token lets go once, by
    // release or by its last copy going.
    void activityHolds() {
        ActivityToken first = c().holdActivity();
        ActivityToken second = c().holdActivity();
        QVERIFY(c().activityWindow());
        first.release();
        first.release();
        // Two holds less one gives one: the second release of the same token is not counted
        // against the other holder.
        QCOMPARE(c().activityHolds(), 1);
        QVERIFY(c().activityWindow());
        { const ActivityToken copy = second; }
        // A copy shares the hold of its original, so the copy's end lets nothing go while second
        // is still alive.
        QCOMPARE(c().activityHolds(), 1);
        QVERIFY(c().activityWindow());
        {
            // The count goes from one to two here, back to one when second is released, and to
            // zero when scoped leaves the block without an explicit release.
            const ActivityToken scoped = c().holdActivity();
            second.release();
            QVERIFY(c().activityWindow());
        }
        QCOMPARE(c().activityHolds(), 0);
        QVERIFY(!c().activityWindow());
        QVERIFY(c().isResizable());
    }

    // The reconnect screen needs four things together: an account, no stored password, no flag and
    // a message. With the flag set, the sign-in screen opens whether or not there is an account;
    // without flag and account, the startup screen opens.
    void openLoginView_data() {
        QTest::addColumn<int>("accounts");
        QTest::addColumn<bool>("hasPassword");
        QTest::addColumn<bool>("flag");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("screen");
        QTest::addColumn<bool>("keepsMain");
        QTest::newRow("reconnect") << 1 << false << false << "Lost"
                                   << "QVXReconnectViewController" << true;
        QTest::newRow("password stored") << 1 << true << false << "Lost"
                                         << "QVXSignInViewController" << false;
        QTest::newRow("no message") << 1 << false << false << ""
                                    << "QVXSignInViewController" << false;
        QTest::newRow("flag with account") << 1 << false << true << "Lost"
                                           << "QVXSignInViewController" << false;
        QTest::newRow("no account") << 0 << false << false << "Lost"
                                    << "QVXStartupViewController" << false;
        QTest::newRow("no account, flag") << 0 << false << true << ""
                                          << "QVXSignInViewController" << false;
    }
    void openLoginView() {
        QFETCH(int, accounts);
        QFETCH(bool, hasPassword);
        QFETCH(bool, flag);
        QFETCH(QString, message);
        QFETCH(QString, screen);
        QFETCH(bool, keepsMain);
        FakeShellAccounts fake;
        fake.count = accounts;
        fake.hasPassword = hasPassword;
        c().setAccounts(&fake);
        QStringList popups;
        // Stands in for the real information popup and records title, message, button and whether
        // a handler was given, four strings for each popup.
        c().setInfoPopupPresenter(
            [&popups](const QString& t, const QString& m, const QString& b, std::function<void()> handler) {
                popups << t << m << b << (handler ? "handler" : "none");
            });
        UsageTracker::shared().clear();

        c().showMain();
        // Held by QPointer so that the end of the test can tell a main screen that was deleted
        // from one that was merely let go by the controller.
        QPointer<QVXViewController> main = c().mainViewController();
        QVERIFY(main);
        c().openLoginView(flag, message);
        QCOMPARE(c().currentViewController()->screenClass(), screen);
        QCOMPARE(c().mainViewController() != nullptr, keepsMain);
        QCOMPARE(c().screenIsLogin(), screen == "QVXSignInViewController");
        // The reconnect screen carries the message itself, through its setup, which is why no
        // popup is expected with it.
        if (screen == "QVXReconnectViewController")
            QCOMPARE(c().currentViewController()->screenSetup<ReconnectSetup>()->message, message);
        // A message is told in a popup just on the sign-in screen. In the "no account" row there
        // is a message too, but the startup screen opens without one.
        const bool infoPopup = screen == "QVXSignInViewController" && !message.isEmpty();
        const QStringList expected =
            infoPopup ? QStringList{"Information", message, "Close", "none"} : QStringList();
        QCOMPARE(popups, expected);
        const auto events = UsageTracker::shared().events();
        QCOMPARE(events.size(), 1);
        QCOMPARE(events.first().name, QStringLiteral("openLoginView"));
        // The attribute is left out altogether for an empty message, not recorded as an empty
        // text.
        QCOMPARE(events.first().attributes.contains("message"), !message.isEmpty());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(bool(main), keepsMain);
        // The controller was handed the address of a local object, so it is detached before that
        // object goes out of scope.
        c().setAccounts(nullptr);
    }

    // Follows the main screen's life: showMain empties the stack and makes the screen, a second
    // showMain after a game returns the same object, and showLaunch drops it.
    void mainScreenIsKeptAndStackEmptied() {
        c().openIntro(QStringLiteral("north"), std::nullopt);
        QVXViewController* intro = c().currentViewController();
        QCOMPARE(intro->screenClass(), QStringLiteral("QVXIntroViewController"));
        QCOMPARE(intro->screenSetup<IntroSetup>()->pseudo, std::optional<QString>(QStringLiteral("north")));
        // No password was passed, and the setup keeps it as absent rather than as an empty text.
        QVERIFY(!intro->screenSetup<IntroSetup>()->password);
        QCOMPARE(c().stack().size(), 1);
        c().showMain();
        QVXViewController* main = c().mainViewController();
        QCOMPARE(main->screenClass(), QStringLiteral("QVXMainViewController"));
        QCOMPARE(QVXMainWindowController::vController(), main);
        QVERIFY(c().stack().isEmpty());
        c().showViewController(f->screen("game"));
        c().showMain();
        QCOMPARE(c().mainViewController(), main);
        c().showLaunch();
        QVERIFY(!c().mainViewController());
        QCOMPARE(c().currentViewController()->screenClass(), QStringLiteral("QVXStartupViewController"));
    }

    // Popups with no button of their own to leave by let go by every usual road; a question
    // keeps the user until answered.
    void popupWaysOut_data() {
        QTest::addColumn<QString>("screenClass");
        QTest::addColumn<QString>("way");
        QTest::addColumn<bool>("closes");
        const QStringList ways{"escape", "ctrl+w", "click outside", "main window", "back"};
        for (const QString& way : ways)
            QTest::addRow("placeholder, %s", qPrintable(way)) << "QVXComingSoon" << way << true;
        // The fifth way, "back", is left out because it needs the Back button of a real
        // PlaceholderScreen, which the recorded screens used for these classes do not have.
        for (const QString& way : ways.mid(0, 4)) {
            QTest::addRow("settings, %s", qPrintable(way)) << "QVXSettingsViewController" << way << true;
            QTest::addRow("web page, %s", qPrintable(way)) << "QVXWebViewController" << way << true;
            QTest::addRow("notice, %s", qPrintable(way)) << "QVXPopupNotifViewController" << way << true;
        }
        for (const QString& way : {QStringLiteral("escape"), QStringLiteral("click outside")})
            QTest::addRow("question, %s", qPrintable(way)) << "QVXPopupBasic" << way << false;
    }
    void popupWaysOut() {
        QFETCH(QString, screenClass);
        QFETCH(QString, way);
        QFETCH(bool, closes);
        QVAppDelegate delegate(f->window.get());
        c().showViewController(f->screen("below"));
        QVXViewController* popup = nullptr;
        if (screenClass == QLatin1String("QVXComingSoon")) {
            popup = new PlaceholderScreen(screenClass);
        } else {
            auto* rec = f->screen("P");
            // A plain recorded screen is given the class name under test, so whether the popup
            // lets go is decided from that name and not from the C++ type.
            rec->setScreenClass(screenClass);
            popup = rec;
        }
        QPointer<QVXViewController> alive(popup);
        c().showPopup(popup);
        QCOMPARE(c().currentPopup(), popup);
        if (way == QLatin1String("escape")) {
            QTest::keyClick(popup, Qt::Key_Escape);
        } else if (way == QLatin1String("ctrl+w")) {
            QTest::keyClick(popup, Qt::Key_W, Qt::ControlModifier);
        } else if (way == QLatin1String("click outside")) {
            // A point near the corner of the content view, beside the centred popup, so that the
            // veil takes the click.
            QTest::mouseClick(f->window->windowHandle(), Qt::LeftButton, {},
                              c().contentView()->mapTo(f->window.get(), QPoint(5, 5)));
        } else if (way == QLatin1String("main window")) {
            delegate.menuItem(14)->trigger();
        } else {
            auto* placeholder = qobject_cast<PlaceholderScreen*>(popup);
            QVERIFY(placeholder && placeholder->backButton()->isVisible());
            QTest::mouseClick(placeholder->backButton(), Qt::LeftButton);
        }
        QCOMPARE(c().popupShown(), !closes);
        // The veil must share the popup's fate: gone when it closes, still visible when a question
        // stays.
        QCOMPARE(bool(c().background()) && c().background()->isVisible(), !closes);
        // Leaving a popup must not also take the user away from the screen below it.
        QCOMPARE(c().currentViewController()->objectName(), QStringLiteral("below"));
        if (closes)
            QTRY_VERIFY(!alive);
    }

    // The veil stops the pointer, and the keys do not reach under it either: Tab and Backtab go
    // round the popup's controls, from wherever the focus was when it came.
    void tabStaysInThePopup_data() {
        QTest::addColumn<bool>("backwards");
        QTest::addColumn<bool>("covering");
        QTest::newRow("tab, centred") << false << false;
        QTest::newRow("backtab, centred") << true << false;
        QTest::newRow("tab, covering") << false << true;
        QTest::newRow("backtab, covering") << true << true;
    }
    void tabStaysInThePopup() {
        QFETCH(bool, backwards);
        QFETCH(bool, covering);
        auto* below = f->screen("below");
        auto* quit = new QPushButton("Quit", below);
        quit->setGeometry(10, 10, 120, 40);
        new QPushButton("Withdraw", below);
        c().showViewController(below);
        // Qt has a focus widget just while one of its windows is active; without this wait
        // focusWidget() could be null below.
        QVERIFY(QTest::qWaitForWindowActive(f->window.get()));
        // The focus starts on a button that the popup will cover, which is the case where Tab
        // could go on underneath.
        quit->setFocus(Qt::OtherFocusReason);
        auto* popup = f->screen("P", {400, 250});
        auto* play = new QPushButton("Play", popup);
        auto* close = new QPushButton("Close", popup);
        play->move(20, 20);
        close->move(20, 80);
        if (covering)
            c().showModalPopup(popup);
        else
            c().showPopup(popup);
        QVERIFY(popup->isVisible());
        QList<QWidget*> reached;
        for (int i = 0; i < 5; ++i) {
            // Each key goes to the widget that holds the focus at that moment, as it would for a
            // user, so a focus that escaped would show in the list.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab,
                            backwards ? Qt::ShiftModifier : Qt::NoModifier);
            reached << QApplication::focusWidget();
        }
        // Five presses over two controls show the wrap more than once. Forwards the first stop is
        // play, backwards it is close, although the focus was on Quit before the popup came.
        const QList<QWidget*> expected = backwards ? QList<QWidget*>{close, play, close, play, close}
                                                   : QList<QWidget*>{play, close, play, close, play};
        QCOMPARE(reached, expected);
        // Once the popup went, Tab reaches the screen again.
        c().closePopup();
        QTest::keyClick(f->window.get(), Qt::Key_Tab);
        QVERIFY(below->isAncestorOf(QApplication::focusWidget()));
    }

    // A placeholder tells in words that its part is coming, never by a class name, and its Back
    // leads to the screen it was opened from.
    void placeholderLeadsBack() {
        auto* below = f->screen("below");
        // Stacked, so that Back has a screen to return to.
        c().showViewController(below, true);
        auto* placeholder = new PlaceholderScreen(QStringLiteral("QVXNotBuiltViewController"));
        c().showViewController(placeholder, true);
        QVERIFY(placeholder->titleLabel()->isVisible());
        QVERIFY(!placeholder->titleLabel()->text().contains("QVX"));
        QCOMPARE(placeholder->titleLabel()->font().pointSizeF(), UIDefs::lightFontOfSize(22).pointSizeF());
        saveScreenshot(f->window.get(), "shell_placeholder");
        QTest::mouseClick(placeholder->backButton(), Qt::LeftButton);
        QCOMPARE(c().currentViewController(), below);
    }

    // The first click after a popup or a sheet goes reaches the button under it.
    void clickAfterPopupCloses_data() {
        QTest::addColumn<bool>("sheet");
        QTest::newRow("popup") << false;
        QTest::newRow("sheet") << true;
    }
    void clickAfterPopupCloses() {
        QFETCH(bool, sheet);
        QVAppDelegate delegate(f->window.get());
        auto* below = f->screen("below");
        auto* button = new QPushButton("Close", below);
        button->setGeometry(10, 10, 120, 40);
        c().showViewController(below);
        QSignalSpy clicked(button, &QPushButton::clicked);
        if (sheet) {
            delegate.menuItem(22)->trigger();
            QMessageBox* box = nullptr;
            // The box appears some time after the menu item is triggered, so the search is
            // repeated until one is found and visible.
            QTRY_VERIFY((box = f->window->findChild<QMessageBox*>()) && box->isVisible());
            QVERIFY(delegate.backgroundView());
            box->accept();
        } else {
            c().showPopup(f->screen("P"));
            c().closePopup();
        }
        QTest::mouseClick(f->window->windowHandle(), Qt::LeftButton, {},
                          button->mapTo(f->window.get(), button->rect().center()));
        // Exactly one click arrives: a veil or sheet background that outlived its popup would have
        // swallowed it.
        QCOMPARE(clicked.size(), 1);
    }

    void helpPopup() {
        UsageTracker::shared().clear();
        // The argument ends up unchanged at the end of the page's address and is also the content
        // name that is tracked.
        c().openHelp("&q=live");
        QVXViewController* web = c().currentPopup();
        QVERIFY(web);
        QVERIFY(c().currentPopupIsWeb());
        // The help page takes the size that showPopup gives to web popups.
        QCOMPARE(web->size(), QSize(800, 600));
        QCOMPARE(web->titleString(), QStringLiteral("Help"));
        const auto* page = web->screenSetup<WebPageSetup>();
        QVERIFY(page);
        QVERIFY(page->showCloseBtn);
        QVERIFY(!page->shouldCache);
        QVERIFY(page->url.toString().endsWith("&q=live"));
        // An empty argument is tracked under the name "Global", and the call is counted although
        // the first help popup is still open.
        c().openHelp(QString());
        const auto events = UsageTracker::shared().events();
        QCOMPARE(events.size(), 2);
        QCOMPARE(events.at(0).attributes.value("contentName"), QVariant("&q=live"));
        QCOMPARE(events.at(1).attributes.value("contentName"), QVariant("Global"));
        QCOMPARE(events.at(1).attributes.value("language"), QVariant("en/"));
    }
};

QTEST_MAIN(TestWindowController)
#include "tst_windowcontroller.moc"
