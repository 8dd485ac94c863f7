#pragma once

#include "state/LocalServerState.h"

#include <QByteArray>
#include <QFile>
#include <QJsonObject>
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

// The account as the file keeps it, read by a second state on the same file.
inline QJsonObject storedAccount(const QString& path, const QString& pseudo) {
    local::LocalServerState reader;
    if (!reader.open(path))
        return {};
    const auto account = reader.accounts().find(pseudo);
    return account ? account->toJson() : QJsonObject();
}

} // namespace qv::test::datafile
