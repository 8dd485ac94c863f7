#include "ui/account/ShellAccountsLink.h"

#include "accounts/AccountsManager.h"
#include "ui/account/QVXIntroViewController.h"
#include "ui/account/QVXSignInViewController.h"
#include "ui/account/QVXStartupViewController.h"

namespace qv {

int ShellAccountsLink::numberOfAccounts() const {
    return m_accounts.numberOfAccounts();
}

bool ShellAccountsLink::currentHasPassword() const {
    return m_accounts.currentHasPassword();
}

void ShellAccountsLink::registerScreens() {
    QVXStartupViewController::registerScreen();
    QVXIntroViewController::registerScreen();
    QVXSignInViewController::registerScreen();
}

} // namespace qv
