#include "LocalServerFixture.h"
#include "services/LocalResultRoutes.h"
#include "services/LocalTrainingRoutes.h"
#include "state/DealIds.h"
#include "state/LocalModeStore.h"

#include <QJsonArray>
#include <QtTest>

#include <cmath>

using namespace qv;
using namespace qv::test;

// Free training and the rankings of the local server read from the games played at its tables:
// the archives, the totals and the rankings agree with the deal results they are made of.
class TestLocalField : public QObject {
    Q_OBJECT

    std::unique_ptr<LocalServerFixture> m_f;
    // Declared after the fixture that creates it, so that it is destroyed before the fixture, in
    // the same order as cleanup() resets the two.
    std::unique_ptr<LocalClient> m_alice;
    // Set by init(); lets the tests look up Alice's games and standing in the server's state
    // without a client call.
    qint64 m_aliceID = 0;

    // A failed call comes back as an empty object, so a caller reads 0, false or an empty array
    // from it. A test that expects a zero therefore needs another check to show that an answer
    // came.
    QJsonObject call(LocalClient& c, APIService service, const QString& endPoint, const QJsonObject& body) {
        auto [answer, error] = m_f->call(c, service, endPoint, body);
        if (error || !answer)
            return {};
        return *answer;
    }
    // One page of at most 100 rows from the start, so the row counts in the tests hold as long as
    // the whole history fits on that page.
    QJsonArray archives(LocalClient& c) {
        return call(c, APIService::result, "getTournamentArchives",
                    {{"categoryID", 1}, {"offset", 0}, {"count", 100}})
            .value("archives")
            .toArray();
    }
    // The summary holds the figures of both kinds side by side, the fields ending in MP for result
    // type 1 and those ending in IMP for type 2.
    QJsonObject totals(LocalClient& c) { return call(c, APIService::result, "getTrainingSummary2", {}); }

private Q_SLOTS:
    // The order matters: the account must exist before its sign-in and before its ID can be given
    // to playHistory(), which fills the store the tests read.
    void init() {
        m_f = std::make_unique<LocalServerFixture>();
        QVERIFY(m_f->start());
        m_aliceID = m_f->account("alice", "pw")->playerID;
        m_alice = m_f->client();
        QVERIFY(m_f->signIn(*m_alice, "alice", "pw"));
        m_f->local.playHistory(m_aliceID);
    }
    // The client goes first, as it was made by the fixture and talks to the fixture's server.
    void cleanup() {
        m_alice.reset();
        m_f.reset();
    }

    // A deal left counts as forfeited: never above a result played on it, in match points or IMPs,
    // and left out of the others' IMPs.
    void forfeitsNeverBeatAPlayedResult_data() {
        QTest::addColumn<qint64>("resultType");
        QTest::addColumn<qint64>("score");
        QTest::addColumn<QList<qint64>>("others");
        QTest::addColumn<double>("expected");
        const qint64 forfeit = LocalResultRoutes::kForfeitScore;
        QTest::newRow("imps, alone beside the robots") << qint64(2) << forfeit << QList<qint64>{-100} << 0.0;
        QTest::newRow("imps, with the worst played")
            << qint64(2) << forfeit << QList<qint64>{-50, -150} << -3.0;
        QTest::newRow("imps, below a field that made")
            << qint64(2) << forfeit << QList<qint64>{420, 450} << -1.0;
        QTest::newRow("imps, other forfeits apart")
            << qint64(2) << forfeit << QList<qint64>{forfeit, -50, -150} << -3.0;
        QTest::newRow("imps, played beside a forfeit")
            << qint64(2) << qint64(-150) << QList<qint64>{-50, forfeit} << -3.0;
        QTest::newRow("match points") << qint64(1) << forfeit << QList<qint64>{-50, -150} << 0.0;
    }
    void forfeitsNeverBeatAPlayedResult() {
        QFETCH(qint64, resultType);
        QFETCH(qint64, score);
        QFETCH(QList<qint64>, others);
        QFETCH(double, expected);
        QCOMPARE(LocalResultRoutes::resultAgainst(score, others, resultType), expected);
    }

    // A deal left ranks below every result played on it, also where its IMPs tie with the worst.
    void forfeitRanksLastOnItsDeal_data() {
        QTest::addColumn<qint64>("resultType");
        QTest::newRow("match points") << qint64(1);
        QTest::newRow("imps") << qint64(2);
    }
    void forfeitRanksLastOnItsDeal() {
        QFETCH(qint64, resultType);
        QString dealID;
        for (const QJsonValue& v : archives(*m_alice))
            if (v.toObject().value("finished").toBool() &&
                v.toObject().value("resultType").toInteger() == resultType)
                dealID = v.toObject().value("listPlayedDeals").toArray().first().toString();
        QVERIFY(!dealID.isEmpty());
        QJsonObject record;
        QString tournamentID;
        for (const auto& game : m_f->state().games().gamesOf(m_aliceID))
            if (game->record.value("dealIDstr").toString() == dealID) {
                record = game->record;
                tournamentID = game->tournamentID;
            }
        QVERIFY(!record.isEmpty());
        record.insert("score", LocalResultRoutes::kForfeitScore);
        record.insert("gameIDstr", "G-bob");
        auto left = std::make_shared<LocalGameRecord>();
        left->gameID = QStringLiteral("G-bob");
        left->tournamentID = tournamentID;
        left->playerID = m_f->account("bob", "pw")->playerID;
        left->finished = true;
        left->record = record;
        m_f->state().games().add(left);

        const QList<LocalResultRoutes::Row> field =
            LocalResultRoutes::fieldOf(m_f->state(), dealID, resultType);
        QCOMPARE(field.size(), 3);
        for (const LocalResultRoutes::Row& row : field)
            if (row.playerID == left->playerID)
                QCOMPARE(row.rank, qint64(field.size()));
            else
                QVERIFY(row.rank < field.size());
    }

    // The training archives of the robots' games in the player's seat: each row placed
    // as its deals' results place it, and the totals the same deals' results summed.
    void archivesAndTotalsFromTheGames() {
        const QJsonArray rows = archives(*m_alice);
        // For each of the two result types, the seeded tournaments and one more that is still
        // unfinished; the counts of unfinished rows below confirm the extra one.
        QCOMPARE(rows.size(), 2 * (LocalTrainingRoutes::kSeedTournaments + 1));
        // Indexed directly by result type, 1 or 2, with slot 0 left unused. The type check in the
        // loop must come before any indexing, since it leaves the test on another value.
        qint64 deals[3] = {0, 0, 0};
        double sums[3] = {0, 0, 0};
        qint64 unfinished[3] = {0, 0, 0};
        // The largest value lets the first row pass the date check, whatever its date.
        qint64 previousDate = std::numeric_limits<qint64>::max();
        for (const QJsonValue& v : rows) {
            const QJsonObject a = v.toObject();
            const QString id = a.value("tournamentID").toString();
            const qint64 type = a.value("resultType").toInteger();
            QVERIFY(type == 1 || type == 2);
            const qint64 played = a.value("listPlayedDeals").toArray().size();
            const bool finished = a.value("finished").toBool();
            // A tournament has four deals, and a row counts as finished exactly when all four are
            // in its list.
            QCOMPARE(finished, played == 4);
            unfinished[type] += finished ? 0 : 1;
            QVERIFY2(a.value("date").toInteger() <= previousDate, "newest first");
            previousDate = a.value("date").toInteger();
            // Worked out directly on the server's state from the same tournament, so that the row
            // of the answer has something to agree with.
            const auto place = LocalResultRoutes::standing(m_f->state(), m_aliceID, id, type);
            QCOMPARE(place.played, played);
            QCOMPARE(a.value("nbPlayers").toInteger(), place.players);
            QCOMPARE(a.value("result").toDouble(), place.result);
            // An unfinished tournament shows -1 in place of a rank, although its result is
            // compared like that of a finished one.
            QCOMPARE(a.value("rank").toInteger(), finished ? place.rank : -1);
            deals[type] += played;
            // An MP result is a mean over the played deals, so it is weighted by their number: 60
            // over four deals and 50 over two give 240 + 100 = 340, and 340 / 6 is about 56.67,
            // not 55. An IMP result is already a sum and is added as it is.
            sums[type] += type == 1 ? place.result * double(played) : place.result;
        }
        QCOMPARE(unfinished[1], 1);
        QCOMPARE(unfinished[2], 1);

        const QJsonObject t = totals(*m_alice);
        QCOMPARE(t.value("nbPlayedDealMP").toInteger(), deals[1]);
        QCOMPARE(t.value("nbPlayedDealIMP").toInteger(), deals[2]);
        // The MP total is the mean per deal, hence the division; the tolerance only absorbs
        // floating-point error.
        QVERIFY(std::abs(t.value("cumulResultMP").toDouble() - sums[1] / double(deals[1])) < 1e-9);
        // Each row's IMPs are rounded to the hundredth.
        QVERIFY(std::abs(t.value("cumulResultIMP").toDouble() - sums[2]) < 0.01 * double(rows.size()));
    }

    // The training start goes on with the unfinished tournament of its kind at its next deal, also
    // from another session; a reset clears the totals of one kind only.
    void startGoesOnAndResetClearsOneKind() {
        QString unfinishedMP;
        for (const QJsonValue& v : archives(*m_alice))
            if (!v.toObject().value("finished").toBool() && v.toObject().value("resultType").toInteger() == 1)
                unfinishedMP = v.toObject().value("tournamentID").toString();
        // Without this check an empty ID could be compared with an equally empty one from a failed
        // call.
        QVERIFY(!unfinishedMP.isEmpty());
        // A second client on the same account has its own session, so finding the tournament again
        // shows that it belongs to the player and not to the session that began it.
        const auto again = m_f->client();
        QVERIFY(m_f->signIn(*again, "alice", "pw"));
        const QJsonObject table =
            call(*again, APIService::tournament, "playTournamentTraining", {{"resultType", 1}})
                .value("tableTournament")
                .toObject();
        const QJsonObject tournament = table.value("tournament").toObject();
        QCOMPARE(tournament.value("tourIDstr").toString(), unfinishedMP);
        // Deal indexes count from 1, so 2 means that the history left one deal played in this
        // tournament.
        QCOMPARE(tournament.value("currentDealIndex").toInteger(), 2);

        const QJsonObject before = totals(*m_alice);
        // The zero expected after the reset proves something only if there was a count to clear.
        QVERIFY(before.value("nbPlayedDealMP").toInteger() > 0);
        QCOMPARE(call(*m_alice, APIService::result, "resetLastResultForPlayer",
                      {{"categoryID", 1}, {"resultType", 1}})
                     .value("status")
                     .toBool(),
                 true);
        const QJsonObject after = totals(*m_alice);
        QCOMPARE(after.value("nbPlayedDealMP").toInteger(), 0);
        QCOMPARE(after.value("cumulResultMP").toDouble(), 0.0);
        // The IMP figures are compared as raw JSON values, so a missing field in a failed answer
        // would not pass for an unchanged number.
        QCOMPARE(after.value("nbPlayedDealIMP"), before.value("nbPlayedDealIMP"));
        QCOMPARE(after.value("cumulResultIMP"), before.value("cumulResultIMP"));
        // The reset touches the totals and not the games: the archives still list as many
        // tournaments as before.
        QCOMPARE(archives(*m_alice).size(), 2 * (LocalTrainingRoutes::kSeedTournaments + 1));
    }

    // The deal ranking is the deal's field: the players who played it and the robots' table, as the
    // deal summary counts them; "followed" keeps the followed players and the caller. The
    // tournament ranking places the same players by their tournament results.
    void rankingsAreTheField() {
        // A finished MP tournament is needed so that Alice appears among those who finished when
        // the tournament ranking is asked for below.
        QJsonObject finished;
        for (const QJsonValue& v : archives(*m_alice))
            if (v.toObject().value("finished").toBool() && v.toObject().value("resultType").toInteger() == 1)
                finished = v.toObject();
        QVERIFY(!finished.isEmpty());
        const QString tournamentID = finished.value("tournamentID").toString();
        const QString dealID = finished.value("listPlayedDeals").toArray().first().toString();

        // Bob played the same deal, a worse score than anyone.
        const auto bobAccount = m_f->account("bob", "pw");
        // Bob's game is a copy of Alice's record of this deal, so it holds what the routes read
        // from a real game; just the score and the game ID are changed.
        QJsonObject bobRecord;
        for (const auto& game : m_f->state().games().gamesOf(m_aliceID))
            if (game->record.value("dealIDstr").toString() == dealID)
                bobRecord = game->record;
        QVERIFY(!bobRecord.isEmpty());
        // Low enough to put Bob in the last row, which the checks on rows.last() rely on.
        bobRecord.insert("score", -5000);
        bobRecord.insert("gameIDstr", "G-bob");
        // The player, the tournament and the finished mark are set beside the JSON record, because
        // the store's entry holds them as fields of its own.
        auto bobGame = std::make_shared<LocalGameRecord>();
        bobGame->gameID = QStringLiteral("G-bob");
        bobGame->tournamentID = tournamentID;
        bobGame->playerID = bobAccount->playerID;
        bobGame->finished = true;
        bobGame->record = bobRecord;
        m_f->state().games().add(bobGame);

        const QList<LocalResultRoutes::Row> field = LocalResultRoutes::fieldOf(m_f->state(), dealID, 1);
        // Alice, Bob and the robots' table.
        QCOMPARE(field.size(), 3);
        // Fifty rows are more than the field has, so one page holds it whole and the two flags are
        // all that differs between the requests.
        const auto dealPage = [&](bool group, bool followed) {
            return call(*m_alice, APIService::result, "getResultForDeal",
                        {{"dealIDstr", dealID},
                         {"offset", 0},
                         {"nbMaxResult", 50},
                         {"categoryID", 1},
                         {"groupByContract", group},
                         {"followed", followed}})
                .value("resultDealTournament")
                .toObject();
        };
        const QJsonObject all = dealPage(false, false);
        QCOMPARE(all.value("totalSize").toInteger(), field.size());
        const QJsonObject summary =
            call(*m_alice, APIService::result, "getDealResultSummary",
                 {{"dealID", dealID}, {"categoryID", 1}, {"nbMaxMostPlayedContracts", 5}});
        QCOMPARE(summary.value("nbPlayers").toInteger(), field.size());
        const QJsonArray rows = all.value("listResultDeal").toArray();
        QCOMPARE(rows.last().toObject().value("playerID").toInteger(), bobAccount->playerID);
        QCOMPARE(rows.last().toObject().value("playerPseudo").toString(), QStringLiteral("bob"));
        // Rows are matched by player ID and not by position, so the check does not depend on
        // fieldOf() and the route listing them in the same order.
        for (const QJsonValue& v : rows) {
            const QJsonObject row = v.toObject();
            const auto own = std::find_if(field.begin(), field.end(), [&](const LocalResultRoutes::Row& r) {
                return r.playerID == row.value("playerID").toInteger();
            });
            QVERIFY(own != field.end());
            QCOMPARE(row.value("rank").toInteger(), own->rank);
            QCOMPARE(row.value("result").toDouble(), own->result);
            QCOMPARE(row.value("score").toInteger(), own->score);
        }
        // Grouping merges the players of one contract into a row with a count. The counts must add
        // up to the whole field, for instance 2 + 1 = 3, or a player was lost or counted twice.
        qint64 grouped = 0;
        for (const QJsonValue& v : dealPage(true, false).value("listResultDeal").toArray())
            grouped += v.toObject().value("nbPlayerSameGame").toInteger();
        QCOMPARE(grouped, field.size());

        // Alice follows nobody yet, so she is alone on the page; once she follows Bob there are
        // two, and the robots' table is on neither page.
        QCOMPARE(dealPage(false, true).value("totalSize").toInteger(), 1);
        m_f->state().relations().change(m_aliceID, bobAccount->playerID, LocalRelationStore::follows, {});
        QCOMPARE(dealPage(false, true).value("totalSize").toInteger(), 2);

        const auto tournamentPage = [&](bool orderFinished) {
            return call(*m_alice, APIService::result, "getResultForTournament",
                        {{"tournamentIDstr", tournamentID},
                         {"offset", 0},
                         {"nbMaxResult", 50},
                         {"categoryID", 1},
                         {"followed", false},
                         {"orderFinished", orderFinished}})
                .value("resultTournament")
                .toObject();
        };
        const QJsonObject ranking = tournamentPage(false);
        // Bob is counted here after a single deal, because this request does not ask for finished
        // players only.
        QCOMPARE(ranking.value("totalSize").toInteger(), 3);
        const QJsonObject own = ranking.value("resultPlayer").toObject();
        const auto place = LocalResultRoutes::standing(m_f->state(), m_aliceID, tournamentID, 1);
        QCOMPARE(own.value("rank").toInteger(), place.rank);
        QCOMPARE(own.value("result").toDouble(), place.result);
        QCOMPARE(own.value("nbDealPlayed").toInteger(), 4);
        // Bob played one deal of four: not ranked among those who finished.
        const QJsonObject finishedOnly = tournamentPage(true);
        // Alice and the robots' table remain.
        QCOMPARE(finishedOnly.value("totalSize").toInteger(), 2);
        for (const QJsonValue& v : finishedOnly.value("listResultPlayer").toArray())
            QVERIFY(v.toObject().value("playerID").toInteger() != bobAccount->playerID);
    }

    // The deal ranking's contracts are the summary's: the same contract and score led differently is
    // one contract, so the list has as many rows as "All contracts" counts, each with the players
    // of its most played row.
    void contractGroupsAreTheSummarys() {
        QJsonObject played;
        for (const QJsonValue& v : archives(*m_alice))
            if (v.toObject().value("finished").toBool())
                played = v.toObject();
        QVERIFY(!played.isEmpty());
        const QString tournamentID = played.value("tournamentID").toString();
        const QString dealID = played.value("listPlayedDeals").toArray().first().toString();
        const qint64 category = 1;
        QJsonObject aliceRecord;
        for (const auto& game : m_f->state().games().gamesOf(m_aliceID))
            if (game->record.value("dealIDstr").toString() == dealID)
                aliceRecord = game->record;
        QVERIFY(!aliceRecord.isEmpty());
        const QString playList = aliceRecord.value("playList").toString();
        QVERIFY(playList.size() >= 2);

        // Bob and Carol reached Alice's contract and score, Carol from another lead.
        for (const char* pseudo : {"bob", "carol"}) {
            const auto account = m_f->account(pseudo, "pw");
            QJsonObject record = aliceRecord;
            record.insert("gameIDstr", QStringLiteral("G-%1").arg(QLatin1String(pseudo)));
            if (QLatin1String(pseudo) == QLatin1String("carol"))
                record.insert("playList", QString((playList.startsWith(QLatin1String("C2")) ? "D2" : "C2") +
                                                  playList.mid(2)));
            auto game = std::make_shared<LocalGameRecord>();
            game->gameID = record.value("gameIDstr").toString();
            game->tournamentID = tournamentID;
            game->playerID = account->playerID;
            game->finished = true;
            game->record = record;
            m_f->state().games().add(game);
        }

        const QJsonObject summary =
            call(*m_alice, APIService::result, "getDealResultSummary",
                 {{"dealID", dealID}, {"categoryID", category}, {"nbMaxMostPlayedContracts", 50}});
        const QJsonObject groups = call(*m_alice, APIService::result, "getResultForDeal",
                                        {{"dealIDstr", dealID},
                                         {"offset", 0},
                                         {"nbMaxResult", 50},
                                         {"categoryID", category},
                                         {"groupByContract", true},
                                         {"followed", false}})
                                       .value("resultDealTournament")
                                       .toObject();
        QCOMPARE(groups.value("totalSize").toInteger(), summary.value("nbContracts").toInteger());
        const QJsonArray mostPlayed = summary.value("mostPlayedContracts").toArray();
        const QJsonArray rows = groups.value("listResultDeal").toArray();
        QCOMPARE(rows.size(), mostPlayed.size());
        const auto key = [](const QJsonObject& row) {
            return QStringLiteral("%1 %2 %3")
                .arg(row.value("contract").toString(), row.value("declarer").toString())
                .arg(row.value("score").toInteger());
        };
        QHash<QString, qint64> players;
        for (const QJsonValue& v : mostPlayed)
            players.insert(key(v.toObject()), v.toObject().value("nbPlayerSameGame").toInteger());
        QVERIFY(players.value(key(aliceRecord)) >= 3);
        for (const QJsonValue& v : rows)
            QCOMPARE(v.toObject().value("nbPlayerSameGame").toInteger(),
                     players.value(key(v.toObject()), -1));
    }

    // The robots' table opened from its row is played under the name the row shows, in the seat of
    // the player it stands for.
    void robotsTableUnderItsName() {
        QJsonObject played;
        for (const QJsonValue& v : archives(*m_alice))
            if (v.toObject().value("finished").toBool())
                played = v.toObject();
        QVERIFY(!played.isEmpty());
        const QString dealID = played.value("listPlayedDeals").toArray().first().toString();
        // Alice scored otherwise than the robots' table, so that the game of their score is theirs.
        for (const auto& game : m_f->state().games().gamesOf(m_aliceID))
            if (game->record.value("dealIDstr").toString() == dealID)
                game->record.insert("score", -5000);
        const QJsonArray rows = call(*m_alice, APIService::result, "getResultForDeal",
                                     {{"dealIDstr", dealID},
                                      {"offset", 0},
                                      {"nbMaxResult", 50},
                                      {"categoryID", 1},
                                      {"groupByContract", false},
                                      {"followed", false}})
                                    .value("resultDealTournament")
                                    .toObject()
                                    .value("listResultDeal")
                                    .toArray();
        QJsonObject robots;
        for (const QJsonValue& v : rows)
            if (v.toObject().value("playerID").toInteger() == LocalResultRoutes::kRobotsID)
                robots = v.toObject();
        QVERIFY(!robots.isEmpty());
        QVERIFY(!robots.value("playerPseudo").toString().isEmpty());
        const QJsonObject view = call(*m_alice, APIService::game, "viewGameForDealScoreAndContract",
                                      {{"dealIDstr", dealID},
                                       {"categoryID", 1},
                                       {"score", robots.value("score")},
                                       {"contract", robots.value("contract")},
                                       {"lead", robots.value("lead")}})
                                     .value("gameView")
                                     .toObject();
        const QJsonObject south = view.value("table").toObject().value("playerSouth").toObject();
        QCOMPARE(south.value("playerID").toInteger(), LocalResultRoutes::kRobotsID);
        QCOMPARE(south.value("pseudo").toString(), robots.value("playerPseudo").toString());
        QCOMPARE(view.value("table").toObject().value("leaderID").toInteger(), LocalResultRoutes::kRobotsID);
    }

    // The most played contracts: the most played first and those played as often by rank, the
    // asker's own row where that puts it and marked by its index, for every player of the deal.
    void mostPlayedContractsByRank() {
        // The ID follows from the tournament and the deal's index, so it is known before anybody
        // has opened the table.
        const QString dealID = local::DealIds::of(local::LocalModeStore::dayTournamentID(0, 1), 1);
        // Keeps the clients alive and signed in after their deals, since each of them asks for the
        // summary in the second loop.
        std::vector<std::unique_ptr<LocalClient>> players;
        // The first to play scores worst.
        for (const char* opening : {"7N", "1N", "3N"}) {
            // The size is read before the new client is added, which gives p0, p1 and p2.
            const QString pseudo = QStringLiteral("p%1").arg(players.size());
            m_f->account(pseudo, "pw");
            players.push_back(m_f->client());
            QVERIFY(m_f->signIn(*players.back(), pseudo, "pw"));
            const QJsonObject table =
                call(*players.back(), APIService::tournament, "playTournamentTimezone",
                     {{"tournamentIDstr", local::LocalModeStore::dayTournamentID(0, 1)}})
                    .value("tableTournament")
                    .toObject();
            QVERIFY(
                m_f->playDeal(*players.back(), table.value("gameIDstr").toString(), QLatin1String(opening)));
        }
        // Asked only after all three have played, so that each player sees the complete field and
        // differs from the others just in the own row.
        for (const auto& player : players) {
            const QJsonObject summary =
                call(*player, APIService::result, "getDealResultSummary",
                     {{"dealID", dealID}, {"categoryID", 6}, {"nbMaxMostPlayedContracts", 5}});
            const QJsonArray rows = summary.value("mostPlayedContracts").toArray();
            QVERIFY(rows.size() >= 2);
            // Comparing neighbours is enough to prove the order of the whole list. Counts 2, 1, 1
            // with ranks 3, 1, 2 pass, as ranks matter only between equal counts; ranks 3, 2, 1
            // would fail at the last pair.
            for (qsizetype i = 1; i < rows.size(); ++i) {
                const QJsonObject above = rows.at(i - 1).toObject();
                const QJsonObject row = rows.at(i).toObject();
                const qint64 count = row.value("nbPlayerSameGame").toInteger();
                QVERIFY(above.value("nbPlayerSameGame").toInteger() >= count);
                if (above.value("nbPlayerSameGame").toInteger() == count)
                    QVERIFY(above.value("rank").toInteger() <= row.value("rank").toInteger());
            }
            const qint64 own = summary.value("indexPlayerResult").toInteger();
            // The range is checked before the index is used, as at() must not be called outside
            // the array. A missing index would read as 0, so the game ID below confirms that the
            // row is the asker's.
            QVERIFY(own >= 0 && own < rows.size());
            QCOMPARE(rows.at(own).toObject().value("gameIDstr").toString(),
                     summary.value("gameID").toString());
        }
    }
};

// Runs the slots with an event loop but without a GUI. The moc file is included after it because
// the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestLocalField)
#include "tst_localfield.moc"
