#pragma once

#include "results/QVXArchivePeriod.h"

#include <QDateTime>

#include <functional>

namespace qv {

// The series archives grouped under a header for each run of one period, as the list shows them.
class ArchivePeriods {
public:
    ArchivePeriods() = delete;

    // A row of the list: a period header or one archive.
    struct Row {
        int period = -1;
        TournamentArchivePtr archive;
        bool isPeriod() const { return !archive; }
    };

    // Consecutive archives of one period share a header; a period that comes back after another
    // starts a new one. An archive without period is left out on its own.
    static QList<QVXArchivePeriod> buildPeriods(const QList<TournamentArchivePtr>& archives,
                                                const std::function<QString(const QDateTime&)>& formatDate);
    static QList<Row> rows(const QList<QVXArchivePeriod>& periods);
    static bool hasMore(qint64 offset, qint64 count, qint64 total) { return offset + count < total; }
};

} // namespace qv
