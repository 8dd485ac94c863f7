/*
 * Derives a profile's number, name parts and JSON form from the text it was built with. Nothing is
 * cached, so each call parses again.
 */
#include "model/ConventionProfile.h"

#include "model/Convention.h"
#include "platform/QVLog.h"

#include <QStringList>

namespace qv {

namespace {
const QString kNameSeparator = QStringLiteral(" - ");
}

ConventionProfile::ConventionProfile(QString id, QString name, QString smallName,
                                     std::optional<QString> value, std::optional<QString> shortDescription,
                                     std::optional<QString> desc)
    : m_id(std::move(id))
    , m_name(std::move(name))
    , m_smallName(std::move(smallName))
    , m_value(std::move(value))
    , m_shortDescription(std::move(shortDescription))
    , m_desc(std::move(desc)) {}

// A malformed id is logged on every call and gives -1, so callers must not take -1 for a real
// profile number.
qint64 ConventionProfile::ID() const {
    if (const auto v = parseCatalogueId(m_id))
        return *v;
    QVLog::error(QStringLiteral("Convention Profile id is not Int ") + m_name);
    return -1;
}

QString ConventionProfile::primaryName() const {
    // split() returns at least one piece even for an empty name, so first() always has an element.
    return m_name.split(kNameSeparator).first();
}

QString ConventionProfile::secondaryName() const {
    const QStringList pieces = m_name.split(kNameSeparator);
    // "A - B" gives "B"; without a separator the whole name is returned, the same as
    // primaryName().
    return pieces.size() >= 2 ? pieces.at(1) : m_name;
}

QJsonObject ConventionProfile::toJson() const {
    QJsonObject o{{QStringLiteral("id"), m_id},
                  {QStringLiteral("name"), m_name},
                  {QStringLiteral("small_name"), m_smallName}};
    // Absent optionals leave their key out instead of writing null; a present but empty string is
    // still written.
    if (m_value)
        o.insert(QStringLiteral("value"), *m_value);
    if (m_shortDescription)
        o.insert(QStringLiteral("shortDescription"), *m_shortDescription);
    if (m_desc)
        o.insert(QStringLiteral("description"), *m_desc);
    return o;
}

} // namespace qv
