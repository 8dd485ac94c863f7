#pragma once

#include "server/Error.h"

#include <QString>

namespace qv {

class GameViewControllerX;
struct TableState;

// The end of the deal: the counters of a finished deal, the prompts, the screen that follows and the expiry
// of a tournament.
class DealEndNavigator {
public:
    DealEndNavigator(GameViewControllerX& screen, TableState& state);

    void tournamentFinished();
    void endGame(qint64 score);
    void finishedDeal();
    void goToNextScreen();
    void stopTimersAndAnimations();
    void loadNextScreen();
    void openNextScreen();
    // The partner-training end-of-deal screen over the partner's profile, the table closed.
    void openPartnerEndOfDeal();
    bool checkTournamentExpired(const ErrorPtr& error);

    // The author's comment on a commented tournament's deal, in place of the table.
    void openDealComment(const QString& dealID);
    // A practice deal of the lesson course: recorded as finished, then its comment with Close only.
    void openLessonComment(const QString& dealID);

private:
    GameViewControllerX& m_screen;
    TableState& m_state;
};

} // namespace qv
