/*
 * Keeps the championship's teams in one list and answers the team service's calls from it. The
 * generated teams fill the first m_generated places and the founded ones follow, a boundary that
 * loading, saving and the overlay of a player's edits rely on. Construction generates the teams,
 * notes their count, loads the stored changes over them and then installs the routes; loading runs
 * again when the state opens. A summary request first brings the player's book of tours up to
 * date, then reads the current tour back from that book. Changes reach the sessions as TEAM events
 * that carry no figures.
 */
#include "services/LocalTeamStore.h"

#include "core/GameServer.h"
#include "core/Router.h"
#include "services/LocalChatRoutes.h"
#include "services/LocalGameRoutes.h"
#include "services/LocalPlayerStanding.h"
#include "services/LocalTournamentBook.h"
#include "state/DealIds.h"
#include "state/LocalServerState.h"

#include "platform/Clock.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>

namespace qv::local {

namespace {

// Serves both as the service name of the routes and as the key of the stored data, so a new value
// would also leave what was saved under the old key unread.
const QString kTeam = QStringLiteral("team");
// The one refusal for calls that arrive while m_changingPeriod is set, shared so that they all
// answer with the same code.
ScriptedAnswer changing() {
    return ScriptedAnswer::exception(QStringLiteral("TOURNAMENT_TEAM_CHANGE_PROCESSING"),
                                     QStringLiteral("the period is changing"));
}

qint64 ms(const QDateTime& t) {
    return t.toMSecsSinceEpoch();
}

// The category under which the book files team tours. Reading, replacing, adding and finishing
// must agree on it, or a tour opened here would not be found again.
constexpr qint64 kCategory = 12;

} // namespace

LocalTeamStore::LocalTeamStore(GameServer& server, LocalServerState& state, QObject* parent)
    : QObject(parent)
    , m_server(server)
    , m_state(state) {
    // The month is taken once, in UTC. Period IDs, tour starts and the period's end are all
    // counted from this first day.
    const QDate today = Clock::now().toUTC().date();
    m_month = QDate(today.year(), today.month(), 1);
    generate();
    // Has to be taken between generate() and load(): load() cuts the list back to this size and
    // appends the founded teams behind it.
    m_generated = m_teams.size();
    load();
    connect(&m_state, &LocalServerState::opened, this, &LocalTeamStore::load);
    installRoutes();
}

// Lays the stored data over the generated teams. The order matters: the founded teams come first,
// since the dissolved marks and the edits are checked against the list, and entering a division
// comes last.
void LocalTeamStore::load() {
    const QJsonObject kept = m_state.stored(kTeam);
    // Drops the founded teams of an earlier load, so that a second run when the state opens does
    // not append them twice.
    m_teams.resize(m_generated);
    m_edits.clear();
    m_dissolved.clear();
    QSet<QString> dissolved;
    for (const QJsonValue& id : kept.value(QLatin1String("dissolved")).toArray())
        dissolved.insert(id.toString());
    // Older data files numbered them in the order of founding and kept the dissolved ones.
    const bool numbered = kept.contains(QLatin1String("lastTeam"));
    // Numbering goes on from the generated teams: with 250 of them, the first founded team of an
    // unnumbered file becomes T251.
    m_lastTeam = int(m_generated);
    for (const QJsonValue& v : kept.value(QLatin1String("founded")).toArray()) {
        QJsonObject team = v.toObject();
        int number = m_lastTeam + 1;
        if (numbered) {
            bool ok = false;
            // Cuts the leading letter, so "T253" gives 253. An ID that does not parse, or whose
            // number is not above the one before, is skipped; this keeps the founded teams in
            // ascending order and rules out a duplicate ID.
            number = team.value(QLatin1String("ID")).toString().mid(1).toInt(&ok);
            if (!ok || number <= m_lastTeam)
                continue;
        }
        // Counted before the test for dissolved teams, so that a dissolved one still uses up its
        // number. If the second of three teams in an unnumbered file was dissolved, the others
        // remain T251 and T253 instead of moving up.
        m_lastTeam = number;
        const QString id = teamID(number);
        if (dissolved.contains(id)) {
            // A dissolved founded team is left out of the list altogether, and its chat room goes
            // with it.
            m_state.chat().rooms().remove(chatroomID(id));
            continue;
        }
        // Unnumbered files get their ID from the position in the list; for numbered ones this
        // writes back the same number.
        team.insert(QStringLiteral("ID"), id);
        m_teams.append(team);
    }
    const QJsonObject descriptions = kept.value(QLatin1String("descriptions")).toObject();
    for (qsizetype i = 0; i < m_generated; ++i)
        if (const QJsonValue d = descriptions.value(m_teams.at(i).value(QLatin1String("ID")).toString());
            d.isString())
            m_teams[i].insert(QStringLiteral("description"), d);
    // The stored number can be higher than that of the last surviving team: if T253 was founded
    // and dissolved, the list may end at T252 while this stays at 253. Without the key the value
    // read is 0 and the count from the list stands.
    m_lastTeam = std::max(m_lastTeam, int(kept.value(QLatin1String("lastTeam")).toInteger()));
    // Only generated teams are remembered as dissolved, because they are made anew on each start
    // and have to be hidden again. Founded ones were already dropped above.
    for (const QString& id : std::as_const(dissolved))
        if (const qsizetype at = indexOf(id); at >= 0 && at < m_generated)
            m_dissolved.insert(id);
    const QJsonObject edits = kept.value(QLatin1String("edits")).toObject();
    for (auto it = edits.begin(); it != edits.end(); ++it) {
        // Edits for a team that is not in the list are ignored, and the next save no longer writes
        // them.
        if (indexOf(it.key()) < 0)
            continue;
        const QJsonObject e = it.value().toObject();
        Edits& edit = m_edits[it.key()];
        for (const QJsonValue& id : e.value(QLatin1String("removed")).toArray())
            edit.removed.insert(id.toInteger());
        // JSON object keys are text, so the player IDs are turned back into numbers here, as
        // save() turned them into text.
        const QJsonObject substitutes = e.value(QLatin1String("substitute")).toObject();
        for (auto s = substitutes.begin(); s != substitutes.end(); ++s)
            edit.substitute.insert(s.key().toLongLong(), s.value().toBool());
        // The captain stays unset unless a number was stored, which keeps "no change of captain"
        // apart from a player ID of 0.
        if (e.value(QLatin1String("captain")).isDouble())
            edit.captain = e.value(QLatin1String("captain")).toInteger();
    }
    // Needs the complete list and the edits in place, since entering the division depends on how
    // many members a founded team has.
    for (qsizetype i = m_generated; i < m_teams.size(); ++i)
        enterDivision(m_teams.at(i).value(QLatin1String("ID")).toString());
}

// Writes only what generate() cannot make again: the founded teams in full, and for the generated
// ones just the differences. The keys have to match those load() reads.
void LocalTeamStore::save() {
    QJsonArray founded;
    for (qsizetype i = m_generated; i < m_teams.size(); ++i)
        founded.append(m_teams.at(i));
    QJsonObject descriptions;
    for (qsizetype i = 0; i < m_generated; ++i) {
        const QJsonObject& team = m_teams.at(i);
        const QString description = team.value(QLatin1String("description")).toString();
        // A description equal to the default text counts as unchanged and is not stored. The index
        // starts at 0 and the text at 1, so the first team is compared with "Team 1 plays every
        // tour."
        if (description != QStringLiteral("Team %1 plays every tour.").arg(i + 1))
            descriptions.insert(team.value(QLatin1String("ID")).toString(), description);
    }
    QStringList dissolved = m_dissolved.values();
    // A QSet has no fixed order; sorting gives the same output for the same teams. The order is
    // that of text, so "T10" comes before "T2".
    dissolved.sort();
    QJsonObject edits;
    for (auto it = m_edits.cbegin(); it != m_edits.cend(); ++it) {
        QJsonArray removed;
        for (const qint64 id : it->removed)
            removed.append(id);
        QJsonObject substitutes;
        for (auto s = it->substitute.cbegin(); s != it->substitute.cend(); ++s)
            substitutes.insert(QString::number(s.key()), s.value());
        QJsonObject e{{"removed", removed}, {"substitute", substitutes}};
        if (it->captain)
            e.insert(QStringLiteral("captain"), *it->captain);
        edits.insert(it.key(), e);
    }
    // "lastTeam" has to be written every time: its mere presence tells load() that the founded
    // teams carry their own numbers. Without it they would be numbered afresh by position.
    m_state.store(kTeam, QJsonObject{{"founded", founded},
                                     {"lastTeam", m_lastTeam},
                                     {"descriptions", descriptions},
                                     {"dissolved", QJsonArray::fromStringList(dissolved)},
                                     {"edits", edits}});
}

// The two reading routes look up the account themselves and answer an unknown session before they
// consider the changing period. leaveTeam has no such check of its own and relies on the router's
// session guard.
void LocalTeamStore::installRoutes() {
    // In place of the fixed answers of the community lists; a test's own script still comes later.
    m_server.addRoute(kTeam, QStringLiteral("getTeamSummary"), [this](const RecordedRequest& r) {
        const auto account = m_state.accountFor(r);
        if (!account)
            return ScriptedAnswer::exception(QStringLiteral("SESSION_INVALID_SESSION_ID"),
                                             QStringLiteral("unknown session"));
        if (m_changingPeriod)
            return changing();
        m_state.markReading();
        // Has to come before the summary is built: it may finish an old tour and open the current
        // one in the book, and summaryFor() takes the newest entry there for the tour in progress.
        ensureTour(account->playerID);
        return ScriptedAnswer::data(summaryFor(account->playerID));
    });
    m_server.addRoute(kTeam, QStringLiteral("getTeam"), [this](const RecordedRequest& r) {
        const auto account = m_state.accountFor(r);
        if (!account)
            return ScriptedAnswer::exception(QStringLiteral("SESSION_INVALID_SESSION_ID"),
                                             QStringLiteral("unknown session"));
        if (m_changingPeriod)
            return changing();
        const auto found = team(r.json().value(QStringLiteral("teamID")).toString());
        if (!found)
            return ScriptedAnswer::exception(QStringLiteral("TEAM_UNKNOWN_TEAM"),
                                             QStringLiteral("unknown team"));
        return ScriptedAnswer::data(QJsonObject{{"team", *found}});
    });
    m_server.router().add(
        {kTeam, QStringLiteral("leaveTeam"), Router::Guard::session, {}, [this](const RecordedRequest& r) {
             return leaveTeam(m_state.playerFor(r).value_or(0));
         }});
}

// Refuses during a period change, without a team, and to a captain, in that order. Only then is
// the membership cleared.
ScriptedAnswer LocalTeamStore::leaveTeam(qint64 playerID) {
    if (m_changingPeriod)
        return changing();
    const auto membership = membershipOf(playerID);
    if (!membership)
        return ScriptedAnswer::exception(QStringLiteral("TEAM_PLAYER_NO_TEAM"), QStringLiteral("no team"));
    // A captain hands the team over or dissolves it instead.
    if (membership->captain)
        return ScriptedAnswer::exception(QStringLiteral("TEAM_LEAVE_FORBIDDEN"),
                                         QStringLiteral("the captain cannot leave"));
    // The membership read above is a copy, so its team ID is still at hand after the player has
    // been taken out.
    setMembership(playerID, std::nullopt);
    // Runs after the removal, so it reaches the accounts that remain and notes the starters
    // without the player who left.
    notifyTeam(membership->teamID);
    return ScriptedAnswer::data(QJsonObject{{"result", true}});
}

// Answers nothing when the player may play. The checks go from the general to the particular, so
// the caller hears the first reason that applies: session, period, team, closed tour, then a tour
// already played.
std::optional<ScriptedAnswer> LocalTeamStore::playRefusal(const RecordedRequest& request) const {
    const auto playerID = m_state.playerFor(request);
    if (!playerID)
        return ScriptedAnswer::exception(QStringLiteral("SESSION_INVALID_SESSION_ID"),
                                         QStringLiteral("unknown session"));
    if (m_changingPeriod)
        return changing();
    const auto membership = membershipOf(*playerID);
    if (!membership)
        return ScriptedAnswer::exception(QStringLiteral("TEAM_PLAYER_NO_TEAM"), QStringLiteral("no team"));
    const auto t = team(membership->teamID);
    const bool inDivision = t && t->value(QStringLiteral("division")).toString() != QLatin1String("DNO");
    // Without an end set by setTourEndsIn() the tour is open as long as the championship has
    // started; an end that has passed closes it.
    const bool tourOpen = m_started && (!m_tourEnd || *m_tourEnd > QDateTime::currentDateTimeUtc());
    if (membership->substitute || !inDivision || !tourOpen)
        return ScriptedAnswer::exception(QStringLiteral("TOURNAMENT_TEAM_CLOSED"),
                                         QStringLiteral("no tour to play"));
    // A tour is played once: its deals are done, or the player left it.
    const QString tourID = teamChampionship::tourTournamentID(currentPeriodID(), currentTourID());
    // Compares by an ID made of period and tour, so a finished tour of another week or month does
    // not block this one. With no book, nothing counts as played.
    if (auto* book = m_server.findChild<LocalTournamentBook*>())
        for (const QJsonValue& a : book->tournaments(*playerID, kCategory))
            if (a.toObject().value(QStringLiteral("tournamentID")).toString() == tourID &&
                a.toObject().value(QStringLiteral("finished")).toBool())
                return ScriptedAnswer::exception(QStringLiteral("TOURNAMENT_FINISHED"),
                                                 QStringLiteral("the tour is played"));
    return std::nullopt;
}

// The end is midnight UTC on the first of the next month. Tours before the current one count as
// played: during tour 3, nbPlayedTours is 2.
QJsonObject LocalTeamStore::calendarPeriod() const {
    const QDateTime start(m_month, QTime(0, 0), Qt::UTC);
    const QDateTime end(m_month.addMonths(1), QTime(0, 0), Qt::UTC);
    return QJsonObject{{"periodID", m_month.toString(QStringLiteral("yyyyMM"))},
                       {"dateStart", ms(start)},
                       {"dateEnd", ms(end)},
                       {"nbPlayedTours", currentTourID() - 1},
                       {"currentTourID", currentTourID()}};
}

int LocalTeamStore::currentTourID() const {
    const int day = Clock::now().toUTC().date().day();
    // Whole weeks from the 1st: day 7 gives 6 / 7 + 1 = 1, day 8 gives 2. Day 31 would give 30 / 7
    // + 1 = 5 and is held to 4.
    return std::min(kTours, (day - 1) / 7 + 1);
}

// Also accepts the number after the last tour, because callers ask for the start of the next tour
// to get the end of the current one.
QDateTime LocalTeamStore::tourStart(int tourID) const {
    // Tours of a week from the 1st; the last one runs to the month's end.
    if (tourID > kTours)
        return QDateTime(m_month.addMonths(1), QTime(0, 0), Qt::UTC);
    // Tour 3 begins 14 days after the 1st, on the 15th.
    return QDateTime(m_month.addDays(7 * (tourID - 1)), QTime(0, 0), Qt::UTC);
}

QJsonObject LocalTeamStore::currentTour(qint64 playerID) const {
    const int tourID = currentTourID();
    QJsonObject tour{{"tourID", tourID},
                     {"dateStart", ms(tourStart(tourID))},
                     {"dateEnd", ms(m_tourEnd.value_or(tourStart(tourID + 1)))},
                     {"results", QJsonArray()}};
    // The player's part of the tour follows the deals finished at the table: the book's open tour.
    auto* book = m_server.findChild<LocalTournamentBook*>();
    // Stays empty with no book or no team, and the answer is then the calendar's dates alone.
    const QJsonArray tours =
        book && membershipOf(playerID) ? book->tournaments(playerID, kCategory) : QJsonArray();
    if (tours.isEmpty())
        return tour;
    const QJsonObject newest = tours.first().toObject();
    const qint64 played = newest.value(QStringLiteral("listPlayedDeals")).toArray().size();
    // An open tour without a played deal adds no "tournament" entry. One finished with no deal
    // played is still reported.
    if (played == 0 && !newest.value(QStringLiteral("finished")).toBool())
        return tour;
    const QString id = newest.value(QStringLiteral("tournamentID")).toString();
    const qint64 count = LocalGameRoutes::kDealCount;
    // A finished tour reports every deal as played, even if the player left it early; an open one
    // reports the deals actually in the book.
    tour.insert(QStringLiteral("tournament"),
                QJsonObject{{"tourIDstr", id},
                            {"categoryID", kCategory},
                            {"countDeal", count},
                            {"resultType", 2},
                            {"arrayDealIDstr", DealIds::ofTournament(id, count)},
                            {"resultPlayer",
                             QJsonObject{{"nbDealPlayed",
                                          newest.value(QStringLiteral("finished")).toBool() ? count : played},
                                         {"rank", -1}}}});
    return tour;
}

// Makes the player's newest tour the current one. It cleans old entries once, stops for players
// with nothing to play, finishes an outdated tour and opens the new one. Repeated calls within the
// same tour change nothing more.
void LocalTeamStore::ensureTour(qint64 playerID) {
    auto* book = m_server.findChild<LocalTournamentBook*>();
    const auto account = m_state.accounts().byPlayerID(playerID);
    if (!book || !account)
        return;
    QJsonArray tours = book->tournaments(playerID, kCategory);
    // Books of an earlier version gave every account the same made-up tours.
    if (!account->book.value(QLatin1String("teamToursChecked")).toBool()) {
        // Matches TEAM1 to TEAM25 exactly; TEAM0, TEAM07 and TEAM26 are kept.
        static const QRegularExpression kSeeded(QStringLiteral("^TEAM([1-9]|1[0-9]|2[0-5])$"));
        QJsonArray kept;
        for (const QJsonValue& a : std::as_const(tours))
            if (!kSeeded.match(a.toObject().value(QLatin1String("tournamentID")).toString()).hasMatch())
                kept.append(a);
        tours = kept;
        book->replaceTournaments(playerID, kCategory, tours);
        // Set even when nothing was removed, so the cleaning runs once for each account.
        account->book.insert(QStringLiteral("teamToursChecked"), true);
        m_state.save();
    }
    // Only a starter of a team in the championship has a tour to play.
    const auto membership = membershipOf(playerID);
    const auto own = membership ? team(membership->teamID) : std::nullopt;
    if (!own || membership->substitute ||
        own->value(QStringLiteral("division")).toString() == QLatin1String("DNO"))
        return;
    const QString period = currentPeriodID();
    const int tourID = currentTourID();
    if (!tours.isEmpty()) {
        const QJsonObject newest = tours.first().toObject();
        const bool named = newest.contains(QLatin1String("tourID"));
        // The number alone is not enough, since each month has a tour 2: the period must match
        // too. An entry without a tour number is taken as current, and no second tour is opened
        // beside it.
        const bool current = !named || (newest.value(QLatin1String("tourID")).toInteger() == tourID &&
                                        newest.value(QLatin1String("teamPeriodID")).toString() == period);
        if (current)
            return;
        // The tour the archive names is over.
        book->finish(playerID, newest.value(QLatin1String("tournamentID")).toString());
    }
    // playRefusal() builds its ID with the same function; the two must agree for a finished tour
    // to be recognised.
    const QString id = teamChampionship::tourTournamentID(period, tourID);
    QJsonObject open = LocalTournamentBook::archive(id, 0, false, -1, kTeamsPerDivision, 0, 2, 0);
    open.insert(QStringLiteral("date"), ms(tourStart(tourID)));
    // The period and the tour number are what the next call compares. Without the number this
    // entry would count as current for good, and no later tour would be opened.
    open.insert(QStringLiteral("teamPeriodID"), period);
    open.insert(QStringLiteral("tourID"), tourID);
    open.insert(QStringLiteral("teamPoints"), 0);
    open.insert(QStringLiteral("players"), QJsonArray{playerID});
    book->addTournament(playerID, kCategory, open);
}

// An account's own membership comes first; only without one is the player looked up among the
// robots. No team gives an empty object.
QJsonObject LocalTeamStore::profileFields(qint64 playerID) const {
    std::optional<QString> id = teamOf(playerID);
    bool robot = false;
    if (!id)
        if (const auto entry = robotEntry(playerID)) {
            id = entry->teamID;
            robot = true;
        }
    const auto t = id ? team(*id) : std::nullopt;
    // A robot plays in the team that lists him, as long as he was not taken out of it.
    const auto listed = [&] {
        // The robot's record can outlast his place in the team, so the team's present list
        // decides.
        for (const QJsonValue& p : t->value(QStringLiteral("players")).toArray())
            if (p.toObject().value(QStringLiteral("playerID")).toInteger() == playerID)
                return true;
        return false;
    };
    // The team is tested first because listed() reads through it.
    if (!t || (robot && !listed()))
        return {};
    const qint64 rank = t->value(QStringLiteral("rank")).toInteger();
    // A team without a division has no rank: 0 leaves the rank out.
    return QJsonObject{{"teamID", *id},
                       {"teamName", t->value(QStringLiteral("name"))},
                       {"teamDivision", t->value(QStringLiteral("division"))},
                       {"teamRank", rank > 0 ? rank : 0},
                       {"teamNbTeams", t->value(QStringLiteral("divisionNbTeam")).toInteger()}};
}

// Only the division is needed, so this uses assemble(), which does without a founded team's rank.
int LocalTeamStore::championshipTeams() const {
    int count = 0;
    for (const QString& id : teamIDs())
        if (const auto t = assemble(id);
            t && t->value(QStringLiteral("division")).toString() != QLatin1String("DNO"))
            ++count;
    return count;
}

// Dissolved generated teams are skipped here but keep their place in the list, so the boundary at
// m_generated still holds.
QStringList LocalTeamStore::teamIDs() const {
    QStringList ids;
    for (const QJsonObject& kept : m_teams)
        if (const QString id = kept.value(QStringLiteral("ID")).toString(); !m_dissolved.contains(id))
            ids << id;
    return ids;
}

QStringList LocalTeamStore::listedPeriodIDs() const {
    QStringList ids;
    // Counts down to give the oldest first; for a January these are October, November and December
    // of the year before.
    for (int k = kListedPeriods; k >= 1; --k)
        ids << m_month.addMonths(-k).toString(QStringLiteral("yyyyMM"));
    return ids;
}

QStringList LocalTeamStore::periodsFor(qint64 playerID) const {
    // Oldest first, the current one last. A founded team's results are those of the current
    // period, the one it plays in: no earlier period is offered to its members.
    const auto id = teamOf(playerID);
    // A player without a team is offered the earlier periods as well; only members of a founded
    // team are not.
    QStringList periods = id && isFounded(*id) ? QStringList() : listedPeriodIDs();
    periods.append(currentPeriodID());
    return periods;
}

// The calendar part is the same for everyone; the team, its room and the unread count are added
// only for a member whose team is found.
QJsonObject LocalTeamStore::summaryFor(qint64 playerID) const {
    const QJsonArray periods = QJsonArray::fromStringList(periodsFor(playerID));
    QJsonObject summary{{"nbRequests", m_requests.value(playerID)},
                        {"nbMessages", 0},
                        {"period", calendarPeriod()},
                        {"tour", currentTour(playerID)},
                        {"dateNextTour", ms(m_tourEnd.value_or(tourStart(currentTourID() + 1)))},
                        {"dateNextPeriod", ms(QDateTime(m_month.addMonths(1), QTime(0, 0), Qt::UTC))},
                        {"championshipStarted", m_started},
                        {"nbTourPerPeriod", kTours},
                        {"listAvailablePeriodID", periods},
                        {"nbMaxPlayersPerTeam", kMaxPlayers},
                        {"nbLeadPlayersPerTeam", kStarters},
                        {"nbTeams", championshipTeams()}};
    if (const auto membership = membershipOf(playerID))
        if (const auto t = team(membership->teamID)) {
            summary.insert(QStringLiteral("team"), *t);
            const QString room = chatroomID(membership->teamID);
            summary.insert(QStringLiteral("chatroomID"), room);
            // The room's ID is sent even when no room exists yet; the count then stays at 0.
            if (const LocalChatRoom* kept = m_state.chat().room(room))
                summary.insert(QStringLiteral("nbMessages"), m_state.chat().unreadIn(*kept, playerID));
        }
    return summary;
}

// The event names only the category, so the new number is read from the next summary. It is sent
// even if the count did not change.
void LocalTeamStore::setRequestCount(qint64 playerID, int count) {
    m_requests.insert(playerID, count);
    m_state.appendEventForPlayer(playerID, LocalServerState::event({{"CATEGORY", "TEAM"}}));
}

void LocalTeamStore::setChampionshipStarted(bool started) {
    m_started = started;
    notifyAll();
}

void LocalTeamStore::setChangingPeriod(bool changing) {
    m_changingPeriod = changing;
    notifyAll();
}

// This end takes the place of the calendar's in the summary, the current tour and playRefusal().
// The tour's number still follows the date, and a negative value puts the end in the past.
void LocalTeamStore::setTourEndsIn(qint64 seconds) {
    m_tourEnd = QDateTime::currentDateTimeUtc().addSecs(seconds);
    notifyAll();
}

// Held in memory only: it is not saved, and no event is sent.
void LocalTeamStore::setPlaying(qint64 playerID, bool playing) {
    if (playing)
        m_playing.insert(playerID);
    else
        m_playing.remove(playerID);
}

// The starters are noted first, so call this after a change to the members, not before.
void LocalTeamStore::notifyTeam(const QString& teamID) {
    noteStarters(teamID);
    for (const auto& account : m_state.accounts().all())
        if (const auto m = membershipOf(account->playerID); m && m->teamID == teamID)
            m_state.appendEventForPlayer(account->playerID, LocalServerState::event({{"CATEGORY", "TEAM"}}));
}

// Reaches every account that has a team. It notes no starters, as the setters above that call it
// leave the members alone.
void LocalTeamStore::notifyAll() {
    for (const auto& account : m_state.accounts().all())
        if (membershipOf(account->playerID))
            m_state.appendEventForPlayer(account->playerID, LocalServerState::event({{"CATEGORY", "TEAM"}}));
}

} // namespace qv::local
