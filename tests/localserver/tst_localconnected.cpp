/*
 * Starts a local server with three accounts, signs two of them in, and checks what the player
 * service tells bob about connected players, countries and running duels. Requests to that service
 * go through one helper that folds answer and error into a single optional, to be checked before
 * its fields are read. The duel tests also reach into the server's state, through a store built on
 * the same accounts or by removing saved entries, then read the count back through the service.
 */
#include "LocalServerFixture.h"
#include "game/DealEndRules.h"
#include "server/ContextInfo.h"
#include "services/LocalDuelRoutes.h"
#include "state/LocalDuelStore.h"

#include <QJsonArray>
#include <QtTest>

using namespace qv;
using namespace qv::test;

namespace {

// An absent answer gives the same empty list as an answer without players, so the caller checks
// the answer first. The names keep the server's order, which the comparisons depend on.
QStringList pseudos(const Answer& answer) {
    QStringList out;
    if (answer)
        for (const QJsonValue& v : answer->value(QLatin1String("players")).toArray())
            out << v.toObject().value(QLatin1String("pseudo")).toString();
    return out;
}

} // namespace

// The connected players, the players by country and the community counters of the local server:
// bob and alice are signed in, carl is not; alice is bob's friend and lives in France.
class TestLocalConnected : public QObject {
    Q_OBJECT

    std::unique_ptr<LocalServerFixture> f;
    std::unique_ptr<LocalClient> bob;
    std::unique_ptr<LocalClient> alice;
    qint64 aliceID = 0;
    qint64 bobID = 0;

    // Sends as bob. With code 0, an error gives an empty optional. With a code, the call must fail
    // with exactly that one: when 10101 is expected, a success or another error gives nullopt and
    // the match gives an empty object, so QVERIFY works for both uses.
    Answer call(const char* endPoint, const QJsonObject& in, qint64 code = 0) {
        auto [answer, error] = f->call(*bob, APIService::player, endPoint, in);
        if (code) {
            if (!error || error->code() != code)
                return std::nullopt;
            return Answer(QJsonObject());
        }
        return error ? Answer() : answer;
    }

private Q_SLOTS:
    // Qt Test runs this before each test function and, for the data-driven ones, before each row,
    // so every row starts from a new fixture.
    void init() {
        f = std::make_unique<LocalServerFixture>();
        QVERIFY(f->start());
        QString error;
        auto a = f->state().accounts().create(QStringLiteral("alice@mail.localhost"), QStringLiteral("alice"),
                                              QStringLiteral("pw"), &error);
        a->profile.insert(QStringLiteral("countryCode"), QStringLiteral("FR"));
        auto b = f->state().accounts().create(QStringLiteral("bob@mail.localhost"), QStringLiteral("bob"),
                                              QStringLiteral("pw"), &error);
        aliceID = a->playerID;
        bobID = b->playerID;
        QVERIFY(f->state().accounts().create(QStringLiteral("carl@mail.localhost"), QStringLiteral("carl"),
                                             QStringLiteral("pw"), &error));
        auto& relations = f->state().relations();
        // The two directions are written in turn: alice's side asks, then bob's side accepts. The
        // friends row relies on this when bob asks and finds alice.
        relations.change(a->playerID, b->playerID, LocalRelationStore::pending, {});
        relations.change(b->playerID, a->playerID, LocalRelationStore::friends, {});
        bob = f->client();
        alice = f->client();
        // The connected totals of 2 rest on these two sign-ins. Bob comes first here while the
        // expected lists start with alice, so those are not in sign-in order.
        QVERIFY(f->signIn(*bob, "bob", "pw"));
        QVERIFY(f->signIn(*alice, "alice", "pw"));
    }
    void cleanup() {
        // Clients go before the fixture they came from, the same sequence the members' declaration
        // order gives on destruction.
        bob.reset();
        alice.reset();
        f.reset();
    }

    void filters_data() {
        QTest::addColumn<QJsonObject>("in");
        QTest::addColumn<QStringList>("found");
        QTest::addColumn<int>("total");
        // The robots the searches find are never online: nobody could take an invitation.
        QTest::newRow("all") << QJsonObject{{"offset", 0}, {"nbMax", 100}} << QStringList{"alice", "bob"}
                             << 2;
        // Offset 1 skips alice and the single place goes to bob. The total stays 2 because it
        // counts the matches, not the page.
        QTest::newRow("second page") << QJsonObject{{"offset", 1}, {"nbMax", 1}} << QStringList{"bob"} << 2;
        QTest::newRow("series") << QJsonObject{{"serie", "S07"}, {"offset", 0}, {"nbMax", 100}}
                                << QStringList{"alice", "bob"} << 2;
        QTest::newRow("series of a robot only")
            << QJsonObject{{"serie", "S01"}, {"offset", 0}, {"nbMax", 100}} << QStringList() << 0;
        QTest::newRow("country") << QJsonObject{{"countryCode", "FR"}, {"offset", 0}, {"nbMax", 100}}
                                 << QStringList{"alice"} << 1;
        QTest::newRow("friends") << QJsonObject{{"myFriends", true}, {"offset", 0}, {"nbMax", 100}}
                                 << QStringList{"alice"} << 1;
    }
    void filters() {
        QFETCH(QJsonObject, in);
        QFETCH(QStringList, found);
        QFETCH(int, total);
        const Answer answer = call("getConnectedPlayers", in);
        QVERIFY(answer);
        QCOMPARE(pseudos(answer), found);
        QCOMPARE(answer->value("totalSize").toInt(), total);
        QCOMPARE(answer->value("offset").toInt(), in.value("offset").toInt());
    }

    void pageTooLarge() {
        // One more than the 100 the filter rows ask for: the request is refused, not cut down to
        // 100.
        QVERIFY(call("getConnectedPlayers", QJsonObject{{"offset", 0}, {"nbMax", 101}}, 10101));
    }

    // Every profile counts, signed in or not; the service's odd codes come along.
    void countries() {
        const Answer answer = call("getListCountryPlayer", {});
        QVERIFY(answer);
        // Looking up an absent code here gives 0, so ANT, whose number is left open, is checked
        // with contains() instead.
        QMap<QString, int> counts;
        for (const QJsonValue& v : answer->value("listCountryPlayer").toArray())
            counts.insert(v.toObject().value("countryCode").toString(),
                          v.toObject().value("nbPlayers").toInt());
        QCOMPARE(counts.value("FR"), 2);
        QCOMPARE(counts.value("00"), 2);
        QCOMPARE(counts.value("GB"), 1);
        QVERIFY(counts.contains("ANT"));
    }

    void counters() {
        const Answer answer = call("getContextInfo", {});
        QVERIFY(answer);
        const QJsonObject context = answer->value("contextInfo").toObject();
        QCOMPARE(context.value("nbPlayerConnected").toInt(), 2);
        QCOMPARE(context.value("nbCountryCode").toInt(), 3);
        QCOMPARE(context.value("nbActivePlayers").toInt(), 6);
        QVERIFY(context.contains("nbDuelCommunity"));
    }

    // A player who has not completed his account is reminded now and then, not after every other
    // deal as the client does when the server says nothing.
    void credentialsPromptsAreSpaced() {
        const Answer answer = call("getContextInfo", {});
        QVERIFY(answer);
        const ContextInfoPtr context = ContextInfo::fromDictionary(answer->value("contextInfo").toObject());
        QList<qint64> prompted;
        // Only n changes between calls. The first prompt comes at 4 and the next ones 15 apart, at
        // 19 and 34; the one after would be 49, past the loop's end.
        for (qint64 n = 0; n < 40; ++n)
            if (DealEndRules::prompt(-1, true, false, false, n, context->promptCredentialsFrequency1(),
                                     context->promptCredentialsFrequency2()) != DealEndRules::Prompt::None)
                prompted << n;
        QCOMPARE(prompted, (QList<qint64>{4, 19, 34}));
    }

    // The countries are not read from every account at each refresh, yet a profile's new country
    // counts at the next, in the counters and in the players by country.
    void countriesFollowTheProfiles() {
        const auto countries = [&] {
            return call("getContextInfo", {})->value("contextInfo").toObject().value("nbCountryCode").toInt();
        };
        // A code missing from the list and one listed with no players both give 0, so the last JP
        // check accepts either.
        const auto playersOf = [&](const char* code) {
            for (const QJsonValue& v : call("getListCountryPlayer", {})->value("listCountryPlayer").toArray())
                if (v.toObject().value("countryCode") == QLatin1String(code))
                    return v.toObject().value("nbPlayers").toInt();
            return 0;
        };
        // Both figures are requested before the profile changes, so one kept from these requests
        // would show up as stale below.
        QCOMPARE(countries(), 3);
        QCOMPARE(playersOf("00"), 2);
        // Bob moves from "00" to JP. Another player still holds "00", so the number of countries
        // rises from 3 to 4 instead of staying the same.
        QVERIFY(call("setPlayerProfile", {{"profile", QJsonObject{{"countryCode", "JP"}}}}));
        QCOMPARE(countries(), 4);
        QCOMPARE(playersOf("JP"), 1);
        QCOMPARE(playersOf("00"), 1);
        QVERIFY(call("setPlayerProfile", {{"profile", QJsonObject{{"countryCode", "00"}}}}));
        QCOMPARE(countries(), 3);
        QCOMPARE(playersOf("JP"), 0);
        QCOMPARE(playersOf("00"), 2);
    }

    // Bob's duel with the robot, then with alice (each has a side), as the duel routes leave them.
    void duelsInProgress_data() {
        QTest::addColumn<qint64>("withRobot");
        QTest::addColumn<qint64>("withAlice");
        QTest::addColumn<bool>("expired");
        QTest::addColumn<int>("expected");
        using S = LocalDuelStore::Status;
        QTest::newRow("none") << qint64(S::none) << qint64(S::none) << false << 0;
        QTest::newRow("against the robot") << qint64(S::toPlay) << qint64(S::none) << false << 1;
        QTest::newRow("two accounts count once") << qint64(S::none) << qint64(S::toPlay) << false << 1;
        QTest::newRow("both") << qint64(S::toPlay) << qint64(S::toPlay) << false << 2;
        QTest::newRow("a challenge not taken up") << qint64(S::none) << qint64(S::sent) << false << 0;
        // Same statuses as the row expecting 2, but the end lies 60 seconds back instead of six
        // days ahead: status alone does not make a duel count.
        QTest::newRow("past its end") << qint64(S::toPlay) << qint64(S::toPlay) << true << 0;
    }
    void duelsInProgress() {
        QFETCH(qint64, withRobot);
        QFETCH(qint64, withAlice);
        QFETCH(bool, expired);
        QFETCH(int, expected);
        const QDateTime now = QDateTime::currentDateTimeUtc();
        const QDateTime end = expired ? now.addSecs(-60) : now.addDays(6);
        LocalDuelStore duels(f->state().accounts());
        const auto put = [&](qint64 player, qint64 opponent, qint64 status) {
            LocalDuelStore::Side s;
            s.status = status;
            s.expiration = end;
            // The ID is made from the opponent, so the two sides of bob and alice's duel carry
            // different ones. Counting that duel once cannot rest on equal tournament IDs.
            s.tournamentID = QStringLiteral("duel-tour-%1").arg(opponent);
            duels.put(player, opponent, s);
        };
        if (withRobot != LocalDuelStore::none)
            put(bobID, LocalDuelStore::kRobotID, withRobot);
        if (withAlice != LocalDuelStore::none) {
            put(bobID, aliceID, withAlice);
            // A challenge is stored as sent on bob's side and received on alice's; any other
            // status is the same on both.
            put(aliceID, bobID, withAlice == LocalDuelStore::sent ? LocalDuelStore::received : withAlice);
        }
        // Sides written behind the routes' back, as a data file from before the count holds them.
        f->state().tournamentBook().remove(QStringLiteral("duelsUnderWay"));
        const Answer answer = call("getContextInfo", {});
        QVERIFY(answer);
        QCOMPARE(answer->value("contextInfo").toObject().value("nbDuelCommunity").toInt(), expected);
    }

    // The count is kept as duels start and end, a data file from before it read once: a request
    // reads no player's duels. Bob plays the robot, and alice takes up bob's challenge.
    void duelsInProgressKeptAsTheyStartAndEnd_data() {
        QTest::addColumn<bool>("older");
        QTest::newRow("kept from the first duel") << false;
        QTest::newRow("data file from before the count") << true;
    }
    void duelsInProgressKeptAsTheyStartAndEnd() {
        QFETCH(bool, older);
        const auto count = [&] {
            return call("getContextInfo", {})
                ->value("contextInfo")
                .toObject()
                .value("nbDuelCommunity")
                .toInt();
        };
        // The answer is dropped: 0 stands for no error and -1 for any error.
        const auto tournament = [&](LocalClient& c, const char* endPoint, const QJsonObject& in) {
            const auto [answer, error] = f->call(c, APIService::tournament, endPoint, in);
            return error ? -1 : 0;
        };
        QCOMPARE(tournament(*bob, "requestDuel", {{"playerID", LocalDuelStore::kRobotID}}), 0);
        QCOMPARE(tournament(*bob, "requestDuel", {{"playerID", aliceID}}), 0);
        // The robot's duel counts from the request on, while alice's waits for her answer, hence 1
        // and not 2.
        QCOMPARE(count(), 1);
        QCOMPARE(
            tournament(*alice, "answerDuelRequest",
                       {{"playerDuelIDstr", LocalDuelStore::duelIDFor(aliceID, bobID)}, {"answer", true}}),
            0);
        if (older)
            f->state().tournamentBook().remove(QStringLiteral("duelsUnderWay"));
        // In the older row the saved entry has just been removed with both duels running, so 2
        // must be worked out again from the sides.
        QCOMPARE(count(), 2);
        // Bob withdraws from the robot's duel: it is played out.
        LocalDuelStore duels(f->state().accounts());
        // Read while the duel still runs, since playing and leaving both need this ID and the
        // side's status is none afterwards.
        const QString robots = duels.side(bobID, LocalDuelStore::kRobotID).tournamentID;
        QCOMPARE(tournament(*bob, "playTournamentDuel", {{"tournamentIDstr", robots}}), 0);
        QCOMPARE(tournament(*bob, "leaveTournament", {{"tournamentIDstr", robots}, {"categoryID", 5}}), 0);
        QCOMPARE(duels.side(bobID, LocalDuelStore::kRobotID).status, qint64(LocalDuelStore::none));
        QCOMPARE(count(), 1);
        // Not read from the players' sides.
        for (const qint64 player : {aliceID, bobID})
            f->state().accounts().byPlayerID(player)->services.remove(QStringLiteral("duels"));
        // Both accounts have lost their duels, so counting from them would give 0; getting 1 shows
        // that the kept count is used.
        QCOMPARE(count(), 1);
        // One past its end is not.
        f->server().findChild<local::LocalDuelRoutes*>()->setDuelDuration(0);
        // With a duration of 0 this duel is over as soon as it starts. The request succeeds, yet
        // the count stays at 1, for bob and alice's duel, instead of rising to 2.
        QCOMPARE(tournament(*alice, "requestDuel", {{"playerID", LocalDuelStore::kRobotID}}), 0);
        QCOMPARE(count(), 1);
    }
};

QTEST_MAIN(TestLocalConnected)
#include "tst_localconnected.moc"
