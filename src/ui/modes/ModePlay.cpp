/*
 * Starts a tournament through the given starter and opens its table when the answer arrives, with
 * the activity indicator shown meanwhile.
 */
#include "ui/modes/ModePlay.h"

#include "session/QVCore.h"
#include "ui/kit/GameTableOpening.h"
#include "ui/shell/QVXMainWindowController.h"

namespace qv {

bool ModePlay::start(QWidget* screen, const Starter& starter, AuthorCommentsPtr author) {
    QVXMainWindowController& wc = QVXMainWindowController::wController();
    wc.showActivityIndicator();
    // The screen may be deleted before the answer comes; the pointer then turns null and the
    // answer is dropped, but only after the indicator is hidden.
    const QPointer<QWidget> self(screen);
    const bool started =
        starter(QVCore::sharedCore().starters(),
                [self, author](const std::optional<TableTournament>& answer, const ErrorPtr& error) {
                    QVXMainWindowController::wController().hideActivityIndicator();
                    if (!self)
                        return;
                    if (!answer) {
                        QVXMainWindowController::wController().handleError(error);
                        return;
                    }
                    GameTableOpening::show(*answer, author);
                });
    if (!started)
        wc.hideActivityIndicator();
    return started;
}

} // namespace qv
