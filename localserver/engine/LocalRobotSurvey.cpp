/*
 * Deals seeded boards, lets robots bid and play them, and sums what the results show. For each
 * board play() runs the game loop and, when asked, calls exactTricks() around the declaring side's
 * late cards to add up the tricks they lose. judge() then sets the contract and its tricks against
 * the hand values that sidesOf() reads from the board. A search that gives up drops the deal from
 * the exact figures only; the others still count it.
 */
#include "engine/LocalRobotSurvey.h"

#include "engine/LocalTrickSolver.h"

#include <optional>

namespace qv::local {

namespace {
constexpr qint64 kExactFromCard = 16; // the fifth trick

struct Side {
    qint64 points = 0;
    bool fitOrBalanced = false;
};

// High-card points and fit of each side from the board's 52 seat letters (C, D, H, S from the two).
std::array<Side, 2> sidesOf(const LocalBoard& board) {
    // A letter's index is its seat, N 0 to W 3, so partners differ by two and seat % 2 gives the
    // side.
    static const QString kSeats = QStringLiteral("NESW");
    std::array<qint64, 4> points{};
    std::array<std::array<qint64, 4>, 4> lengths{};
    for (qsizetype i = 0; i < board.distribution().size() && i < 52; ++i) {
        const qint64 seat = kSeats.indexOf(board.distribution().at(i));
        if (seat < 0)
            continue;
        const qint64 rank = i % 13;
        ++lengths[seat][i / 13];
        // Ranks run from 0 for the two, so the jack at 9 gives 1 point and the ace at 12 gives 4.
        points[seat] += rank >= 9 ? rank - 8 : 0;
    }
    // With thirteen cards this lets through 4-3-3-3, 4-4-3-2 and 5-3-3-2 only.
    const auto balanced = [&](qint64 seat) {
        qint64 doubletons = 0;
        for (qint64 length : lengths[seat]) {
            if (length < 2)
                return false;
            doubletons += length == 2 ? 1 : 0;
        }
        return doubletons <= 1;
    };
    std::array<Side, 2> sides;
    for (qint64 side = 0; side < 2; ++side) {
        sides[side].points = points[side] + points[side + 2];
        sides[side].fitOrBalanced = balanced(side) && balanced(side + 2);
        for (qint64 strain = 0; strain < 4; ++strain)
            if (lengths[side][strain] + lengths[side + 2][strain] >= 8)
                sides[side].fitOrBalanced = true;
    }
    return sides;
}

// Goes by the level bid alone: two hearts doubled is no game here, though its trick points earn
// the game bonus.
bool isGame(const Contract& c) {
    const qint64 level = c.value() + 1;
    return (c.color() == 4 && level >= 3) || (c.color() >= 2 && c.color() <= 3 && level >= 4) || level >= 5;
}

// The declaring side's tricks with best play from here on both sides, those won included; `hint`
// is a close guess that saves searches. Absent when the search cannot tell in time.
std::optional<qint64> exactTricks(const Deal& deal, std::optional<qint64> hint) {
    const LocalTrickSolver::Position position = LocalTrickSolver::positionOf(deal);
    const qint64 declarer = deal.declarant();
    const qint64 won = deal.numberOfWonTrickBydeclaringTeam();
    const qint64 left = deal.numberOfRemainingTrick();
    // The hint counts the whole deal's tricks, so those won come off first: with 6 won and 5 left,
    // a hint of 10 tries 4.
    const qint64 guess = qBound<qint64>(0, hint.value_or(won + left / 2) - won, left);
    const std::optional<bool> first = LocalTrickSolver::canTake(position, declarer, guess);
    if (!first)
        return std::nullopt;
    // Up from a guess that holds, down from one that fails; each step one search.
    qint64 tricks = *first ? guess : guess - 1;
    for (; *first && tricks < left; ++tricks) {
        const std::optional<bool> holds = LocalTrickSolver::canTake(position, declarer, tricks + 1);
        if (!holds)
            return std::nullopt;
        if (!*holds)
            break;
    }
    // When a guess of 4 fails, 3, 2 and 1 are tried in turn, and 0 is taken without a search. A
    // failed guess of 0 leaves -1 here, which the qMax below lifts to 0.
    for (; !*first && tricks > 0; --tricks) {
        const std::optional<bool> holds = LocalTrickSolver::canTake(position, declarer, tricks);
        if (!holds)
            return std::nullopt;
        if (*holds)
            break;
    }
    return won + qMax<qint64>(tricks, 0);
}
} // namespace

// Only counts are summed, and the rates are taken from the sums: 1 game of 1 and 1 of 3 give 50
// percent, not the mean of the two rates.
void LocalRobotSurvey::Figures::add(const Figures& o) {
    deals += o.deals;
    gameSides += o.gameSides;
    gamesReached += o.gamesReached;
    slamSides += o.slamSides;
    slamsReached += o.slamsReached;
    weakOverbids += o.weakOverbids;
    contracts += o.contracts;
    made += o.made;
    solvedDeals += o.solvedDeals;
    declarerLoss += o.declarerLoss;
    moves += o.moves;
}

LocalRobotSurvey::Figures LocalRobotSurvey::judge(const LocalBoard& board, const LocalGame& game) {
    Figures f;
    f.deals = 1;
    f.moves = game.step();
    const std::array<Side, 2> sides = sidesOf(board);
    const std::optional<Contract> contract = game.deal().contract();
    const bool played = game.isFinished() && contract && !contract->isPass();
    // The -1 matches neither side, so the contract is not read below when there is none.
    const qint64 declaringSide = played ? contract->declarant() % 2 : -1;
    for (qint64 side = 0; side < 2; ++side) {
        if (!sides[side].fitOrBalanced)
            continue;
        const bool declares = declaringSide == side;
        // A side with 33 points counts here and as a slam side, and a slam it bids counts as a
        // game reached too.
        if (sides[side].points >= 25) {
            ++f.gameSides;
            f.gamesReached += declares && isGame(*contract) ? 1 : 0;
        }
        if (sides[side].points >= 33) {
            ++f.slamSides;
            f.slamsReached += declares && contract->value() >= 5 ? 1 : 0;
        }
    }
    if (!played)
        return f;
    ++f.contracts;
    f.made += game.declarerTricks() >= contract->value() + 7 ? 1 : 0;
    if (sides[declaringSide].points < 18 && contract->value() >= 2 && contract->contreSurcontre() == 0)
        ++f.weakOverbids;
    return f;
}

LocalRobotSurvey::Figures LocalRobotSurvey::play(quint64 seed, qint64 firstBoard, qint64 boards,
                                                 const Options& options) {
    Figures total;
    for (qint64 number = firstBoard; number < firstBoard + boards; ++number) {
        const LocalBoard board = LocalBoard::forBoard(number, seed);
        LocalGame game(board, {-2, -3, -4, -5});
        // The exact result before the card to play, while no defender has played since it was known.
        std::optional<qint64> exact;
        std::optional<qint64> hint;
        bool solved = options.exact;
        qint64 declarerLoss = 0;
        // An auction ends within 4 passes after 35 bids; the play has 52 cards.
        for (int guard = 0; guard < 200 && game.robotMustAct(); ++guard) {
            // Phase and player are read before the move, which may change both.
            const bool playing = game.phase() == LocalGame::Phase::Play;
            const bool judged = solved && playing && game.deal().playedCards().size() >= kExactFromCard &&
                                Deal::isInSameTeam(game.currentPlayer(), game.deal().declarant());
            if (judged && !exact)
                exact = exactTricks(game.deal(), hint);
            if (options.move)
                options.move(game);
            else
                game.playRobot();
            if (!judged) {
                // A defender's card can change the result, so the next judged card needs a new
                // search. The hint stays, as it only sets where that search starts.
                exact.reset();
                continue;
            }
            const std::optional<qint64> after = exact ? exactTricks(game.deal(), exact) : std::nullopt;
            if (!after) {
                solved = false;
                continue;
            }
            // With 10 tricks before the card and 9 after, the card cost 1. The new result also
            // serves as the "before" of the side's next card if no defender plays between.
            declarerLoss += *exact - *after;
            exact = after;
            hint = after;
        }
        Figures f = judge(board, game);
        // The hint is set once a card has been judged, so a deal without one is not counted as
        // solved at no loss.
        if (solved && hint && f.contracts) {
            f.solvedDeals = 1;
            f.declarerLoss = declarerLoss;
        }
        total.add(f);
    }
    return total;
}

} // namespace qv::local
