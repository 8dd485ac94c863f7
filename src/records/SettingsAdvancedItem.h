#pragma once

#include <QJsonObject>

#include <array>

namespace qv {

// One bound of a seat's deal criteria: four suit lengths and a point count. Colours are indexed
// 0 spades, 1 hearts, 2 diamonds, 3 clubs, the order of "nbS", "nbH", "nbD", "nbC".
class SettingsAdvancedItem {
public:
    SettingsAdvancedItem() = default;
    // Each value read as a 32-bit integer (numeric texts too), without a range check.
    static SettingsAdvancedItem itemWithDictionary(const QJsonObject& dictionary);
    QJsonObject toDictionary() const;

    // Only lengths 0 to 13 are stored; anything else, or an unknown colour, is ignored.
    void setValue(qint32 value, qint32 color);
    // 0 for an unknown colour.
    qint32 valueForColor(qint32 color) const;
    qint32 points() const { return m_points; }
    void setPoints(qint32 points) { m_points = points; }

    bool operator==(const SettingsAdvancedItem&) const = default;

private:
    std::array<qint32, 4> m_colors{};
    qint32 m_points = 0;
};

} // namespace qv
