#pragma once

#include <QJsonObject>
#include <QString>

#include <memory>
#include <optional>

namespace qv {

class QVEventField;
using QVEventFieldPtr = std::shared_ptr<const QVEventField>;

// One named field of a server event. Each text is taken only when the JSON holds a string there.
class QVEventField {
public:
    QVEventField(std::optional<QString> name, std::optional<QString> value, std::optional<QString> data);

    // Never fails: a missing key or one of another type gives none.
    static QVEventFieldPtr fromDictionary(const QJsonObject& dictionary);

    const std::optional<QString>& name() const { return m_name; }
    const std::optional<QString>& value() const { return m_value; }
    const std::optional<QString>& data() const { return m_data; }

    // "Field: name:<name> value:<value>,data:<data>", an absent text written "nil".
    QString description() const;

private:
    std::optional<QString> m_name;
    std::optional<QString> m_value;
    std::optional<QString> m_data;
};

} // namespace qv
