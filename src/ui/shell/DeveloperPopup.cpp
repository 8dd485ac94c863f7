/*
 * Builds the developer pages as popups with one button per line, each button running a small
 * lambda. The Admin page leads to the server list and the debug page, and their Cancel buttons
 * lead back to it. Changing server and connecting as another player both end in a callback that
 * shows a fresh main screen on success or returns to sign-in on failure. Two hooks, the deep link
 * check and the accounts reset, are installed from outside and may be empty.
 */
#include "ui/shell/DeveloperPopup.h"

#include "platform/Localization.h"
#include "platform/UserDefaults.h"
#include "server/CoreServer.h"
#include "server/QVPrivileges.h"
#include "session/QVCore.h"
#include "session/StoredAccounts.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/QVXUtils.h"
#include "ui/shell/QVXMainMenuViewController.h"
#include "ui/shell/QVXMainViewController.h"
#include "ui/shell/QVXMainWindowController.h"
#include "ui/shell/QVXPopupBasic.h"
#include "ui/shell/QVXPopupManager.h"
#include "ui/shell/ScreenNavigation.h"

namespace qv {

namespace {

// A static inside the function is built at the first call, so the hook can be set at any point of
// start-up. The reference returned lets the setter assign to it.
std::function<bool()>& deepLinkCheck() {
    static std::function<bool()> check;
    return check;
}

std::function<void()>& accountsReset() {
    static std::function<void()> reset;
    return reset;
}

QVXMainWindowController& wc() {
    return QVXMainWindowController::wController();
}

// The popup hands its handler the button pressed; the pages have no use for it, so this drops it
// and lets them pass plain lambdas.
QVXPopupButtonDataPtr button(const QString& title, std::function<void()> action, const QColor& color) {
    return QVXPopupButtonData::make(
        title, [action](QVXRoundedButton*) { action(); }, color, Qt::white);
}

void showPage(const QString& title, const QList<QVXPopupButtonDataPtr>& buttons) {
    auto* page = new QVXPopupBasic;
    page->setObjectName(title);
    page->titleStr = title;
    page->btnDatas = buttons;
    page->nbBtnByLine = 1;
    page->btnHeight = 50;
    wc().showPopup(page);
}

void closeAll() {
    wc().closePopup(true);
}

// After a new session: the main screen afresh with the server it runs on.
void showFreshMain() {
    // showMain() comes first because the lookup below reads the window's current controller. When
    // that is not the main screen, the cast gives null and the rest is skipped.
    wc().showMain();
    if (auto* main = qobject_cast<QVXMainViewController*>(QVXMainWindowController::vController())) {
        main->showHome(true);
        if (main->mainMenu())
            main->mainMenu()->updateServer();
    }
}

void backToSignIn(const ErrorPtr& error) {
    // The login view is opened before the error is handled, so the error is reported over the
    // screen the user ends up on.
    wc().openLoginView(false);
    wc().handleError(error);
}

bool constraintsDebug() {
    return UserDefaults::standard().boolForKey(QLatin1String(DeveloperPopup::kConstraintsKey));
}

} // namespace

void DeveloperPopup::setDeepLinkCheck(std::function<bool()> check) {
    deepLinkCheck() = std::move(check);
}

void DeveloperPopup::setAccountsReset(std::function<void()> reset) {
    accountsReset() = std::move(reset);
}

void DeveloperPopup::showAdmin() {
    // Without the serverChange privilege nothing opens. The Cancel buttons of the server and debug
    // pages and the two debug switches come back through here, so the privilege is read anew each
    // time.
    if (!QVPrivileges::sharedPrivileges().serverChange())
        return;
    showPage(QStringLiteral("Admin"),
             {button(
                  QStringLiteral("Change server"), [] { showServers(); }, QVColors::buttonGrey()),
              button(
                  QStringLiteral("Debug"), [] { showDebug(); }, QVColors::buttonGrey()),
              button(
                  QStringLiteral("Log out"),
                  [] {
                      QVCore::sharedCore().disconnect();
                      wc().openLoginView(false);
                      closeAll();
                  },
                  QVColors::orange()),
              button(
                  L(QStringLiteral("Close")), [] { closeAll(); }, QVColors::red())});
}

void DeveloperPopup::showServers() {
    QList<QVXPopupButtonDataPtr> buttons;
    for (const TargetServer& server : QVCore::sharedCore().coreServer().servers()) {
        buttons.append(button(
            server.displayName(),
            [server] {
                // The lambda holds its own copy of the server, since the button outlives the loop.
                // The target is set before reconnect() is called, so the new session is asked for
                // with that server already chosen.
                QVCore& core = QVCore::sharedCore();
                core.setTargetServer(server);
                // The activity is held from the click until the answer: the callback owns it by
                // move, and is mutable because release() changes it.
                core.reconnect([busy = wc().holdActivity()](bool success, const ErrorPtr& error) mutable {
                    busy.release();
                    if (success)
                        showFreshMain();
                    else
                        backToSignIn(error);
                });
                closeAll();
            },
            QVColors::green()));
    }
    buttons.append(button(
        L(QStringLiteral("Cancel")), [] { showAdmin(); }, QVColors::red()));
    showPage(QStringLiteral("Select a server"), buttons);
}

void DeveloperPopup::showDebug() {
    UserDefaults& defaults = UserDefaults::standard();
    const QString constraintsKey = QLatin1String(kConstraintsKey);
    // Writes an explicit false the first time, so the key exists in the stored defaults from then
    // on; a value already there is left alone.
    if (!defaults.hasValue(constraintsKey)) {
        defaults.setBool(constraintsKey, false);
        defaults.synchronize();
    }
    QList<QVXPopupButtonDataPtr> buttons;
    const QColor grey = QVColors::buttonGrey();
    buttons.append(button(
        QStringLiteral("Reset device"),
        [] {
            // The server is asked first, and the device's side is undone only once it agrees: the
            // session ends, the stored accounts go, then the launch screen comes up. On failure
            // the session and the page stay as they are.
            QVCore::sharedCore().coreServer().clearDeviceAccounts([](bool success, const ErrorPtr& error) {
                if (success) {
                    QVCore::sharedCore().disconnect();
                    // The first pair of brackets fetches the hook, the second runs it. Calling an
                    // empty std::function throws, hence the test before it.
                    if (accountsReset())
                        accountsReset()();
                    closeAll();
                    wc().showLaunch();
                } else if (error) {
                    wc().handleError(error);
                }
            });
        },
        grey));
    buttons.append(button(
        QStringLiteral("Reset accounts"),
        [] {
            if (accountsReset())
                accountsReset()();
            // An accounts screen that is open would go on listing the accounts just forgotten, so
            // it is told to show its data again. Other screens are left alone.
            if (auto* main = qobject_cast<QVXMainViewController*>(QVXMainWindowController::vController()))
                if (QVXViewController* current = main->getCurrentViewController();
                    current && current->screenClass() == QLatin1String("QVXChangeAccountViewController"))
                    current->showChangedData(true);
            closeAll();
        },
        grey));
    buttons.append(button(
        QStringLiteral("Reset tutos"),
        [] {
            QVCore::sharedCore().resetTutos();
            if (auto* main = qobject_cast<QVXMainViewController*>(QVXMainWindowController::vController()))
                main->showHome(true);
            closeAll();
        },
        grey));
    buttons.append(button(
        wc().debugQVLive() ? QStringLiteral("Désactiver debug QVLive")
                           : QStringLiteral("Activer debug QVLive"),
        [] {
            // The button's title was chosen when the page was built and would now be out of date.
            // Going back to Admin means the debug page is built again, with the right title, when
            // it is next opened.
            wc().setDebugQVLive(!wc().debugQVLive());
            showAdmin();
        },
        grey));
    // The hook is asked while the page is being built; with no hook installed the button is left
    // out.
    if (deepLinkCheck() && deepLinkCheck()())
        buttons.append(button(
            QStringLiteral("Deep linking"),
            [] {
                ScreenNavigation::shared().open(QStringLiteral("QVXAdminDeepLinkingViewController"),
                                                ScreenPlace::popup());
            },
            grey));
    buttons.append(button(
        constraintsDebug() ? QStringLiteral("Désactiver debug Constraints")
                           : QStringLiteral("Activer debug Constraints"),
        [constraintsKey] {
            // The switch reads the stored value again at the click and writes its opposite, rather
            // than relying on what the title said.
            UserDefaults& d = UserDefaults::standard();
            d.setBool(constraintsKey, !d.boolForKey(constraintsKey));
            d.synchronize();
            showAdmin();
        },
        grey));
    buttons.append(button(
        QStringLiteral("Clear URL Cache"), [] { QVXUtils().clearURLCache(); }, grey));
    buttons.append(button(
        L(QStringLiteral("Cancel")), [] { showAdmin(); }, QVColors::red()));
    // The update feed is a platform service with nothing behind it here: both close the page.
    buttons.append(button(
        QStringLiteral("App cast : Prod"), [] { closeAll(); }, grey));
    buttons.append(button(
        QStringLiteral("App cast : dev"), [] { closeAll(); }, grey));
    // Signing in as another player has its own privilege, apart from the serverChange one that
    // opens the Admin page.
    if (QVPrivileges::sharedPrivileges().adminLogin())
        buttons.append(button(
            QStringLiteral("Connect as..."), [] { showConnectAs(); }, grey));
    showPage(QStringLiteral("Debug"), buttons);
}

void DeveloperPopup::showConnectAs() {
    QVXPopupManager& popups = QVXPopupManager::sharedManager();
    popups.showTextViewPopup(
        QStringLiteral("Connect as..."), QString(), QStringLiteral("Go!"), L(QStringLiteral("Cancel")),
        [] {
            // The text is read when the button is pressed and before closeAll() below takes the
            // popup away. Blanks around it are dropped: " anna " is sent as "anna".
            const QString login =
                QVXPopupManager::sharedManager().textFieldContent().value_or(QString()).trimmed();
            QVCore& core = QVCore::sharedCore();
            StoredAccounts* accounts = core.accounts();
            // The password is read here and handed on; it is never logged.
            const QString password =
                accounts ? accounts->getCurrentPassword().value_or(QString()) : QString();
            // The name typed goes out with the current account's password, and the current login
            // goes along as the admin. Both are read before connect(), while the current account
            // is still the admin's; with no stored accounts the password is empty and the admin
            // absent.
            const std::optional<QString> admin = accounts ? accounts->getCurrentLogin() : std::nullopt;
            core.connect(login, password, true, admin, [](bool success, const ErrorPtr& error) {
                if (success)
                    showFreshMain();
                else
                    backToSignIn(error);
            });
            closeAll();
        },
        {}, false, L(QStringLiteral("e-mail or pseudo")), QString());
}

} // namespace qv
