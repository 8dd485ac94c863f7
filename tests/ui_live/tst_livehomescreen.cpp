/*
 * Takes the live home from its first list of events to the viewer and back, inside a window with a
 * real session. The broadcast is set up first, the screen is then opened through the main view,
 * and the tests wait for the answer before they read rows. Outcomes are read from the table's cell
 * widgets, the server's log of requests and the window's count of activity holds. Screens are kept
 * in QPointer, since leaving one may delete it.
 */
#include "LocalServer.h"
#include "LocalSessionFixture.h"
#include "MainWindowAccess.h"
#include "Screenshot.h"
#include "ScreenshotSizes.h"
#include "engine/LocalBroadcast.h"
#include "services/LocalLiveRoutes.h"

#include "platform/UsageTracker.h"
#include "ui/kit/FlagViewX.h"
#include "ui/kit/QVXTintedSegmentButton.h"
#include "ui/live/LiveScreens.h"
#include "ui/live/QVXTVHomeMatchCell.h"
#include "ui/live/QVXTVHomeTableCell.h"
#include "ui/live/QVXTVHomeViewController.h"
#include "ui/shell/LiveViewerSetup.h"
#include "ui/shell/QVXHomeViewController.h"
#include "ui/shell/QVXMainViewController.h"
#include "ui/shell/QVXMainWindowController.h"
#include "ui/shell/QVXPopupBasic.h"
#include "ui/shell/QVXPopupManager.h"
#include "ui/shell/ScreenFactory.h"
#include "ui/shell/WindowSessionShell.h"

#include <QLabel>
#include <QTableWidget>

using namespace qv;
using namespace qv::test;

namespace {

// Null when another kind of screen is on top as well as when there is no main view, so comparing
// the result with a known pointer shows that a click led nowhere.
QVXTVHomeViewController* liveHome() {
    return mainView() ? qobject_cast<QVXTVHomeViewController*>(mainView()->getCurrentViewController())
                      : nullptr;
}

// Tells the kind of a row by the runtime class of its widget, namespace included. A row without a
// widget gives an empty string, so the comparison fails instead of crashing.
QString rowClass(QVXTVHomeViewController* home, int row) {
    const QWidget* cell = home->tableView()->cellWidget(row, 0);
    return cell ? QString::fromLatin1(cell->metaObject()->className()) : QString();
}

} // namespace

// The live home on a signed-in session against the local server's broadcast, with real widgets:
// from the main screen's live item through the segments, an archived event, a table and back.
class TestLiveHomeScreen : public QObject {
    Q_OBJECT

    std::unique_ptr<LocalSessionFixtureFor<WindowSessionShell>> f;

    void shot(const QString& name) {
        QVXPopupManager::sharedManager().cleanBubbles();
        QVXPopupManager::sharedManager().closeBubble();
        saveScreenshotsAtSizes(f->window.get(), name, 30);
    }

    // Counts what reached the server, not what the screen believes it sent; the cast gives
    // QCOMPARE an int to set beside a literal.
    int eventCalls() const {
        return int(f->local->server()
                       .requestsTo(QStringLiteral("live"), QStringLiteral("getLiveEventsAndMatches"))
                       .size());
    }

    static void clickRow(QVXTVHomeViewController* home, int row) {
        QTableWidget* table = home->tableView();
        // Scrolls first, since visualRect is in viewport coordinates and a row out of view would
        // put the click outside the viewport.
        table->scrollToItem(table->item(row, 0));
        const QRect rect = table->visualRect(table->model()->index(row, 0));
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, rect.center());
    }

private Q_SLOTS:
    // The session is signed in before the window opens, and the screens are registered before
    // showMain. The fixed size keeps the layout the same from test to test. The tests use
    // mainView() unchecked, so it is verified here.
    void init() {
        f = std::make_unique<LocalSessionFixtureFor<WindowSessionShell>>();
        QVERIFY(f->installSession());
        QVERIFY(f->signIn(5000));
        f->openWindow();
        QVXMainViewController::registerScreens();
        LiveScreens::registerScreens();
        f->window->resize(1280, 800);
        f->window->show();
        wc().showMain();
        QVERIFY(mainView());
    }
    // The screen registration and the popup manager are shared by the process and outlive the
    // fixture, so they are undone by hand. The fixture goes last, because stopSession still needs
    // it.
    void cleanup() {
        ScreenFactory::unregisterScreen(QVXTVHomeViewController::kScreenClass);
        QVXPopupManager::resetShared();
        f->stopSession();
        f.reset();
    }

    // One long path in which a step starts from the screen the step before it left, so the steps
    // cannot be reordered. The expected row counts rest on the sparse broadcast, which is set
    // before the screen asks for it.
    void wholeRoad() {
        f->local->live().broadcast().setSparseEvents(true);
        // The tracker is shared, so it is cleared before the screen opens; the count of 1 below
        // then belongs to this opening alone.
        UsageTracker::shared().clear();
        mainView()->showQVLive();
        QPointer<QVXTVHomeViewController> home = liveHome();
        QVERIFY(home);
        QTRY_VERIFY_WITH_TIMEOUT(home->data().hasData(), 5000);
        QCOMPARE(eventCalls(), 1);
        QCOMPARE(wc().activityHolds(), 0);
        QList<UsageTracker::Event> logged = UsageTracker::shared().events();
        logged.removeIf([](const UsageTracker::Event& e) { return e.name != QLatin1String("QV Live"); });
        QCOMPARE(logged.size(), 1);
        QCOMPARE(logged.first().attributes.value(QStringLiteral("screen")), QVariant(QStringLiteral("home")));
        QCOMPARE(home->currentSegment(), qint64(0));
        QVERIFY(!home->noResultLabel()->isVisible());
        // Two matches of the open event (three tables), the quiet event nothing, the pending match itself.
        QCOMPARE(home->tableView()->rowCount(), 6);
        QCOMPARE(rowClass(home, 0), QStringLiteral("qv::QVXTVHomeMatchCell"));
        QCOMPARE(rowClass(home, 1), QStringLiteral("qv::QVXTVHomeTableCell"));
        auto* pending = qobject_cast<QVXTVHomeMatchCell*>(home->tableView()->cellWidget(5, 0));
        QVERIFY(pending);
        QCOMPARE(pending->line1()->text(), QStringLiteral("Pending Open - Open Teams"));
        // Teams not known yet give an empty name and a flag of no width, so no gap is left for it.
        QCOMPARE(pending->team(0)->text(), QString());
        QCOMPARE(pending->flag(0)->width(), 0);
        // Row 0 was shown above to be a match cell, so this cast cannot give null.
        auto* open = qobject_cast<QVXTVHomeMatchCell*>(home->tableView()->cellWidget(0, 0));
        QCOMPARE(open->team(0)->text(), QStringLiteral("Harbour"));
        QVERIFY(home->tableView()->rowHeight(0) > QVXTVHomeViewController::kDefaultRowHeight);
        shot(QStringLiteral("livehome_ongoing"));

        // A match row of the ongoing list and any row of the coming list lead nowhere.
        clickRow(home, 0);
        QCOMPARE(liveHome(), home.data());
        QTest::mouseClick(home->segmentedControl()->buttonWithIndex(1), Qt::LeftButton);
        QCOMPARE(home->currentSegment(), qint64(1));
        // The slotted event, its match and two tables; the other event, its match and table.
        QCOMPARE(home->tableView()->rowCount(), 7);
        // The slotted event fills rows 0 to 3 and the other one starts at row 4, where it gets the
        // archive cell instead of the transmission cell.
        QCOMPARE(rowClass(home, 0), QStringLiteral("qv::QVXTVHomeUpcomingTransmissionCell"));
        QCOMPARE(rowClass(home, 1), QStringLiteral("qv::QVXTVHomeUpcomingMatchCell"));
        QCOMPARE(rowClass(home, 4), QStringLiteral("qv::QVXTVHomeArchiveCell"));
        clickRow(home, 2);
        QCOMPARE(liveHome(), home.data());
        shot(QStringLiteral("livehome_coming"));

        QTest::mouseClick(home->segmentedControl()->buttonWithIndex(2), Qt::LeftButton);
        QCOMPARE(home->tableView()->rowCount(), 1);
        shot(QStringLiteral("livehome_archives"));

        // The archived event opens its own home, without segments.
        clickRow(home, 0);
        QPointer<QVXTVHomeViewController> eventHome = liveHome();
        // Both screens have the same class, so the pointers have to tell the event's home from the
        // one that opened it.
        QVERIFY(eventHome && eventHome != home);
        QTRY_VERIFY_WITH_TIMEOUT(eventHome->data().hasData(), 5000);
        QCOMPARE(wc().activityHolds(), 0);
        QVERIFY(!eventHome->segmentedControl()->isVisible());
        QCOMPARE(eventHome->tableView()->rowCount(), 3);
        QCOMPARE(rowClass(eventHome, 0), QStringLiteral("qv::QVXTVHomeMatchCell"));
        shot(QStringLiteral("livehome_event"));

        // A table opens the viewer in place of the main screen.
        clickRow(eventHome, 2);
        // Asked of the window controller, not of the main view, because the viewer has taken the
        // main view's place.
        QVXViewController* viewer = wc().currentViewController();
        QVERIFY(viewer);
        QCOMPARE(viewer->screenClass(), QStringLiteral("QVXTVCoreViewController"));
        const LiveViewerSetup* setup = viewer->screenSetup<LiveViewerSetup>();
        QVERIFY(setup && setup->event && setup->table && setup->match);
        QCOMPARE(setup->event->id(), std::optional<QString>(QStringLiteral("E4")));
        QCOMPARE(setup->table->tableID(), std::optional<QString>(QStringLiteral("E4-M1-T2")));
        QCOMPARE(setup->match->id(), std::optional<QString>(QStringLiteral("E4-M1")));

        // Back from the viewer: the event's home is on top again and asks once more.
        const int matchesCalls =
            int(f->local->server().requestsTo(QStringLiteral("live"), QStringLiteral("getMatches")).size());
        wc().showMain();
        QCOMPARE(liveHome(), eventHome.data());
        QTRY_COMPARE_WITH_TIMEOUT(
            int(f->local->server().requestsTo(QStringLiteral("live"), QStringLiteral("getMatches")).size()),
            matchesCalls + 1, 5000);
        QTRY_COMPARE_WITH_TIMEOUT(wc().activityHolds(), 0, 5000);
        // Still 3 after the reload: the new answer replaces the rows instead of adding to them.
        QCOMPARE(eventHome->tableView()->rowCount(), 3);
    }

    // An empty answer and a closed service end differently: the first counts as data, with no rows
    // and the label shown, while the second raises a popup and leaves the screen.
    void emptyBookAndClosedService() {
        f->local->live().broadcast().setBook(local::LocalBroadcast::Book::empty);
        mainView()->showQVLive();
        QPointer<QVXTVHomeViewController> home = liveHome();
        QVERIFY(home);
        QTRY_VERIFY_WITH_TIMEOUT(home->data().hasData(), 5000);
        QCOMPARE(home->currentSegment(), qint64(0));
        QCOMPARE(home->tableView()->rowCount(), 0);
        QVERIFY(home->noResultLabel()->isVisible());
        QCOMPARE(home->noResultLabel()->text(), QStringLiteral("No results..."));

        // The broadcast closed: the error is shown and the main screen goes home.
        f->local->live().setClosed(true);
        mainView()->showQVLive();
        QTRY_VERIFY_WITH_TIMEOUT(wc().popupShown(), 5000);
        QTRY_VERIFY_WITH_TIMEOUT(
            qobject_cast<QVXHomeViewController*>(mainView()->getCurrentViewController()) != nullptr, 5000);
        QCOMPARE(wc().activityHolds(), 0);
    }

    void answerAfterLeavingIsDropped() {
        mainView()->showQVLive();
        QPointer<QVXTVHomeViewController> home = liveHome();
        QVERIFY(home);
        mainView()->showHome(false);
        // If showHome has already deleted the screen, the QPointer is null and deleting null does
        // nothing.
        delete home.data();
        // The request must still reach the server, and the holds must then drain with no screen
        // left to take the answer.
        QTRY_COMPARE_WITH_TIMEOUT(eventCalls(), 1, 5000);
        QTRY_COMPARE_WITH_TIMEOUT(wc().activityHolds(), 0, 5000);
    }
};

QTEST_MAIN(TestLiveHomeScreen)
#include "tst_livehomescreen.moc"
