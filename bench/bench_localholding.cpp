// The local server while hostile clients hold what they can: event sockets sending messages they
// never finish, and heads that declare long bodies and send none. The server runs as the product
// does, in a process of its own, so that its resident memory is its own: at the highest beside an
// idle server's; and ordinary calls answered meanwhile beside the same calls on the idle server.
#include "BenchTable.h"
#include "core/GameServer.h"
#include "platform/UserDefaults.h"
#include "server/CoreServer.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QProcess>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QtEndian>

#include <memory>
#include <optional>
#include <vector>

namespace {

constexpr int kCalls = 200;

// The local server program beside this one, with two accounts: Eve sends what is hostile, Ann
// makes the calls.
class ServerProcess {
public:
    ServerProcess() {
        m_process.setProgram(QCoreApplication::applicationDirPath() +
                             QStringLiteral("/../localserver/qv-localserver"));
        m_process.setArguments({QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--data"),
                                m_dir.filePath(QStringLiteral("data.json")), QStringLiteral("--account"),
                                QStringLiteral("Eve:pw-eve-1"), QStringLiteral("--account"),
                                QStringLiteral("Ann:pw-ann-1")});
        m_process.start();
        QByteArray out;
        QElapsedTimer timer;
        timer.start();
        while (!out.contains('\n') && timer.elapsed() < 60'000 && m_process.waitForReadyRead(1000))
            out += m_process.readAllStandardOutput();
        const qsizetype at = out.indexOf("listening on 127.0.0.1:");
        if (at >= 0)
            m_port = quint16(out.mid(at + 23).trimmed().toUInt());
    }
    ~ServerProcess() {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
    quint16 port() const { return m_port; }
    // "VmRSS:" now, or "VmHWM:" at the highest so far, in KB.
    qint64 memoryKB(const char* field) const {
        QFile status(QStringLiteral("/proc/%1/status").arg(m_process.processId()));
        if (!status.open(QIODevice::ReadOnly))
            return -1;
        for (QByteArray line = status.readLine(); !line.isEmpty(); line = status.readLine())
            if (line.startsWith(field))
                return line.mid(qsizetype(qstrlen(field))).trimmed().split(' ').value(0).toLongLong();
        return -1;
    }

private:
    QTemporaryDir m_dir;
    QProcess m_process;
    quint16 m_port = 0;
};

// A session of the account, signed in as the client signs in.
std::optional<QString> signedIn(quint16 port, const QString& login, const QString& password) {
    qv::CoreServer client;
    client.setProtocolStr(QStringLiteral("http://"));
    client.setServer(qv::TargetServer(qv::TargetServer::TargetServerID::production, QStringLiteral("Local"),
                                      QStringLiteral("127.0.0.1:%1").arg(port)));
    bool done = false;
    client.login(login, password, std::nullopt,
                 [&done](const qv::LoginResultPtr&, const qv::ErrorPtr&) { done = true; });
    QElapsedTimer timer;
    timer.start();
    while (!done && timer.elapsed() < 30'000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return client.sessionID();
}

// Connected with the server's event loop running, so that it takes each connection as it comes
// rather than leaving the system's queue of them full.
bool connectedTo(QTcpSocket& socket, quint16 port) {
    socket.connectToHost(QStringLiteral("127.0.0.1"), port);
    QElapsedTimer timer;
    timer.start();
    while (socket.state() != QAbstractSocket::ConnectedState && timer.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return socket.state() == QAbstractSocket::ConnectedState;
}

// The hostile clients, written as fast as the server reads them.
class Holders {
public:
    virtual ~Holders() = default;
    // Writes a little more; false once everything is written or refused.
    virtual bool pump() = 0;

protected:
    std::vector<std::unique_ptr<QTcpSocket>> m_sockets;
};

// 64 event sockets of one session, each sending 22 frames of 1 MB of one text message, never
// its last.
class SocketFlood : public Holders {
public:
    SocketFlood(quint16 port, const QString& sessionID) {
        for (int k = 0; k < qv::local::GameServer::kMaxWebSockets; ++k) {
            auto socket = std::make_unique<QTcpSocket>();
            if (!connectedTo(*socket, port))
                continue;
            socket->write("GET /quavindel-server-ws/wsevent?sessionID=" + sessionID.toUtf8() +
                          " HTTP/1.1\r\nHost: 127.0.0.1\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
                          "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 13\r\n\r\n");
            m_sockets.push_back(std::move(socket));
        }
        m_sent.assign(m_sockets.size(), 0);
    }
    bool pump() override {
        bool writing = false;
        for (size_t k = 0; k < m_sockets.size(); ++k) {
            QTcpSocket& socket = *m_sockets[k];
            if (socket.state() != QAbstractSocket::ConnectedState || m_sent[k] >= kFrames)
                continue;
            socket.readAll();
            writing = true;
            // One frame at a time, shared by every socket: the client holds next to nothing.
            if (socket.bytesToWrite() > 0)
                continue;
            socket.write(m_sent[k] == 0 ? m_first : m_next);
            ++m_sent[k];
        }
        return writing;
    }

private:
    static constexpr int kFrames = 22;
    static constexpr qsizetype kFrameBytes = 1024 * 1024;
    static QByteArray frame(bool first) {
        QByteArray out(1, char(first ? 0x01 : 0x00)); // never the last frame
        out += char(0x80 | 127);
        uchar length[8];
        qToBigEndian(quint64(kFrameBytes), length);
        out += QByteArray(reinterpret_cast<const char*>(length), 8);
        out += QByteArray(4, '\0'); // a zero mask
        return out + QByteArray(kFrameBytes, 'f');
    }
    const QByteArray m_first = frame(true);
    const QByteArray m_next = frame(false);
    std::vector<int> m_sent;
};

// 60 connections whose heads declare bodies of 24 MB, 24 MB and 16 MB in turn, and send none.
class DeclaredHeads : public Holders {
public:
    explicit DeclaredHeads(quint16 port) {
        const qsizetype lengths[] = {25165824, 25165824, 16773120};
        for (int k = 0; k < 60; ++k) {
            auto socket = std::make_unique<QTcpSocket>();
            if (!connectedTo(*socket, port))
                continue;
            socket->write("POST /quavindel-server-ws/rest/player/getPlayer HTTP/1.1\r\nHost: 127.0.0.1\r\n"
                          "Content-Length: " +
                          QByteArray::number(lengths[k % 3]) + "\r\n\r\n");
            m_sockets.push_back(std::move(socket));
        }
    }
    bool pump() override { return false; }
};

// A client that reads nothing: neither its socket nor the system takes in more than a little.
void holdBack(QTcpSocket& socket) {
    socket.setReadBufferSize(4096);
    socket.setSocketOption(QAbstractSocket::ReceiveBufferSizeSocketOption, 4096);
}

QByteArray post(const QString& sessionID, const QByteArray& path, const QByteArray& body) {
    return "POST /quavindel-server-ws/rest/" + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\n" +
           "Content-Type: application/json\r\nsessionID: " + sessionID.toUtf8() +
           "\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body;
}

// Eve's face of 1 MB; her player ID, or 0.
qint64 withLargeFace(quint16 port, const QString& sessionID) {
    QByteArray picture("\xff\xd8\xff\xe0", 4);
    picture += QByteArray(1024 * 1024 - picture.size(), 'p');
    QTcpSocket socket;
    if (!connectedTo(socket, port))
        return 0;
    socket.write(post(sessionID, "player/setPlayerAvatar", "{\"imageData\":\"" + picture.toBase64() + "\"}"));
    QByteArray answer;
    QElapsedTimer timer;
    timer.start();
    while (!answer.contains("\"playerInfo\"") && timer.elapsed() < 15'000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        answer += socket.readAll();
    }
    const QByteArray body = answer.mid(answer.indexOf("\r\n\r\n") + 4);
    return QJsonDocument::fromJson(body)["data"]["playerInfo"]["playerID"].toInteger();
}

// An event socket of the session that never reads what it is sent.
std::unique_ptr<QTcpSocket> unreadEvents(quint16 port, const QString& sessionID) {
    auto socket = std::make_unique<QTcpSocket>();
    if (!connectedTo(*socket, port))
        return nullptr;
    holdBack(*socket);
    socket->write("GET /quavindel-server-ws/wsevent?sessionID=" + sessionID.toUtf8() +
                  " HTTP/1.1\r\nHost: 127.0.0.1\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
                  "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 13\r\n\r\n");
    return socket;
}

// 200 pipelined requests for a picture of 1 MB on one connection that never reads.
class PictureFlood : public Holders {
public:
    PictureFlood(quint16 port, qint64 playerID) {
        auto socket = std::make_unique<QTcpSocket>();
        if (!connectedTo(*socket, port))
            return;
        holdBack(*socket);
        const QByteArray get = "GET /quavindel-player/" + QByteArray::number(playerID) +
                               "/avatar.jpg HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
        for (int k = 0; k < 200; ++k)
            socket->write(get);
        m_sockets.push_back(std::move(socket));
    }
    bool pump() override { return false; }
};

// A million pings of 125 bytes on an event socket that never reads, as fast as the server takes them.
class PingFlood : public Holders {
public:
    PingFlood(quint16 port, const QString& sessionID) {
        if (auto socket = unreadEvents(port, sessionID))
            m_sockets.push_back(std::move(socket));
        const QByteArray ping =
            QByteArray(1, char(0x89)) + char(0x80 | 125) + QByteArray(4, '\0') + QByteArray(125, 'p');
        for (int k = 0; k < 1000; ++k)
            m_batch += ping;
    }
    bool pump() override {
        if (m_sockets.empty() || m_sent >= 1000 || m_sockets[0]->state() != QAbstractSocket::ConnectedState)
            return false;
        if (m_sockets[0]->bytesToWrite() < 256 * 1024) {
            m_sockets[0]->write(m_batch);
            ++m_sent;
        }
        return true;
    }

private:
    QByteArray m_batch;
    int m_sent = 0;
};

// 4,000 chat messages of 1,000 characters from Ann to Eve, whose 16 event sockets never read.
class EventFlood : public Holders {
public:
    EventFlood(quint16 port, const QString& eve, qint64 eveID, const QString& ann) {
        for (int k = 0; k < 16; ++k)
            if (auto socket = unreadEvents(port, eve))
                m_sockets.push_back(std::move(socket));
        m_ann.setSocketOption(QAbstractSocket::LowDelayOption, 1);
        connectedTo(m_ann, port);
        m_message = post(ann, "message/sendMessageToPlayer",
                         "{\"playerID\":" + QByteArray::number(eveID) + ",\"body\":\"" +
                             QString(1000, QChar(0x00E9)).toUtf8() + "\"}");
    }
    bool pump() override {
        m_answers += m_ann.readAll();
        if (int(m_answers.count("\"chatroom\"")) < m_batch)
            return m_ann.state() == QAbstractSocket::ConnectedState;
        if (m_sent >= 4000)
            return false;
        m_answers.clear();
        m_batch = 50;
        for (int k = 0; k < m_batch; ++k)
            m_ann.write(m_message);
        m_sent += m_batch;
        return true;
    }

private:
    QTcpSocket m_ann;
    QByteArray m_message;
    QByteArray m_answers;
    int m_batch = 0;
    int m_sent = 0;
};

// Calls of a signed-in player on one kept-alive connection; the time they took, or -1 when one
// was not answered with its result.
qint64 callWhileHeld(const ServerProcess& server, const QString& sessionID, Holders* holders) {
    QTcpSocket socket;
    if (!connectedTo(socket, server.port()))
        return -1;
    const QByteArray request = "POST /quavindel-server-ws/rest/presence/isSessionValid HTTP/1.1\r\n"
                               "Host: 127.0.0.1\r\nContent-Type: application/json\r\nsessionID: " +
                               sessionID.toUtf8() + "\r\nContent-Length: 2\r\n\r\n{}";
    QElapsedTimer timer;
    timer.start();
    qint64 busy = 0;
    for (int k = 0; k < kCalls; ++k) {
        QElapsedTimer wait;
        wait.start();
        socket.write(request);
        QByteArray answer;
        while (!answer.contains("{\"data\":true}")) {
            if (wait.elapsed() > 10'000 || socket.state() != QAbstractSocket::ConnectedState)
                return -1;
            // The holders' writes are no part of the call's time.
            QElapsedTimer pumping;
            pumping.start();
            if (holders)
                holders->pump();
            busy += pumping.nsecsElapsed();
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            answer += socket.readAll();
        }
    }
    return timer.nsecsElapsed() - busy;
}

enum class Held { nothing, sockets, heads, pictures, pings, events };
qint64 g_restKB[6] = {-1, -1, -1, -1, -1, -1};
qint64 g_highestKB[6] = {-1, -1, -1, -1, -1, -1};

void runHeld(benchmark::State& state, Held held) {
    qv::UserDefaults::useTemporaryStore();
    ServerProcess server;
    const std::optional<QString> eve =
        signedIn(server.port(), QStringLiteral("Eve"), QStringLiteral("pw-eve-1"));
    const std::optional<QString> ann =
        signedIn(server.port(), QStringLiteral("Ann"), QStringLiteral("pw-ann-1"));
    if (!server.port() || !eve || !ann) {
        state.SkipWithError("no local server to sign in to");
        return;
    }
    const qint64 eveID =
        held == Held::pictures || held == Held::events ? withLargeFace(server.port(), *eve) : 0;
    callWhileHeld(server, *ann, nullptr); // warm-up: the first allocations of every path
    const int at = int(held);
    g_restKB[at] = server.memoryKB("VmRSS:");
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<Holders> holders;
        if (held == Held::sockets)
            holders = std::make_unique<SocketFlood>(server.port(), *eve);
        else if (held == Held::heads)
            holders = std::make_unique<DeclaredHeads>(server.port());
        else if (held == Held::pictures)
            holders = std::make_unique<PictureFlood>(server.port(), eveID);
        else if (held == Held::pings)
            holders = std::make_unique<PingFlood>(server.port(), *eve);
        else if (held == Held::events)
            holders = std::make_unique<EventFlood>(server.port(), *eve, eveID, *ann);
        state.ResumeTiming();
        const qint64 nanos = callWhileHeld(server, *ann, holders.get());
        if (nanos < 0) {
            state.SkipWithError("an ordinary call was not answered");
            return;
        }
        state.SetIterationTime(double(nanos) / 1e9);
        // What the flood has left to send goes on after the calls, to its end.
        QElapsedTimer rest;
        rest.start();
        while (holders && holders->pump() && rest.elapsed() < 60'000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    g_highestKB[at] = server.memoryKB("VmHWM:");
}

void localServerCallsIdle(benchmark::State& state) {
    runHeld(state, Held::nothing);
}
BENCHMARK(localServerCallsIdle)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

void localServerCallsDuringSocketFlood(benchmark::State& state) {
    runHeld(state, Held::sockets);
}
BENCHMARK(localServerCallsDuringSocketFlood)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

void localServerCallsDuringDeclaredHeads(benchmark::State& state) {
    runHeld(state, Held::heads);
}
BENCHMARK(localServerCallsDuringDeclaredHeads)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

void localServerCallsDuringUnreadPictures(benchmark::State& state) {
    runHeld(state, Held::pictures);
}
BENCHMARK(localServerCallsDuringUnreadPictures)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void localServerCallsDuringUnreadPings(benchmark::State& state) {
    runHeld(state, Held::pings);
}
BENCHMARK(localServerCallsDuringUnreadPings)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

void localServerCallsDuringUnreadEvents(benchmark::State& state) {
    runHeld(state, Held::events);
}
BENCHMARK(localServerCallsDuringUnreadEvents)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// Timed by hand, without the hostile clients' writes: the names carry it.
const bool socketRow =
    qv::bench::compare({"localServerCallsDuringSocketFlood/manual_time", "localServerCallsIdle/manual_time",
                        "200 calls answered during 64 unfinished messages; memory below"});
const bool headRow =
    qv::bench::compare({"localServerCallsDuringDeclaredHeads/manual_time", "localServerCallsIdle/manual_time",
                        "200 calls answered during 60 declared 24 MB heads"});
const bool unreadRows =
    qv::bench::compare({"localServerCallsDuringUnreadPictures/manual_time",
                        "localServerCallsIdle/manual_time",
                        "200 calls answered during 200 unread 1 MB pictures"}) &&
    qv::bench::compare({"localServerCallsDuringUnreadPings/manual_time", "localServerCallsIdle/manual_time",
                        "200 calls answered during a million unread pings"}) &&
    qv::bench::compare({"localServerCallsDuringUnreadEvents/manual_time", "localServerCallsIdle/manual_time",
                        "200 calls answered during 4,000 messages to 16 unread sockets"});
const bool unreadMemory = qv::bench::note("localServerCallsDuringUnread", [] {
    return QStringLiteral(
               "local server process resident memory while clients do not read, at rest -> highest: "
               "200 pipelined 1 MB pictures: %1 -> %2 KB; a million pings: %3 -> %4 KB; 4,000 "
               "messages to 16 event sockets: %5 -> %6 KB")
        .arg(g_restKB[3])
        .arg(g_highestKB[3])
        .arg(g_restKB[4])
        .arg(g_highestKB[4])
        .arg(g_restKB[5])
        .arg(g_highestKB[5]);
});
const bool heldMemory = qv::bench::note("localServerCallsDuring", [] {
    return QStringLiteral(
               "local server process resident memory, at rest after sign-ins -> highest in its life: idle "
               "%1 -> %2 KB; 64 sockets each sending 22 MB of a message never finished: %3 -> %4 KB; "
               "60 heads declaring 24 MB and sending none: %5 -> %6 KB")
        .arg(g_restKB[0])
        .arg(g_highestKB[0])
        .arg(g_restKB[1])
        .arg(g_highestKB[1])
        .arg(g_restKB[2])
        .arg(g_highestKB[2]);
});

} // namespace
