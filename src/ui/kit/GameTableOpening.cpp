/*
 * Copies what a game table needs out of the server's answer into a GameTableSetup and passes it to
 * the session shell. Both functions are static and keep no state, and the setup is built only once
 * a shell is found.
 */
#include "ui/kit/GameTableOpening.h"

#include "records/TableTournament.h"
#include "session/QVCore.h"
#include "session/SessionShell.h"

namespace qv {

GameTableSetup GameTableOpening::setupFor(const TableTournament& answer, AuthorCommentsPtr author) {
    GameTableSetup setup;
    setup.deal = answer.currentDeal();
    setup.table = answer.table();
    setup.tournament = answer.tournament();
    setup.gameID = answer.gameID();
    setup.startedConventionProfile = answer.conventionProfil();
    setup.author = std::move(author);
    return setup;
}

void GameTableOpening::show(const TableTournament& answer, AuthorCommentsPtr author) {
    if (SessionShell* shell = QVCore::sharedCore().shell())
        shell->showGameTable(setupFor(answer, std::move(author)));
}

} // namespace qv
