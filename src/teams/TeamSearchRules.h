#pragma once

#include <QString>

#include <optional>

namespace qv {

// What the two delayed search fields do with a change of their text and when they send.
class TeamSearchRules {
public:
    TeamSearchRules() = delete;

    static constexpr int kTeamSearchMinimum = 5;
    static constexpr int kPlayerSearchMinimum = 4;
    static constexpr int kDelayMs = 1000;

    enum class Action {
        keep,      // nothing sent, the list kept
        clearList, // nothing sent, the list emptied
        searchNow, // sent at once
        armTimer,  // sent when the delay runs out
    };
    struct Typing {
        Action action = Action::keep;
        bool buttonEnabled = false;
        bool operator==(const Typing&) const = default;
    };
    static Typing teamSearchTyping(const QString& text);
    static Typing playerSearchTyping(const QString& text);

    // What a player search sends, none when a short name stops it. The friends segment lists
    // all friends whatever is typed or chosen.
    struct PlayerQuery {
        QString search;
        bool friendsOnly = false;
        QString countryCode;
        bool operator==(const PlayerQuery&) const = default;
    };
    static std::optional<PlayerQuery> playerQuery(bool friendsSegment, const QString& text,
                                                  const std::optional<QString>& countryCode);
};

} // namespace qv
