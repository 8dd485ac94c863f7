#pragma once

#include "ui/shell/ShellAccounts.h"

namespace qv {

class AccountsManager;

// The stored accounts as the window controller's sign-in road asks for them.
class ShellAccountsLink : public ShellAccounts {
public:
    explicit ShellAccountsLink(AccountsManager& accounts)
        : m_accounts(accounts) {}

    int numberOfAccounts() const override;
    bool currentHasPassword() const override;

private:
    AccountsManager& m_accounts;
};

} // namespace qv
