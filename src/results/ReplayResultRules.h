#pragma once

#include "model/ReplayRules.h"
#include "records/TournamentResult.h"

#include <QString>

namespace qv {

// The replay result's texts and blocks that need no widget.
class ReplayResultRules {
public:
    ReplayResultRules() = delete;

    static constexpr qint64 kForfeitScore = ReplayRules::kForfeitScore;
    static constexpr int kBlockHeight = 90;
    static constexpr qint64 kDuelCategory = 5;

    // "rank/players", or "NC/players" with the deal's own player count when not ranked.
    static QString rankText(const TournamentResult& result, qint32 dealPlayers);
    static bool isForfeit(const TournamentResult& result) { return result.score() == kForfeitScore; }
    // A duel compares only the replay and the earlier result, without result column.
    static int blockCount(qint64 category) { return category == kDuelCategory ? 2 : 3; }
    static bool showsResultColumn(qint64 category) { return category != kDuelCategory; }
};

} // namespace qv
