/*
 * Gives the starter a completion that owns the window's activity hold, so the hold lasts until the
 * answer comes or the completion is destroyed.
 */
#include "ui/shell/ModePlay.h"

#include "session/QVCore.h"
#include "ui/kit/GameTableOpening.h"
#include "ui/shell/QVXMainWindowController.h"

namespace qv {

bool ModePlay::start(QWidget* screen, const Starter& starter, AuthorCommentsPtr author) {
    // Turns null when the screen is destroyed, which the completion can test later.
    const QPointer<QWidget> self(screen);
    // A starter that declines drops its completion, and the hold with it.
    const bool started =
        starter(QVCore::sharedCore().starters(),
                [self, author, busy = QVXMainWindowController::wController().holdActivity()](
                    const std::optional<TableTournament>& answer, const ErrorPtr& error) mutable {
                    // Released ahead of the screen check, because the early return must not keep
                    // the overlay up.
                    busy.release();
                    if (!self)
                        return;
                    if (!answer) {
                        QVXMainWindowController::wController().handleError(error);
                        return;
                    }
                    GameTableOpening::show(*answer, author);
                });
    return started;
}

} // namespace qv
