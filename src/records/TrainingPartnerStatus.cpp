/*
 * Reads a partner-training challenge from JSON and decides whether it should show a badge,
 * comparing its creator with the signed-in player.
 */
#include "records/TrainingPartnerStatus.h"

#include "model/SessionInfo.h"
#include "platform/JsonReader.h"

namespace qv {

TrainingPartnerStatusPtr TrainingPartnerStatus::statusWithDictionary(const QJsonObject& dictionary) {
    const JsonReader r(dictionary, JsonReader::Mode::Lenient);
    auto s = std::make_shared<TrainingPartnerStatus>();
    s->m_challengeID = r.int64(QStringLiteral("challengeID")).value_or(0);
    s->m_challengeStatus = r.int64(QStringLiteral("challengeStatus")).value_or(0);
    s->m_challengeCreatorID = r.int64(QStringLiteral("creatorID")).value_or(0);
    // Without settings in the answer the pointer stays null, so users of dealSettings must check
    // it.
    if (const auto settings = r.object(QStringLiteral("dealSettings")))
        s->m_dealSettings = DealSettings::settingsWithDictionary(*settings);
    return s;
}

bool TrainingPartnerStatus::deservesBadge() const {
    // Tested first, so an id of -1 gives no badge even with status 1.
    if (m_challengeID == -1)
        return false;
    if (m_challengeStatus == 1 || m_challengeStatus == 2)
        return true;
    // Past this point the status is 0; a status such as 3 ends here without a badge.
    if (m_challengeStatus != 0)
        return false;
    // An invitation counts only when it was received.
    return m_challengeCreatorID != SessionInfo::playerID();
}

} // namespace qv
