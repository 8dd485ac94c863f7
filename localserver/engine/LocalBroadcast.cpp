/*
 * Plays scripted table steps against the clock. A timer drives publishDue, which releases pending
 * steps in order of due time and, once the current round has run dry, builds the next one and
 * drops the oldest. Released steps go through publish, which numbers, stores and emits them; a
 * score may then lead scoreDeal to publish running IMPs at both tables of the match. The hooks add
 * steps outside the schedule through the same publish, except correctStep, which rewrites a stored
 * step in place. Tables and matches refer to each other by id.
 */
#include "engine/LocalBroadcast.h"

#include "engine/LocalBroadcastDeal.h"
#include "engine/LocalBroadcastShared.h"
#include "engine/LocalScoring.h"
#include "platform/Clock.h"

#include <QJsonDocument>

#include <algorithm>
#include <cmath>

namespace qv::local {

LocalBroadcast::LocalBroadcast(QObject* parent)
    : QObject(parent)
    , m_start(Clock::now()) {
    buildBook();
    m_timer.setInterval(250);
    connect(&m_timer, &QTimer::timeout, this, &LocalBroadcast::publishDue);
    m_timer.start();
}

// Zero or less is ignored. Due times are worked out from this value on demand, so a change also
// moves the steps already pending.
void LocalBroadcast::setStepSeconds(double seconds) {
    if (seconds > 0)
        m_stepSeconds = seconds;
}

// ---- Publishing ----

QDateTime LocalBroadcast::dueOf(const Table& t) const {
    // The next pending step is due at the anchor plus whole steps: with 3 released, a lead of 2
    // and 2 seconds a step, 10,000 ms after the anchor.
    return t.anchor.addMSecs(qint64(double(t.released + t.lead) * m_stepSeconds * 1000));
}

// Returns how many pending steps were released; the IMP steps that scores give rise to are not
// counted.
int LocalBroadcast::publishDue() {
    const QDateTime now = Clock::now();
    int count = releaseDue(now);
    // A late round's first steps are due at once; one round at a time.
    for (int round = 0; round < 2 && startNextRound(now); ++round)
        count += releaseDue(now);
    return count;
}

bool LocalBroadcast::startNextRound(const QDateTime& now) {
    const Match* current = match(m_roundMatchID);
    if (!current)
        return false;
    qint64 last = 0;
    for (const QString& id : current->tableIDs) {
        const Table& t = *table(id);
        // One table with steps left, or not yet anchored, holds the next round back.
        if (!t.pending.empty() || !t.anchor.isValid())
            return false;
        if (!t.published.isEmpty())
            last = std::max(last, t.published.last().timestamp);
    }
    const qint64 step = qint64(m_stepSeconds * 1000);
    // Normally one step after the last one published: last at 100 s with 2-second steps gives 102
    // s. After a long gap the second term wins, so that at most kCatchUpSteps steps' worth of time
    // is replayed.
    const QDateTime start = QDateTime::fromMSecsSinceEpoch(
        std::max(last + step, broadcast::msecs(now) - kCatchUpSteps * step), Qt::UTC);
    static const char* const kTeams[][2] = {{"Harbour", "FR"}, {"Lighthouse", "NL"}, {"Meadow", "GB"},
                                            {"Orchard", "IT"}, {"Summit", "CH"},     {"Delta", "BE"}};
    const qint64 round = ++m_round;
    // Round r takes entries 2r and 2r + 1 modulo 6, so the pairings repeat every three rounds:
    // rounds 1 and 4 both give Meadow against Orchard.
    const auto side = [&](qint64 k) { return broadcast::team(kTeams[k % 6][0], kTeams[k % 6][1]); };
    Match next;
    next.id = QStringLiteral("E1-M%1").arg(m_nextMatch++);
    next.eventID = QStringLiteral("E1");
    next.contestID = QStringLiteral("C1");
    next.roundName = QStringLiteral("Round %1").arg(round);
    next.home = side(2 * round);
    next.away = side(2 * round + 1);
    next.startDate = start;
    next.nbDeals = kRoundDeals;
    next.seed = broadcast::kOpenSeed + 100 + quint64(round);
    Match& m = addMatch(next, {{"OPEN", "local-open-room", 42}, {"CLOSED", QString(), 7}});
    qsizetype longest = 0;
    for (const QString& id : m.tableIDs) {
        Table& t = *table(id);
        script(t, m, 1, kRoundDeals, true);
        // releaseDue passes over a table without a valid anchor, so this is what sets its script
        // running.
        t.anchor = start;
        longest = std::max(longest, qsizetype(t.pending.size()));
    }
    m.endDate = start.addMSecs(longest * step);
    m_roundMatchID = m.id;
    for (Event& e : m_events)
        if (e.json.value("id").toString() == m.eventID)
            e.matchIDs << m.id;
    // Comes last because it removes entries from m_matches, after which the reference m may no
    // longer hold.
    dropOldRounds();
    return true;
}

void LocalBroadcast::dropOldRounds() {
    // Ids are gathered first, in list order, so the lists can be changed below and the match added
    // earliest goes first.
    QStringList rounds;
    for (const Match& m : std::as_const(m_matches))
        if (m.eventID == QLatin1String("E1") && m.contestID == QLatin1String("C1"))
            rounds << m.id;
    QStringList removed;
    while (rounds.size() > kKeptRounds) {
        const QString id = rounds.takeFirst();
        const Match* m = match(id);
        // The table ids are copied before the removals, which leave m dangling.
        removed << m->tableIDs;
        m_tables.removeIf([&](const Table& t) { return t.matchID == id; });
        m_matches.removeIf([&](const Match& old) { return old.id == id; });
        for (Event& e : m_events)
            e.matchIDs.removeAll(id);
    }
    // Emitted once for all dropped rounds, when the lists and events no longer hold them.
    if (!removed.isEmpty())
        Q_EMIT tablesRemoved(removed);
}

int LocalBroadcast::releaseDue(const QDateTime& now) {
    int count = 0;
    // The earliest due step first across the tables, so that a step one table causes at another
    // (IMPs) keeps that table's timestamps in order even when the clock jumped far ahead.
    for (;;) {
        Table* next = nullptr;
        for (Table& t : m_tables)
            if (!t.pending.empty() && t.anchor.isValid() && dueOf(t) <= now &&
                (!next || dueOf(t) < dueOf(*next)))
                next = &t;
        if (!next)
            return count;
        const Pending step = next->pending.front();
        next->pending.pop_front();
        // Taken before released goes up, since dueOf depends on it; afterwards it would give the
        // following step's time. Steps released late thus carry their scheduled time, not the
        // current one.
        const qint64 timestamp = broadcast::msecs(dueOf(*next));
        ++next->released;
        publish(*next, step.type, step.value, timestamp);
        ++count;
    }
}

void LocalBroadcast::publish(Table& t, const QString& type, QJsonObject value, qint64 timestamp) {
    if (type == broadcast::kStatus)
        t.status = value.value("liveStatus").toString();
    // An empty table step is filled in on release, so it shows the table as it is now and not as
    // it was when queued.
    if (type == broadcast::kTable && value.isEmpty())
        value = tableJson(t);
    // Ids run from 1 without gaps in each table; correctStep relies on this to find a step at id -
    // 1.
    Step step{t.published.size() + 1, type, value, timestamp};
    t.published << step;
    const QString matchID = t.matchID;
    Q_EMIT stepPublished(matchID, gameEvent(t.id, step));
    if (type == broadcast::kScore)
        if (Match* m = match(matchID))
            scoreDeal(*m, value.value("dealIndex").toInteger(), timestamp);
}

// Once a deal is scored at both tables of a team match, both tables get the running IMPs.
void LocalBroadcast::scoreDeal(Match& m, qint64 dealIndex, qint64 timestamp) {
    // A deal is scored once only, so a score published again for it leaves the totals alone.
    if (m.tableIDs.size() != 2 || m.dealImps.contains(dealIndex))
        return;
    Table& a = *table(m.tableIDs.at(0));
    Table& b = *table(m.tableIDs.at(1));
    const std::optional<QJsonObject> sa = scoreOf(a, dealIndex);
    const std::optional<QJsonObject> sb = scoreOf(b, dealIndex);
    if (!sa || !sb)
        return;
    // The home team's points at each table.
    const qint64 homeA = sa->value("score").toInteger() * (a.homeNS ? 1 : -1);
    // Scores are signed for North-South, and the home team's sign turns where it sits East-West.
    // Home +620 as North-South at one table and 170 against it at the other make 620 - 170 = 450
    // to convert.
    const qint64 homeB = sb->value("score").toInteger() * (b.homeNS ? 1 : -1);
    const double home = double(LocalScoring::imps(homeA + homeB));
    // Only one side gains on a deal: -6 becomes 0 for home and 6 for away.
    const std::pair<double, double> deal{std::max(home, 0.0), std::max(-home, 0.0)};
    m.dealImps.insert(dealIndex, deal);
    m.impHome += deal.first;
    m.impAway += deal.second;
    for (Table* t : {&a, &b}) {
        // The same totals are turned to each table's own seating.
        const double ns = t->homeNS ? m.impHome : m.impAway;
        const double ew = t->homeNS ? m.impAway : m.impHome;
        publish(*t, QStringLiteral("IMP"),
                LocalBroadcastDeal::withDeal(dealIndex, {{"impTeamNS", ns}, {"impTeamEW", ew}}), timestamp);
    }
}

// The value travels as a string of compact JSON, not as a nested object.
QJsonObject LocalBroadcast::gameEvent(const QString& tableID, const Step& step) {
    return {{"id", step.id},
            {"tableID", tableID},
            {"type", step.type},
            {"timestamp", step.timestamp},
            {"value", QString::fromUtf8(QJsonDocument(step.value).toJson(QJsonDocument::Compact))}};
}

// ---- Hooks ----

bool LocalBroadcast::correctStep(const QString& tableID, qint64 id, const QJsonObject& value) {
    Table* t = table(tableID);
    if (!t || id < 1 || id > t->published.size())
        return false;
    Step& step = t->published[id - 1];
    step.value = value;
    // The stamp always rises, even if the clock is behind: a step at 1000 corrected at 900 gets
    // 1001. Going round publish, a correction keeps the id and recomputes neither status nor IMPs.
    step.timestamp = std::max(broadcast::msecs(Clock::now()), step.timestamp + 1);
    Q_EMIT stepPublished(t->matchID, gameEvent(t->id, step));
    return true;
}

bool LocalBroadcast::setStatus(const QString& tableID, const QString& liveStatus) {
    Table* t = table(tableID);
    if (!t ||
        !QStringList{broadcast::kWaiting, broadcast::kOngoing, broadcast::kFinished}.contains(liveStatus))
        return false;
    // Leaves released untouched, so the scripted steps keep their times.
    publish(*t, broadcast::kStatus, {{"liveStatus", liveStatus}}, broadcast::msecs(Clock::now()));
    return true;
}

bool LocalBroadcast::setVideoID(const QString& tableID, const QString& videoID) {
    Table* t = table(tableID);
    if (!t)
        return false;
    // Set before publishing, as the empty value has publish describe the table afresh.
    t->videoID = videoID;
    publish(*t, broadcast::kTable, {}, broadcast::msecs(Clock::now()));
    return true;
}

// ---- Reading ----

LocalBroadcast::Table* LocalBroadcast::table(const QString& id) {
    // The pointer leads into m_tables and must not be kept across adding or dropping a round.
    for (Table& t : m_tables)
        if (t.id == id)
            return &t;
    return nullptr;
}

const LocalBroadcast::Table* LocalBroadcast::table(const QString& id) const {
    return const_cast<LocalBroadcast*>(this)->table(id);
}

LocalBroadcast::Match* LocalBroadcast::match(const QString& id) {
    for (Match& m : m_matches)
        if (m.id == id)
            return &m;
    return nullptr;
}

const LocalBroadcast::Match* LocalBroadcast::match(const QString& id) const {
    return const_cast<LocalBroadcast*>(this)->match(id);
}

bool LocalBroadcast::hasTable(const QString& tableID) const {
    return table(tableID) != nullptr;
}

QString LocalBroadcast::matchOfTable(const QString& tableID) const {
    const Table* t = table(tableID);
    return t ? t->matchID : QString();
}

bool LocalBroadcast::hasContest(const QString& contestID) const {
    return std::any_of(m_contests.begin(), m_contests.end(),
                       [&](const Contest& c) { return c.json.value("id").toString() == contestID; });
}

QStringList LocalBroadcast::supportedLangs() const {
    return {QStringLiteral("en"), QStringLiteral("fr"), QStringLiteral("de")};
}

QString LocalBroadcast::commentaryRoomID(const QString& tableID, const QString& lang) {
    return tableID + QLatin1Char('-') + lang;
}

std::optional<QString> LocalBroadcast::openCommentaryRoom(const QString& tableID, const QString& lang) {
    Table* t = table(tableID);
    if (!t || !supportedLangs().contains(lang))
        return std::nullopt;
    const QString id = commentaryRoomID(tableID, lang);
    // Opening a room again returns the same id without a second CHATROOM step.
    if (!t->commentaryLangs.contains(lang)) {
        t->commentaryLangs << lang;
        publish(*t, QStringLiteral("CHATROOM"), QJsonObject{{"chatroomID", id}, {"lang", lang}},
                broadcast::msecs(Clock::now()));
    }
    return id;
}

QStringList LocalBroadcast::commentaryLanguages(const QString& tableID) const {
    const Table* t = table(tableID);
    return t ? t->commentaryLangs : QStringList();
}

std::optional<QString> LocalBroadcast::tableOfRoom(const QString& roomID) const {
    // Ids are rebuilt and compared rather than split at the hyphen, which a table id may itself
    // contain. Only rooms already opened are found.
    for (const Table& t : m_tables)
        for (const QString& lang : t.commentaryLangs)
            if (commentaryRoomID(t.id, lang) == roomID)
                return t.id;
    return std::nullopt;
}

QList<LocalBroadcast::Step> LocalBroadcast::published(const QString& tableID) const {
    const Table* t = table(tableID);
    // An unknown table gives an empty list, just like one with nothing published yet.
    return t ? t->published : QList<Step>();
}

} // namespace qv::local
