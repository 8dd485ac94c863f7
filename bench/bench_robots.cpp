/*
 * Times whole robot games beside the mere construction of one, so the ratio tells how much goes
 * into the moves. The parPerDeal row also takes robotDeals as its reference.
 */
#include "BenchTable.h"
#include "engine/LocalBoard.h"
#include "engine/LocalGame.h"

#include <benchmark/benchmark.h>

namespace {

// Four robots bid and play seeded boards; the items are their moves.
void robotDeals(benchmark::State& state) {
    qint64 number = 1;
    qint64 moves = 0;
    for (auto _ : state) {
        // The boards run from 2 to 300, then 1, and round again, so the time is not that of one
        // deal.
        qv::local::LocalGame game(qv::local::LocalBoard::forBoard(number++ % 300 + 1, 20240611),
                                  {-2, -3, -4, -5});
        const qv::local::LocalGameEvents events = game.playRobots();
        moves += game.step();
        benchmark::DoNotOptimize(events);
    }
    state.SetItemsProcessed(moves);
}
BENCHMARK(robotDeals);

void oneDealFromState(benchmark::State& state) {
    for (auto _ : state) {
        const qv::local::LocalGame game(qv::local::LocalBoard::forBoard(1, 20240611), {-2, -3, -4, -5});
        benchmark::DoNotOptimize(game.step());
    }
}
BENCHMARK(oneDealFromState);

// The time per operation is for a whole deal, while the goal speaks of one move.
const bool row = qv::bench::compare({"robotDeals", "oneDealFromState", "robots: each move well under 50 ms"});

} // namespace
