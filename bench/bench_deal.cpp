/*
 * Times a whole deal played through the rules beside the mere building of that deal from the same
 * auction state.
 */
#include "BenchTable.h"
#include "PlayedDeal.h"

#include <benchmark/benchmark.h>

namespace {

void dealFromState(benchmark::State& state) {
    const qv::ServerDealState auction = qv::bench::auctionState();
    for (auto _ : state)
        benchmark::DoNotOptimize(qv::Deal::fromServerDealState(auction, true));
}
BENCHMARK(dealFromState);

void dealPlayedWithRules(benchmark::State& state) {
    const qv::ServerDealState auction = qv::bench::auctionState();
    for (auto _ : state) {
        // Each round needs a new deal, because playOut leaves this one finished; its building is
        // therefore in the time too.
        const qv::DealPtr deal = qv::Deal::fromServerDealState(auction, true);
        if (!qv::bench::playOut(*deal))
            state.SkipWithError("deal not played out");
        benchmark::DoNotOptimize(deal);
    }
}
BENCHMARK(dealPlayedWithRules);

const bool row = qv::bench::compare({"dealPlayedWithRules", "dealFromState", "rules: a fraction of 16 ms"});

} // namespace
