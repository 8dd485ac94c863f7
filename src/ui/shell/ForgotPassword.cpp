#include "ui/shell/ForgotPassword.h"

#include "platform/Localization.h"
#include "server/CoreServer.h"
#include "session/QVCore.h"
#include "ui/kit/AccountArt.h"
#include "ui/shell/QVXMainWindowController.h"
#include "ui/shell/QVXPopupManager.h"

#include <QPointer>

namespace qv {

void ForgotPassword::ask(const QString& login) {
    QVXPopupManager& popups = QVXPopupManager::sharedManager();
    popups.setTextFieldContentDefault(login.trimmed());
    popups.showChoicePopup(
        L(QStringLiteral("I forgot my password")), L(QStringLiteral("Enter your email adress")),
        L(QStringLiteral("Send")), L(QStringLiteral("Cancel")),
        [] {
            // Sent as typed, even empty: the server answers for it.
            const QString text =
                QVXPopupManager::sharedManager().textFieldContent().value_or(QString()).trimmed();
            const QPointer<QVXViewController> asking = QVXMainWindowController::wController().currentPopup();
            QVCore::sharedCore().coreServer().sendPasswordWithLogin(
                text, [asking, text, busy = QVXMainWindowController::wController().holdActivity()](
                          bool ok, const ErrorPtr& error) mutable {
                    busy.release();
                    QVXMainWindowController& window = QVXMainWindowController::wController();
                    if (!ok) {
                        // Back after the error with the address in its field; Send reads it again.
                        window.handleErrorOverPopup(asking, error, [text] {
                            QVXPopupManager::sharedManager().setTextFieldContent(text);
                        });
                        return;
                    }
                    QVXPopupManager::sharedManager().showInfoPopup(
                        L(QStringLiteral("Information")), L(QStringLiteral("yourPasswordHasBeenSent")),
                        L(QStringLiteral("Close")), {});
                });
        },
        // The field counts as optional so that Send stays enabled: an empty text goes to the server too.
        [] { QVXMainWindowController::wController().closePopup(); }, true, true, QString(),
        AccountArt::named(QStringLiteral("mail"), QSize(24, 24)), QString());
}

} // namespace qv
