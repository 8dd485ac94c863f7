/*
 * Follows invitations and requests to join between a captain, Ann, and two players, Bob and Cat,
 * from sending to the answer, the cancellation or the end another acceptance brings. init() gives
 * each test a new server with three signed-in players and Ann's team of five. The tests put teams
 * and requests in place directly through the store and the routes object, then act through the
 * endpoints, where the rights are checked. Lists, counts and events are read as each player sees
 * them.
 */
#include "LocalServerFixture.h"
#include "services/LocalTeamRequestRoutes.h"
#include "services/LocalTeamStore.h"

#include <QJsonArray>
#include <QtTest>

using namespace qv;
using namespace qv::test;
using qv::local::LocalTeamStore;

// Invitations and requests to join on the local server: who lists, answers and cancels them.
class TestLocalTeamRequests : public QObject {
    Q_OBJECT

    std::unique_ptr<LocalServerFixture> m_f;
    // Declared after the fixture, so the clients are destroyed before the server, the order
    // cleanup() follows too.
    std::unique_ptr<LocalClient> m_ann;
    std::unique_ptr<LocalClient> m_bob;
    std::unique_ptr<LocalClient> m_cat;
    qint64 m_annID = 0;
    qint64 m_bobID = 0;
    qint64 m_catID = 0;
    const QString m_team = LocalTeamStore::teamID(3);

    LocalTeamStore& teams() { return m_f->local.teams(); }
    // Called directly, it places an invitation or a request without a client, even for a team that
    // none of the three players belongs to. Both calls return the new request's ID, or an empty
    // string when there is none.
    local::LocalTeamRequestRoutes& requests() { return m_f->local.teamRequests(); }
    std::pair<QJsonObject, ErrorPtr> call(LocalClient& c, const QString& endPoint, const QJsonObject& body) {
        const auto [answer, error] = m_f->call(c, APIService::team, endPoint, body);
        return {answer.value_or(QJsonObject()), error};
    }
    // Gives 0 for success, so one comparison covers both the accepted calls and the refused ones.
    qint64 code(LocalClient& c, const QString& endPoint, const QJsonObject& body) {
        const ErrorPtr error = call(c, endPoint, body).second;
        return error ? error->code() : 0;
    }
    // A refused call also gives an empty array; where the refusal is the point, the tests compare
    // the code instead.
    QJsonArray listed(LocalClient& c, const char* endPoint) {
        return call(c, QString::fromLatin1(endPoint), {}).first.value("requests").toArray();
    }
    // Counts from the session's first event, so the number only makes sense against one taken
    // earlier. An event counts if its first field has the value TEAM.
    qint64 teamEvents(LocalClient& c) {
        qint64 n = 0;
        for (const QJsonValue& e : m_f->state().eventsAfter(c.sessionID(), 0))
            n += e.toObject().value("fields").toArray().at(0).toObject().value("value").toString() == "TEAM";
        return n;
    }
    int received(LocalClient& c) { return call(c, "getTeamSummary", {}).first.value("nbRequests").toInt(); }

private Q_SLOTS:
    void init() {
        m_f = std::make_unique<LocalServerFixture>();
        QVERIFY(m_f->start());
        m_annID = m_f->account("Ann", "pw-1")->playerID;
        m_bobID = m_f->account("Bob", "pw-2")->playerID;
        m_catID = m_f->account("Cat", "pw-3")->playerID;
        m_ann = m_f->client();
        m_bob = m_f->client();
        m_cat = m_f->client();
        QVERIFY(m_f->signIn(*m_ann, "Ann", "pw-1"));
        QVERIFY(m_f->signIn(*m_bob, "Bob", "pw-2"));
        QVERIFY(m_f->signIn(*m_cat, "Cat", "pw-3"));
        // Ann captains a team of five.
        QVERIFY(teams().setMembership(m_annID, LocalTeamStore::Membership{m_team, true, false, "D03", 5}));
    }
    void cleanup() {
        m_ann.reset();
        m_bob.reset();
        m_cat.reset();
        m_f.reset();
    }

    void eachSideListsAndCounts() {
        // One request in each direction, both about Bob: team 9 invites him, and he asks to join
        // Ann's team.
        const QString invitation = requests().invite(LocalTeamStore::teamID(9), m_bobID);
        const QString asked = requests().askToJoin(m_team, m_bobID);
        QVERIFY(!invitation.isEmpty() && !asked.isEmpty());
        // Ann is already a member, so there is nobody to invite and no ID comes back.
        QVERIFY(requests().invite(m_team, m_annID).isEmpty());
        const QJsonArray bobs = listed(*m_bob, "listRequestsForPlayer");
        QCOMPARE(bobs.size(), 2);
        // The author tells the two directions apart in a single list: the invitation came from a
        // team, the other from Bob himself.
        QCOMPARE(bobs.at(0).toObject().value("author").toString(), QStringLiteral("TEAM"));
        QCOMPARE(bobs.at(1).toObject().value("author").toString(), QStringLiteral("PLAYER"));
        QVERIFY(!bobs.at(0).toObject().value("captainPseudo").toString().isEmpty());
        // Only what a side received is counted.
        QCOMPARE(received(*m_bob), 1);
        QCOMPARE(received(*m_ann), 1);
        const QJsonArray anns = listed(*m_ann, "listRequestsForTeam");
        // The invitation of team 9 must not show up here, nor the failed one to Ann.
        QCOMPARE(anns.size(), 1);
        QCOMPARE(anns.at(0).toObject().value("pseudo").toString(), QStringLiteral("Bob"));
        // Not a captain, no team.
        QVERIFY(teams().setMembership(m_catID, LocalTeamStore::Membership{m_team, false, true}));
        // Two different refusals: Cat is in the team but does not captain it, while Bob has no
        // team to list for.
        QCOMPARE(code(*m_cat, "listRequestsForTeam", {}), 10216);
        QCOMPARE(code(*m_bob, "listRequestsForTeam", {}), 10211);
    }

    void onlyTheRightSideAnswersOrCancels() {
        // Both stay pending through the refusals below. That the right sides then succeed with the
        // same IDs shows that no refused call answered or cancelled anything.
        const QString invitation = requests().invite(m_team, m_bobID);
        const QString asked = requests().askToJoin(m_team, m_catID);
        // The sender may not answer, the receiver may not cancel, a stranger may do neither.
        QCOMPARE(code(*m_ann, "answerRequest", {{"requestID", invitation}, {"accept", true}}), 10214);
        QCOMPARE(code(*m_cat, "answerRequest", {{"requestID", invitation}, {"accept", true}}), 10214);
        QCOMPARE(code(*m_bob, "cancelRequest", {{"requestID", invitation}}), 10214);
        QCOMPARE(code(*m_cat, "answerRequest", {{"requestID", asked}, {"accept", true}}), 10214);
        QCOMPARE(code(*m_ann, "cancelRequest", {{"requestID", asked}}), 10214);
        // An ID that does not exist gets the same code as a request the player has no right to.
        QCOMPARE(code(*m_ann, "answerRequest", {{"requestID", "nothing"}, {"accept", false}}), 10214);
        // The right sides.
        QCOMPARE(code(*m_ann, "answerRequest", {{"requestID", asked}, {"accept", false}}), 0);
        QCOMPARE(code(*m_ann, "cancelRequest", {{"requestID", invitation}}), 0);
        QVERIFY(listed(*m_ann, "listRequestsForTeam").isEmpty());
        QVERIFY(listed(*m_bob, "listRequestsForPlayer").isEmpty());
        QCOMPARE(received(*m_bob), 0);
        // Declined, so Cat joined nothing.
        QVERIFY(!teams().teamOf(m_catID));
    }

    void sentRequestsAreAnsweredByTheirIDs() {
        // Sent through the endpoints this time: the ID in the answer has to be the one listed to
        // the other side, and has to work for cancelling and answering.
        const QString invitation = call(*m_ann, "sendRequestToPlayer", {{"playerID", m_bobID}})
                                       .first.value("request")
                                       .toObject()
                                       .value("ID")
                                       .toString();
        const QString asked = call(*m_cat, "sendRequestToTeam", {{"teamID", m_team}})
                                  .first.value("request")
                                  .toObject()
                                  .value("ID")
                                  .toString();
        QCOMPARE(listed(*m_bob, "listRequestsForPlayer").at(0).toObject().value("ID").toString(), invitation);
        // The captain's list holds what the team sent as well as what it received: the invitation
        // to Bob and Cat's request.
        QCOMPARE(listed(*m_ann, "listRequestsForTeam").size(), 2);
        QCOMPARE(code(*m_ann, "cancelRequest", {{"requestID", invitation}}), 0);
        QCOMPARE(code(*m_ann, "answerRequest", {{"requestID", asked}, {"accept", false}}), 0);
        QVERIFY(listed(*m_ann, "listRequestsForTeam").isEmpty());
        // The cancelled invitation does not stand in the way of a new one to the same player.
        QCOMPARE(code(*m_ann, "sendRequestToPlayer", {{"playerID", m_bobID}}), 0);
    }

    void acceptingJoinsAndDropsTheOthers() {
        // Without a size set by hand, so that the joining player adds to the team.
        QVERIFY(teams().setMembership(m_annID, LocalTeamStore::Membership{m_team, true}));
        const qsizetype before = teams().team(m_team)->value("players").toArray().size();
        const QString invitation = requests().invite(m_team, m_bobID);
        // Two more requests that his acceptance must end, one from each direction.
        requests().invite(LocalTeamStore::teamID(9), m_bobID);
        requests().askToJoin(LocalTeamStore::teamID(11), m_bobID);
        // Taken just before the acceptance, so that earlier events do not count as news of the new
        // member.
        const qint64 annTeamEvents = teamEvents(*m_ann);
        QCOMPARE(code(*m_bob, "answerRequest", {{"requestID", invitation}, {"accept", true}}), 0);
        QCOMPARE(teams().teamOf(m_bobID), m_team);
        // The captain's open pages hear of the new member; cat, in no team, hears nothing.
        QVERIFY(teamEvents(*m_ann) > annTeamEvents);
        QCOMPARE(teamEvents(*m_cat), 0);
        // The acceptance ended the other two as well, though nobody answered them.
        QVERIFY(listed(*m_bob, "listRequestsForPlayer").isEmpty());
        // The comparison after this one needs a free place to have existed; a team already full
        // could not have grown by one.
        QVERIFY(before < LocalTeamStore::kMaxPlayers);
        QCOMPARE(teams().team(m_team)->value("players").toArray().size(), before + 1);
        // A full team takes nobody more; a player in a team joins no other.
        QVERIFY(teams().setMembership(m_annID, LocalTeamStore::Membership{m_team, true, false, "D03", 6}));
        const QString asked = requests().askToJoin(m_team, m_catID);
        QCOMPARE(code(*m_ann, "answerRequest", {{"requestID", asked}, {"accept", true}}), 10210);
        QVERIFY(!teams().teamOf(m_catID));
        // Cat is invited while still without a team and put in team 11 afterwards. The invitation
        // is hers to answer, but accepting it is refused because she has a team by then.
        const QString other = requests().invite(LocalTeamStore::teamID(9), m_catID);
        QVERIFY(teams().setMembership(m_catID, LocalTeamStore::Membership{LocalTeamStore::teamID(11)}));
        QCOMPARE(code(*m_cat, "answerRequest", {{"requestID", other}, {"accept", true}}), 10209);
    }

    // Every captain's count stays true: a request to his team that another team's acceptance ended
    // leaves it, and a captain's count goes with the captaincy.
    void countsStayTrueForEveryCaptain() {
        // Cat captains a second team, so that one player's requests can wait with two captains at
        // once.
        const QString other = LocalTeamStore::teamID(8);
        QVERIFY(teams().setMembership(m_catID, LocalTeamStore::Membership{other, true, false, "D03", 5}));
        // Bob asks through the endpoint. A refusal gives an empty object, which is what the
        // isEmpty() checks look for.
        const auto ask = [&](const QString& team) {
            return call(*m_bob, "sendRequestToTeam", {{"teamID", team}}).first.value("request").toObject();
        };
        const QString toAnn = ask(m_team).value("ID").toString();
        QVERIFY(!ask(other).isEmpty());
        QCOMPARE(received(*m_ann), 1);
        QCOMPARE(received(*m_cat), 1);
        QCOMPARE(code(*m_ann, "answerRequest", {{"requestID", toAnn}, {"accept", true}}), 0);
        // Cat did nothing here: her count drops from 1 to 0 because Bob has joined Ann's team.
        QCOMPARE(received(*m_cat), 0);
        QVERIFY(listed(*m_cat, "listRequestsForTeam").isEmpty());

        const QString lone = LocalTeamStore::teamID(9);
        // Bob has to be without a team to ask again, so his membership is removed. Cat and Ann
        // then share a team that Cat captains, with Ann as a plain member.
        QVERIFY(teams().setMembership(m_bobID, std::nullopt));
        QVERIFY(teams().setMembership(m_catID, LocalTeamStore::Membership{lone, true, false, "D03", 5}));
        QVERIFY(teams().setMembership(m_annID, LocalTeamStore::Membership{lone, false, false}));
        QVERIFY(!ask(lone).isEmpty());
        QCOMPARE(received(*m_cat), 1);
        // Ann belongs to the team that was asked, yet the request counts for its captain alone.
        QCOMPARE(received(*m_ann), 0);
        QCOMPARE(code(*m_cat, "changeCaptain", {{"playerID", m_annID}}), 0);
        // The request itself has not changed; the count moves from Cat to Ann with the captaincy.
        QCOMPARE(received(*m_ann), 1);
        QCOMPARE(received(*m_cat), 0);
    }
};

QTEST_GUILESS_MAIN(TestLocalTeamRequests)
#include "tst_localteamrequests.moc"
