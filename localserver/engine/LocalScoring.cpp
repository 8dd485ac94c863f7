/*
 * Pure arithmetic with no state kept between calls. Points are worked out once, from the declaring
 * side's view, and the North-South score only turns their sign. The IMP conversion stands apart:
 * it takes a difference the caller has already formed.
 */
#include "engine/LocalScoring.h"

#include <algorithm>
#include <array>

namespace qv::local {

qint64 LocalScoring::declarerScore(const Contract& contract, bool vulnerable, qint64 tricks) {
    if (contract.isPass() || contract.value() < 0 || contract.value() > 6 || contract.color() < 0 ||
        contract.color() > 4)
        return 0;
    // The contract stores its level from 0, so a value of 3 is a four-level contract needing 10
    // tricks.
    const qint64 level = contract.value() + 1;
    const qint64 doubling = std::clamp<qint64>(contract.contreSurcontre(), 0, 2);
    const qint64 multiplier = doubling == 0 ? 1 : (doubling == 1 ? 2 : 4);
    const qint64 needed = level + 6;

    if (tricks < needed) {
        const qint64 down = needed - tricks;
        if (doubling == 0)
            return -down * (vulnerable ? 100 : 50);
        qint64 penalty = 0;
        // Each undertrick is priced by its place. Three down doubled, not vulnerable, costs 100 +
        // 200 + 200 = 500, and redoubled 1000.
        for (qint64 i = 1; i <= down; ++i) {
            if (i == 1)
                penalty += vulnerable ? 200 : 100;
            else if (i <= 3)
                penalty += vulnerable ? 300 : 200;
            else
                penalty += 300;
        }
        return -penalty * (doubling == 2 ? 2 : 1);
    }

    const bool noTrump = contract.color() == 4;
    const qint64 perTrick = contract.color() <= 1 ? 20 : 30;
    const qint64 trickPoints = (noTrump ? 40 + (level - 1) * 30 : level * perTrick) * multiplier;
    qint64 score = trickPoints;
    // The game bonus looks at the points after doubling: two spades doubled gives 2 * 30 * 2 = 120
    // and earns it, undoubled 60 does not.
    score += trickPoints >= 100 ? (vulnerable ? 500 : 300) : 50;
    if (level == 6)
        score += vulnerable ? 750 : 500;
    else if (level == 7)
        score += vulnerable ? 1500 : 1000;
    score += doubling * 50;
    // Never negative here, as contracts going down have returned above.
    const qint64 over = tricks - needed;
    if (doubling == 0)
        score += over * (noTrump ? 30 : perTrick);
    else
        score += over * (vulnerable ? 200 : 100) * (doubling == 2 ? 2 : 1);
    return score;
}

qint64 LocalScoring::northSouthScore(const Contract& contract, bool declarerVulnerable,
                                     qint64 declarerTricks) {
    const qint64 score = declarerScore(contract, declarerVulnerable, declarerTricks);
    const bool northSouth = contract.declarant() == 0 || contract.declarant() == 2;
    return northSouth ? score : -score;
}

qint64 LocalScoring::imps(qint64 difference) {
    static constexpr std::array<qint64, 24> kSteps{20,   50,   90,   130,  170,  220,  270,  320,
                                                   370,  430,  500,  600,  750,  900,  1100, 1300,
                                                   1500, 1750, 2000, 2250, 2500, 3000, 3500, 4000};
    const qint64 size = difference < 0 ? -difference : difference;
    // Counts the steps reached, a step's own value included: 49 gives 1, 50 gives 2, and 4000 or
    // more stays at 24.
    const qint64 steps = std::count_if(kSteps.begin(), kSteps.end(), [size](qint64 s) { return size >= s; });
    return difference < 0 ? -steps : steps;
}

} // namespace qv::local
