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
}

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

QString LocalTeamRequestRoutes::add(const QString& teamID, qint64 playerID, bool fromPlayer,
                                    const QJsonObject& player) {
    const bool account = bool(m_state.accounts().byPlayerID(playerID));
    if (!m_teams.team(teamID, playerID) || (!account && fromPlayer) || m_teams.teamOf(playerID))
        return {};
    const auto same = std::find_if(m_requests.cbegin(), m_requests.cend(), [&](const Request& q) {
        return q.teamID == teamID && q.playerID == playerID;
    });
    if (same != m_requests.cend())
        return same->ID;
    Request request{QStringLiteral("Q%1").arg(m_next++), fromPlayer, teamID, playerID, player};
    m_requests.append(request);
    tell(request);
    return request.ID;
}

bool LocalTeamRequestRoutes::pending(const QString& teamID, qint64 playerID) const {
    return std::any_of(m_requests.cbegin(), m_requests.cend(),
                       [&](const Request& q) { return q.teamID == teamID && q.playerID == playerID; });
}

QString LocalTeamRequestRoutes::invite(const QString& teamID, qint64 playerID) {
    return add(teamID, playerID, false);
}

QString LocalTeamRequestRoutes::askToJoin(const QString& teamID, qint64 playerID) {
    return add(teamID, playerID, true);
}

bool LocalTeamRequestRoutes::captainOf(const QString& teamID, qint64 playerID) const {
    if (m_teams.teamOf(playerID) != teamID)
        return false;
    const auto team = m_teams.team(teamID, playerID);
    const auto captain = team ? captainOfTeam(*team) : std::nullopt;
    return captain && captain->value(QStringLiteral("playerID")).toInteger() == playerID;
}

void LocalTeamRequestRoutes::tell(const Request& request) {
    // Each side's summary counts what it received; the new count reaches it as a TEAM event.
    const auto received = [this](auto&& wanted) {
        return int(std::count_if(m_requests.cbegin(), m_requests.cend(), wanted));
    };
    m_teams.setRequestCount(request.playerID, received([&](const Request& q) {
                                return !q.fromPlayer && q.playerID == request.playerID;
                            }));
    if (const auto team = m_teams.team(request.teamID, 0))
        if (const auto captain = captainOfTeam(*team))
            if (const qint64 id = captain->value(QStringLiteral("playerID")).toInteger();
                m_state.accounts().byPlayerID(id))
                m_teams.setRequestCount(id, received([&](const Request& q) {
                                            return q.fromPlayer && q.teamID == request.teamID;
                                        }));
}

ScriptedAnswer LocalTeamRequestRoutes::listForPlayer(const RecordedRequest& r) const {
    if (m_teams.changingPeriod())
        return teamAnswers::changing();
    const qint64 caller = m_state.playerFor(r).value_or(0);
    QJsonArray out;
    for (const Request& q : m_requests) {
        if (q.playerID != caller)
            continue;
        const auto team = m_teams.team(q.teamID, caller);
        if (!team)
            continue;
        const auto captain = captainOfTeam(*team);
        out.append(QJsonObject{
            {"ID", q.ID},
            {"author", q.fromPlayer ? QStringLiteral("PLAYER") : QStringLiteral("TEAM")},
            {"date", QDateTime::currentMSecsSinceEpoch()},
            {"teamID", q.teamID},
            {"name", team->value(QStringLiteral("name"))},
            {"countryCode", team->value(QStringLiteral("countryCode"))},
            {"nbPlayers", membersOf(*team).size()},
            {"captainPseudo", captain ? captain->value(QStringLiteral("pseudo")) : QJsonValue()}});
    }
    return ScriptedAnswer::data(QJsonObject{{"requests", out}});
}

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
        QJsonObject player = q.player;
        if (const auto account = m_state.accounts().byPlayerID(q.playerID))
            player = QJsonObject{{"pseudo", account->pseudo},
                                 {"avatar", !account->avatar.isEmpty()},
                                 {"countryCode", account->countryCode()}};
        out.append(QJsonObject{{"ID", q.ID},
                               {"author", q.fromPlayer ? QStringLiteral("PLAYER") : QStringLiteral("TEAM")},
                               {"date", QDateTime::currentMSecsSinceEpoch()},
                               {"playerID", q.playerID},
                               {"pseudo", player.value(QStringLiteral("pseudo"))},
                               {"avatar", player.value(QStringLiteral("avatar")).toBool()},
                               {"countryCode", player.value(QStringLiteral("countryCode"))},
                               {"connected", !m_state.sessionsOf(q.playerID).isEmpty()},
                               {"teamID", q.teamID}});
    }
    return ScriptedAnswer::data(QJsonObject{{"requests", out}});
}

qsizetype LocalTeamRequestRoutes::find(const QString& requestID, qint64 caller, bool receiving) const {
    for (qsizetype i = 0; i < m_requests.size(); ++i) {
        const Request& q = m_requests.at(i);
        if (q.ID != requestID)
            continue;
        // The player's side is the sender of a request to join and the receiver of an invitation.
        const bool playerSide = q.fromPlayer != receiving;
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
    const Request request = m_requests.at(at);
    if (!r.json().value(QStringLiteral("accept")).toBool()) {
        m_requests.removeAt(at);
        tell(request);
        return teamAnswers::done();
    }
    const auto team = m_teams.team(request.teamID, caller);
    if (!team) {
        m_requests.removeAt(at);
        return refusal("TEAM_UNKNOWN_TEAM", "unknown team");
    }
    if (m_teams.teamOf(request.playerID))
        return refusal("TEAM_PLAYER_ALREADY_IN_TEAM", "the player is in a team");
    const QJsonArray members = membersOf(*team);
    if (members.size() >= LocalTeamStore::kMaxPlayers)
        return refusal("TEAM_FULL_TEAM", "the team is full");
    const qsizetype starters = std::count_if(members.begin(), members.end(), [](const QJsonValue& p) {
        return !p.toObject().value(QStringLiteral("substitute")).toBool();
    });
    // The player's other invitations and requests end with the joining.
    m_requests.removeIf([&](const Request& q) { return q.playerID == request.playerID; });
    m_teams.setMembership(
        request.playerID,
        LocalTeamStore::Membership{request.teamID, false, starters >= LocalTeamStore::kStarters});
    tell(request);
    m_teams.notifyMembers(request.teamID);
    return teamAnswers::done();
}

ScriptedAnswer LocalTeamRequestRoutes::cancel(const RecordedRequest& r) {
    if (m_teams.changingPeriod())
        return teamAnswers::changing();
    const qint64 caller = m_state.playerFor(r).value_or(0);
    const qsizetype at = find(r.json().value(QStringLiteral("requestID")).toString(), caller, false);
    if (at < 0)
        return refusal("TEAM_REQUEST_NOT_FOUND", "no such request");
    const Request request = m_requests.takeAt(at);
    tell(request);
    return teamAnswers::done();
}

} // namespace qv::local
