/*
 * Drives a LocalServer with a bare QNetworkAccessManager and QWebSocket, so that dropped, delayed,
 * redirected or cut-off answers are judged by what a client receives. A new server is built before
 * each test row, along with the session that post() sends as a header and socketUrl() puts in the
 * query. The fault tests inject a fault, provoke it with one request or socket, then use ordinary
 * traffic to show that it is spent. The remaining tests cover raw event batches, calls made over
 * the socket and session expiry.
 */
#include "LocalServer.h"
#include "TestGameServer.h"
#include "services/LocalEventRoutes.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QWebSocket>
#include <QtTest>

using namespace qv::test;

namespace {

// What the client was left with once a request ended. A status of 0 means no HTTP status line came
// in, so error has to be read beside it: a stalled body gives status 200 together with an error.
struct Reply {
    int status = 0;
    QByteArray body;
    QNetworkReply::NetworkError error = QNetworkReply::NoError;
    QByteArray location;
    qint64 elapsedMs = 0;
};

} // namespace

// Every fault the servers can play, as a plain HTTP or socket client sees it.
class TestLocalFaults : public QObject {
    Q_OBJECT

    std::unique_ptr<LocalServer> m_local;
    // Opened by init() on the current server, so it is worthless once m_local is replaced.
    QString m_session;
    QNetworkAccessManager m_nam;

    // Sends one request and blocks until it ends, running the event loop meanwhile. Failures are
    // not asserted here but returned in the Reply, because for most callers the failure is the
    // expected result.
    Reply post(const QString& endPoint, int timeoutMs = 3000) {
        QNetworkRequest request(m_local->server().baseUrl().resolved(
            QUrl(QStringLiteral("quavindel-server-ws/rest/player/") + endPoint)));
        request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
        request.setRawHeader("sessionID", m_session.toUtf8());
        // Limits the time without any bytes moving, not the whole duration. When it runs out Qt
        // aborts the reply with OperationCanceledError.
        request.setTransferTimeout(timeoutMs);
        // A followed redirect would hide the 307 and its Location header, which the redirect row
        // checks.
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
        QElapsedTimer timer;
        timer.start();
        QNetworkReply* reply = m_nam.post(request, QByteArray(R"({"playerID":900001})"));
        QSignalSpy finished(reply, &QNetworkReply::finished);
        // The 2000 ms margin lets the transfer time-out end the reply before this wait gives up:
        // with timeoutMs 1500 the value passed on is 3500.
        finished.wait(qv::test::stretchedWait(timeoutMs + 2000));
        Reply r;
        r.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        // An aborted reply may already be closed, and reading a closed device only yields a
        // warning. The body then stays empty.
        if (reply->isOpen())
            r.body = reply->readAll();
        r.error = reply->error();
        r.location = reply->rawHeader("Location");
        r.elapsedMs = timer.elapsed();
        reply->deleteLater();
        return r;
    }

    QUrl socketUrl(const QString& session) const {
        return QUrl(QStringLiteral("ws://%1/quavindel-server-ws/wsevent?sessionID=%2")
                        .arg(m_local->server().host(), session));
    }

private Q_SLOTS:
    // QtTest runs this before each data row too, so a fault or session left by one row cannot
    // reach the next.
    void init() {
        m_local = std::make_unique<LocalServer>();
        QVERIFY(m_local->listen());
        m_session = m_local->state().openSession(100001);
    }
    void cleanup() { m_local.reset(); }

    void answerFaults_data() {
        QTest::addColumn<int>("kind");
        QTest::newRow("drop") << int(AnswerFault::Kind::drop);
        QTest::newRow("delay") << int(AnswerFault::Kind::delay);
        QTest::newRow("redirect") << int(AnswerFault::Kind::redirect);
        QTest::newRow("stall after the head") << int(AnswerFault::Kind::stallAfterHeaders);
        QTest::newRow("drop mid-body") << int(AnswerFault::Kind::dropMidBody);
        QTest::newRow("trickle") << int(AnswerFault::Kind::trickle);
    }
    // Injects one fault into getPlayer and checks the marks by which a client can tell it from the
    // others: status, error, elapsed time and body.
    void answerFaults() {
        QFETCH(int, kind);
        // Gives the redirect a real address to name. Since post() does not follow redirects, the
        // test only compares the Location with it.
        TestGameServer second;
        QVERIFY(second.listen());
        const auto fault = AnswerFault::Kind(kind);
        // The transport resends once a request whose connection dropped.
        const int count = fault == AnswerFault::Kind::drop ? 2 : 1;
        m_local->server().injectFault("player", "getPlayer", {fault, count, 400, second.baseUrl()});
        // The time limits in the cases below are to be read against this 1500 ms transfer
        // time-out.
        const Reply r = post("getPlayer", 1500);
        switch (fault) {
        case AnswerFault::Kind::drop:
            QVERIFY(r.error != QNetworkReply::NoError);
            // Both the first request and the resend must have been dropped for the error to reach
            // the caller. With a count of 1 the resend would get a normal answer.
            QCOMPARE(m_local->server().requestsTo("player", "getPlayer").size(), 2);
            QVERIFY(r.body.isEmpty());
            break;
        case AnswerFault::Kind::delay:
            QCOMPARE(r.status, 200);
            QVERIFY(r.elapsedMs >= 350);
            QVERIFY(r.body.contains("900001"));
            break;
        case AnswerFault::Kind::redirect:
            QCOMPARE(r.status, 307);
            QCOMPARE(
                r.location,
                second.baseUrl().resolved(QUrl("/quavindel-server-ws/rest/player/getPlayer")).toEncoded());
            break;
        case AnswerFault::Kind::stallAfterHeaders:
            // The head arrived before the stall, so the status is 200 although the request failed.
            QCOMPARE(r.status, 200);
            QCOMPARE(r.error, QNetworkReply::OperationCanceledError); // the transfer time-out
            // Leaves 100 ms of slack below the 1500 ms time-out for timer inaccuracy.
            QVERIFY(r.elapsedMs >= 1400);
            break;
        case AnswerFault::Kind::dropMidBody:
            QVERIFY(r.error != QNetworkReply::NoError);
            // Ending before 1400 ms shows that the broken connection finished the reply, not the
            // 1500 ms time-out.
            QVERIFY(r.elapsedMs < 1400);
            break;
        case AnswerFault::Kind::trickle:
            // Still coming in long after the transfer time-out, which each byte restarts.
            QCOMPARE(r.status, 200);
            QCOMPARE(r.error, QNetworkReply::NoError);
            // Twice the time-out, so a limit on the total duration would have aborted this reply.
            QVERIFY(r.elapsedMs >= 3000);
            break;
        }
        // Used up: the end point answers again.
        const Reply after = post("getPlayer");
        QCOMPARE(after.status, 200);
        QVERIFY(after.body.contains("900001"));
    }

    // The opens column says whether connected is emitted at all, and keepAliveAnswered whether the
    // VELM text comes back before the close.
    void socketFaults_data() {
        QTest::addColumn<int>("fault");
        QTest::addColumn<bool>("opens");
        QTest::addColumn<bool>("keepAliveAnswered");
        QTest::newRow("refused") << int(SocketFault::refuse) << false << false;
        QTest::newRow("upgrade left hanging") << int(SocketFault::hangUpgrade) << false << false;
        QTest::newRow("closed at once") << int(SocketFault::closeAtOnce) << true << false;
        QTest::newRow("closed before the keep-alive answer")
            << int(SocketFault::closeBeforeFirstKeepAlive) << true << false;
        QTest::newRow("closed after the keep-alive answer")
            << int(SocketFault::closeAfterFirstKeepAlive) << true << true;
    }
    void socketFaults() {
        QFETCH(int, fault);
        QFETCH(bool, opens);
        QFETCH(bool, keepAliveAnswered);
        // The unusual close code lets the check further down tell the injected close from an
        // ordinary one.
        m_local->server().injectSocketFault(SocketFault(fault),
                                            QWebSocketProtocol::CloseCodeDatatypeNotSupported);
        QWebSocket socket;
        QSignalSpy connected(&socket, &QWebSocket::connected);
        QSignalSpy closed(&socket, &QWebSocket::disconnected);
        QStringList texts;
        connect(&socket, &QWebSocket::textMessageReceived, this, [&](const QString& t) { texts << t; });
        // The keep-alive is sent as soon as the socket connects, so the two keep-alive faults
        // differ only in whether its echo gets out before the close.
        connect(&socket, &QWebSocket::connected, this, [&] { socket.sendTextMessage("VELM"); });
        socket.open(socketUrl(m_session));
        // A hanging upgrade gives no signal to wait for, so the test watches for 500 ms that
        // neither signal comes, then aborts the attempt itself.
        if (SocketFault(fault) == SocketFault::hangUpgrade) {
            QTest::qWait(500);
            QCOMPARE(connected.size(), 0);
            QCOMPARE(closed.size(), 0);
            socket.abort();
        } else {
            // A refused opening is awaited through disconnected as well, so the connected count is
            // read only after the attempt has ended.
            QVERIFY(closed.wait(qv::test::stretchedWait(5000)));
            QCOMPARE(connected.size(), opens ? 1 : 0);
            if (opens)
                QCOMPARE(socket.closeCode(), QWebSocketProtocol::CloseCodeDatatypeNotSupported);
            QCOMPARE(texts.contains("VELM"), keepAliveAnswered);
        }
        // The next opening is ordinary: an empty batch at once, the keep-alive answered.
        QWebSocket next;
        QStringList nextTexts;
        connect(&next, &QWebSocket::textMessageReceived, this, [&](const QString& t) { nextTexts << t; });
        connect(&next, &QWebSocket::connected, this, [&] { next.sendTextMessage("VELM"); });
        // Reuses the same session, which shows that the socket fault did not end it.
        next.open(socketUrl(m_session));
        QTRY_COMPARE_WITH_TIMEOUT(nextTexts, QStringList({"[]", "VELM"}), 5000);
    }

    void rawBatchGoesToOneSessionOnly() {
        const QString other = m_local->state().openSession(100002);
        QWebSocket mine;
        QWebSocket theirs;
        QStringList myTexts;
        QStringList theirTexts;
        connect(&mine, &QWebSocket::textMessageReceived, this, [&](const QString& t) { myTexts << t; });
        connect(&theirs, &QWebSocket::textMessageReceived, this, [&](const QString& t) { theirTexts << t; });
        mine.open(socketUrl(m_session));
        theirs.open(socketUrl(other));
        // Both sockets must have their opening batch before the push. Otherwise the raw text could
        // be sent while one of them is still connecting.
        QTRY_COMPARE_WITH_TIMEOUT(myTexts.size() + theirTexts.size(), 2, 5000);
        // The text is deliberately cut-off JSON: it must arrive unchanged, neither parsed nor
        // repaired on the way.
        QVERIFY(m_local->events().pushRaw(m_session, "[{\"bad\":"));
        QTRY_COMPARE_WITH_TIMEOUT(myTexts, QStringList({"[]", "[{\"bad\":"}), 5000);
        // Gives a wrongly delivered batch time to arrive, since the absence of a message cannot be
        // waited for.
        QTest::qWait(100);
        QCOMPARE(theirTexts, QStringList({"[]"}));
        QVERIFY(!m_local->events().pushRaw("NO-SUCH-SESSION", "[]"));
    }

    // The reply of a call over the socket is an event of the socket's session, in its order.
    void socketCallReplyIsLoggedForItsSession() {
        QWebSocket socket;
        QStringList texts;
        connect(&socket, &QWebSocket::textMessageReceived, this, [&](const QString& t) { texts << t; });
        socket.open(socketUrl(m_session));
        // The opening batch has to be in first, so that the second text is known to be the reply.
        QTRY_COMPARE_WITH_TIMEOUT(texts.size(), 1, 5000);
        // The parameters travel as a string holding JSON, not as a nested object, hence the inner
        // toJson().
        const QJsonObject call{
            {"service", "player"},
            {"command", "getPlayer"},
            {"id", "ID-1"},
            {"parameters", QString::fromUtf8(QJsonDocument(QJsonObject{{"playerID", 900001}}).toJson())}};
        socket.sendTextMessage(QString::fromUtf8(QJsonDocument(call).toJson(QJsonDocument::Compact)));
        QTRY_COMPARE_WITH_TIMEOUT(texts.size(), 2, 5000);
        const QJsonArray batch = QJsonDocument::fromJson(texts.last().toUtf8()).array();
        QCOMPARE(batch.size(), 1);
        // The first field marks the event as RPC. The second carries the call's id in data and the
        // answer, as text, in value.
        const QJsonArray fields = batch.first().toObject().value("fields").toArray();
        QCOMPARE(fields.at(0).toObject().value("value").toString(), QStringLiteral("RPC"));
        QCOMPARE(fields.at(1).toObject().value("data").toString(), QStringLiteral("ID-1"));
        QVERIFY(fields.at(1).toObject().value("value").toString().contains("Robot North"));
        // Reading the log from 0 must give exactly the batch that was sent, so the call left one
        // event and no other.
        QCOMPARE(m_local->state().eventsAfter(m_session, 0), batch);
    }

    void expiredSessionIsRefusedEverywhere() {
        // Proves the session worked before it expires, so the refusal below can only come from the
        // expiry.
        QCOMPARE(post("getPlayer").status, 200);
        m_local->expireSession(m_session);
        const Reply r = post("getPlayer");
        QVERIFY(r.body.contains("SESSION_INVALID_SESSION_ID"));
        // A test's queued answer still comes first.
        m_local->server().enqueueAnswer("player", "getPlayer", ScriptedAnswer::data(true));
        QCOMPARE(post("getPlayer").body, QByteArray(R"({"data":true})"));
    }
};

// The class with Q_OBJECT is defined in this .cpp, so its moc output has to be included at the
// end.
QTEST_MAIN(TestLocalFaults)
#include "tst_localfaults.moc"
