// Home's counters (players online, countries, duels under way) as a client refreshes its context, and
// the community page's players online and players by country, on a server holding as many accounts
// as the clients may make, each with a duel running against the robot and others played; beside the
// same with 100 accounts. A tenth of the accounts are online.
#include "BenchTable.h"
#include "LocalServer.h"
#include "platform/UserDefaults.h"
#include "server/ApiRequest.h"
#include "server/CoreServer.h"
#include "state/LocalAccountStore.h"
#include "state/LocalServerState.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QJsonArray>

#include <functional>
#include <memory>

namespace {

using qv::local::LocalAccountStore;

constexpr qint64 kFirstID = 200001;

void spin(const std::function<bool()>& done) {
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < 30000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

QJsonObject finishedResult(int n) {
    return {{"tourIDstr", QStringLiteral("duel-tour-%1").arg(n)},
            {"dateFinish", 1.79e12 + n},
            {"resultPlayer1", 12},
            {"resultPlayer2", 7},
            {"outcome", n % 3 - 1}};
}

// Account k: a duel running against the robot, five played with it and three with the next account.
QJsonObject account(int k, int count) {
    const qint64 id = kFirstID + k;
    const qint64 next = kFirstID + (k + 1) % count;
    const double end = double(QDateTime::currentDateTimeUtc().addDays(6).toMSecsSinceEpoch());
    QJsonArray robotResults;
    for (int n = 0; n < 5; ++n)
        robotResults.append(finishedResult(k * 10 + n));
    QJsonArray pairResults;
    for (int n = 5; n < 8; ++n)
        pairResults.append(finishedResult(k * 10 + n));
    const QJsonObject sides{
        {"-2", QJsonObject{{"status", 1},
                           {"expiration", end},
                           {"tourID", QStringLiteral("duel-run-%1").arg(k)},
                           {"wins", 2},
                           {"losses", 2},
                           {"draws", 1},
                           {"results", robotResults}}},
        {QString::number(next), QJsonObject{{"status", 0}, {"wins", 1}, {"results", pairResults}}}};
    return {
        {"playerID", id},
        {"pseudo", QStringLiteral("Player%1").arg(k)},
        {"mail", QStringLiteral("player%1@localhost").arg(k)},
        {"profile", QJsonObject{{"countryCode", k % 7 == 0 ? "FR" : "GB"}}},
        {"services", QJsonObject{{"duels", QJsonObject{{"order", QJsonArray{-2, next}}, {"sides", sides}}}}}};
}

struct Running {
    qv::local::LocalServer local;
    qv::CoreServer ann;
    explicit Running(int count) {
        qv::UserDefaults::useTemporaryStore();
        QJsonArray accounts;
        for (int k = 0; k < count; ++k)
            accounts.append(account(k, count));
        LocalAccountStore& store = local.state().accounts();
        store.fromJson(QJsonObject{{"accounts", accounts}});
        store.createOrReset(QStringLiteral("Ann"), QStringLiteral("pw-ann-1"));
        for (int k = 0; k < count; k += 10)
            local.state().openSession(kFirstID + k);
        local.listen();
        ann.setProtocolStr(QStringLiteral("http://"));
        ann.setServer(qv::TargetServer(qv::TargetServer::TargetServerID::production, QStringLiteral("Local"),
                                       local.server().host()));
        bool done = false;
        ann.login(QStringLiteral("Ann"), QStringLiteral("pw-ann-1"), std::nullopt,
                  [&done](const qv::LoginResultPtr&, const qv::ErrorPtr&) { done = true; });
        spin([&] { return done; });
    }
    // Whether the call's answer holds the key.
    bool call(const QString& endPoint, const QJsonObject& body, const char* key) {
        bool done = false;
        bool ok = false;
        ann.send(qv::ApiRequest::make(qv::APIService::player, endPoint, body),
                 [&](const qv::Answer& answer, const qv::ErrorPtr& error) {
                     done = true;
                     ok = !error && answer && answer->contains(QLatin1String(key));
                 });
        spin([&] { return done; });
        return ok;
    }
    bool context() {
        bool done = false;
        bool ok = false;
        ann.send(qv::ApiRequest::make(qv::APIService::player, QStringLiteral("getContextInfo"), {}),
                 [&](const qv::Answer& answer, const qv::ErrorPtr& error) {
                     done = true;
                     ok = !error && answer &&
                          answer->value(QLatin1String("contextInfo")).toObject().contains("nbDuelCommunity");
                 });
        spin([&] { return done; });
        return ok;
    }
};

void localCommunityCounters(benchmark::State& state) {
    Running server(int(state.range(0)));
    // The first answer reads the duels under way of a data file from before their count.
    server.context();
    for (auto _ : state)
        if (!server.context())
            state.SkipWithError("refused");
}
BENCHMARK(localCommunityCounters)
    ->Arg(100)
    ->Arg(int(LocalAccountStore::kMaxAccounts))
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// A page of the players online from one country, as the community page asks for it: as many rows
// on both sides (the 100 accounts have 8 online there), so that the figure is what the accounts cost.
void localConnectedPlayers(benchmark::State& state) {
    Running server(int(state.range(0)));
    const QJsonObject page{{"countryCode", "GB"}, {"offset", 0}, {"nbMax", 8}};
    for (auto _ : state)
        if (!server.call(QStringLiteral("getConnectedPlayers"), page, "players"))
            state.SkipWithError("refused");
}
BENCHMARK(localConnectedPlayers)
    ->Arg(100)
    ->Arg(int(LocalAccountStore::kMaxAccounts))
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void localCountryPlayers(benchmark::State& state) {
    Running server(int(state.range(0)));
    for (auto _ : state)
        if (!server.call(QStringLiteral("getListCountryPlayer"), {}, "listCountryPlayer"))
            state.SkipWithError("refused");
}
BENCHMARK(localCountryPlayers)
    ->Arg(100)
    ->Arg(int(LocalAccountStore::kMaxAccounts))
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

const bool rows[] = {
    qv::bench::compare(
        {"localCommunityCounters/10000/real_time", "localCommunityCounters/100/real_time", "<= 3"}),
    qv::bench::compare(
        {"localConnectedPlayers/10000/real_time", "localConnectedPlayers/100/real_time", "<= 3"}),
    qv::bench::compare({"localCountryPlayers/10000/real_time", "localCountryPlayers/100/real_time", "<= 3"}),
};

} // namespace
