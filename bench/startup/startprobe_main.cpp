// Start-up of the client beside a bare Qt Widgets window, started the same way in the same run:
// time from process start to the end of the first paint (offscreen), and resident memory then.
#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

namespace {

struct Sample {
    double ms = -1;
    double rssKb = -1;
};

qint64 monotonicNanos() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
}

Sample startOnce(const QString& program, const QString& pluginDir, const QString& outFile) {
    QFile::remove(outFile);
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("QT_PLUGIN_PATH"), pluginDir);
    env.insert(QStringLiteral("QT_QPA_GENERIC_PLUGINS"), QStringLiteral("qvstartprobe"));
    env.insert(QStringLiteral("QV_STARTPROBE_FILE"), outFile);
    process.setProcessEnvironment(env);
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    const qint64 start = monotonicNanos();
    process.start(program, {});
    if (!process.waitForFinished(30000)) {
        process.kill();
        process.waitForFinished(5000);
        return {};
    }
    QFile out(outFile);
    if (!out.open(QIODevice::ReadOnly))
        return {};
    const QList<QByteArray> fields = out.readAll().trimmed().split(' ');
    if (fields.size() < 2)
        return {};
    return {double(fields[0].toLongLong() - start) / 1e6, fields[1].toDouble()};
}

double median(std::vector<double> values) {
    if (values.empty())
        return -1;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 4) {
        std::fprintf(stderr, "usage: %s PLUGIN_DIR CLIENT BARE_WINDOW [RUNS]\n", argv[0]);
        return 2;
    }
    // Start-up varies from run to run: a median of nine moved by a twentieth between two benches.
    const int runs = args.size() > 4 ? std::clamp(args[4].toInt(), 1, 50) : 25;
    QTemporaryDir dir;
    const QString outFile = dir.filePath(QStringLiteral("probe.txt"));
    std::vector<double> ms[2], rss[2];
    // Alternated, so that both see the same state of the machine.
    for (int i = 0; i < runs; ++i)
        for (int p = 0; p < 2; ++p) {
            const Sample s = startOnce(args[2 + p], args[1], outFile);
            if (s.ms < 0) {
                std::fprintf(stderr, "%s did not paint\n", qPrintable(args[2 + p]));
                return 1;
            }
            ms[p].push_back(s.ms);
            rss[p].push_back(s.rssKb);
        }
    const double clientMs = median(ms[0]), bareMs = median(ms[1]);
    const double clientKb = median(rss[0]), bareKb = median(rss[1]);
    std::printf("%-44s %8.1f ms  %-34s %8.1f ms %7.2f  %s\n", "startup: first painted window", clientMs,
                "bare Qt Widgets window", bareMs, clientMs / bareMs, "<= 1.5");
    std::printf("%-44s %8.1f MB  %-34s %8.1f MB %7.2f  %s\n", "startup: resident memory at first paint",
                clientKb / 1024, "bare Qt Widgets window", bareKb / 1024, clientKb / bareKb, "<= 1.3");
    return 0;
}
