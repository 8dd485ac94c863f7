/*
 * Checks the rows of a team's page and the conditions for asking to join. Small builders make a
 * team and the championship sizes, 4 lead players and 6 at most, from JSON. A Layout is computed
 * from the two, and each row is then asked for its kind, height, member index and separator. The
 * join test feeds the same builders to canJoin together with an optional session summary.
 */
#include "records/Team.h"
#include "records/TeamChampionshipData.h"
#include "teams/TeamPageRows.h"

#include <QJsonArray>
#include <QTest>

using namespace qv;
using PageKind = TeamPageRows::Kind;

namespace {

// Stays below the 100 + k range that pageTeam gives to other members, so this id is in a team only
// when withMe is set.
constexpr qint64 kPageMe = 7;

TeamPtr pageTeam(int members, const QString& division, bool withMe = false) {
    QJsonArray players;
    for (int k = 0; k < members; ++k)
        players.append(
            QJsonObject{{"playerID", withMe && k == 0 ? kPageMe : 100 + k}, {"pseudo", QString::number(k)}});
    return Team::fromDictionary(QJsonObject{{"ID", "T1"}, {"division", division}, {"players", players}});
}

// With ownTeam the summary also carries a team, T9, different from the T1 being shown. That is how
// a player who already belongs elsewhere is represented.
TeamChampionshipDataPtr sizes(bool ownTeam = false) {
    QJsonObject o{{"nbLeadPlayersPerTeam", 4}, {"nbMaxPlayersPerTeam", 6}};
    if (ownTeam)
        o.insert("team", QJsonObject{{"ID", "T9"}});
    return TeamChampionshipData::fromDictionary(o);
}

} // namespace

// The rows of a team's page and who may ask to join the team.
class TestTeamPageRows : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void rowsAndHeights_data() {
        QTest::addColumn<QString>("division");
        QTest::addColumn<int>("members");
        QTest::addColumn<QString>("kinds"); // d description, r results, g group, m member, f free, h history
        QTest::addColumn<QList<int>>("heights"); // description row excluded
        // The two member groups are sized by the championship, not by the team: 4 places, then 6 -
        // 4 = 2. A third group header stands above the history row.
        QTest::newRow("division, 4 of 6 places")
            << "D02" << 6 << "drgmmmmgmmgh" << QList<int>{50, 46, 60, 60, 60, 60, 46, 60, 60, 46, 60};
        // Without a division the results row is gone and the rest moves up by one, leaving 11 rows
        // where there were 12.
        QTest::newRow("no division") << "DNO" << 6 << "dgmmmmgmmgh"
                                     << QList<int>{46, 60, 60, 60, 60, 46, 60, 60, 46, 60};
        // The missing sixth member still has a row, of the same height as a member's, so the row
        // count doesn't change with the team's size.
        QTest::newRow("five members: a free place")
            << "D01" << 5 << "drgmmmmgmfgh" << QList<int>{50, 46, 60, 60, 60, 60, 46, 60, 60, 46, 60};
    }
    void rowsAndHeights() {
        QFETCH(QString, division);
        QFETCH(int, members);
        QFETCH(QString, kinds);
        QFETCH(QList<int>, heights);
        const TeamPageRows::Layout l = TeamPageRows::layout(*pageTeam(members, division), *sizes());
        // QCOMPARE leaves the function when it fails, so the loop below never asks for rows beyond
        // the real count.
        QCOMPARE(TeamPageRows::rowCount(l), kinds.size());
        QString seen;
        QList<int> seenHeights;
        QList<int> members2;
        for (int r = 0; r < kinds.size(); ++r) {
            const TeamPageRows::Row row = TeamPageRows::row(l, r);
            // A free place has the member kind too, so freePlace is looked at last, once the other
            // kinds are ruled out.
            const char kind = row.kind == PageKind::description ? 'd'
                              : row.kind == PageKind::results   ? 'r'
                              : row.kind == PageKind::group     ? 'g'
                              : row.kind == PageKind::history   ? 'h'
                              : row.freePlace                   ? 'f'
                                                                : 'm';
            seen += QLatin1Char(kind);
            if (r > 0)
                seenHeights << TeamPageRows::height(l, r, 30);
            // Free places are counted as well: with five members the last row still gives index 5,
            // which is past the end of the team's list. Check freePlace before using the index to
            // fetch a player.
            if (row.kind == PageKind::member)
                members2 << row.member;
        }
        QCOMPARE(seen, kinds);
        QCOMPARE(seenHeights, heights);
        // Starters first, then the substitutes, in the team's order.
        QCOMPARE(members2, (QList<int>{0, 1, 2, 3, 4, 5}));
        // The description: its text's height and 10, or 1 when empty; a separator only above the results.
        QCOMPARE(TeamPageRows::height(l, 0, 30), 40);
        QCOMPARE(TeamPageRows::height(l, 0, std::nullopt), 1);
        QCOMPARE(TeamPageRows::row(l, 0).separator, l.division);
    }

    void separatorsBreakAtTheEndOfEachBlock() {
        const TeamPageRows::Layout l = TeamPageRows::layout(*pageTeam(6, "D03"), *sizes());
        QList<bool> separators;
        for (int r = 0; r < TeamPageRows::rowCount(l); ++r)
            if (TeamPageRows::row(l, r).kind == PageKind::member)
                separators << TeamPageRows::row(l, r).separator;
        // The line is missing after the fourth and the sixth place, where the lead group and the
        // substitutes' group end.
        QCOMPARE(separators, (QList<bool>{true, true, true, false, true, false}));
    }

    void canJoin_data() {
        QTest::addColumn<int>("members");
        QTest::addColumn<bool>("meMember");
        QTest::addColumn<bool>("sessionTeam");
        QTest::addColumn<bool>("session");
        QTest::addColumn<bool>("dontShowJoin");
        QTest::addColumn<bool>("expected");
        // The one case that allows joining. Each later row changes a single input of it, so every
        // condition is shown to refuse by itself.
        QTest::newRow("may join") << 4 << false << false << true << false << true;
        QTest::newRow("a member") << 4 << true << false << true << false << false;
        QTest::newRow("full team") << 6 << false << false << true << false << false;
        QTest::newRow("already in a team") << 4 << false << true << true << false << false;
        QTest::newRow("hidden by the opener") << 4 << false << false << true << true << false;
        QTest::newRow("no summary in the session") << 4 << false << false << false << false << false;
    }
    void canJoin() {
        QFETCH(int, members);
        QFETCH(bool, meMember);
        QFETCH(bool, sessionTeam);
        QFETCH(bool, session);
        QFETCH(bool, dontShowJoin);
        QFETCH(bool, expected);
        // Kept in a local because canJoin takes the session summary as a raw pointer, which must
        // stay valid during the call. A null pointer stands for a session without a summary, and
        // joining is then refused.
        const auto s = sizes(sessionTeam);
        QCOMPARE(TeamPageRows::canJoin(*pageTeam(members, "D01", meMember), *sizes(),
                                       session ? s.get() : nullptr, kPageMe, dontShowJoin),
                 expected);
    }
};

QTEST_GUILESS_MAIN(TestTeamPageRows)
#include "tst_teampagerows.moc"
