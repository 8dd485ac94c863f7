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

const QString kTeam = QStringLiteral("team");
const QStringList kCountries{"FR", "GB", "DE", "IT", "ES", "NL", "BE", "SE", "PL", "US"};
const QStringList kSeries{"S01", "S02", "S03", "S04", "S05", "S06", "S07", "SNC"};
const QStringList kGroups{"A", "B", "C", "D"};

QString division(int number) {
    return QStringLiteral("D0%1").arg(number);
}

// A history ending in the team's division: the divisions it came through, a period or more each.
QString historyFor(int teamNumber, int divisionNumber) {
    if (divisionNumber == 0)
        return {};
    QStringList entries;
    const int earlier = divisionNumber + (teamNumber % 3) - 1;
    if (earlier >= 1 && earlier <= 6 && earlier != divisionNumber)
        entries << QStringLiteral("%1-%2").arg(division(earlier)).arg(1 + teamNumber % 4);
    entries << QStringLiteral("%1-%2").arg(division(divisionNumber)).arg(1 + teamNumber % 3);
    return entries.join(QLatin1Char(';'));
}

qint64 generatedCaptain(const QJsonObject& team) {
    const QJsonArray players = team.value(QStringLiteral("players")).toArray();
    // A founded team has none.
    if (players.isEmpty())
        return 0;
    return players.first().toObject().value(QStringLiteral("playerID")).toInteger();
}

ScriptedAnswer changing() {
    return ScriptedAnswer::exception(QStringLiteral("TOURNAMENT_TEAM_CHANGE_PROCESSING"),
                                     QStringLiteral("the period is changing"));
}

qint64 ms(const QDateTime& t) {
    return t.toMSecsSinceEpoch();
}

constexpr qint64 kCategory = 12;

} // namespace

LocalTeamStore::LocalTeamStore(GameServer& server, LocalServerState& state, QObject* parent)
    : QObject(parent)
    , m_server(server)
    , m_state(state) {
    const QDate today = Clock::now().toUTC().date();
    m_month = QDate(today.year(), today.month(), 1);
    generate();
    m_generated = m_teams.size();
    load();
    connect(&m_state, &LocalServerState::opened, this, &LocalTeamStore::load);
    installRoutes();
}

void LocalTeamStore::load() {
    const QJsonObject kept = m_state.stored(kTeam);
    m_teams.resize(m_generated);
    m_edits.clear();
    m_dissolved.clear();
    for (const QJsonValue& v : kept.value(QLatin1String("founded")).toArray()) {
        QJsonObject team = v.toObject();
        // Numbered in the order of founding, so a kept team keeps its ID.
        team.insert(QStringLiteral("ID"), teamID(int(m_teams.size()) + 1));
        m_teams.append(team);
    }
    const QJsonObject descriptions = kept.value(QLatin1String("descriptions")).toObject();
    for (qsizetype i = 0; i < m_generated; ++i)
        if (const QJsonValue d = descriptions.value(m_teams.at(i).value(QLatin1String("ID")).toString());
            d.isString())
            m_teams[i].insert(QStringLiteral("description"), d);
    for (const QJsonValue& id : kept.value(QLatin1String("dissolved")).toArray())
        m_dissolved.insert(id.toString());
    const QJsonObject edits = kept.value(QLatin1String("edits")).toObject();
    for (auto it = edits.begin(); it != edits.end(); ++it) {
        const QJsonObject e = it.value().toObject();
        Edits& edit = m_edits[it.key()];
        for (const QJsonValue& id : e.value(QLatin1String("removed")).toArray())
            edit.removed.insert(id.toInteger());
        const QJsonObject substitutes = e.value(QLatin1String("substitute")).toObject();
        for (auto s = substitutes.begin(); s != substitutes.end(); ++s)
            edit.substitute.insert(s.key().toLongLong(), s.value().toBool());
        if (e.value(QLatin1String("captain")).isDouble())
            edit.captain = e.value(QLatin1String("captain")).toInteger();
    }
    for (qsizetype i = m_generated; i < m_teams.size(); ++i)
        enterDivision(m_teams.at(i).value(QLatin1String("ID")).toString());
}

void LocalTeamStore::save() {
    QJsonArray founded;
    for (qsizetype i = m_generated; i < m_teams.size(); ++i)
        founded.append(m_teams.at(i));
    QJsonObject descriptions;
    for (qsizetype i = 0; i < m_generated; ++i) {
        const QJsonObject& team = m_teams.at(i);
        const QString description = team.value(QLatin1String("description")).toString();
        if (description != QStringLiteral("Team %1 plays every tour.").arg(i + 1))
            descriptions.insert(team.value(QLatin1String("ID")).toString(), description);
    }
    QStringList dissolved = m_dissolved.values();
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
    m_state.store(kTeam, QJsonObject{{"founded", founded},
                                     {"descriptions", descriptions},
                                     {"dissolved", QJsonArray::fromStringList(dissolved)},
                                     {"edits", edits}});
}

void LocalTeamStore::installRoutes() {
    // In place of the fixed answers of the community lists; a test's own script still comes later.
    m_server.addRoute(kTeam, QStringLiteral("getTeamSummary"), [this](const RecordedRequest& r) {
        const auto account = m_state.accountFor(r);
        if (!account)
            return ScriptedAnswer::exception(QStringLiteral("SESSION_INVALID_SESSION_ID"),
                                             QStringLiteral("unknown session"));
        if (m_changingPeriod)
            return changing();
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
        const auto found = team(r.json().value(QStringLiteral("teamID")).toString(), account->playerID);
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
    setMembership(playerID, std::nullopt);
    notifyTeam(membership->teamID);
    return ScriptedAnswer::data(QJsonObject{{"result", true}});
}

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
    const auto t = team(membership->teamID, *playerID);
    const bool inDivision = t && t->value(QStringLiteral("division")).toString() != QLatin1String("DNO");
    const bool tourOpen = m_started && (!m_tourEnd || *m_tourEnd > QDateTime::currentDateTimeUtc());
    if (membership->substitute || !inDivision || !tourOpen)
        return ScriptedAnswer::exception(QStringLiteral("TOURNAMENT_TEAM_CLOSED"),
                                         QStringLiteral("no tour to play"));
    // A tour is played once: its deals are done, or the player left it.
    const QString tourID = teamChampionship::tourTournamentID(currentPeriodID(), currentTourID());
    if (auto* book = m_server.findChild<LocalTournamentBook*>())
        for (const QJsonValue& a : book->tournaments(*playerID, kCategory))
            if (a.toObject().value(QStringLiteral("tournamentID")).toString() == tourID &&
                a.toObject().value(QStringLiteral("finished")).toBool())
                return ScriptedAnswer::exception(QStringLiteral("TOURNAMENT_FINISHED"),
                                                 QStringLiteral("the tour is played"));
    return std::nullopt;
}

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
    return std::min(kTours, (day - 1) / 7 + 1);
}

QDateTime LocalTeamStore::tourStart(int tourID) const {
    // Tours of a week from the 1st; the last one runs to the month's end.
    if (tourID > kTours)
        return QDateTime(m_month.addMonths(1), QTime(0, 0), Qt::UTC);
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
    const QJsonArray tours =
        book && membershipOf(playerID) ? book->tournaments(playerID, kCategory) : QJsonArray();
    if (tours.isEmpty())
        return tour;
    const QJsonObject newest = tours.first().toObject();
    const qint64 played = newest.value(QStringLiteral("listPlayedDeals")).toArray().size();
    if (played == 0 && !newest.value(QStringLiteral("finished")).toBool())
        return tour;
    const QString id = newest.value(QStringLiteral("tournamentID")).toString();
    const qint64 count = LocalGameRoutes::kDealCount;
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

void LocalTeamStore::ensureTour(qint64 playerID) {
    auto* book = m_server.findChild<LocalTournamentBook*>();
    const auto account = m_state.accounts().byPlayerID(playerID);
    if (!book || !account)
        return;
    QJsonArray tours = book->tournaments(playerID, kCategory);
    // Books of an earlier version gave every account the same made-up tours.
    if (!account->book.value(QLatin1String("teamToursChecked")).toBool()) {
        static const QRegularExpression kSeeded(QStringLiteral("^TEAM([1-9]|1[0-9]|2[0-5])$"));
        QJsonArray kept;
        for (const QJsonValue& a : std::as_const(tours))
            if (!kSeeded.match(a.toObject().value(QLatin1String("tournamentID")).toString()).hasMatch())
                kept.append(a);
        tours = kept;
        book->replaceTournaments(playerID, kCategory, tours);
        account->book.insert(QStringLiteral("teamToursChecked"), true);
        m_state.save();
    }
    // Only a starter of a team in the championship has a tour to play.
    const auto membership = membershipOf(playerID);
    const auto own = membership ? team(membership->teamID, playerID) : std::nullopt;
    if (!own || membership->substitute ||
        own->value(QStringLiteral("division")).toString() == QLatin1String("DNO"))
        return;
    const QString period = currentPeriodID();
    const int tourID = currentTourID();
    if (!tours.isEmpty()) {
        const QJsonObject newest = tours.first().toObject();
        const bool named = newest.contains(QLatin1String("tourID"));
        const bool current = !named || (newest.value(QLatin1String("tourID")).toInteger() == tourID &&
                                        newest.value(QLatin1String("teamPeriodID")).toString() == period);
        if (current)
            return;
        // The tour the archive names is over.
        book->finish(playerID, newest.value(QLatin1String("tournamentID")).toString());
    }
    const QString id = teamChampionship::tourTournamentID(period, tourID);
    QJsonObject open = LocalTournamentBook::archive(id, 0, false, -1, kTeamsPerDivision, 0, 2, 0);
    open.insert(QStringLiteral("date"), ms(tourStart(tourID)));
    open.insert(QStringLiteral("teamPeriodID"), period);
    open.insert(QStringLiteral("tourID"), tourID);
    open.insert(QStringLiteral("teamPoints"), 0);
    open.insert(QStringLiteral("players"), QJsonArray{playerID});
    book->addTournament(playerID, kCategory, open);
}

QJsonObject LocalTeamStore::profileFields(qint64 playerID) const {
    const auto id = teamOf(playerID);
    const auto t = id ? team(*id, playerID) : std::nullopt;
    if (!t)
        return {};
    const qint64 rank = t->value(QStringLiteral("rank")).toInteger();
    // A team without a division has no rank: 0 leaves the rank out.
    return QJsonObject{{"teamID", *id},
                       {"teamName", t->value(QStringLiteral("name"))},
                       {"teamDivision", t->value(QStringLiteral("division"))},
                       {"teamRank", rank > 0 ? rank : 0},
                       {"teamNbTeams", t->value(QStringLiteral("divisionNbTeam")).toInteger()}};
}

int LocalTeamStore::championshipTeams() const {
    int count = 0;
    for (const QString& id : teamIDs())
        if (const auto t = assemble(id, 0);
            t && t->value(QStringLiteral("division")).toString() != QLatin1String("DNO"))
            ++count;
    return count;
}

QStringList LocalTeamStore::teamIDs() const {
    QStringList ids;
    for (const QJsonObject& kept : m_teams)
        if (const QString id = kept.value(QStringLiteral("ID")).toString(); !m_dissolved.contains(id))
            ids << id;
    return ids;
}

QStringList LocalTeamStore::listedPeriodIDs() const {
    QStringList ids;
    for (int k = kListedPeriods; k >= 1; --k)
        ids << m_month.addMonths(-k).toString(QStringLiteral("yyyyMM"));
    return ids;
}

QStringList LocalTeamStore::periodsFor(qint64 playerID) const {
    // Oldest first, the current one last. A founded team's results are those of the current
    // period, the one it plays in: no earlier period is offered to its members.
    const auto id = teamOf(playerID);
    QStringList periods = id && isFounded(*id) ? QStringList() : listedPeriodIDs();
    periods.append(currentPeriodID());
    return periods;
}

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
        if (const auto t = team(membership->teamID, playerID)) {
            summary.insert(QStringLiteral("team"), *t);
            const QString room = chatroomID(membership->teamID);
            summary.insert(QStringLiteral("chatroomID"), room);
            if (const LocalChatRoom* kept = m_state.chat().room(room))
                summary.insert(QStringLiteral("nbMessages"), m_state.chat().unreadIn(*kept, playerID));
        }
    return summary;
}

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

void LocalTeamStore::setTourEndsIn(qint64 seconds) {
    m_tourEnd = QDateTime::currentDateTimeUtc().addSecs(seconds);
    notifyAll();
}

void LocalTeamStore::setPlaying(qint64 playerID, bool playing) {
    if (playing)
        m_playing.insert(playerID);
    else
        m_playing.remove(playerID);
}

void LocalTeamStore::notifyTeam(const QString& teamID) {
    noteStarters(teamID);
    for (const auto& account : m_state.accounts().all())
        if (const auto m = membershipOf(account->playerID); m && m->teamID == teamID)
            m_state.appendEventForPlayer(account->playerID, LocalServerState::event({{"CATEGORY", "TEAM"}}));
}

void LocalTeamStore::notifyAll() {
    for (const auto& account : m_state.accounts().all())
        if (membershipOf(account->playerID))
            m_state.appendEventForPlayer(account->playerID, LocalServerState::event({{"CATEGORY", "TEAM"}}));
}

void LocalTeamStore::generate() {
    int number = 0;
    qint64 nextPlayer = 8'000'000;
    const auto makeTeam = [&](int divisionNumber, int rank, int divisionTeams) {
        ++number;
        QJsonArray players;
        const int size = kStarters + number % (kMaxPlayers - kStarters + 1);
        for (int k = 0; k < size; ++k) {
            const qint64 id = nextPlayer++;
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
        const int trend = divisionNumber == 0 ? 0 : (rank <= 5 ? 1 : rank > divisionTeams - 5 ? -1 : 0);
        QString trendDivision = code;
        if (trend == 1 && divisionNumber > 1)
            trendDivision = division(divisionNumber - 1);
        else if (trend == -1 && divisionNumber < 6)
            trendDivision = division(divisionNumber + 1);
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
        if (!history.isEmpty())
            team.insert(QStringLiteral("divisionHistory"), history);
        m_teams.append(team);
    };
    for (int d = 1; d <= 6; ++d)
        for (int rank = 1; rank <= kTeamsPerDivision; ++rank)
            makeTeam(d, rank, kTeamsPerDivision);
    for (int k = 0; k < kTeamsWithoutDivision; ++k)
        makeTeam(0, -1, 0);
}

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
    if (kept.contains(QStringLiteral("division")))
        m.division = kept.value(QStringLiteral("division")).toString();
    if (kept.contains(QStringLiteral("members")))
        m.members = kept.value(QStringLiteral("members")).toInt();
    return m;
}

const QJsonObject* LocalTeamStore::generated(const QString& id) const {
    for (const QJsonObject& kept : m_teams)
        if (kept.value(QStringLiteral("ID")).toString() == id)
            return &kept;
    return nullptr;
}

void LocalTeamStore::applyOverrides(QJsonObject& team, QJsonArray& players, const Membership& m) const {
    if (m.division) {
        const bool none = *m.division == QLatin1String("DNO");
        team.insert(QStringLiteral("division"), *m.division);
        team.insert(QStringLiteral("trendDivision"), *m.division);
        team.insert(QStringLiteral("trend"), 0);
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

bool LocalTeamStore::isFounded(const QString& id) const {
    return indexOf(id) >= m_generated;
}

std::optional<QJsonObject> LocalTeamStore::assemble(const QString& id, qint64 askingPlayerID) const {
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
                        {"connected", account->playerID == askingPlayerID},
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
            if (edits->removed.contains(pid) && !m_state.accounts().byPlayerID(pid)) {
                players.removeAt(i);
                continue;
            }
            if (edits->substitute.contains(pid))
                p.insert(QStringLiteral("substitute"), edits->substitute.value(pid));
            if (edits->captain)
                p.insert(QStringLiteral("captain"), pid == *edits->captain);
            players.replace(i, p);
        }
    }
    // Never more starters than a team fields: generated starters step down, the last first.
    const auto isStarter = [](const QJsonValue& p) {
        return !p.toObject().value(QStringLiteral("substitute")).toBool();
    };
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
    assignGroups(players);
    team.insert(QStringLiteral("players"), players);
    if (isFounded(id) && team.value(QStringLiteral("division")).toString() != QLatin1String("DNO")) {
        qint64 points = 0;
        for (qint64 tour = 1; tour <= currentTourID(); ++tour)
            points += foundedTourPoints(team, tour);
        team.insert(QStringLiteral("points"), points);
    }
    return team;
}

void LocalTeamStore::assignGroups(QJsonArray& players) const {
    // One starter in each group: a starter keeps its group while no other starter holds it, the
    // players with an account first, and the others take the groups left in turn.
    QSet<QString> taken;
    QList<qsizetype> waiting;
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

bool LocalTeamStore::setMembership(qint64 playerID, const std::optional<Membership>& membership) {
    const auto account = m_state.accounts().byPlayerID(playerID);
    if (!account || (membership && !generated(membership->teamID)))
        return false;
    static const QRegularExpression kDivision(QStringLiteral("^(D0[1-6]|DNO)$"));
    if (membership && membership->division && !kDivision.match(*membership->division).hasMatch())
        return false;
    if (membership && membership->members && (*membership->members < 1 || *membership->members > kMaxPlayers))
        return false;
    const auto before = membershipOf(playerID);
    if (membership) {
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
    Q_EMIT membersChanged();
    return true;
}

void LocalTeamStore::syncChatroom(qint64 playerID, const std::optional<QString>& left,
                                  const std::optional<Membership>& joined) {
    LocalChatStore& chat = m_state.chat();
    if (left && (!joined || joined->teamID != *left))
        if (LocalChatRoom* room = chat.room(chatroomID(*left)))
            room->participants.removeAll(playerID);
    if (!joined)
        return;
    LocalChatRoom* room = chat.room(chatroomID(joined->teamID));
    if (!room) {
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
    if (!room->hasMember(playerID)) {
        room->participants.append(playerID);
        // A newcomer starts with nothing unread.
        room->readUpTo.insert(playerID, room->updateDate);
    }
}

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

QString LocalTeamStore::addTeam(const QString& name, const QString& description, const QString& countryCode) {
    const QString id = teamID(int(m_teams.size()) + 1);
    m_teams.append(QJsonObject{{"ID", id},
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
    Q_EMIT teamFounded(id);
    return id;
}

bool LocalTeamStore::nameTaken(const QString& name) const {
    return std::any_of(m_teams.begin(), m_teams.end(), [&name](const QJsonObject& t) {
        return t.value(QStringLiteral("name")).toString().compare(name, Qt::CaseInsensitive) == 0;
    });
}

bool LocalTeamStore::setDescription(const QString& id, const QString& description) {
    for (QJsonObject& kept : m_teams)
        if (kept.value(QStringLiteral("ID")).toString() == id) {
            kept.insert(QStringLiteral("description"), description);
            save();
            return true;
        }
    return false;
}

bool LocalTeamStore::setSubstitutes(const QString& teamID, const QHash<qint64, bool>& substitute) {
    if (!team(teamID, 0))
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

bool LocalTeamStore::removeMember(const QString& teamID, qint64 playerID) {
    if (!team(teamID, 0))
        return false;
    if (const auto m = membershipOf(playerID); m && m->teamID == teamID)
        setMembership(playerID, std::nullopt);
    m_edits[teamID].removed.insert(playerID);
    save();
    notifyTeam(teamID);
    return true;
}

bool LocalTeamStore::setCaptain(const QString& teamID, qint64 playerID) {
    if (!team(teamID, 0))
        return false;
    for (const auto& account : m_state.accounts().all())
        if (auto m = membershipOf(account->playerID);
            m && m->teamID == teamID && m->captain != (account->playerID == playerID)) {
            m->captain = account->playerID == playerID;
            setMembership(account->playerID, m);
        }
    m_edits[teamID].captain = playerID;
    save();
    Q_EMIT membersChanged();
    notifyTeam(teamID);
    return true;
}

bool LocalTeamStore::dissolve(const QString& teamID) {
    if (!team(teamID, 0))
        return false;
    for (const auto& account : m_state.accounts().all())
        if (const auto m = membershipOf(account->playerID); m && m->teamID == teamID)
            setMembership(account->playerID, std::nullopt);
    m_dissolved.insert(teamID);
    save();
    return true;
}

} // namespace qv::local
