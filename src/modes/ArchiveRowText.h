#pragma once

#include "records/TournamentArchive.h"
#include "session/GameStarters.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace qv {

// The texts of an archive row and what a click on a row without played deals starts.
class ArchiveRowText {
public:
    ArchiveRowText() = delete;

    // "-" before any played deal; else the result of its type.
    static QString archiveResult(double result, qint64 type, qint64 numPlayedDeal);
    static QString resultText(const TournamentArchive& archive);
    // "-" unranked, "rank / players", or the in-progress text.
    static QString rankText(const TournamentArchive& archive);
    // The points of a finished federation tournament, else "-".
    static QString pointsText(const TournamentArchive& archive, qint64 categoryID);
    // Unfinished rows, and federation rows without points yet, are shaded.
    static bool shaded(const TournamentArchive& archive);
    // Month name and day in the current locale, in local time.
    static QString dayText(const QDateTime& date);
    static qint64 playedDeals(const TournamentArchive& archive);

    // Starts the play call of the category; false (and no call) for a category that has none.
    static bool play(GameStarters& starters, qint64 categoryID, const TournamentArchive& archive,
                     const std::optional<QString>& authorID, GameStarters::TableTournamentHandler completion);
};

} // namespace qv
