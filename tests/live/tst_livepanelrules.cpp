/*
 * Checks the rules behind the live bar and its data panels without any widgets: inputs are small
 * model objects and plain values, and results are compared as values or short texts. The bar part
 * gives LiveBarRules::selectTab a state and a button tag and reads back the next state with what
 * to release or make. The panel part covers ranking totals, contest steps, the deal list and deal
 * results, whose JSON fixtures pass through the models' fromDictionary first. Expected numbers use
 * US English format, so initTestCase sets that locale up front.
 */
#include "live/LiveBarRules.h"
#include "live/LivePanelRules.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QLocale>
#include <QtTest>

using namespace qv;

namespace {

QVTVTeamPtr panelTeam(const QString& name, const QString& code) {
    auto t = std::make_shared<QVTVTeam>();
    t->setName(name);
    t->setCountryCode(code);
    return t;
}

// Makes a new object on each call, so two calls with one id give equal ids at different addresses;
// contestButtons() relies on that.
QVTVContestPtr contest(const QString& id, bool ranking = true) {
    auto c = std::make_shared<QVTVContest>();
    c->setId(id);
    c->setName("Contest " + id);
    c->setRankingAvailable(ranking);
    return c;
}

// Turns a step into one line of text. The next state comes first, then the flags that are set, in
// a fixed order, so a comparison also fails when an unexpected flag is set.
QString describe(const LiveBarStep& s) {
    QStringList out{QStringLiteral("tab %1").arg(s.next.currentTabIndex),
                    s.next.comments ? QStringLiteral("comments") : QStringLiteral("no comments")};
    if (s.releaseCurrent)
        out << "release panel";
    if (s.releaseComments)
        out << "release comments";
    if (s.makeCurrent)
        out << "make panel";
    if (s.makeComments)
        out << "make comments";
    if (s.toggleVideo)
        out << "video";
    if (s.switchTable)
        out << "other table";
    return out.join(", ");
}

// Results of deals 1 to 4: two matches each, the first with its two tables, the second without a
// table list.
QVTVDealResultsPtr resultsOfDeals(qint64 last) {
    // Counts from 1 up to and including last, so resultsOfDeals(4) has no deal 5, which
    // resultNavigation() needs for a viewer who is ahead of the results.
    QJsonArray deals;
    for (qint64 d = 1; d <= last; ++d) {
        const QJsonArray tables{QJsonObject{{"tableID", "M1-T1"}, {"scoreNS", 620}},
                                QJsonObject{{"tableID", "M1-T2"}, {"scoreNS", -620}}};
        deals.append(QJsonObject{
            {"dealIndex", d},
            {"matchesDealResult", QJsonArray{QJsonObject{{"matchID", "M1"}, {"tablesDealResult", tables}},
                                             QJsonObject{{"matchID", "M2"}}}}});
    }
    return QVTVDealResults::fromDictionary(QJsonObject{{"dealsResult", deals}});
}

} // namespace

// The bar's tab states and optional buttons, and the texts and row rules of its data panels.
class TestLivePanelRules : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // QtTest calls this once before the first test. Expected texts such as "1,234.50" then don't
    // depend on the locale of the machine.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    // ---- Bar ----

    void tabStates_data() {
        // A current tab of -1 means no panel is open. In these rows tags 3, 4 and 5 stand for
        // comments, video and the other table, while 0, 1, 2 and 7 pick a panel.
        QTest::addColumn<int>("current");
        QTest::addColumn<bool>("comments");
        QTest::addColumn<int>("tag");
        QTest::addColumn<QString>("expected");
        QTest::newRow("empty, deals") << -1 << false << 0 << "tab 0, no comments, make panel";
        QTest::newRow("empty, comments") << -1 << false << 3 << "tab -1, comments, make comments";
        QTest::newRow("panel, other panel")
            << 1 << false << 2 << "tab 2, no comments, release panel, make panel";
        // With no comments beside it, the open panel isn't closed by its own tab. Comments alone
        // behave the same way three rows below, so neither case ends with nothing open.
        QTest::newRow("panel, same tab") << 1 << false << 1 << "tab 1, no comments";
        QTest::newRow("panel, comments") << 6 << false << 3 << "tab 6, comments, make comments";
        QTest::newRow("comments alone, panel") << -1 << true << 7 << "tab 7, comments, make panel";
        QTest::newRow("comments alone, comments") << -1 << true << 3 << "tab -1, comments";
        QTest::newRow("both, other panel") << 0 << true << 2 << "tab 2, comments, release panel, make panel";
        // Here the same tab does close its panel, because comments remain: tab 2 becomes -1 and
        // the panel is released. The next row is the reverse, closing comments while the panel
        // stays.
        QTest::newRow("both, same tab") << 2 << true << 2 << "tab -1, comments, release panel";
        QTest::newRow("both, comments") << 2 << true << 3 << "tab 2, no comments, release comments";
        // Video and other table are actions, not tabs: the state comes back unchanged with just
        // one flag set.
        QTest::newRow("video") << 2 << true << 4 << "tab 2, comments, video";
        QTest::newRow("other table") << -1 << false << 5 << "tab -1, no comments, other table";
        QTest::newRow("tag -1") << 0 << true << -1 << "tab 0, comments";
        QTest::newRow("tag 8") << 0 << false << 8 << "tab 0, no comments";
    }
    void tabStates() {
        QFETCH(int, current);
        QFETCH(bool, comments);
        QFETCH(int, tag);
        QFETCH(QString, expected);
        QCOMPARE(describe(LiveBarRules::selectTab({current, comments}, tag)), expected);
    }

    void tagsFromRawValues() {
        QVERIFY(!barTagFromRawValue(-1));
        QVERIFY(!barTagFromRawValue(8));
        for (int tag = 0; tag < 8; ++tag)
            QCOMPARE(int(*barTagFromRawValue(tag)), tag);
    }

    void optionalButtons_data() {
        QTest::addColumn<int>("tables");
        QTest::addColumn<bool>("ranking");
        QTest::newRow("1 table, ranking") << 1 << true;
        QTest::newRow("2 tables, no ranking") << 2 << false;
        QTest::newRow("3 tables, ranking") << 3 << true;
        QTest::newRow("0 tables") << 0 << false;
    }
    void optionalButtons() {
        QFETCH(int, tables);
        QFETCH(bool, ranking);
        QVTVMatch match;
        QList<QVTVTablePtr> list;
        for (int i = 0; i < tables; ++i)
            list << std::make_shared<QVTVTable>();
        match.setTables(list);
        match.setContest(contest("C1", ranking));
        // Exactly two tables are needed: with one there is nothing to switch to, and with three or
        // none the button stays hidden as well.
        QCOMPARE(LiveBarRules::otherTableShown(&match), tables == 2);
        QCOMPARE(LiveBarRules::rankingShown(&match), ranking);
        match.setContest(nullptr);
        QVERIFY(!LiveBarRules::rankingShown(&match));
        QVERIFY(!LiveBarRules::rankingShown(nullptr));
        QVERIFY(!LiveBarRules::otherTableShown(nullptr));
    }

    // ---- Ranking ----

    void rankingTotals_data() {
        QTest::addColumn<QString>("type");
        QTest::addColumn<double>("total");
        QTest::addColumn<QString>("expected"); // "none": the text stays as it was
        // Cut, not rounded: rounding 152.376 would give 152.38.
        QTest::newRow("VP cut to 2 decimals") << "VP" << 152.376 << "152.37";
        QTest::newRow("VP grouped") << "VP" << 1234.5 << "1,234.50";
        QTest::newRow("MP") << "MP" << 57.3 << "57.30%";
        QTest::newRow("IMP whole") << "IMP" << 12.0 << "12";
        // IMP fractions get one decimal, again cut: 12.56 would round to 12.6.
        QTest::newRow("IMP fraction cut") << "IMP" << 12.56 << "12.5";
        // A whole IMP total has neither decimals nor a group separator, unlike 1234.5 in the next
        // row.
        QTest::newRow("IMP whole, not grouped") << "IMP" << 1234.0 << "1234";
        QTest::newRow("IMP fraction grouped") << "IMP" << 1234.5 << "1,234.5";
        QTest::newRow("unknown unit") << "PTS" << 3.0 << "none";
        QTest::newRow("no unit") << "" << 3.0 << "none";
    }
    void rankingTotals() {
        QFETCH(QString, type);
        QFETCH(double, total);
        QFETCH(QString, expected);
        // An empty type column means no unit. Both that and an unknown unit give nullopt, which
        // the comparison below shows as "none".
        const std::optional<QString> unit = type.isEmpty() ? std::nullopt : std::optional<QString>(type);
        QCOMPARE(LivePanelRules::rankingTotal(unit, total).value_or("none"), expected);
    }

    void contestButtons() {
        const QList<QVTVContestPtr> three{contest("A"), contest("B"), contest("C")};
        using B = LivePanelRules::StepButtons;
        // The first value is the step back, the second the step forward. The first contest of
        // three has only a next one.
        QCOMPARE(LivePanelRules::contestButtons(three, three[0].get()), (B{false, true}));
        QCOMPARE(LivePanelRules::contestButtons(three, three[1].get()), (B{true, true}));
        QCOMPARE(LivePanelRules::contestButtons(three, three[2].get()), (B{true, false}));
        // Found by id, not by object.
        QCOMPARE(LivePanelRules::contestButtons(three, contest("B").get()), (B{true, true}));
        QCOMPARE(LivePanelRules::contestButtons(three, contest("Z").get()), (B{false, false}));
        QCOMPARE(LivePanelRules::contestButtons({}, three[0].get()), (B{false, false}));
        QCOMPARE(LivePanelRules::contestButtons(three, nullptr), (B{false, false}));
    }

    // ---- Deal list ----

    void teamHeaders_data() {
        QTest::addColumn<QString>("ns");
        QTest::addColumn<QString>("ew");
        QTest::addColumn<QString>("expected");
        QTest::newRow("two flags") << "FR"
                                   << "IT"
                                   << "flag FR | flag IT";
        // Equal flags couldn't tell the sides apart, so both headers fall back to the team names.
        QTest::newRow("same flag: names") << "FR"
                                          << "FR"
                                          << "Home | Away";
        // The code "00" counts as no country, and so does the empty one in the next row. Just the
        // team concerned falls back to its name.
        QTest::newRow("no country") << "00"
                                    << "IT"
                                    << "Home | flag IT";
        QTest::newRow("empty code") << "FR"
                                    << ""
                                    << "flag FR | Away";
        QTest::newRow("both without country") << "00"
                                              << "00"
                                              << "Home | Away";
    }
    void teamHeaders() {
        QFETCH(QString, ns);
        QFETCH(QString, ew);
        QFETCH(QString, expected);
        const LivePanelRules::TeamHeaders h =
            LivePanelRules::dealListHeaders(panelTeam("Home", ns).get(), panelTeam("Away", ew).get());
        // A header shows its country code if it has one, otherwise its title. The lambda reads
        // straight through the outer optional, so it is only for headers that are set, which needs
        // both teams.
        const auto text = [](const std::optional<LivePanelRules::TeamHeader>& header) {
            return header->countryCode ? "flag " + *header->countryCode : header->title;
        };
        QCOMPARE(text(h.ns) + " | " + text(h.ew), expected);
        // A missing team leaves its header as it is.
        QVERIFY(!LivePanelRules::dealListHeaders(nullptr, panelTeam("Away", ew).get()).ns);
    }

    void dealCells() {
        // Zero and negative scores leave the cell empty; a positive one is shown without a plus
        // sign.
        QCOMPARE(LivePanelRules::dealScore(0), QString());
        QCOMPARE(LivePanelRules::dealScore(-50), QString());
        QCOMPARE(LivePanelRules::dealScore(1430), QStringLiteral("1,430"));
        using T = QVTVLiveEventType;
        // Nobody gained: "-" on both sides, with a contract only.
        QCOMPARE(LivePanelRules::dealResult(T::teams, true, 0, 0), QStringLiteral("-"));
        QCOMPARE(LivePanelRules::dealResult(T::teams, false, 0, 0), QString());
        // The gain shows on its side alone.
        QCOMPARE(LivePanelRules::dealResult(T::teams, true, 11, 0), QStringLiteral("+11"));
        // The last two arguments are this side's gain and the other side's, so 11 in the last
        // place belongs to the other column and this cell stays empty.
        QCOMPARE(LivePanelRules::dealResult(T::teams, true, 0, 11), QString());
        QCOMPARE(LivePanelRules::dealResult(T::teams, false, 11, 0), QString());
        QCOMPARE(LivePanelRules::dealResult(T::pairs, true, 11, 0), QString());
        QCOMPARE(LivePanelRules::dealResult(T::patton, true, 0, 0), QString());
    }

    void columnMoves() {
        // Arguments are the old position, the new position and the number of columns. With 7
        // columns the last, at index 6, is fixed: it can't be moved, and no other column can take
        // its place.
        QVERIFY(LivePanelRules::columnMoveAllowed(0, 1, 7));
        QVERIFY(LivePanelRules::columnMoveAllowed(5, 2, 7));
        QVERIFY(!LivePanelRules::columnMoveAllowed(6, 2, 7));
        QVERIFY(!LivePanelRules::columnMoveAllowed(2, 6, 7));
    }

    // ---- Deal results ----

    void headerScores_data() {
        QTest::addColumn<float>("home");
        QTest::addColumn<float>("away");
        QTest::addColumn<QString>("expected");
        QTest::newRow("home gained") << 12.f << 0.f << "+12 shown | 0 hidden";
        QTest::newRow("tie") << 0.f << 0.f << "0 shown | 0 shown";
        // -1 on both sides means there is no result and gives a dash. A negative score alone
        // doesn't: the last row keeps -3 as a number and hides it as the lower side.
        QTest::newRow("no result") << -1.f << -1.f << "- shown | - shown";
        QTest::newRow("away gained") << 0.f << 5.f << "0 hidden | +5 shown";
        QTest::newRow("loss") << -3.f << 3.f << "-3 hidden | +3 shown";
    }
    void headerScores() {
        QFETCH(float, home);
        QFETCH(float, away);
        QFETCH(QString, expected);
        const LivePanelRules::ScorePair s = LivePanelRules::headerScores(home, away);
        QCOMPARE(QStringLiteral("%1 %2 | %3 %4")
                     .arg(s.score1, s.shown1 ? "shown" : "hidden", s.score2, s.shown2 ? "shown" : "hidden"),
                 expected);
    }

    void tableScores() {
        using P = LivePanelRules::ScorePair;
        // One signed score fills one of two cells: positive in the first with a plus sign,
        // negative in the second with its minus, and zero in the first with no sign.
        QCOMPARE(LivePanelRules::tableScore(620), (P{"+620", true, "", false}));
        QCOMPARE(LivePanelRules::tableScore(-1430), (P{"", false, "-1,430", true}));
        QCOMPARE(LivePanelRules::tableScore(0), (P{"0", true, "", false}));
    }

    void flatteningAndTableIDs() {
        const QJsonArray threeTables{QJsonObject{{"tableID", "A1"}}, QJsonObject{{"tableID", "A2"}},
                                     QJsonObject{{"tableID", ""}}};
        const QVTVDealResultPtr deal = QVTVDealResult::fromDictionary(QJsonObject{
            {"dealIndex", 2},
            {"matchesDealResult",
             QJsonArray{QJsonObject{{"matchID", "A"}, {"tablesDealResult", threeTables}},
                        QJsonObject{{"matchID", "B"}},
                        QJsonObject{{"matchID", "C"},
                                    {"tablesDealResult", QJsonArray{QJsonObject{{"tableID", "C1"}}}}}}}});
        const QList<LivePanelRules::ResultRow> rows = LivePanelRules::flatten(deal.get());
        // The third table's id is present but empty, so it prints as "table " with nothing after
        // it; "-" would mean no id.
        QStringList shape;
        for (const LivePanelRules::ResultRow& row : rows)
            shape << (std::holds_alternative<QVTVMatchDealResultPtr>(row)
                          ? "match " + std::get<QVTVMatchDealResultPtr>(row)->matchID()
                          : "table " + std::get<QVTVTableDealResultPtr>(row)->tableID().value_or("-"));
        QCOMPARE(shape.join(", "),
                 QStringLiteral("match A, table A1, table A2, table , match B, match C, table C1"));
        // Row numbers count matches and tables together. Match A is row 0, so its tables take rows
        // 1 to 3; B and C are rows 4 and 5, which puts C1 at 6. Row 0 has no table id, and 7 is
        // past the end.
        QCOMPARE(LivePanelRules::tableIDOfRow(rows, 1), std::optional<QString>("A1"));
        QCOMPARE(LivePanelRules::tableIDOfRow(rows, 2), std::optional<QString>("A2"));
        QCOMPARE(LivePanelRules::tableIDOfRow(rows, 6), std::optional<QString>("C1"));
        QCOMPARE(LivePanelRules::tableIDOfRow(rows, 0), std::nullopt);
        QCOMPARE(LivePanelRules::tableIDOfRow(rows, 7), std::nullopt);
        QVERIFY(LivePanelRules::flatten(nullptr).isEmpty());
    }

    void resultNavigation() {
        const QVTVDealResultsPtr data = resultsOfDeals(4);
        using B = LivePanelRules::StepButtons;
        // The viewer plays deal 5, which has no results yet.
        QCOMPARE(LivePanelRules::resultButtons(data.get(), 4, 5), (B{true, true}));
        QCOMPARE(LivePanelRules::resultButtons(data.get(), 5, 5), (B{true, false}));
        QCOMPARE(LivePanelRules::resultButtons(data.get(), 5, 6), (B{true, true}));
        QCOMPARE(LivePanelRules::resultButtons(data.get(), 1, 5), (B{false, true}));
        // With no deal shown yet (-1), or no results at all, both steps are off.
        QCOMPARE(LivePanelRules::resultButtons(data.get(), -1, 5), (B{false, false}));
        QCOMPARE(LivePanelRules::resultButtons(nullptr, 3, std::nullopt), (B{false, false}));
        // The first answer picks the viewer's deal, or 1; later ones keep the shown deal.
        QCOMPARE(LivePanelRules::dealToShow(-1, 5), 5);
        QCOMPARE(LivePanelRules::dealToShow(-1, std::nullopt), 1);
        QCOMPARE(LivePanelRules::dealToShow(3, 5), 3);
    }
};

QTEST_GUILESS_MAIN(TestLivePanelRules)
#include "tst_livepanelrules.moc"
