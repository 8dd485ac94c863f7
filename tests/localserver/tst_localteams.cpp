#include "LocalServerFixture.h"
#include "TeamPlayersFixture.h"
#include "services/LocalTeamStore.h"
#include "state/LocalDatabase.h"

#include <QJsonArray>
#include <QtTest>

using namespace qv;
using namespace qv::test;
using qv::local::LocalTeamStore;

// The team calls of the local server: who may play and leave, the team's chat room, and the
// hooks' division and size.
class TestLocalTeams : public QObject, protected TeamPlayersFixture {
    Q_OBJECT

    qint64 refusal(LocalClient& c, const QString& endPoint) {
        // Only the error half of the answer counts here; 0 stands for a call that was accepted.
        const ErrorPtr error = m_f->call(c, APIService::team, endPoint, QJsonObject()).second;
        return error ? error->code() : 0;
    }
    // A call that fails gives an empty object, so a missing key in the result can also mean an
    // error.
    QJsonObject summary(LocalClient& c) {
        const auto [answer, error] = m_f->call(c, APIService::team, "getTeamSummary");
        return answer.value_or(QJsonObject());
    }
    // Reads a single page of at most 50 rooms; a room beyond that would look absent to the
    // callers.
    QStringList rooms(LocalClient& c) {
        const auto [answer, error] = m_f->call(c, APIService::message, "getChatroomsForPlayer",
                                               QJsonObject{{"offset", 0}, {"number", 50}});
        QStringList ids;
        for (const QJsonValue& room : answer.value_or(QJsonObject()).value("chatrooms").toArray())
            ids << room.toObject().value("ID").toString();
        return ids;
    }

private Q_SLOTS:
    void init() { startTeamPlayers(); }
    void cleanup() { stopTeamPlayers(); }

    // The tour archives are the player's own: none before a team, then the tour the summary names.
    void tourArchivesOnlyForRealTeams() {
        // Goes through the result service rather than the team service, so it needs its own call
        // instead of summary().
        const auto archives = [&](LocalClient& c) {
            return m_f
                ->call(c, APIService::result, "getTournamentArchives",
                       QJsonObject{{"categoryID", 12}, {"offset", 0}, {"count", 50}})
                .first.value_or(QJsonObject())
                .value("archives")
                .toArray();
        };
        QVERIFY(archives(*m_ann).isEmpty());
        QVERIFY(teams().setMembership(m_annID,
                                      LocalTeamStore::Membership{LocalTeamStore::teamID(4), false, false}));
        const QJsonArray joined = archives(*m_ann);
        QCOMPARE(joined.size(), 1);
        const QJsonObject tour = summary(*m_ann).value("tour").toObject();
        const QJsonObject open = joined.first().toObject();
        QCOMPARE(open.value("tourID").toInteger(), tour.value("tourID").toInteger());
        QCOMPARE(open.value("teamPeriodID").toString(), teams().currentPeriodID());
        QVERIFY(!open.value("finished").toBool());
        // Ann's joining must not give Bob an archive: he still has no team.
        QVERIFY(archives(*m_bob).isEmpty());
    }

    // A read answers from what the server holds though what it writes on the way (here the check
    // of an older book) cannot be kept, and writes it once there is room; a change is still refused.
    void readsWithAWriteRefused_data() {
        QTest::addColumn<int>("service");
        QTest::addColumn<QString>("endPoint");
        QTest::addColumn<QJsonObject>("body");
        QTest::addColumn<bool>("answered");
        QTest::newRow("summary") << int(APIService::team) << "getTeamSummary" << QJsonObject() << true;
        QTest::newRow("tour archives")
            << int(APIService::result) << "getTournamentArchives"
            << QJsonObject{{"categoryID", 12}, {"offset", 0}, {"count", 50}} << true;
        QTest::newRow("leave") << int(APIService::team) << "leaveTeam" << QJsonObject() << false;
    }
    void readsWithAWriteRefused() {
        QFETCH(int, service);
        QFETCH(QString, endPoint);
        QFETCH(QJsonObject, body);
        QFETCH(bool, answered);
        QTemporaryDir dir;
        const QString path = dir.filePath("state.json");
        QVERIFY(m_f->state().open(path));
        const QString team = LocalTeamStore::teamID(4);
        QVERIFY(teams().setMembership(m_annID, LocalTeamStore::Membership{team, false, false}));
        const auto account = m_f->state().accounts().byPlayerID(m_annID);
        account->book.remove("teamToursChecked");
        QVERIFY(m_f->state().save());
        const auto ask = [&] { return m_f->call(*m_ann, APIService(service), endPoint, body); };
        {
            local::LocalDatabase holder;
            QVERIFY(holder.open(path));
            QVERIFY(holder.exec("BEGIN EXCLUSIVE"));
            const auto [answer, error] = ask();
            QVERIFY(holder.exec("ROLLBACK"));
            QCOMPARE(error ? error->code() : 0, answered ? 0 : 10100);
            if (answered && endPoint == "getTeamSummary")
                QCOMPARE(answer->value("team").toObject().value("ID").toString(), team);
            if (answered && endPoint == "getTournamentArchives")
                QCOMPARE(answer->value("archives").toArray().size(), 1);
        }
        QCOMPARE(teams().teamOf(m_annID).value_or(QString()), team);
        QVERIFY(!m_f->state().accounts().byPlayerID(m_annID)->book.contains("teamToursChecked"));
        if (!answered)
            return;
        QVERIFY(!ask().second);
        QVERIFY(m_f->state().accounts().byPlayerID(m_annID)->book.value("teamToursChecked").toBool());
        QCOMPARE(teams().teamOf(m_annID).value_or(QString()), team);
    }

    void playAndLeaveRights() {
        // Without a team: 10211 for both.
        QCOMPARE(refusal(*m_ann, "playTournament"), 10211);
        QCOMPARE(refusal(*m_ann, "leaveTeam"), 10211);
        const QString team = LocalTeamStore::teamID(3);
        // The two flags after the team ID are captain, then substitute: Ann leads the team and Bob
        // is its substitute.
        QVERIFY(teams().setMembership(m_annID, LocalTeamStore::Membership{team, true, false}));
        QVERIFY(teams().setMembership(m_bobID, LocalTeamStore::Membership{team, false, true}));
        // A substitute does not play; a captain does not leave.
        QCOMPARE(refusal(*m_bob, "playTournament"), 10217);
        QCOMPARE(refusal(*m_ann, "leaveTeam"), 10219);
        // Being captain bars Ann from leaving only, not from playing.
        QCOMPARE(refusal(*m_ann, "playTournament"), 0);
        // A team without a division does not play.
        QVERIFY(teams().setMembership(m_annID,
                                      LocalTeamStore::Membership{team, true, false, QStringLiteral("DNO")}));
        QCOMPARE(refusal(*m_ann, "playTournament"), 10217);
        // While the period changes nothing goes.
        teams().setChangingPeriod(true);
        // Bob is no captain, so only the changing period can refuse him. This has to come before
        // the accepted call below, which takes him out of the team.
        QCOMPARE(refusal(*m_bob, "leaveTeam"), 10217);
        teams().setChangingPeriod(false);
        QCOMPARE(refusal(*m_bob, "leaveTeam"), 0);
        // Leaving takes effect at once: the next summary has no team.
        QVERIFY(!summary(*m_bob).contains("team"));
    }

    // The team's room follows its members, and a message there counts in their summary.
    void teamRoom() {
        const QString team = LocalTeamStore::teamID(9);
        const QString room = LocalTeamStore::chatroomID(team);
        // With no member in the team yet, the post returns false, and it is not counted in the
        // summary read further down.
        QVERIFY(!teams().postTeamMessage(team, QStringLiteral("nobody here")));
        QVERIFY(teams().setMembership(m_annID, LocalTeamStore::Membership{team, false, false}));
        QVERIFY(teams().setMembership(m_bobID, LocalTeamStore::Membership{team, false, false}));
        QVERIFY(rooms(*m_ann).contains(room));
        QCOMPARE(summary(*m_ann).value("chatroomID").toString(), room);
        QCOMPARE(summary(*m_ann).value("nbMessages").toInteger(), 0);
        QVERIFY(teams().postTeamMessage(team, QStringLiteral("Tonight?")));
        QCOMPARE(summary(*m_ann).value("nbMessages").toInteger(), 1);
        // One post raises the count of each member, not just that of the first one who asks.
        QCOMPARE(summary(*m_bob).value("nbMessages").toInteger(), 1);
        // Another team: out of the old room, into the new one.
        QVERIFY(teams().setMembership(m_bobID,
                                      LocalTeamStore::Membership{LocalTeamStore::teamID(10), false, false}));
        QVERIFY(!rooms(*m_bob).contains(room));
        QVERIFY(rooms(*m_bob).contains(LocalTeamStore::chatroomID(LocalTeamStore::teamID(10))));
        // Bob's move must leave Ann's room list alone.
        QVERIFY(rooms(*m_ann).contains(room));
    }

    void hookDivisionAndSize() {
        const QString team = LocalTeamStore::teamID(50);
        // The last two values are the division and the team's size, here no division and two
        // players.
        QVERIFY(teams().setMembership(
            m_annID, LocalTeamStore::Membership{team, false, false, QStringLiteral("DNO"), 2}));
        QJsonObject t = summary(*m_ann).value("team").toObject();
        QCOMPARE(t.value("division").toString(), QStringLiteral("DNO"));
        // Without a division the team has no place in a ranking, which is reported as -1.
        QCOMPARE(t.value("rank").toInteger(), -1);
        QCOMPARE(t.value("players").toArray().size(), 2);
        // Setting the same player's membership again replaces the earlier one: the same team goes
        // from 2 players to 6.
        QVERIFY(teams().setMembership(
            m_annID, LocalTeamStore::Membership{team, false, false, QStringLiteral("D05"), 6}));
        t = summary(*m_ann).value("team").toObject();
        QCOMPARE(t.value("division").toString(), QStringLiteral("D05"));
        QCOMPARE(t.value("players").toArray().size(), 6);
        int starters = 0;
        // A player counts as a starter unless marked as a substitute, so in a team of six those
        // beyond kStarters must carry the mark.
        for (const QJsonValue& p : t.value("players").toArray())
            starters += p.toObject().value("substitute").toBool() ? 0 : 1;
        QCOMPARE(starters, LocalTeamStore::kStarters);
        // Not a division, or a size no team has: refused.
        QVERIFY(!teams().setMembership(
            m_annID, LocalTeamStore::Membership{team, false, false, QStringLiteral("D07")}));
        // The division is left open here, so the size of 7 is the only reason to refuse; 6 was
        // accepted above.
        QVERIFY(
            !teams().setMembership(m_annID, LocalTeamStore::Membership{team, false, false, std::nullopt, 7}));
    }
};

QTEST_MAIN(TestLocalTeams)
#include "tst_localteams.moc"
