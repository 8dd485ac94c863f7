#include "engine/LocalTrickSolver.h"

#include "engine/LocalDoubleDummy.h"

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

namespace {

// The tricks left, the one under way included.
qint64 tricksLeft(const LocalTrickSolver::Position& position) {
    const quint64 out = position.hands[0] | position.hands[1] | position.hands[2] | position.hands[3];
    return (std::popcount(out) + position.trick.size() + 3) / 4;
}

} // namespace

std::optional<QList<qint64>> LocalTrickSolver::tricksAfterEach(const Position& position, qint64 seat,
                                                               const QList<qint64>& cards, qint64 hint,
                                                               qint64& budget) {
    LocalDoubleDummy search(position.trump);
    const qint64 left = tricksLeft(position);
    const qint64 toPlay = (position.leader + position.trick.size()) % 4;
    const bool northSouth = seat % 2 == 0;
    QList<qint64> tricks;
    for (qint64 card : cards) {
        if (!(position.hands[size_t(toPlay)] & (quint64(1) << card)))
            return std::nullopt;
        std::array<quint64, 4> hands = position.hands;
        hands[size_t(toPlay)] &= ~(quint64(1) << card);
        QList<qint64> trick = position.trick;
        trick.append(card);
        qint64 leader = position.leader;
        qint64 won = 0;
        if (trick.size() == 4) {
            // The trick is over: its winner leads to the next.
            qint64 best = 0;
            for (qint64 i = 1; i < 4; ++i)
                if (suitOf(trick.at(i)) == suitOf(trick.at(best)) ? trick.at(i) > trick.at(best)
                                                                  : suitOf(trick.at(i)) == position.trump)
                    best = i;
            leader = (leader + best) % 4;
            won = leader % 2 == 0 ? 1 : 0;
            trick.clear();
        }
        const qint64 guess = tricks.isEmpty() ? hint : tricks.last();
        const std::optional<qint64> after =
            search.northSouthTricks(hands, leader, trick, (northSouth ? guess : left - guess) - won, budget);
        if (!after)
            return std::nullopt;
        tricks.append(northSouth ? *after + won : left - *after - won);
    }
    return tricks;
}

std::optional<bool> LocalTrickSolver::canTake(const Position& position, qint64 seat, qint64 tricks) {
    qint64 budget = kNodeBudget;
    return canTake(position, seat, tricks, budget);
}

std::optional<bool> LocalTrickSolver::canTake(const Position& position, qint64 seat, qint64 tricks,
                                              qint64& budget) {
    LocalDoubleDummy search(position.trump);
    if (seat % 2 == 0)
        return search.northSouthTake(position.hands, position.leader, position.trick, tricks, budget);
    // East-West take `tricks` unless North-South take the rest but one.
    const std::optional<bool> northSouth = search.northSouthTake(
        position.hands, position.leader, position.trick, tricksLeft(position) - tricks + 1, budget);
    if (!northSouth)
        return std::nullopt;
    return !*northSouth;
}

std::optional<qint64> LocalTrickSolver::tricksOf(const Position& position, qint64 seat, qint64 hint,
                                                 qint64& budget) {
    LocalDoubleDummy search(position.trump);
    const qint64 left = tricksLeft(position);
    const bool northSouth = seat % 2 == 0;
    const std::optional<qint64> tricks = search.northSouthTricks(
        position.hands, position.leader, position.trick, northSouth ? hint : left - hint, budget);
    if (!tricks)
        return std::nullopt;
    return northSouth ? *tricks : left - *tricks;
}

} // namespace qv::local
