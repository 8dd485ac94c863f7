#pragma once

// The user's call at the table as the robots' own system would choose it, made by two clicks in the
// bidding box. Header-only.

#include "SceneClick.h"
#include "TestGameServer.h"
#include "engine/LocalBiddingSystem.h"

#include "model/Hand.h"
#include "ui/game/GameViewControllerX.h"
#include "ui/kit/BidItemX.h"
#include "ui/kit/TapisView.h"

#include <QtTest>

namespace qv::test {

// The bidding box's button of the call the robots' system would make in the user's seat; null when
// the box does not hold it.
inline BidItemX* chosenCallBox(GameViewControllerX* table) {
    const DealPtr deal = table->deal();
    QList<QVBid> calls;
    for (const QVBidPtr& b : deal->playedBids())
        calls << *b;
    const HandPtr hand = deal->playerCards(table->playerOnTable());
    const QVBid call = LocalBiddingSystem::chooseCall(LocalHandShape::fromHand(*hand), calls);
    BidItemX* chosen = nullptr;
    for (BidItemX* box : table->bids())
        if (box->bid()->value() == call.value() && box->bid()->color() == call.color())
            chosen = box;
    return chosen;
}

inline void clickChosenCall(GameViewControllerX* table) {
    if (BidItemX* box = chosenCallBox(table)) {
        QVERIFY(click(table->getTapisView(), box));
        QCOMPARE(table->selectedBid(), box);
        QVERIFY(click(table->getTapisView(), box));
    }
    QVERIFY(table->bidHasBeenPlayedForThisTurn());
}

} // namespace qv::test
