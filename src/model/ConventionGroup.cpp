/*
 * Serialises a titled group of conventions as a JSON object, delegating each element of its array
 * to the convention's own toJson().
 */
#include "model/ConventionGroup.h"

#include <QJsonArray>

namespace qv {

// List order is kept in the array, and an empty group still writes an empty "conventions" array.
// Each pointer is dereferenced unchecked, so the list must not hold null.
QJsonObject ConventionGroup::toJson() const {
    QJsonArray conventions;
    for (const ConventionPtr& c : m_conventions)
        conventions.append(c->toJson());
    return QJsonObject{{QStringLiteral("title"), m_title}, {QStringLiteral("conventions"), conventions}};
}

} // namespace qv
