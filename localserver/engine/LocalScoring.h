#pragma once

#include "model/Contract.h"

namespace qv::local {

// Duplicate scoring.
class LocalScoring {
public:
    // The declaring side's score: positive when the contract makes, negative when it goes down.
    static qint64 declarerScore(const Contract& contract, bool vulnerable, qint64 tricks);
    // The same seen from North-South; a passed-out deal scores 0.
    static qint64 northSouthScore(const Contract& contract, bool declarerVulnerable, qint64 declarerTricks);
    // The IMPs a difference of points is worth, signed.
    static qint64 imps(qint64 difference);
};

} // namespace qv::local
