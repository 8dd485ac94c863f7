/*
 * Drives the team searches and a captain's changes through the server's team service, mostly as
 * Ann, with Bob as the player she invites or competes with. call() returns the answer and the
 * error together, code() keeps just the error code, and list() keeps just the answer of a team
 * search. Tests found a team through the server or place players directly in the store, then check
 * both the refusal codes and what later searches and summaries show. Every test starts from fresh
 * players, and within a test the order of calls matters, since each step builds on the team or
 * invitation made before.
 */
#include "LocalServerFixture.h"
#include "TeamPlayersFixture.h"
#include "services/LocalTeamStore.h"

#include <QJsonArray>
#include <QSet>
#include <QtTest>

using namespace qv;
using namespace qv::test;
using qv::local::LocalTeamStore;

// The team searches and a captain's own changes on the local server: listing, founding a team,
// finding and inviting players, the description, and the refusals of each.
class TestLocalTeamSearch : public QObject, protected TeamPlayersFixture {
    Q_OBJECT

    std::pair<QJsonObject, ErrorPtr> call(LocalClient& c, const QString& endPoint, const QJsonObject& body) {
        const auto [answer, error] = m_f->call(c, APIService::team, endPoint, body);
        return {answer.value_or(QJsonObject()), error};
    }
    // Returns 0 for an accepted call, which lets the tests compare success and refusal in the same
    // way.
    qint64 code(LocalClient& c, const QString& endPoint, const QJsonObject& body) {
        const ErrorPtr error = call(c, endPoint, body).second;
        return error ? error->code() : 0;
    }
    // Always asks as Ann. An empty search or country sets no limit, and joinable is sent as
    // searchMode.
    QJsonObject list(const QString& search, bool joinable, const QString& country, qint64 offset = 0,
                     qint64 nbMax = 100) {
        return call(*m_ann, "listTeams",
                    {{"search", search},
                     {"offset", offset},
                     {"nbMax", nbMax},
                     {"searchMode", joinable},
                     {"countryCode", country}})
            .first;
    }

private Q_SLOTS:
    void init() { startTeamPlayers(); }
    void cleanup() { stopTeamPlayers(); }

    void listing() {
        const QJsonObject all = list("", false, "");
        // totalSize counts all the matches, while the array holds one page of them, cut at nbMax.
        QCOMPARE(all.value("totalSize").toInt(), teams().teamCount());
        QCOMPARE(all.value("teams").toArray().size(), 100);
        // Paging, name case apart, country.
        const QJsonObject page = list("", false, "", 240, 100);
        QCOMPARE(page.value("offset").toInt(), 240);
        // The last page is short: from offset 240 only the remaining teams come, although 100 were
        // asked for.
        QCOMPARE(page.value("teams").toArray().size(), teams().teamCount() - 240);
        const QJsonArray named = list("TEAM 12", false, "").value("teams").toArray();
        // Without this check an empty answer would pass the loop below without testing anything.
        QVERIFY(!named.isEmpty());
        for (const QJsonValue& t : named)
            QVERIFY(t.toObject().value("name").toString().startsWith("Team 12"));
        const QJsonArray french = list("", false, "FR").value("teams").toArray();
        QVERIFY(!french.isEmpty());
        for (const QJsonValue& t : french)
            QCOMPARE(t.toObject().value("countryCode").toString(), QStringLiteral("FR"));
        // Joining lists only teams with a free place.
        const QJsonObject open = list("", true, "");
        // The total is counted after the filter, so it falls below the full count as soon as one
        // team is full.
        QVERIFY(open.value("totalSize").toInt() < teams().teamCount());
        const QJsonArray joinable = open.value("teams").toArray();
        for (const QJsonValue& t : joinable)
            QVERIFY(t.toObject().value("nbPlayers").toInt() < LocalTeamStore::kMaxPlayers);
    }

    void creation_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("description");
        QTest::addColumn<qint64>("code");
        QTest::newRow("4 after trimming") << "  Aces  "
                                          << "" << qint64(10101);
        // One character above the longest name allowed; the name has no spaces, so trimming cannot
        // shorten it.
        QTest::newRow("33") << QString(33, 'a') << "" << qint64(10101);
        QTest::newRow("taken") << "team 7"
                               << "" << qint64(10212);
        // The name is valid here, so the refusal comes from the description alone; the next row
        // shows that 255 characters pass.
        QTest::newRow("256 description") << "Aces high" << QString(256, 'd') << qint64(10101);
        QTest::newRow("founded") << "  Aces high " << QString(255, 'd') << qint64(0);
    }
    void creation() {
        QFETCH(QString, name);
        QFETCH(QString, description);
        QFETCH(qint64, code);
        // The fetched column hides the method of the same name, hence this->code for the call.
        QCOMPARE(this->code(*m_ann, "createTeam", {{"name", name}, {"description", description}}), code);
        const QJsonObject summary = call(*m_ann, "getTeamSummary", {}).first;
        // A refused founding must leave Ann without a team, not with a half-made one.
        QCOMPARE(summary.contains("team"), code == 0);
        if (code != 0)
            return;
        const QJsonObject team = summary.value("team").toObject();
        // The row sent the name with spaces around it; the stored name is the trimmed one.
        QCOMPARE(team.value("name").toString(), QStringLiteral("Aces high"));
        QCOMPARE(team.value("division").toString(), QStringLiteral("DNO"));
        const QJsonArray players = team.value("players").toArray();
        // The founder is the team's only player, as captain and starter, and the team begins
        // without a division.
        QCOMPARE(players.size(), 1);
        QVERIFY(players.at(0).toObject().value("captain").toBool());
        QVERIFY(!players.at(0).toObject().value("substitute").toBool());
        // A second team for the same founder, or the same name again, is refused.
        QCOMPARE(this->code(*m_ann, "createTeam", {{"name", "Other aces"}, {"description", ""}}), 10209);
        // Bob has no team, so only the name can be refused, and it is compared without regard to
        // case.
        QCOMPARE(this->code(*m_bob, "createTeam", {{"name", "ACES HIGH"}, {"description", ""}}), 10212);
        QCOMPARE(list("aces", false, "").value("teams").toArray().size(), 1);
    }

    void invitationsAndDescription() {
        // The refusals are met in turn: no team gives 10211, then a member who is not captain gets
        // 10216.
        QCOMPARE(code(*m_ann, "sendRequestToPlayer", {{"playerID", m_bobID}}), 10211);
        const QString team = LocalTeamStore::teamID(3);
        // A size of 4 leaves free places, so the invitation below is not refused for a full team.
        QVERIFY(
            teams().setMembership(m_annID, LocalTeamStore::Membership{team, false, false, std::nullopt, 4}));
        QCOMPARE(code(*m_ann, "sendRequestToPlayer", {{"playerID", m_bobID}}), 10216);
        QCOMPARE(code(*m_ann, "updateTeam", {{"description", "ours"}}), 10216);
        QVERIFY(
            teams().setMembership(m_annID, LocalTeamStore::Membership{team, true, false, std::nullopt, 4}));

        const auto [request, error] = call(*m_ann, "sendRequestToPlayer", {{"playerID", m_bobID}});
        QVERIFY(!error);
        QCOMPARE(request.value("request").toObject().value("teamID").toString(), team);
        const auto searched =
            call(*m_ann, "searchPlayer", {{"search", "bob"}, {"friend", false}, {"countryCode", ""}});
        const QJsonArray found = searched.first.value("players").toArray();
        QCOMPARE(found.size(), 1);
        // The search reflects the invitation sent just before, so the two calls cannot change
        // places.
        QVERIFY(found.at(0).toObject().value("requestPending").toBool());
        // One performance per player: the one his profile shows.
        const auto [profile, failed] =
            m_f->call(*m_ann, APIService::player, "getPlayer", QJsonObject{{"playerID", m_bobID}});
        QVERIFY(profile && !failed);
        QCOMPARE(found.at(0).toObject().value("averagePerformance").toDouble(),
                 profile->value("player").toObject().value("averagePerformanceMP").toDouble());
        // Again: 10213, worded by the service.
        const ErrorPtr again = call(*m_ann, "sendRequestToPlayer", {{"playerID", m_bobID}}).second;
        QVERIFY(again);
        QCOMPARE(again->code(), 10213);
        QCOMPARE(again->localizedDescription(), QStringLiteral("This player was invited already."));

        // Updating keeps the same limit of 255 characters as founding does.
        QCOMPARE(code(*m_ann, "updateTeam", {{"description", QString(256, 'x')}}), 10101);
        QCOMPARE(code(*m_ann, "updateTeam", {{"description", "ours"}}), 0);
        // Read back through the summary, to show that the accepted text was stored and not merely
        // acknowledged.
        QCOMPARE(
            call(*m_ann, "getTeamSummary", {}).first.value("team").toObject().value("description").toString(),
            QStringLiteral("ours"));
    }

    // A captain's search offers nobody already in his team, and inviting one of them is refused.
    void membersAreNotOffered() {
        QCOMPARE(code(*m_ann, "createTeam", {{"name", "Aces high"}, {"description", ""}}), 0);
        // The dereference relies on the founding above: QCOMPARE leaves the test if it failed.
        const QString team = *teams().teamOf(m_annID);
        const qint64 robot = 7'990'500;
        // The members arrive in three ways: Ann by founding, the robot by addMember() and Bob by
        // setMembership(). The search has to leave out all of them.
        QVERIFY(teams().addMember(team, {{"playerID", robot}, {"pseudo", "Robot Ten"}, {"avatar", false}},
                                  false));
        QVERIFY(teams().setMembership(m_bobID, LocalTeamStore::Membership{team, false, false}));
        QSet<qint64> offered;
        // toArray() returns an array of its own, which the loop keeps alive after the temporary
        // answer is gone.
        for (const QJsonValue& p :
             call(*m_ann, "searchPlayer", {{"search", ""}, {"friend", false}, {"countryCode", ""}})
                 .first.value("players")
                 .toArray())
            offered.insert(p.toObject().value("playerID").toInteger());
        // An empty search result would make the exclusions below hold for no reason.
        QVERIFY(!offered.isEmpty());
        for (const qint64 member : {m_annID, m_bobID, robot})
            QVERIFY(!offered.contains(member));
        // Ann is left out of this loop because she is the one inviting. The code is the one a
        // player gets for founding a second team.
        for (const qint64 member : {m_bobID, robot})
            QCOMPARE(code(*m_ann, "sendRequestToPlayer", {{"playerID", member}}), 10209);
    }

    void fullTeam() {
        // Team 2 has six players; the captain takes the last one's place.
        QVERIFY(teams().setMembership(m_annID,
                                      LocalTeamStore::Membership{LocalTeamStore::teamID(2), true, false}));
        // Ann is captain and Bob is free, so neither 10216 nor 10209 applies and the lack of a
        // place decides.
        QCOMPARE(code(*m_ann, "sendRequestToPlayer", {{"playerID", m_bobID}}), 10210);
    }
};

// Runs on a QCoreApplication, so these tests need no display.
QTEST_GUILESS_MAIN(TestLocalTeamSearch)
#include "tst_localteamsearch.moc"
