#pragma once

#include "session/SessionShell.h"

namespace qv {

// What the session asks of the shell, served by the window controller. Members whose screens are
// not built yet keep the do-nothing defaults.
class WindowSessionShell : public SessionShell {
public:
    void openLoginView(bool flag, const QString& message) override;
    void resetTooltips() override;
    void setCrashReporterUserName(const QString& name) override;
    void showActivityIndicator() override;
    void hideActivityIndicator() override;
    void closePopup() override;

    // Screens not built yet: nothing happens.
    void currentScreenWillDisappear() override {}
    void showGameTable(const GameTableSetup&) override {}
    bool screenIsDuels() const override { return false; }
    bool screenIsPerPairSetting() const override { return false; }
    void handleError(const ErrorPtr&) override {}
    void showInfoPopup(const QString&, const QString&, const QString&, std::function<void()>) override {}
    void showChoicePopup(const QString&, const QString&, const QString&, const QString&,
                         std::function<void()>, std::function<void()>) override {}
    void showPairInvitationPopup(const QJsonObject&, bool) override {}
    void showReportDealPage(const QUrl&, const std::optional<QByteArray>&) override {}
    void showNotice(const PlayerNotice&) override {}
    void cancelAllNotifications() override {}
};

} // namespace qv
