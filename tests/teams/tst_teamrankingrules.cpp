/*
 * Checks the rules behind the ranking table: which key, legend and selectors follow from the
 * choices of division, period, tour and group, which tours can be picked, what a request carries
 * and which row is the user's own team. The four choices form a chain in that order, and a missing
 * one holds back those after it. rankingSummary() supplies the championship data and choices() the
 * chain.
 */
#include "records/TeamChampionshipData.h"
#include "teams/TeamRankingRules.h"

#include <QJsonArray>
#include <QTest>

using namespace qv;
using RankingRules = TeamRankingRules;

namespace {

const QString kArrow = QStringLiteral(" \u25BC");

// Four tours per period and, if asked for, a current period 202403 with two of them played. The
// rows of tours_data rest on these figures.
TeamChampionshipDataPtr rankingSummary(bool period, const QString& teamID = QStringLiteral("T5")) {
    QJsonObject o{{"nbTourPerPeriod", 4}, {"team", QJsonObject{{"ID", teamID}}}};
    if (period)
        o.insert("period", QJsonObject{{"periodID", "202403"}, {"nbPlayedTours", 2}});
    return TeamChampionshipData::fromDictionary(o);
}

RankingRules::Choices choices(std::optional<QString> d, std::optional<QString> p, std::optional<qint64> t,
                              std::optional<QString> g) {
    return RankingRules::Choices{std::move(d), std::move(p), t, std::move(g)};
}

} // namespace

// What the championship rankings show for the choices made, and what they ask the server.
class TestTeamRankingRules : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void keysAndLegends() {
        const auto period = choices("D01", "202403", std::nullopt, std::nullopt);
        const auto tour = choices("D01", "202403", 3, std::nullopt);
        const auto group = choices("D01", "202403", 3, QStringLiteral("B"));
        // The deepest choice made decides the key: a tour without a group gives the tour key, a
        // group gives the group key.
        QCOMPARE(RankingRules::key(period), RankingRules::kPeriodKey);
        QCOMPARE(RankingRules::key(tour), RankingRules::kTourKey);
        QCOMPARE(RankingRules::key(group), RankingRules::kGroupKey);
        // Each of the three keys gives height to one legend and none to the other two; an unknown
        // key leaves all three at 0. The parentheses around the braces keep their commas from
        // splitting the macro's arguments.
        QCOMPARE(RankingRules::legendHeights(RankingRules::kPeriodKey),
                 (RankingRules::LegendHeights{21, 0, 0}));
        QCOMPARE(RankingRules::legendHeights(RankingRules::kTourKey),
                 (RankingRules::LegendHeights{0, 21, 0}));
        QCOMPARE(RankingRules::legendHeights(RankingRules::kGroupKey),
                 (RankingRules::LegendHeights{0, 0, 40}));
        QCOMPARE(RankingRules::legendHeights(QStringLiteral("other")),
                 (RankingRules::LegendHeights{0, 0, 0}));
    }

    // A selector is enabled once the choice before it is made; the division has none before it, so
    // it is enabled even with nothing chosen. A selector without a choice shows "---".
    void selectorsFollowTheChain() {
        const RankingRules::Selectors none =
            RankingRules::selectors(choices(std::nullopt, std::nullopt, std::nullopt, std::nullopt));
        QCOMPARE(none.division, (RankingRules::Selector{"---" + kArrow, true}));
        QCOMPARE(none.period, (RankingRules::Selector{"---" + kArrow, false}));
        QCOMPARE(none.tour.enabled, false);
        QCOMPARE(none.group.enabled, false);

        // A division and a period but no tour: the group waits for a tour.
        const RankingRules::Selectors period =
            RankingRules::selectors(choices("D04", "202403", std::nullopt, std::nullopt));
        // The title drops the letter and the leading zero: "D04" shows as 4.
        QCOMPARE(period.division.title, "4" + kArrow);
        QVERIFY(period.period.enabled && period.tour.enabled);
        QCOMPARE(period.tour.title, "---" + kArrow);
        QCOMPARE(period.group, (RankingRules::Selector{"---" + kArrow, false}));

        const RankingRules::Selectors group =
            RankingRules::selectors(choices("D04", "202403", 3, QStringLiteral("B")));
        QCOMPARE(group.tour.title, "3" + kArrow);
        QCOMPARE(group.group, (RankingRules::Selector{"B" + kArrow, true}));
    }

    void tours_data() {
        QTest::addColumn<bool>("data");
        QTest::addColumn<bool>("period");
        QTest::addColumn<QString>("periodID");
        QTest::addColumn<QString>("current");
        QTest::addColumn<QList<qint64>>("tours");
        // nbPlayedTours is 2, so the running period offers 1 and 2, not the full four.
        QTest::newRow("current period: the tours played") << true << true << "202403"
                                                          << "202403" << QList<qint64>{1, 2};
        // 202402 differs from the current 202403, so all nbTourPerPeriod tours are offered, 1 to
        // 4.
        QTest::newRow("earlier period: every tour") << true << true << "202402"
                                                    << "202403" << QList<qint64>{1, 2, 3, 4};
        // Without a period in the data the list runs to 5, although nbTourPerPeriod says 4; a null
        // summary gives the same.
        QTest::newRow("no current period") << true << false << "202402"
                                           << "202403" << QList<qint64>{1, 2, 3, 4, 5};
        QTest::newRow("no data") << false << false << "202402"
                                 << "202403" << QList<qint64>{1, 2, 3, 4, 5};
    }
    void tours() {
        QFETCH(bool, data);
        QFETCH(bool, period);
        QFETCH(QString, periodID);
        QFETCH(QString, current);
        QFETCH(QList<qint64>, tours);
        const auto d = rankingSummary(period);
        QCOMPARE(RankingRules::tours(data ? d.get() : nullptr, periodID, current), tours);
    }

    void requestFields() {
        // All four choices are made, yet the key decides what is sent: the period key leaves out
        // tour and group, the tour key leaves out the group.
        const auto group = choices("D03", "202403", 3, QStringLiteral("B"));
        // The table's first load of a key asks around the player; the page size is always a hundred.
        QCOMPARE(RankingRules::request(group, RankingRules::kPeriodKey, -1),
                 (RankingRules::Request{"D03", "202403", std::nullopt, std::nullopt, -1, 100}));
        QCOMPARE(RankingRules::request(group, RankingRules::kTourKey, 200),
                 (RankingRules::Request{"D03", "202403", 3, std::nullopt, 200, 100}));
        QCOMPARE(RankingRules::request(group, RankingRules::kGroupKey, -1),
                 (RankingRules::Request{"D03", "202403", 3, "B", -1, 100}));
    }

    void ownTeam() {
        const auto mine = rankingSummary(true, QStringLiteral("T5"));
        QVERIFY(RankingRules::isOwnTeam(mine.get(), QStringLiteral("T5")));
        QVERIFY(!RankingRules::isOwnTeam(mine.get(), QStringLiteral("T6")));
        // A row without an ID does not count as the own team, nor does any row while there is no
        // summary.
        QVERIFY(!RankingRules::isOwnTeam(mine.get(), std::nullopt));
        QVERIFY(!RankingRules::isOwnTeam(nullptr, QStringLiteral("T5")));
        // An empty own ID marks nothing, not even an empty row ID.
        const auto empty = rankingSummary(true, QString());
        QVERIFY(!RankingRules::isOwnTeam(empty.get(), QString()));
    }
};

QTEST_GUILESS_MAIN(TestTeamRankingRules)
#include "tst_teamrankingrules.moc"
