#include "ui/private/PrivateScreens.h"

#include "ui/private/PTScreens.h"
#include "ui/private/QVXPTHomeViewController.h"
#include "ui/shell/ScreenFactory.h"

namespace qv {

void PrivateScreens::registerScreens() {
    ScreenFactory::registerScreen(PTScreens::kHome, [] { return new QVXPTHomeViewController; });
}

} // namespace qv
