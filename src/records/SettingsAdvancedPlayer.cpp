/*
 * Builds a seat's two bounds, wide open by default or read from JSON, and writes back only those
 * present.
 */
#include "records/SettingsAdvancedPlayer.h"

#include "platform/JsonReader.h"

namespace qv {

namespace {

const QString kMinKey = QStringLiteral("mins");
const QString kMaxKey = QStringLiteral("maxs");

} // namespace

SettingsAdvancedPlayer::SettingsAdvancedPlayer() {
    SettingsAdvancedItem max;
    // 13 is the highest length setValue accepts; a larger number would be ignored and leave the
    // bound at 0.
    for (qint32 color = 0; color < 4; ++color)
        max.setValue(13, color);
    max.setPoints(40);
    m_min = SettingsAdvancedItem();
    m_max = max;
}

SettingsAdvancedPlayer SettingsAdvancedPlayer::playerWithDictionary(const QJsonObject& dictionary) {
    const JsonReader r(dictionary);
    SettingsAdvancedPlayer seat;
    // The constructor filled both bounds; without this reset, an absent key would read as the open
    // default.
    seat.m_min.reset();
    seat.m_max.reset();
    if (const auto o = r.object(kMinKey))
        seat.m_min = SettingsAdvancedItem::itemWithDictionary(*o);
    if (const auto o = r.object(kMaxKey))
        seat.m_max = SettingsAdvancedItem::itemWithDictionary(*o);
    return seat;
}

QJsonObject SettingsAdvancedPlayer::toDictionary() const {
    QJsonObject o;
    if (m_min)
        o.insert(kMinKey, m_min->toDictionary());
    if (m_max)
        o.insert(kMaxKey, m_max->toDictionary());
    return o;
}

} // namespace qv
