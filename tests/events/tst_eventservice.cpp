/*
 * Runs EventService::getEventsWithLastTimestamp against a scripted local game server and checks
 * both ends: the request that arrives and the result handed to the callback. The server is started
 * once, while the client is made anew for each test. getEvents() returns at once with an Outcome
 * that the callback fills in later, so a test must wait for its call count before reading the
 * rest.
 */
#include "CallTestFixture.h"
#include "ScriptedAnswerColumn.h"
#include "TestGameServer.h"

#include "events/EventService.h"
#include "platform/Localization.h"
#include "platform/UserDefaults.h"
#include "server/CoreServer.h"

#include <QJsonArray>
#include <QtTest>

using namespace qv;
using qv::test::ScriptedAnswer;
using qv::test::TestGameServer;

namespace {
// An empty list and no list at all are different results, hence the optional. The count reveals a
// callback that never comes or comes twice.
struct Outcome {
    int calls = 0;
    std::optional<QList<QVEventPtr>> events;
    ErrorPtr error;
    bool onMainThread = false;
};
} // namespace

class TestEventService : public QObject {
    Q_OBJECT

    TestGameServer m_server;
    std::unique_ptr<CoreServer> m_client;

    // The callback shares ownership of the outcome, so an answer that arrives after a failed test
    // has returned still writes to live memory. The EventService is a temporary, gone before the
    // answer arrives.
    std::shared_ptr<Outcome> getEvents(double lastTS, qint64 tableID) {
        auto outcome = std::make_shared<Outcome>();
        EventService(*m_client).getEventsWithLastTimestamp(
            lastTS, tableID,
            [outcome](const std::optional<QList<QVEventPtr>>& events, const ErrorPtr& error) {
                ++outcome->calls;
                outcome->events = events;
                outcome->error = error;
                outcome->onMainThread = QThread::currentThread() == QCoreApplication::instance()->thread();
            });
        return outcome;
    }

private Q_SLOTS:
    void initTestCase() {
        UserDefaults::useTemporaryStore();
        Localization::shared().setLanguage(QStringLiteral("en"));
        QVERIFY(m_server.listen());
    }
    void init() {
        m_client = test::makeTestClient(m_server, QStringLiteral("S-1"));
        // Requests of earlier tests are dropped, because request() expects to find exactly one.
        m_server.clearRequests();
    }
    void cleanup() { m_client.reset(); }

    void request() {
        m_server.setAnswer("event", "getEvents",
                           ScriptedAnswer::data(QJsonObject{{"listEvent", QJsonArray{}}}));
        // The timestamp is a double, yet the body must hold it as a plain integer with every
        // digit.
        auto outcome = getEvents(1700000000123.0, -1);
        QTRY_COMPARE(outcome->calls, 1);
        const auto requests = m_server.requestsTo("event", "getEvents");
        QCOMPARE(requests.size(), 1);
        QCOMPARE(requests.first().path, QStringLiteral("/quavindel-server-ws/rest/event/getEvents"));
        QCOMPARE(requests.first().body, QByteArray(R"({"lastTS":1700000000123,"tableID":-1})"));
        QCOMPARE(requests.first().header("sessionID"), QByteArray("S-1"));
    }

    void answers_data() {
        QTest::addColumn<ScriptedAnswer>("answer");
        QTest::addColumn<int>("events"); // -1: no list
        QTest::addColumn<bool>("error");
        QTest::newRow("empty list") << ScriptedAnswer::data(QJsonObject{{"listEvent", QJsonArray{}}}) << 0
                                    << false;
        QTest::newRow("two events") << ScriptedAnswer::data(
                                           QJsonObject{{"listEvent", QJsonArray{QJsonObject{{"timestamp", 5}},
                                                                                QJsonObject{}}}})
                                    << 2 << false;
        QTest::newRow("no key") << ScriptedAnswer::data(QJsonObject{{"other", 1}}) << -1 << false;
        // A list of something other than objects counts as no list, but not as an error.
        QTest::newRow("not objects") << ScriptedAnswer::data(QJsonObject{{"listEvent", QJsonArray{1}}}) << -1
                                     << false;
        QTest::newRow("exception") << ScriptedAnswer::exception("SESSION_INVALID_SESSION_ID", "gone") << -1
                                   << true;
    }
    void answers() {
        QFETCH(ScriptedAnswer, answer);
        QFETCH(int, events);
        QFETCH(bool, error);
        m_server.setAnswer("event", "getEvents", answer);
        auto outcome = getEvents(0, 7);
        QTRY_COMPARE(outcome->calls, 1);
        // Leaves time for a second, unwanted callback to show itself before the count is compared
        // again.
        QTest::qWait(50);
        QCOMPARE(outcome->calls, 1);
        QVERIFY(outcome->onMainThread);
        QCOMPARE(outcome->events ? int(outcome->events->size()) : -1, events);
        QCOMPARE(bool(outcome->error), error);
        if (events == 2)
            QCOMPARE(outcome->events->first()->timestamp(), 5);
        if (error)
            QCOMPARE(outcome->error->code(), 10133);
    }
};

QTEST_GUILESS_MAIN(TestEventService)
#include "tst_eventservice.moc"
