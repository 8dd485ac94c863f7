#pragma once

#include "model/Contract.h"
#include "model/Deal.h"

#include <QString>

#include <optional>

namespace qv {

// The claim popup's arithmetic and button titles.
class ClaimText {
public:
    // "3 tricks:  4♠X-1": tricks claimed, contract and the declarer's result if accepted; empty
    // without a deal or a contract.
    static QString stringForClaimTrick(qint64 tricks, const DealPtr& deal, bool isDeclarant);
    // The same from the deal's figures: tricks remaining and already won by the declaring side.
    static QString stringForClaimTrick(qint64 tricks, const std::optional<Contract>& contract,
                                       qint64 remaining, qint64 wonByDeclarer, bool isDeclarant);
    // The tricks shown on the button tagged tag: listed from the declarer's best to worst result.
    static qint64 tricksForTag(qint64 tag, qint64 remaining, bool declarerSide);
    // Claiming fewer than every remaining trick asks for a confirmation first.
    static bool needsConfirmation(qint64 claimed, qint64 remaining) { return claimed < remaining; }
};

} // namespace qv
