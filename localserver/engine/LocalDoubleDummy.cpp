#include "engine/LocalDoubleDummy.h"

#include "engine/LocalTrickSolver.h"

#include <bit>

namespace qv::local {

namespace {

// Bounds kept for one set of suit lengths, the oldest given up first; and in all, some tens of
// megabytes while a strain is searched, freed after it.
constexpr size_t kPerShape = 512;
constexpr qint64 kEntries = 1'000'000;

qint64 suitOf(qint64 card) {
    return card >> 4;
}

quint64 suitMask(qint64 suit) {
    return quint64(0x1fff) << (suit * 16);
}

quint64 bit(qint64 card) {
    return quint64(1) << card;
}

qint64 highest(quint64 cards) {
    return 63 - std::countl_zero(cards);
}

} // namespace

LocalDoubleDummy::LocalDoubleDummy(const std::array<quint64, 4>& hands, qint64 trump)
    : m_hands(hands)
    , m_trump(trump) {}

std::optional<qint64> LocalDoubleDummy::northSouthTricks(qint64 leader, qint64 hint, qint64& budget) {
    m_leader = leader & 3;
    m_count = 0;
    m_nodes = 0;
    m_budget = budget;
    m_overrun = false;
    // A zero-window search for each bound, from the guess towards the answer: every one settles
    // quickly on what the ones before it kept.
    qint64 low = 0;
    qint64 high = std::popcount(m_hands[size_t(m_leader)]);
    qint64 probe = hint;
    while (low < high && !m_overrun) {
        probe = qBound(low + 1, probe, high);
        quint64 relevant = 0;
        if (fromLead(probe, relevant))
            low = probe++;
        else
            high = --probe;
    }
    budget = qMax<qint64>(0, budget - m_nodes);
    if (m_overrun)
        return std::nullopt;
    return low;
}

std::optional<std::array<qint64, 4>> LocalDoubleDummy::declarerTricks(qint64& budget) {
    std::array<qint64, 4> tricks{};
    const qint64 left = std::popcount(m_hands[0]);
    qint64 hint = (left + 1) / 2;
    // North and South first, then East and West: partners' results are mostly alike, and each
    // search starts from the one before.
    for (qint64 declarer : {0, 2, 1, 3}) {
        const std::optional<qint64> northSouth = northSouthTricks(declarer + 1, hint, budget);
        if (!northSouth)
            return std::nullopt;
        tricks[size_t(declarer)] = declarer % 2 == 0 ? *northSouth : left - *northSouth;
        hint = *northSouth;
    }
    return tricks;
}

bool LocalDoubleDummy::counted() {
    // The flag is read once in some thousand positions: a few microseconds apart.
    constexpr qint64 kStopEvery = 4096;
    if (++m_nodes > m_budget ||
        (m_stop && m_nodes % kStopEvery == 0 && m_stop->load(std::memory_order_relaxed)))
        m_overrun = true;
    return !m_overrun;
}

bool LocalDoubleDummy::fromLead(qint64 need, quint64& relevant) {
    relevant = 0;
    if (need <= 0)
        return true;
    const qint64 left = std::popcount(m_hands[size_t(m_leader)]);
    if (need > left)
        return false;
    if (!counted())
        return false;
    const bool northSouthLead = m_leader % 2 == 0;
    if (left == 1) {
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
                byRank = false;
                winner = card;
                best = seat;
            }
        }
        relevant = byRank ? bit(winner) : 0;
        return best % 2 == 0;
    }
    LocalTrickSolver::Position position;
    position.hands = m_hands;
    position.leader = m_leader;
    position.trump = m_trump;
    const qint64 quick = qMax(LocalTrickSolver::sureTricks(position, m_leader), cashedBeforeRuffs());
    if (northSouthLead ? quick >= need : left - quick < need) {
        relevant = quickRelevant();
        return northSouthLead;
    }

    if (m_trump >= 0) {
        // Trumps above all of the other side's win a trick each whenever they are played: as many
        // as one hand holds are sure, for either side.
        const quint64 trumps = suitMask(m_trump);
        const quint64 northSouth = (m_hands[0] | m_hands[2]) & trumps;
        const quint64 eastWest = (m_hands[1] | m_hands[3]) & trumps;
        const auto sure = [&](qint64 one, qint64 other, quint64 against) {
            const quint64 over = against ? ~((bit(highest(against)) << 1) - 1) : ~quint64(0);
            return qMax(std::popcount(m_hands[size_t(one)] & trumps & over),
                        std::popcount(m_hands[size_t(other)] & trumps & over));
        };
        if (northSouth || eastWest) {
            const qint64 ours = sure(0, 2, eastWest);
            const qint64 theirs = sure(1, 3, northSouth);
            if (need <= ours || need > left - theirs) {
                const quint64 lower =
                    northSouth && eastWest ? qMin(highest(northSouth), highest(eastWest)) : 0;
                relevant = northSouth && eastWest
                               ? trumps & (m_hands[0] | m_hands[1] | m_hands[2] | m_hands[3]) &
                                     ~(bit(qint64(lower)) - 1)
                               : 0;
                return need <= ours;
            }
        }
    }

    const Shape shape = shapeOf();
    qint64 hintSuit = -1;
    qint64 hintAbove = 0;
    if (const auto known = m_table.find(shape.lengths); known != m_table.end()) {
        for (const Entry& entry : known->second) {
            const bool settles = entry.lower ? need <= entry.bound : need > entry.bound;
            // Once a lead to try first is known, only an entry that settles the position counts.
            if (!settles && hintSuit >= 0)
                continue;
            bool same = true;
            for (size_t suit = 0; suit < 4 && same; ++suit)
                same = shape.code[suit] >> (2 * (shape.count[suit] - entry.size[suit])) == entry.code[suit];
            if (!same)
                continue;
            if (settles) {
                relevant = topCards(entry.size);
                return entry.lower;
            }
            if (hintSuit < 0) {
                hintSuit = entry.bestSuit;
                hintAbove = entry.bestAbove;
            }
        }
    }

    const qint64 seat = m_leader;
    qint64 cards[13];
    const qint64 n = ordered(seat, cards, hintSuit, hintAbove);
    bool result = !northSouthLead;
    qint64 best = -1;
    for (qint64 i = 0; i < n; ++i) {
        const qint64 card = cards[i];
        m_hands[size_t(seat)] &= ~bit(card);
        m_trick[0] = card;
        m_count = 1;
        quint64 after = 0;
        const bool made = fromCard(need, after);
        m_count = 0;
        m_hands[size_t(seat)] |= bit(card);
        if (m_overrun)
            return false;
        if (made == northSouthLead) {
            // One lead settles it: what that line rests on is all.
            result = made;
            best = card;
            relevant = after;
            break;
        }
        relevant |= after;
    }
    const std::array<qint8, 4> size = sizesOf(shape, relevant);
    relevant = topCards(size);
    keep(shape, size, result ? need : need - 1, result, best);
    return result;
}

bool LocalDoubleDummy::fromCard(qint64 need, quint64& relevant) {
    relevant = 0;
    if (!counted())
        return false;
    const qint64 seat = (m_leader + m_count) & 3;
    const bool northSouth = seat % 2 == 0;
    qint64 cards[13];
    const qint64 n = ordered(seat, cards, -1, 0);
    for (qint64 i = 0; i < n; ++i) {
        const qint64 card = cards[i];
        m_hands[size_t(seat)] &= ~bit(card);
        m_trick[size_t(m_count++)] = card;
        bool made = false;
        quint64 after = 0;
        if (m_count < 4) {
            made = fromCard(need, after);
        } else {
            const std::array<qint64, 4> trick = m_trick;
            const qint64 leader = m_leader;
            qint64 best = 0;
            for (qint64 j = 1; j < 4; ++j)
                if (suitOf(trick[size_t(j)]) == suitOf(trick[size_t(best)])
                        ? trick[size_t(j)] > trick[size_t(best)]
                        : suitOf(trick[size_t(j)]) == m_trump)
                    best = j;
            // The winner's rank counts only when it beat a card of its own suit.
            bool byRank = false;
            for (qint64 j = 0; j < 4; ++j)
                byRank = byRank || (j != best && suitOf(trick[size_t(j)]) == suitOf(trick[size_t(best)]));
            m_leader = (leader + best) & 3;
            m_count = 0;
            made = fromLead(need - (m_leader % 2 == 0 ? 1 : 0), after);
            if (byRank)
                after |= bit(trick[size_t(best)]);
            m_leader = leader;
            m_trick = trick;
            m_count = 4;
        }
        --m_count;
        m_hands[size_t(seat)] |= bit(card);
        if (m_overrun)
            return false;
        if (made == northSouth) {
            relevant = after;
            return made;
        }
        relevant |= after;
    }
    return !northSouth;
}

qint64 LocalDoubleDummy::ordered(qint64 seat, qint64* cards, qint64 hintSuit, qint64 hintAbove) const {
    quint64 held = m_hands[0] | m_hands[1] | m_hands[2] | m_hands[3];
    for (qint64 i = 0; i < m_count; ++i)
        held |= bit(m_trick[size_t(i)]);
    quint64 legal = m_hands[size_t(seat)];
    if (m_count > 0 && (legal & suitMask(suitOf(m_trick[0]))))
        legal &= suitMask(suitOf(m_trick[0]));
    qint64 winner = 0;
    for (qint64 i = 1; i < m_count; ++i) {
        const qint64 card = m_trick[size_t(i)];
        const qint64 best = m_trick[size_t(winner)];
        if (suitOf(card) == suitOf(best) ? card > best : suitOf(card) == m_trump)
            winner = i;
    }
    const bool partnerWins = m_count > 0 && m_count - winner == 2;
    const quint64 others = held & ~m_hands[size_t(seat)];
    const quint64 partner = m_hands[size_t((seat + 2) & 3)];
    qint64 score[13];
    qint64 n = 0;
    for (quint64 rest = legal; rest;) {
        // The lowest card of a run that plays alike stands for it.
        const qint64 card = std::countr_zero(LocalTrickSolver::takeRun(rest, held));
        const qint64 suit = suitOf(card);
        const qint64 rank = card & 15;
        const quint64 above = held & suitMask(suit) & ~((bit(card) << 1) - 1);
        qint64 value = 0;
        if (m_count == 0) {
            // The lead that settled this position before, then a card no one beats, then a suit
            // partner ruffs, then a low card to partner's best, then low cards, last a suit an
            // opponent ruffs.
            const quint64 over = others & above;
            const auto ruffs = [&](qint64 hand) {
                const quint64 its = m_hands[size_t(hand & 3)];
                return m_trump >= 0 && suit != m_trump && !(its & suitMask(suit)) &&
                       (its & suitMask(m_trump));
            };
            if (suit == hintSuit && std::popcount(above) == hintAbove)
                value = 1000;
            else if (ruffs(seat + 1) || ruffs(seat + 3))
                value = 50 - rank;
            else if (ruffs(seat + 2))
                value = 250 - rank;
            else if (!over)
                value = 300 + rank;
            else if (partner & bit(highest(over)))
                value = 200 - rank;
            else
                value = 100 - rank;
        } else {
            const qint64 best = m_trick[size_t(winner)];
            const bool beats = suit == suitOf(best) ? card > best : suit == m_trump;
            const qint64 led = suitOf(m_trick[0]);
            bool forGood = beats;
            if (m_count == 1 && suit == led && beats) {
                // Taken for good: no later hand holds a card of the suit above it or, when it is
                // not a trump, ruffs it.
                const quint64 later = m_hands[size_t((seat + 1) & 3)] | m_hands[size_t((seat + 2) & 3)];
                forGood = !(later & suitMask(suit) & ~((bit(card) << 1) - 1)) &&
                          (suit == m_trump || m_trump < 0 || !(later & suitMask(m_trump)) ||
                           (later & suitMask(led)));
            }
            if (m_count == 1 && suit == led && !forGood)
                // Second hand low, unless it takes the trick for good.
                value = 100 - rank;
            else if (!partnerWins && beats)
                // The cheapest card that takes the trick so far.
                value = 200 - rank;
            else
                // Nothing to win: the lowest card, a trump last.
                value = 100 - rank - (suit == m_trump ? 20 : 0);
        }
        qint64 at = n++;
        for (; at > 0 && score[at - 1] < value; --at) {
            score[at] = score[at - 1];
            cards[at] = cards[at - 1];
        }
        score[at] = value;
        cards[at] = card;
    }
    return n;
}

LocalDoubleDummy::Shape LocalDoubleDummy::shapeOf() const {
    const quint64 held = m_hands[0] | m_hands[1] | m_hands[2] | m_hands[3];
    Shape shape;
    for (qint64 suit = 0; suit < 4; ++suit) {
        const qint64 shift = suit * 16;
        const quint64 one = m_hands[1] >> shift;
        const quint64 two = m_hands[2] >> shift;
        const quint64 three = m_hands[3] >> shift;
        quint32 code = 0;
        qint8 count = 0;
        for (quint64 rest = (held >> shift) & 0x1fff; rest; ++count) {
            const qint64 r = highest(rest);
            rest &= ~bit(r);
            code = code << 2 | quint32(((one >> r) & 1) | ((two >> r) & 1) << 1 | ((three >> r) & 1) * 3);
        }
        shape.code[size_t(suit)] = code;
        shape.count[size_t(suit)] = count;
    }
    // Fifteen lengths of four bits: the last follows, every hand holding as many cards.
    quint64 lengths = 0;
    for (qint64 i = 0; i < 15; ++i)
        lengths = lengths << 4 | quint64(std::popcount(m_hands[size_t(i / 4)] & suitMask(i % 4)));
    shape.lengths = lengths << 2 | quint64(m_leader);
    return shape;
}

quint64 LocalDoubleDummy::topCards(const std::array<qint8, 4>& size) const {
    const quint64 held = m_hands[0] | m_hands[1] | m_hands[2] | m_hands[3];
    quint64 cards = 0;
    for (qint64 suit = 0; suit < 4; ++suit) {
        quint64 rest = held & suitMask(suit);
        for (qint64 i = 0; i < size[size_t(suit)] && rest; ++i) {
            const quint64 top = bit(highest(rest));
            cards |= top;
            rest &= ~top;
        }
    }
    return cards;
}

std::array<qint8, 4> LocalDoubleDummy::sizesOf(const Shape& shape, quint64 relevant) const {
    const quint64 held = m_hands[0] | m_hands[1] | m_hands[2] | m_hands[3];
    std::array<qint8, 4> size{};
    for (qint64 suit = 0; suit < 4; ++suit) {
        const quint64 mine = relevant & held & suitMask(suit);
        if (!mine)
            continue;
        const qint64 lowest = std::countr_zero(mine);
        qint64 n = std::popcount(held & suitMask(suit) & ~(bit(lowest) - 1));
        // A run played as one card below the line would stand for cards above it.
        const qint64 count = shape.count[size_t(suit)];
        const quint32 code = shape.code[size_t(suit)];
        const auto owner = [&](qint64 i) { return (code >> (2 * (count - 1 - i))) & 3; };
        while (n < count && owner(n) == owner(n - 1))
            ++n;
        size[size_t(suit)] = qint8(n);
    }
    return size;
}

qint64 LocalDoubleDummy::cashedBeforeRuffs() const {
    if (m_trump < 0)
        return 0;
    const quint64 lead = m_hands[size_t(m_leader)];
    const quint64 partner = m_hands[size_t((m_leader + 2) & 3)];
    const quint64 left = m_hands[size_t((m_leader + 1) & 3)];
    const quint64 right = m_hands[size_t((m_leader + 3) & 3)];
    qint64 trumps = 0;
    qint64 sides = 0;
    for (qint64 suit = 0; suit < 4; ++suit) {
        const quint64 mine = lead & suitMask(suit);
        const quint64 against = (left | right) & suitMask(suit);
        if (!mine || !against)
            continue;
        // The leader's cards above every opponent's, less those partner would have to overtake
        // for want of lower cards to follow with.
        const quint64 masters = mine & ~((bit(highest(against)) << 1) - 1);
        if (!masters)
            continue;
        const qint64 lowest = std::countr_zero(masters);
        const quint64 follows = partner & suitMask(suit);
        const quint64 above = follows & ~(bit(lowest) - 1);
        qint64 cashable = std::popcount(masters);
        if (above)
            cashable = qMin<qint64>(cashable, std::popcount(follows) - std::popcount(above));
        // Side suits first, each only while both opponents and partner follow (no one ruffs, and
        // partner keeps its cards of the other suits); then trumps, partner following or not.
        if (suit == m_trump)
            trumps = cashable;
        else
            sides += qMin(cashable, qMin(qMin<qint64>(std::popcount(left & suitMask(suit)),
                                                      std::popcount(right & suitMask(suit))),
                                         qint64(std::popcount(follows))));
    }
    return trumps + sides;
}

quint64 LocalDoubleDummy::quickRelevant() const {
    const quint64 held = m_hands[0] | m_hands[1] | m_hands[2] | m_hands[3];
    const quint64 theirs = m_hands[size_t((m_leader + 1) & 3)] | m_hands[size_t((m_leader + 3) & 3)];
    quint64 cards = 0;
    for (qint64 suit = 0; suit < 4; ++suit) {
        const quint64 against = theirs & suitMask(suit);
        // Every card from the opponents' best up; all of the suit when they hold none.
        cards |= against ? held & suitMask(suit) & ~(bit(highest(against)) - 1) : held & suitMask(suit);
    }
    return cards;
}

void LocalDoubleDummy::keep(const Shape& shape, const std::array<qint8, 4>& size, qint64 bound, bool lower,
                            qint64 best) {
    Entry entry;
    entry.size = size;
    for (size_t suit = 0; suit < 4; ++suit)
        entry.code[suit] = shape.code[suit] >> (2 * (shape.count[suit] - size[suit]));
    entry.bound = qint8(bound);
    entry.lower = lower;
    if (best >= 0) {
        const quint64 held = m_hands[0] | m_hands[1] | m_hands[2] | m_hands[3];
        entry.bestSuit = qint8(suitOf(best));
        entry.bestAbove = qint8(std::popcount(held & suitMask(suitOf(best)) & ~((bit(best) << 1) - 1)));
    }
    if (m_entries >= kEntries) {
        m_table.clear();
        m_entries = 0;
    }
    std::vector<Entry>& kept = m_table[shape.lengths];
    for (Entry& old : kept)
        if (old.lower == lower && old.size == size && old.code == entry.code) {
            old.bound = lower ? qMax(old.bound, entry.bound) : qMin(old.bound, entry.bound);
            if (best >= 0) {
                old.bestSuit = entry.bestSuit;
                old.bestAbove = entry.bestAbove;
            }
            return;
        }
    if (kept.size() >= kPerShape)
        kept.erase(kept.begin());
    else
        ++m_entries;
    kept.push_back(entry);
}

} // namespace qv::local
