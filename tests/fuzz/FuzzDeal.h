/*
 * Calls the const queries of a deal and drops their results, so that a fuzz target which has built
 * a deal from its input also runs the code that later reads it. Nothing is compared: a run stands
 * out by crashing or by a sanitizer report. Queries about the whole deal come first, then loops
 * ask by seat, color and trick.
 */
#pragma once

#include "model/Deal.h"

namespace qv::fuzz {

// What the table and the result screens ask of a deal read from outside.
inline void exerciseDeal(const Deal& deal) {
    (void)deal.description();
    (void)deal.serverDealState().description();
    (void)deal.bidsFinished();
    (void)deal.is4Pass();
    (void)deal.higherBid();
    (void)deal.getX1();
    (void)deal.getX2();
    (void)deal.getContractFromBids();
    (void)deal.requestedColor();
    (void)deal.computeCurrentPlayer();
    (void)deal.deadPlayer();
    (void)deal.currentPlayerHasRequestedColor();
    (void)deal.numberOfWonTrickBydeclaringTeamAsString();
    (void)deal.numberOfWonTrickByOtherTeamAsString();
    (void)deal.bidSequence(true);
    (void)deal.bidSequence(false);
    (void)deal.ulvaneGame();
    (void)deal.gameAsString();
    (void)deal.gameAsUlvaneString();
    (void)deal.cardGameAsString();
    (void)deal.dealAsServerFormat();
    (void)deal.toPBNWithRankingType(0, nullptr);
    // The arguments stay within a deal's own ranges, so what varies from run to run is the deal's
    // content.
    for (qint64 player = 0; player < 4; ++player) {
        (void)deal.playerCards(player);
        (void)deal.xBidEnabledForPlayer(player);
        (void)deal.xxBidEnabledForPlayer(player);
        (void)deal.numberOfColorForPlayer(player);
        (void)deal.lastColorForPlayer(player);
        (void)deal.numBidsForPlayer(player);
        for (qint64 color = 0; color < 4; ++color)
            (void)deal.colorCanBePlayed(color, player);
    }
    // Asks for thirteen tricks however few were played: a deal that stops after five, 0 to 4, is
    // still asked about 5 to 12.
    for (qint64 trick = 0; trick < 13; ++trick) {
        (void)deal.trickWinner(trick);
        (void)deal.trickNumberFordeclatingTeamAtTurn(trick);
        (void)deal.trickNumberForOtherTeamAtTurn(trick);
        for (qint64 player = 0; player < 4; ++player)
            (void)deal.getCardForPlayer(player, trick);
    }
}

} // namespace qv::fuzz
