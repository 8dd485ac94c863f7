/*
 * Runs a local server inside the test process and checks its JSON answers on day tournaments and
 * on the two series, categories 10 and 29. Before each test function or data row, init() builds a
 * new server with Ann signed in, and cleanup() drops it. Time comes from the store's own clock,
 * which a test moves with setNow() to close a day or change the month. Tests about restarts build
 * two fixtures of their own, one after the other, over a single data file in a temporary
 * directory. Counting callbacks put in the store show how often an answer reads a tournament's
 * standing.
 */
#include "LocalServerFixture.h"
#include "services/LocalDayTournamentRoutes.h"
#include "services/LocalGameRoutes.h"
#include "services/LocalResultRoutes.h"
#include "state/LocalModeStore.h"

#include <QJsonArray>
#include <QTemporaryDir>
#include <QtTest>

using namespace qv;
using namespace qv::test;

// The day tournaments of the local server close at a fixed hour: their end counts down, and the
// next day's tournament opens after it while the closed one goes to the archives. The elite and
// easy series hold what each player played there and nothing more, over a restart too.
class TestLocalDays : public QObject {
    Q_OBJECT

    std::unique_ptr<LocalServerFixture> m_f;
    // Made from the server in m_f and signed in by init(), so it has to go before that server
    // does.
    std::unique_ptr<LocalClient> m_ann;
    // Ann's player ID, for the calls that write games straight into the server, such as
    // playHistory() and playSeries(), without going through her client.
    qint64 m_annID = 0;

    // Looked up afresh on each call because init() builds a new server for each test. The routes
    // object is found by its type among the QObject children of the local server and used without
    // a null test, so a server that is up is a precondition.
    local::LocalModeStore& store() {
        return m_f->local.findChild<local::LocalDayTournamentRoutes*>()->store();
    }
    // The word "result" picks the archives endpoint, and any other word the zones endpoint. A
    // failed call gives an empty object, so the lookups chained on it read defaults and the
    // caller's comparisons fail there.
    QJsonObject call(const QString& service, const QJsonObject& body) {
        auto [answer, error] = m_f->call(
            *m_ann, service == QLatin1String("result") ? APIService::result : APIService::tournament,
            service == QLatin1String("result") ? "getTournamentArchives" : "getTimezoneTournaments", body);
        return error || !answer ? QJsonObject() : *answer;
    }
    // The IMP list's tournament of a zone.
    QJsonObject zone(qint64 zone) {
        // The first index picks the IMP list and the second the zone in it. QJsonArray::at() gives
        // an undefined value when out of bounds, so a short answer ends as an empty object and not
        // as a crash.
        return call(QStringLiteral("tournament"), {})
            .value("tournaments")
            .toArray()
            .at(0)
            .toArray()
            .at(zone)
            .toObject();
    }
    // Ann and Bob signed in on a server that keeps its data in `path`.
    static bool annAndBob(LocalServerFixture& f, const QString& path, std::unique_ptr<LocalClient>& ann,
                          std::unique_ptr<LocalClient>& bob) {
        // The data file is opened before the server starts, so that the server begins with what an
        // earlier one saved. If either step fails, both clients stay as the caller passed them and
        // must not be used.
        if (!f.state().open(path) || !f.start())
            return false;
        f.account("Ann", "pw-ann");
        f.account("Bob", "pw-bob");
        ann = f.client();
        bob = f.client();
        return f.signIn(*ann, "Ann", "pw-ann") && f.signIn(*bob, "Bob", "pw-bob");
    }
    // Asks for one page of up to 50 rows from the start; category 6 is the day tournaments. A test
    // that looks for a tournament here must keep the player's closed days within that page.
    QJsonArray archives() {
        return call(QStringLiteral("result"), {{"categoryID", 6}, {"offset", 0}, {"count", 50}})
            .value("archives")
            .toArray();
    }

private Q_SLOTS:
    // QtTest calls this before each test function and each data row, and skips the test when a
    // check here fails. No data file is opened, so nothing carries over from one test to the next.
    void init() {
        m_f = std::make_unique<LocalServerFixture>();
        QVERIFY(m_f->start());
        m_annID = m_f->account("Ann", "pw")->playerID;
        m_ann = m_f->client();
        QVERIFY(m_f->signIn(*m_ann, "Ann", "pw"));
    }
    // The client is released before the server it talks to.
    void cleanup() {
        m_ann.reset();
        m_f.reset();
    }

    void endCountsDownThenTheNextDayOpens() {
        // Europe closes at its midnight, 23:00 UTC.
        const QDateTime start(QDate(2026, 3, 10), QTime(14, 0), Qt::UTC);
        // Nine hours after the start. It is kept as a full UTC instant because the answers give
        // dates in milliseconds since the epoch.
        const QDateTime close(QDate(2026, 3, 10), QTime(23, 0), Qt::UTC);
        // The clock is set before the history is played, so that the games fall in the day that
        // closes at 23:00 on 10 March, whatever the real date.
        store().setNow(start);
        m_f->local.playHistory(m_annID);
        const QJsonObject first = zone(2);
        QCOMPARE(first.value("tourIDstr").toString(), QStringLiteral("TZ-IMP-2"));
        QCOMPARE(first.value("endDate").toInteger(), close.toMSecsSinceEpoch());
        // The robots' games in the player's seat fill this zone's tournament.
        QCOMPARE(first.value("resultPlayer").toObject().value("nbDealPlayed").toInteger(),
                 local::LocalModeStore::kDealCount);

        // An hour later the same end, an hour nearer.
        store().setNow(start.addSecs(3600));
        // The end is a fixed instant and not a time left: at 15:00 the answer still says 23:00,
        // eight hours off instead of nine.
        QCOMPARE(zone(2).value("endDate").toInteger(), close.toMSecsSinceEpoch());

        // Past it, the next day's tournament, nothing played yet, ends a day later; the closed one is
        // an archive, finished, dated when it closed.
        store().setNow(close.addSecs(60));
        // The clock now reads 23:01. The same place in the list holds another tournament: the
        // day's number is added to the ID, so "TZ-IMP-2" is followed by "TZ-IMP-2-1".
        const QJsonObject next = zone(2);
        QCOMPARE(next.value("tourIDstr").toString(), QStringLiteral("TZ-IMP-2-1"));
        QCOMPARE(next.value("endDate").toInteger(), close.addDays(1).toMSecsSinceEpoch());
        // For a tournament not begun the key is absent altogether, which differs from a result
        // with zero deals played.
        QVERIFY(!next.contains("resultPlayer"));
        // The comparisons in the loop run only for a matching row. Without this flag an archive
        // list lacking the closed tournament would pass unnoticed.
        bool archived = false;
        for (const QJsonValue& row : archives())
            if (row.toObject().value("tournamentID").toString() == QLatin1String("TZ-IMP-2")) {
                archived = true;
                QCOMPARE(row.toObject().value("finished").toBool(), true);
                // The row carries the closing time, 23:00, and not 14:00, when the games were
                // played.
                QCOMPARE(row.toObject().value("date").toInteger(), close.toMSecsSinceEpoch());
                QCOMPARE(row.toObject().value("listPlayedDeals").toArray().size(),
                         local::LocalModeStore::kDealCount);
            }
        QVERIFY(archived);
    }

    // A mode's new-item counter is what the player's own games leave him to play there: nothing for a
    // new player, then each tournament begun and not played to its end.
    void badgesFollowThePlayersGames() {
        // An error gives an empty object. The isEmpty() check below is needed for that reason: the
        // loop over the counters would have nothing to test and would pass.
        const auto badges = [this] {
            auto [answer, error] =
                m_f->call(*m_ann, APIService::tournament, QStringLiteral("getTournamentBadges"), {});
            return error || !answer ? QJsonObject() : answer->value("tournamentBadges").toObject();
        };
        const QJsonObject fresh = badges();
        QVERIFY(!fresh.isEmpty());
        // The default of -1 makes a counter that is not a number fail, where a plain toInteger()
        // would read it as 0. The key is printed to tell which counter was wrong.
        for (auto it = fresh.begin(); it != fresh.end(); ++it)
            QVERIFY2(it.value().toInteger(-1) == 0, qPrintable(it.key()));

        // At 14:00 the zone that closes at 23:00 is still open. Once closed, a tournament begun
        // there would no longer count, as the "badges" row of
        // dayStandingsReadOnlyForTheRowsShown() shows.
        store().setNow(QDateTime(QDate(2026, 3, 10), QTime(14, 0), Qt::UTC));
        m_f->local.playHistory(m_annID);
        const QJsonObject played = badges();
        // Both lists of one zone at their second deal; the next zone's played out counts for nothing.
        QCOMPARE(played.value("timezone").toInteger(-1), 2);
        // Free training: one tournament of each scoring at its first deal.
        QCOMPARE(played.value("training").toInteger(-1), 2);
        // The history leaves nothing begun in these three modes. The default of -1 tells a counter
        // that is zero from one that is missing.
        QCOMPARE(played.value("series").toInteger(-1), 0);
        QCOMPARE(played.value("teams").toInteger(-1), 0);
        QCOMPARE(played.value("privateTournament").toInteger(-1), 0);
    }

    // A played deal's result gives its day tournament's end, before and after the close, so that a
    // closed tournament offers no next deal.
    void dealResultGivesTheDaysEnd() {
        // The games are played at 22:00, an hour before the close. The clock then goes to 23:01,
        // since the deal's ID is taken from the archives, where the tournament is listed once
        // closed.
        const QDateTime close(QDate(2026, 3, 10), QTime(23, 0), Qt::UTC);
        store().setNow(close.addSecs(-3600));
        m_f->local.playHistory(m_annID);
        store().setNow(close.addSecs(60));
        QString dealID;
        for (const QJsonValue& row : archives())
            if (row.toObject().value("tournamentID").toString() == QLatin1String("TZ-IMP-2"))
                dealID = row.toObject().value("listPlayedDeals").toArray().at(0).toString();
        // The ID stays empty when the archive row is missing or holds no deals, so this stops the
        // test before it asks for a deal that does not exist.
        QVERIFY(!dealID.isEmpty());
        // The clock goes back to 22:59 and then on to 23:01. The same deal is asked for on both
        // sides of the close, and both answers must give 23:00 as the end.
        for (const QDateTime& now : {close.addSecs(-60), close.addSecs(60)}) {
            store().setNow(now);
            auto [answer, error] = m_f->call(
                *m_ann, APIService::result, QStringLiteral("getDealResultSummary"),
                QJsonObject{{"dealID", dealID}, {"categoryID", 6}, {"nbMaxMostPlayedContracts", 5}});
            QVERIFY(answer && !error);
            const QJsonObject tournament = answer->value("result").toObject().value("tournament").toObject();
            QCOMPARE(tournament.value("endDate").toInteger(), close.toMSecsSinceEpoch());
        }
    }

    // The tournaments played are those of the month: a player who played them all plays again the
    // next month, and his archives keep the older ones.
    void seriesPlayedCountsThePeriod() {
        // An error gives an empty object, which the -1 defaults below turn into a failed
        // comparison, even where 0 is the expected count.
        const auto summary = [this] {
            auto [answer, error] =
                m_f->call(*m_ann, APIService::result, QStringLiteral("getSerieTopChallengeSummary"),
                          QJsonObject{{"nbArchives", 10}});
            return error || !answer ? QJsonObject() : *answer;
        };
        // The two dates lie in different months, 20 November and 1 December, because the count of
        // tournaments played starts again with the month.
        store().setNow(QDateTime(QDate(2026, 11, 20), QTime(14, 0), Qt::UTC));
        // With a total of 2 for category 10, the two tournaments played next are all there are:
        // the summary reads 2 of 2.
        store().setSeriesTotal(10, 2);
        m_f->local.findChild<local::LocalDayTournamentRoutes*>()->playSeries(m_annID, 10, 2);
        QCOMPARE(summary().value("nbPlayedTournaments").toInteger(-1), 2);
        QCOMPARE(summary().value("nbTotalTournaments").toInteger(-1), 2);
        store().setNow(QDateTime(QDate(2026, 12, 1), QTime(9, 0), Qt::UTC));
        const QJsonObject next = summary();
        // In December the count for the period is back to 0, while the archives still hold the two
        // tournaments of November.
        QCOMPARE(next.value("nbPlayedTournaments").toInteger(-1), 0);
        QCOMPARE(next.value("nbTotalArchives").toInteger(-1), 2);
    }

    // A tournament's standing reads its whole field: a player with a long series history has it
    // read only for the rows an answer shows, and not at all to find the tournament to play or to
    // count those left to play.
    void seriesStandingsReadOnlyForTheRowsShown_data() {
        // The "rows" column is the exact number of standings the call may read. The summary asks
        // for 2 rows and the archive page for 3, starting at the fifth; finding the tournament to
        // play and counting badges must read none.
        QTest::addColumn<QString>("endPoint");
        QTest::addColumn<QJsonObject>("body");
        QTest::addColumn<qint64>("rows");
        QTest::newRow("summary") << "getSerieTopChallengeSummary" << QJsonObject{{"nbArchives", 2}}
                                 << qint64(2);
        QTest::newRow("archives page")
            << "getTournamentArchives" << QJsonObject{{"categoryID", 10}, {"offset", 4}, {"count", 3}}
            << qint64(3);
        QTest::newRow("play") << "playSerieTopChallengeTournament" << QJsonObject() << qint64(0);
        QTest::newRow("badges") << "getTournamentBadges" << QJsonObject() << qint64(0);
    }
    void seriesStandingsReadOnlyForTheRowsShown() {
        QFETCH(QString, endPoint);
        QFETCH(QJsonObject, body);
        QFETCH(qint64, rows);
        constexpr qint64 kTournaments = 12;
        // Eleven tournaments are played to their end and one more is begun with two deals played,
        // which makes the twelve of kTournaments.
        m_f->local.findChild<local::LocalDayTournamentRoutes*>()->playSeries(m_annID, 10, kTournaments - 1,
                                                                             2);
        qint64 reads = 0;
        // The callback counts and then asks for the real standing, so the answers keep their true
        // ranks. It is installed after playSeries(), so that what is read while the games are set
        // up does not count. Standing is filled by position: played, result, rank, players and a
        // last value, here 0.
        store().setSeriesStandings([this, &reads](qint64 playerID, const QString& id, qint64 resultType) {
            ++reads;
            const auto place =
                local::LocalResultRoutes::standing(m_f->state(), playerID, id, resultType, true);
            return local::LocalModeStore::Standing{place.played, place.result, place.rank, place.players, 0};
        });
        // Endpoints belong to a service: those that begin with "play" and the badges go to the
        // tournament service, the summary and the archives to the result service.
        const bool tournamentService =
            endPoint.startsWith(QLatin1String("play")) || endPoint == QLatin1String("getTournamentBadges");
        auto [answer, error] = m_f->call(
            *m_ann, tournamentService ? APIService::tournament : APIService::result, endPoint, body);
        QVERIFY(answer && !error);
        // An exact match and not a limit: reading all twelve standings to sort or count them would
        // fail, and so would skipping the standing of a row that is shown.
        QCOMPARE(reads, rows);
        if (endPoint == QLatin1String("playSerieTopChallengeTournament")) {
            // The one begun goes on at its third deal.
            const QJsonObject tournament =
                answer->value("tableTournament").toObject().value("tournament").toObject();
            QCOMPARE(tournament.value("tourIDstr").toString(), QStringLiteral("S10-%1").arg(kTournaments));
            // The index counts from 1, so two deals played give 3.
            QCOMPARE(tournament.value("currentDealIndex").toInteger(), 3);
            return;
        }
        // One tournament is left to play, the twelfth; the eleven played out add nothing. The
        // count is right although no standing was read for it.
        if (endPoint == QLatin1String("getTournamentBadges")) {
            QCOMPARE(answer->value("tournamentBadges").toObject().value("serieTopChallenge").toInteger(-1),
                     1);
            return;
        }
        // The total covers all twelve tournaments, however few rows are shown. The archive page
        // and the summary give it under different names.
        QCOMPARE(
            answer
                ->value(endPoint == QLatin1String("getTournamentArchives") ? "totalSize" : "nbTotalArchives")
                .toInteger(),
            kTournaments);
        const QJsonArray shown = answer->value("archives").toArray();
        QCOMPARE(shown.size(), rows);
        // Only Ann has been given series games on this server, so she comes first in each
        // tournament shown.
        for (const QJsonValue& row : shown)
            QCOMPARE(row.toObject().value("rank").toInteger(), 1);
    }

    // A data file of the version that kept no series per player holds a player's elite and easy
    // tournaments under the ids the tables gave them: they stay his, listed with the series, and
    // the one he had begun is played out before the series' first.
    void earlierSeriesTournamentsStayThePlayers_data() {
        // Both series go through the same steps and differ in their category, their two endpoints
        // and the name of their badge counter.
        QTest::addColumn<qint64>("category");
        QTest::addColumn<QString>("summary");
        QTest::addColumn<QString>("play");
        QTest::addColumn<QString>("badge");
        QTest::newRow("elite") << qint64(10) << "getSerieTopChallengeSummary"
                               << "playSerieTopChallengeTournament"
                               << "serieTopChallenge";
        QTest::newRow("easy") << qint64(29) << "getSerieEasyChallengeSummary"
                              << "playSerieEasyChallengeTournament"
                              << "serieEasyChallenge";
    }
    void earlierSeriesTournamentsStayThePlayers() {
        QFETCH(qint64, category);
        QFETCH(QString, summary);
        QFETCH(QString, play);
        QFETCH(QString, badge);
        const QDateTime playedAt(QDate(2026, 11, 20), QTime(10, 0), Qt::UTC);
        // The directory and its data file are removed when this object goes at the end of the
        // test, so it must outlive both servers.
        QTemporaryDir dir;
        const QString path = dir.filePath("data.json");
        QString finished;
        QString begun;
        qint64 annID = 0;
        {
            // This block ends the first server before the second opens the same file. The IDs
            // needed afterwards are copied to variables outside it.
            LocalServerFixture first;
            QVERIFY(first.state().open(path));
            QVERIFY(first.start());
            annID = first.account("Ann", "pw-ann")->playerID;
            local::LocalGameRoutes::Start start{};
            // There is no break, so the last start listed for the category is the one used.
            for (const local::LocalGameRoutes::Start& s : local::LocalGameRoutes::starts())
                if (s.category == category)
                    start = s;
            // As that version stored them: under the start's key without an id, in match points.
            local::LocalGameRoutes& games = first.local.gameRoutes();
            // Deals 1 to kDealCount are played here, a whole tournament. The next call plays deal
            // 1 alone, an hour later, so the unfinished tournament is also the more recent one.
            // With no ID passed, each call gets a tournament of its own.
            games.playOut(annID, start, QString(), 1, local::LocalModeStore::kDealCount, playedAt);
            games.playOut(annID, start, QString(), 1, 1, playedAt.addSecs(3600));
            // The IDs are not known beforehand, so the tournaments are told apart by their number
            // of finished games: kDealCount for the one played out, 1 for the one begun. key()
            // looks a hash up by value and gives an empty string if nothing matches, which is
            // checked after the block.
            QHash<QString, qint64> deals;
            for (const auto& game : first.state().games().finishedOf(annID))
                ++deals[game->tournamentID];
            finished = deals.key(local::LocalModeStore::kDealCount);
            begun = deals.key(1);
            // Written out explicitly, and before the block ends, since the second server knows
            // only what is in the file.
            QVERIFY(first.state().save());
        }
        QVERIFY(!finished.isEmpty() && !begun.isEmpty() && finished != begun);
        LocalServerFixture second;
        QVERIFY(second.state().open(path));
        QVERIFY(second.start());
        // It is now 14:00 on the same day. The month has not changed, so the tournament played out
        // at 10:00 still counts in the period.
        second.local.findChild<local::LocalDayTournamentRoutes*>()->store().setNow(
            playedAt.addSecs(4 * 3600));
        auto ann = second.client();
        QVERIFY(second.signIn(*ann, "Ann", "pw-ann"));
        const auto data = [&](APIService service, const QString& endPoint, const QJsonObject& body) {
            auto [answer, error] = LocalServerFixture::call(*ann, service, endPoint, body);
            return error || !answer ? QJsonObject() : *answer;
        };
        const QJsonObject kept = data(APIService::result, summary, {{"nbArchives", 10}});
        // Both earlier tournaments are archived, but only the one played to its end counts as
        // played.
        QCOMPARE(kept.value("nbTotalArchives").toInteger(), 2);
        QCOMPARE(kept.value("nbPlayedTournaments").toInteger(), 1);
        const QJsonArray rows = kept.value("archives").toArray();
        QCOMPARE(rows.size(), 2);
        // The latest comes first: the one begun at 11:00 stands before the one finished at 10:00.
        QCOMPARE(rows.at(0).toObject().value("tournamentID").toString(), begun);
        // The default is the opposite of what is expected, so a row without the field fails and
        // does not pass as unfinished.
        QCOMPARE(rows.at(0).toObject().value("finished").toBool(true), false);
        QCOMPARE(rows.at(0).toObject().value("listPlayedDeals").toArray().size(), 1);
        QCOMPARE(rows.at(1).toObject().value("tournamentID").toString(), finished);
        QCOMPARE(rows.at(1).toObject().value("finished").toBool(), true);
        QCOMPARE(rows.at(1).toObject().value("rank").toInteger(), 1);
        QCOMPARE(data(APIService::tournament, "getTournamentBadges", {})
                     .value("tournamentBadges")
                     .toObject()
                     .value(badge),
                 QJsonValue(1));

        // Its deals left come first, then the series' own.
        for (qint64 index = 2; index <= local::LocalModeStore::kDealCount; ++index) {
            const QJsonObject table =
                data(APIService::tournament, play, {}).value("tableTournament").toObject();
            QCOMPARE(table.value("tournament").toObject().value("tourIDstr").toString(), begun);
            QCOMPARE(table.value("tournament").toObject().value("currentDealIndex").toInteger(), index);
            QVERIFY(second.playDeal(*ann, table.value("gameIDstr").toString()));
        }
        // With the earlier tournament played out, the next request opens the series' own first:
        // "S10-1" for category 10, "S29-1" for category 29.
        QCOMPARE(data(APIService::tournament, play, {})
                     .value("tableTournament")
                     .toObject()
                     .value("tournament")
                     .toObject()
                     .value("tourIDstr")
                     .toString(),
                 QStringLiteral("S%1-1").arg(category));
        // The series' first, just begun, is listed before the earlier one, now played out.
        const QJsonArray after =
            data(APIService::result, summary, {{"nbArchives", 10}}).value("archives").toArray();
        // Two earlier tournaments and the new one. The request just made is enough to list "S10-1"
        // or "S29-1", with no deal of it finished.
        QCOMPARE(after.size(), 3);
        QCOMPARE(after.at(0).toObject().value("tournamentID").toString(),
                 QStringLiteral("S%1-1").arg(category));
        QCOMPARE(after.at(0).toObject().value("finished").toBool(true), false);
        QCOMPARE(after.at(1).toObject().value("tournamentID").toString(), begun);
        QCOMPARE(after.at(1).toObject().value("finished").toBool(), true);
    }

    // A restart with players mid-series: the same sessions go on, one at his deal half played, one
    // after his withdrawal at the next tournament; a withdrawal is made once.
    void seriesGoOnOverARestart() {
        QTemporaryDir dir;
        const QString path = dir.filePath("data.json");
        const QString play = QStringLiteral("playSerieTopChallengeTournament");
        // An error becomes an object with "failed" in it, while a success without a body becomes
        // an empty object. The difference matters for leaveTournament, whose success is checked as
        // an empty object.
        const auto data = [](LocalClient& c, APIService service, const QString& endPoint,
                             const QJsonObject& body) {
            auto [answer, error] = LocalServerFixture::call(c, service, endPoint, body);
            return error ? QJsonObject{{"failed", error->code()}} : answer.value_or(QJsonObject());
        };
        // Asking to play is also how the current table is read: it gives the tournament under way
        // at its next deal, or begins a new one when none is. It can therefore change what the
        // player's archives list.
        const auto table = [&](LocalClient& c) {
            return data(c, APIService::tournament, play, {}).value("tableTournament").toObject();
        };
        // The tournament is fixed to "S10-1", the first of the series, which both players are in
        // before the restart.
        const auto leave = [&](LocalClient& c) {
            return data(c, APIService::tournament, "leaveTournament",
                        {{"tournamentIDstr", "S10-1"}, {"categoryID", 10}});
        };
        QString annSession;
        QString bobSession;
        QString gameID;
        QString bids;
        {
            LocalServerFixture first;
            std::unique_ptr<LocalClient> ann;
            std::unique_ptr<LocalClient> bob;
            QVERIFY(annAndBob(first, path, ann, bob));
            // The session IDs are kept to be handed to new clients after the restart, without
            // signing in again.
            annSession = ann->sessionID();
            bobSession = bob->sessionID();
            // Each plays one deal of "S10-1", which gives that tournament two players.
            QVERIFY(first.playDeal(*ann, table(*ann).value("gameIDstr").toString()));
            QVERIFY(first.playDeal(*bob, table(*bob).value("gameIDstr").toString()));
            // With the first deal played, this table is that of Ann's second deal.
            gameID = table(*ann).value("gameIDstr").toString();
            QVERIFY(!data(*ann, APIService::game, "startGame", {{"gameIDstr", gameID}}).contains("failed"));
            // The deal is started but still in its auction, so the restart will catch it halfway.
            const local::LocalGame* game = first.local.gameRoutes().game(gameID);
            QVERIFY(game && game->phase() == local::LocalGame::Phase::Auction);
            // Ann makes one call of her own, a pass, so that the stored auction includes a bid
            // that came from a client.
            QVERIFY(!data(*ann, APIService::game, "playBid", {{"gameIDstr", gameID}, {"bid", "PA"}})
                         .contains("failed"));
            // The bids so far, to be compared after the restart. The game is looked up again here,
            // after the bid, and the list must not be empty, or the later comparison would prove
            // nothing.
            bids = first.local.gameRoutes().game(gameID)->currentDeal(2, {}).value("bidList").toString();
            QVERIFY(!bids.isEmpty());
            // Bob's second deal is opened before he leaves, so he withdraws with a table under
            // way.
            QVERIFY(!table(*bob).isEmpty());
            QCOMPARE(leave(*bob), QJsonObject());
        }
        LocalServerFixture second;
        QVERIFY(second.state().open(path));
        QVERIFY(second.start());
        // These clients are not signed in; the old session IDs are set on them by hand. The calls
        // below succeed only if the new server still knows those sessions.
        auto ann = LocalServerFixture::clientOf(second.server());
        auto bob = LocalServerFixture::clientOf(second.server());
        ann->server->setSessionID(annSession);
        bob->server->setSessionID(bobSession);
        const auto rows = [&](LocalClient& c) {
            return data(c, APIService::result, "getSerieTopChallengeSummary", {{"nbArchives", 10}})
                .value("archives")
                .toArray();
        };
        // Bob's rows are read before his table is asked for, as that request begins "S10-2" and
        // would add a row. The tournament he left is finished although he played just one deal of
        // it.
        QCOMPARE(rows(*bob).size(), 1);
        QCOMPARE(rows(*bob).at(0).toObject().value("finished").toBool(), true);
        // The withdrawal was kept with the data, so a second one is refused by the new server too.
        QVERIFY(leave(*bob).contains("failed"));
        QCOMPARE(table(*bob).value("tournament").toObject().value("tourIDstr").toString(),
                 QStringLiteral("S10-2"));
        const QJsonArray annRows = rows(*ann);
        QCOMPARE(annRows.size(), 1);
        // Only the finished deal is listed; the one in its auction does not count yet. Bob stays
        // in the field after leaving, hence two players.
        QCOMPARE(annRows.at(0).toObject().value("listPlayedDeals").toArray().size(), 1);
        QCOMPARE(annRows.at(0).toObject().value("nbPlayers").toInteger(), 2);
        // Ann's deal goes on where it was.
        QCOMPARE(table(*ann).value("gameIDstr").toString(), gameID);
        QVERIFY(second.local.gameRoutes().game(gameID));
        // The same game ID could still stand for a deal started afresh, so the bids are compared
        // as well.
        QCOMPARE(second.local.gameRoutes().game(gameID)->currentDeal(2, {}).value("bidList").toString(),
                 bids);
        // Playing the deal out from its stored auction takes Ann's list from one deal to two.
        QVERIFY(second.playDeal(*ann, gameID));
        QCOMPARE(rows(*ann).at(0).toObject().value("listPlayedDeals").toArray().size(), 2);
        // "S10-2" exists because Bob has begun it, but Ann has not, so its result is refused to
        // her.
        QVERIFY(data(*ann, APIService::result, "getResultDealForTournament",
                     {{"categoryID", 10}, {"tournamentIDstr", "S10-2"}})
                    .contains("failed"));
    }

    // A tournament begun and left before its first deal ends is the player's all the same, over a
    // restart of the server and a new sign-in: listed in progress with no deal played, its play
    // going back to the deal under way; the deal finished there then counts.
    void begunBeforeItsFirstDealEnds_data() {
        // The day tournament has no summary endpoint. The lambdas below take that as the sign to
        // read the zone list in its place.
        QTest::addColumn<qint64>("category");
        QTest::addColumn<QString>("play");
        QTest::addColumn<QString>("summary");
        QTest::newRow("elite") << qint64(10) << "playSerieTopChallengeTournament"
                               << "getSerieTopChallengeSummary";
        QTest::newRow("easy") << qint64(29) << "playSerieEasyChallengeTournament"
                              << "getSerieEasyChallengeSummary";
        QTest::newRow("day") << qint64(6) << "playTournamentTimezone" << QString();
    }
    void begunBeforeItsFirstDealEnds() {
        QFETCH(qint64, category);
        QFETCH(QString, play);
        QFETCH(QString, summary);
        // Hides the member of the same name, which talks only to m_ann. This one takes the client,
        // as the test has servers and players of its own.
        const auto call = [](LocalClient& c, APIService service, const QString& endPoint,
                             const QJsonObject& body) {
            auto [answer, error] = LocalServerFixture::call(c, service, endPoint, body);
            return error || !answer ? QJsonObject{{"failed", true}} : *answer;
        };
        // List 0 and zone 0, the same place that figures() reads with its two at(0).
        const QString dayID = local::LocalModeStore::dayTournamentID(0, 0);
        // A day tournament must be named to be played, while a series finds the player's
        // tournament by itself and takes an empty body.
        const auto table = [&](LocalClient& c) {
            return call(c, APIService::tournament, play,
                        category == 6 ? QJsonObject{{"tournamentIDstr", dayID}} : QJsonObject())
                .value("tableTournament")
                .toObject();
        };
        const auto rows = [&](LocalClient& c) {
            return call(c, APIService::result, "getTournamentArchives",
                        {{"categoryID", category}, {"offset", 0}, {"count", 10}})
                .value("archives")
                .toArray();
        };
        // The player's figures on the mode's own screen: the series' summary, the day's zone.
        const auto figures = [&](LocalClient& c) {
            if (!summary.isEmpty())
                return call(c, APIService::result, summary, {{"nbArchives", 10}});
            return call(c, APIService::tournament, "getTimezoneTournaments", {})
                .value("tournaments")
                .toArray()
                .at(0)
                .toArray()
                .at(0)
                .toObject();
        };
        // What a mode's screen reads as "begun, this many deals finished".
        const auto check = [&](LocalClient& c, const QString& id, qint64 finished) {
            const QJsonArray listed = rows(c);
            QCOMPARE(listed.size(), 1);
            const QJsonObject row = listed.at(0).toObject();
            QCOMPARE(row.value("tournamentID").toString(), id);
            QCOMPARE(row.value("finished").toBool(true), false);
            QCOMPARE(row.value("listPlayedDeals").toArray().size(), finished);
            const QJsonObject shown = figures(c);
            if (summary.isEmpty()) {
                QCOMPARE(shown.value("resultPlayer").toObject().value("nbDealPlayed").toInteger(-1),
                         finished);
            } else {
                // A tournament just begun is in the archives but not among those played. The
                // summary's rows must equal the archive page's, field by field.
                QCOMPARE(shown.value("nbPlayedTournaments").toInteger(-1), 0);
                QCOMPARE(shown.value("nbTotalArchives").toInteger(), 1);
                QCOMPARE(shown.value("archives").toArray(), listed);
            }
        };
        QTemporaryDir dir;
        const QString path = dir.filePath("data.json");
        QString id;
        QString gameID;
        {
            LocalServerFixture first;
            std::unique_ptr<LocalClient> ann;
            std::unique_ptr<LocalClient> bob;
            QVERIFY(annAndBob(first, path, ann, bob));
            const QJsonObject begun = table(*ann);
            id = begun.value("tournament").toObject().value("tourIDstr").toString();
            gameID = begun.value("gameIDstr").toString();
            // Both IDs are compared again after the restart, where two empty strings would match.
            QVERIFY(!id.isEmpty() && !gameID.isEmpty());
            // The auction played through, the deal left at its play.
            QVERIFY(!call(*ann, APIService::game, "startGame", {{"gameIDstr", gameID}}).contains("failed"));
            bool opened = false;
            // Ann opens 1N once and passes from then on; an auction passed out by all four would
            // leave no cards to play. If 1N is refused, say because the robots are already higher,
            // she passes instead. The limit of 40 rounds keeps a stuck auction from looping for
            // ever.
            for (int guard = 0; guard < 40; ++guard) {
                const local::LocalGame* game = first.local.gameRoutes().game(gameID);
                QVERIFY(game);
                if (game->phase() != local::LocalGame::Phase::Auction)
                    break;
                // exchange() returns the old value while setting the flag, so 1N is tried in the
                // first round only, whether or not it is accepted.
                const QString bid = std::exchange(opened, true) ? QStringLiteral("PA") : QStringLiteral("1N");
                if (call(*ann, APIService::game, "playBid", {{"gameIDstr", gameID}, {"bid", bid}})
                        .contains("failed"))
                    QVERIFY(!call(*ann, APIService::game, "playBid", {{"gameIDstr", gameID}, {"bid", "PA"}})
                                 .contains("failed"));
            }
            // Also catches a loop that ran through its 40 rounds, as the phase would still be the
            // auction.
            QCOMPARE(first.local.gameRoutes().game(gameID)->phase(), local::LocalGame::Phase::Play);
            check(*ann, id, 0);
            if (summary.isEmpty())
                QCOMPARE(figures(*ann).value("currentDealIndex").toInteger(), 1);
            // Another player has begun nothing.
            QVERIFY(rows(*bob).isEmpty());
        }
        // The first server is gone by now. Unlike seriesGoOnOverARestart(), this test signs in
        // again, so the tournament has to be found by the player and not by the session.
        LocalServerFixture second;
        QVERIFY(second.state().open(path));
        QVERIFY(second.start());
        auto ann = second.client();
        QVERIFY(second.signIn(*ann, "Ann", "pw-ann"));
        check(*ann, id, 0);
        // The same game and not a new one: the deal left in its play phase is handed back.
        QCOMPARE(table(*ann).value("gameIDstr").toString(), gameID);
        QVERIFY(second.playDeal(*ann, gameID));
        // The deal finished after the restart moves the count from 0 to 1, still within one
        // unfinished tournament.
        check(*ann, id, 1);
    }

    // A client that begins and leaves series tournaments over and over leaves the server no more
    // to keep of them than their games: the tournaments stand on, numbered on from the last.
    void seriesLeftOverAndOverKeepOnlyTheirGames() {
        constexpr int kLeft = 12;
        // Keeps an empty success apart from an error, because a leave that works is answered with
        // an empty object.
        const auto data = [this](APIService service, const QString& endPoint, const QJsonObject& body) {
            auto [answer, error] = m_f->call(*m_ann, service, endPoint, body);
            return error ? QJsonObject{{"failed", error->code()}} : answer.value_or(QJsonObject());
        };
        // Reads the progress entries in the state's own record, which no client answer shows.
        // Their number is what must not grow.
        const auto progress = [this] {
            return m_f->state().tournamentBook().value("games").toObject().value("progress").toObject();
        };
        // Compared with later sizes and not taken as zero, so entries that were there at the start
        // do no harm.
        const qsizetype before = progress().size();
        // Each round begins a tournament and leaves it with no deal played. The IDs run from
        // "S10-1" to "S10-12", so one that was left is not handed out again.
        for (int i = 1; i <= kLeft; ++i) {
            const QString id = data(APIService::tournament, "playSerieTopChallengeTournament", {})
                                   .value("tableTournament")
                                   .toObject()
                                   .value("tournament")
                                   .toObject()
                                   .value("tourIDstr")
                                   .toString();
            QCOMPARE(id, QStringLiteral("S10-%1").arg(i));
            QCOMPARE(data(APIService::tournament, "leaveTournament",
                          {{"tournamentIDstr", id}, {"categoryID", 10}}),
                     QJsonObject());
        }
        // Twelve tournaments were begun, and leaving has taken each entry away again.
        QCOMPARE(progress().size(), before);
        const QJsonObject summary =
            data(APIService::result, "getSerieTopChallengeSummary", {{"nbArchives", 1}});
        // All twelve are still archived, though the request asks for a single row.
        QCOMPARE(summary.value("nbTotalArchives").toInteger(), kLeft);
        // Leaving the first again is refused, so the server knows that it was left although no
        // progress entry remains.
        QVERIFY(data(APIService::tournament, "leaveTournament",
                     {{"tournamentIDstr", "S10-1"}, {"categoryID", 10}})
                    .contains("failed"));
        QCOMPARE(data(APIService::tournament, "playSerieTopChallengeTournament", {})
                     .value("tableTournament")
                     .toObject()
                     .value("tournament")
                     .toObject()
                     .value("tourIDstr")
                     .toString(),
                 QStringLiteral("S10-%1").arg(kLeft + 1));
        // The thirteenth is begun and not left, and adds exactly one entry. This shows that the
        // entries counted above do follow the tournaments under way.
        QCOMPARE(progress().size(), before + 1);
    }

    // A day tournament is everyone's: its deals are the same boards for each player who plays them,
    // so that the results of a deal rank games of the same cards.
    void dayDealsAreTheSameBoards_data() {
        // The value is passed as the list of currentDayTournamentID(): 0 for IMPs, 1 for match
        // points.
        QTest::addColumn<qint64>("list");
        QTest::newRow("IMP") << qint64(0);
        QTest::newRow("match points") << qint64(1);
    }
    void dayDealsAreTheSameBoards() {
        QFETCH(qint64, list);
        // Ann's games are there first, so Bob and Cat join a day that already has play in it.
        m_f->local.playHistory(m_annID);
        const QString id = store().currentDayTournamentID(list, 0);
        // Creates the player, signs in, opens the tournament's first table and reads the cards
        // from the server's own game. Each failure on the way gives an empty string.
        const auto boardOf = [&](const QString& pseudo) {
            m_f->account(pseudo, "pw");
            auto c = m_f->client();
            if (!m_f->signIn(*c, pseudo, "pw"))
                return QString();
            auto [answer, error] = m_f->call(*c, APIService::tournament, "playTournamentTimezone",
                                             QJsonObject{{"tournamentIDstr", id}});
            const QString gameID =
                error || !answer ? QString()
                                 : answer->value("tableTournament").toObject().value("gameIDstr").toString();
            const local::LocalGame* game = m_f->local.gameRoutes().game(gameID);
            return game ? game->board().distribution() : QString();
        };
        const QString bobs = boardOf(QStringLiteral("Bob"));
        // Needed before the comparison: if both players failed to get a table, two empty strings
        // would pass as the same board.
        QVERIFY(!bobs.isEmpty());
        QCOMPARE(boardOf(QStringLiteral("Cat")), bobs);
    }

    // The day archives hold every closed day the player played: a standing, which reads its
    // tournament's whole field, is read only for the rows an answer shows, and not to count the
    // running ones left to play.
    void dayStandingsReadOnlyForTheRowsShown_data() {
        // There are ten archive rows, four closed days and then six old ones. Offset 3 with three
        // rows therefore starts on the last closed day, "TZ-IMP-2", and runs on into the old ones.
        // "first" is the ID expected at the top of the page.
        QTest::addColumn<QString>("endPoint");
        QTest::addColumn<qint64>("offset");
        QTest::addColumn<qint64>("rows");
        QTest::addColumn<QString>("first");
        QTest::newRow("first page") << "getTournamentArchives" << qint64(0) << qint64(3) << "TZ-MP-1";
        QTest::newRow("closed then old") << "getTournamentArchives" << qint64(3) << qint64(3) << "TZ-IMP-2";
        QTest::newRow("badges") << "getTournamentBadges" << qint64(0) << qint64(0) << QString();
    }
    void dayStandingsReadOnlyForTheRowsShown() {
        QFETCH(QString, endPoint);
        QFETCH(qint64, offset);
        QFETCH(qint64, rows);
        QFETCH(QString, first);
        constexpr qint64 kOld = 6;
        const QDateTime start(QDate(2026, 3, 10), QTime(14, 0), Qt::UTC);
        store().setNow(start);
        // Sets up six older archives besides the tournaments Ann plays, so that a page can span
        // both kinds.
        store().setOldDayArchives(kOld, true);
        m_f->local.playHistory(m_annID);
        // A day on, the four played are closed and the new ones not begun.
        store().setNow(start.addDays(1));
        qint64 reads = 0;
        // Installed after the history is played, so that only the reads of the one call below are
        // counted. It passes on the real standing, which the rank checks need.
        store().setStandings([this, &reads](qint64 playerID, const QString& id, qint64 resultType) {
            ++reads;
            const auto place = local::LocalResultRoutes::standing(m_f->state(), playerID, id, resultType);
            return local::LocalModeStore::Standing{place.played, place.result, place.rank, place.players, 0};
        });
        const bool archives = endPoint == QLatin1String("getTournamentArchives");
        auto [answer, error] = m_f->call(
            *m_ann, archives ? APIService::result : APIService::tournament, endPoint,
            archives ? QJsonObject{{"categoryID", 6}, {"offset", offset}, {"count", rows}} : QJsonObject());
        QVERIFY(answer && !error);
        // Three for each archive page, wherever it starts, and none for the badges.
        QCOMPARE(reads, rows);
        if (!archives) {
            // The four begun or played are closed and the new day's are not begun, so nothing is
            // left to play.
            QCOMPARE(answer->value("tournamentBadges").toObject().value("timezone").toInteger(-1), 0);
            return;
        }
        // Four closed days and six old ones make 10, although the page shows three.
        QCOMPARE(answer->value("totalSize").toInteger(), 4 + kOld);
        const QJsonArray shown = answer->value("archives").toArray();
        QCOMPARE(shown.size(), rows);
        QCOMPARE(shown.first().toObject().value("tournamentID").toString(), first);
        // The same checks hold for closed and old rows alike: each is finished, has deals to show,
        // and ranks the player between 1 and the size of its field.
        for (const QJsonValue& row : shown) {
            QVERIFY(row.toObject().value("finished").toBool());
            const qint64 rank = row.toObject().value("rank").toInteger();
            QVERIFY(rank >= 1 && rank <= row.toObject().value("nbPlayers").toInteger());
            QVERIFY(!row.toObject().value("listPlayedDeals").toArray().isEmpty());
        }
    }

    // The two series also differ in scoring: their rows carry result type 2 for the elite one in
    // IMPs and 1 for the easy one in match points.
    void seriesFollowEachPlayersGames_data() {
        QTest::addColumn<qint64>("category");
        QTest::addColumn<QString>("summary");
        QTest::addColumn<QString>("play");
        QTest::addColumn<qint64>("resultType");
        QTest::addColumn<QString>("badge");
        QTest::newRow("elite in IMPs")
            << qint64(10) << "getSerieTopChallengeSummary"
            << "playSerieTopChallengeTournament" << qint64(2) << "serieTopChallenge";
        QTest::newRow("easy in match points")
            << qint64(29) << "getSerieEasyChallengeSummary"
            << "playSerieEasyChallengeTournament" << qint64(1) << "serieEasyChallenge";
    }
    // Follows one series for two players: an empty start, one deal by Ann, one by Bob in the same
    // tournament, then a restart. Ann's summary is compared as a whole at the end.
    void seriesFollowEachPlayersGames() {
        QFETCH(qint64, category);
        QFETCH(QString, summary);
        QFETCH(QString, play);
        QFETCH(qint64, resultType);
        QFETCH(QString, badge);
        const auto call = [](LocalClient& c, APIService service, const QString& endPoint,
                             const QJsonObject& body) {
            auto [answer, error] = LocalServerFixture::call(c, service, endPoint, body);
            return error || !answer ? QJsonObject{{"failed", true}} : *answer;
        };
        const auto summaryOf = [&](LocalClient& c) {
            return call(c, APIService::result, summary, {{"nbArchives", 10}});
        };
        // Plays one deal and returns the ID of its tournament, or an empty string if the deal
        // could not be played. Called again, it goes on in the same tournament until its deals are
        // done.
        const auto playOne = [&](LocalServerFixture& f, LocalClient& c) {
            const QJsonObject table =
                call(c, APIService::tournament, play, {}).value("tableTournament").toObject();
            const QString id = table.value("tournament").toObject().value("tourIDstr").toString();
            return f.playDeal(c, table.value("gameIDstr").toString()) ? id : QString();
        };
        // The whole answer a player without games must get. It is compared as one object, so an
        // added or missing key fails too.
        const QJsonObject empty{{"nbPlayedTournaments", 0},
                                {"nbTotalTournaments", 12},
                                {"nbTotalArchives", 0},
                                {"archives", QJsonArray()}};
        QTemporaryDir dir;
        const QString path = dir.filePath("data.json");
        QJsonObject kept;
        {
            LocalServerFixture first;
            std::unique_ptr<LocalClient> ann;
            std::unique_ptr<LocalClient> bob;
            QVERIFY(annAndBob(first, path, ann, bob));
            QCOMPARE(summaryOf(*ann), empty);

            // One deal begins the tournament without finishing it: it is archived, but the count
            // of those played stays 0.
            const QString id = playOne(first, *ann);
            QCOMPARE(id, QStringLiteral("S%1-1").arg(category));
            kept = summaryOf(*ann);
            QCOMPARE(kept.value("nbPlayedTournaments").toInteger(), 0);
            QCOMPARE(kept.value("nbTotalArchives").toInteger(), 1);
            const QJsonObject row = kept.value("archives").toArray().at(0).toObject();
            QCOMPARE(row.value("tournamentID").toString(), id);
            QCOMPARE(row.value("finished").toBool(true), false);
            // Ann is alone in the field so far, so she is first of one.
            QCOMPARE(row.value("rank").toInteger(), 1);
            QCOMPARE(row.value("nbPlayers").toInteger(), 1);
            QCOMPARE(row.value("resultType").toInteger(), resultType);
            // The mode's archives and its badge count the same tournament.
            QCOMPARE(call(*ann, APIService::result, "getTournamentArchives",
                          {{"categoryID", category}, {"offset", 0}, {"count", 10}})
                         .value("archives")
                         .toArray(),
                     kept.value("archives").toArray());
            QCOMPARE(call(*ann, APIService::tournament, "getTournamentBadges", {})
                         .value("tournamentBadges")
                         .toObject()
                         .value(badge)
                         .toInteger(),
                     1);
            // The row opens: the tournament's result holds the deal played.
            const QJsonObject result = call(*ann, APIService::result, "getResultDealForTournament",
                                            {{"categoryID", category}, {"tournamentIDstr", id}})
                                           .value("resultDealTournament")
                                           .toObject();
            const QJsonObject tournament = result.value("tournament").toObject();
            QCOMPARE(tournament.value("tourIDstr").toString(), id);
            QCOMPARE(tournament.value("resultPlayer").toObject().value("nbDealPlayed").toInteger(), 1);
            // The archive row and the opened tournament must give the same result for the same
            // games.
            QCOMPARE(tournament.value("resultPlayer").toObject().value("result").toDouble(),
                     row.value("result").toDouble());
            // The list has an entry for each deal of the tournament, though just one has been
            // played.
            QCOMPARE(result.value("listResultDeal").toArray().size(), local::LocalModeStore::kDealCount);

            // Another player finds nothing of it, and what he plays is his own.
            QCOMPARE(summaryOf(*bob), empty);
            QVERIFY(call(*bob, APIService::result, "getResultDealForTournament",
                         {{"categoryID", category}, {"tournamentIDstr", id}})
                        .contains("failed"));
            // Bob gets the same ID as Ann: each player goes through the series from its first
            // tournament, and those who reach the same one share its field.
            QCOMPARE(playOne(first, *bob), id);
            const QJsonObject bobs = summaryOf(*bob);
            QCOMPARE(bobs.value("nbTotalArchives").toInteger(), 1);
            QCOMPARE(bobs.value("archives").toArray().at(0).toObject().value("nbPlayers").toInteger(), 2);
            // Only the tournament both played changes Ann's: its field.
            kept = summaryOf(*ann);
            // Read again after Bob's deal, because this later state is what the restart must bring
            // back. The field went from one player to two, while Ann's number of tournaments
            // stayed at one.
            QCOMPARE(kept.value("archives").toArray().at(0).toObject().value("nbPlayers").toInteger(), 2);
            QCOMPARE(kept.value("nbTotalArchives").toInteger(), 1);
        }

        LocalServerFixture second;
        QVERIFY(second.state().open(path));
        QVERIFY(second.start());
        auto ann = second.client();
        QVERIFY(second.signIn(*ann, "Ann", "pw-ann"));
        // Equal in each key, with the rank and result of the row, so the standing survives in full
        // and not just the list of tournaments.
        QCOMPARE(summaryOf(*ann), kept);
        // The next play goes on with the same tournament.
        QCOMPARE(playOne(second, *ann), QStringLiteral("S%1-1").arg(category));
        // One deal from before the restart and one after it, both in the first tournament.
        QCOMPARE(summaryOf(*ann)
                     .value("archives")
                     .toArray()
                     .at(0)
                     .toObject()
                     .value("listPlayedDeals")
                     .toArray()
                     .size(),
                 2);
    }
};

// Runs the tests with a QCoreApplication, so no display is needed. The .moc include that follows
// is required because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_GUILESS_MAIN(TestLocalDays)
#include "tst_localdays.moc"
