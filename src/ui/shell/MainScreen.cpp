#include "ui/shell/MainScreen.h"

#include "ui/shell/QVXMainWindowController.h"

namespace qv {

MainScreen* mainScreen() {
    return dynamic_cast<MainScreen*>(QVXMainWindowController::vController());
}

MainScreen* mainScreenFor(const QWidget* widget) {
    for (const QWidget* w = widget; w; w = w->parentWidget())
        if (auto* main = dynamic_cast<MainScreen*>(const_cast<QWidget*>(w)))
            return main;
    return mainScreen();
}

} // namespace qv
