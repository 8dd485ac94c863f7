#pragma once

#include "model/TimeComponents.h"

#include <QByteArray>
#include <QDate>
#include <QString>

#include <optional>

namespace qv {

// Texts of the user's locale that only ICU knows in every language: country names and short
// durations. The locale is QLocale's default; the C locale reads as English.
class LocaleText {
public:
    LocaleText() = delete;

    // The name of a region code ("FR"), or none when the locale data has no name for it.
    static std::optional<QString> countryName(const QString& code);
    // As countryName; Macau, Hong Kong and Taiwan are followed by " - " and the name of China.
    static std::optional<QString> localizedCountryName(const std::optional<QString>& code);
    // "3d 4h 5m 6s" in the locale's narrow units; zero units left out, "0s" for an empty span.
    static std::optional<QString> abbreviatedDuration(const TimeComponents& components);

    // The locale's medium date style ("Mar 7, 1990" in English), empty for an invalid date.
    static QString mediumDate(const QDate& date);

    static QByteArray icuLocaleID();
};

} // namespace qv
