/*
 * Measures what turning a large ranking answer into records costs beyond reading its JSON. Both
 * benchmarks work on the same text, built once, and rankingToRecords repeats the parse that
 * rankingJsonParse times alone, so their ratio shows the share of the conversion.
 */
#include "BenchTable.h"
#include "records/ResultsForDeal.h"

#include <benchmark/benchmark.h>

#include <QJsonDocument>
#include <QJsonObject>

namespace {

// A ranking page of 10,000 rows as the results call answers it.
const QByteArray& rankingAnswer() {
    static const QByteArray text = [] {
        QByteArray t = R"({"totalSize":10000,"offset":0,"tournament":{"tourIDstr":"T1","name":"Evening"},)"
                       R"("listResultDeal":[)";
        for (int i = 0; i < 10000; ++i) {
            if (i)
                t += ',';
            // Ranks start at 1 and results fall by 0.01 a row: row 0 is rank 1 with 100, row 250
            // is rank 251 with 97.5, row 9999 is rank 10000 with 0.01.
            t += R"({"rank":)" + QByteArray::number(i + 1) +
                 R"(,"contract":"4S","declarer":"N","nbTricks":10,)"
                 R"("score":620,"result":)" +
                 QByteArray::number(100.0 - i / 100.0) + R"(,"played":true,"playerPseudo":"player)" +
                 QByteArray::number(i) + R"(","gameIDstr":"g)" + QByteArray::number(i) + R"(","playerID":)" +
                 QByteArray::number(i) +
                 R"(,"avatarPresent":false,"countryCode":"FR","lead":"KH","connected":false,)"
                 R"("nbPlayerSameGame":12,"nbTotalPlayer":10000})";
        }
        t += "]}";
        return t;
    }();
    return text;
}

void rankingJsonParse(benchmark::State& state) {
    rankingAnswer(); // built outside the timing
    for (auto _ : state)
        benchmark::DoNotOptimize(QJsonDocument::fromJson(rankingAnswer()));
}
BENCHMARK(rankingJsonParse)->Unit(benchmark::kMillisecond);

void rankingToRecords(benchmark::State& state) {
    rankingAnswer(); // built outside the timing
    for (auto _ : state) {
        const qv::ResultsForDealPtr page =
            qv::ResultsForDeal::fromDictionary(QJsonDocument::fromJson(rankingAnswer()).object());
        // Rows dropped in the conversion would make it look faster than it is, so a wrong count is
        // reported as an error.
        if (!page->results() || page->results()->size() != 10000)
            state.SkipWithError("rows lost");
        benchmark::DoNotOptimize(page);
    }
}
BENCHMARK(rankingToRecords)->Unit(benchmark::kMillisecond);

// A ratio of 2 means that making the records costs as much again as the parse.
const bool row = qv::bench::compare({"rankingToRecords", "rankingJsonParse", "<= 2 (parse + records)"});

} // namespace
