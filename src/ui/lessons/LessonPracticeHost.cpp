/*
 * Requests a learning tournament for a chapter and opens the game table from the answer. The rest
 * happens in the callback: it ends the busy state, then either hands the error to the main window
 * or shows the table with the lesson's deal info added and runs opened.
 */
#include "ui/lessons/LessonPracticeHost.h"

#include "records/TableTournament.h"
#include "session/GameStarters.h"
#include "session/QVCore.h"
#include "session/SessionShell.h"
#include "ui/kit/GameTableOpening.h"
#include "ui/shell/QVXMainWindowController.h"

namespace qv {

void LessonPracticeHost::play(const QString& chapterID, const QJsonObject& lessonDealInfo,
                              std::function<void()> opened) {
    // The callback holds copies and nothing of the caller; it is mutable so that it can release
    // the busy hold it owns.
    QVCore::sharedCore().starters().playLearningTournament(
        chapterID, [lessonDealInfo, opened, busy = QVXMainWindowController::wController().holdActivity()](
                       const std::optional<TableTournament>& answer, const ErrorPtr& error) mutable {
            busy.release();
            QVXMainWindowController& window = QVXMainWindowController::wController();
            // An answer without a table counts as a failure too.
            if (!answer || !answer->table()) {
                window.handleError(error);
                return;
            }
            GameTableSetup setup = GameTableOpening::setupFor(*answer);
            setup.lessonDealInfo = lessonDealInfo;
            SessionShell* shell = QVCore::sharedCore().shell();
            if (!shell)
                return;
            shell->showGameTable(setup);
            if (opened)
                opened();
        });
}

} // namespace qv
