/*
 * Reads a championship period, derives year, month, weekday and kind from its ID, and names
 * periods in the default locale. Weekdays are kept Sunday first, so decoding shifts Qt's
 * Monday-first number and naming shifts it back; the two must change together.
 */
#include "records/TeamPeriod.h"

#include "records/JsonRead.h"
#include "records/TeamReading.h"

#include <QDate>
#include <QLocale>

namespace qv {

TeamPeriodPtr TeamPeriod::fromDictionary(const QJsonObject& dictionary) {
    auto r = std::make_shared<TeamPeriod>();
    r->m_periodID = json::string(dictionary.value(QLatin1String("periodID")));
    if (r->m_periodID) {
        const Decoded d = decodePeriodID(*r->m_periodID);
        r->m_year = d.year;
        r->m_month = d.month;
        r->m_weekday = d.weekday;
        r->m_periodIsDay = d.isDay;
    }
    r->m_startDate = TeamReading::date(dictionary.value(QLatin1String("dateStart")), false);
    r->m_endDate = TeamReading::date(dictionary.value(QLatin1String("dateEnd")), false);
    r->m_nbPlayedTours = json::integer(dictionary.value(QLatin1String("nbPlayedTours"))).value_or(0);
    r->m_currentTourID = json::integer(dictionary.value(QLatin1String("currentTourID")));
    // An absent ID compares unequal to -1 and simply stays absent.
    if (r->m_currentTourID == -1)
        r->m_currentTourID.reset();
    return r;
}

TeamPeriod::Decoded TeamPeriod::decodePeriodID(const QString& periodID) {
    Decoded d;
    // Decided by length before the date is checked, so an unreadable ID of 8 characters still
    // counts as a day.
    d.isDay = periodID.size() > 7;
    const QDate date = d.isDay ? QDate::fromString(periodID.left(8), QStringLiteral("yyyyMMdd"))
                               : QDate::fromString(periodID, QStringLiteral("yyyyMM"));
    if (!date.isValid())
        return d;
    // A month ID parses to its first day, whose weekday is stored. Below, Sunday gives 7 % 7 + 1 =
    // 1 and Friday 5 % 7 + 1 = 6.
    d.year = date.year();
    d.month = date.month();
    // QDate counts Monday as 1 and Sunday as 7.
    d.weekday = date.dayOfWeek() % 7 + 1;
    return d;
}

QString TeamPeriod::periodName(qint64, qint64 month, qint64 weekday, bool isDay) {
    const QLocale locale;
    if (isDay) {
        // Keeps the conversion below in range: 1 becomes 7, and 6 becomes 5.
        if (weekday <= 0 || weekday > 7)
            return {};
        // From Sunday first to QLocale's Monday = 1.
        return locale.dayName(weekday == 1 ? 7 : int(weekday - 1), QLocale::LongFormat);
    }
    if (month <= 0 || month > 12)
        return {};
    return locale.monthName(int(month), QLocale::LongFormat);
}

} // namespace qv
