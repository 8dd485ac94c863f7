/*
 * Feeds hand-built JSON answers straight into the deal list, ranking and deal results panels, then
 * checks the text, visibility, colour and geometry of the widgets they build. A test opens its
 * panel on the host made in init() and hands it data through listArrived, rankingArrived or
 * resultsArrived; a null or nullopt answer stands for a failed request. What a click sets off
 * comes back as text from the host's take(), and the bar's buttons show whether an answer enabled
 * them again. Widget layout is finished by posted events, so tests that read sizes or scroll
 * positions let the event loop run first.
 */
#include "RecordingBarHost.h"
#include "Screenshot.h"

#include "live/LiveViewerCore.h"
#include "platform/Localization.h"
#include "ui/kit/BidViewX.h"
#include "ui/kit/FlagViewX.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/QVXMultilineTextField.h"
#include "ui/live/LiveBarButton.h"
#include "ui/live/LiveScoreLabel.h"
#include "ui/live/LiveTableHeaderView.h"
#include "ui/live/LiveTextField.h"
#include "ui/live/QVXTVDealsCell.h"
#include "ui/live/QVXTVDealsViewController.h"
#include "ui/live/QVXTVHeaderResultCell.h"
#include "ui/live/QVXTVRankingCell.h"
#include "ui/live/QVXTVRankingViewController.h"
#include "ui/live/QVXTVResultCell.h"
#include "ui/live/QVXTVResultsViewController.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QtTest>

using namespace qv;
using namespace qv::test;

namespace {

QJsonObject teamJson(const char* name, const char* code) {
    return {{"name", name}, {"countryCode", code}};
}

// Goes through the same dictionary parser as a real answer would, so a missing key in a test deal
// exercises the parser's defaults too.
QVTVTableDealsPtr dealsOf(const QJsonObject& ns, const QJsonObject& ew, const QJsonArray& deals) {
    return QVTVTableDeals::fromDictionary(QJsonObject{{"teamNS", ns}, {"teamEW", ew}, {"deals", deals}});
}

// One signed number decides which side scored, because scoreEW is the negation of scoreNS: 620 is
// a North-South score, -1430 gives East-West 1430. Contract, declarer, tricks and lead are fixed,
// so rows built from this differ only in index, scores and results.
QJsonObject playedDeal(qint64 index, qint64 scoreNS, double resultNS, double resultEW) {
    return {{"dealIndex", index},   {"contractType", 1},  {"declarer", "S"},     {"contract", "4S"},
            {"nbTricks", 10},       {"scoreNS", scoreNS}, {"scoreEW", -scoreNS}, {"resultNS", resultNS},
            {"resultEW", resultEW}, {"leadCard", "AH"}};
}

// Flattens columns 0 to 5 of a row into one string, so that a whole row is compared at once and a
// mismatch prints all of it. The row must exist, since the cells are dereferenced without a check.
QString rowTexts(QVXTVDealsViewController& panel, int row) {
    QStringList out;
    // A label the cell does not have reads "?", which keeps it apart from a label that is there
    // but empty.
    const auto text = [](QLabel* l) { return l ? l->text() : QStringLiteral("?"); };
    out << text(panel.cell(row, 0)->index());
    // The column is reduced to "ongoing", or to the declarer plus the word "tricks" when that
    // label has text. isHidden() looks at the label's own state, so a row scrolled out of view
    // reads the same.
    QVXTVDealsCell* contract = panel.cell(row, 1);
    // The tricks read as a count or against the contract, as the player chose.
    out << (contract->onGoingLabel()->isHidden()
                ? text(contract->declarer()) + (contract->tricks()->text().isEmpty() ? "" : " tricks")
                : QStringLiteral("ongoing"));
    out << text(panel.cell(row, 2)->scoreNS()) << text(panel.cell(row, 3)->scoreEW())
        << text(panel.cell(row, 4)->resultNS()) << text(panel.cell(row, 5)->resultEW());
    return out.join(" | ");
}

} // namespace

// The deal list, ranking and deal results panels with real widgets, fed answers directly.
class TestLivePanels : public QObject {
    Q_OBJECT

    std::unique_ptr<RecordingBarHost> m_host;
    // Was given a raw pointer to m_host. Being declared after it, the bar is also destroyed before
    // it.
    std::unique_ptr<QVXTVBarViewController> m_bar;

    // Builds a panel on the current host. The host is set before the view is loaded, so it is in
    // place while the widgets are made. The caller owns the panel as a local, so it is gone before
    // cleanup() drops the bar and the host it points to.
    template <typename Panel> std::unique_ptr<Panel> open() {
        auto panel = std::make_unique<Panel>();
        panel->setCoreVC(m_host.get());
        panel->resize(420, 500);
        panel->show();
        panel->loadViewIfNeeded();
        return panel;
    }

private Q_SLOTS:
    // The expected strings depend on this: "1,430" needs a comma as the group separator and
    // "152.37" a point for the decimals.
    void initTestCase() {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        Localization::shared().setLanguage(QStringLiteral("en"));
    }
    // Qt Test calls this before every row of a data-driven test too, so each row gets its own host
    // and bar. The match is set first because the current table is taken from it.
    void init() {
        m_host = std::make_unique<RecordingBarHost>();
        m_host->engine.setMatch(matchOf(2, true));
        m_host->engine.setTable(m_host->engine.match()->tables().first());
        m_bar = std::make_unique<QVXTVBarViewController>();
        m_bar->setCoreVC(m_host.get());
        m_bar->loadViewIfNeeded();
        m_host->theBar = m_bar.get();
    }
    void cleanup() {
        // The bar goes first, while the host it points to still exists.
        m_bar.reset();
        m_host.reset();
    }

    // ---- Deal list ----

    void dealListHeaders_data() {
        QTest::addColumn<QString>("ns");
        QTest::addColumn<QString>("ew");
        QTest::addColumn<QString>("expected");
        // Brackets mark a flag, plain text a team name. With two different countries the flags are
        // enough to tell the sides apart.
        QTest::newRow("flags") << "FR"
                               << "IT"
                               << "[FR] | [IT]";
        // Two equal flags would not tell the columns apart, so both sides fall back to the team
        // name.
        QTest::newRow("same flag") << "FR"
                                   << "FR"
                                   << "Home | Away";
        // "00" counts as no country. Only that side falls back to its name; the other keeps its
        // flag.
        QTest::newRow("no country") << "00"
                                    << "IT"
                                    << "Home | [IT]";
    }
    void dealListHeaders() {
        QFETCH(QString, ns);
        QFETCH(QString, ew);
        QFETCH(QString, expected);
        auto panel = open<QVXTVDealsViewController>();
        // The qPrintable() pointers live only until the end of this statement, which is enough
        // because teamJson() copies them into JSON strings at once.
        panel->listArrived(dealsOf(teamJson("Home", qPrintable(ns)), teamJson("Away", qPrintable(ew)), {}),
                           nullptr);
        const auto header = [&](int column) {
            const QVXTableHeaderCell* cell = panel->header()->headerCell(column);
            return cell->countryCode() ? "[" + *cell->countryCode() + "]" : cell->title();
        };
        // Columns 4 and 5 are the result columns of North-South and East-West.
        QCOMPARE(header(4) + " | " + header(5), expected);
        // The North-South columns keep their light band.
        QCOMPARE(panel->header()->headerCell(4)->bgColor(),
                 std::optional<QColor>(QVColors::lightBackground()));
        // No colour at all is expected here, not merely a different one.
        QCOMPARE(panel->header()->headerCell(5)->bgColor(), std::nullopt);
        QCOMPARE(panel->header()->headerCell(0)->title(), L(QStringLiteral("Deal")));
    }

    void dealListRows() {
        // The two result columns are filled for team contests only, so the "-" and "+12" below
        // need this type.
        m_host->engine.match()->contest()->setType(QVTVLiveEventType::teams);
        auto panel = open<QVXTVDealsViewController>();
        // Disabled beforehand, so that finding the button enabled further down proves the answer
        // did it.
        m_bar->setButtonsEnabled(false);
        panel->listArrived(dealsOf(teamJson("Home", "FR"), teamJson("Away", "IT"),
                                   {playedDeal(1, 620, 0, 0), playedDeal(2, -1430, 0, 12),
                                    QJsonObject{{"dealIndex", 3}}, QJsonObject{{"nbTricks", 0}}}),
                           nullptr);
        // One row for each entry, including the deal with no contract and the entry with no index.
        QCOMPARE(panel->tableview()->rowCount(), 4);
        // A result of 0 to 0 shows as "-" on both sides, unlike a deal that has no result, where
        // both stay empty.
        QCOMPARE(rowTexts(*panel, 0), QStringLiteral("1 | S tricks | 620 |  | - | -"));
        // scoreNS is -1430, so North-South stays empty and East-West reads 1,430 without a sign.
        // With results 0 and 12 only the winning side shows a figure, with its plus.
        QCOMPARE(rowTexts(*panel, 1), QStringLiteral("2 | S tricks |  | 1,430 |  | +12"));
        // Only dealIndex is present. Without a contract the deal counts as being played, and
        // neither scores nor results are shown.
        QCOMPARE(rowTexts(*panel, 2), QStringLiteral("3 | ongoing |  |  |  | "));
        QVERIFY(panel->cell(2, 1)->contract()->isHidden());
        // "Ongoing" reads whole in the contract column.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        // The label must be at least as wide as its size hint, or the word would be cut. The
        // message on failure gives both widths.
        QLabel* ongoing = panel->cell(2, 1)->onGoingLabel();
        QTRY_VERIFY(ongoing->isVisible());
        QVERIFY2(
            ongoing->width() >= ongoing->sizeHint().width(),
            qPrintable(QStringLiteral("%1 < %2").arg(ongoing->width()).arg(ongoing->sizeHint().width())));
        QVERIFY(!panel->cell(0, 1)->lead()->attributedText().text().isEmpty());
        // A deal still being played has no lead card to show, while the played deal in row 0 does.
        QVERIFY(panel->cell(2, 1)->lead()->attributedText().text().isEmpty());
        // Separators between the rows only.
        QVERIFY(panel->cell(2, 0)->drawSeparator());
        // Row 3 is the last of the four, so nothing follows that it would need separating from.
        QVERIFY(!panel->cell(3, 0)->drawSeparator());
        QVERIFY(m_bar->button(QVXTVBarBtnTags::deals)->isEnabled());

        // A click shows the row's deal as the server numbers it, after clearing the board's auction.
        panel->selectRow(1);
        // Rows count from 0, so row 1 is deal 2. Both calls are in one string, which checks their
        // order as well.
        QCOMPARE(m_host->take(), QStringLiteral("clear bids | deal 2"));
        panel->selectRow(3);
        // This entry carried no dealIndex, and -1 is what the click passes on for it. The text
        // also shows that take() returned only the calls made since the last check.
        QCOMPARE(m_host->take(), QStringLiteral("clear bids | deal -1"));
        // One past the last row: the click must be ignored without any call to the host.
        panel->selectRow(4);
        QCOMPARE(m_host->take(), QString());

        // A failure keeps the rows and enables the bar again.
        m_bar->setButtonsEnabled(false);
        // The list is null and the error is set. The four rows already shown must survive, and the
        // bar must not stay disabled.
        panel->listArrived(nullptr, std::make_shared<Error>(QStringLiteral("test"), 10235));
        QCOMPARE(panel->tableview()->rowCount(), 4);
        QVERIFY(m_bar->button(QVXTVBarBtnTags::deals)->isEnabled());
    }

    void dealListResultsOnlyForTeams_data() {
        QTest::addColumn<int>("type");
        QTest::newRow("pairs") << int(QVTVLiveEventType::pairs);
        QTest::newRow("patton") << int(QVTVLiveEventType::patton);
    }
    // The deal does carry a result, 4 to 0, so the two empty fields at the end come from the
    // contest type and not from missing data.
    void dealListResultsOnlyForTeams() {
        QFETCH(int, type);
        m_host->engine.match()->contest()->setType(QVTVLiveEventType(type));
        auto panel = open<QVXTVDealsViewController>();
        panel->listArrived(
            dealsOf(teamJson("Home", "FR"), teamJson("Away", "IT"), {playedDeal(1, 620, 4, 0)}), nullptr);
        QCOMPARE(rowTexts(*panel, 0), QStringLiteral("1 | S tricks | 620 |  |  | "));
    }

    // A live table keeps its last deal in view; a finished one is left where it is.
    void dealListScrolling_data() {
        QTest::addColumn<int>("statusValue");
        QTest::newRow("live") << int(QVTVStatus::ongoing);
        QTest::newRow("finished") << int(QVTVStatus::finished);
    }
    void dealListScrolling() {
        QFETCH(int, statusValue);
        const auto status = QVTVStatus(statusValue);
        m_host->engine.table()->setLiveStatus(status);
        auto panel = open<QVXTVDealsViewController>();
        // Low enough that twelve rows cannot fit; the next line applies the new size before the
        // deals arrive.
        panel->resize(420, 200);
        QCoreApplication::processEvents();
        QJsonArray deals;
        for (int d = 1; d <= 12; ++d)
            deals.append(playedDeal(d, 100, 0, 0));
        panel->listArrived(dealsOf(teamJson("Home", "FR"), teamJson("Away", "IT"), deals), nullptr);
        // Lets the table work out its scroll range and the panel do its scrolling before either is
        // read.
        QCoreApplication::processEvents();
        const QScrollBar* bar = panel->tableview()->verticalScrollBar();
        // Without something to scroll, value and maximum would both be 0 and the comparison below
        // would say nothing about scrolling.
        QVERIFY(bar->maximum() > 0);
        // Compares two truth values: a live table must be at the very end, a finished one must not
        // be.
        QCOMPARE(bar->value() == bar->maximum(), status != QVTVStatus::finished);
    }

    // The bar's width at 800 x 600 and at 1280 x 800: every column is in view without scrolling
    // sideways, each side's result under its score once its own column has no room.
    void dealListNarrowBar_data() {
        QTest::addColumn<int>("width");
        QTest::newRow("800 x 600") << 240;
        QTest::newRow("1280 x 800") << 307;
    }
    void dealListNarrowBar() {
        QFETCH(int, width);
        m_host->engine.match()->contest()->setType(QVTVLiveEventType::teams);
        auto panel = open<QVXTVDealsViewController>();
        // Replaces the width of 420 from open() before the deals arrive, so the columns are fitted
        // to the narrow bar.
        panel->resize(width, 300);
        panel->listArrived(
            dealsOf(teamJson("Home", "FR"), teamJson("Away", "IT"), {playedDeal(1, 620, 0, 12)}), nullptr);
        QTableWidget* table = panel->tableview();
        // Retried because column widths and viewport settle only as events are handled.
        QTRY_VERIFY(panel->header()->length() <= table->viewport()->width());
        QCOMPARE(table->horizontalScrollBar()->maximum(), 0);
        // The panel decides whether to stack, and the test follows it. Stacked, the result columns
        // are hidden and the East-West result sits in that side's score cell, column 3; otherwise
        // it is in column 5.
        const bool stacked = panel->isStacked();
        QCOMPARE(panel->header()->isSectionHidden(4), stacked);
        const QLabel* result = panel->cell(0, stacked ? 3 : 5)->resultEW();
        QVERIFY(result && result->isVisible());
        QCOMPARE(result->text(), QStringLiteral("+12"));
        // The label's rectangle is moved into viewport coordinates, since its own position is
        // relative to its cell. The whole of it must be inside, not just a part.
        const QRect at(result->mapTo(table->viewport(), QPoint()), result->size());
        QVERIFY(table->viewport()->rect().contains(at));
    }

    void arrowColumnStaysLast() {
        auto panel = open<QVXTVDealsViewController>();
        QHeaderView* header = panel->header();
        // Tries to drag the arrow column from the last position to position 2; it must end up last
        // again.
        header->moveSection(6, 2);
        QCOMPARE(header->visualIndex(6), 6);
        // The reverse case: another column dropped on the last position would push the arrow to 5.
        header->moveSection(1, 6);
        QCOMPARE(header->visualIndex(6), 6);
        // moveSection() takes visual positions. Column 1 can therefore end at 3 only if the
        // refused move before this one was undone completely and left it at position 1. It also
        // shows that ordinary moves still work.
        header->moveSection(1, 3);
        QCOMPARE(header->visualIndex(1), 3);
    }

    // ---- Ranking ----

    void rankingRows() {
        auto panel = open<QVXTVRankingViewController>();
        panel->rankingArrived(
            QList<QVTVRankingPtr>{
                QVTVRanking::fromDictionary({{"rank", 1},
                                             {"teamName", "Harbour"},
                                             {"typeScore", "VP"},
                                             {"totalScore", 152.376},
                                             {"teamCountryCode", "FR"}}),
                QVTVRanking::fromDictionary(
                    {{"rank", 2}, {"teamName", "Lighthouse"}, {"typeScore", "IMP"}, {"totalScore", 1234.5}})},
            nullptr);
        QCOMPARE(panel->tableView()->rowCount(), 2);
        QCOMPARE(panel->cell(0, 0)->rank()->text(), QStringLiteral("1"));
        QCOMPARE(panel->cell(0, 1)->name()->text(), QStringLiteral("Harbour"));
        // The total is cut to two decimals, not rounded: 152.376 gives 152.37, where rounding
        // would give 152.38.
        QCOMPARE(panel->cell(0, 2)->total()->text(), QStringLiteral("152.37"));
        // The IMP total is grouped by thousands and gets no padding zero.
        QCOMPARE(panel->cell(1, 2)->total()->text(), QStringLiteral("1,234.5"));
        QVERIFY(!panel->cell(0, 1)->flag()->isHidden());
        // This team has no country code, so its flag is hidden and takes nothing from the name.
        QVERIFY(panel->cell(1, 1)->flag()->isHidden());
        QVERIFY(panel->noResultLabel()->isHidden());
        QCOMPARE(panel->tableView()->selectionMode(), QAbstractItemView::NoSelection);

        // A failure keeps the rows; an empty list says so.
        panel->rankingArrived(std::nullopt, nullptr);
        // The error is null here too, so the missing list alone makes this a failure. An empty
        // list, below, is a valid answer and clears the table.
        QCOMPARE(panel->tableView()->rowCount(), 2);
        QVERIFY(panel->noResultLabel()->isHidden());
        panel->rankingArrived(QList<QVTVRankingPtr>{}, nullptr);
        QCOMPARE(panel->tableView()->rowCount(), 0);
        QVERIFY(!panel->noResultLabel()->isHidden());
    }

    // The event's contests, stepped through by the two buttons; the title follows at once.
    void rankingContests() {
        auto event = std::make_shared<QVTVLiveEvent>();
        QList<QVTVContestPtr> contests;
        for (const char* id : {"C0", "C1", "C2"}) {
            auto c = std::make_shared<QVTVContest>();
            c->setId(QString::fromLatin1(id));
            c->setName(QStringLiteral("Contest %1").arg(id));
            c->setRankingAvailable(false);
            contests << c;
        }
        event->setContests(contests);
        m_host->engine.setEvent(event);
        // The middle contest, so that there is one to step to on either side.
        m_host->engine.match()->setContest(contests[1]);
        auto panel = open<QVXTVRankingViewController>();
        // Called by hand, as no container shows the panel here. The panel starts on the contest of
        // the current match.
        panel->viewWillAppear();
        QCOMPARE(panel->titleLabel()->text(), QStringLiteral("Contest C1"));
        QVERIFY(!panel->btnPrev()->isHidden());
        QVERIFY(!panel->btnNext()->isHidden());
        // From C1 to C2, the last contest, where the next button has nowhere to lead and
        // disappears.
        QTest::mouseClick(panel->btnNext(), Qt::LeftButton);
        QCOMPARE(panel->titleLabel()->text(), QStringLiteral("Contest C2"));
        QVERIFY(!panel->btnPrev()->isHidden());
        QVERIFY(panel->btnNext()->isHidden());
        // Two steps back, from C2 through C1 to C0.
        panel->onPrev();
        panel->onPrev();
        QCOMPARE(panel->currentContest(), contests[0]);
        QVERIFY(panel->btnPrev()->isHidden());
        // A contest the event does not list hides both.
        auto stranger = std::make_shared<QVTVContest>();
        stranger->setId(QStringLiteral("X"));
        panel->selectContest(stranger);
        QVERIFY(panel->btnPrev()->isHidden());
        QVERIFY(panel->btnNext()->isHidden());
        panel->viewWillDisappear();
    }

    // ---- Deal results ----

    void resultRows() {
        // Four cases in order: home team North-South, home team East-West, a table with an empty
        // id and a score of 0, and a table with no contract yet.
        const QJsonArray tables{QJsonObject{{"tableID", "M1-T1"},
                                            {"contractType", 1},
                                            {"declarer", "S"},
                                            {"contract", "4S"},
                                            {"nbTricks", 10},
                                            {"scoreNS", 620},
                                            {"teamHomeNS", true},
                                            {"leadCard", "AH"}},
                                QJsonObject{{"tableID", "M1-T2"},
                                            {"contractType", 1},
                                            {"declarer", "N"},
                                            {"contract", "6S"},
                                            {"nbTricks", 12},
                                            {"scoreNS", -1430},
                                            {"teamHomeNS", false}},
                                QJsonObject{{"tableID", ""},
                                            {"contractType", 1},
                                            {"declarer", "E"},
                                            {"contract", "3N"},
                                            {"nbTricks", 9},
                                            {"scoreNS", 0},
                                            {"teamHomeNS", true}},
                                QJsonObject{{"tableID", "M1-T4"}, {"teamHomeNS", true}}};
        // The away team has no country and a result of 0, so its flag and its score should both be
        // left out of the header row.
        const QJsonObject match{{"matchID", "M1"},
                                {"teamHome", teamJson("Harbour", "FR")},
                                {"teamAway", teamJson("Lighthouse", "00")},
                                {"resultHome", 12},
                                {"resultAway", 0},
                                {"tablesDealResult", tables}};
        // Both deals hold the same match, so stepping from 1 to 2 changes the deal index but not
        // the rows.
        const QVTVDealResultsPtr data = QVTVDealResults::fromDictionary(
            {{"dealsResult",
              QJsonArray{QJsonObject{{"dealIndex", 1}, {"matchesDealResult", QJsonArray{match}}},
                         QJsonObject{{"dealIndex", 2}, {"matchesDealResult", QJsonArray{match}}}}}});
        auto panel = open<QVXTVResultsViewController>();
        QVERIFY(panel->btnPrev()->isHidden());
        QVERIFY(panel->btnNext()->isHidden());
        m_bar->setButtonsEnabled(false);
        panel->resultsArrived(data, nullptr);
        // No deal in the viewer: deal 1.
        QCOMPARE(panel->titleLabel()->text(), L(QStringLiteral("Deal")) + QStringLiteral(" 1"));
        // One header row for the match plus its four tables. Table n is therefore in row n.
        QCOMPARE(panel->tableview()->rowCount(), 5);
        QVERIFY(m_bar->button(QVXTVBarBtnTags::results)->isEnabled());

        // qobject_cast gives null if row 0 holds another kind of cell, so the check must come
        // before the first use.
        auto* header = qobject_cast<QVXTVHeaderResultCell*>(panel->tableview()->cellWidget(0, 0));
        QVERIFY(header);
        QCOMPARE(header->score1()->text(), QStringLiteral("+12"));
        QVERIFY(!header->score1()->isHidden());
        QVERIFY(header->score2()->isHidden());
        QCOMPARE(header->flag1()->maximumWidth(), QVXTVHeaderResultCell::kFlagWidth);
        // The missing flag gives up its width entirely, while the one beside it keeps the fixed
        // flag width.
        QCOMPARE(header->flag2()->maximumWidth(), 0);

        // For table rows only: row 0 holds a header cell, for which this returns null.
        const auto row = [&](int r) {
            return qobject_cast<QVXTVResultCell*>(panel->tableview()->cellWidget(r, 0));
        };
        const auto bg = [](LiveScoreLabel* l) { return l->background(); };
        // With the home team North-South the score goes in the first label and the second is
        // hidden. With the home team East-West, in row 2, it is the other way round.
        QCOMPARE(row(1)->score1()->text(), QStringLiteral("+620"));
        QVERIFY(row(1)->score2()->isHidden());
        QCOMPARE(bg(row(1)->score1()), QVColors::blue());
        QVERIFY(row(2)->score1()->isHidden());
        // The figure keeps the sign it has in scoreNS; only the label it appears in changes with
        // the home team's seat.
        QCOMPARE(row(2)->score2()->text(), QStringLiteral("-1,430"));
        // The home team sat East-West: its loss shows in its own colour.
        QCOMPARE(bg(row(2)->score2()), QVColors::blue());
        // A zero score has no sign and no arrow, as neither side gained.
        QCOMPARE(row(3)->score1()->text(), QStringLiteral("0"));
        QVERIFY(row(3)->arrow()->isHidden());
        // Without a contract the row shows its status label in place of scores and tricks.
        QVERIFY(!row(4)->status()->isHidden());
        QVERIFY(row(4)->score1()->isHidden() && row(4)->score2()->isHidden());
        QCOMPARE(row(4)->tricks()->text(), QString());
        QVERIFY(row(1)->drawSeparator());
        QVERIFY(!row(4)->drawSeparator());

        // Table rows open their table at the shown deal; a header row or a row without id does nothing.
        panel->selectRow(2);
        panel->selectRow(0);
        panel->selectRow(3);
        // Three clicks, one call: row 2 is table M1-T2, and the 1 after it is the deal shown. Row
        // 0 is the header and row 3 has the empty id.
        QCOMPARE(m_host->take(), QStringLiteral("load M1-T2 1"));

        // Next, then a reload keeps the deal; a failure keeps everything.
        QVERIFY(panel->btnPrev()->isHidden());
        QTest::mouseClick(panel->btnNext(), Qt::LeftButton);
        // Deal 2 is the last in the answer, so the next button goes away.
        QCOMPARE(panel->dealIndex(), 2);
        QVERIFY(panel->btnNext()->isHidden());
        // The same answer again must not jump back to deal 1.
        panel->resultsArrived(data, nullptr);
        QCOMPARE(panel->dealIndex(), 2);
        panel->resultsArrived(nullptr, std::make_shared<Error>(QStringLiteral("test"), 10235));
        QCOMPARE(panel->tableview()->rowCount(), 5);
        // A deal without results: the empty-list text, and a way back.
        panel->showDeal(3);
        // Deal 3 is not in the answer. The previous button must stay, or there would be no way
        // back to the deals that are.
        QCOMPARE(panel->tableview()->rowCount(), 0);
        QVERIFY(!panel->noResult()->isHidden());
        QVERIFY(!panel->btnPrev()->isHidden());
    }

    // In the side bar of a small window a long team name gives way, cut short with an ellipsis, and
    // the flags and scores beside it stay clear; a name with room stands whole.
    void teamNamesInANarrowBar_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("home");
        QTest::newRow("800x600 bar, long names") << 240 << QStringLiteral("Harbour Lights of the North");
        QTest::newRow("1280x800 bar, long names") << 384 << QStringLiteral("Harbour Lights of the North");
        QTest::newRow("1280x800 bar, short name") << 384 << QStringLiteral("Harbour");
    }
    void teamNamesInANarrowBar() {
        QFETCH(int, width);
        QFETCH(QString, home);
        const QString away = QStringLiteral("Lighthouse Keepers of the Bay");
        // Returns an empty string when the name is shown properly and otherwise a description of
        // what is wrong, so comparing with QString() prints the reason. It reports text wider than
        // its label, a name shortened although the whole would fit, and a shortened name that does
        // not end in an ellipsis.
        const auto shown = [](const QLabel* name, const QString& full) {
            // If the label has no such property the text is empty, which is reported below as a
            // name cut without an ellipsis.
            const QString text = name->property("shownText").toString();
            const int room = name->contentsRect().width();
            if (name->fontMetrics().horizontalAdvance(text) > room)
                return QStringLiteral("'%1' wider than %2").arg(text).arg(room);
            if (text != full &&
                (name->fontMetrics().horizontalAdvance(full) <= room || !text.endsWith(u'\u2026')))
                return QStringLiteral("'%1' for '%2' in %3").arg(text, full).arg(room);
            return QString();
        };
        // A hidden widget cannot cover anything. geometry() is relative to the parent, so the
        // comparison makes sense only for widgets with the same parent.
        const auto apart = [](const QWidget* a, const QWidget* b) {
            return a->isHidden() || b->isHidden() || !a->geometry().intersects(b->geometry());
        };

        const QJsonObject match{{"matchID", "M1"},
                                {"teamHome", QJsonObject{{"name", home}, {"countryCode", "FR"}}},
                                {"teamAway", QJsonObject{{"name", away}, {"countryCode", "IT"}}},
                                {"resultHome", 12},
                                {"resultAway", 3},
                                {"tablesDealResult", QJsonArray{}}};
        auto results = open<QVXTVResultsViewController>();
        results->resize(width, 400);
        results->resultsArrived(
            QVTVDealResults::fromDictionary(
                {{"dealsResult",
                  QJsonArray{QJsonObject{{"dealIndex", 1}, {"matchesDealResult", QJsonArray{match}}}}}}),
            nullptr);
        auto* header = qobject_cast<QVXTVHeaderResultCell*>(results->tableview()->cellWidget(0, 0));
        QVERIFY(header);
        // Waits until the header has a width and it is no more than the bar's.
        QTRY_VERIFY(header->width() > 0 && header->width() <= width);
        QCoreApplication::processEvents();
        const QWidget* band = header->score1()->parentWidget();
        // In order from left to right; a failure message gives positions in this list, so "1 over
        // 2" means the first name covers the first score.
        const QList<const QWidget*> row{header->flag1(),  header->name1(), header->score1(),
                                        header->score2(), header->name2(), header->flag2()};
        // Each widget must lie inside the band, and each pair is compared once, since j starts
        // after i.
        for (qsizetype i = 0; i < row.size(); ++i) {
            QVERIFY2(band->rect().contains(row[i]->geometry()), qPrintable(QString::number(i)));
            for (qsizetype j = i + 1; j < row.size(); ++j)
                QVERIFY2(apart(row[i], row[j]), qPrintable(QStringLiteral("%1 over %2").arg(i).arg(j)));
        }
        QCOMPARE(shown(header->name1(), home), QString());
        QCOMPARE(shown(header->name2(), away), QString());
        // The long name beside a short one takes the room left, not the short one's.
        if (header->name1()->fontMetrics().horizontalAdvance(home) * 2 < header->width() / 2)
            QCOMPARE(header->name1()->property("shownText").toString(), home);

        auto ranking = open<QVXTVRankingViewController>();
        ranking->resize(width, 400);
        ranking->rankingArrived(
            QList<QVTVRankingPtr>{QVTVRanking::fromDictionary({{"rank", 1},
                                                               {"teamName", home},
                                                               {"typeScore", "VP"},
                                                               {"totalScore", 15.2},
                                                               {"teamCountryCode", "FR"}})},
            nullptr);
        QVXTVRankingCell* name = ranking->cell(0, 1);
        // The name shares the row with the rank and the total, so its cell must end up narrower
        // than the panel.
        QTRY_VERIFY(name->width() > 0 && name->width() < width);
        QCoreApplication::processEvents();
        QVERIFY(name->rect().contains(name->name()->geometry()));
        QCOMPARE(shown(name->name(), home), QString());
        // Width and name length keep the images of the three rows apart: 240_27, 384_27 and 384_7.
        // A failed check returns earlier, so they are saved only when the checks above have
        // passed.
        saveScreenshot(results.get(), QStringLiteral("live_results_names_%1_%2").arg(width).arg(home.size()));
        saveScreenshot(ranking.get(), QStringLiteral("live_ranking_names_%1_%2").arg(width).arg(home.size()));
    }

    // The ranking of the local broadcast's contest in the side bar: the rank and the total take the
    // room their figures need, so that every team's name reads whole in the small window's bar too.
    void rankingNamesReadWhole_data() {
        QTest::addColumn<int>("width");
        QTest::newRow("800x600 bar") << 240;
        QTest::newRow("1280x800 bar") << 384;
    }
    void rankingNamesReadWhole() {
        QFETCH(int, width);
        const QStringList teams{"Lighthouse", "Harbour", "Meadow", "Orchard", "Summit", "Delta"};
        QList<QVTVRankingPtr> rows;
        // Totals fall by one per team, from 11 for the first to 6 for the last, matching the order
        // of the ranks.
        for (qsizetype i = 0; i < teams.size(); ++i)
            rows << QVTVRanking::fromDictionary({{"rank", i + 1},
                                                 {"teamName", teams.at(i)},
                                                 {"typeScore", "VP"},
                                                 {"totalScore", 11.0 - double(i)},
                                                 {"teamCountryCode", "GB"}});
        auto ranking = open<QVXTVRankingViewController>();
        ranking->resize(width, 400);
        ranking->rankingArrived(rows, nullptr);
        // The cell is tested for null first, because the retry may run before it exists.
        QTRY_VERIFY(ranking->cell(0, 1) && ranking->cell(0, 1)->width() > 0);
        QCoreApplication::processEvents();
        // Gives the text only if it fits its label, otherwise an empty string, which can never
        // equal the expected value. Labels that may shorten their text are read through shownText,
        // as that is what they display; the others through text().
        const auto whole = [](const QLabel* label) {
            const QString text = label->property("shownText").isValid()
                                     ? label->property("shownText").toString()
                                     : label->text();
            return label->fontMetrics().horizontalAdvance(text) <= label->contentsRect().width() ? text
                                                                                                 : QString();
        };
        for (int row = 0; row < int(rows.size()); ++row) {
            QCOMPARE(whole(ranking->cell(row, 1)->name()), teams.at(row));
            QCOMPARE(whole(ranking->cell(row, 0)->rank()), QString::number(row + 1));
            // VP totals always carry two decimals: row 0 reads 11.00 and row 5 reads 6.00.
            QCOMPARE(whole(ranking->cell(row, 2)->total()), QStringLiteral("%1.00").arg(11 - row));
        }
        saveScreenshot(ranking.get(), QStringLiteral("live_ranking_teams_%1").arg(width));
    }

    // The viewer's deal, 5, lies beyond the results, which end at 4. The panel must open on 5 all
    // the same instead of falling back to a deal that has results.
    void resultsOpenOnTheViewersDeal() {
        auto state = std::make_shared<GameState>();
        state->deal = std::make_shared<QVTVDeal>();
        state->deal->setDealIndex(5);
        m_host->engine.coreData().setState(state);
        auto panel = open<QVXTVResultsViewController>();
        QJsonArray deals;
        for (int d = 1; d <= 4; ++d)
            deals.append(QJsonObject{{"dealIndex", d},
                                     {"matchesDealResult", QJsonArray{QJsonObject{{"matchID", "M"}}}}});
        panel->resultsArrived(QVTVDealResults::fromDictionary({{"dealsResult", deals}}), nullptr);
        QCOMPARE(panel->dealIndex(), 5);
        QVERIFY(!panel->btnPrev()->isHidden());
        // Nothing comes after deal 5, neither in the answer nor in the viewer.
        QVERIFY(panel->btnNext()->isHidden());
        panel->onPrev();
        QCOMPARE(panel->dealIndex(), 4);
        // The viewer plays deal 5, which has no results yet: next still leads there.
        QVERIFY(!panel->btnNext()->isHidden());
    }
};

// The test class is declared in a .cpp file with Q_OBJECT, so the generated moc code has to be
// included below for its slots to be found.
QTEST_MAIN(TestLivePanels)
#include "tst_livepanels.moc"
