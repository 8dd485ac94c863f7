#pragma once

#include "records/DuelHistory.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace qv {

// How one row of the duels page shows its duel: the status text, the three buttons and the trash
// button, from the row's state as the user sees it.
struct DuelRowLook {
    enum class Color { none, green, red, purple };
    enum class Action { none, acceptReset, refuseReset, challenge, play, see, acceptDuel, refuseDuel };
    struct Button {
        bool visible = false;
        QString title;
        Color color = Color::none;
        Action action = Action::none;
        bool operator==(const Button&) const = default;
    };

    static constexpr qint64 kRobotID = -2;

    // The state shown: a running or pending duel whose expiry date has passed in server time is
    // lowered to no duel.
    qint64 status = DuelHistory::noDuel;
    bool resetRequest = false;
    // Plain text; the pseudo it may carry is the opponent's and is never markup.
    QString text;
    // The count-down's prefix and end, set only when the row counts down.
    std::optional<QString> countDownPrefix;
    std::optional<QDateTime> countDownEnd;
    Button button1;
    Button button2;
    Button button3;
    // The challenge sent takes no room for its button; a duel to play shows its button on the
    // first button's line.
    bool button3Collapsed = false;
    bool button3OnFirstLine = false;
    bool trashShown = false;

    // `expired`: the row's expiry date has passed in server time (see hasExpired).
    static DuelRowLook of(const DuelHistory& history, bool expired);
    static DuelRowLook of(const DuelHistory& history) { return of(history, hasExpired(history)); }
    // A row without an expiry date never expires.
    static bool hasExpired(const DuelHistory& history);
    // States 1 and 2 fall back to no duel once expired; the others keep theirs.
    static bool lowersWhenExpired(qint64 status);
};

} // namespace qv
