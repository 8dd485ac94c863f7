#include "ui/shell/WindowSessionShell.h"

#include "platform/CrashReporter.h"
#include "shell/QVTooltipManager.h"
#include "ui/shell/QVXMainWindowController.h"

namespace qv {

void WindowSessionShell::openLoginView(bool flag, const QString& message) {
    QVXMainWindowController::wController().openLoginView(flag, message);
}

void WindowSessionShell::resetTooltips() {
    QVTooltipManager::sharedInstance().reset();
}

void WindowSessionShell::setCrashReporterUserName(const QString& name) {
    CrashReporter::shared().setUserName(name);
}

void WindowSessionShell::showActivityIndicator() {
    QVXMainWindowController::wController().showActivityIndicator();
}

void WindowSessionShell::hideActivityIndicator() {
    QVXMainWindowController::wController().hideActivityIndicator();
}

void WindowSessionShell::closePopup() {
    QVXMainWindowController::wController().closePopup();
}

void WindowSessionShell::showGameTable(const GameTableSetup& setup) {
    if (!m_gameTableMaker)
        return;
    if (QVXViewController* screen = m_gameTableMaker(setup))
        QVXMainWindowController::wController().showViewController(screen);
}

} // namespace qv
