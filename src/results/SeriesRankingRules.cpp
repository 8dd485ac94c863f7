/*
 * Writes the ranking's period in day and month order by country, and fits the table's width to the
 * view.
 */
#include "results/SeriesRankingRules.h"

#include "platform/Localization.h"

#include <QLocale>

namespace qv {

QString SeriesRankingRules::periodDate(const QDateTime& date, const QString& countryCode,
                                       const QTimeZone& zone) {
    // Only the exact code "FR" puts the day first; an empty or lower-case code gets the month
    // first.
    const QString format =
        countryCode == QLatin1String("FR") ? QStringLiteral("dd/MM") : QStringLiteral("MM/dd");
    // The zone is applied before formatting, since it can move the moment to another day.
    return QLocale().toString(date.toTimeZone(zone), format);
}

QString SeriesRankingRules::periodLine(const QDateTime& start, const QDateTime& end,
                                       const QString& countryCode, const QTimeZone& zone) {
    return QStringLiteral("%1 %2 %3 %4")
        .arg(L(QStringLiteral("periodFrom")), periodDate(start, countryCode, zone),
             L(QStringLiteral("tothe")), periodDate(end, countryCode, zone));
}

int SeriesRankingRules::tableWidth(int viewWidth) {
    // A view of 810 still gives 800; one of 809 gives 799.
    if (kMaxTableViewWidth + 2 * kMarginTableView > viewWidth)
        return viewWidth - 2 * kMarginTableView;
    return kMaxTableViewWidth;
}

} // namespace qv
