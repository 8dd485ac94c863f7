#include "BenchTable.h"
#include "LocalServer.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTcpSocket>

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

} // namespace
