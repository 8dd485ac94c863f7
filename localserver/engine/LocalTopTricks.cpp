#include "engine/LocalTopTricks.h"

#include "engine/LocalCardBits.h"

#include <bit>

namespace qv::local {
inline namespace QV_SEARCH_KIND {

using namespace cardbits;

LocalTopTricks::LocalTopTricks(qint64 trump)
    : m_trump(trump >= 0 && trump < 4 ? trump : -1)
    , m_trumps(m_trump >= 0 ? suitMask(m_trump) : 0) {}

qint64 LocalTopTricks::quick(const std::array<quint64, 4>& hands, qint64 seat, qint64 need,
                             quint64& relevant) const {
    const quint64 lead = hands[size_t(seat)];
    const quint64 partner = hands[size_t(seat ^ 2)];
    const quint64 left = hands[size_t((seat + 1) & 3)];
    const quint64 right = hands[size_t((seat + 3) & 3)];
    qint64 best = cashOf(lead, partner, left, right, need, relevant);
    if (best >= need || !partner)
        return best;
    // A low card over to partner's top card of a suit, and his tricks from the top then.
    for (qint64 suit = 0; suit < 4; ++suit) {
        const quint64 mask = suitMask(suit);
        const quint64 mine = lead & mask;
        const quint64 his = partner & mask;
        if (!mine || !his || lowest(mine) > highest(his))
            continue;
        const qint64 top = highest(his);
        const quint64 theirs = (left | right) & mask;
        if (theirs && highest(theirs) > top)
            continue;
        // The opponents follow with their lowest card; one who cannot is taken to throw nothing
        // away, as that leaves him the strongest. Neither may ruff.
        quint64 one = left;
        quint64 other = right;
        if (one & mask)
            one &= ~bit(lowest(one & mask));
        else if (suit != m_trump && (one & m_trumps))
            continue;
        if (other & mask)
            other &= ~bit(lowest(other & mask));
        else if (suit != m_trump && (other & m_trumps))
            continue;
        quint64 rests = 0;
        const qint64 tricks =
            1 + cashOf(partner & ~bit(top), lead & ~bit(lowest(mine)), one, other, need - 1, rests);
        if (tricks > best) {
            best = tricks;
            relevant = rests | bit(top);
            if (best >= need)
                break;
        }
    }
    if (best >= need || !(partner & m_trumps))
        return best;
    // A low card of a suit partner ruffs, neither opponent able to ruff it: whatever their ranks,
    // the trick is his, and his tricks from the top follow.
    for (qint64 suit = 0; suit < 4; ++suit) {
        const quint64 mask = suitMask(suit);
        const quint64 mine = lead & mask;
        if (suit == m_trump || !mine || (partner & mask))
            continue;
        quint64 one = left;
        quint64 other = right;
        if (one & mask)
            one &= ~bit(lowest(one & mask));
        else if (one & m_trumps)
            continue;
        if (other & mask)
            other &= ~bit(lowest(other & mask));
        else if (other & m_trumps)
            continue;
        quint64 rests = 0;
        const qint64 tricks = 1 + cashOf(partner & ~bit(lowest(partner & m_trumps)),
                                         lead & ~bit(lowest(mine)), one, other, need - 1, rests);
        if (tricks > best) {
            best = tricks;
            relevant = rests;
            if (best >= need)
                break;
        }
    }
    return best;
}

qint64 LocalTopTricks::ruffs(const std::array<quint64, 4>& hands, qint64 seat) const {
    const quint64 partner = hands[size_t(seat ^ 2)];
    if (m_trump < 0 || !(partner & m_trumps))
        return 0;
    for (qint64 suit = 0; suit < 4; ++suit)
        if (suit != m_trump && (hands[size_t(seat)] & suitMask(suit)) && !(partner & suitMask(suit)))
            return 1;
    return 0;
}

qint64 LocalTopTricks::masters(const std::array<quint64, 4>& hands, qint64 seat) {
    const quint64 ours = hands[size_t(seat)] | hands[size_t(seat ^ 2)];
    const quint64 left = hands[size_t((seat + 1) & 3)];
    const quint64 right = hands[size_t((seat + 3) & 3)];
    // The cards of each suit above those the opponents keep, counted once for the four suits.
    quint64 above = 0;
    for (qint64 suit = 0; suit < 4; ++suit) {
        const quint64 mask = suitMask(suit);
        // A crossing to partner takes the opponents' lowest cards of its suit first.
        quint64 theirs = 0;
        for (const quint64 one : {left & mask, right & mask})
            theirs |= one & (one - 1) ? one : 0;
        above |= mask & (theirs ? over(highest(theirs)) : ~quint64(0));
    }
    return std::popcount(ours & above);
}

qint64 LocalTopTricks::cashOf(quint64 lead, quint64 partner, quint64 left, quint64 right, qint64 need,
                              quint64& relevant) const {
    relevant = 0;
    // For each suit, the leader's cards above both opponents', led from the top while partner
    // follows below them.
    std::array<qint64, 4> cash{};
    std::array<quint64, 4> cashed{};
    for (qint64 suit = 0; suit < 4; ++suit) {
        const quint64 mask = suitMask(suit);
        const quint64 theirs = (left | right) & mask;
        quint64 masters = lead & mask & (theirs ? over(highest(theirs)) : ~quint64(0));
        quint64 follows = partner & mask;
        while (masters) {
            const qint64 top = highest(masters);
            if (follows) {
                if (lowest(follows) > top)
                    break;
                follows &= follows - 1;
            }
            masters &= ~bit(top);
            cashed[size_t(suit)] |= bit(top);
            ++cash[size_t(suit)];
        }
    }
    // What `take` tricks of a suit rest on: the leader's cards down to the lowest cashed. When
    // neither opponent holds the suit, only partner's cards are beaten, and none at all when he
    // has none.
    const auto restsOn = [&](qint64 suit, qint64 take) {
        quint64 used = cashed[size_t(suit)];
        for (qint64 i = cash[size_t(suit)]; i > take; --i)
            used &= used - 1;
        if (!((left | right) & suitMask(suit)))
            return used && (partner & suitMask(suit)) ? bit(lowest(used)) : quint64(0);
        return used;
    };
    if (m_trump < 0) {
        // The suits with most tricks first: the fewest cards that make `need`.
        qint64 total = 0;
        std::array<bool, 4> done{};
        while (total < need) {
            qint64 suit = -1;
            for (qint64 s = 0; s < 4; ++s)
                if (!done[size_t(s)] && cash[size_t(s)] && (suit < 0 || cash[size_t(s)] > cash[size_t(suit)]))
                    suit = s;
            if (suit < 0)
                break;
            done[size_t(suit)] = true;
            const qint64 take = qMin(cash[size_t(suit)], need - total);
            relevant |= restsOn(suit, take);
            total += take;
        }
        return total;
    }
    // Trumps first; the side suits after them, while both opponents follow unless their trumps
    // are drawn, and while partner keeps a card other than a trump to play (or he must ruff and
    // take the lead).
    const qint64 trumps = cash[size_t(m_trump)];
    if (trumps >= need) {
        relevant = restsOn(m_trump, need);
        return need;
    }
    relevant = restsOn(m_trump, trumps);
    const bool drawn = trumps >= qMax(std::popcount(left & m_trumps), std::popcount(right & m_trumps));
    const qint64 room = std::popcount(partner & m_trumps) > trumps ? std::popcount(partner & ~m_trumps) : 13;
    qint64 total = trumps;
    for (qint64 suit = 0; suit < 4 && total < need; ++suit) {
        if (suit == m_trump || !cash[size_t(suit)])
            continue;
        qint64 take = cash[size_t(suit)];
        if (!drawn) {
            if (left & m_trumps)
                take = qMin<qint64>(take, std::popcount(left & suitMask(suit)));
            if (right & m_trumps)
                take = qMin<qint64>(take, std::popcount(right & suitMask(suit)));
        }
        take = qMin(qMin(take, room - (total - trumps)), need - total);
        if (take <= 0)
            continue;
        relevant |= restsOn(suit, take);
        total += take;
    }
    return total;
}

qint64 LocalTopTricks::sureTrumps(const std::array<quint64, 4>& hands, qint64 side, qint64 need,
                                  quint64& relevant) const {
    relevant = 0;
    const quint64 one = hands[size_t(side)] & m_trumps;
    const quint64 other = hands[size_t(side + 2)] & m_trumps;
    const quint64 theirs = (hands[size_t(1 - side)] | hands[size_t(3 - side)]) & m_trumps;
    // Every trump the longer hand plays is a trick of the side when the opponents hold none;
    // however they lie, no hand takes more tricks with its trumps than it holds.
    // Where the trumps' thirteen lie; at no trump there are none to count.
    const qint64 shift = m_trump >= 0 ? 16 * m_trump : 0;
    const qint64 longer = qMax(countOfSuit(quint32(one >> shift)), countOfSuit(quint32(other >> shift)));
    if (!theirs || longer < need)
        return longer < need ? 0 : longer;
    // The side's trumps above all the opponents' take as many tricks as the longer hand has
    // trumps to keep them apart.
    if (const quint64 tops = (one | other) & over(highest(theirs));
        qMin<qint64>(countOfSuit(quint32(tops >> shift)), longer) >= need) {
        relevant = highestOf(tops, need);
        return need;
    }
    // A trump of one hand loses only to a higher trump of an opponent, which beats no other: of a
    // hand's top trumps, all but those the opponents hold higher ones against win.
    qint64 best = 0;
    for (const quint64 hand : {one, other}) {
        quint64 used = 0;
        qint64 count = 0;
        for (quint64 rest = hand; rest && best < need;) {
            const qint64 card = highest(rest);
            rest &= ~bit(card);
            used |= bit(card);
            const qint64 tricks = ++count - countOfSuit(quint32((theirs & over(card)) >> shift));
            if (tricks > best) {
                best = tricks;
                relevant = used;
            }
        }
    }
    return best;
}

} // namespace QV_SEARCH_KIND
} // namespace qv::local
