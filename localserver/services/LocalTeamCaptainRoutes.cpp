/*
 * Answers the four team routes that need the caller to be captain. Each handler starts with
 * captained, which returns either a refusal, passed on as it is, or the caller's team with its ID.
 * The handler then checks the request against that copy of the team and calls the store last, so a
 * refused request changes nothing.
 */
#include "services/LocalTeamCaptainRoutes.h"

#include "core/Router.h"
#include "services/LocalTeamAnswers.h"
#include "services/LocalTeamStore.h"
#include "state/LocalServerState.h"

#include <QJsonArray>
#include <QSet>

namespace qv::local {

namespace {

using teamAnswers::refusal;
const QString kTeam = QStringLiteral("team");
using Type = Router::Param::Type;

// A value that is not an object, or has no playerID, gives 0 instead of an error.
qint64 idOf(const QJsonValue& player) {
    return player.toObject().value(QStringLiteral("playerID")).toInteger();
}

std::optional<QJsonObject> member(const QJsonObject& team, qint64 playerID) {
    for (const QJsonValue& p : team.value(QStringLiteral("players")).toArray())
        if (idOf(p) == playerID)
            return p.toObject();
    return std::nullopt;
}

} // namespace

LocalTeamCaptainRoutes::LocalTeamCaptainRoutes(GameServer& server, LocalServerState& state,
                                               LocalTeamStore& teams, QObject* parent)
    : QObject(parent)
    , m_server(server)
    , m_state(state)
    , m_teams(teams) {
    // The handlers capture this, so this object has to live as long as the router may call them.
    Router& router = m_server.router();
    router.add({kTeam,
                QStringLiteral("changeComposition"),
                Router::Guard::session,
                {{"players", Type::array}},
                [this](const RecordedRequest& r) { return changeComposition(r); }});
    router.add({kTeam,
                QStringLiteral("removePlayer"),
                Router::Guard::session,
                {{"playerID", Type::integer}},
                [this](const RecordedRequest& r) { return removePlayer(r); }});
    router.add({kTeam,
                QStringLiteral("changeCaptain"),
                Router::Guard::session,
                {{"playerID", Type::integer}},
                [this](const RecordedRequest& r) { return changeCaptain(r); }});
    router.add(
        {kTeam, QStringLiteral("deleteTeam"), Router::Guard::session, {}, [this](const RecordedRequest& r) {
             return deleteTeam(r);
         }});
}

// The checks run in a fixed order: a change of period refuses everyone, then a missing team, then
// a caller who is not captain. The captain flag is read from the team's own member list.
std::variant<ScriptedAnswer, LocalTeamCaptainRoutes::Captained>
LocalTeamCaptainRoutes::captained(const RecordedRequest& r) const {
    if (m_teams.changingPeriod())
        return teamAnswers::changing();
    const qint64 caller = m_state.playerFor(r).value_or(0);
    const auto teamID = m_teams.teamOf(caller);
    // A player without a team and a team ID the store cannot resolve end in the same refusal.
    const auto team = teamID ? m_teams.team(*teamID) : std::nullopt;
    if (!team)
        return refusal("TEAM_PLAYER_NO_TEAM", "no team");
    const auto self = member(*team, caller);
    if (!self || !self->value(QStringLiteral("captain")).toBool())
        return refusal("TEAM_PLAYER_NOT_CAPTAIN", "only the captain may do this");
    return Captained{*teamID, *team};
}

// Takes the whole composition at once, not a difference. With five members, the request must name
// all five and mark exactly one as substitute to leave four starters.
ScriptedAnswer LocalTeamCaptainRoutes::changeComposition(const RecordedRequest& r) {
    const auto found = captained(r);
    if (const auto* no = std::get_if<ScriptedAnswer>(&found))
        return *no;
    const auto& [teamID, team] = std::get<Captained>(found);
    const QJsonArray members = team.value(QStringLiteral("players")).toArray();
    QHash<qint64, bool> substitute;
    int starters = 0;
    for (const QJsonValue& v : r.json().value(QStringLiteral("players")).toArray()) {
        const qint64 id = idOf(v);
        // The repeat test matters for the count below: a second entry for the same ID would
        // overwrite the first in the hash, yet still add to starters.
        if (!member(team, id) || substitute.contains(id))
            return refusal("TEAM_INVALID_COMPOSITION", "not the team's members");
        // An entry without the flag counts as a starter.
        const bool sub = v.toObject().value(QStringLiteral("substitute")).toBool();
        substitute.insert(id, sub);
        starters += sub ? 0 : 1;
    }
    // The IDs are distinct members by now, so equal sizes mean that nobody was left out.
    if (substitute.size() != members.size() || starters != LocalTeamStore::kStarters)
        return refusal("TEAM_INVALID_COMPOSITION", "every member once, four starters");
    // A member whose place changes while playing the tour keeps it; the service names them.
    QJsonArray busy;
    for (const QJsonValue& p : members)
        if (m_teams.playing(idOf(p)) &&
            p.toObject().value(QStringLiteral("substitute")).toBool() != substitute.value(idOf(p)))
            busy.append(p.toObject().value(QStringLiteral("pseudo")));
    // One busy member holds back the whole change, including the moves of members who are not
    // playing. This is a normal data answer with result false, not a refusal.
    if (!busy.isEmpty())
        return ScriptedAnswer::data(QJsonObject{{"result", false}, {"listPseudo", busy}});
    m_teams.setSubstitutes(teamID, substitute);
    return teamAnswers::done();
}

ScriptedAnswer LocalTeamCaptainRoutes::removePlayer(const RecordedRequest& r) {
    const auto found = captained(r);
    if (const auto* no = std::get_if<ScriptedAnswer>(&found))
        return *no;
    const auto& [teamID, team] = std::get<Captained>(found);
    const qint64 id = r.json().value(QStringLiteral("playerID")).toInteger();
    // A captain leaves this role by changeCaptain or ends the team by deleteTeam, so removal
    // cannot leave the team without one.
    if (id == m_state.playerFor(r).value_or(0))
        return refusal("COMMON_PARAMETER_NOT_VALID", "the captain cannot exclude himself");
    if (!member(team, id))
        return refusal("TEAM_PLAYER_NO_TEAM", "not a member");
    if (m_teams.playing(id))
        return refusal("TEAM_PLAYER_PLAYING_CURRENT_TOUR", "the player plays the tour");
    m_teams.removeMember(teamID, id);
    return teamAnswers::done();
}

ScriptedAnswer LocalTeamCaptainRoutes::changeCaptain(const RecordedRequest& r) {
    const auto found = captained(r);
    if (const auto* no = std::get_if<ScriptedAnswer>(&found))
        return *no;
    const auto& [teamID, team] = std::get<Captained>(found);
    const qint64 id = r.json().value(QStringLiteral("playerID")).toInteger();
    // The caller is a member too, so naming oneself passes this check.
    if (!member(team, id))
        return refusal("TEAM_PLAYER_NO_TEAM", "not a member");
    m_teams.setCaptain(teamID, id);
    return teamAnswers::done();
}

ScriptedAnswer LocalTeamCaptainRoutes::deleteTeam(const RecordedRequest& r) {
    const auto found = captained(r);
    if (const auto* no = std::get_if<ScriptedAnswer>(&found))
        return *no;
    // Members who are playing the tour do not hold this back, unlike in removePlayer.
    m_teams.dissolve(std::get<Captained>(found).teamID);
    return teamAnswers::done();
}

} // namespace qv::local
