#include "engine/LocalDoubleDummySearch.h"

#include "engine/LocalCardBits.h"

#include <bit>

namespace qv::local {
inline namespace QV_SEARCH_KIND {

namespace {

using namespace cardbits;

// The bits that can be cards, thirteen ranks at the bottom of each suit's sixteen. setPosition
// refuses a hand or trick with a bit outside them.
constexpr quint64 kPack = kSuit | kSuit << 16 | kSuit << 32 | kSuit << 48;

// The positions the first lead of the first turn may search; each lead after it in a turn gets an
// eighth of the one before, as it is less likely to work, but never fewer than kLeastTurn.
constexpr qint64 kFirstTurn = 1 << 14;
constexpr qint64 kLeastTurn = 1 << 10;
constexpr qint64 kTurnShift = 3;

// A card that failed answers for every other card of its suit in the hand when the answer looked
// at no card of that suit as low as either: by suit, the lowest card it looked at.
void keepAlike(std::array<qint64, 4>& alike, qint64 card, quint64 relevant) {
    const qint64 suit = suitOf(card);
    const quint64 looked = relevant & suitMask(suit);
    const qint64 floor = looked ? lowest(looked) : suit * 16 + 16;
    if (card < floor)
        alike[size_t(suit)] = qMax(alike[size_t(suit)], floor);
}

#if QV_SEARCH_BMI2
// The fields of a pattern that `out` fills: in each suit's thirteen, as many from the top as the
// suit has cards still out.
quint64 fieldsOf(quint64 out) {
    quint64 fields = 0;
    for (qint64 suit = 0; suit < 4; ++suit) {
        const qint64 count = std::popcount((out >> (16 * suit)) & kSuit);
        fields |= ((quint64(1) << count) - 1) << (13 - count + 13 * suit);
    }
    return fields;
}
#endif

} // namespace

std::unique_ptr<LocalDoubleDummy::Search> makeSearch(qint64 trump) {
    return std::make_unique<LocalDoubleDummySearch>(trump);
}

// A trump outside 0 to 3 becomes -1, no trump. m_top and m_order are built from m_trump, so the
// class must declare it before them. Kept bounds hold for this trump suit only, as the suit is not
// part of the table's key.
LocalDoubleDummySearch::LocalDoubleDummySearch(qint64 trump)
    : m_trump(trump >= 0 && trump < 4 ? trump : -1)
    , m_top(m_trump)
    , m_order(m_trump)
    , m_table(kTableEntries)
    , m_killers(size_t(kKillers)) {}

// Narrows low, the tricks proved makeable, and high, the most still possible, until they meet.
// With 13 tricks left and a hint of 9, a yes at 9 sets low to 9 and asks 10; a no there sets high
// to 9 and ends it. One budget covers all the questions, and a refused position leaves it
// untouched.
std::optional<qint64> LocalDoubleDummySearch::northSouthTricks(const std::array<quint64, 4>& hands,
                                                               qint64 leader, const QList<qint64>& trick,
                                                               qint64 hint, qint64& budget) {
    if (!setPosition(hands, leader, trick))
        return std::nullopt;
    start(budget);
    const qint64 cards = std::popcount(m_hands[0] | m_hands[1] | m_hands[2] | m_hands[3]) + m_count;
    // A zero-window search for each bound, from the guess towards the answer: every one settles
    // quickly on what the ones before it kept.
    qint64 low = 0;
    // The tricks left, the one under way included: two cards played and hands of 4, 4, 5 and 5
    // make 20 cards, so 5 tricks.
    qint64 high = (cards + 3) / 4;
    qint64 probe = hint;
    while (low < high && !m_unwind) {
        // Keeps the question open whatever the hint was: at or below low the answer is already
        // yes, above high already no.
        probe = qBound(low + 1, probe, high);
        if (reaches(probe))
            low = probe++;
        else
            high = --probe;
    }
    // An unwound search may have moved low or high on a meaningless answer, so low is given out
    // only when the search ran to its end.
    return finish(budget) ? std::optional<qint64>(low) : std::nullopt;
}

std::optional<bool> LocalDoubleDummySearch::northSouthTake(const std::array<quint64, 4>& hands, qint64 leader,
                                                           const QList<qint64>& trick, qint64 tricks,
                                                           qint64& budget) {
    if (!setPosition(hands, leader, trick))
        return std::nullopt;
    start(budget);
    const bool made = reaches(tricks);
    return finish(budget) ? std::optional<bool>(made) : std::nullopt;
}

bool LocalDoubleDummySearch::setPosition(const std::array<quint64, 4>& hands, qint64 leader,
                                         const QList<qint64>& trick) {
    quint64 all = 0;
    for (quint64 hand : hands) {
        if ((all & hand) || (hand & ~kPack))
            return false;
        all |= hand;
    }
    if (trick.size() > 3)
        return false;
    for (qint64 card : trick) {
        if (card < 0 || card >= 64 || !(bit(card) & kPack) || (all & bit(card)))
            return false;
        all |= bit(card);
    }
    m_leader = leader & 3;
    const qint64 each = std::popcount(hands[size_t(m_leader)]) + (trick.isEmpty() ? 0 : 1);
    for (qint64 i = 0; i < 4; ++i)
        if (std::popcount(hands[size_t((m_leader + i) & 3)]) + (i < trick.size() ? 1 : 0) != each)
            return false;
    m_hands = hands;
    m_lengths = 0;
    for (qint64 seat = 0; seat < 4; ++seat)
        for (qint64 suit = 0; suit < 4; ++suit)
            m_lengths |= quint64(std::popcount(hands[size_t(seat)] & suitMask(suit)))
                         << (4 * (seat * 4 + suit));
#if QV_SEARCH_BMI2
    m_fields = fieldsOf(all);
#endif
    m_count = 0;
    // Played as the search plays a card: from the hand onto the trick.
    for (qint64 i = 0; i < trick.size(); ++i) {
        const qint64 seat = (m_leader + i) & 3;
        m_hands[size_t(seat)] |= bit(trick.at(i));
        m_lengths += quint64(1) << (4 * (seat * 4 + suitOf(trick.at(i))));
    }
#if !QV_SEARCH_BMI2
    m_pattern = patternOf();
#endif
    for (qint64 i = 0; i < trick.size(); ++i)
        play((m_leader + i) & 3, trick.at(i));
    return true;
}

void LocalDoubleDummySearch::start(qint64 budget) {
    m_nodes = 0;
    m_limit = qMax<qint64>(0, budget);
    m_unwind = false;
    m_stopped = false;
}

// The position that breaks the limit is counted as well, so the difference can reach -1 and is
// held at zero. The result is nonzero when the search was not cut short.
qint64 LocalDoubleDummySearch::finish(qint64& budget) {
    budget = qMax<qint64>(0, budget - m_nodes);
    m_total += m_nodes;
    return !m_unwind;
}

bool LocalDoubleDummySearch::reaches(qint64 need) {
    quint64 relevant = 0;
    // Marks the depth at which fromLead takes its leads in turns. Zero, for a question asked
    // within a trick, matches no depth that gets that far.
    m_rootLeft = m_count == 0 ? std::popcount(m_hands[size_t(m_leader)]) : 0;
    return m_count == 0 ? fromLead(need, relevant) : fromCard(need, relevant);
}

// False tells the caller to give up at once. m_stopped is kept apart from m_unwind because
// settleInTurns clears the latter when only a lead's share has run out, and must not do so after a
// stop.
bool LocalDoubleDummySearch::counted() {
    // The flag is read once in some thousand positions: a few microseconds apart.
    constexpr qint64 kStopEvery = 4096;
    if (m_stop && m_nodes % kStopEvery == 0 && m_stop->load(std::memory_order_relaxed))
        m_stopped = true;
    if (++m_nodes > m_limit || m_stopped)
        m_unwind = true;
    return !m_unwind;
}

// Inlined into tryCard: where the pattern is kept card by card, it outgrows what the compiler
// inlines of itself.
[[gnu::always_inline]] inline void LocalDoubleDummySearch::play(qint64 seat, qint64 card) {
    m_hands[size_t(seat)] &= ~bit(card);
    m_lengths -= quint64(1) << (4 * (seat * 4 + suitOf(card)));
#if QV_SEARCH_BMI2
    // Its suit fills one field fewer: the lowest it filled.
    m_fields &= m_fields - (quint64(1) << (13 * suitOf(card)));
#else
    takeField(card);
#endif
    qint64 winner = 0;
    if (m_count > 0) {
        winner = m_winner[size_t(m_count)];
        const qint64 best = m_trick[size_t(winner)];
        if (suitOf(card) == suitOf(best) ? card > best : suitOf(card) == m_trump)
            winner = m_count;
    }
    m_trick[size_t(m_count)] = card;
    m_winner[size_t(++m_count)] = winner;
}

// Undoes the latest play only. The card stays in m_trick beyond m_count until another is written
// over it.
void LocalDoubleDummySearch::unplay(qint64 seat, qint64 card) {
    --m_count;
    m_hands[size_t(seat)] |= bit(card);
    m_lengths += quint64(1) << (4 * (seat * 4 + suitOf(card)));
}

// Each hand holds one card, so its highest is the card it must play.
bool LocalDoubleDummySearch::lastTrick(quint64& relevant) const {
    qint64 best = m_leader;
    qint64 winner = highest(m_hands[size_t(m_leader)]);
    bool byRank = false;
    for (qint64 i = 1; i < 4; ++i) {
        const qint64 seat = (m_leader + i) & 3;
        const qint64 card = highest(m_hands[size_t(seat)]);
        if (suitOf(card) == suitOf(winner)) {
            byRank = true;
            if (card > winner) {
                winner = card;
                best = seat;
            }
        } else if (suitOf(card) == m_trump) {
            // A ruff wins by its suit, whatever its rank, so no rank matters until another trump
            // falls on it. A plain discard changes nothing.
            byRank = false;
            winner = card;
            best = seat;
        }
    }
    relevant = byRank ? bit(winner) : 0;
    return best % 2 == 0;
}

bool LocalDoubleDummySearch::fromLead(qint64 need, quint64& relevant) {
    relevant = 0;
    if (need <= 0)
        return true;
    const qint64 left = std::popcount(m_hands[size_t(m_leader)]);
    if (need > left)
        return false;
    if (!counted())
        return false;
    if (left == 1)
        return lastTrick(relevant);
    const bool northSouthLead = m_leader % 2 == 0;

    // What the top cards settle: the trumps either side makes, then (below) the tricks the side on
    // lead cashes.
    qint64 lower = 0;
    qint64 upper = left;
    quint64 lowerRelevant = 0;
    quint64 upperRelevant = 0;
    if (m_trump >= 0) {
        lower = m_top.sureTrumps(m_hands, 0, need, lowerRelevant);
        upper = left - m_top.sureTrumps(m_hands, 1, left - need + 1, upperRelevant);
    }
    // Whether the bounds so far answer the question.
    const auto settled = [&]() -> std::optional<bool> {
        if (need > lower && need <= upper)
            return std::nullopt;
        relevant = need <= lower ? lowerRelevant : upperRelevant;
        return need <= lower;
    };
    if (const std::optional<bool> made = settled())
        return *made;
    // The kept bounds before the quick tricks: in a long search they settle most positions, and
    // at less cost than counting.
    const LocalTrickTable::Pattern pattern = patternNow();
    const quint64 key = keyOf();
    const LocalTrickTable::Found found = m_table.find(key, pattern, need);
    if (need <= found.lower) {
        relevant = cardsOf(found.lowerTops);
        return true;
    }
    if (need > found.upper) {
        relevant = cardsOf(found.upperTops);
        return false;
    }
    // Every quick trick is won by a card above all the opponents' cards of its suit: when the side
    // on lead holds too few such cards, it is not worth counting them.
    const qint64 wanted = northSouthLead ? need : left - need + 1;
    quint64 quickRelevant = 0;
    const qint64 quick = m_top.masters(m_hands, m_leader) + m_top.ruffs(m_hands, m_leader) >= wanted
                             ? m_top.quick(m_hands, m_leader, wanted, quickRelevant)
                             : 0;
    if (northSouthLead && quick > lower) {
        lower = quick;
        lowerRelevant = quickRelevant;
    } else if (!northSouthLead && left - quick < upper) {
        upper = left - quick;
        upperRelevant = quickRelevant;
    }
    if (const std::optional<bool> made = settled())
        return *made;

    // The lead that last settled the same question here, by its order among the cards of its suit.
    const quint64 out = m_hands[0] | m_hands[1] | m_hands[2] | m_hands[3];
    qint64 first = -1;
    if (found.bestSuit >= 0) {
        quint64 cards = out & suitMask(found.bestSuit);
        for (qint64 i = 0; i < found.bestOrder && cards; ++i)
            cards &= ~bit(highest(cards));
        if (cards && (m_hands[size_t(m_leader)] & bit(highest(cards))))
            first = highest(cards);
    }
    const Killer killer = killerFor(m_leader, need);
    if (const qint64 card = killer.card(); first < 0 && card >= 0 && (m_hands[size_t(m_leader)] & bit(card)))
        first = card;
    quint64 rests = 0;
    const qint64 best =
        left == m_rootLeft
            ? settleInTurns(first, need, rests)
            : settle(first, need, rests, [&](quint64 tried, Move* moves) {
                  return m_order.leads(m_hands, m_leader, m_history[size_t(m_leader)].data(), tried, moves);
              });
    if (best >= 0) {
        killer.keep(best);
        quint32& tally = m_history[size_t(m_leader)][size_t(best)];
        tally = qMin<quint32>(tally + quint32(left * left), 1u << 20);
    }
    if (m_unwind)
        return false;
    const bool result = best >= 0 ? northSouthLead : !northSouthLead;
    quint64 tops = 0;
    relevant = widened(pattern, rests, result ? 1 : 0, tops);
    m_table.keep(key, pattern, tops, result ? need : need - 1, result, best >= 0 ? suitOf(best) : -1,
                 best >= 0 ? std::popcount(out & suitMask(suitOf(best)) & over(best)) : 0, &found);
    return result;
}

bool LocalDoubleDummySearch::fromCard(qint64 need, quint64& relevant) {
    relevant = 0;
    if (!counted())
        return false;
    const qint64 seat = (m_leader + m_count) & 3;
    const bool northSouth = (seat & 1) == 0;
    // One trick short, second hand: the side that takes this one for sure has what it needs. Later
    // in the trick the search finds it as soon, and rests it on fewer cards.
    if (m_count == 1 && (northSouth ? need == 1 : need == std::popcount(m_hands[size_t(seat)])) &&
        takesTrick(seat, relevant))
        return northSouth;
    // Third hand, the side needing every trick left: one the last hand takes anyway ends it.
    if (m_count == 2 && (northSouth ? need == std::popcount(m_hands[size_t(seat)]) : need == 1) &&
        lastHandTakes(seat, relevant))
        return !northSouth;
    const Killer killer = killerFor(seat, need);
    const qint64 led = suitOf(m_trick[0]);
    const quint64 hand = m_hands[size_t(seat)];
    const qint64 card = killer.card();
    const bool legal = card >= 0 && (hand & bit(card)) && (suitOf(card) == led || !(hand & suitMask(led)));
    const qint64 best = settle(legal ? card : -1, need, relevant, [&](quint64 tried, Move* moves) {
        return m_order.follows(m_hands, m_leader, m_trick, m_count, m_winner[size_t(m_count)], tried, moves);
    });
    if (best >= 0)
        killer.keep(best);
    return best >= 0 ? northSouth : !northSouth;
}

// Whether the side of `seat` is certain of this trick, by the card winning now or by the seat's
// highest playable one. False means only that it is not shown here, and `relevant` is then left
// alone.
bool LocalDoubleDummySearch::takesTrick(qint64 seat, quint64& relevant) const {
    const quint64 led = suitMask(suitOf(m_trick[0]));
    const quint64 trumps = m_trump >= 0 ? suitMask(m_trump) : 0;
    // Whether no opponent still to play beats `card`.
    const auto stands = [&](qint64 card) {
        for (qint64 i = m_count + 1; i < 4; ++i) {
            const qint64 other = (m_leader + i) & 3;
            if (((other ^ seat) & 1) == 0)
                continue;
            const quint64 theirs = m_hands[size_t(other)];
            // An opponent who can follow must, so it beats only a card of the suit led, never a
            // ruff. One who is void needs a trump, and a higher one if the card is itself a trump.
            if (const quint64 follows = theirs & led) {
                if ((bit(card) & led) && highest(follows) > card)
                    return false;
            } else if (theirs & trumps) {
                if (!(bit(card) & trumps) || highest(theirs & trumps) > card)
                    return false;
            }
        }
        return true;
    };
    const qint64 winning = m_trick[size_t(m_winner[size_t(m_count)])];
    if (((((m_leader + m_winner[size_t(m_count)]) ^ seat) & 1) == 0) && stands(winning)) {
        relevant = bit(winning);
        return true;
    }
    const quint64 hand = m_hands[size_t(seat)];
    const quint64 cards = hand & led ? hand & led : hand & trumps;
    if (!cards)
        return false;
    const qint64 card = highest(cards);
    if (!(suitOf(card) == suitOf(winning) ? card > winning : suitOf(card) == m_trump) || !stands(card))
        return false;
    relevant = bit(card);
    return true;
}

// Kept out of fromCard, which every card played passes through: inlined there it slows them all.
[[gnu::noinline]] bool LocalDoubleDummySearch::lastHandTakes(qint64 seat, quint64& relevant) const {
    const qint64 ledSuit = suitOf(m_trick[0]);
    const quint64 led = suitMask(ledSuit);
    const quint64 trumps = m_trump >= 0 ? suitMask(m_trump) : 0;
    const qint64 winning = m_trick[size_t(m_winner[2])];
    // The strongest card this hand can play: any other leaves the trick no better for its side.
    const quint64 hand = m_hands[size_t(seat)];
    qint64 best = winning;
    // Index 0 is the leader, third hand's partner; index 1 is second hand, an opponent.
    bool ours = m_winner[2] == 0;
    if (const quint64 cards = hand & led ? hand & led : hand & trumps) {
        const qint64 card = highest(cards);
        if (suitOf(card) == suitOf(winning) ? card > winning : suitOf(card) == m_trump) {
            best = card;
            ours = true;
        }
    }
    if (!ours) {
        // Second hand's card stands.
        relevant = bit(winning);
        return true;
    }
    // The last hand beats the best card this side can make, and so every other.
    const quint64 last = m_hands[size_t((seat + 1) & 3)];
    if (const quint64 follows = last & led) {
        // If the best card is a ruff, a last hand that must follow cannot beat it.
        if (suitOf(best) != ledSuit || highest(follows) < best)
            return false;
        relevant = bit(highest(follows));
        return true;
    }
    const quint64 ruffs = last & trumps;
    if (!ruffs || (suitOf(best) == m_trump && highest(ruffs) < best))
        return false;
    // Ruffing a plain card rests on no rank; overruffing rests on the trump that did it.
    relevant = suitOf(best) == m_trump ? bit(highest(ruffs)) : 0;
    return true;
}

LocalDoubleDummySearch::Killer LocalDoubleDummySearch::killerFor(qint64 seat, qint64 need) {
    const quint64 hand = m_hands[size_t(seat)];
    const quint64 led = m_count ? hand & suitMask(suitOf(m_trick[0])) : 0;
    const qint64 winning = m_count ? m_trick[size_t(m_winner[size_t(m_count)])] : 63;
    const quint64 key =
        led ? led * 0x9e3779b97f4a7c15ull ^
                  quint64(winning | m_count << 6 | m_leader << 8) * 0xc2b2ae3d27d4eb4full
            : hand * 0xd6e8feb86659fd93ull ^
                  quint64(winning | m_count << 6 | seat << 8 | need << 10 | 1 << 15) * 0xc2b2ae3d27d4eb4full;
    return {&m_killers[size_t((key ^ key >> 29) & quint64(kKillers - 1))], quint32(key >> 32) & ~quint32(63)};
}

quint64 LocalDoubleDummySearch::runOf(qint64 seat, qint64 card) const {
    quint64 held = m_hands[0] | m_hands[1] | m_hands[2] | m_hands[3];
    // A card on the trick still counts as held, since it still ranks between the hand's cards
    // until the trick is over.
    for (qint64 i = 0; i < m_count; ++i)
        held |= bit(m_trick[size_t(i)]);
    return cardbits::runOf(m_hands[size_t(seat)], held, card);
}

template <typename Order>
qint64 LocalDoubleDummySearch::settle(qint64 first, qint64 need, quint64& relevant, Order order) {
    const qint64 seat = (m_leader + m_count) & 3;
    const bool northSouth = seat % 2 == 0;
    relevant = 0;
    std::array<qint64, 4> alike{-1, -1, -1, -1};
    const auto settles = [&](qint64 card) {
        quint64 after = 0;
        const bool made = tryCard(seat, card, need, after);
        if (made == northSouth) {
            relevant = after;
            return true;
        }
        relevant |= after;
        keepAlike(alike, card, after);
        return false;
    };
    quint64 tried = 0;
    if (first >= 0) {
        if (settles(first) && !m_unwind)
            return first;
        if (m_unwind)
            return -1;
        tried = runOf(seat, first);
    }
    Move moves[13];
    const qint64 n = order(tried, moves);
    for (qint64 i = 0; i < n; ++i) {
        const qint64 card = moves[i].card;
        if (card < alike[size_t(suitOf(card))])
            continue;
        const bool made = settles(card);
        if (m_unwind)
            return -1;
        if (made)
            return card;
    }
    return -1;
}

qint64 LocalDoubleDummySearch::settleInTurns(qint64 first, qint64 need, quint64& relevant) {
    const qint64 seat = m_leader;
    const bool northSouth = seat % 2 == 0;
    relevant = 0;
    Move moves[14];
    qint64 n = 0;
    if (first >= 0)
        moves[n++] = {first, 0};
    {
        Move ordered[13];
        const quint64 tried = first >= 0 ? runOf(seat, first) : 0;
        const qint64 count = m_order.leads(m_hands, seat, m_history[size_t(seat)].data(), tried, ordered);
        for (qint64 i = 0; i < count; ++i)
            moves[n++] = ordered[i];
    }
    std::array<qint64, 4> alike{-1, -1, -1, -1};
    const qint64 limit = m_limit;
    qint64 turn = kFirstTurn;
    while (n > 0) {
        qint64 open = 0;
        for (qint64 i = 0; i < n; ++i) {
            const qint64 card = moves[i].card;
            const qint64 suit = suitOf(card);
            if (card < alike[size_t(suit)])
                continue;
            quint64 after = 0;
            m_limit = m_nodes + qMin(limit - m_nodes, qMax(turn >> (kTurnShift * open), kLeastTurn));
            const bool made = tryCard(seat, card, need, after);
            m_limit = limit;
            if (m_unwind) {
                if (m_stopped || m_nodes > limit)
                    return -1;
                m_unwind = false;
                moves[open++] = moves[i];
                continue;
            }
            if (made == northSouth) {
                relevant = after;
                return card;
            }
            relevant |= after;
            keepAlike(alike, card, after);
        }
        n = open;
        turn = qMin(turn, limit) * 2;
    }
    return -1;
}

bool LocalDoubleDummySearch::tryCard(qint64 seat, qint64 card, qint64 need, quint64& relevant) {
#if QV_SEARCH_BMI2
    const quint64 fields = m_fields;
#else
    const LocalTrickTable::Pattern pattern = m_pattern;
#endif
    play(seat, card);
    bool made = false;
    if (m_count < 4) {
        made = fromCard(need, relevant);
    } else {
        // What the tricks below overwrite and the cards after this one here still use, kept one by
        // one: read as a whole, the card just written would wait for its store to reach memory.
        const qint64 first = m_trick[0];
        const qint64 second = m_trick[1];
        const qint64 third = m_trick[2];
        const qint64 secondWinner = m_winner[2];
        const qint64 thirdWinner = m_winner[3];
        const qint64 winner = m_winner[4];
        const qint64 leader = m_leader;
        const qint64 won = m_trick[size_t(winner)];
        // The winner's rank counts only when it beat a card of its own suit.
        bool byRank = false;
        for (qint64 j = 0; j < 4; ++j)
            byRank = byRank || (j != winner && suitOf(m_trick[size_t(j)]) == suitOf(won));
        m_leader = (leader + winner) & 3;
        m_table.prefetch(keyOf());
        m_count = 0;
        made = fromLead(need - (m_leader % 2 == 0 ? 1 : 0), relevant);
        if (byRank)
            relevant |= bit(won);
        m_leader = leader;
        m_trick[0] = first;
        m_trick[1] = second;
        m_trick[2] = third;
        m_winner[2] = secondWinner;
        m_winner[3] = thirdWinner;
        m_count = 4;
    }
    unplay(seat, card);
#if QV_SEARCH_BMI2
    m_fields = fields;
#else
    m_pattern = pattern;
#endif
    return made;
}

LocalTrickTable::Pattern LocalDoubleDummySearch::patternOf() const {
    const quint64 out = m_hands[0] | m_hands[1] | m_hands[2] | m_hands[3];
    const quint64 first = m_hands[1] | m_hands[3];
    const quint64 second = m_hands[2] | m_hands[3];
    LocalTrickTable::Pattern pattern;
#if QV_SEARCH_BMI2
    // Every suit gathered at once, then spread into the suits' fields: a gather or a spread costs
    // as much for four suits as for one.
    pattern.first = _pdep_u64(_pext_u64(first, out), m_fields);
    pattern.second = _pdep_u64(_pext_u64(second, out), m_fields);
#else
    for (qint64 suit = 0; suit < 4; ++suit) {
        const quint32 cards = quint32((out >> (16 * suit)) & kSuit);
        const qint64 shift = 13 - countOfSuit(cards) + 13 * suit;
        pattern.first |= quint64(gathered(quint32((first >> (16 * suit)) & kSuit), cards)) << shift;
        pattern.second |= quint64(gathered(quint32((second >> (16 * suit)) & kSuit), cards)) << shift;
    }
#endif
    return pattern;
}

LocalTrickTable::Pattern LocalDoubleDummySearch::patternNow() const {
#if QV_SEARCH_BMI2
    return patternOf();
#else
    return m_pattern;
#endif
}

#if !QV_SEARCH_BMI2
void LocalDoubleDummySearch::takeField(qint64 card) {
    // Its field lies below one for each card still out above it in the suit.
    const qint64 suit = suitOf(card);
    const quint64 out = m_hands[0] | m_hands[1] | m_hands[2] | m_hands[3];
    const qint64 at = 13 * suit + 12 - countOfSuit(quint32(((out & over(card)) >> (16 * suit)) & kSuit));
    const quint64 below = (quint64(1) << at) - (quint64(1) << (13 * suit));
    const quint64 kept = ~(below | bit(at));
    m_pattern.first = (m_pattern.first & kept) | (m_pattern.first & below) << 1;
    m_pattern.second = (m_pattern.second & kept) | (m_pattern.second & below) << 1;
}
#endif

// Right only at the start of a trick, when all four hands are equally long.
quint64 LocalDoubleDummySearch::keyOf() const {
    // The last hand's length in the last suit follows from the others: the leader in its place.
    return (m_lengths & ~(quint64(15) << 60)) | quint64(m_leader) << 60;
}

// Turns the relevant cards into places from the top of each suit: `tops` for the table, the
// matching cards as the result. Everything above the lowest relevant card is taken in. The stretch
// is then extended through cards of the same hand if it belongs to the side that failed; asking
// for more cards only makes the bound match fewer positions.
quint64 LocalDoubleDummySearch::widened(const LocalTrickTable::Pattern& pattern, quint64 relevant,
                                        qint64 failing, quint64& tops) const {
    const quint64 out = m_hands[0] | m_hands[1] | m_hands[2] | m_hands[3];
    quint64 cards = 0;
    tops = 0;
    for (qint64 suit = 0; suit < 4; ++suit) {
        const quint64 held = (out >> (16 * suit)) & kSuit;
        const quint64 mine = (relevant >> (16 * suit)) & held;
        if (!mine)
            continue;
        const qint64 count = countOfSuit(quint32(held));
        // With ranks 12, 11, 7 and 3 held and 7 the lowest relevant, three cards remain after the
        // shift, so the size is 3 and bits 12 to 10 of the field are set.
        qint64 size = countOfSuit(quint32(held >> lowest(mine)));
        const quint64 first = pattern.first >> (13 * suit);
        const quint64 second = pattern.second >> (13 * suit);
        const auto owner = [&](qint64 i) { return (first >> (12 - i) & 1) | (second >> (12 - i) & 1) << 1; };
        while (size < count && owner(size) == owner(size - 1) && qint64(owner(size) & 1) == failing)
            ++size;
        tops |= ((quint64(1) << size) - 1) << (13 - size + 13 * suit);
        cards |= quint64(highestOfSuit(quint32(held), size)) << (16 * suit);
    }
    return cards;
}

quint64 LocalDoubleDummySearch::cardsOf(quint64 tops) const {
    const quint64 out = m_hands[0] | m_hands[1] | m_hands[2] | m_hands[3];
#if QV_SEARCH_BMI2
    return _pdep_u64(_pext_u64(tops, m_fields), out);
#else
    quint64 cards = 0;
    for (qint64 suit = 0; suit < 4; ++suit) {
        // A suit's fields are its highest ones.
        const quint64 field = (tops >> (13 * suit)) & kSuit;
        if (!field)
            continue;
        const qint64 size = 13 - std::countr_zero(field);
        cards |= quint64(highestOfSuit(quint32((out >> (16 * suit)) & kSuit), size)) << (16 * suit);
    }
    return cards;
#endif
}

} // namespace QV_SEARCH_KIND
} // namespace qv::local
