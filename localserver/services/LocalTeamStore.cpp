#include "services/LocalTeamStore.h"

#include "core/GameServer.h"
#include "state/LocalServerState.h"

#include <QDateTime>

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

ScriptedAnswer changing() {
    return ScriptedAnswer::exception(QStringLiteral("TOURNAMENT_TEAM_CHANGE_PROCESSING"),
                                     QStringLiteral("the period is changing"));
}

qint64 ms(const QDateTime& t) {
    return t.toMSecsSinceEpoch();
}

} // namespace

LocalTeamStore::LocalTeamStore(GameServer& server, LocalServerState& state, QObject* parent)
    : QObject(parent)
    , m_server(server)
    , m_state(state) {
    const QDate today = QDate::currentDate();
    m_month = QDate(today.year(), today.month(), 1);
    generate();
    // In place of the fixed answers of the community lists; a test's own script still comes later.
    m_server.addRoute(kTeam, QStringLiteral("getTeamSummary"), [this](const RecordedRequest& r) {
        const auto account = m_state.accountFor(r);
        if (!account)
            return ScriptedAnswer::exception(QStringLiteral("SESSION_INVALID_SESSION_ID"),
                                             QStringLiteral("unknown session"));
        if (m_changingPeriod)
            return changing();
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

QJsonObject LocalTeamStore::calendarPeriod() const {
    const QDateTime start(m_month, QTime(0, 0), Qt::UTC);
    const QDateTime end(m_month.addMonths(1), QTime(0, 0), Qt::UTC);
    return QJsonObject{{"periodID", m_month.toString(QStringLiteral("yyyyMM"))},
                       {"dateStart", ms(start)},
                       {"dateEnd", ms(end)},
                       {"nbPlayedTours", 1},
                       {"currentTourID", 2}};
}

QJsonObject LocalTeamStore::currentTour() const {
    const QDateTime start(m_month.addDays(7), QTime(0, 0), Qt::UTC);
    return QJsonObject{{"tourID", 2},
                       {"dateStart", ms(start)},
                       {"dateEnd", ms(m_tourEnd.value_or(start.addDays(7)))},
                       {"results", QJsonArray()}};
}

std::optional<LocalTeamStore::Membership> LocalTeamStore::membershipOf(qint64 playerID) const {
    const auto account = m_state.accounts().byPlayerID(playerID);
    if (!account)
        return std::nullopt;
    const QJsonObject kept = account->services.value(kTeam).toObject();
    if (!kept.contains(QStringLiteral("teamID")))
        return std::nullopt;
    return Membership{kept.value(QStringLiteral("teamID")).toString(),
                      kept.value(QStringLiteral("captain")).toBool(),
                      kept.value(QStringLiteral("substitute")).toBool()};
}

std::optional<QJsonObject> LocalTeamStore::team(const QString& id, qint64 askingPlayerID) const {
    for (const QJsonObject& kept : m_teams) {
        if (kept.value(QStringLiteral("ID")).toString() != id)
            continue;
        QJsonObject team = kept;
        // Every account in the team joins its members; a captain takes the generated captain's place.
        QJsonArray players = team.value(QStringLiteral("players")).toArray();
        for (const auto& account : m_state.accounts().all()) {
            const auto membership = membershipOf(account->playerID);
            if (!membership || membership->teamID != id)
                continue;
            if (membership->captain)
                for (qsizetype i = 0; i < players.size(); ++i) {
                    QJsonObject p = players.at(i).toObject();
                    p.insert(QStringLiteral("captain"), false);
                    players.replace(i, p);
                }
            if (players.size() >= kMaxPlayers)
                players.removeLast();
            players.append(QJsonObject{{"playerID", account->playerID},
                                       {"pseudo", account->pseudo},
                                       {"avatar", !account->avatar.isEmpty()},
                                       {"connected", account->playerID == askingPlayerID},
                                       {"captain", membership->captain},
                                       {"substitute", membership->substitute},
                                       {"averagePerformance", 50.0},
                                       {"serie", LocalAccount::kSerie},
                                       {"group", kGroups.first()}});
        }
        team.insert(QStringLiteral("players"), players);
        return team;
    }
    return std::nullopt;
}

QJsonObject LocalTeamStore::summaryFor(qint64 playerID) const {
    QJsonArray periods;
    for (int k = kListedPeriods; k >= 1; --k)
        periods.append(m_month.addMonths(-k).toString(QStringLiteral("yyyyMM")));
    const QDateTime tourStart(m_month.addDays(7), QTime(0, 0), Qt::UTC);
    QJsonObject summary{{"nbRequests", 0},
                        {"nbMessages", 0},
                        {"period", calendarPeriod()},
                        {"tour", currentTour()},
                        {"dateNextTour", ms(m_tourEnd.value_or(tourStart.addDays(7)))},
                        {"dateNextPeriod", ms(QDateTime(m_month.addMonths(1), QTime(0, 0), Qt::UTC))},
                        {"championshipStarted", m_started},
                        {"nbTourPerPeriod", kTours},
                        {"listAvailablePeriodID", periods},
                        {"nbMaxPlayersPerTeam", kMaxPlayers},
                        {"nbLeadPlayersPerTeam", kStarters},
                        {"nbTeams", int(m_teams.size())}};
    if (const auto membership = membershipOf(playerID))
        if (const auto t = team(membership->teamID, playerID)) {
            summary.insert(QStringLiteral("team"), *t);
            summary.insert(QStringLiteral("chatroomID"),
                           QString(QStringLiteral("team-") + membership->teamID));
        }
    return summary;
}

bool LocalTeamStore::setMembership(qint64 playerID, const std::optional<Membership>& membership) {
    const auto account = m_state.accounts().byPlayerID(playerID);
    if (!account || (membership && !team(membership->teamID, playerID)))
        return false;
    if (membership)
        account->services.insert(kTeam, QJsonObject{{"teamID", membership->teamID},
                                                    {"captain", membership->captain},
                                                    {"substitute", membership->substitute}});
    else
        account->services.remove(kTeam);
    m_state.save();
    m_state.appendEventForPlayer(playerID, LocalServerState::event({{"CATEGORY", "TEAM"}}));
    return true;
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

void LocalTeamStore::notifyAll() {
    for (const auto& account : m_state.accounts().all())
        if (membershipOf(account->playerID))
            m_state.appendEventForPlayer(account->playerID, LocalServerState::event({{"CATEGORY", "TEAM"}}));
}

} // namespace qv::local
