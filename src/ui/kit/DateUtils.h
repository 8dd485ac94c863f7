#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

namespace qv {

// Dates read against the game server's clock.
class DateUtils {
public:
    DateUtils() = delete;

    // What is left until the date on the server's clock, in the locale's short units ("3d 4h");
    // none without a server context.
    static std::optional<QString> timeLeftText(const QDateTime& date);
    // The calendar day of day with the time of day of time, in the user's time zone.
    static QDateTime dateCombiningDayAndTime(const QDateTime& day, const QDateTime& time);
    // The month of the server's date (now without one), and the one before, capitalised.
    static std::optional<QString> currentMonthName();
    static std::optional<QString> previousMonthName();
    // The locale's name of a month 1–12, capitalised; none outside.
    static std::optional<QString> monthName(int month);
};

} // namespace qv
