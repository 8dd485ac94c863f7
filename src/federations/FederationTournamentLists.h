#pragma once

#include "records/FederalTournament.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace qv {

// How the federation tournaments screen lays out its three tabs, apart from its widgets.
class FederationTournamentLists {
public:
    FederationTournamentLists() = delete;

    enum Tab { ongoing = 0, coming = 1, archives = 2 };
    static constexpr qint64 kArchivesToLoad = 10;

    struct Split {
        QList<FederalTournamentPtr> ongoing;
        QList<FederalTournamentPtr> coming;
    };
    // By start, on the server's clock, in the server's order.
    static Split split(const QList<FederalTournamentPtr>& tournaments, const QDateTime& serverNow);

    // The tab shown after an answer: coming on a first load with nothing to play now.
    static int tabAfterLoad(int current, bool firstLoad, qsizetype ongoing, bool hasInstant);
    // The count of a tab's title; none before the first answer and on the archives tab.
    static std::optional<qsizetype> tabCount(int tab, const std::optional<qsizetype>& listSize,
                                             bool hasInstant);

    // Rows of the archives tab: the no-archives row, the archives, or ten and the see-more row.
    static int archiveRows(qsizetype archives);

    enum class Row { instant, cancelled, banded, plain, archive, seeMore, noArchives };
    static int height(Row row);

    // 17, 20 and 21 keep no membership number.
    static bool showsMembership(qint64 categoryID);
    // The key that marks this federation's screen as seen; empty for a category without a code.
    static QString seenKey(qint64 categoryID);
};

} // namespace qv
