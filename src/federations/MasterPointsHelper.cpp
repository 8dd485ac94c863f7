/*
 * Derives the texts, image names, help anchors and point formats of a federation category from the
 * code that BridgeHelper gives it. An empty code marks a category as not federal, and the text and
 * name methods test this before building a key. A few categories bypass the built key with fixed
 * ones. The country table at the end leads from a country to its category.
 */
#include "federations/MasterPointsHelper.h"

#include "model/BridgeHelper.h"
#include "platform/Localization.h"

#include <QLocale>

#include <cmath>

namespace qv {

namespace {

const QString kError = QStringLiteral("ERROR");

// Keys, logos and anchors use the code in lower case, while titleForCategory uses it as it stands.
QString lowerCode(qint64 categoryID) {
    return BridgeHelper::federationString(categoryID).toLower();
}

bool usesDecimals(qint64 categoryID) {
    return categoryID == 19 || categoryID == 25 || categoryID == 27 || categoryID == 28;
}

// Digits beyond the second decimal are cut, not rounded; the decimal text is the shortest one that
// reads back as the same double, so 1.23 is not taken for 1.2299999.
QString decimalsText(double points) {
    // Infinity and NaN have no digits to cut.
    if (!std::isfinite(points))
        return QString::asprintf("%.2f", points);
    // The digits are taken without the sign, which returns at the end. For 1234.567 the parts are
    // "1234" and "56", shown as 1,234.56 in a US English locale.
    const QString plain = QString::number(std::fabs(points), 'f', QLocale::FloatingPointShortest);
    const qsizetype dot = plain.indexOf(QLatin1Char('.'));
    const QString integer = dot < 0 ? plain : plain.left(dot);
    QString fraction = dot < 0 ? QString() : plain.mid(dot + 1, 2);
    // 1.203 is cut to "20" and shows one decimal; 3.001 is cut to "00" and shows none, nor a
    // decimal point.
    while (fraction.endsWith(QLatin1Char('0')))
        fraction.chop(1);
    bool ok = false;
    const qulonglong whole = integer.toULongLong(&ok);
    // A whole part beyond the unsigned 64-bit range cannot be grouped this way, so it is printed
    // plainly.
    if (!ok)
        return QString::asprintf("%.2f", points);
    QLocale locale;
    // The default locale may omit group separators; the flag is cleared on this copy only.
    locale.setNumberOptions(locale.numberOptions() & ~QLocale::OmitGroupSeparator);
    QString text = locale.toString(whole);
    if (!fraction.isEmpty()) {
        text += locale.decimalPoint();
        // Digit by digit, so that the locale's own digits are used and the zero in 1.05 is kept.
        for (const QChar c : fraction)
            text += locale.toString(c.unicode() - u'0');
    }
    // -0.004 is cut to zero and must not read as "-0".
    if (points < 0 && (whole != 0 || !fraction.isEmpty()))
        text.prepend(locale.negativeSign());
    return text;
}

} // namespace

QString MasterPointsHelper::titleForCategory(qint64 categoryID) {
    if (!categoryIsFederalTournament(categoryID))
        return kError;
    return L(QStringLiteral("title_") + BridgeHelper::federationString(categoryID));
}

QString MasterPointsHelper::wonPointsTxtForCategory(qint64 categoryID) {
    if (!categoryIsFederalTournament(categoryID))
        return kError;
    // Category 11 has a key of its own, here and in pointsTxtForCategory.
    if (categoryID == 11)
        return L(QStringLiteral("wonMasterPoints"));
    return L(QStringLiteral("won_") + lowerCode(categoryID) + QStringLiteral("_points"));
}

QString MasterPointsHelper::pointsTxtForCategory(qint64 categoryID) {
    if (!categoryIsFederalTournament(categoryID))
        return kError;
    if (categoryID == 11)
        return L(QStringLiteral("masterPoints"));
    // 24 awards the service's own points, as 20 does.
    if (categoryID == 20 || categoryID == 24)
        return L(QStringLiteral("QuavindelPoints"));
    return L(QStringLiteral("points_") + lowerCode(categoryID));
}

QString MasterPointsHelper::imageNameForLogo(qint64 categoryID) {
    if (!categoryIsFederalTournament(categoryID))
        return QString();
    return QStringLiteral("logo-") + lowerCode(categoryID);
}

QString MasterPointsHelper::imageNameForSmallLogo(qint64 categoryID) {
    // Without this test the suffix would be added to an empty name, giving "-small".
    if (!categoryIsFederalTournament(categoryID))
        return QString();
    return imageNameForLogo(categoryID) + QStringLiteral("-small");
}

QString MasterPointsHelper::helpAnchor(qint64 categoryID) {
    if (!categoryIsFederalTournament(categoryID))
        return QString();
    // These two anchors are fixed, not built from the code.
    if (categoryID == 27)
        return QStringLiteral("part_pzbs");
    if (categoryID == 31)
        return QStringLiteral("federation_tournaments");
    return QStringLiteral("part_") + lowerCode(categoryID);
}

QString MasterPointsHelper::stringForMasterPoints(qint64 categoryID, double masterPoints) {
    if (usesDecimals(categoryID))
        return decimalsText(masterPoints);
    // This rounds where decimalsText cuts: 2.7 gives "3".
    return QString::asprintf("%.f", masterPoints);
}

bool MasterPointsHelper::categoryIsFederalTournament(qint64 categoryID) {
    return !BridgeHelper::federationString(categoryID).isEmpty();
}

// Several countries may share a category, as US, CA, MX and BR share 28, so a category does not
// lead back to one country.
const QList<std::pair<QString, qint64>>& MasterPointsHelper::countryCategories() {
    static const QList<std::pair<QString, qint64>> order = {
        {QStringLiteral("FR"), 11}, {QStringLiteral("CH"), 13}, {QStringLiteral("NO"), 14},
        {QStringLiteral("GB"), 18}, {QStringLiteral("TR"), 19}, {QStringLiteral("PT"), 23},
        {QStringLiteral("BE"), 24}, {QStringLiteral("CZ"), 26}, {QStringLiteral("PL"), 27},
        {QStringLiteral("SE"), 30}, {QStringLiteral("SW"), 30}, {QStringLiteral("DK"), 31},
        {QStringLiteral("US"), 28}, {QStringLiteral("CA"), 28}, {QStringLiteral("MX"), 28},
        {QStringLiteral("BR"), 28},
    };
    return order;
}

// The comparison is case-sensitive: "FR" gives 11, "fr" gives 0.
qint64 MasterPointsHelper::categoryForCountryCode(const QString& countryCode) {
    for (const auto& [code, category] : countryCategories()) {
        if (code == countryCode)
            return category;
    }
    return 0;
}

} // namespace qv
