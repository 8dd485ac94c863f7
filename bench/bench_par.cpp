#include "BenchTable.h"
#include "engine/LocalBoard.h"
#include "engine/LocalDoubleDummy.h"
#include "engine/LocalPar.h"
#include "services/LocalParSolver.h"

#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QFile>
#include <QStringList>

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

namespace {

QJsonObject parOfBoard(qint64 number) {
    const qv::local::LocalBoard board = qv::local::LocalBoard::forBoard(number, 20240611);
    return qv::local::LocalPar::compute(board.distribution(), QString(board.dealer()),
                                        QString(board.vulnerability()));
}

// The double-dummy table of a seeded board (twenty searches) and its par, as a deal's first result
// screen works it out.
void parPerDeal(benchmark::State& state) {
    qint64 number = 1;
    for (auto _ : state)
        benchmark::DoNotOptimize(parOfBoard(number++ % 300 + 1));
}
BENCHMARK(parPerDeal)->Unit(benchmark::kMillisecond);

const bool row = qv::bench::compare({"parPerDeal", "robotDeals", "par: a deal's table under 0.5 s"});

// What the processor is called, for the figures below.
QString processorName() {
    QFile cpuinfo(QStringLiteral("/proc/cpuinfo"));
    if (cpuinfo.open(QIODevice::ReadOnly))
        for (const QByteArray& line : cpuinfo.readAll().split('\n'))
            if (line.startsWith("model name"))
                return QString::fromUtf8(line.mid(line.indexOf(':') + 1).trimmed());
    return QStringLiteral("an unnamed processor");
}

using Instructions = qv::local::LocalDoubleDummy::Instructions;

struct ParRun {
    qint64 deals = 0;
    qint64 settled = 0;
    qint64 positions = 0;
    qint64 median = 0; // ns
    qint64 p99 = 0;
    qint64 slowest = 0;
    qint64 slowestDeal = 0;
    qint64 elapsedMs = 1;
    // The slowest deals, the slowest first: their numbers and times, to be searched again by hand.
    std::vector<std::pair<qint64, qint64>> tail;
};

// The search the server runs for each board it deals, on a thread of its own: each deal's table in
// turn on one core, with the copy of the search `copy`.
ParRun parOver(qint64 deals, quint64 seed, Instructions copy) {
    const Instructions before = qv::local::LocalDoubleDummy::instructions();
    qv::local::LocalDoubleDummy::setInstructions(copy);
    ParRun run;
    run.deals = deals;
    std::vector<qint64> times;
    std::vector<std::pair<qint64, qint64>> byDeal;
    QElapsedTimer all;
    all.start();
    for (qint64 number = 1; number <= deals; ++number) {
        const qv::local::LocalBoard board = qv::local::LocalBoard::forBoard(number, seed);
        qint64 budget = qv::local::LocalParSolver::kBudget;
        QElapsedTimer timer;
        timer.start();
        const bool found =
            qv::local::LocalPar::tableOf(qv::local::LocalPar::handsOf(board.distribution()), budget)
                .has_value();
        const qint64 elapsed = timer.nsecsElapsed();
        if (elapsed > run.slowest) {
            run.slowest = elapsed;
            run.slowestDeal = number;
        }
        times.push_back(elapsed);
        byDeal.push_back({elapsed, number});
        run.positions += qv::local::LocalParSolver::kBudget - budget;
        run.settled += found ? 1 : 0;
    }
    run.elapsedMs = std::max<qint64>(1, all.elapsed());
    std::sort(times.begin(), times.end());
    run.median = times[times.size() / 2];
    run.p99 = times[times.size() * 99 / 100];
    std::sort(byDeal.begin(), byDeal.end(), std::greater<>());
    byDeal.resize(std::min<size_t>(byDeal.size(), 3));
    run.tail = byDeal;
    qv::local::LocalDoubleDummy::setInstructions(before);
    return run;
}

QString figuresOf(const ParRun& run) {
    return QStringLiteral("%1 settled within %2 M positions; a deal's table %3 ms at the median, %4 ms at "
                          "the 99th percentile, %5 ms at the slowest (deal %6); %7 K positions a deal, %8 M "
                          "positions/s")
        .arg(run.settled)
        .arg(qv::local::LocalParSolver::kBudget / 1'000'000)
        .arg(double(run.median) / 1e6, 0, 'f', 1)
        .arg(double(run.p99) / 1e6, 0, 'f', 1)
        .arg(double(run.slowest) / 1e6, 0, 'f', 1)
        .arg(run.slowestDeal)
        .arg(run.positions / run.deals / 1000)
        .arg(double(run.positions) / 1000.0 / double(run.elapsedMs), 0, 'f', 1);
}

// The slowest deals with their cards (a seat letter for each card, clubs to spades, two to ace).
QString tailOf(const ParRun& run, quint64 seed) {
    QStringList deals;
    for (const auto& [elapsed, number] : run.tail)
        deals << QStringLiteral("  deal %1, %2 ms: %3")
                     .arg(number)
                     .arg(double(elapsed) / 1e6, 0, 'f', 1)
                     .arg(qv::local::LocalBoard::forBoard(number, seed).distribution());
    return deals.join(QLatin1Char('\n'));
}

QString pathOf(Instructions copy) {
    return qv::local::LocalDoubleDummy::nameOf(copy) + QStringLiteral(" copy");
}

// The 300 seeded boards with the copy the processor chooses: all settle within the budget (it only
// guards against a fault).
const bool line = qv::bench::note("parBoards", [] {
    const Instructions copy = qv::local::LocalDoubleDummy::instructions();
    return QStringLiteral("par in the background, 300 boards, %1 (%2): %3")
        .arg(pathOf(copy), processorName(), figuresOf(parOver(300, 20240611, copy)));
});

// The tail the bench boards do not show: 1,000 deals of another seed, with each copy of the search
// the processor can run, the one it chooses marked.
const bool tail = qv::bench::note("parTail", [] {
    QStringList lines;
    const Instructions chosen = qv::local::LocalDoubleDummy::instructions();
    for (Instructions copy :
         {Instructions::Portable, Instructions::Popcnt, Instructions::Bmi1, Instructions::Bmi2}) {
        const bool runs = qv::local::LocalDoubleDummy::setInstructions(copy) == copy;
        qv::local::LocalDoubleDummy::setInstructions(chosen);
        if (!runs) {
            lines << QStringLiteral("par, 1000 deals, %1: not run, %2 lacks its instructions")
                         .arg(pathOf(copy), processorName());
            continue;
        }
        const ParRun run = parOver(1000, 20261228, copy);
        lines << QStringLiteral("par, 1000 deals of another seed, %1%2 (%3): %4")
                     .arg(pathOf(copy), copy == chosen ? QStringLiteral(", the one chosen") : QString(),
                          processorName(), figuresOf(run));
        lines << tailOf(run, 20261228);
    }
    return lines.join(QLatin1Char('\n'));
});

} // namespace
