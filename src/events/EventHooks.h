#pragma once

#include "server/Error.h"

#include <QJsonObject>
#include <QString>
#include <QVariant>

#include <functional>
#include <optional>

namespace qv {

// What the event channel and its dispatch reach in the higher layers: the session object, the
// chat core and the window. Each layer fills in its part; an unset hook means that the object
// behind it does not exist, and the step that needs it is left out (a chat message that no builder
// makes is never posted).
struct EventHooks {
    // ---- Chat core ----

    // The chat message record (for the notification's user info) and its chat room.
    struct ChatMessage {
        QVariant record;
        std::optional<QString> chatroomID;
    };
    std::function<ChatMessage(const QJsonObject& dictionary)> chatMessageFromDictionary;
    std::function<void(const QString& chatroomID)> playerKickedFromChatroom;

    // ---- Session object ----

    // The chat room of the team championship summary; none without a summary.
    std::function<std::optional<QString>()> teamChatroomID;
    // One more unread message in the team's chat room.
    std::function<void()> addTeamChatMessage;
    // Reloads the team championship summary; `done` runs once the reload has ended, whatever its
    // outcome.
    std::function<void(std::function<void()> done)> getTeamSummary;
    // Marks the tournament badges dirty and refreshes them when needed.
    std::function<void()> setTournamentBadgesDirty;
    std::function<void()> updateTournamentBadgesIfNeeded;
    // Ends the session (timers, channel, caches) before the sign-in road opens.
    std::function<void()> endSession;

    // ---- Window ----
    std::function<void()> closePopup;
    std::function<void(bool, const QString& message)> openLoginView;
    std::function<void(const QString& title, const QString& message, const QString& button,
                       std::function<void()> okHandler)>
        showInfoPopup;
    // The current screen of the main screen is about to be covered.
    std::function<void()> currentScreenWillDisappear;
    // The session has ended on the server: reported where the calls report theirs, so that the
    // user is told once. Unset, the channel shows its own popup.
    std::function<void(const ErrorPtr& error)> sessionExpired;
};

} // namespace qv
