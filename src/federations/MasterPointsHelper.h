#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>

#include <utility>

namespace qv {

// Texts, pictures and point formats of the federation tournament categories. Any category that is
// not a federation's gives "ERROR" texts and empty names.
class MasterPointsHelper {
public:
    MasterPointsHelper() = delete;

    static QString titleForCategory(qint64 categoryID);
    static QString wonPointsTxtForCategory(qint64 categoryID);
    static QString pointsTxtForCategory(qint64 categoryID);
    static QString imageNameForLogo(qint64 categoryID);
    static QString imageNameForSmallLogo(qint64 categoryID);
    static QString helpAnchor(qint64 categoryID);
    // Categories 19, 25, 27 and 28: grouped, at most two decimals cut toward zero, in the current
    // locale; every other: a whole number, ungrouped.
    static QString stringForMasterPoints(qint64 categoryID, double masterPoints);
    static bool categoryIsFederalTournament(qint64 categoryID);

    // The federation of a country (ISO code of the locale), in the order the codes are tested.
    // Sweden is known both as "SE", which locales give, and as the "SW" the service has long used.
    static const QList<std::pair<QString, qint64>>& countryCategories();
    // The category of a country's own federation, or 0.
    static qint64 categoryForCountryCode(const QString& countryCode);
};

} // namespace qv
