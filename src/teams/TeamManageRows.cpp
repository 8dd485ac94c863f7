/*
 * Lays out the captain's table from the member counts. row turns an index into a complete
 * description of kind, height, texts and state, and rowCount bounds it. selectable then judges
 * such a row by its kind and greyed flag, so the greying decided in row also blocks the action.
 */
#include "teams/TeamManageRows.h"

namespace qv {

namespace {

using Row = TeamManageRows::Row;
using Kind = TeamManageRows::Kind;

Row line(Kind kind, const char* key, const char* icon, bool separator, bool greyed) {
    Row row = Row::of(kind, -1, TeamManageRows::kLineHeight, separator);
    row.greyed = greyed;
    row.key = QString::fromLatin1(key);
    row.icon = QString::fromLatin1(icon);
    return row;
}

Row band() {
    return Row::of(Kind::separator, -1, TeamManageRows::kSeparatorHeight);
}

} // namespace

int TeamManageRows::rowCount(const Layout& l) {
    if (!l.hasTeam)
        return 0;
    // Each filled group adds its header and a band below it. 2 starters and 1 substitute give 7 +
    // 4 + 3 = 14 rows.
    return 7 + (l.starters > 0 ? l.starters + 2 : 0) + (l.substitutes > 0 ? l.substitutes + 2 : 0);
}

TeamManageRows::Row TeamManageRows::row(const Layout& l, int r) {
    if (r < 0 || r >= rowCount(l))
        return {};
    const int T = l.starters;
    const int R = l.substitutes;
    // The second header and the band above it exist only when both groups are filled; a lone group
    // uses the header at row 4.
    const int S = T > 0 && R > 0 ? 2 : 0;
    switch (r) {
    case 0:
        return line(Kind::searchPlayer, "Search user", "icon-rechercher-joueur", true, l.full());
    case 1:
        return line(Kind::editDescription, "editTeamDescription", "icon-editer-presentation", true, false);
    case 2:
        return line(Kind::invitations, "manageTeamInvites", "icon-gerer-invitations", false, l.full());
    case 3:
        return band();
    case 4: {
        Row header = Row::of(Kind::header, -1, kHeaderHeight);
        header.key = T > 0 ? QStringLiteral("titulaires") : QStringLiteral("substitutes");
        header.legend = true;
        return header;
    }
    default:
        break;
    }
    // The last starter has no line under it, since a band follows.
    if (r <= T + 4)
        return Row::of(Kind::starter, r - 5, kPlayerHeight, r != T + 4);
    if (S == 2 && r == T + 5)
        return band();
    if (S == 2 && r == T + 6) {
        Row header = Row::of(Kind::header, -1, kSecondHeaderHeight);
        header.key = QStringLiteral("substitutes");
        return header;
    }
    // With 2 starters and 1 substitute, last = 2 + 2 + 1 + 4 = 9: bands at 10 and 13, hand-over at
    // 11, dissolution at 12.
    const int last = T + S + R + 4;
    if (r <= last)
        return Row::of(Kind::substitute, r - T - S - 5, kPlayerHeight, r != last);
    if (r == last + 1 || r == last + 4)
        return band();
    if (r == last + 2)
        return line(Kind::handOver, "transfertLeadership", "icon-transfert-capitanat", true, l.onePlayer());
    return line(Kind::dissolve, "dissolveTeam", "icon-dissoudre-equipe", false, false);
}

bool TeamManageRows::selectable(const Row& row) {
    switch (row.kind) {
    case Kind::none:
    case Kind::separator:
    case Kind::header:
        return false;
    default:
        return !row.greyed;
    }
}

} // namespace qv
