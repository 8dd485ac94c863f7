#pragma once

#include "model/Card.h"
#include "model/Deal.h"
#include "model/GamePlayer.h"
#include "model/Hand.h"
#include "model/QVBid.h"
#include "model/Table.h"

namespace qv::test {

// Seats N E S W held by players 10..13 with the given names; the local player is 12 (South).
inline TablePtr namedTable(const QStringList& names = {"north", "east", "south", "west"}) {
    auto table = std::make_shared<Table>();
    QList<GamePlayerPtr> players;
    for (int seat = 0; seat < 4; ++seat) {
        players << std::make_shared<GamePlayer>(names.value(seat), 10 + seat);
        players.last()->setType(0); // human
    }
    table->setPlayers(players);
    table->setMyPlayerID(12);
    return table;
}

// South holds the spade ace to ten (10 points); no bid yet.
inline DealPtr auctionDeal(QChar dealer = u'N', QChar vulnerability = u'L') {
    auto deal = std::make_shared<Deal>();
    deal->setDealer(dealer);
    deal->setVulnerability(vulnerability);
    for (int value = 12; value >= 8; --value)
        deal->playerCards(2)->addCardWithValue(value, 0);
    deal->playerCards(2)->updatePHNum();
    return deal;
}

// 4S by South after 1S P P P... then tricks won by North.
inline void finishAuction(Deal& deal, qint64 declarer = 2, qint64 doubled = 0) {
    QList<QVBidPtr> bids{std::make_shared<QVBid>(3, 3, declarer, false)};
    for (int i = 0; i < 3; ++i)
        bids << std::make_shared<QVBid>(7, 5, (declarer + 1 + i) % 4, false);
    deal.setPlayedBids(bids);
    deal.setContract(Contract(3, 3, doubled, declarer));
    deal.setDeclarant(declarer);
}

inline void playTricks(Deal& deal, int tricks) {
    QList<CardPtr> cards = deal.playedCards();
    for (int t = 0; t < tricks; ++t) {
        // West leads small, North wins with a high spade.
        cards << std::make_shared<Card>(t, 0, 3) << std::make_shared<Card>(12 - t, 0, 0)
              << std::make_shared<Card>(t + 4, 1, 1) << std::make_shared<Card>(t + 4, 2, 2);
    }
    deal.setPlayedCards(cards);
}

} // namespace qv::test
