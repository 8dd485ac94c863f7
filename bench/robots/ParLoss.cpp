/*
 * Measures how many IMPs a contract lies from the double-dummy par of its board. Tables of tricks
 * by strain and seat come first, searched by a pool of threads or read from a text file. The judge
 * then scores two contracts on the same table, the one handed to it and one from a bidder that
 * counts points and fit. It books the first one's distance from par under a single cause. Seats
 * run N, E, S, W from 0, so a seat modulo 2 is its side, and suits run clubs to spades before no
 * trump.
 */
#include "engine/LocalGame.h"
#include "engine/LocalScoring.h"

#include "ParLoss.h"

#include <QFile>
#include <QSaveFile>
#include <QTextStream>

#include <atomic>
#include <thread>
#include <vector>

namespace qv::local {

namespace {

constexpr qint64 kNoTrump = 4;

// Contract values start at 0, so value 2 is a three-level bid; a pass gets 0, below every bid.
qint64 levelOf(const Contract& c) {
    return c.isPass() ? 0 : c.value() + 1;
}

// Game is level 3 at no trump, 4 in hearts or spades and 5 in clubs or diamonds. A pass, at level
// 0, is never game.
bool isGame(const Contract& c) {
    const qint64 level = levelOf(c);
    return level >= (c.color() == kNoTrump ? 3 : c.color() >= 2 ? 4 : 5);
}

// 0 is North-South, 1 East-West; -1 for a pass matches neither side.
qint64 sideOf(const Contract& c) {
    return c.isPass() ? -1 : c.declarant() % 2;
}

// A letter that is not a seat gives -1 from the search, which is raised to 0, North.
qint64 dealerOf(const LocalBoard& board) {
    return qMax<qsizetype>(0, QStringLiteral("NESW").indexOf(board.dealer()));
}

struct Hands {
    std::array<qint64, 4> points{};
    std::array<std::array<qint64, 4>, 4> lengths{}; // by seat, then C, D, H, S
};

Hands handsOf(const LocalBoard& board) {
    static const QString kSeats = QStringLiteral("NESW");
    Hands h;
    for (qsizetype i = 0; i < board.distribution().size() && i < 52; ++i) {
        const qsizetype seat = kSeats.indexOf(board.distribution().at(i));
        if (seat < 0)
            continue;
        // The position in the string is the card: 51 is suit 3, rank 12, the ace of spades.
        ++h.lengths[size_t(seat)][size_t(i / 13)];
        // Ranks 9 to 12 are jack to ace, so less 8 they give 1 to 4 points.
        h.points[size_t(seat)] += i % 13 >= 9 ? i % 13 - 8 : 0;
    }
    return h;
}

} // namespace

void ParLoss::Figures::add(const Figures& other) {
    boards += other.boards;
    for (qint64 c = 0; c < kCauses; ++c)
        imps[size_t(c)] += other.imps[size_t(c)];
    ruleImps += other.ruleImps;
}

qint64 ParLoss::Figures::total() const {
    qint64 sum = 0;
    for (qint64 v : imps)
        sum += v;
    return sum;
}

namespace {
// The tables of the boards numbered `numbers`, in that order.
QList<std::optional<LocalPar::Table>> searchBoards(quint64 seed, const QList<qint64>& numbers,
                                                   qint64 threads) {
    // Sized before the threads start, so no write moves the storage. Each index is handed out
    // once, so no two threads write the same slot and no lock is needed.
    std::vector<std::optional<LocalPar::Table>> tables(size_t(numbers.size()));
    std::atomic<qsizetype> next{0};
    const auto work = [&] {
        for (qsizetype i = next++; i < numbers.size(); i = next++) {
            const LocalBoard board = LocalBoard::forBoard(numbers.at(i), seed);
            // The search draws the budget down, so each board starts with a full one.
            qint64 budget = LocalPar::kBudget;
            tables[size_t(i)] = LocalPar::tableOf(LocalPar::handsOf(board.distribution()), budget);
        }
    };
    std::vector<std::thread> pool;
    for (qint64 t = 0; t < qMax<qint64>(threads, 1); ++t)
        pool.emplace_back(work);
    for (std::thread& thread : pool)
        thread.join();
    // Read only after every thread is joined, when all slots are written.
    return QList<std::optional<LocalPar::Table>>(tables.begin(), tables.end());
}
} // namespace

QList<std::optional<LocalPar::Table>> ParLoss::tablesOf(quint64 seed, qint64 first, qint64 boards,
                                                        qint64 threads) {
    QList<qint64> numbers;
    for (qint64 i = 0; i < boards; ++i)
        numbers.append(first + i);
    return searchBoards(seed, numbers, threads);
}

QList<std::optional<LocalPar::Table>> ParLoss::cachedTablesOf(const QString& path, quint64 seed, qint64 first,
                                                              qint64 boards, qint64 threads) {
    // A line a board: its deal, then its table's tricks by strain and seat. A line whose deal is not
    // the board's any more (the dealing changed) does not count.
    QHash<QString, LocalPar::Table> known;
    QFile in(path);
    if (in.open(QIODevice::ReadOnly | QIODevice::Text)) {
        QTextStream stream(&in);
        for (QString line = stream.readLine(); !line.isNull(); line = stream.readLine()) {
            const QStringList fields = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
            if (fields.size() != 1 + LocalPar::kStrains * 4)
                continue;
            LocalPar::Table table{};
            bool ok = true;
            // Four seats to a strain: i = 6 is strain 1, seat 2. The first field that is no number
            // ends the loop and drops the line.
            for (qsizetype i = 0; i < LocalPar::kStrains * 4 && ok; ++i)
                table[size_t(i / 4)][size_t(i % 4)] = fields.at(i + 1).toLongLong(&ok);
            if (ok)
                known.insert(fields.first(), table);
        }
    }
    QList<std::optional<LocalPar::Table>> tables(qMax<qint64>(boards, 0));
    // Offsets into the result, not board numbers; the numbers list below keeps the same order, so
    // the k-th table found belongs to the k-th offset.
    QList<qint64> missing;
    for (qint64 i = 0; i < boards; ++i) {
        const auto it = known.constFind(LocalBoard::forBoard(first + i, seed).distribution());
        if (it != known.constEnd())
            tables[i] = *it;
        else
            missing.append(i);
    }
    if (missing.isEmpty())
        return tables;
    QList<qint64> numbers;
    for (qint64 i : missing)
        numbers.append(first + i);
    const auto found = searchBoards(seed, numbers, threads);
    for (qsizetype k = 0; k < missing.size(); ++k)
        tables[missing.at(k)] = found.at(k);
    // A board whose search gave up has no table to store, so the next run searches it again.
    for (qint64 i = 0; i < boards; ++i) {
        if (tables.at(i))
            known.insert(LocalBoard::forBoard(first + i, seed).distribution(), *tables.at(i));
    }
    // The old file is replaced only at the commit. All known deals are written, also those outside
    // this range, so a short run does not lose the work of a longer one.
    QSaveFile out(path);
    if (out.open(QIODevice::WriteOnly | QIODevice::Text)) {
        QTextStream stream(&out);
        for (auto it = known.constBegin(); it != known.constEnd(); ++it) {
            stream << it.key();
            for (const auto& strain : it.value())
                for (qint64 tricks : strain)
                    stream << ' ' << tricks;
            stream << '\n';
        }
        // The stream holds text back, so it must be flushed before the commit.
        stream.flush();
        out.commit();
    }
    return tables;
}

Contract ParLoss::robotContract(const LocalBoard& board) {
    LocalGame game(board, {-2, -3, -4, -5});
    // An auction ends within 4 passes after 35 bids.
    for (int guard = 0; guard < 100 && game.phase() == LocalGame::Phase::Auction && game.robotMustAct();
         ++guard)
        game.playRobot();
    const std::optional<Contract>& contract = game.deal().contract();
    // With no contract set, the declarant of -1 makes score() return 0 and keeps judge() from
    // indexing the table.
    return contract ? *contract : Contract(7, 5, 0, -1);
}

Contract ParLoss::ruleContract(const LocalBoard& board) {
    const Hands h = handsOf(board);
    std::array<qint64, 2> points{h.points[0] + h.points[2], h.points[1] + h.points[3]};
    const qint64 dealer = dealerOf(board);
    // The stronger side bids; at 20 each, the side that deals.
    const qint64 side = points[0] != points[1] ? (points[0] > points[1] ? 0 : 1) : dealer % 2;
    const qint64 p = points[size_t(side)];
    // Its longest fit of eight, the higher-ranking among equals, else no trump.
    qint64 strain = kNoTrump;
    // Starting at 7 asks for at least eight cards. Going down from spades with a strict comparison
    // keeps the higher suit on a tie, yet nine clubs still beat eight spades.
    qint64 fit = 7;
    for (qint64 s = 3; s >= 0; --s) {
        const qint64 length = h.lengths[size_t(side)][size_t(s)] + h.lengths[size_t(side + 2)][size_t(s)];
        if (length > fit) {
            fit = length;
            strain = s;
        }
    }
    const qint64 game = strain == kNoTrump ? 3 : strain >= 2 ? 4 : 5;
    // 25 points with a heart fit give four hearts; 23 without a fit give two no trump.
    qint64 level = p >= 37   ? 7
                   : p >= 33 ? 6
                   : p >= 25 ? game
                   : p >= 23 ? (strain == kNoTrump ? 2 : 3)
                             : (strain == kNoTrump ? 1 : 2);
    // The hand longer in the strain declares, at no trump the stronger.
    qint64 declarer = side;
    // A side holds at most 40 points, so a factor of 100 lets length decide first: five cards and
    // 10 points weigh 510, three cards and 15 points 315.
    const auto weight = [&](qint64 seat) {
        return strain == kNoTrump ? h.points[size_t(seat)]
                                  : h.lengths[size_t(seat)][size_t(strain)] * 100 + h.points[size_t(seat)];
    };
    if (weight(side + 2) > weight(side))
        declarer = side + 2;
    return Contract(level - 1, strain, 0, declarer);
}

qint64 ParLoss::score(const LocalBoard& board, const LocalPar::Table& table, const Contract& contract) {
    if (contract.isPass() || contract.declarant() < 0 || contract.declarant() > 3)
        return 0;
    Contract c = contract;
    // A negative doubling state is scored as undoubled.
    c.setContreSurcontre(qMax<qint64>(0, c.contreSurcontre()));
    const qint64 tricks = table[size_t(c.color())][size_t(c.declarant())];
    return LocalScoring::northSouthScore(c, board.isVulnerable(c.declarant()), tricks);
}

ParLoss::Figures ParLoss::judge(const LocalBoard& board, const LocalPar::Table& table,
                                const Contract& reached) {
    const LocalPar::Par par =
        LocalPar::parOf(table, board.isVulnerable(0), board.isVulnerable(1), dealerOf(board));
    Figures f;
    f.boards = 1;
    const qint64 parScore = par.score;
    // The absolute value counts a result better than par as a distance too.
    const qint64 loss = std::llabs(LocalScoring::imps(score(board, table, reached) - parScore));
    // Set before the early return, so the reference's IMPs count even on boards where the reached
    // contract matches par.
    f.ruleImps = std::llabs(LocalScoring::imps(score(board, table, ruleContract(board)) - parScore));
    if (loss == 0)
        return f;
    const qint64 parSide = par.declarers.isEmpty() ? -1 : par.declarers.first() % 2;
    const qint64 side = sideOf(reached);
    const qint64 level = levelOf(reached);
    // Four spades needs 4 + 6 = 10 tricks. The side is tested first because a passed-out board has
    // no declarant to index with.
    const bool fails = side >= 0 && table[size_t(reached.color())][size_t(reached.declarant())] < level + 6;
    Cause cause = Partscore;
    // A sacrifice: a contract that goes down where the other side makes its own.
    const bool sacrifice =
        fails && side != parSide && parSide >= 0 && level >= 3 && par.contract.contreSurcontre() <= 0;
    // The order matters, as the first match takes the whole loss: a game that goes down counts as
    // failing even when par was another game of that side.
    if (reached.contreSurcontre() > 0 || sacrifice)
        cause = Doubles;
    else if (parSide >= 0 && levelOf(par.contract) >= 6 && !(side == parSide && level >= 6))
        cause = SlamMissed;
    else if (fails && isGame(reached))
        cause = FailingGame;
    else if (parSide >= 0 && isGame(par.contract) && !(side == parSide && isGame(reached)))
        cause = GameMissed;
    else if (side >= 0 && side == parSide && reached.color() != par.contract.color() &&
             isGame(reached) == isGame(par.contract))
        cause = WrongStrain;
    f.imps[size_t(cause)] = loss;
    return f;
}

} // namespace qv::local
