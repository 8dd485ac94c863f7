#include "records/TeamChampionshipData.h"
#include "teams/TeamRankingRules.h"

#include <QJsonArray>
#include <QTest>

using namespace qv;
using Rules = TeamRankingRules;

namespace {

const QString kArrow = QStringLiteral(" \u25BC");

TeamChampionshipDataPtr summary(bool period, const QString& teamID = QStringLiteral("T5")) {
    QJsonObject o{{"nbTourPerPeriod", 4}, {"team", QJsonObject{{"ID", teamID}}}};
    if (period)
        o.insert("period", QJsonObject{{"periodID", "202403"}, {"nbPlayedTours", 2}});
    return TeamChampionshipData::fromDictionary(o);
}

Rules::Choices choices(std::optional<QString> d, std::optional<QString> p, std::optional<qint64> t,
                       std::optional<QString> g) {
    return Rules::Choices{std::move(d), std::move(p), t, std::move(g)};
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
        QCOMPARE(Rules::key(period), Rules::kPeriodKey);
        QCOMPARE(Rules::key(tour), Rules::kTourKey);
        QCOMPARE(Rules::key(group), Rules::kGroupKey);
        QCOMPARE(Rules::legendHeights(Rules::kPeriodKey), (Rules::LegendHeights{21, 0, 0}));
        QCOMPARE(Rules::legendHeights(Rules::kTourKey), (Rules::LegendHeights{0, 21, 0}));
        QCOMPARE(Rules::legendHeights(Rules::kGroupKey), (Rules::LegendHeights{0, 0, 40}));
        QCOMPARE(Rules::legendHeights(QStringLiteral("other")), (Rules::LegendHeights{0, 0, 0}));
    }

    void selectorsFollowTheChain() {
        const Rules::Selectors none =
            Rules::selectors(choices(std::nullopt, std::nullopt, std::nullopt, std::nullopt));
        QCOMPARE(none.division, (Rules::Selector{"---" + kArrow, true}));
        QCOMPARE(none.period, (Rules::Selector{"---" + kArrow, false}));
        QCOMPARE(none.tour.enabled, false);
        QCOMPARE(none.group.enabled, false);

        // A division and a period but no tour: the group waits for a tour.
        const Rules::Selectors period =
            Rules::selectors(choices("D04", "202403", std::nullopt, std::nullopt));
        QCOMPARE(period.division.title, "4" + kArrow);
        QVERIFY(period.period.enabled && period.tour.enabled);
        QCOMPARE(period.tour.title, "---" + kArrow);
        QCOMPARE(period.group, (Rules::Selector{"---" + kArrow, false}));

        const Rules::Selectors group = Rules::selectors(choices("D04", "202403", 3, QStringLiteral("B")));
        QCOMPARE(group.tour.title, "3" + kArrow);
        QCOMPARE(group.group, (Rules::Selector{"B" + kArrow, true}));
    }

    void tours_data() {
        QTest::addColumn<bool>("data");
        QTest::addColumn<bool>("period");
        QTest::addColumn<QString>("periodID");
        QTest::addColumn<QString>("current");
        QTest::addColumn<QList<qint64>>("tours");
        QTest::newRow("current period: the tours played") << true << true << "202403"
                                                          << "202403" << QList<qint64>{1, 2};
        QTest::newRow("earlier period: every tour") << true << true << "202402"
                                                    << "202403" << QList<qint64>{1, 2, 3, 4};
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
        const auto d = summary(period);
        QCOMPARE(Rules::tours(data ? d.get() : nullptr, periodID, current), tours);
    }

    void requestFields() {
        const auto group = choices("D03", "202403", 3, QStringLiteral("B"));
        // The table's first load of a key asks around the player; the page size is always a hundred.
        QCOMPARE(Rules::request(group, Rules::kPeriodKey, -1),
                 (Rules::Request{"D03", "202403", std::nullopt, std::nullopt, -1, 100}));
        QCOMPARE(Rules::request(group, Rules::kTourKey, 200),
                 (Rules::Request{"D03", "202403", 3, std::nullopt, 200, 100}));
        QCOMPARE(Rules::request(group, Rules::kGroupKey, -1),
                 (Rules::Request{"D03", "202403", 3, "B", -1, 100}));
    }

    void ownTeam() {
        const auto mine = summary(true, QStringLiteral("T5"));
        QVERIFY(Rules::isOwnTeam(mine.get(), QStringLiteral("T5")));
        QVERIFY(!Rules::isOwnTeam(mine.get(), QStringLiteral("T6")));
        QVERIFY(!Rules::isOwnTeam(mine.get(), std::nullopt));
        QVERIFY(!Rules::isOwnTeam(nullptr, QStringLiteral("T5")));
        // An empty own ID marks nothing, not even an empty row ID.
        const auto empty = summary(true, QString());
        QVERIFY(!Rules::isOwnTeam(empty.get(), QString()));
    }
};

QTEST_GUILESS_MAIN(TestTeamRankingRules)
#include "tst_teamrankingrules.moc"
