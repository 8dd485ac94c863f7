/*
 * Runs the message service's suggested-participants call against a scripted game server and checks
 * both ends: the request that leaves, and a line of text made from what the callback receives. A
 * data row scripts one answer; the call is started, its outcome arrives later, and the shared Seen
 * record keeps the number of callbacks and their text. A second test takes the session away and
 * expects neither a request nor a callback. The bench is reset before every test and row.
 */
#include "CommunityCallsFixture.h"

#include "calls/MessageSessionService.h"

using namespace qv;
using qv::test::CallBench;
using qv::test::completedOnce;
using qv::test::describe;
using qv::test::describeList;
using qv::test::ScriptedAnswer;
using qv::test::Seen;
using qv::test::SeenPtr;

class TestCallsMessagePlayers : public QObject {
    Q_OBJECT

    CallBench m_bench;

private Q_SLOTS:
    void initTestCase() { CallBench::start(); }
    void init() { QVERIFY(m_bench.reset()); }
    void cleanupTestCase() { m_bench.stop(); }

    void suggestedParticipants_data() {
        QTest::addColumn<ScriptedAnswer>("answer");
        QTest::addColumn<QString>("expected");
        const auto data = [](const QJsonValue& v) { return ScriptedAnswer::data(v); };
        // The second record has an id and nothing else, so a missing pseudo must not void the
        // list. With 8 before 3, a sorted result would show.
        const QJsonArray two{QJsonObject{{"playerID", 8}, {"pseudo", "ann"}}, QJsonObject{{"playerID", 3}}};
        QTest::newRow("players in the server's order")
            << data(QJsonObject{{"players", two}}) << "[8,3]; no error";
        QTest::newRow("empty list") << data(QJsonObject{{"players", QJsonArray{}}}) << "[]; no error";
        // One wrong element voids the whole list: the valid first record is not delivered on its
        // own, yet no error is raised.
        QTest::newRow("one element not an object")
            << data(QJsonObject{{"players", QJsonArray{two.first(), 3}}}) << "none; no error";
        QTest::newRow("not a list") << data(QJsonObject{{"players", two.first()}}) << "none; no error";
        QTest::newRow("missing") << data(QJsonObject{}) << "none; no error";
        QTest::newRow("bare true") << data(true) << "none; no error";
        QTest::newRow("exception") << ScriptedAnswer::exception("MESSAGE_UNKNOWN_CHATROOM", "m")
                                   << "none; error ErrorDomainQuavindel 10220";
    }

    // Sent without a body; read as session player records.
    void suggestedParticipants() {
        QFETCH(ScriptedAnswer, answer);
        QFETCH(QString, expected);
        m_bench.server().setAnswer("message", "getSuggestedParticipants", answer);
        auto seen = std::make_shared<Seen>();
        MessageSessionService().getSuggestedParticipants(
            [seen](const std::optional<QList<QVPlayerLightPtr>>& players, const ErrorPtr& e) {
                seen->record(
                    describeList(players,
                                 [](const QVPlayerLightPtr& p) { return QString::number(p->playerID()); }) +
                    "; " + describe(e));
            });
        // The callback must not fire inside the call itself; completedOnce then sees the later
        // delivery through.
        QCOMPARE(seen->calls, 0);
        QVERIFY(completedOnce(seen));
        QCOMPARE(seen->text, expected);
        const auto request = m_bench.onlyRequest();
        QVERIFY(request);
        QCOMPARE(request->service, QStringLiteral("message"));
        QCOMPARE(request->endPoint, QStringLiteral("getSuggestedParticipants"));
        QVERIFY2(request->body.isEmpty(), request->body.constData());
    }

    void withoutSessionNothingHappens() {
        m_bench.client().setSessionID(std::nullopt);
        auto seen = std::make_shared<Seen>();
        MessageSessionService().getSuggestedParticipants(
            [seen](const auto&, const ErrorPtr&) { seen->record({}); });
        // Silence gives no signal to wait for, so a fixed 200 ms lets a stray request or callback
        // show up.
        QTest::qWait(200);
        QCOMPARE(seen->calls, 0);
        QVERIFY(m_bench.server().requests().isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestCallsMessagePlayers)
#include "tst_calls_message_players.moc"
