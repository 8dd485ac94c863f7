/*
 * Picks the main button of a duel's deal list and the row to scroll to, working only from the
 * duel, its optional history and the row count.
 */
#include "duels/DuelDetailRules.h"

#include "model/QVHelper.h"

namespace qv {

namespace {

DuelDetailRules::MainButton button(DuelDetailRules::Action action, const char* title, bool red = false) {
    return {action, QLatin1String(title), red};
}

} // namespace

DuelDetailRules::MainButton DuelDetailRules::mainButton(const Duel& duel, const DuelHistory* history) {
    const bool allFinished = duel.fullyPlayedByAllPlayers();
    // Two empty tournament ids would compare equal, so an empty one never makes the duel current.
    const bool current =
        history && !history->tournamentID().isEmpty() && history->tournamentID() == duel.tournamentID();
    if (current) {
        // A finished duel offers a new challenge only once the history is back to noDuel;
        // otherwise the tests below decide.
        if (allFinished && history->statusType() == DuelHistory::noDuel)
            return button(Action::challengeAgain, "challengeAgain");
        if (duel.fullyPlayed())
            return button(Action::close, "Close", true);
        return button(Action::play, duel.numDealPlayedByPlayer1() == 0 ? "Play" : "Next Deal");
    }
    const bool expired =
        history && history->expirationDate() && QVHelper::dateHasPassed(*history->expirationDate(), true);
    if (allFinished || expired)
        return button(Action::challengeAgain, "challengeAgain");
    return button(Action::close, "Close", true);
}

std::optional<DuelDetailRules::Scroll> DuelDetailRules::scroll(const Duel& duel, int rows) {
    if (rows <= 0)
        return std::nullopt;
    qint64 played = 0;
    for (const DuelDealPtr& deal : duel.deals())
        played += deal && deal->playedPlayer1() ? 1 : 0;
    Scroll s;
    // With 10 rows, 3 played deals scroll to row 4, while 9 played deals stop at the last row, 9.
    // Null deals count as not played.
    s.row = played + 1 < rows ? int(played + 1) : rows - 1;
    s.replayHidden = played == 0;
    s.playCentreOffset = played >= 1 ? kPlayCentreOffset : 0;
    return s;
}

} // namespace qv
