/*
 * Describes one catalogue profile as a value without setters, handed around through shared
 * pointers. Only the optional fields may be absent, and readers must check them.
 */
#pragma once

#include <QJsonObject>
#include <QString>

#include <memory>
#include <optional>

namespace qv {

// A ready-made set of convention values; its number is what the server receives.
class ConventionProfile {
public:
    ConventionProfile(QString id, QString name, QString smallName, std::optional<QString> value,
                      std::optional<QString> shortDescription, std::optional<QString> desc);

    const QString& id() const { return m_id; }
    const QString& name() const { return m_name; }
    const QString& smallName() const { return m_smallName; }
    // The digit string, one character per convention; ConventionManager falls back to another
    // profile when it is absent.
    const std::optional<QString>& value() const { return m_value; }
    const std::optional<QString>& shortDescription() const { return m_shortDescription; }
    const std::optional<QString>& desc() const { return m_desc; }

    // Gives -1 and logs an error when the id text is no integer.
    qint64 ID() const;
    // The name may read "primary - secondary".
    QString primaryName() const;
    QString secondaryName() const;

    QJsonObject toJson() const;

private:
    // Kept as text so that toJson() writes back exactly what was given, even if ID() cannot parse
    // it.
    QString m_id;
    QString m_name;
    QString m_smallName;
    std::optional<QString> m_value;
    std::optional<QString> m_shortDescription;
    std::optional<QString> m_desc;
};

using ConventionProfilePtr = std::shared_ptr<ConventionProfile>;

} // namespace qv
