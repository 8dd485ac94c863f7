/*
 * Makes the account screens available and connects AppleLoginManager to the window.
 * registerScreens has each screen class register itself, then installs a presenter, a set of
 * callbacks for holding the activity, reporting errors, asking for a nickname and finding a window
 * to attach to. It must run before one of these screens is created by name, as when the popup for
 * a taken e-mail address opens the sign-in popup.
 */
#include "ui/account/AccountScreens.h"

#include "accounts/AppleLoginManager.h"
#include "ui/account/QVXAccountAlreadyExistViewController.h"
#include "ui/account/QVXAccountCreatedViewController.h"
#include "ui/account/QVXChangeAccountViewController.h"
#include "ui/account/QVXCreateNewAccountViewController.h"
#include "ui/account/QVXIntroViewController.h"
#include "ui/account/QVXMyAccountViewController.h"
#include "ui/account/QVXOptinViewController.h"
#include "ui/account/QVXReconnectViewController.h"
#include "ui/account/QVXSignInPopupViewController.h"
#include "ui/account/QVXSignInViewController.h"
#include "ui/account/QVXStartupViewController.h"
#include "ui/shell/QVXChoosePseudoViewController.h"
#include "ui/shell/QVXMainWindowController.h"
#include "ui/shell/QVXPromptEmailViewController.h"
#include "ui/shell/QVXPromptPasswordViewController.h"

#include <QMainWindow>

namespace qv {

namespace {

QVXMainWindowController& windowController() {
    return QVXMainWindowController::wController();
}

void installApplePresenter() {
    AppleLoginManager::Presenter presenter;
    // The callbacks fetch the window controller when they are called, not while the presenter is
    // being installed.
    presenter.holdActivity = [] { return windowController().holdActivity(); };
    presenter.handleError = [](const ErrorPtr& error) { windowController().handleError(error); };
    presenter.askPseudo = [](AppleLoginManager::PseudoChosen chosen) {
        auto* prompt = new QVXChoosePseudoViewController();
        prompt->setType(ChoosePseudoType::applePseudoTaken);
        prompt->setShowCloseBtn(false);
        // The prompt takes over the callback that carries the nickname back to the login manager,
        // so chosen must not be used here afterwards.
        prompt->setValidateActionBlock(std::move(chosen));
        windowController().showPopup(prompt);
    };
    presenter.anchor = [](QObject* source) -> QObject* {
        // The cast gives null for a null source or one that is not a widget. That case, like a
        // window that is not visible, falls back to the main window.
        auto* widget = qobject_cast<QWidget*>(source);
        if (widget && widget->window() && widget->window()->isVisible())
            return widget->window();
        return windowController().window();
    };
    AppleLoginManager::setPresenter(std::move(presenter));
}

} // namespace

void AccountScreens::registerScreens() {
    QVXStartupViewController::registerScreen();
    QVXIntroViewController::registerScreen();
    QVXSignInViewController::registerScreen();
    QVXChoosePseudoViewController::registerScreen();
    QVXPromptEmailViewController::registerScreen();
    QVXMyAccountViewController::registerScreen();
    QVXAccountAlreadyExistViewController::registerScreen();
    QVXAccountCreatedViewController::registerScreen();
    QVXPromptPasswordViewController::registerScreen();
    QVXSignInPopupViewController::registerScreen();
    QVXOptinViewController::registerScreen();
    QVXCreateNewAccountViewController::registerScreen();
    QVXChangeAccountViewController::registerScreen();
    QVXReconnectViewController::registerScreen();
    installApplePresenter();
}

} // namespace qv
