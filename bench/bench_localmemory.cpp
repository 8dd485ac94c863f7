#include "BenchTable.h"
#include "LocalServer.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonObject>
#include <QTcpSocket>

#include <memory>
#include <vector>

namespace {

constexpr int kRequests = 10'000;

qint64 residentKB() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (QByteArray line = status.readLine(); !line.isEmpty(); line = status.readLine())
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

// Unauthenticated 20 KB posts to the session check, as a stranger on the port would send them,
// in batches on one kept-alive connection; false when the answers stop coming.
bool sendRequests(quint16 port, int count) {
    QTcpSocket socket;
    socket.connectToHost(QStringLiteral("127.0.0.1"), port);
    if (!socket.waitForConnected(5000))
        return false;
    const QByteArray body = "{\"pad\": \"" + QByteArray(20 * 1024, 'p') + "\"}";
    const QByteArray request = "POST /quavindel-server-ws/rest/presence/isSessionValid HTTP/1.1\r\n"
                               "Host: 127.0.0.1\r\nContent-Type: application/json\r\nContent-Length: " +
                               QByteArray::number(body.size()) + "\r\n\r\n" + body;
    int answered = 0;
    QByteArray pending;
    for (int sent = 0; sent < count;) {
        const int batch = std::min(100, count - sent);
        for (int k = 0; k < batch; ++k)
            socket.write(request);
        sent += batch;
        QElapsedTimer timer;
        timer.start();
        while (answered < sent && timer.elapsed() < 10'000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
            pending += socket.readAll();
            for (qsizetype at = pending.indexOf("HTTP/1.1 "); at >= 0; at = pending.indexOf("HTTP/1.1 ")) {
                ++answered;
                pending.remove(0, at + 9);
            }
        }
        if (answered < sent)
            return false;
    }
    return true;
}

qint64 g_before[2] = {-1, -1};
qint64 g_after[2] = {-1, -1};

void run(benchmark::State& state, bool recording) {
    qv::local::LocalServer server;
    server.server().setRecording(recording);
    if (!server.listen()) {
        state.SkipWithError("no loopback port");
        return;
    }
    sendRequests(server.server().port(), 100); // warm-up: the first allocations of every path
    g_before[recording] = residentKB();
    for (auto _ : state)
        if (!sendRequests(server.server().port(), kRequests))
            state.SkipWithError("answers stopped");
    g_after[recording] = residentKB();
}

// The product's configuration: nothing of the requests is kept.
void localServerRequests(benchmark::State& state) {
    run(state, false);
}
BENCHMARK(localServerRequests)->Iterations(1)->Unit(benchmark::kMillisecond);

// The tests' configuration, which records every request.
void localServerRequestsRecorded(benchmark::State& state) {
    run(state, true);
}
BENCHMARK(localServerRequestsRecorded)->Iterations(1)->Unit(benchmark::kMillisecond);

const bool row = qv::bench::compare(
    {"localServerRequests", "localServerRequestsRecorded", "10,000 posts of 20 KB; memory below"});
const bool memory = qv::bench::note([] {
    return QStringLiteral("local server resident memory, 10,000 posts of 20 KB: %1 -> %2 KB "
                          "(recording, as in tests: %3 -> %4 KB)")
        .arg(g_before[0])
        .arg(g_after[0])
        .arg(g_before[1])
        .arg(g_after[1]);
});

// Connections that each stream `bytes` after `head` in 64 KB pieces, all at once, as far as the
// server reads them; the resident memory at its highest while they do, in KB. `written` is what
// went out before the server closed them.
qint64 flood(quint16 port, int connections, const QByteArray& head, qsizetype bytes, const QByteArray& piece,
             qint64& written) {
    std::vector<std::unique_ptr<QTcpSocket>> sockets;
    std::vector<qsizetype> sent(size_t(connections), 0);
    for (int k = 0; k < connections; ++k) {
        auto socket = std::make_unique<QTcpSocket>();
        socket->connectToHost(QStringLiteral("127.0.0.1"), port);
        sockets.push_back(std::move(socket));
    }
    // Connected before the first write: one still connecting would count as closed.
    for (const auto& socket : sockets)
        socket->waitForConnected(5000);
    qint64 highest = residentKB();
    QElapsedTimer timer;
    timer.start();
    bool writing = true;
    while (writing && timer.elapsed() < 60'000) {
        writing = false;
        for (size_t k = 0; k < sockets.size(); ++k) {
            QTcpSocket& socket = *sockets[k];
            if (socket.state() != QAbstractSocket::ConnectedState || sent[k] >= bytes)
                continue;
            writing = true;
            if (socket.bytesToWrite() > 4 * piece.size())
                continue;
            if (sent[k] == 0)
                socket.write(head);
            socket.write(piece);
            sent[k] += piece.size();
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        highest = std::max(highest, residentKB());
    }
    written = 0;
    for (const qsizetype n : sent)
        written += n;
    return highest;
}

struct Flood {
    const char* what;
    int connections;
    QByteArray head;
    qsizetype bytes;
    QByteArray piece;
};

const QByteArray kPost =
    "POST /quavindel-server-ws/rest/presence/isSessionValid HTTP/1.1\r\nHost: 127.0.0.1\r\n";

const Flood kFloods[] = {
    {"heads that never end", 32, "GET / HTTP/1.1\r\nX-Pad: ", 8 * 1024 * 1024, QByteArray(64 * 1024, 'p')},
    {"bodies never finished", 40,
     kPost + "Content-Length: " + QByteArray::number(23 * 1024 * 1024) + "\r\n\r\n", 23 * 1024 * 1024 - 1024,
     QByteArray(64 * 1024, 'b')},
    {"chunked bodies that never end", 8, kPost + "Transfer-Encoding: chunked\r\n\r\n", 32 * 1024 * 1024,
     "10000\r\n" + QByteArray(0x10000, 'c') + "\r\n"},
};
qint64 g_flood[3][2] = {{-1, -1}, {-1, -1}, {-1, -1}};
qint64 g_floodWritten[3] = {-1, -1, -1};

void runFlood(benchmark::State& state, int which) {
    qv::local::LocalServer server;
    server.server().setRecording(false);
    if (!server.listen()) {
        state.SkipWithError("no loopback port");
        return;
    }
    sendRequests(server.server().port(), 100);
    g_flood[which][0] = residentKB();
    const Flood& f = kFloods[which];
    for (auto _ : state)
        g_flood[which][1] =
            flood(server.server().port(), f.connections, f.head, f.bytes, f.piece, g_floodWritten[which]);
}

// Heads past the bound, 8 MB from each of 32 connections: refused once they pass it.
void localServerHeadFlood(benchmark::State& state) {
    runFlood(state, 0);
}
BENCHMARK(localServerHeadFlood)->Iterations(1)->Unit(benchmark::kMillisecond);

// 40 connections each holding a body of 23 MB one KB short of its length.
void localServerBodyFlood(benchmark::State& state) {
    runFlood(state, 1);
}
BENCHMARK(localServerBodyFlood)->Iterations(1)->Unit(benchmark::kMillisecond);

// 32 MB of 64 KB chunks from each of 8 connections.
void localServerChunkFlood(benchmark::State& state) {
    runFlood(state, 2);
}
BENCHMARK(localServerChunkFlood)->Iterations(1)->Unit(benchmark::kMillisecond);

const bool floodRow = qv::bench::compare(
    {"localServerHeadFlood", "localServerBodyFlood", "floods of heads and bodies; memory below"});
const bool floodMemory = qv::bench::note([] {
    QString out = QStringLiteral("local server resident memory under floods (peak, client included):");
    for (int k = 0; k < 3; ++k)
        out += QStringLiteral(" %1: %2 -> %3 KB (%4 KB sent of %5 KB);")
                   .arg(QLatin1String(kFloods[k].what))
                   .arg(g_flood[k][0])
                   .arg(g_flood[k][1])
                   .arg(g_floodWritten[k] / 1024)
                   .arg(qint64(kFloods[k].connections) * kFloods[k].bytes / 1024);
    return out;
});

// One player signed in as often as an account may be, and a full log of distinct 4 KB events for
// that player, as a chat partner's messages would make them.
qint64 g_events[2] = {-1, -1};

void localServerEventLogs(benchmark::State& state) {
    using qv::local::LocalServerState;
    qv::local::LocalServer server;
    LocalServerState& s = server.state();
    const auto reader = s.accounts().createOrReset(QStringLiteral("reader"), QStringLiteral("pw"));
    for (int k = 0; k < LocalServerState::kMaxSessionsPerPlayer; ++k)
        s.openSession(reader->playerID);
    const QString text(4 * 1024, QLatin1Char('m'));
    g_events[0] = residentKB();
    for (auto _ : state)
        for (int k = 0; k < LocalServerState::kMaxLoggedEvents; ++k)
            s.appendEventForPlayer(reader->playerID,
                                   QJsonObject{{"category", 4},
                                               {"type", "MESSAGE"},
                                               {"data", QString(text + QString::number(k))}});
    g_events[1] = residentKB();
}
BENCHMARK(localServerEventLogs)->Iterations(1)->Unit(benchmark::kMillisecond);

const bool eventMemory = qv::bench::note([] {
    return QStringLiteral("local server resident memory, 1,000 events of 4 KB to a player with %1 sessions: "
                          "%2 -> %3 KB")
        .arg(qv::local::LocalServerState::kMaxSessionsPerPlayer)
        .arg(g_events[0])
        .arg(g_events[1]);
});

} // namespace
