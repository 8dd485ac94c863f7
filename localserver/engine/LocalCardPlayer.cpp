#include "engine/LocalCardPlayer.h"

#include "engine/LocalPlayPlanner.h"
#include "model/QVBid.h"

#include <bit>

namespace qv::local {

namespace {
constexpr qint64 kJack = 9;

bool beats(const Card& card, const Card& best, qint64 trump) {
    if (card.color() == best.color())
        return card.value() > best.value();
    return card.color() == trump;
}

// Ranks as bits per suit (S, H, C, D), bit 12 the ace.
using Holding = std::array<quint16, 4>;

Holding holdingOf(const HandPtr& hand) {
    Holding h{};
    if (hand)
        for (const CardPtr& c : hand->cards())
            h[c->color()] |= quint16(1u << c->value());
    return h;
}

qint64 highest(quint16 ranks) {
    return ranks ? 15 - std::countl_zero(ranks) : -1;
}

qint64 lowest(quint16 ranks) {
    return ranks ? std::countr_zero(ranks) : -1;
}

qint64 count(quint16 ranks) {
    return std::popcount(ranks);
}

// The card of a suit counted from the top (0 the highest), or the lowest when there are fewer.
qint64 fromTop(quint16 ranks, qint64 index) {
    for (qint64 r = 12, seen = 0; r >= 0; --r)
        if (ranks & (1u << r)) {
            if (seen == index)
                return r;
            ++seen;
        }
    return lowest(ranks);
}

// Cards a player sees: his hand, dummy after the lead, and the cards played.
struct View {
    const Deal& deal;
    qint64 seat = 0;
    qint64 trump = -1;
    qint64 declarer = 0;
    qint64 dummy = 2;
    Holding own{};
    Holding partner{};   // dummy's or declarer's partner hand when seen, else nothing
    Holding dummyHand{}; // empty until visible
    Holding played{};
    QList<CardPtr> trick;
    bool declaring = false;

    explicit View(const Deal& d)
        : deal(d) {
        seat = d.currentPlayer();
        trump = LocalCardPlayer::trumpOf(d);
        declarer = d.declarant();
        dummy = (declarer + 2) % 4;
        declaring = Deal::isInSameTeam(seat, declarer);
        own = holdingOf(d.playerCards(seat));
        for (const CardPtr& c : d.playedCards())
            played[c->color()] |= quint16(1u << c->value());
        if (!d.playedCards().isEmpty())
            dummyHand = holdingOf(d.playerCards(dummy));
        if (declaring)
            partner = holdingOf(d.playerCards((seat + 2) % 4));
        const QList<CardPtr>& all = d.playedCards();
        trick = all.mid(all.size() - all.size() % 4);
    }

    // Cards of a suit the other side may still play.
    quint16 hidden(qint64 suit) const {
        const quint16 ours = own[suit] | played[suit] | partner[suit];
        return quint16(~ours & 0x1fff);
    }
    bool isMaster(qint64 suit, qint64 rank) const { return highest(hidden(suit)) < rank; }
    // The side's best card of a suit beats everything the opponents can hold.
    quint16 side(qint64 suit) const { return own[suit] | partner[suit]; }

    QList<qint64> bidSuitsOf(qint64 player) const {
        QList<qint64> suits;
        for (const QVBidPtr& b : deal.playedBids())
            if (b->player() == player && b->color() >= 0 && b->color() < 4 && b->value() >= 0 &&
                b->value() <= 6)
                suits.append(QVBid::bidColorToCardColor(b->color()));
        return suits;
    }
    // The suit a player led first in this deal, -1 if none.
    qint64 firstLeadOf(qint64 player) const {
        const QList<CardPtr>& all = deal.playedCards();
        for (qsizetype i = 0; i < all.size(); i += 4)
            if (all.at(i)->player() == player)
                return all.at(i)->color();
        return -1;
    }
};

CardPtr cardOf(const View& v, qint64 suit, qint64 rank) {
    for (const CardPtr& c : v.deal.playerCards(v.seat)->cards())
        if (c->color() == suit && c->value() == rank)
            return c;
    return nullptr;
}

// The top of a sequence of two honours or more (three at no trump), else -1.
qint64 sequenceTop(quint16 ranks, bool noTrump) {
    const qint64 top = highest(ranks);
    if (top < kJack - (noTrump ? 1 : 0))
        return -1;
    const bool second = ranks & (1u << (top - 1));
    const bool third = top >= 2 && (ranks & (1u << (top - 2)));
    if (noTrump)
        return second && (third || (top >= 3 && (ranks & (1u << (top - 3))))) ? top : -1;
    return second ? top : -1;
}

qint64 leadRank(quint16 ranks, bool noTrump) {
    const qint64 n = count(ranks);
    if (const qint64 top = sequenceTop(ranks, noTrump); top >= 0)
        return top;
    if (n <= 2) {
        const qint64 top = highest(ranks);
        // Never an ace without its king at no trump.
        return noTrump && top == 12 && !(ranks & (1u << 11)) ? lowest(ranks) : top;
    }
    if (highest(ranks) >= kJack || n >= 4)
        return fromTop(ranks, 3); // fourth best
    return highest(ranks);        // top of nothing
}

qint64 honourPoints(quint16 ranks) {
    qint64 points = 0;
    for (qint64 r = kJack; r <= 12; ++r)
        if (ranks & (1u << r))
            points += r - 8;
    return points;
}

CardPtr openingLead(const View& v) {
    const bool noTrump = v.trump < 0;
    const QList<qint64> partnerSuits = v.bidSuitsOf((v.seat + 2) % 4);
    const QList<qint64> theirs = v.bidSuitsOf(v.declarer) + v.bidSuitsOf(v.dummy);
    qint64 best = -1;
    qint64 bestScore = 0;
    for (qint64 suit = 0; suit < 4; ++suit) {
        const quint16 r = v.own[suit];
        if (!r)
            continue;
        const qint64 n = count(r);
        qint64 score = 0;
        if (suit == v.trump)
            score -= 200;
        if (!partnerSuits.isEmpty() && partnerSuits.last() == suit)
            score += 100;
        if (theirs.contains(suit))
            score -= 30;
        const bool sequence = sequenceTop(r, noTrump) >= 0;
        if (noTrump) {
            score += n * 10 + honourPoints(r) + (sequence ? 15 : 0);
        } else {
            score += n * 2 + (sequence ? 40 : 0);
            if ((r & (1u << 12)) && !(r & (1u << 11)) && n > 1)
                score -= 40; // away from an ace
            if ((r & (1u << 11)) && !(r & (1u << 10)) && !(r & (1u << 12)))
                score -= 20; // away from a king
            if (n == 1 && count(v.own[qMax<qint64>(v.trump, 0)]) > 0 && v.trump >= 0)
                score += 25; // a singleton, for a ruff
            if (honourPoints(r) == 0)
                score += 5;
        }
        if (best < 0 || score > bestScore) {
            best = suit;
            bestScore = score;
        }
    }
    return cardOf(v, best, leadRank(v.own[best], noTrump));
}

CardPtr defenderLead(const View& v) {
    const bool noTrump = v.trump < 0;
    const qint64 partnerSuit = v.firstLeadOf((v.seat + 2) % 4);
    // Partner's suit back: the top of two left, else the lowest.
    if (partnerSuit >= 0 && partnerSuit != v.trump && v.own[partnerSuit]) {
        const quint16 r = v.own[partnerSuit];
        return cardOf(v, partnerSuit,
                      count(r) <= 2 || v.isMaster(partnerSuit, highest(r)) ? highest(r) : lowest(r));
    }
    // Winners that stand, unless dummy ruffs them.
    for (qint64 suit = 0; suit < 4; ++suit) {
        const quint16 r = v.own[suit];
        if (!r || suit == v.trump || !v.isMaster(suit, highest(r)))
            continue;
        if (!noTrump && !v.dummyHand[suit] && v.dummyHand[v.trump])
            continue;
        return cardOf(v, suit, highest(r));
    }
    // Our own long suit again at no trump.
    const qint64 ownSuit = v.firstLeadOf(v.seat);
    if (noTrump && ownSuit >= 0 && count(v.own[ownSuit]) >= 2)
        return cardOf(v, ownSuit, leadRank(v.own[ownSuit], true));
    // Else through dummy's weakness, never a trump while there is a choice.
    qint64 best = -1;
    qint64 bestScore = 0;
    for (qint64 suit = 0; suit < 4; ++suit) {
        if (!v.own[suit])
            continue;
        qint64 score = -honourPoints(v.dummyHand[suit]) * 3 + count(v.own[suit]);
        if (suit == v.trump)
            score -= 100;
        if (!noTrump && !v.dummyHand[suit] && v.dummyHand[v.trump])
            score -= 20; // a ruff and discard
        if (best < 0 || score > bestScore) {
            best = suit;
            bestScore = score;
        }
    }
    return cardOf(v, best, leadRank(v.own[best], noTrump));
}

// Tricks the declaring side takes from the top without giving up the lead, counted from both hands.
qint64 sureTricks(const View& v) {
    qint64 sure = 0;
    for (qint64 suit = 0; suit < 4; ++suit) {
        const quint16 both = v.side(suit);
        qint64 run = 0;
        for (qint64 r = 12; r >= 0 && (both & (1u << r)) && v.isMaster(suit, r); --r) {
            ++run;
            // Cards played by the opponents fall out of the run.
            while (r - 1 >= 0 && (v.played[suit] & (1u << (r - 1))))
                --r;
        }
        sure += qMin(run, qMax(count(v.own[suit]), count(v.partner[suit])));
    }
    return sure;
}

qint64 tricksNeeded(const View& v) {
    return v.deal.contract() ? v.deal.contract()->value() + 7 : 7;
}

// Masters of a suit where both hands hold some: the long hand leads low to the short hand's, so
// that the short hand's honours do not block the long hand's winners. -1 when that is not the case.
qint64 lowToShortMasters(const View& v, qint64 suit) {
    const quint16 a = v.own[suit];
    const quint16 b = v.partner[suit];
    if (!a || !b || count(a) <= count(b) || !v.isMaster(suit, highest(b)))
        return -1;
    return lowest(a) < highest(b) ? lowest(a) : -1;
}

CardPtr declarerLead(const View& v) {
    const qint64 t = v.trump;
    const Holding& a = v.own;
    const Holding& b = v.partner;
    qint64 theirTrumps = 0;
    if (t >= 0) {
        theirTrumps = count(v.hidden(t));
        // Losers of the long trump hand ruffed in the short one first.
        const bool longHere = count(a[t]) > count(b[t]);
        if (longHere && b[t] && theirTrumps > 0) {
            for (qint64 suit = 0; suit < 4; ++suit)
                if (suit != t && a[suit] && !b[suit] && !v.isMaster(suit, highest(a[suit])))
                    return cardOf(v, suit, lowest(a[suit]));
        }
        // Trumps drawn while the opponents hold any.
        if (theirTrumps > 0 && a[t]) {
            const qint64 top = highest(a[t]);
            return cardOf(v, t, v.isMaster(t, top) || highest(b[t]) < top ? top : lowest(a[t]));
        }
    }
    // Winners cashed, the short hand's first.
    qint64 cash = -1;
    for (qint64 suit = 0; suit < 4; ++suit) {
        if (!a[suit] || suit == t || !v.isMaster(suit, highest(a[suit])))
            continue;
        if (t >= 0 && theirTrumps > 0)
            continue;
        if (cash < 0 || count(a[suit]) < count(a[cash]))
            cash = suit;
    }
    // Sure tricks at no trump: take them once they are enough.
    const qint64 won = v.deal.numberOfWonTrickBydeclaringTeam();
    const bool enough = t >= 0 || won + sureTricks(v) >= tricksNeeded(v);
    if (cash >= 0 && enough) {
        const qint64 low = lowToShortMasters(v, cash);
        return cardOf(v, cash, low >= 0 ? low : highest(a[cash]));
    }
    // A finesse: low toward a tenace in the other hand.
    for (qint64 suit = 0; suit < 4; ++suit) {
        if (!a[suit] || suit == t || !b[suit])
            continue;
        const qint64 missing = highest(v.hidden(suit));
        if (missing < 0)
            continue;
        const bool tenace = highest(b[suit]) > missing && (b[suit] & ((1u << missing) - 1)) &&
                            highest(quint16(b[suit] & ((1u << missing) - 1))) >= kJack - 1;
        if (tenace && highest(a[suit]) < missing)
            return cardOf(v, suit, lowest(a[suit]));
    }
    // Develop the longest suit: the top of a sequence from the short hand, else low toward length.
    qint64 longest = -1;
    for (qint64 suit = 0; suit < 4; ++suit)
        if (a[suit] && suit != t && (longest < 0 || count(v.side(suit)) > count(v.side(longest))))
            longest = suit;
    if (longest < 0)
        for (qint64 suit = 0; suit < 4; ++suit)
            if (a[suit])
                longest = suit;
    if (cash >= 0) {
        const qint64 low = lowToShortMasters(v, cash);
        return cardOf(v, cash, low >= 0 ? low : highest(a[cash]));
    }
    const quint16 r = a[longest];
    const qint64 top = sequenceTop(r, false);
    return cardOf(v, longest, top >= 0 && count(r) <= count(b[longest]) ? top : lowest(r));
}

// The lowest card of a suit above a rank, -1 when none.
qint64 lowestAbove(quint16 ranks, qint64 rank) {
    const quint16 above = quint16(ranks & ~((2u << qMax<qint64>(rank, -1)) - 1));
    return rank < 0 ? lowest(ranks) : lowest(above);
}

// The side's masters of a suit are one card, in this hand.
bool stopperOnlyHere(const View& v, qint64 suit) {
    const qint64 missing = highest(v.hidden(suit));
    if (missing < 0 || !v.isMaster(suit, highest(v.own[suit])))
        return false;
    return count(quint16(v.side(suit) & ~((2u << missing) - 1))) == 1;
}

// At no trump, with the side's only stopper of the suit the opponents lead, let them hold the first
// round or two (seven less the side's cards of the suit) so that the hand short in it runs out of it
// before the defenders get in again; not when the tricks on top are already enough.
bool holdsUp(const View& v, qint64 led, qint64 beat) {
    if (v.trump >= 0 || beat < 0 || !v.isMaster(led, beat) || count(v.own[led]) < 2 ||
        Deal::isInSameTeam(v.trick.first()->player(), v.seat))
        return false;
    if (!stopperOnlyHere(v, led))
        return false;
    const quint16 side = v.side(led);
    qint64 rounds = 0;
    qint64 sidePlayed = 0;
    const QList<CardPtr>& all = v.deal.playedCards();
    for (qsizetype i = 0; i < all.size(); ++i) {
        const CardPtr& c = all.at(i);
        if (i % 4 == 0 && c->color() == led && i + 4 <= all.size())
            ++rounds;
        if (c->color() == led && Deal::isInSameTeam(c->player(), v.seat))
            ++sidePlayed;
    }
    if (rounds >= 7 - (count(side) + sidePlayed))
        return false;
    return v.deal.numberOfWonTrickBydeclaringTeam() + sureTricks(v) < tricksNeeded(v);
}

CardPtr follow(const View& v) {
    const qint64 led = v.trick.first()->color();
    const qint64 t = v.trump;
    const qsizetype winner = LocalCardPlayer::winningIndex(v.trick, t);
    const CardPtr& best = v.trick.at(winner);
    const qint64 position = v.trick.size(); // 1 second hand, 2 third, 3 fourth
    const bool partnerWins = v.trick.size() - winner == 2;
    const quint16 r = v.own[led];
    const qint64 next = (v.seat + 1) % 4;
    const bool nextIsSeen = position < 3 && next == v.dummy;
    if (r) {
        const qint64 beat = best->color() == led ? lowestAbove(r, best->value()) : -1;
        // Partner has it: low, or an encouraging spot with an honour when defending.
        const auto low = [&]() {
            if (!v.declaring && partnerWins && (r & 0x1e00) && highest(quint16(r & 0x1ff)) > lowest(r))
                return cardOf(v, led, highest(quint16(r & 0x1ff)));
            return cardOf(v, led, lowest(r));
        };
        if (partnerWins) {
            const bool safe = position == 3 || v.isMaster(led, best->color() == led ? best->value() : 12) ||
                              best->color() != led;
            if (safe || beat < 0)
                return low();
        }
        if (beat < 0)
            return low();
        if (position == 3)
            return cardOf(v, led, v.declaring && holdsUp(v, led, beat) ? lowest(r) : beat);
        if (position == 1) {
            // Second hand low, but an honour led by the declaring side is covered.
            if (!v.declaring && best->value() >= kJack && !partnerWins)
                return cardOf(v, led, beat);
            // The side's only stopper, once the hold-up is over, before the fourth hand can take it.
            if (v.declaring && v.trump < 0 && v.isMaster(led, beat) && !holdsUp(v, led, beat) &&
                highest(v.partner[led]) < highest(v.hidden(led)) && stopperOnlyHere(v, led))
                return cardOf(v, led, beat);
            return cardOf(v, led, lowest(r));
        }
        // Third hand: enough to beat what the fourth hand may hold.
        if (v.declaring) {
            const qint64 missing = highest(v.hidden(led));
            // A finesse: the second best when the opponent before has played low.
            const qint64 under = missing >= 0 ? highest(quint16(r & ((1u << missing) - 1))) : -1;
            if (missing >= 0 && highest(r) > missing && under > best->value() && under >= kJack - 1)
                return cardOf(v, led, under);
            const qint64 master = lowestAbove(r, qMax(missing, best->value()));
            return cardOf(v, led, master >= 0 ? master : (highest(r) > best->value() ? beat : lowest(r)));
        }
        if (nextIsSeen) {
            const qint64 cover = lowestAbove(r, qMax(best->value(), highest(v.dummyHand[led])));
            return cover >= 0 ? cardOf(v, led, cover) : low();
        }
        // Third hand high, the lowest of touching cards.
        qint64 top = highest(r);
        while (top > 0 && (r & (1u << (top - 1))))
            --top;
        return top > best->value() ? cardOf(v, led, top) : low();
    }
    // Void: ruff when the other side wins, else discard.
    if (t >= 0 && v.own[t] && !partnerWins) {
        const qint64 ruff = best->color() == t ? lowestAbove(v.own[t], best->value()) : lowest(v.own[t]);
        if (ruff >= 0)
            return cardOf(v, t, ruff);
    }
    qint64 discard = -1;
    qint64 worst = 0;
    for (qint64 suit = 0; suit < 4; ++suit) {
        const quint16 s = v.own[suit];
        if (!s || (suit == t && count(s) < 13))
            continue;
        qint64 value = honourPoints(s) * 3 - count(s);
        if (v.isMaster(suit, highest(s)))
            value += 20;
        if (discard < 0 || value < worst) {
            discard = suit;
            worst = value;
        }
    }
    if (discard < 0)
        discard = t;
    return cardOf(v, discard, lowest(v.own[discard]));
}
} // namespace

qint64 LocalCardPlayer::trumpOf(const Deal& deal) {
    const auto& contract = deal.contract();
    return contract ? QVBid::bidColorToCardColor(contract->color()) : -1;
}

qsizetype LocalCardPlayer::winningIndex(const QList<CardPtr>& trick, qint64 trump) {
    qsizetype best = 0;
    for (qsizetype i = 1; i < trick.size(); ++i)
        if (beats(*trick.at(i), *trick.at(best), trump))
            best = i;
    return best;
}

CardPtr LocalCardPlayer::chooseCard(const Deal& deal, bool latePlaySearch) {
    const HandPtr hand = deal.playerCards(deal.currentPlayer());
    if (!hand || hand->cards().isEmpty())
        return nullptr;
    const View v(deal);
    CardPtr card;
    if (!v.trick.isEmpty())
        card = follow(v);
    else if (deal.playedCards().isEmpty())
        card = openingLead(v);
    else if (v.declaring)
        card = declarerLead(v);
    else
        card = defenderLead(v);
    // Late in the play the declaring side's card is searched rather than guessed.
    if (latePlaySearch && v.declaring && card)
        if (const CardPtr planned = LocalPlayPlanner::chooseCard(deal, card))
            card = planned;
    return card ? card : hand->cards().first();
}

} // namespace qv::local
