#pragma once

#include "engine/LocalDoubleDummyKind.h"

#include <QtGlobal>

#include <array>
#include <bit>

#if QV_SEARCH_BMI2
#include <immintrin.h>
#endif

// A hand as bits: suit s holds bits 16*s to 16*s+12, one a rank, the ace highest.
namespace qv::local {
inline namespace QV_SEARCH_KIND {
namespace cardbits {

constexpr quint64 kSuit = 0x1fff;

constexpr qint64 suitOf(qint64 card) {
    return card >> 4;
}

constexpr quint64 suitMask(qint64 suit) {
    return kSuit << (suit * 16);
}

constexpr quint64 bit(qint64 card) {
    return quint64(1) << card;
}

// Of a set never empty: the search asks them of no empty set, and without the check for one a
// processor with no LZCNT or TZCNT finds the card in one instruction too.
constexpr qint64 highest(quint64 cards) {
    return 63 ^ __builtin_clzll(cards);
}

constexpr qint64 lowest(quint64 cards) {
    return __builtin_ctzll(cards);
}

// Every card above `card`, of any suit.
constexpr quint64 over(qint64 card) {
    return ~((bit(card) << 1) - 1);
}

// The cards of `hand` that play alike with `card`, one of them: those of its suit with no other
// card of `held` between them.
constexpr quint64 runOf(quint64 hand, quint64 held, qint64 card) {
    const quint64 mask = suitMask(suitOf(card));
    const quint64 others = held & ~hand & mask;
    quint64 run = hand & mask;
    if (const quint64 above = others & over(card))
        run &= bit(lowest(above)) - 1;
    if (const quint64 below = others & (bit(card) - 1))
        run &= over(highest(below));
    return run;
}

namespace detail {

// The bits of `cards` at the places of `out`'s bits, thirteen at a time, from tables of the low
// seven and the high six.
struct GatherTables {
    std::array<quint8, 128 * 128> low{};
    std::array<quint8, 64 * 64> high{};
};

constexpr quint8 gatherSeven(quint32 cards, quint32 out) {
    quint8 gathered = 0;
    for (quint32 i = 0, at = 0; i < 7; ++i)
        if (out & (1u << i)) {
            if (cards & (1u << i))
                gathered |= quint8(1u << at);
            ++at;
        }
    return gathered;
}

constexpr GatherTables makeGatherTables() {
    GatherTables tables;
    for (quint32 out = 0; out < 128; ++out)
        for (quint32 cards = 0; cards < 128; ++cards) {
            tables.low[out << 7 | cards] = gatherSeven(cards, out);
            if (out < 64 && cards < 64)
                tables.high[out << 6 | cards] = gatherSeven(cards, out);
        }
    return tables;
}

#if !QV_SEARCH_BMI2
inline constexpr GatherTables kGatherTables = makeGatherTables();
#endif

// Of seven cards, the `count` highest (count < 8), and how many there are.
struct TopTables {
    std::array<quint8, 128 * 8> top{};
    std::array<quint8, 128> count{};
};

constexpr TopTables makeTopTables() {
    TopTables tables;
    for (quint32 cards = 0; cards < 128; ++cards) {
        quint32 kept = 0;
        quint32 n = 0;
        for (qint32 i = 6; i >= 0; --i)
            if (cards & (1u << i)) {
                kept |= 1u << i;
                tables.top[cards * 8 + ++n] = quint8(kept);
            }
        tables.count[cards] = quint8(n);
        for (quint32 more = n + 1; more < 8; ++more)
            tables.top[cards * 8 + more] = quint8(cards);
    }
    return tables;
}

inline constexpr TopTables kTopTables = makeTopTables();

} // namespace detail

// The bits of `cards` (a suit's thirteen) where `out` has bits, gathered: bit i for the i-th lowest
// of `out`.
inline quint32 gathered(quint32 cards, quint32 out) {
#if QV_SEARCH_BMI2
    return _pext_u32(cards, out);
#else
    const detail::GatherTables& tables = detail::kGatherTables;
    return tables.low[(out & 127) << 7 | (cards & 127)] |
           quint32(tables.high[(out >> 7) << 6 | ((cards >> 7) & 63)]) << std::popcount(out & 127);
#endif
}

// How many of a suit's thirteen cards: where the processor has no instruction to count them, two
// looks in the table of seven cards' counts take less than counting the bits.
inline qint64 countOfSuit(quint32 cards) {
#if QV_SEARCH_POPCNT
    return std::popcount(cards);
#else
    return detail::kTopTables.count[cards & 127] + detail::kTopTables.count[cards >> 7];
#endif
}

// The `count` highest of a suit's thirteen cards, from tables of the high six and the low seven:
// as fast as a deposit where the processor has one that is fast, and much faster where it has not.
inline quint32 highestOfSuit(quint32 cards, qint64 count) {
    const detail::TopTables& tables = detail::kTopTables;
    if (count <= 0)
        return 0;
    const quint32 high = cards >> 7;
    const qint64 above = tables.count[high];
    if (count <= above)
        return quint32(tables.top[high * 8 + quint32(count)]) << 7;
    return high << 7 | tables.top[(cards & 127) * 8 + quint32(qMin<qint64>(7, count - above))];
}

// The `count` highest cards of `cards`, all of one suit.
inline quint64 highestOf(quint64 cards, qint64 count) {
    if (!cards)
        return 0;
    const qint64 shift = 16 * (std::countr_zero(cards) >> 4);
    return quint64(highestOfSuit(quint32(cards >> shift), count)) << shift;
}

} // namespace cardbits
} // namespace QV_SEARCH_KIND
} // namespace qv::local
