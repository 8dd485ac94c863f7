#include "LocalServerFixture.h"

#include "core/GameServer.h"

#include <QTcpSocket>
#include <QtEndian>
#include <QtTest>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

using namespace qv;
using namespace qv::test;
using qv::local::GameServer;

namespace {

constexpr quint8 kContinuation = 0x0;
constexpr quint8 kText = 0x1;
constexpr quint8 kBinary = 0x2;

bool holdingWait(const std::function<bool()>& done, int timeoutMs = 30000) {
    return qv::test::spinUntil(done, timeoutMs);
}

// An event socket written frame by frame, so that a message can be left unfinished; or a plain
// HTTP connection.
class RawPeer {
public:
    QTcpSocket tcp;

    bool connectTo(quint16 port) {
        tcp.connectToHost(QHostAddress::LocalHost, port);
        return holdingWait([this] { return tcp.state() == QAbstractSocket::ConnectedState; });
    }
    bool openEvents(quint16 port, const QString& sessionID) {
        if (!connectTo(port))
            return false;
        tcp.write("GET /quavindel-server-ws/wsevent?sessionID=" + sessionID.toUtf8() +
                  " HTTP/1.1\r\nHost: 127.0.0.1\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
                  "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 13\r\n\r\n");
        if (!holdingWait([this] { return read(), m_in.contains("\r\n\r\n"); }, 10000) ||
            !m_in.startsWith("HTTP/1.1 101"))
            return false;
        m_in.remove(0, m_in.indexOf("\r\n\r\n") + 4);
        return true;
    }
    // A client's frame, masked with a zero key.
    void sendFrame(quint8 opCode, bool last, const QByteArray& payload) {
        QByteArray frame(1, char((last ? 0x80 : 0) | opCode));
        if (payload.size() < 126) {
            frame += char(0x80 | payload.size());
        } else if (payload.size() <= 0xFFFF) {
            frame += char(0x80 | 126);
            frame += char(payload.size() >> 8);
            frame += char(payload.size() & 0xFF);
        } else {
            frame += char(0x80 | 127);
            uchar length[8];
            qToBigEndian(quint64(payload.size()), length);
            frame += QByteArray(reinterpret_cast<const char*>(length), 8);
        }
        frame += QByteArray(4, '\0');
        tcp.write(frame + payload);
    }
    // Written whole, or the peer is gone.
    bool flushed() {
        return holdingWait([this] {
            read();
            return tcp.bytesToWrite() == 0 || tcp.state() != QAbstractSocket::ConnectedState;
        });
    }
    bool isOpen() const { return tcp.state() == QAbstractSocket::ConnectedState; }
    // The code of the server's close frame, or 0 before one came.
    int closeCode() {
        read();
        for (qsizetype at = 0; at + 2 <= m_in.size();) {
            const quint8 opCode = quint8(m_in.at(at)) & 0x0F;
            qsizetype length = quint8(m_in.at(at + 1)) & 0x7F;
            qsizetype start = at + 2;
            if (length == 126 && m_in.size() >= at + 4) {
                length = qFromBigEndian<quint16>(m_in.constData() + at + 2);
                start = at + 4;
            } else if (length == 127 && m_in.size() >= at + 10) {
                length = qsizetype(qFromBigEndian<quint64>(m_in.constData() + at + 2));
                start = at + 10;
            } else if (length >= 126) {
                return 0;
            }
            if (m_in.size() < start + length)
                return 0;
            if (opCode == 0x8 && length >= 2)
                return qFromBigEndian<quint16>(m_in.constData() + start);
            at = start + length;
        }
        return 0;
    }
    // The first status line of an HTTP answer, or empty before one came.
    QByteArray statusLine() {
        read();
        return m_in.contains("\r\n") ? m_in.left(m_in.indexOf("\r\n")) : QByteArray();
    }

private:
    void read() {
        if (tcp.isOpen())
            m_in += tcp.readAll();
    }
    QByteArray m_in;
};

enum class Holders { declaredLengths, unfinishedBodies, unfinishedMessages };

} // namespace

Q_DECLARE_METATYPE(Holders)

// What hostile clients can make the local server hold while nothing they sent is finished: every
// unfinished request and socket message counts against one bound, and an ordinary player's calls
// are answered all the same.
class TestLocalHolding : public QObject {
    Q_OBJECT

    std::unique_ptr<LocalServerFixture> m_f;
    QString m_session; // Eve's, who sends what is hostile

    GameServer& server() { return m_f->server(); }
    std::unique_ptr<RawPeer> eventSocket() {
        auto peer = std::make_unique<RawPeer>();
        [&] { QVERIFY(peer->openEvents(server().port(), m_session)); }();
        return peer;
    }

private Q_SLOTS:
    void init() {
        m_f = std::make_unique<LocalServerFixture>();
        QVERIFY(m_f->start());
        server().setRecording(false);
        m_session = m_f->state().openSession(m_f->account("Eve", "pw")->playerID);
        m_f->account("Ann", "pw");
    }
    void cleanup() { m_f.reset(); }

    // The frames of one message on one socket: the bound of a message is what a client ever sends
    // there, and the fragments of an unfinished one are held until it ends or the socket goes.
    void socketMessages_data() {
        QTest::addColumn<quint8>("opCode");
        QTest::addColumn<int>("frames");
        QTest::addColumn<bool>("last");
        QTest::addColumn<int>("closeCode");
        // Frames of 300 KB: a routed call is never as large as four.
        QTest::newRow("message in frames") << kText << 3 << true << 0;
        QTest::newRow("text over the bound") << kText << 4 << true << 1009;
        QTest::newRow("binary over the bound") << kBinary << 4 << true << 1009;
        QTest::newRow("unfinished text") << kText << 3 << false << 0;
        QTest::newRow("unfinished binary") << kBinary << 3 << false << 0;
    }
    void socketMessages() {
        QFETCH(quint8, opCode);
        QFETCH(int, frames);
        QFETCH(bool, last);
        QFETCH(int, closeCode);
        auto peer = eventSocket();
        const qsizetype piece = 300 * 1024;
        for (int k = 0; k < frames; ++k)
            peer->sendFrame(k == 0 ? opCode : kContinuation, last && k == frames - 1, QByteArray(piece, 'm'));
        QVERIFY(peer->flushed());
        if (closeCode) {
            QTRY_COMPARE_WITH_TIMEOUT(peer->closeCode(), closeCode, 15000);
        } else if (last) {
            QTRY_COMPARE_WITH_TIMEOUT(server().heldBytes(), qsizetype(0), 10000);
            QVERIFY(peer->isOpen());
        } else {
            // Counted as the server keeps them: text as UTF-16.
            const qsizetype kept = frames * piece * (opCode == kText ? 2 : 1);
            QTRY_VERIFY_WITH_TIMEOUT(server().heldBytes() >= kept, 10000);
            QVERIFY(server().heldBytes() <= kept + 64 * 1024);
            peer->tcp.abort();
            QTRY_COMPARE_WITH_TIMEOUT(server().heldBytes(), qsizetype(0), 10000);
        }
        QCOMPARE(peer->closeCode(), closeCode);
    }

    // Connections that each hold something unfinished, as much as they can: the server holds no
    // more than its bound, refuses the one that would go over, and still signs in a player and
    // answers his calls.
    void ordinaryCallAnsweredWhileOthersHold_data() {
        QTest::addColumn<Holders>("holders");
        QTest::addColumn<bool>("someRefused");
        QTest::newRow("declared lengths") << Holders::declaredLengths << false;
        QTest::newRow("unfinished bodies") << Holders::unfinishedBodies << true;
        QTest::newRow("unfinished socket messages") << Holders::unfinishedMessages << true;
    }
    void ordinaryCallAnsweredWhileOthersHold() {
        QFETCH(Holders, holders);
        QFETCH(bool, someRefused);
        std::vector<std::unique_ptr<RawPeer>> peers;
        // What the server keeps of each peer it has not refused, once it has read what came.
        qsizetype kept = 0;
        const QByteArray head =
            "POST /quavindel-server-ws/rest/player/getPlayer HTTP/1.1\r\nHost: 127.0.0.1\r\n"
            "Content-Type: application/json\r\nContent-Length: ";
        if (holders == Holders::declaredLengths) {
            for (const qsizetype length : {qsizetype(25165824), qsizetype(25165824), qsizetype(16773120)}) {
                peers.push_back(std::make_unique<RawPeer>());
                QVERIFY(peers.back()->connectTo(server().port()));
                peers.back()->tcp.write(head + QByteArray::number(length) + "\r\n\r\n");
                QVERIFY(peers.back()->flushed());
            }
        } else if (holders == Holders::unfinishedBodies) {
            const QByteArray piece(1024 * 1024, 'b');
            kept = GameServer::kMaxBody - piece.size();
            for (int k = 0; k < 4; ++k) {
                peers.push_back(std::make_unique<RawPeer>());
                QVERIFY(peers.back()->connectTo(server().port()));
                peers.back()->tcp.write(head + QByteArray::number(GameServer::kMaxBody) + "\r\n\r\n");
                for (qsizetype sent = 0; sent < kept && peers.back()->isOpen(); sent += piece.size()) {
                    peers.back()->tcp.write(piece);
                    QVERIFY(peers.back()->flushed());
                }
            }
        } else {
            const QByteArray fragment(1000 * 1024, 'm');
            kept = 2 * fragment.size(); // as UTF-16
            for (int k = 0; k < 40; ++k) {
                peers.push_back(eventSocket());
                peers.back()->sendFrame(kText, false, fragment);
                QVERIFY(peers.back()->flushed());
            }
        }
        const auto refusals = [&peers] {
            return std::count_if(peers.begin(), peers.end(), [](const std::unique_ptr<RawPeer>& peer) {
                return peer->closeCode() == 1009 || peer->statusLine() == "HTTP/1.1 503 Service Unavailable";
            });
        };
        QTRY_VERIFY_WITH_TIMEOUT(server().heldBytes() >= kept * qsizetype(peers.size() - refusals()), 20000);
        QVERIFY(server().heldBytes() <= GameServer::kMaxHeld);
        const auto refused = refusals();
        QCOMPARE(refused > 0, someRefused);
        if (holders == Holders::declaredLengths)
            QVERIFY(server().heldBytes() < 1024 * 1024);

        auto ann = m_f->client();
        QVERIFY(m_f->signIn(*ann, "Ann", "pw"));
        const auto [answer, error] = m_f->call(*ann, APIService::player, "getContextInfo");
        QVERIFY(answer && !error);
        QCOMPARE(refusals(), refused);
        QVERIFY(server().heldBytes() <= GameServer::kMaxHeld);
    }
};

QTEST_GUILESS_MAIN(TestLocalHolding)
#include "tst_localholding.moc"
