/*
 * Checks how answers about a team's results become what the screen shows: row counts and heights,
 * one line per result, the selector's title and popover entries, the screen's title key and the
 * values the rankings open with. Records are built from JSON objects with fromDictionary and
 * handed to TeamResultRows by reference or raw pointer. A result with a "player" object gives a
 * member's line; without one it gives the team's line, named by the second argument. Expected
 * month names come from periodName(), in the language that initTestCase sets.
 */
#include "platform/Localization.h"
#include "records/TeamChampionshipData.h"
#include "records/TeamPeriod.h"
#include "teams/TeamResultRows.h"

#include <QJsonArray>
#include <QLocale>
#include <QTest>

using namespace qv;
using Line = TeamResultRows::Line;

namespace {

QJsonObject member(bool captain = false) {
    return QJsonObject{{"playerID", 11}, {"pseudo", "Zoe"}, {"captain", captain}, {"group", "C"}};
}

TeamPeriodPtr march(qint64 played) {
    return TeamPeriod::fromDictionary(QJsonObject{{"periodID", "202403"}, {"nbPlayedTours", played}});
}

QString marchName() {
    return TeamPeriod::periodName(2024, 3, 0, false);
}

} // namespace

// The lines, rows, selector and rankings opening of a team's results screen.
class TestTeamResultRows : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() {
        Localization::shared().setLanguage(QStringLiteral("en"));
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }

    void rowsOfAnAnswer_data() {
        QTest::addColumn<std::optional<qsizetype>>("results");
        QTest::addColumn<int>("rows");
        // One row comes on top of the results, and at least one follows it: five lines give 6
        // rows, while an empty or failed answer still gives 2.
        QTest::newRow("failed") << std::optional<qsizetype>() << 2;
        QTest::newRow("empty") << std::optional<qsizetype>(0) << 2;
        QTest::newRow("five lines") << std::optional<qsizetype>(5) << 6;
    }
    void rowsOfAnAnswer() {
        QFETCH(std::optional<qsizetype>, results);
        QFETCH(int, rows);
        QCOMPARE(TeamResultRows::rowCount(results), rows);
        QCOMPARE(TeamResultRows::rowHeight(0), 38);
        QCOMPARE(TeamResultRows::rowHeight(1), 60);
    }

    void tourLines_data() {
        QTest::addColumn<QJsonObject>("answer");
        QTest::addColumn<Line>("line");
        QJsonObject played{{"player", member()}, {"result", 3},        {"rank", 4},    {"count", 40},
                           {"points", 12},       {"nbPlayedDeals", 5}, {"nbDeals", 20}};
        // Rank 4 of 40 becomes "4 / 40", 5 of 20 deals "5 / 20", and a gain of 3 gets its sign.
        // The last field is unset because a single tour has no count of played tours.
        QTest::newRow("member") << played
                                << Line{false, "Zoe", "+3 IMP", "4 / 40", "12", "C", "5 / 20", std::nullopt};
        QJsonObject unranked = played;
        unranked.insert("rank", -1);
        QTest::newRow("rank -1") << unranked
                                 << Line{false, "Zoe", "+3 IMP", "- / 40", "12", "C", "5 / 20", std::nullopt};
        // With no deal played, result, rank and points turn into dashes even though the answer
        // still carries 3, 4 and 12.
        QJsonObject idle = played;
        idle.insert("nbPlayedDeals", 0);
        QTest::newRow("no deal played keeps group and deals")
            << idle << Line{false, "Zoe", "-", "-", "-", "C", "0 / 20", std::nullopt};
        // A team line keeps its result and rank with 0 deals played, where a member's line loses
        // them; its group is an empty text and its deals a dash.
        QJsonObject team = played;
        team.remove("player");
        team.insert("nbPlayedDeals", 0);
        QTest::newRow("team line") << team
                                   << Line{true, "Aces", "+3 IMP", "4 / 40", "12", "", "-", std::nullopt};
    }
    void tourLines() {
        QFETCH(QJsonObject, answer);
        QFETCH(Line, line);
        QCOMPARE(TeamResultRows::tourLine(*TourResult::fromDictionary(answer), "Aces"), line);
    }

    void periodLines() {
        QJsonObject r{{"player", member()}, {"result", -2}, {"rank", 3},
                      {"count", 40},        {"points", 30}, {"nbPlayedTours", 4}};
        const Line m = TeamResultRows::periodLine(*PeriodResult::fromDictionary(r), "Aces");
        // A member's rank never shows over a period.
        QCOMPARE(m.rank, QStringLiteral("-"));
        QCOMPARE(m.points, QStringLiteral("30"));
        QCOMPARE(m.playedTour, QStringLiteral("4"));
        // Group and deals belong to tour lines; over a period they are unset, not just empty.
        QVERIFY(!m.group && !m.playedDeals);
        // Taking the player out turns the same result into the team's line: now the rank shows,
        // and the tour count becomes a dash.
        r.remove("player");
        const Line t = TeamResultRows::periodLine(*PeriodResult::fromDictionary(r), "Aces");
        QCOMPARE(t.name, QStringLiteral("Aces"));
        QCOMPARE(t.rank, QStringLiteral("3 / 40"));
        QCOMPARE(t.playedTour, QStringLiteral("-"));
    }

    void selectorTitles() {
        const TeamPeriodPtr period = march(3);
        const QString arrow = QStringLiteral("\u25BC");
        QCOMPARE(TeamResultRows::selectorTitle(period.get(), 2, QStringLiteral("202403")),
                 marchName() + " - Tour 2 " + arrow);
        // The month comes from the period ID passed in, here February, not from the March period.
        // With no tour the title says Recap, followed by two spaces before the arrow.
        QCOMPARE(TeamResultRows::selectorTitle(period.get(), std::nullopt, QStringLiteral("202402")),
                 TeamPeriod::periodName(2024, 2, 0, false) + " - Recap  " + arrow);
        // Without what it names the title is empty.
        QCOMPARE(TeamResultRows::selectorTitle(nullptr, 2, QStringLiteral("202403")), QString());
        QCOMPARE(TeamResultRows::selectorTitle(period.get(), std::nullopt, std::nullopt), QString());
    }

    void popoverEntries_data() {
        QTest::addColumn<QStringList>("listed");
        QTest::addColumn<qint64>("played");
        QTest::addColumn<QList<std::optional<qint64>>>("tours");
        QTest::addColumn<QStringList>("periods");
        using Tours = QList<std::optional<qint64>>;
        // The recap of the current period closes the list even when no tour has been played or the
        // count is below zero.
        QTest::newRow("no period listed, no tour")
            << QStringList() << qint64(0) << Tours{std::nullopt} << QStringList{"202403"};
        // Tour entries carry no period ID; only the recap names one. A single listed period adds
        // no entry of its own.
        QTest::newRow("one listed, three tours")
            << QStringList{"202402"} << qint64(3) << Tours{1, 2, 3, std::nullopt}
            << QStringList{"", "", "", "202403"};
        // With two listed, the one before the last, 202401, gets an entry without a tour ahead of
        // the current period's recap.
        QTest::newRow("two listed: the one before the last")
            << QStringList{"202401", "202402"} << qint64(0) << Tours{std::nullopt, std::nullopt}
            << QStringList{"202401", "202403"};
        QTest::newRow("below one tour")
            << QStringList() << qint64(-1) << Tours{std::nullopt} << QStringList{"202403"};
    }
    void popoverEntries() {
        QFETCH(QStringList, listed);
        QFETCH(qint64, played);
        QFETCH(QList<std::optional<qint64>>, tours);
        QFETCH(QStringList, periods);
        const auto data = TeamChampionshipData::fromDictionary(
            QJsonObject{{"listAvailablePeriodID", QJsonArray::fromStringList(listed)}});
        const QList<TeamResultRows::Choice> choices = TeamResultRows::choices(*march(played), data.get());
        // Compared first because QCOMPARE leaves the function on a mismatch; the loop can then
        // index the expected lists with the same i.
        QCOMPARE(choices.size(), tours.size());
        for (qsizetype i = 0; i < choices.size(); ++i) {
            QCOMPARE(choices.at(i).tourID, tours.at(i));
            QCOMPARE(choices.at(i).periodID.value_or(QString()), periods.at(i));
        }
        QCOMPARE(choices.last().title, marchName() + " - Recap");
    }

    void titleAndRankingOpening() {
        const auto summary = [](const QString& division, bool period) {
            QJsonObject o{{"team", QJsonObject{{"ID", "T1"}, {"division", division}}},
                          {"listAvailablePeriodID", QJsonArray{"202401", "202402"}}};
            if (period)
                o.insert("period", QJsonObject{{"periodID", "202403"}});
            return TeamChampionshipData::fromDictionary(o);
        };
        const auto own = summary("D04", true);
        QCOMPARE(TeamResultRows::titleKey(own.get(), QStringLiteral("T1")), QStringLiteral("myTeamResults"));
        QCOMPARE(TeamResultRows::titleKey(own.get(), QStringLiteral("T2")), QStringLiteral("teamResults"));
        QCOMPARE(TeamResultRows::titleKey(nullptr, QStringLiteral("T1")), QStringLiteral("teamResults"));

        QCOMPARE(*TeamResultRows::rankingOpening(own.get()),
                 (TeamResultRows::RankingOpening{"D04", "202403", {"202401", "202402"}, "202403"}));
        // No division: the first; no current period: the last listed.
        QCOMPARE(*TeamResultRows::rankingOpening(summary("DNO", false).get()),
                 (TeamResultRows::RankingOpening{"D01", "202402", {"202401", "202402"}, "202402"}));
        // A summary without team, period or listed periods gives no opening at all.
        QVERIFY(!TeamResultRows::rankingOpening(TeamChampionshipData::fromDictionary({}).get()));
    }
};

QTEST_GUILESS_MAIN(TestTeamResultRows)
#include "tst_teamresultrows.moc"
