/*
 * Runs a local server inside the test process, calls it as signed-in clients would and checks the
 * JSON it answers about players: profiles, ranks, series, teams, duels and conventions. Each test
 * builds its own LocalServerFixture, starts it, creates accounts, then signs clients in, so no
 * state passes from one test or data row to the next. Figures are set up either by playing deals
 * through the API or by writing straight into the accounts and stores the server reads. The usual
 * path takes a row from a ranking, a team or a search, asks "getPlayer" for its playerID and
 * compares the two. Slots ending in _data supply the rows that the slot of the same name fetches
 * by column name.
 */
#include "LocalServerFixture.h"
#include "services/LocalGameRoutes.h"
#include "services/LocalPlayers.h"
#include "services/LocalRankingRoutes.h"
#include "services/LocalSeriesRanking.h"
#include "services/LocalTeamResultRoutes.h"
#include "services/LocalTeamStore.h"
#include "state/LocalGameStore.h"
#include "state/LocalModeStore.h"

#include "model/ConventionManager.h"

#include <QtTest>

using namespace qv;
using namespace qv::test;

// The player's own profile on the local server: what it keeps, what it refuses, and that the next
// sign-in shows it.
class TestLocalProfile : public QObject {
    Q_OBJECT

    static QJsonArray mainRanking(LocalClient& c, const QString& type, const QString& options) {
        // The call gives a pair of optional answer and optional error. A failed call falls through
        // value_or and ends as an empty array, so callers check the size before they rely on the
        // rows. Several tests expect the whole ranking in one page: 500 has to stay at least
        // kLocalRankedPlayers plus the accounts a test adds.
        return LocalServerFixture::call(
                   c, APIService::result, "getMainRanking",
                   QJsonObject{{"type", type}, {"options", options}, {"offset", 0}, {"nbMaxResult", 500}})
            .first.value_or(QJsonObject())
            .value("ranking")
            .toArray();
    }
    // The profile a ranking row opens on, if the server gives one.
    static std::optional<QJsonObject> playerOfRow(LocalClient& c, const QJsonObject& row) {
        // Only "playerID" is read from the row, so a team member, a search result or an object
        // built by hand such as {"playerID", -2} serves as well as a ranking row.
        const auto answer = LocalServerFixture::call(c, APIService::player, "getPlayer",
                                                     QJsonObject{{"playerID", row.value("playerID")}});
        // No answer gives nullopt, and callers must check for it before they use the arrow. An
        // answer without a "player" key gives an empty object instead, which the comparisons on
        // its fields then have to catch.
        if (!answer.first)
            return std::nullopt;
        return answer.first->value("player").toObject();
    }

private Q_SLOTS:
    // Each row sends just the fields it is about. The expected outcome is a plain flag because a
    // refusal looks the same for all the bad values: one error code and an untouched profile.
    void values_data() {
        QTest::addColumn<QJsonObject>("profile");
        QTest::addColumn<bool>("kept");
        // The bounds are tested on both sides: 45 characters for names and town and 256 for the
        // description are kept, while 46 and 257 are refused.
        const QString limit45(45, u'a');
        const QString limit256(256, u'd');
        const QString over45(46, u'a');
        const QString over256(257, u'd');
        QTest::newRow("whole") << QJsonObject{{"sex", 2},       {"lastName", "Lee"},   {"firstName", "Ann"},
                                              {"town", "Lyon"}, {"countryCode", "FR"}, {"description", "Hi"}}
                               << true;
        // "00" is accepted as a country code and stands for having none; the country ranking test
        // further down relies on the same value.
        QTest::newRow("no country") << QJsonObject{{"countryCode", "00"}} << true;
        QTest::newRow("at the limits") << QJsonObject{{"lastName", limit45},
                                                      {"firstName", limit45},
                                                      {"town", limit45},
                                                      {"description", limit256}}
                                       << true;
        // The values just outside the range and the wrong JSON type are tried one by one. The
        // first row shows the number 2 being kept, while "1" as a text is refused.
        QTest::newRow("sex 3") << QJsonObject{{"sex", 3}} << false;
        QTest::newRow("sex -1") << QJsonObject{{"sex", -1}} << false;
        QTest::newRow("sex as text") << QJsonObject{{"sex", "1"}} << false;
        QTest::newRow("country of three letters") << QJsonObject{{"countryCode", "FRA"}} << false;
        QTest::newRow("long last name") << QJsonObject{{"lastName", over45}} << false;
        QTest::newRow("long first name") << QJsonObject{{"firstName", over45}} << false;
        QTest::newRow("long town") << QJsonObject{{"town", over45}} << false;
        QTest::newRow("long description") << QJsonObject{{"description", over256}} << false;
    }
    // The account starts with a town of its own so that a refused change can be told from one that
    // wiped or half-wrote the profile.
    void values() {
        QFETCH(QJsonObject, profile);
        QFETCH(bool, kept);
        LocalServerFixture f;
        QVERIFY(f.start());
        const auto account = f.account("Ann", "pw");
        // Written to the account directly, before sign-in, so the setup does not depend on the
        // very call under test.
        account->profile = QJsonObject{{"town", "Paris"}};
        const auto ann = f.client();
        QVERIFY(f.signIn(*ann, "Ann", "pw"));
        auto [answer, error] =
            f.call(*ann, APIService::player, "setPlayerProfile", QJsonObject{{"profile", profile}});
        // On refusal there is no answer to read, so the branch checks the error and the old town,
        // then returns before the answer is dereferenced below.
        if (!kept) {
            QVERIFY(error);
            QCOMPARE(error->code(), 10101);
            QCOMPARE(account->profile.value("town").toString(), QStringLiteral("Paris"));
            return;
        }
        QVERIFY(!error);
        const QJsonObject answered = answer->value("playerInfo").toObject().value("profile").toObject();
        // Only the keys that were sent are compared, as the answer may hold more of them. For the
        // "no country" row that is countryCode alone.
        for (auto it = profile.begin(); it != profile.end(); ++it)
            QCOMPARE(answered.value(it.key()), it.value());
        // A new sign-in reads the same profile.
        const auto again = f.client();
        // A second client is used so that the profile read here comes from the server's sign-in
        // answer and not from anything the first client already held.
        QVERIFY(f.signIn(*again, "Ann", "pw"));
        const QJsonObject read =
            again->login->playerInfo().value_or(QJsonObject()).value("profile").toObject();
        for (auto it = profile.begin(); it != profile.end(); ++it)
            QCOMPARE(read.value(it.key()), it.value());
    }

    // What "getPlayer" tells of a player's standing is his own games': the points and the average
    // with their ranks, as the main rankings place him; his series status and history once he has
    // finished a series tournament, none while its first deals alone are played; the team he plays in. A new
    // player, whoever looks, has played nothing: no deal, no points, no rank, no series.
    void standingFromOwnGames() {
        // The test follows one player through three stages: nothing played, one deal played, a
        // whole series tournament finished. Later stages build on the earlier ones, so the steps
        // cannot be reordered.
        LocalServerFixture f;
        QVERIFY(f.start());
        const qint64 annID = f.account("Ann", "pw")->playerID;
        f.account("Bob", "pw");
        const auto ann = f.client();
        const auto bob = f.client();
        QVERIFY(f.signIn(*ann, "Ann", "pw"));
        QVERIFY(f.signIn(*bob, "Bob", "pw"));
        // Bob asks, so what is checked is Ann's profile as another player sees it. Every use makes
        // a new call, so the result follows the state of the server at that moment.
        const auto record = [&] {
            return f.call(*bob, APIService::player, "getPlayer", QJsonObject{{"playerID", annID}})
                .first.value_or(QJsonObject())
                .value("player")
                .toObject();
        };
        // Ann asks for her own place here: "rankingPlayer" is the block about the asker, separate
        // from the list of rows. It is the second source that the profile's figures are compared
        // with.
        const auto own = [&](const char* type) {
            return f
                .call(*ann, APIService::result, "getMainRanking",
                      QJsonObject{
                          {"type", type}, {"options", "CURRENT_PERIOD"}, {"offset", -1}, {"nbMaxResult", 50}})
                .first.value_or(QJsonObject())
                .value("rankingPlayer")
                .toObject();
        };
        // The two calls mark a missing rank differently: the profile gives 0 for points and
        // performance, while the ranking gives -1 for the asker. The series status inside the
        // profile uses -1 as well.
        const QJsonObject first = record();
        QCOMPARE(first.value("nbDealPlayed").toInteger(), 0);
        QCOMPARE(first.value("quavindelPoints").toDouble(), 0.0);
        QCOMPARE(first.value("quavindelPointsRank").toInteger(), 0);
        QCOMPARE(first.value("averagePerformanceRank").toInteger(), 0);
        QCOMPARE(own("PTS_QV").value("rank").toInteger(), -1);
        QCOMPARE(own("PERFORMANCE").value("rank").toInteger(), -1);
        // Reading a profile must not change anything. The whole record is compared with the first
        // one, and the next check makes sure that no game was created for Ann by the reads and
        // rankings above.
        QCOMPARE(record(), first);
        QVERIFY(f.state().games().gamesOf(annID).isEmpty());
        QCOMPARE(first.value("serieStatus").toObject().value("historic").toString(), QString());
        // A missing key would read as 0 here, so -1 also proves that the status block is really
        // there for a player without a series.
        QCOMPARE(first.value("serieStatus").toObject().value("rank").toInteger(), -1);
        QCOMPARE(first.value("serieStatus").toObject().value("nbTournamentPlayed").toInteger(), 0);
        QVERIFY(!record().contains("teamID"));
        // Before any choice or deal, the bidding profile comes from the account's country, so the
        // expected value is worked out from the same country code instead of being written as a
        // number.
        QCOMPARE(
            record().value("conventionProfil").toInteger(),
            ConventionManager::getDefaultBidsProfile(f.state().accounts().byPlayerID(annID)->countryCode()));
        QCOMPARE(record().value("cardsConventionProfil").toInteger(), 2);

        // If one step of this chain fails, the rest yields empty values and gameID ends up empty.
        // The failure then shows in the calls that use the id.
        const QString gameID = f.call(*ann, APIService::tournament, "playTournamentSerie2")
                                   .first.value_or(QJsonObject())
                                   .value("tableTournament")
                                   .toObject()
                                   .value("gameIDstr")
                                   .toString();
        // The profiles shown are those the player's last deal was started with.
        QVERIFY(
            !f.call(*ann, APIService::game, "startGame",
                    QJsonObject{{"gameIDstr", gameID}, {"conventionProfil", 1}, {"cardsConventionProfil", 3}})
                 .second);
        // playDeal has to come after startGame, because the profiles 1 and 3 sent there are the
        // ones the record must show afterwards, in place of the defaults checked above.
        QVERIFY(f.playDeal(*ann, gameID));
        const QJsonObject played = record();
        QCOMPARE(played.value("conventionProfil").toInteger(), 1);
        QCOMPARE(played.value("cardsConventionProfil").toInteger(), 3);
        // Checked before the comparison with the ranking, so that two missing ranks could not pass
        // as equal.
        QVERIFY(played.value("quavindelPointsRank").toInteger() > 0);
        QCOMPARE(played.value("quavindelPoints").toDouble(), own("PTS_QV").value("value").toDouble());
        QCOMPARE(played.value("quavindelPointsRank").toInteger(), own("PTS_QV").value("rank").toInteger());
        // The profile holds the average on a scale 100 times that of the ranking: 60 in the
        // profile matches 0.6 in the ranking row.
        QCOMPARE(played.value("averagePerformanceMP").toDouble() / 100.0,
                 own("PERFORMANCE").value("value").toDouble());
        QCOMPARE(played.value("averagePerformanceRank").toInteger(),
                 own("PERFORMANCE").value("rank").toInteger());
        // One deal is enough for the points and performance ranks, but the series counts whole
        // tournaments. Until the last deal is played the rank stays -1, the count 0 and
        // "serieBest" is absent.
        const QJsonObject underWay = played.value("serieStatus").toObject();
        QCOMPARE(underWay.value("rank").toInteger(), -1);
        QCOMPARE(underWay.value("nbTournamentPlayed").toInteger(), 0);
        QCOMPARE(underWay.value("historic").toString(), QString());
        QVERIFY(!played.contains("serieBest"));
        // Starts at 2 because the first deal was played above. Each request is made after the
        // previous deal is finished and gives the game of the next one, so the loop completes a
        // single tournament of kDealCount deals.
        for (qint64 deal = 2; deal <= local::LocalGameRoutes::kDealCount; ++deal) {
            const QString next = f.call(*ann, APIService::tournament, "playTournamentSerie2")
                                     .first.value_or(QJsonObject())
                                     .value("tableTournament")
                                     .toObject()
                                     .value("gameIDstr")
                                     .toString();
            QVERIFY(f.playDeal(*ann, next));
        }
        // Read once after the last deal, so the series block and "serieBest" checked below belong
        // to the same answer.
        const QJsonObject finished = record();
        const QJsonObject series = finished.value("serieStatus").toObject();
        QVERIFY(series.value("rank").toInteger() > 0);
        QCOMPARE(series.value("nbTournamentPlayed").toInteger(), 1);
        QCOMPARE(series.value("historic").toString(), QStringLiteral("S07-1"));
        QCOMPARE(finished.value("serieBest").toString(), QStringLiteral("S07"));

        // The membership is put straight into the store, as joining a team is not what is tested
        // here. The same number 12 gives the id and the name "Team 12" that the profile must show.
        QVERIFY(f.local.teams().setMembership(
            annID, local::LocalTeamStore::Membership{local::LocalTeamStore::teamID(12), false, false}));
        QCOMPARE(record().value("teamID").toString(), local::LocalTeamStore::teamID(12));
        QCOMPARE(record().value("teamName").toString(), QStringLiteral("Team 12"));
        QCOMPARE(record().value("teamDivision").toString(), QStringLiteral("D01"));
        QCOMPARE(record().value("teamNbTeams").toInteger(), local::LocalTeamStore::kTeamsPerDivision);
    }

    // The conventions a game is kept with and the profile shows are those of the player's Settings:
    // the default Settings show for a player who never chose, the play request's profile when the
    // table's start sends 0 ("as opened"), and the profile saved in Settings after a change.
    // The points and performance rankings hold every account that played beside the generated
    // players, each where his games place him: one ranking whoever asks, and a profile's ranks are
    // its ranks. A deal another player finishes later counts in the figures of those who played it
    // before, as when all the games are read again.
    void oneRankingForEveryone() {
        // Ann and Bob play the same deal while Cid only looks. Three askers with different
        // histories must then get the same ranking.
        LocalServerFixture f;
        QVERIFY(f.start());
        const qint64 annID = f.account("Ann", "pw")->playerID;
        const qint64 bobID = f.account("Bob", "pw")->playerID;
        f.account("Cid", "pw");
        const auto ann = f.client();
        const auto bob = f.client();
        const auto cid = f.client();
        QVERIFY(f.signIn(*ann, "Ann", "pw"));
        QVERIFY(f.signIn(*bob, "Bob", "pw"));
        QVERIFY(f.signIn(*cid, "Cid", "pw"));
        // The same day tournament's first deal, bid differently.
        const auto play = [&](LocalClient& c, const QString& opening) {
            // Both players ask for the same tournament id, so they get the same first deal and
            // their results are compared with each other. The lambda returns a bool and leaves the
            // check to its caller, because the QVERIFY macros end the function they stand in with
            // a plain return.
            const QString gameID =
                f.call(c, APIService::tournament, "playTournamentTimezone",
                       QJsonObject{{"tournamentIDstr", local::LocalModeStore::dayTournamentID(0, 0)}})
                    .first.value_or(QJsonObject())
                    .value("tableTournament")
                    .toObject()
                    .value("gameIDstr")
                    .toString();
            // The empty id is tested first, so no deal is attempted when the tournament request
            // failed.
            return !gameID.isEmpty() && f.playDeal(c, gameID, opening);
        };
        // Cid asks because he has played nothing; the profiles read are not those of the asker.
        const auto record = [&](qint64 id) {
            return f.call(*cid, APIService::player, "getPlayer", QJsonObject{{"playerID", id}})
                .first.value_or(QJsonObject())
                .value("player")
                .toObject();
        };
        // The order matters: Ann's record has to be taken before Bob plays, since the later check
        // is about how his result changes her figures.
        QVERIFY(play(*ann, "1N"));
        const QJsonObject alone = record(annID);
        // Seven no trump goes down by many tricks: Ann gains IMPs against it.
        QVERIFY(play(*bob, "7N"));
        // Bob's game adds a result to compare with, not a deal for Ann: her count stays at 1 while
        // her average in IMPs goes up.
        const QJsonObject beside = record(annID);
        QCOMPARE(beside.value("nbDealPlayed").toInteger(), 1);
        QVERIFY(beside.value("averagePerformanceIMP").toDouble() >
                alone.value("averagePerformanceIMP").toDouble());
        // Read again from every game, the figures are the same.
        f.state().games().add(f.state().games().gamesOf(annID).first());
        // Adding Ann's one game again must not count it twice. The whole record is compared, so
        // nbDealPlayed has to be 1 still and the averages unchanged.
        QCOMPARE(record(annID), beside);

        for (const char* type : {"PTS_QV", "PERFORMANCE"}) {
            // The profile names its rank fields differently from the ranking types, so the key is
            // chosen here for the comparison below.
            const QString rankKey = QLatin1String(type) == QLatin1String("PTS_QV") ? "quavindelPointsRank"
                                                                                   : "averagePerformanceRank";
            // Keeps the ranks the first asker got, by playerID; the other two askers must get
            // exactly the same map.
            QHash<qint64, qint64> first;
            for (LocalClient* asker : {ann.get(), bob.get(), cid.get()}) {
                const QJsonObject page = f.call(*asker, APIService::result, "getMainRanking",
                                                QJsonObject{{"type", type},
                                                            {"options", "CURRENT_PERIOD"},
                                                            {"offset", 0},
                                                            {"nbMaxResult", 500}})
                                             .first.value_or(QJsonObject());
                // The generated players plus Ann and Bob. Cid is not counted, even when he is the
                // one who asks, because he has not played.
                QCOMPARE(page.value("nbRankedPlayers").toInteger(), local::kLocalRankedPlayers + 2);
                QHash<qint64, qint64> ranks;
                // Starting from the largest double lets the first row pass whatever its value.
                // Equal values in a row are allowed, a rise is not.
                double previous = std::numeric_limits<double>::max();
                for (const QJsonValue& v : page.value("ranking").toArray()) {
                    const QJsonObject row = v.toObject();
                    ranks.insert(row.value("playerID").toInteger(), row.value("rank").toInteger());
                    QVERIFY(row.value("value").toDouble() <= previous);
                    previous = row.value("value").toDouble();
                }
                // The hash keeps one entry per playerID, so a player listed twice would make it
                // smaller than the expected count.
                QCOMPARE(ranks.size(), local::kLocalRankedPlayers + 2);
                QVERIFY(ranks.contains(annID) && ranks.contains(bobID));
                // The ranks in the profiles are read by Cid and compared with the list of the
                // current asker, which ties the profile, the ranking and the three askers
                // together.
                QCOMPARE(record(annID).value(rankKey).toInteger(), ranks.value(annID));
                QCOMPARE(record(bobID).value(rankKey).toInteger(), ranks.value(bobID));
                // True in the first round only, since the size check above has already shown that
                // the map is not empty once it is stored.
                if (first.isEmpty())
                    first = ranks;
                QCOMPARE(ranks, first);
            }
        }
    }

    // A change of credentials answers the whole record, the profile as the sign-in gave it: the
    // client puts it in place of the one it holds.
    void credentialAnswersCarryTheProfile_data() {
        // The two endpoints take different inputs but must answer alike, so the row carries both
        // the endpoint and its arguments.
        QTest::addColumn<QString>("endPoint");
        QTest::addColumn<QJsonObject>("in");
        QTest::newRow("first password") << "setCredentials" << QJsonObject{{"password", "chosen42"}};
        QTest::newRow("new nickname") << "changePlayerPseudo" << QJsonObject{{"pseudo", "Annie"}};
    }
    void credentialAnswersCarryTheProfile() {
        QFETCH(QString, endPoint);
        QFETCH(QJsonObject, in);
        LocalServerFixture f;
        QVERIFY(f.start());
        const auto account = f.account("Ann", "pw");
        // The profile and the ownPassword flag are set on the account before sign-in. Both rows
        // run with the flag off, though it is the "first password" row that is about a password.
        account->profile = QJsonObject{{"town", "Paris"}, {"countryCode", "FR"}};
        account->ownPassword = false;
        const auto ann = f.client();
        QVERIFY(f.signIn(*ann, "Ann", "pw"));
        // This is the profile the client holds after sign-in, and the yardstick for the answer
        // below.
        const QJsonObject signedIn =
            ann->login->playerInfo().value_or(QJsonObject()).value("profile").toObject();
        // Makes sure the sign-in really gave the profile; without it, two empty objects would pass
        // the last comparison.
        QCOMPARE(signedIn.value("town").toString(), QStringLiteral("Paris"));
        const auto [answer, error] = f.call(*ann, APIService::player, endPoint, in);
        QVERIFY(!error);
        // The objects are compared whole, so a field dropped or added by the credential answer
        // fails the test. Neither a password nor a nickname is part of this block, so nothing in
        // it should move.
        QCOMPARE(answer->value("playerInfo").toObject().value("profile").toObject(), signedIn);
    }

    // Every player a ranking lists opens on his profile, which shows the points of his row.
    void rankedPlayersHaveProfiles_data() {
        // The rows cover each kind of ranking the profiles must agree with. The last period is
        // listed too, since its players have to open on a profile just the same.
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("options");
        QTest::newRow("points") << "PTS_QV"
                                << "CURRENT_PERIOD";
        QTest::newRow("points, last period") << "PTS_QV"
                                             << "PREVIOUS_PERIOD";
        QTest::newRow("performance") << "PERFORMANCE"
                                     << "CURRENT_PERIOD";
        QTest::newRow("series") << "SERIE"
                                << "CURRENT_PERIOD";
        QTest::newRow("duels") << "DUEL"
                               << "CURRENT_PERIOD";
    }
    void rankedPlayersHaveProfiles() {
        QFETCH(QString, type);
        QFETCH(QString, options);
        LocalServerFixture f;
        QVERIFY(f.start());
        f.account("Ann", "pw");
        const auto ann = f.client();
        QVERIFY(f.signIn(*ann, "Ann", "pw"));
        const QJsonArray rows = mainRanking(*ann, type, options);
        // Ann has played nothing and is not in the list, so the count is exactly
        // kLocalRankedPlayers. In the duels ranking that number includes the table robot's row.
        QCOMPARE(rows.size(), local::kLocalRankedPlayers);
        // Four rows stand for the rest: the top two, the middle and the last. The size check above
        // keeps these positions inside the array.
        for (const qsizetype i : {qsizetype(0), qsizetype(1), rows.size() / 2, rows.size() - 1}) {
            const QJsonObject row = rows.at(i).toObject();
            const std::optional<QJsonObject> player = playerOfRow(*ann, row);
            QVERIFY2(player, qPrintable(row.value("playerPseudo").toString()));
            QCOMPARE(player->value("pseudo").toString(), row.value("playerPseudo").toString());
            // A profile shows the points of the current period, so they can be compared with a row
            // of that ranking alone; for the other rows the name is what must agree.
            if (type == u"PTS_QV" && options == u"CURRENT_PERIOD")
                QCOMPARE(player->value("quavindelPoints").toDouble(), row.value("value").toDouble());
        }
    }

    // A generated player's profile shows the value, rank and count of his row, wherever an account
    // stands among the generated players, and offers no challenge, which he could not take; the
    // robot's profile offers one.
    void rankedPlayerProfileFollowsHisRow_data() {
        // The value, rank and count sit under different keys for points and for performance, so
        // each row names its own three.
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("valueKey");
        QTest::addColumn<QString>("rankKey");
        QTest::addColumn<QString>("countKey");
        // From the row's value to the profile's.
        QTest::addColumn<double>("scale");
        // Points are the same number in the row and the profile, hence the scale of 1. Performance
        // is a fraction in the row and a percentage in the profile: 0.6 must show as 60.
        QTest::newRow("points") << "PTS_QV"
                                << "quavindelPoints"
                                << "quavindelPointsRank"
                                << "quavindelPointsNbPlayers" << 1.0;
        QTest::newRow("performance") << "PERFORMANCE"
                                     << "averagePerformanceMP"
                                     << "averagePerformanceRank"
                                     << "averagePerformanceNbPlayers" << 100.0;
    }
    void rankedPlayerProfileFollowsHisRow() {
        QFETCH(QString, type);
        QFETCH(QString, valueKey);
        QFETCH(QString, rankKey);
        QFETCH(QString, countKey);
        QFETCH(double, scale);
        LocalServerFixture f;
        QVERIFY(f.start());
        f.account("Ann", "pw");
        const auto bob = f.account("Bob", "pw");
        // The figures are written on the account without any games. They are chosen to put Bob
        // inside the list of generated players and not at an end of it, in both rankings.
        bob->ranking = QJsonObject{{"quavindelPoints", 12000}, {"averagePerformanceMP", 60}};
        const auto ann = f.client();
        QVERIFY(f.signIn(*ann, "Ann", "pw"));
        const QJsonObject page =
            f.call(*ann, APIService::result, "getMainRanking",
                   QJsonObject{
                       {"type", type}, {"options", "CURRENT_PERIOD"}, {"offset", 0}, {"nbMaxResult", 500}})
                .first.value_or(QJsonObject());
        const qint64 ranked = page.value("nbRankedPlayers").toInteger();
        // The generated players and Bob; Ann has no figures and is left out.
        QCOMPARE(ranked, local::kLocalRankedPlayers + 1);
        const QJsonArray rows = page.value("ranking").toArray();
        // Rows above Bob and below him are read.
        const auto bobRow = std::find_if(rows.begin(), rows.end(), [&](const QJsonValue& v) {
            return v.toObject().value("playerID").toInteger() == bob->playerID;
        });
        // At least two rows stand above Bob and he is in the upper half, so positions 0 and 1 are
        // above him and the middle and last ones below. If he were missing, the search would give
        // the end of the list, and this would fail.
        QVERIFY(bobRow - rows.begin() > 1 && bobRow - rows.begin() < rows.size() / 2);
        for (const qsizetype i : {qsizetype(0), qsizetype(1), rows.size() / 2, rows.size() - 1}) {
            const QJsonObject row = rows.at(i).toObject();
            // Confirms that the sampled rows belong to generated players, since what follows does
            // not hold for an account.
            QVERIFY(row.value("playerID").toInteger() != bob->playerID);
            const std::optional<QJsonObject> player = playerOfRow(*ann, row);
            QVERIFY2(player, qPrintable(row.value("playerPseudo").toString()));
            // Rows below Bob are where a rank computed without the accounts would come out one too
            // small, so both sides of him are sampled.
            QCOMPARE(player->value(valueKey).toDouble(), scale * row.value("value").toDouble());
            QCOMPARE(player->value(rankKey).toInteger(), row.value("rank").toInteger());
            // The profile's count must take in Bob as well, as the ranking's own count does.
            QCOMPARE(player->value(countKey).toInteger(), ranked);
            // The absence of this key is how the profile offers no challenge. The request sent
            // next shows that the server refuses one all the same.
            QVERIFY(!player->contains("duelHistory"));
            QVERIFY(f.call(*ann, APIService::tournament, "requestDuel",
                           QJsonObject{{"playerID", row.value("playerID")}})
                        .second);
        }
        // The robot is asked for by his id, as he has no row in these two rankings. He is the
        // counterpart to the check above: his profile does hold the key.
        const std::optional<QJsonObject> robot = playerOfRow(*ann, QJsonObject{{"playerID", -2}});
        QVERIFY(robot && robot->contains("duelHistory"));
    }

    // A ranked player the player follows stands in his friends' ranking with the value of his row.
    void followedPlayerInFriendsRanking_data() {
        // The link made in the test is the same for both rows; only the period of the friends'
        // ranking differs.
        QTest::addColumn<QString>("options");
        QTest::addColumn<bool>("listed");
        QTest::newRow("this period") << "CURRENT_PERIOD;FRIENDS" << true;
        QTest::newRow("last period") << "PREVIOUS_PERIOD;FRIENDS" << false;
    }
    void followedPlayerInFriendsRanking() {
        QFETCH(QString, options);
        QFETCH(bool, listed);
        LocalServerFixture f;
        QVERIFY(f.start());
        f.account("Ann", "pw");
        const auto ann = f.client();
        QVERIFY(f.signIn(*ann, "Ann", "pw"));
        // The third row of the full ranking is read before the link is made, and its name and
        // value are what the friends' ranking must repeat.
        const QJsonObject followed = mainRanking(*ann, "PTS_QV", "CURRENT_PERIOD").at(2).toObject();
        // Mask 1 asks to follow the player. The call must give no error, otherwise an empty list
        // in the "last period" row would prove nothing.
        QVERIFY(!f.call(*ann, APIService::player, "setLink",
                        QJsonObject{{"playerID", followed.value("playerID")}, {"mask", 1}})
                     .second);
        const QJsonArray friends = mainRanking(*ann, "PTS_QV", options);
        // Ann has no points herself, so the followed player is alone in the list. His rank there
        // is 1, although he came third in the whole ranking: friends are ranked among themselves.
        QCOMPARE(friends.size(), listed ? 1 : 0);
        if (listed) {
            QCOMPARE(friends.at(0).toObject().value("playerPseudo"), followed.value("playerPseudo"));
            QCOMPARE(friends.at(0).toObject().value("value"), followed.value("value"));
            QCOMPARE(friends.at(0).toObject().value("rank").toInteger(), 1);
        }
    }

    // "My country" ranks the players of the player's country among themselves, accounts with them;
    // a player without a country has nobody there.
    void countryFilterRanksThePlayersCountry_data() {
        // The performance row gives COUNTRY without a period, so the filter is tried both alone
        // and after another option.
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("options");
        QTest::addColumn<QString>("country");
        QTest::newRow("points") << "PTS_QV"
                                << "CURRENT_PERIOD;COUNTRY"
                                << "FR";
        QTest::newRow("series") << "SERIE"
                                << "CURRENT_PERIOD;COUNTRY"
                                << "DE";
        QTest::newRow("performance") << "PERFORMANCE"
                                     << "COUNTRY"
                                     << "US";
        QTest::newRow("no country") << "PTS_QV"
                                    << "CURRENT_PERIOD;COUNTRY"
                                    << "00";
    }
    void countryFilterRanksThePlayersCountry() {
        QFETCH(QString, type);
        QFETCH(QString, options);
        QFETCH(QString, country);
        LocalServerFixture f;
        QVERIFY(f.start());
        // The countries are set before the ranking is asked for. Bob shares Ann's country and Cid
        // does not, while both get the same figures, so the country is the one thing that can keep
        // Cid out.
        f.account("Ann", "pw")->profile.insert(QStringLiteral("countryCode"), country);
        const auto bob = f.account("Bob", "pw");
        bob->profile.insert(QStringLiteral("countryCode"), country);
        const auto cid = f.account("Cid", "pw");
        cid->profile.insert(QStringLiteral("countryCode"), QStringLiteral("MC"));
        for (const auto& account : {bob, cid})
            account->ranking = QJsonObject{{"quavindelPoints", 12000}, {"averagePerformanceMP", 60}};
        const auto ann = f.client();
        QVERIFY(f.signIn(*ann, "Ann", "pw"));
        const QJsonArray rows = mainRanking(*ann, type, options);
        // With "00" nobody is listed, not even Bob, who has the same code and has points. The
        // checks below need rows, so the test ends here.
        if (country == u"00") {
            QVERIFY(rows.isEmpty());
            return;
        }
        // The same ranking with no options gives the full size to measure the filtered list
        // against.
        const qsizetype all = mainRanking(*ann, type, QString()).size();
        // The list must be a real part of the whole: with 100 players in all, 3 to 24 rows pass.
        // The upper bound would catch a filter that lets everybody through.
        QVERIFY2(rows.size() > 2 && rows.size() < all / 4, qPrintable(QString::number(rows.size())));
        QList<qint64> ids;
        for (qsizetype i = 0; i < rows.size(); ++i) {
            const QJsonObject row = rows.at(i).toObject();
            QCOMPARE(row.value("countryCode").toString(), country);
            // A rank has to equal the position where the value differs from the row before. Values
            // 9, 7, 7, 5 are checked as 1, 2 and 4, and the second 7 is skipped because level
            // players share a rank. Rows that carry no "value" are checked at each position.
            if (i == 0 || !row.contains("value") ||
                row.value("value") != rows.at(i - 1).toObject().value("value"))
                QCOMPARE(row.value("rank").toInteger(), i + 1);
            ids << row.value("playerID").toInteger();
        }
        // Bob's figures cover points and performance but no series tournament, so he must be
        // missing from the series ranking and present in the other two.
        QCOMPARE(ids.contains(bob->playerID), type != u"SERIE");
        QVERIFY(!ids.contains(cid->playerID));
    }

    // Players level on a figure share a rank, the one after everyone strictly above them: the
    // generated players at 0 points with two accounts there too, level duellists, and the friends'
    // ranking. The profiles of the accounts show the same rank.
    void levelPlayersShareARank_data() {
        // An empty rankKey means that the profile is not compared for that ranking, and the test
        // stops after the rows themselves.
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("options");
        QTest::addColumn<QString>("rankKey");
        QTest::newRow("points") << "PTS_QV"
                                << "CURRENT_PERIOD"
                                << "quavindelPointsRank";
        QTest::newRow("performance") << "PERFORMANCE"
                                     << "CURRENT_PERIOD"
                                     << "averagePerformanceRank";
        QTest::newRow("duels") << "DUEL"
                               << "CURRENT_PERIOD" << QString();
        QTest::newRow("friends' points") << "PTS_QV"
                                         << "CURRENT_PERIOD;FRIENDS" << QString();
    }
    void levelPlayersShareARank() {
        QFETCH(QString, type);
        QFETCH(QString, options);
        QFETCH(QString, rankKey);
        LocalServerFixture f;
        QVERIFY(f.start());
        f.account("Ann", "pw");
        QList<qint64> level;
        // Two accounts get identical figures so that there is a certain tie between accounts; at 0
        // points they also meet the generated players who have none.
        for (const char* name : {"Bob", "Cid"}) {
            const auto account = f.account(name, "pw");
            account->ranking = QJsonObject{{"quavindelPoints", 0}, {"averagePerformanceMP", 55}};
            level << account->playerID;
        }
        const auto ann = f.client();
        QVERIFY(f.signIn(*ann, "Ann", "pw"));
        // The links are made for all the data rows but matter to the friends' ranking, which would
        // otherwise be empty. There Bob and Cid stand level at 0 points and share one rank.
        for (const qint64 id : level)
            QVERIFY(!f.call(*ann, APIService::player, "setLink", QJsonObject{{"playerID", id}, {"mask", 1}})
                         .second);
        const QJsonArray rows = mainRanking(*ann, type, options);
        QVERIFY(rows.size() >= 2);
        QHash<qint64, qint64> ranks;
        qsizetype shared = 0;
        // The expected rank is worked out afresh for each row as one more than the number of
        // players strictly above. Values 9, 7, 7, 5 must give 1, 2, 2, 4: the rank after a tie
        // skips ahead.
        for (qsizetype i = 0; i < rows.size(); ++i) {
            const QJsonObject row = rows.at(i).toObject();
            const double value = row.value("value").toDouble();
            // The robot's row among the duellists takes no player's place.
            const auto above = std::count_if(rows.begin(), rows.end(), [value](const QJsonValue& v) {
                return v.toObject().value("value").toDouble() > value &&
                       v.toObject().value("playerID").toInteger() != -2;
            });
            QVERIFY2(row.value("rank").toInteger() == above + 1,
                     qPrintable(QStringLiteral("row %1 at %2").arg(i).arg(value)));
            // Adds 1 for each row whose value equals that of the row before it, so 9, 7, 7, 5
            // gives 1.
            shared += i > 0 && rows.at(i - 1).toObject().value("value").toDouble() == value;
            ranks.insert(row.value("playerID").toInteger(), row.value("rank").toInteger());
        }
        // Without a single tie in the list the loop above would have tested nothing about sharing.
        QVERIFY(shared > 0);
        if (rankKey.isEmpty())
            return;
        // Bob and Cid must be level with each other, and each profile must then repeat the rank of
        // the row.
        QCOMPARE(ranks.value(level.at(0)), ranks.value(level.at(1)));
        for (const qint64 id : level) {
            const std::optional<QJsonObject> player = playerOfRow(*ann, QJsonObject{{"playerID", id}});
            QVERIFY(player);
            QCOMPARE(player->value(rankKey).toInteger(), ranks.value(id));
        }
    }

    // The robot stands in the duels' rankings at his wins, with a rank, but takes no player's place:
    // the players' ranks run on past his row as if it were not there, ties included, and the
    // ranking counts as many players as it lists.
    void robotTakesNoPlayersPlace_data() {
        // The country row needs the asker to be in the robot's country, which the test arranges
        // before it asks.
        QTest::addColumn<QString>("options");
        QTest::newRow("current period") << "CURRENT_PERIOD";
        QTest::newRow("total") << "TOTAL";
        QTest::newRow("the robot's country") << "CURRENT_PERIOD;COUNTRY";
    }
    void robotTakesNoPlayersPlace() {
        QFETCH(QString, options);
        LocalServerFixture f;
        QVERIFY(f.start());
        const auto account = f.account("Ann", "pw");
        const auto ann = f.client();
        QVERIFY(f.signIn(*ann, "Ann", "pw"));
        // The iterator returned points into the array passed in, so callers must hand over a named
        // array that outlives it and never a temporary.
        const auto robotIn = [](const QJsonArray& rows) {
            return std::find_if(rows.begin(), rows.end(), [](const QJsonValue& v) {
                return v.toObject().value("playerID").toInteger() == -2;
            });
        };
        // The ranking without options is read first to find the robot's row. His presence is
        // checked before the iterator is dereferenced for his country.
        const QJsonArray all = mainRanking(*ann, "DUEL", QString());
        QVERIFY(robotIn(all) != all.end());
        // Ann's country is changed after she has signed in. The COUNTRY row works because the
        // server reads the account when the ranking is asked for; the other two options do not use
        // it.
        account->profile.insert(QStringLiteral("countryCode"),
                                robotIn(all)->toObject().value("countryCode").toString());
        const QJsonObject page =
            f.call(*ann, APIService::result, "getMainRanking",
                   QJsonObject{{"type", "DUEL"}, {"options", options}, {"offset", 0}, {"nbMaxResult", 500}})
                .first.value_or(QJsonObject());
        const QJsonArray rows = page.value("ranking").toArray();
        // Both totals include the robot's row. He takes no rank from the players, yet the count
        // matches the number of rows listed.
        QCOMPARE(page.value("totalSize").toInteger(), rows.size());
        QCOMPARE(page.value("nbRankedPlayers").toInteger(), rows.size());
        // Ann has no duels, so the full lists hold the generated number exactly. Filtered by
        // country the list is shorter, and only the totals above are checked.
        if (!options.contains(u"COUNTRY"))
            QCOMPARE(rows.size(), kLocalRankedPlayers);
        const auto robot = robotIn(rows);
        QVERIFY(robot != rows.end());
        // Searches on from the row after the robot's to make sure that he is listed once.
        QVERIFY(std::find_if(robot + 1, rows.end(), [](const QJsonValue& v) {
                    return v.toObject().value("playerID").toInteger() == -2;
                }) == rows.end());
        // The robot is left out of the count of those above but gets a rank by the same rule. With
        // a player at 9, the robot at 7, then players at 7 and 5, the ranks are 1, 2, 2, 3: the
        // last one would be 4 if he took a place.
        for (qsizetype i = 0; i < rows.size(); ++i) {
            const QJsonObject row = rows.at(i).toObject();
            const double value = row.value("value").toDouble();
            const auto above = std::count_if(rows.begin(), rows.end(), [value](const QJsonValue& v) {
                return v.toObject().value("value").toDouble() > value &&
                       v.toObject().value("playerID").toInteger() != -2;
            });
            QVERIFY2(row.value("rank").toInteger() == above + 1,
                     qPrintable(QStringLiteral("%1 at %2: rank %3")
                                    .arg(row.value("playerPseudo").toString())
                                    .arg(value)
                                    .arg(row.value("rank").toInteger())));
        }
    }

    // So does every player a series ranking lists, each series' players their own.
    void seriesPlayersHaveProfiles_data() {
        // The rows take Ann's own series, another one and the elite, because a profile must name
        // the series of the player and not that of the asker.
        QTest::addColumn<QString>("serie");
        QTest::newRow("own series") << "S07";
        QTest::newRow("another series") << "S03";
        QTest::newRow("elite") << "TOP";
    }
    void seriesPlayersHaveProfiles() {
        QFETCH(QString, serie);
        LocalServerFixture f;
        QVERIFY(f.start());
        f.account("Ann", "pw");
        const auto ann = f.client();
        QVERIFY(f.signIn(*ann, "Ann", "pw"));
        const QJsonArray rows =
            f.call(*ann, APIService::result, "getRankingSerie2",
                   QJsonObject{{"serie", serie}, {"offset", 0}, {"nbMaxResult", 200}, {"followed", false}})
                .first.value_or(QJsonObject())
                .value("rankingSerie")
                .toObject()
                .value("listRankingPlayer")
                .toArray();
        // More than two rows, so the first and last sampled below are different players.
        QVERIFY(rows.size() > 2);
        for (const qsizetype i : {qsizetype(0), rows.size() - 1}) {
            const QJsonObject row = rows.at(i).toObject();
            const std::optional<QJsonObject> player = playerOfRow(*ann, row);
            QVERIFY2(player, qPrintable(row.value("playerPseudo").toString()));
            QCOMPARE(player->value("pseudo").toString(), row.value("playerPseudo").toString());
            // The series appears twice in the answer, in the profile and in the series status, and
            // both have to match the ranking asked for.
            QCOMPARE(player->value("profile").toObject().value("serie").toString(), serie);
            // His series block and his deals say what his row does.
            const QJsonObject status = player->value("serieStatus").toObject();
            QCOMPARE(status.value("serie").toString(), serie);
            QCOMPARE(status.value("rank").toInteger(), row.value("rank").toInteger());
            QCOMPARE(status.value("result").toDouble(), row.value("result").toDouble());
            // This is a lower bound only: somebody who played a number of tournaments has played
            // at least that many deals. The next check keeps the bound from being met by a plain
            // 0.
            QVERIFY(player->value("nbDealPlayed").toInteger() >= row.value("nbTournamentPlayed").toInteger());
            QVERIFY(row.value("nbTournamentPlayed").toInteger() > 0);
        }
    }

    // The robots the team pages list (captains, starters, substitutes, in a division or none) open
    // on their profile as the ranking's players do.
    void teamRobotsHaveProfiles() {
        LocalServerFixture f;
        QVERIFY(f.start());
        f.account("Ann", "pw");
        const auto ann = f.client();
        QVERIFY(f.signIn(*ann, "Ann", "pw"));
        // The store is read directly to get the teams; the profiles are then asked for through the
        // API, so the two sources are compared.
        const QStringList ids = f.local.teams().teamIDs();
        QVERIFY(ids.size() > 2);
        // Gives a new array at each call, and an empty one for a team that is not found. The check
        // on the number of starters below catches that case.
        const auto players = [&](const QString& id) {
            return f.local.teams().team(id).value_or(QJsonObject()).value("players").toArray();
        };
        // The first and the last team in the store's list are taken to reach teams at both ends of
        // it.
        for (const QString& id : {ids.first(), ids.last()}) {
            QVERIFY2(players(id).size() >= local::LocalTeamStore::kStarters, qPrintable(id));
            for (const QJsonValue& v : players(id)) {
                const QJsonObject member = v.toObject();
                // Members carry their name under "pseudo", where ranking rows use "playerPseudo",
                // but "playerID" is the same in both, so the same helper opens their profile.
                const std::optional<QJsonObject> player = playerOfRow(*ann, member);
                QVERIFY2(player, qPrintable(member.value("pseudo").toString()));
                QCOMPARE(player->value("pseudo").toString(), member.value("pseudo").toString());
                QCOMPARE(player->value("playerID").toInteger(), member.value("playerID").toInteger());
                QCOMPARE(player->value("teamID").toString(), id);
                // His series block shows the series his row does.
                QCOMPARE(player->value("serieStatus").toObject().value("serie").toString(),
                         member.value("serie").toString());
            }
        }
        // His profile's buttons reach him too: following him, asking him as a friend.
        const QJsonValue robotID = players(ids.first()).first().toObject().value("playerID");
        // Mask 1 follows the robot and mask 4 asks him as a friend; both must be accepted for a
        // player who has no account.
        for (const int mask : {1, 4})
            QVERIFY(!f.call(*ann, APIService::player, "setLink",
                            QJsonObject{{"playerID", robotID}, {"mask", mask}})
                         .second);
    }

    // A team's robot has played the deals his team's results give him, period after period, and a
    // team of founders' robot none before their team entered.
    void teamRobotsPlayedTheirTeamsDeals() {
        LocalServerFixture f;
        QVERIFY(f.start());
        const qint64 annID = f.account("Ann", "pw")->playerID;
        const auto ann = f.client();
        QVERIFY(f.signIn(*ann, "Ann", "pw"));
        local::LocalTeamStore& teams = f.local.teams();
        // The current period is added to the listed ones, because the deals already played in it
        // count in the robots' profiles as well.
        const QStringList periods = teams.listedPeriodIDs() << teams.currentPeriodID();
        for (const int number : {1, 3}) {
            const QString id = local::LocalTeamStore::teamID(number);
            // Sums the deals by playerID over the periods, since a robot can appear in the results
            // of several of them.
            QHash<qint64, qint64> deals;
            // Lines without a "player" are passed over. A line counts its played tours times
            // kDealsPerTour: 5 tours in one period and 4 in another make 9 times that number of
            // deals.
            for (const QString& period : periods)
                for (const QJsonValue& v : f.call(*ann, APIService::team, "getPeriodResults",
                                                  QJsonObject{{"teamID", id}, {"periodID", period}})
                                               .first.value_or(QJsonObject())
                                               .value("results")
                                               .toArray())
                    if (const QJsonObject line = v.toObject(); line.contains("player"))
                        deals[line.value("player").toObject().value("playerID").toInteger()] +=
                            line.value("nbPlayedTours").toInteger() *
                            local::LocalTeamResultRoutes::kDealsPerTour;
            // Guards against results that came back empty, which would leave the loop below with
            // nothing to check.
            QVERIFY2(deals.size() >= local::LocalTeamStore::kStarters, qPrintable(id));
            for (auto it = deals.cbegin(); it != deals.cend(); ++it) {
                QVERIFY(it.value() > 0);
                const std::optional<QJsonObject> player =
                    playerOfRow(*ann, QJsonObject{{"playerID", it.key()}});
                QVERIFY(player);
                // The match is exact, not a lower bound: the profile must count the deals of these
                // results and no others.
                QCOMPARE(player->value("nbDealPlayed").toInteger(), it.value());
            }
        }
        // Ann founds her team through the API, so it enters now. The robot added next has no
        // earlier periods of his own team behind him.
        QVERIFY(!f.call(*ann, APIService::team, "createTeam",
                        QJsonObject{{"name", "Aces high"}, {"description", ""}})
                     .second);
        const QString founded = teams.teamOf(annID).value_or(QString());
        // The robot is put into the store directly with an id and name chosen here. His profile
        // must show the new team and, as it has played nothing yet, 0 deals.
        QVERIFY(teams.addMember(
            founded, {{"playerID", 7'990'501}, {"pseudo", "Robot One"}, {"avatar", false}}, false));
        const std::optional<QJsonObject> robot = playerOfRow(*ann, QJsonObject{{"playerID", 7'990'501}});
        QVERIFY(robot);
        QCOMPARE(robot->value("teamID").toString(), founded);
        QCOMPARE(robot->value("nbDealPlayed").toInteger(), 0);
    }

    // Everyone the server makes up tells the day he joined, as an account's profile does: a day
    // years back, the same at every read.
    void madeUpPlayersTellWhenTheyJoined_data() {
        // The made-up players come from different places in the server, so each source is named
        // and fetched in its own way by the test.
        QTest::addColumn<QString>("source");
        QTest::newRow("points ranking") << "ranking";
        QTest::newRow("series ranking") << "series";
        QTest::newRow("team") << "team";
        QTest::newRow("search") << "search";
    }
    void madeUpPlayersTellWhenTheyJoined() {
        QFETCH(QString, source);
        LocalServerFixture f;
        QVERIFY(f.start());
        f.account("Ann", "pw");
        const auto ann = f.client();
        QVERIFY(f.signIn(*ann, "Ann", "pw"));
        // Filled by one of four branches according to the source, the last one being the search.
        // The row formats differ, but each has the "playerID" that the rest of the test needs.
        QJsonArray rows;
        if (source == u"ranking")
            rows = mainRanking(*ann, "PTS_QV", "CURRENT_PERIOD");
        else if (source == u"series")
            rows = f.call(*ann, APIService::result, "getRankingSerie2",
                          QJsonObject{
                              {"serie", "S07"}, {"offset", 0}, {"nbMaxResult", 200}, {"followed", false}})
                       .first.value_or(QJsonObject())
                       .value("rankingSerie")
                       .toObject()
                       .value("listRankingPlayer")
                       .toArray();
        else if (source == u"team")
            rows = f.local.teams()
                       .team(f.local.teams().teamIDs().first())
                       .value_or(QJsonObject())
                       .value("players")
                       .toArray();
        else
            rows = f.call(*ann, APIService::player, "searchPlayer",
                          QJsonObject{{"pattern", "Robot"}, {"type", 2}})
                       .first.value_or(QJsonObject())
                       .value("results")
                       .toArray();
        // At least two rows are needed, as the first and last must be two players for the final
        // check on the dates.
        QVERIFY(rows.size() > 1);
        QSet<qint64> dates;
        for (const QJsonValue& row : {rows.first(), rows.last()}) {
            const std::optional<QJsonObject> player = playerOfRow(*ann, row.toObject());
            QVERIFY(player);
            const QJsonValue created = player->value("profile").toObject().value("dateCreation");
            // The date must be a JSON number. A missing key or a text would read as 0 below and
            // pass for a day long ago.
            QVERIFY2(created.isDouble(), qPrintable(player->value("pseudo").toString()));
            // The date is in milliseconds since the epoch and has to lie more than one year back
            // from the moment of the test.
            QVERIFY(created.toInteger() < QDateTime::currentDateTimeUtc().addYears(-1).toMSecsSinceEpoch());
            // Asks for the profile a second time, since a date made up anew at each read would
            // differ here.
            QCOMPARE(playerOfRow(*ann, row.toObject())->value("profile").toObject().value("dateCreation"),
                     created);
            // The set drops duplicates, so it ends with two entries only if the two players joined
            // at different times.
            dates.insert(created.toInteger());
        }
        // Not one day for all.
        QCOMPARE(dates.size(), 2);
    }

    // Players level on a series result share the rank after those strictly above them, each row
    // still his own place in the ranking: Bob played Ann's series tournament as she did. His
    // summary and profile give the shared rank, and his summary his own row to start from.
    void seriesLevelPlayersShareARank() {
        LocalServerFixture f;
        QVERIFY(f.start());
        const qint64 annID = f.account("Ann", "pw")->playerID;
        const qint64 bobID = f.account("Bob", "pw")->playerID;
        const auto ann = f.client();
        const auto bob = f.client();
        QVERIFY(f.signIn(*ann, "Ann", "pw"));
        QVERIFY(f.signIn(*bob, "Bob", "pw"));
        // Ann plays the whole tournament through the API. The game id of each deal is requested
        // inside the call that plays it, so the requests and the deals alternate.
        for (qint64 deal = 1; deal <= local::LocalGameRoutes::kDealCount; ++deal)
            QVERIFY(f.playDeal(*ann, f.call(*ann, APIService::tournament, "playTournamentSerie2")
                                         .first.value_or(QJsonObject())
                                         .value("tableTournament")
                                         .toObject()
                                         .value("gameIDstr")
                                         .toString()));
        // The number of finished games is checked before copying, because a missing one would
        // leave Bob with an unfinished tournament and no series result.
        const QList<local::LocalGameStore::GamePtr> played = f.state().games().finishedOf(annID);
        QCOMPARE(played.size(), qsizetype(local::LocalGameRoutes::kDealCount));
        for (const auto& game : played) {
            // Makes a new record from Ann's, so the changes below do not touch hers. The bidding
            // and play stay identical, which is what makes the two results exactly level.
            auto copy = std::make_shared<local::LocalGameRecord>(*game);
            // The copy needs an id of its own, and the id is held twice, in the field and in the
            // JSON record. Both are changed so that they still agree when the game is added.
            copy->gameID = game->gameID + QStringLiteral("-bob");
            copy->playerID = bobID;
            copy->record.insert("gameIDstr", copy->gameID);
            f.state().games().add(copy);
        }

        // The whole ranking, page after page.
        QJsonArray rows;
        // The offset is the number of rows gathered so far, so the next page starts where the last
        // one ended even if the server gives fewer than 100. The cap of five pages ends the loop
        // if no more rows come.
        for (int pages = 0; pages < 5; ++pages) {
            const QJsonObject page = f.call(*ann, APIService::result, "getRankingSerie2",
                                            QJsonObject{{"serie", "S07"},
                                                        {"offset", rows.size()},
                                                        {"nbMaxResult", 100},
                                                        {"followed", false}})
                                         .first.value_or(QJsonObject())
                                         .value("rankingSerie")
                                         .toObject();
            // The generated players of the series plus Ann and Bob; the total must be the same on
            // each page.
            QCOMPARE(page.value("totalSize").toInteger(), local::LocalSeriesRanking::kGeneratedPlayers + 2);
            for (const QJsonValue& row : page.value("listRankingPlayer").toArray())
                rows.append(row);
            if (rows.size() >= page.value("totalSize").toInteger())
                break;
        }
        QCOMPARE(rows.size(), qsizetype(local::LocalSeriesRanking::kGeneratedPlayers + 2));
        // The two maps keep apart what level players share and what they do not: the rank can be
        // the same, the index in the list is each player's own.
        QHash<qint64, qint64> ranks;
        QHash<qint64, qint64> indexes;
        for (qsizetype i = 0; i < rows.size(); ++i) {
            const QJsonObject row = rows.at(i).toObject();
            const qint64 rank = row.value("rank").toInteger();
            ranks.insert(row.value("playerID").toInteger(), rank);
            indexes.insert(row.value("playerID").toInteger(), i);
            // Rows with a negative rank are listed but not ranked. They are skipped here and left
            // out of the count of those above.
            if (rank < 0)
                continue;
            const double result = row.value("result").toDouble();
            // The rank is one more than the number of ranked rows with a strictly higher result:
            // 60, 55, 55, 50 must give 1, 2, 2, 4.
            const auto above = std::count_if(rows.begin(), rows.end(), [result](const QJsonValue& v) {
                const QJsonObject other = v.toObject();
                return other.value("rank").toInteger() > 0 && other.value("result").toDouble() > result;
            });
            QVERIFY2(rank == above + 1, qPrintable(QStringLiteral("row %1 ranked %2").arg(i).arg(rank)));
        }
        // Shows that Ann is ranked at all; otherwise two equal negative ranks would pass the next
        // check.
        QVERIFY(ranks.value(annID) > 0);
        QCOMPARE(ranks.value(bobID), ranks.value(annID));
        // Level players stand next to each other, in either order.
        QCOMPARE(qAbs(indexes.value(bobID) - indexes.value(annID)), 1);

        const QJsonObject summary = f.call(*bob, APIService::result, "getSerieSummary2",
                                           QJsonObject{{"rankingExtract", false}, {"nbRankingItems", 0}})
                                        .first.value_or(QJsonObject())
                                        .value("serieSummary")
                                        .toObject();
        // The rank is the shared one while the offset is Bob's own row. If four players stand
        // above the pair and Bob is the second of the two, his rank is 5 and his offset is also 5,
        // where Ann's row is at 4.
        QCOMPARE(summary.value("rank").toInteger(), ranks.value(bobID));
        QCOMPARE(summary.value("playerOffset").toInteger(), indexes.value(bobID));
        const std::optional<QJsonObject> profile = playerOfRow(*ann, QJsonObject{{"playerID", bobID}});
        QVERIFY(profile);
        // Ann asks for Bob's profile, so the shared rank is confirmed from a third call and by
        // another player.
        QCOMPARE(profile->value("serieStatus").toObject().value("rank").toInteger(), ranks.value(bobID));
    }

    // A ranked player the server makes up has played the deals behind his points, more the higher he
    // stands, and his profile and the search give the series the series ranking shows him in.
    void rankedPlayerFiguresAgreeEverywhere() {
        LocalServerFixture f;
        QVERIFY(f.start());
        f.account("Ann", "pw");
        const auto ann = f.client();
        QVERIFY(f.signIn(*ann, "Ann", "pw"));
        const QJsonArray points = mainRanking(*ann, "PTS_QV", "CURRENT_PERIOD");
        // The series ranking is read once into a map, which tells the series of each player that
        // the points ranking samples.
        QHash<qint64, QString> seriesOf;
        for (const QJsonValue& v : mainRanking(*ann, "SERIE", "CURRENT_PERIOD"))
            seriesOf.insert(v.toObject().value("playerID").toInteger(),
                            v.toObject().value("serie").toString());
        QCOMPARE(points.size(), qsizetype(local::kLocalRankedPlayers));
        // Holds the deals of the previously sampled, higher ranked player. The largest value lets
        // the first one pass.
        qint64 above = std::numeric_limits<qint64>::max();
        for (const qsizetype i : {qsizetype(0), points.size() / 2, points.size() - 1}) {
            const QJsonObject row = points.at(i).toObject();
            const std::optional<QJsonObject> player = playerOfRow(*ann, row);
            QVERIFY(player);
            const qint64 deals = player->value("nbDealPlayed").toInteger();
            // Going down the ranking the number of deals may stay level or fall but must not rise,
            // and it is never 0.
            QVERIFY2(deals > 0 && deals <= above, qPrintable(row.value("playerPseudo").toString()));
            above = deals;
            const QString serie = seriesOf.value(row.value("playerID").toInteger());
            // A player of the points ranking has to be in the series ranking too, or there would
            // be no series to compare.
            QVERIFY(!serie.isEmpty());
            QCOMPARE(player->value("serieStatus").toObject().value("serie").toString(), serie);
            // The search is made with the player's full name, and the first result must be that
            // very player with the same series as the ranking gives.
            const QJsonArray found = f.call(*ann, APIService::player, "searchPlayer",
                                            QJsonObject{{"pattern", row.value("playerPseudo")}, {"type", 2}})
                                         .first.value_or(QJsonObject())
                                         .value("results")
                                         .toArray();
            QVERIFY(!found.isEmpty());
            QCOMPARE(found.first().toObject().value("playerID"), row.value("playerID"));
            QCOMPARE(found.first().toObject().value("serie").toString(), serie);
        }
    }

    // A ranked player the server makes up has the duels the duels' rankings count him, on his profile
    // and in his own list of duels, whoever of the ranking's rows he is.
    void madeUpDuelsAgreeWithTheRankings() {
        LocalServerFixture f;
        QVERIFY(f.start());
        f.account("Ann", "pw");
        const auto ann = f.client();
        QVERIFY(f.signIn(*ann, "Ann", "pw"));
        const QJsonArray duels = mainRanking(*ann, "DUEL", "TOTAL");
        // Holds the value of each player in the second duel ranking, by playerID, to compare with
        // his row in the first.
        QHash<qint64, double> againstRobot;
        for (const QJsonValue& v : mainRanking(*ann, "DUEL_ULVANE", "TOTAL"))
            againstRobot.insert(v.toObject().value("playerID").toInteger(),
                                v.toObject().value("value").toDouble());
        QVERIFY(duels.size() > 10);
        // The positions are spread over the list; having more than 10 rows keeps the four of them
        // apart and inside it.
        for (const qsizetype i : {qsizetype(0), qsizetype(5), duels.size() / 2, duels.size() - 2}) {
            const QJsonObject row = duels.at(i).toObject();
            const qint64 id = row.value("playerID").toInteger();
            const std::optional<QJsonObject> player = playerOfRow(*ann, row);
            QVERIFY(player);
            const QString who = row.value("playerPseudo").toString();
            QVERIFY2(player->value("nbDuelWin").toDouble() == row.value("value").toDouble(), qPrintable(who));
            // The default of -1 cannot be a number of wins, so a player missing from the second
            // ranking fails here. For made-up players the two rankings must give the same value.
            QCOMPARE(againstRobot.value(id, -1), row.value("value").toDouble());
            const QJsonArray opponents = f.call(*ann, APIService::player, "getPlayerDuels",
                                                QJsonObject{{"playerID", id}, {"offset", 0}, {"nbMax", 50}})
                                             .first.value_or(QJsonObject())
                                             .value("playerDuels")
                                             .toArray();
            // The duels are listed per opponent, so the totals are summed over the list and must
            // come to the three figures of the profile.
            qint64 wins = 0;
            qint64 draws = 0;
            qint64 losses = 0;
            for (const QJsonValue& o : opponents) {
                wins += o.toObject().value("nbDuelWin").toInteger();
                draws += o.toObject().value("nbDuelDraw").toInteger();
                losses += o.toObject().value("nbDuelLost").toInteger();
            }
            QCOMPARE(wins, player->value("nbDuelWin").toInteger());
            QCOMPARE(draws, player->value("nbDuelDraw").toInteger());
            QCOMPARE(losses, player->value("nbDuelLost").toInteger());
        }
    }

    // A player the rankings make up, a main ranking's or a series ranking's, once the player's
    // friend, stands in every list of his friends with what his profile says: the series statuses
    // and the friends' points, performance and duels rankings.
    void madeUpFriendInEveryFriendsList_data() {
        // Players of the main rankings and players of a series ranking are both tried, since a
        // friend from either must appear in the same lists.
        QTest::addColumn<bool>("fromSeries");
        QTest::newRow("from the points ranking") << false;
        QTest::newRow("from a series ranking") << true;
    }
    void madeUpFriendInEveryFriendsList() {
        QFETCH(bool, fromSeries);
        LocalServerFixture f;
        QVERIFY(f.start());
        f.account("Ann", "pw");
        const auto ann = f.client();
        QVERIFY(f.signIn(*ann, "Ann", "pw"));
        // Takes the fourth row from the chosen source. The two branches differ in how deeply the
        // rows are nested, but both give an object with a "playerID".
        const QJsonObject row =
            fromSeries
                ? f.call(
                       *ann, APIService::result, "getRankingSerie2",
                       QJsonObject{{"serie", "S07"}, {"offset", 0}, {"nbMaxResult", 20}, {"followed", false}})
                      .first.value_or(QJsonObject())
                      .value("rankingSerie")
                      .toObject()
                      .value("listRankingPlayer")
                      .toArray()
                      .at(3)
                      .toObject()
                : mainRanking(*ann, "PTS_QV", "CURRENT_PERIOD").at(3).toObject();
        const qint64 id = row.value("playerID").toInteger();
        // If the call failed or the list were too short, the id would read as 0 and the test would
        // stop here.
        QVERIFY(id > 0);
        // Mask 4 asks him as a friend. The profile must be read after this, because its
        // relationMask is checked next.
        QVERIFY(
            !f.call(*ann, APIService::player, "setLink", QJsonObject{{"playerID", id}, {"mask", 4}}).second);
        const std::optional<QJsonObject> profile = playerOfRow(*ann, row);
        QVERIFY(profile);
        // The request is sent as 4, but the friendship shows as bit 2 in the relation. Only that
        // bit is tested, as others may be set. It shows at once, with no answer from the made-up
        // player needed.
        QCOMPARE(profile->value("relationMask").toInteger() & 2, 2);

        const QJsonObject statuses = f.call(*ann, APIService::player, "getFriendsSerieStatus", QJsonObject())
                                         .first.value_or(QJsonObject())
                                         .value("mapSerieStatus")
                                         .toObject();
        // The map is keyed by the player's id written as text. The check that the entry is not
        // empty keeps two missing values from being taken as equal below.
        const QJsonObject status = statuses.value(QString::number(id)).toObject();
        const QJsonObject shown = profile->value("serieStatus").toObject();
        QVERIFY(!status.isEmpty());
        QCOMPARE(status.value("serie"), shown.value("serie"));
        QCOMPARE(status.value("rank"), shown.value("rank"));

        // Gives nullopt when the friend is not in the list, which a value of 0 could not be told
        // from. The return type is written out because the returns have different types.
        const auto valueAmongFriends = [&](const char* type) -> std::optional<double> {
            for (const QJsonValue& v : mainRanking(*ann, type, "CURRENT_PERIOD;FRIENDS"))
                if (v.toObject().value("playerID").toInteger() == id)
                    return v.toObject().value("value").toDouble();
            return std::nullopt;
        };
        QCOMPARE(valueAmongFriends("PTS_QV"), std::optional(profile->value("quavindelPoints").toDouble()));
        const std::optional<double> performance = valueAmongFriends("PERFORMANCE");
        QVERIFY(performance);
        // The fraction and the percentage divided by 100 can differ in the last digits, so they
        // are compared with a tolerance. Adding 1.0 to both keeps qFuzzyCompare usable when the
        // values are near 0.
        QVERIFY(qFuzzyCompare(1.0 + *performance,
                              1.0 + profile->value("averagePerformanceMP").toDouble() / 100.0));
        const qint64 duelWins = profile->value("nbDuelWin").toInteger();
        // A friend without a win is expected to be missing from the duels' ranking, not to be
        // listed with 0.
        QCOMPARE(valueAmongFriends("DUEL"), duelWins > 0 ? std::optional(double(duelWins)) : std::nullopt);
    }

    // A generated player, or a robot the searches find, is nobody who could play with the player:
    // neither his row nor his profile says he is online, and an invitation to train with him, sent
    // by his id whatever the lists say, is refused as to a player who is not connected.
    void generatedPlayersAreNeverOnline_data() {
        // Each row describes a whole call, with service, endpoint and arguments, plus the key its
        // rows are found under, so that one test can walk through lists of different shapes.
        QTest::addColumn<APIService>("service");
        QTest::addColumn<QString>("endPoint");
        QTest::addColumn<QJsonObject>("in");
        QTest::addColumn<QString>("rowsKey");
        // The lambdas build the arguments so that the rows differ only in type, period or series.
        // The limits of 500 and 200 ask for long pages, since every row returned is checked.
        const auto ranking = [](const char* type, const char* options) {
            return QJsonObject{{"type", type}, {"options", options}, {"offset", 0}, {"nbMaxResult", 500}};
        };
        const auto series = [](const char* serie) {
            return QJsonObject{{"serie", serie}, {"offset", 0}, {"nbMaxResult", 200}, {"followed", false}};
        };
        const APIService result = APIService::result;
        QTest::newRow("points") << result << "getMainRanking" << ranking("PTS_QV", "CURRENT_PERIOD")
                                << "ranking";
        QTest::newRow("points, last period")
            << result << "getMainRanking" << ranking("PTS_QV", "PREVIOUS_PERIOD") << "ranking";
        QTest::newRow("performance") << result << "getMainRanking" << ranking("PERFORMANCE", "CURRENT_PERIOD")
                                     << "ranking";
        QTest::newRow("duels") << result << "getMainRanking" << ranking("DUEL", "CURRENT_PERIOD")
                               << "ranking";
        QTest::newRow("own series") << result << "getRankingSerie2" << series("S07") << "listRankingPlayer";
        QTest::newRow("elite") << result << "getRankingSerie2" << series("TOP") << "listRankingPlayer";
        QTest::newRow("search") << APIService::player << "searchPlayer"
                                << QJsonObject{{"pattern", "Robot"}, {"type", 2}} << "results";
    }
    void generatedPlayersAreNeverOnline() {
        QFETCH(APIService, service);
        QFETCH(QString, endPoint);
        QFETCH(QJsonObject, in);
        QFETCH(QString, rowsKey);
        LocalServerFixture f;
        QVERIFY(f.start());
        const qint64 annID = f.account("Ann", "pw")->playerID;
        const auto ann = f.client();
        QVERIFY(f.signIn(*ann, "Ann", "pw"));
        const QJsonObject page = f.call(*ann, service, endPoint, in).first.value_or(QJsonObject());
        // The series rows are one level deeper, inside "rankingSerie"; the other lists stand
        // directly in the answer under their key.
        const QJsonArray rows = rowsKey == u"listRankingPlayer"
                                    ? page.value("rankingSerie").toObject().value(rowsKey).toArray()
                                    : page.value(rowsKey).toArray();
        QVERIFY(rows.size() > 2);
        qsizetype invited = 0;
        for (const QJsonValue& v : rows) {
            const QJsonObject row = v.toObject();
            const qint64 id = row.value("playerID").toInteger();
            // Ann is really signed in and the table robot is a case of his own, so neither falls
            // under the rule for generated players.
            if (id == annID || id == local::LocalPlayer::kTableRobotID)
                continue;
            // Checked for each remaining row. The name used in the failure message depends on the
            // list, as search results and rankings use different keys.
            QVERIFY2(!row.value("connected").toBool(),
                     qPrintable(row.value(row.contains("pseudo") ? "pseudo" : "playerPseudo").toString()));
            // A few profiles and invitations tell the rest.
            if (invited++ >= 3)
                continue;
            // Reached for three players at most: the counter is compared before it goes up, so 0,
            // 1 and 2 pass and later rows stop at their connected flag.
            const std::optional<QJsonObject> player = playerOfRow(*ann, row);
            QVERIFY(player);
            QVERIFY(!player->value("connected").toBool());
            // The invitation uses the id directly, without regard to the flag in the row. It must
            // give an error and no answer, with the code checked below.
            const auto [created, error] =
                f.call(*ann, APIService::tournament, "createChallenge",
                       QJsonObject{{"categoryID", 4}, {"partnerID", id}, {"settings", QStringLiteral("{}")}});
            QVERIFY(!created);
            QVERIFY(error);
            QCOMPARE(error->code(), 10173);
        }
        // Shows that the loop did not skip every row, in which case nothing would have been
        // tested.
        QVERIFY(invited > 0);
    }

    // The default bidding profile depends on the country, so the test runs once without a country
    // and once with one.
    void conventionsFollowSettings_data() {
        QTest::addColumn<QString>("country");
        QTest::newRow("no country") << QString();
        QTest::newRow("United States") << QStringLiteral("US");
    }
    // Follows the bidding profile through its sources in turn: the country's default before any
    // game, the play request's value when the start sends 0, and the saved Settings after a
    // change.
    void conventionsFollowSettings() {
        QFETCH(QString, country);
        LocalServerFixture f;
        QVERIFY(f.start());
        const auto account = f.account("Ann", "pw");
        // Without a country the key is left out of the profile altogether, instead of being stored
        // empty.
        if (!country.isEmpty())
            account->profile.insert(QStringLiteral("countryCode"), country);
        const qint64 annID = account->playerID;
        f.account("Bob", "pw");
        const auto ann = f.client();
        const auto bob = f.client();
        QVERIFY(f.signIn(*ann, "Ann", "pw"));
        QVERIFY(f.signIn(*bob, "Bob", "pw"));
        // Bob asks each time, so the value is what others see of Ann at that moment.
        const auto shown = [&] {
            return f.call(*bob, APIService::player, "getPlayer", QJsonObject{{"playerID", annID}})
                .first.value_or(QJsonObject())
                .value("player")
                .toObject()
                .value("conventionProfil")
                .toInteger();
        };
        const qint64 defaults = ConventionManager::getDefaultBidsProfile(country);
        QCOMPARE(shown(), defaults);

        // The play request already carries both profiles. The start that follows sends 0 for both,
        // which must leave the values given here in force.
        const QString gameID =
            f.call(*ann, APIService::tournament, "playTournamentSerie2",
                   QJsonObject{{"conventionProfil", defaults}, {"cardsConventionProfil", 2}})
                .first.value_or(QJsonObject())
                .value("tableTournament")
                .toObject()
                .value("gameIDstr")
                .toString();
        QVERIFY(
            !f.call(*ann, APIService::game, "startGame",
                    QJsonObject{{"gameIDstr", gameID}, {"conventionProfil", 0}, {"cardsConventionProfil", 0}})
                 .second);
        QVERIFY(f.playDeal(*ann, gameID));
        // The stored game is looked up directly to see what it was kept with. Had the zeros been
        // taken as a choice, the two values below would read 0.
        const auto game = f.state().games().find(gameID);
        QVERIFY(game && game->finished);
        QCOMPARE(game->record.value("conventionProfil").toInteger(), defaults);
        QCOMPARE(game->record.value("cardsConventionProfil").toInteger(), 2);

        // Custom conventions chosen in Settings.
        const qint64 custom = ConventionManager::getFreeProfileWithCardsMode(false);
        // The setting's value is itself JSON written as a text, so its quotes are escaped; the
        // number of the custom profile takes the place of %1.
        QVERIFY(
            !f.call(*ann, APIService::player, "setPlayerInfoSettings",
                    QJsonObject{
                        {"key", "SETTINGS"},
                        {"value", QStringLiteral("{\"convention\":%1,\"conventionCards\":2}").arg(custom)}})
                 .second);
        // No new deal is played in between, so the last game still holds the default. The profile
        // must show the saved Settings over that game's value.
        QCOMPARE(shown(), custom);
    }
};

// Generates a main function with a core application and no GUI, so the tests run without a
// display. The .moc include below it is needed because the Q_OBJECT class is defined in a source
// file and not in a header.
QTEST_GUILESS_MAIN(TestLocalProfile)
#include "tst_localprofile.moc"
