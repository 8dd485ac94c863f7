#pragma once

// A window controller on an offscreen window, for screens that only need its overlay.

#include "ui/shell/QVXMainWindowController.h"

#include <QMainWindow>

#include <memory>

namespace qv::test {

class ShellFixtureLite {
public:
    ShellFixtureLite() {
        window = std::make_unique<QMainWindow>();
        window->resize(1280, 800);
        QVXMainWindowController::wController().setWindow(window.get());
        window->show();
    }
    ~ShellFixtureLite() {
        QVXMainWindowController::resetShared();
        window.reset();
    }
    std::unique_ptr<QMainWindow> window;
};

} // namespace qv::test
