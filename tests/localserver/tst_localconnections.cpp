#include "LocalServer.h"
#include "core/GameServer.h"
#include "state/LocalServerState.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTcpSocket>
#include <QWebSocket>
#include <QtTest>

#include <functional>
#include <list>

#include <sys/ioctl.h>

using qv::local::GameServer;
using qv::local::LocalServer;

// What a careless or hostile program on the loopback port gets from the local server's own
// connections: each request it cannot take ends with its status and the connection, and what it
// held goes with it. Every stream here is bounded; "endless" ones go a little past the bound.
class TestLocalConnections : public QObject {
    Q_OBJECT

    std::unique_ptr<LocalServer> m_local;

    GameServer& server() { return m_local->server(); }

    std::unique_ptr<QTcpSocket> connected() {
        auto socket = std::make_unique<QTcpSocket>();
        socket->connectToHost(QHostAddress::LocalHost, server().port());
        [&] { QTRY_COMPARE_WITH_TIMEOUT(socket->state(), QAbstractSocket::ConnectedState, 10000); }();
        return socket;
    }
    // Writes the bytes in pieces while the server still reads them; false once it closed.
    static bool feed(QTcpSocket& socket, const QByteArray& bytes) {
        constexpr qsizetype kPiece = 64 * 1024;
        for (qsizetype at = 0; at < bytes.size(); at += kPiece) {
            if (socket.state() != QAbstractSocket::ConnectedState)
                return false;
            socket.write(bytes.mid(at, kPiece));
            bool drained = false;
            [&] {
                QTRY_VERIFY_WITH_TIMEOUT(
                    socket.bytesToWrite() == 0 || socket.state() != QAbstractSocket::ConnectedState, 10000);
                drained = true;
            }();
            if (!drained)
                return false;
        }
        return socket.state() == QAbstractSocket::ConnectedState;
    }
    static bool waitUntil(const std::function<bool()>& done, int timeoutMs = 20000) {
        return qv::test::spinUntil(done, timeoutMs);
    }
    // Writes the bytes as fast as the server reads them; false once it closed.
    static bool stream(QTcpSocket& socket, qsizetype bytes) {
        const QByteArray piece(256 * 1024, 's');
        for (qsizetype sent = 0; sent < bytes; sent += piece.size()) {
            if (!waitUntil([&] {
                    return socket.bytesToWrite() < piece.size() ||
                           socket.state() != QAbstractSocket::ConnectedState;
                }) ||
                socket.state() != QAbstractSocket::ConnectedState)
                return false;
            socket.write(piece);
        }
        return waitUntil([&] { return socket.bytesToWrite() == 0; }) &&
               socket.state() == QAbstractSocket::ConnectedState;
    }
    // The status line of the answer that ends the connection: a refusal.
    static QByteArray refusal(QTcpSocket& socket) {
        QByteArray answer;
        [&] {
            QTRY_VERIFY_WITH_TIMEOUT((answer += socket.readAll(), answer.contains("Connection: close\r\n")),
                                     15000);
        }();
        const QByteArray last = answer.left(answer.indexOf("Connection: close\r\n"));
        const QByteArray status = last.mid(last.lastIndexOf("HTTP/1.1 "));
        return status.left(status.indexOf("\r\n"));
    }
    // The server's end of the client's connection, while it has one.
    QTcpSocket* serverEnd(const QTcpSocket& client) {
        const auto sockets = server().findChildren<QTcpSocket*>();
        for (QTcpSocket* s : sockets)
            if (s->peerPort() == client.localPort() && s->state() == QAbstractSocket::ConnectedState)
                return s;
        return nullptr;
    }
    // Whether the system still holds bytes for the server's end that its socket has not read.
    static bool unread(QTcpSocket* end) {
        int pending = 0;
        return end && end->socketDescriptor() >= 0 &&
               ::ioctl(int(end->socketDescriptor()), FIONREAD, &pending) == 0 && pending > 0;
    }
    // The complete answers at the start of `bytes`: each head with its body, a switch of protocols
    // with its head alone (what follows is the socket's).
    static QList<QByteArray> answersIn(const QByteArray& bytes) {
        QList<QByteArray> out;
        for (qsizetype at = 0; at < bytes.size();) {
            const qsizetype end = bytes.indexOf("\r\n\r\n", at);
            if (end < 0)
                break;
            const QByteArray head = bytes.mid(at, end + 4 - at);
            if (head.startsWith("HTTP/1.1 101")) {
                // Without its date, the one part that changes.
                const qsizetype date = head.indexOf("\r\nDate: ");
                out << (date < 0 ? head : head.left(date) + head.mid(head.indexOf("\r\n", date + 2)));
                break;
            }
            qsizetype length = 0;
            for (const QByteArray& line : head.split('\n'))
                if (line.toLower().startsWith("content-length:"))
                    length = line.mid(15).trimmed().toLongLong();
            if (bytes.size() < end + 4 + length)
                break;
            out << bytes.mid(at, end + 4 + length - at);
            at = end + 4 + length;
        }
        return out;
    }
    // The answers to the requests written in these pieces on one connection, each piece read by the
    // server before the next is written; empty when fewer than `count` came.
    QList<QByteArray> answersTo(const QList<QByteArray>& pieces, int count) {
        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, server().port());
        if (!waitUntil([&] { return socket.state() == QAbstractSocket::ConnectedState; }))
            return {};
        QByteArray received;
        for (const QByteArray& piece : pieces) {
            socket.write(piece);
            if (!waitUntil([&] {
                    received += socket.readAll();
                    return socket.bytesToWrite() == 0 && !unread(serverEnd(socket));
                }))
                return {};
        }
        waitUntil([&] { return (received += socket.readAll(), answersIn(received).size() >= count); }, 10000);
        return answersIn(received);
    }

private Q_SLOTS:
    void init() {
        m_local = std::make_unique<LocalServer>();
        server().setRecording(false);
        QVERIFY(m_local->listen());
    }
    void cleanup() { m_local.reset(); }

    // A closed server keeps its port until it listens there again: a client retrying meanwhile is
    // refused, and nothing else (another program, a connection picking it as its source port) gets
    // it.
    void closedPortStaysTaken() {
        const quint16 port = server().port();
        server().close();
        QTcpSocket other;
        QVERIFY(!other.bind(QHostAddress::LocalHost, port, QAbstractSocket::DontShareAddress));
        QTcpSocket client;
        client.connectToHost(QHostAddress::LocalHost, port);
        QTRY_COMPARE_WITH_TIMEOUT(client.error(), QAbstractSocket::ConnectionRefusedError, 10000);

        QVERIFY(server().listen(port));
        QCOMPARE(server().port(), port);
        connected();
    }

    // Each request the server cannot take, its answer, and nothing held after it.
    void refusedRequests_data() {
        QTest::addColumn<QByteArray>("head");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QByteArray>("status");
        const QByteArray post = "POST /quavindel-server-ws/rest/presence/isSessionValid HTTP/1.1\r\n"
                                "Host: 127.0.0.1\r\n";
        const QByteArray pad(GameServer::kMaxHead + 6 * 1024, 'p');
        QTest::newRow("complete head over the bound")
            << QByteArray("GET / HTTP/1.1\r\nX-Pad: " + pad + "\r\n\r\n") << QByteArray()
            << QByteArray("HTTP/1.1 431 Request Header Fields Too Large");
        // A head that never ends: 2 MB of one header line.
        QTest::newRow("endless head")
            << QByteArray("GET / HTTP/1.1\r\nX-Pad: ") << QByteArray(2 * 1024 * 1024, 'p')
            << QByteArray("HTTP/1.1 431 Request Header Fields Too Large");
        QTest::newRow("head over the bound after a request")
            << QByteArray(post + "Content-Length: 2\r\n\r\n{}GET / HTTP/1.1\r\nX-Pad: ") << pad
            << QByteArray("HTTP/1.1 431 Request Header Fields Too Large");
        QTest::newRow("length over the bound")
            << QByteArray(post + "Content-Length: " + QByteArray::number(GameServer::kMaxBody + 1) +
                          "\r\n\r\n")
            << QByteArray() << QByteArray("HTTP/1.1 413 Payload Too Large");
        QTest::newRow("one chunk over the bound")
            << QByteArray(post + "Transfer-Encoding: chunked\r\n\r\n")
            << QByteArray(QByteArray::number(GameServer::kMaxBody + 1, 16) + "\r\n")
            << QByteArray("HTTP/1.1 413 Payload Too Large");
        // Chunks that never end, past the body's bound (set low for the test): 4 MB of 64 KB ones.
        QByteArray chunks;
        for (int k = 0; k < 64; ++k)
            chunks += "10000\r\n" + QByteArray(0x10000, 'c') + "\r\n";
        QTest::newRow("endless chunked body") << QByteArray(post + "Transfer-Encoding: chunked\r\n\r\n")
                                              << chunks << QByteArray("HTTP/1.1 413 Payload Too Large");
        QTest::newRow("chunks beside a length")
            << QByteArray(post + "Transfer-Encoding: chunked\r\nContent-Length: 5\r\n\r\n")
            << QByteArray("5\r\nabcde\r\n0\r\n\r\n") << QByteArray("HTTP/1.1 400 Bad Request");
        // The body never comes whole: the timeout (set short for the test) ends it.
        QTest::newRow("unfinished request")
            << QByteArray(post + "Content-Length: 1000\r\n\r\n") << QByteArray(10, 'x')
            << QByteArray("HTTP/1.1 408 Request Timeout");
        QTest::newRow("unfinished head") << QByteArray("GET / HTTP/1.1\r\nHost: 127.0.0.1\r\n")
                                         << QByteArray() << QByteArray("HTTP/1.1 408 Request Timeout");
    }
    void refusedRequests() {
        QFETCH(QByteArray, head);
        QFETCH(QByteArray, body);
        QFETCH(QByteArray, status);
        server().setBodyLimit(1024 * 1024);
        if (QByteArray(QTest::currentDataTag()).startsWith("unfinished"))
            server().setRequestTimeout(300);
        if (QByteArray(QTest::currentDataTag()).contains("over the bound"))
            server().setBodyLimit(GameServer::kMaxBody);
        auto socket = connected();
        // What is still sent after the refusal is read and dropped, so the answer reaches the client.
        QVERIFY(feed(*socket, head + body));
        QCOMPARE(refusal(*socket), status);
        QTRY_COMPARE_WITH_TIMEOUT(server().connectionCount(), 0, 10000);
        QCOMPARE(server().heldBytes(), qsizetype(0));
    }

    // A chunked body the server takes whole, and the request after it on the same connection.
    void chunkedBodyIsRead() {
        auto socket = connected();
        const QByteArray request = "POST /quavindel-server-ws/rest/presence/isSessionValid HTTP/1.1\r\n"
                                   "Transfer-Encoding: chunked\r\n\r\n"
                                   "6;x=y\r\n{\"sess\r\n9\r\nionID\":1}\r\n0\r\nX-Trailer: 1\r\n\r\n"
                                   "GET /nothing HTTP/1.1\r\n\r\n";
        QVERIFY(feed(*socket, request));
        QByteArray answers;
        QTRY_VERIFY_WITH_TIMEOUT((answers += socket->readAll(), answers.count("HTTP/1.1 ") == 2), 10000);
        QVERIFY(answers.startsWith("HTTP/1.1 200"));
        QVERIFY(answers.contains("HTTP/1.1 404"));
        QCOMPARE(server().connectionCount(), 1);
        QCOMPARE(server().heldBytes(), qsizetype(0));
    }

    // Requests on one kept-alive connection get the same answers whether they come whole, in two
    // writes split at any byte, or a byte at a time, each write read by the server before the next.
    void splitRequestsAreAnswered_data() {
        QTest::addColumn<QByteArray>("requests");
        QTest::addColumn<int>("count");
        const QByteArray get = "GET /nothing HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
        const QByteArray post = "POST /quavindel-server-ws/rest/presence/isSessionValid HTTP/1.1\r\n"
                                "Host: 127.0.0.1\r\nContent-Length: 17\r\n\r\n{\"sessionID\":\"x\"}";
        QTest::newRow("two heads") << QByteArray(get + get) << 2;
        QTest::newRow("a head after a body") << QByteArray(post + get) << 2;
        QTest::newRow("a body after a head") << QByteArray(get + post) << 2;
        QTest::newRow("a head after chunks")
            << QByteArray("POST /quavindel-server-ws/rest/presence/isSessionValid HTTP/1.1\r\n"
                          "Transfer-Encoding: chunked\r\n\r\n5\r\n{\"a\":\r\n2\r\n1}\r\n0\r\n\r\n" +
                          get)
            << 2;
        QTest::newRow("an event socket after a head")
            << QByteArray(get +
                          "GET /quavindel-server-ws/wsevent?sessionID=%1 HTTP/1.1\r\nHost: 127.0.0.1\r\n"
                          "Upgrade: websocket\r\nConnection: Upgrade\r\n"
                          "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 13\r\n\r\n")
            << 2;
    }
    void splitRequestsAreAnswered() {
        QFETCH(QByteArray, requests);
        QFETCH(int, count);
        const qint64 playerID = m_local->state().accounts().createOrReset("Ann", "pw")->playerID;
        requests.replace("%1", m_local->state().openSession(playerID).toUtf8());
        const QList<QByteArray> whole = answersTo({requests}, count);
        QCOMPARE(whole.size(), count);
        QVERIFY(whole.first().startsWith("HTTP/1.1 "));
        for (qsizetype at = 1; at < requests.size(); ++at)
            QVERIFY2(answersTo({requests.left(at), requests.mid(at)}, count) == whole,
                     qPrintable(QStringLiteral("split after byte %1").arg(at)));
        QList<QByteArray> bytes;
        for (const char c : std::as_const(requests))
            bytes << QByteArray(1, c);
        QCOMPARE(answersTo(bytes, count), whole);
    }

    // A client that reads only once it has sent its whole request, as Qt's does, gets the refusal
    // of a request too large rather than a reset.
    void refusalReachesAClientStillSending_data() {
        QTest::addColumn<QByteArray>("pad");
        QTest::addColumn<qsizetype>("bodySize");
        QTest::addColumn<int>("status");
        QTest::newRow("body over the bound") << QByteArray() << GameServer::kMaxBody + 1 << 413;
        // A picture of 35 MB, as the chat's upload sends it.
        QTest::newRow("picture of 35 MB") << QByteArray() << qsizetype(35 * 1024 * 1024 / 3 * 4 + 64) << 413;
        QTest::newRow("head over the bound")
            << QByteArray(GameServer::kMaxHead + 1024, 'h') << qsizetype(8 * 1024 * 1024) << 431;
    }
    void refusalReachesAClientStillSending() {
        QFETCH(QByteArray, pad);
        QFETCH(qsizetype, bodySize);
        QFETCH(int, status);
        QNetworkAccessManager network;
        QNetworkRequest request(
            server().baseUrl().resolved(QUrl("quavindel-server-ws/rest/presence/isSessionValid")));
        request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
        if (!pad.isEmpty())
            request.setRawHeader("X-Pad", pad);
        QNetworkReply* reply = network.post(request, QByteArray(bodySize, 'p'));
        QTRY_VERIFY_WITH_TIMEOUT(reply->isFinished(), 30000);
        QCOMPARE(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), status);
        reply->deleteLater();
        QTRY_COMPARE_WITH_TIMEOUT(server().connectionCount(), 0, 10000);
        QCOMPARE(server().heldBytes(), qsizetype(0));
    }

    // A client on a slow link is still sending when one that went quiet would be let go: it is
    // read on while it sends, and its refusal reaches it once it is done.
    void refusalReachesASlowClient() {
        server().setRequestTimeout(2000);
        auto socket = connected();
        QVERIFY(feed(*socket, "POST /quavindel-server-ws/rest/presence/isSessionValid HTTP/1.1\r\n"
                              "Content-Length: " +
                                  QByteArray::number(GameServer::kMaxBody + 1) + "\r\n\r\n"));
        const QByteArray piece(16 * 1024, 's');
        QElapsedTimer sending;
        sending.start();
        for (int k = 0; k < 100 && !sending.hasExpired(3000); ++k) {
            QVERIFY(feed(*socket, piece));
            QTest::qWait(100);
        }
        QCOMPARE(refusal(*socket), QByteArray("HTTP/1.1 413 Payload Too Large"));
    }

    // What the server still reads of a refused request is bounded: a client that goes quiet is let
    // go after the request timeout, one that never stops after what the server drops, and one
    // that trickles on after twice the request timeout.
    void refusedClientIsLetGo_data() {
        QTest::addColumn<qsizetype>("after");
        QTest::addColumn<bool>("trickle");
        QTest::newRow("quiet after its refusal") << qsizetype(0) << false;
        QTest::newRow("sending past what is dropped")
            << qsizetype(GameServer::kMaxDropped + 8 * 1024 * 1024) << false;
        QTest::newRow("trickling on") << qsizetype(0) << true;
    }
    void refusedClientIsLetGo() {
        QFETCH(qsizetype, after);
        QFETCH(bool, trickle);
        server().setRequestTimeout(after ? 10 * 60 * 1000 : 300);
        auto socket = connected();
        QVERIFY(feed(*socket, "POST /quavindel-server-ws/rest/presence/isSessionValid HTTP/1.1\r\n"
                              "Content-Length: " +
                                  QByteArray::number(GameServer::kMaxBody + 1) + "\r\n\r\n"));
        if (after > 0)
            QVERIFY(!stream(*socket, after));
        for (int k = 0; trickle && k < 300 && socket->state() == QAbstractSocket::ConnectedState; ++k) {
            socket->write("t");
            QTest::qWait(50);
        }
        if (trickle)
            QCOMPARE(socket->state(), QAbstractSocket::UnconnectedState);
        QTRY_COMPARE_WITH_TIMEOUT(socket->state(), QAbstractSocket::UnconnectedState, 15000);
    }

    // Connections beyond the cap: an idle one makes way, and when every one is busy the newcomer
    // is refused.
    void connectionsAreCapped() {
        server().setRequestTimeout(10 * 60 * 1000);
        std::list<std::unique_ptr<QTcpSocket>> open;
        for (int k = 0; k < GameServer::kMaxConnections; ++k)
            open.push_back(connected());
        QTRY_COMPARE_WITH_TIMEOUT(server().connectionCount(), GameServer::kMaxConnections, 10000);
        // The first is idle (nothing sent), the others hold an unfinished body.
        for (auto it = std::next(open.begin()); it != open.end(); ++it)
            QVERIFY(feed(**it, "POST / HTTP/1.1\r\nContent-Length: 2\r\n\r\n"));
        auto newcomer = connected();
        QTRY_COMPARE_WITH_TIMEOUT(open.front()->state(), QAbstractSocket::UnconnectedState, 10000);
        QTRY_COMPARE_WITH_TIMEOUT(server().connectionCount(), GameServer::kMaxConnections, 10000);
        // The newcomer's request reaches the server's system socket before the next connection, and the
        // server has not read it yet when that connection comes: busy all the same.
        newcomer->write("GET / HTTP/1.1\r\n");
        QVERIFY(newcomer->flush());
        QCOMPARE(newcomer->bytesToWrite(), qint64(0));
        QTcpSocket refused;
        refused.connectToHost(QHostAddress::LocalHost, server().port());
        QCOMPARE(refusal(refused), QByteArray("HTTP/1.1 503 Service Unavailable"));
        QCOMPARE(server().connectionCount(), GameServer::kMaxConnections);
        QCOMPARE(newcomer->state(), QAbstractSocket::ConnectedState);
    }

    // Connections that trickle their heads hold no place against an ordinary request: the oldest
    // makes way, each time one comes.
    void tricklingHeadsMakeWay() {
        server().setRequestTimeout(10 * 60 * 1000);
        std::list<std::unique_ptr<QTcpSocket>> open;
        for (int k = 0; k < GameServer::kMaxConnections; ++k) {
            open.push_back(connected());
            QVERIFY(feed(*open.back(), "GET / HTTP/1.1\r\nX-Slow: "));
        }
        QTRY_COMPARE_WITH_TIMEOUT(server().connectionCount(), GameServer::kMaxConnections, 10000);
        for (int round = 0; round < 3; ++round) {
            auto ordinary = connected();
            ordinary->write("GET /nothing HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
            QByteArray answer;
            QTRY_VERIFY_WITH_TIMEOUT((answer += ordinary->readAll(), answer.contains("\r\n\r\n")), 10000);
            QVERIFY2(answer.startsWith("HTTP/1.1 404"), answer.left(40).constData());
            QTRY_COMPARE_WITH_TIMEOUT(open.front()->state(), QAbstractSocket::UnconnectedState, 10000);
            open.pop_front();
            // The trickler comes back, as the newest.
            open.push_back(connected());
            QVERIFY(feed(*open.back(), "GET / HTTP/1.1\r\nX-Slow: "));
        }
    }

    // A frame beyond the socket's cap closes it as too large, before it is held; the closed socket
    // leaves the server's list.
    void oversizedFrameClosesTheSocket() {
        auto& state = m_local->state();
        const qint64 playerID = state.accounts().createOrReset("Ann", "pw")->playerID;
        const QString sessionID = state.openSession(playerID);
        QWebSocket client;
        client.setOutgoingFrameSize(2 * GameServer::kMaxFrame);
        client.open(QUrl(QStringLiteral("ws://127.0.0.1:%1/quavindel-server-ws/wsevent?sessionID=%2")
                             .arg(server().port())
                             .arg(sessionID)));
        QTRY_COMPARE_WITH_TIMEOUT(client.state(), QAbstractSocket::ConnectedState, 10000);
        QTRY_COMPARE_WITH_TIMEOUT(server().openSocketCount(), 1, 10000);
        client.sendTextMessage(QString(int(GameServer::kMaxFrame) + 1024, QLatin1Char('f')));
        QTRY_COMPARE_WITH_TIMEOUT(client.state(), QAbstractSocket::UnconnectedState, 15000);
        QCOMPARE(client.closeCode(), QWebSocketProtocol::CloseCodeTooMuchData);
        QTRY_COMPARE_WITH_TIMEOUT(server().openSocketCount(), 0, 10000);
    }
};

QTEST_GUILESS_MAIN(TestLocalConnections)
#include "tst_localconnections.moc"
