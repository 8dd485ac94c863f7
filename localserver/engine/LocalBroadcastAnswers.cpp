/*
 * Turns the state of the broadcast into the JSON of the live calls without changing any of it.
 * Events, matches and tables nest: liveEvents and matchesOfEvent go through matchJson, which calls
 * tableJson for each table and teamJson for the teams. Scores are not kept apart but read back
 * from the steps already out at a table, through scoreOf and hasDeal, while the IMPs come from the
 * match. Dates are moved on whole days at answer time, so the stored book keeps the dates it was
 * built with.
 */
#include "engine/LocalBroadcast.h"

#include "engine/LocalBroadcastShared.h"
#include "platform/Clock.h"

#include <QJsonArray>

#include <algorithm>
#include <cmath>

namespace qv::local {

namespace {

// Shifts a date of the book by whole days.
void shifted(QJsonObject& json, const char* key, qint64 days) {
    // A key the object lacks is left out rather than made, so an event without slot dates does not
    // gain any.
    if (days > 0 && json.value(QLatin1String(key)).isDouble())
        json.insert(QLatin1String(key),
                    json.value(QLatin1String(key)).toInteger() + days * broadcast::kDayMs);
}

// Victory points of a match from its IMP margin, 10 each for a draw, 0 to 20.
double victoryPoints(double margin) {
    // A margin of 6 gives 10 + 2 = 12, and 4 gives 11.33 after rounding to two decimals. From a
    // margin of 30 on, the clamp holds the result at 20, and from -30 down at 0.
    return std::round(std::clamp(10.0 + margin / 3.0, 0.0, 20.0) * 100.0) / 100.0;
}

} // namespace

// ---- What the live calls answer ----

QJsonObject LocalBroadcast::teamJson(const Match& m, bool home) const {
    // Works on a copy, so the stored team never carries a score that would go stale. The total is
    // the match's IMPs as they stand at the call.
    QJsonObject t = home ? m.home : m.away;
    t.insert("totalScore", home ? m.impHome : m.impAway);
    return t;
}

// The table's match must still be in m_matches: the result of match() is dereferenced without a
// check.
QJsonObject LocalBroadcast::tableJson(const Table& t) const {
    const Match& m = *match(t.matchID);
    QJsonObject json{{"index", t.index},
                     {"tableID", t.id},
                     {"teamNS", teamJson(m, t.homeNS)},
                     {"teamEW", teamJson(m, !t.homeNS)},
                     {"nbSpectators", t.spectators},
                     {"room", t.room},
                     {"liveStatus", t.status}};
    // A table without video has no "videoID" key at all, rather than an empty one.
    if (!t.videoID.isEmpty())
        json.insert("videoID", t.videoID);
    // One room per language, in the order of commentaryLangs. Only the languages are stored; the
    // room id is worked out again from the table and the language.
    QJsonArray rooms;
    for (const QString& lang : t.commentaryLangs)
        rooms.append(QJsonObject{{"chatroomID", commentaryRoomID(t.id, lang)}, {"lang", lang}});
    json.insert("chatrooms", rooms);
    // The players of the table's last deal.
    for (auto it = t.published.crbegin(); it != t.published.crend(); ++it)
        if (it->type == QLatin1String("DEAL")) {
            // The walk runs backwards, so the first DEAL met is the newest and ends it. Before a
            // table's first deal is out, the four player keys are missing.
            for (const char* seat : {"playerNorth", "playerEast", "playerSouth", "playerWest"})
                json.insert(QLatin1String(seat), it->value.value(QLatin1String(seat)));
            break;
        }
    return json;
}

// Derived from the tables on each call, not stored. One finished and one waiting table make an
// ongoing match, since anything but waiting counts as started. A match without tables is waiting:
// allFinished begins as false there, otherwise an empty loop would report it finished.
QString LocalBroadcast::matchStatus(const Match& m) const {
    bool allFinished = !m.tableIDs.isEmpty();
    bool started = false;
    for (const QString& id : m.tableIDs) {
        const QString& status = table(id)->status;
        allFinished = allFinished && status == broadcast::kFinished;
        started = started || status != broadcast::kWaiting;
    }
    return allFinished ? broadcast::kFinished : started ? broadcast::kOngoing : broadcast::kWaiting;
}

QJsonObject LocalBroadcast::matchJson(const QString& matchID) const {
    // An unknown match gives an empty object, not an error, so callers that care must check the id
    // first.
    const Match* m = match(matchID);
    if (!m)
        return {};
    // Stays an empty object when no contest has the match's contest id.
    QJsonObject contest;
    for (const Contest& c : m_contests)
        if (c.json.value("id").toString() == m->contestID)
            contest = c.json;
    QJsonArray tables;
    for (const QString& id : m->tableIDs)
        tables.append(tableJson(*table(id)));
    QJsonObject json{{"id", m->id},
                     {"startDate", broadcast::msecs(m->startDate)},
                     {"endDate", broadcast::msecs(m->endDate)},
                     {"contest", contest},
                     {"liveStatus", matchStatus(*m)},
                     {"roundName", m->roundName},
                     {"tables", tables},
                     {"teamHome", teamJson(*m, true)},
                     {"teamAway", teamJson(*m, false)}};
    // A coming event's matches move on with it.
    if (const Event* e = eventOf(m->eventID); e && e->when == Event::When::future) {
        // The days come from the event's start date, not from the match's own, so the match keeps
        // its place within the event.
        const qint64 days = shiftDays(*e, Clock::now());
        shifted(json, "startDate", days);
        shifted(json, "endDate", days);
    }
    return json;
}

// The pointer leads into m_events and holds only while that list is unchanged.
const LocalBroadcast::Event* LocalBroadcast::eventOf(const QString& eventID) const {
    for (const Event& e : m_events)
        if (e.json.value("id").toString() == eventID)
            return &e;
    return nullptr;
}

qint64 LocalBroadcast::shiftDays(const Event& e, const QDateTime& now) const {
    // The ongoing event ends, and a coming one starts, an hour from now at the earliest.
    const char* key = e.when == Event::When::ongoing ? "endDate" : "startDate";
    if (e.when == Event::When::past)
        return 0;
    // How far the date falls short of an hour from now, in ms. Rounded up to whole days: an event
    // starting at noon is 0 behind at 11:00 and stays put, while at 11:30 it is half an hour
    // behind and moves on by one full day, keeping its time of day.
    const qint64 behind = broadcast::msecs(now) + 3600 * 1000 - e.json.value(QLatin1String(key)).toInteger();
    return behind <= 0 ? 0 : (behind + broadcast::kDayMs - 1) / broadcast::kDayMs;
}

// Lists finished matches too, unlike ongoingMatches. A known event without matches gives an empty
// array, which differs from the none of an unknown event.
std::optional<QJsonArray> LocalBroadcast::matchesOfEvent(const QString& eventID) const {
    for (const Event& e : m_events) {
        if (e.json.value("id").toString() != eventID)
            continue;
        QJsonArray matches;
        for (const QString& id : e.matchIDs)
            matches.append(matchJson(id));
        return matches;
    }
    return std::nullopt;
}

QJsonArray LocalBroadcast::ongoingMatches(const Event& e) const {
    // A viewer looks for the play that moves first; a finished round is over, not ongoing.
    QList<const Match*> listed;
    for (const QString& id : e.matchIDs)
        if (const Match* m = match(id); m && matchStatus(*m) != broadcast::kFinished)
            listed.append(m);
    // The order only separates ongoing matches from the rest, and the stable sort keeps the
    // event's own order within each group. Finished ones are gone by now, so the rest are waiting.
    std::stable_sort(listed.begin(), listed.end(), [this](const Match* a, const Match* b) {
        return matchStatus(*a) == broadcast::kOngoing && matchStatus(*b) != broadcast::kOngoing;
    });
    QJsonArray matches;
    for (const Match* m : std::as_const(listed))
        matches.append(matchJson(m->id));
    return matches;
}

QJsonObject LocalBroadcast::liveEvents() const {
    // Indexed by Event::When, so its order of ongoing, future, past must match the keys of the
    // answer and the keep array below.
    QJsonArray groups[3];
    const QDateTime now = Clock::now();
    for (const Event& e : m_events) {
        QJsonObject json = e.json;
        const qint64 days = shiftDays(e, now);
        // An ongoing event keeps its start and only its end moves on, so it grows longer. Past
        // events get 0 days from shiftDays, which leaves their dates alone.
        if (e.when != Event::When::ongoing)
            for (const char* key : {"startDate", "slotStartDate", "slotEndDate"})
                shifted(json, key, days);
        shifted(json, "endDate", days);
        QJsonArray contests;
        for (const Contest& c : m_contests)
            if (e.contestIDs.contains(c.json.value("id").toString()))
                contests.append(c.json);
        json.insert("contests", contests);
        // The optional can be dereferenced because the id was just taken from an event of
        // m_events.
        json.insert("matches", e.when == Event::When::ongoing
                                   ? ongoingMatches(e)
                                   : *matchesOfEvent(e.json.value("id").toString()));
        groups[int(e.when)].append(json);
    }
    // Both extra events are made for this answer alone, from a copy of the first event's stored
    // JSON, and are not added to m_events. The second shows the first event's first match under a
    // new id and with its tables emptied.
    if (m_sparseEvents && !m_events.isEmpty()) {
        QJsonObject quiet = m_events.first().json;
        quiet.insert("id", QStringLiteral("E5"));
        quiet.insert("englishName", QStringLiteral("Quiet Open"));
        quiet.insert("localName", QStringLiteral("Quiet Open"));
        quiet.insert("matches", QJsonArray());
        groups[0].append(quiet);
        QJsonObject pending = quiet;
        pending.insert("id", QStringLiteral("E6"));
        pending.insert("englishName", QStringLiteral("Pending Open"));
        pending.insert("localName", QStringLiteral("Pending Open"));
        QJsonObject bare = matchJson(m_events.first().matchIDs.value(0));
        bare.insert("id", QStringLiteral("E6-M1"));
        bare.insert("tables", QJsonArray());
        pending.insert("matches", QJsonArray{bare});
        groups[0].append(pending);
    }
    // A list that is not kept is emptied, yet its key stays in the answer. This runs last, so the
    // two extra events go as well when the ongoing list is dropped.
    const bool keep[3] = {m_book == Book::full, m_book == Book::full || m_book == Book::comingOnly,
                          m_book == Book::full || m_book == Book::pastOnly};
    for (int when = 0; when < 3; ++when)
        if (!keep[when])
            groups[when] = QJsonArray();
    return {{"ongoingEvents", groups[0]}, {"futureEvents", groups[1]}, {"pastEvents", groups[2]}};
}

// Grouped by table, in the match's table order, and not merged by time. Step ids count per table,
// so two events may share an id and differ only in their table.
QJsonArray LocalBroadcast::gameEventsOfMatch(const QString& matchID) const {
    QJsonArray events;
    if (const Match* m = match(matchID))
        for (const QString& id : m->tableIDs)
            for (const Step& step : table(id)->published)
                events.append(gameEvent(id, step));
    return events;
}

// Searches from the newest step back, so the latest score of a deal wins. A step without a deal
// index reads as -1, which matches no deal because deals count from 1.
std::optional<QJsonObject> LocalBroadcast::scoreOf(const Table& t, qint64 dealIndex) const {
    for (auto it = t.published.crbegin(); it != t.published.crend(); ++it)
        if (it->type == broadcast::kScore && it->value.value("dealIndex").toInteger(-1) == dealIndex)
            return it->value;
    return std::nullopt;
}

// Tells a deal under way, dealt but without a score, from one that has not begun; scoreOf finds
// nothing in either case.
bool LocalBroadcast::hasDeal(const Table& t, qint64 dealIndex) const {
    return std::any_of(t.published.cbegin(), t.published.cend(), [dealIndex](const Step& step) {
        return step.type == QLatin1String("DEAL") && step.value.value("dealIndex").toInteger(-1) == dealIndex;
    });
}

QJsonArray LocalBroadcast::dealsResult(const QString& tableID) const {
    QJsonArray out;
    const Table* shown = table(tableID);
    if (!shown)
        return out;
    const Match& own = *match(shown->matchID);
    QList<const Match*> matches;
    // Only the matches that played the same boards: the contest's, dealt from the same seed.
    for (const Match& m : m_matches)
        if (m.eventID == own.eventID && m.contestID == own.contestID && m.seed == own.seed)
            matches << &m;
    // The shown table decides which deals appear: one scored only at another table is left out
    // whole until it is scored here too.
    for (qint64 d = 1; d <= own.nbDeals; ++d) {
        if (!scoreOf(*shown, d))
            continue;
        QJsonArray perMatch;
        for (const Match* m : matches) {
            QJsonArray perTable;
            for (const QString& id : m->tableIDs) {
                const Table& t = *table(id);
                const std::optional<QJsonObject> score = scoreOf(t, d);
                if (!score) {
                    // Still being played there: the table without a contract.
                    if (hasDeal(t, d))
                        perTable.append(QJsonObject{
                            {"tableIndex", t.index}, {"tableID", t.id}, {"teamHomeNS", t.homeNS}});
                    continue;
                }
                // Tricks and score are written for each scored deal, whereas the four keys below
                // are copied only if the score step has them, so a missing one stays missing
                // instead of turning null.
                QJsonObject row{{"tableIndex", t.index},
                                {"tableID", t.id},
                                {"nbTricks", score->value("nbTricks")},
                                {"scoreNS", score->value("score")},
                                {"teamHomeNS", t.homeNS}};
                for (const char* key : {"contractType", "declarer", "contract", "leadCard"})
                    if (score->contains(QLatin1String(key)))
                        row.insert(QLatin1String(key), score->value(QLatin1String(key)));
                perTable.append(row);
            }
            // A match where no table has reached this deal gets no entry.
            if (perTable.isEmpty())
                continue;
            // Until both tables have scored the deal there is no entry in dealImps, so it shows 0
            // to 0.
            const std::pair<double, double> result = m->dealImps.value(d, {0, 0});
            perMatch.append(QJsonObject{{"matchID", m->id},
                                        {"teamHome", teamJson(*m, true)},
                                        {"teamAway", teamJson(*m, false)},
                                        {"resultHome", result.first},
                                        {"resultAway", result.second},
                                        {"tablesDealResult", perTable}});
        }
        out.append(QJsonObject{{"dealIndex", d}, {"matchesDealResult", perMatch}});
    }
    return out;
}

QJsonObject LocalBroadcast::tableDeals(const QString& tableID) const {
    const Table* t = table(tableID);
    if (!t)
        return {};
    const Match& m = *match(t->matchID);
    QJsonArray deals;
    for (qint64 d = 1; d <= m.nbDeals; ++d) {
        const std::optional<QJsonObject> score = scoreOf(*t, d);
        if (!score) {
            // The deal under way at the table, without a contract yet.
            if (hasDeal(*t, d))
                deals.append(QJsonObject{{"dealIndex", d}});
            continue;
        }
        // The pair is stored as home and away and is turned to the seats below. With (0, 10) at a
        // table where home sits East-West, resultNS is 10 and resultEW is 0.
        const std::pair<double, double> result = m.dealImps.value(d, {0, 0});
        const qint64 ns = score->value("score").toInteger();
        QJsonObject row{{"dealIndex", d},
                        {"nbTricks", score->value("nbTricks")},
                        {"scoreNS", ns},
                        {"scoreEW", -ns},
                        {"resultNS", t->homeNS ? result.first : result.second},
                        {"resultEW", t->homeNS ? result.second : result.first}};
        for (const char* key : {"contractType", "declarer", "contract", "leadCard"})
            if (score->contains(QLatin1String(key)))
                row.insert(QLatin1String(key), score->value(QLatin1String(key)));
        deals.append(row);
    }
    return {{"teamNS", teamJson(m, t->homeNS)}, {"teamEW", teamJson(m, !t->homeNS)}, {"deals", deals}};
}

std::optional<QJsonArray> LocalBroadcast::ranking(const QString& contestID) const {
    const auto contest = std::find_if(m_contests.begin(), m_contests.end(), [&](const Contest& c) {
        return c.json.value("id").toString() == contestID;
    });
    // An unknown contest and one without a ranking give the same none, so a caller cannot tell
    // them apart here.
    if (contest == m_contests.end() || !contest->ranking)
        return std::nullopt;
    struct Row {
        QString name;
        QString country;
        double vp = 0;
    };
    QList<Row> rows;
    // Adds to the team's row, or opens one at its first match. Teams are told apart by name alone,
    // so a name must be spelled the same in each match of the contest.
    const auto credit = [&rows](const QJsonObject& team, double vp) {
        const QString name = team.value("name").toString();
        for (Row& r : rows)
            if (r.name == name) {
                r.vp += vp;
                return;
            }
        rows << Row{name, team.value("countryCode").toString(), vp};
    };
    for (const Match& m : m_matches) {
        if (m.contestID != contestID)
            continue;
        // The two sides share 20 points: a margin of 6 gives home 12 and away 8. Matches still
        // waiting count too, with a margin of 0 and so 10 each.
        const double home = victoryPoints(m.impHome - m.impAway);
        credit(m.home, home);
        credit(m.away, 20.0 - home);
    }
    // Teams level on points keep the order in which they were first credited, and still get
    // different ranks, as the rank is the position in the list.
    std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return a.vp > b.vp; });
    QJsonArray out;
    for (qsizetype i = 0; i < rows.size(); ++i)
        out.append(QJsonObject{{"rank", i + 1},
                               {"teamName", rows.at(i).name},
                               {"typeScore", "VP"},
                               {"totalScore", rows.at(i).vp},
                               {"teamCountryCode", rows.at(i).country}});
    return out;
}

} // namespace qv::local
