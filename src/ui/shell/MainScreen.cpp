/*
 * Finds the main screen and turns requests to show something in it into ScreenNavigation calls,
 * the ScreenPlace telling where the screen goes.
 */
#include "ui/shell/MainScreen.h"

#include "ui/shell/QVXMainWindowController.h"
#include "ui/shell/QVXViewController.h"
#include "ui/shell/ScreenNavigation.h"

namespace qv {

MainScreen* mainScreen() {
    // Null also when the window's controller is not a MainScreen.
    return dynamic_cast<MainScreen*>(QVXMainWindowController::vController());
}

MainScreen* mainScreenFor(const QWidget* widget) {
    // The search starts at the widget itself and climbs its parents; a null widget skips straight
    // to the window's main screen.
    for (const QWidget* w = widget; w; w = w->parentWidget())
        if (auto* main = dynamic_cast<MainScreen*>(const_cast<QWidget*>(w)))
            return main;
    return mainScreen();
}

void showInMainScreen(const QWidget* from, QVXViewController* screen) {
    ScreenNavigation::shared().show(screen, ScreenPlace::content(from));
}

void MainScreen::showViewController(QVXViewController* screen, bool addToStack, bool widthFixed) {
    ScreenNavigation::shared().show(screen, ScreenPlace::contentOf(this, addToStack, widthFixed));
}

void MainScreen::showControllerWithCurrentRemove(QVXViewController* screen) {
    ScreenNavigation::shared().show(screen, ScreenPlace::contentOf(this).replacingCurrent());
}

} // namespace qv
