/*
 * Splits the span between two instants into whole months, if asked for, and then divides the
 * remaining seconds into days, hours, minutes and seconds.
 */
#include "model/TimeComponents.h"

namespace qv {

TimeComponents TimeComponents::between(const QDateTime& from, const QDateTime& to, bool withMonths) {
    TimeComponents c;
    if (!from.isValid() || !to.isValid() || to <= from)
        return c;
    QDateTime start = from.toLocalTime();
    const QDateTime end = to.toLocalTime();
    if (withMonths) {
        // From 31 January to 1 March the guess is 2; 31 March lies past the end, so it drops to 1
        // and the rest runs from the end of February.
        qint64 months =
            qint64(end.date().year() - start.date().year()) * 12 + end.date().month() - start.date().month();
        // Adding months clamps to the month's last day, so the guess can overshoot by one.
        while (months > 0 && start.addMonths(int(months)) > end)
            --months;
        c.months = qMax<qint64>(0, months);
        start = start.addMonths(int(c.months));
    }
    qint64 rest = start.secsTo(end);
    c.days = rest / 86400;
    rest %= 86400;
    c.hours = rest / 3600;
    rest %= 3600;
    c.minutes = rest / 60;
    c.seconds = rest % 60;
    return c;
}

} // namespace qv
