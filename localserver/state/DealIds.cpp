/*
 * Builds deal ids from a tournament id and an index, and takes them apart again.
 */
#include "DealIds.h"

namespace qv::local {

QString DealIds::of(const QString& tournamentID, qint64 index) {
    return tournamentID + QStringLiteral("-D") + QString::number(index);
}

QJsonArray DealIds::ofTournament(const QString& tournamentID, qint64 count) {
    QJsonArray ids;
    for (qint64 i = 1; i <= count; ++i)
        ids.append(of(tournamentID, i));
    return ids;
}

std::optional<DealIds::Parts> DealIds::split(const QString& dealID) {
    // The last mark counts, so a tournament id may contain "-D" itself: "A-D2-D7" gives "A-D2" and
    // 7. An empty tournament id is refused.
    const qsizetype mark = dealID.lastIndexOf(QLatin1String("-D"));
    if (mark < 1)
        return std::nullopt;
    bool ok = false;
    const qint64 index = dealID.mid(mark + 2).toLongLong(&ok);
    // Writing the number back refuses other spellings of an index, such as "T-D07".
    if (!ok || index < 1 || dealID.mid(mark + 2) != QString::number(index))
        return std::nullopt;
    return Parts{dealID.left(mark), index};
}

} // namespace qv::local
