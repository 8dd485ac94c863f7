#pragma once

#include "records/SettingsAdvancedItem.h"

#include <QJsonObject>

#include <optional>

namespace qv {

// The two bounds of one seat's deal criteria. A new seat allows everything: at least 0 in every
// suit and 0 points, at most 13 and 40.
class SettingsAdvancedPlayer {
public:
    SettingsAdvancedPlayer();
    static SettingsAdvancedPlayer instance() { return {}; }
    // A bound the dictionary does not give stays absent: it reads 0 and is not written.
    static SettingsAdvancedPlayer playerWithDictionary(const QJsonObject& dictionary);
    QJsonObject toDictionary() const;

    SettingsAdvancedItem min() const { return m_min.value_or(SettingsAdvancedItem()); }
    void setMin(const SettingsAdvancedItem& v) { m_min = v; }
    bool hasMin() const { return m_min.has_value(); }
    SettingsAdvancedItem max() const { return m_max.value_or(SettingsAdvancedItem()); }
    void setMax(const SettingsAdvancedItem& v) { m_max = v; }
    bool hasMax() const { return m_max.has_value(); }

    bool operator==(const SettingsAdvancedPlayer&) const = default;

private:
    std::optional<SettingsAdvancedItem> m_min;
    std::optional<SettingsAdvancedItem> m_max;
};

} // namespace qv
