/*
 * Formats the duels list's numbers: totals follow formatInt, opponents' counts are plain digits.
 */
#include "duels/PlayerDuelsRows.h"

#include "model/NumberFormat.h"

namespace qv {

QString PlayerDuelsRows::total(qint64 value) {
    return formatInt(value);
}

QString PlayerDuelsRows::count(quint64 value) {
    return QString::number(value);
}

} // namespace qv
