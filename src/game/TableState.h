#pragma once

#include "model/Deal.h"
#include "model/Table.h"
#include "records/AuthorComments.h"
#include "records/DuelHistory.h"
#include "records/QVPlayerLight.h"
#include "records/Tournament.h"

#include <QJsonObject>
#include <QString>

#include <optional>

namespace qv {

// What one table knows of its deal, its players and the moment of the game; shared by the
// table's controllers and its viewer.
struct TableState {
    // What the table was opened with.
    DealPtr deal;
    DealPtr viewerDeal; // a finished game shown step by step
    TablePtr table;
    TournamentPtr tournament;
    std::optional<QString> gameID;
    qint64 startedConventionProfile = 0;
    QVPlayerLightPtr partnerPlayer;
    DuelHistoryPtr duelHistory;
    AuthorCommentsPtr author;
    // A practice deal of the lesson course: "kursa", "chapter", "dealIndex", "numDealInChapter".
    std::optional<QJsonObject> lessonDealInfo;
    qint64 lev = 0; // tricks made, once a claim is accepted
    // A viewed game shows the score, tricks and result of the row it was opened from.
    std::optional<qint64> viewerScore;
    std::optional<qint64> viewerLev;
    std::optional<double> viewerResult;
    // Only for a replay: the deal it replays was bid to a contract.
    bool cardsReplayable = true;

    // Point of view and phase.
    qint64 playerID = -1;
    qint32 playerOnTable = -1;
    bool isViewer = false;
    bool isMultiplayer = false;
    bool isBidsPhase = false;
    bool invertDead = false;
    bool displaySouthInLine = false;
    qint64 currentPlayer = -1;
    qint64 nbPlayedDeals = 0;
    bool contractDisplayed = false;
    // Whatever answers or ticks come after belong to a finished table.
    bool closed = false;
};

} // namespace qv
