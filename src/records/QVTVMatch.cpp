/*
 * Reads a match from JSON, keeping the member defaults where a contest or a known status is
 * lacking.
 */
#include "records/QVTVMatch.h"

#include "records/LiveReading.h"

namespace qv {

QVTVMatchPtr QVTVMatch::fromDictionary(const QJsonObject& dictionary) {
    auto match = std::make_shared<QVTVMatch>();
    match->m_id = live::text(dictionary, "id");
    match->m_startDate = live::date(dictionary, "startDate");
    match->m_endDate = live::date(dictionary, "endDate");
    // Assigned only when a record was read, so the placeholder made with the match is not replaced
    // by null.
    if (auto contest = live::record<QVTVContest>(dictionary, "contest"))
        match->m_contest = std::move(contest);
    // An unknown text such as PAUSED keeps waiting, the initial status.
    if (const auto status = live::text(dictionary, "liveStatus"))
        match->m_liveStatus = qvtvStatusFromRawValue(*status).value_or(match->m_liveStatus);
    match->m_roundName = live::text(dictionary, "roundName").value_or(QString());
    match->m_tables = live::records<QVTVTable>(dictionary, "tables");
    // Teams get no placeholder: a null from the reader is stored as it is.
    match->m_teamHome = live::record<QVTVTeam>(dictionary, "teamHome");
    match->m_teamAway = live::record<QVTVTeam>(dictionary, "teamAway");
    return match;
}

} // namespace qv
