#pragma once

#include <QString>

namespace qv {

// The forgotten-password request the sign-in screens share: a popup asking for the address, then
// "sendPassword" with what the user left in it.
class ForgotPassword {
public:
    ForgotPassword() = delete;

    // The field starts with login, trimmed.
    static void ask(const QString& login);
};

} // namespace qv
