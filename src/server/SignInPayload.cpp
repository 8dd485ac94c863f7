/*
 * Assembles the JSON object that identifies the device to the server and enciphers it. The data
 * runs from make, which starts with the caller's fields, through deviceFields, which reads the
 * bundle, the system, the time zone and the clock, to encipher, which takes the finished object.
 * No state is kept between calls, so each payload reflects the machine at that moment.
 */
#include "server/SignInPayload.h"

#include "model/Crypto.h"
#include "model/EnvInfo.h"
#include "platform/AppInfo.h"
#include "platform/Clock.h"
#include "platform/Config.h"

#include <QJsonDocument>

namespace qv {

QJsonObject SignInPayload::deviceFields(const std::optional<QString>& deviceID) {
    return deviceFields(deviceID, QTimeZone::systemTimeZone(), Clock::now());
}

QJsonObject SignInPayload::deviceFields(const std::optional<QString>& deviceID, const QTimeZone& zone,
                                        const QDateTime& now) {
    QJsonObject fields;
    const auto setText = [&fields](const char* key, const QString& value) {
        // An empty text leaves its key out, so the server sees a missing field and not "".
        if (!value.isEmpty())
            fields.insert(QLatin1String(key), value);
    };
    const QVariant version = AppInfo::value(QStringLiteral("CFBundleShortVersionString"));
    if (version.isValid())
        fields.insert(QLatin1String("clientVersion"), version.toString());
    if (deviceID)
        fields.insert(QLatin1String("deviceID"), *deviceID);
    const QString machine = EnvInfo::getDeviceName();
    // Both halves have a fallback, so the separator is present even when nothing is known:
    // "unknown;unknown".
    const QString deviceInfo = (machine.isEmpty() ? QStringLiteral("unknown") : machine) + QLatin1Char(';') +
                               EnvInfo::getSystemVersion().value_or(QStringLiteral("unknown"));
    fields.insert(QLatin1String("deviceInfo"), deviceInfo);
    fields.insert(QLatin1String("deviceType"), QStringLiteral("mac"));
    setText("lang", EnvInfo::getPreferedLanguage());
    setText("displayLang", EnvInfo::getCurrentLanguage());
    setText("country", EnvInfo::getCountryCode());
    fields.insert(QLatin1String("protocol"), QStringLiteral("https"));
    fields.insert(QLatin1String("timezone"), QString::fromUtf8(zone.id()));
    // The offset belongs to the given moment: Europe/Paris gives 3600 in January and 7200 in July.
    fields.insert(QLatin1String("timezoneSecondsFromGMT"), qint64(zone.offsetFromUtc(now)));
    return fields;
}

QJsonObject SignInPayload::make(const QJsonObject& ownFields, const std::optional<QString>& deviceID) {
    QJsonObject payload = ownFields;
    const QJsonObject device = deviceFields(deviceID);
    // insert replaces an existing key, so a device field wins over an own field of the same name.
    for (auto it = device.constBegin(); it != device.constEnd(); ++it)
        payload.insert(it.key(), it.value());
    return payload;
}

std::optional<QString> SignInPayload::encipher(const QJsonObject& payload) {
    const QString text = QString::fromUtf8(QJsonDocument(payload).toJson(QJsonDocument::Compact));
    return Crypto::cryptData(text, Config::sharedCipherKey());
}

} // namespace qv
