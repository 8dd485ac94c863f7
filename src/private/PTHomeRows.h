#pragma once

#include <QList>

namespace qv {

// The rows of the private tournaments home's three tables, in the wide layout (menu on top, the
// player's tournaments left, the last ones right) and the narrow one (everything in the left table).
class PTHomeRows {
public:
    enum class Table { top, left, right };
    enum class Kind {
        text,
        topEntry,
        bottomEntry,
        separator,
        myHeader,
        myTournament,
        myNoResult,
        mySeeMore,
        lastHeader,
        lastTournament,
        lastNoResult,
        lastSeeMore,
    };
    struct Row {
        Kind kind = Kind::separator;
        // Into the menu list or the tournament list of its kind; -1 for the others.
        int index = -1;
        bool drawSeparator = false;
        bool operator==(const Row&) const = default;
    };
    struct State {
        int topEntries = 0;
        int bottomEntries = 0;
        int myTournaments = 0;
        int lastTournaments = 0;
        bool moreTournaments = false;
        bool moreArchives = false;
    };

    static constexpr double kWideFrom = 1210;
    static constexpr double kLineHeight = 50;
    static constexpr double kLeftShift = -305;

    PTHomeRows() = delete;

    static bool isWide(double viewWidth) { return viewWidth >= kWideFrom; }
    // A table the layout does not use has no rows.
    static QList<Row> rows(Table table, bool wide, const State& state);
    static double height(Kind kind, double textRowHeight);
    // Only the two headers of the wide layout.
    static bool isGroupRow(Table table, int row, bool wide);
    // The width the presentation text wraps to in a table of that width.
    static double textWidth(double scrollViewWidth, bool scrollerShown);
};

} // namespace qv
