#pragma once

#include "session/SessionShell.h"

#include <functional>

namespace qv {

class QVXViewController;

// What the session asks of the shell, served by the window controller. Members whose screens are
// not built yet only log that they were asked.
class WindowSessionShell : public SessionShell {
public:
    // Makes the game table screen from its setup; installed by the application.
    using GameTableMaker = std::function<QVXViewController*(const GameTableSetup&)>;
    void setGameTableMaker(GameTableMaker maker) { m_gameTableMaker = std::move(maker); }

    void openLoginView(bool flag, const QString& message) override;
    void resetTooltips() override;
    void setCrashReporterUserName(const QString& name) override;
    void showActivityIndicator() override;
    void hideActivityIndicator() override;
    void closePopup() override;

    void showInfoPopup(const QString& title, const QString& message, const QString& button,
                       std::function<void()> handler) override;
    void showChoicePopup(const QString& title, const QString& message, const QString& textYes,
                         const QString& textNo, std::function<void()> yes, std::function<void()> no) override;
    void showPairInvitationPopup(const QJsonObject& datas, bool isInvitation) override;
    void showReportDealPage(const QUrl& url, const std::optional<QByteArray>& postData) override;
    void showNotice(const PlayerNotice& notice) override;
    void cancelAllNotifications() override;
    void currentScreenWillDisappear() override;
    void showGameTable(const GameTableSetup& setup) override;
    bool screenIsDuels() const override;
    bool screenIsPerPairSetting() const override;
    void handleError(const ErrorPtr& error) override;

private:
    GameTableMaker m_gameTableMaker;
};

} // namespace qv
