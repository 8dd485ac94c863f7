/*
 * Holds the server's state in memory and writes it to an SQLite file as differences: save()
 * compares the stores with copies of what was last committed and puts the changed rows into one
 * transaction. open() fills the memory from the file, or the file from the memory or from a JSON
 * data file. A call is bracketed by beginChange() and finishChange(); when a write is refused, the
 * state is read back from the database and the events the call appended are taken out again.
 * Sessions live here too, with their event logs, and presence is worked out from them.
 */
#include "state/LocalServerState.h"

#include "core/GameServer.h"
#include "state/LocalDatabase.h"

#include "platform/Clock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTimer>
#include <QUuid>

#include <algorithm>
#include <cstdio>

namespace qv::local {

namespace {
// Idle sessions are also swept at every sign-in; this catches a server nobody signs in to.
constexpr int kSweepIntervalMs = 60 * 1000;

// A session's lastUsed is on this clock, while event timestamps come from Clock::now(), so the two
// kinds of value should not be compared with each other.
qint64 watchdogMs() {
    return Clock::watchdogNow().toMSecsSinceEpoch();
}
} // namespace

LocalServerState::LocalServerState(QObject* parent)
    : QObject(parent) {
    auto* sweep = new QTimer(this);
    connect(sweep, &QTimer::timeout, this, &LocalServerState::endIdleSessions);
    sweep->start(kSweepIntervalMs);
}

// Defined here because destroying m_db needs LocalDatabase as a complete type, and this file
// includes its header.
LocalServerState::~LocalServerState() = default;

namespace {

QByteArray compact(const QJsonObject& o) {
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}
// A value of any kind as a row's text, and back.
QByteArray wrapped(const QJsonValue& v) {
    // A JSON document has an object or an array at its top, so a bare string or number is put into
    // an array of one: 5 is stored as [5].
    return QJsonDocument(QJsonArray{v}).toJson(QJsonDocument::Compact);
}
// Text that does not parse gives an undefined value, and inserting that into a QJsonObject leaves
// the key out.
QJsonValue unwrapped(const QByteArray& text) {
    return QJsonDocument::fromJson(text).array().at(0);
}
QJsonObject parsed(const QByteArray& text) {
    return QJsonDocument::fromJson(text).object();
}
// An SQLite file begins with these 15 characters and a zero byte; the length of 16 takes in the
// literal's terminator. A file that cannot be opened or is shorter counts as no database.
bool isDatabase(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && file.read(16) == QByteArray("SQLite format 3", 16);
}
// SQLite keeps its log and journal in files beside the database. One left by an earlier run must
// not be found next to a new database of the same name, so they go together; a file that is not
// there is no error.
void removeDatabase(const QString& path) {
    for (const char* suffix : {"", "-wal", "-shm", "-journal"})
        QFile::remove(path + QLatin1String(suffix));
}
// The room's own fields, its messages apart.
QJsonObject roomRow(LocalChatRoom room) {
    // The room is a copy, so it can be emptied here. Clearing before toJson() avoids building JSON
    // for a long chat that would be thrown away; the messages have a table of their own, and
    // load() puts the key back.
    room.messages.clear();
    QJsonObject o = room.toJson();
    o.remove(QStringLiteral("messages"));
    return o;
}
// Lets writeChanges() tell a changed room from a room with just a new message, which then costs
// one message row and leaves the room's row alone.
bool sameRoomFields(LocalChatRoom a, LocalChatRoom b) {
    a.messages.clear();
    b.messages.clear();
    return a == b;
}

} // namespace

// m_ready stays false until the state and the file agree. While it is false, failed() plans no
// reload, so a write refused in here is reported to the caller and the memory keeps what it holds.
bool LocalServerState::open(const QString& path, QString* error) {
    m_ready = false;
    m_path = path;
    // Pictures live as files beside the data file, not inside it.
    m_chat.pictures().setFolder(path + QStringLiteral("-pictures"));
    const QFileInfo info(path);
    QDir().mkpath(info.absolutePath());
    // An existing file with content but without the SQLite header is taken for a JSON data file.
    // An empty file is treated like a missing one.
    if (info.exists() && !isDatabase(path) && info.size() > 0) {
        if (!importJson(path, error))
            return false;
    } else if (!info.exists() || info.size() == 0) {
        // A new file keeps what the server holds already.
        if (!openDatabase(path, error) || !writeAll()) {
            // openDatabase() has already given its reason and dropped m_db when it fails. A
            // database still held here means that writing failed, and its message must be copied
            // before the reset.
            if (error && m_db)
                *error = m_db->error();
            m_db.reset();
            return false;
        }
    } else if (!openDatabase(path, error) || !load(false)) {
        if (error && m_db)
            *error = m_db->error();
        m_db.reset();
        return false;
    }
    // After an import the signal below comes for the second time, and reload() emits it again
    // later, so whoever listens must be able to take the state more than once.
    m_ready = true;
    Q_EMIT opened();
    return true;
}

// On failure m_db is left null, which save() understands as having no file; the reason is copied
// out first, as it goes with the object.
bool LocalServerState::openDatabase(const QString& path, QString* error) {
    m_db = std::make_unique<LocalDatabase>();
    if (m_db->open(path))
        return true;
    if (error)
        *error = m_db->error();
    m_db.reset();
    return false;
}

bool LocalServerState::importJson(const QString& path, QString* error) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &parseError);
    file.close();
    if (!document.isObject()) {
        if (error)
            *error = parseError.errorString();
        return false;
    }
    // The state is now in memory alone. From here on a failure returns false with m_db null and
    // with the JSON file still at its path.
    readJson(document.object());
    // The stores read theirs first: what they move out of the data file (pictures, attachments)
    // never reaches the database.
    Q_EMIT opened();
    // Written whole into a new file that replaces the old one in one step; the old one stays
    // beside it. A run stopped half way finds the JSON file again and starts over.
    const QString making = path + QStringLiteral(".importing");
    removeDatabase(making);
    if (!openDatabase(making, error))
        return false;
    const bool written = writeAll();
    // Copied before the reset, which destroys the database object and its message with it.
    const QString reason = m_db->error();
    m_db.reset();
    const QString kept = importedPath(path);
    // QFile::copy() does not overwrite, so a copy kept by an earlier attempt has to go first.
    QFile::remove(kept);
    // The order matters: the JSON file is copied aside before the rename puts the database in its
    // place, so there is no moment without a full copy of the data. std::rename replaces an
    // existing target on POSIX systems, which QFile::rename() refuses to do.
    if (!written || !QFile::copy(path, kept) ||
        std::rename(QFile::encodeName(making).constData(), QFile::encodeName(path).constData()) != 0) {
        if (error)
            *error = written ? QStringLiteral("cannot replace the data file") : reason;
        removeDatabase(making);
        return false;
    }
    QFile::setPermissions(kept, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    std::printf("qv-localserver: %s was read into a database; the file is kept as %s\n", qPrintable(path),
                qPrintable(kept));
    std::fflush(stdout);
    return openDatabase(path, error);
}

// Takes the parts from the JSON form. Table rows and sessions are not among them, so m_tables and
// m_sessions are left as they are.
void LocalServerState::readJson(const QJsonObject& root) {
    m_accounts.fromJson(root.value("accounts").toObject());
    m_games.fromJson(root.value("games").toObject());
    m_relations.fromJson(root.value("relations").toArray());
    m_tournamentBook = root.value("tournaments").toObject();
    m_readNotices.clear();
    const QJsonObject read = root.value("readNotices").toObject();
    // JSON keys are strings, so the player's id is parsed back; an entry whose key is no number is
    // skipped, as is a notice id that is not a string.
    for (auto it = read.begin(); it != read.end(); ++it) {
        bool ok = false;
        const qint64 player = it.key().toLongLong(&ok);
        if (!ok)
            continue;
        for (const QJsonValue& id : it.value().toArray())
            if (id.isString())
                m_readNotices[player].insert(id.toString());
    }
    m_chat.fromJson(root.value("chat").toObject());
    m_stores = root.value("stores").toObject();
}

// Replaces the state in memory by what the tables hold, putting rows together into the JSON shapes
// the stores read. With refused set, it undoes a change that could not be written, and sessions of
// players who no longer exist are ended.
bool LocalServerState::load(bool refused) {
    LocalDatabase& db = *m_db;
    // Cleared here and looked at once after the last query, so one check covers them all.
    db.clearError();
    QJsonObject accounts;
    QJsonObject chat;
    {
        LocalDatabase::Query q(db, "SELECT key, value FROM meta");
        while (q.next()) {
            if (q.text(0) == QLatin1String("accounts"))
                accounts = parsed(q.bytes(1));
            else if (q.text(0) == QLatin1String("chat"))
                chat = parsed(q.bytes(1));
        }
    }
    QJsonArray list;
    {
        LocalDatabase::Query q(db, "SELECT body FROM accounts ORDER BY player_id");
        while (q.next())
            list.append(parsed(q.bytes(0)));
    }
    accounts.insert(QStringLiteral("accounts"), list);
    const QList<LocalAccountStore::AccountPtr> before = m_accounts.all();
    m_accounts.fromJson(accounts);
    m_accounts.keepObjectsOf(before);

    // Games still under way are the engine's, not the database's.
    QList<LocalGameStore::GamePtr> running;
    for (const QString& id : m_games.takeChanged())
        if (const auto game = m_games.find(id); game && !game->finished)
            running.append(game);
    QJsonArray games;
    {
        LocalDatabase::Query q(db, "SELECT game_id, tournament_id, player_id, body FROM games");
        while (q.next())
            games.append(QJsonObject{{"gameID", q.text(0)},
                                     {"tournamentID", q.text(1)},
                                     {"playerID", q.integer(2)},
                                     {"record", parsed(q.bytes(3))}});
    }
    m_games.fromJson(QJsonObject{{"finished", games}});
    for (const auto& game : std::as_const(running))
        m_games.add(game);
    // The result is dropped on purpose: reading the games in must not leave them marked, or the
    // next save() would write them all again.
    m_games.takeChanged();

    QJsonArray links;
    {
        LocalDatabase::Query q(db, "SELECT from_id, to_id, mask, message FROM relations");
        while (q.next())
            links.append(QJsonObject{{"from", q.integer(0)},
                                     {"to", q.integer(1)},
                                     {"mask", q.integer(2)},
                                     {"message", q.text(3)}});
    }
    m_relations.fromJson(links);

    m_tournamentBook = {};
    {
        LocalDatabase::Query q(db, "SELECT key, body FROM book");
        while (q.next())
            m_tournamentBook.insert(q.text(0), unwrapped(q.bytes(1)));
    }
    m_tables.clear();
    {
        LocalDatabase::Query q(db, "SELECT game_id, body FROM tables");
        while (q.next())
            m_tables.insert(q.text(0), parsed(q.bytes(1)));
    }
    m_readNotices.clear();
    {
        LocalDatabase::Query q(db, "SELECT player_id, notice_id FROM read_notices");
        while (q.next())
            m_readNotices[q.integer(0)].insert(q.text(1));
    }
    m_stores = {};
    {
        LocalDatabase::Query q(db, "SELECT name, body FROM stores");
        while (q.next())
            m_stores.insert(q.text(0), unwrapped(q.bytes(1)));
    }

    // Gathered by room before the rooms are read, so that each room can be completed in one go; a
    // room without rows here gets an empty array.
    QHash<QString, QJsonArray> messages;
    {
        // In the order they were written: a room's oldest first.
        LocalDatabase::Query q(db, "SELECT room_id, body FROM messages ORDER BY rowid");
        while (q.next())
            messages[q.text(0)].append(parsed(q.bytes(1)));
    }
    QJsonArray rooms;
    {
        LocalDatabase::Query q(db, "SELECT room_id, body FROM rooms");
        while (q.next()) {
            QJsonObject room = parsed(q.bytes(1));
            room.insert(QStringLiteral("messages"), messages.value(q.text(0)));
            rooms.append(room);
        }
    }
    QJsonObject pictures;
    {
        LocalDatabase::Query q(db, "SELECT picture_id, body FROM pictures");
        while (q.next())
            pictures.insert(q.text(0), parsed(q.bytes(1)));
    }
    chat.insert(QStringLiteral("rooms"), rooms);
    chat.insert(QStringLiteral("pictures"), pictures);
    m_chat.fromJson(chat);

    // Sessions outlive the run: a client signed in before a restart goes on without signing in
    // again. Their event logs do not; what the events told is in the records.
    QHash<QString, SavedSession> sessions;
    {
        LocalDatabase::Query q(
            db, "SELECT session_id, player_id, opened, last_used, last_timestamp FROM sessions");
        while (q.next()) {
            const QString id = q.text(0);
            sessions.insert(id, {q.integer(1), q.integer(2), q.integer(3)});
            // A session already in memory is newer than its row and has its event log, so just the
            // saved copy is noted and the live one stays.
            if (m_sessions.contains(id))
                continue;
            LocalSession session;
            session.id = id;
            session.playerID = q.integer(1);
            session.opened = q.integer(2);
            session.lastUsed = q.integer(3);
            session.lastTimestamp = q.integer(4);
            // The client has not been heard from in this run, so the player does not count as
            // online until useSession() clears the flag.
            session.away = true;
            // The counter goes on above the highest one read: after rows with 7 and 9 the next
            // session gets 10, and openSession() can still tell which is oldest.
            m_sessionsOpened = std::max(m_sessionsOpened, session.opened);
            m_sessions.insert(id, session);
        }
    }
    if (db.errorCode() != 0)
        return false;
    // Set only after the queries passed the check, so a failed read does not replace the record of
    // which sessions the file holds.
    m_savedSessions = sessions;
    // A session the database does not hold is written with the next commit, unless the change it
    // refused made its player; before the first read, one opened without a data file is written
    // with the next change.
    if (refused) {
        // The ids are collected first because endSession() erases from the hash this loop walks
        // through.
        QStringList unmade;
        for (auto it = m_sessions.cbegin(); it != m_sessions.cend(); ++it)
            if (!m_savedSessions.contains(it.key()) && !m_accounts.byPlayerID(it->playerID))
                unmade.append(it.key());
        for (const QString& id : std::as_const(unmade))
            endSession(id);
    }
    // What a refused transaction had noted as written is dropped, or keepCommitted() would enter
    // it among the sessions just read.
    m_writtenSessions.clear();
    keepCommitted();
    return true;
}

// Takes copies of the state as the database now holds it; writeChanges() compares with them next
// time. It may run only after a COMMIT or a full read, since a difference forgotten here is never
// written.
void LocalServerState::keepCommitted() {
    m_savedAccounts.clear();
    // The account itself is copied, not the pointer: a copied pointer would show every later edit
    // on both sides and no change would be seen.
    for (const auto& account : m_accounts.all())
        m_savedAccounts.insert(account->playerID, *account);
    m_savedAccountCounters = m_accounts.countersJson();
    m_savedLinks = m_relations.links();
    m_savedBook = m_tournamentBook;
    m_savedNotices = m_readNotices;
    m_savedRooms = m_chat.rooms();
    m_savedChatCounters = m_chat.countersJson();
    // Building the pictures' JSON is skipped while their revision stands still.
    if (m_savedPictureRevision != m_chat.pictures().revision()) {
        m_savedPictures = m_chat.pictures().toJson();
        m_savedPictureRevision = m_chat.pictures().revision();
    }
    m_savedStores = m_stores;
    // Here the session rows of the committed transaction enter the saved copy: a value means the
    // row was written, an empty optional that it was deleted.
    for (auto it = m_writtenSessions.cbegin(); it != m_writtenSessions.cend(); ++it) {
        if (it.value())
            m_savedSessions.insert(it.key(), *it.value());
        else
            m_savedSessions.remove(it.key());
    }
    m_writtenSessions.clear();
    m_changedGames.clear();
    m_changedTables.clear();
}

// An empty row removes the table's entry. Removing what is not there, or setting the same row
// again, marks nothing. The method does not save: the marked id waits for the next save().
void LocalServerState::keepTable(const QString& gameID, const QJsonObject& row) {
    if (row.isEmpty() ? !m_tables.remove(gameID) : m_tables.value(gameID) == row)
        return;
    if (!row.isEmpty())
        m_tables.insert(gameID, row);
    m_changedTables.insert(gameID);
}

void LocalServerState::store(const QString& name, const QJsonObject& data) {
    m_stores.insert(name, data);
    save();
}

// Ids that were read before leave the set's size unchanged, and then nothing is saved.
void LocalServerState::markNoticesRead(qint64 playerID, const QStringList& ids) {
    QSet<QString>& read = m_readNotices[playerID];
    const qsizetype before = read.size();
    for (const QString& id : ids)
        read.insert(id);
    if (read.size() != before)
        save();
}

// Makes save() write the whole state by forgetting what was committed: against empty copies
// everything counts as new.
bool LocalServerState::writeAll() {
    m_savedAccounts.clear();
    m_savedAccountCounters = {};
    m_savedLinks.clear();
    m_savedBook = {};
    m_savedNotices.clear();
    m_savedRooms.clear();
    m_savedChatCounters = {};
    m_savedPictures = {};
    // Pictures are compared by revision, which starts at 0, so with 0 here they are written unless
    // there has been no change to them at all.
    m_savedPictureRevision = 0;
    m_savedStores = {};
    m_savedSessions.clear();
    // Games and tables have no saved copies; they are written by marked id, so each one must be
    // marked. Games under way get no row and are left out.
    for (const auto& game : m_games.finished())
        m_games.touch(game->gameID);
    for (auto it = m_tables.cbegin(); it != m_tables.cend(); ++it)
        m_changedTables.insert(it.key());
    return save();
}

// Opened by the first row that needs writing, so a save() without changes never takes the
// database's lock. IMMEDIATE asks for the write lock at once, so that a locked database is noticed
// here and not part way through the rows.
bool LocalServerState::begin() {
    if (m_inTransaction)
        return true;
    m_inTransaction = m_db->exec("BEGIN IMMEDIATE");
    return m_inTransaction;
}

// Writes what differs and commits it. It returns true as well when there was nothing to write,
// when no file is open, and when nothing but the sessions' use was refused.
bool LocalServerState::save() {
    if (!m_db) {
        // Without a file the marks would pile up. They can go because writeAll() marks every table
        // again once a file is opened.
        m_changedTables.clear();
        return true;
    }
    m_db->clearError();
    m_writtenSessions.clear();
    m_changeWritten = false;
    // Added to the marks already held, as takeChanged() hands over just those that came since it
    // was last asked.
    m_changedGames.unite(m_games.takeChanged());
    if (!writeChanges())
        return failed();
    if (!m_inTransaction) {
        // No row was due, so the ids left here belong to games still under way, which have nothing
        // to write until they finish.
        m_changedGames.clear();
        return true;
    }
    // Cleared before the COMMIT: whether it succeeds or failed() rolls it back, the transaction is
    // over, and the next put has to begin a new one.
    m_inTransaction = false;
    if (!m_db->exec("COMMIT"))
        return failed();
    keepCommitted();
    return true;
}

// Rolls back and decides how serious the refusal is. A true result means that no change was lost;
// false means that the memory is now ahead of the database and has to be read back.
bool LocalServerState::failed() {
    // Read before the ROLLBACK, which is itself a statement and may replace the message.
    const QString reason = m_db->error();
    // Also after a failed COMMIT, which leaves the transaction open.
    m_db->exec("ROLLBACK");
    m_inTransaction = false;
    // Only the sessions' use was due: nothing a call changed is lost, and a later commit writes it.
    if (!m_changeWritten) {
        // A game or table row would have set m_changeWritten, so none was due here and the marked
        // games can be forgotten.
        m_writtenSessions.clear();
        m_changedGames.clear();
        qWarning("local server: the sessions' use could not be written to %s (%s)", qPrintable(m_path),
                 qPrintable(reason));
        return true;
    }
    // A counter and not a flag, so that each bracket of beginChange() and finishChange() can tell
    // whether a failure fell inside it.
    ++m_writeFailures;
    qWarning("local server: a change was refused, it could not be written to %s (%s)", qPrintable(m_path),
             qPrintable(reason));
    // Before the file is open the state is what the server holds. Otherwise it goes back to what
    // the database holds once nothing still holds a part of it: after the change under way, or
    // after the code that saved has returned.
    if (!m_ready || m_reloadPending)
        return false;
    m_reloadPending = true;
    if (m_changes == 0)
        QMetaObject::invokeMethod(
            this,
            [this] {
                // Checked again because time has passed: settleBeforeCall() may have done the
                // reload already, or a call may be under way, whose finishChange() will do it.
                if (m_reloadPending && m_changes == 0)
                    reload();
            },
            Qt::QueuedConnection);
    return false;
}

// Goes back to the database's contents. The signal at the end lets those who hold parts of the old
// state take the new one.
void LocalServerState::reload() {
    m_reloadPending = false;
    m_changedGames.clear();
    if (!load(true))
        qWarning("local server: %s could not be read again (%s)", qPrintable(m_path),
                 qPrintable(m_db->error()));
    Q_EMIT opened();
}

// Calls can be nested; the preparations are made by the outermost one alone. The value returned
// has to be handed to the matching finishChange().
quint64 LocalServerState::beginChange() {
    if (m_changes == 0) {
        m_reading = false;
        settleBeforeCall();
    }
    ++m_changes;
    return m_writeFailures;
}

void LocalServerState::settleBeforeCall() {
    // What changed outside any call (a broadcast's line, a robot's card) is committed on its own,
    // or the state goes back to what the database holds: its refusal is not the call's, and a call
    // that only reads, or signs in, goes through while the disk stays full.
    if (m_ready && !save() && m_reloadPending)
        reload();
}

// Ends one bracket. Just the outermost one saves, so that the changes of nested calls go into the
// file together.
bool LocalServerState::finishChange(quint64 failuresBefore) {
    --m_changes;
    const bool saved = m_changes > 0 || save();
    if (m_changes == 0 && m_reloadPending)
        reload();
    // A save() inside the bracket, such as the one in store(), may have failed earlier: if the
    // counter stood at 3 at the start and is 4 now, the change was not kept.
    const bool kept = saved && m_writeFailures == failuresBefore;
    // Done after the reload, so that whoever is told of an event finds the state as it will stay.
    if (m_changes == 0)
        releaseHeldEvents(kept);
    // A call marked as reading has lost nothing by a refused write, so it succeeds either way.
    return kept || m_reading;
}

// Compares each part with its saved copy and writes the rows that differ. It stops with false at
// the first refusal; the saved copies are left alone until keepCommitted().
bool LocalServerState::writeChanges() {
    LocalDatabase& db = *m_db;
    const auto put = [&](const char* sql, auto&&... values) {
        // Set before begin(), so that a change counts as refused even when the transaction could
        // not be opened.
        m_changeWritten = true;
        if (!begin())
            return false;
        LocalDatabase::Query q(db, sql);
        // The values are bound from left to right to ?1, ?2 and so on, so their order in a call
        // must follow the numbers in its SQL.
        int index = 0;
        (q.bind(++index, values), ...);
        return q.run();
    };

    if (const QJsonObject counters = m_accounts.countersJson(); counters != m_savedAccountCounters)
        if (!put("INSERT OR REPLACE INTO meta(key, value) VALUES(?1, ?2)", QStringLiteral("accounts"),
                 compact(counters)))
            return false;
    // Collects the ids that exist now, so that the saved accounts missing from it can be deleted
    // below.
    QSet<qint64> accounts;
    for (const auto& account : m_accounts.all()) {
        accounts.insert(account->playerID);
        const auto saved = m_savedAccounts.constFind(account->playerID);
        // Unchanged accounts are passed over before their JSON is built.
        if (saved != m_savedAccounts.constEnd() && *saved == *account)
            continue;
        if (!put("INSERT OR REPLACE INTO accounts(player_id, body) VALUES(?1, ?2)", account->playerID,
                 compact(account->toJson())))
            return false;
    }
    for (auto it = m_savedAccounts.cbegin(); it != m_savedAccounts.cend(); ++it)
        if (!accounts.contains(it.key()) && !put("DELETE FROM accounts WHERE player_id = ?1", it.key()))
            return false;

    for (const QString& id : std::as_const(m_changedGames)) {
        const auto game = m_games.find(id);
        // Three cases: a finished game is written, one under way has no row yet and is skipped,
        // and one that is gone has its row deleted, which does no harm if there was none.
        if (game && game->finished) {
            if (!put("INSERT OR REPLACE INTO games(game_id, player_id, tournament_id, body) VALUES(?1, ?2, "
                     "?3, ?4)",
                     id, game->playerID, game->tournamentID, compact(game->record)))
                return false;
        } else if (!game && !put("DELETE FROM games WHERE game_id = ?1", id)) {
            return false;
        }
    }

    for (const QString& id : std::as_const(m_changedTables)) {
        const auto row = m_tables.constFind(id);
        // A marked id without an entry in m_tables was removed by keepTable(), so its row goes.
        if (row != m_tables.constEnd()
                ? !put("INSERT OR REPLACE INTO tables(game_id, body) VALUES(?1, ?2)", id, compact(*row))
                : !put("DELETE FROM tables WHERE game_id = ?1", id))
            return false;
    }

    // The comparison of the whole hash lets the usual save, with no relation changed, skip both
    // loops.
    if (!(m_relations.links() == m_savedLinks)) {
        const auto& links = m_relations.links();
        for (auto it = links.cbegin(); it != links.cend(); ++it) {
            const auto saved = m_savedLinks.constFind(it.key());
            if (saved != m_savedLinks.constEnd() && *saved == it.value())
                continue;
            if (!put("INSERT OR REPLACE INTO relations(from_id, to_id, mask, message) VALUES(?1, ?2, ?3, ?4)",
                     it.key().first, it.key().second, it->mask, it->message))
                return false;
        }
        for (auto it = m_savedLinks.cbegin(); it != m_savedLinks.cend(); ++it)
            if (!links.contains(it.key()) && !put("DELETE FROM relations WHERE from_id = ?1 AND to_id = ?2",
                                                  it.key().first, it.key().second))
                return false;
    }

    // The book and the stores: a row per name, written when its value changed.
    const auto putNamed = [&](const QJsonObject& now, const QJsonObject& saved, const char* upsert,
                              const char* remove) {
        if (now == saved)
            return true;
        // A name that is new has an undefined saved value, which differs from any value in the
        // object, null included, so additions and edits take the same way.
        for (auto it = now.begin(); it != now.end(); ++it)
            if (saved.value(it.key()) != it.value() && !put(upsert, it.key(), wrapped(it.value())))
                return false;
        for (auto it = saved.begin(); it != saved.end(); ++it)
            if (!now.contains(it.key()) && !put(remove, it.key()))
                return false;
        return true;
    };
    if (!putNamed(m_tournamentBook, m_savedBook, "INSERT OR REPLACE INTO book(key, body) VALUES(?1, ?2)",
                  "DELETE FROM book WHERE key = ?1") ||
        !putNamed(m_stores, m_savedStores, "INSERT OR REPLACE INTO stores(name, body) VALUES(?1, ?2)",
                  "DELETE FROM stores WHERE name = ?1"))
        return false;

    // Stored as one row per player and notice, so that reading one more notice adds a row instead
    // of rewriting the player's set.
    if (!(m_readNotices == m_savedNotices)) {
        for (auto it = m_readNotices.cbegin(); it != m_readNotices.cend(); ++it) {
            const QSet<QString> saved = m_savedNotices.value(it.key());
            for (const QString& id : it.value())
                if (!saved.contains(id) &&
                    !put("INSERT OR IGNORE INTO read_notices(player_id, notice_id) VALUES(?1, ?2)", it.key(),
                         id))
                    return false;
        }
        for (auto it = m_savedNotices.cbegin(); it != m_savedNotices.cend(); ++it) {
            const QSet<QString> now = m_readNotices.value(it.key());
            for (const QString& id : it.value())
                if (!now.contains(id) &&
                    !put("DELETE FROM read_notices WHERE player_id = ?1 AND notice_id = ?2", it.key(), id))
                    return false;
        }
    }

    if (const QJsonObject counters = m_chat.countersJson(); counters != m_savedChatCounters)
        if (!put("INSERT OR REPLACE INTO meta(key, value) VALUES(?1, ?2)", QStringLiteral("chat"),
                 compact(counters)))
            return false;
    const auto& rooms = m_chat.rooms();
    for (auto it = rooms.cbegin(); it != rooms.cend(); ++it) {
        const LocalChatRoom& room = it.value();
        const auto saved = m_savedRooms.constFind(it.key());
        if (saved != m_savedRooms.constEnd() && *saved == room)
            continue;
        // The room's row is written if it is new or one of its own fields changed; a difference in
        // the messages alone goes straight to the loop below.
        if ((saved == m_savedRooms.constEnd() || !sameRoomFields(*saved, room)) &&
            !put("INSERT OR REPLACE INTO rooms(room_id, body) VALUES(?1, ?2)", room.id,
                 compact(roomRow(room))))
            return false;
        // Holds the messages that have a row, by id. The pointers lead into m_savedRooms, which is
        // not changed before the commit.
        QHash<QString, const LocalChatMessage*> before;
        if (saved != m_savedRooms.constEnd())
            for (const LocalChatMessage& m : saved->messages)
                if (saved->keeps(m))
                    before.insert(m.id, &m);
        for (const LocalChatMessage& m : room.messages) {
            // A message the room does not keep gets no row. If it had one, it stays in the hash
            // and is deleted with the others that are gone.
            if (!room.keeps(m))
                continue;
            // take() also removes the entry, so what is left after the loop is what has to be
            // deleted; it gives null for a message without a row.
            const LocalChatMessage* old = before.take(m.id);
            if (old && *old == m)
                continue;
            // An update keeps the row where it is, among the room's messages in their order.
            if (!put("INSERT INTO messages(message_id, room_id, body) VALUES(?1, ?2, ?3) "
                     "ON CONFLICT(room_id, message_id) DO UPDATE SET body = excluded.body",
                     m.id, room.id, compact(m.toJson())))
                return false;
        }
        for (auto gone = before.cbegin(); gone != before.cend(); ++gone)
            if (!put("DELETE FROM messages WHERE room_id = ?1 AND message_id = ?2", room.id, gone.key()))
                return false;
    }
    // The room's messages are deleted in the same transaction, so no message row is left without
    // its room.
    for (auto it = m_savedRooms.cbegin(); it != m_savedRooms.cend(); ++it)
        if (!rooms.contains(it.key()) && (!put("DELETE FROM rooms WHERE room_id = ?1", it.key()) ||
                                          !put("DELETE FROM messages WHERE room_id = ?1", it.key())))
            return false;

    // The revision is asked first because the pictures' JSON is built for the comparison.
    if (m_chat.pictures().revision() != m_savedPictureRevision) {
        const QJsonObject pictures = m_chat.pictures().toJson();
        for (auto it = pictures.begin(); it != pictures.end(); ++it)
            if (m_savedPictures.value(it.key()) != it.value() &&
                !put("INSERT OR REPLACE INTO pictures(picture_id, body) VALUES(?1, ?2)", it.key(),
                     compact(it.value().toObject())))
                return false;
        for (auto it = m_savedPictures.begin(); it != m_savedPictures.end(); ++it)
            if (!pictures.contains(it.key()) && !put("DELETE FROM pictures WHERE picture_id = ?1", it.key()))
                return false;
    }

    for (auto it = m_savedSessions.cbegin(); it != m_savedSessions.cend(); ++it)
        if (!m_sessions.contains(it.key())) {
            if (!put("DELETE FROM sessions WHERE session_id = ?1", it.key()))
                return false;
            // Only noted for now: the saved sessions change in keepCommitted(), so after a
            // rollback the deletion is tried again.
            m_writtenSessions.insert(it.key(), std::nullopt);
        }
    // A session's use is written when it would otherwise look older than it is by a minute. It
    // comes last: every row a call changed is written before it, so that a refusal of the use alone
    // is known to be that.
    constexpr qint64 kUseWrittenMs = 60 * 1000;
    // A session without a row is written at once. For one with a row, a use 50 seconds after the
    // saved one is left out and a use 61 seconds after it is written, so that not every request
    // costs a write.
    for (const LocalSession& session : std::as_const(m_sessions)) {
        const auto saved = m_savedSessions.constFind(session.id);
        if (saved != m_savedSessions.constEnd() && session.lastUsed - saved->lastUsed < kUseWrittenMs)
            continue;
        // put() sets the flag for whatever it writes; the value from before is put back so that a
        // session's row does not count as a change.
        const bool changeBefore = m_changeWritten;
        const bool written =
            put("INSERT OR REPLACE INTO sessions(session_id, player_id, opened, last_used, last_timestamp) "
                "VALUES(?1, ?2, ?3, ?4, ?5)",
                session.id, session.playerID, session.opened, session.lastUsed, session.lastTimestamp);
        // A session's row, new or used, is no change of the call: a sign-in goes through on a full
        // disk, the player reading what is kept, and a later commit writes it.
        m_changeWritten = changeBefore;
        if (!written)
            return false;
        m_writtenSessions.insert(session.id,
                                 SavedSession{session.playerID, session.opened, session.lastUsed});
    }
    return true;
}

// Signs a player in under a new id. Idle sessions go first so that they take up no place, and if
// the player is still at the limit his oldest sessions make room. The new session's row is written
// by a later save().
QString LocalServerState::openSession(qint64 playerID) {
    endIdleSessions();
    // Asked before the new session exists, or the player would always seem to be online already.
    const bool wasOnline = isOnline(playerID);
    QList<const LocalSession*> held;
    for (const LocalSession& s : std::as_const(m_sessions))
        if (s.playerID == playerID)
            held.append(&s);
    if (held.size() >= kMaxSessionsPerPlayer) {
        std::sort(held.begin(), held.end(),
                  [](const LocalSession* a, const LocalSession* b) { return a->opened < b->opened; });
        // The ids are copied out first: endSession() erases from m_sessions, after which the
        // pointers in held can no longer be relied on.
        QStringList oldest;
        // Removes one more than the excess, to leave room for the new session: with exactly the
        // limit held, k takes the value 0 alone and one session goes.
        for (qsizetype k = 0; k <= held.size() - kMaxSessionsPerPlayer; ++k)
            oldest.append(held.at(k)->id);
        for (const QString& id : std::as_const(oldest))
            endSession(id);
    }
    LocalSession session;
    session.id = QUuid::createUuid().toString(QUuid::Id128).toUpper();
    session.playerID = playerID;
    session.lastUsed = watchdogMs();
    // A running number and not a time, so that two sessions opened in the same millisecond still
    // have an order.
    session.opened = ++m_sessionsOpened;
    m_sessions.insert(session.id, session);
    if (!wasOnline)
        Q_EMIT presenceChanged(playerID, true);
    return session.id;
}

bool LocalServerState::isIdle(const LocalSession& session) const {
    return watchdogMs() - session.lastUsed > kSessionIdleMs;
}

// Only looks: it neither renews the session nor ends an idle one, as useSession() does.
bool LocalServerState::isSessionValid(const QString& sessionID) const {
    const auto it = m_sessions.constFind(sessionID);
    return it != m_sessions.constEnd() && !isIdle(*it);
}

// Renews a session at a request. One that has been idle too long is ended here instead of being
// revived, even if the sweep has not reached it yet.
bool LocalServerState::useSession(const QString& sessionID) {
    const auto it = m_sessions.find(sessionID);
    if (it == m_sessions.end())
        return false;
    if (isIdle(*it)) {
        endSession(sessionID);
        return false;
    }
    // The time never goes back, even if the clock does.
    it->lastUsed = std::max(it->lastUsed, watchdogMs());
    if (it->away) {
        const qint64 playerID = it->playerID;
        // Asked while this session is still away, so the signal is sent only when no other session
        // had the player online.
        const bool wasOnline = isOnline(playerID);
        it->away = false;
        if (!wasOnline)
            Q_EMIT presenceChanged(playerID, true);
    }
    return true;
}

void LocalServerState::endIdleSessions() {
    // Collected first because endSession() changes the hash.
    QStringList idle;
    for (const LocalSession& s : std::as_const(m_sessions))
        if (isIdle(s))
            idle.append(s.id);
    for (const QString& id : std::as_const(idle))
        endSession(id);
}

// An idle session stays in the hash until it is swept or used, so idleness is tested here as well.
std::optional<qint64> LocalServerState::playerForSession(const QString& sessionID) const {
    const auto it = m_sessions.constFind(sessionID);
    if (it == m_sessions.constEnd() || isIdle(*it))
        return std::nullopt;
    return it->playerID;
}

std::optional<qint64> LocalServerState::playerFor(const RecordedRequest& request) const {
    return playerForSession(QString::fromUtf8(request.header("sessionID")));
}

LocalAccountStore::AccountPtr LocalServerState::accountFor(const RecordedRequest& request) const {
    const std::optional<qint64> player = playerFor(request);
    return player ? m_accounts.byPlayerID(*player) : nullptr;
}

QJsonObject LocalServerState::playerInfoOf(const LocalAccount& account) const {
    return account.playerInfo(m_games.playedBy(account.playerID));
}

// Sorted because a QHash has no fixed order. Sessions that are away are included, so their logs go
// on filling.
QStringList LocalServerState::sessionsOf(qint64 playerID) const {
    QStringList out;
    for (const LocalSession& s : m_sessions)
        if (s.playerID == playerID && !isIdle(s))
            out.append(s.id);
    out.sort();
    return out;
}

// One session that is neither away nor idle is enough; a valid session that is away does not make
// the player online.
bool LocalServerState::isOnline(qint64 playerID) const {
    for (const LocalSession& s : m_sessions)
        if (s.playerID == playerID && !s.away && !isIdle(s))
            return true;
    return false;
}

QSet<qint64> LocalServerState::onlinePlayers() const {
    QSet<qint64> out;
    for (const LocalSession& s : m_sessions)
        if (!s.away && !isIdle(s))
            out.insert(s.playerID);
    return out;
}

// The session stays valid and keeps its log; only its part in the player's presence ends, until
// useSession() brings it back. Others are told only if no other session keeps the player online.
void LocalServerState::noteEventSocketClosed(const QString& sessionID) {
    const auto it = m_sessions.find(sessionID);
    if (it == m_sessions.end() || it->away)
        return;
    const qint64 playerID = it->playerID;
    const bool wasOnline = isOnline(playerID);
    it->away = true;
    if (wasOnline && !isOnline(playerID))
        Q_EMIT presenceChanged(playerID, false);
}

void LocalServerState::endSession(const QString& sessionID) {
    const auto it = m_sessions.constFind(sessionID);
    if (it == m_sessions.constEnd())
        return;
    // Copied because the iterator is no longer valid after the erase below.
    const qint64 playerID = it->playerID;
    const bool wasOnline = isOnline(playerID);
    m_sessions.erase(it);
    Q_EMIT sessionEnded(sessionID);
    if (wasOnline && !isOnline(playerID))
        Q_EMIT presenceChanged(playerID, false);
}

// Adds an event to one session's log and returns its timestamp, or -1 for an unknown session.
// Within a change the signal is held back until it is known whether the change was kept.
qint64 LocalServerState::appendEvent(const QString& sessionID, QJsonObject event) {
    const auto it = m_sessions.find(sessionID);
    if (it == m_sessions.end())
        return -1;
    // Rising even within one millisecond, so that "after lastTS" never skips an event.
    const qint64 timestamp = std::max(Clock::now().toMSecsSinceEpoch(), it->lastTimestamp + 1);
    // If the clock still shows 5000 after an event at 5000, the new one gets 5001. The value is
    // unique within the session, and releaseHeldEvents() finds events by it.
    it->lastTimestamp = timestamp;
    if (!event.contains(QLatin1String("receiverID")))
        event.insert(QStringLiteral("receiverID"), it->playerID);
    if (!event.contains(QLatin1String("senderID")))
        event.insert(QStringLiteral("senderID"), -1);
    // The timestamp is kept beside the body, not in it, so sessions given the same event can share
    // one body.
    it->log.push_back({timestamp, std::move(event)});
    // The oldest events go first; a client that stays behind for longer than the log reaches does
    // not get them.
    while (it->log.size() > size_t(kMaxLoggedEvents))
        it->log.pop_front();
    if (m_changes > 0)
        m_heldEvents.append({sessionID, timestamp});
    else
        Q_EMIT eventAppended(sessionID);
    return timestamp;
}

// Called when the outermost change is over. If it was kept, each session is signalled once,
// however many events it received; if not, those events are removed from the logs.
void LocalServerState::releaseHeldEvents(bool kept) {
    // The member is emptied first, so that events appended by the signal's receivers do not change
    // the list being walked.
    const auto held = std::exchange(m_heldEvents, {});
    QSet<QString> told;
    for (const auto& [sessionID, timestamp] : held) {
        if (kept) {
            if (!told.contains(sessionID) && m_sessions.contains(sessionID)) {
                told.insert(sessionID);
                Q_EMIT eventAppended(sessionID);
            }
            continue;
        }
        // The session's lastTimestamp is not set back, so a timestamp that was taken out is not
        // given to another event.
        const auto it = m_sessions.find(sessionID);
        if (it == m_sessions.end())
            continue;
        std::erase_if(it->log, [ts = timestamp](const LoggedEvent& e) { return e.timestamp == ts; });
    }
}

// Returns how many sessions took the event. With none it is 0 and the event is not kept for a
// later sign-in.
int LocalServerState::appendEventForPlayer(qint64 playerID, const QJsonObject& event) {
    // Completed once, so that every session's log holds the same body rather than a copy.
    QJsonObject shared = event;
    if (!shared.contains(QLatin1String("receiverID")))
        shared.insert(QStringLiteral("receiverID"), playerID);
    if (!shared.contains(QLatin1String("senderID")))
        shared.insert(QStringLiteral("senderID"), -1);
    int count = 0;
    for (const QString& id : sessionsOf(playerID))
        if (appendEvent(id, shared) >= 0)
            ++count;
    return count;
}

QJsonArray LocalServerState::eventsAfter(const QString& sessionID, qint64 lastTS) const {
    QJsonArray out;
    visitEventsAfter(sessionID, lastTS, [&out](const QJsonObject& event) {
        out.append(event);
        return true;
    });
    return out;
}

// Hands over the events later than lastTS, oldest first, until take returns false. take must not
// append to or acknowledge this session, as that would change the log while it is being walked.
void LocalServerState::visitEventsAfter(const QString& sessionID, qint64 lastTS,
                                        const std::function<bool(const QJsonObject&)>& take) const {
    const auto it = m_sessions.constFind(sessionID);
    if (it == m_sessions.constEnd())
        return;
    for (const LoggedEvent& e : it->log) {
        if (e.timestamp <= lastTS)
            continue;
        // The timestamp goes into a copy, so the body shared by several sessions stays as it is.
        QJsonObject delivered = e.body;
        delivered.insert(QStringLiteral("timestamp"), e.timestamp);
        if (!take(delivered))
            return;
    }
}

// A client confirms what it has received, and that part of the log is dropped.
void LocalServerState::acknowledge(const QString& sessionID, qint64 lastTS) {
    const auto it = m_sessions.find(sessionID);
    if (it == m_sessions.end())
        return;
    // An acknowledgement that arrives late with an older value does not move the mark back.
    it->deliveredTS = std::max(it->deliveredTS, lastTS);
    // The log is in rising order, so looking at its front is enough: with 10, 11 and 15 in it,
    // acknowledging 11 leaves 15.
    while (!it->log.empty() && it->log.front().timestamp <= it->deliveredTS)
        it->log.pop_front();
}

qint64 LocalServerState::deliveredTS(const QString& sessionID) const {
    return m_sessions.value(sessionID).deliveredTS;
}

void LocalServerState::setTableID(const QString& sessionID, qint64 tableID) {
    const auto it = m_sessions.find(sessionID);
    if (it != m_sessions.end())
        it->tableID = tableID;
}

qint64 LocalServerState::tableID(const QString& sessionID) const {
    return m_sessions.value(sessionID, LocalSession{}).tableID;
}

// Each inner list gives name, value and data in that order, and further strings are ignored. Empty
// ones are left out: a list of "a" and "b" becomes an object with a name and a value but no data
// key.
QJsonObject LocalServerState::event(const QList<QStringList>& fields) {
    QJsonArray list;
    for (const QStringList& f : fields) {
        QJsonObject field;
        static const char* const keys[] = {"name", "value", "data"};
        for (int i = 0; i < 3 && i < f.size(); ++i)
            if (!f.at(i).isEmpty())
                field.insert(QLatin1String(keys[i]), f.at(i));
        list.append(field);
    }
    return QJsonObject{{QStringLiteral("fields"), list}};
}

} // namespace qv::local
