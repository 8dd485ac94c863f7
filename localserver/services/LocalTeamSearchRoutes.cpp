/*
 * Answers the team service's calls to list and found teams, find players, invite one and change
 * the description. Each handler first refuses while the period is changing, then checks its input,
 * and only then writes. Teams are read and changed through LocalTeamStore and invitations are kept
 * by LocalTeamRequestRoutes, so nothing about either is stored here. The two calls reserved for
 * captains share captainRefusal(), which must pass before they use the caller's team.
 */
#include "services/LocalTeamSearchRoutes.h"

#include "canned/PlayerRoutes.h"
#include "core/Router.h"
#include "services/LocalPlayerStanding.h"
#include "services/LocalTeamRequestRoutes.h"
#include "services/LocalTeamStore.h"
#include "state/LocalRelationStore.h"
#include "state/LocalServerState.h"

#include <QDateTime>
#include <QJsonArray>
#include <QTextBoundaryFinder>

#include <algorithm>

namespace qv::local {

namespace {

const QString kTeam = QStringLiteral("team");
using Type = Router::Param::Type;

// Counts what a reader sees as characters, not UTF-16 units: an "e" followed by a combining accent
// has size 2 but counts as 1. Each boundary found ends one character, and -1 marks the end of the
// text, so an empty text gives 0.
int characters(const QString& text) {
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    int n = 0;
    while (finder.toNextBoundary() >= 0)
        ++n;
    return n;
}

// Within its characters, and within its size: a character may carry any number of marks.
bool descriptionFits(const QString& description) {
    // The size is compared first, so the walk through the characters runs only on a text of
    // limited length.
    return description.size() <= LocalTeamSearchRoutes::kDescriptionSize &&
           characters(description) <= LocalTeamSearchRoutes::kDescriptionMax;
}

ScriptedAnswer changing() {
    return ScriptedAnswer::exception(QStringLiteral("TOURNAMENT_TEAM_CHANGE_PROCESSING"),
                                     QStringLiteral("the period is changing"));
}

ScriptedAnswer invalid(const QString& why) {
    return ScriptedAnswer::exception(QStringLiteral("COMMON_PARAMETER_NOT_VALID"), why);
}

QJsonArray membersOf(const QJsonObject& team) {
    return team.value(QStringLiteral("players")).toArray();
}

} // namespace

// The server, state, teams and requests are held by reference and must outlive this object. The
// seeded players may be an empty function, which is tested before it is called.
LocalTeamSearchRoutes::LocalTeamSearchRoutes(GameServer& server, LocalServerState& state,
                                             LocalTeamStore& teams, LocalTeamRequestRoutes& requests,
                                             SeededPlayers seeded, QObject* parent)
    : QObject(parent)
    , m_server(server)
    , m_state(state)
    , m_teams(teams)
    , m_requests(requests)
    , m_seeded(std::move(seeded)) {
    install();
}

// Files the invitation directly, with none of the checks of sendRequestToPlayer() and without the
// player's details.
void LocalTeamSearchRoutes::addInvitation(const QString& teamID, qint64 playerID) {
    m_requests.add(teamID, playerID, false);
}

bool LocalTeamSearchRoutes::invited(const QString& teamID, qint64 playerID) const {
    return m_requests.pending(teamID, playerID);
}

// The handlers capture this object, so it has to live for as long as the router may call them.
void LocalTeamSearchRoutes::install() {
    Router& router = m_server.router();
    router.add({kTeam,
                QStringLiteral("listTeams"),
                Router::Guard::session,
                {{"search", Type::string},
                 {"offset", Type::integer},
                 {"nbMax", Type::integer},
                 {"searchMode", Type::boolean},
                 {"countryCode", Type::string, true}},
                [this](const RecordedRequest& r) { return listTeams(r); }});
    router.add({kTeam,
                QStringLiteral("createTeam"),
                Router::Guard::session,
                {{"name", Type::string}, {"description", Type::string}},
                [this](const RecordedRequest& r) { return createTeam(r); }});
    router.add({kTeam,
                QStringLiteral("searchPlayer"),
                Router::Guard::session,
                {{"search", Type::string}, {"friend", Type::boolean}, {"countryCode", Type::string, true}},
                [this](const RecordedRequest& r) { return searchPlayer(r); }});
    router.add({kTeam,
                QStringLiteral("sendRequestToPlayer"),
                Router::Guard::session,
                {{"playerID", Type::integer}},
                [this](const RecordedRequest& r) { return sendRequestToPlayer(r); }});
    router.add({kTeam,
                QStringLiteral("updateTeam"),
                Router::Guard::session,
                {{"description", Type::string}},
                [this](const RecordedRequest& r) { return updateTeam(r); }});
}

// Builds the list of all matching teams and then cuts one page out of it. It changes nothing.
ScriptedAnswer LocalTeamSearchRoutes::listTeams(const RecordedRequest& r) const {
    if (m_teams.changingPeriod())
        return changing();
    const qint64 caller = m_state.playerFor(r).value_or(0);
    const QJsonObject body = r.json();
    const QString search = body.value(QStringLiteral("search")).toString().trimmed();
    // A missing countryCode reads as an empty text, which matches every country; the same goes for
    // an empty search.
    const QString country = body.value(QStringLiteral("countryCode")).toString();
    const bool joinable = body.value(QStringLiteral("searchMode")).toBool();
    // A negative offset becomes 0 and the page size is kept within 1 to 500, so a request for 0
    // teams gets one and a request for 1000 gets 500.
    const qint64 offset = std::max<qint64>(0, body.value(QStringLiteral("offset")).toInteger());
    const qint64 nbMax = std::clamp<qint64>(body.value(QStringLiteral("nbMax")).toInteger(), 1, 500);
    QJsonArray found;
    for (const QString& id : m_teams.teamIDs()) {
        const auto team = m_teams.team(id);
        // The ID may belong to a team that no longer stands, such as a dissolved one.
        if (!team)
            continue;
        const QJsonArray players = membersOf(*team);
        if (!search.isEmpty() &&
            !team->value(QStringLiteral("name")).toString().contains(search, Qt::CaseInsensitive))
            continue;
        if (!country.isEmpty() && team->value(QStringLiteral("countryCode")).toString() != country)
            continue;
        // With searchMode set, only teams with a free place are listed.
        if (joinable && players.size() >= LocalTeamStore::kMaxPlayers)
            continue;
        QString captain;
        qint64 friends = 0;
        // One pass gives both the captain's name and the number of the caller's friends. The
        // relation is a set of bits, so the friends bit is tested on its own and other relations
        // do not disturb it.
        for (const QJsonValue& p : players) {
            const QJsonObject player = p.toObject();
            if (player.value(QStringLiteral("captain")).toBool())
                captain = player.value(QStringLiteral("pseudo")).toString();
            if (m_state.relations().mask(caller, player.value(QStringLiteral("playerID")).toInteger()) &
                LocalRelationStore::friends)
                ++friends;
        }
        // Every match is added, even those outside the page, because totalSize has to count them
        // all.
        found.append(QJsonObject{{"ID", id},
                                 {"name", team->value(QStringLiteral("name"))},
                                 {"captainPseudo", captain},
                                 {"description", team->value(QStringLiteral("description"))},
                                 {"countryCode", team->value(QStringLiteral("countryCode"))},
                                 {"division", team->value(QStringLiteral("division"))},
                                 {"nbPlayers", players.size()},
                                 {"nbFriends", friends}});
    }
    QJsonArray page;
    // With 50 matches, offset 40 and nbMax 20, this copies entries 40 to 49. An offset past the
    // end gives an empty page with the true total.
    for (qint64 i = offset; i < found.size() && i < offset + nbMax; ++i)
        page.append(found.at(i));
    return ScriptedAnswer::data(
        QJsonObject{{"teams", page}, {"offset", offset}, {"totalSize", found.size()}});
}

// All refusals come before addTeam(), so a failed call leaves no team behind.
ScriptedAnswer LocalTeamSearchRoutes::createTeam(const RecordedRequest& r) {
    if (m_teams.changingPeriod())
        return changing();
    const auto account = m_state.accountFor(r);
    if (!account)
        return ScriptedAnswer::exception(QStringLiteral("SESSION_INVALID_SESSION_ID"),
                                         QStringLiteral("unknown session"));
    // Trimmed before it is measured and compared, so spaces at the ends neither help to reach the
    // minimum length nor make a taken name look new. The description is kept as it was typed.
    const QString name = r.json().value(QStringLiteral("name")).toString().trimmed();
    const QString description = r.json().value(QStringLiteral("description")).toString();
    // A name over kNameSize is not walked through; it is given a length one above the maximum, so
    // the range test below refuses it.
    const int length = name.size() > kNameSize ? kNameMax + 1 : characters(name);
    if (length < kNameMin || length > kNameMax)
        return invalid(QStringLiteral("the name has 5 to 32 characters"));
    // A name is shown in every list: nothing in it that draws nothing, such as NUL.
    if (std::any_of(name.begin(), name.end(), [](QChar c) { return c.category() == QChar::Other_Control; }))
        return invalid(QStringLiteral("the name has control characters"));
    if (!descriptionFits(description))
        return invalid(QStringLiteral("the description has at most 255 characters"));
    // A player is in one team at a time, and founding one makes him its member.
    if (m_teams.teamOf(account->playerID))
        return ScriptedAnswer::exception(QStringLiteral("TEAM_PLAYER_ALREADY_IN_TEAM"),
                                         QStringLiteral("the player is in a team"));
    // Counts the teams he founded that still exist, whether or not he is in them.
    if (m_teams.foundedBy(account->playerID) >= LocalTeamStore::kMaxFounded)
        return ScriptedAnswer::exception(
            QStringLiteral("COMMON_PARAMETER_NOT_VALID"), QStringLiteral("too many teams"),
            {{"localizedMessage", QStringLiteral("You have founded as many teams as one player may keep.")}});
    if (m_teams.nameTaken(name))
        return ScriptedAnswer::exception(QStringLiteral("TEAM_NAME_ALREADY_EXISTING"),
                                         QStringLiteral("a team has this name"));
    // The team is empty after this call, so the founder's membership has to follow at once. The
    // team takes its country from his account.
    const QString id = m_teams.addTeam(name, description, account->countryCode(), account->playerID);
    // The founder captains the team, as a starter; the TEAM event goes out too.
    m_teams.setMembership(account->playerID, LocalTeamStore::Membership{id, true, false});
    return ScriptedAnswer::data(QJsonObject{{"result", true}});
}

// Has two modes: the caller's friends, or everyone who matches the search. Both feed the same add
// function, so the exclusions and the form of an entry are the same in each.
ScriptedAnswer LocalTeamSearchRoutes::searchPlayer(const RecordedRequest& r) const {
    if (m_teams.changingPeriod())
        return changing();
    const qint64 caller = m_state.playerFor(r).value_or(0);
    const QJsonObject body = r.json();
    const QString search = body.value(QStringLiteral("search")).toString().trimmed();
    const QString country = body.value(QStringLiteral("countryCode")).toString();
    const auto teamID = m_teams.teamOf(caller);
    QJsonArray players;
    // Nobody already in the caller's team is offered.
    QSet<qint64> listed{caller};
    // Takes the members from the team itself, which includes generated players, who have no
    // membership to look up.
    if (const auto team = teamID ? m_teams.team(*teamID) : std::nullopt)
        for (const QJsonValue& p : membersOf(*team))
            listed.insert(p.toObject().value(QStringLiteral("playerID")).toInteger());
    // Adds a player once: the set starts with the caller and his team and grows with each entry.
    // When two sources know the same ID, the first one to add it decides what is shown.
    const auto add = [&](qint64 id, const QString& pseudo, const QString& countryCode, bool avatar,
                         const QString& serie) {
        if (listed.contains(id))
            return;
        listed.insert(id);
        // A real player's performance is the one his profile shows, from his games.
        const bool account = m_state.accounts().byPlayerID(id) != nullptr;
        // Without an account the figure is made from the ID: 100 for multiples of 7, otherwise 40
        // to 99.9. For 8000001 it is 56000007 % 600 = 207, so 40 + 20.7 = 60.7.
        const double performance = account ? LocalPlayerStanding::of(m_state, id).averageMP
                                           : (id % 7 == 0 ? 100.0 : 40 + double((id * 7) % 600) / 10);
        // A caller without a team can have no request pending from it; the test on teamID also
        // keeps the empty value from being read.
        players.append(QJsonObject{{"playerID", id},
                                   {"pseudo", pseudo},
                                   {"avatar", avatar},
                                   {"countryCode", countryCode},
                                   {"serie", serie},
                                   {"averagePerformance", performance},
                                   {"requestPending", teamID && invited(*teamID, id)}});
    };
    // This mode returns all friends and does not apply the search text or the country.
    if (body.value(QStringLiteral("friend")).toBool()) {
        const LocalRelationStore& relations = m_state.relations();
        // The linked players may stand in other relations to the caller, so each is tested for the
        // friends bit. One that cannot be found as a player is left out.
        for (const qint64 id : relations.linkedTo(caller))
            if (relations.mask(caller, id) & LocalRelationStore::friends)
                if (const auto other = LocalPlayer::find(m_state, m_seeded, id))
                    add(id, other->pseudo, other->profile.value(QStringLiteral("countryCode")).toString(),
                        other->avatar, LocalAccount::kSerie);
        // The seeded players carry their relation to the caller in their own record, not in the
        // relation store, so they need a pass of their own.
        if (m_seeded)
            for (const QJsonValue& v : m_seeded()) {
                const QJsonObject p = v.toObject();
                if (p.value(QStringLiteral("relationMask")).toInteger() & LocalRelationStore::friends)
                    add(p.value(QStringLiteral("playerID")).toInteger(),
                        p.value(QStringLiteral("pseudo")).toString(),
                        p.value(QStringLiteral("countryCode")).toString(),
                        p.value(QStringLiteral("avatar")).toBool(),
                        p.value(QStringLiteral("serie")).toString());
            }
        return ScriptedAnswer::data(QJsonObject{{"players", players}});
    }
    // An empty filter lets everyone through. The name matches on any part and in any case, while
    // the country code must be equal.
    const auto wanted = [&](const QString& pseudo, const QString& countryCode) {
        return (search.isEmpty() || pseudo.contains(search, Qt::CaseInsensitive)) &&
               (country.isEmpty() || countryCode == country);
    };
    // Accounts come before the roster, so a player known to both is shown with the data of his
    // account.
    for (const auto& account : m_state.accounts().all())
        if (wanted(account->pseudo, account->countryCode()))
            add(account->playerID, account->pseudo, account->countryCode(), !account->avatar.isEmpty(),
                LocalAccount::kSerie);
    for (const QJsonValue& v : localRoster()) {
        const QJsonObject p = v.toObject();
        if (wanted(p.value(QStringLiteral("pseudo")).toString(),
                   p.value(QStringLiteral("countryCode")).toString()))
            add(p.value(QStringLiteral("playerID")).toInteger(), p.value(QStringLiteral("pseudo")).toString(),
                p.value(QStringLiteral("countryCode")).toString(), p.value(QStringLiteral("avatar")).toBool(),
                p.value(QStringLiteral("serie")).toString());
    }
    return ScriptedAnswer::data(QJsonObject{{"players", players}});
}

// Returns the answer to send when the player may not act for his team, or nothing when he may. In
// the second case teamOf() has a value and the team exists, which is why its callers read both
// without testing them.
std::optional<ScriptedAnswer> LocalTeamSearchRoutes::captainRefusal(qint64 playerID) const {
    if (m_teams.changingPeriod())
        return changing();
    const auto teamID = m_teams.teamOf(playerID);
    if (!teamID)
        return ScriptedAnswer::exception(QStringLiteral("TEAM_PLAYER_NO_TEAM"), QStringLiteral("no team"));
    const auto team = m_teams.team(*teamID);
    // The captain is looked up in the team's member list, not in the account's membership, since
    // the team's edits can overrule the flag kept there. A team that cannot be read gives an empty
    // list and so a refusal.
    const QJsonArray players = team ? membersOf(*team) : QJsonArray();
    const bool captain = std::any_of(players.begin(), players.end(), [playerID](const QJsonValue& p) {
        const QJsonObject o = p.toObject();
        return o.value(QStringLiteral("playerID")).toInteger() == playerID &&
               o.value(QStringLiteral("captain")).toBool();
    });
    if (!captain)
        return ScriptedAnswer::exception(QStringLiteral("TEAM_PLAYER_NOT_CAPTAIN"),
                                         QStringLiteral("only the captain may do this"));
    return std::nullopt;
}

// Checks the caller, the room left in the team, the invited player and any earlier request, in
// that order. The request is added only when all of them pass.
ScriptedAnswer LocalTeamSearchRoutes::sendRequestToPlayer(const RecordedRequest& r) {
    const qint64 caller = m_state.playerFor(r).value_or(0);
    if (const auto refusal = captainRefusal(caller))
        return *refusal;
    const QString teamID = *m_teams.teamOf(caller);
    const qint64 playerID = r.json().value(QStringLiteral("playerID")).toInteger();
    const auto team = m_teams.team(teamID);
    if (membersOf(*team).size() >= LocalTeamStore::kMaxPlayers)
        return ScriptedAnswer::exception(QStringLiteral("TEAM_FULL_TEAM"),
                                         QStringLiteral("the team is full"));
    const QJsonArray members = membersOf(*team);
    const bool member = std::any_of(members.begin(), members.end(), [playerID](const QJsonValue& p) {
        return p.toObject().value(QStringLiteral("playerID")).toInteger() == playerID;
    });
    // Two tests are needed: the member list covers the generated players of this team, who have no
    // account, and teamOf() covers accounts in any team.
    if (member || m_teams.teamOf(playerID))
        return ScriptedAnswer::exception(QStringLiteral("TEAM_PLAYER_ALREADY_IN_TEAM"),
                                         QStringLiteral("the player is in a team"));
    if (invited(teamID, playerID))
        // The service words its refusals its own way, not as the client's table does.
        return ScriptedAnswer::exception(
            QStringLiteral("TEAM_REQUEST_ALREADY_EXISTING"), QStringLiteral("request exists"),
            {{"localizedMessage", QStringLiteral("This player was invited already.")}});
    // The player may be one without an account, so he is looked up among the seeded ones as well.
    // His name, avatar and country are then stored with the request.
    const auto invitee = LocalPlayer::find(m_state, m_seeded, playerID);
    if (!invitee)
        return invalid(QStringLiteral("unknown player"));
    if (const auto refused = m_requests.sentRefusal(teamID, playerID, false))
        return *refused;
    // The ID returned goes into the answer below, so that the client can refer to this request.
    const QString requestID =
        m_requests.add(teamID, playerID, false,
                       QJsonObject{{"pseudo", invitee->pseudo},
                                   {"avatar", invitee->avatar},
                                   {"countryCode", invitee->profile.value(QStringLiteral("countryCode"))}});
    QString captain;
    for (const QJsonValue& p : membersOf(*team))
        if (p.toObject().value(QStringLiteral("captain")).toBool())
            captain = p.toObject().value(QStringLiteral("pseudo")).toString();
    // Describes the team that invites, not the player invited. The number of players does not
    // include him, as he has only been asked.
    return ScriptedAnswer::data(
        QJsonObject{{"request", QJsonObject{{"ID", requestID},
                                            {"author", QStringLiteral("TEAM")},
                                            {"date", QDateTime::currentMSecsSinceEpoch()},
                                            {"teamID", teamID},
                                            {"name", team->value(QStringLiteral("name"))},
                                            {"countryCode", team->value(QStringLiteral("countryCode"))},
                                            {"nbPlayers", membersOf(*team).size()},
                                            {"captainPseudo", captain}}}});
}

// The right to change the team is checked before the text is looked at, so another member is told
// that he is not the captain even if his text is too long.
ScriptedAnswer LocalTeamSearchRoutes::updateTeam(const RecordedRequest& r) {
    const qint64 caller = m_state.playerFor(r).value_or(0);
    if (const auto refusal = captainRefusal(caller))
        return *refusal;
    const QString description = r.json().value(QStringLiteral("description")).toString();
    // The same limits as when a team is founded. An empty text passes and clears the description.
    if (!descriptionFits(description))
        return invalid(QStringLiteral("the description has at most 255 characters"));
    const QString teamID = *m_teams.teamOf(caller);
    m_teams.setDescription(teamID, description);
    // setDescription() saves but tells nobody, so the members are notified here, after the new
    // text is in place.
    m_teams.notifyMembers(teamID);
    return ScriptedAnswer::data(QJsonObject{{"result", true}});
}

} // namespace qv::local
