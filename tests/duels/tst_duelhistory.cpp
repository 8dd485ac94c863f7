/*
 * Checks how finished duels are listed and how one deal looks from both players' sides. The list
 * tests go from results to header, month and result rows, then to texts, tints and widths. The
 * deal tests build a two-deal duel, ask DuelDealHalf::of for one player's half, and pass that half
 * on to clickOutcome, so the click is judged from the case already found. Expected badges are
 * translated with L(), which is why the language is set in initTestCase(), before the data
 * functions run.
 */
#include "duels/DuelDealLook.h"
#include "duels/DuelHistoryRows.h"

#include "platform/Localization.h"
#include "platform/UserDefaults.h"

#include <QJsonArray>
#include <QtTest>

using namespace qv;
using Kind = DuelHistoryRows::Kind;
using Tint = DuelHistoryRows::Tint;
using Case = DuelDealHalf::Case;
using Click = DuelDealHalf::Click;

namespace {

// The end date goes in as milliseconds since the epoch, held in a double as JSON numbers are. The
// scores default to 0 for tests that look at dates alone.
TournamentDuelResultPtr result(const QDateTime& end, double r1 = 0, double r2 = 0) {
    return TournamentDuelResult::fromDictionary(QJsonObject{{"tourIDstr", "t"},
                                                            {"dateFinish", double(end.toMSecsSinceEpoch())},
                                                            {"resultPlayer1", r1},
                                                            {"resultPlayer2", r2}});
}

QDateTime localDate(int y, int m, int d) {
    // Noon local time keeps the date well away from midnight, so the result falls in the intended
    // local month whatever time zone the test runs in.
    return QDateTime(QDate(y, m, d), QTime(12, 0)).toUTC();
}

QJsonObject deal(const char* contract1, bool played1, qint64 score1, const char* contract2, bool played2,
                 qint64 score2) {
    QJsonObject o{{"dealIDstr", "d"},       {"playedPlayer1", played1}, {"playedPlayer2", played2},
                  {"scorePlayer1", score1}, {"scorePlayer2", score2},   {"declarerPlayer1", "S"},
                  {"declarerPlayer2", "N"}};
    // An empty string means the key is left out, as for a deal that has no contract yet, rather
    // than sent as an empty contract.
    if (*contract1)
        o.insert("contractPlayer1", contract1);
    if (*contract2)
        o.insert("contractPlayer2", contract2);
    return o;
}

} // namespace

class TestDuelHistory : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() {
        UserDefaults::useTemporaryStore();
        Localization::shared().setLanguage(QStringLiteral("en"));
    }

    // Month rows before the first result of each month and year, in the server's order.
    void grouping() {
        // March 2024 is followed directly by March 2025, so a grouping that compared month numbers
        // alone would merge them. The dates are also not sorted, which would show if build()
        // reordered them.
        const QList<TournamentDuelResultPtr> results{
            result(localDate(2024, 3, 10)), result(localDate(2024, 3, 2)), result(localDate(2025, 3, 5)),
            result(localDate(2025, 1, 5))};
        const QList<DuelHistoryRows::Row> rows = DuelHistoryRows::build(results);
        QList<Kind> kinds;
        for (const auto& row : rows)
            kinds << row.kind;
        // Four results give eight rows: the header, three month rows (March 2024, March 2025,
        // January 2025) and the results themselves, two of them under the first month.
        QCOMPARE(kinds, (QList<Kind>{Kind::header, Kind::month, Kind::result, Kind::result, Kind::month,
                                     Kind::result, Kind::month, Kind::result}));
        QCOMPARE(rows.at(1).month, 3);
        QCOMPARE(rows.at(4).month, 3);
        QCOMPARE(rows.at(6).month, 1);
        // A month row also carries the first result of its group; here that is the March 2025 one,
        // at index 2 of the input.
        QCOMPARE(rows.at(4).result, results.at(2));
        // Row 0 is the header and row 1 a month, so the first result is at 2.
        QCOMPARE(DuelHistoryRows::firstResultRow(rows), 2);
        QVERIFY(!DuelHistoryRows::isSelectable(rows.at(1)));
        QVERIFY(DuelHistoryRows::isSelectable(rows.at(2)));

        // Results still to end are left out: only the header is left.
        const auto future = DuelHistoryRows::finished({result(QDateTime::currentDateTimeUtc().addDays(2))});
        QVERIFY(future.isEmpty());
        QCOMPARE(DuelHistoryRows::build(future).size(), 1);
        // With no result row the answer is -1, which a caller must test for before using it as an
        // index.
        QCOMPARE(DuelHistoryRows::firstResultRow(DuelHistoryRows::build(future)), -1);
    }

    void resultsAndTints() {
        // Scores are cut towards zero: rounding would give "3 / -3", and flooring would turn -2.9
        // into -3.
        QCOMPARE(DuelHistoryRows::resultText(2.9, -2.9), QStringLiteral("2 / -2"));
        QCOMPARE(DuelHistoryRows::resultText(12, 3), QStringLiteral("12 / 3"));
        QCOMPARE(DuelHistoryRows::tintOf(2.0, 2.0), Tint::level);
        QCOMPARE(DuelHistoryRows::tintOf(3.0, 2.0), Tint::ahead);
        // The tint is seen from the first argument, where the higher value is ahead. Whole numbers
        // are accepted as well as doubles.
        QCOMPARE(DuelHistoryRows::tintOf(qint64(1), qint64(4)), Tint::behind);
    }

    void widths_data() {
        QTest::addColumn<double>("detail");
        QTest::addColumn<double>("table");
        QTest::addColumn<bool>("big");
        // The expected table width is min(detail - 10, 800): 809 gives 799, 810 reaches 800 and
        // 1000 stays there. Big cells start at a detail width of 624, so 623 and 624 test both
        // sides of that limit.
        QTest::newRow("623") << 623.0 << 613.0 << false;
        QTest::newRow("624") << 624.0 << 614.0 << true;
        QTest::newRow("809") << 809.0 << 799.0 << true;
        QTest::newRow("810") << 810.0 << 800.0 << true;
        QTest::newRow("1000") << 1000.0 << 800.0 << true;
    }
    void widths() {
        QFETCH(double, detail);
        const DuelDetailLayout layout = DuelDetailLayout::forWidth(detail);
        QTEST(layout.tableWidth, "table");
        QTEST(layout.bigCell, "big");
    }

    void rowConstants() {
        // h = (700 - 100 - 5 - 5) / 2 = 295: floor(98.33) and ceil(196.67).
        const auto wide = DuelDetailLayout::rowConstants(true, 700, 100, 5, 5);
        // The two values are a third and two thirds of h, rounded apart: down for the top one, up
        // for the bottom one.
        QCOMPARE(wide.topTrailing, 98.0);
        QCOMPARE(wide.bottomLeading, 197.0);
        QCOMPARE(wide.topCenterY, 0.0);
        // The narrow form places the halves by their centres, 20 above and 20 below the middle,
        // and leaves the trailing offset at 0.
        const auto narrow = DuelDetailLayout::rowConstants(false, 500, 100, 5, 5);
        QCOMPARE(narrow.topCenterY, -20.0);
        QCOMPARE(narrow.bottomCenterY, 20.0);
        QCOMPARE(narrow.topTrailing, 0.0);
    }

    // Each half's case and what a click on it does, the user's deal index against the deals he played.
    void halves_data() {
        QTest::addColumn<QJsonObject>("dealJson");
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("player");
        // True when the user has played both deals. In these rows a half shown as played is
        // watched; any other case leads to playOn while the user has deals left, and to nothing
        // once he has none.
        QTest::addColumn<bool>("fully");
        QTest::addColumn<int>("shown");
        QTest::addColumn<int>("click");
        QTest::addColumn<QString>("badge");
        const QString unplayed = L(QStringLiteral("unplayed"));
        const QString played = L(QStringLiteral("dealPlayed"));
        QTest::newRow("mine, played") << deal("4S", true, 420, "", false, 0) << 0 << 1 << false
                                      << int(Case::played) << int(Click::watch) << QString();
        QTest::newRow("mine, not played") << deal("", false, 0, "", false, 0) << 0 << 1 << false
                                          << int(Case::unplayed) << int(Click::playOn) << unplayed;
        QTest::newRow("his, not played, duel over") << deal("4S", true, 420, "", false, 0) << 0 << 2 << true
                                                    << int(Case::unplayed) << int(Click::nothing) << unplayed;
        // A score of -32000 counts as no score, so the deal is a forfeit although it is marked
        // played and has a valid contract.
        QTest::newRow("mine, no score") << deal("4S", true, -32000, "", false, 0) << 0 << 1 << false
                                        << int(Case::forfeit) << int(Click::playOn) << QString();
        QTest::newRow("mine, invalid contract") << deal("??", true, 100, "", false, 0) << 0 << 1 << true
                                                << int(Case::forfeit) << int(Click::nothing) << QString();
        // A passed-out deal is played but gives nothing to watch, so a click goes on to the next
        // deal.
        QTest::newRow("mine, passed out") << deal("PA", true, 0, "", false, 0) << 0 << 1 << false
                                          << int(Case::passedOut) << int(Click::playOn) << QString();
        // The user has played one deal and this is index 1, so the opponent's half stays hidden.
        // The badge still tells whether he has played it, which is all that separates this row
        // from the next.
        QTest::newRow("his, before mine") << deal("", false, 0, "3N", true, 400) << 1 << 2 << false
                                          << int(Case::hidden) << int(Click::playOn) << played;
        QTest::newRow("his, neither") << deal("", false, 0, "", false, 0) << 1 << 2 << false
                                      << int(Case::hidden) << int(Click::playOn) << unplayed;
        QTest::newRow("his, after mine") << deal("4S", true, 420, "3N", true, 400) << 0 << 2 << false
                                         << int(Case::played) << int(Click::watch) << QString();
        QTest::newRow("his, after mine, not played") << deal("4S", true, 420, "", false, 0) << 0 << 2 << false
                                                     << int(Case::unplayed) << int(Click::playOn) << unplayed;
    }
    void halves() {
        QFETCH(QJsonObject, dealJson);
        QFETCH(int, index);
        QFETCH(int, player);
        QFETCH(bool, fully);
        // Two deals; the user has played the first one, or both when the duel is over.
        QJsonObject first = deal("4S", true, 420, "", false, 0);
        // The second deal is played by the user only when the duel is over. The row's own deal
        // then takes the place of the one at its index.
        QJsonObject second = fully ? deal("4S", true, 420, "", false, 0) : deal("", false, 0, "", false, 0);
        (index == 0 ? first : second) = dealJson;
        if (fully)
            (index == 0 ? second : first).insert("playedPlayer1", true);
        const DuelPtr duel = Duel::fromDictionary(
            QJsonObject{{"tourIDstr", "t"}, {"nbDeal", 2}, {"listDeal", QJsonArray{first, second}}});
        // Stops the test here if parsing failed, since the lines below dereference the duel and
        // index its deals.
        QVERIFY(duel && duel->deals().size() == 2);
        const DuelDeal& d = *duel->deals().at(index);
        const DuelDealHalf half = DuelDealHalf::of(*duel, d, index, player);
        QTEST(int(half.shown), "shown");
        QTEST(half.badge, "badge");
        QTEST(int(DuelDealHalf::clickOutcome(half, d, player, *duel)), "click");
        // The score text is filled in whatever the case: "his, before mine" carries +400 although
        // the half is hidden. It is therefore shown, not the text, that tells whether a score may
        // be displayed.
        QCOMPARE(half.scoreText, Localization::format(QStringLiteral("%+zd"),
                                                      {player == 1 ? d.scorePlayer1() : d.scorePlayer2()}));
    }

    // Fixed strings here back up the format check in halves(): a positive score has an explicit
    // plus sign, and the player number picks which of the two scores is used.
    void scoreTexts() {
        const DuelPtr duel = Duel::fromDictionary(
            QJsonObject{{"nbDeal", 1}, {"listDeal", QJsonArray{deal("4S", true, 420, "4S", true, -50)}}});
        QCOMPARE(DuelDealHalf::of(*duel, *duel->deals().at(0), 0, 1).scoreText, QStringLiteral("+420"));
        QCOMPARE(DuelDealHalf::of(*duel, *duel->deals().at(0), 0, 2).scoreText, QStringLiteral("-50"));
    }
};

QTEST_MAIN(TestDuelHistory)
#include "tst_duelhistory.moc"
