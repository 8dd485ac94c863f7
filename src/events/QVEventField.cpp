/*
 * Reads one JSON object into a read-only event field and writes that field as a line for the log.
 * The three texts pass through the same string-only lookup, so an absent text stays distinct from
 * an empty one until the line is built.
 */
#include "events/QVEventField.h"

namespace qv {

namespace {
// A missing key gives an undefined value, which is no more a string than a null or a number.
std::optional<QString> stringAt(const QJsonObject& dictionary, const QString& key) {
    const QJsonValue v = dictionary.value(key);
    return v.isString() ? std::optional<QString>(v.toString()) : std::nullopt;
}

// A text that really is "nil" prints like an absent one.
QString orNil(const std::optional<QString>& text) {
    return text ? *text : QStringLiteral("nil");
}
} // namespace

QVEventField::QVEventField(std::optional<QString> name, std::optional<QString> value,
                           std::optional<QString> data)
    : m_name(std::move(name))
    , m_value(std::move(value))
    , m_data(std::move(data)) {}

QVEventFieldPtr QVEventField::fromDictionary(const QJsonObject& dictionary) {
    return std::make_shared<const QVEventField>(stringAt(dictionary, QStringLiteral("name")),
                                                stringAt(dictionary, QStringLiteral("value")),
                                                stringAt(dictionary, QStringLiteral("data")));
}

QString QVEventField::description() const {
    return QStringLiteral("Field: name:") + orNil(m_name) + QStringLiteral(" value:") + orNil(m_value) +
           QStringLiteral(",data:") + orNil(m_data);
}

} // namespace qv
