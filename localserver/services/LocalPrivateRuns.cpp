/*
 * Builds the list of private tournament runs and works out what a given player sees of each.
 * generate() makes the runs numbered up to kGenerated, load() adds the created ones from the
 * tournament book, and keep() puts back into the book what cannot be rebuilt. Lookups such as
 * roomAccess() call load() first and then search m_runs. What a player did with a run (favourites,
 * grants, starts) sits in his account's services under privateKeys::kKept, while his played deals
 * and rank come from the game records through progressOf(). Pointers into m_runs hold only until
 * that list changes.
 */
#include "services/LocalPrivateKeys.h"
#include "services/LocalPrivatePasswords.h"
#include "services/LocalPrivateStore.h"
#include "services/LocalResultRoutes.h"

#include "core/GameServer.h"
#include "state/LocalServerState.h"

#include <QJsonArray>
#include <QSet>

#include <algorithm>

// The store's runs: the generated ones, those kept in the data file, and what each account keeps
// of them and made of them at the tables.
namespace qv::local {

namespace {

// The runs made after the generated ones, with the generated runs' passwords.
const QString kStored = QStringLiteral("privateRuns");

// Anything but a number, a missing key or null included, gives an invalid date, and msOf() turns
// an invalid date into null: a run without an end stays so across a save and a load.
QDateTime dateOf(const QJsonValue& v) {
    return v.isDouble() ? QDateTime::fromMSecsSinceEpoch(v.toInteger(), Qt::UTC) : QDateTime();
}

QJsonValue msOf(const QDateTime& date) {
    return date.isValid() ? QJsonValue(date.toMSecsSinceEpoch()) : QJsonValue();
}

} // namespace

// Apart from the passwords, the fields follow from the run's number and the dates from m_origin,
// so these runs need no row in the data file and keep their dates through a reload(). A changed
// formula changes what a run is, while accounts and games still refer to it by the same id.
void LocalPrivateStore::generate() {
    static const char* const recurrences[] = {"once", "daily", "weekly"};
    static const char* const countries[] = {"FR", "BE", "CH", "CA", "GB", "IT"};
    for (int n = 1; n <= kGenerated; ++n) {
        Run run;
        run.number = n;
        // A generated run has settings of its own, numbered like itself; addRun() can later add
        // further runs that share them.
        run.settings = n;
        run.nbDeals = generatedDeals(n);
        run.rankingType = generatedRankingType(n);
        // In minutes, from 60 to 240: run 4 gets 60 * (1 + 0) = 60, run 7 gets 60 * (1 + 3) = 240.
        run.duration = 60 * (1 + n % 4);
        // By the remainders 0, 1 and 2, run 3 is played once, run 4 daily and run 5 weekly.
        run.recurrence = QString::fromLatin1(recurrences[n % 3]);
        // Id and pseudo use the same remainder, so one host id goes with one name: runs 1 and 41
        // both belong to 7001, host1.
        run.ownerID = 7000 + n % 40;
        run.ownerPseudo = QStringLiteral("host%1").arg(n % 40);
        run.ownerCountry = QString::fromLatin1(countries[n % 6]);
        run.nbPlayersFavorite = n % 17;
        run.nbPlayers = n % 30;
        run.nbFriends = n % 4;
        run.description = QStringLiteral("Relaxed %1-deal tournament, all levels welcome.").arg(run.nbDeals);
        if (n <= kBookRuns) {
            // Club evenings: the newest one runs, the others ended every three days.
            const int daysAgo = (kBookRuns - n) * 3;
            run.name = QStringLiteral("Club evening %1").arg(n);
            run.accessRule = QStringLiteral("public");
            // The newest evening started an hour before m_origin and lasts four hours in all. The
            // one before it started three days back and took two hours, the next six days back,
            // and so on. These ends don't come from run.duration, unlike those of the other
            // generated runs.
            run.start = n == kBookRuns ? m_origin.addSecs(-3600) : m_origin.addDays(-daysAgo);
            run.end = n == kBookRuns ? m_origin.addSecs(3 * 3600) : run.start.addSecs(2 * 3600);
        } else {
            run.name =
                QStringLiteral("%1 %2").arg(n % 2 ? QStringLiteral("Cup") : QStringLiteral("Trophy")).arg(n);
            // A password run has no password yet when it leaves this method: load() fills in
            // generatedPassword.
            run.accessRule = n % 5 == 0 ? QStringLiteral("password") : QStringLiteral("public");
            // The remainder that sets the duration sets the dates too, so the two go together.
            // Remainder 0 has 60 minutes, starts 10 minutes before m_origin and ends 50 minutes
            // after it. Remainder 3 has 240 minutes, starts two days back and was over 44 hours
            // before m_origin.
            switch (n % 4) {
            case 0: // running, for at least fifty minutes more
                run.start = m_origin.addSecs(-600);
                break;
            case 1: // within a day
                // Here n % 20 can be 1, 5, 9, 13 or 17, so the start lies between 1800 * 2 and
                // 1800 * 18 seconds ahead, that is one to nine hours.
                run.start = m_origin.addSecs(1800 * (1 + n % 20));
                break;
            case 2: // later
                // Two to six days ahead: n = 10 gives 2 + 0, n = 14 gives 2 + 4.
                run.start = m_origin.addDays(2 + n % 5);
                break;
            default: // ended
                run.start = m_origin.addDays(-2);
                break;
            }
            run.end = run.start.addSecs(run.duration * 60);
        }
        // Its password is the data file's own (load()).
        run.propertiesStart = run.start;
        m_runs.append(run);
    }
    // Higher numbers belong to created runs. load(), reload() and keep() tell the two kinds apart
    // by comparing with kGenerated alone.
    m_lastNumber = kGenerated;
}

// Reads the store's part of the tournament book once; later calls return at once until reload()
// clears m_loaded. Code that walks m_runs while calling helpers that load by themselves, such as
// unreadMessages(), needs this done beforehand: a run appended in the middle would invalidate its
// loop.
void LocalPrivateStore::load() {
    if (m_loaded)
        return;
    m_loaded = true;
    const QJsonObject stored = m_state.tournamentBook().value(kStored).toObject();
    // The generated runs' passwords: random, made once per data file and kept in it.
    const QJsonObject passwords = stored.value(QLatin1String("generatedPasswords")).toObject();
    // Set when a password had to be made, so that a load which finds them all writes nothing back.
    bool made = false;
    for (Run& run : m_runs) {
        if (run.number > kGenerated || run.accessRule != QLatin1String("password"))
            continue;
        // A run missing from the stored object, as with a new data file, reads as an empty text
        // and gets a new password; a stored one is taken as it is.
        run.generatedPassword = passwords.value(QString::number(run.number)).toString();
        if (run.generatedPassword.isEmpty()) {
            run.generatedPassword = passwords::newPassword();
            made = true;
        }
    }
    for (const QJsonValue& v : stored.value(QLatin1String("runs")).toArray()) {
        const Run run = fromJson(v.toObject());
        // Skips a row whose number belongs to the generated runs, a row without a number, which
        // reads as 0, and a second row with a number already in the list: the first one wins.
        if (run.number <= kGenerated || runByID(runID(run.number)))
            continue;
        m_runs.append(run);
        // The rows count as well as the stored lastNumber, so the next number lies above each run
        // read here even if that entry is absent.
        m_lastNumber = std::max(m_lastNumber, run.number);
    }
    // A removed run's number is never given again: its chat and games keep its id.
    m_lastNumber = std::max(m_lastNumber, int(stored.value(QLatin1String("lastNumber")).toInteger()));
    if (!made)
        return;
    // Not while the state reads itself again: a disk still full would refuse it over and over.
    if (m_reloading)
        keep();
    else
        save();
}

// Called when the state opens, as the constructor connects it. Created runs are dropped and read
// anew; the generated ones stay, and only their passwords are taken again from the book. Before
// the first load() there is nothing to undo, since that load will read the new state by itself.
void LocalPrivateStore::reload() {
    if (!m_loaded)
        return;
    m_runs.erase(
        std::remove_if(m_runs.begin(), m_runs.end(), [](const Run& run) { return run.number > kGenerated; }),
        m_runs.end());
    // Back to what generate() left. load() only ever raises this number, so one from the previous
    // data would otherwise live on.
    m_lastNumber = kGenerated;
    m_loaded = false;
    // load() looks at this flag to choose keep() over save(), so it is set around that one call
    // and cleared right after.
    m_reloading = true;
    load();
    m_reloading = false;
}

// First the runs go into the book, then the state is saved: the other way round the latest change
// would be left out.
void LocalPrivateStore::save() {
    keep();
    m_state.save();
}

// Rebuilds the store's whole entry in the book from m_runs, so a run taken out of the list leaves
// the book as well. Created runs are kept in full, generated ones leave only their password. The
// change is made in the book alone; save() goes on to save the state.
void LocalPrivateStore::keep() {
    QJsonArray runs;
    QJsonObject passwords;
    for (const Run& run : std::as_const(m_runs)) {
        if (run.number > kGenerated)
            runs.append(toJson(run));
        else if (!run.generatedPassword.isEmpty())
            passwords.insert(QString::number(run.number), run.generatedPassword);
    }
    m_state.tournamentBook().insert(
        kStored,
        QJsonObject{{"lastNumber", m_lastNumber}, {"runs", runs}, {"generatedPasswords", passwords}});
}

// The counterpart of fromJson(): a field added to one needs the same key in the other, or it is
// lost at the next load. generatedPassword isn't among them, as keep() stores it apart for the
// generated runs.
QJsonObject LocalPrivateStore::toJson(const Run& run) {
    // The password is kept only as its salted hash.
    return QJsonObject{{"number", run.number},
                       {"settings", run.settings},
                       {"name", run.name},
                       {"description", run.description},
                       {"nbDeals", run.nbDeals},
                       {"rankingType", run.rankingType},
                       {"duration", run.duration},
                       {"recurrence", run.recurrence},
                       {"accessRule", run.accessRule},
                       {"salt", run.salt},
                       {"passwordHash", run.passwordHash},
                       {"hash", run.oldHash ? "sha256" : "pbkdf2"},
                       {"propertiesStart", msOf(run.propertiesStart)},
                       {"start", msOf(run.start)},
                       {"end", msOf(run.end)},
                       {"ownerID", run.ownerID},
                       {"ownerPseudo", run.ownerPseudo},
                       {"ownerCountry", run.ownerCountry},
                       {"nbPlayersFavorite", run.nbPlayersFavorite},
                       {"nbFriendsFavorite", run.nbFriendsFavorite},
                       {"nbPlayers", run.nbPlayers},
                       {"nbFriends", run.nbFriends}};
}

// Missing or mistyped fields don't make this fail: texts become empty, dates invalid, and numbers
// take a fallback, either 0 or the default a new Run carries.
LocalPrivateStore::Run LocalPrivateStore::fromJson(const QJsonObject& j) {
    const auto text = [&j](const char* key) { return j.value(QLatin1String(key)).toString(); };
    const auto number = [&j](const char* key, qint64 fallback = 0) {
        return j.value(QLatin1String(key)).toInteger(fallback);
    };
    Run run;
    run.number = int(number("number"));
    // A row that names no settings is taken to have its own, under its own number, as a run made
    // by create() does.
    run.settings = int(number("settings", run.number));
    run.name = text("name");
    run.description = text("description");
    run.nbDeals = number("nbDeals", run.nbDeals);
    run.rankingType = number("rankingType", run.rankingType);
    run.duration = number("duration", run.duration);
    run.recurrence = text("recurrence");
    run.accessRule = text("accessRule");
    run.salt = text("salt");
    run.passwordHash = text("passwordHash");
    // Tells how the stored hash was made. One labelled pbkdf2 gives false; one labelled sha256, or
    // with no label at all, gives true. Without a hash there is nothing to tell, and it is false.
    run.oldHash = !run.passwordHash.isEmpty() && text("hash") != QLatin1String("pbkdf2");
    run.propertiesStart = dateOf(j.value(QLatin1String("propertiesStart")));
    run.start = dateOf(j.value(QLatin1String("start")));
    run.end = dateOf(j.value(QLatin1String("end")));
    run.ownerID = number("ownerID");
    run.ownerPseudo = text("ownerPseudo");
    run.ownerCountry = text("ownerCountry");
    run.nbPlayersFavorite = number("nbPlayersFavorite");
    run.nbFriendsFavorite = number("nbFriendsFavorite");
    run.nbPlayers = number("nbPlayers");
    run.nbFriends = number("nbFriends");
    return run;
}

// Takes the spec as given, without the checks create() makes on a player's input, and returns the
// new run's id. The order matters: the run needs its number before its rooms, and the rooms must
// exist before messages are put in them. The save comes last and takes in all of it.
QString LocalPrivateStore::addRun(const RunSpec& spec) {
    load();
    // Run numbers begin at 1, so a sameSettingsAs of 0 finds nothing and the run gets settings of
    // its own.
    const auto shared = std::find_if(m_runs.cbegin(), m_runs.cend(),
                                     [&](const Run& r) { return r.number == spec.sameSettingsAs; });
    Run run;
    if (shared != m_runs.cend()) {
        // The next run of the same settings: everything but its dates is theirs.
        run = *shared;
    } else {
        run.name = spec.name;
        run.nbDeals = spec.nbDeals;
        run.rankingType = spec.rankingType;
        run.duration = spec.durationMinutes;
        run.recurrence = spec.recurrence;
        run.accessRule = spec.accessRule;
        if (!spec.password.isEmpty()) {
            run.salt = passwords::newSalt();
            run.passwordHash = passwords::hashOf(run.salt, spec.password);
        }
        // Without an owner in the spec the run goes to 7000, host0, the pair generate() gives to
        // runs such as number 40.
        run.ownerID = spec.ownerID != 0 ? spec.ownerID : 7000;
        run.ownerPseudo = spec.ownerPseudo.isEmpty() ? QStringLiteral("host0") : spec.ownerPseudo;
        run.ownerCountry = QStringLiteral("FR");
    }
    // Replaces the number that came with a copied run. The copied settings number stays, for it is
    // what ties the runs together.
    run.number = ++m_lastNumber;
    if (shared == m_runs.cend())
        run.settings = run.number;
    // These dates count from now, not from m_origin. With startsInSecs 600 and a duration of 60
    // minutes the run starts in 10 minutes and ends in 70.
    run.start = QDateTime::currentDateTimeUtc().addSecs(spec.startsInSecs);
    run.end = run.start.addSecs(run.duration * 60);
    if (shared == m_runs.cend())
        run.propertiesStart = run.start;
    // The comparisons with shared have to be over by now: the append may move the list's storage
    // and leave that iterator dangling.
    m_runs.append(run);
    openRooms(run);
    if (LocalChatRoom* general =
            m_state.chat().room(LocalChatRoomRoutes::tournamentRoomID(runID(run.number))))
        for (qint64 k = 0; k < spec.nbUnreadMessages; ++k) {
            LocalChatMessage m;
            m.id = m_state.chat().nextMessageID();
            m.roomID = general->id;
            // Always later than the room's last update, though not evenly spaced, since updateDate
            // moves along with k: starting from U the messages get U + 1, U + 3 and U + 6.
            m.date = general->updateDate + k + 1;
            m.authorID = run.ownerID;
            m.body = QStringLiteral("Message %1 of the host").arg(k + 1);
            general->messages.append(m);
            general->updateDate = m.date;
        }
    save();
    return runID(run.number);
}

// An owner who has an account joins the rooms with the owner's access, which is the true in the
// braces. For an owner without one, such as a generated host, the rooms are opened and nobody
// joins.
void LocalPrivateStore::openRooms(const Run& run) {
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    const QString id = runID(run.number);
    if (m_state.accounts().byPlayerID(run.ownerID))
        LocalChatRoomRoutes::join(m_state.chat(), id, run.ownerID, {int(run.nbDeals), true}, now);
    else
        LocalChatRoomRoutes::openTournamentRooms(m_state.chat(), id, {}, int(run.nbDeals), now);
}

// Looks at all the rooms first and removes them afterwards, so one room with another participant
// keeps the whole set, including those already looked at.
void LocalPrivateStore::closeRooms(const Run& run) {
    // Rooms another player took part in stay with what was written there.
    LocalChatStore& chat = m_state.chat();
    const QString id = runID(run.number);
    QStringList rooms;
    // Index 0 is the run's general room and 1 to nbDeals are the rooms of its deals: a run of 3
    // deals has four ids to look up. A room that doesn't exist is passed over.
    for (int deal = 0; deal <= run.nbDeals; ++deal) {
        const QString roomID =
            LocalChatRoomRoutes::tournamentRoomID(id, deal == 0 ? std::nullopt : std::optional(deal));
        if (const LocalChatRoom* room = chat.room(roomID)) {
            if (std::any_of(room->participants.cbegin(), room->participants.cend(),
                            [&run](qint64 p) { return p != run.ownerID; }))
                return;
            rooms << roomID;
        }
    }
    for (const QString& roomID : std::as_const(rooms))
        chat.rooms().remove(roomID);
    chat.sweepPictures();
}

// The owner has access at any time, another player once he has started. An unknown run and a
// player who hasn't started give the same empty answer; hasEntered() is the one that tells them
// apart.
std::optional<LocalChatRoomRoutes::Access> LocalPrivateStore::roomAccess(const QString& tournamentID,
                                                                         qint64 playerID) {
    load();
    const Run* run = runByID(tournamentID);
    if (!run)
        return std::nullopt;
    const bool owner = run->ownerID == playerID;
    if (!owner && !hasStarted(*run, playerID))
        return std::nullopt;
    return LocalChatRoomRoutes::Access{int(run->nbDeals), owner};
}

// Three answers: empty when there is no such run, false when the player hasn't entered it, true
// when he has. Test the optional itself before its value.
std::optional<bool> LocalPrivateStore::hasEntered(const QString& tournamentID, qint64 playerID) {
    load();
    const Run* run = runByID(tournamentID);
    return run ? std::optional(hasStarted(*run, playerID)) : std::nullopt;
}

// Empty for an unknown id, which differs from a run whose name is an empty text.
std::optional<QString> LocalPrivateStore::nameOf(const QString& tournamentID) {
    load();
    const Run* run = runByID(tournamentID);
    return run ? std::optional(run->name) : std::nullopt;
}

// Notes that the player entered the run. A second call for the same run adds no second entry, but
// goes through the rooms and the save again. An unknown run or a request without a player changes
// nothing. Dates and access aren't looked at here; playRefusal() tests them.
void LocalPrivateStore::noteStart(const RecordedRequest& r) {
    load();
    const qint64 playerID = m_state.playerFor(r).value_or(0);
    const QString id = r.json().value(QStringLiteral("tournamentID")).toString();
    if (const Run* run = runByID(id); run && playerID > 0) {
        if (const auto account = m_state.accounts().byPlayerID(playerID)) {
            // This is a copy: the change reaches the account only through the insert into services
            // further down.
            QJsonObject kept = keptBy(playerID);
            QStringList started = privateKeys::textsOf(kept.value(privateKeys::kStarted));
            if (!started.contains(id)) {
                started.append(id);
                kept.insert(privateKeys::kStarted, QJsonArray::fromStringList(started));
                account->services.insert(privateKeys::kKept, kept);
            }
        }
        LocalChatRoomRoutes::join(m_state.chat(), id, playerID, {int(run->nbDeals), run->ownerID == playerID},
                                  QDateTime::currentMSecsSinceEpoch());
        // The list of runs is unchanged, so the state is saved directly, without keep().
        m_state.save();
    }
}

// Merges the rows of the player's book with the private runs he began. Rows of tournaments this
// store doesn't know pass through unchanged, rows of begun runs are refreshed, and begun runs
// missing from the book get a new row.
QJsonArray LocalPrivateStore::archivesFor(qint64 playerID, const QJsonArray& book) {
    load();
    QStringList begun = privateKeys::textsOf(keptBy(playerID).value(privateKeys::kStarted));
    // A game recorded in this category also makes a run begun, even if the account holds no note
    // of the start. The number has to match kCategory in progressOf(), or begun runs and played
    // deals would disagree.
    for (const auto& game : m_state.games().gamesOf(playerID))
        if (game->record.value(QLatin1String("categoryID")).toInteger() == 15 &&
            !begun.contains(game->tournamentID))
            begun.append(game->tournamentID);
    const QDateTime now = QDateTime::currentDateTimeUtc();
    // A run's row tells its own terms and unread messages, whatever a book of an earlier version
    // kept, and, once the player has played there, his place in its ranking as the ranking shows it.
    const auto withRun = [&](const Run& run, QJsonObject row) {
        const QString id = runID(run.number);
        row.insert(QStringLiteral("countDeal"), run.nbDeals);
        row.insert(QStringLiteral("resultType"), run.rankingType);
        row.insert(QStringLiteral("nbUnreadMessages"), unreadMessages(id, playerID));
        if (!begun.contains(id))
            return row;
        const Progress progress = progressOf(run, playerID);
        const bool played = !progress.playedDeals.isEmpty();
        row.insert(QStringLiteral("listPlayedDeals"), QJsonArray::fromStringList(progress.playedDeals));
        // Over for this player when his deals are done or the time is up, whichever comes first:
        // with 4 of 8 deals played the row turns finished once now reaches run.end.
        row.insert(QStringLiteral("finished"), progress.playedDeals.size() >= run.nbDeals || now >= run.end);
        // The players in the ranking, so that the count fits the rank beside it. runFor() gives
        // the entrants instead, who may not have finished a deal.
        row.insert(QStringLiteral("nbPlayers"), progress.localPlayers);
        // A player who began but has no played deal has no place yet: -1 says so, with a result of
        // 0.
        row.insert(QStringLiteral("rank"), played ? progress.own.rank : -1);
        row.insert(QStringLiteral("result"), played ? progress.own.result : 0.0);
        return row;
    };
    QList<QJsonObject> rows;
    QSet<QString> listed;
    for (const QJsonValue& v : book) {
        const QString id = v.toObject().value(QLatin1String("tournamentID")).toString();
        const Run* run = runByID(id);
        // Books of an earlier version listed generated runs the player never played.
        if (run && !begun.contains(id))
            continue;
        rows.append(run ? withRun(*run, v.toObject()) : v.toObject());
        // Keeps the next loop from adding a second row for a run the book already has.
        listed.insert(id);
    }
    for (const QString& id : std::as_const(begun))
        if (const Run* run = runByID(id); run && !listed.contains(id))
            rows.append(withRun(*run, QJsonObject{{"tournamentID", id},
                                                  {"name", run->name},
                                                  {"date", run->start.toMSecsSinceEpoch()}}));
    // Newest first. The sort is stable, so rows of the same date keep their order, the book's
    // before the added ones. A row without a date counts as 0 and so comes after those with a
    // positive date.
    std::stable_sort(rows.begin(), rows.end(), [](const QJsonObject& a, const QJsonObject& b) {
        return a.value(QLatin1String("date")).toInteger() > b.value(QLatin1String("date")).toInteger();
    });
    QJsonArray out;
    for (const QJsonObject& row : std::as_const(rows))
        out.append(row);
    return out;
}

// An unknown run gives 0, the same as a run with nothing unread.
qint64 LocalPrivateStore::unreadMessages(const QString& tournamentID, qint64 playerID) {
    load();
    const Run* run = runByID(tournamentID);
    return run ? LocalChatRoomRoutes::unreadFor(m_state.chat(), tournamentID, playerID, int(run->nbDeals))
               : 0;
}

// Compares whole ids as texts and takes no number out of them, so a malformed id simply finds
// nothing. The result points into m_runs: don't hold it across an append, a removal or a load()
// that still has to read.
const LocalPrivateStore::Run* LocalPrivateStore::runByID(const QString& tournamentID) const {
    const auto it = std::find_if(m_runs.cbegin(), m_runs.cend(),
                                 [&](const Run& r) { return runID(r.number) == tournamentID; });
    return it == m_runs.cend() ? nullptr : &*it;
}

// Several runs can share settings, and this gives the first in the list. Use it for what addRun()
// copies from one to the next, such as owner, name and access rule, not for the dates.
const LocalPrivateStore::Run* LocalPrivateStore::runByProperties(const QString& id) const {
    const auto it = std::find_if(m_runs.cbegin(), m_runs.cend(),
                                 [&](const Run& r) { return propertiesID(r.settings) == id; });
    return it == m_runs.cend() ? nullptr : &*it;
}

// Gives a copy, so a caller that changes it must insert it back; a player without an account gets
// an empty object. It may write to the account but doesn't save: the change goes out with a later
// save, and if none comes it is simply made again.
QJsonObject LocalPrivateStore::keptBy(qint64 playerID) {
    const auto account = m_state.accounts().byPlayerID(playerID);
    if (!account)
        return {};
    QJsonObject kept = account->services.value(privateKeys::kKept).toObject();
    // Data files of an earlier version gave every account the same four favourites.
    if (!kept.value(privateKeys::kChecked).toBool()) {
        // Only this exact list, in this order, is taken away; with one mark more or less it is the
        // player's own and stays. kChecked makes the test happen once, so a player who later picks
        // these four keeps them.
        const QStringList seeded{propertiesID(13), propertiesID(14), propertiesID(15), propertiesID(16)};
        if (privateKeys::textsOf(kept.value(privateKeys::kFavorites)) == seeded)
            kept.remove(privateKeys::kFavorites);
        kept.insert(privateKeys::kChecked, true);
        account->services.insert(privateKeys::kKept, kept);
    }
    return kept;
}

// Reads the stored list as it stands. keptBy() may write to the account and isn't const, so this
// const query can't go through it.
bool LocalPrivateStore::isFavorite(qint64 playerID, const QString& id) const {
    const auto account = m_state.accounts().byPlayerID(playerID);
    return account &&
           privateKeys::textsOf(
               account->services.value(privateKeys::kKept).toObject().value(privateKeys::kFavorites))
               .contains(id);
}

// Returns false and changes nothing for unknown settings, for a player without an account and for
// the owner, whose runs summary() lists anyway.
bool LocalPrivateStore::setFavorite(qint64 playerID, const QString& id, bool on) {
    load();
    const Run* run = runByProperties(id);
    const auto account = m_state.accounts().byPlayerID(playerID);
    if (!run || !account || run->ownerID == playerID)
        return false;
    QJsonObject kept = keptBy(playerID);
    QStringList favorites = privateKeys::textsOf(kept.value(privateKeys::kFavorites));
    // Only settings that last: a removed one's mark goes with it.
    favorites.removeIf([this, &id](const QString& other) { return other == id || !runByProperties(other); });
    // The id was taken out above in either case, so switching on twice leaves one entry, and
    // switching off an absent one leaves the list without it.
    if (on)
        favorites.append(id);
    kept.insert(privateKeys::kFavorites, QJsonArray::fromStringList(favorites));
    account->services.insert(privateKeys::kKept, kept);
    m_state.save();
    return true;
}

// Describes the settings rather than the run: startDate is propertiesStart, which later runs of
// the same settings copy. The counts are taken afresh: with nbPlayersFavorite 5 and two accounts
// that marked it, one a friend of the player, the answer has 7 followers and 1 friend.
QJsonObject LocalPrivateStore::propertiesOf(const Run& run, qint64 playerID) {
    // Generated followers, and the accounts that chose it; the player's friends are accounts.
    qint64 followers = run.nbPlayersFavorite;
    qint64 friends = 0;
    for (const auto& account : m_state.accounts().all())
        if (privateKeys::textsOf(
                account->services.value(privateKeys::kKept).toObject().value(privateKeys::kFavorites))
                .contains(propertiesID(run.settings))) {
            ++followers;
            // The player himself counts as a follower but not as his own friend.
            if (account->playerID != playerID &&
                (m_state.relations().mask(playerID, account->playerID) & LocalRelationStore::friends))
                ++friends;
        }
    // Never the password, not even to its owner: the creation form is where it is set.
    return QJsonObject{{"propertiesID", propertiesID(run.settings)},
                       {"name", run.name},
                       {"nbDeals", run.nbDeals},
                       {"startDate", run.propertiesStart.toMSecsSinceEpoch()},
                       {"rankingType", run.rankingType},
                       {"duration", run.duration},
                       {"recurrence", run.recurrence},
                       {"accessRule", run.accessRule},
                       {"description", run.description},
                       {"nbPlayersFavorite", followers},
                       {"nbFriendsFavorite", friends}};
}

bool LocalPrivateStore::isOpenTo(const QString& tournamentID, qint64 playerID) {
    load();
    const Run* run = runByID(tournamentID);
    return run && isOpenTo(*run, playerID);
}

// Grants go by run, not by settings: a player let into one weekly run by its password has no
// access yet to the next. Dates play no part here.
bool LocalPrivateStore::isOpenTo(const Run& run, qint64 playerID) {
    return run.accessRule == QLatin1String("public") || run.ownerID == playerID ||
           privateKeys::textsOf(keptBy(playerID).value(privateKeys::kGranted)).contains(runID(run.number));
}

// The answer depends on the player, so it can't be reused for another one. get() and playRefusal()
// read accessGranted out of it instead of asking isOpenTo(), so that key must keep its name and
// meaning.
QJsonObject LocalPrivateStore::runFor(const Run& run, qint64 playerID) {
    const QJsonObject kept = keptBy(playerID);
    const bool favorite =
        privateKeys::textsOf(kept.value(privateKeys::kFavorites)).contains(propertiesID(run.settings));
    const QJsonObject properties = propertiesOf(run, playerID);
    const bool open = isOpenTo(run, playerID);
    const Progress progress = progressOf(run, playerID);
    const auto ownerAccount = m_state.accounts().byPlayerID(run.ownerID);
    // An account's owner shows online while he is, with his own picture; a made-up one never.
    return QJsonObject{
        {"tournamentID", runID(run.number)},
        {"properties", properties},
        {"owner", QJsonObject{{"playerID", run.ownerID},
                              {"pseudo", run.ownerPseudo},
                              {"countryCode", run.ownerCountry},
                              {"avatar", ownerAccount && !ownerAccount->avatar.isEmpty()},
                              {"connected", ownerAccount && m_state.isOnline(run.ownerID)}}},
        {"nbPlayers", progress.entrants},
        {"nbFriends", progress.entrantFriends},
        {"startDate", run.start.toMSecsSinceEpoch()},
        {"endDate", run.end.toMSecsSinceEpoch()},
        {"nbUnreadMessages", unreadMessages(runID(run.number), playerID)},
        {"listPlayedDeals", QJsonArray::fromStringList(progress.playedDeals)},
        {"favorite", favorite},
        {"accessGranted", open},
        {"playerStarted",
         !progress.playedDeals.isEmpty() ||
             privateKeys::textsOf(kept.value(privateKeys::kStarted)).contains(runID(run.number))}};
}

// A start is noted before the first deal is over, and a finished deal counts even without the
// note. The list is tried first because progressOf() has to go through the games and the accounts.
bool LocalPrivateStore::hasStarted(const Run& run, qint64 playerID) {
    return privateKeys::textsOf(keptBy(playerID).value(privateKeys::kStarted)).contains(runID(run.number)) ||
           !progressOf(run, playerID).playedDeals.isEmpty();
}

// Derives a player's progress from the finished games and the noted starts: the deals he played,
// his place, and how many entered. It is const, so it reads the accounts' services directly
// instead of through keptBy().
LocalPrivateStore::Progress LocalPrivateStore::progressOf(const Run& run, qint64 playerID) const {
    constexpr qint64 kCategory = 15;
    const QString id = runID(run.number);
    // Deals left unfinished are stored as forfeited and count as played, as they do online.
    QList<QJsonObject> mine;
    QSet<qint64> players;
    for (const auto& game : m_state.games().finishedIn(id)) {
        if (game->tournamentID != id ||
            game->record.value(QLatin1String("categoryID")).toInteger() != kCategory)
            continue;
        // A set, so a player with eight finished deals is still one player.
        players.insert(game->playerID);
        if (game->playerID == playerID)
            mine.append(game->record);
    }
    // Game ids sort as text ("G10" before "G9"): the deal's index gives the order of play.
    std::sort(mine.begin(), mine.end(), [](const QJsonObject& a, const QJsonObject& b) {
        return a.value(QLatin1String("index")).toInteger() < b.value(QLatin1String("index")).toInteger();
    });
    Progress out;
    // Its players, measured against the robots' table as well but counted and ranked among
    // themselves: the robots' table is no player of the run.
    const auto standings = players.isEmpty() ? QHash<qint64, LocalResultRoutes::Standing>()
                                             : LocalResultRoutes::standings(m_state, id, run.rankingType);
    for (auto it = standings.cbegin(); it != standings.cend(); ++it)
        if (it.key() != LocalResultRoutes::kRobotsID)
            ++out.localPlayers;
    // Whoever entered is one of them from then on, before his first deal is over too.
    QSet<qint64> entered = players;
    entered.remove(LocalResultRoutes::kRobotsID);
    // Joins two sources: with finished games by A and B and noted starts by B and C there are
    // three entrants, C among them without a finished game.
    for (const auto& account : m_state.accounts().all())
        if (privateKeys::textsOf(
                account->services.value(privateKeys::kKept).toObject().value(privateKeys::kStarted))
                .contains(id))
            entered.insert(account->playerID);
    for (const qint64 entrant : std::as_const(entered)) {
        ++out.entrants;
        if (entrant != playerID &&
            (m_state.relations().mask(playerID, entrant) & LocalRelationStore::friends))
            ++out.entrantFriends;
    }
    // A player without a standing gets a default one here, so look at playedDeals before using
    // rank or result, as archivesFor() does.
    out.own = standings.value(playerID);
    if (standings.contains(playerID)) {
        // Counts his rank anew without the robots: 1 plus the players whose rank is smaller. With
        // the robots at 1, two players tied at 2 and one at 4, the tied ones get 1 and the last
        // gets 1 + 2 = 3.
        out.own.rank = 1;
        for (auto it = standings.cbegin(); it != standings.cend(); ++it)
            out.own.rank +=
                it.key() != LocalResultRoutes::kRobotsID && it->rank < standings.value(playerID).rank;
    }
    for (const QJsonObject& record : std::as_const(mine)) {
        const QString deal = record.value(QLatin1String("dealIDstr")).toString();
        // Takes a deal once, leaves out records without a deal id and stops at nbDeals, so callers
        // can compare the size directly with the run's length: records of d1, d2 and d1 give two
        // played deals.
        if (!deal.isEmpty() && !out.playedDeals.contains(deal) && out.playedDeals.size() < run.nbDeals)
            out.playedDeals.append(deal);
    }
    return out;
}

} // namespace qv::local
