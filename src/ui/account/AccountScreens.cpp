#include "ui/account/AccountScreens.h"

#include "ui/account/QVXIntroViewController.h"
#include "ui/account/QVXSignInViewController.h"
#include "ui/account/QVXStartupViewController.h"

namespace qv {

void AccountScreens::registerScreens() {
    QVXStartupViewController::registerScreen();
    QVXIntroViewController::registerScreen();
    QVXSignInViewController::registerScreen();
}

} // namespace qv
