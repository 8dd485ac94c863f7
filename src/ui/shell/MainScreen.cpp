#include "ui/shell/MainScreen.h"

#include "ui/shell/QVXMainWindowController.h"

namespace qv {

MainScreen* mainScreen() {
    return dynamic_cast<MainScreen*>(QVXMainWindowController::vController());
}

} // namespace qv
