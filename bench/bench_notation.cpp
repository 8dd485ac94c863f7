/*
 * Times the reading of a deal from LIN text and from a PBN file, each beside a reference that
 * handles the same bytes without interpreting them, so the ratio shows what building the deal
 * adds. The compare calls run before main and give the benchmarks as strings: one renamed without
 * its row drops that row from the table.
 */
#include "BenchTable.h"
#include "PlayedDeal.h"
#include "model/Deal.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QTemporaryDir>

#include <string>

namespace {

const QByteArray kLin = "1SAKQJHAKQDAKQCAKQ,ST98HJT9DJT9CJT92,S765H8765D876C876,S432H432D5432C543";

// Decoding the bytes and visiting each character once is about the least a reader could do.
void linMemoryRead(benchmark::State& state) {
    for (auto _ : state) {
        const QString text = QString::fromUtf8(kLin);
        benchmark::DoNotOptimize(text.count(u','));
    }
}
BENCHMARK(linMemoryRead);

void linRead(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(qv::Deal::fromLin(QString::fromUtf8(kLin)));
}
BENCHMARK(linRead);

// The whole played deal, written by the model itself to a file, like a saved deal.
const QString& pbnPath() {
    // Must be declared before the path, whose initialiser writes into it. It lasts until the
    // program exits, and the file is removed with it.
    static QTemporaryDir dir;
    static const QString path = [] {
        const QString p = dir.filePath(QStringLiteral("deal.pbn"));
        const qv::DealPtr deal = qv::Deal::fromServerDealState(qv::bench::auctionState(), true);
        qv::bench::playOut(*deal);
        QFile file(p);
        if (file.open(QIODevice::WriteOnly))
            file.write(deal->toPBNWithRankingType(0, nullptr).toUtf8());
        return p;
    }();
    return path;
}

void pbnMemoryRead(benchmark::State& state) {
    pbnPath(); // written outside the timing
    for (auto _ : state) {
        QFile file(pbnPath());
        if (!file.open(QIODevice::ReadOnly))
            state.SkipWithError("cannot read");
        benchmark::DoNotOptimize(QString::fromUtf8(file.readAll()));
    }
}
BENCHMARK(pbnMemoryRead);

void pbnRead(benchmark::State& state) {
    pbnPath(); // written outside the timing
    for (auto _ : state) {
        const qv::DealPtr deal = qv::Deal::fromPBNAtPath(pbnPath());
        // Thirteen tricks of four cards: a reader that dropped some would only look faster.
        if (deal->playedCards().size() != 52)
            state.SkipWithError(("tricks lost: " + std::to_string(deal->playedCards().size())).c_str());
        benchmark::DoNotOptimize(deal);
    }
}
BENCHMARK(pbnRead);

const bool lin = qv::bench::compare({"linRead", "linMemoryRead", "<= 5"});
const bool pbn = qv::bench::compare({"pbnRead", "pbnMemoryRead", "<= 5"});

} // namespace
