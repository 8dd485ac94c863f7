/*
 * Holds the choices of the federation screen as functions that keep no state. One group picks the
 * child screen, another composes the two-line texts on top of shortAndName, and the rest filter
 * the federations, judge a page of clubs and check a club form. Absent texts are turned into empty
 * ones or skipped, so callers need not test for them.
 */
#include "federations/FederationRules.h"

#include <QSet>

namespace qv {

FederationRules::Child FederationRules::childFor(bool hasFederation, bool hasClub, bool inFederationEdit,
                                                 bool inClubEdit) {
    // The federation comes before the club: while the federation is edited its selector shows,
    // even if the club is being edited too.
    if (hasFederation && hasClub && !inClubEdit && !inFederationEdit)
        return Child::status;
    if (hasFederation && !inFederationEdit)
        return Child::clubSelector;
    return Child::federationSelector;
}

QString FederationRules::shortAndName(const Federation& federation) {
    QString text = federation.shortName().value_or(QString());
    // A federation without a name keeps its short name alone, with no dangling dash.
    if (federation.name()) {
        if (!text.isEmpty())
            text += QStringLiteral(" - ");
        text += *federation.name();
    }
    return text;
}

FederationRules::Lines FederationRules::selectorRowLines(const Federation& federation) {
    // An absent short name also differs from "ACB", so such a federation still gets its country on
    // the first line.
    if (federation.localizedCountryName() && federation.shortName() != QStringLiteral("ACB"))
        return {*federation.localizedCountryName(), shortAndName(federation)};
    return {federation.shortName().value_or(QString()), federation.name().value_or(QString())};
}

FederationRules::Lines FederationRules::federationLines(const Federation& federation,
                                                        const std::optional<QString>& countryName) {
    if (federation.countryCode() && countryName)
        return {*countryName, shortAndName(federation)};
    return {federation.shortName().value_or(QString()), federation.name().value_or(QString())};
}

QString FederationRules::clubLine(const Club& club, const QString& pendingText) {
    if (!club.name())
        return {};
    if (club.validated())
        return *club.name();
    return *club.name() + QStringLiteral(" ( ") + pendingText + QStringLiteral(" )");
}

QList<FederationPtr> FederationRules::filter(const QList<FederationPtr>& federations, const QString& search) {
    const QString needle = search.toLower();
    // This hands back the list untouched, null entries included; only a real search drops them.
    if (needle.isEmpty())
        return federations;
    // An absent field does not match. Both sides are lower-cased, so "fra" finds "France".
    const auto has = [&needle](const std::optional<QString>& field) {
        return field && field->toLower().contains(needle);
    };
    QList<FederationPtr> kept;
    QSet<Federation> seen;
    for (const FederationPtr& federation : federations) {
        if (!federation)
            continue;
        if (!has(federation->shortName()) && !has(federation->name()) &&
            !has(federation->localizedCountryName()))
            continue;
        // The set holds records rather than pointers, so two separate objects that compare equal
        // count as one.
        if (seen.contains(*federation))
            continue;
        seen.insert(*federation);
        kept.append(federation);
    }
    return kept;
}

FederationRules::ClubListState FederationRules::clubListAfterPage(const std::optional<qsizetype>& received,
                                                                  const QString& search) {
    // A failed load must not look like an empty page, so it neither shows the message nor
    // collapses the list.
    if (!received)
        return {};
    // An empty page for the search "lyon" gives the message and a collapse; without a search it
    // only collapses.
    if (!search.isEmpty() && *received == 0)
        return {true, search, true};
    return {false, std::nullopt, *received == 0};
}

// The number of texts is up to the caller: an empty list passes the loop and leaves the country to
// decide.
bool FederationRules::canSendClub(const QStringList& requiredTexts, const QString& selectedCountry) {
    for (const QString& text : requiredTexts)
        if (text.isEmpty())
            return false;
    return selectedCountry != kNoCountry;
}

} // namespace qv
