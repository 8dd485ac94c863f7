/*
 * Sorts tournaments into tabs and gives the counts, row numbers and heights that the tabs are laid
 * out with. The instant tournament is not part of the lists, so it arrives as a separate flag and
 * is added where it counts.
 */
#include "federations/FederationTournamentLists.h"

#include "model/BridgeHelper.h"

namespace qv {

FederationTournamentLists::Split
FederationTournamentLists::split(const QList<FederalTournamentPtr>& tournaments, const QDateTime& serverNow) {
    Split out;
    for (const FederalTournamentPtr& t : tournaments) {
        if (!t)
            continue;
        // A start equal to now is ongoing; an invalid start date goes to coming.
        const bool started = t->dateStart().isValid() && t->dateStart() <= serverNow;
        (started ? out.ongoing : out.coming).append(t);
    }
    return out;
}

int FederationTournamentLists::tabAfterLoad(int current, bool firstLoad, qsizetype ongoingCount,
                                            bool hasInstant) {
    // Later loads leave the player on the current tab.
    return firstLoad && ongoingCount == 0 && !hasInstant ? coming : current;
}

std::optional<qsizetype>
FederationTournamentLists::tabCount(int tab, const std::optional<qsizetype>& listSize, bool hasInstant) {
    if (tab == archives || !listSize)
        return std::nullopt;
    // With three listed tournaments and an instant one, ongoing counts 4 and coming 3.
    return *listSize + (tab == ongoing && hasInstant ? 1 : 0);
}

int FederationTournamentLists::archiveRows(qsizetype count) {
    if (count <= 0)
        return 1;
    // Nine archives give 9 rows, but ten already give 11, the last being the see-more row.
    return count >= kArchivesToLoad ? int(kArchivesToLoad) + 1 : int(count);
}

int FederationTournamentLists::height(Row row) {
    switch (row) {
    case Row::instant:
        return 130;
    case Row::cancelled:
        return 85;
    case Row::banded:
        return 140;
    case Row::plain:
        return 105;
    case Row::archive:
        return 40;
    case Row::seeMore:
        return 54;
    case Row::noArchives:
        return 190;
    }
    return 105;
}

bool FederationTournamentLists::showsMembership(qint64 categoryID) {
    return categoryID != 17 && categoryID != 20 && categoryID != 21;
}

QString FederationTournamentLists::seenKey(qint64 categoryID) {
    const QString code = BridgeHelper::federationString(categoryID);
    // A bare "NEW_" would be one key shared by all categories without a code.
    return code.isEmpty() ? QString() : QStringLiteral("NEW_") + code;
}

} // namespace qv
