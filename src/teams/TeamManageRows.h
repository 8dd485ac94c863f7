#pragma once

#include <QString>

namespace qv {

// The captain's table: three action lines, the starters and the substitutes under their headers,
// then the hand-over and dissolution lines, with separator bands between the blocks.
class TeamManageRows {
public:
    TeamManageRows() = delete;

    static constexpr int kLineHeight = 50;
    static constexpr int kSeparatorHeight = 10;
    static constexpr int kHeaderHeight = 50;
    static constexpr int kSecondHeaderHeight = 30;
    static constexpr int kPlayerHeight = 50;

    struct Layout {
        bool hasTeam = false;
        int starters = 0;
        int substitutes = 0;
        // The team's members and the most a team may have.
        int players = 0;
        int maxPlayers = 0;
        bool full() const { return players == maxPlayers; }
        bool onePlayer() const { return players == 1; }
    };
    static int rowCount(const Layout& l);

    enum class Kind {
        none,
        searchPlayer,
        editDescription,
        invitations,
        separator,
        header,
        starter,
        substitute,
        handOver,
        dissolve
    };
    struct Row {
        Kind kind = Kind::none;
        int index = -1; // into the starters or the substitutes
        int height = 1;
        bool separator = false;
        // A line the team's state turns off: grey, and selecting it does nothing.
        bool greyed = false;
        QString key;  // label of a line, title of a header
        QString icon; // picture of a line
        bool legend = false;
        bool operator==(const Row&) const = default;
        static Row of(Kind kind, int index, int height, bool separator = false) {
            Row row;
            row.kind = kind;
            row.index = index;
            row.height = height;
            row.separator = separator;
            return row;
        }
    };
    // A row outside the table is none, 1 high.
    static Row row(const Layout& l, int r);
    // Whether choosing the row runs an action.
    static bool selectable(const Row& row);
};

} // namespace qv
