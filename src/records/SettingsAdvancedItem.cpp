/*
 * Converts one set of suit lengths and points to and from JSON, and guards access to the lengths
 * by colour index. Reading and writing share one key table, so both directions agree on names and
 * order.
 */
#include "records/SettingsAdvancedItem.h"

#include "platform/JsonReader.h"

namespace qv {

namespace {

// The position is the colour index: entry 2, "nbD", belongs to m_colors[2].
const std::array<QString, 4> kColorKeys{QStringLiteral("nbS"), QStringLiteral("nbH"), QStringLiteral("nbD"),
                                        QStringLiteral("nbC")};
const QString kPointsKey = QStringLiteral("nbPoints");

// The value is signed, so -1 is rejected here before a cast to size_t would make it huge.
bool isColor(qint32 color) {
    return color >= 0 && color < qint32(kColorKeys.size());
}

} // namespace

SettingsAdvancedItem SettingsAdvancedItem::itemWithDictionary(const QJsonObject& dictionary) {
    const JsonReader r(dictionary, JsonReader::Mode::Lenient);
    SettingsAdvancedItem item;
    for (size_t i = 0; i < kColorKeys.size(); ++i)
        item.m_colors[i] = r.int32(kColorKeys[i]).value_or(0);
    item.m_points = r.int32(kPointsKey).value_or(0);
    return item;
}

QJsonObject SettingsAdvancedItem::toDictionary() const {
    QJsonObject o;
    for (size_t i = 0; i < kColorKeys.size(); ++i)
        o.insert(kColorKeys[i], m_colors[i]);
    o.insert(kPointsKey, m_points);
    return o;
}

void SettingsAdvancedItem::setValue(qint32 value, qint32 color) {
    if (isColor(color) && value >= 0 && value <= 13)
        m_colors[size_t(color)] = value;
}

qint32 SettingsAdvancedItem::valueForColor(qint32 color) const {
    return isColor(color) ? m_colors[size_t(color)] : 0;
}

} // namespace qv
