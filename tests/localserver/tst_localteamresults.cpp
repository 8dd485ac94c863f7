#include "LocalServerFixture.h"
#include "TeamPlayersFixture.h"
#include "services/LocalTeamStore.h"

#include <QJsonArray>
#include <QSet>
#include <QSignalSpy>
#include <QtTest>

using namespace qv;
using namespace qv::test;
using qv::local::LocalTeamStore;

// The team results, rankings and join requests of the local server.
class TestLocalTeamResults : public QObject, protected TeamPlayersFixture {
    Q_OBJECT

    std::pair<QJsonObject, qint64> call(LocalClient& c, const QString& endPoint, const QJsonObject& body) {
        // The error is reduced to its code, 0 for success, and a refused call leaves an empty
        // object, so both parts can be read without further checks.
        const auto [answer, error] = m_f->call(c, APIService::team, endPoint, body);
        return {answer.value_or(QJsonObject()), error ? error->code() : 0};
    }
    // The body is taken by value, so the defaults are filled into a copy. The period is
    // overwritten with the current one in every case; a test of another period has to use call()
    // directly.
    QJsonObject ranking(LocalClient& c, QJsonObject body) {
        body.insert("periodID", teams().currentPeriodID());
        // An offset of -1 leaves the choice of page to the server: the one holding the caller's
        // own team, or the top for a player without a team.
        if (!body.contains("offset"))
            body.insert("offset", -1);
        body.insert("nbMaxResult", 10);
        return call(c, "getRanking", body).first;
    }
    // A missing key gives an empty array, so asking for the wrong kind of ranking shows up as no
    // rows.
    static QJsonArray rows(const QJsonObject& page, const char* key) { return page.value(key).toArray(); }

private Q_SLOTS:
    void init() { startTeamPlayers(); }
    void cleanup() { stopTeamPlayers(); }

    void tourAndPeriodResults() {
        const QString team = LocalTeamStore::teamID(3);
        const auto [tour, tourError] =
            call(*m_ann, "getTourResults", {{"teamID", team}, {"tourID", teams().currentTourID()}});
        QCOMPARE(tourError, 0);
        const QJsonArray lines = tour.value("results").toArray();
        QVERIFY(lines.size() >= 5);
        // Members first, each with a player; the team's own line last, without one.
        for (qsizetype i = 0; i + 1 < lines.size(); ++i) {
            const QJsonObject line = lines.at(i).toObject();
            QVERIFY(line.contains("player"));
            QCOMPARE(line.value("nbDeals").toInt(), 20);
            QVERIFY(line.value("player").toObject().contains("group"));
        }
        QVERIFY(!lines.last().toObject().contains("player"));
        QCOMPARE(lines.last().toObject().value("count").toInt(), LocalTeamStore::kTeamsPerDivision);

        const auto [period, periodError] =
            call(*m_ann, "getPeriodResults", {{"teamID", team}, {"periodID", teams().currentPeriodID()}});
        QCOMPARE(periodError, 0);
        QCOMPARE(period.value("results").toArray().size(), lines.size());
        QVERIFY(period.value("results").toArray().first().toObject().contains("nbPlayedTours"));

        // A period the championship never had has no results; a team nobody knows is refused.
        QVERIFY(call(*m_ann, "getPeriodResults", {{"teamID", team}, {"periodID", "199901"}})
                    .first.value("results")
                    .toArray()
                    .isEmpty());
        QCOMPARE(call(*m_ann, "getTourResults", {{"teamID", "T9999"}, {"tourID", 1}}).second, 10208);
        QCOMPARE(call(*m_ann, "getPeriodResults", {{"teamID", "T9999"}, {"periodID", "202401"}}).second,
                 10208);
    }

    // A generated team's recap of the period under way counts, for each member, the tours his
    // tour results show him playing and what he made there; none is credited with a tour to come.
    void currentRecapFollowsTheTours() {
        for (const int number : {2, 3}) {
            const QString team = LocalTeamStore::teamID(number);
            QHash<qint64, std::pair<qint64, qint64>> fromTours;
            for (qint64 tour = 1; tour <= teams().currentTourID(); ++tour)
                for (const QJsonValue& v :
                     call(*m_ann, "getTourResults", {{"teamID", team}, {"tourID", tour}})
                         .first.value("results")
                         .toArray())
                    if (const QJsonObject line = v.toObject();
                        line.contains("player") && line.value("nbPlayedDeals").toInteger() > 0) {
                        auto& [tours, result] =
                            fromTours[line.value("player").toObject().value("playerID").toInteger()];
                        ++tours;
                        result += line.value("result").toInteger();
                    }
            const QJsonArray recap =
                call(*m_ann, "getPeriodResults", {{"teamID", team}, {"periodID", teams().currentPeriodID()}})
                    .first.value("results")
                    .toArray();
            QVERIFY(recap.size() > LocalTeamStore::kStarters);
            for (const QJsonValue& v : recap) {
                const QJsonObject line = v.toObject();
                QVERIFY(line.value("nbPlayedTours").toInteger() <= teams().currentTourID());
                if (!line.contains("player"))
                    continue;
                const qint64 id = line.value("player").toObject().value("playerID").toInteger();
                QCOMPARE(line.value("nbPlayedTours").toInteger(), fromTours.value(id).first);
                QCOMPARE(line.value("result").toInteger(), fromTours.value(id).second);
            }
        }
    }

    // A founded team's tour lists the starters who play it, one in each group, never the
    // substitute; the tours before the team entered the championship, and those to come, list
    // nobody. Its member has a tour to play only once it is in; the summary counts the teams of the
    // championship.
    void foundedTeamPlaysFromItsEntry() {
        // Read before the team is founded, as the baseline for the later counts: six divisions of
        // equal size.
        const qint64 championship = call(*m_ann, "getTeamSummary", {}).first.value("nbTeams").toInteger();
        QCOMPARE(championship, 6 * LocalTeamStore::kTeamsPerDivision);
        QCOMPARE(call(*m_ann, "createTeam", {{"name", "Aces high"}, {"description", ""}}).second, 0);
        // The check above ends the test if founding failed, so the optional holds Ann's new team
        // here.
        const QString team = *teams().teamOf(m_annID);
        // An error gives -1, so a failed call cannot pass for an empty list where 0 is expected.
        const auto tourRows = [&] {
            const auto [answer, error] =
                m_f->call(*m_ann, APIService::result, "getTournamentArchives",
                          QJsonObject{{"categoryID", 12}, {"offset", 0}, {"count", 10}});
            return error ? -1 : answer->value("archives").toArray().size();
        };
        QVERIFY(teams().addMember(team, {{"playerID", 7'990'501}, {"pseudo", "Robot One"}, {"avatar", false}},
                                  false));
        // Two members: out of the championship, nothing to play.
        QCOMPARE(tourRows(), 0);
        QCOMPARE(call(*m_ann, "getTeamSummary", {}).first.value("nbTeams").toInteger(), championship);
        // Adds 7'990'502 and 7'990'503 as starters and 7'990'504 as the substitute. With Ann and
        // Robot One that makes five members, four of them starters, and the team enters the
        // championship in the last division, D06.
        for (qint64 k = 2; k <= 4; ++k)
            QVERIFY(teams().addMember(team,
                                      {{"playerID", 7'990'500 + k},
                                       {"pseudo", QStringLiteral("Robot %1").arg(k)},
                                       {"avatar", false}},
                                      k == 4));
        const QJsonObject summary = call(*m_ann, "getTeamSummary", {}).first;
        QCOMPARE(summary.value("team").toObject().value("division").toString(), QStringLiteral("D06"));
        QCOMPARE(summary.value("nbTeams").toInteger(), championship + 1);
        QCOMPARE(tourRows(), 1);

        const qint64 current = teams().currentTourID();
        const QJsonArray lines = call(*m_ann, "getTourResults", {{"teamID", team}, {"tourID", current}})
                                     .first.value("results")
                                     .toArray();
        // One line for each starter and one for the team; a line for the substitute would make it
        // one too many.
        QCOMPARE(lines.size(), LocalTeamStore::kStarters + 1);
        QSet<QString> groups;
        for (qsizetype i = 0; i + 1 < lines.size(); ++i) {
            const QJsonObject player = lines.at(i).toObject().value("player").toObject();
            QVERIFY(!player.value("substitute").toBool());
            QVERIFY(player.value("playerID").toInteger() != 7'990'504);
            QCOMPARE(lines.at(i).toObject().value("count").toInteger(), LocalTeamStore::kStarters);
            groups.insert(player.value("group").toString());
        }
        // The set drops duplicates, so four different groups from four starters means that no two
        // share one.
        QCOMPARE(groups, (QSet<QString>{"A", "B", "C", "D"}));
        // The team entered during the current tour, so the tours on either side of it must come
        // back empty, not refused.
        for (qint64 tour = 1; tour <= LocalTeamStore::kTours; ++tour)
            if (tour != current)
                QCOMPARE(call(*m_ann, "getTourResults", {{"teamID", team}, {"tourID", tour}})
                             .first.value("results")
                             .toArray(),
                         QJsonArray());
    }

    void teamRankingAroundTheOwnTeam() {
        // Team 25 is ranked 25th of the first division: its page of ten starts at 20.
        QVERIFY(teams().setMembership(m_annID,
                                      LocalTeamStore::Membership{LocalTeamStore::teamID(25), false, false}));
        const QJsonObject page = ranking(*m_ann, {{"division", "D01"}});
        // Offsets count from 0 and ranks from 1: offset 20 with ten rows covers ranks 21 to 30,
        // which includes rank 25.
        QCOMPARE(page.value("offset").toInt(), 20);
        QCOMPARE(page.value("totalSize").toInt(), LocalTeamStore::kTeamsPerDivision);
        const QJsonArray list = rows(page, "teamRanking");
        QCOMPARE(list.size(), 10);
        QCOMPARE(list.at(0).toObject().value("rank").toInt(), 21);
        // The caller's own team is also given apart from the rows, so it can be read without
        // searching the page.
        QCOMPARE(page.value("resultTeam").toObject().value("teamID").toString(), LocalTeamStore::teamID(25));
        bool found = false;
        for (const QJsonValue& row : list)
            found = found || row.toObject().value("teamID").toString() == LocalTeamStore::teamID(25);
        QVERIFY(found);

        // A player without a team starts at the top; an offset asked is kept.
        QCOMPARE(ranking(*m_bob, {{"division", "D02"}}).value("offset").toInt(), 0);
        QCOMPARE(ranking(*m_bob, {{"division", "D02"}, {"offset", 30}}).value("offset").toInt(), 30);
        // A tour ranks by the tour's points, every team once.
        QCOMPARE(
            rows(ranking(*m_bob, {{"division", "D02"}, {"tourID", 3}, {"offset", 0}}), "teamRanking").size(),
            10);
    }

    // Entries level on the ranked figure share the rank after those strictly above them, on every
    // page; two teams just founded stand level at the foot of their division, and the summary says
    // the same rank as the ranking.
    void levelEntriesShareARank_data() {
        QTest::addColumn<QJsonObject>("asked");
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("figure");
        QTest::newRow("teams of a period") << QJsonObject{{"division", "D06"}} << "teamRanking"
                                           << "points";
        QTest::newRow("players of a group")
            << QJsonObject{{"division", "D01"}, {"tourID", 3}, {"group", "A"}} << "playerRanking"
            << "result";
    }
    void levelEntriesShareARank() {
        QFETCH(QJsonObject, asked);
        QFETCH(QString, list);
        QFETCH(QString, figure);
        qint64 next = 7'990'601;
        for (LocalClient* captain : {m_ann.get(), m_bob.get()}) {
            QCOMPARE(call(*captain, "createTeam",
                          {{"name", QStringLiteral("Level %1").arg(next)}, {"description", ""}})
                         .second,
                     0);
            const QString team = *teams().teamOf(captain == m_ann.get() ? m_annID : m_bobID);
            for (int k = 0; k < 3; ++k, ++next)
                QVERIFY(teams().addMember(
                    team,
                    {{"playerID", next}, {"pseudo", QStringLiteral("Robot %1").arg(next)}, {"avatar", false}},
                    false));
        }
        QJsonArray all;
        qint64 total = 1;
        for (qint64 offset = 0; offset < total && offset < 1000; offset += 10) {
            QJsonObject body = asked;
            body.insert("offset", offset);
            const QJsonObject page = ranking(*m_ann, body);
            total = page.value("totalSize").toInteger();
            for (const QJsonValue& row : rows(page, list.toLatin1().constData()))
                all.append(row);
        }
        QCOMPARE(all.size(), total);
        bool level = false;
        for (qsizetype i = 0; i < all.size(); ++i) {
            const qint64 own = all.at(i).toObject().value(figure).toInteger();
            const qint64 above = std::count_if(all.begin(), all.end(), [&](const QJsonValue& other) {
                return other.toObject().value(figure).toInteger() > own;
            });
            QCOMPARE(all.at(i).toObject().value("rank").toInteger(), above + 1);
            level = level || (i > 0 && all.at(i - 1).toObject().value(figure).toInteger() == own);
        }
        QVERIFY(level);
        if (list == QLatin1String("teamRanking"))
            for (LocalClient* captain : {m_ann.get(), m_bob.get()})
                QCOMPARE(call(*captain, "getTeamSummary", {})
                             .first.value("team")
                             .toObject()
                             .value("rank")
                             .toInteger(),
                         all.last().toObject().value("rank").toInteger());
    }

    void groupRankingOfPlayers() {
        QVERIFY(teams().setMembership(m_annID,
                                      LocalTeamStore::Membership{LocalTeamStore::teamID(5), false, false}));
        // Naming a group turns the answer into a ranking of players: the rows come under
        // playerRanking and teamRanking is left out.
        const QJsonObject page = ranking(*m_ann, {{"division", "D01"}, {"tourID", 3}, {"group", "A"}});
        const QJsonArray list = rows(page, "playerRanking");
        QVERIFY(!list.isEmpty());
        QVERIFY(!page.contains("teamRanking"));
        const QJsonObject first = list.first().toObject();
        for (const char* field : {"playerID", "playerPseudo", "teamID", "teamName", "captain", "teamPoints",
                                  "avatarPresent", "result", "rank"})
            QVERIFY2(first.contains(field), field);
        // Ann plays in group A: her page holds her row, and it comes beside the page.
        QCOMPARE(page.value("resultPlayer").toObject().value("playerID").toInteger(), m_annID);
        bool found = false;
        for (const QJsonValue& row : list)
            found = found || row.toObject().value("playerID").toInteger() == m_annID;
        QVERIFY(found);
    }

    // Qt Test runs this before init(), when no server is up yet, so the current period cannot be
    // asked for here. Rows without a period leave that to the test itself.
    void unknownDivisionOrPeriodGivesAnEmptyPage_data() {
        QTest::addColumn<QString>("division");
        QTest::addColumn<QString>("period");
        QTest::newRow("no such division") << "D09" << QString();
        QTest::newRow("no division") << "DNO" << QString();
        QTest::newRow("no such period") << "D01"
                                        << "199901";
    }
    void unknownDivisionOrPeriodGivesAnEmptyPage() {
        QFETCH(QString, division);
        QFETCH(QString, period);
        QJsonObject body{{"division", division}, {"offset", -1}, {"nbMaxResult", 10}};
        body.insert("periodID", period.isEmpty() ? teams().currentPeriodID() : period);
        // Goes past ranking(), which would replace the unknown period with the current one.
        const auto [page, error] = call(*m_ann, "getRanking", body);
        // Unlike an unknown team, which is refused with 10208, an unknown division or period is a
        // successful call with nothing in it.
        QCOMPARE(error, 0);
        QVERIFY(page.value("teamRanking").toArray().isEmpty());
        QCOMPARE(page.value("totalSize").toInt(), 0);
    }

    void joinRequests() {
        const QString team = LocalTeamStore::teamID(12);
        // Bob captains a team of four: Ann's request reaches him.
        QVERIFY(
            teams().setMembership(m_bobID, LocalTeamStore::Membership{team, true, false, std::nullopt, 4}));
        // The spy records only what is emitted after it is built, so it has to exist before the
        // request is sent.
        QSignalSpy told(&m_f->state(), &local::LocalServerState::eventAppended);
        const auto [sent, error] = call(*m_ann, "sendRequestToTeam", {{"teamID", team}});
        QCOMPARE(error, 0);
        const QJsonObject request = sent.value("request").toObject();
        QCOMPARE(request.value("author").toString(), QStringLiteral("PLAYER"));
        QCOMPARE(request.value("teamID").toString(), team);
        QCOMPARE(request.value("playerID").toInteger(), m_annID);
        QVERIFY(told.count() >= 1);

        // The first request is still pending, so repeating it is refused with 10213. The checks
        // that follow each meet a different obstacle: an unknown team, a sender who already has a
        // team, and a team without room.
        QCOMPARE(call(*m_ann, "sendRequestToTeam", {{"teamID", team}}).second, 10213);
        QCOMPARE(call(*m_ann, "sendRequestToTeam", {{"teamID", "T9999"}}).second, 10208);
        // Bob has a team already.
        QCOMPARE(call(*m_bob, "sendRequestToTeam", {{"teamID", LocalTeamStore::teamID(13)}}).second, 10209);
        // Team 14 fields six players: full.
        QCOMPARE(call(*m_ann, "sendRequestToTeam", {{"teamID", LocalTeamStore::teamID(14)}}).second, 10210);
    }
};

// Unlike the guiless variant, this main creates a GUI application object when the test is built
// with Qt's GUI or widgets module.
QTEST_MAIN(TestLocalTeamResults)
#include "tst_localteamresults.moc"
