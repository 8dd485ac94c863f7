/*
 * Checks that the server client and its event channel survive a server that sends too much or
 * keeps dropping its sockets. HostilePeer speaks just enough HTTP and WebSocket on the loopback
 * address to answer ordinary calls correctly and to misbehave on the chosen one. Each data row
 * picks one HTTP and one socket behaviour; the test then makes the hostile call, a normal call
 * after it, and checks whether the channel kept its socket or went over to polling. Large streams
 * are written piece by piece as the client takes them, so the peer never holds a whole one.
 */
#include "events/EventManager.h"
#include "platform/UserDefaults.h"
#include "records/ResultsForDeal.h"
#include "server/AnswerLimits.h"
#include "server/CoreServer.h"
#include "server/Error.h"

#include <QCryptographicHash>
#include <QHash>
#include <QNetworkReply>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>

#include <functional>
#include <memory>

using namespace qv;

namespace {

// What the server does with the call under test.
enum class Answering { sound, endlessChunked, oversizedAnnounced, oversizedUnannounced, largestRanking };
// What it does with each event socket.
enum class Socketing { sound, oversizedFrame, oversizedMessage, diesAfterFirstKeepAlive };

// The unit in which the streams are written; no more than four of these are started ahead of the
// client.
constexpr qint64 kPiece = 256 * 1024;
// Serves ordinary calls and event polls alike: the empty listEvent makes it a valid poll answer
// too.
const QByteArray kSoundBody = R"({"data":{"ok":true,"listEvent":[]}})";
const QByteArray kKeepAlive = "VELM";

// A deal ranking of 10,000 rows with 20-letter nicknames and full game ids: the largest answer
// the real server sends.
const QByteArray& largestRanking() {
    // Built once, on first use, and then shared by reference, so its size and its content can be
    // asked for separately at no cost.
    static const QByteArray text = [] {
        QByteArray t = R"({"data":{"totalSize":10000,"offset":0,"tournament":{"tourIDstr":"T1",)"
                       R"("name":"Evening"},"listResultDeal":[)";
        for (int i = 0; i < 10000; ++i) {
            if (i)
                t += ',';
            // Row i = 250 has rank 251 and result 97.5000. The nickname is "p" and 19 digits, 20
            // characters in all; the game id is 16 hex digits padded with zeros to 24.
            t += R"({"rank":)" + QByteArray::number(i + 1) +
                 R"(,"contract":"4SX","declarer":"N","nbTricks":10,"score":-1100,"result":)" +
                 QByteArray::number(100.0 - i / 100.0, 'f', 4) + R"(,"played":true,"playerPseudo":"p)" +
                 QByteArray::number(i).rightJustified(19, '0') + R"(","gameIDstr":")" +
                 QByteArray::number(0x5f3a000000000000LL + i, 16).rightJustified(24, '0') +
                 R"(","playerID":)" + QByteArray::number(10000000 + i) +
                 R"(,"avatarPresent":false,"countryCode":"FR","lead":"KH","connected":false,)"
                 R"("nbPlayerSameGame":1234,"nbTotalPlayer":10000,"resultType":1})";
        }
        t += "]}}";
        return t;
    }();
    return text;
}

// A frame header from the server (never masked).
QByteArray frameHeader(quint8 opcode, bool final, qint64 length) {
    // The length takes one of three forms: up to 125 it sits in the second byte; up to 65535 that
    // byte is 126 and two bytes follow; beyond that it is 127 and eight bytes follow, highest
    // first. A length of 300 gives 126, 0x01, 0x2C.
    QByteArray h;
    // The top bit marks the last frame of a message, so a whole text message starts with 0x81.
    h.append(char((final ? 0x80 : 0) | opcode));
    if (length < 126) {
        h.append(char(length));
    } else if (length <= 0xFFFF) {
        h.append(char(126));
        h.append(char(length >> 8));
        h.append(char(length & 0xFF));
    } else {
        h.append(char(127));
        for (int i = 7; i >= 0; --i)
            h.append(char((length >> (8 * i)) & 0xFF));
    }
    return h;
}

QByteArray textFrame(const QByteArray& text) {
    return frameHeader(0x1, true, text.size()) + text;
}

// One masked frame of the client, taken off the front of the bytes; false until it is whole.
bool takeClientFrame(QByteArray& in, int& opcode, QByteArray& payload) {
    // Nothing is removed from the buffer until the whole frame is there, so after false the caller
    // can simply try again once more bytes have come.
    if (in.size() < 2)
        return false;
    // The top bit of this byte is the mask flag and not part of the length.
    qint64 length = quint8(in.at(1)) & 0x7F;
    qsizetype at = 2;
    if (length == 126) {
        if (in.size() < 4)
            return false;
        length = (qint64(quint8(in.at(2))) << 8) | quint8(in.at(3));
        at = 4;
    } else if (length == 127) {
        if (in.size() < 10)
            return false;
        length = 0;
        for (int i = 0; i < 8; ++i)
            length = (length << 8) | quint8(in.at(2 + i));
        at = 10;
    }
    const bool masked = (quint8(in.at(1)) & 0x80) != 0;
    // The four mask bytes lie between the length and the payload. A masked "VELM" thus takes 2 + 4
    // + 4 = 10 bytes.
    const qsizetype mask = at;
    if (masked)
        at += 4;
    if (in.size() < at + length)
        return false;
    payload = in.mid(at, length);
    // XOR with the mask bytes, repeated every four, restores the text; the same operation masked
    // it.
    if (masked)
        for (qsizetype i = 0; i < payload.size(); ++i)
            payload[i] = char(payload.at(i) ^ in.at(mask + i % 4));
    opcode = quint8(in.at(0)) & 0x0F;
    // Only this frame is taken off. A further one behind it stays for the caller's next round.
    in.remove(0, at + length);
    return true;
}

// A loopback game server that misbehaves as told: HTTP calls to ".../hostile" get the hostile
// answer, every other call a sound one; every event socket gets the hostile treatment.
class HostilePeer : public QObject {
public:
    HostilePeer(Answering answering, Socketing socketing)
        : m_answering(answering)
        , m_socketing(socketing) {
        // One signal may stand for several waiting connections, hence the loop.
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = m_server.nextPendingConnection())
                accept(socket);
        });
    }

    ~HostilePeer() override {
        // The sockets go with the server, after the table they report to.
        for (QTcpSocket* socket : m_server.findChildren<QTcpSocket*>())
            socket->disconnect(this);
    }

    // No port is given, so the system picks a free one, and host() is meaningful only after this
    // has succeeded.
    bool listen() { return m_server.listen(QHostAddress::LocalHost); }
    QString host() const { return QStringLiteral("127.0.0.1:%1").arg(m_server.serverPort()); }
    // Counts the WebSocket handshakes, reopenings included; the test compares it exactly.
    int openings() const { return m_openings; }
    int polls() const { return m_polls; }

private:
    // A stream the server writes as fast as the client takes it, up to `limit`, then `done`.
    struct Pump {
        // Counts content only. A piece may be longer on the wire, by its chunk or frame header.
        qint64 sent = 0;
        qint64 limit = 0;
        std::function<QByteArray(qint64)> piece;
        std::function<void()> done;
    };
    // What one connection needs between two signals: bytes not yet used up, whether it has become
    // a WebSocket, and the stream being written, if there is one.
    struct Peer {
        QByteArray in;
        bool webSocket = false;
        std::unique_ptr<Pump> pump;
    };

    void accept(QTcpSocket* socket) {
        m_peers.insert(socket, std::make_shared<Peer>());
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { read(socket); });
        // Each portion the socket has written calls the pump again, which is how a stream goes on
        // without a timer or a blocking loop.
        connect(socket, &QTcpSocket::bytesWritten, this, [this, socket] { pump(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            m_peers.remove(socket);
            // This runs inside a signal of the socket itself, so the deletion is put off to the
            // event loop.
            socket->deleteLater();
        });
    }

    void read(QTcpSocket* socket) {
        // The copied shared pointer keeps the Peer alive here even when handling a request removes
        // it from the table.
        const auto peer = m_peers.value(socket);
        if (!peer)
            return;
        peer->in += socket->readAll();
        // The client sends small requests and frames only.
        if (peer->in.size() > 4 * 1024 * 1024) {
            socket->abort();
            return;
        }
        if (peer->webSocket) {
            int opcode = 0;
            QByteArray payload;
            while (takeClientFrame(peer->in, opcode, payload))
                clientFrame(socket, opcode, payload);
            return;
        }
        // One read may hold several requests. The table is checked each round because an answer
        // can close the socket, and the flag because a handshake changes what the following bytes
        // mean.
        while (!peer->webSocket && m_peers.contains(socket)) {
            const qsizetype end = peer->in.indexOf("\r\n\r\n");
            if (end < 0)
                return;
            const QList<QByteArray> lines = peer->in.left(end).split('\n');
            QHash<QByteArray, QByteArray> headers;
            // Starts after the request line. Names are stored in lower case, since HTTP doesn't
            // distinguish case in them, and trimming removes the carriage return left by the
            // split.
            for (qsizetype i = 1; i < lines.size(); ++i) {
                const qsizetype colon = lines.at(i).indexOf(':');
                if (colon > 0)
                    headers.insert(lines.at(i).left(colon).trimmed().toLower(),
                                   lines.at(i).mid(colon + 1).trimmed());
            }
            // A request without this header gives 0 and is complete at the blank line. Otherwise
            // the body is awaited and then thrown away, for only the path decides the answer.
            const qint64 length = headers.value("content-length").toLongLong();
            if (peer->in.size() < end + 4 + length)
                return;
            const QByteArray path = lines.value(0).split(' ').value(1);
            peer->in.remove(0, end + 4 + length);
            if (headers.value("upgrade").toLower() == "websocket")
                openSocket(socket, *peer, headers.value("sec-websocket-key"));
            else
                answer(socket, *peer, path);
        }
    }

    void answer(QTcpSocket* socket, Peer& peer, const QByteArray& path) {
        if (path.endsWith("/event/getEvents"))
            ++m_polls;
        const QByteArray ok = "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\n";
        // Every other path, event polls included, gets a sound answer whatever the row says. That
        // is why the channel can still poll after it has given up the socket.
        if (!path.endsWith("/hostile")) {
            socket->write(ok + "Content-Length: " + QByteArray::number(kSoundBody.size()) + "\r\n\r\n" +
                          kSoundBody);
            return;
        }
        const QByteArray filler(kPiece, 'a');
        switch (m_answering) {
        case Answering::sound:
            socket->write(ok + "Content-Length: " + QByteArray::number(kSoundBody.size()) + "\r\n\r\n" +
                          kSoundBody);
            return;
        case Answering::largestRanking:
            socket->write(ok + "Content-Length: " + QByteArray::number(largestRanking().size()) + "\r\n\r\n" +
                          largestRanking());
            return;
        // One byte over the limit is enough, and the client has to refuse on the announced length
        // alone.
        case Answering::oversizedAnnounced:
            // Then nothing: the client must not wait for the rest.
            socket->write(ok + "Content-Length: " + QByteArray::number(AnswerLimits::kMaxAnswerBytes + 1) +
                          "\r\n\r\n{\"data\":{\"rows\":\"");
            return;
        case Answering::oversizedUnannounced:
            // With neither a length nor chunks the body ends when the connection closes, so the
            // limit can be noticed only by counting what arrives. disconnectFromHost() sends what
            // is still queued first.
            socket->write(ok + "Connection: close\r\n\r\n");
            startPump(
                socket, peer, AnswerLimits::kMaxAnswerBytes + 1,
                [filler](qint64 n) -> QByteArray { return filler.left(n); },
                [socket] { socket->disconnectFromHost(); });
            return;
        case Answering::endlessChunked:
            socket->write(ok + "Transfer-Encoding: chunked\r\n\r\n");
            // Endless as far as a sound client can tell; one that reads on meets a broken stream.
            startPump(
                socket, peer, 4 * AnswerLimits::kMaxAnswerBytes,
                [filler](qint64 n) -> QByteArray {
                    // A chunk is its size in hex, a line end, the content and another line end. A
                    // full piece of 262144 bytes starts with "40000".
                    return QByteArray::number(n, 16) + "\r\n" + filler.left(n) + "\r\n";
                },
                [socket] { socket->abort(); });
            return;
        }
    }

    void openSocket(QTcpSocket* socket, Peer& peer, const QByteArray& key) {
        ++m_openings;
        peer.webSocket = true;
        // The handshake of the WebSocket standard: the client's key and this fixed text, hashed
        // with SHA-1 and sent in Base64. A client drops a connection whose value doesn't match.
        const QByteArray accept =
            QCryptographicHash::hash(QByteArray(key + "258EAFA5-E914-47DA-95CA-C5AB0DC85B11"),
                                     QCryptographicHash::Sha1)
                .toBase64();
        socket->write("HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
                      "Sec-WebSocket-Accept: " +
                      accept + "\r\n\r\n");
        // An event batch at once keeps the client on the socket.
        socket->write(textFrame("[]"));
        const QByteArray filler(kPiece, 'a');
        switch (m_socketing) {
        case Socketing::sound:
        case Socketing::diesAfterFirstKeepAlive:
            return;
        case Socketing::oversizedFrame:
            // Announced whole; a little of it comes, then nothing.
            socket->write(frameHeader(0x1, true, AnswerLimits::kMaxSocketFrameBytes + 1));
            startPump(
                socket, peer, kPiece, [filler](qint64 n) -> QByteArray { return filler.left(n); }, [] {});
            return;
        case Socketing::oversizedMessage: {
            // Frames each well within the frame limit, one message past the message limit.
            auto first = std::make_shared<bool>(true);
            startPump(
                socket, peer, AnswerLimits::kMaxSocketMessageBytes + 2 * kPiece,
                [filler, first](qint64 n) -> QByteArray {
                    // The first frame has the text opcode and those after it the continuation
                    // opcode 0. None is marked final, so the message never ends and only its
                    // running total can reveal its size.
                    const QByteArray header = frameHeader(*first ? 0x1 : 0x0, false, n);
                    *first = false;
                    return header + filler.left(n);
                },
                [] {});
            return;
        }
        }
    }

    void clientFrame(QTcpSocket* socket, int opcode, const QByteArray& payload) {
        // A close frame is answered with an empty one before the connection is shut, as the
        // protocol's closing handshake asks.
        if (opcode == 0x8) {
            socket->write(frameHeader(0x8, true, 0));
            socket->disconnectFromHost();
            return;
        }
        // A keep-alive answer in the middle of an oversized message would break it for the client.
        const bool answers =
            m_socketing == Socketing::sound || m_socketing == Socketing::diesAfterFirstKeepAlive;
        if (opcode != 0x1 || payload != kKeepAlive || !answers)
            return;
        socket->write(textFrame(kKeepAlive));
        // The answer queued above is still sent before the socket closes, so the client sees a
        // working channel first and then loses it.
        if (m_socketing == Socketing::diesAfterFirstKeepAlive)
            socket->disconnectFromHost();
    }

    // Pieces count towards the limit by their content, not their framing.
    void startPump(QTcpSocket* socket, Peer& peer, qint64 limit, std::function<QByteArray(qint64)> piece,
                   std::function<void()> done) {
        peer.pump = std::make_unique<Pump>();
        peer.pump->limit = limit;
        peer.pump->piece = std::move(piece);
        peer.pump->done = std::move(done);
        // Writes the first pieces right away; the bytesWritten signal then brings the rest.
        pump(socket);
    }

    void pump(QTcpSocket* socket) {
        const auto peer = m_peers.value(socket);
        if (!peer || !peer->pump)
            return;
        Pump& p = *peer->pump;
        // At most about 1 MiB waits unsent. A client that stops reading therefore pauses the
        // stream and doesn't fill memory.
        while (p.sent < p.limit && socket->bytesToWrite() < 4 * kPiece) {
            // The last piece is cut to what remains, so a limit of one byte past a round size is
            // met exactly.
            const qint64 n = std::min(kPiece, p.limit - p.sent);
            socket->write(p.piece(n));
            p.sent += n;
        }
        if (p.sent >= p.limit) {
            // The callback is moved out first because the Pump that holds it is destroyed on the
            // next line. From there on p must not be used, and a closing callback finds no stream
            // left to continue.
            const auto done = std::move(p.done);
            peer->pump.reset();
            done();
        }
    }

    // Declared before the table and so destroyed after it, which is why the destructor has to cut
    // the sockets' connections to this object.
    QTcpServer m_server;
    Answering m_answering;
    Socketing m_socketing;
    QHash<QTcpSocket*, std::shared_ptr<Peer>> m_peers;
    int m_openings = 0;
    int m_polls = 0;
};

struct CallOutcome {
    int calls = 0;
    Answer answer;
    ErrorPtr error;
};

// The end point becomes the end of the request path, so "hostile" gets the row's treatment and
// another name a sound answer. The outcome is shared with the callback and filled in later.
std::shared_ptr<CallOutcome> call(CoreServer& client, const QString& endPoint) {
    auto outcome = std::make_shared<CallOutcome>();
    client.send(ApiRequest::make(APIService::result, endPoint),
                [outcome](const Answer& a, const ErrorPtr& e) {
                    ++outcome->calls;
                    outcome->answer = a;
                    outcome->error = e;
                });
    return outcome;
}

} // namespace

// The server client and its event channel against a server that sends too much, or drops each
// socket as soon as it has shown it lives.
class TestHostileAnswers : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { UserDefaults::useTemporaryStore(); }

    void hostileServer_data() {
        QTest::addColumn<int>("answering");
        QTest::addColumn<int>("socketing");
        QTest::addColumn<bool>("tooLarge");    // the call fails so; else it is answered
        QTest::addColumn<bool>("endsPolling"); // the channel gives the socket up; else it stays on it
        QTest::addColumn<int>("openings");
        // The channel is expected to put up with the maximum number of failures and to give up on
        // the next. Each attempt is one opening, so a maximum of 3 would mean 4 openings.
        const int fallBack = EventManager::kMaxWebSocketFailures + 1;
        QTest::newRow("endless chunked body")
            << int(Answering::endlessChunked) << int(Socketing::sound) << true << false << 1;
        QTest::newRow("oversized body, announced")
            << int(Answering::oversizedAnnounced) << int(Socketing::sound) << true << false << 1;
        QTest::newRow("oversized body, not announced")
            << int(Answering::oversizedUnannounced) << int(Socketing::sound) << true << false << 1;
        // The counterpart to the oversized rows: the limit must not refuse the largest genuine
        // answer.
        QTest::newRow("largest real answer")
            << int(Answering::largestRanking) << int(Socketing::sound) << false << false << 1;
        QTest::newRow("oversized frame")
            << int(Answering::sound) << int(Socketing::oversizedFrame) << false << true << fallBack;
        QTest::newRow("oversized message in small frames")
            << int(Answering::sound) << int(Socketing::oversizedMessage) << false << true << fallBack;
        QTest::newRow("socket dying after its first keep-alive")
            << int(Answering::sound) << int(Socketing::diesAfterFirstKeepAlive) << false << true << fallBack;
    }
    void hostileServer() {
        QFETCH(int, answering);
        QFETCH(int, socketing);
        QFETCH(bool, tooLarge);
        QFETCH(bool, endsPolling);
        QFETCH(int, openings);

        // Declared before the client, so the client and its channel are gone before the server is.
        HostilePeer peer{Answering(answering), Socketing(socketing)};
        QVERIFY(peer.listen());
        auto client = std::make_unique<CoreServer>();
        client->setProtocolStr(QStringLiteral("http://"));
        client->setServer(
            TargetServer(TargetServer::TargetServerID::production, QStringLiteral("Hostile"), peer.host()));
        client->setSessionID(QStringLiteral("S-1"));
        auto channel = std::make_unique<EventManager>(*client);
        // The reference is taken before ownership moves to the client, and it stays valid as long
        // as the client keeps the channel.
        EventManager& events = *channel;
        client->setEventManager(std::move(channel));
        events.setServer(client->server());
        // The first keep-alive answer comes after the socket check, as with the real periods.
        events.setSocketCheckInterval(1);
        events.setKeepAliveInterval(1.5);
        // Short delays let all the failed openings and the change to polling happen well within
        // the waits below.
        events.setReopenDelays(0.05, 0.2);
        events.setMinimumPollingInterval(0.05);
        events.setPollingIntervalsWithSlow(0.2, 0.2, 0.2);
        events.start(true);

        const auto hostile = call(*client, QStringLiteral("hostile"));
        QTRY_VERIFY_WITH_TIMEOUT(hostile->calls > 0, 30000);
        if (tooLarge) {
            QVERIFY(!hostile->answer);
            QVERIFY(hostile->error);
            // An oversized answer has to surface as a transport failure, and not as a broken or
            // partial answer.
            QCOMPARE(hostile->error->domain(), kErrorDomainTransport);
            QCOMPARE(hostile->error->code(), qint64(QNetworkReply::ProtocolFailure));
        } else {
            QVERIFY2(!hostile->error,
                     qPrintable(hostile->error ? hostile->error->localizedDescription() : QString()));
            QVERIFY(hostile->answer);
            if (Answering(answering) == Answering::largestRanking) {
                const auto ranking = ResultsForDeal::fromDictionary(*hostile->answer);
                // Counting the rows shows that the big answer came through whole and wasn't cut
                // off at some limit.
                QCOMPARE(ranking->results().value_or(QList<TournamentResultPtr>()).size(), 10000);
            }
        }

        // The session goes on.
        QVERIFY(client->hasSession());
        const auto next = call(*client, QStringLiteral("sound"));
        QTRY_VERIFY_WITH_TIMEOUT(next->calls > 0, 30000);
        QVERIFY(next->answer);
        // Checked after a second call has completed, so that a late second callback of the first
        // would have had time to appear.
        QCOMPARE(hostile->calls, 1);

        if (endsPolling) {
            QTRY_VERIFY_WITH_TIMEOUT(events.mode() == EventManager::Mode::polling, 30000);
            QTRY_VERIFY_WITH_TIMEOUT(events.isPollingRunning(), 30000);
            // The fast rate makes a poll come soon. One that reaches the peer proves that polling
            // really works and isn't merely switched on.
            events.setPollingFrequency(EventManager::PollingFrequency::fast);
            QTRY_VERIFY_WITH_TIMEOUT(peer.polls() >= 1, 30000);
        } else {
            // A recorded ping date means the socket has been in use for a while, so the checks
            // after it don't look at one that has only just opened.
            QTRY_VERIFY_WITH_TIMEOUT(events.lastPingDate().has_value(), 30000);
            QCOMPARE(events.mode(), EventManager::Mode::webSocket);
            QVERIFY(events.isOpen());
        }
        // Exact, and checked last: 1 means the socket was never reopened, and the larger number
        // that no attempt came after the channel gave up.
        QCOMPARE(peer.openings(), openings);
        QVERIFY(client->hasSession());
    }
};

QTEST_GUILESS_MAIN(TestHostileAnswers)
#include "tst_hostileanswers.moc"
