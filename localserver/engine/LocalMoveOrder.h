#pragma once

#include "engine/LocalDoubleDummyKind.h"

#include <QtGlobal>

#include <array>

namespace qv::local {
inline namespace QV_SEARCH_KIND {

// The cards a hand may play in the double-dummy search, one of each run that plays alike, the
// likeliest to settle the position first: a search that finds its answer on the first card
// skips the others. Cards as the search holds them (suit * 16 + rank).
class LocalMoveOrder {
public:
    // No initial values: the search keeps an array of them in every position it visits.
    struct Move {
        qint64 card;
        qint64 score;
    };

    // `trump` a suit, -1 at no trump.
    explicit LocalMoveOrder(qint64 trump);

    // The leads of `seat`, `history` (by card, or null) telling how often each settled a search
    // before: among leads alike, those come first. Returns how many. `tried`, a run of the hand
    // already searched, is left out; the others keep their order.
    qint64 leads(const std::array<quint64, 4>& hands, qint64 seat, const quint32* history, quint64 tried,
                 Move* moves) const;
    // The cards the hand to play may follow with, `count` cards of `trick` played from `leader`,
    // `winner` the index of the best of them; `tried` as for leads.
    qint64 follows(const std::array<quint64, 4>& hands, qint64 leader, const std::array<qint64, 4>& trick,
                   qint64 count, qint64 winner, quint64 tried, Move* moves) const;

private:
    qint64 m_trump;
    quint64 m_trumps; // the trump suit's cards
};

} // namespace QV_SEARCH_KIND
} // namespace qv::local
