/*
 * Writes a rank over a player count; a rank of -1 becomes "NC" over the deal's players, not the
 * result's total.
 */
#include "results/ReplayResultRules.h"

#include "model/NumberFormat.h"

namespace qv {

QString ReplayResultRules::rankText(const TournamentResult& result, qint32 dealPlayers) {
    if (result.rank() == -1)
        return QStringLiteral("NC/%1").arg(formatInt(qint64(dealPlayers)));
    return QStringLiteral("%1/%2").arg(formatInt(result.rank()), formatInt(qint64(result.nbTotalPlayer())));
}

} // namespace qv
