#pragma once

#include <QString>

#include <functional>

namespace qv {

// What the session shows through the application shell: the sign-in road, popups and notice
// banners. The shell installs its implementation; every member does nothing by default. Texts that
// come from the server are handed over as they came and must be shown as plain text.
class SessionShell {
public:
    // A notice banner about a player (a friend who came online).
    struct PlayerNotice {
        QString title;    // plain text; `boldText` is the part shown in the bold face, size 15
        QString boldText; // empty when none
        int type = 2;
        bool linedBackground = true;
        double hideAfter = 2.0;
        int category = 2;
        qint64 playerID = -1;
        bool hasAvatar = false;
        bool showOnTable = false;
        std::function<void()> action; // run on a click
    };

    virtual ~SessionShell() = default;

    // The sign-in road with an optional message (the window controller's openLoginView).
    virtual void openLoginView(bool flag, const QString& message) {
        Q_UNUSED(flag);
        Q_UNUSED(message);
    }
    // An information popup with one button; okHandler (may be empty) runs when it is pressed.
    virtual void showInfoPopup(const QString& title, const QString& message, const QString& button,
                               std::function<void()> okHandler) {
        Q_UNUSED(title);
        Q_UNUSED(message);
        Q_UNUSED(button);
        Q_UNUSED(okHandler);
    }
    virtual void showNotice(const PlayerNotice& notice) { Q_UNUSED(notice); }
    virtual void cancelAllNotifications() {}
    // Clears every tooltip flag and counter kept in the user defaults.
    virtual void resetTooltips() {}
    // The user name the crash reporter attaches to its reports.
    virtual void setCrashReporterUserName(const QString& name) { Q_UNUSED(name); }
};

} // namespace qv
