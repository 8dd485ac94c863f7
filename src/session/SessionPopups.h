#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

namespace qv {

// The popups the session opens. Texts that come from the server are handed over as they came and
// must be shown as plain text.
class SessionPopups {
public:
    virtual ~SessionPopups() = default;

    // An information popup with one button; okHandler (may be empty) runs when it is pressed.
    virtual void showInfoPopup(const QString& title, const QString& message, const QString& button,
                               std::function<void()> okHandler) = 0;
    // The same, for a popup that something waits behind: okHandler also runs, once, should the popup
    // go unpressed (another popup takes its place, the window closes it).
    virtual void showAwaitedInfoPopup(const QString& title, const QString& message, const QString& button,
                                      std::function<void()> okHandler) {
        showInfoPopup(title, message, button, std::move(okHandler));
    }
    // A two-button popup; either handler may be empty.
    virtual void showChoicePopup(const QString& title, const QString& message, const QString& textYes,
                                 const QString& textNo, std::function<void()> yesHandler,
                                 std::function<void()> noHandler) = 0;
    // The partner-training popup: an incoming invitation, or the answer to the player's own.
    virtual void showPairInvitationPopup(const QJsonObject& datas, bool isInvitation) = 0;
    // The deal-report page as a popup, loaded with a POST of the body (none: without a body).
    virtual void showReportDealPage(const QUrl& url, const std::optional<QByteArray>& postData) = 0;
};

} // namespace qv
