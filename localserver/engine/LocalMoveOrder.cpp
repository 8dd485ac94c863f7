#include "engine/LocalMoveOrder.h"

#include "engine/LocalCardBits.h"

#include <bit>

namespace qv::local {
inline namespace QV_SEARCH_KIND {

namespace {

using namespace cardbits;

#if !QV_SEARCH_BMI2
// The lowest card of each run of `cards` (of any suits), a run playing alike: no other card of
// `held` between its cards. A carry from each card just above it runs up through the cards no
// longer held and lands on the next card held: a card of `cards` landed on is not a run's lowest.
// The three bits above each suit's thirteen stop every carry within its suit.
quint64 runsLowest(quint64 cards, quint64 held) {
    constexpr quint64 kPack = 0x1fff1fff1fff1fffull;
    return cards & ~((~held & kPack) + (cards << 1));
}

// The highest card of each run of `cards`, all of one suit, `others` the suit's other cards held.
quint64 runsHighest(quint64 cards, quint64 others) {
    quint64 tops = 0;
    for (quint64 rest = cards; rest;) {
        const qint64 card = highest(rest);
        tops |= bit(card);
        // Down to the next other card below: bit 0 stands for none, and leaves nothing.
        rest &= bit(highest((others & (bit(card) - 1)) | 1)) - 1;
    }
    return tops;
}
#else
// The runs of `cards` (of any suits) at once: `cards` and each suit's lowest card of `held`
// gathered in the order of `held`'s cards, where a run is a row of bits within a suit.
struct Runs {
    quint64 mine;
    quint64 starts;
    Runs(quint64 cards, quint64 held) {
        constexpr quint64 kGuards = 0x8000800080008000ull;
        constexpr quint64 kOnes = 0x0001000100010001ull;
        // No borrow from one suit's field into the next.
        const quint64 lowestHeld = held & ~((held | kGuards) - kOnes);
        mine = _pext_u64(cards, held);
        starts = _pext_u64(lowestHeld, held);
    }
    // Each run's lowest card, gathered: no card of the run just below it in its suit.
    quint64 lowestCards() const { return mine & ~((mine << 1) & ~starts); }
    // Each run's highest card.
    quint64 highestCards(quint64 held) const {
        const quint64 ends = starts >> 1 | quint64(1) << (std::popcount(held) - 1);
        return mine & ~((mine >> 1) & ~ends);
    }
};
#endif

// Inserts a move, the highest scores first.
void insert(LocalMoveOrder::Move* moves, qint64& n, qint64 card, qint64 score) {
    qint64 at = n++;
    for (; at > 0 && moves[at - 1].score < score; --at)
        moves[at] = moves[at - 1];
    moves[at] = {card, score};
}

} // namespace

LocalMoveOrder::LocalMoveOrder(qint64 trump)
    : m_trump(trump >= 0 && trump < 4 ? trump : -1)
    , m_trumps(m_trump >= 0 ? suitMask(m_trump) : 0) {}

qint64 LocalMoveOrder::leads(const std::array<quint64, 4>& hands, qint64 seat, const quint32* history,
                             quint64 tried, Move* moves) const {
    const quint64 hand = hands[size_t(seat)];
    const quint64 partner = hands[size_t(seat ^ 2)];
    const quint64 left = hands[size_t((seat + 1) & 3)];
    const quint64 right = hands[size_t((seat + 3) & 3)];
    const quint64 out = hand | partner | left | right;
#if QV_SEARCH_BMI2
    const quint64 tops = _pdep_u64(Runs(hand & ~tried, out).highestCards(out), out);
#endif
    qint64 n = 0;
    for (qint64 suit = 0; suit < 4; ++suit) {
        const quint64 mask = suitMask(suit);
        // A whole run left out: the runs around it stay as they were.
        const quint64 mine = hand & mask & ~tried;
        if (!mine)
            continue;
        const quint64 ours = partner & mask;
        const quint64 lefts = left & mask;
        const quint64 rights = right & mask;
        const bool side = m_trump >= 0 && suit != m_trump;
        const bool opponentRuffs = side && ((!lefts && (left & m_trumps)) || (!rights && (right & m_trumps)));
        const bool partnerRuffs = side && !ours && (partner & m_trumps);
        const qint64 theirTop = (lefts | rights) ? highest(lefts | rights) : -1;
        const qint64 partnerTop = ours ? highest(ours) : -1;
#if QV_SEARCH_BMI2
        for (quint64 rest = tops & mask; rest;) {
#else
        for (quint64 rest = runsHighest(mine, out & mask & ~mine); rest;) {
#endif
            const qint64 card = highest(rest);
            rest &= ~bit(card);
            const qint64 rank = card & 15;
            qint64 score = 0;
            if (opponentRuffs)
                // An opponent ruffs: last, unless partner overruffs.
                score = partnerRuffs ? 60 - rank : 20 - rank;
            else if (card > theirTop)
                // A card no one beats.
                score = 400 + rank;
            else if (partnerTop > theirTop)
                // Low to partner's top card.
                score = 500 - rank;
            else if (partnerRuffs)
                score = 450 - rank;
            else if (partnerTop > (rights ? highest(rights) : -1))
                // Towards partner's card that beats the last hand's.
                score = 200 - rank;
            else
                score = 100 - rank;
            if (history)
                score += qMin<qint64>(200, history[card] >> 6);
            insert(moves, n, card, score);
        }
    }
    return n;
}

qint64 LocalMoveOrder::follows(const std::array<quint64, 4>& hands, qint64 leader,
                               const std::array<qint64, 4>& trick, qint64 count, qint64 winner, quint64 tried,
                               Move* moves) const {
    const qint64 seat = (leader + count) & 3;
    const quint64 hand = hands[size_t(seat)];
    const qint64 led = suitOf(trick[0]);
    const quint64 ledMask = suitMask(led);
    const quint64 legal = hand & ledMask ? hand & ledMask : hand;
    // Most often the run tried first is the only one.
    if (!(legal & ~tried))
        return 0;
    quint64 held = hands[0] | hands[1] | hands[2] | hands[3];
    for (qint64 i = 0; i < count; ++i)
        held |= bit(trick[size_t(i)]);
    const qint64 winning = trick[size_t(winner)];
    // What the opponents still to play can do, worked out once for every card: the highest card
    // of the led suit one follows with, whether one ruffs, and the highest trump of those who do.
    qint64 overFollow = -1;
    qint64 overRuff = -1;
    bool ruffs = false;
    for (qint64 i = count + 1; i < 4; ++i) {
        const qint64 other = (leader + i) & 3;
        if ((other & 1) == (seat & 1))
            continue;
        const quint64 theirs = hands[size_t(other)];
        if (const quint64 follows = theirs & ledMask) {
            overFollow = qMax(overFollow, highest(follows));
        } else if (const quint64 trumps = theirs & m_trumps) {
            ruffs = true;
            overRuff = qMax(overRuff, highest(trumps));
        }
    }
    // Whether an opponent still to play can beat `card`, the best of the trick.
    const auto beaten = [&](qint64 card) {
        return suitOf(card) == led ? ruffs || overFollow > card : overRuff > card;
    };
    const bool partners = (((leader + winner) ^ seat) & 1) == 0 && !beaten(winning);
    qint64 n = 0;
#if QV_SEARCH_BMI2
    for (quint64 rest = _pdep_u64(Runs(legal & ~tried, held).lowestCards(), held); rest;) {
#else
    for (quint64 rest = runsLowest(legal & ~tried, held); rest;) {
#endif
        const qint64 card = highest(rest);
        rest &= ~bit(card);
        const qint64 rank = card & 15;
        const qint64 suit = suitOf(card);
        const bool ruff = suit == m_trump && led != m_trump;
        const bool beats = suit == suitOf(winning) ? card > winning : suit == m_trump;
        qint64 score = 0;
        if (partners)
            // Partner's trick: the lowest card, a trump last.
            score = 100 - rank - (ruff ? 40 : 0);
        else if (beats && !beaten(card))
            // The cheapest card that takes the trick for good.
            score = 300 - rank;
        else if (beats)
            // A card that wins only for now: after the low cards.
            score = (count == 1 ? 80 : 90) - rank;
        else
            score = 100 - rank - (ruff ? 40 : 0);
        if (suit != led && !ruff) {
            // A discard: from a long suit, not a card no one beats.
            const quint64 mask = suitMask(suit);
            const quint64 others = held & ~hand & mask;
            score += 2 * std::popcount(hand & mask);
            if (!others || card > highest(others))
                score -= 30;
        }
        insert(moves, n, card, score);
    }
    // A hand with one way to follow plays its run's highest card.
    if (n == 1 && !tried)
        moves[0].card = highest(legal);
    return n;
}

} // namespace QV_SEARCH_KIND
} // namespace qv::local
