/*
 * Serves four calls of the "team" service: a team's results over a tour, its results over a
 * period, a division or group ranking, and a player's request to join a team. The constructor
 * registers the handlers, and each handler first refuses while the store is changing the period.
 * Figures come from two sources: arithmetic on team, player and tour numbers for generated teams,
 * and the store's record of played games for founded teams and for accounts. Teams are read afresh
 * from the store for each answer, and nothing is cached here. The sole change of state is the
 * request that sendRequest hands to the request book.
 */
#include "services/LocalTeamResultRoutes.h"

#include "core/GameServer.h"
#include "core/Router.h"
#include "services/LocalGameRoutes.h"
#include "services/LocalTeamRequestRoutes.h"
#include "services/LocalTeamStore.h"
#include "state/LocalServerState.h"

#include <QDateTime>
#include <QRegularExpression>

#include <algorithm>

namespace qv::local {

namespace {

const QString kTeam = QStringLiteral("team");
using Type = Router::Param::Type;

// Skips the ID's first character and reads the rest as a number, so "T12" gives 12. A rest that is
// not a number gives 0, which the formulas below still accept.
qint64 teamNumber(const QString& teamID) {
    return teamID.mid(1).toLongLong();
}

ScriptedAnswer unknownTeam() {
    return ScriptedAnswer::exception(QStringLiteral("TEAM_UNKNOWN_TEAM"), QStringLiteral("unknown team"));
}

// Shared by all four handlers, which test for a changing period before looking up a team or
// player, so this answer wins over an unknown team or session.
ScriptedAnswer changing() {
    return ScriptedAnswer::exception(QStringLiteral("TOURNAMENT_TEAM_CHANGE_PROCESSING"),
                                     QStringLiteral("the period is changing"));
}

// A team object without a "players" array gives an empty array, so callers can loop over the
// result without a check.
QJsonArray membersOf(const QJsonObject& team) {
    return team.value(QStringLiteral("players")).toArray();
}

// Gives 0 when the entry is not an object or has no playerID.
qint64 idOf(const QJsonValue& player) {
    return player.toObject().value(QStringLiteral("playerID")).toInteger();
}

// The page of a ranked list holding the row at index, or the first page without one.
struct Page {
    // The half-open range [offset, end) of row indexes, so equal values mean an empty page.
    qint64 offset = 0;
    qint64 end = 0;
};
// A negative offset asks for the page around the caller's own row. With 45 rows, a count of 20 and
// own index 27, offset becomes (27 / 20) * 20 = 20 and end 40. Without an own row (-1) it falls
// back to 0.
Page pageOf(qint64 size, qint64 offset, qint64 count, qint64 ownIndex) {
    // At least 1, because the division below would fail on a count of 0; the cap of 500 bounds the
    // size of one answer.
    count = std::clamp<qint64>(count, 1, 500);
    if (offset < 0)
        offset = ownIndex >= 0 ? (ownIndex / count) * count : 0;
    // An offset past the last row becomes size, giving an empty page: 60 asked of 45 rows yields
    // 45 to 45. Clamping before the addition also keeps offset + count from overflowing.
    offset = std::clamp<qint64>(offset, 0, size);
    return {offset, std::min(size, offset + count)};
}

} // namespace

LocalTeamResultRoutes::LocalTeamResultRoutes(GameServer& server, LocalServerState& state,
                                             LocalTeamStore& teams, LocalTeamRequestRoutes& requests,
                                             QObject* parent)
    : QObject(parent)
    , m_server(server)
    , m_state(state)
    , m_teams(teams)
    , m_requests(requests) {
    // The registered handlers capture this, so the object has to live as long as the router may
    // call them. The call comes after the initialiser list because install reaches the router
    // through m_server.
    install();
}

// A fixed formula in place of stored scores, so tour results and ranking agree without sharing
// data. Team 12 in tour 3 gets (84 + 39) % 41 + 5 = 5. For a team number of 0 or more the value
// lies between 5 and 45, so 0 arises just for a tour of 0 or less.
qint64 LocalTeamResultRoutes::tourPoints(const QString& teamID, qint64 tour) {
    const qint64 n = teamNumber(teamID);
    return tour <= 0 ? 0 : (n * 7 + tour * 13) % 41 + 5;
}

// Player 101 in tour 2 gets (1111 + 10) % 41 - 20 = 14 - 20 = -6. With a non-negative ID and tour
// the result lies between -20 and 20. Changing the formula changes tour results, period sums and
// group rankings together.
qint64 LocalTeamResultRoutes::playerResult(qint64 playerID, qint64 tour) {
    return (playerID * 11 + tour * 5) % 41 - 20;
}

void LocalTeamResultRoutes::install() {
    Router& router = m_server.router();
    router.add({kTeam,
                QStringLiteral("getTourResults"),
                Router::Guard::session,
                {{QStringLiteral("teamID"), Type::string}, {QStringLiteral("tourID"), Type::integer}},
                [this](const RecordedRequest& r) { return tourResults(r); }});
    router.add({kTeam,
                QStringLiteral("getPeriodResults"),
                Router::Guard::session,
                {{QStringLiteral("teamID"), Type::string}, {QStringLiteral("periodID"), Type::string}},
                [this](const RecordedRequest& r) { return periodResults(r); }});
    // tourID and group may be left out, and their absence carries meaning: without tourID the
    // ranking covers the period, and without group it ranks teams instead of players.
    router.add({kTeam,
                QStringLiteral("getRanking"),
                Router::Guard::session,
                {{QStringLiteral("division"), Type::string},
                 {QStringLiteral("periodID"), Type::string},
                 {QStringLiteral("tourID"), Type::integer, true},
                 {QStringLiteral("group"), Type::string, true},
                 {QStringLiteral("offset"), Type::integer},
                 {QStringLiteral("nbMaxResult"), Type::integer}},
                [this](const RecordedRequest& r) { return ranking(r); }});
    router.add({kTeam,
                QStringLiteral("sendRequestToTeam"),
                Router::Guard::session,
                {{QStringLiteral("teamID"), Type::string}},
                [this](const RecordedRequest& r) { return sendRequest(r); }});
}

// Applies to an earlier period, where robot 105 (divisible by 5) has one tour and robot 101 has
// all kTours. Tours of the current period come from currentGeneratedTours instead.
qint64 LocalTeamResultRoutes::generatedTours(qint64 playerID) {
    return sitsOut(playerID) ? 1 : LocalTeamStore::kTours;
}

// Finds the tours from 1 to the current one whose starters include the robot, in ascending order.
// The same starters feed tourResults, which keeps the period's tour count in step with the tours
// shown one by one. A robot that sits out gets an empty list, matching the 0 deals shown for him
// there.
QList<qint64> LocalTeamResultRoutes::currentGeneratedTours(const QJsonObject& team, qint64 playerID) const {
    QList<qint64> tours;
    if (sitsOut(playerID))
        return tours;
    for (qint64 t = 1; t <= m_teams.currentTourID(); ++t) {
        const QJsonArray starters = m_teams.tourStarters(team, t);
        if (std::any_of(starters.begin(), starters.end(),
                        [&](const QJsonValue& s) { return idOf(s) == playerID; }))
            tours << t;
    }
    return tours;
}

// An account gives 0 here, since its deals come from its games and not from this arithmetic. For a
// robot the deals of every team still holding him are added up.
qint64 LocalTeamResultRoutes::robotPlayedDeals(qint64 playerID) const {
    if (m_state.accounts().byPlayerID(playerID))
        return 0;
    const qint64 periods = m_teams.listedPeriodIDs().size();
    qint64 deals = 0;
    for (const QString& id : m_teams.teamsListing(playerID)) {
        // As his team stands now: an account taking his place leaves him out.
        const auto team = m_teams.team(id);
        if (!team)
            continue;
        for (const QJsonValue& p : membersOf(*team)) {
            if (idOf(p) != playerID)
                continue;
            if (m_teams.isFounded(id)) {
                // A founded team plays the current period alone.
                for (qint64 t = 1; t <= m_teams.currentTourID(); ++t)
                    deals += m_teams.memberTour(*team, p.toObject(), t).played;
            } else {
                // Tours are counted first and then turned into deals. Robot 105 with three listed
                // periods has one tour in each and none in the current period: (3 * 1 + 0) * 20 =
                // 60 deals.
                deals +=
                    (periods * generatedTours(playerID) + currentGeneratedTours(*team, playerID).size()) *
                    kDealsPerTour;
            }
        }
    }
    return deals;
}

// Callers answer an unknown period with empty results or an empty ranking, not with an exception.
bool LocalTeamResultRoutes::knownPeriod(const QString& periodID) const {
    return periodID == m_teams.currentPeriodID() || m_teams.listedPeriodIDs().contains(periodID);
}

// Accepts the codes D01 to D06 and returns an empty list for anything else, so callers must allow
// for a division of size 0. Teams keep the order of teamIDs, which later decides between teams
// level on points.
QList<QJsonObject> LocalTeamResultRoutes::division(const QString& code) const {
    static const QRegularExpression kDivision(QStringLiteral("^D0[1-6]$"));
    QList<QJsonObject> out;
    if (!kDivision.match(code).hasMatch())
        return out;
    for (const QString& id : m_teams.teamIDs())
        if (const auto team = m_teams.team(id);
            team && team->value(QStringLiteral("division")).toString() == code)
            out.append(*team);
    return out;
}

// Holds either a refusal or the team with its ID, so a handler has to test for the ScriptedAnswer
// alternative before taking Asked. The team is a copy, and edits to it would not reach the store.
std::variant<ScriptedAnswer, LocalTeamResultRoutes::Asked>
LocalTeamResultRoutes::askedTeam(const RecordedRequest& r) const {
    if (m_teams.changingPeriod())
        return changing();
    Asked asked;
    // A request that resolves to no player is not refused here; the player is simply 0.
    asked.player = m_state.playerFor(r).value_or(0);
    asked.teamID = r.json().value(QStringLiteral("teamID")).toString();
    const auto team = m_teams.team(asked.teamID);
    if (!team)
        return unknownTeam();
    asked.team = *team;
    return asked;
}

// The one place that chooses between points from games and points from the formula. Rankings and
// the founded teams' ranks both go through it, so founded and generated teams of a division are
// compared on the same values.
qint64 LocalTeamResultRoutes::teamTourPoints(const QJsonObject& team, qint64 tour) const {
    const QString id = team.value(QStringLiteral("ID")).toString();
    return m_teams.isFounded(id) ? m_teams.foundedTourPoints(team, tour) : tourPoints(id, tour);
}

// An account placed in a generated team is scored from its games like a founded team's member; the
// formula serves just the robots of generated teams.
qint64 LocalTeamResultRoutes::memberResult(const QJsonObject& team, const QJsonObject& player,
                                           qint64 tour) const {
    if (m_teams.isFounded(team.value(QStringLiteral("ID")).toString()) ||
        m_state.accounts().byPlayerID(player.value(QStringLiteral("playerID")).toInteger()))
        return m_teams.memberTour(team, player, tour).result;
    return playerResult(player.value(QStringLiteral("playerID")).toInteger(), tour);
}

ScriptedAnswer LocalTeamResultRoutes::foundedTourResults(const QJsonObject& team, qint64 tour) const {
    const QJsonArray starters = m_teams.tourStarters(team, tour);
    // A tour the team did not take part in has no results.
    if (starters.isEmpty())
        return ScriptedAnswer::data(QJsonObject{{"results", QJsonArray()}});
    const QString code = team.value(QStringLiteral("division")).toString();
    QList<QJsonObject> teams = division(code);
    // A team may be in a division that division() does not list, so the count is held at 1 or
    // more.
    const qint64 count = std::max<qint64>(1, teams.size());
    const qint64 points = teamTourPoints(team, tour);
    // Counts the teams strictly above, so the team never counts itself and level teams share a
    // rank. With points of 30, 25, 25 and 10, both teams on 25 have one team above them and rank
    // 2.
    const qint64 above = std::count_if(
        teams.cbegin(), teams.cend(), [&](const QJsonObject& t) { return teamTourPoints(t, tour) > points; });
    const qint64 deals = LocalGameRoutes::kDealCount;
    QJsonArray results;
    qint64 sum = 0;
    qint64 played = 0;
    for (const QJsonValue& p : starters) {
        const auto own = m_teams.memberTour(team, p.toObject(), tour);
        sum += own.result;
        played += own.played;
        // Starters rank among those of them who played the tour.
        const qint64 better = std::count_if(starters.begin(), starters.end(), [&](const QJsonValue& o) {
            // Requiring a played deal keeps an idle starter from being placed ahead of one with a
            // negative result. With results of 6 and -3 and a third starter who has not played,
            // the ranks are 1, 2 and -1.
            const auto other = m_teams.memberTour(team, o.toObject(), tour);
            return other.played > 0 && other.result > own.result;
        });
        // A rank of -1 marks a starter without a played deal. A starter who played shows half the
        // team's points in whole numbers, so 25 gives 12.
        results.append(QJsonObject{{"player", p},
                                   {"result", own.result},
                                   {"rank", own.played ? better + 1 : -1},
                                   {"count", starters.size()},
                                   {"points", own.played ? points / 2 : 0},
                                   {"nbPlayedDeals", own.played},
                                   {"nbDeals", deals}});
    }
    // The team's own row comes last and is the one without a "player" key. Its deals are counted
    // over all starter places, so nbDeals is the deal count times kStarters, and it has no rank
    // while the team has no points.
    results.append(QJsonObject{{"result", sum},
                               {"rank", points > 0 ? above + 1 : -1},
                               {"count", count},
                               {"points", points},
                               {"nbPlayedDeals", played},
                               {"nbDeals", deals * LocalTeamStore::kStarters}});
    return ScriptedAnswer::data(QJsonObject{{"results", results}});
}

ScriptedAnswer LocalTeamResultRoutes::foundedPeriodResults(const QJsonObject& team,
                                                           const QString& periodID) const {
    // A founded team has played in the current period alone.
    if (periodID != m_teams.currentPeriodID() || team.value(QStringLiteral("division")).toString() == "DNO")
        return ScriptedAnswer::data(QJsonObject{{"results", QJsonArray()}});
    const qint64 tours = m_teams.currentTourID();
    const QJsonArray members = membersOf(team);
    QJsonArray results;
    qint64 sum = 0;
    // Goes over all members, substitutes included, and not just one tour's starters, because the
    // line-up can differ between tours. The team's sum is therefore the total of the rows shown.
    for (const QJsonValue& p : members) {
        qint64 result = 0;
        qint64 playedTours = 0;
        for (qint64 t = 1; t <= tours; ++t) {
            const auto own = m_teams.memberTour(team, p.toObject(), t);
            result += own.result;
            playedTours += own.played > 0 ? 1 : 0;
        }
        sum += result;
        results.append(QJsonObject{{"player", p},
                                   {"result", result},
                                   {"rank", -1},
                                   {"count", members.size()},
                                   {"points", 0},
                                   {"nbPlayedTours", playedTours}});
    }
    // The team is credited with a tour when it has points there, whereas a member is credited when
    // he played at least one deal, so the two counts can differ.
    qint64 playedTours = 0;
    for (qint64 t = 1; t <= tours; ++t)
        playedTours += teamTourPoints(team, t) > 0 ? 1 : 0;
    // Rank, division size and points are taken from the team object as the store supplies it; just
    // the result and the tour count are worked out here.
    results.append(QJsonObject{{"result", sum},
                               {"rank", team.value(QStringLiteral("rank")).toInteger()},
                               {"count", team.value(QStringLiteral("divisionNbTeam")).toInteger()},
                               {"points", team.value(QStringLiteral("points")).toInteger()},
                               {"nbPlayedTours", playedTours}});
    return ScriptedAnswer::data(QJsonObject{{"results", results}});
}

ScriptedAnswer LocalTeamResultRoutes::tourResults(const RecordedRequest& r) const {
    const auto found = askedTeam(r);
    if (const auto* refusal = std::get_if<ScriptedAnswer>(&found))
        return *refusal;
    // These names refer into found, so found must stay in scope for the rest of the method.
    const auto& [asking, teamID, teamObject] = std::get<Asked>(found);
    const QJsonObject* team = &teamObject;
    const qint64 tour = r.json().value(QStringLiteral("tourID")).toInteger();
    // Founded teams leave here, so the code below deals with generated teams alone, although
    // accounts may be among their members.
    if (m_teams.isFounded(teamID))
        return foundedTourResults(*team, tour);
    const QJsonArray starters = m_teams.tourStarters(*team, tour);
    if (starters.isEmpty())
        return ScriptedAnswer::data(QJsonObject{{"results", QJsonArray()}});
    const QString code = team->value(QStringLiteral("division")).toString();
    // Used as a divisor for the ranks below, hence the minimum of 1 even when the division lists
    // no team.
    const qint64 teams = std::max<qint64>(1, division(code).size());
    QJsonArray results;
    qint64 sum = 0;
    for (const QJsonValue& p : starters) {
        const qint64 id = idOf(p);
        // An account's tour is what its games made; of the generated starters every fifth sat it out.
        const bool account = m_state.accounts().byPlayerID(id) != nullptr;
        const auto own = m_teams.memberTour(*team, p.toObject(), tour);
        const qint64 played = account ? own.played : sitsOut(id) ? 0 : kDealsPerTour;
        // Follows from the deals played: an account keeps the result of its games, a robot who sat
        // out has 0, and any other robot gets the formula's value.
        const qint64 result = account ? own.result : played ? playerResult(id, tour) : 0;
        sum += result;
        // The generated rank stays between 1 and the number of teams: player 101 in tour 2 among
        // 20 teams gets 1 + 103 % 20 = 4. It is spread by ID and tour, not derived from the result
        // beside it.
        results.append(QJsonObject{{"player", p},
                                   {"result", result},
                                   {"rank", played ? 1 + (id + tour) % teams : -1},
                                   {"count", teams},
                                   {"points", played ? tourPoints(teamID, tour) / 2 : 0},
                                   {"nbPlayedDeals", played},
                                   {"nbDeals", kDealsPerTour}});
    }
    results.append(QJsonObject{{"result", sum},
                               {"rank", 1 + teamNumber(teamID) % teams},
                               {"count", teams},
                               {"points", tourPoints(teamID, tour)},
                               {"nbPlayedDeals", kDealsPerTour},
                               {"nbDeals", kDealsPerTour}});
    return ScriptedAnswer::data(QJsonObject{{"results", results}});
}

ScriptedAnswer LocalTeamResultRoutes::periodResults(const RecordedRequest& r) const {
    const auto found = askedTeam(r);
    if (const auto* refusal = std::get_if<ScriptedAnswer>(&found))
        return *refusal;
    const auto& [asking, teamID, teamObject] = std::get<Asked>(found);
    const QJsonObject* team = &teamObject;
    // Tested before the founded branch, so an unknown period gives the same empty results for both
    // kinds of team.
    if (!knownPeriod(r.json().value(QStringLiteral("periodID")).toString()))
        return ScriptedAnswer::data(QJsonObject{{"results", QJsonArray()}});
    if (m_teams.isFounded(teamID))
        return foundedPeriodResults(*team, r.json().value(QStringLiteral("periodID")).toString());
    const qint64 count = std::max<qint64>(1, team->value(QStringLiteral("divisionNbTeam")).toInteger());
    QJsonArray results;
    qint64 sum = 0;
    const bool current = r.json().value(QStringLiteral("periodID")).toString() == m_teams.currentPeriodID();
    for (const QJsonValue& p : membersOf(*team)) {
        const qint64 id = idOf(p);
        // Right for a robot in an earlier period; the account branch and the current-period branch
        // below both replace it.
        qint64 tours = generatedTours(id);
        qint64 result = 0;
        if (m_state.accounts().byPlayerID(id)) {
            // An account has played the tours its games show, in the current period alone.
            tours = 0;
            // For an earlier period the condition is false at once, leaving an account with 0
            // tours and a result of 0.
            for (qint64 t = 1; current && t <= m_teams.currentTourID(); ++t) {
                const auto own = m_teams.memberTour(*team, p.toObject(), t);
                tours += own.played > 0 ? 1 : 0;
                result += own.result;
            }
        } else if (current) {
            // The period so far: the tours his tour results show him in.
            const QList<qint64> played = currentGeneratedTours(*team, id);
            tours = played.size();
            for (const qint64 t : played)
                result += playerResult(id, t);
        } else {
            // Adds tours 1 to tours. Robot 105 has one tour, worth (1155 + 5) % 41 - 20 = 12 - 20
            // = -8, and so shows a result of -8, one tour and 10 points.
            for (qint64 t = 1; t <= tours; ++t)
                result += playerResult(id, t);
        }
        sum += result;
        results.append(QJsonObject{{"player", p},
                                   {"result", result},
                                   {"rank", -1},
                                   {"count", count},
                                   {"points", tours * 10},
                                   {"nbPlayedTours", tours}});
    }
    // The closing team row counts every tour up to the current one for the running period and the
    // full kTours for an earlier one, whatever its members played.
    results.append(
        QJsonObject{{"result", sum},
                    {"rank", team->value(QStringLiteral("rank")).toInteger()},
                    {"count", count},
                    {"points", team->value(QStringLiteral("points")).toInteger()},
                    {"nbPlayedTours", current ? qint64(m_teams.currentTourID()) : LocalTeamStore::kTours}});
    return ScriptedAnswer::data(QJsonObject{{"results", results}});
}

ScriptedAnswer LocalTeamResultRoutes::ranking(const RecordedRequest& r) const {
    if (m_teams.changingPeriod())
        return changing();
    const QJsonObject body = r.json();
    const qint64 asking = m_state.playerFor(r).value_or(0);
    const std::optional<QString> mine = m_teams.teamOf(asking);
    const qint64 tour = body.value(QStringLiteral("tourID")).toInteger(0);
    const QString group = body.value(QStringLiteral("group")).toString();
    // The presence of the key decides, not its value: an empty group still asks for a ranking of
    // players.
    const bool players = body.contains(QStringLiteral("group"));
    // An unknown period or division leaves no teams, and the answer is then an empty list with a
    // totalSize of 0.
    QList<QJsonObject> teams = knownPeriod(body.value(QStringLiteral("periodID")).toString())
                                   ? division(body.value(QStringLiteral("division")).toString())
                                   : QList<QJsonObject>();
    // Founded teams entered the championship this period.
    if (body.value(QStringLiteral("periodID")).toString() != m_teams.currentPeriodID())
        teams.removeIf([this](const QJsonObject& t) {
            return m_teams.isFounded(t.value(QStringLiteral("ID")).toString());
        });
    // With a tour given, the points are those of that tour; otherwise they are the period total
    // kept in the team object. Sorting, shared ranks and the rows shown all use this one function,
    // so they cannot disagree.
    const auto points = [this, tour](const QJsonObject& t) {
        return tour > 0 ? teamTourPoints(t, tour) : t.value(QStringLiteral("points")).toInteger();
    };
    // Sorting is stable so that level teams keep the store's order; otherwise a team could move
    // between pages from one request to the next.
    std::stable_sort(teams.begin(), teams.end(),
                     [&points](const QJsonObject& a, const QJsonObject& b) { return points(a) > points(b); });

    QList<QJsonObject> rows;
    // The caller's index in rows, counted from 0, or -1 when he or his team is not in this
    // ranking. It selects the page for a negative offset and the separate own row in the answer.
    qint64 own = -1;
    if (players) {
        // Teams are already sorted here, so after the stable sort below, players level on a result
        // stand in the order of their teams' points.
        for (const QJsonObject& t : teams)
            for (const QJsonValue& value : membersOf(t)) {
                const QJsonObject p = value.toObject();
                // A group ranks the starters who play in it.
                if (p.value(QStringLiteral("group")).toString() != group ||
                    p.value(QStringLiteral("substitute")).toBool())
                    continue;
                rows.append(QJsonObject{{"playerID", p.value(QStringLiteral("playerID"))},
                                        {"playerPseudo", p.value(QStringLiteral("pseudo"))},
                                        {"avatarPresent", p.value(QStringLiteral("avatar"))},
                                        {"connected", p.value(QStringLiteral("connected"))},
                                        {"countryCode", p.value(QStringLiteral("countryCode"))},
                                        {"captain", p.value(QStringLiteral("captain"))},
                                        {"result", memberResult(t, p, tour)},
                                        {"teamID", t.value(QStringLiteral("ID"))},
                                        {"teamName", t.value(QStringLiteral("name"))},
                                        {"teamPoints", points(t)}});
            }
        // Must run before the ranks are given, since each rank is read off the row before it.
        std::stable_sort(rows.begin(), rows.end(), [](const QJsonObject& a, const QJsonObject& b) {
            return a.value(QStringLiteral("result")).toInteger() >
                   b.value(QStringLiteral("result")).toInteger();
        });
        // Players level on a result share the rank after those strictly above them.
        for (qsizetype i = 0; i < rows.size(); ++i) {
            const qint64 result = rows.at(i).value(QStringLiteral("result")).toInteger();
            // Results of 12, 9, 9 and 4 give ranks 1, 2, 2 and 4. A level row copies the rank of
            // the previous row, which is already set because the loop runs upwards.
            rows[i].insert(QStringLiteral("rank"),
                           i > 0 && rows.at(i - 1).value(QStringLiteral("result")).toInteger() == result
                               ? rows.at(i - 1).value(QStringLiteral("rank")).toInteger()
                               : i + 1);
            if (rows.at(i).value(QStringLiteral("playerID")).toInteger() == asking)
                own = i;
        }
    } else {
        // Teams level on points share the rank after those strictly above them.
        qint64 rank = 0;
        // Points of 40, 40 and 31 give ranks 1, 1 and 3: rank changes only where the points do,
        // and then jumps to the row's position.
        for (qsizetype i = 0; i < teams.size(); ++i) {
            const QJsonObject& t = teams.at(i);
            if (i == 0 || points(teams.at(i - 1)) != points(t))
                rank = i + 1;
            rows.append(QJsonObject{{"teamID", t.value(QStringLiteral("ID"))},
                                    {"name", t.value(QStringLiteral("name"))},
                                    {"countryCode", t.value(QStringLiteral("countryCode"))},
                                    {"rank", rank},
                                    {"points", points(t)},
                                    {"trend", tour > 0 ? 0 : t.value(QStringLiteral("trend")).toInteger()}});
            if (mine && *mine == t.value(QStringLiteral("ID")).toString())
                own = i;
        }
    }
    // Called after all rows exist, because the page depends on both their number and the caller's
    // index.
    const Page page = pageOf(rows.size(), body.value(QStringLiteral("offset")).toInteger(),
                             body.value(QStringLiteral("nbMaxResult")).toInteger(), own);
    QJsonArray list;
    for (qint64 i = page.offset; i < page.end; ++i)
        list.append(rows.at(i));
    // Returns the offset actually used, so a caller who sent a negative one learns which page he
    // got. totalSize counts all ranked rows, not those of the page.
    QJsonObject answer{{"offset", page.offset}, {"totalSize", rows.size()}};
    answer.insert(players ? QStringLiteral("playerRanking") : QStringLiteral("teamRanking"), list);
    // The caller's row is added even when it lies outside the page, and left out when he is not
    // ranked here.
    if (own >= 0)
        answer.insert(players ? QStringLiteral("resultPlayer") : QStringLiteral("resultTeam"), rows.at(own));
    return ScriptedAnswer::data(answer);
}

// Every check comes before the request is recorded, so a refused call leaves nothing behind. The
// first failing check decides the answer: changing period, session, unknown team, player already
// in a team, full team, request already waiting, and last the limit on sent requests.
ScriptedAnswer LocalTeamResultRoutes::sendRequest(const RecordedRequest& r) {
    if (m_teams.changingPeriod())
        return changing();
    const auto account = m_state.accountFor(r);
    if (!account)
        return ScriptedAnswer::exception(QStringLiteral("SESSION_INVALID_SESSION_ID"),
                                         QStringLiteral("unknown session"));
    const QString teamID = r.json().value(QStringLiteral("teamID")).toString();
    const auto team = m_teams.team(teamID);
    if (!team)
        return unknownTeam();
    if (m_teams.teamOf(account->playerID))
        return ScriptedAnswer::exception(QStringLiteral("TEAM_PLAYER_ALREADY_IN_TEAM"),
                                         QStringLiteral("the player has a team"));
    const QJsonArray members = membersOf(*team);
    if (members.size() >= LocalTeamStore::kMaxPlayers)
        return ScriptedAnswer::exception(QStringLiteral("TEAM_FULL_TEAM"),
                                         QStringLiteral("the team is full"));
    if (m_requests.pending(teamID, account->playerID))
        return ScriptedAnswer::exception(QStringLiteral("TEAM_REQUEST_ALREADY_EXISTING"),
                                         QStringLiteral("a request exists"));
    // The true stands for a request coming from the player, so the limit is applied to the
    // requests he sent and not to the team's invitations.
    if (const auto refused = m_requests.sentRefusal(teamID, account->playerID, true))
        return *refused;
    // The book tells the captain.
    const QJsonObject request{{"ID", m_requests.add(teamID, account->playerID, true)},
                              {"author", "PLAYER"},
                              {"date", QDateTime::currentMSecsSinceEpoch()},
                              {"playerID", account->playerID},
                              {"pseudo", account->pseudo},
                              {"avatar", !account->avatar.isEmpty()},
                              {"countryCode", account->profile.value(QStringLiteral("countryCode"))},
                              {"connected", true},
                              {"teamID", teamID}};
    return ScriptedAnswer::data(QJsonObject{{"request", request}});
}

} // namespace qv::local
