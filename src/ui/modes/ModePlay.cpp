#include "ui/modes/ModePlay.h"

#include "session/QVCore.h"
#include "session/SessionShell.h"
#include "ui/shell/DealResultScreen.h"
#include "ui/shell/MainScreen.h"
#include "ui/shell/QVXMainWindowController.h"
#include "ui/shell/QVXViewController.h"
#include "ui/shell/ScreenFactory.h"

#include <QJsonArray>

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

void ModePlay::showTournamentArchive(const TournamentArchivePtr& archive, const AuthorCommentsPtr& author) {
    MainScreen* main = mainScreen();
    if (!archive || !main)
        return;
    QVXViewController* screen = ScreenFactory::create(DealResultScreen::kScreenClass);
    if (auto* result = dynamic_cast<DealResultScreen*>(screen)) {
        result->setCategoryID(archive->categoryID());
        result->setIsFromArchive(true);
        result->setIsClosedOrPlayed(archive->isFinished());
        const QJsonArray deals = archive->listPlayedDeals().value_or(QJsonArray());
        if (!deals.isEmpty()) {
            const QJsonValue last = deals.last();
            result->setDealID(last.isString() ? last.toString() : QString::number(last.toInteger()));
        }
        if (author)
            result->setAuthor(author);
    }
    main->showViewController(screen);
}

} // namespace qv
