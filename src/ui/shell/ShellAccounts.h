#pragma once

namespace qv {

// What the sign-in road asks of the accounts kept on the device. The accounts manager implements it.
class ShellAccounts {
public:
    virtual ~ShellAccounts() = default;
    virtual int numberOfAccounts() const = 0;
    virtual bool currentHasPassword() const = 0;
};

} // namespace qv
