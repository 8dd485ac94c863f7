#pragma once

#include "model/Deal.h"

#include <QString>

#include <array>
#include <optional>

namespace qv::local {

// An exact search of the play that remains: whether a side can make a number of tricks whatever
// the other side does, every hand seen. Cards are bits, suit * 16 + rank, suits as the model
// orders them (S 0, H 1, C 2, D 3).
class LocalTrickSolver {
public:
    struct Position {
        std::array<quint64, 4> hands{};
        // Cards of the trick under way, in the order played from its leader.
        QList<qint64> trick;
        qint64 leader = 0;
        qint64 trump = -1; // a suit, -1 at no trump
    };

    static Position positionOf(const Deal& deal);
    // "AK2.Q3..JT" by seat N, E, S, W: spades, hearts, clubs, diamonds.
    static Position positionOf(const std::array<QString, 4>& hands, qint64 leader, qint64 trump);

    // Tricks the side of `seat` takes from the top whatever the other side holds: cards no
    // opponent can beat, cashed by the hand on lead at the start of a trick and, with a low card
    // over, by its partner; side suits only once the opponents' trumps are drawn. Nothing when the
    // other side is on lead or a trick is under way.
    static qint64 sureTricks(const Position& position, qint64 seat);
    // Whether the side of `seat` (itself and its partner) takes at least `tricks` of the tricks
    // left, the current one included; absent when the search would take too long to tell.
    static std::optional<bool> canTake(const Position& position, qint64 seat, qint64 tricks);
    // For each of `cards` the seat to act may play, the tricks the side of `seat` takes after it,
    // the current trick included, with best play all round; `hint` is a close guess. Absent when
    // `budget` positions searched are not enough; what it used is taken off.
    static std::optional<QList<qint64>> tricksAfterEach(const Position& position, qint64 seat,
                                                        const QList<qint64>& cards, qint64 hint,
                                                        qint64& budget);
    // The same within `budget` positions searched, what it used taken off.
    static std::optional<bool> canTake(const Position& position, qint64 seat, qint64 tricks, qint64& budget);
    // The tricks the side of `seat` takes of those left with best play all round, searched from
    // `hint` up or down; absent when `budget` positions are not enough, what it used taken off.
    static std::optional<qint64> tricksOf(const Position& position, qint64 seat, qint64 hint, qint64& budget);
    // Takes the highest of `cards` off it with the cards below it that play alike, nothing of `held`
    // (every card still in play) lying between them, and returns them as one run.
    static quint64 takeRun(quint64& cards, quint64 held);
};

} // namespace qv::local
