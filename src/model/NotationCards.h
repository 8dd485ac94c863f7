#pragma once

#include "model/Card.h"
#include "model/Hand.h"

#include <QChar>
#include <QList>
#include <QStringView>

#include <array>
#include <bit>
#include <memory>
#include <numeric>

// What the deal notations share: seats and ranks as letters, and the cards of each seat as bits.
namespace qv::notation {

inline constexpr char16_t kRanks[] = u"23456789TJQKA";

inline bool isSeat(qint64 seat) {
    return seat >= 0 && seat < 4;
}

inline qint64 nextSeat(qint64 seat) {
    return isSeat(seat) ? (seat + 1) % 4 : -1;
}

// QChar::toUpper, without its call for the ASCII letters the notations are written in.
inline QChar upperCase(QChar c) {
    const char16_t u = c.unicode();
    if (u >= 0x80)
        return c.toUpper();
    return u >= u'a' && u <= u'z' ? QChar(u - u'a' + u'A') : c;
}

inline qint64 rankIndex(QChar c) {
    for (qint64 i = 0; i < 13; ++i)
        if (c == QChar(kRanks[i]))
            return i;
    return -1;
}

inline bool isAscii(QStringView text) {
    char16_t bits = 0; // no early exit: texts are short and mostly ASCII, and the loop vectorises
    for (QChar c : text)
        bits |= c.unicode();
    return bits < 0x80;
}

inline QChar letterOf(qint64 seat) {
    return isSeat(seat) ? QChar(u"NESW"[seat]) : QChar(u' ');
}

// The cards of each seat as bits: bit sortedSlot(suit, rank) for each card held, so that the cards
// come in the order of a sorted hand (suits S, H, C, D, each from the ace down) from the lowest bit.
using HeldCards = std::array<quint64, 4>;
// How many times each seat holds each card, by slot, for the hands that repeat cards.
using CardCopies = std::array<std::array<quint32, 52>, 4>;
inline constexpr quint64 kWholePack = (quint64(1) << 52) - 1;

constexpr int sortedSlot(qint64 suit, qint64 rank) {
    return int(13 * suit + 12 - rank);
}

// Gives each hand its cards in sorted order, without sorting, copiesOf(seat, slot) of each card
// held; every card of the deal lives in one allocation that its pointers share.
template <typename CopiesOf>
void fillHands(const QList<HandPtr>& hands, const HeldCards& held, CopiesOf copiesOf) {
    std::array<qsizetype, 4> sizes{};
    for (std::size_t seat = 0; seat < 4; ++seat)
        for (quint64 bits = held[seat]; bits != 0; bits &= bits - 1)
            sizes[seat] += copiesOf(seat, std::countr_zero(bits));
    const auto block =
        std::make_shared<Card[]>(std::size_t(std::accumulate(sizes.begin(), sizes.end(), qsizetype(0))));
    Card* card = block.get();
    for (std::size_t seat = 0; seat < 4; ++seat) {
        QList<CardPtr> cards(sizes[seat]);
        CardPtr* out = cards.data();
        qint32 points = 0;
        for (qint64 suit = 0; suit < 4; ++suit)
            for (quint64 bits = (held[seat] >> sortedSlot(suit, 12)) & 0x1fff; bits != 0; bits &= bits - 1) {
                const qint64 rank = 12 - std::countr_zero(bits);
                for (quint32 n = copiesOf(seat, sortedSlot(suit, rank)); n > 0; --n) {
                    *card = Card(rank, suit, qint64(seat));
                    *out++ = CardPtr(block, card++);
                    points += Hand::pointsOf(rank);
                }
            }
        const HandPtr& hand = hands.at(qsizetype(seat));
        hand->setCards(std::move(cards));
        hand->setPHNum(points);
    }
}

inline constexpr auto oneCopy = [](std::size_t, int) { return quint32(1); };

} // namespace qv::notation
