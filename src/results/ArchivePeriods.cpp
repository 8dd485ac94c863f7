/*
 * Turns a flat list of archives into titled groups, and those groups into flat rows for a list.
 * buildPeriods makes one pass in the given order, and rows then puts each header in front of its
 * archives.
 */
#include "results/ArchivePeriods.h"

#include "platform/Localization.h"

namespace qv {

QList<QVXArchivePeriod>
ArchivePeriods::buildPeriods(const QList<TournamentArchivePtr>& archives,
                             const std::function<QString(const QDateTime&)>& formatDate) {
    QList<QVXArchivePeriod> periods;
    std::optional<QString> current;
    for (const TournamentArchivePtr& archive : archives) {
        if (!archive || !archive->periodID())
            continue;
        // Only the last kept period is compared, so A, A, B, A gives three groups. The title's
        // dates come from the first archive of the run.
        if (!current || *current != *archive->periodID()) {
            current = archive->periodID();
            QVXArchivePeriod period;
            period.title = QStringLiteral("%1 %2 %3 %4")
                               .arg(L(QStringLiteral("periodFrom")), formatDate(archive->periodStartDate()),
                                    L(QStringLiteral("tothe")), formatDate(archive->periodEndDate()));
            periods.append(period);
        }
        // An archive that gets here has opened a group or matched the current one, so last() has
        // an element.
        periods.last().archives.append(archive);
    }
    return periods;
}

QList<ArchivePeriods::Row> ArchivePeriods::rows(const QList<QVXArchivePeriod>& periods) {
    QList<Row> rows;
    for (int p = 0; p < periods.size(); ++p) {
        // The null archive is what marks the row as a header in isPeriod().
        rows.append(Row{p, nullptr});
        for (const TournamentArchivePtr& archive : periods.at(p).archives)
            rows.append(Row{p, archive});
    }
    return rows;
}

} // namespace qv
