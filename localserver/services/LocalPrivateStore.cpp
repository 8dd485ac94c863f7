/*
 * Answers the private tournament requests: the constructor registers a route for each, and its
 * handler calls load() before the method that does the work. The methods share one path: they take
 * the player and the parameters from the request, refuse what doesn't fit, then read or change
 * m_runs and the data kept in the account. A change to the runs ends in save(), a change to an
 * account alone in m_state.save(). Wrong passwords are counted in m_attempts and m_runAttempts.
 * playRefusal(), dealCount() and resultType() have no route here and call load() themselves.
 */
#include "services/LocalPrivateStore.h"
#include "services/LocalPrivateKeys.h"
#include "services/LocalPrivatePasswords.h"
#include "services/LocalResultRoutes.h"

#include "core/GameServer.h"
#include "state/LocalServerState.h"

#include "platform/Clock.h"
#include "records/JsonRead.h"

#include <QJsonArray>
#include <QRandomGenerator>
#include <QSet>
#include <QTextBoundaryFinder>

#include <algorithm>

namespace qv::local {

namespace {

const QString kService = QStringLiteral("tournament");

// The same word serves as type and as message, so such a refusal carries no sentence for the
// player; lockedOut() adds one.
ScriptedAnswer refusal(const char* type) {
    return ScriptedAnswer::exception(QLatin1String(type), QLatin1String(type));
}

// The player is told why even the right password is refused now, and for how long.
ScriptedAnswer lockedOut(qint64 secsLeft) {
    // Rounded up, so the player isn't told to come back too early: 61 seconds give (61 + 59) / 60
    // = 2 minutes, 60 give 1, and 0 is raised to 1.
    const qint64 minutes = std::max<qint64>(1, (secsLeft + 59) / 60);
    return ScriptedAnswer::exception(
        QStringLiteral("COMMON_PARAMETER_NOT_VALID"), QStringLiteral("too many wrong passwords"),
        QJsonObject{{"localizedMessage",
                     QStringLiteral("Too many wrong passwords for this tournament: try again in %1 minute%2.")
                         .arg(minutes)
                         .arg(minutes > 1 ? QStringLiteral("s") : QString())}});
}

// Counts characters as a reader sees them: an e followed by a combining accent is one here and two
// in size(). create() uses it for the limits a player can check by eye. An empty text gives 0.
qsizetype visibleLength(const QString& text) {
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype count = 0;
    while (finder.toNextBoundary() != -1)
        ++count;
    return count;
}

bool allowedName(const QString& name) {
    static const QString extra = QStringLiteral(" '-_&");
    // A character may carry any number of marks: the size is bounded too.
    if (name.size() > LocalPrivateStore::kMaxNameSize)
        return false;
    const qsizetype n = visibleLength(name);
    // From 3 to 35 visible characters, with no blank at either end; a space inside is allowed.
    if (n < 3 || n > 35 || name != name.trimmed())
        return false;
    // The test goes by UTF-16 unit. A letter beyond the first 65,536 code points comes as two
    // surrogates, neither of them a letter by itself, so without isSurrogate() such names would be
    // refused; isMark() does the same for combining accents.
    return std::all_of(name.cbegin(), name.cend(), [](QChar c) {
        return c.isLetterOrNumber() || c.isMark() || c.isSurrogate() || extra.contains(c);
    });
}

} // namespace

// The server becomes the parent and deletes the store. m_origin is set before generate() runs,
// which dates the runs from it. The stored runs aren't read yet; that waits for the first load().
// The handlers capture this, so the store has to exist for as long as the router can call them.
LocalPrivateStore::LocalPrivateStore(GameServer& server, LocalServerState& state)
    : QObject(&server)
    , m_state(state)
    , m_origin(QDateTime::currentDateTimeUtc()) {
    generate();
    // When the state opens again, the runs read from the previous data are replaced; before the
    // first load() this does nothing.
    connect(&state, &LocalServerState::opened, this, &LocalPrivateStore::reload);
    Router& router = server.router();
    using Type = Router::Param::Type;
    // A route gives its parameters' names and types. Ranges and allowed values are tested in the
    // methods.
    router.add({kService,
                QStringLiteral("getPrivateTournamentSummary"),
                Router::Guard::session,
                {{QStringLiteral("nbMaxTournaments"), Type::integer}},
                [this](const RecordedRequest& r) {
                    // The methods routed here take m_runs as already filled, so a new handler
                    // needs this call too.
                    load();
                    return summary(r);
                }});
    router.add({kService,
                QStringLiteral("getPrivateTournament"),
                Router::Guard::session,
                {{QStringLiteral("tournamentID"), Type::string}, {QStringLiteral("password"), Type::string}},
                [this](const RecordedRequest& r) {
                    load();
                    return get(r);
                }});
    router.add({kService,
                QStringLiteral("setPrivateTournamentFavorite"),
                Router::Guard::session,
                {{QStringLiteral("propertiesID"), Type::string}, {QStringLiteral("favorite"), Type::boolean}},
                [this](const RecordedRequest& r) {
                    load();
                    return favorite(r);
                }});
    router.add({kService,
                QStringLiteral("createPrivateTournamentProperties"),
                Router::Guard::session,
                {{QStringLiteral("properties"), Type::object}},
                [this](const RecordedRequest& r) {
                    load();
                    return create(r);
                }});
    router.add({kService,
                QStringLiteral("listPrivateTournaments"),
                Router::Guard::session,
                {{QStringLiteral("search"), Type::string},
                 {QStringLiteral("nbDeals"), Type::string},
                 {QStringLiteral("rankingType"), Type::integer},
                 {QStringLiteral("accessRule"), Type::string},
                 {QStringLiteral("countryCode"), Type::string},
                 {QStringLiteral("offset"), Type::integer},
                 {QStringLiteral("nbMax"), Type::integer},
                 {QStringLiteral("favorite"), Type::boolean}},
                [this](const RecordedRequest& r) {
                    load();
                    return list(r);
                }});
    router.add({kService,
                QStringLiteral("getPlayerPrivateTournamentProperties"),
                Router::Guard::session,
                {},
                [this](const RecordedRequest& r) {
                    load();
                    return ownProperties(r);
                }});
    router.add({kService,
                QStringLiteral("removePrivateTournamentProperties"),
                Router::Guard::session,
                {{QStringLiteral("propertiesID"), Type::string}},
                [this](const RecordedRequest& r) {
                    load();
                    return remove(r);
                }});
    router.add({kService,
                QStringLiteral("changePasswordPrivateTournament"),
                Router::Guard::session,
                {{QStringLiteral("propertiesID"), Type::string}, {QStringLiteral("password"), Type::string}},
                [this](const RecordedRequest& r) {
                    load();
                    return changePassword(r);
                }});
}

// Lists the runs a player has to do with: his own, those of his favourite settings and those he
// was let into. Runs that are over are included, unlike in list().
ScriptedAnswer LocalPrivateStore::summary(const RecordedRequest& r) {
    const qint64 playerID = m_state.playerFor(r).value_or(0);
    const qint64 max = r.json().value(QStringLiteral("nbMaxTournaments")).toInteger();
    // 0 is allowed and gives the counts with an empty list; a missing number reads as 0 too.
    if (max < 0)
        return refusal("COMMON_PARAMETER_NOT_VALID");
    const QJsonObject kept = keptBy(playerID);
    const QStringList favorites = privateKeys::textsOf(kept.value(privateKeys::kFavorites));
    const QStringList granted = privateKeys::textsOf(kept.value(privateKeys::kGranted));
    QJsonArray mine;
    // Counts settings, not runs: a weekly tournament with five runs takes up one of the kPerPlayer
    // places.
    const qint64 own = ownSettings(playerID).size();
    quint64 unread = 0;
    qint64 total = 0;
    for (const Run& run : m_runs) {
        const bool isOwn = run.ownerID == playerID;
        // A favourite brings in all runs of its settings, a grant just the one run it was given
        // for.
        if (!isOwn && !favorites.contains(propertiesID(run.settings)) && !granted.contains(runID(run.number)))
            continue;
        ++total;
        unread += quint64(unreadMessages(runID(run.number), playerID));
        // The counting goes on when the list is full: with 5 matching runs and a maximum of 2, two
        // rows go out, tournamentsTotalSize says 5 and the unread messages of all five are summed.
        if (mine.size() < max)
            mine.append(runFor(run, playerID));
    }
    return ScriptedAnswer::data(QJsonObject{{"tournaments", mine},
                                            {"nbPlayerTournaments", own},
                                            {"nbTotalTournaments", qint64(m_runs.size())},
                                            {"tournamentCreationAllowed", own < kPerPlayer},
                                            {"tournamentsTotalSize", total},
                                            {"nbTotalUnreadMessages", qint64(unread)},
                                            {"nbTournamentPerPlayer", kPerPlayer}});
}

// Gives one run, and lets the player in if he sends the right password. For a run already open to
// him the password isn't looked at and no failure is counted.
ScriptedAnswer LocalPrivateStore::get(const RecordedRequest& r) {
    const qint64 playerID = m_state.playerFor(r).value_or(0);
    const Run* run = runByID(r.json().value(QStringLiteral("tournamentID")).toString());
    if (!run)
        return refusal("TOURNAMENT_PRIVATE_NOT_AVAILABLE");
    QJsonObject tournament = runFor(*run, playerID);
    if (!tournament.value(QStringLiteral("accessGranted")).toBool()) {
        const QPair<qint64, int> key{playerID, run->number};
        // A reference into m_attempts, no longer valid after the remove() below. The run's count
        // lives in another container, so creating that entry doesn't disturb this one.
        Attempts& attempts = m_attempts[key];
        // New accounts bring no new guesses: the run counts those of all accounts too.
        Attempts& all = m_runAttempts[run->number];
        const QDateTime now = Clock::now();
        for (auto [tries, most] : {std::pair{&attempts, passwords::kMaxAttempts},
                                   std::pair{&all, passwords::kMaxAttempts * kRunAttemptsFactor}}) {
            // Tested before the password, so the right one is refused too while a lock lasts. Once
            // the time is past, the count goes back to 0 and the full number of tries is open
            // again.
            if (tries->failures >= most) {
                if (now < tries->lockedUntil)
                    return lockedOut(now.secsTo(tries->lockedUntil));
                tries->failures = 0;
            }
        }
        if (!checkPassword(*run, r.json().value(QStringLiteral("password")).toString())) {
            // The try that reaches the limit is still answered as a wrong password and only sets
            // the time; the next one meets lockedOut().
            if (++attempts.failures >= passwords::kMaxAttempts)
                attempts.lockedUntil = now.addSecs(passwords::kLockSecs);
            if (++all.failures >= passwords::kMaxAttempts * kRunAttemptsFactor)
                all.lockedUntil = now.addSecs(passwords::kLockSecs);
            return refusal("TOURNAMENT_PRIVATE_INVALID_PASSWORD");
        }
        // The player's own count is cleared while the run's stays: otherwise one right answer
        // would wipe out the failures counted for the other accounts.
        m_attempts.remove(key);
        const auto account = m_state.accounts().byPlayerID(playerID);
        // Without an account there is nowhere to keep the grant, and the access holds for this
        // answer alone.
        if (account) {
            QJsonObject kept = keptBy(playerID);
            QStringList granted = privateKeys::textsOf(kept.value(privateKeys::kGranted));
            // Only runs that last: a removed one's grant goes with it.
            granted.removeIf([this](const QString& id) { return !runByID(id); });
            // This can't make a duplicate: access wasn't granted, so isOpenTo() didn't find the id
            // in the list.
            granted.append(runID(run->number));
            kept.insert(privateKeys::kGranted, QJsonArray::fromStringList(granted));
            account->services.insert(privateKeys::kKept, kept);
            m_state.save();
        }
        // The object was built before the grant and still says false.
        tournament.insert(QStringLiteral("accessGranted"), true);
    }
    return ScriptedAnswer::data(QJsonObject{{"tournament", tournament}});
}

// An empty result means the player may play. The order decides what he is told first: that the run
// is unknown or outside its times, then that he has no access, then that he has no deal left.
std::optional<ScriptedAnswer> LocalPrivateStore::playRefusal(const RecordedRequest& r) {
    load();
    const qint64 playerID = m_state.playerFor(r).value_or(0);
    const Run* run = runByID(r.json().value(QStringLiteral("tournamentID")).toString());
    const QDateTime now = QDateTime::currentDateTimeUtc();
    // The start is included and the end is not: a run from 20:00 to 21:00 can be played at 20:00
    // and is refused at 21:00 sharp.
    if (!run || now < run->start || now >= run->end)
        return refusal("TOURNAMENT_PRIVATE_NOT_AVAILABLE");
    if (!runFor(*run, playerID).value(QStringLiteral("accessGranted")).toBool())
        return refusal("TOURNAMENT_PRIVATE_NO_ACCESS");
    if (progressOf(*run, playerID).playedDeals.size() >= run->nbDeals)
        return refusal("TOURNAMENT_FINISHED");
    return std::nullopt;
}

// Empty for an unknown id, so a caller can tell that the tournament is none of this store's.
std::optional<qint64> LocalPrivateStore::dealCount(const QString& tournamentID) {
    load();
    const Run* run = runByID(tournamentID);
    return run ? std::optional(run->nbDeals) : std::nullopt;
}

// The run's rankingType, the same number archivesFor() writes as resultType; empty for an unknown
// id.
std::optional<qint64> LocalPrivateStore::resultType(const QString& tournamentID) {
    load();
    const Run* run = runByID(tournamentID);
    return run ? std::optional(run->rankingType) : std::nullopt;
}

// The settings are looked up here first so that an unknown id gets a refusal of its own. A false
// from setFavorite() then means a player without an account, or his own tournament.
ScriptedAnswer LocalPrivateStore::favorite(const RecordedRequest& r) {
    const qint64 playerID = m_state.playerFor(r).value_or(0);
    const QString id = r.json().value(QStringLiteral("propertiesID")).toString();
    const Run* run = runByProperties(id);
    if (!run)
        return refusal("TOURNAMENT_PRIVATE_PROPERTIES_NOT_FOUND");
    if (!setFavorite(playerID, id, r.json().value(QStringLiteral("favorite")).toBool()))
        return refusal("COMMON_PARAMETER_NOT_VALID");
    return ScriptedAnswer::data(QJsonObject{{"result", true}});
}

// All refusals come before the first change, so a refused request uses up no number, opens no room
// and saves nothing. A new check belongs above the point where m_lastNumber is raised.
ScriptedAnswer LocalPrivateStore::create(const RecordedRequest& r) {
    // In minutes, from ten minutes to 8640 / 1440 = 6 days; a duration must be exactly one of
    // these.
    static const qint64 durations[] = {10, 20, 30, 45, 60, 120, 180, 240, 360, 720, 1080, 1440, 2880, 8640};
    const qint64 playerID = m_state.playerFor(r).value_or(0);
    const auto account = m_state.accounts().byPlayerID(playerID);
    if (!account)
        return refusal("COMMON_PARAMETER_NOT_VALID");
    const QJsonObject p = r.json().value(QStringLiteral("properties")).toObject();
    const QString name = p.value(QStringLiteral("name")).toString();
    const qint64 nbDeals = p.value(QStringLiteral("nbDeals")).toInteger();
    const qint64 rankingType = p.value(QStringLiteral("rankingType")).toInteger();
    const qint64 duration = p.value(QStringLiteral("duration")).toInteger();
    const QString recurrence = p.value(QStringLiteral("recurrence")).toString();
    const QString access = p.value(QStringLiteral("accessRule")).toString();
    const QString password = p.value(QStringLiteral("password")).toString();
    const QString description = p.value(QStringLiteral("description")).toString();
    const QJsonValue start = p.value(QStringLiteral("startDate"));
    // Tests the raw size before visibleLength() walks the text, since 200 visible characters can
    // carry any number of marks.
    if (description.size() > kMaxDescriptionSize)
        return refusal("COMMON_PARAMETER_NOT_VALID");
    const bool knownDuration =
        std::find(std::begin(durations), std::end(durations), duration) != std::end(durations);
    // A daily tournament has to be shorter than two days, 2880 minutes; one of 1440 still passes.
    const bool validRecurrence = recurrence == QLatin1String("once") ||
                                 recurrence == QLatin1String("weekly") ||
                                 (recurrence == QLatin1String("daily") && duration < 2880);
    // For a public tournament a password sent along is neither checked nor kept.
    const bool validAccess = access == QLatin1String("public") ||
                             (access == QLatin1String("password") && visibleLength(password) >= 2);
    // A deal needs at least two minutes: 10 deals fit into 20 minutes, while 40 need 80, which
    // makes 120 the shortest listed duration for them.
    if (!allowedName(name) || nbDeals < 3 || nbDeals > 40 || (rankingType != 1 && rankingType != 2) ||
        !knownDuration || duration < 2 * nbDeals || !validRecurrence || !validAccess ||
        visibleLength(description.trimmed()) > 200 || !start.isDouble())
        return refusal("COMMON_PARAMETER_NOT_VALID");
    // Compared without regard to case and with all runs in the list, generated and finished ones
    // included: My Cup is refused once my cup exists.
    const auto sameName = [&](const Run& run) { return run.name.compare(name, Qt::CaseInsensitive) == 0; };
    if (std::any_of(m_runs.cbegin(), m_runs.cend(), sameName))
        return refusal("TOURNAMENT_PRIVATE_NAME_ALREADY_USED");
    if (ownSettings(playerID).size() >= kPerPlayer)
        return refusal("TOURNAMENT_PRIVATE_TOO_MANY_CREATION");
    // Within a year: a date far ahead is no date a player picks, and its times overflow. Read as a
    // whole number first: a cast of a double beyond 64 bits is undefined.
    const std::optional<qint64> startMs = json::integer(start);
    const QDateTime now = QDateTime::currentDateTimeUtc();
    // The start must lie after now, by at most 366 days. An empty startMs, for a number that can't
    // be read as a whole one, gets the same refusal.
    if (!startMs || *startMs <= now.toMSecsSinceEpoch() || *startMs > now.addDays(366).toMSecsSinceEpoch())
        return refusal("TOURNAMENT_PRIVATE_INVALID_DATE");
    const QDateTime startDate = QDateTime::fromMSecsSinceEpoch(*startMs, Qt::UTC);

    Run run;
    run.number = ++m_lastNumber;
    run.settings = run.number;
    run.name = name;
    run.description = description.trimmed();
    run.nbDeals = nbDeals;
    run.rankingType = rankingType;
    run.duration = duration;
    run.recurrence = recurrence;
    run.accessRule = access;
    if (access == QLatin1String("password")) {
        run.salt = passwords::newSalt();
        run.passwordHash = passwords::hashOf(run.salt, password);
    }
    run.start = startDate;
    run.end = startDate.addSecs(duration * 60);
    run.propertiesStart = startDate;
    run.ownerID = playerID;
    // Copied when the run is made, and runFor() shows this copy, not the account's present pseudo.
    run.ownerPseudo = account->pseudo;
    run.ownerCountry = account->countryCode();
    m_runs.append(run);
    openRooms(run);
    save();
    // Built from the run in the list; accessGranted is true in it because the player is the owner.
    return ScriptedAnswer::data(QJsonObject{{"tournament", runFor(m_runs.last(), playerID)}});
}

// One run stands for each settings number, the first in the list. The pointers lead into m_runs
// and hold until it changes. create() and summary() compare the size with kPerPlayer.
QList<const LocalPrivateStore::Run*> LocalPrivateStore::ownSettings(qint64 playerID) const {
    QList<const Run*> out;
    QSet<int> seen;
    for (const Run& run : m_runs)
        if (run.ownerID == playerID && !seen.contains(run.settings)) {
            seen.insert(run.settings);
            out.append(&run);
        }
    return out;
}

// Empty when the settings exist and belong to the player. From then on runByProperties(id) is sure
// to find a run, which changePassword() relies on when it uses the pointer untested.
std::optional<ScriptedAnswer> LocalPrivateStore::ownerRefusal(const QString& id, qint64 playerID) const {
    const Run* run = runByProperties(id);
    if (!run)
        return refusal("TOURNAMENT_PRIVATE_PROPERTIES_NOT_FOUND");
    if (run->ownerID != playerID)
        return refusal("TOURNAMENT_PRIVATE_OWNER_NOT_PLAYER");
    return std::nullopt;
}

namespace {

// The deal-count buckets of the search; an unknown bucket is refused.
std::optional<bool> inBucket(const QString& bucket, qint64 n) {
    // No bucket means no filter. The names share their limits but the ranges don't: 10 deals fall
    // in 5-10 alone, 11 and 20 in 10-20, and 21 in >20.
    if (bucket.isEmpty())
        return true;
    if (bucket == QLatin1String("<5"))
        return n < 5;
    if (bucket == QLatin1String("5-10"))
        return n >= 5 && n <= 10;
    if (bucket == QLatin1String("10-20"))
        return n > 10 && n <= 20;
    if (bucket == QLatin1String(">20"))
        return n > 20;
    return std::nullopt;
}

} // namespace

// Goes through the runs in list order, and a run has to pass each filter given. An empty text, a
// rankingType of 0 and a false favorite switch their filter off. Password runs are listed for
// everyone; accessGranted in the row tells whether the player is let in.
ScriptedAnswer LocalPrivateStore::list(const RecordedRequest& r) {
    const qint64 playerID = m_state.playerFor(r).value_or(0);
    const QJsonObject q = r.json();
    const QString search = q.value(QStringLiteral("search")).toString().trimmed();
    const QString bucket = q.value(QStringLiteral("nbDeals")).toString();
    const qint64 rankingType = q.value(QStringLiteral("rankingType")).toInteger();
    const QString access = q.value(QStringLiteral("accessRule")).toString();
    const QString country = q.value(QStringLiteral("countryCode")).toString();
    const qint64 offset = q.value(QStringLiteral("offset")).toInteger();
    const qint64 nbMax = q.value(QStringLiteral("nbMax")).toInteger();
    const bool favorite = q.value(QStringLiteral("favorite")).toBool();
    const bool knownAccess =
        access.isEmpty() || access == QLatin1String("public") || access == QLatin1String("password");
    // The 0 serves only to learn whether the bucket is known: the test is on the optional, not on
    // the bool inside. After it, the loop can dereference inBucket() without asking again.
    if (!inBucket(bucket, 0) || (rankingType != 0 && rankingType != 1 && rankingType != 2) || !knownAccess ||
        offset < 0 || nbMax < 0)
        return refusal("COMMON_PARAMETER_NOT_VALID");
    const QStringList favorites = privateKeys::textsOf(keptBy(playerID).value(privateKeys::kFavorites));
    const QDateTime now = QDateTime::currentDateTimeUtc();
    QJsonArray results;
    qint64 total = 0;
    for (const Run& run : std::as_const(m_runs)) {
        // Runs that are over are found in the archives, not here.
        if (run.end.isValid() && run.end <= now)
            continue;
        if (!search.isEmpty() && !run.name.contains(search, Qt::CaseInsensitive))
            continue;
        if (!*inBucket(bucket, run.nbDeals) || (rankingType != 0 && run.rankingType != rankingType) ||
            (!access.isEmpty() && run.accessRule != access) ||
            (!country.isEmpty() && run.ownerCountry.compare(country, Qt::CaseInsensitive) != 0) ||
            (favorite && !favorites.contains(propertiesID(run.settings))))
            continue;
        // At this point total is the index of the match. With offset 2, nbMax 2 and five matches,
        // those at 2 and 3 go out and totalSize is 5. Matches outside the page are spared
        // runFor(), which goes through games and accounts.
        if (total >= offset && results.size() < nbMax)
            results.append(runFor(run, playerID));
        ++total;
    }
    return ScriptedAnswer::data(QJsonObject{{"results", results}, {"offset", offset}, {"totalSize", total}});
}

// One entry for each settings number, however many runs share it.
ScriptedAnswer LocalPrivateStore::ownProperties(const RecordedRequest& r) {
    const qint64 playerID = m_state.playerFor(r).value_or(0);
    QJsonArray out;
    for (const Run* run : ownSettings(playerID))
        out.append(propertiesOf(*run, playerID));
    return ScriptedAnswer::data(QJsonObject{{"properties", out}});
}

// Takes out all runs of the settings at once. Favourites and grants that name them stay in the
// accounts until setFavorite() or get() next rewrites the list they are in.
ScriptedAnswer LocalPrivateStore::remove(const RecordedRequest& r) {
    const qint64 playerID = m_state.playerFor(r).value_or(0);
    const QString id = r.json().value(QStringLiteral("propertiesID")).toString();
    if (const auto refused = ownerRefusal(id, playerID))
        return *refused;
    const QDateTime now = QDateTime::currentDateTimeUtc();
    // A tournament played once can't be removed after its start, whether it is running or over. A
    // daily or weekly one can, even during a run.
    const bool startedOnce = std::any_of(m_runs.cbegin(), m_runs.cend(), [&](const Run& run) {
        return propertiesID(run.settings) == id && run.recurrence == QLatin1String("once") &&
               run.start <= now;
    });
    if (startedOnce)
        return refusal("TOURNAMENT_PRIVATE_NOT_AVAILABLE");
    // The rooms go first: closeRooms() needs each run's number, deals and owner, which are gone
    // after removeIf().
    for (const Run& run : std::as_const(m_runs))
        if (propertiesID(run.settings) == id)
            closeRooms(run);
    m_runs.removeIf([&](const Run& run) { return propertiesID(run.settings) == id; });
    save();
    return ScriptedAnswer::data(QJsonObject{{"result", true}});
}

// Gives all runs of the settings one new password. A public tournament is refused, so this can't
// turn it into a password one.
ScriptedAnswer LocalPrivateStore::changePassword(const RecordedRequest& r) {
    const qint64 playerID = m_state.playerFor(r).value_or(0);
    const QString id = r.json().value(QStringLiteral("propertiesID")).toString();
    const QString password = r.json().value(QStringLiteral("password")).toString();
    if (const auto refused = ownerRefusal(id, playerID))
        return *refused;
    if (runByProperties(id)->accessRule != QLatin1String("password") || visibleLength(password) < 2)
        return refusal("COMMON_PARAMETER_NOT_VALID");
    // Players already let in stay in; the others need the new password.
    const QString salt = passwords::newSalt();
    const QString hash = passwords::hashOf(salt, password);
    // The runs share one salt and hash, as they do when addRun() copies them, so the same password
    // opens each of them.
    for (Run& run : m_runs)
        if (propertiesID(run.settings) == id) {
            run.salt = salt;
            run.passwordHash = hash;
            // This flag says how passwordHash was made, so it has to change together with it.
            run.oldHash = false;
            run.generatedPassword.clear();
        }
    save();
    return ScriptedAnswer::data(QJsonObject{{"result", true}});
}

} // namespace qv::local
