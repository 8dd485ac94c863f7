#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QString>
#include <QTimeZone>

#include <optional>

namespace qv {

// The payload of the presence calls that identify the device: the call's own fields and the
// device fields, enciphered with the shared key. It holds passwords: never print it.
class SignInPayload {
public:
    // The device fields of this machine now. A source that gives nothing leaves its field out.
    static QJsonObject deviceFields(const std::optional<QString>& deviceID);
    // The same at a given moment in a given zone (the offset includes daylight saving time).
    static QJsonObject deviceFields(const std::optional<QString>& deviceID, const QTimeZone& zone,
                                    const QDateTime& now);
    // The own fields followed by the device fields.
    static QJsonObject make(const QJsonObject& ownFields, const std::optional<QString>& deviceID);
    // The compact JSON text enciphered as lower-case hex; nothing when the cipher fails.
    static std::optional<QString> encipher(const QJsonObject& payload);
};

} // namespace qv
