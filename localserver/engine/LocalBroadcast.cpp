#include "engine/LocalBroadcast.h"

#include "engine/LocalBroadcastDeal.h"
#include "platform/Clock.h"

#include <QJsonDocument>

#include <algorithm>
#include <cmath>

namespace qv::local {

namespace {

const QString kStatus = QStringLiteral("STATUS");
const QString kTable = QStringLiteral("TABLE");
const QString kScore = QStringLiteral("SCORE");
const QString kOngoing = QStringLiteral("ONGOING");
const QString kWaiting = QStringLiteral("WAITING");
const QString kFinished = QStringLiteral("FINISHED");

// The live match's first live deal has an alerted opening.
constexpr quint64 kOpenSeed = 2072;
constexpr quint64 kPastSeed = 7;

qint64 msecs(const QDateTime& t) {
    return t.toMSecsSinceEpoch();
}

constexpr qint64 kDayMs = 24 * 3600 * 1000;

// Shifts a date of the book by whole days.
void shifted(QJsonObject& json, const char* key, qint64 days) {
    if (days > 0 && json.value(QLatin1String(key)).isDouble())
        json.insert(QLatin1String(key), json.value(QLatin1String(key)).toInteger() + days * kDayMs);
}

// The IMPs a difference of points is worth, signed.
double imps(qint64 difference) {
    static const qint64 kSteps[] = {20,  50,  90,   130,  170,  220,  270,  320,  370,  430,  500,  600,
                                    750, 900, 1100, 1300, 1500, 1750, 2000, 2250, 2500, 3000, 3500, 4000};
    const qint64 size = std::abs(difference);
    double value = 0;
    for (qint64 step : kSteps)
        if (size >= step)
            ++value;
    return difference < 0 ? -value : value;
}

// Victory points of a match from its IMP margin, 10 each for a draw, 0 to 20.
double victoryPoints(double margin) {
    return std::round(std::clamp(10.0 + margin / 3.0, 0.0, 20.0) * 100.0) / 100.0;
}

QJsonObject team(const char* name, const char* country) {
    return {{"name", QString::fromUtf8(name)}, {"countryCode", QLatin1String(country)}};
}

QJsonObject contest(const char* id, const char* name, const char* type, const char* category, bool ranking) {
    return {{"id", QLatin1String(id)},
            {"name", QString::fromUtf8(name)},
            {"type", QLatin1String(type)},
            {"category", QString::fromUtf8(category)},
            {"rankingAvailable", ranking}};
}

} // namespace

LocalBroadcast::LocalBroadcast(QObject* parent)
    : QObject(parent)
    , m_start(Clock::now()) {
    buildBook();
    m_timer.setInterval(250);
    connect(&m_timer, &QTimer::timeout, this, &LocalBroadcast::publishDue);
    m_timer.start();
}

void LocalBroadcast::setStepSeconds(double seconds) {
    if (seconds > 0)
        m_stepSeconds = seconds;
}

// ---- The book ----

void LocalBroadcast::buildBook() {
    const QDateTime& start = m_start;
    const qint64 day = 24 * 3600;

    m_contests = {{contest("C1", "Open Teams", "TEAMS", "Open", true), true},
                  {contest("C2", "Mixed Pairs", "PAIRS", "Mixed", false), false},
                  {contest("C3", "Spring Teams", "TEAMS", "Open", false), false},
                  {contest("C4", "Autumn Pairs", "PAIRS", "Seniors", false), false},
                  {contest("C5", "Winter Teams", "TEAMS", "Open", true), true}};

    const auto event = [](Event::When when, const char* id, const char* english, const char* lang,
                          const char* local, const QDateTime& from, const QDateTime& to) {
        Event e;
        e.when = when;
        e.json = {{"id", QLatin1String(id)},
                  {"englishName", QString::fromUtf8(english)},
                  {"localLanguage", QLatin1String(lang)},
                  {"localName", QString::fromUtf8(local)},
                  {"startDate", msecs(from)},
                  {"endDate", msecs(to)}};
        return e;
    };

    const auto makeMatch = [](const char* id, const char* contestID, const char* round,
                              const QJsonObject& home, const QJsonObject& away, const QDateTime& from,
                              const QDateTime& to) {
        Match m;
        m.id = QLatin1String(id);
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
    Match teams =
        makeMatch("E1-M1", "C1", "Round 3", team("Harbour", "FR"), team("Lighthouse", "NL"), {}, {});
    teams.nbDeals = 4;
    teams.seed = kOpenSeed;
    teams.featured = true;
    Match& m1 = addMatch(teams, {{"OPEN", "local-open-room", 42}, {"CLOSED", QString(), 7}});
    QList<qsizetype> counts;
    for (const QString& id : m1.tableIDs) {
        Table& t = *table(id);
        script(t, m1, 1, 2, false);
        counts << qsizetype(t.pending.size());
        script(t, m1, 3, 4, true);
        t.anchor = start;
        t.lead = 1;
    }
    const qint64 history = *std::max_element(counts.begin(), counts.end());
    m1.startDate = start.addMSecs(-qint64(history * m_stepSeconds * 1000));
    m1.endDate = start.addSecs(3600);
    releaseHistory(m1, counts, m1.startDate);

    Match pairs = makeMatch("E1-M2", "C2", "Session 1", team("Rivers", "BE"), team("Hills", "CH"),
                            start.addSecs(120), start.addSecs(3600));
    pairs.nbDeals = 2;
    pairs.seed = kOpenSeed + 1;
    Match& m2 = addMatch(pairs, {{"NONE", QString(), 3}});
    Table& waiting = *table(m2.tableIDs.first());
    script(waiting, m2, 1, 2, true);
    waiting.anchor = start.addSecs(120);
    open.matchIDs = {teams.id, pairs.id};
    m_events << open;
    m_roundMatchID = teams.id;

    // To come: one with a broadcast slot, one without; nothing is out at their tables.
    Event spring = event(Event::When::future, "E2", "Spring Cup", "en", "Spring Cup", start.addSecs(day),
                         start.addSecs(3 * day));
    spring.json.insert("slotStartDate", msecs(start.addSecs(day)));
    spring.json.insert("slotEndDate", msecs(start.addSecs(day + 3 * 3600)));
    spring.contestIDs = {"C3"};
    const Match cup = makeMatch("E2-M1", "C3", "Final", team("North Stars", "SE"), team("Club Local", "00"),
                                start.addSecs(day), start.addSecs(day + 3 * 3600));
    spring.matchIDs = {addMatch(cup, {{"OPEN", QString(), 0}, {"CLOSED", QString(), 0}}).id};
    m_events << spring;

    Event autumn = event(Event::When::future, "E3", "Autumn Pairs", "de", "Herbstpaare",
                         start.addSecs(10 * day), start.addSecs(11 * day));
    autumn.contestIDs = {"C4"};
    const Match later = makeMatch("E3-M1", "C4", "Session 1", team("Valley", "DE"), team("Coast", "IT"),
                                  start.addSecs(10 * day), start.addSecs(10 * day + 3 * 3600));
    autumn.matchIDs = {addMatch(later, {{"NONE", QString(), 0}}).id};
    m_events << autumn;

    // Over: a finished team match, every step out.
    Event winter = event(Event::When::past, "E4", "Winter Teams", "en", "Winter Teams",
                         start.addSecs(-10 * day), start.addSecs(-8 * day));
    winter.contestIDs = {"C5"};
    Match final = makeMatch("E4-M1", "C5", "Final", team("Glacier", "NO"), team("Fjord", "DK"),
                            start.addSecs(-9 * day), start.addSecs(-9 * day + 3600));
    final.nbDeals = 2;
    final.seed = kPastSeed;
    Match& m4 = addMatch(final, {{"OPEN", "local-winter-final", 0}, {"CLOSED", QString(), 0}});
    counts.clear();
    for (const QString& id : m4.tableIDs) {
        Table& t = *table(id);
        script(t, m4, 1, 2, true);
        counts << qsizetype(t.pending.size());
    }
    releaseHistory(m4, counts, m4.startDate);
    winter.matchIDs = {m4.id};
    m_events << winter;
}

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
        t.status = kWaiting;
        // The home team sits North-South in the open room and East-West in the closed one.
        t.homeNS = plan.room != QLatin1String("CLOSED");
        match.tableIDs << t.id;
        m_tables << t;
    }
    m_matches << match;
    return m_matches.last();
}

void LocalBroadcast::script(Table& t, const Match& m, qint64 firstDeal, qint64 lastDeal, bool finishes) {
    const auto add = [&t](const QString& type, const QJsonObject& value) {
        t.pending.push_back({type, value});
    };
    if (firstDeal == 1) {
        add(kStatus, {{"liveStatus", kOngoing}});
        add(kTable, {}); // the table as it is when the step goes out
    }
    for (qint64 d = firstDeal; d <= lastDeal; ++d) {
        LocalBroadcastDeal::Setup setup;
        setup.dealIndex = d;
        setup.nbDeals = m.nbDeals;
        setup.seed = m.seed;
        setup.closedRoom = t.room == QLatin1String("CLOSED");
        // Something for the spectators to read on the first live deal.
        setup.featured = m.featured && d == 3;
        setup.teamNS = teamJson(m, t.homeNS);
        setup.teamEW = teamJson(m, !t.homeNS);
        setup.sideNS = t.homeNS ? m.home : m.away;
        setup.sideEW = t.homeNS ? m.away : m.home;
        for (const LocalBroadcastDeal::Step& step : LocalBroadcastDeal::play(setup))
            add(step.type, step.value);
    }
    if (finishes)
        add(kStatus, {{"liveStatus", kFinished}});
}

void LocalBroadcast::releaseHistory(const Match& m, const QList<qsizetype>& counts, const QDateTime& first) {
    const qsizetype longest = counts.isEmpty() ? 0 : *std::max_element(counts.begin(), counts.end());
    for (qsizetype k = 0; k < longest; ++k) {
        const qint64 timestamp = msecs(first) + qint64(double(k) * m_stepSeconds * 1000);
        for (qsizetype i = 0; i < m.tableIDs.size() && i < counts.size(); ++i) {
            if (k >= counts.at(i))
                continue;
            Table& t = *table(m.tableIDs.at(i));
            const Pending next = t.pending.front();
            t.pending.pop_front();
            publish(t, next.type, next.value, timestamp);
        }
    }
}

// ---- Publishing ----

QDateTime LocalBroadcast::dueOf(const Table& t) const {
    return t.anchor.addMSecs(qint64(double(t.released + t.lead) * m_stepSeconds * 1000));
}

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
        if (!t.pending.empty() || !t.anchor.isValid())
            return false;
        if (!t.published.isEmpty())
            last = std::max(last, t.published.last().timestamp);
    }
    const qint64 step = qint64(m_stepSeconds * 1000);
    const QDateTime start =
        QDateTime::fromMSecsSinceEpoch(std::max(last + step, msecs(now) - kCatchUpSteps * step), Qt::UTC);
    static const char* const kTeams[][2] = {{"Harbour", "FR"}, {"Lighthouse", "NL"}, {"Meadow", "GB"},
                                            {"Orchard", "IT"}, {"Summit", "CH"},     {"Delta", "BE"}};
    const qint64 round = ++m_round;
    const auto side = [&](qint64 k) { return team(kTeams[k % 6][0], kTeams[k % 6][1]); };
    Match next;
    next.id = QStringLiteral("E1-M%1").arg(m_nextMatch++);
    next.eventID = QStringLiteral("E1");
    next.contestID = QStringLiteral("C1");
    next.roundName = QStringLiteral("Round %1").arg(round);
    next.home = side(2 * round);
    next.away = side(2 * round + 1);
    next.startDate = start;
    next.nbDeals = kRoundDeals;
    next.seed = kOpenSeed + 100 + quint64(round);
    Match& m = addMatch(next, {{"OPEN", "local-open-room", 42}, {"CLOSED", QString(), 7}});
    qsizetype longest = 0;
    for (const QString& id : m.tableIDs) {
        Table& t = *table(id);
        script(t, m, 1, kRoundDeals, true);
        t.anchor = start;
        longest = std::max(longest, qsizetype(t.pending.size()));
    }
    m.endDate = start.addMSecs(longest * step);
    m_roundMatchID = m.id;
    for (Event& e : m_events)
        if (e.json.value("id").toString() == m.eventID)
            e.matchIDs << m.id;
    dropOldRounds();
    return true;
}

void LocalBroadcast::dropOldRounds() {
    QStringList rounds;
    for (const Match& m : std::as_const(m_matches))
        if (m.eventID == QLatin1String("E1") && m.contestID == QLatin1String("C1"))
            rounds << m.id;
    QStringList removed;
    while (rounds.size() > kKeptRounds) {
        const QString id = rounds.takeFirst();
        const Match* m = match(id);
        removed << m->tableIDs;
        m_tables.removeIf([&](const Table& t) { return t.matchID == id; });
        m_matches.removeIf([&](const Match& old) { return old.id == id; });
        for (Event& e : m_events)
            e.matchIDs.removeAll(id);
    }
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
        const qint64 timestamp = msecs(dueOf(*next));
        ++next->released;
        publish(*next, step.type, step.value, timestamp);
        ++count;
    }
}

void LocalBroadcast::publish(Table& t, const QString& type, QJsonObject value, qint64 timestamp) {
    if (type == kStatus)
        t.status = value.value("liveStatus").toString();
    if (type == kTable && value.isEmpty())
        value = tableJson(t);
    Step step{t.published.size() + 1, type, value, timestamp};
    t.published << step;
    const QString matchID = t.matchID;
    Q_EMIT stepPublished(matchID, gameEvent(t.id, step));
    if (type == kScore)
        if (Match* m = match(matchID))
            scoreDeal(*m, value.value("dealIndex").toInteger(), timestamp);
}

// Once a deal is scored at both tables of a team match, both tables get the running IMPs.
void LocalBroadcast::scoreDeal(Match& m, qint64 dealIndex, qint64 timestamp) {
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
    const qint64 homeB = sb->value("score").toInteger() * (b.homeNS ? 1 : -1);
    const double home = imps(homeA + homeB);
    const std::pair<double, double> deal{std::max(home, 0.0), std::max(-home, 0.0)};
    m.dealImps.insert(dealIndex, deal);
    m.impHome += deal.first;
    m.impAway += deal.second;
    for (Table* t : {&a, &b}) {
        const double ns = t->homeNS ? m.impHome : m.impAway;
        const double ew = t->homeNS ? m.impAway : m.impHome;
        publish(*t, QStringLiteral("IMP"),
                LocalBroadcastDeal::withDeal(dealIndex, {{"impTeamNS", ns}, {"impTeamEW", ew}}), timestamp);
    }
}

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
    step.timestamp = std::max(msecs(Clock::now()), step.timestamp + 1);
    Q_EMIT stepPublished(t->matchID, gameEvent(t->id, step));
    return true;
}

bool LocalBroadcast::setStatus(const QString& tableID, const QString& liveStatus) {
    Table* t = table(tableID);
    if (!t || !QStringList{kWaiting, kOngoing, kFinished}.contains(liveStatus))
        return false;
    publish(*t, kStatus, {{"liveStatus", liveStatus}}, msecs(Clock::now()));
    return true;
}

bool LocalBroadcast::setVideoID(const QString& tableID, const QString& videoID) {
    Table* t = table(tableID);
    if (!t)
        return false;
    t->videoID = videoID;
    publish(*t, kTable, {}, msecs(Clock::now()));
    return true;
}

// ---- Reading ----

LocalBroadcast::Table* LocalBroadcast::table(const QString& id) {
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
    if (!t->commentaryLangs.contains(lang)) {
        t->commentaryLangs << lang;
        publish(*t, QStringLiteral("CHATROOM"), QJsonObject{{"chatroomID", id}, {"lang", lang}},
                msecs(Clock::now()));
    }
    return id;
}

QStringList LocalBroadcast::commentaryLanguages(const QString& tableID) const {
    const Table* t = table(tableID);
    return t ? t->commentaryLangs : QStringList();
}

std::optional<QString> LocalBroadcast::tableOfRoom(const QString& roomID) const {
    for (const Table& t : m_tables)
        for (const QString& lang : t.commentaryLangs)
            if (commentaryRoomID(t.id, lang) == roomID)
                return t.id;
    return std::nullopt;
}

QList<LocalBroadcast::Step> LocalBroadcast::published(const QString& tableID) const {
    const Table* t = table(tableID);
    return t ? t->published : QList<Step>();
}

QJsonObject LocalBroadcast::teamJson(const Match& m, bool home) const {
    QJsonObject t = home ? m.home : m.away;
    t.insert("totalScore", home ? m.impHome : m.impAway);
    return t;
}

QJsonObject LocalBroadcast::tableJson(const Table& t) const {
    const Match& m = *match(t.matchID);
    QJsonObject json{{"index", t.index},
                     {"tableID", t.id},
                     {"teamNS", teamJson(m, t.homeNS)},
                     {"teamEW", teamJson(m, !t.homeNS)},
                     {"nbSpectators", t.spectators},
                     {"room", t.room},
                     {"liveStatus", t.status}};
    if (!t.videoID.isEmpty())
        json.insert("videoID", t.videoID);
    QJsonArray rooms;
    for (const QString& lang : t.commentaryLangs)
        rooms.append(QJsonObject{{"chatroomID", commentaryRoomID(t.id, lang)}, {"lang", lang}});
    json.insert("chatrooms", rooms);
    // The players of the table's last deal.
    for (auto it = t.published.crbegin(); it != t.published.crend(); ++it)
        if (it->type == QLatin1String("DEAL")) {
            for (const char* seat : {"playerNorth", "playerEast", "playerSouth", "playerWest"})
                json.insert(QLatin1String(seat), it->value.value(QLatin1String(seat)));
            break;
        }
    return json;
}

QString LocalBroadcast::matchStatus(const Match& m) const {
    bool allFinished = !m.tableIDs.isEmpty();
    bool started = false;
    for (const QString& id : m.tableIDs) {
        const QString& status = table(id)->status;
        allFinished = allFinished && status == kFinished;
        started = started || status != kWaiting;
    }
    return allFinished ? kFinished : started ? kOngoing : kWaiting;
}

QJsonObject LocalBroadcast::matchJson(const QString& matchID) const {
    const Match* m = match(matchID);
    if (!m)
        return {};
    QJsonObject contest;
    for (const Contest& c : m_contests)
        if (c.json.value("id").toString() == m->contestID)
            contest = c.json;
    QJsonArray tables;
    for (const QString& id : m->tableIDs)
        tables.append(tableJson(*table(id)));
    QJsonObject json{
        {"id", m->id},        {"startDate", msecs(m->startDate)}, {"endDate", msecs(m->endDate)},
        {"contest", contest}, {"liveStatus", matchStatus(*m)},    {"roundName", m->roundName},
        {"tables", tables},   {"teamHome", teamJson(*m, true)},   {"teamAway", teamJson(*m, false)}};
    // A coming event's matches move on with it.
    if (const Event* e = eventOf(m->eventID); e && e->when == Event::When::future) {
        const qint64 days = shiftDays(*e, Clock::now());
        shifted(json, "startDate", days);
        shifted(json, "endDate", days);
    }
    return json;
}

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
    const qint64 behind = msecs(now) + 3600 * 1000 - e.json.value(QLatin1String(key)).toInteger();
    return behind <= 0 ? 0 : (behind + kDayMs - 1) / kDayMs;
}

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
        if (const Match* m = match(id); m && matchStatus(*m) != kFinished)
            listed.append(m);
    std::stable_sort(listed.begin(), listed.end(), [this](const Match* a, const Match* b) {
        return matchStatus(*a) == kOngoing && matchStatus(*b) != kOngoing;
    });
    QJsonArray matches;
    for (const Match* m : std::as_const(listed))
        matches.append(matchJson(m->id));
    return matches;
}

QJsonObject LocalBroadcast::liveEvents() const {
    QJsonArray groups[3];
    const QDateTime now = Clock::now();
    for (const Event& e : m_events) {
        QJsonObject json = e.json;
        const qint64 days = shiftDays(e, now);
        if (e.when != Event::When::ongoing)
            for (const char* key : {"startDate", "slotStartDate", "slotEndDate"})
                shifted(json, key, days);
        shifted(json, "endDate", days);
        QJsonArray contests;
        for (const Contest& c : m_contests)
            if (e.contestIDs.contains(c.json.value("id").toString()))
                contests.append(c.json);
        json.insert("contests", contests);
        json.insert("matches", e.when == Event::When::ongoing
                                   ? ongoingMatches(e)
                                   : *matchesOfEvent(e.json.value("id").toString()));
        groups[int(e.when)].append(json);
    }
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
    const bool keep[3] = {m_book == Book::full, m_book == Book::full || m_book == Book::comingOnly,
                          m_book == Book::full || m_book == Book::pastOnly};
    for (int when = 0; when < 3; ++when)
        if (!keep[when])
            groups[when] = QJsonArray();
    return {{"ongoingEvents", groups[0]}, {"futureEvents", groups[1]}, {"pastEvents", groups[2]}};
}

QJsonArray LocalBroadcast::gameEventsOfMatch(const QString& matchID) const {
    QJsonArray events;
    if (const Match* m = match(matchID))
        for (const QString& id : m->tableIDs)
            for (const Step& step : table(id)->published)
                events.append(gameEvent(id, step));
    return events;
}

std::optional<QJsonObject> LocalBroadcast::scoreOf(const Table& t, qint64 dealIndex) const {
    for (auto it = t.published.crbegin(); it != t.published.crend(); ++it)
        if (it->type == kScore && it->value.value("dealIndex").toInteger(-1) == dealIndex)
            return it->value;
    return std::nullopt;
}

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
            if (perTable.isEmpty())
                continue;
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
    if (contest == m_contests.end() || !contest->ranking)
        return std::nullopt;
    struct Row {
        QString name;
        QString country;
        double vp = 0;
    };
    QList<Row> rows;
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
        const double home = victoryPoints(m.impHome - m.impAway);
        credit(m.home, home);
        credit(m.away, 20.0 - home);
    }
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
