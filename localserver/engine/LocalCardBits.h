#pragma once

#include <QtGlobal>

#include <bit>

// A hand as bits: suit s holds bits 16*s to 16*s+12, one a rank, the ace highest.
namespace qv::local::cardbits {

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

constexpr qint64 highest(quint64 cards) {
    return 63 - std::countl_zero(cards);
}

constexpr qint64 lowest(quint64 cards) {
    return std::countr_zero(cards);
}

// Every card above `card`, of any suit.
constexpr quint64 over(qint64 card) {
    return ~((bit(card) << 1) - 1);
}

} // namespace qv::local::cardbits
