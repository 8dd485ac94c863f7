#pragma once

#include <QString>

namespace qv {

// What the player search decides without a screen: which button a result row shows, where its
// pseudo sits, when a pattern may be searched and what a friend request sends.
class PlayerSearchRules {
public:
    PlayerSearchRules() = delete;

    static constexpr qsizetype kMinPatternLength = 4;
    // The wait after the last keystroke before a search starts by itself.
    static constexpr int kDelayMs = 2000;

    enum class RowButton { hidden, pending, add, blocked };

    // Relation bits of another player's mask towards the signed-in player.
    static bool isFriend(qint64 mask) { return mask >= 0 && (mask & 2) != 0; }
    static bool pendingFriendShip(qint64 mask) { return mask >= 0 && (mask & 4) != 0; }
    static bool isRequestingFriendShip(qint64 mask) { return mask >= 0 && (mask & 16) != 0; }
    static bool isBlocked(qint64 mask) { return mask >= 0 && (mask & 8) != 0; }

    // The button of a service player's row: a disabled "blocked" for a player the signed-in one
    // blocked, none for a friend or a request of theirs, a disabled "pending" for the player's own
    // request, else "add".
    static RowButton rowButton(qint64 mask);
    // The offset of the pseudo line from the row's centre: 10 with a description under it.
    static int pseudoCenterY(const QString& description);
    static bool searchable(const QString& pattern) { return pattern.size() >= kMinPatternLength; }
    // The mask a friend request sends: the current one with the pending bit.
    static qint64 requestMask(qint64 mask) { return mask | 4; }
};

} // namespace qv
