// Plays seeded boards with robots at all four seats and prints, seed by seed, what a club player
// would judge them by, the declaring side's cards from the fifth trick checked one by one against the
// exact search.
// Arguments: the number of boards per seed, then the seeds.
#include "engine/LocalRobotSurvey.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QStringList>

#include <cstdio>

using qv::local::LocalGame;
using qv::local::LocalRobotSurvey;

namespace {
struct Timing {
    qint64 moves = 0;
    qint64 nanos = 0;
    qint64 slowest = 0;
};

void printRow(const char* name, const LocalRobotSurvey::Figures& f, const Timing& t) {
    std::printf("%-10s %6lld %6.1f%% (%4lld) %6.1f%% (%3lld) %6lld %6.1f%% %8.2f %9.3f %9.3f\n", name,
                f.deals, f.gameRate(), f.gameSides, f.slamRate(), f.slamSides, f.weakOverbids, f.madeRate(),
                f.declarerShortfall(), t.moves ? t.nanos / 1e6 / t.moves : 0.0, t.slowest / 1e6);
}
} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    const qint64 boards =
        args.isEmpty() ? 1000 : qBound(qint64(1), args.takeFirst().toLongLong(), qint64(100000));
    QList<quint64> seeds;
    for (const QString& arg : args)
        seeds.append(arg.toULongLong());
    if (seeds.isEmpty())
        seeds = {1, 2, 3, 4, 5};

    std::printf("%-10s %6s %14s %13s %6s %7s %8s %9s %9s\n", "seed", "deals", "game 25+", "slam 33+", "weak",
                "made", "decl.", "ms/move", "slowest");
    std::printf("%-10s %6s %14s %13s %6s %7s %8s %9s %9s\n", "", "", "(sides)", "(sides)", "high", "",
                "short", "", "");
    LocalRobotSurvey::Figures all;
    Timing allTime;
    for (quint64 seed : seeds) {
        Timing time;
        LocalRobotSurvey::Options options;
        options.exact = true;
        options.move = [&time](LocalGame& game) {
            QElapsedTimer clock;
            clock.start();
            const auto events = game.playRobot();
            const qint64 nanos = clock.nsecsElapsed();
            ++time.moves;
            time.nanos += nanos;
            time.slowest = qMax(time.slowest, nanos);
            return events;
        };
        const LocalRobotSurvey::Figures f = LocalRobotSurvey::play(seed, 1, boards, options);
        printRow(QByteArray::number(seed).constData(), f, time);
        std::fflush(stdout);
        all.add(f);
        allTime.moves += time.moves;
        allTime.nanos += time.nanos;
        allTime.slowest = qMax(allTime.slowest, time.slowest);
    }
    printRow("all", all, allTime);
    std::printf("goals on every seed: game >= 85%%, slam >= 60%%, weak high 0, declarer's shortfall <= 0.7 "
                "tricks a deal, each move well under 50 ms\n");
    std::printf(
        "decl. short: tricks a deal the declaring side's cards gave away from the fifth trick against "
        "the exact search (%lld of %lld contracts settled)\n",
        all.solvedDeals, all.contracts);
    return 0;
}
