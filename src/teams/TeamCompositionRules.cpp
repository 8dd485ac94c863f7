/*
 * Holds the rules for editing a team's composition: split the members into two lists of copies,
 * move players between them, turn the lists into entries for the server and write accepted entries
 * back to the team. Each player's substitute flag and the list holding it must agree, since the
 * split, the sort and the entries all read the flag. The server's reply is mapped to an outcome
 * separately, and the team changes only through apply.
 */
#include "teams/TeamCompositionRules.h"

#include "platform/Localization.h"

#include <algorithm>

namespace qv {

TeamCompositionRules::Lists TeamCompositionRules::lists(const Team& team) {
    Lists out;
    for (const TeamPlayerPtr& player : team.players())
        if (player)
            (player->substitute() ? out.remplacants : out.titulaires).append(player->copy());
    sortLists(out);
    return out;
}

void TeamCompositionRules::sortLists(Lists& lists) {
    const auto before = [](const TeamPlayerPtr& a, const TeamPlayerPtr& b) {
        if (a->substitute() != b->substitute())
            return !a->substitute();
        return a->averagePerformance() > b->averagePerformance();
    };
    std::stable_sort(lists.titulaires.begin(), lists.titulaires.end(), before);
    std::stable_sort(lists.remplacants.begin(), lists.remplacants.end(), before);
}

// The player must be the very pointer held in the lists: its flag is changed in place, and a team
// member passed instead of its copy would be altered and added beside it.
void TeamCompositionRules::setStarter(Lists& lists, const TeamPlayerPtr& player, bool on) {
    if (!player)
        return;
    player->setSubstitute(!on);
    QList<TeamPlayerPtr>& to = on ? lists.titulaires : lists.remplacants;
    QList<TeamPlayerPtr>& from = on ? lists.remplacants : lists.titulaires;
    // Keeps a repeated call with the same value from listing the player twice.
    if (!to.contains(player))
        to.append(player);
    from.removeOne(player);
    sortLists(lists);
}

std::optional<QList<TeamPlayerComposition>> TeamCompositionRules::composition(const Lists& lists) {
    // Three or five starters give none, so an incomplete choice cannot be turned into entries.
    if (lists.titulaires.size() != kStarters)
        return std::nullopt;
    QList<TeamPlayerComposition> out;
    for (const QList<TeamPlayerPtr>* list : {&lists.titulaires, &lists.remplacants})
        for (const TeamPlayerPtr& player : *list)
            if (player->playerID())
                out.append(TeamPlayerComposition(*player->playerID(), player->substitute()));
    return out;
}

void TeamCompositionRules::apply(Team& team, const QList<TeamPlayerComposition>& composition) {
    // Members are matched by player id; an entry whose player is not in the team is skipped, and
    // members without an entry keep their flag.
    for (const TeamPlayerComposition& entry : composition)
        if (const TeamPlayerPtr member = team.player(entry.playerID()))
            member->setSubstitute(entry.substitute());
    team.sortPlayers();
}

TeamCompositionRules::Answer TeamCompositionRules::answer(bool result,
                                                          const std::optional<QStringList>& listPseudo) {
    if (result)
        return {Outcome::accepted, {}};
    // The presence of the list decides, not its length: an empty one still means busy players. A
    // positive result wins over it.
    if (listPseudo)
        return {Outcome::busyPlayers,
                LF(QStringLiteral("teamChangeCompositionWarning"), listPseudo->join(QStringLiteral(", ")))};
    return {Outcome::error, {}};
}

// These are the team's own records, not copies as in lists, so a change to one reaches the team.
QList<TeamPlayerPtr> TeamCompositionRules::handOverCandidates(const Team& team) {
    QList<TeamPlayerPtr> out;
    for (const TeamPlayerPtr& player : team.players())
        if (player && !player->captain())
            out.append(player);
    return out;
}

} // namespace qv
