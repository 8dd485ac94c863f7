#pragma once

#include "model/Deal.h"
#include "model/GamePlayer.h"
#include "model/Table.h"
#include "records/DuelHistory.h"
#include "records/QVPlayerLight.h"
#include "records/Tournament.h"
#include "server/Error.h"

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

namespace qv {

// What the game table is opened with.
struct GameTableSetup {
    DealPtr deal;
    TablePtr table;
    TournamentPtr tournament;
    std::optional<QString> gameID;
    // The bidding profile the game was started with.
    qint64 startedConventionProfile = -1;
    // The partner of a partner-training game, from the players cache.
    QVPlayerLightPtr partnerPlayer;
    // The opponent and the duel of a duel game.
    GamePlayerPtr duelOpponent;
    DuelHistoryPtr duelHistory;
    bool replayDisabled = false;
};

// What the session shows through the application shell: the sign-in road, popups and notice
// banners. The shell installs its implementation; every member does nothing by default. Texts that
// come from the server are handed over as they came and must be shown as plain text.
class SessionShell {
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

    // The central reaction to a failed call (logs it, shows the popup its code calls for).
    virtual void handleError(const ErrorPtr& error) { Q_UNUSED(error); }
    // The window's blocking activity overlay.
    virtual void showActivityIndicator() {}
    virtual void hideActivityIndicator() {}
    // Creates the game table screen with the setup and pushes it on the window.
    virtual void showGameTable(const GameTableSetup& setup) { Q_UNUSED(setup); }
    virtual void closePopup() {}
    // A two-button popup; either handler may be empty.
    virtual void showChoicePopup(const QString& title, const QString& message, const QString& textYes,
                                 const QString& textNo, std::function<void()> yesHandler,
                                 std::function<void()> noHandler) {
        Q_UNUSED(title);
        Q_UNUSED(message);
        Q_UNUSED(textYes);
        Q_UNUSED(textNo);
        Q_UNUSED(yesHandler);
        Q_UNUSED(noHandler);
    }
    // The main screen shows the duels screen.
    virtual bool screenIsDuels() const { return false; }
    // The current screen is the partner-training invitation screen.
    virtual bool screenIsPerPairSetting() const { return false; }
    // The partner-training popup: an incoming invitation, or the answer to the player's own.
    virtual void showPairInvitationPopup(const QJsonObject& datas, bool isInvitation) {
        Q_UNUSED(datas);
        Q_UNUSED(isInvitation);
    }
    // The deal-report page as a popup, loaded with a POST of the body (none: without a body).
    virtual void showReportDealPage(const QUrl& url, const std::optional<QByteArray>& postData) {
        Q_UNUSED(url);
        Q_UNUSED(postData);
    }
};

} // namespace qv
