/*
 * Plays the team championship through the server's endpoints as Ann, who founds a team and accepts
 * the robots that ask to join it. Most tests follow the same path: startRun() opens the data file
 * and signs Ann in, found() creates the team and waits for the robots' requests, and accept()
 * takes in as many as the test needs. Four members are enough to play, a fifth gives a substitute.
 * The answers are then compared with each other and with the game records in the server's state.
 * The data file lasts for one test, which lets a test stop the server and start it again on the
 * same data.
 */
#include "LocalServerFixture.h"
#include "ManualClock.h"
#include "engine/LocalScoring.h"
#include "services/LocalGameRoutes.h"
#include "services/LocalTeamChampionship.h"
#include "services/LocalTeamRobots.h"
#include "services/LocalTeamStore.h"

#include "platform/Config.h"

#include <QJsonArray>
#include <QTemporaryDir>
#include <QtTest>

using namespace qv;
using namespace qv::test;
using qv::local::LocalTeamRobots;
using qv::local::LocalTeamStore;

namespace {

// Folds an error into the object, so that calls can be chained: a refused playTournament reads as
// {"failed": 10217}, and a success is recognised by the absence of "failed". An empty body is sent
// as a null value, not as an empty object.
QJsonObject callData(LocalClient& c, APIService service, const QString& endPoint,
                     const QJsonObject& body = {}) {
    const auto [answer, error] =
        LocalServerFixture::call(c, service, endPoint, body.isEmpty() ? QJsonValue() : QJsonValue(body));
    return error ? QJsonObject{{"failed", error->code()}} : answer.value_or(QJsonObject());
}

// Asked from the server at each call, so a test sees the state after its last change. A refusal
// gives an empty object.
QJsonObject team(LocalClient& c) {
    return callData(c, APIService::team, "getTeamSummary").value("team").toObject();
}

QJsonArray requests(LocalClient& c) {
    return callData(c, APIService::team, "listRequestsForTeam").value("requests").toArray();
}

} // namespace

// A team founded on the local server with its robots plays the championship: it enters the lowest
// division once it has four members, its starters play the tour at the robots' tables, once, and
// its results and rank follow from those games.
class TestLocalTeamPlay : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // Declared before the client, so that the client is destroyed first, the order cleanup() and
    // the restart keep too.
    std::unique_ptr<LocalServerFixture> m_f;
    std::unique_ptr<LocalClient> m_ann;
    qint64 m_annID = 0;

    // May run twice in one test: the second run opens the same file and must lead to the same Ann,
    // whose team the test then reads. The state is opened before the server starts, so the saved
    // data is there for the first request.
    void startRun() {
        m_f = std::make_unique<LocalServerFixture>();
        QVERIFY(m_f->state().open(m_dir.filePath("data.json")));
        QVERIFY(m_f->start());
        m_f->local.teamRobots().setEnabled(true);
        m_annID = m_f->account("Ann", "pw-1")->playerID;
        m_ann = m_f->client();
        QVERIFY(m_f->signIn(*m_ann, "Ann", "pw-1"));
    }
    // The robots' requests accepted, as many as asked.
    void accept(int count) {
        // The list is read once and its IDs are used from this copy. An accepted request leaves
        // the server's list, so reading it again inside the loop would shift the positions and
        // skip requests.
        const QJsonArray asked = requests(*m_ann);
        QVERIFY(asked.size() >= count);
        for (int k = 0; k < count; ++k)
            QVERIFY(!callData(*m_ann, APIService::team, "answerRequest",
                              {{"requestID", asked.at(k).toObject().value("ID")}, {"accept", true}})
                         .contains("failed"));
    }
    // Leaves Ann as captain and sole member, with one request pending from each robot.
    void found() {
        QVERIFY(
            !callData(*m_ann, APIService::team, "createTeam", {{"name", "Night owls"}, {"description", ""}})
                 .contains("failed"));
        // The requests do not come with the answer to createTeam, so the list is asked for again
        // until it is complete, for at most ten seconds.
        QTRY_COMPARE_WITH_TIMEOUT(requests(*m_ann).size(), LocalTeamRobots::pseudos().size(), 10000);
    }

    // The starters' pseudos by group; a group held twice shows as "twice".
    static QMap<QString, QString> startersByGroup(const QJsonObject& team) {
        // QMap keeps its keys sorted, so keys() can be compared directly with A to D, whatever the
        // order of the players.
        QMap<QString, QString> groups;
        for (const QJsonValue& p : team.value("players").toArray()) {
            const QJsonObject o = p.toObject();
            if (o.value("substitute").toBool())
                continue;
            const QString group = o.value("group").toString();
            // Two starters in A would give "twice" under A and leave another group without a key,
            // so the comparison of the keys fails as well.
            groups.insert(group,
                          groups.contains(group) ? QStringLiteral("twice") : o.value("pseudo").toString());
        }
        return groups;
    }

private Q_SLOTS:
    void initTestCase() { UserDefaults::useTemporaryStore(); }
    void init() { QVERIFY(m_dir.isValid()); }
    // The file goes last, once the server that uses it is gone; the next test then starts with no
    // account and no team.
    void cleanup() {
        m_ann.reset();
        m_f.reset();
        QFile::remove(m_dir.filePath("data.json"));
    }

    // Follows the team as it grows: Ann and one robot make two, two more make four, and the last
    // one makes five.
    void robotsFillTheTeamAndItEntersTheDivision() {
        startRun();
        found();
        QStringList pseudos;
        for (const QJsonValue& q : requests(*m_ann))
            pseudos << q.toObject().value("pseudo").toString();
        QCOMPARE(pseudos, LocalTeamRobots::pseudos());
        // Two members: no division, nothing to play.
        accept(1);
        QCOMPARE(team(*m_ann).value("division").toString(), QStringLiteral("DNO"));
        QCOMPARE(callData(*m_ann, APIService::team, "playTournament").value("failed").toInteger(), 10217);
        accept(2);
        const QJsonObject four = team(*m_ann);
        QCOMPARE(four.value("players").toArray().size(), 4);
        QCOMPARE(four.value("division").toString(), local::teamChampionship::kEntryDivision);
        // The founded team comes on top of the division's usual number and takes no other team's
        // place.
        QCOMPARE(four.value("divisionNbTeam").toInteger(), LocalTeamStore::kTeamsPerDivision + 1);
        // Just entered, it has played no tour yet: no points.
        QCOMPARE(four.value("points").toInteger(), 0);
        QCOMPARE(startersByGroup(four).keys(), (QStringList{"A", "B", "C", "D"}));
        // The fifth sits out; the captain swaps it with a starter.
        accept(1);
        QJsonArray players = team(*m_ann).value("players").toArray();
        QCOMPARE(players.size(), 5);
        // The whole team must be named, not just the two who change places. With Robot Ace alone
        // marked as substitute, the member who sat out becomes the fourth starter.
        QJsonArray composition;
        qint64 substitutes = 0;
        // The array is not const, and a plain range loop over it could detach it from its shared
        // data; as_const avoids that copy.
        for (const QJsonValue& p : std::as_const(players)) {
            const QJsonObject o = p.toObject();
            const bool sitsOut = o.value("pseudo").toString() == QStringLiteral("Robot Ace");
            substitutes += o.value("substitute").toBool() ? 1 : 0;
            composition.append(QJsonObject{{"playerID", o.value("playerID")}, {"substitute", sitsOut}});
        }
        // Counted from the server's flags before the change: four start, so one of five sits out.
        QCOMPARE(substitutes, 1);
        QVERIFY(!callData(*m_ann, APIService::team, "changeComposition", {{"players", composition}})
                     .contains("failed"));
        // The groups follow the starters: one in each, the new starter in the one left free.
        const QMap<QString, QString> groups = startersByGroup(team(*m_ann));
        // If the new starter were put in a group already held, the one Robot Ace left would be
        // missing from the keys.
        QCOMPARE(groups.keys(), (QStringList{"A", "B", "C", "D"}));
        QVERIFY(!groups.values().contains(QStringLiteral("Robot Ace")));

        // The team, its robots and the composition are there on the next run.
        m_ann.reset();
        // Both go before the next run opens the file. Left to startRun(), the new fixture would be
        // built while the old one still existed, and the old client would outlive its server.
        m_f.reset();
        startRun();
        const QJsonObject after = team(*m_ann);
        QCOMPARE(after.value("division").toString(), local::teamChampionship::kEntryDivision);
        players = after.value("players").toArray();
        QCOMPARE(players.size(), 5);
        // Compared for each player, so it catches both a lost substitute and a starter wrongly
        // benched.
        for (const QJsonValue& p : std::as_const(players))
            QCOMPARE(p.toObject().value("substitute").toBool(),
                     p.toObject().value("pseudo").toString() == QStringLiteral("Robot Ace"));
        QVERIFY(requests(*m_ann).isEmpty());
    }

    // The periods with rankings end with the current one, the recap's period just before it; a
    // founded team's members are offered only the period their team plays in.
    void periodsAsTheyHappened() {
        // Ann has no team yet, so the first list is the one shown to a player without a team.
        startRun();
        const auto periods = [&] {
            QStringList out;
            for (const QJsonValue& v : callData(*m_ann, APIService::team, "getTeamSummary")
                                           .value("listAvailablePeriodID")
                                           .toArray())
                out << v.toString();
            return out;
        };
        const QString current = m_f->local.teams().currentPeriodID();
        // The ID is a year and a month, so a day is added to make it a date. Going back by a
        // calendar month also handles January: 202401 becomes 2024-01-01, then 2023-12-01, and so
        // 202312.
        const QDate month = QDate::fromString(current + "01", "yyyyMMdd");
        const QStringList listed = periods();
        // Guards the access to the last entry but one below.
        QVERIFY(listed.size() >= 2);
        QCOMPARE(listed.last(), current);
        QCOMPARE(listed.at(listed.size() - 2), month.addMonths(-1).toString("yyyyMM"));

        found();
        // Three robots bring the team to the four members it needs to enter a division.
        accept(3);
        QCOMPARE(periods(), QStringList{current});
    }

    // A robot is credited with the tours it started, whatever its place now: the one the captain
    // brings in has played none of the tours over, the one it replaces keeps them.
    void robotsCreditedWithTheToursTheyStarted() {
        const QDate today = QDateTime::currentDateTimeUtc().date();
        // The clock is set before the server starts, so that the team is founded early in the
        // month. The 2nd and the 20th exist in every month and fall in the same one, so both
        // belong to one period.
        ManualClock clock(QDateTime(QDate(today.year(), today.month(), 2), QTime(12, 0), Qt::UTC));
        startRun();
        found();
        accept(4);
        const QJsonObject before = team(*m_ann);
        const QString teamID = before.value("ID").toString();
        qint64 bench = 0;
        qint64 steppingDown = 0;
        QJsonArray composition;
        // 0 stands for not found yet. The bench is the one substitute among five; the one to step
        // down is the first starter who is not Ann, since she has to stay in the team's play here.
        for (const QJsonValue& p : before.value("players").toArray()) {
            const QJsonObject o = p.toObject();
            const qint64 id = o.value("playerID").toInteger();
            if (o.value("substitute").toBool())
                bench = id;
            else if (id != m_annID && !steppingDown)
                steppingDown = id;
        }
        QVERIFY(bench && steppingDown);
        for (const QJsonValue& p : before.value("players").toArray()) {
            const qint64 id = p.toObject().value("playerID").toInteger();
            // One member out means that the other four start, which brings the bench robot in
            // without naming it.
            composition.append(QJsonObject{{"playerID", id}, {"substitute", id == steppingDown}});
        }

        // Two tours later the captain swaps them.
        clock.set(QDateTime(QDate(today.year(), today.month(), 20), QTime(12, 0), Qt::UTC));
        QVERIFY(!callData(*m_ann, APIService::team, "changeComposition", {{"players", composition}})
                     .contains("failed"));
        const QString periodID = callData(*m_ann, APIService::team, "getTeamSummary")
                                     .value("period")
                                     .toObject()
                                     .value("periodID")
                                     .toString();
        // Results by player, read after the swap. A missing player reads as -1 below, so that
        // being absent from the results is not mistaken for having played no tour.
        QHash<qint64, qint64> toursPlayed;
        for (const QJsonValue& line : callData(*m_ann, APIService::team, "getPeriodResults",
                                               {{"teamID", teamID}, {"periodID", periodID}})
                                          .value("results")
                                          .toArray())
            toursPlayed.insert(line.toObject().value("player").toObject().value("playerID").toInteger(),
                               line.toObject().value("nbPlayedTours").toInteger());
        QCOMPARE(toursPlayed.value(bench, -1), 0);
        // The two tours over by the 20th count for the robot that started them, though it is a
        // substitute by the time the results are read.
        QCOMPARE(toursPlayed.value(steppingDown, -1), 2);
    }

    // A tour's archive is a starter's to play while it runs; once he sits out as a substitute, only
    // the tours he played a deal of are his.
    void substituteHasOnlyToursHePlayed() {
        startRun();
        found();
        accept(4);
        // Sends the request afresh each time, so the same call shows the list before and after Ann
        // sits out.
        const auto archives = [&] {
            return callData(*m_ann, APIService::result, "getTournamentArchives",
                            {{"categoryID", 12}, {"offset", 0}, {"count", 10}});
        };
        // Ann has played no deal: starting in the running tour is enough to have its archive.
        QCOMPARE(archives().value("archives").toArray().size(), 1);
        QJsonArray composition;
        qint64 bench = 0;
        for (const QJsonValue& p : team(*m_ann).value("players").toArray())
            if (p.toObject().value("substitute").toBool())
                bench = p.toObject().value("playerID").toInteger();
        // Without a substitute to step in, benching Ann would leave three starters and the
        // composition would be refused.
        QVERIFY(bench);
        for (const QJsonValue& p : team(*m_ann).value("players").toArray()) {
            const qint64 id = p.toObject().value("playerID").toInteger();
            // The captain may bench herself; she keeps the captaincy, as this call is made in her
            // name.
            composition.append(QJsonObject{{"playerID", id}, {"substitute", id == m_annID}});
        }
        QVERIFY(!callData(*m_ann, APIService::team, "changeComposition", {{"players", composition}})
                     .contains("failed"));
        QCOMPARE(archives().value("archives").toArray().size(), 0);
        // The total has to follow the same rule as the list, or a client would expect an archive
        // it never gets.
        QCOMPARE(archives().value("totalSize").toInteger(), 0);
    }

    // Plays the tour in two steps: one deal, after which the views of it must agree, then the
    // remaining deals, after which the tour is closed to Ann and the ranking can be compared.
    void tourPlayedOnceAndCounted() {
        startRun();
        found();
        accept(3);
        const qint64 tourID = callData(*m_ann, APIService::team, "getTeamSummary")
                                  .value("period")
                                  .toObject()
                                  .value("currentTourID")
                                  .toInteger();
        const QString teamID = team(*m_ann).value("ID").toString();
        // Fetches the tour's results at each call, which lets the wait below see them change. If
        // Ann has no line the object is empty and its numbers read as 0.
        const auto annLine = [&] {
            for (const QJsonValue& line : callData(*m_ann, APIService::team, "getTourResults",
                                                   {{"teamID", teamID}, {"tourID", tourID}})
                                              .value("results")
                                              .toArray())
                if (line.toObject().value("player").toObject().value("playerID").toInteger() == m_annID)
                    return line.toObject();
            return QJsonObject();
        };
        QCOMPARE(annLine().value("nbPlayedDeals").toInteger(), 0);

        const QJsonObject table =
            callData(*m_ann, APIService::team, "playTournament").value("tableTournament").toObject();
        const QString gameID = table.value("gameIDstr").toString();
        QVERIFY(!gameID.isEmpty());
        QVERIFY(m_f->playDeal(*m_ann, gameID));
        // Ann's line holds the IMPs of her deal.
        qint64 score = 0;
        // The expected value comes from the stored game and not from another endpoint. One deal is
        // played so far, so there is a single game of this category to find.
        for (const auto& game : m_f->state().games().gamesOf(m_annID))
            if (game->record.value("categoryID").toInteger() == 12)
                score = game->record.value("score").toInteger();
        // The line may follow the game with a delay, so it is asked for again for up to five
        // seconds. The comparisons after it rely on the deal being counted.
        QTRY_COMPARE_WITH_TIMEOUT(annLine().value("nbPlayedDeals").toInteger(), 1, 5000);
        QCOMPARE(annLine().value("result").toInteger(), local::LocalScoring::imps(score));
        // Her archive of the tour shows the same line at once, not zeros until the tour ends.
        const QJsonObject archive = callData(*m_ann, APIService::result, "getTournamentArchives",
                                             {{"categoryID", 12}, {"offset", 0}, {"count", 10}})
                                        .value("archives")
                                        .toArray()
                                        .first()
                                        .toObject();
        QCOMPARE(archive.value("tourID").toInteger(), tourID);
        QCOMPARE(archive.value("result").toDouble(), double(local::LocalScoring::imps(score)));
        QCOMPARE(archive.value("rank").toInteger(), annLine().value("rank").toInteger());
        QCOMPARE(archive.value("teamPoints").toInteger(), annLine().value("points").toInteger());
        // The tour's deals are scored in IMPs as the team's lines are: its table, its deal results
        // and its tournament's.
        QCOMPARE(table.value("tournament").toObject().value("resultType").toInteger(), 2);
        QString dealID;
        for (const auto& game : m_f->state().games().gamesOf(m_annID))
            if (game->record.value("categoryID").toInteger() == 12)
                dealID = game->record.value("dealIDstr").toString();
        // Asked by deal, unlike the table above: the result type has to be right both in the
        // tournament and in the line for the deal.
        const QJsonObject result =
            callData(*m_ann, APIService::result, "getDealResultSummary",
                     {{"dealID", dealID}, {"categoryID", 12}, {"nbMaxMostPlayedContracts", 5}})
                .value("result")
                .toObject();
        QCOMPARE(result.value("tournament").toObject().value("resultType").toInteger(), 2);
        QCOMPARE(result.value("listResultDeal").toArray().first().toObject().value("resultType").toInteger(),
                 2);

        // Its other deals played, the tour is done: a new start is refused as finished.
        for (qint64 deal = 2; deal <= local::LocalGameRoutes::kDealCount; ++deal) {
            const QString next = callData(*m_ann, APIService::team, "playTournament")
                                     .value("tableTournament")
                                     .toObject()
                                     .value("gameIDstr")
                                     .toString();
            QVERIFY(!next.isEmpty());
            QVERIFY(m_f->playDeal(*m_ann, next));
        }
        // The same call answered with a table until the last deal, so the refusal comes from the
        // finished tour and not from the team.
        QCOMPARE(callData(*m_ann, APIService::team, "playTournament").value("failed").toInteger(), 10137);
        QCOMPARE(annLine().value("nbPlayedDeals").toInteger(), local::LocalGameRoutes::kDealCount);

        // The team's points are its members' tour, and the ranking places it by them.
        const QJsonObject own = team(*m_ann);
        // The division and the period are taken from the server's own answers, so the ranking
        // asked for is the one the team is placed in. Its resultTeam is compared with the team
        // summary, which reports the same points and rank.
        const QJsonObject ranking =
            callData(*m_ann, APIService::team, "getRanking",
                     {{"division", own.value("division")},
                      {"periodID", callData(*m_ann, APIService::team, "getTeamSummary")
                                       .value("period")
                                       .toObject()
                                       .value("periodID")},
                      {"offset", -1},
                      {"nbMaxResult", 50}});
        const QJsonObject row = ranking.value("resultTeam").toObject();
        QCOMPARE(row.value("teamID").toString(), teamID);
        QCOMPARE(row.value("points").toInteger(), own.value("points").toInteger());
        QCOMPARE(row.value("rank").toInteger(), own.value("rank").toInteger());
        // Two missing or zero values would also compare equal above; this shows that the points
        // were really earned.
        QVERIFY(own.value("points").toInteger() > 0);
    }
};

// The class with Q_OBJECT is defined in this source file, so its generated moc code has to be
// included after it.
QTEST_MAIN(TestLocalTeamPlay)
#include "tst_localteamplay.moc"
