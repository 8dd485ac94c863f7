/*
 * Checks the queue of pointer bubbles, the dimming with a hole that goes with a bubble, and the
 * popover frame that carries it. Most tests build a window fixture, wait for it to be active or
 * exposed, queue bubbles on real targets and start the shared popup manager, then compare global
 * rectangles. The manager is one shared object, so tests reset it once the fixture stands, and
 * `cleanup` resets it again after each row. `shownBubble` ties the parts together: it reads back
 * the object name that `bubble` gave, so an order of names shows how the queue advanced.
 */
#include "MainScreenFixture.h"
#include "Screenshot.h"

#include "platform/ActivityToken.h"
#include "platform/Localization.h"
#include "shell/QVTooltipManager.h"
#include "ui/kit/QVXHomeRoundButton.h"
#include "ui/kit/QVXRoundedButton.h"
#include "ui/kit/UIDefs.h"
#include "ui/shell/QVXBubbleBackgroundView.h"
#include "ui/shell/QVXBubbleViewController.h"
#include "ui/shell/QVXHomeViewController.h"

#include <QGraphicsObject>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

using namespace qv;
using namespace qv::test;

namespace {

// A seat marker of the test table: a 60 × 20 plate turned toward its seat.
class Marker : public QGraphicsObject {
public:
    // The rectangle is centred on the item's origin, so a rotation turns the plate about its
    // seat's point without moving it: at 90 degrees the 60 × 20 plate covers 20 × 60 around the
    // same centre.
    QRectF boundingRect() const override { return {-30, -10, 60, 20}; }
    void paint(QPainter* p, const QStyleOptionGraphicsItem*, QWidget*) override {
        p->fillRect(boundingRect(), Qt::darkGreen);
    }
};

// The name becomes the controller's object name, the one thing `shownBubble` reads back, so names
// must differ within a test. The message is a localization key, not the text itself.
QVXBubbleViewController* bubble(const QString& name, bool closeCompletion = false,
                                std::function<void()> handler = {},
                                const QString& message = QStringLiteral("tooltipChatButton")) {
    auto* b = new QVXBubbleViewController;
    b->setObjectName(name);
    b->setMessage(L(message));
    b->setCloseCompletion(closeCompletion);
    b->setHandler(std::move(handler));
    return b;
}

// An empty string stands for no bubble at all as well as for a frame without content, so comparing
// with `QString()` checks that none is up.
QString shownBubble() {
    PopoverFrame* frame = QVXPopupManager::sharedManager().bubble();
    return frame && frame->content() ? frame->content()->objectName() : QString();
}

// The window with the bubble's popover painted where it shows.
void saveWithPopover(QWidget* window, const QString& name) {
    // Without the variable nothing is painted or saved, so an ordinary run skips this work; no
    // check depends on it.
    if (qEnvironmentVariable("QV_SCREENSHOT_DIR").isEmpty())
        return;
    // `grab` renders the window and its child widgets. The popover is a window of its own, so it
    // is grabbed apart and painted on top.
    QPixmap shot = window->grab();
    if (PopoverFrame* frame = QVXPopupManager::sharedManager().bubble()) {
        QPainter p(&shot);
        // The frame's position is global, the pixmap starts at the window's content corner. With
        // that corner at (100, 50) and the frame at (340, 250), it is drawn at (240, 200).
        p.drawPixmap(frame->pos() - window->mapToGlobal(QPoint(0, 0)), frame->grab());
    }
    QLabel holder;
    holder.setPixmap(shot);
    // On a screen with pixel ratio 2 the pixmap of an 800 × 600 window holds 1600 × 1200 pixels;
    // the label takes the logical 800 × 600, so the picture is neither cropped nor padded.
    holder.resize(shot.deviceIndependentSize().toSize());
    saveScreenshot(&holder, name);
}

} // namespace

class TestBubbles : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Runs once, ahead of the tests: bubble and button sizes follow from the font, and the
    // geometry checks rest on them.
    void initTestCase() { UIDefs::installApplicationFont(); }
    void init() {
        UserDefaults::useTemporaryStore();
        Localization::shared().setLanguage(QStringLiteral("en"));
    }
    // Qt Test calls this after each row, also when a check failed and left the test early, so a
    // bubble still up does not reach the next row.
    void cleanup() { QVXPopupManager::resetShared(); }

    void homeBubblesInTurn_data() {
        QTest::addColumn<QSize>("size");
        QTest::newRow("minimum") << QSize(800, 600);
        QTest::newRow("usual") << QSize(1280, 800);
    }
    // Follows three bubbles through the queue, closing them in three ways: the OK button, a click
    // on the dimmed screen, and `closeBubble`. Just the first has a handler, so the run count must
    // stay at 1 from then on.
    void homeBubblesInTurn() {
        QFETCH(QSize, size);
        MainScreenFixture f(size);
        QVERIFY(QTest::qWaitForWindowActive(f.window.get()));
        // Showing home can bring up a tip of its own, which `firstTipPointsWhereTheModesShow`
        // counts on. The reset clears it, and the manager's reference is taken afterwards so that
        // it names the one in use.
        QVXPopupManager::resetShared();
        QVXHomeViewController* home = f.main->home();
        auto& popups = QVXPopupManager::sharedManager();
        int handlerRuns = 0;
        // The last number is the side asked for, numbered as in `besideNeverOver_data`: 1 is
        // below, 3 above. The button is the target, whose rectangle becomes the hole.
        popups.addBubble(bubble("chat", true, [&handlerRuns] { ++handlerRuns; }), home->chatBtn(), 1);
        popups.addBubble(bubble("notifs"), home->notifsBtn(), 1);
        popups.addBubble(bubble("friends"), home->friendsButton(), 3);
        popups.startBubbles();
        QCOMPARE(shownBubble(), QStringLiteral("chat"));
        QVERIFY(!f.controller().isResizable());
        // Qt can replay the press that closes a popup to the widget under it. This attribute turns
        // that off, so the closing press is not delivered a second time that way.
        QVERIFY(popups.bubble()->testAttribute(Qt::WA_NoMouseReplay));
        QVERIFY(popups.bubble()->windowFlags().testFlag(Qt::Popup));
        // The dimming covers the current screen and leaves the button visible.
        QVXBubbleBackgroundView* dimming = popups.bgBubble();
        QVERIFY(dimming);
        QCOMPARE(dimming->parentWidget(), f.controller().currentViewController());
        QCOMPARE(dimming->geometry(), f.main->rect());
        // The dimming fills the main screen from its corner, so the button mapped into that screen
        // is also the hole in the dimming's own coordinates.
        const QRect button(home->chatBtn()->mapTo(f.main, QPoint(0, 0)), home->chatBtn()->size());
        QCOMPARE(dimming->hole().value_or(QRect()), button);
        // Below the button when there is room, else above it; inside the window.
        const QRect chat(home->chatBtn()->mapToGlobal(QPoint(0, 0)), home->chatBtn()->size());
        // The popover's geometry is global, hence the button's global rectangle. `QRect::bottom()`
        // is the last row inside, so a strict comparison means that they share no row.
        const QRect shown = popups.bubble()->geometry();
        QVERIFY(shown.top() > chat.bottom() || shown.bottom() < chat.top());
        QVERIFY(f.window->frameGeometry().contains(shown));
        QTest::qWait(20);
        saveWithPopover(f.window.get(),
                        QStringLiteral("bubble_home_%1x%2").arg(size.width()).arg(size.height()));

        // OK: the handler runs once the close is reported, then the next bubble comes.
        auto* first = qobject_cast<QVXBubbleViewController*>(popups.bubble()->content());
        QTest::mouseClick(first->okButton(), Qt::LeftButton);
        // Straight after the click the handler must not have run yet: the close is reported later,
        // from the event loop, and the wait below gives it time.
        QCOMPARE(handlerRuns, 0);
        QTRY_COMPARE_WITH_TIMEOUT(shownBubble(), QStringLiteral("notifs"), 2000);
        QCOMPARE(handlerRuns, 1);
        // The block on resizing spans the whole queue; it does not lift between one bubble and the
        // next.
        QVERIFY(!f.controller().isResizable());

        // One click on the dimmed screen, away from any control, as the window gets it: the bubble
        // closes and exactly the next one comes.
        const QPoint dimmed = home->mapTo(f.window.get(), QPoint(home->width() / 2, home->height() - 3));
        QVERIFY(!QRect(home->notifsBtn()->mapTo(f.window.get(), QPoint(0, 0)), home->notifsBtn()->size())
                     .contains(dimmed));
        // Sent to the native window, so it passes through Qt's popup handling. A click sent
        // straight to a widget would go round it and prove nothing about closing.
        QTest::mouseClick(f.window->windowHandle(), Qt::LeftButton, {}, dimmed);
        QTRY_COMPARE_WITH_TIMEOUT(shownBubble(), QStringLiteral("friends"), 2000);
        // Time for a second, unwanted step: if the same click closed two bubbles, "friends" would
        // be gone after this wait.
        QTest::qWait(50);
        QCOMPARE(shownBubble(), QStringLiteral("friends"));
        // The bubble on show still counts: of three queued, two are done and the last is up, which
        // gives 1.
        QCOMPARE(popups.bubbleCount(), 1);

        // The factory's other popover coming and going changes nothing.
        popups.showPopover(new QVXViewController, home->liveBtn(), false);
        popups.closePopover();
        QTest::qWait(20);
        QCOMPARE(popups.bubbleCount(), 1);

        QVERIFY(popups.bubble()->isVisible());
        popups.closeBubble();
        // Resizing comes back only with the queue at its end. The bubble and its dimming must be
        // gone by then, so the next two checks do not wait.
        QTRY_VERIFY_WITH_TIMEOUT(f.controller().isResizable(), 2000);
        QVERIFY(!popups.bubble());
        QVERIFY(!popups.bgBubble());
        QCOMPARE(handlerRuns, 1);
    }

    // A maximized or full-screen window keeps its state through a loading overlay and the home
    // tips: no fixed size is set while it is maximized (a window manager drops the maximized state of
    // a window whose size is fixed); restored to its normal size meanwhile, the user cannot resize it.
    void maximizedWindowStaysMaximized_data() {
        QTest::addColumn<Qt::WindowState>("state");
        QTest::newRow("maximized") << Qt::WindowMaximized;
        QTest::newRow("full screen") << Qt::WindowFullScreen;
    }
    // Runs through both reasons for blocking the resizing, a held activity and a bubble, and
    // checks after each step that the window's state and size limits are untouched.
    void maximizedWindowStaysMaximized() {
        QFETCH(Qt::WindowState, state);
        MainScreenFixture f({1280, 800});
        QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
        QVXPopupManager::resetShared();
        f.window->setWindowState(state);
        // The change of state goes through the window system and may arrive later, so it is waited
        // for before anything is measured.
        QTRY_VERIFY(f.window->windowState() & state);
        const QSize unlimited(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        // The state is tested as a bit, since `windowState` may carry others such as the active
        // one. A fixed size would show as equal minimum and maximum; here the maximum must still
        // be Qt's no-limit value.
        const auto keptState = [&f, state, unlimited] {
            return (f.window->windowState() & state) && !f.controller().hasFixedSize() &&
                   f.window->maximumSize() == unlimited && f.window->minimumSize() != f.window->maximumSize();
        };
        // The controller counts as not resizable while the token is held, yet no fixed size may be
        // set to get there. Releasing it must leave the state alone too.
        ActivityToken busy = f.controller().holdActivity();
        QVERIFY(!f.controller().isResizable());
        QVERIFY(keptState());
        busy.release();
        QVERIFY(keptState());

        QVXHomeViewController* home = f.main->home();
        auto& popups = QVXPopupManager::sharedManager();
        popups.addBubble(bubble("chat"), home->chatBtn(), 1);
        popups.addBubble(bubble("notifs"), home->notifsBtn(), 1);
        popups.startBubbles();
        QCOMPARE(shownBubble(), QStringLiteral("chat"));
        QVERIFY(!f.controller().isResizable());
        QVERIFY(keptState());

        // Back to its normal size with a tip still up: the user's resizing is blocked; maximized
        // again, the block gives way to the state.
        f.window->setWindowState(Qt::WindowNoState);
        // With the tip up and the window at its normal size, the block takes the form of a fixed
        // size, minimum equal to maximum. It comes with the state change, hence the wait.
        QTRY_VERIFY(f.controller().hasFixedSize());
        QCOMPARE(f.window->minimumSize(), f.window->maximumSize());
        f.window->setWindowState(state);
        QTRY_VERIFY(keptState());

        // Passing from one tip to the next while maximized must not set a fixed size either, nor
        // may the end of the queue.
        popups.closeBubble();
        QTRY_COMPARE_WITH_TIMEOUT(shownBubble(), QStringLiteral("notifs"), 2000);
        QVERIFY(keptState());
        popups.closeBubble();
        QTRY_VERIFY_WITH_TIMEOUT(f.controller().isResizable(), 2000);
        QVERIFY(keptState());
    }

    // A home tip leaves the buttons it explains in sight, and a click on its button or on another
    // control, as the window gets it, both closes the tip and does what the button does.
    void homeTipLetsItsButtonBeClicked_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("elsewhere");
        QTest::newRow("three modes, 800x600")
            << QVTooltipManager::kTooltip3Buttons << QSize(800, 600) << false;
        QTest::newRow("three modes, 1280x800")
            << QVTooltipManager::kTooltip3Buttons << QSize(1280, 800) << false;
        QTest::newRow("chat, 800x600") << QVTooltipManager::kTooltipChat << QSize(800, 600) << false;
        QTest::newRow("live, 1280x800") << QVTooltipManager::kTooltipLive << QSize(1280, 800) << false;
        QTest::newRow("chat, a mode clicked") << QVTooltipManager::kTooltipChat << QSize(1280, 800) << true;
        QTest::newRow("three modes, live clicked")
            << QVTooltipManager::kTooltip3Buttons << QSize(800, 600) << true;
    }
    // Brings home to the point where exactly the tip `key` is due, lets home show it, then clicks
    // through the window and counts what the button receives.
    void homeTipLetsItsButtonBeClicked() {
        QFETCH(QString, key);
        QFETCH(QSize, size);
        QFETCH(bool, elsewhere);
        MainScreenFixture f(size);
        QVERIFY(QTest::qWaitForWindowActive(f.window.get()));
        QVXPopupManager::resetShared();
        QVXHomeViewController* home = f.main->home();
        // The order in which home offers its tips. A tip's index is also the number of earlier
        // displays it needs: chat, at index 1, comes with the second display.
        const QStringList order{QVTooltipManager::kTooltip3Buttons, QVTooltipManager::kTooltipChat,
                                QVTooltipManager::kTooltipNotif, QVTooltipManager::kTooltipFriends,
                                QVTooltipManager::kTooltipLive};
        QVTooltipManager& tooltips = QVTooltipManager::sharedInstance();
        tooltips.reset();
        // The call records a tip as shown, whatever its name suggests; the result is not used.
        // With the earlier tips recorded, `key` is the first one left.
        for (const QString& other : order.mid(0, order.indexOf(key)))
            tooltips.hasShownWithTooltip(other);
        // For live, at index 4, the counter is raised to 4 and the appearance below is the fifth.
        // For the three modes, at index 0, the loop does nothing.
        while (tooltips.homeDisplayNumber() < order.indexOf(key))
            tooltips.incrementHomeDisplay();
        int clicks = 0;
        QList<QWidget*> explained;
        QWidget* target = nullptr;
        if (key == QVTooltipManager::kTooltip3Buttons) {
            // One tip explains three buttons, so all three get the counting handler and must stay
            // uncovered. The click goes to the training button.
            for (QVXRoundedButton* mode : {home->tournamentsBtn(), home->trainingBtn(), home->duelsBtn()}) {
                mode->setClickHandler([&clicks](QVXRoundedButton*) { ++clicks; });
                explained << mode;
            }
            target = home->trainingBtn();
        } else {
            QVXHomeRoundButton* round =
                key == QVTooltipManager::kTooltipChat ? home->chatBtn() : home->liveBtn();
            round->setHandler([&clicks] { ++clicks; });
            explained << round;
            target = round;
        }
        // The tip comes out of home's appearance calls, so handlers and counters have to be in
        // place before them.
        home->viewWillAppear();
        home->viewDidAppear();
        // Home's own tips carry their key as object name, so `shownBubble` works for them as it
        // does for the test's bubbles.
        QCOMPARE(shownBubble(), key);
        const QRect shown = QVXPopupManager::sharedManager().bubble()->geometry();
        for (QWidget* button : std::as_const(explained))
            QVERIFY2(!shown.intersects(QRect(button->mapToGlobal(QPoint(0, 0)), button->size())),
                     qPrintable(button->objectName()));
        saveWithPopover(f.window.get(),
                        QStringLiteral("bubble_tip_%1_%2x%3").arg(key).arg(size.width()).arg(size.height()));

        if (elsewhere) {
            // The other control has to lie outside the explained buttons: live for the three
            // modes, tournaments for chat. It replaces `target` and gets its own counting handler.
            if (key == QVTooltipManager::kTooltip3Buttons) {
                target = home->liveBtn();
                home->liveBtn()->setHandler([&clicks] { ++clicks; });
            } else {
                target = home->tournamentsBtn();
                home->tournamentsBtn()->setClickHandler([&clicks](QVXRoundedButton*) { ++clicks; });
            }
        }
        const QPoint at = target->mapTo(f.window.get(), target->rect().center());
        // Exactly one click must arrive. Zero would mean that the popup swallowed the press, two
        // that it was delivered both by the popup and by the window.
        QTest::mousePress(f.window->windowHandle(), Qt::LeftButton, {}, at);
        QTest::mouseRelease(f.window->windowHandle(), Qt::LeftButton, {}, at);
        QCOMPARE(clicks, 1);
        QTRY_VERIFY_WITH_TIMEOUT(!QVXPopupManager::sharedManager().bubble(), 2000);
        QTRY_VERIFY_WITH_TIMEOUT(!QVXPopupManager::sharedManager().bgBubble(), 2000);
    }

    // The first tip comes as home first appears, its layout still to be done: the tip and its
    // spotlight are where the three modes show, and the tip covers none of them.
    void firstTipPointsWhereTheModesShow_data() {
        QTest::addColumn<QSize>("size");
        QTest::newRow("800x600") << QSize(800, 600);
        QTest::newRow("1280x800") << QSize(1280, 800);
    }
    void firstTipPointsWhereTheModesShow() {
        QFETCH(QSize, size);
        // Cleared ahead of the fixture, because building it already makes home appear and show the
        // tip. Resetting the popup manager here, as other tests do, would remove the very tip to
        // be checked.
        QVTooltipManager::sharedInstance().reset();
        MainScreenFixture f(size);
        QCOMPARE(shownBubble(), QVTooltipManager::kTooltip3Buttons);
        QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
        QCoreApplication::processEvents();
        QVXHomeViewController* home = f.main->home();
        const QRect shown = QVXPopupManager::sharedManager().bubble()->geometry();
        // Starts as a null rectangle; uniting that with the first button gives the button itself,
        // so no corner at (0, 0) slips into the sum.
        QRect modes;
        for (QVXRoundedButton* mode : {home->tournamentsBtn(), home->trainingBtn(), home->duelsBtn()}) {
            const QRect button(mode->mapToGlobal(QPoint(0, 0)), mode->size());
            QVERIFY2(!shown.intersects(button), qPrintable(mode->objectName()));
            modes |= button;
        }
        // The hole is in the dimming's coordinates while the buttons were measured globally, so it
        // is moved to global before the two are compared. One hole has to hold all three modes.
        const QRect hole = QVXPopupManager::sharedManager().bgBubble()->hole().value_or(QRect());
        const QRect spotlight(QVXPopupManager::sharedManager().bgBubble()->mapToGlobal(hole.topLeft()),
                              hole.size());
        QVERIFY(spotlight.contains(modes));
        // A widget's mask is the part that exists on screen. The centre of the modes lying outside
        // it shows that the hole is really cut out, not merely recorded.
        const QRegion masked = QVXPopupManager::sharedManager().bgBubble()->mask();
        QVERIFY(!masked.contains(QVXPopupManager::sharedManager().bgBubble()->mapFromGlobal(modes.center())));
        saveWithPopover(f.window.get(),
                        QStringLiteral("bubble_first_tip_%1x%2").arg(size.width()).arg(size.height()));
    }

    // The button sits two levels deep, in a side bar right of a stretching area, so its place on
    // the screen differs from its place in its parent.
    void holeOfASideBarButton() {
        ShellFixture f;
        auto* screen = f.screen(QStringLiteral("table"));
        auto* row = new QHBoxLayout(screen);
        auto* felt = new QWidget(screen);
        auto* sideBar = new QWidget(screen);
        sideBar->setFixedWidth(220);
        auto* column = new QVBoxLayout(sideBar);
        column->setContentsMargins(12, 40, 12, 12);
        auto* button = new QPushButton(QStringLiteral("Settings"), sideBar);
        column->addWidget(button);
        column->addStretch();
        row->addWidget(felt, 1);
        row->addWidget(sideBar);
        f.controller().showViewController(screen);
        QVERIFY(QTest::qWaitForWindowActive(f.window.get()));
        auto& popups = QVXPopupManager::sharedManager();
        popups.addBubble(bubble("side"), button, 0);
        popups.startBubbles();
        // Taken once the window is active and the layout has run; earlier, the widgets would not
        // have their final places.
        const QRect expected(button->mapTo(screen, QPoint(0, 0)), button->size());
        QCOMPARE(popups.bgBubble()->hole().value_or(QRect()), expected);
        // In its own parent the button starts 12 pixels from the left. Lying right of the felt
        // shows that the expected hole counts from the screen's corner.
        QVERIFY(expected.left() > felt->width());
        // Left of the button.
        QVERIFY(popups.bubble()->geometry().right() < button->mapToGlobal(QPoint(0, 0)).x());
    }

    void holesOfTheSeatMarkers_data() {
        QTest::addColumn<int>("seat");
        QTest::addColumn<QSize>("size");
        QTest::newRow("bottom") << 0 << QSize(60, 20);
        QTest::newRow("left") << 1 << QSize(20, 60);
        QTest::newRow("top") << 2 << QSize(60, 20);
        QTest::newRow("right") << 3 << QSize(20, 60);
    }
    // The target is a graphics item instead of a widget: its rectangle passes through item
    // rotation, scene, view and screen, and the hole must come out at the right place and with the
    // turned size.
    void holesOfTheSeatMarkers() {
        QFETCH(int, seat);
        QFETCH(QSize, size);
        ShellFixture f;
        auto* screen = f.screen(QStringLiteral("GameViewControllerX"));
        screen->setScreenClass(QStringLiteral("GameViewControllerX"));
        auto* layout = new QVBoxLayout(screen);
        // Puts the view 30 to the right and 20 down, so a hole that left out the view's own offset
        // would be visibly wrong.
        layout->setContentsMargins(30, 20, 0, 0);
        QGraphicsScene scene(0, 0, 400, 400);
        auto* view = new QGraphicsView(&scene, screen);
        view->setFrameShape(QFrame::NoFrame);
        view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // Scene and view are both 400 × 400, with no frame or scroll bars, so one scene unit is
        // one pixel.
        view->setFixedSize(400, 400);
        layout->addWidget(view, 0, Qt::AlignLeft | Qt::AlignTop);
        const QPointF seats[4] = {{200, 370}, {30, 200}, {200, 30}, {370, 200}};
        auto* marker = new Marker;
        scene.addItem(marker);
        marker->setPos(seats[seat]);
        // Seat 1 is turned by 90 degrees, seat 3 by 270: both stand 20 wide and 60 high, as the
        // data rows expect.
        marker->setRotation(90 * seat);
        f.controller().showViewController(screen);
        QVERIFY(QTest::qWaitForWindowActive(f.window.get()));

        auto& popups = QVXPopupManager::sharedManager();
        // The fourth argument is the seat, which the dimming gives back as its position.
        popups.addBubble(bubble("seat"), marker, 1, seat);
        popups.startBubbles();
        QVXBubbleBackgroundView* dimming = popups.bgBubble();
        QVERIFY(dimming);
        QCOMPARE(dimming->position(), seat);
        const QRect hole = dimming->hole().value_or(QRect());
        QCOMPARE(hole.size(), size);
        const QPoint centre = view->mapTo(screen, view->mapFromScene(seats[seat]));
        // The centre is taken in floating point: a hole from 170, 60 wide, has its centre at 200,
        // where `QRect::center()` would give 199. What is left is mapping round-off, at most 1
        // pixel over both axes.
        const QPointF offset = QRectF(hole).center() - QPointF(centre);
        QVERIFY2(offset.manhattanLength() <= 1,
                 qPrintable(QStringLiteral("%1 %2").arg(offset.x()).arg(offset.y())));
        QVERIFY(popups.bubble());
    }

    // A target not on screen (outside any window, scrolled out of sight, under a screen opened over
    // it) has no bubble and no dimming: the next bubble comes at once.
    void targetOffScreenIsSkipped() {
        MainScreenFixture f;
        QVERIFY(QTest::qWaitForWindowActive(f.window.get()));
        QVXPopupManager::resetShared();
        auto& popups = QVXPopupManager::sharedManager();
        QWidget loose;
        QScrollArea area(f.window.get());
        // The area shows 100 pixels of a content 600 high, and the button lies at 500, so it is
        // out of sight.
        area.setGeometry(0, 0, 200, 100);
        auto* inner = new QWidget;
        inner->resize(200, 600);
        auto* below = new QPushButton(QStringLiteral("below"), inner);
        below->setGeometry(10, 500, 80, 30);
        area.setWidget(inner);
        area.show();
        QTest::qWait(20);
        // `isVisible` is true for a widget that is shown though scrolled away or covered, so it
        // cannot tell whether a target can be seen. `displayedRect` can, and returns no value
        // here.
        QVERIFY(below->isVisible());
        QVERIFY(!QVXBubbleBackgroundView::displayedRect(below));
        // A button under a screen opened over it.
        QPushButton covered(QStringLiteral("covered"), f.window.get());
        covered.setGeometry(300, 300, 80, 30);
        covered.show();
        QWidget over(f.window.get());
        // Reaches from 250 to 549 across and 250 to 449 down, so it covers the button, at 300 to
        // 379 and 300 to 329, completely.
        over.setGeometry(250, 250, 300, 200);
        over.show();
        over.raise();
        QTest::qWait(20);
        QVERIFY(covered.isVisible());
        QVERIFY(!QVXBubbleBackgroundView::displayedRect(&covered));
        popups.addBubble(bubble("loose"), &loose, 1);
        popups.addBubble(bubble("scrolled"), below, 1);
        popups.addBubble(bubble("covered"), &covered, 1);
        popups.addBubble(bubble("next"), f.main->home()->chatBtn(), 1);
        popups.startBubbles();
        // No wait here: the three unusable targets are passed over within `startBubbles` itself.
        QCOMPARE(shownBubble(), QStringLiteral("next"));
        QVERIFY(popups.bgBubble());
        QCOMPARE(
            popups.bgBubble()->hole().value_or(QRect()),
            QRect(f.main->home()->chatBtn()->mapTo(f.main, QPoint(0, 0)), f.main->home()->chatBtn()->size()));
    }

    // A bubble stands over the window's content, never over its menu bar: a target at the top of
    // the content has it below, though the menu bar would leave room above.
    void bubbleKeepsOffTheMenuBar() {
        MainScreenFixture f(QSize(800, 600));
        QMenuBar* bar = f.window->menuBar();
        bar->addMenu(QStringLiteral("Help"));
        // The tall menu bar leaves 200 pixels above the content, while the target is 10 below the
        // content's top. Side 3, above, would fit if the menu bar counted as room.
        bar->setFixedHeight(200);
        QVERIFY(QTest::qWaitForWindowActive(f.window.get()));
        QVXPopupManager::resetShared();
        QPushButton target(QStringLiteral("target"), f.main);
        target.setGeometry(300, 10, 80, 30);
        target.show();
        target.raise();
        QTRY_VERIFY(QVXBubbleBackgroundView::displayedRect(&target));
        auto& popups = QVXPopupManager::sharedManager();
        popups.addBubble(bubble("top"), &target, 3);
        popups.startBubbles();
        QCOMPARE(shownBubble(), QStringLiteral("top"));
        const QWidget* content = f.window->centralWidget();
        const QRect shown = popups.bubble()->geometry();
        QVERIFY(QRect(content->mapToGlobal(QPoint(0, 0)), content->size()).contains(shown));
        // Greater than y - 1 is the same as at least y: the bubble may begin on the first row
        // under the target.
        QVERIFY(shown.top() > target.mapToGlobal(QPoint(0, target.height())).y() - 1);
    }

    // A target that takes no clicks, as the marker the card table lays over its felt, is on screen
    // where it shows: the view under it is no cover, a screen raised over it is.
    void clickThroughTargetIsOnScreen() {
        MainScreenFixture f;
        QVERIFY(QTest::qWaitForWindowActive(f.window.get()));
        QVXPopupManager::resetShared();
        QGraphicsScene scene(0, 0, 400, 300);
        QGraphicsView view(&scene, f.window.get());
        view.setGeometry(100, 100, 400, 300);
        view.show();
        view.raise();
        auto* marker = new QWidget(view.viewport());
        // Qt's hit tests, such as `childAt`, pass over a widget with this attribute and find the
        // viewport behind it. Such an answer must not be taken for a cover.
        marker->setAttribute(Qt::WA_TransparentForMouseEvents);
        marker->setGeometry(150, 100, 60, 20);
        marker->show();
        QTRY_VERIFY(!marker->visibleRegion().isEmpty());
        const std::optional<QRect> shown = QVXBubbleBackgroundView::displayedRect(marker);
        QVERIFY(shown);
        // `displayedRect` answers in global coordinates, unlike the dimming's hole.
        QCOMPARE(*shown, QRect(marker->mapToGlobal(QPoint(0, 0)), marker->size()));
        auto& popups = QVXPopupManager::sharedManager();
        popups.addBubble(bubble("marker"), marker, 1);
        popups.startBubbles();
        QCOMPARE(shownBubble(), QStringLiteral("marker"));
        QVERIFY(!popups.bubble()->geometry().intersects(*shown));
        // The bubble is closed before the cover comes, so the last check concerns `displayedRect`
        // alone.
        popups.closeBubble();
        QTRY_VERIFY_WITH_TIMEOUT(!popups.bubble(), 2000);

        QWidget over(f.window.get());
        // Spans 700 × 500 from the corner, beyond the view at (100, 100) with its 400 × 300, so no
        // part of the marker stays in sight.
        over.setGeometry(0, 0, 700, 500);
        over.show();
        over.raise();
        QTRY_VERIFY(over.isVisible());
        QVERIFY(!QVXBubbleBackgroundView::displayedRect(marker));
    }

    // A popup over the window covers the bubble's target: the bubble goes, and so does the next
    // one whose target is covered too.
    void coveredTargetClosesItsBubble() {
        MainScreenFixture f;
        QVERIFY(QTest::qWaitForWindowActive(f.window.get()));
        QVXPopupManager::resetShared();
        auto& popups = QVXPopupManager::sharedManager();
        QVXHomeViewController* home = f.main->home();
        popups.addBubble(bubble("chat"), home->chatBtn(), 1);
        popups.addBubble(bubble("notifs"), home->notifsBtn(), 1);
        popups.startBubbles();
        QCOMPARE(shownBubble(), QStringLiteral("chat"));
        auto* cover = new QVXViewController;
        // At least as large as the window, so the popup covers both targets and the second bubble
        // has nowhere to go.
        cover->setMinimumSize(f.window->size());
        f.controller().showPopup(cover);
        QTRY_COMPARE_WITH_TIMEOUT(shownBubble(), QString(), 2000);
        // The count falling to 0 shows that "notifs" was dropped, not left waiting for its target
        // to come back.
        QTRY_COMPARE_WITH_TIMEOUT(popups.bubbleCount(), 0, 2000);
        QVERIFY(!popups.bgBubble());
    }

    // Beside its target, never over it, whatever room the window leaves: the side asked for, its
    // opposite, another, or the one with most room.
    void besideNeverOver_data() {
        QTest::addColumn<QRect>("target");
        QTest::addColumn<uint>("edge");
        QTest::addColumn<uint>("side");  // where the frame ends up: 0 left, 1 below, 2 right, 3 above
        QTest::addColumn<bool>("grows"); // its content grows once it shows, as an answer comes in
        const QRect middle(380, 280, 40, 40);
        QTest::newRow("below, room") << middle << 1U << 1U << false;
        QTest::newRow("below, at the bottom") << QRect(380, 560, 40, 30) << 1U << 3U << false;
        QTest::newRow("right, at the right edge") << QRect(760, 280, 30, 40) << 2U << 0U << false;
        QTest::newRow("below, a tall target") << QRect(40, 10, 40, 580) << 1U << 2U << false;
        QTest::newRow("above, a wide target") << QRect(10, 20, 780, 40) << 3U << 1U << false;
        // The growing rows are named after the side where the frame ends up. Asked for below, this
        // one stands above, where 560 pixels are free for the later height of 300.
        QTest::newRow("above, growing") << QRect(380, 560, 40, 30) << 1U << 3U << true;
        QTest::newRow("left, growing") << QRect(760, 280, 30, 40) << 2U << 0U << true;
    }
    // Works on a frame directly, without manager or window, so the bounds are exactly the ones
    // given here.
    void besideNeverOver() {
        QFETCH(QRect, target);
        QFETCH(uint, edge);
        QFETCH(uint, side);
        QFETCH(bool, grows);
        auto* content = new QVXViewController;
        content->setMinimumSize(160, 80);
        PopoverFrame frame(content);
        const QRect bounds(0, 0, 800, 600);
        frame.showBesideRect(target, bounds, edge);
        if (grows) {
            // A frame above its target that grew downwards would cover it. It has to be placed
            // again from the side it stands on, which the checks below then measure.
            content->setMinimumSize(500, 300);
            QTRY_VERIFY(frame.height() >= 300 && frame.width() >= 500);
        }
        const QRect shown = frame.geometry();
        QVERIFY2(!shown.intersects(target), qPrintable(QStringLiteral("%1,%2 %3x%4")
                                                           .arg(shown.x())
                                                           .arg(shown.y())
                                                           .arg(shown.width())
                                                           .arg(shown.height())));
        // Indexed with the numbers of the side column: left, below, right, above. The strict
        // comparisons leave no shared row or column.
        const bool onSide[4] = {shown.right() < target.left(), shown.top() > target.bottom(),
                                shown.left() > target.right(), shown.bottom() < target.top()};
        QVERIFY(onSide[side]);
        // Its arrow, from that side, touches the target.
        const std::optional<QPoint> tip = frame.arrowTip();
        // The tip must lie outside the target yet within 2 pixels of it, so it neither covers the
        // target nor hangs away from it.
        QVERIFY(tip && !target.contains(*tip) && target.adjusted(-2, -2, 2, 2).contains(*tip));
        frame.hide();
    }
};

QTEST_MAIN(TestBubbles)
#include "tst_bubbles.moc"
