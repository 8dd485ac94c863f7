#pragma once

#include <QString>

namespace qv {

// The sign-in popup, filled with an address.
struct SignInPopupSetup {
    QString useEmail;
};

} // namespace qv
