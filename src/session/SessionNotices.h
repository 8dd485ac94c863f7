#pragma once

#include <QString>

#include <functional>

namespace qv {

// The notice banners and the small per-user state the shell keeps beside them.
class SessionNotices {
public:
    // A notice banner: about a player (a friend who came online) or a message of the service.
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
        QString thread;               // notices of one thread coalesce while waiting; empty: never
    };

    virtual ~SessionNotices() = default;

    virtual void showNotice(const PlayerNotice& notice) = 0;
    virtual void cancelAllNotifications() = 0;
    // Clears every tooltip flag and counter kept in the user defaults.
    virtual void resetTooltips() = 0;
    // The user name the crash reporter attaches to its reports.
    virtual void setCrashReporterUserName(const QString& name) = 0;
};

} // namespace qv
