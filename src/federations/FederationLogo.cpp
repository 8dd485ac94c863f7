/*
 * Chooses the picture of a federation by trying three sources in turn, where the first match wins.
 * The order matters: a federation reaches the logo table only when it has no country code, or an
 * empty one.
 */
#include "federations/FederationLogo.h"

#include <QHash>

namespace qv {

namespace {

// Built on the first call and shared afterwards. PABF and APBF lead to the same logo.
const QHash<QString, QString>& logosByShortName() {
    static const QHash<QString, QString> logos{
        {QStringLiteral("EBL"), QStringLiteral("logo-ebl-small")},
        {QStringLiteral("ACBL"), QStringLiteral("logo-acbl-small")},
        {QStringLiteral("CSB"), QStringLiteral("logo-csb-small")},
        {QStringLiteral("BFAME"), QStringLiteral("logo-bfame-small")},
        {QStringLiteral("PABF"), QStringLiteral("logo-apbf-small")},
        {QStringLiteral("APBF"), QStringLiteral("logo-apbf-small")},
        {QStringLiteral("SPBF"), QStringLiteral("logo-spbf-small")},
        {QStringLiteral("ABF"), QStringLiteral("logo-abf-small")},
    };
    return logos;
}

} // namespace

std::optional<FederationLogo::Image> FederationLogo::logoImage(const Federation& federation) {
    const QString shortName = federation.shortName().value_or(QString());
    // Tested before the country code, or an ACB record that carries one would show a flag.
    if (shortName == QLatin1String("ACB"))
        return Image{Kind::logo, QStringLiteral("logo-acb-small")};
    if (federation.countryCode() && !federation.countryCode()->isEmpty())
        return Image{Kind::flag, *federation.countryCode()};
    if (const auto it = logosByShortName().constFind(shortName); it != logosByShortName().cend())
        return Image{Kind::logo, *it};
    return std::nullopt;
}

} // namespace qv
