#include "state/LocalDatabase.h"

#include <QFile>

#include <sqlite3.h>

namespace qv::local {

namespace {

// One row per record of each kind; a record's own fields as JSON, the keys it is looked up by as
// columns.
constexpr const char* kSchema = R"(
CREATE TABLE IF NOT EXISTS meta(key TEXT PRIMARY KEY, value TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS accounts(player_id INTEGER PRIMARY KEY, body TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS games(game_id TEXT PRIMARY KEY, player_id INTEGER NOT NULL,
    tournament_id TEXT NOT NULL, body TEXT NOT NULL);
CREATE INDEX IF NOT EXISTS games_by_player ON games(player_id);
CREATE TABLE IF NOT EXISTS relations(from_id INTEGER NOT NULL, to_id INTEGER NOT NULL,
    mask INTEGER NOT NULL, message TEXT NOT NULL, PRIMARY KEY(from_id, to_id));
CREATE TABLE IF NOT EXISTS book(key TEXT PRIMARY KEY, body TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS read_notices(player_id INTEGER NOT NULL, notice_id TEXT NOT NULL,
    PRIMARY KEY(player_id, notice_id));
CREATE TABLE IF NOT EXISTS rooms(room_id TEXT PRIMARY KEY, body TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS messages(message_id TEXT NOT NULL, room_id TEXT NOT NULL,
    body TEXT NOT NULL, PRIMARY KEY(room_id, message_id));
CREATE TABLE IF NOT EXISTS pictures(picture_id TEXT PRIMARY KEY, body TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS stores(name TEXT PRIMARY KEY, body TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS sessions(session_id TEXT PRIMARY KEY, player_id INTEGER NOT NULL,
    opened INTEGER NOT NULL, last_used INTEGER NOT NULL, last_timestamp INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS tables(game_id TEXT PRIMARY KEY, body TEXT NOT NULL);
)";

// A writer of the same file (a second server started on it) is waited for this long.
constexpr int kBusyTimeoutMs = 2000;

} // namespace

LocalDatabase::~LocalDatabase() {
    close();
}

bool LocalDatabase::open(const QString& path) {
    close();
    clearError();
    // Password hashes live here: readable by the user alone, and so are the log files SQLite
    // makes beside it with the same rights.
    if (!QFile::exists(path)) {
        QFile made(path);
        if (made.open(QIODevice::WriteOnly))
            made.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
    // SQLite's own library rather than Qt's driver: its result codes tell a full disk, a read-only
    // folder, a locked file and a damaged one apart, and there is no plugin to find at run time.
    const int code =
        sqlite3_open_v2(QFile::encodeName(path).constData(), &m_db,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (code != SQLITE_OK) {
        noteFailure(code);
        close();
        return false;
    }
    sqlite3_extended_result_codes(m_db, 1);
    sqlite3_busy_timeout(m_db, kBusyTimeoutMs);
    // WAL: a commit appends to the log instead of rewriting pages in place; FULL syncs the log at
    // each commit, so that what was answered survives a power cut as well as a killed process.
    // What a row held before (a rewritten password hash) does not stay in the file's free space.
    if (!exec("PRAGMA journal_mode=WAL") || !exec("PRAGMA synchronous=FULL") ||
        !exec("PRAGMA secure_delete=ON") || !exec(kSchema)) {
        const QString reason = m_error;
        const int failed = m_errorCode;
        close();
        m_error = reason;
        m_errorCode = failed;
        return false;
    }
    return true;
}

void LocalDatabase::close() {
    for (sqlite3_stmt* stmt : std::as_const(m_statements))
        sqlite3_finalize(stmt);
    m_statements.clear();
    if (m_db)
        sqlite3_close(m_db);
    m_db = nullptr;
}

bool LocalDatabase::exec(const char* sql) {
    if (!m_db)
        return false;
    char* message = nullptr;
    const int code = sqlite3_exec(m_db, sql, nullptr, nullptr, &message);
    sqlite3_free(message);
    if (code != SQLITE_OK && code != SQLITE_ROW) {
        noteFailure(code);
        return false;
    }
    return true;
}

void LocalDatabase::clearError() {
    m_error.clear();
    m_errorCode = 0;
}

void LocalDatabase::noteFailure(int code) {
    if (m_errorCode != 0)
        return;
    m_errorCode = code;
    m_error = QStringLiteral("%1: %2").arg(QString::fromUtf8(sqlite3_errstr(code)),
                                           m_db ? QString::fromUtf8(sqlite3_errmsg(m_db)) : QString());
}

sqlite3_stmt* LocalDatabase::prepared(const char* sql) {
    if (!m_db)
        return nullptr;
    if (sqlite3_stmt* kept = m_statements.value(sql)) {
        sqlite3_reset(kept);
        sqlite3_clear_bindings(kept);
        return kept;
    }
    sqlite3_stmt* stmt = nullptr;
    const int code = sqlite3_prepare_v2(m_db, sql, -1, &stmt, nullptr);
    if (code != SQLITE_OK) {
        noteFailure(code);
        return nullptr;
    }
    m_statements.insert(sql, stmt);
    return stmt;
}

LocalDatabase::Query::Query(LocalDatabase& db, const char* sql)
    : m_db(db)
    , m_stmt(db.prepared(sql))
    , m_failed(m_stmt == nullptr) {}

LocalDatabase::Query::~Query() {
    if (m_stmt)
        sqlite3_reset(m_stmt);
}

LocalDatabase::Query& LocalDatabase::Query::bind(int index, qint64 value) {
    if (m_stmt)
        sqlite3_bind_int64(m_stmt, index, value);
    return *this;
}

LocalDatabase::Query& LocalDatabase::Query::bind(int index, const QString& value) {
    return bind(index, value.toUtf8());
}

LocalDatabase::Query& LocalDatabase::Query::bind(int index, const QByteArray& value) {
    if (m_stmt)
        sqlite3_bind_text(m_stmt, index, value.constData(), int(value.size()), SQLITE_TRANSIENT);
    return *this;
}

bool LocalDatabase::Query::run() {
    if (!m_stmt)
        return false;
    const int code = sqlite3_step(m_stmt);
    if (code == SQLITE_DONE || code == SQLITE_ROW)
        return true;
    m_failed = true;
    m_db.noteFailure(code);
    return false;
}

bool LocalDatabase::Query::next() {
    if (!m_stmt || m_failed)
        return false;
    const int code = sqlite3_step(m_stmt);
    if (code == SQLITE_ROW)
        return true;
    if (code != SQLITE_DONE) {
        m_failed = true;
        m_db.noteFailure(code);
    }
    return false;
}

qint64 LocalDatabase::Query::integer(int column) const {
    return sqlite3_column_int64(m_stmt, column);
}

QString LocalDatabase::Query::text(int column) const {
    return QString::fromUtf8(bytes(column));
}

QByteArray LocalDatabase::Query::bytes(int column) const {
    const auto* data = static_cast<const char*>(sqlite3_column_blob(m_stmt, column));
    return QByteArray(data, sqlite3_column_bytes(m_stmt, column));
}

} // namespace qv::local
