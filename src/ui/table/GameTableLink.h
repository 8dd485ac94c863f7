#pragma once

#include "model/Deal.h"
#include "model/Table.h"

namespace qv {

// What the hand layouts ask of the game table that owns the hands. Owners without a game table
// pass none; the hands then read NO, 0 and none.
class GameTableLink {
public:
    virtual ~GameTableLink() = default;

    virtual bool isViewer() const = 0;
    virtual bool displaySouthInLine() const = 0;
    // Points before scaling: the hands stand this far from the table centre during the auction.
    virtual double playedBidSize() const = 0;
    virtual DealPtr deal() const = 0;
    virtual TablePtr table() const = 0;
    virtual qint64 playerID() const = 0;
    virtual bool invertDead() const = 0;
};

} // namespace qv
