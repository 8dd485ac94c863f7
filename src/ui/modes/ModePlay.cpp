#include "ui/modes/ModePlay.h"

#include "session/QVCore.h"
#include "session/SessionShell.h"
#include "ui/shell/QVXMainWindowController.h"

namespace qv {

bool ModePlay::start(QWidget* screen, const Starter& starter) {
    QVXMainWindowController& wc = QVXMainWindowController::wController();
    wc.showActivityIndicator();
    const QPointer<QWidget> self(screen);
    const bool started = starter(QVCore::sharedCore().starters(),
                                 [self](const std::optional<TableTournament>& answer, const ErrorPtr& error) {
                                     QVXMainWindowController::wController().hideActivityIndicator();
                                     if (!self)
                                         return;
                                     if (!answer) {
                                         QVXMainWindowController::wController().handleError(error);
                                         return;
                                     }
                                     GameTableSetup setup;
                                     setup.deal = answer->currentDeal();
                                     setup.table = answer->table();
                                     setup.tournament = answer->tournament();
                                     setup.gameID = answer->gameID();
                                     setup.startedConventionProfile = answer->conventionProfil();
                                     if (SessionShell* shell = QVCore::sharedCore().shell())
                                         shell->showGameTable(setup);
                                 });
    if (!started)
        wc.hideActivityIndicator();
    return started;
}

} // namespace qv
