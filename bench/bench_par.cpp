#include "BenchTable.h"
#include "engine/LocalBoard.h"
#include "engine/LocalPar.h"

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

// How many boards the search settles within its budget, and the slowest.
const bool line = qv::bench::note([] {
    constexpr qint64 kBoards = 40;
    qint64 settled = 0;
    qint64 slowest = 0;
    for (qint64 number = 1; number <= kBoards; ++number) {
        QElapsedTimer timer;
        timer.start();
        settled += parOfBoard(number).value(QLatin1String("settled")).toBool() ? 1 : 0;
        slowest = std::max(slowest, timer.elapsed());
    }
    return QStringLiteral("par: %1 of %2 boards settled, the slowest in %3 ms")
        .arg(settled)
        .arg(kBoards)
        .arg(slowest);
});

} // namespace
