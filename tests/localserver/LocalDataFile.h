#pragma once

#include "state/LocalDatabase.h"
#include "state/LocalServerState.h"

#include <QByteArray>
#include <QFile>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

// What a test reads of the server's database file without going through the server that writes it.
namespace qv::test::datafile {

// The bytes of the file and of its write-ahead log: a row committed is in one of them.
inline QByteArray storedBytes(const QString& path) {
    QByteArray out;
    for (const QString& name : QStringList{path, path + QStringLiteral("-wal")}) {
        QFile file(name);
        if (file.open(QIODevice::ReadOnly))
            out += file.readAll();
    }
    return out;
}

// Every committed row of every table but the sessions (whose use is written once a minute), by
// table, read through a second connection: what a call changed shows here whatever the log holds.
inline QMap<QString, QStringList> storedRows(const QString& path) {
    QMap<QString, QStringList> out;
    local::LocalDatabase db;
    if (!db.open(path))
        return out;
    QStringList tables;
    {
        local::LocalDatabase::Query q(db,
                                      "SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name");
        while (q.next())
            tables << q.text(0);
    }
    // The connection keeps its statements by the address of their text: the texts outlive it.
    QList<QByteArray> texts;
    for (const QString& table : std::as_const(tables)) {
        if (table == QLatin1String("sessions"))
            continue;
        texts << ("SELECT count(*) FROM pragma_table_info('" + table.toUtf8() + "')");
        int columns = 0;
        {
            local::LocalDatabase::Query q(db, texts.last().constData());
            if (q.next())
                columns = int(q.integer(0));
        }
        texts << ("SELECT * FROM \"" + table.toUtf8() + "\" ORDER BY rowid");
        local::LocalDatabase::Query q(db, texts.last().constData());
        QStringList& rows = out[table];
        while (q.next()) {
            QStringList row;
            for (int c = 0; c < columns; ++c)
                row << q.text(c);
            rows << row.join(QLatin1Char('|'));
        }
    }
    db.close();
    return out;
}

// The tables whose rows differ between two readings.
inline QStringList changedTables(const QMap<QString, QStringList>& before,
                                 const QMap<QString, QStringList>& after) {
    QStringList changed;
    for (auto it = after.cbegin(); it != after.cend(); ++it)
        if (before.value(it.key()) != it.value())
            changed << it.key();
    for (auto it = before.cbegin(); it != before.cend(); ++it)
        if (!after.contains(it.key()))
            changed << it.key();
    return changed;
}

// The account as the file keeps it, read by a second state on the same file.
inline QJsonObject storedAccount(const QString& path, const QString& pseudo) {
    local::LocalServerState reader;
    if (!reader.open(path))
        return {};
    const auto account = reader.accounts().find(pseudo);
    return account ? account->toJson() : QJsonObject();
}

} // namespace qv::test::datafile
