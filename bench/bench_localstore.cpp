// The local server's database with a long history: a write, the main pages' answers and the
// start with 20,000 finished games, each beside the same with 60; and 16 clients chatting and
// playing at once. The server runs in this process on a data file in a temporary folder; the
// clients call it over loopback as the product's client does.
#include "BenchTable.h"
#include "LocalServer.h"
#include "platform/UserDefaults.h"
#include "server/ApiRequest.h"
#include "server/CoreServer.h"
#include "state/LocalServerState.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QTemporaryDir>

#include <algorithm>
#include <map>
#include <memory>
#include <vector>

namespace {

using qv::local::LocalGameRecord;
using qv::local::LocalServerState;

constexpr int kOthers = 50;

// Each deal its own cards: the seats of the 52 cards, turned by the deal's number.
QString cardsOf(int deal) {
    const QString seats = QStringLiteral("ENNSENWSWWWWSWENEEENEENWSSEWSNNSNSSNSEEWNWSWWNNWSSEE");
    const int turn = deal % 52;
    return seats.mid(turn) + seats.left(turn);
}

// A finished game as the engine stores it: the fields results, rankings and figures read.
std::shared_ptr<LocalGameRecord> finishedGame(int n, qint64 playerID, int deal) {
    auto game = std::make_shared<LocalGameRecord>();
    game->gameID = QStringLiteral("G%1").arg(n);
    game->tournamentID = QStringLiteral("T%1").arg(deal / 4 + 1);
    game->playerID = playerID;
    game->finished = true;
    game->record = QJsonObject{
        {"bidList", "PAN-1DE-1NS-PAW-PAN-PAE"},
        {"categoryID", 8},
        {"claimed", false},
        {"contract", "1N"},
        {"countDeal", 4},
        {"date", 1798468153873 + n * 60000LL},
        {"dealIDstr", QStringLiteral("T%1-D%2").arg(deal / 4 + 1).arg(deal % 4 + 1)},
        {"dealer", "N"},
        {"declarer", "S"},
        {"gameIDstr", game->gameID},
        {"nbTricks", 4 + n % 5},
        {"plainDistribution", cardsOf(deal)},
        // Searched when it was played, as every stored game's.
        {"par",
         QJsonObject{{"settled", true}, {"contract", "1N"}, {"score", 90}, {"declarers", QJsonArray{"S"}}}},
        {"playList", QString(QStringLiteral("S2-HA-H3-H4-")).repeated(13)},
        {"resultType", 1},
        {"score", -150 + 50 * (n % 7)},
        {"seatPlayerIDs", QJsonArray{-2, -3, playerID, -4}},
        {"tourIDstr", game->tournamentID},
        {"tricksWinner", "SESEEEEEEEESS"},
        {"vulnerability", "L"}};
    return game;
}

// A data file where Ann has played 60 deals and, with `games` of 20,000, fifty other players the
// rest: what Ann asks for reads her own history, whatever theirs holds.
struct DataFile {
    QTemporaryDir dir;
    QString path;
    explicit DataFile(int games)
        : path(dir.filePath(QStringLiteral("local-server.json"))) {
        LocalServerState state;
        state.open(path);
        const qint64 ann =
            state.accounts().createOrReset(QStringLiteral("Ann"), QStringLiteral("pw-ann-1"))->playerID;
        state.accounts().createOrReset(QStringLiteral("Bob"), QStringLiteral("pw-bob-1"));
        std::vector<qint64> others;
        for (int k = 0; k < kOthers; ++k)
            others.push_back(state.accounts()
                                 .createOrReset(QStringLiteral("Other%1").arg(k), QStringLiteral("pw"))
                                 ->playerID);
        for (int n = 0; n < games; ++n)
            state.games().add(n < 60 ? finishedGame(n, ann, n)
                                     : finishedGame(n, others[n % kOthers], n % 4000));
        state.save();
    }
};

DataFile& dataFile(int games) {
    static std::map<int, std::unique_ptr<DataFile>> files;
    auto& file = files[games];
    if (!file)
        file = std::make_unique<DataFile>(games);
    return *file;
}

void spin(const std::function<bool()>& done, int ms = 30000) {
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

// A client signed in to the server.
struct Client {
    qv::CoreServer core;
    Client(const QString& host, const QString& login, const QString& password) {
        core.setProtocolStr(QStringLiteral("http://"));
        core.setServer(
            qv::TargetServer(qv::TargetServer::TargetServerID::production, QStringLiteral("Local"), host));
        bool done = false;
        core.login(login, password, std::nullopt,
                   [&done](const qv::LoginResultPtr&, const qv::ErrorPtr&) { done = true; });
        spin([&] { return done; });
    }
    // One call waited for; false when it failed.
    bool call(qv::APIService service, const QString& endPoint, const QJsonObject& body) {
        bool done = false;
        bool ok = false;
        core.send(qv::ApiRequest::make(service, endPoint, body),
                  [&](const qv::Answer& answer, const qv::ErrorPtr& error) {
                      done = true;
                      ok = !error && answer;
                  });
        spin([&] { return done; });
        return ok;
    }
};

// The server on a copy of the data file, with Ann signed in.
struct Running {
    QTemporaryDir dir;
    qv::local::LocalServer local;
    std::unique_ptr<Client> ann;
    qint64 bobID = 0;
    explicit Running(int games) {
        qv::UserDefaults::useTemporaryStore();
        const QString path = dir.filePath(QStringLiteral("local-server.json"));
        QFile::copy(dataFile(games).path, path);
        local.state().open(path);
        local.listen();
        bobID = local.state().accounts().find(QStringLiteral("Bob"))->playerID;
        ann = std::make_unique<Client>(local.server().host(), QStringLiteral("Ann"),
                                       QStringLiteral("pw-ann-1"));
    }
};

void localStoreProfileWrite(benchmark::State& state) {
    Running server(int(state.range(0)));
    int n = 0;
    for (auto _ : state)
        if (!server.ann->call(qv::APIService::player, QStringLiteral("setPlayerProfile"),
                              {{"profile", QJsonObject{{"town", QStringLiteral("Town %1").arg(++n)}}}}))
            state.SkipWithError("refused");
}
BENCHMARK(localStoreProfileWrite)->Arg(60)->Arg(20000)->Unit(benchmark::kMillisecond)->UseRealTime();

void localStoreChatWrite(benchmark::State& state) {
    Running server(int(state.range(0)));
    int n = 0;
    for (auto _ : state)
        if (!server.ann->call(qv::APIService::message, QStringLiteral("sendMessageToPlayer"),
                              {{"playerID", server.bobID}, {"body", QStringLiteral("note %1").arg(++n)}}))
            state.SkipWithError("refused");
}
BENCHMARK(localStoreChatWrite)->Arg(60)->Arg(20000)->Unit(benchmark::kMillisecond)->UseRealTime();

// The main pages Ann opens: her series' results, the main ranking, her profile and a tournament's
// ranking.
void page(benchmark::State& state, qv::APIService service, const char* endPoint, const QJsonObject& body) {
    Running server(int(state.range(0)));
    QJsonObject in = body;
    if (in.contains(QLatin1String("playerID")))
        in.insert(QStringLiteral("playerID"),
                  server.local.state().accounts().find(QStringLiteral("Ann"))->playerID);
    // The first answer after the start works out every player's standing once; what is measured is
    // the page as a player opens it again.
    server.ann->call(service, QString::fromLatin1(endPoint), in);
    for (auto _ : state)
        if (!server.ann->call(service, QString::fromLatin1(endPoint), in))
            state.SkipWithError("refused");
}
void localStoreResults(benchmark::State& state) {
    page(state, qv::APIService::result, "getSerieSummary2",
         {{"rankingExtract", false}, {"nbRankingItems", 0}});
}
void localStoreRanking(benchmark::State& state) {
    page(state, qv::APIService::result, "getMainRanking",
         {{"type", "PERFORMANCE"}, {"offset", 0}, {"nbMaxResult", 50}, {"options", ""}});
}
void localStoreProfile(benchmark::State& state) {
    page(state, qv::APIService::player, "getPlayer", {{"playerID", 0}});
}
void localStoreTournamentRanking(benchmark::State& state) {
    page(state, qv::APIService::result, "getResultForTournament",
         {{"tournamentIDstr", "T3"},
          {"offset", 0},
          {"nbMaxResult", 50},
          {"categoryID", 8},
          {"followed", false},
          {"orderFinished", false}});
}
BENCHMARK(localStoreResults)->Arg(60)->Arg(20000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(localStoreRanking)->Arg(60)->Arg(20000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(localStoreProfile)->Arg(60)->Arg(20000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(localStoreTournamentRanking)->Arg(60)->Arg(20000)->Unit(benchmark::kMillisecond)->UseRealTime();

// The data file read as the server starts.
void localStoreStart(benchmark::State& state) {
    const QString path = dataFile(int(state.range(0))).path;
    for (auto _ : state) {
        LocalServerState read;
        if (!read.open(path))
            state.SkipWithError("not read");
    }
}
BENCHMARK(localStoreStart)->Arg(60)->Arg(20000)->Unit(benchmark::kMillisecond)->UseRealTime();

// 16 clients at once, each in turn sending a chat message and starting a training deal, each call
// sent once the one before is answered; the time of the messages at the 99th percentile. The
// reference: one client alone doing the same.
void chatWhilePlaying(benchmark::State& state, int clients) {
    Running server(60);
    std::vector<std::unique_ptr<Client>> players;
    for (int k = 0; k < clients; ++k)
        players.push_back(std::make_unique<Client>(server.local.server().host(),
                                                   QStringLiteral("Other%1").arg(k), QStringLiteral("pw")));
    constexpr int kRounds = 10;
    std::vector<double> times;
    for (auto _ : state) {
        times.clear();
        int running = clients;
        std::vector<std::function<void(int)>> next;
        next.resize(size_t(clients));
        for (int k = 0; k < clients; ++k)
            next[size_t(k)] = [&, k](int round) {
                if (round == kRounds) {
                    --running;
                    return;
                }
                qv::CoreServer& core = players[size_t(k)]->core;
                auto started = std::make_shared<QElapsedTimer>();
                started->start();
                core.send(qv::ApiRequest::make(qv::APIService::message, QStringLiteral("sendMessageToPlayer"),
                                               QJsonObject{{"playerID", server.bobID}, {"body", "hello"}}),
                          [&, k, round, started](const qv::Answer&, const qv::ErrorPtr&) {
                              times.push_back(double(started->nsecsElapsed()) / 1e6);
                              players[size_t(k)]->core.send(
                                  qv::ApiRequest::make(qv::APIService::tournament,
                                                       QStringLiteral("playTournamentTraining"),
                                                       QJsonObject{{"resultType", 1}}),
                                  [&, k, round](const qv::Answer&, const qv::ErrorPtr&) {
                                      next[size_t(k)](round + 1);
                                  });
                          });
            };
        for (int k = 0; k < clients; ++k)
            next[size_t(k)](0);
        spin([&] { return running == 0; }, 120000);
        std::sort(times.begin(), times.end());
        const double p99 =
            times.empty() ? 0 : times[std::min(times.size() - 1, size_t(double(times.size()) * 0.99))];
        state.SetIterationTime(p99 / 1000.0);
    }
}
void localStoreChat16(benchmark::State& state) {
    chatWhilePlaying(state, 16);
}
void localStoreChat1(benchmark::State& state) {
    chatWhilePlaying(state, 1);
}
BENCHMARK(localStoreChat16)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);
BENCHMARK(localStoreChat1)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

const bool rows[] = {
    qv::bench::compare(
        {"localStoreProfileWrite/20000/real_time", "localStoreProfileWrite/60/real_time", "<= 1.2"}),
    qv::bench::compare({"localStoreChatWrite/20000/real_time", "localStoreChatWrite/60/real_time", "<= 1.2"}),
    qv::bench::compare({"localStoreResults/20000/real_time", "localStoreResults/60/real_time", "<= 1.5"}),
    qv::bench::compare({"localStoreRanking/20000/real_time", "localStoreRanking/60/real_time", "<= 1.5"}),
    qv::bench::compare({"localStoreProfile/20000/real_time", "localStoreProfile/60/real_time", "<= 1.5"}),
    qv::bench::compare({"localStoreTournamentRanking/20000/real_time",
                        "localStoreTournamentRanking/60/real_time", "<= 1.5"}),
    qv::bench::compare(
        {"localStoreStart/20000/real_time", "localStoreStart/60/real_time", "20,000 games read in <= 1 s"}),
    qv::bench::compare(
        {"localStoreChat16/manual_time", "localStoreChat1/manual_time", "chat p99 of 16 clients <= 50 ms"}),
};

} // namespace
