/*
 * Creates a contest either as a placeholder or from a dictionary, which replaces each placeholder
 * value.
 */
#include "records/QVTVContest.h"

#include "records/LiveReading.h"

namespace qv {

QVTVContest::QVTVContest()
    : m_id(QStringLiteral("id"))
    , m_name(QStringLiteral("name"))
    , m_type(QVTVLiveEventType::pairs)
    , m_category(QStringLiteral("category")) {}

QVTVContestPtr QVTVContest::fromDictionary(const QJsonObject& dictionary) {
    auto contest = std::make_shared<QVTVContest>();
    contest->m_id = live::text(dictionary, "id");
    contest->m_name = live::text(dictionary, "name");
    // Replaces the constructor's pairs, so a missing or unknown type gives teams.
    contest->m_type = QVTVLiveEventType::teams;
    if (const auto type = live::text(dictionary, "type"))
        contest->m_type = qvtvLiveEventTypeFromRawValue(*type).value_or(contest->m_type);
    // A missing category clears the placeholder text.
    contest->m_category = live::text(dictionary, "category");
    // A missing flag means no ranking.
    contest->m_rankingAvailable = live::boolean(dictionary, "rankingAvailable").value_or(false);
    return contest;
}

} // namespace qv
