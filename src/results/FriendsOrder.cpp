/*
 * Orders friends' rows by series, then rank, then name. sort() is the entry point: it drops null
 * rows first, because lessThan() dereferences both of its arguments. The keys use -1 for a missing
 * value.
 */
#include "results/FriendsOrder.h"

#include "model/BridgeHelper.h"

#include <algorithm>

namespace qv {

qint64 FriendsOrder::serieIndex(const PlayerSerieStatus& row) {
    const SeriesStatusPtr& status = row.serieStatus();
    if (!status || !status->serie())
        return -1;
    const QString& serie = *status->serie();
    return BridgeHelper::indexOfSerie(serie == QLatin1String("NC") ? QStringLiteral("SNC") : serie);
}

qint64 FriendsOrder::rank(const PlayerSerieStatus& row) {
    return row.serieStatus() ? row.serieStatus()->rank() : -1;
}

bool FriendsOrder::lessThan(const PlayerSerieStatusPtr& a, const PlayerSerieStatusPtr& b) {
    const qint64 ia = serieIndex(*a);
    const qint64 ib = serieIndex(*b);
    // The larger index goes first, which also puts rows without a series, at -1, last.
    if (ia != ib)
        return ia > ib;
    const qint64 ra = rank(*a);
    const qint64 rb = rank(*b);
    if (ra == -1 && rb == -1) {
        const QString pa = a->player() ? a->player()->pseudo().value_or(QString()) : QString();
        const QString pb = b->player() ? b->player()->pseudo().value_or(QString()) : QString();
        return QString::compare(pa, pb, Qt::CaseInsensitive) < 0;
    }
    // Exactly one of the two is unranked here, and the ranked one goes first.
    if (ra == -1 || rb == -1)
        return rb == -1;
    return ra < rb;
}

void FriendsOrder::sort(QList<PlayerSerieStatusPtr>& rows) {
    rows.erase(std::remove(rows.begin(), rows.end(), nullptr), rows.end());
    // Rows that compare equal, such as two sharing a rank, keep their incoming order.
    std::stable_sort(rows.begin(), rows.end(), &FriendsOrder::lessThan);
}

} // namespace qv
