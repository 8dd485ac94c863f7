#pragma once

#include <QJsonArray>
#include <QString>

#include <optional>

namespace qv::local {

// The one naming of deals on the local server, shared by the tournament lists, the tables and the
// results: the i-th deal (from 1) of tournament T is "T-Di".
struct DealIds {
    struct Parts {
        QString tournamentID;
        qint64 index = 0;
    };

    static QString of(const QString& tournamentID, qint64 index);
    // The deals 1..count of the tournament.
    static QJsonArray ofTournament(const QString& tournamentID, qint64 count);
    // The tournament and index of a deal id, nothing for a foreign one.
    static std::optional<Parts> split(const QString& dealID);
};

} // namespace qv::local
