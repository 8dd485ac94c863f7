#pragma once

#include "session/SessionShell.h"

#include <functional>

namespace qv {

class QVXViewController;

// What the session asks of the shell, served by the window controller. Members whose screens are
// not built yet do nothing.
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
    void showGameTable(const GameTableSetup& setup) override;

    void currentScreenWillDisappear() override {}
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

private:
    GameTableMaker m_gameTableMaker;
};

} // namespace qv
