/*
 * Drives a scriptable game server through real HTTP and WebSocket clients and checks both what the
 * client gets back and what the server recorded. Each test function runs against a fresh server
 * that init() starts and cleanup() deletes, so scripted answers and recorded requests don't carry
 * over. HTTP tests script an answer first, then call send(), which blocks in an event loop until
 * the reply ends and returns its outcome as a Result. WebSocket tests open their own client and
 * wait on signal spies and the server's wait calls.
 */
#include "TestGameServer.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QTest>
#include <QWebSocket>

using namespace qv::test;

namespace {
struct Result {
    // Stays 0 when no HTTP status line arrived, as after a time-out, because an invalid attribute
    // converts to 0.
    int status = 0;
    QByteArray body;
    QNetworkReply::NetworkError error = QNetworkReply::NoError;
    qint64 elapsedMs = 0;
};
} // namespace

class TestTestServer : public QObject {
    Q_OBJECT

    QNetworkAccessManager m_nam;
    // Set only between init() and cleanup(); send() dereferences it, so call that from test
    // functions only.
    TestGameServer* m_server = nullptr;

    // The path has no leading slash and is resolved against the server's base URL. Any method
    // other than "POST" goes out as a GET, and the body is then dropped.
    Result send(const QString& method, const QString& path, const QByteArray& body = {},
                int timeoutMs = 5000) {
        QNetworkRequest request(m_server->baseUrl().resolved(QUrl(path)));
        request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
        request.setRawHeader("sessionID", "abc");
        // When this expires Qt aborts the reply, which still emits finished, with
        // OperationCanceledError.
        request.setTransferTimeout(timeoutMs);
        QElapsedTimer timer;
        timer.start();
        QNetworkReply* reply =
            method == QLatin1String("POST") ? m_nam.post(request, body) : m_nam.get(request);
        // The spy must exist before the event loop runs again, or it could miss the signal.
        QSignalSpy finished(reply, &QNetworkReply::finished);
        // Waits 2000 ms beyond the transfer time-out so that the abort comes first: a time-out of
        // 400 passes 2400 to stretchedWait().
        finished.wait(qv::test::stretchedWait(timeoutMs + 2000));
        Result r;
        r.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        r.body = reply->readAll();
        r.error = reply->error();
        r.elapsedMs = timer.elapsed();
        reply->deleteLater();
        return r;
    }

private Q_SLOTS:
    void init() {
        m_server = new TestGameServer(this);
        QVERIFY(m_server->listen());
    }
    void cleanup() {
        delete m_server;
        m_server = nullptr;
    }

    void scriptedPostAnswersAndRecording() {
        m_server->setAnswer("game", "playBid", ScriptedAnswer::data(QJsonObject{{"status", true}}));
        const Result r = send("POST", "quavindel-server-ws/rest/game/playBid", R"({"bid":"1C"})");
        QCOMPARE(r.status, 200);
        QCOMPARE(r.body, QByteArray(R"({"data":{"status":true}})"));
        const auto recorded = m_server->requestsTo("game", "playBid");
        QCOMPARE(recorded.size(), 1);
        QCOMPARE(recorded[0].method, QStringLiteral("POST"));
        QCOMPARE(recorded[0].path, QStringLiteral("/quavindel-server-ws/rest/game/playBid"));
        // Sent as "sessionID" but looked up as "SessionID", so this also pins that header lookup
        // ignores case.
        QCOMPARE(recorded[0].header("SessionID"), QByteArray("abc"));
        QCOMPARE(recorded[0].json().value("bid").toString(), QStringLiteral("1C"));
    }

    void exceptionStatusAndUnscripted() {
        m_server->setAnswer("player", "x", ScriptedAnswer::exception("SESSION_EXPIRED", "gone"));
        m_server->setAnswer("player", "y", ScriptedAnswer::raw(503, "down"));
        // The leading "f" differs from the prefix used in the first test; the answer is still
        // found by "player" and "x" after "rest".
        const Result e = send("POST", "f/rest/player/x", "{}");
        // A scripted exception travels with status 200, so a client has to read the body to notice
        // it.
        QCOMPARE(e.status, 200);
        QCOMPARE(
            QJsonDocument::fromJson(e.body).object().value("exception").toObject().value("type").toString(),
            QStringLiteral("SESSION_EXPIRED"));
        const Result s = send("POST", "f/rest/player/y", "{}");
        QCOMPARE(s.status, 503);
        QCOMPARE(s.body, QByteArray("down"));
        // "z" was never scripted, which yields 404.
        QCOMPARE(send("POST", "f/rest/player/z", "{}").status, 404);
    }

    void queuedAnswersComeFirstThenTheStandingOne() {
        m_server->setAnswer("event", "getEvents", ScriptedAnswer::data(QJsonArray{}));
        // Queued after the standing answer is set, yet served first and only once: the calls below
        // get 500, then 200.
        m_server->enqueueAnswer("event", "getEvents", ScriptedAnswer::raw(500, "once"));
        QCOMPARE(send("POST", "f/rest/event/getEvents", "{}").status, 500);
        QCOMPARE(send("POST", "f/rest/event/getEvents", "{}").status, 200);
    }

    void handlerSeesTheRequest() {
        m_server->setHandler("game", "echo", [](const RecordedRequest& r) {
            return ScriptedAnswer::data(r.json().value("v"));
        });
        QCOMPARE(send("POST", "f/rest/game/echo", R"({"v":41})").body, QByteArray(R"({"data":41})"));
    }

    void delayAndSilence() {
        m_server->setAnswer("game", "slow", ScriptedAnswer::data(true).delayed(300));
        const Result slow = send("POST", "f/rest/game/slow", "{}");
        QCOMPARE(slow.status, 200);
        // The timer starts before the request is sent, so it covers the 300 ms delay; the bound of
        // 250 leaves 50 ms of slack for timer inaccuracy.
        QVERIFY(slow.elapsedMs >= 250);

        m_server->setAnswer("game", "never", ScriptedAnswer::noAnswer());
        const Result never = send("POST", "f/rest/game/never", "{}", 400);
        QCOMPARE(never.error, QNetworkReply::OperationCanceledError); // the transfer time-out
        // A request that gets no answer is recorded all the same.
        QCOMPARE(m_server->requestsTo("game", "never").size(), 1);
    }

    void getPaths() {
        m_server->setGetAnswer("/checks.json", ScriptedAnswer::json(QJsonObject{{"ok", 1}}));
        // The answer is registered without a query, so "?TS=12.5" must not affect the match; it is
        // recorded separately, without the question mark.
        const Result r = send("GET", "checks.json?TS=12.5");
        QCOMPARE(r.status, 200);
        QCOMPARE(r.body, QByteArray(R"({"ok":1})"));
        QCOMPARE(m_server->requests().last().query, QStringLiteral("TS=12.5"));
        QCOMPARE(send("GET", "other").status, 404);
    }

    void webSocketFramesPushAndClose() {
        // Answers only "VELM", so of the two frames sent below just one produces a reply.
        m_server->setTextHandler([](QWebSocket* s, const QString& text) {
            if (text == QLatin1String("VELM"))
                s->sendTextMessage(QStringLiteral("VELM"));
        });
        QWebSocket client;
        QSignalSpy received(&client, &QWebSocket::textMessageReceived);
        QSignalSpy closed(&client, &QWebSocket::disconnected);
        client.open(
            QUrl(QStringLiteral("ws://%1/quavindel-server-ws/wsevent?sessionID=s1").arg(m_server->host())));
        QVERIFY(m_server->waitForSocket(qv::test::stretchedWait(5000)));
        QCOMPARE(m_server->socketUrls().value(0).query(), QStringLiteral("sessionID=s1"));
        // The server can report the socket before the client has processed the handshake reply, so
        // wait for the client's side before sending.
        QTRY_COMPARE_WITH_TIMEOUT(client.state(), QAbstractSocket::ConnectedState, 5000);

        client.sendTextMessage(QStringLiteral("VELM"));
        client.sendTextMessage(QStringLiteral(R"({"lastTS":5})"));
        QVERIFY(m_server->waitForFrames(2, qv::test::stretchedWait(5000)));
        QCOMPARE(m_server->receivedFrames(), QStringList({"VELM", R"({"lastTS":5})"}));
        // Must settle at 1 before the push, so that the pushed text is known to be the entry at
        // index 1.
        QTRY_COMPARE_WITH_TIMEOUT(received.size(), 1, 5000);

        m_server->pushText(QStringLiteral("[]"));
        QTRY_COMPARE_WITH_TIMEOUT(received.size(), 2, 5000);
        QCOMPARE(received.at(1).at(0).toString(), QStringLiteral("[]"));

        m_server->closeSockets(QWebSocketProtocol::CloseCodeBadOperation, QStringLiteral("bye"));
        QTRY_COMPARE_WITH_TIMEOUT(closed.size(), 1, 5000);
        QCOMPARE(client.closeCode(), QWebSocketProtocol::CloseCodeBadOperation);
    }

    void refusedUpgrade() {
        m_server->setRefuseWebSockets(true);
        QWebSocket client;
        // QWebSocket::error names both a getter and a signal; qOverload picks the signal.
        QSignalSpy errors(&client, qOverload<QAbstractSocket::SocketError>(&QWebSocket::error));
        client.open(QUrl(QStringLiteral("ws://%1/f/wsevent?sessionID=s").arg(m_server->host())));
        QTRY_VERIFY_WITH_TIMEOUT(errors.size() > 0, 5000);
        QCOMPARE(m_server->acceptedSocketCount(), 0);
    }
};

// Runs on a QCoreApplication, which supplies the event loop that networking needs without
// requiring a display.
QTEST_GUILESS_MAIN(TestTestServer)
#include "tst_testserver.moc"
