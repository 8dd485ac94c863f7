/*
 * Runs EventService calls against a scripted server and checks both directions: the request body
 * that leaves, and what the completion handler receives for a given answer. A table row holds the
 * call itself as a value; run() starts it with a Seen record, which the handlers from messages()
 * and flag() fill with a text. The tests wait for exactly one completion before they look at the
 * request or the text. The server starts once for the class, while the client is made anew for
 * each test row.
 */
#include "CallTestFixture.h"
#include "ScriptedAnswerColumn.h"

#include "events/EventService.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QtTest>

using namespace qv;
using qv::test::completedOnce;
using qv::test::RecordedRequest;
using qv::test::ScriptedAnswer;
using qv::test::Seen;
using qv::test::SeenPtr;
using qv::test::TestGameServer;

namespace {

// Flattens a page into one comparable text, such as "[a,b] 100 250". An absent list reads "none"
// and an empty one "[]", so the two cannot be confused, and a message without an id shows as "-".
// The record is captured by copy because the handler runs after this function has returned.
EventService::MessagesHandler messages(const SeenPtr& seen) {
    return [seen](const std::optional<QList<QVMessagePtr>>& list, qint64 offset, qint64 total,
                  const ErrorPtr& e) {
        QString text = QStringLiteral("none");
        if (list) {
            QStringList ids;
            for (const QVMessagePtr& m : *list)
                ids.append(m->IDStr().value_or("-"));
            text = QLatin1Char('[') + ids.join(QLatin1Char(',')) + QLatin1Char(']');
        }
        // arg() applies to the literal alone, before the join, so a percent sign in an id cannot
        // be taken for a place marker.
        seen->record(text + QStringLiteral(" %1 %2").arg(offset).arg(total), e);
    };
}

EventService::BoolHandler flag(const SeenPtr& seen) {
    return [seen](bool r, const ErrorPtr& e) { seen->record(r ? "true" : "false", e); };
}

using EventCall = qv::test::ServiceCallTest<EventService>::Call;

// The page the message manager asks for: the service's own messages.
const EventCall kServiceMessages = [](EventService& s, const SeenPtr& v) {
    s.getMessagesWithMask(EventService::kServiceMessageTypeMask, EventService::kServiceSenderID, 0, 100,
                          messages(v));
};
// The ids are out of order on purpose of the check: a call that sorted them would send another
// body.
const EventCall kMarkThree = [](EventService& s, const SeenPtr& v) {
    s.setMessageReadWithIDS({"m3", "m1", "m2"}, flag(v));
};

} // namespace

// Lets a call be a data table column. The macro has to stand at global scope, after the unnamed
// namespace closes and before the first addColumn with this type.
Q_DECLARE_METATYPE(EventCall)

class TestCallsEvent : public qv::test::ServiceCallTest<EventService> {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QVERIFY(startServer()); }

    void init() { newClient(QStringLiteral("SESSION-event")); }

    void cleanup() { m_client.reset(); }

    void requestShapes_data() {
        QTest::addColumn<EventCall>("call");
        QTest::addColumn<QString>("endPoint");
        QTest::addColumn<QByteArray>("body");
        // QJsonObject keeps its keys sorted, so the expected bytes list them alphabetically
        // whatever order the service inserts them in.
        QTest::newRow("service messages")
            << kServiceMessages << "getMessages"
            << QByteArray(R"({"nbMax":100,"offset":0,"sender":-1,"typeMask":2})");
        // 9007199254740993 is 2^53 + 1, the first whole number a double cannot hold; a sender
        // passed through a double would arrive as 9007199254740992.
        QTest::newRow("another page, 64-bit sender")
            << EventCall([](EventService& s, const SeenPtr& v) {
                   s.getMessagesWithMask(6, 9007199254740993, 200, 50, messages(v));
               })
            << "getMessages"
            << QByteArray(R"({"nbMax":50,"offset":200,"sender":9007199254740993,"typeMask":6})");
        QTest::newRow("three ids in order")
            << kMarkThree << "setMessageRead" << QByteArray(R"({"listID":["m3","m1","m2"]})");
        // An empty list is still sent, as an empty array, rather than skipped.
        QTest::newRow("no id") << EventCall([](EventService& s, const SeenPtr& v) {
            s.setMessageReadWithIDS({}, flag(v));
        }) << "setMessageRead" << QByteArray(R"({"listID":[]})");
    }
    void requestShapes() {
        QFETCH(EventCall, call);
        QFETCH(QString, endPoint);
        QFETCH(QByteArray, body);
        m_server.setAnswer("event", endPoint, ScriptedAnswer::data(QJsonObject()));
        const SeenPtr seen = run(call);
        QVERIFY(completedOnce(seen));
        const QList<RecordedRequest> requests = m_server.requestsTo("event", endPoint);
        QCOMPARE(requests.size(), 1);
        QCOMPARE(requests.first().body, body);
    }

    void answerShapes_data() {
        QTest::addColumn<EventCall>("call");
        QTest::addColumn<QString>("endPoint");
        QTest::addColumn<ScriptedAnswer>("answer");
        QTest::addColumn<QString>("expected");
        // Gives the nested braces in the rows a QJsonObject to build.
        const auto data = [](const QJsonObject& o) { return ScriptedAnswer::data(o); };
        const QJsonObject a{{"ID", "a"}};
        const QJsonObject b{{"ID", "b"}};
        const ScriptedAnswer expired = ScriptedAnswer::exception("SESSION_INVALID_SESSION_ID", "expired");

        QTest::newRow("page") << kServiceMessages << "getMessages"
                              << data({{"listMessages", QJsonArray{a, b}},
                                       {"offset", 100},
                                       {"totalSize", 250}})
                              << "[a,b] 100 250, no error";
        QTest::newRow("page without counts")
            << kServiceMessages << "getMessages" << data({{"listMessages", QJsonArray{a}}})
            << "[a] 0 0, no error";
        QTest::newRow("empty page") << kServiceMessages << "getMessages"
                                    << data({{"listMessages", QJsonArray()}}) << "[] 0 0, no error";
        QTest::newRow("no list: absent, not empty")
            << kServiceMessages << "getMessages" << data({{"offset", 5}, {"totalSize", 7}})
            << "none 5 7, no error";
        // Values of the wrong type count as missing: a string is no list, and 2.5 is no whole
        // number, so the total is 0.
        QTest::newRow("list of another type")
            << kServiceMessages << "getMessages" << data({{"listMessages", "a"}, {"totalSize", 2.5}})
            << "none 0 0, no error";
        // One element that is not an object discards the whole list; the valid message a is not
        // delivered alone.
        QTest::newRow("list with a stray element")
            << kServiceMessages << "getMessages" << data({{"listMessages", QJsonArray{a, 1}}})
            << "none 0 0, no error";
        QTest::newRow("messages: exception")
            << kServiceMessages << "getMessages" << expired << "none 0 0, error ErrorDomainQuavindel 10133";

        QTest::newRow("read: bare true")
            << kMarkThree << "setMessageRead" << ScriptedAnswer::data(true) << "true, no error";
        QTest::newRow("read: result false")
            << kMarkThree << "setMessageRead" << data({{"result", false}}) << "false, no error";
        // Without a "result" field the answer is false and there is still no error, so false alone
        // does not tell a failed call.
        QTest::newRow("read: no result")
            << kMarkThree << "setMessageRead" << data({{"status", true}}) << "false, no error";
        QTest::newRow("read: exception")
            << kMarkThree << "setMessageRead" << expired << "false, error ErrorDomainQuavindel 10133";
    }
    void answerShapes() {
        QFETCH(EventCall, call);
        QFETCH(QString, endPoint);
        QFETCH(ScriptedAnswer, answer);
        QFETCH(QString, expected);
        m_server.setAnswer("event", endPoint, answer);
        const SeenPtr seen = run(call);
        QVERIFY(completedOnce(seen));
        QCOMPARE(seen->text, expected);
    }

    void noSessionNoRequestNoCompletion() {
        m_client->setSessionID(std::nullopt);
        // The fallback would answer any request with true, so a call that did go out would
        // complete and show up in the counts below.
        m_server.setFallbackHandler([](const RecordedRequest&) { return ScriptedAnswer::data(true); });
        const SeenPtr page = run(kServiceMessages);
        const SeenPtr read = run(kMarkThree);
        QTest::qWait(100);
        QCOMPARE(page->calls, 0);
        QCOMPARE(read->calls, 0);
        QVERIFY(m_server.requests().isEmpty());
        // The server is shared by the whole class, so the fallback must not stay behind for other
        // tests.
        m_server.setFallbackHandler(nullptr);
    }
};

QTEST_GUILESS_MAIN(TestCallsEvent)
#include "tst_calls_event.moc"
