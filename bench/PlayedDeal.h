#pragma once

#include "model/Deal.h"
#include "model/ServerDealState.h"

namespace qv::bench {

// North deals and opens 1NT, three passes; nothing played yet.
inline ServerDealState auctionState() {
    ServerDealState state;
    state.setIndex(7);
    state.setDealer(u'N');
    state.setVulnerability(u'A');
    state.setDistribution(QStringLiteral("NESW").repeated(13));
    state.setPlayedBids(QStringLiteral("1NN-PAE-PAS-PAW"));
    state.setContract(QStringLiteral("1N"));
    state.setDeclarant(u'N');
    state.setCurrentPlayer(u'E');
    return state;
}

// Plays the first card the rules allow for whoever is to play, until every card is out; each card
// of the hand is asked, as the table asks when it greys the cards that cannot be played.
inline bool playOut(Deal& deal) {
    for (int turn = 0; turn < 52; ++turn) {
        const qint64 player = deal.currentPlayer();
        const HandPtr hand = deal.playerCards(player);
        if (!hand)
            return false;
        CardPtr chosen;
        for (const CardPtr& card : hand->cards())
            if (deal.cardAllowedToBePlayed(card->color(), card->value(), player) && !chosen)
                chosen = card;
        if (!chosen || !deal.cardPlayedWithValue(chosen->value(), chosen->color(), player))
            return false;
        if (deal.playedCardNumber() % 4 == 0)
            (void)deal.numberOfWonTrickBydeclaringTeam();
    }
    return deal.dealIsOver();
}

} // namespace qv::bench
