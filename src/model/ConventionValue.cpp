/*
 * Serialises a convention value to JSON, leaving out absent fields instead of writing null.
 */
#include "model/ConventionValue.h"

namespace qv {

QJsonObject ConventionValue::toJson() const {
    QJsonObject o;
    if (m_name)
        o.insert(QStringLiteral("name"), *m_name);
    if (m_desc)
        o.insert(QStringLiteral("desc"), *m_desc);
    return o;
}

} // namespace qv
