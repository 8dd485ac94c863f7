/*
 * Opens a tournament's page directly or through a password popup, and gives the page a callback
 * that marks the tournament as granted.
 */
#include "ui/private/PTAccess.h"

#include "platform/Localization.h"
#include "ui/shell/PrivateTournamentScreen.h"
#include "ui/shell/QVXMainWindowController.h"
#include "ui/shell/QVXPopupManager.h"

#include <QPixmap>
#include <QPointer>
#include <QWidget>

namespace qv {

void PTAccess::open(const PrivateTournamentPtr& tournament, const QWidget* from) {
    if (!tournament)
        return;
    // Once this has run, the next call to open for the same tournament object skips the password.
    const auto granted = [tournament] { tournament->setAccessGranted(true); };
    const auto& properties = tournament->properties();
    // The properties may be null; access then depends on the granted flag alone.
    if (tournament->accessGranted() || (properties && properties->accessRule() == QStringLiteral("public"))) {
        PrivateTournamentScreen::open(tournament->tournamentID(), QString(), from, granted);
        return;
    }
    // The popup's answer comes later, when the widget may be gone; QPointer then turns null and no
    // page is opened.
    const QPointer<const QWidget> origin(from);
    QVXPopupManager::sharedManager().showTextFieldPopup(
        L(QStringLiteral("Password")), QString(), L(QStringLiteral("Ok")), L(QStringLiteral("Cancel")),
        [origin, tournament, granted] {
            // A missing text becomes an empty password.
            const QString password = QVXPopupManager::sharedManager().textFieldContent().value_or(QString());
            if (origin)
                PrivateTournamentScreen::open(tournament->tournamentID(), password, origin, granted);
            QVXMainWindowController::wController().closePopup();
        },
        {}, 2, -1, LF(QStringLiteral("mincharacters"), qint64(2)), QPixmap(), QString(), true);
}

} // namespace qv
