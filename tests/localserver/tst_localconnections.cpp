#include "LocalServer.h"
#include "core/GameServer.h"
#include "state/LocalServerState.h"

#include <QTcpSocket>
#include <QWebSocket>
#include <QtTest>

#include <list>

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
    // The last status line the server answered, once it closed the connection.
    static QByteArray answerOnClose(QTcpSocket& socket) {
        QByteArray answer;
        [&] {
            QTRY_VERIFY_WITH_TIMEOUT(
                (answer += socket.readAll(), socket.state() == QAbstractSocket::UnconnectedState), 15000);
        }();
        answer += socket.readAll();
        const QByteArray last = answer.mid(std::max<qsizetype>(answer.lastIndexOf("HTTP/1.1 "), 0));
        return last.left(last.indexOf("\r\n"));
    }

private Q_SLOTS:
    void init() {
        m_local = std::make_unique<LocalServer>();
        server().setRecording(false);
        QVERIFY(m_local->listen());
    }
    void cleanup() { m_local.reset(); }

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
        feed(*socket, head + body);
        const QByteArray answer = answerOnClose(*socket);
        // A stream the server stops reading ends in a reset that may take the answer with it.
        if (!(answer.isEmpty() && QByteArray(QTest::currentDataTag()).startsWith("endless")))
            QCOMPARE(answer, status);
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

    // Connections beyond the cap: an idle one makes way, and when every one is busy the newcomer
    // is refused.
    void connectionsAreCapped() {
        server().setRequestTimeout(10 * 60 * 1000);
        std::list<std::unique_ptr<QTcpSocket>> open;
        for (int k = 0; k < GameServer::kMaxConnections; ++k)
            open.push_back(connected());
        QTRY_COMPARE_WITH_TIMEOUT(server().connectionCount(), GameServer::kMaxConnections, 10000);
        // The first is idle (nothing sent), the others hold an unfinished request.
        for (auto it = std::next(open.begin()); it != open.end(); ++it)
            QVERIFY(feed(**it, "GET / HTTP/1.1\r\n"));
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
        QCOMPARE(answerOnClose(refused), QByteArray("HTTP/1.1 503 Service Unavailable"));
        QCOMPARE(server().connectionCount(), GameServer::kMaxConnections);
        QCOMPARE(newcomer->state(), QAbstractSocket::ConnectedState);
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
