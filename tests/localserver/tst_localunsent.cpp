#include "core/GameServer.h"
#include "platform/UserDefaults.h"
#include "server/CoreServer.h"
#include "services/LocalEventRoutes.h"

#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QWebSocket>
#include <QtEndian>
#include <QtTest>

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

using qv::local::GameServer;

#if defined(__has_feature)
#define QV_HAS_ASAN_FEATURE __has_feature(address_sanitizer)
#else
#define QV_HAS_ASAN_FEATURE 0
#endif

namespace {

constexpr qint64 kBoundKB = 64 * 1024;
constexpr int kEventSockets = 16;
constexpr int kMessages = 4000;

bool waitFor(const std::function<bool()>& done, int timeoutMs) {
    return qv::test::spinUntil(done, timeoutMs);
}

// The local server program, as the product runs it, with two accounts: Eve floods, Ann calls.
class MeasuredServer {
public:
    MeasuredServer() {
        m_process.setProgram(QStringLiteral(QV_LOCALSERVER_PROGRAM));
        m_process.setArguments({"--port", "0", "--account", "Eve:pw-eve-1", "--account", "Ann:pw-ann-1"});
        m_process.start();
        QByteArray out;
        waitFor(
            [&] {
                out += m_process.readAllStandardOutput();
                return out.contains("listening on 127.0.0.1:") && out.endsWith('\n');
            },
            60000);
        const qsizetype at = out.indexOf("listening on 127.0.0.1:");
        if (at >= 0)
            m_port = quint16(out.mid(at + 23).trimmed().toUInt());
    }
    ~MeasuredServer() {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
    quint16 port() const { return m_port; }
    // A field of the process's status in KB: "VmRSS:", or "VmHWM:", the highest resident memory
    // since resetPeak().
    qint64 memoryKB(const char* field) const {
        QFile status(QStringLiteral("/proc/%1/status").arg(m_process.processId()));
        if (!status.open(QIODevice::ReadOnly))
            return -1;
        for (QByteArray line = status.readLine(); !line.isEmpty(); line = status.readLine())
            if (line.startsWith(field))
                return line.mid(qsizetype(qstrlen(field))).trimmed().split(' ').value(0).toLongLong();
        return -1;
    }
    // The system's record of the highest resident memory starts again from what is resident now.
    bool resetPeak() const {
        QFile clear(QStringLiteral("/proc/%1/clear_refs").arg(m_process.processId()));
        return clear.open(QIODevice::WriteOnly) && clear.write("5") == 1;
    }

    // The processor time it has used, in the system's ticks.
    qint64 cpuTicks() const {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(m_process.processId()));
        if (!stat.open(QIODevice::ReadOnly))
            return -1;
        const QByteArray line = stat.readAll();
        // The fields after the command's closing parenthesis, from the state on: utime is the 12th.
        const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
        return fields.value(11).toLongLong() + fields.value(12).toLongLong();
    }

private:
    QProcess m_process;
    quint16 m_port = 0;
};

std::optional<QString> signedIn(quint16 port, const QString& login, const QString& password) {
    qv::CoreServer client;
    client.setProtocolStr(QStringLiteral("http://"));
    client.setServer(qv::TargetServer(qv::TargetServer::TargetServerID::production, QStringLiteral("Local"),
                                      QStringLiteral("127.0.0.1:%1").arg(port)));
    bool done = false;
    client.login(login, password, std::nullopt,
                 [&done](const qv::LoginResultPtr&, const qv::ErrorPtr&) { done = true; });
    waitFor([&] { return done; }, 30000);
    return client.sessionID();
}

QByteArray post(const QString& sessionID, const QByteArray& path, const QByteArray& body) {
    return "POST /quavindel-server-ws/rest/" + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\n" +
           "Content-Type: application/json\r\nsessionID: " + sessionID.toUtf8() +
           "\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body;
}

// A client's masked frame (a zero key).
QByteArray frame(quint8 opCode, const QByteArray& payload) {
    QByteArray out(1, char(0x80 | opCode));
    if (payload.size() < 126) {
        out += char(0x80 | payload.size());
    } else {
        out += char(0x80 | 126);
        out += char(payload.size() >> 8);
        out += char(payload.size() & 0xFF);
    }
    return out + QByteArray(4, '\0') + payload;
}

bool connectTo(QTcpSocket& socket, quint16 port) {
    socket.connectToHost(QHostAddress::LocalHost, port);
    return waitFor([&] { return socket.state() == QAbstractSocket::ConnectedState; }, 10000);
}

// A client that reads nothing: neither its socket nor the system takes in more than a little.
void holdBack(QTcpSocket& socket) {
    socket.setReadBufferSize(4096);
    socket.setSocketOption(QAbstractSocket::ReceiveBufferSizeSocketOption, 4096);
}

// Whether the server ended the connection, seen without reading what it sent first.
bool endedByServer(const QTcpSocket& socket) {
    tcp_info info{};
    socklen_t length = sizeof(info);
    return socket.state() != QAbstractSocket::ConnectedState ||
           (::getsockopt(int(socket.socketDescriptor()), IPPROTO_TCP, TCP_INFO, &info, &length) == 0 &&
            info.tcpi_state != TCP_ESTABLISHED);
}

// An event socket of the session; what the server sends stays unread until read() is called.
bool openEvents(QTcpSocket& socket, quint16 port, const QString& sessionID) {
    if (!connectTo(socket, port))
        return false;
    holdBack(socket);
    socket.write("GET /quavindel-server-ws/wsevent?sessionID=" + sessionID.toUtf8() +
                 " HTTP/1.1\r\nHost: 127.0.0.1\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
                 "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 13\r\n\r\n");
    QByteArray in;
    return waitFor(
               [&] {
                   in += socket.read(1);
                   return in.endsWith("\r\n\r\n");
               },
               10000) &&
           in.startsWith("HTTP/1.1 101");
}

enum class Flood { pictures, pings, events };

} // namespace

Q_DECLARE_METATYPE(Flood)

// Clients that send and never read what the local server answers, against the server's own
// process: what it holds for them stays within a bound, and an ordinary player is answered
// meanwhile.
class TestLocalUnsent : public QObject {
    Q_OBJECT

    std::unique_ptr<MeasuredServer> m_server;
    QString m_eve;
    QString m_ann;
    qint64 m_eveID = 0;
    qint64 m_restKB = 0;
    int m_answered = 0;

    quint16 port() const { return m_server->port(); }

    // What the server held at its highest since it was at rest, beyond its rest: the system's own
    // record of the peak, which no sampling misses however the flood's course is timed.
    qint64 heldKB() const { return m_server->memoryKB("VmHWM:") - m_restKB; }

    // One of Ann's chat messages to Eve, of 1,000 characters after its number.
    QByteArray messageToEve(int number) const {
        const QString body = QString::number(number) + QLatin1Char(' ') + QString(1000, QChar(0x00E9));
        return post(
            m_ann, "message/sendMessageToPlayer",
            QJsonDocument(QJsonObject{{"playerID", m_eveID}, {"body", body}}).toJson(QJsonDocument::Compact));
    }

    // Ann's call on a connection of its own, answered within the time while the flood goes on.
    bool ordinaryCall(const std::function<void()>& pump) {
        QTcpSocket socket;
        if (!connectTo(socket, port()))
            return false;
        socket.write(post(m_ann, "presence/isSessionValid", "{}"));
        QByteArray answer;
        const bool answered = waitFor(
            [&] {
                pump();
                answer += socket.readAll();
                return answer.contains("{\"data\":true}");
            },
            15000);
        m_answered += answered;
        return answered;
    }
    // Runs the flood until it is done or the time is up, making an ordinary call every half
    // second; false when a call was not answered.
    bool during(const std::function<bool()>& pump, int ms) {
        QElapsedTimer timer;
        timer.start();
        QElapsedTimer sinceCall;
        sinceCall.start();
        const auto keepOn = [&] { pump(); };
        while (timer.elapsed() < ms) {
            const bool more = pump();
            if (heldKB() > 2 * kBoundKB)
                return true; // far over: no need to go on
            if (sinceCall.elapsed() > 500) {
                if (!ordinaryCall(keepOn))
                    return false;
                sinceCall.restart();
            }
            // A flood written at once still holds the server for a while.
            if (!more && timer.elapsed() > 3000)
                break;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        }
        return ordinaryCall(keepOn);
    }

private Q_SLOTS:
    void initTestCase() {
#if defined(__SANITIZE_ADDRESS__) || QV_HAS_ASAN_FEATURE
        // The sanitizer keeps freed blocks in a quarantine of 256 MB before reusing them: the
        // server's memory would measure the sanitizer, not what the server holds.
        qputenv("ASAN_OPTIONS",
                qgetenv("ASAN_OPTIONS") + ":quarantine_size_mb=0:thread_local_quarantine_size_kb=0");
#endif
    }
    void init() {
        qv::UserDefaults::useTemporaryStore();
        m_server = std::make_unique<MeasuredServer>();
        QVERIFY(m_server->port());
        const auto eve = signedIn(port(), "Eve", "pw-eve-1");
        const auto ann = signedIn(port(), "Ann", "pw-ann-1");
        QVERIFY(eve && ann);
        m_eve = *eve;
        m_ann = *ann;
        // Eve's face, as large as one may be.
        QByteArray picture("\xff\xd8\xff\xe0", 4);
        picture += QByteArray(1024 * 1024 - picture.size(), 'p');
        QTcpSocket socket;
        QVERIFY(connectTo(socket, port()));
        socket.write(post(m_eve, "player/setPlayerAvatar",
                          QJsonDocument(QJsonObject{{"imageData", QString::fromLatin1(picture.toBase64())}})
                              .toJson(QJsonDocument::Compact)));
        QByteArray answer;
        QVERIFY(
            waitFor([&] { return (answer += socket.readAll()), answer.contains("\"playerInfo\""); }, 15000));
        const QByteArray body = answer.mid(answer.indexOf("\r\n\r\n") + 4);
        m_eveID = QJsonDocument::fromJson(body)["data"]["playerInfo"]["playerID"].toInteger();
        QVERIFY(m_eveID != 0);
        // The server at rest: what it holds once the first calls have run and the work they started
        // in the background (the new players' robot deals and their pars) is done.
        QVERIFY(ordinaryCall([] {}));
        qint64 lastKB = -1;
        qint64 lastTicks = -1;
        int quiet = 0;
        QVERIFY(waitFor(
            [&] {
                const qint64 kb = m_server->memoryKB("VmRSS:");
                const qint64 ticks = m_server->cpuTicks();
                quiet = lastKB > 0 && std::abs(kb - lastKB) < 1024 && ticks - lastTicks <= 2 ? quiet + 1 : 0;
                lastKB = kb;
                lastTicks = ticks;
                QTest::qWait(500);
                return quiet >= 2;
            },
            120000));
        QVERIFY(m_server->resetPeak());
        m_restKB = m_server->memoryKB("VmRSS:");
        m_answered = 0;
    }
    void cleanup() {
        m_server.reset();
    }

    // Each flood: 200 pipelined requests for a picture of 1 MB; a million pings sent as fast as the
    // server takes them; 4,000 chat messages or more of 1,000 characters to a player whose 16 event
    // sockets do not read. A socket the client does not read is closed at last.
    void floodStaysBounded_data() {
        QTest::addColumn<Flood>("flood");
        QTest::newRow("pipelined pictures") << Flood::pictures;
        QTest::newRow("pings") << Flood::pings;
        QTest::newRow("events") << Flood::events;
    }
    void floodStaysBounded() {
        QFETCH(Flood, flood);
        QTcpSocket hostile;
        std::function<bool()> pump;
        int sent = 0;
        if (flood == Flood::pictures) {
            QVERIFY(connectTo(hostile, port()));
            holdBack(hostile);
            const QByteArray get = "GET /quavindel-player/" + QByteArray::number(m_eveID) +
                                   "/avatar.jpg HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
            pump = [&, get] {
                if (sent >= 200 || hostile.bytesToWrite() > 0)
                    return sent < 200;
                for (int k = 0; k < 20; ++k)
                    hostile.write(get);
                sent += 20;
                return true;
            };
        } else if (flood == Flood::pings) {
            QVERIFY(openEvents(hostile, port(), m_eve));
            QByteArray batch;
            for (int k = 0; k < 1000; ++k)
                batch += frame(0x9, QByteArray(125, 'p'));
            // A million of each: far more than the bound, whatever each answer costs.
            pump = [&, batch] {
                if (sent >= 1000 || hostile.state() != QAbstractSocket::ConnectedState)
                    return false;
                if (hostile.bytesToWrite() < 256 * 1024) {
                    hostile.write(batch);
                    ++sent;
                }
                return true;
            };
        } else {
            // Sockets of one session, each sent every event.
            std::vector<std::unique_ptr<QTcpSocket>> sockets;
            for (int k = 0; k < kEventSockets; ++k) {
                sockets.push_back(std::make_unique<QTcpSocket>());
                QVERIFY(openEvents(*sockets.back(), port(), m_eve));
            }
            QTcpSocket ann;
            ann.setSocketOption(QAbstractSocket::LowDelayOption, 1);
            QVERIFY(connectTo(ann, port()));
            const QByteArray message = messageToEve(0);
            // Ann's messages, a batch at a time on her connection, each answered before the next.
            QByteArray answers;
            int batch = 0;
            pump = [&] {
                answers += ann.readAll();
                if (int(answers.count("\"chatroom\"")) < batch)
                    return true;
                // The system may take several megabytes of each socket's events before the server
                // holds any: the flood goes on, twice as long at most, until the server ends them.
                if (sent >= kMessages && (sent >= 2 * kMessages ||
                                          std::all_of(sockets.begin(), sockets.end(), [](const auto& socket) {
                                              return endedByServer(*socket);
                                          })))
                    return false;
                answers.clear();
                batch = 50;
                for (int k = 0; k < batch; ++k)
                    ann.write(message);
                sent += batch;
                return true;
            };
            QVERIFY(during(pump, 120000));
            QVERIFY(sent >= kMessages);
            // Those over the bound are closed at last (slowly under the sanitizers on a loaded
            // machine); the events wait in the log for the session's next socket.
            QTRY_VERIFY_WITH_TIMEOUT(std::all_of(sockets.begin(), sockets.end(),
                                                 [](const auto& socket) { return endedByServer(*socket); }),
                                     90000);
            QTcpSocket next;
            QVERIFY(openEvents(next, port(), m_eve));
            QByteArray in;
            QVERIFY(waitFor([&] { return (in += next.readAll()), in.contains("CHAT_MESSAGE"); }, 15000));
        }
        if (flood != Flood::events) {
            QVERIFY(during(pump, 20000));
            QVERIFY(m_answered >= 2);
            if (flood != Flood::pictures)
                QTRY_VERIFY_WITH_TIMEOUT(endedByServer(hostile), 30000);
        }
        // Over the flood's whole course: its sockets' closing and the next socket's backlog too.
        QVERIFY2(heldKB() <= kBoundKB,
                 qPrintable(QStringLiteral("%1 KB over the server's rest").arg(heldKB())));
    }

    // Events logged while the session had no socket come whole to its next one, in order and once
    // each, in messages of a bounded size rather than one of the whole log.
    void backlogComesInPieces() {
        constexpr int kBacklog = 500;
        QTcpSocket ann;
        QVERIFY(connectTo(ann, port()));
        for (int sent = 0; sent < kBacklog; sent += 50) {
            for (int k = sent; k < sent + 50; ++k)
                ann.write(messageToEve(k));
            QByteArray answers;
            QVERIFY(waitFor([&] { return (answers += ann.readAll()), answers.count("\"chatroom\"") >= 50; },
                            30000));
        }
        QWebSocket eve;
        QList<QByteArray> messages;
        connect(&eve, &QWebSocket::textMessageReceived, this,
                [&messages](const QString& text) { messages.append(text.toUtf8()); });
        QList<int> numbers;
        qint64 lastTS = 0;
        const auto read = [&] {
            for (const QByteArray& message : std::as_const(messages)) {
                QVERIFY2(message.size() <= qv::local::LocalEventRoutes::kMessageBytes,
                         qPrintable(QString::number(message.size())));
                for (const QJsonValue event : QJsonDocument::fromJson(message).array()) {
                    QVERIFY(event["timestamp"].toInteger() > lastTS);
                    lastTS = event["timestamp"].toInteger();
                    // {"fields": [{"name": "CATEGORY", "value": "CHAT_MESSAGE", "data": the message}]}
                    const QJsonValue field = event["fields"][0];
                    if (field["value"].toString() == QLatin1String("CHAT_MESSAGE"))
                        numbers.append(QJsonDocument::fromJson(field["data"].toString().toUtf8())["body"]
                                           .toString()
                                           .section(QLatin1Char(' '), 0, 0)
                                           .toInt());
                }
            }
            messages.clear();
        };
        eve.open(QUrl(QStringLiteral("ws://127.0.0.1:%1/quavindel-server-ws/wsevent?sessionID=%2")
                          .arg(port())
                          .arg(m_eve)));
        QVERIFY(waitFor(
            [&] {
                read();
                return numbers.size() >= kBacklog || QTest::currentTestFailed();
            },
            30000));
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(numbers.size(), kBacklog);
        for (int k = 0; k < kBacklog; ++k)
            QCOMPARE(numbers.at(k), k);
    }

    // Keep-alives of a client that does not read: one answer stands for those that came while the
    // last was still unsent, and the client gets it once it reads.
    void keepAlivesAreCoalesced() {
        QTcpSocket hostile;
        QVERIFY(openEvents(hostile, port(), m_eve));
        QByteArray batch;
        for (int k = 0; k < 1000; ++k)
            batch += frame(0x1, "VELM");
        for (int k = 0; k < 100; ++k) {
            hostile.write(batch);
            QVERIFY(waitFor([&] { return hostile.bytesToWrite() == 0; }, 15000));
        }
        // The last keep-alive answered, and far fewer answers than keep-alives came.
        hostile.setReadBufferSize(0);
        QByteArray in;
        const QByteArray answer("\x81\x04VELM", 6);
        QVERIFY(waitFor([&] { return (in += hostile.readAll()), in.endsWith(answer); }, 15000));
        QElapsedTimer quiet;
        quiet.start();
        QVERIFY(waitFor(
            [&] {
                const QByteArray more = hostile.readAll();
                if (!more.isEmpty())
                    quiet.restart();
                in += more;
                return quiet.elapsed() > 1000;
            },
            30000));
        QVERIFY2(in.count(answer) < 100 * 1000 / 10, qPrintable(QString::number(in.count(answer))));
    }
};

QTEST_GUILESS_MAIN(TestLocalUnsent)
#include "tst_localunsent.moc"
