/*
 * Keeps the open requests between players and teams and serves the routes that list, answer and
 * cancel them. Invitations and requests to join share one list, m_requests, told apart by
 * fromPlayer, which also decides who may answer and who may cancel. The list is saved when it
 * changes, and recount brings each account's number of waiting requests up to date. Accepting a
 * request ends all of that player's requests and then makes the player a member of the team.
 */
#include "services/LocalTeamRequestRoutes.h"

#include "core/Router.h"
#include "services/LocalTeamAnswers.h"
#include "services/LocalTeamStore.h"
#include "state/LocalServerState.h"

#include <QDateTime>
#include <QJsonArray>

#include <algorithm>

namespace qv::local {

namespace {

using teamAnswers::refusal;
const QString kTeam = QStringLiteral("team");
using Type = Router::Param::Type;

QJsonArray membersOf(const QJsonObject& team) {
    return team.value(QStringLiteral("players")).toArray();
}

// Gives a copy of the first member flagged as captain, or no value when none is.
std::optional<QJsonObject> captainOfTeam(const QJsonObject& team) {
    for (const QJsonValue& p : membersOf(team))
        if (p.toObject().value(QStringLiteral("captain")).toBool())
            return p.toObject();
    return std::nullopt;
}

} // namespace

LocalTeamRequestRoutes::LocalTeamRequestRoutes(GameServer& server, LocalServerState& state,
                                               LocalTeamStore& teams, QObject* parent)
    : QObject(parent)
    , m_server(server)
    , m_state(state)
    , m_teams(teams) {
    install();
    // Reads what the state holds now; the opened signal below repeats it whenever the state is
    // opened.
    load();
    connect(&m_state, &LocalServerState::opened, this, &LocalTeamRequestRoutes::load);
    connect(&m_teams, &LocalTeamStore::membersChanged, this, &LocalTeamRequestRoutes::recount);
    // A dissolved team's requests go with it.
    connect(&m_teams, &LocalTeamStore::teamDissolved, this, [this](const QString& teamID) {
        // Nothing is written or recounted when the team had no requests.
        if (m_requests.removeIf([&teamID](const Request& q) { return q.teamID == teamID; }) > 0) {
            save();
            recount();
        }
    });
}

void LocalTeamRequestRoutes::load() {
    const QJsonObject kept = m_state.stored(QStringLiteral("teamRequests"));
    // load can run more than once, so the old list must go first or its requests would be doubled.
    m_requests.clear();
    for (const QJsonValue& v : kept.value(QLatin1String("requests")).toArray()) {
        const QJsonObject q = v.toObject();
        // The values are given by position and must follow the order of the fields in Request.
        m_requests.append(Request{
            q.value(QLatin1String("ID")).toString(), q.value(QLatin1String("fromPlayer")).toBool(),
            q.value(QLatin1String("teamID")).toString(), q.value(QLatin1String("playerID")).toInteger(),
            q.value(QLatin1String("player")).toObject(), q.value(QLatin1String("date")).toInteger()});
    }
    // The counter never goes back, so an ID given out since the start is not used again. With
    // m_next at 8, a stored 3 leaves it at 8 and a stored 12 raises it to 12.
    m_next = std::max(m_next, int(kept.value(QLatin1String("next")).toInteger(1)));
    recount();
}

// The keys must match those load reads. The counter is stored too, since the highest ID may belong
// to a request that is already gone.
void LocalTeamRequestRoutes::save() {
    QJsonArray requests;
    for (const Request& q : std::as_const(m_requests))
        requests.append(QJsonObject{{"ID", q.ID},
                                    {"fromPlayer", q.fromPlayer},
                                    {"teamID", q.teamID},
                                    {"playerID", q.playerID},
                                    {"player", q.player},
                                    {"date", q.date}});
    m_state.store(QStringLiteral("teamRequests"), QJsonObject{{"next", m_next}, {"requests", requests}});
}

// The two lists take no parameters: whose requests they show follows from the session.
void LocalTeamRequestRoutes::install() {
    Router& router = m_server.router();
    router.add({kTeam,
                QStringLiteral("listRequestsForPlayer"),
                Router::Guard::session,
                {},
                [this](const RecordedRequest& r) { return listForPlayer(r); }});
    router.add({kTeam,
                QStringLiteral("listRequestsForTeam"),
                Router::Guard::session,
                {},
                [this](const RecordedRequest& r) { return listForTeam(r); }});
    router.add({kTeam,
                QStringLiteral("answerRequest"),
                Router::Guard::session,
                {{"requestID", Type::string}, {"accept", Type::boolean}},
                [this](const RecordedRequest& r) { return answer(r); }});
    router.add({kTeam,
                QStringLiteral("cancelRequest"),
                Router::Guard::session,
                {{"requestID", Type::string}},
                [this](const RecordedRequest& r) { return cancel(r); }});
}

// Returns the ID of the open request, or an empty string when none may be made: the team is
// unknown, the player already has a team, the sender has too many open, or a player without an
// account asks but does not qualify as a robot.
QString LocalTeamRequestRoutes::add(const QString& teamID, qint64 playerID, bool fromPlayer,
                                    const QJsonObject& player) {
    const bool account = bool(m_state.accounts().byPlayerID(playerID));
    // A player without an account asks only as a robot of a founded team, described by `player`.
    const bool robot = !account && fromPlayer && !player.isEmpty() && m_teams.isFounded(teamID);
    if (!m_teams.team(teamID) || (!account && fromPlayer && !robot) || m_teams.teamOf(playerID))
        return {};
    // The direction is not compared. Inviting a player who has already asked to join returns the
    // ID of that request and adds no second one, so a team and a player share at most one.
    const auto same = std::find_if(m_requests.cbegin(), m_requests.cend(), [&](const Request& q) {
        return q.teamID == teamID && q.playerID == playerID;
    });
    if (same != m_requests.cend())
        return same->ID;
    // The robots' requests are the server's own.
    if ((account || !fromPlayer) && sentRefusal(teamID, playerID, fromPlayer))
        return {};
    // Takes the next number, so the counter has moved on before save stores it.
    Request request{QStringLiteral("Q%1").arg(m_next++), fromPlayer, teamID, playerID, player,
                    QDateTime::currentMSecsSinceEpoch()};
    m_requests.append(request);
    save();
    recount();
    return request.ID;
}

// Gives the answer to send when the sender has reached the limit, and no value when one more is
// allowed. add only tests whether there is a value.
std::optional<ScriptedAnswer> LocalTeamRequestRoutes::sentRefusal(const QString& teamID, qint64 playerID,
                                                                  bool fromPlayer) const {
    // Counts by sender: a player's requests over all teams, or a team's invitations over all
    // players. What was received does not count.
    const auto sent = std::count_if(m_requests.cbegin(), m_requests.cend(), [&](const Request& q) {
        return q.fromPlayer == fromPlayer && (fromPlayer ? q.playerID == playerID : q.teamID == teamID);
    });
    if (sent < kMaxSent)
        return std::nullopt;
    const QString text = fromPlayer
                             ? QStringLiteral("You have asked to join %1 teams that have not answered yet.")
                             : QStringLiteral("Your team has invited %1 players who have not answered yet.");
    return ScriptedAnswer::exception(QStringLiteral("COMMON_PARAMETER_NOT_VALID"), QStringLiteral("too many"),
                                     {{"localizedMessage", text.arg(kMaxSent)}});
}

bool LocalTeamRequestRoutes::pending(const QString& teamID, qint64 playerID) const {
    return std::any_of(m_requests.cbegin(), m_requests.cend(),
                       [&](const Request& q) { return q.teamID == teamID && q.playerID == playerID; });
}

QString LocalTeamRequestRoutes::invite(const QString& teamID, qint64 playerID) {
    return add(teamID, playerID, false);
}

// No description of the player is passed, so an ID without an account is turned down in add.
QString LocalTeamRequestRoutes::askToJoin(const QString& teamID, qint64 playerID) {
    return add(teamID, playerID, true);
}

// A player without a team compares unequal to any team ID, so this returns false before the team
// is looked up.
bool LocalTeamRequestRoutes::captainOf(const QString& teamID, qint64 playerID) const {
    if (m_teams.teamOf(playerID) != teamID)
        return false;
    const auto team = m_teams.team(teamID);
    const auto captain = team ? captainOfTeam(*team) : std::nullopt;
    return captain && captain->value(QStringLiteral("playerID")).toInteger() == playerID;
}

// Counts what waits for an answer from each account: invitations to the player and, for a captain,
// requests to join the team. A captain whose team was asked by two players has 2; other members
// see nothing of these.
void LocalTeamRequestRoutes::recount() {
    for (const auto& account : m_state.accounts().all()) {
        const qint64 id = account->playerID;
        const auto teamID = m_teams.teamOf(id);
        const bool captain = teamID && captainOf(*teamID, id);
        const int count = int(std::count_if(m_requests.cbegin(), m_requests.cend(), [&](const Request& q) {
            if (!m_teams.team(q.teamID))
                return false;
            // teamID is only read when captain is true, which implies that it has a value.
            return q.fromPlayer ? captain && q.teamID == *teamID : q.playerID == id;
        }));
        // The new count reaches the player as a TEAM event.
        if (count != m_teams.requestCount(id))
            m_teams.setRequestCount(id, count);
    }
}

// Lists both directions, the player's own requests and the invitations received; author tells them
// apart. Requests whose team cannot be resolved are left out, as in recount.
ScriptedAnswer LocalTeamRequestRoutes::listForPlayer(const RecordedRequest& r) const {
    if (m_teams.changingPeriod())
        return teamAnswers::changing();
    const qint64 caller = m_state.playerFor(r).value_or(0);
    QJsonArray out;
    for (const Request& q : m_requests) {
        if (q.playerID != caller)
            continue;
        const auto team = m_teams.team(q.teamID);
        if (!team)
            continue;
        const auto captain = captainOfTeam(*team);
        // captainPseudo is null when the team has no captain.
        out.append(QJsonObject{
            {"ID", q.ID},
            {"author", q.fromPlayer ? QStringLiteral("PLAYER") : QStringLiteral("TEAM")},
            {"date", q.date},
            {"teamID", q.teamID},
            {"name", team->value(QStringLiteral("name"))},
            {"countryCode", team->value(QStringLiteral("countryCode"))},
            {"nbPlayers", membersOf(*team).size()},
            {"captainPseudo", captain ? captain->value(QStringLiteral("pseudo")) : QJsonValue()}});
    }
    return ScriptedAnswer::data(QJsonObject{{"requests", out}});
}

// Shows the captain both the requests received and the invitations sent by the team.
ScriptedAnswer LocalTeamRequestRoutes::listForTeam(const RecordedRequest& r) const {
    if (m_teams.changingPeriod())
        return teamAnswers::changing();
    const qint64 caller = m_state.playerFor(r).value_or(0);
    const auto teamID = m_teams.teamOf(caller);
    if (!teamID)
        return refusal("TEAM_PLAYER_NO_TEAM", "no team");
    if (!captainOf(*teamID, caller))
        return refusal("TEAM_PLAYER_NOT_CAPTAIN", "only the captain may do this");
    QJsonArray out;
    for (const Request& q : m_requests) {
        if (q.teamID != *teamID)
            continue;
        // The description kept with the request serves players without an account. For an account
        // it is replaced by present data, so a changed pseudo shows at once.
        QJsonObject player = q.player;
        if (const auto account = m_state.accounts().byPlayerID(q.playerID))
            player = QJsonObject{{"pseudo", account->pseudo},
                                 {"avatar", !account->avatar.isEmpty()},
                                 {"countryCode", account->countryCode()}};
        out.append(QJsonObject{{"ID", q.ID},
                               {"author", q.fromPlayer ? QStringLiteral("PLAYER") : QStringLiteral("TEAM")},
                               {"date", q.date},
                               {"playerID", q.playerID},
                               {"pseudo", player.value(QStringLiteral("pseudo"))},
                               {"avatar", player.value(QStringLiteral("avatar")).toBool()},
                               {"countryCode", player.value(QStringLiteral("countryCode"))},
                               {"connected", m_state.isOnline(q.playerID)},
                               {"teamID", q.teamID}});
    }
    return ScriptedAnswer::data(QJsonObject{{"requests", out}});
}

// Finds a request by ID and checks the caller's side of it: answer passes receiving as true,
// cancel as false. An unknown ID and a request the caller has no part in both give -1.
qsizetype LocalTeamRequestRoutes::find(const QString& requestID, qint64 caller, bool receiving) const {
    for (qsizetype i = 0; i < m_requests.size(); ++i) {
        const Request& q = m_requests.at(i);
        if (q.ID != requestID)
            continue;
        // The player's side is the sender of a request to join and the receiver of an invitation.
        const bool playerSide = q.fromPlayer != receiving;
        // For a request to join, answering makes playerSide false, so the team's captain must be
        // the caller; cancelling makes it true, so the player must be. For an invitation it is the
        // other way round.
        const bool mine = playerSide ? q.playerID == caller : captainOf(q.teamID, caller);
        return mine ? i : -1;
    }
    return -1;
}

ScriptedAnswer LocalTeamRequestRoutes::answer(const RecordedRequest& r) {
    if (m_teams.changingPeriod())
        return teamAnswers::changing();
    const qint64 caller = m_state.playerFor(r).value_or(0);
    const qsizetype at = find(r.json().value(QStringLiteral("requestID")).toString(), caller, true);
    if (at < 0)
        return refusal("TEAM_REQUEST_NOT_FOUND", "no such request");
    // A copy, because the list is changed below while these fields are still needed.
    const Request request = m_requests.at(at);
    // Declining comes before the checks on the team and the player, so it works even when the team
    // is full.
    if (!r.json().value(QStringLiteral("accept")).toBool()) {
        m_requests.removeAt(at);
        save();
        recount();
        return teamAnswers::done();
    }
    const auto team = m_teams.team(request.teamID);
    // A request whose team is gone can never be accepted, so it is dropped here.
    if (!team) {
        m_requests.removeAt(at);
        save();
        recount();
        return refusal("TEAM_UNKNOWN_TEAM", "unknown team");
    }
    // This refusal and the next leave the request in the list; one to a full team can still be
    // accepted once a place is free.
    if (m_teams.teamOf(request.playerID))
        return refusal("TEAM_PLAYER_ALREADY_IN_TEAM", "the player is in a team");
    const QJsonArray members = membersOf(*team);
    if (members.size() >= LocalTeamStore::kMaxPlayers)
        return refusal("TEAM_FULL_TEAM", "the team is full");
    // Counted before the player joins, for the choice of place below.
    const qsizetype starters = std::count_if(members.begin(), members.end(), [](const QJsonValue& p) {
        return !p.toObject().value(QStringLiteral("substitute")).toBool();
    });
    // The player's other invitations and requests end with the joining.
    m_requests.removeIf([&](const Request& q) { return q.playerID == request.playerID; });
    save();
    // The newcomer fills an open starter's place first. With four needed, a team of three starters
    // and two substitutes gets a starter, one with four starters a substitute.
    const bool substitute = starters >= LocalTeamStore::kStarters;
    // The membership recounts every captain's requests, those of the teams the player also asked.
    if (m_state.accounts().byPlayerID(request.playerID)) {
        // An account's membership is set on the player, while a robot is added to the team's own
        // list below.
        m_teams.setMembership(request.playerID,
                              LocalTeamStore::Membership{request.teamID, false, substitute});
    } else {
        QJsonObject player = request.player;
        // The ID is kept beside the description in the request, so it is put in here; addMember
        // reads it from the object.
        player.insert(QStringLiteral("playerID"), request.playerID);
        if (!m_teams.addMember(request.teamID, player, substitute))
            return refusal("TEAM_FULL_TEAM", "the team is full");
    }
    m_teams.notifyMembers(request.teamID);
    return teamAnswers::done();
}

// Only the sending side may withdraw. For an invitation that is whoever captains the team now,
// even if an earlier captain sent it.
ScriptedAnswer LocalTeamRequestRoutes::cancel(const RecordedRequest& r) {
    if (m_teams.changingPeriod())
        return teamAnswers::changing();
    const qint64 caller = m_state.playerFor(r).value_or(0);
    const qsizetype at = find(r.json().value(QStringLiteral("requestID")).toString(), caller, false);
    if (at < 0)
        return refusal("TEAM_REQUEST_NOT_FOUND", "no such request");
    m_requests.removeAt(at);
    save();
    recount();
    return teamAnswers::done();
}

} // namespace qv::local
