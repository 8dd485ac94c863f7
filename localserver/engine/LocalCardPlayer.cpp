#include "engine/LocalCardPlayer.h"

#include "model/QVBid.h"

namespace qv::local {

namespace {
bool beats(const Card& card, const Card& best, qint64 trump) {
    if (card.color() == best.color())
        return card.value() > best.value();
    return card.color() == trump;
}

bool cardIsPlayed(const Deal& deal, qint64 suit, qint64 rank) {
    for (const CardPtr& c : deal.playedCards())
        if (c->color() == suit && c->value() == rank)
            return true;
    return false;
}

CardPtr lowest(const QList<CardPtr>& cards) {
    CardPtr best;
    for (const CardPtr& c : cards)
        if (!best || c->value() < best->value())
            best = c;
    return best;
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

CardPtr LocalCardPlayer::chooseCard(const Deal& deal) {
    const qint64 seat = deal.currentPlayer();
    const HandPtr hand = deal.playerCards(seat);
    if (!hand || hand->cards().isEmpty())
        return nullptr;
    const QList<CardPtr>& cards = hand->cards();
    const qint64 trump = trumpOf(deal);
    const QList<CardPtr>& played = deal.playedCards();
    const QList<CardPtr> trick = played.mid(played.size() - played.size() % 4);

    if (trick.isEmpty()) {
        qint64 longest = -1;
        for (qint64 suit = 0; suit < 4; ++suit)
            if (longest < 0 || hand->numberOfCardsForColor(suit) > hand->numberOfCardsForColor(longest))
                longest = suit;
        QList<CardPtr> inSuit;
        for (const CardPtr& c : cards)
            if (c->color() == longest)
                inSuit.append(c);
        CardPtr top;
        for (const CardPtr& c : inSuit)
            if (!top || c->value() > top->value())
                top = c;
        bool topIsMaster = true;
        for (qint64 rank = top->value() + 1; rank < 13; ++rank)
            if (!cardIsPlayed(deal, longest, rank))
                topIsMaster = false;
        return topIsMaster ? top : lowest(inSuit);
    }

    const qsizetype winner = winningIndex(trick, trump);
    const bool partnerWins = (trick.size() - winner) == 2;
    const qint64 led = trick.first()->color();
    QList<CardPtr> following;
    for (const CardPtr& c : cards)
        if (c->color() == led)
            following.append(c);
    const QList<CardPtr>& candidates = following.isEmpty() ? cards : following;

    if (!partnerWins) {
        CardPtr cheapest;
        for (const CardPtr& c : candidates) {
            if (!beats(*c, *trick.at(winner), trump))
                continue;
            // Prefer any card of the led suit over a trump, then the lowest.
            if (!cheapest || (cheapest->color() == trump && c->color() != trump) ||
                (cheapest->color() == c->color() && c->value() < cheapest->value()))
                cheapest = c;
        }
        if (cheapest)
            return cheapest;
    }
    if (!following.isEmpty())
        return lowest(following);
    QList<CardPtr> discards;
    for (const CardPtr& c : cards)
        if (c->color() != trump)
            discards.append(c);
    return lowest(discards.isEmpty() ? cards : discards);
}

} // namespace qv::local
