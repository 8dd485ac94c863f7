#pragma once

#include "records/PrivateTournament.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace qv {

// What the detail screen of a private tournament shows and does, apart from its widgets: the
// settings line, the counts with their friends, the play button's state and what it opens.
class PTDetailRules {
public:
    PTDetailRules() = delete;

    // The date is known and the server's clock has reached it.
    static bool passed(const QDateTime& date, const QDateTime& serverNow) {
        return date.isValid() && serverNow >= date;
    }

    struct PlayButton {
        bool viewing = false;
        QString title;
        // With a count-down: "Remaining time : …"; none leaves the button's subtitle as it was.
        std::optional<QString> subtitle;
        int height = 50;
        // The private tournaments' colour, else the grey of a finished run.
        bool categoryColour = false;
    };
    // timeLeft is the left time of the run's end as the kit writes it, none when nothing is left.
    static PlayButton playButton(const PrivateTournament& t, const QDateTime& serverNow,
                                 const std::optional<QString>& timeLeft);

    struct Play {
        // Start or resume at the table; else the result of a played deal.
        bool atTable = false;
        std::optional<QString> dealID;
        bool isClosedOrPlayed = false;
    };
    static Play onPlay(const PrivateTournament& t, const QDateTime& serverNow);

    // Deals, scoring and schedule, the schedule on a second line.
    static QString propertiesText(const PrivateTournamentProperties& p);
    // "12 players (3 friends)": the count names what it counts.
    enum class Count { players, favourites };
    static QString countText(Count what, qint64 count, qint64 friends);
    // After the server took the mark: the flag and the followers' count move together.
    static void applyFavorite(PrivateTournament& t, bool favorite);
};

} // namespace qv
