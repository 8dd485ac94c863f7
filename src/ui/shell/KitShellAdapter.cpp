/*
 * Carries out the kit's view requests on the window. Popovers and popups wrap the bare widget in a
 * screen of its own and go through ScreenNavigation, while closing goes straight to the window
 * controller.
 */
#include "ui/shell/KitShellAdapter.h"

#include "ui/shell/MainScreen.h"
#include "ui/shell/QVXMainWindowController.h"
#include "ui/shell/QVXPopupManager.h"
#include "ui/shell/QVXViewController.h"
#include "ui/shell/ScreenNavigation.h"

#include <QVBoxLayout>

namespace qv {

namespace {

// The window shows screens; a kit view travels inside one that holds nothing else.
QVXViewController* screenHolding(QWidget* content) {
    // Polishing applies the style first, so that the size hint read below reflects it.
    content->ensurePolished();
    auto* screen = new QVXViewController;
    auto* layout = new QVBoxLayout(screen);
    layout->setContentsMargins(0, 0, 0, 0);
    // The layout makes the screen the content's parent, so deleting the screen deletes the content
    // too.
    layout->addWidget(content);
    screen->resize(screen->sizeHint());
    return screen;
}

} // namespace

void KitShellAdapter::showPopover(QWidget* content, QWidget* anchor, bool positionX) {
    if (!content)
        return;
    // The content was handed over by the caller, so with nothing to attach it to it is deleted
    // here.
    if (!anchor) {
        delete content;
        return;
    }
    ScreenNavigation::shared().show(screenHolding(content), ScreenPlace::popover(anchor, positionX));
}

void KitShellAdapter::closePopover() {
    QVXMainWindowController::wController().closePopover();
}

void KitShellAdapter::showPopup(QWidget* content) {
    if (content)
        ScreenNavigation::shared().show(screenHolding(content), ScreenPlace::popup());
}

void KitShellAdapter::closePopup() {
    QVXMainWindowController::wController().closePopup();
}

void KitShellAdapter::showProfile(qint64 playerID) {
    // Without a main screen the request is dropped.
    if (MainScreen* main = mainScreen())
        main->showCDV(playerID);
}

void KitShellAdapter::showAvatarFullScreen(qint64 playerID) {
    QVXPopupManager::sharedManager().showAvatarFullScreen(playerID);
}

bool KitShellAdapter::isMainScreenCurrent() const {
    const auto& window = QVXMainWindowController::wController();
    QVXViewController* current = window.currentViewController();
    // The null test comes first because two null pointers would compare equal.
    return current && current == window.mainViewController() && dynamic_cast<MainScreen*>(current);
}

} // namespace qv
