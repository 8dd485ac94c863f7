#include "BenchTable.h"
#include "live/LiveViewerCore.h"
#include "model/Crypto.h"
#include "platform/Config.h"
#include "records/QVTVGameEvent.h"
#include "records/QVTVMatch.h"
#include "records/QVTVTable.h"
#include "server/CoreServer.h"

#include <benchmark/benchmark.h>

#include <QJsonDocument>
#include <QJsonObject>

namespace {

using qv::QVTVGameEvent;
using qv::QVTVGameEventPtr;

constexpr int kDeals = 21; // about 1,500 steps, a long match at one table
const char* const kRanks = "23456789TJQKA";

QString text(const QJsonObject& object) {
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

// One table's steps, each deal played out: DEAL, the auction, CONTRACT, 52 cards and 13 TRICK steps.
// North holds the clubs, East the diamonds, South the hearts, West the spades, so every card is
// allowed; clubs are trumps and North wins every trick.
QList<QVTVGameEventPtr> playedMatch() {
    const QString plain = QString(13, 'N') + QString(13, 'E') + QString(13, 'S') + QString(13, 'W');
    const QString distribution =
        qv::Crypto::cryptData(plain, qv::Config::sharedCipherKey()).value_or(QString());
    QList<QVTVGameEventPtr> out;
    qint64 id = 1;
    auto add = [&out, &id](const QString& type, QJsonObject value, qint64 deal) {
        value.insert("dealIndex", deal);
        const qint64 step = id++;
        out << std::make_shared<const QVTVGameEvent>(step, QStringLiteral("T1"), type, text(value),
                                                     double(step));
    };
    for (qint64 deal = 1; deal <= kDeals; ++deal) {
        add("DEAL",
            {{"nbDeals", kDeals},
             {"dealer", "N"},
             {"vulnerability", "L"},
             {"distribution", distribution},
             {"teamNS", QJsonObject{{"name", "Home"}}},
             {"teamEW", QJsonObject{{"name", "Away"}}}},
            deal);
        for (const char* bid : {"1CN", "PAE", "PAS", "PAW"})
            add("BID", {{"bid", bid}}, deal);
        add("CONTRACT", {{"contractType", 1}, {"declarer", "N"}, {"contract", "1C"}}, deal);
        QString winners;
        for (int trick = 0; trick < 13; ++trick) {
            const QString rank(QChar::fromLatin1(kRanks[trick]));
            const QList<std::pair<const char*, const char*>> order =
                trick == 0 ? QList<std::pair<const char*, const char*>>{{"D", "E"},
                                                                        {"H", "S"},
                                                                        {"S", "W"},
                                                                        {"C", "N"}}
                           : QList<std::pair<const char*, const char*>>{
                                 {"C", "N"}, {"D", "E"}, {"H", "S"}, {"S", "W"}};
            for (const auto& [suit, seat] : order)
                add("CARD",
                    QJsonObject{{"card", QString(rank + QLatin1String(suit))},
                                {"player", QString::fromLatin1(seat)}},
                    deal);
            winners += u'N';
            add("TRICK", {{"tricksWinner", winners}}, deal);
        }
    }
    return out;
}

const QList<QVTVGameEventPtr>& match() {
    static const QList<QVTVGameEventPtr> steps = playedMatch();
    return steps;
}

// An engine on table T1 whose queue holds the whole match; no screen, so nothing is drawn.
struct LoadedEngine {
    qv::CoreServer server;
    qv::LiveViewerCore core{server};

    LoadedEngine() {
        auto table = std::make_shared<qv::QVTVTable>();
        table->setTableID(QStringLiteral("T1"));
        table->setLiveStatus(qv::QVTVStatus::finished);
        auto liveMatch = std::make_shared<qv::QVTVMatch>();
        liveMatch->setTables({table});
        core.setMatch(liveMatch);
        core.setTable(table);
        qv::EventQueue& queue = *core.coreData().queueForTable(QStringLiteral("T1"));
        for (const QVTVGameEventPtr& step : match())
            queue.add(step);
    }
};

void liveReplayWholeMatch(benchmark::State& state) {
    LoadedEngine engine;
    const qint64 last = match().last()->Id();
    // A mid-deal step: halfway through the play of the middle deal.
    const qint64 middle = match().at(match().size() / 2)->Id();
    const qint64 to = state.range(0) ? middle : last;
    for (auto _ : state) {
        const qv::GameStatePtr replayed = engine.core.replayState(QStringLiteral("T1"), 0, to);
        if (!replayed || !replayed->deal) {
            state.SkipWithError("nothing replayed");
            break;
        }
        benchmark::DoNotOptimize(replayed);
    }
}
BENCHMARK(liveReplayWholeMatch)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// Every step of the match as the channel brings it, stored in a fresh queue.
void liveIntake1500(benchmark::State& state) {
    match(); // built outside the timing
    for (auto _ : state) {
        state.PauseTiming();
        auto engine = std::make_unique<LoadedEngine>();
        qv::EventQueue queue;
        state.ResumeTiming();
        for (const QVTVGameEventPtr& step : match())
            engine->core.handleEvent(step, queue);
        benchmark::DoNotOptimize(queue.events().size());
        state.PauseTiming();
        engine.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(liveIntake1500)->Unit(benchmark::kMicrosecond);

// The reference: each step's value text read once, the least any replay has to do.
void liveParseValues(benchmark::State& state) {
    match(); // built outside the timing
    for (auto _ : state)
        for (const QVTVGameEventPtr& step : match())
            benchmark::DoNotOptimize(QJsonDocument::fromJson(step->value().value_or(QString()).toUtf8()));
}
BENCHMARK(liveParseValues)->Unit(benchmark::kMicrosecond);

const bool replayRow =
    qv::bench::compare({"liveReplayWholeMatch/0", "liveParseValues", "under 5 ms per replay"});
const bool midDealRow = qv::bench::compare(
    {"liveReplayWholeMatch/1", "liveParseValues", "under 5 ms, about half the whole match"});
const bool intakeRow =
    qv::bench::compare({"liveIntake1500", "liveParseValues", "each event well under 1 ms"});

} // namespace
