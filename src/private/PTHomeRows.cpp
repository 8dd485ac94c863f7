/*
 * Builds the row lists of three tables from plain counts, with the height and text width that go
 * with them. The wide layout spreads the content over the tables, while the narrow one stacks it
 * in the left table with separator rows between the parts. Both go through the same two helpers,
 * so a list looks alike in either layout. Nothing is stored: a changed count needs a new call.
 */
#include "private/PTHomeRows.h"

namespace qv {

namespace {

using Kind = PTHomeRows::Kind;
using Row = PTHomeRows::Row;

// Each row but the last asks for a line below it: a count of 3 gives true, true, false. A count of
// 0 adds nothing.
void entries(QList<Row>& out, Kind kind, int count) {
    for (int k = 0; k < count; ++k)
        out.append({kind, k, k + 1 < count});
}

// A header, then the list or its no-result row; see-more only after a list that has entries.
void block(QList<Row>& out, Kind header, Kind item, Kind none, Kind more, int count, bool hasMore) {
    out.append({header});
    if (count == 0) {
        out.append({none});
        return;
    }
    // The last item draws its line only when the see-more row follows it.
    for (int k = 0; k < count; ++k)
        out.append({item, k, k + 1 < count || hasMore});
    if (hasMore)
        out.append({more});
}

} // namespace

QList<Row> PTHomeRows::rows(Table table, bool wide, const State& s) {
    QList<Row> out;
    if (wide) {
        switch (table) {
        case Table::top:
            out.append({Kind::text, -1, s.topEntries + s.bottomEntries > 0});
            entries(out, Kind::topEntry, s.topEntries);
            // The first list ended without a line, so it is put back where the second list
            // continues it. Both counts are checked because last() would otherwise hit the text
            // row.
            if (s.topEntries > 0 && s.bottomEntries > 0)
                out.last().drawSeparator = true;
            entries(out, Kind::bottomEntry, s.bottomEntries);
            break;
        case Table::left:
            block(out, Kind::myHeader, Kind::myTournament, Kind::myNoResult, Kind::mySeeMore, s.myTournaments,
                  s.moreTournaments);
            break;
        case Table::right:
            block(out, Kind::lastHeader, Kind::lastTournament, Kind::lastNoResult, Kind::lastSeeMore,
                  s.lastTournaments, s.moreArchives);
            break;
        }
        return out;
    }
    // The narrow layout puts everything in the left table, so the other two stay empty.
    if (table != Table::left)
        return out;
    out.append({Kind::text, -1, s.topEntries > 0});
    entries(out, Kind::topEntry, s.topEntries);
    out.append({Kind::separator});
    block(out, Kind::myHeader, Kind::myTournament, Kind::myNoResult, Kind::mySeeMore, s.myTournaments,
          s.moreTournaments);
    out.append({Kind::separator});
    block(out, Kind::lastHeader, Kind::lastTournament, Kind::lastNoResult, Kind::lastSeeMore,
          s.lastTournaments, s.moreArchives);
    out.append({Kind::separator});
    entries(out, Kind::bottomEntry, s.bottomEntries);
    out.append({Kind::separator});
    return out;
}

double PTHomeRows::height(Kind kind, double textRowHeight) {
    switch (kind) {
    case Kind::text:
        return textRowHeight;
    case Kind::separator:
        return 10;
    case Kind::myHeader:
        return 38;
    default:
        return kLineHeight;
    }
}

// Relies on rows() putting the header first in the wide left and right tables.
bool PTHomeRows::isGroupRow(Table table, int row, bool wide) {
    return wide && row == 0 && table != Table::top;
}

// A width of 400 leaves 380, or 365 with the scroller shown.
double PTHomeRows::textWidth(double scrollViewWidth, bool scrollerShown) {
    return scrollViewWidth - 10 - (scrollerShown ? 15 : 0) - 10;
}

} // namespace qv
