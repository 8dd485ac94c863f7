/*
 * Works out what team members did in each championship tour and derives points, ranks and starter
 * lists from it. memberTour is the common source: an account's tour is read from its finished
 * games, a robot's is computed. noteStarters records who started in which tour and startedTour
 * reads it back, so a later change of composition does not rewrite earlier tours. enterDivision
 * takes a team out of "DNO" once it has enough members and notes the tour from which firstTour
 * lets it count.
 */
#include "services/LocalTeamChampionship.h"

#include "engine/LocalScoring.h"
#include "services/LocalGameRoutes.h"
#include "services/LocalTeamStore.h"
#include "services/LocalTournamentBook.h"
#include "state/LocalServerState.h"

#include <QJsonArray>
#include <QSet>

#include <algorithm>
#include <array>

namespace qv::local::teamChampionship {

namespace {
// accountTour applies this to both the book's tournaments and the games' records, so the two must
// carry the same category.
constexpr qint64 kCategory = 12;
} // namespace

// Period "P7" and tour 3 give "TEAM-P7-3". accountTour looks for exactly this text in the book, so
// a change of format would lose the tours already kept there.
QString tourTournamentID(const QString& periodID, qint64 tourID) {
    return QStringLiteral("TEAM-%1-%2").arg(periodID).arg(tourID);
}

// Works in two steps: the book tells which deals belong to the tour, then the player's games tell
// how they went. Without a book, or without deals for the tour, the result is zero deals played.
MemberTour accountTour(const LocalServerState& state, LocalTournamentBook* book, qint64 playerID,
                       const QString& periodID, qint64 tourID) {
    if (!book)
        return {};
    const QString id = tourTournamentID(periodID, tourID);
    QSet<QString> deals;
    for (const QJsonValue& a : book->tournaments(playerID, kCategory))
        if (a.toObject().value(QLatin1String("tournamentID")).toString() == id)
            for (const QJsonValue& d : a.toObject().value(QLatin1String("listPlayedDeals")).toArray())
                deals.insert(d.toString());
    MemberTour tour;
    if (deals.isEmpty())
        return tour;
    for (const auto& game : state.games().gamesOf(playerID)) {
        // The category alone does not tell one tour from another; the deal IDs gathered above do
        // that.
        if (!game->finished || game->record.value(QLatin1String("categoryID")).toInteger() != kCategory ||
            !deals.contains(game->record.value(QLatin1String("dealIDstr")).toString()))
            continue;
        ++tour.played;
        // Each score is converted before adding, because IMPs do not grow in proportion to the
        // score.
        tour.result += LocalScoring::imps(game->record.value(QLatin1String("score")).toInteger());
    }
    return tour;
}

// The result depends only on the two IDs, so each call gives the same figure and nothing has to be
// stored. For IDs that are not negative it lies between -20 and 20: player 7 in tour 3 gives 77 +
// 15 = 92, 92 % 41 = 10, and so -10.
MemberTour robotTour(qint64 playerID, qint64 tourID, qint64 currentTourID, qint64 deals) {
    if (tourID < 1 || tourID > currentTourID)
        return {};
    return {(playerID * 11 + tourID * 5) % 41 - 20, deals};
}

// A played tour is worth 5 to 45 points: a sum of 33 IMPs is capped at 20 and gives 45, while -7
// gives 18. The played flag is needed because a sum of 0 is also what a team without any deal has,
// and that must give 0 points, not 25.
qint64 tourPoints(qint64 result, bool played) {
    return played ? 25 + std::clamp<qint64>(result, -20, 20) : 0;
}

} // namespace qv::local::teamChampionship

// The store's side of founded teams in the championship.
namespace qv::local {

namespace {
const QString kTeam = QStringLiteral("team");
const QStringList kGroups{"A", "B", "C", "D"};
// Who started each tour: the compositions of a founded team, each with the period and tour it
// was noted in.
const QString kStarterHistory = QStringLiteral("starterHistory");
} // namespace

teamChampionship::MemberTour LocalTeamStore::memberTour(const QJsonObject& team, const QJsonObject& player,
                                                        qint64 tourID) const {
    const qint64 id = player.value(QStringLiteral("playerID")).toInteger();
    // An account has played what its games say, whatever its place now.
    if (m_state.accounts().byPlayerID(id))
        return teamChampionship::accountTour(m_state, m_server.findChild<LocalTournamentBook*>(), id,
                                             currentPeriodID(), tourID);
    // A robot has played the tours over since its team entered the championship, none before, and
    // only those it was a starter in.
    if (tourID < firstTour(team))
        return {};
    const auto started = startedTour(team, id, tourID);
    // The noted composition decides when there is one; the player's present place is only the
    // fallback.
    if (started ? !*started : player.value(QStringLiteral("substitute")).toBool())
        return {};
    // The current tour is still open, so robots have results only up to the one before it. In tour
    // 5 they show tours 1 to 4.
    return teamChampionship::robotTour(id, tourID, currentTourID() - 1, LocalGameRoutes::kDealCount);
}

// Three outcomes: true or false when a composition was noted for the tour or earlier, and no value
// when none was, which leaves the choice to the caller.
std::optional<bool> LocalTeamStore::startedTour(const QJsonObject& team, qint64 playerID,
                                                qint64 tourID) const {
    // The starters at a tour's end played it: the last composition noted up to that tour.
    const QString period = currentPeriodID();
    std::optional<QJsonArray> starters;
    // The history runs from oldest to newest, so the last match wins. With notes for tours 2 and 5
    // of this period, tour 4 takes the note of tour 2. Periods are compared as text, which relies
    // on their IDs sorting in time order.
    for (const QJsonValue& v : team.value(kStarterHistory).toArray()) {
        const QJsonObject noted = v.toObject();
        const QString notedPeriod = noted.value(QStringLiteral("period")).toString();
        if (notedPeriod < period ||
            (notedPeriod == period && noted.value(QStringLiteral("tour")).toInteger() <= tourID))
            starters = noted.value(QStringLiteral("starters")).toArray();
    }
    // Teams kept before the starters were noted go by the current composition.
    if (!starters)
        return std::nullopt;
    return std::any_of(starters->begin(), starters->end(),
                       [playerID](const QJsonValue& s) { return s.toInteger() == playerID; });
}

// Keeps the present starters as the composition of the current tour. Generated teams, dissolved
// ones and those still in "DNO" are not noted.
void LocalTeamStore::noteStarters(const QString& id) {
    const qsizetype at = indexOf(id);
    // The index test has to come first, since the last condition reads m_teams at that index.
    if (at < m_generated || m_dissolved.contains(id) ||
        m_teams.at(at).value(QStringLiteral("division")).toString() == QLatin1String("DNO"))
        return;
    const auto current = assemble(id);
    if (!current)
        return;
    QJsonArray starters;
    for (const QJsonValue& p : current->value(QStringLiteral("players")).toArray())
        if (!p.toObject().value(QStringLiteral("substitute")).toBool())
            starters.append(p.toObject().value(QStringLiteral("playerID")).toInteger());
    const QJsonObject noted{{"period", currentPeriodID()}, {"tour", currentTourID()}, {"starters", starters}};
    QJsonArray history = m_teams.at(at).value(kStarterHistory).toArray();
    if (!history.isEmpty()) {
        // The newest note has three cases: identical, so nothing is written; same period and tour,
        // so it is replaced; older, so it stays and the new one follows it.
        const QJsonObject last = history.last().toObject();
        if (last == noted)
            return;
        // A change within a tour replaces the composition noted for it.
        if (last.value(QStringLiteral("period")) == noted.value(QStringLiteral("period")) &&
            last.value(QStringLiteral("tour")) == noted.value(QStringLiteral("tour")))
            history.removeLast();
    }
    history.append(noted);
    // One composition a tour, of this period and the one before.
    while (history.size() > 2 * kTours)
        history.removeFirst();
    m_teams[at].insert(kStarterHistory, history);
    save();
}

// A finished game makes the tour the player's for good, even after leaving the team or becoming a
// substitute. Without one, only a present starter has it, and only while it is the current,
// unfinished tour.
bool LocalTeamStore::isTourOf(qint64 playerID, const QJsonObject& row) const {
    const QString id = row.value(QStringLiteral("tournamentID")).toString();
    for (const auto& game : m_state.games().gamesOf(playerID))
        if (game->finished && game->tournamentID == id)
            return true;
    const auto membership = membershipOf(playerID);
    return membership && !membership->substitute && !row.value(QStringLiteral("finished")).toBool() &&
           row.value(QStringLiteral("tourID")).toInteger() == currentTourID() &&
           row.value(QStringLiteral("teamPeriodID")).toString() == currentPeriodID();
}

// Fills in a copy of the book's row and returns it. The row comes back unchanged for a team that
// is not founded, another period, or a member who has played no deal of the tour.
QJsonObject LocalTeamStore::withTourResult(qint64 playerID, QJsonObject row) const {
    // The book opens a tour's row before anything is played; its figures are the member's line of
    // the tour's results, as soon as a deal of it is played.
    const qint64 tourID = row.value(QStringLiteral("tourID")).toInteger();
    const auto id = teamOf(playerID);
    if (!id || !isFounded(*id) || tourID < 1 ||
        row.value(QStringLiteral("teamPeriodID")).toString() != currentPeriodID())
        return row;
    const auto found = team(*id);
    if (!found)
        return row;
    const QJsonArray players = found->value(QStringLiteral("players")).toArray();
    const auto self = std::find_if(players.begin(), players.end(), [playerID](const QJsonValue& p) {
        return p.toObject().value(QStringLiteral("playerID")).toInteger() == playerID;
    });
    if (self == players.end())
        return row;
    const auto own = memberTour(*found, self->toObject(), tourID);
    if (own.played == 0)
        return row;
    // Only strictly better results count, so equal ones share a rank. With 12, 5 and 5 IMPs, both
    // members on 5 have one better and are ranked 2. Members who have not played do not count as
    // better, though nbPlayers includes them.
    const qint64 better = std::count_if(players.begin(), players.end(), [&](const QJsonValue& p) {
        const auto other = memberTour(*found, p.toObject(), tourID);
        return other.played > 0 && other.result > own.result;
    });
    row.insert(QStringLiteral("result"), double(own.result));
    row.insert(QStringLiteral("rank"), better + 1);
    row.insert(QStringLiteral("nbPlayers"), players.size());
    // Integer division: 45 tour points become 22.
    row.insert(QStringLiteral("teamPoints"), foundedTourPoints(*found, tourID) / 2);
    return row;
}

// Lists who started a tour, and is empty for a tour that is not open yet, a team in "DNO", or a
// founded team's tours before its entry.
QJsonArray LocalTeamStore::tourStarters(const QJsonObject& team, qint64 tourID) const {
    const QString id = team.value(QStringLiteral("ID")).toString();
    const bool founded = isFounded(id);
    if (tourID < 1 || tourID > currentTourID() ||
        team.value(QStringLiteral("division")).toString() == QLatin1String("DNO") ||
        (founded && tourID < firstTour(team)))
        return {};
    // Those who played deals of the tour first: whatever their place now, they started it.
    QJsonArray played;
    QJsonArray others;
    for (const QJsonValue& v : team.value(QStringLiteral("players")).toArray()) {
        QJsonObject p = v.toObject();
        const qint64 pid = p.value(QStringLiteral("playerID")).toInteger();
        const bool account = m_state.accounts().byPlayerID(pid) != nullptr;
        // Only founded teams have noted starters; the others go by the present substitute flag.
        const auto started = founded ? startedTour(team, pid, tourID) : std::nullopt;
        const bool starter = started ? *started : !p.value(QStringLiteral("substitute")).toBool();
        // Only accounts can count as having dealt; a robot's computed tour does not move it to the
        // front.
        const bool dealt = account && memberTour(team, p, tourID).played > 0;
        if (!starter && !dealt)
            continue;
        // Changes only the copy handed out, so that a present substitute who started the tour is
        // shown as a starter.
        p.insert(QStringLiteral("substitute"), false);
        (dealt ? played : others).append(p);
    }
    // Those who dealt are all kept, even beyond kStarters; the others only fill the places left.
    // Two who dealt and three others give the two and the first two others when four start.
    QJsonArray starters = played;
    for (const QJsonValue& p : std::as_const(others))
        if (starters.size() < kStarters)
            starters.append(p);
    assignGroups(starters);
    return starters;
}

// A team that entered in tour 3 of this period counts from tour 3. Once the period changes, the
// noted entry no longer matches and it counts from tour 1.
qint64 LocalTeamStore::firstTour(const QJsonObject& team) const {
    // Teams kept before the entry was noted count the whole period.
    if (!team.contains(QStringLiteral("entryTour")) ||
        team.value(QStringLiteral("entryPeriod")).toString() != currentPeriodID())
        return 1;
    return team.value(QStringLiteral("entryTour")).toInteger(1);
}

// Adds up all members, substitutes included; whoever did not play adds 0. Results of 8, -3 and 0
// make 5 IMPs and so 30 points.
qint64 LocalTeamStore::foundedTourPoints(const QJsonObject& team, qint64 tourID) const {
    qint64 result = 0;
    bool played = false;
    for (const QJsonValue& p : team.value(QStringLiteral("players")).toArray()) {
        const auto tour = memberTour(team, p.toObject(), tourID);
        result += tour.result;
        played = played || tour.played > 0;
    }
    return teamChampionship::tourPoints(result, played);
}

// Adds the rank and the division's size to the assembled team, but only for a founded team in a
// division; others are returned as assembled.
std::optional<QJsonObject> LocalTeamStore::team(const QString& id) const {
    auto found = assemble(id);
    if (!found || !isFounded(id))
        return found;
    const QString code = found->value(QStringLiteral("division")).toString();
    if (code == QLatin1String("DNO"))
        return found;
    // A founded team stands among the division's teams by the points its games made.
    const qint64 points = found->value(QStringLiteral("points")).toInteger();
    qint64 above = 0;
    qint64 count = 0;
    for (qsizetype i = 0; i < m_teams.size(); ++i) {
        const QString other = m_teams.at(i).value(QStringLiteral("ID")).toString();
        if (other == id || m_dissolved.contains(other))
            continue;
        // Other founded teams are read with assemble, not with this method, which would rank them
        // against this team in turn and never end.
        const auto t = i < m_generated ? std::optional<QJsonObject>(m_teams.at(i)) : assemble(other);
        if (!t || t->value(QStringLiteral("division")).toString() != code)
            continue;
        ++count;
        // A team level on points shares the rank, as in the ranking.
        if (t->value(QStringLiteral("points")).toInteger() > points)
            ++above;
    }
    // Both figures add this team itself, which the loop skipped. With 70 points against 90, 70 and
    // 70, one team is above, so the rank is 2 of 4.
    found->insert(QStringLiteral("rank"), above + 1);
    found->insert(QStringLiteral("divisionNbTeam"), count + 1);
    return found;
}

// Returns false and changes nothing for a generated team, an unknown or full one, or a player who
// is already a member.
bool LocalTeamStore::addMember(const QString& id, const QJsonObject& player, bool substitute) {
    const qsizetype at = indexOf(id);
    const auto current = team(id);
    const qint64 playerID = player.value(QStringLiteral("playerID")).toInteger();
    if (at < m_generated || !current ||
        current->value(QStringLiteral("players")).toArray().size() >= kMaxPlayers)
        return false;
    // The size and duplicate checks use the assembled team, while the new member is appended to
    // the kept record's own list, which is what gets saved.
    QJsonArray players = m_teams.at(at).value(QStringLiteral("players")).toArray();
    for (const QJsonValue& p : current->value(QStringLiteral("players")).toArray())
        if (p.toObject().value(QStringLiteral("playerID")).toInteger() == playerID)
            return false;
    QJsonObject member = player;
    member.insert(QStringLiteral("captain"), false);
    member.insert(QStringLiteral("substitute"), substitute);
    member.insert(QStringLiteral("connected"), false);
    // The group follows from the size before the append: with five kept players, 5 % 4 = 1 gives
    // "B".
    member.insert(QStringLiteral("group"), kGroups.at(int(players.size() % kGroups.size())));
    players.append(member);
    m_teams[at].insert(QStringLiteral("players"), players);
    // A member who left once and comes back is a member again.
    if (auto edits = m_edits.find(id); edits != m_edits.end())
        edits->removed.remove(playerID);
    save();
    // The member must be in m_teams by now, because enterDivision counts the members again.
    // membersChanged comes last, so its listeners find the division already set.
    enterDivision(id);
    notifyTeam(id);
    Q_EMIT membersChanged();
    return true;
}

// Does its work once per team: after the division is set, later calls stop at the "DNO" test.
// Below kStarters members the team simply stays where it is.
void LocalTeamStore::enterDivision(const QString& id) {
    const qsizetype at = indexOf(id);
    if (at < m_generated ||
        m_teams.at(at).value(QStringLiteral("division")).toString() != QLatin1String("DNO"))
        return;
    const auto current = assemble(id);
    if (!current || current->value(QStringLiteral("players")).toArray().size() < kStarters)
        return;
    // A reference into m_teams, so no team may be added or removed while it is in use.
    QJsonObject& kept = m_teams[at];
    kept.insert(QStringLiteral("division"), teamChampionship::kEntryDivision);
    kept.insert(QStringLiteral("trendDivision"), teamChampionship::kEntryDivision);
    // firstTour reads these two together: the tour number only means something within its period.
    kept.insert(QStringLiteral("entryTour"), currentTourID());
    kept.insert(QStringLiteral("entryPeriod"), currentPeriodID());
    // One period in it so far.
    kept.insert(QStringLiteral("divisionHistory"),
                QStringLiteral("%1-1").arg(teamChampionship::kEntryDivision));
    // The founders' accounts were kept without a division; the team's own now says where it plays.
    for (const auto& account : m_state.accounts().all())
        if (auto m = membershipOf(account->playerID); m && m->teamID == id && m->division) {
            m->division.reset();
            // This is a copy, so the edited object has to be inserted again to take effect.
            QJsonObject services = account->services.value(kTeam).toObject();
            services.remove(QStringLiteral("division"));
            account->services.insert(kTeam, services);
        }
    // Two stores were changed: the teams here and the accounts in the state.
    save();
    m_state.save();
    notifyTeam(id);
}

} // namespace qv::local
