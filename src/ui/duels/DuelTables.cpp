/*
 * Fetches a card table and, once the answer is in, turns it into a GameTableSetup for the
 * session's shell. watch asks GameService for one game by its ID, while playOn gives a tournament
 * ID to the session's starters. Both answers go through the same steps in the same order: release
 * the overlay, stop if the owner is gone, report a missing table or shell, and otherwise show the
 * table.
 */
#include "ui/duels/DuelTables.h"

#include "calls/GameService.h"
#include "session/GameStarters.h"
#include "session/QVCore.h"
#include "session/SessionShell.h"
#include "ui/shell/QVXMainWindowController.h"

namespace qv {

namespace {

constexpr qint64 kDuelCategory = 5;

QVXMainWindowController& wc() {
    return QVXMainWindowController::wController();
}

} // namespace

void DuelTables::watch(QPointer<QObject> owner, const Watched& game, const DuelHistoryPtr& history) {
    GameService(QVCore::sharedCore().coreServer())
        .viewGameWithCategoryID(kDuelCategory, game.gameID,
                                [owner, game, history, busy = wc().holdActivity()](
                                    const std::optional<GameView>& view, const ErrorPtr& error) mutable {
                                    // Comes before every return, so the overlay goes even when the
                                    // answer is dropped. Releasing changes the captured handle,
                                    // which is why the lambda is mutable.
                                    busy.release();
                                    if (!owner)
                                        return;
                                    // Looked up when the answer arrives rather than when the call
                                    // starts, since the shell may have changed or gone in between.
                                    SessionShell* shell = QVCore::sharedCore().shell();
                                    if (!view || !view->deal() || !shell) {
                                        wc().handleError(error);
                                        return;
                                    }
                                    GameTableSetup setup;
                                    setup.deal = view->deal();
                                    setup.table = view->table();
                                    setup.tournament = view->tournament();
                                    // The viewer's figures come from the caller's Watched values,
                                    // not from the server's answer.
                                    setup.viewerScore = game.score;
                                    setup.viewerLev = game.nbTricks;
                                    setup.viewerResult = game.result;
                                    setup.duelHistory = history;
                                    // A null history is allowed: the table then opens without a
                                    // duel opponent.
                                    setup.duelOpponent = history ? history->player2() : nullptr;
                                    shell->showGameTable(setup);
                                });
}

void DuelTables::playOn(QPointer<QObject> owner, const QString& tournamentID, const DuelHistoryPtr& history) {
    QVCore::sharedCore().starters().playDuelTournament(
        tournamentID, [owner, history, busy = wc().holdActivity()](
                          const std::optional<TableTournament>& table, const ErrorPtr& error) mutable {
            // Same order as in watch: the overlay is released whatever the answer turns out to be.
            busy.release();
            if (!owner)
                return;
            SessionShell* shell = QVCore::sharedCore().shell();
            if (!table || !shell) {
                wc().handleError(error);
                return;
            }
            GameTableSetup setup;
            setup.deal = table->currentDeal();
            setup.table = table->table();
            setup.duelHistory = history;
            setup.duelOpponent = history ? history->player2() : nullptr;
            setup.tournament = table->tournament();
            // The game ID and the convention profile are set only for a game to be played; the
            // viewer's figures that watch fills are left at their defaults here.
            setup.gameID = table->gameID();
            setup.startedConventionProfile = table->conventionProfil();
            shell->showGameTable(setup);
        });
}

} // namespace qv
