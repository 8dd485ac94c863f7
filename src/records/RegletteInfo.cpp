/*
 * Converts bid explanations between JSON and RegletteInfo. There are two ways in: fromDictionary
 * falls back to defaults, while decode stops at the first value of the wrong type. encode writes
 * the same keys that both readers look up, so its output passes decode and gives back equal
 * values. A key added to one of the three has to be added to the others.
 */
#include "records/RegletteInfo.h"

#include "platform/JsonReader.h"

#include <array>

namespace qv {

RegletteInfo RegletteInfo::fromDictionary(const QJsonObject& dictionary) {
    const JsonReader r(dictionary);
    RegletteInfo info;
    info.m_alert = r.boolean("alert").value_or(false);
    info.m_forcing = r.text("forcing").value_or(QString());
    info.m_text = r.text("text").value_or(QString());
    info.m_clubText = r.text("clubText").value_or(QString());
    info.m_diamondText = r.text("diamondText").value_or(QString());
    info.m_heartText = r.text("heartText").value_or(QString());
    info.m_spadeText = r.text("spadeText").value_or(QString());
    info.m_numPointsText = r.text("numPointsText").value_or(QString());
    return info;
}

std::optional<RegletteInfo> RegletteInfo::decode(const QJsonObject& json, QString* error) {
    // Writes the message only if the caller passed a string. For {"alert": 1} it reads: type
    // mismatch for "alert": expected a boolean.
    const auto fail = [error](const QString& key, const char* expected) -> std::optional<RegletteInfo> {
        if (error)
            *error =
                QStringLiteral("type mismatch for \"%1\": expected %2").arg(key, QLatin1String(expected));
        return std::nullopt;
    };
    RegletteInfo info;
    const QJsonValue alert = json.value(QLatin1String("alert"));
    // A missing key reads as undefined, not as null; both leave the default, and any other
    // non-boolean, such as 1 or "true", fails.
    if (alert.isBool())
        info.m_alert = alert.toBool();
    else if (!alert.isUndefined() && !alert.isNull())
        return fail(QStringLiteral("alert"), "a boolean");

    // Pairs each key with its member so that one loop can check all seven texts. The order decides
    // which mismatch is reported first.
    const std::array<std::pair<const char*, QString RegletteInfo::*>, 7> texts = {{
        {"forcing", &RegletteInfo::m_forcing},
        {"text", &RegletteInfo::m_text},
        {"clubText", &RegletteInfo::m_clubText},
        {"diamondText", &RegletteInfo::m_diamondText},
        {"heartText", &RegletteInfo::m_heartText},
        {"spadeText", &RegletteInfo::m_spadeText},
        {"numPointsText", &RegletteInfo::m_numPointsText},
    }};
    for (const auto& [key, field] : texts) {
        const QJsonValue v = json.value(QLatin1String(key));
        if (v.isString())
            info.*field = v.toString();
        else if (!v.isUndefined() && !v.isNull())
            return fail(QLatin1String(key), "a string");
    }
    return info;
}

QJsonObject RegletteInfo::encode() const {
    return QJsonObject{
        {QStringLiteral("alert"), m_alert},
        {QStringLiteral("forcing"), m_forcing},
        {QStringLiteral("text"), m_text},
        {QStringLiteral("clubText"), m_clubText},
        {QStringLiteral("diamondText"), m_diamondText},
        {QStringLiteral("heartText"), m_heartText},
        {QStringLiteral("spadeText"), m_spadeText},
        {QStringLiteral("numPointsText"), m_numPointsText},
    };
}

} // namespace qv
