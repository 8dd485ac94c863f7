/*
 * Drives a signed-in window from the live home into a table's viewer with mouse clicks, while the
 * test itself moves the server's clock. init() builds clock, server session and window in that
 * order, and cleanup() takes them down in reverse. openMovingTable() gives each test its viewer,
 * and stepClock() sends the broadcast one step on and waits for that viewer to catch up. The
 * broadcast's publish timer is stopped, so real time passing during a test does not make it fire.
 */
#include "LocalServer.h"
#include "LocalSessionFixture.h"
#include "MainWindowAccess.h"
#include "ManualClock.h"
#include "Screenshot.h"
#include "engine/LocalBroadcast.h"
#include "services/LocalChatRoomRoutes.h"
#include "services/LocalLiveRoutes.h"
#include "state/LocalChatStore.h"

#include "live/LiveViewerCore.h"
#include "records/QVTVTable.h"
#include "ui/live/LiveScreens.h"
#include "ui/live/QVXTVBarViewController.h"
#include "ui/live/QVXTVCommentatorViewController.h"
#include "ui/live/QVXTVCoreViewController.h"
#include "ui/live/QVXTVHomeViewController.h"
#include "ui/shell/QVXChatRoomContainerViewController.h"
#include "ui/shell/QVXChatRoomViewController.h"
#include "ui/shell/QVXMainViewController.h"
#include "ui/shell/QVXMainWindowController.h"
#include "ui/shell/QVXPopupManager.h"
#include "ui/shell/ScreenFactory.h"
#include "ui/shell/WindowSessionShell.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>

using namespace qv;
using namespace qv::test;

// The live broadcast from the main screen's live item on alice's session against the local server,
// with real widgets: whatever time the server's clock says, a table of the ongoing event is moving
// in the viewer it opens; and the account the server names its developer comments there.
class TestLiveAnytimeRoad : public QObject {
    Q_OBJECT

    std::unique_ptr<ManualClock> m_clock;
    // Declared after the clock, so member destruction also ends the session before the clock.
    std::unique_ptr<LocalSessionFixtureFor<WindowSessionShell>> f;

    local::LocalBroadcast& broadcast() { return f->local->live().broadcast(); }

    // The live home's first table on the air, opened by a click on its row; its viewer.
    QVXTVCoreViewController* openMovingTable() {
        // Null is returned for each way this can fail, so callers must check the result before
        // using it.
        mainView()->showQVLive();
        auto* home = qobject_cast<QVXTVHomeViewController*>(mainView()->getCurrentViewController());
        if (!home || !qv::test::waitFor([&] { return home->data().hasData(); }, 5000))
            return nullptr;
        int row = -1;
        // The loop stops at the first match: if rows 0 and 1 are no ongoing tables and row 2 is
        // one, row becomes 2 and row 3 is not read.
        for (qsizetype i = 0; row < 0 && i < home->data().rowCount(0); ++i) {
            const LiveHomeRow item = home->data().row(0, i);
            // A row can hold something other than a table, for which get_if gives null; the table
            // pointer is then checked before its status is read.
            if (const auto* table = std::get_if<QVTVTablePtr>(&item);
                table && *table && (*table)->liveStatus() == QVTVStatus::ongoing)
                row = int(i);
        }
        if (row < 0)
            return nullptr;
        QTableWidget* list = home->tableView();
        // The click position is in viewport coordinates, so a row scrolled out of view would be
        // missed by the click.
        list->scrollToItem(list->item(row, 0));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualRect(list->model()->index(row, 0)).center());
        // The viewer is the window's current controller, not one inside the main view, so it is
        // asked of the window controller.
        auto* viewer = qobject_cast<QVXTVCoreViewController*>(wc().currentViewController());
        if (!viewer ||
            !qv::test::waitFor([&] { return viewer->core()->coreData().state() != nullptr; }, 15000))
            return nullptr;
        return viewer;
    }

    // One step of the broadcast's clock, then until the viewer has what went out at its table.
    bool stepClock(QVXTVCoreViewController* viewer) {
        // Moving the clock publishes nothing by itself here; publishDue() does the timer's work
        // for the step that has just come due.
        m_clock->advance(broadcast().stepSeconds());
        broadcast().publishDue();
        const QString table = viewer->core()->table()->tableID().value_or(QString());
        // last() needs a non-empty list, so call this only for a table that already has published
        // steps.
        const qint64 last = broadcast().published(table).last().id;
        return qv::test::waitFor([&] { return viewer->core()->coreData().currentStepID() >= last; }, 15000);
    }

private Q_SLOTS:
    void init() {
        // The clock must exist before the server starts, because the broadcast is laid out from
        // that moment.
        m_clock = std::make_unique<ManualClock>(QDateTime::currentDateTimeUtc());
        f = std::make_unique<LocalSessionFixtureFor<WindowSessionShell>>();
        QVERIFY(f->installSession());
        broadcast().publishTimer().stop();
        QVERIFY(f->signIn(5000));
        f->openWindow();
        QVXMainViewController::registerScreens();
        LiveScreens::registerScreens();
        f->window->resize(1280, 800);
        f->window->show();
        wc().showMain();
        QVERIFY(mainView());
    }
    // The session is stopped while the fixture still exists, and the clock goes last because the
    // server runs on it.
    void cleanup() {
        ScreenFactory::unregisterScreen(QVXTVHomeViewController::kScreenClass);
        QVXPopupManager::resetShared();
        f->stopSession();
        f.reset();
        m_clock.reset();
    }

    // 24 hours keeps the time of day and changes the date; 720 hours is 30 days.
    void tableMovesAtAnyTime_data() {
        QTest::addColumn<double>("hours");
        QTest::newRow("a day later") << 24.0;
        QTest::newRow("a month later") << 720.0;
    }
    void tableMovesAtAnyTime() {
        QFETCH(double, hours);
        m_clock->advance(hours * 3600);
        // The jump moves the broadcast's time of day; the player has not been away for it, or the
        // inactivity check would end the session under the viewer.
        f->core().popActivity();
        QPointer<QVXTVCoreViewController> viewer = openMovingTable();
        QVERIFY(viewer);
        QVERIFY(viewer->core()->isLive());
        // A state can be there before any step has been applied, so this waits for a real step id
        // to count from.
        QTRY_VERIFY_WITH_TIMEOUT(viewer->core()->coreData().currentStepID() > 0, 15000);
        const qint64 before = viewer->core()->coreData().currentStepID();
        for (int step = 0; step < 3; ++step)
            QVERIFY(stepClock(viewer));
        // Every published step raises the id by at least one: starting at 40, three steps must
        // bring the viewer to 43 or beyond.
        QVERIFY(viewer->core()->coreData().currentStepID() >= before + 3);
        QTRY_COMPARE_WITH_TIMEOUT(wc().activityHolds(), 0, 15000);
        for (const QSize size : {QSize(1280, 800), QSize(800, 600)}) {
            f->window->resize(size);
            // Lets the resize reach the layouts before the picture is taken.
            QCoreApplication::processEvents();
            saveScreenshot(
                f->window.get(),
                QStringLiteral("live_anytime_%1h_%2x%3").arg(hours).arg(size.width()).arg(size.height()));
        }
        f->window->resize(1280, 800);
    }

    // Types a comment into the real widgets and then looks for it in the server's own store, so
    // the whole way from panel to room is covered.
    void developerComments() {
        f->local->setDeveloper(QStringLiteral("alice"));
        QPointer<QVXTVCoreViewController> viewer = openMovingTable();
        QVERIFY(viewer);
        QTRY_VERIFY_WITH_TIMEOUT(viewer->core()->canComment(), 15000);
        // No click is needed to open the comments: the first load of an ongoing table selects that
        // tab.
        auto* panel = qobject_cast<QVXTVCommentatorViewController*>(viewer->bar()->commentsViewController());
        QVERIFY(panel);
        // The chat views appear one after another, and the message list is null until loaded; each
        // test guards the next.
        QTRY_VERIFY_WITH_TIMEOUT(panel->currentChatVC() && panel->currentChatVC()->chatroomVC() &&
                                     panel->currentChatVC()->chatroomVC()->messages(),
                                 15000);
        QVERIFY(panel->currentChatVC()->inputEnabled());
        QVXChatRoomViewController* room = panel->currentChatVC()->chatroomVC();
        room->textView()->setPlainText(QStringLiteral("A fine lead"));
        // A click on a disabled button would be swallowed, and the test would fail later for a
        // less clear reason.
        QTRY_VERIFY(room->sendBtn()->isEnabled());
        QTest::mouseClick(room->sendBtn(), Qt::LeftButton);
        // The store is read only after the send has ended.
        QTRY_VERIFY_WITH_TIMEOUT(!room->sending(), 15000);
        // The room is found by table and language together, so both must be those the viewer
        // shows.
        const local::LocalChatRoom* kept =
            f->local->state().chat().room(local::LocalBroadcast::commentaryRoomID(
                viewer->core()->table()->tableID().value_or(QString()), panel->langCurrent().value_or("")));
        QVERIFY(kept);
        // The room may keep messages of other types, so the search goes by type and not by
        // position.
        const auto comment =
            std::find_if(kept->messages.cbegin(), kept->messages.cend(),
                         [](const local::LocalChatMessage& m) { return m.type == "COMMENT"; });
        QVERIFY(comment != kept->messages.cend());
        QCOMPARE(comment->body, std::optional<QString>(QStringLiteral("A fine lead")));
        QCOMPARE(comment->authorID, f->playerID);
    }
};

QTEST_MAIN(TestLiveAnytimeRoad)
#include "tst_liveanytimeroad.moc"
