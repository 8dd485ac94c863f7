#pragma once

#include "records/DealSettings.h"

#include <QJsonObject>

#include <memory>

namespace qv {

class TrainingPartnerStatus;
using TrainingPartnerStatusPtr = std::shared_ptr<TrainingPartnerStatus>;

// The partner-training challenge between the signed-in player and another player.
class TrainingPartnerStatus {
public:
    TrainingPartnerStatus() = default;

    static TrainingPartnerStatusPtr statusWithDictionary(const QJsonObject& dictionary);
    static TrainingPartnerStatusPtr fromDictionary(const QJsonObject& dictionary) {
        return statusWithDictionary(dictionary);
    }

    // -1: no challenge.
    qint64 challengeID() const { return m_challengeID; }
    void setChallengeID(qint64 v) { m_challengeID = v; }
    // 0 an invitation awaits an answer; 1 or 2 a deal is under way.
    qint64 challengeStatus() const { return m_challengeStatus; }
    void setChallengeStatus(qint64 v) { m_challengeStatus = v; }
    qint64 challengeCreatorID() const { return m_challengeCreatorID; }
    void setChallengeCreatorID(qint64 v) { m_challengeCreatorID = v; }
    const DealSettingsPtr& dealSettings() const { return m_dealSettings; }
    void setDealSettings(DealSettingsPtr v) { m_dealSettings = std::move(v); }

    // A badge is due for a challenge under way, or for an invitation the signed-in player received.
    bool deservesBadge() const;

private:
    qint64 m_challengeID = 0;
    qint64 m_challengeStatus = 0;
    qint64 m_challengeCreatorID = 0;
    DealSettingsPtr m_dealSettings;
};

} // namespace qv
