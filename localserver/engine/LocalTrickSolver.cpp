#include "engine/LocalTrickSolver.h"

#include <QHash>

#include <bit>

namespace qv::local {

namespace {
// Enough for the last few tricks at once, and for most full hands; beyond it a claim is refused.
constexpr qint64 kNodeBudget = 3'000'000;

qint64 suitOf(qint64 card) {
    return card / 16;
}

quint64 suitMask(qint64 suit) {
    return quint64(0x1fff) << (suit * 16);
}

// Cards of a hand that no card of the opponents can beat, by suit.
qint64 mastersOf(quint64 hand, quint64 theirs, qint64 suit) {
    const quint64 mine = hand & suitMask(suit);
    const quint64 against = theirs & suitMask(suit);
    if (!against)
        return std::popcount(mine);
    const qint64 top = 63 - std::countl_zero(against);
    return std::popcount(mine & ~((quint64(2) << top) - 1));
}

// The masters a hand cashes in a suit without its partner having to overtake one: all of them
// when partner holds nothing above the lowest, else only while partner has lower cards to follow.
qint64 cashableOf(quint64 hand, quint64 partner, quint64 theirs, qint64 suit) {
    const qint64 masters = mastersOf(hand, theirs, suit);
    if (masters == 0)
        return 0;
    quint64 mine = hand & suitMask(suit);
    qint64 lowest = 0;
    for (qint64 i = 0; i < masters; ++i) {
        lowest = 63 - std::countl_zero(mine);
        mine &= ~(quint64(1) << lowest);
    }
    const quint64 follows = partner & suitMask(suit);
    const quint64 above = follows & ~((quint64(1) << lowest) - 1);
    if (!above)
        return masters;
    return std::min<qint64>(masters, std::popcount(follows) - std::popcount(above));
}

// Tricks a hand on lead takes at once with its masters led one after another: at no trump, or
// once its top trumps have drawn every trump the opponents hold.
qint64 cashOf(quint64 hand, quint64 partner, quint64 theirs, qint64 trump) {
    qint64 total = 0;
    for (qint64 suit = 0; suit < 4; ++suit)
        total += cashableOf(hand, partner, theirs, suit);
    if (trump < 0)
        return total;
    const qint64 trumps = cashableOf(hand, partner, theirs, trump);
    return trumps >= std::popcount(theirs & suitMask(trump)) ? total : trumps;
}

// Tricks the side on lead takes from the top whatever the opponents hold: the leader's masters,
// or, once the opponents can ruff nothing, the leader's masters of the suits where partner has
// none (partner following without giving up a master) and then a low card over to partner's
// masters.
qint64 quickTricks(const std::array<quint64, 4>& hands, qint64 leader, qint64 trump) {
    const quint64 lead = hands[leader];
    const quint64 partner = hands[(leader + 2) % 4];
    const quint64 theirs = hands[(leader + 1) % 4] | hands[(leader + 3) % 4];
    const qint64 alone = cashOf(lead, partner, theirs, trump);
    if (trump >= 0 && (theirs & suitMask(trump)))
        return alone;
    qint64 cashed = 0;
    qint64 discards = 0;
    qint64 spare = 0;
    qint64 entries = 0;
    for (qint64 suit = 0; suit < 4; ++suit) {
        const qint64 partnerMasters = mastersOf(partner, theirs, suit);
        const qint64 partnerLength = std::popcount(partner & suitMask(suit));
        if (partnerMasters == 0) {
            const qint64 mine = mastersOf(lead, theirs, suit);
            cashed += mine;
            discards += qMax<qint64>(0, mine - partnerLength);
            continue;
        }
        spare += partnerLength - partnerMasters;
        // A card of the leader's under partner's best one of the suit.
        const qint64 top = 63 - std::countl_zero(partner & suitMask(suit));
        entries += (lead & suitMask(suit) & ((quint64(1) << top) - 1)) ? 1 : 0;
    }
    if (!entries || discards > spare)
        return alone;
    return qMax(alone, cashed + cashOf(partner, lead, theirs, trump));
}

struct Key {
    std::array<quint64, 4> hands;
    qint64 leader;
    bool operator==(const Key&) const = default;
};

size_t qHash(const Key& key, size_t seed = 0) {
    return qHashMulti(seed, key.hands[0], key.hands[1], key.hands[2], key.hands[3], key.leader);
}

class Search {
public:
    Search(const LocalTrickSolver::Position& p, qint64 side, qint64 budget)
        : m_hands(p.hands)
        , m_trump(p.trump)
        , m_side(side % 2)
        , m_budget(budget) {
        for (qint64 c : p.trick)
            if (m_count < 4)
                m_trick[m_count++] = c;
        m_leader = p.leader;
    }

    // Tricks the side can make from here at least `need` of; throws nothing, flags an overrun.
    bool reach(qint64 need) {
        if (need <= 0)
            return true;
        if (++m_nodes > m_budget) {
            m_overrun = true;
            return false;
        }
        const quint64 held = m_hands[0] | m_hands[1] | m_hands[2] | m_hands[3];
        const qint64 left = std::popcount(held) + m_count;
        const qint64 remaining = (left + 3) / 4;
        if (need > remaining)
            return false;
        const bool atStart = m_count == 0;
        Key key{m_hands, m_leader};
        if (atStart) {
            // Top tricks of the side on lead settle a position without playing it out.
            const qint64 quick = quickTricks(m_hands, m_leader, m_trump);
            if (m_leader % 2 == m_side ? quick >= need : quick > remaining - need)
                return m_leader % 2 == m_side;
            const auto it = m_bounds.constFind(key);
            if (it != m_bounds.cend()) {
                if (need <= it->first)
                    return true;
                if (need > it->second)
                    return false;
            }
        }
        const qint64 seat = (m_leader + m_count) % 4;
        const bool ours = seat % 2 == m_side;
        std::array<qint64, 13> cards{};
        const qint64 n = ordered(seat, held, cards);
        bool result = !ours;
        for (qint64 i = 0; i < n && result != ours && !m_overrun; ++i)
            if (play(seat, cards[i], need) == ours)
                result = ours;
        if (atStart && !m_overrun) {
            auto& bound = m_bounds[key];
            if (bound == std::pair<qint64, qint64>{})
                bound = {0, remaining};
            if (result)
                bound.first = qMax(bound.first, need);
            else
                bound.second = qMin(bound.second, need - 1);
        }
        return result;
    }

    bool overrun() const { return m_overrun; }
    qint64 nodes() const { return m_nodes; }

    // The side's tricks from here, the current trick included, once the seat to act plays `card`;
    // searched up or down from `hint` with what earlier searches learnt kept.
    std::optional<qint64> tricksAfter(qint64 card, qint64 hint) {
        const qint64 seat = (m_leader + m_count) % 4;
        const qint64 cards = std::popcount(m_hands[0] | m_hands[1] | m_hands[2] | m_hands[3]) + m_count;
        const qint64 left = (cards + 3) / 4;
        qint64 tricks = qBound<qint64>(0, hint, left);
        const bool holds = play(seat, card, tricks);
        if (holds)
            while (tricks < left && !m_overrun && play(seat, card, tricks + 1))
                ++tricks;
        else
            while (--tricks > 0 && !m_overrun && !play(seat, card, tricks)) {
            }
        if (m_overrun)
            return std::nullopt;
        return qMax<qint64>(tricks, 0);
    }

private:
    bool beats(qint64 card, qint64 other) const {
        return (suitOf(card) == suitOf(other) && card > other) ||
               (suitOf(card) == m_trump && suitOf(other) != m_trump);
    }

    // The seat's legal cards, one of each run that plays alike, the likeliest best first: a search
    // that finds its answer on the first card skips the others.
    qint64 ordered(qint64 seat, quint64 held, std::array<qint64, 13>& cards) const {
        quint64 legal = m_hands[seat];
        if (m_count > 0 && (legal & suitMask(suitOf(m_trick[0]))))
            legal &= suitMask(suitOf(m_trick[0]));
        quint64 out = held;
        for (qint64 i = 0; i < m_count; ++i)
            out |= quint64(1) << m_trick[i];
        std::array<qint64, 13> rank{};
        qint64 n = 0;
        qint64 winner = 0;
        for (qint64 i = 1; i < m_count; ++i)
            if (beats(m_trick[i], m_trick[winner]))
                winner = i;
        const bool partnerWins = m_count > 0 && (m_count - winner) % 2 == 0;
        for (quint64 rest = legal; rest;) {
            // The lowest card of a run stands for it.
            const qint64 card = std::countr_zero(LocalTrickSolver::takeRun(rest, out));
            const qint64 r = card % 16;
            qint64 score = 0;
            const bool trump = suitOf(card) == m_trump;
            if (m_count == 0) {
                // Leads: a card no one can beat, then a low card to partner's best, then low cards.
                const quint64 higher =
                    held & ~m_hands[seat] & suitMask(suitOf(card)) & ~((quint64(2) << card) - 1);
                if (!higher)
                    score = 300 + r;
                else if (m_hands[(seat + 2) % 4] & (quint64(1) << (63 - std::countl_zero(higher))))
                    score = 200 - r;
                else
                    score = 100 - r;
            } else if (!partnerWins && beats(card, m_trick[winner])) {
                // The cheapest card that takes the trick so far.
                score = 200 - r;
            } else {
                // Nothing to win: the lowest card, a trump last.
                score = 100 - r - (trump ? 20 : 0);
            }
            qint64 at = n++;
            for (; at > 0 && rank[at - 1] < score; --at) {
                rank[at] = rank[at - 1];
                cards[at] = cards[at - 1];
            }
            rank[at] = score;
            cards[at] = card;
        }
        return n;
    }

    bool play(qint64 seat, qint64 card, qint64 need) {
        m_hands[seat] &= ~(quint64(1) << card);
        m_trick[m_count++] = card;
        bool made = false;
        if (m_count < 4) {
            made = reach(need);
        } else {
            const std::array<qint64, 4> trick = m_trick;
            const qint64 leader = m_leader;
            qint64 best = 0;
            for (qint64 i = 1; i < 4; ++i)
                if (beats(trick[i], trick[best]))
                    best = i;
            const qint64 winner = (leader + best) % 4;
            m_count = 0;
            m_leader = winner;
            made = reach(need - (winner % 2 == m_side ? 1 : 0));
            m_leader = leader;
            m_trick = trick;
            m_count = 4;
        }
        --m_count;
        m_hands[seat] |= quint64(1) << card;
        return made;
    }

    std::array<quint64, 4> m_hands;
    std::array<qint64, 4> m_trick{};
    qint64 m_count = 0;
    qint64 m_leader = 0;
    qint64 m_trump = -1;
    qint64 m_side = 0;
    qint64 m_nodes = 0;
    qint64 m_budget = 0;
    bool m_overrun = false;
    QHash<Key, std::pair<qint64, qint64>> m_bounds;
};
} // namespace

quint64 LocalTrickSolver::takeRun(quint64& cards, quint64 held) {
    qint64 card = 63 - std::countl_zero(cards);
    quint64 run = quint64(1) << card;
    for (;;) {
        const quint64 below = held & suitMask(suitOf(card)) & ((quint64(1) << card) - 1);
        if (!below || !(cards & (quint64(1) << (63 - std::countl_zero(below)))))
            break;
        card = 63 - std::countl_zero(below);
        run |= quint64(1) << card;
    }
    cards &= ~run;
    return run;
}

LocalTrickSolver::Position LocalTrickSolver::positionOf(const Deal& deal) {
    Position p;
    for (qint64 seat = 0; seat < 4; ++seat)
        if (const HandPtr hand = deal.playerCards(seat))
            for (const CardPtr& card : hand->cards())
                p.hands[seat] |= quint64(1) << (card->color() * 16 + card->value());
    const QList<CardPtr>& played = deal.playedCards();
    for (qsizetype i = played.size() - played.size() % 4; i < played.size(); ++i)
        p.trick.append(played.at(i)->color() * 16 + played.at(i)->value());
    p.leader = ((deal.currentPlayer() - p.trick.size()) % 4 + 4) % 4;
    const auto& contract = deal.contract();
    p.trump = contract && contract->color() >= 0 && contract->color() < 4
                  ? QVBid::bidColorToCardColor(contract->color())
                  : -1;
    return p;
}

LocalTrickSolver::Position LocalTrickSolver::positionOf(const std::array<QString, 4>& hands, qint64 leader,
                                                        qint64 trump) {
    static const QString kRanks = QStringLiteral("23456789TJQKA");
    Position p;
    p.leader = leader;
    p.trump = trump;
    for (qint64 seat = 0; seat < 4; ++seat) {
        const QStringList suits = hands[seat].split(u'.');
        for (qsizetype s = 0; s < suits.size() && s < 4; ++s)
            for (QChar rank : suits.at(s))
                if (const qint64 r = kRanks.indexOf(rank); r >= 0)
                    p.hands[seat] |= quint64(1) << (s * 16 + r);
    }
    return p;
}

qint64 LocalTrickSolver::sureTricks(const Position& position, qint64 seat) {
    if (!position.trick.isEmpty() || position.leader % 2 != seat % 2)
        return 0;
    return quickTricks(position.hands, position.leader, position.trump);
}

std::optional<QList<qint64>> LocalTrickSolver::tricksAfterEach(const Position& position, qint64 seat,
                                                               const QList<qint64>& cards, qint64 hint,
                                                               qint64& budget) {
    Search search(position, seat, budget);
    QList<qint64> tricks;
    for (qint64 card : cards) {
        const std::optional<qint64> after = search.tricksAfter(card, tricks.isEmpty() ? hint : tricks.last());
        if (!after)
            break;
        tricks.append(*after);
    }
    budget = qMax<qint64>(0, budget - search.nodes());
    if (search.overrun())
        return std::nullopt;
    return tricks;
}

std::optional<bool> LocalTrickSolver::canTake(const Position& position, qint64 seat, qint64 tricks) {
    qint64 budget = kNodeBudget;
    return canTake(position, seat, tricks, budget);
}

std::optional<bool> LocalTrickSolver::canTake(const Position& position, qint64 seat, qint64 tricks,
                                              qint64& budget) {
    Search search(position, seat, budget);
    const bool made = search.reach(tricks);
    budget = qMax<qint64>(0, budget - search.nodes());
    if (search.overrun())
        return std::nullopt;
    return made;
}

std::optional<qint64> LocalTrickSolver::tricksOf(const Position& position, qint64 seat, qint64 hint,
                                                 qint64& budget) {
    Search search(position, seat, budget);
    const qint64 cards =
        std::popcount(position.hands[0] | position.hands[1] | position.hands[2] | position.hands[3]) +
        position.trick.size();
    // One search for every bound, so that what it learns of a position serves the next.
    qint64 low = 0;
    qint64 high = (cards + 3) / 4;
    qint64 probe = hint;
    while (low < high && !search.overrun()) {
        probe = qBound(low + 1, probe, high);
        if (search.reach(probe))
            low = probe++;
        else
            high = --probe;
    }
    budget = qMax<qint64>(0, budget - search.nodes());
    if (search.overrun())
        return std::nullopt;
    return low;
}

} // namespace qv::local
