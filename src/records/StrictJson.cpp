/*
 * Returns a JSON value only when it already has the wanted type, without converting between types.
 */
#include "records/StrictJson.h"

#include <cmath>
#include <limits>

namespace qv {

std::optional<qint64> StrictJson::integer(const QJsonValue& value) {
    if (!value.isDouble())
        return std::nullopt;
    // Whole numbers parsed from the text are held exactly, beyond 2^53 too.
    constexpr qint64 sentinel = std::numeric_limits<qint64>::min();
    // toInteger hands back the sentinel for a fraction, so 2.5 ends as nullopt while 3.0 gives 3.
    if (const qint64 exact = value.toInteger(sentinel); exact != sentinel)
        return exact;
    return std::nullopt;
}

std::optional<bool> StrictJson::flag(const QJsonValue& value) {
    if (!value.isBool())
        return std::nullopt;
    return value.toBool();
}

std::optional<QString> StrictJson::text(const QJsonValue& value) {
    if (!value.isString())
        return std::nullopt;
    return value.toString();
}

} // namespace qv
