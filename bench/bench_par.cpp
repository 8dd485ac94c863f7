#include "BenchTable.h"
#include "engine/LocalBoard.h"
#include "engine/LocalPar.h"
#include "services/LocalParSolver.h"

#include <benchmark/benchmark.h>

#include <QElapsedTimer>

#include <algorithm>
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

// The search the server runs for each board it deals, on a thread of its own, over 300 seeded
// boards: how many it settles within its budget (all of them: the budget only guards against a
// fault), a deal's time at the median and at the slowest, and the positions searched a second.
const bool line = qv::bench::note([] {
    constexpr qint64 kBoards = 300;
    qint64 settled = 0;
    qint64 positions = 0;
    qint64 slowest = 0;
    qint64 slowestBoard = 0;
    std::vector<qint64> times;
    QElapsedTimer all;
    all.start();
    for (qint64 number = 1; number <= kBoards; ++number) {
        const qv::local::LocalBoard board = qv::local::LocalBoard::forBoard(number, 20240611);
        qint64 budget = qv::local::LocalParSolver::kBudget;
        QElapsedTimer timer;
        timer.start();
        const bool found =
            qv::local::LocalPar::tableOf(qv::local::LocalPar::handsOf(board.distribution()), budget)
                .has_value();
        const qint64 elapsed = timer.nsecsElapsed();
        if (elapsed > slowest) {
            slowest = elapsed;
            slowestBoard = number;
        }
        times.push_back(elapsed);
        positions += qv::local::LocalParSolver::kBudget - budget;
        settled += found ? 1 : 0;
    }
    const qint64 elapsed = std::max<qint64>(1, all.elapsed());
    std::sort(times.begin(), times.end());
    return QStringLiteral("par in the background, %1 boards: %2 settled within %3 M positions; a deal's "
                          "table %4 ms at the median, %5 ms at the slowest (board %6); %7 K positions a "
                          "deal, %8 M positions/s")
        .arg(kBoards)
        .arg(settled)
        .arg(qv::local::LocalParSolver::kBudget / 1'000'000)
        .arg(double(times[times.size() / 2]) / 1e6, 0, 'f', 1)
        .arg(double(slowest) / 1e6, 0, 'f', 1)
        .arg(slowestBoard)
        .arg(positions / kBoards / 1000)
        .arg(double(positions) / 1000.0 / double(elapsed), 0, 'f', 1);
});

} // namespace
