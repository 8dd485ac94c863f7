/*
 * Prepares what the player and country lists show: filter values, table width, series codes, row
 * order and column legends. The functions share no state, but sorted and legends need the same
 * sort type, or the marker would sit on a column the rows are not ordered by.
 */
#include "community/PlayerListRules.h"

#include "platform/Localization.h"

#include <algorithm>

namespace qv {

std::optional<QString> PlayerListRules::seriesFilter(const std::optional<QString>& serie) {
    if (!serie)
        return std::nullopt;
    // Cuts to the length of the codes in seriesCodes, so "S05B" becomes "S05"; shorter text stays
    // whole.
    return serie->left(3);
}

std::optional<QString> PlayerListRules::countryFilter(const std::optional<QString>& countryCode) {
    if (countryCode && *countryCode == QLatin1String("00"))
        return QStringLiteral("US");
    return countryCode;
}

int PlayerListRules::tableWidth(int viewWidth, int maxWidth, int margin) {
    // With a maximum of 600 and margins of 20, a view of 640 gives 600 and one of 500 gives 460.
    return maxWidth + 2 * margin > viewWidth ? viewWidth - 2 * margin : maxWidth;
}

QStringList PlayerListRules::seriesCodes() {
    return {QStringLiteral("TOP"), QStringLiteral("S01"), QStringLiteral("S02"), QStringLiteral("S03"),
            QStringLiteral("S04"), QStringLiteral("S05"), QStringLiteral("S06"), QStringLiteral("S07"),
            QStringLiteral("S08"), QStringLiteral("S09"), QStringLiteral("S10"), QStringLiteral("S11"),
            QStringLiteral("SNC")};
}

QList<ListCountryPtr> PlayerListRules::sorted(const QList<ListCountryPtr>& list, qint32 sortType) {
    QList<ListCountryPtr> out;
    // Nulls must go first, because both comparisons dereference their entries.
    for (const ListCountryPtr& entry : list)
        if (entry)
            out.append(entry);
    // Largest count first; the stable sort keeps equal entries in the order received.
    if (sortType == kByPlayers)
        std::stable_sort(out.begin(), out.end(), [](const ListCountryPtr& a, const ListCountryPtr& b) {
            return a->nbPlayers() > b->nbPlayers();
        });
    else
        std::stable_sort(out.begin(), out.end(), [](const ListCountryPtr& a, const ListCountryPtr& b) {
            // A country without a name compares as empty text and so comes first.
            return QString::compare(a->displayName().value_or(QString()),
                                    b->displayName().value_or(QString()), Qt::CaseInsensitive) < 0;
        });
    return out;
}

PlayerListRules::Legends PlayerListRules::legends(qint32 sortType) {
    const QString country = L(QStringLiteral("Country"));
    const QString players = L(QStringLiteral("Joueurs"));
    const QString marked = QStringLiteral("%1 \u25BC");
    // Any other sort type marks the country column, matching the fallback in sorted.
    if (sortType == kByPlayers)
        return {country, marked.arg(players)};
    return {marked.arg(country), players};
}

} // namespace qv
