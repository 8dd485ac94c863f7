/*
 * Clicks through the live bar's tabs and panels against a local server whose broadcast is held
 * still, and checks what the panels show as well as which requests reach the server. A click goes
 * from the panel through the LiveBarHost calls of MiniViewer to its engine, and the engine's loads
 * and refreshes come back to the bar through BarObserver. Answers arrive through the event loop,
 * so the tests wait on the observer's load count, the server's request counts and the panels'
 * data. init() signs in and fetches the events before a viewer can be opened; cleanup() closes the
 * viewer before the session goes.
 */
#include "LocalServer.h"
#include "LocalSessionFixture.h"
#include "ManualClock.h"
#include "Screenshot.h"
#include "ScreenshotSizes.h"
#include "engine/LocalBroadcast.h"
#include "services/LocalLiveRoutes.h"

#include "calls/LiveService.h"
#include "live/LiveViewerCore.h"
#include "ui/kit/ActivityOverlay.h"
#include "ui/kit/BidViewX.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/QVXMultilineTextField.h"
#include "ui/live/LiveBarButton.h"
#include "ui/live/LiveBarHost.h"
#include "ui/live/LiveTableHeaderView.h"
#include "ui/live/LiveTextField.h"
#include "ui/live/QVXTVBarViewController.h"
#include "ui/live/QVXTVDealsCell.h"
#include "ui/live/QVXTVDealsViewController.h"
#include "ui/live/QVXTVRankingViewController.h"
#include "ui/live/QVXTVResultCell.h"
#include "ui/live/QVXTVResultsViewController.h"
#include "ui/shell/QVXMainWindowController.h"
#include "ui/shell/QVXPopupManager.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

using namespace qv;
using namespace qv::test;

namespace {

using Tag = QVXTVBarBtnTags;

// What the engine tells the bar: its loads and the reloads of the open panel.
class BarObserver : public LiveViewerObserver {
public:
    // Used unchecked in the callbacks below, so it must be set before the engine is started with
    // this observer; MiniViewer's constructor does so.
    QVXTVBarViewController* bar = nullptr;
    // Grows by one with each load and is never reset within a viewer: opening gives 1, and the
    // tests that change table wait for 2 and then 3.
    int loads = 0;
    void tableLoaded() override {
        ++loads;
        bar->tableLoaded();
    }
    void refreshPanel() override { bar->refreshPanel(); }
    void refreshDebugPanel() override { bar->refreshDebugPanel(); }
};

// The least of a viewer: a felt stand-in for the board, the engine on the local server, and the
// bar beside it, wired both ways.
class MiniViewer : public QWidget, public LiveBarHost {
public:
    // Builds the widgets and the wiring but starts nothing: the bar knows its host before open()
    // loads its view, and the observer knows the bar before the engine can call it.
    explicit MiniViewer(CoreServer& server)
        : engine(server) {
        auto* layout = new QHBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        auto* board = new QWidget(this);
        // A plain child widget paints no background of its own; without this the felt colour set
        // below would not show.
        board->setAutoFillBackground(true);
        QPalette felt = board->palette();
        felt.setColor(QPalette::Window, QVColors::tapis());
        board->setPalette(felt);
        // The stretch gives the board the width the bar leaves: 900 of the 1280 that openViewer()
        // asks for, beside the bar's 380.
        layout->addWidget(board, 1);
        m_bar = new QVXTVBarViewController(this);
        m_bar->setCoreVC(this);
        m_bar->setFixedWidth(380);
        layout->addWidget(m_bar);
        observer.bar = m_bar;
        engine.setLoadDelay(0);
    }

    // The engine has its event, match and table, and the bar its view, before start(): from then
    // on a load may be reported to the bar at any turn of the event loop.
    void open(const QVTVLiveEventPtr& event, const QVTVMatchPtr& match, const QVTVTablePtr& table) {
        engine.setEvent(event);
        engine.setMatch(match);
        engine.setTable(table);
        m_bar->loadViewIfNeeded();
        show();
        m_bar->viewWillAppear();
        engine.start(&observer);
    }
    // Must run before the viewer is destroyed. The bar is told first, while the engine it may
    // still ask is running.
    void close() {
        m_bar->viewWillDisappear();
        engine.stop();
    }

    // A member, so it is destroyed before the QWidget base deletes the bar, which is a child
    // widget.
    LiveViewerCore engine;
    BarObserver observer;
    // Holds the two requests that have no engine call behind them here; the others go to the
    // engine and are checked by their effect on it.
    QStringList calls;

    // ---- LiveBarHost ----
    LiveViewerCore* core() const override { return const_cast<LiveViewerCore*>(&engine); }
    QVXTVBarViewController* bar() const override { return m_bar; }
    void loadTable(const QString& tableID, qint64 dealIndex) override {
        engine.loadTable(tableID, dealIndex);
    }
    void showDeal(qint64 dealIndex) override { engine.showDeal(dealIndex); }
    void toggleVideo() override { engine.toggleVideo(); }
    void switchToOtherTable() override { engine.switchToOtherTable(); }
    void clearBids() override { calls << "clear bids"; }
    void clearChatRoomContainer() override { calls << "clear chat"; }

private:
    QVXTVBarViewController* m_bar = nullptr;
};

} // namespace

// The live bar in a viewer on the local server's broadcast: the deal list shows a deal, the
// results follow the other table at a deal, the ranking steps through the contests.
class TestLiveBarRoad : public QObject {
    Q_OBJECT

    std::unique_ptr<ManualClock> clock;
    // The viewer's engine is built on this fixture's client, so the fixture has to outlive the
    // viewer.
    std::unique_ptr<LocalSessionFixture> f;
    std::unique_ptr<MiniViewer> viewer;
    LiveEventsPtr events;

    // Counts what the server has received so far on one end point of the live service. Tests note
    // the number before an action and compare after it, so earlier requests do not disturb them.
    int requests(const char* endPoint) const {
        return int(f->local->server().requestsTo(QStringLiteral("live"), QLatin1String(endPoint)).size());
    }
    void click(Tag tag) { QTest::mouseClick(viewer->bar()->button(tag), Qt::LeftButton); }
    QVXTVBarViewController* bar() const { return viewer->bar(); }
    // Null when the open panel is of another type, so a pointer that is not null also proves which
    // panel is open.
    template <typename Panel> Panel* panel() const {
        return qobject_cast<Panel*>(bar()->currentViewController());
    }
    // Gives -1 while there is no state or no deal, a value that no deal number the tests compare
    // with can match.
    qint64 shownDeal() const {
        const GameStatePtr& state = viewer->engine.coreData().state();
        return state && state->deal ? state->deal->dealIndex() : -1;
    }
    QString tableID() const { return viewer->engine.table()->tableID().value_or(QString()); }
    void shot(const QString& name) { saveScreenshotsAtSizes(viewer.get(), name, 20); }
    // Opens the first table of the event's first match and waits for its load, so a test begins
    // with a table in the engine and the load count at 1.
    void openViewer(int eventIndex, bool past) {
        const QVTVLiveEventPtr event =
            past ? events->pastEvents().at(eventIndex) : events->ongoingEvents().at(eventIndex);
        viewer = std::make_unique<MiniViewer>(*f->client);
        viewer->resize(1280, 800);
        const QVTVMatchPtr match = event->matches().first();
        viewer->open(event, match, match->tables().first());
        QTRY_COMPARE_WITH_TIMEOUT(viewer->observer.loads, 1, 5000);
    }

private Q_SLOTS:
    // The clock is made before the fixture starts the server, so that the broadcast starts on the
    // time that stands still. The events come last because they are asked through the signed-in
    // client.
    void init() {
        // The broadcast stands still: no further step comes out while a test runs.
        clock = std::make_unique<ManualClock>(QDateTime::currentDateTimeUtc());
        f = std::make_unique<LocalSessionFixture>();
        QVERIFY(f->installSession());
        QVERIFY(f->signIn(5000));
        f->openWindow();
        f->local->live().broadcast().publishTimer().stop();
        LiveService(*f->client).qvtvGetLiveEvents([this](const LiveEventsPtr& e, const ErrorPtr&) {
            events = e;
        });
        // openViewer() reads the events unchecked. When init() fails here, Qt Test skips the test
        // function, so none runs without them.
        QTRY_VERIFY_WITH_TIMEOUT(events, 5000);
    }
    // Also runs after a failed init() or test, when there may be no viewer. The clock goes last
    // because the server was started on it.
    void cleanup() {
        if (viewer)
            viewer->close();
        viewer.reset();
        events.reset();
        QVXPopupManager::resetShared();
        f->stopSession();
        f.reset();
        clock.reset();
    }

    // Checks the list's layout first, then follows one click on a row: the board's bids are
    // cleared, the engine leaves the live play for that deal, and the row stays selected through a
    // reload.
    void dealListShowsADeal() {
        openViewer(0, false);
        // A table on the air opens on the comments.
        QCOMPARE(bar()->currentTabIndex(), -1);
        QVERIFY(bar()->commentsViewController());
        click(Tag::deals);
        auto* deals = panel<QVXTVDealsViewController>();
        QVERIFY(deals);
        // The panel exists as soon as its tab is clicked, but its rows come with the server's
        // answer.
        QTRY_VERIFY_WITH_TIMEOUT(deals->data(), 5000);
        QCOMPARE(deals->tableview()->rowCount(), 2);
        QVERIFY(deals->header()->headerCell(4)->countryCode()); // Harbour, FR
        QVERIFY(bar()->button(Tag::deals)->isEnabled());
        shot(QStringLiteral("live_bar_deals"));
        // However narrow the list, the declarer, the lead and the tricks never lie over the
        // contract's picture nor over each other; on one line they stand beside it.
        for (const int width : {0, 300}) {
            // Width 0 leaves the list as the bar lays it out; 300 then squeezes it below the bar's
            // 380.
            if (width)
                deals->tableview()->setFixedWidth(width);
            // A new width only posts layout requests. Delivering them here puts the pieces in
            // their final places before their geometry is read.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            for (int r = 0; r < deals->tableview()->rowCount(); ++r) {
                auto* cell = qobject_cast<QVXTVDealsCell*>(deals->tableview()->cellWidget(r, 1));
                QVERIFY(cell && cell->contract());
                const QList<QWidget*> pieces{cell->contract(), cell->declarer(), cell->lead(),
                                             cell->tricks()};
                // Each piece is held against all those before it, which makes six pairs for the
                // four pieces.
                for (qsizetype i = 1; i < pieces.size(); ++i) {
                    const QString where =
                        QStringLiteral("row %1 piece %2 at width %3").arg(r).arg(i).arg(width);
                    for (qsizetype j = 0; j < i; ++j)
                        QVERIFY2(!pieces.at(i)->geometry().intersects(pieces.at(j)->geometry()),
                                 qPrintable(where));
                    // In a stacked cell a piece may start further left on another line, so the
                    // order from left to right is asked of one-line cells alone.
                    if (!cell->isStacked())
                        QVERIFY2(pieces.at(i)->geometry().left() > pieces.at(i - 1)->geometry().right(),
                                 qPrintable(where));
                }
            }
        }
        // A fixed width sets both limits, so both are undone to give the width back to the layout.
        deals->tableview()->setMinimumWidth(0);
        deals->tableview()->setMaximumWidth(QWIDGETSIZE_MAX);

        QTableWidget* table = deals->tableview();
        const QRect row = table->visualRect(table->model()->index(0, 0));
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, row.center());
        QCOMPARE(viewer->calls, QStringList{"clear bids"});
        // The selection reads across the row, the tinted North-South column as the others.
        QVERIFY(table->selectionModel()->isRowSelected(0));
        // The colours are read from the painted pixels, where the tint and the selection are
        // already combined; the selection model alone cannot show a column painted differently.
        const QImage drawn = table->viewport()->grab().toImage();
        const auto background = [&](int row, int column) {
            return drawn.pixelColor(table->visualRect(table->model()->index(row, column)).topLeft() +
                                    QPoint(2, 3));
        };
        QCOMPARE(background(0, 2), background(0, 3));
        QVERIFY(background(0, 3) != background(1, 3));
        QCOMPARE(background(1, 2), QVColors::lightBackground());
        QCOMPARE(shownDeal(), 1);
        QVERIFY(!viewer->engine.isLive());
        QVERIFY(viewer->engine.coreData().state()->deal->contract());

        // The list reloaded by the match's scores keeps the deal looked at selected.
        const int listed = requests("listDeals");
        bar()->refreshPanel();
        QTRY_COMPARE_WITH_TIMEOUT(requests("listDeals"), listed + 1, 5000);
        QTRY_VERIFY_WITH_TIMEOUT(!ActivityOverlay::hasActivityIndicator(table), 5000);
        QCOMPARE(table->selectionModel()->selectedRows().size(), 1);
        QVERIFY(table->selectionModel()->isRowSelected(0));
        // Each cell keeps a selected flag of its own beside the table's selection model, and the
        // reload must bring back both.
        QVERIFY(deals->cell(0, 2)->isRowSelected());
        QVERIFY(!deals->cell(1, 2)->isRowSelected());
    }

    void resultsFollowTheOtherTable() {
        openViewer(0, false);
        viewer->engine.showDeal(1);
        click(Tag::results);
        auto* results = panel<QVXTVResultsViewController>();
        QTRY_VERIFY_WITH_TIMEOUT(results->data(), 5000);
        QCOMPARE(results->dealIndex(), 1);
        QVERIFY(results->btnPrev()->isHidden());
        QVERIFY(!results->btnNext()->isHidden());
        // Moves the panel to deal 2; the row chosen below has to carry that number to the other
        // table's load.
        QTest::mouseClick(results->btnNext(), Qt::LeftButton);
        QCOMPARE(results->dealIndex(), 2);
        // The match's header, then its two tables.
        QCOMPARE(results->allDatas().size(), 3);
        shot(QStringLiteral("live_bar_results"));

        const int before = requests("getDealsResult");
        // Row 0 is the match's header, so row 2 is its second table, the one not being shown.
        QCOMPARE(results->tableIDOfRow(2), std::optional<QString>("E1-M1-T2"));
        results->selectRow(2);
        QTRY_COMPARE_WITH_TIMEOUT(viewer->observer.loads, 2, 5000);
        QCOMPARE(tableID(), QStringLiteral("E1-M1-T2"));
        QCOMPARE(shownDeal(), 2);
        // The panel stays, reloads and keeps its deal.
        QCOMPARE(panel<QVXTVResultsViewController>(), results);
        // Exactly one more request: the change of table reloads the panel once.
        QTRY_COMPARE_WITH_TIMEOUT(requests("getDealsResult"), before + 1, 5000);
        QTRY_VERIFY_WITH_TIMEOUT(!ActivityOverlay::hasActivityIndicator(results->tableview()), 5000);
        QCOMPARE(results->dealIndex(), 2);

        // The other-table tab goes back.
        click(Tag::otherTable);
        QTRY_COMPARE_WITH_TIMEOUT(viewer->observer.loads, 3, 5000);
        QCOMPARE(tableID(), QStringLiteral("E1-M1-T1"));
        QCOMPARE(panel<QVXTVResultsViewController>(), results);
    }

    void rankingStepsContests() {
        openViewer(0, false);
        // A panel left before its answer comes: the answer finds nothing to fill.
        const int listed = requests("listDeals");
        click(Tag::deals);
        // The pointer turns null when the panel is deleted, which the click on the next tab must
        // bring about.
        QPointer<QVXTVDealsViewController> early = panel<QVXTVDealsViewController>();
        QVERIFY(early);
        click(Tag::ranking);
        QVERIFY(!early);
        // The request still reaches the server. Waiting for it, and then for the ranking, keeps
        // the event loop turning while the answer for the deleted panel comes in.
        QTRY_COMPARE_WITH_TIMEOUT(requests("listDeals"), listed + 1, 5000);
        auto* ranking = panel<QVXTVRankingViewController>();
        QTRY_VERIFY_WITH_TIMEOUT(ranking->data(), 5000);
        QCOMPARE(ranking->titleLabel()->text(), QStringLiteral("Open Teams"));
        QCOMPARE(ranking->tableView()->rowCount(), 2);
        QVERIFY(ranking->btnPrev()->isHidden());
        shot(QStringLiteral("live_bar_ranking"));

        // The pairs contest has no ranking: nothing is asked, and its title does not sit over the
        // teams of the contest before.
        const int before = requests("getRanking");
        QTest::mouseClick(ranking->btnNext(), Qt::LeftButton);
        QCOMPARE(ranking->titleLabel()->text(), QStringLiteral("Mixed Pairs"));
        QCOMPARE(requests("getRanking"), before);
        QCOMPARE(ranking->tableView()->rowCount(), 0);
        QTest::mouseClick(ranking->btnPrev(), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(ranking->tableView()->rowCount(), 2, 5000);
        // Coming back asks for the ranking again. The count covers both clicks, so it also shows
        // that the step to the pairs contest sent nothing late.
        QCOMPARE(requests("getRanking"), before + 1);
    }

    void archivedMatchOpensOnTheDealList() {
        openViewer(0, true);
        auto* deals = panel<QVXTVDealsViewController>();
        QVERIFY(deals);
        QCOMPARE(bar()->button(Tag::deals)->backgroundColor(), QVColors::textOnBackground());
        QTRY_VERIFY_WITH_TIMEOUT(deals->data(), 5000);
        QCOMPARE(deals->tableview()->rowCount(), 2);

        // A failing service keeps the rows and gives the tabs back.
        f->local->live().setFaulty(true);
        // Switched off by hand so that their coming back proves the failed answer was handled; the
        // unchanged row count alone would look the same before any answer.
        bar()->setButtonsEnabled(false);
        bar()->refreshPanel();
        QTRY_VERIFY_WITH_TIMEOUT(bar()->button(Tag::deals)->isEnabled(), 5000);
        QCOMPARE(deals->tableview()->rowCount(), 2);
        f->local->live().setFaulty(false);

        // The comments and the deal list share the container.
        click(Tag::comments);
        shot(QStringLiteral("live_bar_comments_and_deals"));
    }
};

QTEST_MAIN(TestLiveBarRoad)
#include "tst_livebarroad.moc"
