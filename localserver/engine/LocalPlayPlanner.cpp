#include "engine/LocalPlayPlanner.h"

#include "engine/LocalTrickSolver.h"

#include <QList>

#include <bit>
#include <random>

namespace qv::local {

namespace {
constexpr qint64 kMaxTricksLeft = 9;
constexpr qint64 kDeals = 8;
constexpr qint64 kFewestDeals = 3;
// Positions searched for one card, all deals and cards together: well inside a move's time.
constexpr qint64 kMoveBudget = 200'000;

quint64 bitOf(const Card& card) {
    return quint64(1) << (card.color() * 16 + card.value());
}

quint64 suitMask(qint64 suit) {
    return quint64(0x1fff) << (suit * 16);
}

qint64 suitOf(qint64 card) {
    return card / 16;
}

using Position = LocalTrickSolver::Position;
} // namespace

CardPtr LocalPlayPlanner::chooseCard(const Deal& deal, const CardPtr& usual) {
    const qint64 seat = deal.currentPlayer();
    const qint64 declarer = deal.declarant();
    const QList<CardPtr>& played = deal.playedCards();
    if (!usual || played.isEmpty() || !Deal::isInSameTeam(seat, declarer) ||
        deal.numberOfRemainingTrick() > kMaxTricksLeft)
        return nullptr;
    // What the declaring side sees: its two hands and the cards played; who has shown out of what.
    Position seen = LocalTrickSolver::positionOf(deal);
    const qint64 partner = (seat + 2) % 4;
    const std::array<qint64, 2> defenders{(seat + 1) % 4, (seat + 3) % 4};
    quint64 gone = 0;
    std::array<qint64, 4> playedBy{};
    std::array<quint64, 4> voids{};
    for (qsizetype i = 0; i < played.size(); ++i) {
        const CardPtr& c = played.at(i);
        gone |= bitOf(*c);
        ++playedBy[c->player()];
        const CardPtr& lead = played.at(i - i % 4);
        if (c->color() != lead->color())
            voids[c->player()] |= suitMask(lead->color());
    }
    const quint64 all = suitMask(0) | suitMask(1) | suitMask(2) | suitMask(3);
    const quint64 hidden = all & ~gone & ~seen.hands[seat] & ~seen.hands[partner];
    QList<qint64> pool;
    for (quint64 rest = hidden; rest; rest &= rest - 1)
        pool.append(std::countr_zero(rest));
    std::array<qint64, 2> room{13 - playedBy[defenders[0]], 13 - playedBy[defenders[1]]};
    if (room[0] + room[1] != pool.size())
        return nullptr;

    // The cards this seat may play, one of each run that plays alike.
    quint64 legal = seen.hands[seat];
    if (!seen.trick.isEmpty() && (legal & suitMask(suitOf(seen.trick.first()))))
        legal &= suitMask(suitOf(seen.trick.first()));
    const quint64 out = seen.hands[0] | seen.hands[1] | seen.hands[2] | seen.hands[3];
    const qint64 usualBit = usual->color() * 16 + usual->value();
    QList<qint64> candidates;
    for (quint64 rest = legal; rest;) {
        const quint64 run = LocalTrickSolver::takeRun(rest, out);
        candidates.append((run >> usualBit) & 1 ? usualBit : 63 - std::countl_zero(run));
    }
    if (candidates.size() < 2)
        return nullptr;

    // Seeded by the play so far, so that a position always draws the same deals.
    std::seed_seq seeds{quint64(deal.playedCardNumber()), hidden, seen.hands[seat], seen.hands[partner]};
    std::mt19937_64 random(seeds);
    const qint64 needed = deal.contract() ? deal.contract()->value() + 7 : 7;
    const qint64 won = deal.numberOfWonTrickBydeclaringTeam();
    QList<qint64> score(candidates.size(), 0);
    qint64 budget = kMoveBudget;
    qint64 dealt = 0;
    std::optional<qint64> hint;
    for (qint64 attempt = 0; attempt < kDeals * 4 && dealt < kDeals; ++attempt) {
        // Cards a defender cannot hold go to the other one first, then the rest at random.
        std::shuffle(pool.begin(), pool.end(), random);
        std::stable_partition(pool.begin(), pool.end(), [&](qint64 card) {
            return (voids[defenders[0]] | voids[defenders[1]]) & (quint64(1) << card);
        });
        Position p = seen;
        p.hands[defenders[0]] = 0;
        p.hands[defenders[1]] = 0;
        std::array<qint64, 2> left = room;
        bool fits = true;
        for (qint64 card : pool) {
            const quint64 b = quint64(1) << card;
            const bool first = left[0] > 0 && !(voids[defenders[0]] & b);
            const bool second = left[1] > 0 && !(voids[defenders[1]] & b);
            if (!first && !second) {
                fits = false;
                break;
            }
            const qint64 to = first && second
                                  ? (qint64(random() % quint64(left[0] + left[1])) < left[0] ? 0 : 1)
                                  : (first ? 0 : 1);
            p.hands[defenders[to]] |= b;
            --left[to];
        }
        if (!fits)
            continue;
        const std::optional<QList<qint64>> tricks =
            LocalTrickSolver::tricksAfterEach(p, seat, candidates, hint.value_or(needed - won), budget);
        // Out of time: the deals searched so far decide, if there are enough of them.
        if (!tricks || tricks->size() != candidates.size())
            break;
        ++dealt;
        hint = tricks->first();
        for (qsizetype i = 0; i < candidates.size(); ++i) {
            const qint64 total = won + tricks->at(i);
            // A trick more counts, the contract made counts as much again.
            score[i] += total + (total >= needed ? 1 : 0);
        }
    }
    if (dealt < kFewestDeals)
        return nullptr;
    qsizetype best = candidates.indexOf(usualBit);
    for (qsizetype i = 0; i < candidates.size(); ++i)
        if (score.at(i) > score.at(best))
            best = i;
    const qint64 chosen = candidates.at(best);
    for (const CardPtr& c : deal.playerCards(seat)->cards())
        if (c->color() * 16 + c->value() == chosen)
            return c;
    return nullptr;
}

} // namespace qv::local
