// Plays seeded boards with robots at all four seats and prints, seed by seed, what a club player
// would judge them by, the declaring side's cards from the fifth trick checked one by one against the
// exact search, and the IMPs the contracts reached lose against the double-dummy par beside those of
// a bidder by points and fit alone.
// Arguments: the number of boards per seed, then the seeds; first `--bidding` to bid the boards only
// and print the par's figures, in seconds once the tables are known. QV_JOBS threads search the par
// tables, kept in par-cache beside the program (or QV_PAR_CACHE) for the next run.
#include "ParLoss.h"

#include "engine/LocalRobotSurvey.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QStringList>

#include <cstdio>
#include <future>

using qv::local::LocalBoard;
using qv::local::LocalGame;
using qv::local::LocalPar;
using qv::local::LocalRobotSurvey;
using qv::local::ParLoss;

namespace {
// Adding one Timing to another sums moves and nanos, but takes the larger slowest, because a
// maximum can't be added up.
struct Timing {
    qint64 moves = 0;
    qint64 nanos = 0;
    qint64 slowest = 0;
};

// The column widths here must match those of the two heading lines in main, so a column added in
// one place has to be added in all three.
void printRow(const char* name, const LocalRobotSurvey::Figures& f, const Timing& t,
              const ParLoss::Figures& p) {
    // Nanoseconds become milliseconds a move: 3,000,000 ns over 2 moves prints 1.500. With no
    // moves the mean is printed as 0, which avoids a division by zero.
    std::printf("%-10s %6lld %6.1f%% (%4lld) %6.1f%% (%3lld) %6lld %6.1f%% %8.2f %9.3f %9.3f", name, f.deals,
                f.gameRate(), f.gameSides, f.slamRate(), f.slamSides, f.weakOverbids, f.madeRate(),
                f.declarerShortfall(), t.moves ? t.nanos / 1e6 / t.moves : 0.0, t.slowest / 1e6);
    // The third figure is the reference's loss less the robots', so above zero means the robots
    // bid better: 5.0 against 4.2 gives a gain of 0.80.
    std::printf(" %6.2f %6.2f %6.2f", p.perBoard(p.total()), p.perBoard(p.ruleImps),
                p.perBoard(p.ruleImps - p.total()));
    // Printed in the order of ParLoss::Cause, which the headings from "dbl" to "part" follow.
    for (qint64 imps : p.imps)
        std::printf(" %5.2f", p.perBoard(imps));
    // Boards without a par table are not counted, so this can be lower than the deals at the start
    // of the row.
    std::printf(" %5lld\n", p.boards);
}

// The par loss of boards `first` on, from their tables.
ParLoss::Figures parLoss(quint64 seed, qint64 first, const QList<std::optional<LocalPar::Table>>& tables) {
    ParLoss::Figures figures;
    for (qsizetype i = 0; i < tables.size(); ++i) {
        if (!tables.at(i))
            continue;
        const LocalBoard board = LocalBoard::forBoard(first + i, seed);
        figures.add(ParLoss::judge(board, *tables.at(i), ParLoss::robotContract(board)));
    }
    return figures;
}

QString cacheOf(quint64 seed) {
    QString dir = qEnvironmentVariable("QV_PAR_CACHE");
    if (dir.isEmpty())
        dir = QCoreApplication::applicationDirPath() + QStringLiteral("/par-cache");
    QDir().mkpath(dir);
    return dir + QStringLiteral("/seed-%1.txt").arg(seed);
}

void printParRow(const char* name, const ParLoss::Figures& p) {
    std::printf("%-10s %6lld %6.3f %6.3f %6.3f", name, p.boards, p.perBoard(p.total()),
                p.perBoard(p.ruleImps), p.perBoard(p.ruleImps - p.total()));
    for (qint64 imps : p.imps)
        std::printf(" %5.2f", p.perBoard(imps));
    std::printf("\n");
}

// The auctions alone, judged against the par.
int biddingOnly(qint64 boards, const QList<quint64>& seeds, qint64 threads) {
    std::printf("%-10s %6s %6s %6s %6s %5s %5s %5s %5s %5s %5s\n", "seed", "boards", "IMPs", "rule", "gain",
                "dbl", "slam", "fail", "game", "strn", "part");
    ParLoss::Figures all;
    for (quint64 seed : seeds) {
        const auto tables = ParLoss::cachedTablesOf(cacheOf(seed), seed, 1, boards, threads);
        const ParLoss::Figures p = parLoss(seed, 1, tables);
        printParRow(QByteArray::number(seed).constData(), p);
        std::fflush(stdout);
        all.add(p);
    }
    printParRow("all", all);
    return 0;
}
} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    const bool bidding = !args.isEmpty() && args.first() == QStringLiteral("--bidding");
    if (bidding)
        args.removeFirst();
    const qint64 boards =
        args.isEmpty() ? 1000 : qBound(qint64(1), args.takeFirst().toLongLong(), qint64(100000));
    QList<quint64> seeds;
    for (const QString& arg : args)
        seeds.append(arg.toULongLong());
    if (seeds.isEmpty())
        seeds = {1, 2, 3, 4, 5};

    const qint64 jobs = qEnvironmentVariableIntValue("QV_JOBS");
    const qint64 threads = jobs > 0 ? qMin(jobs, qint64(64)) : 4;
    if (bidding)
        return biddingOnly(boards, seeds, threads);

    std::printf("%-10s %6s %14s %13s %6s %7s %8s %9s %9s %6s %6s %6s %5s %5s %5s %5s %5s %5s %5s\n", "seed",
                "deals", "game 25+", "slam 33+", "weak", "made", "decl.", "ms/move", "slowest", "IMPs",
                "rule", "gain", "dbl", "slam", "fail", "game", "strn", "part", "par");
    std::printf("%-10s %6s %14s %13s %6s %7s %8s %9s %9s %6s %6s %6s %5s %5s %5s %5s %5s %5s %5s\n", "", "",
                "(sides)", "(sides)", "high", "", "short", "", "", "/board", "/board", "", "sac.", "miss", "",
                "miss", "", "comp", "deals");
    LocalRobotSurvey::Figures all;
    Timing allTime;
    ParLoss::Figures allPar;
    for (quint64 seed : seeds) {
        // The par tables are searched while the robots play.
        auto tables = std::async(std::launch::async, [=] {
            return ParLoss::cachedTablesOf(cacheOf(seed), seed, 1, boards, threads);
        });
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
        const ParLoss::Figures p = parLoss(seed, 1, tables.get());
        printRow(QByteArray::number(seed).constData(), f, time, p);
        std::fflush(stdout);
        all.add(f);
        allPar.add(p);
        allTime.moves += time.moves;
        allTime.nanos += time.nanos;
        allTime.slowest = qMax(allTime.slowest, time.slowest);
    }
    printRow("all", all, allTime, allPar);
    std::printf("goals on every seed: game >= 85%%, slam >= 60%%, weak high 0, declarer's shortfall <= 0.7 "
                "tricks a deal, each move well under 50 ms, IMPs <= 4.2 a board and gain >= 0.7\n");
    std::printf("IMPs: what the contract reached loses against the double-dummy par a board (its score with "
                "best play against the par's, on the IMP scale); rule: the same for a bidder that sees its "
                "side's two hands and bids its longest fit of eight, else no trump, at the level of its "
                "points (20 a part score, 23 one higher, 25 game, 33 slam, 37 grand); gain: rule less IMPs; "
                "then the IMPs by cause: doubled contracts and failing sacrifices, slams missed, failing "
                "games and slams, games missed, wrong strain, part scores and competition\n");
    std::printf(
        "decl. short: tricks a deal the declaring side's cards gave away from the fifth trick against "
        "the exact search (%lld of %lld contracts settled)\n",
        all.solvedDeals, all.contracts);
    return 0;
}
