#pragma once

#include <QJsonValue>
#include <QString>

#include <optional>

namespace qv {

// Readers of single JSON values for the coded player records, where every value must have its
// field's exact JSON type: integers are numbers without fraction, flags true or false, texts strings.
class StrictJson {
public:
    static std::optional<qint64> integer(const QJsonValue& value);
    static std::optional<bool> flag(const QJsonValue& value);
    static std::optional<QString> text(const QJsonValue& value);
    // Missing or null.
    static bool absent(const QJsonValue& value) { return value.isUndefined() || value.isNull(); }
};

} // namespace qv
