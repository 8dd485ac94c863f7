#pragma once

// The user's call at the table as the robots' own system would choose it, made by two clicks in the
// bidding box. Header-only.

#include "SceneClick.h"
#include "TestGameServer.h"
#include "engine/LocalBiddingSystem.h"

#include "model/Hand.h"
#include "ui/game/GameViewControllerX.h"
#include "ui/game/TapisView.h"
#include "ui/kit/BidItemX.h"

#include <QtTest>

namespace qv::test {

inline void clickChosenCall(GameViewControllerX* table) {
    const DealPtr deal = table->deal();
    QList<QVBid> calls;
    for (const QVBidPtr& b : deal->playedBids())
        calls << *b;
    const HandPtr hand = deal->playerCards(table->playerOnTable());
    const QVBid call = LocalBiddingSystem::chooseCall(LocalHandShape::fromHand(*hand), calls);
    for (BidItemX* box : table->bids()) {
        if (box->bid()->value() == call.value() && box->bid()->color() == call.color()) {
            QVERIFY(click(table->getTapisView(), box));
            QCOMPARE(table->selectedBid(), box);
            QVERIFY(click(table->getTapisView(), box));
            break;
        }
    }
    QVERIFY(table->bidHasBeenPlayedForThisTurn());
}

} // namespace qv::test
