/*
 * Runs a local server and signed-in clients in one process and checks the duel calls from both
 * players' sides. Most checks go through real requests: a helper sends the call, then the error
 * code or a field of the JSON answer is compared. Some cases reach past the clients into the
 * server's state to set relations, book finished results or read stored games. The fixture and the
 * two clients are rebuilt around every test function and data row, so no case depends on another.
 * Player 1 in an answer is the player who asks, so the same duel reads mirrored for the other
 * side.
 */
#include "LocalServerFixture.h"
#include "records/DuelDeal.h"
#include "services/LocalDuelRoutes.h"
#include "state/LocalRelationStore.h"

#include <QDateTime>
#include <QJsonArray>
#include <QTemporaryDir>
#include <QtTest>

using namespace qv;
using namespace qv::test;
using local::LocalDuelRoutes;
using local::LocalDuelStore;
using local::LocalRelationStore;

// The duel calls of the local server between real clients: who may challenge whom, who answers,
// what each side lists, and the refusals by code.
class TestLocalDuels : public QObject {
    Q_OBJECT
    std::unique_ptr<LocalServerFixture> f;
    // The clients talk to the server held by the fixture, so they have to be released before it;
    // cleanup keeps that order.
    std::unique_ptr<LocalClient> alice;
    std::unique_ptr<LocalClient> bob;
    // Set by init from the accounts it creates. The tests take these ids from here because the
    // server hands them out.
    qint64 aliceID = 0;
    qint64 bobID = 0;

    // The routes object is looked up among the server's children on each use. The result is
    // dereferenced unchecked, so this may be called only while the fixture's server exists and
    // owns such a child.
    LocalDuelRoutes& duels() { return *f->server().findChild<LocalDuelRoutes*>(); }

    // The error code of one call, 0 on success.
    static qint64 codeOf(LocalClient& c, const QString& endPoint, const QJsonObject& body,
                         APIService service = APIService::tournament) {
        // A call gives a pair: the answer and the error. This helper looks at the error alone, so
        // a test that needs the content has to ask again through answer().
        const ErrorPtr error = LocalServerFixture::call(c, service, endPoint, body).second;
        return error ? error->code() : 0;
    }
    static QJsonObject answer(LocalClient& c, const QString& endPoint, const QJsonObject& body,
                              APIService service = APIService::tournament) {
        // A refused call comes back as an empty object. Lookups in it then give 0, an empty string
        // or an empty array, so tests for which the difference matters check contains() or
        // isEmpty() as well.
        return LocalServerFixture::call(c, service, endPoint, body).first.value_or(QJsonObject());
    }
    // The caller's duel list from its start, with nbMax 0 as the requested size. The friends flag
    // asks the server to list friends alone.
    static QJsonArray rows(LocalClient& c, bool friends = false) {
        return answer(c, QStringLiteral("getDuels"), {{"friends", friends}, {"offset", 0}, {"nbMax", 0}})
            .value("results")
            .toArray();
    }
    // Finds the row by player2, since the caller is player1 in his own list. An absent opponent
    // gives an empty object whose status also reads as 0, the value of a row without a running
    // duel; use isEmpty() to tell the two apart.
    static QJsonObject rowOf(LocalClient& c, qint64 opponent) {
        for (const QJsonValue& v : rows(c))
            if (v.toObject().value("player2").toObject().value("playerID").toInteger() == opponent)
                return v.toObject();
        // Reached when no row names the opponent, which the removal test relies on.
        return {};
    }

    // The tournament of the running duel between the caller and the opponent.
    static QString tournamentOf(LocalClient& c, qint64 opponent) {
        // Both players read the same id here while their duel runs. Without a row the result is an
        // empty string.
        return rowOf(c, opponent).value("tourIDstr").toString();
    }
    // Starts the caller's next deal of the duel and plays it out; the game's id.
    QString playNext(LocalClient& c, const QString& tournament,
                     const QString& opening = QStringLiteral("1N")) {
        // The server chooses the deal: once the previous game is finished, the same call with the
        // same tournament opens the next one. Calling playNext four times therefore plays out a
        // duel of four deals.
        const QJsonObject table =
            answer(c, QStringLiteral("playTournamentDuel"), {{"tournamentIDstr", tournament}})
                .value("tableTournament")
                .toObject();
        // The id is empty when the call was refused, as it is for a finished duel. All failures of
        // this method come back as an empty string, so callers test isEmpty().
        const QString gameID = table.value("gameIDstr").toString();
        // A duel is scored in IMPs.
        if (table.value("tournament").toObject().value("resultType").toInteger() != 2)
            return {};
        // The emptiness test comes first so that playDeal is not asked to play a game that was not
        // opened.
        if (gameID.isEmpty() || !f->playDeal(c, gameID, opening))
            return {};
        return gameID;
    }
    // The deals of the duel as the caller may see them. What the opponent did on a deal the caller
    // has not played is left out by the server, so the same tournament can read differently for
    // the two players.
    static QJsonArray dealsOf(LocalClient& c, const QString& tournament) {
        return answer(c, QStringLiteral("getDuel"), {{"tourIDstr", tournament}, {"showStatus", true}})
            .value("tournamentDuel")
            .toObject()
            .value("listDeal")
            .toArray();
    }
    // Reads the cards from the server's own game records instead of a client answer, so two
    // players' deals can be compared directly. It is empty when the player has no game of that
    // deal.
    QString plainDistribution(qint64 player, const QString& dealID) {
        for (const auto& game : f->state().games().gamesOf(player))
            if (game->record.value("dealIDstr").toString() == dealID)
                return game->record.value("plainDistribution").toString();
        return {};
    }

private Q_SLOTS:
    // Qt Test calls this before each test function and each data row. If a check here fails, the
    // test function is not run.
    void init() {
        f = std::make_unique<LocalServerFixture>();
        QVERIFY(f->start());
        // The accounts must exist before the sign-ins below. Their ids are kept because duel calls
        // name players by id and not by login.
        aliceID = f->account(QStringLiteral("alice"), QStringLiteral("pw-a"))->playerID;
        bobID = f->account(QStringLiteral("bob"), QStringLiteral("pw-b"))->playerID;
        alice = f->client();
        bob = f->client();
        QVERIFY(LocalServerFixture::signIn(*alice, QStringLiteral("alice"), QStringLiteral("pw-a")));
        QVERIFY(LocalServerFixture::signIn(*bob, QStringLiteral("bob"), QStringLiteral("pw-b")));
    }
    // Runs after each case, failed ones included. The clients go first, while the server they are
    // connected to still exists.
    void cleanup() {
        alice.reset();
        bob.reset();
        f.reset();
    }

    // Refusals: "A8" alice blocks bob, "B8" bob blocks alice, "F" bob takes duels from friends only,
    // "AB" alice and bob are friends.
    void challengeRefusals_data() {
        // The steps are codes separated by spaces and applied from left to right, so "F AB" first
        // restricts bob to friends and then makes alice one.
        QTest::addColumn<QString>("setUp");
        QTest::addColumn<bool>("unknown");
        // The column is a qint64, and Qt Test insists that the row's value has exactly the
        // column's type, hence the ll suffix on the codes.
        QTest::addColumn<qint64>("code");
        QTest::newRow("free") << "" << false << 0ll;
        QTest::newRow("unknown player") << "" << true << 10168ll;
        // Blocking works in both directions for a challenge: whichever of the two has blocked the
        // other, alice gets the same 10169.
        QTest::newRow("bob blocked alice") << "B8" << false << 10169ll;
        QTest::newRow("alice blocked bob") << "A8" << false << 10169ll;
        QTest::newRow("friends only") << "F" << false << 10193ll;
        QTest::newRow("friends only, friends") << "F AB" << false << 0ll;
    }
    // Applies the row's steps directly to the server's state and then lets alice challenge.
    // Nothing is sent to the server before the challenge itself.
    void challengeRefusals() {
        QFETCH(QString, setUp);
        QFETCH(bool, unknown);
        LocalRelationStore& relations = f->state().relations();
        // SkipEmptyParts makes the empty string of the unrestricted rows give no step at all,
        // where a plain split would give one empty step.
        for (const QString& step : setUp.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            if (step == u"A8")
                relations.change(aliceID, bobID, LocalRelationStore::blocked, {});
            else if (step == u"B8")
                relations.change(bobID, aliceID, LocalRelationStore::blocked, {});
            else if (step == u"F")
                duels().setDuelsFromFriendsOnly(bobID, true);
            else if (step == u"AB") {
                // Friendship is made in two changes, in this order: alice's request is pending,
                // then bob's change turns it into friends.
                relations.change(aliceID, bobID, LocalRelationStore::pending, {});
                relations.change(bobID, aliceID, LocalRelationStore::friends, {});
            }
        }
        // Only the two accounts of init exist here, so an id 999 above bob's belongs to nobody.
        // QTEST compares the code with the row's "code" column.
        QTEST(codeOf(*alice, QStringLiteral("requestDuel"), {{"playerID", unknown ? bobID + 999 : bobID}}),
              "code");
    }

    // Match making pairs two searchers, unless one blocks the other.
    void matchMakingPairs_data() {
        // The one column serves as input and as expected result: a blocked pair must keep
        // searching, a free pair must be matched.
        QTest::addColumn<bool>("blocked");
        QTest::newRow("free") << false;
        QTest::newRow("bob blocked alice") << true;
    }
    void matchMakingPairs() {
        QFETCH(bool, blocked);
        if (blocked)
            f->state().relations().change(bobID, aliceID, LocalRelationStore::blocked, {});
        const QJsonObject on{{"enabled", true}};
        // Alice searches first and finds nobody, so her call merely succeeds. Bob's call is the
        // one that can make the pair.
        QCOMPARE(codeOf(*alice, QStringLiteral("setMatchMakingEnabled"), on), 0);
        // A search that found its partner ends at once; one still under way ends later.
        const qint64 before = QDateTime::currentMSecsSinceEpoch();
        // The clock is read before this call, so a search that ends at once expires within about
        // the time of the call.
        const QJsonObject second = answer(*bob, QStringLiteral("setMatchMakingEnabled"), on);
        QVERIFY(second.contains("dateExpiration"));
        // One second of margin separates the outcomes. For a matched pair the expiry lies near
        // "before", the comparison is false and equals blocked == false; for a blocked pair the
        // search runs on and the comparison is true.
        QCOMPARE(qint64(second.value("dateExpiration").toDouble()) > before + 1000, blocked);
        // Alice's list is checked although bob's call made the match, which shows that the duel is
        // entered on both sides. In the blocked case her list has no running duel with him.
        QCOMPARE(rowOf(*alice, bobID).value("status").toInteger() == 1, !blocked);
    }

    // Challenge, answers by the wrong and the right player, reset, removal.
    void duelBetweenTwo() {
        // A new player's list is not empty: it holds the robot, whose player id is -2, before any
        // challenge is made.
        QCOMPARE(rows(*alice).size(), 1);
        QCOMPARE(rows(*alice).at(0).toObject().value("player2").toObject().value("playerID").toInteger(), -2);
        QCOMPARE(codeOf(*alice, QStringLiteral("requestDuel"), {{"playerID", bobID}}), 0);
        // One challenge reads differently on its two sides: 2 for the player who sent it, 3 for
        // the one who received it. Both become 1 when it is accepted.
        QCOMPARE(rowOf(*alice, bobID).value("status").toInteger(), 2);
        QCOMPARE(rowOf(*bob, aliceID).value("status").toInteger(), 3);
        QVERIFY(rowOf(*bob, aliceID).contains("expirationDate"));
        // The id names the record between the two players, so the one read from alice's row is
        // also valid in bob's calls below.
        const QString duelID = rowOf(*alice, bobID).value("playerDuelIDstr").toString();
        // A second challenge to the same player is refused while the first is still open.
        QCOMPARE(codeOf(*alice, QStringLiteral("requestDuel"), {{"playerID", bobID}}), 10174);
        // The challenger does not answer his own challenge; nobody removes a running duel.
        QCOMPARE(codeOf(*alice, QStringLiteral("answerDuelRequest"),
                        {{"playerDuelIDstr", duelID}, {"answer", true}}),
                 10190);
        // The duel is not running yet at this point: bob cannot drop a challenge from his list
        // while it waits for his answer either.
        QCOMPARE(codeOf(*bob, QStringLiteral("removePlayerFromDuelList"), {{"playerID", aliceID}}), 10190);
        QCOMPARE(codeOf(*bob, QStringLiteral("answerDuelRequest"),
                        {{"playerDuelIDstr", duelID}, {"answer", true}}),
                 0);
        QCOMPARE(rowOf(*alice, bobID).value("status").toInteger(), 1);
        QCOMPARE(rowOf(*bob, aliceID).value("status").toInteger(), 1);
        // Both rows must name one tournament, because the players are later compared deal by deal
        // within it.
        QCOMPARE(rowOf(*alice, bobID).value("tourIDstr"), rowOf(*bob, aliceID).value("tourIDstr"));

        // Books a finished duel without playing one: alice beats bob by 12 to 3. The third
        // argument is the outcome seen from the first player, 1 for a win.
        duels().addResult(aliceID, bobID, 1, 12, 3);
        // Alice is player2 in bob's row, so her win counts there as nbWinPlayer2.
        QCOMPARE(rowOf(*bob, aliceID).value("nbWinPlayer2").toInteger(), 1);
        // The record with its results, for its two players only.
        const QJsonObject history =
            answer(*bob, QStringLiteral("getDuelHistory"), {{"playerDuelID", duelID}});
        const QJsonObject result = history.value("listTournamentResultDuel").toArray().at(0).toObject();
        // The result is mirrored too: bob asks, so his 3 stands first and alice's 12 second.
        QCOMPARE(result.value("resultPlayer1").toDouble(), 3.0);
        QCOMPARE(result.value("resultPlayer2").toDouble(), 12.0);
        // A third account is needed to show that knowing a duel's id or its tournament's id is not
        // enough to read it.
        QVERIFY(f->account(QStringLiteral("carol"), QStringLiteral("pw-c")));
        auto carol = f->client();
        QVERIFY(LocalServerFixture::signIn(*carol, QStringLiteral("carol"), QStringLiteral("pw-c")));
        QCOMPARE(codeOf(*carol, QStringLiteral("getDuelHistory"), {{"playerDuelID", duelID}}), 10190);
        // The tournament id comes from the booked result, so getDuel is tried on a finished duel
        // and not on the running one.
        const QString tournament = result.value("tourIDstr").toString();
        const QJsonObject duel =
            answer(*bob, QStringLiteral("getDuel"), {{"tourIDstr", tournament}, {"showStatus", true}})
                .value("tournamentDuel")
                .toObject();
        QCOMPARE(duel.value("player1").toObject().value("playerID").toInteger(), bobID);
        QCOMPARE(duel.value("player2").toObject().value("playerID").toInteger(), aliceID);
        QCOMPARE(codeOf(*carol, QStringLiteral("getDuel"), {{"tourIDstr", tournament}, {"showStatus", true}}),
                 10101);
        // No reset has been asked for yet, so there is nothing for bob to answer. The same call
        // succeeds below once alice has asked.
        QCOMPARE(
            codeOf(*bob, QStringLiteral("answerDuelReset"), {{"playerDuelIDstr", duelID}, {"answer", true}}),
            10190);
        QCOMPARE(codeOf(*alice, QStringLiteral("resetDuelHistory"), {{"duelID", duelID}}), 0);
        // The value 2 on bob's side marks a request that waits for his answer. It must be back at
        // 0 after he has agreed.
        QCOMPARE(rowOf(*bob, aliceID).value("resetRequest").toInteger(), 2);
        // Only the player asked answers a reset.
        QCOMPARE(codeOf(*alice, QStringLiteral("answerDuelReset"),
                        {{"playerDuelIDstr", duelID}, {"answer", true}}),
                 10190);
        QCOMPARE(
            codeOf(*bob, QStringLiteral("answerDuelReset"), {{"playerDuelIDstr", duelID}, {"answer", true}}),
            0);
        // The win booked above is gone from the record, and the request is closed with it.
        QCOMPARE(rowOf(*alice, bobID).value("nbWinPlayer1").toInteger(), 0);
        QCOMPARE(rowOf(*alice, bobID).value("resetRequest").toInteger(), 0);

        // The robot's row cannot be removed, although this test starts no duel with it.
        QCOMPARE(codeOf(*alice, QStringLiteral("removePlayerFromDuelList"), {{"playerID", -2}}), 10190);
        QCOMPARE(codeOf(*alice, QStringLiteral("removePlayerFromDuelList"), {{"playerID", bobID}}), 10190);
    }

    // A challenge left unanswered past its expiry is no duel on both sides, and can be removed.
    void expiry() {
        // The short duration has to be set before the challenge is sent, so that the test need not
        // wait long for it to lapse.
        duels().setRequestDuration(1);
        QCOMPARE(codeOf(*alice, QStringLiteral("requestDuel"), {{"playerID", bobID}}), 0);
        // The macro repeats the whole call until bob's status is 0, for at most five seconds.
        // Alice's side is then read once without waiting: it must have expired as well.
        QTRY_COMPARE_WITH_TIMEOUT(rowOf(*bob, aliceID).value("status").toInteger(), 0, 5000);
        QCOMPARE(rowOf(*alice, bobID).value("status").toInteger(), 0);
        QCOMPARE(codeOf(*alice, QStringLiteral("removePlayerFromDuelList"), {{"playerID", bobID}}), 0);
        // Status 0 would not prove the removal, since a missing row and an expired one both read
        // as 0; the emptiness of the row does.
        QVERIFY(rowOf(*alice, bobID).isEmpty());
        // Removal is one-sided: bob keeps his row for alice.
        QVERIFY(!rowOf(*bob, aliceID).isEmpty());
    }

    // The robot starts a duel at once; lists page and filter friends; a player's record by opponent.
    void listsAndRobot() {
        // No answer is needed from the robot, so the status goes to 1 and a tournament exists as
        // soon as the request returns.
        QCOMPARE(codeOf(*alice, QStringLiteral("requestDuel"), {{"playerID", -2}}), 0);
        QCOMPARE(rowOf(*alice, -2).value("status").toInteger(), 1);
        QVERIFY(!rowOf(*alice, -2).value("tourIDstr").toString().isEmpty());

        // The outcome i % 3 - 1 runs through -1, 0 and 1: p0 beats alice, p1 draws, p2 loses to
        // her, and so on through p59.
        for (int i = 0; i < 60; ++i) {
            const qint64 id = f->account(QStringLiteral("p%1").arg(i), QStringLiteral("pw"))->playerID;
            duels().addResult(aliceID, id, i % 3 - 1);
        }
        const QJsonObject page =
            answer(*alice, QStringLiteral("getDuels"), {{"friends", false}, {"offset", 50}, {"nbMax", 0}});
        // Sixty opponents and the robot make 61 rows. Starting at offset 50 leaves 11, while
        // totalSize still gives the whole list.
        QCOMPARE(page.value("totalSize").toInteger(), 61);
        QCOMPARE(page.value("offset").toInteger(), 50);
        QCOMPARE(page.value("results").toArray().size(), 11);
        // Nobody here is alice's friend, and the robot does not count as one, so the filtered list
        // is empty.
        QCOMPARE(rows(*alice, true).size(), 0);

        const QJsonObject record =
            answer(*bob, QStringLiteral("getPlayerDuels"),
                   {{"playerID", aliceID}, {"offset", 0}, {"nbMax", 50}}, APIService::player);
        // Here the total is 60 and not 61: the duel with the robot is running but has no result
        // yet, so it is not part of the record.
        QCOMPARE(record.value("totalSize").toInteger(), 60);
        const QJsonArray opponents = record.value("playerDuels").toArray();
        QCOMPARE(opponents.size(), 50);
        // The entry at 0 shows the loss against p0 and the entry at 2 the win against p2, which
        // matches the order in which the results were booked.
        QCOMPARE(opponents.at(0).toObject().value("nbDuelLost").toInteger(), 1);
        QCOMPARE(opponents.at(2).toObject().value("nbDuelWin").toInteger(), 1);
        QCOMPARE(codeOf(*bob, QStringLiteral("getPlayerDuels"),
                        {{"playerID", 999999}, {"offset", 0}, {"nbMax", 50}}, APIService::player),
                 10168);
    }

    // A duel with the robot played deal by deal at real tables: the robot's side of each deal is
    // there at once, the duel is counted once every deal is played, and nobody plays it again.
    void robotDuelPlayedOut() {
        QCOMPARE(codeOf(*alice, QStringLiteral("requestDuel"), {{"playerID", -2}}), 0);
        const QString tournament = tournamentOf(*alice, -2);
        // A player outside the duel and an unknown tournament get the same code, so the refusal
        // does not tell bob whether the tournament exists.
        QCOMPARE(codeOf(*bob, QStringLiteral("playTournamentDuel"), {{"tournamentIDstr", tournament}}),
                 10141);
        QCOMPARE(codeOf(*alice, QStringLiteral("playTournamentDuel"), {{"tournamentIDstr", "duel-tour-999"}}),
                 10141);

        QVERIFY(!playNext(*alice, tournament).isEmpty());
        QJsonArray deals = dealsOf(*alice, tournament);
        // A duel has four deals, and the list shows them from the start, including those not yet
        // played.
        QCOMPARE(deals.size(), 4);
        const QJsonObject first = deals.at(0).toObject();
        // One deal played by alice is enough for both sides to be marked as played and for the
        // robot's score to be readable.
        QVERIFY(first.value("playedPlayer1").toBool() && first.value("playedPlayer2").toBool());
        QVERIFY(first.contains("scorePlayer2") && first.contains("nbTricksPlayer2"));
        QVERIFY(!deals.at(1).toObject().value("playedPlayer1").toBool());
        // The robot's game of the deal can be watched by the player who played it.
        QCOMPARE(codeOf(*alice, QStringLiteral("viewGame"),
                        {{"gameIDstr", first.value("gameIDPlayer2str")}, {"categoryID", 5}},
                        APIService::game),
                 0);
        // One deal of four is done, so the duel has to be still running.
        QCOMPARE(rowOf(*alice, -2).value("status").toInteger(), 1);
        // Both games are watched as scored in IMPs, hers also as an earlier version kept it, each
        // under its player's name.
        f->state().games().find(first.value("gameIDPlayer1str").toString())->record.insert("resultType", 1);
        // Both pairs hold plain C strings, which gives the list one element type and lets "side"
        // serve as key and as failure message. The name is expected at South, where the player of
        // the watched game sits.
        for (const auto& [side, name] :
             {std::pair{"gameIDPlayer1str", "alice"}, std::pair{"gameIDPlayer2str", "Ulvane"}}) {
            const QJsonObject view =
                answer(*alice, QStringLiteral("viewGame"),
                       {{"gameIDstr", first.value(side)}, {"categoryID", 5}}, APIService::game)
                    .value("gameView")
                    .toObject();
            QVERIFY2(view.value("tournament").toObject().value("resultType").toInteger() == 2, side);
            QCOMPARE(
                view.value("table").toObject().value("playerSouth").toObject().value("pseudo").toString(),
                QString::fromLatin1(name));
        }

        // The first deal was played above; these three complete the duel.
        for (int deal = 2; deal <= 4; ++deal)
            QVERIFY2(!playNext(*alice, tournament).isEmpty(), qPrintable(QString::number(deal)));
        const QJsonObject row = rowOf(*alice, -2);
        QCOMPARE(row.value("status").toInteger(), 0);
        // Who wins depends on the play, so the test fixes only the sum: exactly one of win, loss
        // and draw has gone up by one.
        QCOMPARE(row.value("nbWinPlayer1").toInteger() + row.value("nbWinPlayer2").toInteger() +
                     row.value("nbDraw").toInteger(),
                 1);
        // A finished duel has its own code, different from the 10141 for a tournament the caller
        // has no part in.
        QCOMPARE(codeOf(*alice, QStringLiteral("playTournamentDuel"), {{"tournamentIDstr", tournament}}),
                 10137);

        // The result row adds up the deals' IMPs.
        double mine = 0;
        double theirs = 0;
        // The sign of a deal's result tells who gained: results of 3, -5, 0 and 2 would give alice
        // 5 and the robot 5. A zero goes to the second sum and changes nothing.
        for (const QJsonValue& v : dealsOf(*alice, tournament)) {
            const double result = v.toObject().value("result").toDouble();
            (result > 0 ? mine : theirs) += std::abs(result);
        }
        // The id is taken from the row read after the last deal; the newly finished duel must be
        // the first entry of the history.
        const QJsonObject history = answer(*alice, QStringLiteral("getDuelHistory"),
                                           {{"playerDuelID", row.value("playerDuelIDstr")}});
        const QJsonObject result = history.value("listTournamentResultDuel").toArray().at(0).toObject();
        QCOMPARE(result.value("tourIDstr").toString(), tournament);
        QCOMPARE(result.value("resultPlayer1").toDouble(), mine);
        QCOMPARE(result.value("resultPlayer2").toDouble(), theirs);

        // Her totals in her player record, as another player reads it.
        const QJsonObject player =
            answer(*bob, QStringLiteral("getPlayer"), {{"playerID", aliceID}}, APIService::player)
                .value("player")
                .toObject();
        // This was alice's only duel, so her overall totals must equal the figures of her one row
        // against the robot.
        QCOMPARE(player.value("nbDuelWin").toInteger(), row.value("nbWinPlayer1").toInteger());
        QCOMPARE(player.value("nbDuelLost").toInteger(), row.value("nbWinPlayer2").toInteger());
        QCOMPARE(player.value("nbDuelDraw").toInteger(), row.value("nbDraw").toInteger());
        // The robot's, as its games against her make them.
        const QJsonObject robot =
            answer(*bob, QStringLiteral("getPlayer"), {{"playerID", -2}}, APIService::player)
                .value("player")
                .toObject();
        // The same figures with the sides exchanged: the robot's wins are those of player2 in
        // alice's row.
        QCOMPARE(robot.value("nbDuelWin").toInteger(), row.value("nbWinPlayer2").toInteger());
        QCOMPARE(robot.value("nbDuelLost").toInteger(), row.value("nbWinPlayer1").toInteger());
        QCOMPARE(robot.value("nbDuelDraw").toInteger(), row.value("nbDraw").toInteger());
        // With bob's own record against her.
        const QJsonObject record = player.value("duelHistory").toObject();
        // The nested record is built for the reader of the profile, so bob is player1 even though
        // the profile is alice's.
        QCOMPARE(record.value("player1").toObject().value("playerID").toInteger(), bobID);
        QCOMPARE(record.value("player2").toObject().value("playerID").toInteger(), aliceID);
    }

    // A duel's deal is ranked between its two players alone, the robot's game standing for the
    // robots' table: the deal's result, ranks, counts and the player's figures say two, its result
    // the duel's IMPs.
    void dealFieldIsTheDuelsTwo_data() {
        // One body serves both rows. They differ in how the second game arises: the robot's is
        // there at once, while bob has to accept the challenge and play the deal himself.
        QTest::addColumn<bool>("robot");
        QTest::newRow("against the robot") << true;
        QTest::newRow("against bob") << false;
    }
    void dealFieldIsTheDuelsTwo() {
        QFETCH(bool, robot);
        const qint64 opponent = robot ? -2 : bobID;
        QCOMPARE(codeOf(*alice, QStringLiteral("requestDuel"), {{"playerID", opponent}}), 0);
        // Only a human opponent has to answer. Bob reads the id from his own row, as a client
        // would that received the challenge.
        if (!robot)
            QCOMPARE(codeOf(*bob, QStringLiteral("answerDuelRequest"),
                            {{"playerDuelIDstr", rowOf(*bob, aliceID).value("playerDuelIDstr")},
                             {"answer", true}}),
                     0);
        const QString tournament = tournamentOf(*alice, opponent);
        QVERIFY(!playNext(*alice, tournament).isEmpty());
        // Bob plays with a different opening from alice's 1N, so the two games of the deal need
        // not come out alike.
        if (!robot)
            QVERIFY(!playNext(*bob, tournament, QStringLiteral("2N")).isEmpty());
        const QJsonObject deal = dealsOf(*alice, tournament).at(0).toObject();
        // The result exists only when both sides have played the deal. The comparisons below would
        // otherwise set an absent value, read as 0, against the server's figures.
        QVERIFY(deal.contains("result"));
        const QString dealID = deal.value("dealIDstr").toString();

        const QJsonObject summary = answer(
            *alice, QStringLiteral("getDealResultSummary"),
            {{"dealID", dealID}, {"categoryID", 5}, {"nbMaxMostPlayedContracts", 5}}, APIService::result);
        // The same field size of two has to appear in the summary, the tournament, the player's
        // line and the ranking; each is read separately because each is a field of its own.
        QCOMPARE(summary.value("nbPlayers").toInteger(), 2);
        const QJsonObject result = summary.value("result").toObject();
        const QJsonObject tour = result.value("tournament").toObject();
        QCOMPARE(tour.value("nbTotalPlayer").toInteger(), 2);
        QCOMPARE(tour.value("resultPlayer").toObject().value("nbTotalPlayer").toInteger(), 2);
        const QJsonObject own = result.value("listResultDeal").toArray().at(0).toObject();
        QCOMPARE(own.value("nbTotalPlayer").toInteger(), 2);
        QVERIFY(own.value("rank").toInteger() == 1 || own.value("rank").toInteger() == 2);
        // The figure on the result page must be the same as in the duel's own deal list, since
        // both describe the one comparison.
        QCOMPARE(own.value("result").toDouble(), deal.value("result").toDouble());
        const QJsonObject ranking = answer(*alice, QStringLiteral("getResultForDeal"),
                                           {{"dealIDstr", dealID},
                                            {"offset", 0},
                                            {"nbMaxResult", 50},
                                            {"categoryID", 5},
                                            {"groupByContract", false},
                                            {"followed", false}},
                                           APIService::result)
                                        .value("resultDealTournament")
                                        .toObject();
        QCOMPARE(ranking.value("totalSize").toInteger(), 2);
        // A replay of the deal is measured against the same two.
        const QJsonObject replay = answer(*alice, QStringLiteral("getResultSummaryForReplayDeal"),
                                          {{"dealIDstr", dealID}, {"categoryID", 5}}, APIService::result)
                                       .value("resultReplayDealSummary")
                                       .toObject();
        QCOMPARE(replay.value("resultPlayer").toObject().value("nbTotalPlayer").toInteger(), 2);
        // The replay must also place her original game at the rank shown above, not just count the
        // same number of players.
        QCOMPARE(replay.value("resultPlayer").toObject().value("rank"), own.value("rank"));
        // So are her profile's figures.
        const QJsonObject player =
            answer(*bob, QStringLiteral("getPlayer"), {{"playerID", aliceID}}, APIService::player)
                .value("player")
                .toObject();
        QCOMPARE(player.value("nbDealPlayed").toInteger(), 1);
        // With one deal played, the average is that deal's result itself, so the two can be
        // compared directly.
        QCOMPARE(player.value("averagePerformanceIMP").toDouble(), deal.value("result").toDouble());
        const double mp = player.value("averagePerformanceMP").toDouble();
        // With one opponent, matchpoints can give just three percentages: 100 for the better
        // score, 50 for equal scores and 0 for the worse one. Another value would mean that more
        // games had entered the comparison.
        QVERIFY2(mp == 0 || mp == 50 || mp == 100, qPrintable(QString::number(mp)));
    }

    // The duels' rankings count the players' own wins, seen alike by both: the winner stands in them
    // at his wins, the loser without a win does not; a win against a player is none against the robot.
    void rankingsCountTheWins_data() {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("options");
        // The number of wins expected for alice. Zero means that she must be missing from the
        // ranking, not that she is listed with 0.
        QTest::addColumn<qint64>("wins");
        QTest::newRow("this month") << "DUEL"
                                    << "CURRENT_PERIOD" << 2ll;
        QTest::newRow("all time") << "DUEL"
                                  << "TOTAL" << 2ll;
        QTest::newRow("among friends") << "DUEL"
                                       << "CURRENT_PERIOD;FRIENDS" << 2ll;
        // The results are booked during the test, so they fall outside the previous period and
        // nobody has wins there.
        QTest::newRow("last month") << "DUEL"
                                    << "PREVIOUS_PERIOD" << 0ll;
        // Of alice's two wins one is against the robot, and this type counts that one alone.
        QTest::newRow("against the robot") << "DUEL_ULVANE"
                                           << "CURRENT_PERIOD" << 1ll;
    }
    void rankingsCountTheWins() {
        QFETCH(QString, type);
        QFETCH(QString, options);
        QFETCH(qint64, wins);
        // The friendship is made for every row, although only the row with FRIENDS needs it.
        f->state().relations().change(aliceID, bobID, LocalRelationStore::pending, {});
        f->state().relations().change(bobID, aliceID, LocalRelationStore::friends, {});
        // Alice beats bob and the robot, and bob loses to the robot as well. That gives her two
        // wins and him none, so he must be missing in every row.
        duels().addResult(aliceID, bobID, 1, 12, 3);
        duels().addResult(aliceID, -2, 1, 9, 2);
        duels().addResult(bobID, -2, -1, 2, 9);
        // The same page is asked for by both players, because the list itself must not depend on
        // who reads it; only rankingPlayer does.
        for (LocalClient* asker : {alice.get(), bob.get()}) {
            const QJsonObject page =
                answer(*asker, QStringLiteral("getMainRanking"),
                       {{"type", type}, {"options", options}, {"offset", 0}, {"nbMaxResult", 500}},
                       APIService::result);
            // Indexing by player id keeps the checks independent of where a player stands on the
            // page.
            QHash<qint64, QJsonObject> byID;
            for (const QJsonValue& v : page.value("ranking").toArray())
                byID.insert(v.toObject().value("playerID").toInteger(), v.toObject());
            QVERIFY(!byID.contains(bobID));
            QCOMPARE(byID.contains(aliceID), wins > 0);
            if (wins > 0) {
                QCOMPARE(byID.value(aliceID).value("value").toDouble(), double(wins));
                QVERIFY(byID.value(aliceID).value("rank").toInteger() > 0);
            }
            const QJsonObject own = page.value("rankingPlayer").toObject();
            // rankingPlayer describes the asker: alice has a rank when she has wins to count, and
            // bob has none in any row.
            QCOMPARE(own.value("rank").toInteger() > 0, asker == alice.get() && wins > 0);
        }
    }

    // The robot's figures are those of its duels, read from its opponents' sides; nobody's figures
    // are undone by a reset of the record between two players.
    void figuresFollowTheDuels() {
        // Seen from the robot these four results are two wins over alice, then a draw with bob and
        // a loss to him.
        duels().addResult(aliceID, -2, -1, 3, 20);
        duels().addResult(aliceID, -2, -1, 0, 11);
        duels().addResult(bobID, -2, 0, 5, 5);
        duels().addResult(bobID, -2, 1, 9, 2);
        // Turns any object with these counters into win, draw and loss, in that order, so profiles
        // and opponent entries can be compared with one short list.
        const auto figures = [](const QJsonObject& o) {
            return QList<qint64>{o.value("nbDuelWin").toInteger(), o.value("nbDuelDraw").toInteger(),
                                 o.value("nbDuelLost").toInteger()};
        };
        // Bob asks for every profile, including after alice's reset, so the totals are read by
        // someone other than her.
        const auto totals = [&](qint64 player) {
            return figures(
                answer(*bob, QStringLiteral("getPlayer"), {{"playerID", player}}, APIService::player)
                    .value("player")
                    .toObject());
        };
        // Two wins, one draw and one loss: the four results above with their signs reversed.
        QCOMPARE(totals(-2), (QList<qint64>{2, 1, 1}));
        const QJsonObject list = answer(*alice, QStringLiteral("getPlayerDuels"),
                                        {{"playerID", -2}, {"offset", 0}, {"nbMax", 50}}, APIService::player);
        QCOMPARE(list.value("totalSize").toInteger(), 2);
        const QJsonArray opponents = list.value("playerDuels").toArray();
        QCOMPARE(opponents.size(), 2);
        QCOMPARE(opponents.at(0).toObject().value("playerID").toInteger(), aliceID);
        // Each entry is told from the side of the player whose list it is: alice's two losses read
        // as the robot's two wins, and bob's draw and win as a draw and a loss.
        QCOMPARE(figures(opponents.at(0).toObject()), (QList<qint64>{2, 0, 0}));
        QCOMPARE(figures(opponents.at(1).toObject()), (QList<qint64>{0, 1, 1}));

        // The robot agrees to a reset at once: alice's record with it starts again, the figures stand.
        QCOMPARE(codeOf(*alice, QStringLiteral("resetDuelHistory"),
                        {{"duelID", rowOf(*alice, -2).value("playerDuelIDstr")}}),
                 0);
        // The count between the two players is back at 0, while the totals below still hold both
        // duels. The record and the figures are therefore kept apart.
        QCOMPARE(rowOf(*alice, -2).value("nbWinPlayer2").toInteger(), 0);
        QCOMPARE(totals(-2), (QList<qint64>{2, 1, 1}));
        QCOMPARE(totals(aliceID), (QList<qint64>{0, 0, 2}));
        const QJsonObject hers =
            answer(*bob, QStringLiteral("getPlayerDuels"),
                   {{"playerID", aliceID}, {"offset", 0}, {"nbMax", 50}}, APIService::player);
        // The list by opponent behaves like the totals: after the reset it still shows alice's two
        // losses to the robot.
        QCOMPARE(figures(hers.value("playerDuels").toArray().at(0).toObject()), (QList<qint64>{0, 0, 2}));
    }

    // The robot's figures and opponents are counted as its duels end and kept with the data, so a
    // server reads them without walking every account; data kept before the count are read once.
    void robotFiguresKeptWithTheData_data() {
        // The older row removes the stored count before the file is read again, so the figures
        // have to be found from the accounts.
        QTest::addColumn<bool>("older");
        QTest::newRow("counted as the duels end") << false;
        QTest::newRow("data kept before the count") << true;
    }
    void robotFiguresKeptWithTheData() {
        QFETCH(bool, older);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("data.db"));
        qint64 annID = 0;
        qint64 cyID = 0;
        {
            // A fixture of its own, in its own block, so that the server is gone before the file
            // is opened a second time.
            LocalServerFixture first;
            // The file is opened before the accounts are created, so that they and their duels
            // belong to it.
            QVERIFY(first.state().open(path));
            QVERIFY(first.start());
            annID = first.account(QStringLiteral("ann"), QStringLiteral("pw"))->playerID;
            first.account(QStringLiteral("ben"), QStringLiteral("pw"));
            cyID = first.account(QStringLiteral("cy"), QStringLiteral("pw"))->playerID;
            auto& routes = *first.server().findChild<LocalDuelRoutes*>();
            // Cy finishes a duel before ann does, although ann's account is older; the order of
            // opponents checked at the end depends on this. Cy's second duel must not list her
            // twice, and ben, who has none, must not appear.
            routes.addResult(cyID, -2, -1, 3, 20);
            routes.addResult(annID, -2, 0, 5, 5);
            routes.addResult(cyID, -2, 1, 9, 2);
            // Without its "robotDuels" entry the book looks like data from before the count. The
            // explicit save puts the removal into the file.
            if (older) {
                first.state().tournamentBook().remove(QStringLiteral("robotDuels"));
                QVERIFY(first.state().save());
            }
        }
        // A bare state without a server is enough here: the figures are read from the stored data
        // alone.
        local::LocalServerState reader;
        QVERIFY(reader.open(path));
        QJsonObject robot;
        // Writes the robot's totals into the object passed in, as seen by ann. The book is
        // examined after this call, when the older data must have its count again.
        LocalDuelRoutes::addToPlayerRecord(reader, annID, -2, robot);
        // From the players' results of -1, 0 and 1 the robot gets one win, one draw and one loss,
        // whether they were counted at the time or afterwards.
        QCOMPARE((QList<qint64>{robot.value("nbDuelWin").toInteger(), robot.value("nbDuelDraw").toInteger(),
                                robot.value("nbDuelLost").toInteger()}),
                 (QList<qint64>{1, 1, 1}));
        // In the order they first finished one with it.
        QCOMPARE(reader.tournamentBook().value("robotDuels").toObject().value("opponents").toArray(),
                 (QJsonArray{older ? annID : cyID, older ? cyID : annID}));
    }

    // Two players get the same deals; each sees the other's game of a deal only once he played it.
    void opponentsSideHiddenUntilPlayed() {
        QCOMPARE(codeOf(*alice, QStringLiteral("requestDuel"), {{"playerID", bobID}}), 0);
        const QString duelID = rowOf(*bob, aliceID).value("playerDuelIDstr").toString();
        QCOMPARE(codeOf(*bob, QStringLiteral("answerDuelRequest"),
                        {{"playerDuelIDstr", duelID}, {"answer", true}}),
                 0);
        const QString tournament = tournamentOf(*alice, bobID);
        // The id of alice's first game is kept to try it in bob's hands before and after he has
        // played the deal. Her second game gives a deal that stays hidden from him to the end.
        const QString aliceGame = playNext(*alice, tournament);
        QVERIFY(!aliceGame.isEmpty());
        QVERIFY(!playNext(*alice, tournament).isEmpty());

        QJsonObject seen = dealsOf(*bob, tournament).at(0).toObject();
        // Bob learns that alice has played the deal but nothing of how: the score, contract, game
        // id and result are absent, not merely empty.
        QVERIFY(!seen.value("playedPlayer1").toBool());
        QVERIFY(seen.value("playedPlayer2").toBool());
        for (const char* key : {"scorePlayer2", "contractPlayer2", "gameIDPlayer2str", "result"})
            QVERIFY2(!seen.contains(key), key);
        // Hiding the id in the list is not enough: viewGame itself must refuse bob, even when he
        // names the right game.
        QCOMPARE(codeOf(*bob, QStringLiteral("viewGame"), {{"gameIDstr", aliceGame}, {"categoryID", 5}},
                        APIService::game),
                 10149);

        // This is the first deal for bob, although alice is already past her second: each player
        // goes through the deals at his own pace.
        QVERIFY(!playNext(*bob, tournament).isEmpty());
        const QString dealID = seen.value("dealIDstr").toString();
        // Checked before the comparison, because two missing games would give two empty strings,
        // which are equal.
        QVERIFY(!plainDistribution(aliceID, dealID).isEmpty());
        QCOMPARE(plainDistribution(bobID, dealID), plainDistribution(aliceID, dealID));
        seen = dealsOf(*bob, tournament).at(0).toObject();
        QCOMPARE(seen.value("gameIDPlayer2str").toString(), aliceGame);
        // The result has to be zero exactly when the two scores are equal, whichever way the play
        // went.
        QCOMPARE(seen.value("scorePlayer2").toInteger() != seen.value("scorePlayer1").toInteger(),
                 seen.value("result").toDouble() != 0);
        // The second deal is still alice's alone; the duel goes on.
        QVERIFY(!dealsOf(*bob, tournament).at(1).toObject().contains("scorePlayer2"));
        // Alice has two deals left and bob three, so the duel must not be closed.
        QCOMPARE(rowOf(*bob, aliceID).value("status").toInteger(), 1);
    }

    // A withdrawal counts as lost, as the table warns: also when both players withdraw, which
    // is no draw.
    void withdrawalCountsAsLost_data() {
        QTest::addColumn<bool>("bobWithdraws");
        QTest::newRow("alice withdraws, bob plays") << false;
        QTest::newRow("both withdraw") << true;
    }
    void withdrawalCountsAsLost() {
        QFETCH(bool, bobWithdraws);
        QCOMPARE(codeOf(*alice, QStringLiteral("requestDuel"), {{"playerID", bobID}}), 0);
        const QString duelID = rowOf(*bob, aliceID).value("playerDuelIDstr").toString();
        QCOMPARE(codeOf(*bob, QStringLiteral("answerDuelRequest"),
                        {{"playerDuelIDstr", duelID}, {"answer", true}}),
                 0);
        const QString tournament = tournamentOf(*alice, bobID);
        // Opens a deal first and then leaves, so the withdrawal comes from a player who is at the
        // table. QCOMPARE leaves with a bare return, so the lambda has to return nothing.
        const auto withdraw = [&](LocalClient& c) {
            QCOMPARE(codeOf(c, QStringLiteral("playTournamentDuel"), {{"tournamentIDstr", tournament}}), 0);
            QCOMPARE(codeOf(c, QStringLiteral("leaveTournament"),
                            {{"tournamentIDstr", tournament}, {"categoryID", 5}}),
                     0);
        };
        withdraw(*alice);
        // Her deals read as forfeited, to her and, once he has played them, to him.
        for (const QJsonValue& v : dealsOf(*alice, tournament)) {
            const QJsonObject deal = v.toObject();
            QVERIFY(deal.value("playedPlayer1").toBool());
            QCOMPARE(deal.value("scorePlayer1").toInteger(), -32000);
            // The contract must still be a string, which the client's own DuelDeal can parse; it
            // comes out as a contract that is not valid.
            QVERIFY(deal.value("contractPlayer1").isString());
            QVERIFY(!DuelDeal::fromDictionnary(deal)->contract1()->isValid());
        }
        // He sees them forfeited before he plays them, and nothing more of her games.
        for (const QJsonValue& v : dealsOf(*bob, tournament)) {
            const QJsonObject deal = v.toObject();
            // A forfeit is the exception to hiding the opponent's side until the deal is played.
            // The game id stays hidden all the same.
            QCOMPARE(deal.value("scorePlayer2").toInteger(), -32000);
            QVERIFY(!DuelDeal::fromDictionnary(deal)->contract2()->isValid());
            QVERIFY(!deal.contains("gameIDPlayer2str"));
        }
        // In one row bob gives up too; in the other he plays out the duel against deals that are
        // already forfeited. Either way both sides are then complete and the duel can close.
        if (bobWithdraws)
            withdraw(*bob);
        else
            for (int deal = 1; deal <= 4; ++deal)
                QVERIFY2(!playNext(*bob, tournament).isEmpty(), qPrintable(QString::number(deal)));
        for (const QJsonValue& v : dealsOf(*bob, tournament)) {
            const QJsonObject deal = v.toObject();
            QCOMPARE(deal.value("scorePlayer2").toInteger(), -32000);
            QVERIFY(deal.value("contractPlayer2").isString());
            // Bob is player1 here, so a deal he played against a forfeit brings him 10. If both
            // forfeited, neither gains and the deal is 0.
            QCOMPARE(deal.value("result").toDouble(), bobWithdraws ? 0.0 : 10.0);
        }
        // Alice's row is the same in both cases: one loss, no win and no draw, even when all the
        // deals came out at 0.
        const QJsonObject row = rowOf(*alice, bobID);
        QCOMPARE(row.value("status").toInteger(), 0);
        QCOMPARE(row.value("nbWinPlayer1").toInteger(), 0);
        QCOMPARE(row.value("nbDraw").toInteger(), 0);
        QCOMPARE(row.value("nbWinPlayer2").toInteger(), 1);
        const QJsonObject bobs = rowOf(*bob, aliceID);
        // When both withdraw, bob's row also shows a loss. This is the case where the two rows are
        // not mirror images: each player has lost and neither has won.
        QCOMPARE(bobs.value("nbWinPlayer1").toInteger(), bobWithdraws ? 0 : 1);
        QCOMPARE(bobs.value("nbDraw").toInteger(), 0);
        QCOMPARE(bobs.value("nbWinPlayer2").toInteger(), bobWithdraws ? 1 : 0);
        // The profile's totals agree.
        const QJsonObject player =
            answer(*bob, QStringLiteral("getPlayer"), {{"playerID", aliceID}}, APIService::player)
                .value("player")
                .toObject();
        // The totals must follow the same rule as the row, with the double withdrawal booked as a
        // loss and not as a draw.
        QCOMPARE(player.value("nbDuelLost").toInteger(), 1);
        QCOMPARE(player.value("nbDuelDraw").toInteger(), 0);
        // A deal withdrawn from is not one played.
        QCOMPARE(player.value("nbDealPlayed").toInteger(), 0);
        const QJsonObject his =
            answer(*alice, QStringLiteral("getPlayer"), {{"playerID", bobID}}, APIService::player)
                .value("player")
                .toObject();
        // A deal that bob played counts for him although alice forfeited it, so he has 4, or 0 if
        // he withdrew as well.
        QCOMPARE(his.value("nbDealPlayed").toInteger(), bobWithdraws ? 0 : 4);
    }

    // An expiry read back from the data file is a date only when it is a whole number of 64 bits.
    void storedExpiryReadsAsADateOrNone_data() {
        // The value is a double because that is how JSON holds numbers. Its range is far wider
        // than that of the 64-bit milliseconds a date is made from.
        QTest::addColumn<double>("stored");
        QTest::addColumn<bool>("date");
        QTest::newRow("a date") << 1.7e12 << true;
        // The largest signed 64-bit number is about 9.22e18, so 1e19 and -1e19 lie just beyond the
        // two ends and 1e300 far outside.
        QTest::newRow("after 64 bits") << 1e19 << false;
        QTest::newRow("before 64 bits") << -1e19 << false;
        QTest::newRow("1e300") << 1e300 << false;
    }
    void storedExpiryReadsAsADateOrNone() {
        QFETCH(double, stored);
        QFETCH(bool, date);
        const LocalDuelStore::Side side =
            LocalDuelStore::Side::fromJson({{"status", LocalDuelStore::sent}, {"expiration", stored}});
        // A value that does not fit must leave the expiry unset. Converting it anyway would be
        // undefined behaviour in C++.
        QCOMPARE(side.expiration.has_value(), date);
        // Done only for the fitting value: in the other rows there is no date to read, and the
        // cast of "stored" would itself be out of range.
        if (date)
            QCOMPARE(side.expiration->toMSecsSinceEpoch(), qint64(stored));
    }

    // The records are kept in the data file.
    void persisted() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("state.json"));
        // The running server's state is given a file after init has made the accounts, so the
        // challenge that follows is made with storage in place.
        QVERIFY(f->state().open(path));
        QCOMPARE(codeOf(*alice, QStringLiteral("requestDuel"), {{"playerID", bobID}}), 0);
        // A second state reads the file while the server is still running and without an explicit
        // save, so the challenge must have been written by the time it was answered.
        local::LocalServerState reread;
        QVERIFY(reread.open(path));
        // Bob's side is checked although alice made the call: side() takes the owner first and the
        // opponent second, and the challenge must be stored for its receiver as received.
        QCOMPARE(LocalDuelStore(reread.accounts()).side(bobID, aliceID).status, LocalDuelStore::received);
    }
};

// Provides the main function that runs the slots above. Because the Q_OBJECT class is defined in a
// .cpp file, its generated moc code has to be included after it.
QTEST_MAIN(TestLocalDuels)
#include "tst_localduels.moc"
