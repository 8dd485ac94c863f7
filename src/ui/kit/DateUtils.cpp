/*
 * Turns dates into display text, with the server's clock as the present where one is known. Both
 * relative month names start from the same reference month, read in the user's time zone, and go
 * through monthName for the range check and the capital.
 */
#include "ui/kit/DateUtils.h"

#include "model/LocaleText.h"
#include "model/TimeComponents.h"
#include "platform/Clock.h"
#include "ui/kit/TextUtils.h"

#include <QLocale>

namespace qv {

namespace {

int referenceMonth() {
    const QDateTime reference = Clock::serverDate().value_or(Clock::now());
    return reference.toLocalTime().date().month();
}

} // namespace

std::optional<QString> DateUtils::timeLeftText(const QDateTime& date) {
    if (!Clock::hasServerContext())
        return std::nullopt;
    const QDateTime now = Clock::serverNow();
    return LocaleText::abbreviatedDuration(TimeComponents::between(now, date, true));
}

QDateTime DateUtils::dateCombiningDayAndTime(const QDateTime& day, const QDateTime& time) {
    // Both parts are read in local time before they are joined; taken from UTC values, the day
    // could be off by one near midnight.
    const QDateTime combined(day.toLocalTime().date(), time.toLocalTime().time());
    return combined.toUTC();
}

std::optional<QString> DateUtils::monthName(int month) {
    if (month < 1 || month > 12)
        return std::nullopt;
    return TextUtils::capitalizingFirstLetter(QLocale().monthName(month, QLocale::LongFormat));
}

std::optional<QString> DateUtils::currentMonthName() {
    return monthName(referenceMonth());
}

std::optional<QString> DateUtils::previousMonthName() {
    const int month = referenceMonth();
    // January wraps round: month 1 gives 12, month 3 gives 2. A plain subtraction would hand
    // monthName a 0 and get none.
    return monthName(month == 1 ? 12 : month - 1);
}

} // namespace qv
