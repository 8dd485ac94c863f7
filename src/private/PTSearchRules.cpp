/*
 * Holds the filter choices and turns stored filter values into button titles and request
 * arguments. The same visible length, counted by PTCreateForm, decides both what a search text
 * does and whether the button is enabled. The country list is built as two parallel lists, and a
 * favourite change is applied to the listed runs in place. Apart from that last step, the
 * functions only compute a result from their arguments.
 */
#include "private/PTSearchRules.h"

#include "model/LocaleText.h"
#include "private/PTCreateForm.h"

#include <QHash>

#include <algorithm>

namespace qv {

// An invalid QVariant stands for "no filter". The strings are the values sent as nbDeals, so they
// must not be translated or reformatted.
QList<PTSearchRules::Choice> PTSearchRules::dealsChoices() {
    return {{QStringLiteral("All"), QVariant()},
            {QStringLiteral("num_5"), QStringLiteral("<5")},
            {QStringLiteral("num_5_10"), QStringLiteral("5-10")},
            {QStringLiteral("num_10_20"), QStringLiteral("10-20")},
            {QStringLiteral("num_20"), QStringLiteral(">20")}};
}

// The values are qint64 like the stored filter, and 2 and 1 are the ranking types sent with the
// request.
QList<PTSearchRules::Choice> PTSearchRules::rankingsChoices() {
    return {{QStringLiteral("All"), QVariant()},
            {QStringLiteral("IMPRanking"), qint64(2)},
            {QStringLiteral("PerPeer"), qint64(1)}};
}

QList<PTSearchRules::Choice> PTSearchRules::accessChoices() {
    return {{QStringLiteral("All"), QVariant()},
            {QStringLiteral("access_public"), QStringLiteral("public")},
            {QStringLiteral("access_password"), QStringLiteral("password")}};
}

namespace {

// Validity is compared first, so an unset filter matches only the "All" entry. A stored empty
// string is a valid QVariant and matches no entry, which gives none rather than "All".
std::optional<QString> titleOf(const QList<PTSearchRules::Choice>& choices, const QVariant& value) {
    for (const PTSearchRules::Choice& c : choices)
        if (c.value.isValid() == value.isValid() && (!value.isValid() || c.value == value))
            return c.key;
    return std::nullopt;
}

} // namespace

std::optional<QString> PTSearchRules::dealsTitleKey(const std::optional<QString>& value) {
    return titleOf(dealsChoices(), value ? QVariant(*value) : QVariant());
}

std::optional<QString> PTSearchRules::rankingsTitleKey(const std::optional<qint64>& value) {
    return titleOf(rankingsChoices(), value ? QVariant(*value) : QVariant());
}

std::optional<QString> PTSearchRules::accessTitleKey(const std::optional<QString>& value) {
    return titleOf(accessChoices(), value ? QVariant(*value) : QVariant());
}

// Open filters collapse to an empty text or 0 here, so the request no longer tells an unset filter
// from one stored as empty or 0.
PTSearchRules::Request PTSearchRules::request(const QString& search, const Filters& f) {
    return Request{search,
                   f.deals.value_or(QString()),
                   f.rankings.value_or(0),
                   f.access.value_or(QString()),
                   f.country.value_or(QString()),
                   f.favorite};
}

// With a minimum of 3, no visible character empties the list, 1 or 2 ask for more, and 3 or more
// load.
PTSearchRules::Action PTSearchRules::searchAction(const QString& text) {
    const qsizetype n = PTCreateForm::visibleLength(text);
    if (n == 0)
        return Action::noResults;
    return n < kMinSearch ? Action::tooShort : Action::load;
}

bool PTSearchRules::searchButtonEnabled(const QString& text) {
    return PTCreateForm::visibleLength(text) >= kMinSearch;
}

PTSearchRules::Countries PTSearchRules::countries(const QStringList& codes,
                                                  const std::function<QString(const QString&)>& nameOf,
                                                  const QString& deviceCode) {
    QHash<QString, QString> byName;
    QStringList names;
    for (const QString& code : codes) {
        const QString name = nameOf(code);
        if (name.isEmpty())
            continue;
        // The name is listed once, but the insert below still runs: if codes A and B share a name,
        // that name appears once and leads to B.
        if (!byName.contains(name))
            names.append(name);
        byName.insert(name, code);
    }
    // Plain text order, not the locale's collation.
    std::sort(names.begin(), names.end());
    Countries out;
    // The leading empty code shifts the codes by one against the names: names[i] belongs to
    // sortedCountryCodes[i + 1].
    out.sortedCountryCodes.append(QString());
    for (const QString& name : std::as_const(names))
        out.sortedCountryCodes.append(byName.value(name));
    out.names = names;
    // An empty device code would match entry 0, so it is kept out of the lookup. A code replaced
    // by a later one of the same name is not found either and gives -1.
    const qsizetype at = deviceCode.isEmpty() ? -1 : out.sortedCountryCodes.indexOf(deviceCode);
    out.selectedIndex = at > 0 ? int(at) : -1;
    return out;
}

QString PTSearchRules::countryName(const QString& code) {
    return LocaleText::countryName(code).value_or(QString());
}

int PTSearchRules::updateFavorite(const QList<PrivateTournamentPtr>& runs, bool favorite,
                                  const QString& propertiesID) {
    int changed = 0;
    for (const PrivateTournamentPtr& run : runs) {
        // Null runs and runs without properties are skipped.
        const PrivateTournamentPropertiesPtr& p = run ? run->properties() : nullptr;
        if (!p || p->propertiesID() != propertiesID)
            continue;
        run->setFavorite(favorite);
        p->setNbPlayersFavorite(p->nbPlayersFavorite() + (favorite ? 1 : -1));
        ++changed;
    }
    return changed;
}

} // namespace qv
