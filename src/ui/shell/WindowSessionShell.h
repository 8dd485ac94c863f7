#pragma once

#include "session/SessionShell.h"

#include <functional>
#include <memory>

namespace qv {

class QVXViewController;
class UserInputFilter;

// What the session asks of the shell, served by the window controller and the popup factory.
// Members whose screens are not built yet do nothing.
class WindowSessionShell : public SessionShell {
public:
    // Makes the game table screen from its setup; installed by the application.
    using GameTableMaker = std::function<QVXViewController*(const GameTableSetup&)>;
    void setGameTableMaker(GameTableMaker maker) { m_gameTableMaker = std::move(maker); }

    WindowSessionShell();
    ~WindowSessionShell() override;
    WindowSessionShell(const WindowSessionShell&) = delete;
    WindowSessionShell& operator=(const WindowSessionShell&) = delete;

    void openLoginView(bool flag, const QString& message) override;
    void closePopup() override;
    void currentScreenWillDisappear() override {}
    void showGameTable(const GameTableSetup& setup) override;
    // The duels page is the main screen's current content.
    bool screenIsDuels() const override;
    // The partner-training invitation is the main screen's current content.
    bool screenIsPerPairSetting() const override;
    ActivityToken holdActivity() override;
    // An application-wide filter of the user's input while a handler is set.
    void watchUserInput(std::function<void()> onInput) override;
    void handleError(const ErrorPtr& error) override;

    void showAwaitedInfoPopup(const QString& title, const QString& message, const QString& button,
                              std::function<void()> okHandler) override;
    void showInfoPopup(const QString& title, const QString& message, const QString& button,
                       std::function<void()> okHandler) override;
    void showChoicePopup(const QString& title, const QString& message, const QString& textYes,
                         const QString& textNo, std::function<void()> yesHandler,
                         std::function<void()> noHandler) override;
    // The partner-training invitation or answer popup, made by its ScreenFactory name.
    void showPairInvitationPopup(const QJsonObject& datas, bool isInvitation) override;
    // The report screen, made by its ScreenFactory name, as the window's popup.
    void showReportDealPage(const QUrl& url, const std::optional<QByteArray>& postData) override;

    void showNotice(const PlayerNotice& notice) override;
    void cancelAllNotifications() override;
    void resetTooltips() override;
    void setCrashReporterUserName(const QString& name) override;

private:
    GameTableMaker m_gameTableMaker;
    std::unique_ptr<UserInputFilter> m_inputFilter;
};

} // namespace qv
