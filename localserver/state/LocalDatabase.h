#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

struct sqlite3;
struct sqlite3_stmt;

namespace qv::local {

// The local server's database file: one connection, used from the server's thread alone.
// Statements are kept prepared by their text; every value goes in bound, never in the text.
class LocalDatabase {
public:
    LocalDatabase() = default;
    ~LocalDatabase();
    LocalDatabase(const LocalDatabase&) = delete;
    LocalDatabase& operator=(const LocalDatabase&) = delete;

    // Opens or makes the file with the server's tables; false with the reason in error().
    bool open(const QString& path);
    void close();
    bool isOpen() const { return m_db != nullptr; }

    // A statement of no values and no rows.
    bool exec(const char* sql);

    class Query {
    public:
        Query(LocalDatabase& db, const char* sql);
        ~Query();
        Query(const Query&) = delete;
        Query& operator=(const Query&) = delete;

        Query& bind(int index, qint64 value);
        Query& bind(int index, const QString& value);
        Query& bind(int index, const QByteArray& value);
        // Runs a statement that yields no rows.
        bool run();
        // The next row; false at the end or on a failure (see failed()).
        bool next();
        bool failed() const { return m_failed; }

        qint64 integer(int column) const;
        QString text(int column) const;
        QByteArray bytes(int column) const;

    private:
        LocalDatabase& m_db;
        sqlite3_stmt* m_stmt = nullptr;
        bool m_failed = false;
    };

    // The first failure since clearError(), as "code name: message".
    QString error() const { return m_error; }
    int errorCode() const { return m_errorCode; }
    void clearError();

private:
    friend class Query;
    sqlite3_stmt* prepared(const char* sql);
    void noteFailure(int code);

    sqlite3* m_db = nullptr;
    QHash<const char*, sqlite3_stmt*> m_statements;
    QString m_error;
    int m_errorCode = 0;
};

} // namespace qv::local
