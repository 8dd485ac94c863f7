#include "ui/lessons/LessonPracticeHost.h"

#include "records/TableTournament.h"
#include "session/GameStarters.h"
#include "session/QVCore.h"
#include "session/SessionShell.h"
#include "ui/kit/GameTableOpening.h"
#include "ui/shell/QVXMainWindowController.h"

namespace qv {

void LessonPracticeHost::play(const QString& chapterID, const QJsonObject& lessonDealInfo) {
    QVCore::sharedCore().starters().playLearningTournament(
        chapterID, [lessonDealInfo, busy = QVXMainWindowController::wController().holdActivity()](
                       const std::optional<TableTournament>& answer, const ErrorPtr& error) mutable {
            busy.release();
            QVXMainWindowController& window = QVXMainWindowController::wController();
            if (!answer || !answer->table()) {
                window.handleError(error);
                return;
            }
            GameTableSetup setup = GameTableOpening::setupFor(*answer);
            setup.lessonDealInfo = lessonDealInfo;
            if (SessionShell* shell = QVCore::sharedCore().shell())
                shell->showGameTable(setup);
        });
}

} // namespace qv
