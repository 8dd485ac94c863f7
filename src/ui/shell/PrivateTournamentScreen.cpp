/*
 * Turns a tournament ID and password into an open detail screen: one service call, then either
 * navigation with the answer or the error shown. An activity is held for the length of the call.
 * The widget that asked tells whether the answer is still wanted and where the page opens.
 */
#include "ui/shell/PrivateTournamentScreen.h"

#include "calls/TournamentService.h"
#include "platform/ActivityToken.h"
#include "session/QVCore.h"
#include "ui/shell/MainScreen.h"
#include "ui/shell/QVXMainWindowController.h"
#include "ui/shell/ScreenNavigation.h"

#include <QPointer>
#include <QWidget>

#include <memory>

namespace qv {

void PrivateTournamentScreen::open(const QString& tournamentID, const QString& password, const QWidget* from,
                                   std::function<void()> granted) {
    // Shared, so that copies of the callback all refer to the one token.
    auto busy = std::make_shared<ActivityToken>(QVXMainWindowController::wController().holdActivity());
    const QPointer<const QWidget> origin(from);
    TournamentService(QVCore::sharedCore().coreServer())
        .getPrivateTournamentWithTournamentID(
            tournamentID, password,
            [origin, busy, granted = std::move(granted)](const PrivateTournamentDataPtr& data,
                                                         const ErrorPtr& error) {
                // Released before the checks below, so that no early return leaves the activity
                // held.
                busy->release();
                if (!origin)
                    return;
                if (!data) {
                    QVXMainWindowController::wController().handleError(error);
                    return;
                }
                if (granted)
                    granted();
                ScreenNavigation::shared().open(kScreenClass, PrivateTournamentSetup{data},
                                                ScreenPlace::content(origin));
            });
}

} // namespace qv
