#pragma once

// The application's window controller and its main screen, as the screen roads reach them.

#include "ui/shell/QVXMainViewController.h"
#include "ui/shell/QVXMainWindowController.h"

namespace qv::test {

inline QVXMainWindowController& wc() {
    return QVXMainWindowController::wController();
}

inline QVXMainViewController* mainView() {
    return qobject_cast<QVXMainViewController*>(wc().mainViewController());
}

} // namespace qv::test
