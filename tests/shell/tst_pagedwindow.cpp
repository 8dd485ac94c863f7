/*
 * Checks the window of loaded items that a paged list keeps over a longer list, and the search for
 * the user's own row in it. Pager is the harness: a load is asked for, the event loop runs until
 * the loading block is called, and the request is kept until the test completes it by hand. That
 * lets a case look at the state in between, or answer late, with a failure or out of order. A
 * loading row stands above the items when earlier ones exist and below when later ones do, so a
 * row number can be one more than the item's position.
 */
#include "records/TeamResult.h"
#include "shell/PagedWindow.h"
#include "shell/RecordRowLocator.h"

#include "platform/QVLog.h"
#include "records/MainRankingPlayer.h"
#include "records/PlayerSerieStatus.h"
#include "records/QVPlayerLight.h"
#include "records/ResultsForDeal.h"
#include "records/TournamentResult.h"

#include <QSignalSpy>
#include <QtTest>

using namespace qv;

namespace {

const QString kKey = QStringLiteral("K");

QVariant row(qint64 id, const QString& country = {}) {
    auto p = std::make_shared<MainRankingPlayer>();
    p->setPlayerID(id);
    if (!country.isEmpty())
        p->setCountryCode(country);
    return QVariant::fromValue(p);
}

// The item must hold a MainRankingPlayerPtr: a loading row's invalid variant would give a null
// pointer here.
qint64 idOf(const QVariant& item) {
    return item.value<MainRankingPlayerPtr>()->playerID();
}

// A paged list whose loading block holds its requests until the test serves them. Item i of the
// whole list has player id 1000 + i.
struct Pager {
    PagedWindow window;
    struct Pending {
        qint64 offset;
        qint64 count;
        PagedWindow::Completion completion;
    };
    QList<Pending> pending;

    Pager() {
        window.addKey(kKey, {{"Column1", "Cell"}}, std::nullopt, QStringLiteral("No results..."));
        // The block captures this Pager, so the Pager has to stay in place while its window can
        // still load.
        window.setLoadingBlock(
            [this](qint64 offset, qint64 count, PagedWindow::Completion c) {
                // Keeps the completion instead of calling it, which leaves the load open until the
                // test answers.
                pending.append({offset, count, std::move(c)});
            },
            kKey);
        window.selectKey(kKey);
    }
    // Runs the load's queued start and gives its request.
    Pending take() {
        // The start is queued, so the request is not there right after a load is asked for. After
        // ten rounds without one, the offset -99 tells the caller that nothing was requested.
        for (int i = 0; i < 10 && pending.isEmpty(); ++i)
            QCoreApplication::processEvents();
        return pending.isEmpty() ? Pending{-99, -99, {}} : pending.takeFirst();
    }
    // The range is half open: items(80, 200) gives 120 rows with ids 1080 to 1199.
    static QVariantList items(qint64 from, qint64 to) {
        QVariantList list;
        for (qint64 i = from; i < to; ++i)
            list.append(row(1000 + i));
        return list;
    }
    // Serves the next request with items [from, to) of a list of total rows.
    void serve(qint64 from, qint64 to, qint64 total) {
        Pending p = take();
        // A failed check leaves only serve(), not the calling test, but it keeps an empty
        // completion from being called.
        QVERIFY(p.completion);
        p.completion(items(from, to), from, total, {});
    }
    // The window takes its place from the answer, not from the request, so a load to the top can
    // also set up a page in the middle of the list.
    void show(qint64 from, qint64 to, qint64 total) {
        window.loadToTop();
        serve(from, to, total);
    }
};

} // namespace

class TestPagedWindow : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void paging_data() {
        QTest::addColumn<qint64>("from");
        QTest::addColumn<qint64>("to");
        QTest::addColumn<qint64>("total");
        QTest::addColumn<int>("rows");
        QTest::addColumn<bool>("top");
        QTest::addColumn<qint64>("offset"); // -1: no request
        QTest::addColumn<qint64>("pageFrom");
        QTest::addColumn<qint64>("pageTo");
        QTest::addColumn<qint64>("scrollRow");
        QTest::addColumn<int>("rowsAfter");
        // An empty list has neither items nor loading rows, so there is no edge to page from.
        QTest::newRow("empty list") << qint64(0) << qint64(0) << qint64(0) << 0 << false << qint64(-1)
                                    << qint64(0) << qint64(0) << qint64(-1) << 0;
        // Item 100 lands at window position 20, after the leading loading row.
        QTest::newRow("first page, bottom") << qint64(0) << qint64(100) << qint64(250) << 101 << false
                                            << qint64(80) << qint64(80) << qint64(200) << qint64(21) << 122;
        // Paging up starts 100 items before the window: 200 - 100 = 100, and 120 items reach to
        // 220. Item 199 is then at position 99, row 100 below the leading loading row, and 120
        // items with two loading rows make 122.
        QTest::newRow("last page, top") << qint64(200) << qint64(250) << qint64(250) << 51 << true
                                        << qint64(100) << qint64(100) << qint64(220) << qint64(100) << 122;
        // 50 - 100 would be negative, so the offset becomes 0. No leading loading row is left,
        // which puts item 49 at row 49 and gives 120 + 1 rows.
        QTest::newRow("middle page, top clamps")
            << qint64(50) << qint64(150) << qint64(250) << 102 << true << qint64(0) << qint64(0)
            << qint64(120) << qint64(49) << 121;
        QTest::newRow("whole list, nothing to page")
            << qint64(0) << qint64(40) << qint64(40) << 40 << true << qint64(-1) << qint64(0) << qint64(0)
            << qint64(-1) << 40;
    }
    void paging() {
        QFETCH(qint64, from);
        QFETCH(qint64, to);
        QFETCH(qint64, total);
        QFETCH(bool, top);
        QFETCH(qint64, offset);
        Pager pager;
        pager.show(from, to, total);
        QTEST(int(pager.window.rows()), "rows");
        QCOMPARE(pager.window.showsNoResult(), pager.window.rows() == 0);

        // Only works out the request without starting a load; pageAtEdges() below starts it.
        // Paging down begins 20 items before the end of the window, so the pages overlap.
        const auto request = pager.window.pagingRequest(top, !top);
        QCOMPARE(request ? request->offset : -1, offset);
        if (!request)
            return;
        QCOMPARE(request->count, 120);
        QSignalSpy scrolls(&pager.window, &PagedWindow::scrollRequested);
        QVERIFY(pager.window.pageAtEdges(top, !top));
        QFETCH(qint64, pageFrom);
        QFETCH(qint64, pageTo);
        pager.serve(pageFrom, pageTo, total);
        QCOMPARE(scrolls.size(), 1);
        QTEST(scrolls.at(0).at(0).toLongLong(), "scrollRow");
        QCOMPARE(scrolls.at(0).at(1).toInt(), top ? int(PagedWindow::Top) : int(PagedWindow::Bottom));
        // The row scrolled to is the item just beyond the old edge: the one before from when
        // paging up, the one at to when paging down.
        const qint64 item = top ? from - 1 : to;
        QCOMPARE(idOf(pager.window.objectAtIndex(scrolls.at(0).at(0).toLongLong(), kKey)), 1000 + item);
        QTEST(int(pager.window.rows()), "rowsAfter");
    }

    void loadingRowsAndItems() {
        Pager pager;
        // 120 items lie between two loading rows, so the rows run from 0 to 121.
        pager.show(100, 220, 250);
        QVERIFY(pager.window.isLoadingRow(0));
        QVERIFY(pager.window.isLoadingRow(121));
        QVERIFY(!pager.window.isLoadingRow(1));
        QVERIFY(!pager.window.objectAtIndex(0, kKey).isValid());
        QCOMPARE(idOf(pager.window.objectAtIndex(1, kKey)), 1100);
        // Positions from indexForIndex() leave out the loading row: 105 - 100 = 5, whereas
        // objectAtIndex() above counts it.
        QCOMPARE(pager.window.indexForIndex(105, kKey), 5);
        QCOMPARE(pager.window.indexForIndex(99, kKey), PagedWindow::kNotFound);
    }

    void loadAround_data() {
        QTest::addColumn<qint64>("index");
        QTest::addColumn<qint64>("offset");
        // A load around an index starts 50 items before it, but not below 0: 130 gives 80 and 30
        // gives 0.
        QTest::newRow("near the top") << qint64(30) << qint64(0);
        QTest::newRow("further down") << qint64(130) << qint64(80);
        QTest::newRow("around the player") << PagedWindow::kAroundPlayer << qint64(-1);
    }
    void loadAround() {
        QFETCH(qint64, index);
        Pager pager;
        pager.show(0, 100, 250);
        pager.window.loadAround(index);
        // A load around the player empties the key at once, with -1 for an unknown total. A load
        // around an index keeps the old rows until the answer comes.
        const bool clears = index == PagedWindow::kAroundPlayer;
        QCOMPARE(pager.window.totalForKey(kKey), clears ? -1 : 250);
        QCOMPARE(pager.window.rows(), clears ? 0 : 101);
        const auto p = pager.take();
        QTEST(p.offset, "offset");
        QCOMPARE(p.count, 100);
    }

    void failedCompletionKeepsTheWindow() {
        Pager pager;
        pager.show(100, 200, 250);
        QSignalSpy overlay(&pager.window, &PagedWindow::overlayRequested);
        // A failed load around an index keeps the window pageable: its map is not reset on asking.
        pager.window.loadAround(150);
        // No items at all means failure, and the total of 0 passed along must not replace the 250
        // already known.
        pager.take().completion(std::nullopt, 0, 0, {});
        QVERIFY(!pager.window.isLoadingForKey(kKey));
        QCOMPARE(overlay.last().at(0).toBool(), false);
        QCOMPARE(pager.window.rows(), 102);
        QCOMPARE(pager.window.totalForKey(kKey), 250);
        // Paging still works from the old edge: 200 - 20 = 180.
        QVERIFY(pager.window.pageAtEdges(false, true));
        QCOMPARE(pager.take().offset, 180);
    }

    void emptyPageBeyondTheEnd() {
        Pager pager;
        // An empty page gives no loading rows either, although the total says that 250 items
        // exist.
        pager.show(300, 300, 250);
        QCOMPARE(pager.window.rows(), 0);
        QVERIFY(!pager.window.hasPrevResults() && !pager.window.hasMoreResults());
        QVERIFY(pager.window.showsNoResult());
    }

    void secondRequestIsDropped() {
        Pager pager;
        // The level is raised so that the message about the skipped load is written, and set back
        // to 0 afterwards.
        QVLog::setLogLevelWithLevel(2);
        QVLog::clearRecentOutput();
        pager.window.loadToTop();
        pager.window.loadToTop();
        QVERIFY(QVLog::recentOutput().contains("SKIPPED LOADING"));
        QVLog::setLogLevelWithLevel(0);
        // Takes the one request that got through; the next take() must come back empty-handed.
        pager.take();
        QVERIFY(pager.take().offset == -99);
        // Nothing runs inside the call itself.
        Pager other;
        other.window.loadToTop();
        QVERIFY(other.pending.isEmpty());
    }

    void clearedKeyDropsThePageInFlight() {
        Pager pager;
        pager.show(0, 100, 250);
        pager.window.pageAtEdges(false, true);
        auto stale = pager.take();
        pager.window.clearKey(kKey);
        pager.window.loadToTop();
        auto fresh = pager.take();
        // The old answer arrives while the new load is open. It must neither fill the window nor
        // end that load.
        stale.completion(Pager::items(80, 200), 80, 250, {});
        QCOMPARE(pager.window.rows(), 0);
        QVERIFY(pager.window.isLoadingForKey(kKey));
        // The total of 300 differs from the old 250, so it shows which answer was taken.
        fresh.completion(Pager::items(0, 100), 0, 300, {});
        QCOMPARE(pager.window.totalForKey(kKey), 300);
        QVERIFY(!pager.window.isLoadingForKey(kKey));
    }

    void completionOrder() {
        Pager pager;
        QStringList order;
        connect(&pager.window, &PagedWindow::didLoadResult, &pager.window,
                [&](const QVariant& info, const QString& key) {
                    QCOMPARE(key, kKey);
                    QCOMPARE(info.toInt(), 7);
                    // Notes how many values the window holds at this moment: 0 shows that the
                    // result is announced before its items are stored.
                    order << QStringLiteral("result %1").arg(pager.window.valuesForKey(kKey).size());
                });
        connect(&pager.window, &PagedWindow::loadFinished, &pager.window,
                [&](const QString&, bool moved) { order << QStringLiteral("finished %1").arg(moved); });
        pager.window.loadToTop();
        pager.take().completion(Pager::items(0, 10), 0, 10, 7);
        QCOMPARE(order, QStringList({"result 0", "finished 1"}));
    }

    void ownRow_data() {
        QTest::addColumn<QVariantList>("items");
        QTest::addColumn<QString>("key");
        QTest::addColumn<qint64>("position");
        // The ids, the country FR and the team T7 in these rows have to match what ownRow() gives
        // the locator.
        const qint64 me = 42;
        QTest::newRow("my id") << QVariantList{row(1), row(2), row(me)} << kKey << qint64(2);
        QTest::newRow("not there") << QVariantList{row(1), row(2)} << kKey << qint64(-1);
        // The search ends at the id -1, so the own row behind it is not found.
        QTest::newRow("an id of -1 stops") << QVariantList{row(-1), row(me)} << kKey << qint64(-1);
        // Under this key the country decides, and the first of the two FR rows is taken.
        QTest::newRow("my country") << QVariantList{row(1, "US"), row(2, "FR"), row(3, "FR")} << "COUNTRY"
                                    << qint64(1);
        // Under another key the FR row at 0 is passed over and the player id matches at 1.
        QTest::newRow("country only on its key")
            << QVariantList{row(1, "FR"), row(me, "US")} << kKey << qint64(1);
        QTest::newRow("unknown item stops") << QVariantList{QVariant(3), row(me)} << kKey << qint64(-1);

        // The group row holds its results weakly.
        static const auto global = std::make_shared<ResultsForDeal>();
        // Being static, global is still alive when ownRow() runs; held only weakly by the group,
        // it would otherwise be gone by then. The expected 5 comes from this index, as the list
        // itself has just one item.
        global->setIndexResultPlayer(5);
        auto group = std::make_shared<TournamentResult>();
        // In a ranking row the id -1 ends the search, but here the position still comes from the
        // group's results.
        group->setPlayerID(-1);
        group->setGlobal(global);
        QTest::newRow("group row") << QVariantList{QVariant::fromValue(group)} << kKey << qint64(5);
        auto light = QVPlayerLight::create();
        light->setPlayerID(me);
        auto status = PlayerSerieStatus::initWithPlayer(light, nullptr);
        QTest::newRow("series status") << QVariantList{QVariant::fromValue(status)} << kKey << qint64(0);
        // A team ranking: the line of the own team, nothing without it.
        const auto team = [](const char* id) {
            auto r = std::make_shared<TeamResult>();
            r->setTeamID(QString::fromLatin1(id));
            return QVariant::fromValue(r);
        };
        QTest::newRow("my team") << QVariantList{team("T1"), team("T7"), team("T9")} << kKey << qint64(1);
        QTest::newRow("not my team") << QVariantList{team("T1"), team("T2")} << kKey << qint64(-1);
    }
    void ownRow() {
        QFETCH(QVariantList, items);
        QFETCH(QString, key);
        auto locator = std::make_shared<RecordRowLocator>();
        locator->setMyPlayerID(42);
        locator->setMyCountryCode(QStringLiteral("FR"));
        locator->setMyTeamID(QStringLiteral("T7"));
        PagedWindow window;
        window.setRowLocator(locator);
        window.setMyPlayerID(locator->myPlayerID());
        // Puts the items in directly, without a load. The position found counts items only, not
        // loading rows.
        window.replaceValues(key, items, 0, items.size());
        QTEST(window.ownRowPosition(key), "position");
    }

    void centresTheOwnRow() {
        Pager pager;
        auto locator = std::make_shared<RecordRowLocator>();
        locator->setMyPlayerID(1103);
        pager.window.setRowLocator(locator);
        pager.window.setMyPlayerID(1103);
        // Has to listen before the answer is served, because the scroll is requested while the
        // completion runs.
        QSignalSpy scrolls(&pager.window, &PagedWindow::scrollRequested);
        pager.window.loadAround(PagedWindow::kAroundPlayer);
        pager.serve(100, 200, 250);
        QCOMPARE(scrolls.size(), 1);
        QCOMPARE(scrolls.at(0).at(0).toLongLong(), 4); // position 3 below the leading loading row
        QCOMPARE(scrolls.at(0).at(1).toInt(), int(PagedWindow::Centre));
    }

    void scrollTarget_data() {
        QTest::addColumn<qint64>("rowY");
        QTest::addColumn<int>("position");
        QTest::addColumn<qint64>("value");
        // Rows 30 high in a 300-high viewport.
        QTest::newRow("row 4 centred") << qint64(120) << int(PagedWindow::Centre) << qint64(0);
        // Centring puts the row's middle at half the viewport: 600 + 15 - 150 = 465. For row 4 the
        // same sum is -15, which becomes 0.
        QTest::newRow("row 20 centred") << qint64(600) << int(PagedWindow::Centre) << qint64(465);
        QTest::newRow("at the top") << qint64(600) << int(PagedWindow::Top) << qint64(600);
        // The row's lower edge meets the lower edge of the viewport: 600 + 30 - 300 = 330. At y 30
        // this would be -240, so the next row expects 0.
        QTest::newRow("at the bottom") << qint64(600) << int(PagedWindow::Bottom) << qint64(330);
        QTest::newRow("bottom above the fold") << qint64(30) << int(PagedWindow::Bottom) << qint64(0);
    }
    void scrollTarget() {
        QFETCH(qint64, rowY);
        QFETCH(int, position);
        QTEST(PagedWindow::scrollTarget(rowY, 30, 300, position), "value");
    }
};

QTEST_GUILESS_MAIN(TestPagedWindow)
#include "tst_pagedwindow.moc"
