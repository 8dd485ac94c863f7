#pragma once

#include "model/Card.h"
#include "model/Deal.h"
#include "model/QVBid.h"

#include <QString>

namespace qv {

// Reads the robot's advice for the seat to act. Anything that is not a well-formed call or card,
// a call the auction does not allow now, or a card the seat does not hold or may not play is no
// advice at all: sending it would bypass the table's own checks.
class AdviceRules {
public:
    AdviceRules() = delete;

    // The call with the seat set; null when unusable.
    static QVBidPtr adviceBid(const QString& text, const Deal& deal, qint64 seat);
    static CardPtr adviceCard(const QString& text, const Deal& deal, qint64 seat);
};

} // namespace qv
