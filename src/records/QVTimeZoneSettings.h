#pragma once

#include <QtGlobal>

#include <memory>

namespace qv {

class QVTimeZoneSettings;
using QVTimeZoneSettingsPtr = std::shared_ptr<QVTimeZoneSettings>;

// The selection of the day-tournament screen, held by the session and shared with the screen.
class QVTimeZoneSettings {
public:
    QVTimeZoneSettings() = default;

    // Index of the selected time zone, 0 to 3.
    qint64 selectedTimezone() const { return m_selectedTimezone; }
    void setSelectedTimezone(qint64 v) { m_selectedTimezone = v; }
    // Outer index of the session's list of day tournaments.
    qint64 selectedRankingType() const { return m_selectedRankingType; }
    void setSelectedRankingType(qint64 v) { m_selectedRankingType = v; }
    // Chosen by the client rather than by the player's history.
    bool isDefault() const { return m_isDefault; }
    void setIsDefault(bool v) { m_isDefault = v; }

private:
    qint64 m_selectedTimezone = 0;
    qint64 m_selectedRankingType = 0;
    bool m_isDefault = false;
};

} // namespace qv
