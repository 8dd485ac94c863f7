/*
 * Checks the captain's table of a team and the rules for moving players between starters and
 * substitutes. Teams are built from JSON by team(), and tables and player lists are reduced to
 * short strings or names so that a whole result is compared at once. The rule tests follow one
 * path: lists are taken from a team, setStarter changes those lists, composition turns them into
 * entries to send, and apply writes the entries back onto the team. Until apply runs, the team
 * itself must not change.
 */
#include "platform/Localization.h"
#include "records/Team.h"
#include "teams/TeamCompositionRules.h"
#include "teams/TeamManageRows.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTest>

using namespace qv;
using ManageKind = TeamManageRows::Kind;
using Rules = TeamCompositionRules;

namespace {

// Members "p1".."pN" with ids 1..N; the first is captain; those listed are substitutes; the
// average falls with the number, so the team's order is p1, p2, ...
TeamPtr team(int members, QList<int> substitutes = {}) {
    QJsonArray players;
    // Averages run from 99 for p1 downwards, with no two alike, so sorting by average has one
    // possible result and the expected orders below are exact.
    for (int k = 1; k <= members; ++k)
        players.append(QJsonObject{{"playerID", k},
                                   {"pseudo", QStringLiteral("p%1").arg(k)},
                                   {"captain", k == 1},
                                   {"substitute", substitutes.contains(k)},
                                   {"averagePerformance", 100 - k}});
    return Team::fromDictionary(QJsonObject{{"ID", "T1"}, {"players", players}});
}

QStringList pseudos(const QList<TeamPlayerPtr>& list) {
    QStringList out;
    for (const TeamPlayerPtr& p : list)
        out << p->pseudo();
    return out;
}

// l line (g when greyed), s separator, H header (h without legend), t starter, r substitute; "|"
// after a row that draws its line.
QString shape(const TeamManageRows::Layout& l) {
    QString out;
    for (int r = 0; r < TeamManageRows::rowCount(l); ++r) {
        const TeamManageRows::Row row = TeamManageRows::row(l, r);
        switch (row.kind) {
        case ManageKind::separator:
            out += 's';
            break;
        case ManageKind::header:
            out += row.legend ? 'H' : 'h';
            break;
        case ManageKind::starter:
            out += 't';
            break;
        case ManageKind::substitute:
            out += 'r';
            break;
        // The kinds that are neither separator, header nor player land here, among them
        // invitations, handOver and dissolve. They are plain lines, told apart only by whether
        // they are greyed.
        default:
            out += row.greyed ? 'g' : 'l';
        }
        if (row.separator)
            out += '|';
    }
    return out;
}

} // namespace

// The captain's table, the switch rule and what the validation sends.
class TestTeamManageRules : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Runs once before the other test functions, so both sides of the warning comparison in
    // answers() are looked up in the same language.
    void initTestCase() { Localization::shared().setLanguage(QStringLiteral("en")); }

    void rows_data() {
        QTest::addColumn<int>("starters");
        QTest::addColumn<int>("substitutes");
        QTest::addColumn<int>("players");
        QTest::addColumn<QString>("expected");
        // With no starters there is no empty block: the first header takes the substitutes' title
        // and keeps the legend, and the second header is left out.
        QTest::newRow("no starters: the substitutes follow the first header")
            << 0 << 2 << 2 << "l|l|lsHr|rsl|ls";
        QTest::newRow("3 and 2") << 3 << 2 << 5 << "l|l|lsHt|t|tshr|rsl|ls";
        QTest::newRow("full team: search and invitations greyed")
            << 4 << 2 << 6 << "g|l|gsHt|t|t|tshr|rsl|ls";
        // The second header also disappears when there are no substitutes. The hand-over line
        // stays in place but greyed, so the row positions don't depend on whether there is anyone
        // to hand over to.
        QTest::newRow("one player: no hand-over") << 1 << 0 << 1 << "l|l|lsHtsg|ls";
    }
    void rows() {
        QFETCH(int, starters);
        QFETCH(int, substitutes);
        QFETCH(int, players);
        QFETCH(QString, expected);
        // The last two numbers are the team's current players and the maximum. At 6 of 6 the first
        // and third lines turn grey and the first can't be selected.
        const TeamManageRows::Layout l{true, starters, substitutes, players, 6};
        QCOMPARE(shape(l), expected);
        // One past the last row is still a valid question and gives a row of height 1.
        QCOMPARE(TeamManageRows::row(l, TeamManageRows::rowCount(l)).height, 1);
        QCOMPARE(TeamManageRows::row(l, 4).key,
                 starters > 0 ? QStringLiteral("titulaires") : QStringLiteral("substitutes"));
        QCOMPARE(TeamManageRows::selectable(TeamManageRows::row(l, 0)), players != 6);
        QCOMPARE(TeamManageRows::row(l, 2).kind, ManageKind::invitations);
    }

    void threeAndTwoIndicesAndHeights() {
        const TeamManageRows::Layout l{true, 3, 2, 5, 6};
        QCOMPARE(TeamManageRows::rowCount(l), 16);
        // Separators are 10 high, lines and players 50. The header with the legend, at row 4, is
        // 50, and the one without it, at row 9, is 30.
        const QList<int> heights{50, 50, 50, 10, 50, 50, 50, 50, 10, 30, 50, 50, 10, 50, 50, 10};
        for (int r = 0; r < 16; ++r)
            QCOMPARE(TeamManageRows::row(l, r).height, heights.at(r));
        // Player indices count within their own block: starters fill rows 5 to 7, so row 7 is
        // starter 2, and substitutes restart at 0 in row 10. The last of each block draws no line,
        // hence false for rows 7 and 11.
        QCOMPARE(TeamManageRows::row(l, 7), TeamManageRows::Row::of(ManageKind::starter, 2, 50, false));
        QCOMPARE(TeamManageRows::row(l, 10), TeamManageRows::Row::of(ManageKind::substitute, 0, 50, true));
        QCOMPARE(TeamManageRows::row(l, 11), TeamManageRows::Row::of(ManageKind::substitute, 1, 50, false));
        QCOMPARE(TeamManageRows::row(l, 13).kind, ManageKind::handOver);
        QCOMPARE(TeamManageRows::row(l, 14).kind, ManageKind::dissolve);
        // A default Layout has no rows at all, not even separators.
        QCOMPARE(TeamManageRows::rowCount(TeamManageRows::Layout{}), 0);
    }

    void switchRule_data() {
        QTest::addColumn<int>("members");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("4") << 4 << false;
        QTest::newRow("5") << 5 << true;
        QTest::newRow("6") << 6 << true;
    }
    void switchRule() {
        QFETCH(int, members);
        QFETCH(bool, allowed);
        // Switching needs more than four members; with exactly four, moving one down would leave
        // too few starters.
        QCOMPARE(Rules::switchAllowed(team(members)->players().size()), allowed);
    }

    void switchesWorkOnCopies() {
        const TeamPtr t = team(6, {5, 6});
        Rules::Lists lists = Rules::lists(*t);
        QCOMPARE(pseudos(lists.titulaires), (QStringList{"p1", "p2", "p3", "p4"}));
        QCOMPARE(pseudos(lists.remplacants), (QStringList{"p5", "p6"}));
        // p2 down, p6 up: sorted by average on each side; the team's own members stay untouched.
        Rules::setStarter(lists, lists.titulaires.at(1), false);
        // Index 2 relies on the step before: p2 has joined p5 and p6 and sorts ahead of them,
        // which makes p6 the third substitute.
        Rules::setStarter(lists, lists.remplacants.at(2), true);
        QCOMPARE(pseudos(lists.titulaires), (QStringList{"p1", "p3", "p4", "p6"}));
        QCOMPARE(pseudos(lists.remplacants), (QStringList{"p2", "p5"}));
        QVERIFY(!t->player(2)->substitute());
        QVERIFY(t->player(6)->substitute());
        // Twice brings a player back to where it was.
        Rules::setStarter(lists, lists.remplacants.at(0), true);
        // p2 is back among p1, p2, p3, p4, p6, so it is at index 1 again when it is sent down a
        // second time.
        Rules::setStarter(lists, lists.titulaires.at(1), false);
        QCOMPARE(pseudos(lists.remplacants), (QStringList{"p2", "p5"}));
        QCOMPARE(pseudos(lists.titulaires), (QStringList{"p1", "p3", "p4", "p6"}));

        // Starters then substitutes, each with its own flag; then onto the team, re-sorted.
        const auto sent = Rules::composition(lists);
        QVERIFY(sent);
        QList<QPair<qint64, bool>> entries;
        for (const TeamPlayerComposition& e : *sent)
            entries << qMakePair(e.playerID(), e.substitute());
        QCOMPARE(entries, (QList<QPair<qint64, bool>>{
                              {1, false}, {3, false}, {4, false}, {6, false}, {2, true}, {5, true}}));
        QCOMPARE(sent->first().toJson(), (QJsonObject{{"playerID", 1}, {"substitute", false}}));
        // Here the team finally changes. Its new order puts every starter before the substitutes,
        // so p6 with average 94 now comes before p2 with 98.
        Rules::apply(*t, *sent);
        QCOMPARE(pseudos(t->players()), (QStringList{"p1", "p3", "p4", "p6", "p2", "p5"}));
    }

    void compositionNeedsFourStarters() {
        Rules::Lists lists = Rules::lists(*team(6, {5}));
        QCOMPARE(lists.titulaires.size(), 5);
        QVERIFY(!Rules::composition(lists));
        // Each call removes the current first starter, p1 and then p2, going from 5 starters to 3.
        // Composition refuses both, so having too many is rejected just as having too few is.
        Rules::setStarter(lists, lists.titulaires.at(0), false);
        Rules::setStarter(lists, lists.titulaires.at(0), false);
        QVERIFY(!Rules::composition(lists));
    }

    void answers() {
        QCOMPARE(Rules::answer(true, std::nullopt).outcome, Rules::Outcome::accepted);
        // A refusal that names players is told apart from a plain failure by the optional list:
        // with names the outcome is busyPlayers and they are joined by a comma and a space,
        // without a list it is error.
        const Rules::Answer busy = Rules::answer(false, QStringList{"bob", "carol"});
        QCOMPARE(busy.outcome, Rules::Outcome::busyPlayers);
        QCOMPARE(busy.warning,
                 LF(QStringLiteral("teamChangeCompositionWarning"), QStringLiteral("bob, carol")));
        QVERIFY(busy.warning.contains(QStringLiteral("bob, carol")));
        QCOMPARE(Rules::answer(false, std::nullopt).outcome, Rules::Outcome::error);
    }

    void handOverCandidates() {
        const TeamPtr t = team(6, {5, 6});
        // Everyone but the captain p1 qualifies, substitutes included. A captain alone therefore
        // gives an empty list.
        QCOMPARE(pseudos(Rules::handOverCandidates(*t)), (QStringList{"p2", "p3", "p4", "p5", "p6"}));
        QVERIFY(Rules::handOverCandidates(*team(1)).isEmpty());
    }
};

QTEST_MAIN(TestTeamManageRules)
#include "tst_teammanagerules.moc"
