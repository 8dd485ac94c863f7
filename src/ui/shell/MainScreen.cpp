#include "ui/shell/MainScreen.h"

#include "ui/shell/QVXMainWindowController.h"
#include "ui/shell/QVXViewController.h"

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

void showInMainScreen(const QWidget* from, QVXViewController* screen) {
    if (!screen)
        return;
    if (MainScreen* main = mainScreenFor(from))
        main->showViewController(screen);
    else
        delete screen;
}

} // namespace qv
