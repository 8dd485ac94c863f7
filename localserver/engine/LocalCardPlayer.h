#pragma once

#include "model/Card.h"
#include "model/Deal.h"

namespace qv::local {

// The robots' card play: lead from the longest suit (its top card when that is the best card
// left in the suit, else the lowest); follow suit winning as cheaply as possible unless partner
// already wins, else low; when void ruff with the lowest trump that wins, else discard low.
class LocalCardPlayer {
public:
    // The card the seat to act plays; null when it holds nothing playable.
    static CardPtr chooseCard(const Deal& deal);
    // Index in the trick's cards of the card winning so far.
    static qsizetype winningIndex(const QList<CardPtr>& trick, qint64 trump);
    static qint64 trumpOf(const Deal& deal);
};

} // namespace qv::local
