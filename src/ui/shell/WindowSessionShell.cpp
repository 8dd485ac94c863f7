#include "ui/shell/WindowSessionShell.h"

#include "platform/CrashReporter.h"
#include "platform/QVLog.h"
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

void WindowSessionShell::showInfoPopup(const QString&, const QString&, const QString&,
                                       std::function<void()>) {
    QVLog::info(QStringLiteral("shell: information popup asked before popups exist"));
}

void WindowSessionShell::showChoicePopup(const QString&, const QString&, const QString&, const QString&,
                                         std::function<void()>, std::function<void()>) {
    QVLog::info(QStringLiteral("shell: choice popup asked before popups exist"));
}

void WindowSessionShell::showPairInvitationPopup(const QJsonObject&, bool) {
    QVLog::info(QStringLiteral("shell: pair invitation asked before its popup exists"));
}

void WindowSessionShell::showReportDealPage(const QUrl&, const std::optional<QByteArray>&) {
    QVLog::info(QStringLiteral("shell: deal report asked before its page exists"));
}

void WindowSessionShell::showNotice(const PlayerNotice&) {
    QVLog::info(QStringLiteral("shell: notice asked before banners exist"));
}

void WindowSessionShell::cancelAllNotifications() {}

void WindowSessionShell::currentScreenWillDisappear() {}

void WindowSessionShell::showGameTable(const GameTableSetup& setup) {
    if (!m_gameTableMaker) {
        QVLog::info(QStringLiteral("shell: game table asked before the table exists"));
        return;
    }
    if (QVXViewController* screen = m_gameTableMaker(setup))
        QVXMainWindowController::wController().showViewController(screen);
}

bool WindowSessionShell::screenIsDuels() const {
    return false;
}

bool WindowSessionShell::screenIsPerPairSetting() const {
    return false;
}

void WindowSessionShell::handleError(const ErrorPtr&) {
    QVLog::info(QStringLiteral("shell: error handed over before the error handler exists"));
}

} // namespace qv
