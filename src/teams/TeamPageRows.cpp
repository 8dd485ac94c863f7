/*
 * Describes a team page row by row, with its height, and decides whether joining is offered.
 * layout reduces the records to counts, and row does the index arithmetic that height reuses for
 * its choice.
 */
#include "teams/TeamPageRows.h"

namespace qv {

TeamPageRows::Layout TeamPageRows::layout(const Team& team, const TeamChampionshipData& data) {
    return Layout{team.hasDivision(), int(data.nbLeadPlayersPerTeam()), int(data.nbMaxPlayersPerTeam()),
                  int(team.players().size())};
}

TeamPageRows::Row TeamPageRows::row(const Layout& l, int r) {
    // A division inserts the results row and moves the rest down by one. With a division, 4 lead
    // and 6 places, the headings are rows 2, 7 and 10, and the history is row 11.
    const int h = l.division ? 1 : 0;
    Row out;
    if (r == 0) {
        out.separator = l.division;
        return out;
    }
    if (h == 1 && r == 1) {
        out.kind = Kind::results;
        return out;
    }
    const auto group = [&out](const char* key) {
        out.kind = Kind::group;
        out.groupKey = QString::fromLatin1(key);
        return out;
    };
    if (r == h + 1)
        return group("titulaires");
    if (r == h + l.lead + 2)
        return group("substitutes");
    if (r == h + l.places + 3)
        return group("teamHistory");
    if (r == h + l.places + 4) {
        out.kind = Kind::history;
        return out;
    }
    out.kind = Kind::member;
    // The second heading shifts substitutes by one more: in that example row 6 is member 3 and row
    // 8 member 4. With 5 members, row 9 is member 5, a free place.
    out.member = r <= h + l.lead + 1 ? r - h - 2 : r - h - 3;
    out.freePlace = out.member >= l.members;
    out.separator = r != h + l.lead + 1 && r != h + l.places + 2;
    return out;
}

int TeamPageRows::height(const Layout& l, int r, std::optional<int> descriptionHeight) {
    if (r == 0)
        return descriptionHeight ? *descriptionHeight + 10 : 1;
    switch (row(l, r).kind) {
    case Kind::results:
        return kResultsHeight;
    case Kind::group:
        return kGroupHeight;
    default:
        return kRowHeight;
    }
}

bool TeamPageRows::canJoin(const Team& team, const TeamChampionshipData& data,
                           const TeamChampionshipData* session, const std::optional<qint64>& playerID,
                           bool dontShowJoin) {
    if (team.playerIsMember(playerID))
        return false;
    if (team.players().size() == data.nbMaxPlayersPerTeam())
        return false;
    // Without a session record joining is not offered, nor to someone who already has a team.
    if (!session || session->team())
        return false;
    return !dontShowJoin;
}

} // namespace qv
