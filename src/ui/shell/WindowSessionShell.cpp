/*
 * Turns the session's requests into calls on the window's shared objects: the main window
 * controller, the popup manager, the notification centre, the tooltip manager and the crash
 * reporter. Whole screens go through ScreenNavigation, either opened by name with a setup struct
 * or shown after being built by the installed maker. The object itself holds just that maker and
 * the current input filter, so the questions about the current screen are answered afresh from the
 * main window on each call.
 */
#include "ui/shell/WindowSessionShell.h"

#include "platform/CrashReporter.h"
#include "platform/QVLog.h"
#include "shell/QVTooltipManager.h"
#include "shell/QVXNotificationCenter.h"
#include "ui/shell/PairInvitationSetup.h"
#include "ui/shell/QVXMainViewController.h"
#include "ui/shell/QVXMainWindowController.h"
#include "ui/shell/QVXNotificationView.h"
#include "ui/shell/QVXPopupManager.h"
#include "ui/shell/QVXViewController.h"
#include "ui/shell/ReportDealSetup.h"
#include "ui/shell/ScreenNavigation.h"
#include "ui/shell/UserInputFilter.h"

namespace qv {

WindowSessionShell::WindowSessionShell() = default;

// Defined here because destroying the unique_ptr needs the complete UserInputFilter type, which
// the header only declares.
WindowSessionShell::~WindowSessionShell() = default;

bool WindowSessionShell::screenIsDuels() const {
    const auto* main =
        qobject_cast<QVXMainViewController*>(QVXMainWindowController::wController().mainViewController());
    // The cast gives null when there is no main controller or it is of another kind, and the
    // answer is then false.
    return main && main->screenIsDuels();
}

bool WindowSessionShell::screenIsPerPairSetting() const {
    const auto* main =
        qobject_cast<QVXMainViewController*>(QVXMainWindowController::wController().mainViewController());
    const QVXViewController* current = main ? main->getCurrentViewController() : nullptr;
    // The screen is recognised by its class name string, so renaming that screen means changing
    // this literal too.
    return current && current->screenClass() == QLatin1String("QVXPerPairSettingViewController");
}

void WindowSessionShell::showPairInvitationPopup(const QJsonObject& datas, bool isInvitation) {
    ScreenNavigation::shared().open(QStringLiteral("QVXPairInvitationPopup"),
                                    PairInvitationSetup{datas, isInvitation}, ScreenPlace::alonePopup());
}

void WindowSessionShell::openLoginView(bool flag, const QString& message) {
    QVXMainWindowController::wController().openLoginView(flag, message);
}

void WindowSessionShell::showNotice(const PlayerNotice& notice) {
    WindowNoticePresenter::install();
    Notice banner;
    banner.type = notice.type;
    banner.title = notice.title;
    banner.boldFirst(notice.boldText);
    // The banner takes a number for its background: 2 for the lined one, 0 otherwise.
    banner.backgroundType = notice.linedBackground ? 2 : 0;
    banner.category = notice.category;
    banner.hideInterval = notice.hideAfter;
    banner.action = notice.action;
    banner.playerID = notice.playerID;
    banner.hasAvatar = notice.hasAvatar;
    banner.thread = notice.thread;
    // Whether to show over the table is not part of the banner and travels as a separate argument.
    QVXNotificationCenter::sharedCenter().showNotice(banner, notice.showOnTable);
}

void WindowSessionShell::cancelAllNotifications() {
    QVXNotificationCenter::sharedCenter().cancelAllNotifications();
}

void WindowSessionShell::resetTooltips() {
    QVTooltipManager::sharedInstance().reset();
}

void WindowSessionShell::setCrashReporterUserName(const QString& name) {
    CrashReporter::shared().setUserName(name);
}

ActivityToken WindowSessionShell::holdActivity() {
    return QVXMainWindowController::wController().holdActivity();
}

void WindowSessionShell::watchUserInput(std::function<void()> onInput) {
    // The old filter goes first, so two handlers are never installed side by side. An empty
    // handler therefore simply ends the watching.
    m_inputFilter.reset();
    // The filter gets no QObject parent, which leaves m_inputFilter as its one owner.
    if (onInput)
        m_inputFilter = std::make_unique<UserInputFilter>(std::move(onInput));
}

void WindowSessionShell::closePopup() {
    QVXPopupManager::sharedManager().closePopup();
}

void WindowSessionShell::showGameTable(const GameTableSetup& setup) {
    // Without a maker the request is logged and dropped; it is not kept for when setGameTableMaker
    // is called later.
    if (!m_gameTableMaker) {
        QVLog::info(QStringLiteral("shell: game table asked before the table exists"));
        return;
    }
    ScreenNavigation::shared().show(m_gameTableMaker(setup), ScreenPlace::window());
}

void WindowSessionShell::showReportDealPage(const QUrl& url, const std::optional<QByteArray>& postData) {
    ScreenNavigation::shared().open(QStringLiteral("QVXReportDealViewController"),
                                    ReportDealSetup{url, postData}, ScreenPlace::alonePopup());
}

void WindowSessionShell::handleError(const ErrorPtr& error) {
    QVXMainWindowController::wController().handleError(error);
}

void WindowSessionShell::showInfoPopup(const QString& title, const QString& message, const QString& button,
                                       std::function<void()> okHandler) {
    QVXPopupManager::sharedManager().showInfoPopup(title, message, button, std::move(okHandler));
}

void WindowSessionShell::showAwaitedInfoPopup(const QString& title, const QString& message,
                                              const QString& button, std::function<void()> okHandler) {
    // The handler is passed as a copy here because it is needed again below. Moving it would leave
    // the test and the second registration with an unspecified function.
    QVXPopupBasic* popup = QVXPopupManager::sharedManager().showInfoPopup(title, message, button, okHandler);
    // The same handler also serves as the popup's unanswered handler, so the caller gives one
    // function for both outcomes. This is skipped when no popup came back or the handler is empty.
    if (popup && okHandler)
        popup->setUnansweredHandler(std::move(okHandler));
}

void WindowSessionShell::showChoicePopup(const QString& title, const QString& message, const QString& textYes,
                                         const QString& textNo, std::function<void()> yesHandler,
                                         std::function<void()> noHandler) {
    QVXPopupManager::sharedManager().showChoicePopup(title, message, textYes, textNo, std::move(yesHandler),
                                                     std::move(noHandler));
}

} // namespace qv
