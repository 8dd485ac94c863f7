#pragma once

#include "records/Archives.h"
#include "records/Tournament.h"
#include "records/TournamentArchive.h"

#include <QList>
#include <QString>

#include <optional>

namespace qv {

// What the day-tournament screen decides without drawing: the tournament of a zone in a list, the
// play buttons' verbs and actions, and the rows of the player's last day tournaments.
class DayTournamentRules {
public:
    using Lists = QList<QList<TournamentPtr>>;

    enum class PlayAction { Nothing, Start, ShowResult };

    static constexpr qint64 kZoneCount = 4;
    static constexpr qint64 kCategory = 6;
    static constexpr qint64 kArchivesToLoad = 10;
    static constexpr int kEmptyRowHeight = 120;
    static constexpr int kRowHeight = 44;

    DayTournamentRules() = delete;

    // None for a list or zone the answer lacks.
    static TournamentPtr tournamentAt(const std::optional<Lists>& lists, qint64 list, qint64 zone);
    // Button tag 2 plays the IMP list, any other tag the match-point list.
    static qint64 listForTag(qint64 tag) { return tag == 2 ? 0 : 1; }
    // Ranking type 2 is the IMP list, any other the match-point one.
    static qint64 listForResultType(qint64 resultType) { return resultType == 2 ? 0 : 1; }
    // "Play" when not entered, "Voir" when every deal is played, else "Resume".
    static QString verbKey(const TournamentPtr& tournament);
    // "Play (IMPRanking)" and the like, localised; the IMP list is 0.
    static QString playTitle(const QString& verbKey, qint64 list);
    static PlayAction playAction(const TournamentPtr& tournament);
    // A tournament counts as started once it has a result with a played deal.
    static bool isStarted(const TournamentPtr& tournament);

    // No page yet: no row; an empty page: the one text row; otherwise up to `toLoad` archive rows
    // and a see-more row after them.
    static int rowCount(const std::optional<Archives>& page, qint64 toLoad);
    static int rowHeight(const std::optional<Archives>& page);
    static bool canSelect(const std::optional<Archives>& page);
    static qsizetype archiveCount(const std::optional<Archives>& page);

    // "-" for an unranked finished archive, "rank / players" grouped, or "inProgress".
    static QString rankText(const TournamentArchive& archive);
};

} // namespace qv
