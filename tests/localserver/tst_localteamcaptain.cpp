/*
 * Sends a captain's team changes to the local server as Ann, who captains, and as Bob, a plain
 * member, then checks the error code and what the store holds afterwards. init() rebuilds the same
 * six-member team before each test, so a test can alter it freely. Within a test the order
 * matters: refusals come first and must leave the team as it was, since the accepted change that
 * follows starts from it.
 */
#include "LocalServerFixture.h"
#include "TeamPlayersFixture.h"
#include "services/LocalTeamStore.h"

#include <QJsonArray>
#include <QtTest>

using namespace qv;
using namespace qv::test;
using qv::local::LocalTeamStore;

// A captain's changes to the team on the local server and who may make them.
class TestLocalTeamCaptain : public QObject, protected TeamPlayersFixture {
    Q_OBJECT

    const QString m_team = LocalTeamStore::teamID(3);

    // On an error the object is empty, so its fields can be read without a check but give their
    // defaults; a test that cares about a refusal looks at the second value.
    std::pair<QJsonObject, ErrorPtr> call(LocalClient& c, const QString& endPoint, const QJsonObject& body) {
        const auto [answer, error] = m_f->call(c, APIService::team, endPoint, body);
        return {answer.value_or(QJsonObject()), error};
    }
    // 0 means that the call succeeded.
    qint64 code(LocalClient& c, const QString& endPoint, const QJsonObject& body) {
        const ErrorPtr error = call(c, endPoint, body).second;
        return error ? error->code() : 0;
    }
    QJsonArray players() { return teams().team(m_team)->value("players").toArray(); }
    // Every member with the starters named; the others sit out.
    static QJsonArray composition(const QJsonArray& members, const QList<qint64>& starters) {
        QJsonArray out;
        for (const QJsonValue& p : members) {
            const qint64 id = p.toObject().value("playerID").toInteger();
            out.append(QJsonObject{{"playerID", id}, {"substitute", !starters.contains(id)}});
        }
        return out;
    }
    static QList<qint64> ids(const QJsonArray& members) {
        QList<qint64> out;
        for (const QJsonValue& p : members)
            out << p.toObject().value("playerID").toInteger();
        return out;
    }

private Q_SLOTS:
    void init() {
        startTeamPlayers();
        // A failed check inside a called function returns from that function alone, so init() has
        // to stop here itself before it uses a half-built fixture.
        if (QTest::currentTestFailed())
            return;
        QVERIFY(teams().setMembership(m_annID, LocalTeamStore::Membership{m_team, true, false, "D03", 6}));
        QVERIFY(teams().setMembership(m_bobID, LocalTeamStore::Membership{m_team, false, true}));
        QCOMPARE(players().size(), 6);
    }
    void cleanup() { stopTeamPlayers(); }

    void composition() {
        const QJsonArray members = players();
        // The tests count on the first entries being neither Ann nor Bob: here they complete the
        // four starters.
        const QList<qint64> all = ids(members);
        // Bob and Ann start with two others.
        const QList<qint64> starters{m_annID, m_bobID, all.at(0), all.at(1)};
        QCOMPARE(code(*m_bob, "changeComposition", {{"players", composition(members, starters)}}), 10216);
        QCOMPARE(code(*m_ann, "changeComposition", {{"players", composition(members, starters.mid(0, 3))}}),
                 10215);
        QJsonArray missing = composition(members, starters);
        missing.removeLast();
        QCOMPARE(code(*m_ann, "changeComposition", {{"players", missing}}), 10215);
        // Still six entries and four starters, as entries 0 and 1 both start, but one member is
        // named twice and another not at all. Counting alone would let this through.
        QJsonArray doubled = composition(members, starters);
        doubled.replace(0, doubled.at(1));
        QCOMPARE(code(*m_ann, "changeComposition", {{"players", doubled}}), 10215);
        // A member playing the tour is named and nothing changes.
        teams().setPlaying(m_bobID, true);
        // This refusal is an answer, not an error: result is false and listPseudo says who is in
        // the way. The default of true makes a missing result fail the check.
        const QJsonObject refused =
            call(*m_ann, "changeComposition", {{"players", composition(members, starters)}}).first;
        QCOMPARE(refused.value("result").toBool(true), false);
        QCOMPARE(refused.value("listPseudo").toArray(), QJsonArray{"Bob"});
        teams().setPlaying(m_bobID, false);
        QCOMPARE(code(*m_ann, "changeComposition", {{"players", composition(members, starters)}}), 0);
        for (const QJsonValue& p : players())
            QCOMPARE(p.toObject().value("substitute").toBool(),
                     !starters.contains(p.toObject().value("playerID").toInteger()));
    }

    void exclusionHandOverAndDissolution() {
        const qint64 generated = ids(players()).at(0);
        QCOMPARE(code(*m_bob, "removePlayer", {{"playerID", generated}}), 10216);
        QCOMPARE(code(*m_ann, "removePlayer", {{"playerID", m_annID}}), 10101);
        teams().setPlaying(generated, true);
        QCOMPARE(code(*m_ann, "removePlayer", {{"playerID", generated}}), 10218);
        teams().setPlaying(generated, false);
        QCOMPARE(code(*m_ann, "removePlayer", {{"playerID", generated}}), 0);
        QVERIFY(!ids(players()).contains(generated));
        QCOMPARE(code(*m_ann, "changeCaptain", {{"playerID", generated}}), 10211);
        // Bob captains; Ann no longer may.
        QCOMPARE(code(*m_ann, "changeCaptain", {{"playerID", m_bobID}}), 0);
        // Counted over the whole team, so that a handover which sets Bob's flag but leaves Ann's
        // is caught.
        int captains = 0;
        for (const QJsonValue& p : players())
            captains += p.toObject().value("captain").toBool() ? 1 : 0;
        QCOMPARE(captains, 1);
        // Ann is still a member, so it is the lost captaincy that refuses her.
        QCOMPARE(code(*m_ann, "deleteTeam", {}), 10216);
        QCOMPARE(code(*m_bob, "removePlayer", {{"playerID", m_annID}}), 0);
        QVERIFY(!teams().teamOf(m_annID));
        QCOMPARE(code(*m_bob, "deleteTeam", {}), 0);
        QVERIFY(!teams().teamOf(m_bobID));
        QVERIFY(!teams().team(m_team));
        QVERIFY(!teams().teamIDs().contains(m_team));
    }
};

QTEST_GUILESS_MAIN(TestLocalTeamCaptain)
#include "tst_localteamcaptain.moc"
