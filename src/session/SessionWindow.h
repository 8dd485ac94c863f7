#pragma once

#include "model/Deal.h"
#include "model/GamePlayer.h"
#include "model/Table.h"
#include "platform/ActivityToken.h"
#include "records/AuthorComments.h"
#include "records/DuelHistory.h"
#include "records/QVPlayerLight.h"
#include "records/Tournament.h"
#include "server/Error.h"

#include <QJsonObject>
#include <QString>

#include <functional>
#include <optional>

namespace qv {

// What the game table is opened with.
struct GameTableSetup {
    DealPtr deal;
    TablePtr table;
    TournamentPtr tournament;
    std::optional<QString> gameID;
    // The bidding profile the game was started with.
    qint64 startedConventionProfile = -1;
    // The partner of a partner-training game, from the players cache.
    QVPlayerLightPtr partnerPlayer;
    // The opponent and the duel of a duel game.
    GamePlayerPtr duelOpponent;
    DuelHistoryPtr duelHistory;
    bool replayDisabled = false;
    // A replay's own card play can be replayed alone only when the deal it replays had an auction.
    bool cardsReplayable = true;
    // A finished game opened for viewing: the score, tricks made and result of the row it came from.
    std::optional<qint64> viewerScore;
    std::optional<qint64> viewerLev;
    std::optional<double> viewerResult;
    // A lesson's practice deal: "kursa", "lang", "chapter", "dealIndex", "numDealInChapter".
    std::optional<QJsonObject> lessonDealInfo;
    // The author of a commented tournament's deal.
    AuthorCommentsPtr author;
};

// The main window as the session drives it: the sign-in road, the current screen and its popup,
// the activity overlay and the central error handler.
class SessionWindow {
public:
    virtual ~SessionWindow() = default;

    // The sign-in road with an optional message (the window controller's openLoginView).
    virtual void openLoginView(bool flag, const QString& message) = 0;
    // Closes the popup the window shows, if any.
    virtual void closePopup() = 0;
    // The current screen of the main screen is about to be covered.
    virtual void currentScreenWillDisappear() = 0;
    // Creates the game table screen with the setup and pushes it on the window.
    virtual void showGameTable(const GameTableSetup& setup) = 0;
    // The main screen shows the duels screen.
    virtual bool screenIsDuels() const = 0;
    // The current screen is the partner-training invitation screen.
    virtual bool screenIsPerPairSetting() const = 0;
    // A counted hold on the window's blocking activity overlay.
    virtual ActivityToken holdActivity() = 0;
    // From now on every input of the user in the application's windows (a press, a key, the wheel,
    // a touch) calls `onInput`; an empty function stops it.
    virtual void watchUserInput(std::function<void()> onInput) = 0;
    // The central reaction to a failed call (logs it, shows the popup its code calls for).
    virtual void handleError(const ErrorPtr& error) = 0;
};

} // namespace qv
