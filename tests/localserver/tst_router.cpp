/*
 * Sends hand-built requests through the local server's router and checks who answers them. A
 * request built from service, end point, session ID and JSON body goes to the assembled server or
 * to a bare Router made inside one test, and the answer is judged by its HTTP status and by the
 * exception type found in its body. The assembled server is shared by the whole class, so the
 * setup must open the sessions and add the probe route before the table rows run. A counter raised
 * by the probe handler shows whether a request got past the checks.
 */
#include "LocalServer.h"
#include "TestGameServer.h"
#include "core/Router.h"

#include <QJsonDocument>
#include <QtTest>

using namespace qv::test;

namespace {

// These are labels for the table rows, not real session IDs of the server. The one exception is
// the bare router below, whose own session check compares against the text of kLive directly.
const char* kNoSession = "";
const char* kLive = "live";
const char* kStale = "stale";

// Builds the request in memory, with no network involved. The sessionid header is left out
// entirely when the ID is empty, so the router sees a request without the header and not one with
// a blank value.
RecordedRequest request(const QString& service, const QString& endPoint, const QByteArray& sessionID,
                        const QJsonObject& body) {
    RecordedRequest r;
    r.method = QStringLiteral("POST");
    r.service = service;
    r.endPoint = endPoint;
    r.path = QStringLiteral("/quavindel-server-ws/rest/%1/%2").arg(service, endPoint);
    if (!sessionID.isEmpty())
        r.headers.insert("sessionid", sessionID);
    r.body = QJsonDocument(body).toJson(QJsonDocument::Compact);
    return r;
}

// Returns an empty string when the body is no JSON object or holds no exception, because each
// missing step in Qt's JSON chain yields an empty default. Callers rely on this: an empty result
// stands for an answer that was not refused.
QString exceptionType(const ScriptedAnswer& answer) {
    return QJsonDocument::fromJson(answer.body)
        .object()
        .value(QLatin1String("exception"))
        .toObject()
        .value(QLatin1String("type"))
        .toString();
}

} // namespace

// The router checks the declared guard and parameters before a handler runs, and holds one
// handler per end point.
class TestRouter : public QObject {
    Q_OBJECT

    LocalServer m_local;
    QString m_live;
    QString m_stale;
    // Runs on across table rows, so a test must compare it with a value taken just before its own
    // request.
    int m_handled = 0;

private Q_SLOTS:
    // Both sessions belong to the same player, and the second is ended at once. Its ID was
    // therefore once valid, which makes the stale rows differ from rows that send no session at
    // all.
    void initTestCase() {
        m_local.state().accounts().createOrReset(QStringLiteral("alice"), QStringLiteral("secret12"));
        const qint64 id = m_local.state().accounts().find(QStringLiteral("alice"))->playerID;
        m_live = m_local.state().openSession(id);
        m_stale = m_local.state().openSession(id);
        m_local.state().endSession(m_stale);
        // The probe route declares two required parameters and one optional, the trailing true
        // marking flag as optional. Its handler does nothing but count and answer, so a refusal in
        // the rows must come from the router's checks.
        QVERIFY(m_local.server().router().add({QStringLiteral("probe"),
                                               QStringLiteral("check"),
                                               Router::Guard::session,
                                               {{QStringLiteral("name"), Router::Param::Type::string},
                                                {QStringLiteral("count"), Router::Param::Type::integer},
                                                {QStringLiteral("flag"), Router::Param::Type::boolean, true}},
                                               [this](const RecordedRequest&) {
                                                   ++m_handled;
                                                   return ScriptedAnswer::data(true);
                                               }}));
    }

    void guardsAndParameters_data() {
        QTest::addColumn<QString>("endPoint");
        QTest::addColumn<QString>("session");
        QTest::addColumn<QJsonObject>("body");
        QTest::addColumn<QString>("refusal"); // exception type; "404" for no route; empty: handled
        const QJsonObject good{{"name", "x"}, {"count", 3}};
        QTest::newRow("accepted") << "check" << kLive << good << "";
        QTest::newRow("optional given")
            << "check" << kLive << QJsonObject{{"name", "x"}, {"count", 3}, {"flag", true}} << "";
        QTest::newRow("no session") << "check" << kNoSession << good << "SESSION_INVALID_SESSION_ID";
        QTest::newRow("stale session") << "check" << kStale << good << "SESSION_INVALID_SESSION_ID";
        QTest::newRow("missing parameter")
            << "check" << kLive << QJsonObject{{"name", "x"}} << "COMMON_PARAMETER_NOT_VALID";
        // The text "3" is not converted to the number 3; the JSON type itself has to match.
        QTest::newRow("mistyped parameter")
            << "check" << kLive << QJsonObject{{"name", "x"}, {"count", "3"}} << "COMMON_PARAMETER_NOT_VALID";
        QTest::newRow("fractional integer")
            << "check" << kLive << QJsonObject{{"name", "x"}, {"count", 2.5}} << "COMMON_PARAMETER_NOT_VALID";
        // Being optional lets flag be absent, but once present it must still be a boolean.
        QTest::newRow("mistyped optional")
            << "check" << kLive << QJsonObject{{"name", "x"}, {"count", 3}, {"flag", "yes"}}
            << "COMMON_PARAMETER_NOT_VALID";
        // This request fails both checks. Expecting the session refusal pins the order: the guard
        // is tested before the parameters.
        QTest::newRow("session before parameters")
            << "check" << kNoSession << QJsonObject() << "SESSION_INVALID_SESSION_ID";
        // Session and body are both good here, so the 404 can come from nothing but the missing
        // route.
        QTest::newRow("unknown end point") << "nothing" << kLive << good << "404";
    }
    void guardsAndParameters() {
        QFETCH(QString, endPoint);
        QFETCH(QString, session);
        QFETCH(QJsonObject, body);
        QFETCH(QString, refusal);
        // Swaps the row's label for the ID opened in initTestCase. Any other label gives an empty
        // array, and request() then sends no header.
        const QByteArray id = session == QLatin1String(kLive)    ? m_live.toUtf8()
                              : session == QLatin1String(kStale) ? m_stale.toUtf8()
                                                                 : QByteArray();
        const int handledBefore = m_handled;
        const ScriptedAnswer answer =
            m_local.server().scriptedAnswer(request(QStringLiteral("probe"), endPoint, id, body));
        if (refusal == QLatin1String("404")) {
            QCOMPARE(answer.status, 404);
        } else {
            // Refusals by guard or parameters still travel with status 200 and are told apart by
            // the exception in the body. For an accepted row both sides of the second comparison
            // are empty.
            QCOMPARE(answer.status, 200);
            QCOMPARE(exceptionType(answer), refusal);
        }
        // A refused request never reaches the handler.
        QCOMPARE(m_handled - handledBefore, refusal.isEmpty() ? 1 : 0);
    }

    // A second handler for an end point is refused, whatever was installed first; the assembled
    // server has none.
    void oneHandlerPerEndPoint() {
        QVERIFY(m_local.server().router().conflicts().isEmpty());
        Router router;
        // A scripted answer occupies the end point just as a route does, so the add() for s/e that
        // follows must fail.
        router.script(QStringLiteral("s"), QStringLiteral("e"),
                      [](const RecordedRequest&) { return ScriptedAnswer(); });
        QVERIFY(!router.add({QStringLiteral("s"), QStringLiteral("e"), Router::Guard::none, {}, {}}));
        QVERIFY(router.add({QStringLiteral("s"), QStringLiteral("f"), Router::Guard::none, {}, {}}));
        QVERIFY(!router.add({QStringLiteral("s"), QStringLiteral("f"), Router::Guard::none, {}, {}}));
        // Each refused add() leaves one "service/endPoint" entry, in the order of refusal. The
        // first add() for s/f succeeded and left none; the entry comes from the second.
        QCOMPARE(router.conflicts(), QStringList({QStringLiteral("s/e"), QStringLiteral("s/f")}));
    }

    // A canned stand-in answers only where no service does, whichever came first; given again, the
    // later one stands. It keeps its service's guard.
    void defaultsGiveWayToRoutes() {
        Router router;
        // A bare router knows no sessions, so the test supplies a check that accepts the text
        // "live" itself as an ID.
        router.setSessionCheck([](const QString& id) { return id == QLatin1String(kLive); });
        // The inner lambda keeps the pointer and not a copy of the text, so it must be given
        // string literals, which outlive the router.
        const auto answering = [](const char* text) {
            return [text](const RecordedRequest&) { return ScriptedAnswer::data(QString::fromLatin1(text)); };
        };
        // One default is added before the route and one after it, so neither order may let the
        // canned answer win.
        router.addDefault(QStringLiteral("s"), QStringLiteral("e"), answering("canned"));
        QVERIFY(router.add(
            {QStringLiteral("s"), QStringLiteral("e"), Router::Guard::session, {}, answering("route")}));
        router.addDefault(QStringLiteral("s"), QStringLiteral("e"), answering("canned again"));
        router.addDefault(QStringLiteral("s"), QStringLiteral("f"), answering("first"));
        router.addDefault(QStringLiteral("s"), QStringLiteral("f"), answering("second"));
        QVERIFY(router.conflicts().isEmpty());
        // Turns a dispatch that found neither route nor default into "none", which keeps that case
        // apart from an answer with an empty body.
        const auto body = [&router](const char* endPoint, const char* session) {
            const auto answer =
                router.dispatch(request(QStringLiteral("s"), QString::fromLatin1(endPoint), session, {}));
            return answer ? QString::fromUtf8(answer->body) : QStringLiteral("none");
        };
        // The quotes are part of the search, so the whole JSON string has to match and not just a
        // piece of a longer text.
        QVERIFY(body("e", kLive).contains(QLatin1String("\"route\"")));
        QVERIFY(body("f", kLive).contains(QLatin1String("\"second\"")));
        // The default for f was given no guard of its own. The stale ID is refused because the
        // route of the same service, s/e, asks for a session.
        QCOMPARE(
            exceptionType(*router.dispatch(request(QStringLiteral("s"), QStringLiteral("f"), kStale, {}))),
            QStringLiteral("SESSION_INVALID_SESSION_ID"));
        QCOMPARE(body("g", kLive), QStringLiteral("none"));
    }

    // The presence service signs in without a session; the others need one.
    void presenceNeedsNoSession() {
        // Sends an ended session on purpose: presence must not refuse it, while the same ID is
        // refused by the result service below. Only the lack of an exception is checked here, not
        // the content of the answer.
        const ScriptedAnswer answer = m_local.server().scriptedAnswer(
            request(QStringLiteral("presence"), QStringLiteral("isSessionValid"), m_stale.toUtf8(), {}));
        QCOMPARE(exceptionType(answer), QString());
        const ScriptedAnswer archives = m_local.server().scriptedAnswer(
            request(QStringLiteral("result"), QStringLiteral("getTournamentArchives"), m_stale.toUtf8(), {}));
        QCOMPARE(exceptionType(archives), QStringLiteral("SESSION_INVALID_SESSION_ID"));
    }
};

QTEST_GUILESS_MAIN(TestRouter)
#include "tst_router.moc"
