/*
 * Answers the shell's questions about stored accounts by forwarding them to an AccountsManager it
 * doesn't own.
 */
#include "ui/account/ShellAccountsLink.h"

#include "accounts/AccountsManager.h"

namespace qv {

int ShellAccountsLink::numberOfAccounts() const {
    return m_accounts.numberOfAccounts();
}

bool ShellAccountsLink::currentHasPassword() const {
    return m_accounts.currentHasPassword();
}

} // namespace qv
