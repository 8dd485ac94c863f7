#include "BenchTable.h"
#include "records/MainRankingData.h"

#include <benchmark/benchmark.h>

#include <QJsonDocument>
#include <QJsonObject>

namespace {

// A main ranking answer of 10,000 rows, as "getMainRanking" sends it.
const QByteArray& mainRankingAnswer() {
    static const QByteArray text = [] {
        QByteArray t =
            R"({"offset":0,"totalSize":10000,"nbRankedPlayers":10000,)"
            R"("rankingPlayer":{"playerID":7,"rank":173,"playerPseudo":"me","value":1234.5},"ranking":[)";
        for (int i = 0; i < 10000; ++i) {
            if (i)
                t += ',';
            t += R"({"playerID":)" + QByteArray::number(100000 + i) + R"(,"rank":)" +
                 QByteArray::number(i + 1) + R"(,"playerPseudo":"player)" + QByteArray::number(i) +
                 R"(","countryCode":"FR","serie":"S03","avatarPresent":true,"connected":false,"value":)" +
                 QByteArray::number(25000.0 - i * 2.5) + "}";
        }
        t += "]}";
        return t;
    }();
    return text;
}

// The JSON parse alone: the reference of the decode.
void mainRankingJsonParse(benchmark::State& state) {
    mainRankingAnswer();
    for (auto _ : state)
        benchmark::DoNotOptimize(QJsonDocument::fromJson(mainRankingAnswer()));
}
BENCHMARK(mainRankingJsonParse)->Unit(benchmark::kMillisecond);

// Text to rows: the JSON parse and the page reader together.
void mainRankingDecode(benchmark::State& state) {
    mainRankingAnswer();
    for (auto _ : state) {
        const auto page =
            qv::MainRankingData::fromDictionary(QJsonDocument::fromJson(mainRankingAnswer()).object());
        benchmark::DoNotOptimize(page->ranking().size());
    }
}
BENCHMARK(mainRankingDecode)->Unit(benchmark::kMillisecond);

// The page reader alone, over an already parsed answer.
void mainRankingRead(benchmark::State& state) {
    const QJsonObject answer = QJsonDocument::fromJson(mainRankingAnswer()).object();
    for (auto _ : state)
        benchmark::DoNotOptimize(qv::MainRankingData::fromDictionary(answer)->ranking().size());
}
BENCHMARK(mainRankingRead)->Unit(benchmark::kMillisecond);

const bool row = qv::bench::compare({"mainRankingDecode", "mainRankingJsonParse", "<= 2 (parse + records)"});

} // namespace
