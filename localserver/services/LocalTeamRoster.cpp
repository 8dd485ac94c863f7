/*
 * Keeps the teams as plain records and works out a team's current state each time it is asked for.
 * generate() and addTeam() append the records to m_teams, with the founded teams from index
 * m_generated on. An account's place in a team is stored with the account, while captains' changes
 * to the other players are stored in m_edits. assemble() lays both over a copy of the record, so
 * the record's own player list stays as it was made. Changes to an account's place go through
 * setMembership(), which also updates the chat room, saves and sends the events.
 */
#include "services/LocalTeamStore.h"

#include "services/LocalChatRoutes.h"
#include "services/LocalPlayerStanding.h"
#include "state/LocalServerState.h"

#include <QRegularExpression>
#include <QSet>

#include <algorithm>

// The store's teams and their members: the generated teams, those players founded, the accounts in
// them and the captains' changes.
namespace qv::local {

namespace {

const QString kTeam = QStringLiteral("team");
const QStringList kCountries{"FR", "GB", "DE", "IT", "ES", "NL", "BE", "SE", "PL", "US"};
const QStringList kSeries{"S01", "S02", "S03", "S04", "S05", "S06", "S07", "SNC"};
// The order counts: assemble() gives an account the first group, and assignGroups() hands out the
// free ones from left to right.
const QStringList kGroups{"A", "B", "C", "D"};

// Good for one digit only, since the zero is part of the pattern; the callers here pass 1 to 6.
QString division(int number) {
    return QStringLiteral("D0%1").arg(number);
}

// A history ending in the team's division: the divisions it came through, a period or more each.
QString historyFor(int teamNumber, int divisionNumber) {
    // Division 0 stands for no division, and such a team has no history.
    if (divisionNumber == 0)
        return {};
    QStringList entries;
    // The remainder less one is -1, 0 or 1, so the earlier division is the one above, the same or
    // the one below. Team 8 in division 3 gets 3 + 2 - 1 = 4, and its history reads "D04-1;D03-3".
    // Team 7 gets 3 again, which is dropped, and only "D03-2" is left.
    const int earlier = divisionNumber + (teamNumber % 3) - 1;
    if (earlier >= 1 && earlier <= 6 && earlier != divisionNumber)
        entries << QStringLiteral("%1-%2").arg(division(earlier)).arg(1 + teamNumber % 4);
    entries << QStringLiteral("%1-%2").arg(division(divisionNumber)).arg(1 + teamNumber % 3);
    return entries.join(QLatin1Char(';'));
}

// Relies on generate() putting the captain first in the list. It reads the kept record, so a
// captain named later through setCaptain() does not change the result.
qint64 generatedCaptain(const QJsonObject& team) {
    const QJsonArray players = team.value(QStringLiteral("players")).toArray();
    // A founded team has none.
    if (players.isEmpty())
        return 0;
    return players.first().toObject().value(QStringLiteral("playerID")).toInteger();
}

} // namespace

// Nothing here is random: every value follows from the running team and player numbers, so each
// run builds the same teams. The memberships kept in the accounts name teams by ID and depend on
// that.
void LocalTeamStore::generate() {
    int number = 0;
    // Runs on from one team to the next, so no two generated teams share a player.
    qint64 nextPlayer = 8'000'000;
    const auto makeTeam = [&](int divisionNumber, int rank, int divisionTeams) {
        ++number;
        QJsonArray players;
        // The remainder runs from 0 to kMaxPlayers - kStarters, so sizes go from a bare set of
        // starters up to a full team.
        const int size = kStarters + number % (kMaxPlayers - kStarters + 1);
        for (int k = 0; k < size; ++k) {
            const qint64 id = nextPlayer++;
            // The first player is the captain and those from index kStarters on are substitutes.
            // The other values come from the ID: player 8000000 is from FR, is connected, and has
            // 56000000 % 300 = 200, hence a performance of 40 + 20 = 60.
            players.append(QJsonObject{{"playerID", id},
                                       {"pseudo", QStringLiteral("player%1").arg(id)},
                                       {"avatar", false},
                                       {"countryCode", kCountries.at(int(id % kCountries.size()))},
                                       {"connected", id % 5 == 0},
                                       {"captain", k == 0},
                                       {"substitute", k >= kStarters},
                                       {"averagePerformance", 40 + double((id * 7) % 300) / 10},
                                       {"serie", kSeries.at(int(id % kSeries.size()))},
                                       {"group", kGroups.at(k % kGroups.size())}});
        }
        const QString code = divisionNumber == 0 ? QStringLiteral("DNO") : division(divisionNumber);
        // The first five ranks go up and the last five go down; with 20 teams in a division, those
        // are ranks 1 to 5 and 16 to 20.
        const int trend = divisionNumber == 0 ? 0 : (rank <= 5 ? 1 : rank > divisionTeams - 5 ? -1 : 0);
        QString trendDivision = code;
        // Going up means a smaller division number. The top of division 1 and the bottom of
        // division 6 have nowhere to go, so they keep their own code although the trend is set.
        if (trend == 1 && divisionNumber > 1)
            trendDivision = division(divisionNumber - 1);
        else if (trend == -1 && divisionNumber < 6)
            trendDivision = division(divisionNumber + 1);
        // Points drop by ten with each rank, down to 10 for the last: with 20 teams the first has
        // 200. A team without a division has rank -1 and no points.
        QJsonObject team{{"ID", teamID(number)},
                         {"name", QStringLiteral("Team %1").arg(number)},
                         {"description", QStringLiteral("Team %1 plays every tour.").arg(number)},
                         {"countryCode", kCountries.at(number % kCountries.size())},
                         {"players", players},
                         {"division", code},
                         {"divisionNbTeam", divisionNumber == 0 ? 0 : divisionTeams},
                         {"rank", divisionNumber == 0 ? -1 : rank},
                         {"nbFriends", 0},
                         {"trend", trend},
                         {"trendDivision", trendDivision},
                         {"points", divisionNumber == 0 ? 0 : (divisionTeams - rank + 1) * 10}};
        const QString history = historyFor(number, divisionNumber);
        // The key is left out rather than set to an empty text.
        if (!history.isEmpty())
            team.insert(QStringLiteral("divisionHistory"), history);
        m_teams.append(team);
    };
    // The order of these loops fixes the numbers, and with them the IDs: division d, rank r is
    // team (d - 1) * kTeamsPerDivision + r, and the teams without a division come last. Another
    // order would move stored memberships to other teams.
    for (int d = 1; d <= 6; ++d)
        for (int rank = 1; rank <= kTeamsPerDivision; ++rank)
            makeTeam(d, rank, kTeamsPerDivision);
    for (int k = 0; k < kTeamsWithoutDivision; ++k)
        makeTeam(0, -1, 0);
}

// Empty for a player without an account, which includes the generated ones, and for an account in
// no team.
std::optional<LocalTeamStore::Membership> LocalTeamStore::membershipOf(qint64 playerID) const {
    const auto account = m_state.accounts().byPlayerID(playerID);
    if (!account)
        return std::nullopt;
    const QJsonObject kept = account->services.value(kTeam).toObject();
    if (!kept.contains(QStringLiteral("teamID")))
        return std::nullopt;
    Membership m;
    m.teamID = kept.value(QStringLiteral("teamID")).toString();
    m.captain = kept.value(QStringLiteral("captain")).toBool();
    m.substitute = kept.value(QStringLiteral("substitute")).toBool();
    // Division and size stay unset when the account has none stored, which tells "no override"
    // apart from an empty or zero value.
    if (kept.contains(QStringLiteral("division")))
        m.division = kept.value(QStringLiteral("division")).toString();
    if (kept.contains(QStringLiteral("members")))
        m.members = kept.value(QStringLiteral("members")).toInt();
    return m;
}

// Searches all of m_teams, so it finds founded teams too, and generated teams that were dissolved.
// The pointer leads into m_teams and holds only until a team is added or removed.
const QJsonObject* LocalTeamStore::generated(const QString& id) const {
    for (const QJsonObject& kept : m_teams)
        if (kept.value(QStringLiteral("ID")).toString() == id)
            return &kept;
    return nullptr;
}

// Changes the assembled copy only. It runs after the accounts and the captain's edits are in, so
// the size asked for applies to the final list.
void LocalTeamStore::applyOverrides(QJsonObject& team, QJsonArray& players, const Membership& m) const {
    if (m.division) {
        const bool none = *m.division == QLatin1String("DNO");
        team.insert(QStringLiteral("division"), *m.division);
        team.insert(QStringLiteral("trendDivision"), *m.division);
        team.insert(QStringLiteral("trend"), 0);
        // Without a division, rank, points and history would contradict the code, so they are
        // reset to what generate() gives such a team.
        if (none) {
            team.insert(QStringLiteral("divisionNbTeam"), 0);
            team.insert(QStringLiteral("rank"), -1);
            team.insert(QStringLiteral("points"), 0);
            team.remove(QStringLiteral("divisionHistory"));
        } else if (team.value(QStringLiteral("divisionNbTeam")).toInt() == 0) {
            team.insert(QStringLiteral("divisionNbTeam"), kTeamsPerDivision);
            team.insert(QStringLiteral("rank"), kTeamsPerDivision);
        }
    }
    if (m.members) {
        // Generated players leave from the end until the team has the size asked for.
        const qint64 fromAccounts =
            std::count_if(players.begin(), players.end(), [this](const QJsonValue& p) {
                return bool(m_state.accounts().byPlayerID(
                    p.toObject().value(QStringLiteral("playerID")).toInteger()));
            });
        // Going backwards keeps the indexes still to be visited valid after a removal; the size is
        // read again at each step, which ends the loop in time.
        for (qsizetype i = players.size() - 1;
             i >= 0 && players.size() > std::max<qint64>(*m.members, fromAccounts); --i)
            if (!m_state.accounts().byPlayerID(
                    players.at(i).toObject().value(QStringLiteral("playerID")).toInteger()))
                players.removeAt(i);
    }
}

qsizetype LocalTeamStore::indexOf(const QString& id) const {
    for (qsizetype i = 0; i < m_teams.size(); ++i)
        if (m_teams.at(i).value(QStringLiteral("ID")).toString() == id)
            return i;
    return -1;
}

// An unknown ID gives -1, which lies below m_generated and so counts as not founded.
bool LocalTeamStore::isFounded(const QString& id) const {
    return indexOf(id) >= m_generated;
}

// The steps build on each other: accounts join, the captain's edits are applied, surplus starters
// step down, the overrides set division and size, and then groups and points are worked out from
// the result. Unknown and dissolved teams give an empty result.
std::optional<QJsonObject> LocalTeamStore::assemble(const QString& id) const {
    const QJsonObject* kept = generated(id);
    if (!kept || m_dissolved.contains(id))
        return std::nullopt;
    QJsonObject team = *kept;
    // Every account in the team joins its members; a captain takes the generated captain's place.
    QJsonArray players = team.value(QStringLiteral("players")).toArray();
    std::optional<Membership> overrides;
    for (const auto& account : m_state.accounts().all()) {
        const auto membership = membershipOf(account->playerID);
        if (!membership || membership->teamID != id)
            continue;
        // If several accounts of the team carry overrides, those of the account visited last are
        // used, as a whole.
        if (membership->division || membership->members)
            overrides = membership;
        if (membership->captain)
            for (qsizetype i = 0; i < players.size(); ++i) {
                QJsonObject p = players.at(i).toObject();
                p.insert(QStringLiteral("captain"), false);
                players.replace(i, p);
            }
        if (players.size() >= kMaxPlayers)
            players.removeLast();
        players.append(
            QJsonObject{{"playerID", account->playerID},
                        {"pseudo", account->pseudo},
                        {"avatar", !account->avatar.isEmpty()},
                        {"connected", m_state.isOnline(account->playerID)},
                        {"captain", membership->captain},
                        {"substitute", membership->substitute},
                        {"averagePerformance", LocalPlayerStanding::of(m_state, account->playerID).averageMP},
                        {"serie", LocalAccount::kSerie},
                        {"group", kGroups.first()}});
    }
    if (const auto edits = m_edits.constFind(id); edits != m_edits.cend()) {
        for (qsizetype i = players.size() - 1; i >= 0; --i) {
            QJsonObject p = players.at(i).toObject();
            const qint64 pid = p.value(QStringLiteral("playerID")).toInteger();
            // A removal counts for players without an account only. An account's place follows its
            // membership, so one that was removed and joins again is not filtered out here.
            if (edits->removed.contains(pid) && !m_state.accounts().byPlayerID(pid)) {
                players.removeAt(i);
                continue;
            }
            if (edits->substitute.contains(pid))
                p.insert(QStringLiteral("substitute"), edits->substitute.value(pid));
            // Set on every player, so the previous captain loses the flag in the same pass. This
            // comes after the memberships and overrules their captain flags.
            if (edits->captain)
                p.insert(QStringLiteral("captain"), pid == *edits->captain);
            players.replace(i, p);
        }
    }
    // Never more starters than a team fields: generated starters step down, the last first.
    const auto isStarter = [](const QJsonValue& p) {
        return !p.toObject().value(QStringLiteral("substitute")).toBool();
    };
    // The starters are counted again at each step, so the loop stops as soon as kStarters are
    // left. Accounts are passed over, because their place is set by their membership.
    for (qsizetype i = players.size() - 1;
         i >= 0 && std::count_if(players.begin(), players.end(), isStarter) > kStarters; --i) {
        QJsonObject p = players.at(i).toObject();
        if (isStarter(p) && !m_state.accounts().byPlayerID(p.value(QStringLiteral("playerID")).toInteger())) {
            p.insert(QStringLiteral("substitute"), true);
            players.replace(i, p);
        }
    }
    if (overrides)
        applyOverrides(team, players, *overrides);
    // Has to wait until starters and size are settled: a group given to a player who then steps
    // down or leaves would be missing among the starters.
    assignGroups(players);
    team.insert(QStringLiteral("players"), players);
    // A founded team's record holds 0 points, so its score is added up from the first tour to the
    // current one. The players are already inserted, and the team is passed on complete.
    if (isFounded(id) && team.value(QStringLiteral("division")).toString() != QLatin1String("DNO")) {
        qint64 points = 0;
        for (qint64 tour = 1; tour <= currentTourID(); ++tour)
            points += foundedTourPoints(team, tour);
        team.insert(QStringLiteral("points"), points);
    }
    return team;
}

// If an account and a generated starter both hold A while others hold B and C, the account keeps A
// and the generated one gets D. Substitutes keep the group they have and block none.
void LocalTeamStore::assignGroups(QJsonArray& players) const {
    // One starter in each group: a starter keeps its group while no other starter holds it, the
    // players with an account first, and the others take the groups left in turn.
    QSet<QString> taken;
    QList<qsizetype> waiting;
    // Two passes over the same list, accounts first, so that a generated starter earlier in the
    // list cannot take an account's group.
    for (const bool accounts : {true, false})
        for (qsizetype i = 0; i < players.size(); ++i) {
            const QJsonObject p = players.at(i).toObject();
            const bool account =
                m_state.accounts().byPlayerID(p.value(QStringLiteral("playerID")).toInteger()) != nullptr;
            if (p.value(QStringLiteral("substitute")).toBool() || account != accounts)
                continue;
            const QString group = p.value(QStringLiteral("group")).toString();
            if (kGroups.contains(group) && !taken.contains(group))
                taken.insert(group);
            else
                waiting.append(i);
        }
    // The stored indexes stay valid because players are replaced in place. If no group is free,
    // the player keeps his old one.
    for (qsizetype i : waiting)
        for (const QString& group : kGroups)
            if (!taken.contains(group)) {
                taken.insert(group);
                QJsonObject p = players.at(i).toObject();
                p.insert(QStringLiteral("group"), group);
                players.replace(i, p);
                break;
            }
}

std::optional<QString> LocalTeamStore::teamOf(qint64 playerID) const {
    const auto membership = membershipOf(playerID);
    return membership ? std::optional<QString>(membership->teamID) : std::nullopt;
}

// Finds a generated player and his team. It reads the kept records, so the player is returned as
// generated, whatever edits the captain has made since. An ID with an account gives nothing.
std::optional<LocalTeamStore::RobotEntry> LocalTeamStore::robotEntry(qint64 playerID) const {
    if (m_state.accounts().byPlayerID(playerID))
        return std::nullopt;
    for (const QJsonObject& kept : m_teams)
        for (const QJsonValue& p : kept.value(QStringLiteral("players")).toArray())
            if (p.toObject().value(QStringLiteral("playerID")).toInteger() == playerID)
                return RobotEntry{kept.value(QStringLiteral("ID")).toString(), p.toObject()};
    return std::nullopt;
}

std::optional<QJsonObject> LocalTeamStore::robotMember(qint64 playerID) const {
    const auto entry = robotEntry(playerID);
    return entry ? std::optional<QJsonObject>(entry->record) : std::nullopt;
}

// Lists teams whose kept record names the player. Accounts join in assemble() only, so a
// membership does not show up here.
QStringList LocalTeamStore::teamsListing(qint64 playerID) const {
    QStringList ids;
    for (const QJsonObject& kept : m_teams) {
        const QString id = kept.value(QStringLiteral("ID")).toString();
        if (m_dissolved.contains(id))
            continue;
        for (const QJsonValue& p : kept.value(QStringLiteral("players")).toArray())
            if (p.toObject().value(QStringLiteral("playerID")).toInteger() == playerID) {
                ids << id;
                break;
            }
    }
    return ids;
}

// Puts an account in a team, changes its place or, with no membership given, takes it out. All
// checks come before the first write, so a refused call leaves everything as it was.
bool LocalTeamStore::setMembership(qint64 playerID, const std::optional<Membership>& membership) {
    const auto account = m_state.accounts().byPlayerID(playerID);
    if (!account || (membership && !generated(membership->teamID)))
        return false;
    static const QRegularExpression kDivision(QStringLiteral("^(D0[1-6]|DNO)$"));
    if (membership && membership->division && !kDivision.match(*membership->division).hasMatch())
        return false;
    if (membership && membership->members && (*membership->members < 1 || *membership->members > kMaxPlayers))
        return false;
    // Read before the write below, which replaces the only record of the team being left.
    const auto before = membershipOf(playerID);
    if (membership) {
        // The entry is written anew, so a division or size missing from the membership is dropped.
        // To change one field, pass the membership read from membershipOf() with that field
        // altered, as setSubstitutes() does.
        QJsonObject kept{{"teamID", membership->teamID},
                         {"captain", membership->captain},
                         {"substitute", membership->substitute}};
        if (membership->division)
            kept.insert(QStringLiteral("division"), *membership->division);
        if (membership->members)
            kept.insert(QStringLiteral("members"), *membership->members);
        account->services.insert(kTeam, kept);
    } else {
        account->services.remove(kTeam);
    }
    // Needs both the old and the new team, to take the player out of one room and into the other.
    syncChatroom(playerID, before ? std::optional<QString>(before->teamID) : std::nullopt, membership);
    m_state.save();
    if (membership)
        enterDivision(membership->teamID);
    ensureTour(playerID);
    m_state.appendEventForPlayer(playerID, LocalServerState::event({{"CATEGORY", "TEAM"}}));
    // The others of the team joined or left see the change on their open pages too.
    QSet<QString> teams;
    if (before)
        teams.insert(before->teamID);
    if (membership)
        teams.insert(membership->teamID);
    for (const auto& other : m_state.accounts().all())
        if (const auto m = other->playerID != playerID ? membershipOf(other->playerID) : std::nullopt;
            m && teams.contains(m->teamID))
            m_state.appendEventForPlayer(other->playerID, LocalServerState::event({{"CATEGORY", "TEAM"}}));
    for (const QString& id : std::as_const(teams))
        noteStarters(id);
    // Comes last, when the account, the room and the events are all up to date.
    Q_EMIT membersChanged();
    return true;
}

void LocalTeamStore::syncChatroom(qint64 playerID, const std::optional<QString>& left,
                                  const std::optional<Membership>& joined) {
    LocalChatStore& chat = m_state.chat();
    // A change of place within the same team does not count as leaving. The event goes out only if
    // he was in the room, as removeAll() returns how many entries it took out.
    if (left && (!joined || joined->teamID != *left))
        if (LocalChatRoom* room = chat.room(chatroomID(*left));
            room && room->participants.removeAll(playerID))
            // His sessions let the room go, as a group's removed member does: it no longer answers him.
            m_state.appendEventForPlayer(
                playerID,
                LocalServerState::event({{"CATEGORY", "CHAT"}, {"TYPE", "KICKED_FROM_CHATROOM", room->id}}));
    if (!joined)
        return;
    LocalChatRoom* room = chat.room(chatroomID(joined->teamID));
    if (!room) {
        // Not null here: setMembership() refuses an unknown team before it calls this.
        const QJsonObject* kept = generated(joined->teamID);
        LocalChatRoom fresh;
        fresh.id = chatroomID(joined->teamID);
        fresh.type = QStringLiteral("TEAM");
        fresh.name = kept->value(QStringLiteral("name")).toString();
        // The generated captain writes the team's messages of the hooks.
        if (const qint64 captain = generatedCaptain(*kept))
            fresh.participants = {captain};
        room = &chat.addRoom(fresh);
    }
    // Also reached when only his place in the team changes; the test keeps him from being listed
    // twice and his read mark from being moved.
    if (!room->hasMember(playerID)) {
        room->participants.append(playerID);
        // A newcomer starts with nothing unread.
        room->readUpTo.insert(playerID, room->updateDate);
    }
}

// Needs the team's room, which syncChatroom() opens when the first account joins; before that the
// message is refused. The team is notified only once the message is written.
bool LocalTeamStore::postTeamMessage(const QString& teamID, const QString& body) {
    const QJsonObject* kept = generated(teamID);
    auto* routes = m_server.findChild<LocalChatRoutes*>();
    if (!kept || !routes || !m_state.chat().room(chatroomID(teamID)))
        return false;
    if (!routes->write(generatedCaptain(*kept), chatroomID(teamID), body))
        return false;
    notifyTeam(teamID);
    return true;
}

// Appends an empty team without checking the name or the founder's limit; createTeam() does that
// first. The founder is recorded but is no member until setMembership() is called for him.
QString LocalTeamStore::addTeam(const QString& name, const QString& description, const QString& countryCode,
                                qint64 founderID) {
    // Keeps a number from being used again after a team is dissolved. With 10 teams the next is
    // 11; once that is gone the list has 10 again, but m_lastTeam is 11, so the next is 12.
    m_lastTeam = std::max(m_lastTeam, int(m_teams.size())) + 1;
    const QString id = teamID(m_lastTeam);
    m_teams.append(QJsonObject{{"ID", id},
                               {"founderID", founderID},
                               {"name", name},
                               {"description", description},
                               {"countryCode", countryCode},
                               {"players", QJsonArray()},
                               {"division", "DNO"},
                               {"divisionNbTeam", 0},
                               {"rank", -1},
                               {"nbFriends", 0},
                               {"trend", 0},
                               {"trendDivision", "DNO"},
                               {"points", 0}});
    save();
    // At this point the team still has no members, so a directly connected slot sees an empty
    // list.
    Q_EMIT teamFounded(id);
    return id;
}

// Counts from m_generated on. dissolve() takes a founded team out of the list, which gives its
// founder the place back.
qsizetype LocalTeamStore::foundedBy(qint64 playerID) const {
    return std::count_if(m_teams.cbegin() + m_generated, m_teams.cend(), [playerID](const QJsonObject& t) {
        return t.value(QStringLiteral("founderID")).toInteger() == playerID;
    });
}

// Upper and lower case count as the same, so "team 1" clashes with the generated "Team 1".
// Dissolved generated teams are still in the list and keep their names taken.
bool LocalTeamStore::nameTaken(const QString& name) const {
    return std::any_of(m_teams.begin(), m_teams.end(), [&name](const QJsonObject& t) {
        return t.value(QStringLiteral("name")).toString().compare(name, Qt::CaseInsensitive) == 0;
    });
}

// Writes to the kept record itself, for generated and founded teams alike. Length and notification
// are left to the caller, as in updateTeam().
bool LocalTeamStore::setDescription(const QString& id, const QString& description) {
    for (QJsonObject& kept : m_teams)
        if (kept.value(QStringLiteral("ID")).toString() == id) {
            kept.insert(QStringLiteral("description"), description);
            save();
            return true;
        }
    return false;
}

// Splits the changes by who they concern: an account of this team gets them in its membership, the
// other players in the team's edits, which assemble() reads.
bool LocalTeamStore::setSubstitutes(const QString& teamID, const QHash<qint64, bool>& substitute) {
    if (!team(teamID))
        return false;
    for (auto it = substitute.cbegin(); it != substitute.cend(); ++it) {
        auto m = membershipOf(it.key());
        // An account keeps its place with its membership, so that a later team of its own starts clean.
        if (m && m->teamID == teamID) {
            m->substitute = it.value();
            setMembership(it.key(), m);
        } else {
            m_edits[teamID].substitute.insert(it.key(), it.value());
        }
    }
    save();
    notifyTeam(teamID);
    return true;
}

// An account loses its membership, with the events and the chat room that go with it. For a
// generated player the entry in removed is what takes him off the list.
bool LocalTeamStore::removeMember(const QString& teamID, qint64 playerID) {
    if (!team(teamID))
        return false;
    if (const auto m = membershipOf(playerID); m && m->teamID == teamID)
        setMembership(playerID, std::nullopt);
    m_edits[teamID].removed.insert(playerID);
    save();
    notifyTeam(teamID);
    return true;
}

bool LocalTeamStore::setCaptain(const QString& teamID, qint64 playerID) {
    if (!team(teamID))
        return false;
    for (const auto& account : m_state.accounts().all())
        if (auto m = membershipOf(account->playerID);
            m && m->teamID == teamID && m->captain != (account->playerID == playerID)) {
            m->captain = account->playerID == playerID;
            setMembership(account->playerID, m);
        }
    // Needed for a generated captain, who has no membership to hold the flag, and it also clears
    // the flag of the generated captain he replaces.
    m_edits[teamID].captain = playerID;
    save();
    // setMembership() does not run when only generated players are concerned, so the signal is
    // sent here too.
    Q_EMIT membersChanged();
    notifyTeam(teamID);
    return true;
}

bool LocalTeamStore::dissolve(const QString& teamID) {
    if (!team(teamID))
        return false;
    // The accounts leave first, while the room still exists, so that syncChatroom() can tell their
    // sessions to let it go.
    for (const auto& account : m_state.accounts().all())
        if (const auto m = membershipOf(account->playerID); m && m->teamID == teamID)
            setMembership(account->playerID, std::nullopt);
    // A founded team is deleted along with its edits and its room. A generated one is only marked:
    // taking it out would shift the founded teams down by one, and the first of them would fall
    // below m_generated.
    if (const qsizetype at = indexOf(teamID); at >= m_generated) {
        m_teams.removeAt(at);
        m_edits.remove(teamID);
        m_state.chat().rooms().remove(chatroomID(teamID));
        m_state.chat().sweepPictures();
    } else {
        m_dissolved.insert(teamID);
    }
    save();
    Q_EMIT teamDissolved(teamID);
    return true;
}

} // namespace qv::local
