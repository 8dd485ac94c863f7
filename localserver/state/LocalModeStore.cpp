/*
 * Names the local server's day and series tournaments and turns the players' games into the JSON
 * of its lists, archives and summaries. The figures come through callbacks set from outside; where
 * one is not set, its part reads as empty or as day 0. A day tournament's id is worked out from
 * its list, its zone and the number of daily closings since the anchor, and the same rule read
 * backwards tells when an id closes. The series side numbers tournaments from 1 and picks a
 * player's next one from the highest number he has reached.
 */
#include "state/LocalModeStore.h"

#include "state/DealIds.h"

#include <algorithm>

namespace qv::local {

LocalModeStore::LocalModeStore() {
    // Both begin with the defaults of Series: open, with 12 tournaments. seriesOf() gives the same
    // defaults for a category that is not in the hash.
    m_series.insert(10, Series{});
    m_series.insert(29, Series{});
}

// The result becomes a share from 0 to 1, which is then spread over the ranks. Type 1 is taken as
// it is; another type is centred on 0.5 with 20 points covering the whole span, so +10 or more is
// rank 1 and -10 or less is the last rank. For 2.0 among 101 players the share is 0.6, 0.4 * 100
// is 40, and the rank is 41.
qint64 LocalModeStore::rankFor(double result, qint64 resultType, qint64 players) {
    const double share = resultType == 1 ? result : std::clamp(0.5 + result / 20.0, 0.0, 1.0);
    // The upper bound is kept at 1 or more because std::clamp needs its low bound not to exceed
    // the high one; with 0 players the rank is 1.
    return std::clamp<qint64>(qRound64((1.0 - share) * double(players - 1)) + 1, 1,
                              std::max<qint64>(players, 1));
}

// List 0 in zone 2 gives TZ-IMP-2 on day 0 and TZ-IMP-2-3 on day 3. dayOf() reads this format
// back, so the two have to change together.
QString LocalModeStore::dayTournamentID(qint64 list, qint64 zone, qint64 day) {
    const QString id =
        QStringLiteral("TZ-%1-%2").arg(list == 0 ? QStringLiteral("IMP") : QStringLiteral("MP")).arg(zone);
    return day > 0 ? QStringLiteral("%1-%2").arg(id).arg(day) : id;
}

// The inverse of dayTournamentID(). It accepts the full kZoneCount zones even when fewer are in
// use, so callers compare the zone with m_zoneCount themselves.
std::optional<LocalModeStore::DayOf> LocalModeStore::dayOf(const QString& id) {
    const QStringList parts = id.split(u'-');
    if (parts.size() < 3 || parts.size() > 4 || parts.at(0) != QLatin1String("TZ") ||
        (parts.at(1) != QLatin1String("IMP") && parts.at(1) != QLatin1String("MP")))
        return std::nullopt;
    bool zoneOk = false;
    // With three parts there is no day to parse: it counts as read and stays 0.
    bool dayOk = parts.size() == 3;
    DayOf day{parts.at(1) == QLatin1String("IMP") ? 0 : 1, parts.at(2).toLongLong(&zoneOk),
              parts.size() == 4 ? parts.at(3).toLongLong(&dayOk) : 0};
    // Building the id again and comparing turns away spellings that parse but are never made here,
    // such as TZ-MP-02 or TZ-MP-2-0, so one tournament has one id.
    if (!zoneOk || !dayOk || day.zone < 0 || day.zone >= kZoneCount || day.day < 0 ||
        dayTournamentID(day.list, day.zone, day.day) != id)
        return std::nullopt;
    return day;
}

// Gives the first closing strictly after the moment. For zone 2, which closes at 23:00 UTC, 22:30
// gives 23:00 of the same day, while 23:00 itself gives 23:00 of the next day: at its closing
// moment a tournament is already over.
QDateTime LocalModeStore::endAfter(qint64 zone, const QDateTime& at) {
    // Midnight in the zone, in UTC: America west and east, Europe, Asia.
    static constexpr int kClosingHour[kZoneCount] = {8, 5, 23, 16};
    const QDateTime utc = at.toUTC();
    QDateTime end(utc.date(), QTime(kClosingHour[std::clamp<qint64>(zone, 0, kZoneCount - 1)], 0), Qt::UTC);
    if (end <= utc)
        end = end.addDays(1);
    return end;
}

// Counts closings passed, not spans of 24 hours. Zone 0 closes at 08:00 UTC: an anchor at 07:00 on
// the 1st belongs to the closing of the 1st, and at 09:00 that day the next closing is on the 2nd,
// so the day is already 1. Without a valid anchor, or with a clock that stands before it, the day
// is 0.
qint64 LocalModeStore::dayNumber(qint64 zone) const {
    const QDateTime anchor = m_anchor ? m_anchor() : QDateTime();
    if (!anchor.isValid())
        return 0;
    return std::max<qint64>(0, endAfter(zone, anchor).daysTo(endAfter(zone, now())));
}

QString LocalModeStore::currentDayTournamentID(qint64 list, qint64 zone) const {
    return dayTournamentID(list, zone, dayNumber(zone));
}

QDateTime LocalModeStore::dayEnd(qint64 zone) const {
    return endAfter(zone, now());
}

std::optional<QDateTime> LocalModeStore::dayTournamentEnd(const QString& id) const {
    const std::optional<DayOf> day = dayOf(id);
    if (!day || day->zone >= m_zoneCount)
        return std::nullopt;
    // Day 0 ends at the first closing after the anchor and day n exactly n days later, which is
    // dayNumber() solved for the end.
    return endAfter(day->zone, m_anchor ? m_anchor() : now()).addDays(day->day);
}

// Goes by the prefix and does not check the zone or day behind it. Old ids count from 1 while
// oldDayResultType() counts from 0: TZ-OLD-3 is index 2, which is even, so its type is 1.
std::optional<qint64> LocalModeStore::dayResultType(const QString& id) {
    if (id.startsWith(QLatin1String("TZ-IMP-")))
        return 2;
    if (id.startsWith(QLatin1String("TZ-MP-")))
        return 1;
    if (id.startsWith(QLatin1String("TZ-OLD-"))) {
        bool ok = false;
        const qint64 number = id.mid(7).toLongLong(&ok);
        if (ok && number > 0)
            return oldDayResultType(number - 1);
    }
    return std::nullopt;
}

QString LocalModeStore::zoneKey(qint64 zone) {
    static const char* const kKeys[] = {"AMERICA_WEST", "AMERICA_EAST", "EUROPE", "ASIA"};
    return zone >= 0 && zone < kZoneCount ? QString::fromLatin1(kKeys[zone]) : QString();
}

// Compares with the ids of the zones in use at this moment, so an id stops matching as soon as its
// day has closed.
bool LocalModeStore::isDayTournament(const QString& id) const {
    for (qint64 list = 0; list < 2; ++list)
        for (qint64 zone = 0; zone < m_zoneCount; ++zone)
            if (currentDayTournamentID(list, zone) == id)
                return true;
    return false;
}

QString LocalModeStore::oldDayTournamentID(qint64 index) {
    return QStringLiteral("TZ-OLD-%1").arg(index + 1);
}

LocalModeStore::Standing LocalModeStore::standingOf(qint64 playerID, const QString& id,
                                                    qint64 resultType) const {
    // The default standing has no deals, rank -1 and no deal under way, which dayTournament()
    // takes as not begun.
    return m_standings ? m_standings(playerID, id, resultType) : Standing{};
}

QJsonObject LocalModeStore::dayTournament(qint64 playerID, qint64 list, qint64 zone) const {
    const QString id = currentDayTournamentID(list, zone);
    // List 0 is scored as type 2 and list 1 as type 1. dayResultType() derives the same types from
    // the id, so both must keep to one mapping.
    const qint64 resultType = list == 0 ? 2 : 1;
    const Standing standing = standingOf(playerID, id, resultType);
    QJsonObject t{{"tourIDstr", id},
                  {"name", zoneKey(zone)},
                  {"categoryID", 6},
                  {"countDeal", kDealCount},
                  {"arrayDealIDstr", DealIds::ofTournament(id, kDealCount)},
                  {"resultType", resultType},
                  {"nbTotalPlayer", standing.players},
                  {"currentDealIndex", standing.current},
                  {"endDate", dayEnd(zone).toMSecsSinceEpoch()}};
    // Begun, even with no deal finished yet, it has the player's result: his play goes on there.
    if (standing.played == 0 && standing.current == -1)
        return t;
    QJsonObject result{{"nbDealPlayed", standing.played},
                       {"rank", standing.rank},
                       {"nbTotalPlayer", standing.players},
                       {"result", standing.result}};
    // Left out when nothing was finished, since 0 would read as a date in 1970.
    if (standing.lastPlay > 0)
        result.insert("dateLastPlay", standing.lastPlay);
    t.insert("resultPlayer", result);
    return t;
}

// The id is searched among the running tournaments because its list decides the result type that
// the standing is asked with.
qint64 LocalModeStore::dayPlayed(qint64 playerID, const QString& id) const {
    for (qint64 list = 0; list < 2; ++list)
        for (qint64 zone = 0; zone < m_zoneCount; ++zone)
            if (currentDayTournamentID(list, zone) == id)
                return standingOf(playerID, id, list == 0 ? 2 : 1).played;
    return 0;
}

// The position carries the meaning: the outer array is the list, type 2 first, and the index in
// the inner array is the zone's number.
QJsonArray LocalModeStore::timezoneTournaments(qint64 playerID) const {
    QJsonArray lists;
    for (qint64 list = 0; list < 2; ++list) {
        QJsonArray zones;
        for (qint64 zone = 0; zone < m_zoneCount; ++zone)
            zones.append(dayTournament(playerID, list, zone));
        lists.append(zones);
    }
    return lists;
}

QJsonObject LocalModeStore::archiveRow(const QString& id, qint64 zone, qint64 resultType,
                                       const Standing& standing, bool finished, qint64 date) const {
    return QJsonObject{{"tournamentID", id},
                       {"name", zoneKey(zone)},
                       {"date", date},
                       {"finished", finished},
                       {"rank", standing.rank},
                       {"nbPlayers", standing.players},
                       {"result", standing.result},
                       {"resultType", resultType},
                       {"countDeal", kDealCount},
                       {"listPlayedDeals", DealIds::ofTournament(id, standing.played)}};
}

// Collects light entries of three groups, running, closed and old, and only then cuts the page out
// of them. totalSize therefore counts all the groups, whatever page is asked for.
QJsonObject LocalModeStore::dayArchives(qint64 playerID, qint64 offset, qint64 count) const {
    struct Entry {
        QString id;
        qint64 zone = 0;
        qint64 resultType = 1;
        bool finished = false;
        qint64 date = 0;
    };
    // The hash serves the lookups by id; the list keeps the order the callback gave, which a QHash
    // does not.
    QHash<QString, DayPlayed> played;
    QStringList order;
    for (const DayPlayed& day : m_playedDays ? m_playedDays(playerID) : QList<DayPlayed>()) {
        played.insert(day.id, day);
        order.append(day.id);
    }
    QList<Entry> entries;
    // The current tournaments the player entered come first, still running.
    for (qint64 zone = 0; zone < m_zoneCount; ++zone)
        for (qint64 list = 0; list < 2; ++list) {
            const QString id = currentDayTournamentID(list, zone);
            if (!played.contains(id))
                continue;
            // A tournament whose first deal is still under way has no last play, so it is dated
            // now.
            const DayPlayed day = played.value(id);
            entries.append({id, zone, list == 0 ? 2 : 1, false,
                            day.lastPlay > 0 ? day.lastPlay : now().toMSecsSinceEpoch()});
        }
    // Those that closed since, newest first: finished on the day they closed.
    QList<std::pair<QDateTime, Entry>> closed;
    for (const QString& id : std::as_const(order)) {
        const std::optional<DayOf> day = dayOf(id);
        // A day that is not over yet has been handled among the running ones above. A tournament
        // that was begun without finishing a deal drops out of the archives once it has closed.
        if (!day || day->zone >= m_zoneCount || day->day >= dayNumber(day->zone) ||
            played.value(id).played == 0)
            continue;
        const QDateTime end = endAfter(day->zone, m_anchor ? m_anchor() : now()).addDays(day->day);
        closed.append({end, Entry{id, day->zone, day->list == 0 ? 2 : 1, true, end.toMSecsSinceEpoch()}});
    }
    // The two lists of a zone close at the same moment; the stable sort leaves such pairs in the
    // callback's order, so pages do not shift between requests that get the same input.
    std::stable_sort(closed.begin(), closed.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    for (const auto& entry : closed)
        entries.append(entry.second);
    // Those of earlier days, newest first.
    constexpr qint64 kOldDaysKept = 1000;
    // The old tournaments are taken to lie without gaps from index 0: the first with no deal
    // played ends the search. Index 0 is dated yesterday, index 1 the day before.
    for (qint64 i = 0; i < kOldDaysKept; ++i) {
        const QString id = oldDayTournamentID(i);
        if (played.value(id).played == 0)
            break;
        entries.append(
            {id, i % kZoneCount, oldDayResultType(i), true, now().addDays(-(i + 1)).toMSecsSinceEpoch()});
    }
    QJsonArray page;
    for (qint64 i = std::max<qint64>(0, offset); i < entries.size() && page.size() < count; ++i) {
        const Entry& e = entries.at(i);
        page.append(archiveRow(e.id, e.zone, e.resultType, standingOf(playerID, e.id, e.resultType),
                               e.finished, e.date));
    }
    return QJsonObject{{"offset", offset}, {"totalSize", entries.size()}, {"archives", page}};
}

// A tournament that was begun with no deal finished is in the list with 0 played and counts as
// open; one that is not in the list does not.
qint64 LocalModeStore::unfinishedDayTournaments(qint64 playerID) const {
    QHash<QString, qint64> played;
    for (const DayPlayed& day : m_playedDays ? m_playedDays(playerID) : QList<DayPlayed>())
        played.insert(day.id, day.played);
    qint64 open = 0;
    for (qint64 zone = 0; zone < m_zoneCount; ++zone)
        for (qint64 list = 0; list < 2; ++list) {
            const auto day = played.constFind(currentDayTournamentID(list, zone));
            open += day != played.cend() && *day < kDealCount ? 1 : 0;
        }
    return open;
}

QString LocalModeStore::seriesTournamentID(qint64 category, qint64 number) {
    return QStringLiteral("S%1-%2").arg(category).arg(number);
}

// Uses the same round trip as dayOf(): S10-07 parses as 7 but is not the id of number 7. Numbers
// start at 1, which leaves 0 free to mark other ids in seriesPlays().
std::optional<qint64> LocalModeStore::seriesNumber(qint64 category, const QString& id) {
    const QString prefix = QStringLiteral("S%1-").arg(category);
    if (!isSeriesCategory(category) || !id.startsWith(prefix))
        return std::nullopt;
    bool ok = false;
    const qint64 number = id.mid(prefix.size()).toLongLong(&ok);
    if (!ok || number < 1 || seriesTournamentID(category, number) != id)
        return std::nullopt;
    return number;
}

QString LocalModeStore::seriesException(qint64 category) const {
    const QString name = category == 29 ? QStringLiteral("EASY") : QStringLiteral("TOP");
    switch (seriesOf(category).state) {
    case SeriesState::Open:
        return {};
    case SeriesState::PeriodProcessing:
        return QStringLiteral("SERIE_%1_CHALLENGE_PERIOD_PROCESSING").arg(name);
    case SeriesState::Closed:
        return QStringLiteral("SERIE_%1_CHALLENGE_CLOSED").arg(name);
    }
    return {};
}

// Ids that are not of the series' own form get number 0 and so sort behind the numbered ones, by
// last play among themselves. seriesTournamentToPlay() relies on the first entry having the
// highest number.
QList<LocalModeStore::SeriesPlay> LocalModeStore::seriesPlays(qint64 playerID, qint64 category) const {
    QList<SeriesPlay> plays;
    for (const SeriesPlayed& played :
         m_playedSeries ? m_playedSeries(playerID, category) : QList<SeriesPlayed>())
        plays.append({played, seriesNumber(category, played.id).value_or(0)});
    std::sort(plays.begin(), plays.end(), [](const SeriesPlay& a, const SeriesPlay& b) {
        return a.number != b.number ? a.number > b.number : a.played.lastPlay > b.played.lastPlay;
    });
    return plays;
}

qint64 LocalModeStore::dateOf(const SeriesPlay& play) const {
    return play.played.lastPlay > 0 ? play.played.lastPlay : now().toMSecsSinceEpoch();
}

QJsonObject LocalModeStore::seriesRow(qint64 playerID, const SeriesPlay& play) const {
    const Standing standing =
        m_seriesStandings ? m_seriesStandings(playerID, play.played.id, play.played.resultType) : Standing{};
    return QJsonObject{{"tournamentID", play.played.id},
                       {"date", dateOf(play)},
                       {"finished", play.played.played >= kDealCount},
                       {"rank", standing.rank},
                       {"nbPlayers", standing.players},
                       {"result", standing.result},
                       {"resultType", play.played.resultType},
                       {"countDeal", kDealCount},
                       {"listPlayedDeals", DealIds::ofTournament(play.played.id, play.played.played)}};
}

QJsonObject LocalModeStore::seriesSummary(qint64 playerID, qint64 category, qint64 nbArchives) const {
    const QList<SeriesPlay> plays = seriesPlays(playerID, category);
    QJsonArray archives;
    // A new period gives its tournaments again, or a player who played them all could never play on.
    const QDate today = now().toUTC().date();
    const qint64 periodStart =
        QDateTime(QDate(today.year(), today.month(), 1), QTime(0, 0), Qt::UTC).toMSecsSinceEpoch();
    qint64 finished = 0;
    // On 15 March a tournament finished on 28 February no longer counts, while one finished on 1
    // March UTC does. The archive rows take no notice of the month.
    for (const SeriesPlay& play : plays) {
        finished += play.played.played >= kDealCount && dateOf(play) >= periodStart ? 1 : 0;
        if (archives.size() < nbArchives)
            archives.append(seriesRow(playerID, play));
    }
    return QJsonObject{{"nbPlayedTournaments", finished},
                       {"nbTotalTournaments", seriesOf(category).total},
                       {"nbTotalArchives", plays.size()},
                       {"archives", archives}};
}

QJsonObject LocalModeStore::seriesArchives(qint64 playerID, qint64 category, qint64 offset,
                                           qint64 count) const {
    const QList<SeriesPlay> plays = seriesPlays(playerID, category);
    QJsonArray page;
    for (qint64 i = std::max<qint64>(0, offset); i < plays.size() && page.size() < count; ++i)
        page.append(seriesRow(playerID, plays.at(i)));
    return QJsonObject{{"offset", offset}, {"totalSize", plays.size()}, {"archives", page}};
}

QString LocalModeStore::seriesTournamentToPlay(qint64 playerID, qint64 category) const {
    // An earlier version's tournament goes on at the game routes, under its own key.
    const QList<SeriesPlay> plays = seriesPlays(playerID, category);
    // The numbers fall along the list, so of several unfinished tournaments the one with the
    // highest number goes on.
    for (const SeriesPlay& play : plays)
        if (play.number > 0 && play.played.played < kDealCount)
            return play.played.id;
    // With 3, 2 and 1 finished the next is number 4. When the player has just plays of number 0, 0
    // + 1 gives 1, the same as for a new player.
    return seriesTournamentID(category, plays.isEmpty() ? 1 : plays.first().number + 1);
}

qint64 LocalModeStore::unfinishedSeriesTournaments(qint64 playerID, qint64 category) const {
    const QList<SeriesPlay> plays = seriesPlays(playerID, category);
    // Plays of number 0 count here too, although seriesTournamentToPlay() passes over them.
    return std::count_if(plays.cbegin(), plays.cend(),
                         [](const SeriesPlay& play) { return play.played.played < kDealCount; });
}

} // namespace qv::local
