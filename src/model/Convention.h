#pragma once

#include "model/ConventionValue.h"

#include <QJsonObject>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

namespace qv {

class Convention {
public:
    Convention(QString id, QString name, std::optional<QString> type, std::optional<QString> desc,
               QList<ConventionValue> values);

    const QString& id() const { return m_id; }
    const QString& name() const { return m_name; }
    const std::optional<QString>& type() const { return m_type; }
    const std::optional<QString>& desc() const { return m_desc; }
    const QList<ConventionValue>& values() const { return m_values; }

    // Parsed from the text on every call; -1 (and an error line) when the text is no integer.
    qint64 ID() const;
    std::optional<ConventionValue> getValueWithIndex(qint64 index) const;
    QString description() const;

    QJsonObject toJson() const;

private:
    QString m_id;
    QString m_name;
    std::optional<QString> m_type;
    std::optional<QString> m_desc;
    QList<ConventionValue> m_values;
};

using ConventionPtr = std::shared_ptr<Convention>;

// Decimal integer with an optional sign and nothing else; none otherwise (also on overflow).
std::optional<qint64> parseCatalogueId(const QString& text);

} // namespace qv
