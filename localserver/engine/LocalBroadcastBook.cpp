/*
 * Builds the events the broadcast starts with and the queue of steps behind each table. For a
 * match, addMatch stores it with its tables, script fills their pending queues, and releaseHistory
 * then publishes the part that counts as already played. Dates are laid out around m_start and
 * history is spaced by m_stepSeconds, so both must be set before buildBook runs. The references
 * from addMatch and table() point into growing lists, which dictates the order: each match is
 * finished with before the next one is added.
 */
#include "engine/LocalBroadcast.h"

#include "engine/LocalBroadcastDeal.h"
#include "engine/LocalBroadcastShared.h"

#include <algorithm>

namespace qv::local {

namespace {

// The ranking flag here is only what the answer shows. The second value of each Contest below is
// what ranking() tests, so the two have to agree.
QJsonObject contest(const char* id, const char* name, const char* type, const char* category, bool ranking) {
    return {{"id", QLatin1String(id)},
            {"name", QString::fromUtf8(name)},
            {"type", QLatin1String(type)},
            {"category", QString::fromUtf8(category)},
            {"rankingAvailable", ranking}};
}

} // namespace

// ---- The book: the events, their matches and the steps their tables will let out ----

void LocalBroadcast::buildBook() {
    const QDateTime& start = m_start;
    const qint64 day = 24 * 3600;

    m_contests = {{contest("C1", "Open Teams", "TEAMS", "Open", true), true},
                  {contest("C2", "Mixed Pairs", "PAIRS", "Mixed", false), false},
                  {contest("C3", "Spring Teams", "TEAMS", "Open", false), false},
                  {contest("C4", "Autumn Pairs", "PAIRS", "Seniors", false), false},
                  {contest("C5", "Winter Teams", "TEAMS", "Open", true), true}};

    // Slot dates, contests and matches are left for the caller to add. An event without slot dates
    // simply lacks those keys.
    const auto event = [](Event::When when, const char* id, const char* english, const char* lang,
                          const char* local, const QDateTime& from, const QDateTime& to) {
        Event e;
        e.when = when;
        e.json = {{"id", QLatin1String(id)},
                  {"englishName", QString::fromUtf8(english)},
                  {"localLanguage", QLatin1String(lang)},
                  {"localName", QString::fromUtf8(local)},
                  {"startDate", broadcast::msecs(from)},
                  {"endDate", broadcast::msecs(to)}};
        return e;
    };

    const auto makeMatch = [](const char* id, const char* contestID, const char* round,
                              const QJsonObject& home, const QJsonObject& away, const QDateTime& from,
                              const QDateTime& to) {
        Match m;
        m.id = QLatin1String(id);
        // The event is read from the match id, "E1-M1" giving "E1", so a match id has to begin
        // with its event's id and a dash. matchJson relies on this to find the event.
        m.eventID = m.id.section(QLatin1Char('-'), 0, 0);
        m.contestID = QLatin1String(contestID);
        m.roundName = QLatin1String(round);
        m.home = home;
        m.away = away;
        m.startDate = from;
        m.endDate = to;
        return m;
    };

    // Now on: two tables of a team match with two deals played, and a pairs table that starts
    // two minutes in.
    Event open = event(Event::When::ongoing, "E1", "Local Open", "fr", "Open local", start.addSecs(-day),
                       start.addSecs(2 * day));
    open.contestIDs = {"C1", "C2"};
    // Its dates are known once the history is.
    Match teams = makeMatch("E1-M1", "C1", "Round 3", broadcast::team("Harbour", "FR"),
                            broadcast::team("Lighthouse", "NL"), {}, {});
    teams.nbDeals = 4;
    teams.seed = broadcast::kOpenSeed;
    teams.featured = true;
    // A copy goes into m_matches, so from here on changes must go through m1; the local value has
    // neither the tables nor the later dates and serves only for its id.
    Match& m1 = addMatch(teams, {{"OPEN", "local-open-room", 42}, {"CLOSED", QString(), 7}});
    QList<qsizetype> counts;
    // The queue size is taken between the two script calls and so marks the border between history
    // and live play: the opening steps and deals 1 and 2 go out at once, deals 3 and 4 stay
    // pending. With a lead of 1 and nothing released yet, the first live step is due one step
    // after m_start.
    for (const QString& id : m1.tableIDs) {
        Table& t = *table(id);
        script(t, m1, 1, 2, false);
        counts << qsizetype(t.pending.size());
        script(t, m1, 3, 4, true);
        t.anchor = start;
        t.lead = 1;
    }
    // The longer table sets the length. With 50 and 46 steps of 3 seconds the match starts 150
    // seconds before m_start, and its last past step falls one step before m_start. The start date
    // has to be set first, as releaseHistory counts from it.
    const qint64 history = *std::max_element(counts.begin(), counts.end());
    m1.startDate = start.addMSecs(-qint64(history * m_stepSeconds * 1000));
    m1.endDate = start.addSecs(3600);
    releaseHistory(m1, counts, m1.startDate);

    Match pairs = makeMatch("E1-M2", "C2", "Session 1", broadcast::team("Rivers", "BE"),
                            broadcast::team("Hills", "CH"), start.addSecs(120), start.addSecs(3600));
    pairs.nbDeals = 2;
    pairs.seed = broadcast::kOpenSeed + 1;
    // Adding this match ends the use of m1, since the list may move its elements as it grows.
    Match& m2 = addMatch(pairs, {{"NONE", QString(), 3}});
    Table& waiting = *table(m2.tableIDs.first());
    script(waiting, m2, 1, 2, true);
    // The lead stays 0, so the first step is due exactly at the anchor, the same moment as the
    // match's start date.
    waiting.anchor = start.addSecs(120);
    open.matchIDs = {teams.id, pairs.id};
    m_events << open;
    // The team match is the newest round to begin with.
    m_roundMatchID = teams.id;

    // To come: one with a broadcast slot, one without; nothing is out at their tables.
    Event spring = event(Event::When::future, "E2", "Spring Cup", "en", "Spring Cup", start.addSecs(day),
                         start.addSecs(3 * day));
    // Optional dates, which liveEvents moves on together with the start date when they are
    // present.
    spring.json.insert("slotStartDate", broadcast::msecs(start.addSecs(day)));
    spring.json.insert("slotEndDate", broadcast::msecs(start.addSecs(day + 3 * 3600)));
    spring.contestIDs = {"C3"};
    const Match cup =
        makeMatch("E2-M1", "C3", "Final", broadcast::team("North Stars", "SE"),
                  broadcast::team("Club Local", "00"), start.addSecs(day), start.addSecs(day + 3 * 3600));
    // No script call follows, so the tables have nothing pending, stay in the waiting state they
    // were made with, and the match keeps 0 deals.
    spring.matchIDs = {addMatch(cup, {{"OPEN", QString(), 0}, {"CLOSED", QString(), 0}}).id};
    m_events << spring;

    Event autumn = event(Event::When::future, "E3", "Autumn Pairs", "de", "Herbstpaare",
                         start.addSecs(10 * day), start.addSecs(11 * day));
    autumn.contestIDs = {"C4"};
    const Match later =
        makeMatch("E3-M1", "C4", "Session 1", broadcast::team("Valley", "DE"), broadcast::team("Coast", "IT"),
                  start.addSecs(10 * day), start.addSecs(10 * day + 3 * 3600));
    autumn.matchIDs = {addMatch(later, {{"NONE", QString(), 0}}).id};
    m_events << autumn;

    // Over: a finished team match, every step out.
    Event winter = event(Event::When::past, "E4", "Winter Teams", "en", "Winter Teams",
                         start.addSecs(-10 * day), start.addSecs(-8 * day));
    winter.contestIDs = {"C5"};
    Match final =
        makeMatch("E4-M1", "C5", "Final", broadcast::team("Glacier", "NO"), broadcast::team("Fjord", "DK"),
                  start.addSecs(-9 * day), start.addSecs(-9 * day + 3600));
    final.nbDeals = 2;
    final.seed = broadcast::kPastSeed;
    Match& m4 = addMatch(final, {{"OPEN", "local-winter-final", 0}, {"CLOSED", QString(), 0}});
    // The counts still hold the sizes from the first match and are matched to tables by position,
    // so they must be emptied first.
    counts.clear();
    for (const QString& id : m4.tableIDs) {
        Table& t = *table(id);
        script(t, m4, 1, 2, true);
        // Taken after the whole script, closing status included, so releaseHistory leaves nothing
        // pending at these tables.
        counts << qsizetype(t.pending.size());
    }
    releaseHistory(m4, counts, m4.startDate);
    winter.matchIDs = {m4.id};
    m_events << winter;
}

// Takes the match by value because the table ids are added to it before it is stored. Table
// numbers begin at 1 and form the id, as in "E1-M1-T2". Both m_tables and m_matches grow here, so
// earlier references into either may no longer hold.
LocalBroadcast::Match& LocalBroadcast::addMatch(Match match, const QList<TablePlan>& tables) {
    qint64 index = 0;
    for (const TablePlan& plan : tables) {
        Table t;
        t.index = ++index;
        t.id = match.id + QStringLiteral("-T") + QString::number(t.index);
        t.matchID = match.id;
        t.room = plan.room;
        t.videoID = plan.videoID;
        t.spectators = plan.spectators;
        t.status = broadcast::kWaiting;
        // The home team sits North-South in the open room and East-West in the closed one.
        t.homeNS = plan.room != QLatin1String("CLOSED");
        match.tableIDs << t.id;
        m_tables << t;
    }
    m_matches << match;
    return m_matches.last();
}

// Only queues steps; nothing goes out here. A table may be scripted in parts, in deal order: the
// part with deal 1 brings the opening steps, and the one with finishes set brings the closing
// status. Calling it for deals 1 to 2 and then 3 to 4 gives one unbroken queue.
void LocalBroadcast::script(Table& t, const Match& m, qint64 firstDeal, qint64 lastDeal, bool finishes) {
    const auto add = [&t](const QString& type, const QJsonObject& value) {
        t.pending.push_back({type, value});
    };
    if (firstDeal == 1) {
        add(broadcast::kStatus, {{"liveStatus", broadcast::kOngoing}});
        add(broadcast::kTable, {}); // the table as it is when the step goes out
    }
    for (qint64 d = firstDeal; d <= lastDeal; ++d) {
        LocalBroadcastDeal::Setup setup;
        setup.dealIndex = d;
        setup.nbDeals = m.nbDeals;
        setup.seed = m.seed;
        setup.closedRoom = t.room == QLatin1String("CLOSED");
        // Something for the spectators to read on the first live deal.
        setup.featured = m.featured && d == 3;
        // The teams carry the total score as it stands at scripting time, while the two sides are
        // the teams as stored in the match.
        setup.teamNS = teamJson(m, t.homeNS);
        setup.teamEW = teamJson(m, !t.homeNS);
        setup.sideNS = t.homeNS ? m.home : m.away;
        setup.sideEW = t.homeNS ? m.away : m.home;
        for (const LocalBroadcastDeal::Step& step : LocalBroadcastDeal::play(setup))
            add(step.type, step.value);
    }
    if (finishes)
        add(broadcast::kStatus, {{"liveStatus", broadcast::kFinished}});
}

// Each table needs at least as many pending steps as its count, since front() on an empty queue is
// undefined. With counts of 3 and 2, both tables let out steps 0 and 1 at equal times, and step 2
// goes out at the first table alone.
void LocalBroadcast::releaseHistory(const Match& m, const QList<qsizetype>& counts, const QDateTime& first) {
    const qsizetype longest = counts.isEmpty() ? 0 : *std::max_element(counts.begin(), counts.end());
    for (qsizetype k = 0; k < longest; ++k) {
        // Worked out from k each time instead of adding up, so cutting a fractional step length to
        // whole milliseconds does not build up an error.
        const qint64 timestamp = broadcast::msecs(first) + qint64(double(k) * m_stepSeconds * 1000);
        for (qsizetype i = 0; i < m.tableIDs.size() && i < counts.size(); ++i) {
            if (k >= counts.at(i))
                continue;
            Table& t = *table(m.tableIDs.at(i));
            // Copied before the pop, which destroys the element that front() refers to.
            const Pending next = t.pending.front();
            t.pending.pop_front();
            publish(t, next.type, next.value, timestamp);
        }
    }
}

} // namespace qv::local
