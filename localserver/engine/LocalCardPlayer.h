#pragma once

#include "model/Card.h"
#include "model/Deal.h"

namespace qv::local {

// The robots' card play, seeing only what a player at the table sees: its own hand, dummy once
// the lead is made, the auction and the cards played.
// Opening leads: partner's suit, then a sequence, a safe suit or fourth best; never an
// unsupported ace against no trump. Declarer ruffs losers in the short trump hand, draws trumps,
// cashes winners when they are enough (the short hand's honours first), finesses toward tenaces,
// holds up its only stopper at no trump, and otherwise develops the longest suit; over the last
// tricks it searches its card instead (LocalPlayPlanner). Defenders return partner's suit, play second hand
// low and third hand high, cover honours, encourage with an honour and discard from their weakest suit.
class LocalCardPlayer {
public:
    // The card the seat to act plays; null when it holds nothing playable.
    static CardPtr chooseCard(const Deal& deal, bool latePlaySearch = true);
    // Index in the trick's cards of the card winning so far.
    static qsizetype winningIndex(const QList<CardPtr>& trick, qint64 trump);
    static qint64 trumpOf(const Deal& deal);
};

} // namespace qv::local
