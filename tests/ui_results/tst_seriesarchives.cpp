/*
 * Runs the series archives screen against a local scripted server. Each test queues answers for
 * getTournamentArchives, shows the screen through the shared fixture, then compares the rows, the
 * scroll behaviour and the requests the server recorded. archivesPage builds the history that the
 * paging and selection tests read, so their expected row numbers and header counts follow from its
 * arithmetic. init starts the fixture and registers the screens before each test, and cleanup
 * undoes both, so a test begins with no queued answers or recorded requests to account for.
 */
#include "../ui_modes/ModeScreenFixture.h"
#include "Screenshot.h"
#include "TestGameServer.h"

#include "platform/Localization.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/QVXActivityIndicator.h"
#include "ui/results/QVXSeriesArchivesCell.h"
#include "ui/results/QVXSeriesArchivesViewController.h"
#include "ui/shell/DealResultScreen.h"
#include "ui/shell/ScreenFactory.h"

#include <QDate>
#include <QJsonArray>
#include <QLabel>
#include <QScrollBar>
#include <QTableWidget>
#include <QtTest>

#include <array>

using namespace qv;
using namespace qv::test;

namespace {

// With pages of 100 this makes 100, 100 and 30 archives, so the last page is a partial one.
constexpr qint64 kArchives = 230;

// A page of a long history of series tournaments: runs of 40 in periods A, B, A, C...; the first
// two not finished, some without played deals.
ScriptedAnswer archivesPage(qint64 offset, qint64 count) {
    // Archive i belongs to run i / 40: archive 85 gives index 2 and so period 0 again. Because
    // that period returns after period 1, headers have to follow each change of period, not each
    // distinct period. The clamp keeps the index valid if kArchives grows past 240.
    const std::array<int, 6> runs{0, 1, 0, 2, 3, 4};
    const QDate base(2026, 11, 30);
    QJsonArray archives;
    for (qint64 i = offset; i < std::min(kArchives, offset + count); ++i) {
        const int period = runs.at(size_t(std::min<qint64>(i / 40, qint64(runs.size()) - 1)));
        // Periods are 28 days long and step backwards from the base: period 0 runs from 2 November
        // 2026 00:00 to 29 November 23:59:59 UTC, and period 1 starts on 5 October.
        const QDateTime start(base.addDays(-28 * (period + 1)), QTime(0, 0), Qt::UTC);
        const QDateTime end = start.addDays(28).addSecs(-1);
        // Archives 5, 22, 39 and so on keep an empty list; the others get four deals, such as
        // SA0-1 to SA0-4.
        QJsonArray deals;
        if (i % 17 != 5)
            for (int d = 1; d <= 4; ++d)
                deals.append(QStringLiteral("SA%1-%2").arg(i).arg(d));
        // The date lies 1 to 27 days after the start, so it stays inside the period named by
        // periodID. Archives 3, 14, 25 and so on have rank -1, and only archives 0 and 1 are
        // unfinished.
        archives.append(QJsonObject{
            {"tournamentID", QStringLiteral("SA%1").arg(i)},
            {"name", QString::fromLatin1(period % 2 == 0 ? "S03" : "S05")},
            {"date", start.addDays(27 - i % 27).toMSecsSinceEpoch()},
            {"periodID", QStringLiteral("%1;%2").arg(start.toMSecsSinceEpoch()).arg(end.toMSecsSinceEpoch())},
            {"rank", i % 11 == 3 ? -1 : 100 + i},
            {"nbPlayers", 1250},
            {"result", 0.4 + double(i % 30) / 100.0},
            {"resultType", 1},
            {"listPlayedDeals", deals},
            {"countDeal", 4},
            {"finished", i >= 2}});
    }
    // totalSize is the full 230 on each page, not the page's own length, so more remains to load
    // until the rows received add up to it.
    return ScriptedAnswer::data(
        QJsonObject{{"offset", offset}, {"totalSize", kArchives}, {"archives", archives}});
}

// Stands for the deal result screen opened from an archive.
class ResultStub : public QVXViewController {
public:
    // Copies the setup's fields so that a test can check what the archives screen passed on.
    explicit ResultStub(const DealResultSetup& setup)
        : dealID(setup.dealID)
        , category(setup.categoryID)
        , closedOrPlayed(setup.isClosedOrPlayed)
        , fromArchive(setup.isFromArchive) {}
    std::optional<QString> dealID;
    qint64 category = -1;
    bool closedOrPlayed = false;
    bool fromArchive = false;
    // Answers with the real screen's class name, under which init also registers this stub.
    QString screenClass() const override { return DealResultScreen::kScreenClass; }
};

} // namespace

class TestSeriesArchives : public QObject {
    Q_OBJECT

    ModeScreenFixture f;

    // Lists the offset of each archives request the server recorded, failed ones included, so a
    // retry shows up as a repeated offset.
    QList<qint64> offsets() {
        QList<qint64> asked;
        for (const RecordedRequest& r : f.local->server().requestsTo("result", "getTournamentArchives"))
            asked << r.json().value("offset").toInteger();
        return asked;
    }
    // Gives null when the row has no cell widget or one of another type.
    static QVXSeriesArchivesCell* cell(QVXSeriesArchivesViewController* s, int row) {
        return qobject_cast<QVXSeriesArchivesCell*>(s->tableView()->cellWidget(row, 0));
    }
    // Finds the first non-header row whose archive has played deals, or has none, as asked. In the
    // first page of archivesPage these are row 1 (archive 0) and row 6 (archive 5), since row 0 is
    // a header. Callers use the row as an index unchecked, so their page must hold both kinds.
    static int firstArchiveRow(QVXSeriesArchivesViewController* s, bool played) {
        for (int row = 0; row < s->datasWithPeriods().size(); ++row) {
            const auto& r = s->datasWithPeriods().at(row);
            if (!r.isPeriod() && r.archive->listPlayedDeals()->isEmpty() != played)
                return row;
        }
        return -1;
    }

private Q_SLOTS:
    // A failed fixture start makes Qt Test skip the test function, so the tests don't check the
    // fixture again.
    void init() {
        QVERIFY(f.start());
        QVXSeriesArchivesViewController::registerScreen();
        ScreenFactory::registerScreen<DealResultSetup>(
            DealResultScreen::kScreenClass,
            [](const DealResultSetup& setup) { return new ResultStub(setup); });
    }
    // Stops the fixture before the factory loses the screens it may still show.
    void cleanup() {
        f.stop();
        ScreenFactory::unregisterScreen(QVXSeriesArchivesViewController::kScreenClass);
        ScreenFactory::unregisterScreen(DealResultScreen::kScreenClass);
    }

    // 230 archives over three pages as the list reaches its end, a failed page retried, headers
    // for each run of a period, unfinished rows in progress, no separator on the last row.
    void pagesPeriodsAndRetry() {
        f.local->server().enqueueAnswer("result", "getTournamentArchives", archivesPage(0, 100));
        auto* screen = qobject_cast<QVXSeriesArchivesViewController*>(
            ScreenFactory::create(QVXSeriesArchivesViewController::kScreenClass));
        f.show(screen);
        QTRY_VERIFY_WITH_TIMEOUT(screen->rawDatas() && screen->rawDatas()->size() == 100, 5000);
        // A first page that fills the view asks for nothing more.
        QTest::qWait(150);
        QCOMPARE(offsets(), QList<qint64>{0});
        // 100 of 230 archives are loaded.
        QVERIFY(screen->hasMore());
        QVERIFY(screen->noResult()->isHidden());
        // Runs of 40 in periods A, B, A: three headers over the first 100.
        int headers = 0;
        for (const auto& row : screen->datasWithPeriods())
            headers += row.isPeriod() ? 1 : 0;
        QCOMPARE(headers, 3);
        QVERIFY(cell(screen, 0)->periodLabel()->isVisibleTo(cell(screen, 0)));
        // Row 0 is the first header, so row 1 is archive 0, which is unfinished, and row 3 is
        // archive 2, the first finished one.
        QCOMPARE(cell(screen, 1)->rankLabel()->text(), L(QStringLiteral("inProgress")));
        QCOMPARE(cell(screen, 1)->background(), QVColors::QVColorMainGreenLight());
        QCOMPARE(cell(screen, 3)->background(), QColor(Qt::white));
        QVERIFY(!cell(screen, 3)->dateLabel()->text().isEmpty());
        QCoreApplication::processEvents();
        saveScreenshot(f.window.get(), QStringLiteral("series_archives_1280x800"));
        f.window->resize(800, 600);
        QCoreApplication::processEvents();
        saveScreenshot(f.window.get(), QStringLiteral("series_archives_800x600"));

        // The next page fails once; reaching the end again asks again.
        f.local->server().enqueueAnswer("result", "getTournamentArchives",
                                        ScriptedAnswer::exception("COMMON_INTERNAL", "down"));
        // Queued behind the exception, so the failed request uses up the error and the retry
        // receives the page at 100.
        for (const qint64 offset : {100, 200})
            f.local->server().enqueueAnswer("result", "getTournamentArchives", archivesPage(offset, 100));
        QScrollBar* bar = screen->tableView()->verticalScrollBar();
        bar->setValue(bar->maximum());
        QTRY_COMPARE_WITH_TIMEOUT(offsets().size(), 2, 5000);
        QTRY_VERIFY_WITH_TIMEOUT(!screen->loading(), 5000);
        QVERIFY(!screen->activityIndicator()->isAnimating());
        // The failure must leave the rows already loaded in place.
        QCOMPARE(screen->rawDatas()->size(), 100);
        // Setting a scroll bar to the value it already has emits no valueChanged, so the bar first
        // moves off the end to make reaching it count again.
        bar->setValue(bar->maximum() - 1);
        bar->setValue(bar->maximum());
        QTRY_VERIFY_WITH_TIMEOUT(screen->rawDatas()->size() == 200, 5000);
        QCOMPARE(offsets(), (QList<qint64>{0, 100, 100}));
        // The added rows have raised the maximum, so this is a real move and needs no step back.
        bar->setValue(bar->maximum());
        QTRY_VERIFY_WITH_TIMEOUT(screen->rawDatas()->size() == 230, 5000);
        QVERIFY(!screen->hasMore());
        bar->setValue(bar->maximum() - 1);
        bar->setValue(bar->maximum());
        QCoreApplication::processEvents();
        // The four requests are 0, 100, 100 and 200; reaching the end with everything loaded adds
        // none.
        QCOMPARE(offsets().size(), 4);
        const int last = screen->tableView()->rowCount() - 1;
        QVERIFY(!cell(screen, last)->drawSeparator());
        // The row before the last draws its separator unless it is a period header.
        QVERIFY(cell(screen, last - 1)->drawSeparator() ||
                screen->datasWithPeriods().at(last - 1).isPeriod());
    }

    // A played archive opens its last played deal from the archive; one without played deals
    // starts the series.
    void choices() {
        f.local->server().enqueueAnswer("result", "getTournamentArchives", archivesPage(0, 100));
        auto* screen = new QVXSeriesArchivesViewController;
        f.show(screen);
        QTRY_VERIFY_WITH_TIMEOUT(screen->rawDatas() && !screen->rawDatas()->isEmpty(), 5000);
        const int played = firstArchiveRow(screen, true);
        // Taken before the selection, so the expected deal and finished state come from the same
        // row that is opened. With this page it is archive 0, whose last deal is SA0-4 and which
        // is unfinished.
        const auto archive = screen->datasWithPeriods().at(played).archive;
        screen->selectRow(0); // a header does nothing
        screen->selectRow(played);
        // ResultStub has no Q_OBJECT, so qobject_cast can't be used here.
        auto* result = dynamic_cast<ResultStub*>(f.wc().currentViewController());
        QVERIFY(result);
        QCOMPARE(result->dealID.value_or(QString()), archive->listPlayedDeals()->last().toString());
        QCOMPARE(result->category, 8);
        QVERIFY(result->fromArchive);
        QCOMPARE(result->closedOrPlayed, archive->isFinished());

        // Selecting the played row left the archives screen, so it is shown again before the
        // second choice.
        f.wc().showViewController(screen);
        screen->selectRow(firstArchiveRow(screen, false));
        QTRY_VERIFY_WITH_TIMEOUT(dynamic_cast<TableStub*>(f.wc().currentViewController()), 5000);
        QCOMPARE(f.local->server().requestsTo("tournament", "playTournamentSerie2").size(), 1);
    }

    void emptyList() {
        f.local->server().enqueueAnswer(
            "result", "getTournamentArchives",
            ScriptedAnswer::data(QJsonObject{{"offset", 0}, {"totalSize", 0}, {"archives", QJsonArray()}}));
        auto* screen = new QVXSeriesArchivesViewController;
        f.show(screen);
        QTRY_VERIFY_WITH_TIMEOUT(screen->rawDatas().has_value(), 5000);
        QCOMPARE(screen->tableView()->rowCount(), 0);
        QVERIFY(!screen->noResult()->isHidden());
        // The notice reads under the legends, where the rows would be, not at the screen's foot.
        QTRY_VERIFY(screen->noResult()->isVisible());
        // Maps the notice's top edge into the screen's coordinates; on a screen 800 high it must
        // lie above 266.
        const int top = screen->noResult()->mapTo(screen, QPoint(0, 0)).y();
        QVERIFY2(top < screen->height() / 3,
                 qPrintable(QStringLiteral("%1 of %2").arg(top).arg(screen->height())));
    }
};

// The class is declared in this source file, so its generated moc code has to be included here.
QTEST_MAIN(TestSeriesArchives)
#include "tst_seriesarchives.moc"
