/*
 * Builds the summary of a tournament series from a JSON object, with 0 for any counter that cannot
 * be read.
 */
#include "records/ChallengeSerieData.h"

#include "platform/JsonReader.h"

namespace qv {

ChallengeSerieData ChallengeSerieData::fromDictionary(const QJsonObject& dictionary) {
    const JsonReader r(dictionary);
    ChallengeSerieData data;
    data.m_nbTournamentPlayed = r.uint64("nbPlayedTournaments").value_or(0);
    data.m_nbTotalTournament = r.uint64("nbTotalTournaments").value_or(0);
    data.m_nbTotalArchives = r.int64("nbTotalArchives").value_or(0);
    // Without a readable list m_archives stays nullopt, which callers can tell apart from a list
    // that holds no rows.
    if (const auto rows = r.objectArray("archives")) {
        QList<TournamentArchivePtr> archives;
        archives.reserve(rows->size());
        for (const QJsonObject& row : *rows)
            archives.append(TournamentArchive::dataWithDictionary(row));
        data.m_archives = std::move(archives);
    }
    data.m_dirty = false;
    return data;
}

} // namespace qv
