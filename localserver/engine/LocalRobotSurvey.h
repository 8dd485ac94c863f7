#pragma once

#include "engine/LocalBoard.h"
#include "engine/LocalGame.h"

#include <functional>

namespace qv::local {

// Robots at all four seats over seeded boards, judged as a club player would judge them: the games
// and slams a side with the values reaches, contracts a weak side has no business in, contracts
// made, and optionally every card of the declaring side from the fifth trick against the exact
// search.
class LocalRobotSurvey {
public:
    struct Figures {
        qint64 deals = 0;
        qint64 gameSides = 0; // 25+ with a fit of eight or both hands balanced
        qint64 gamesReached = 0;
        qint64 slamSides = 0; // 33+ likewise
        qint64 slamsReached = 0;
        qint64 weakOverbids = 0; // undoubled above the two level by a side under 18
        qint64 contracts = 0;
        qint64 made = 0;
        // Deals whose play from the fifth trick the search settled, and the tricks the declaring
        // side's cards gave away there against the best play.
        qint64 solvedDeals = 0;
        qint64 declarerLoss = 0;
        qint64 moves = 0;

        void add(const Figures& other);
        double gameRate() const { return gameSides ? 100.0 * gamesReached / gameSides : 100.0; }
        double slamRate() const { return slamSides ? 100.0 * slamsReached / slamSides : 100.0; }
        double madeRate() const { return contracts ? 100.0 * made / contracts : 100.0; }
        double declarerShortfall() const { return solvedDeals ? double(declarerLoss) / solvedDeals : 0.0; }
    };

    // One robot move of a game; the caller may wrap it (to time it, for instance).
    using Move = std::function<LocalGameEvents(LocalGame&)>;

    struct Options {
        bool exact = false;
        Move move;
    };

    static Figures play(quint64 seed, qint64 firstBoard, qint64 boards, const Options& options);
    // The figures of one finished game of that board, the exact play figures left out.
    static Figures judge(const LocalBoard& board, const LocalGame& game);
};

} // namespace qv::local
