#pragma once

// What the community screen tests read of the window: its main screen, the screen it shows, its
// popup and popover. Header-only.

#include "MainWindowAccess.h"
#include "ui/community/CommunityScreens.h"
#include "ui/shell/PopoverFrame.h"
#include "ui/shell/QVXMainViewController.h"
#include "ui/shell/QVXMainWindowController.h"
#include "ui/shell/QVXPopupBasic.h"
#include "ui/shell/QVXPopupManager.h"

#include <QMainWindow>
#include <QTest>

namespace qv::test {

template <typename T> T* content() {
    return mainView() ? qobject_cast<T*>(mainView()->getCurrentViewController()) : nullptr;
}

inline QVXPopupBasic* popup() {
    return qobject_cast<QVXPopupBasic*>(wc().currentPopup());
}

inline QVXPopupBasic* popover() {
    PopoverFrame* frame = QVXPopupManager::sharedManager().popover();
    return frame ? qobject_cast<QVXPopupBasic*>(frame->content()) : nullptr;
}

// The window at 1280 × 800, active, showing the main screen with the community screens registered.
inline bool showMainScreen(QMainWindow* window) {
    QVXMainViewController::registerScreens();
    CommunityScreens::registerScreens();
    window->resize(1280, 800);
    window->show();
    window->activateWindow();
    if (!QTest::qWaitForWindowActive(window))
        return false;
    wc().showMain();
    return mainView() != nullptr;
}

} // namespace qv::test
