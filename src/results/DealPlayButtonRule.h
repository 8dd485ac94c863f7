#pragma once

#include "records/AuthorComments.h"
#include "records/ChallengeSerieData.h"
#include "records/Tournament.h"

#include <QLocale>
#include <QString>

#include <optional>

namespace qv {

// What the result screen's close and play buttons show and do for the loaded tournament.
class DealPlayButtonRule {
public:
    enum class Action { none, next, home, noMoreCommented, nextInstant, nextFederal };

    struct Input {
        TournamentPtr tournament;    // none: both buttons hidden
        bool closedOrPlayed = false; // the screen's flag of the last load
        bool fromArchive = false;
        qint64 nbDealPlayed = 0; // the player's count of played deals
        bool hasEmail = true;
        AuthorCommentsPtr author;
        ChallengeSerieDataPtr elites;
        ChallengeSerieDataPtr easyTournaments;
        std::optional<qint64> seriesPlayed; // tournaments of the session's series record
        QLocale locale;
    };

    struct Output {
        bool playShown = false;
        bool closeShown = false;
        QString title;
        Action action = Action::none;
        bool hideCommentsSeparator = false;
    };

    DealPlayButtonRule() = delete;

    static Output evaluate(const Input& input);
};

} // namespace qv
