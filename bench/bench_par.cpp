#include "BenchTable.h"
#include "engine/LocalBoard.h"
#include "engine/LocalPar.h"
#include "services/LocalParSolver.h"

#include <benchmark/benchmark.h>

#include <QElapsedTimer>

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

const bool row = qv::bench::compare({"parPerDeal", "robotDeals", "par: once per deal, under 1 s"});

// The search the server runs for each board it deals, on a thread of its own: how many of the
// boards it settles within its budget, and within the old budget of a result request; the positions
// and time a deal takes.
const bool line = qv::bench::note([] {
    constexpr qint64 kBoards = 40;
    qint64 settled = 0;
    qint64 quick = 0;
    qint64 positions = 0;
    qint64 slowest = 0;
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
        slowest = std::max(slowest, timer.elapsed());
        const qint64 used = qv::local::LocalParSolver::kBudget - budget;
        positions += used;
        settled += found ? 1 : 0;
        quick += found && used <= qv::local::LocalPar::kBudget ? 1 : 0;
    }
    const qint64 elapsed = std::max<qint64>(1, all.elapsed());
    return QStringLiteral("par in the background: %1 of %2 boards settled within %3 M positions, %4 within "
                          "%5 M; %6 M positions and %7 ms a deal, %8 M positions/s; the slowest in %9 ms")
        .arg(settled)
        .arg(kBoards)
        .arg(qv::local::LocalParSolver::kBudget / 1'000'000)
        .arg(quick)
        .arg(qv::local::LocalPar::kBudget / 1'000'000)
        .arg(positions / kBoards / 1'000'000)
        .arg(elapsed / kBoards)
        .arg(double(positions) / 1000.0 / double(elapsed), 0, 'f', 1)
        .arg(slowest);
});

} // namespace
