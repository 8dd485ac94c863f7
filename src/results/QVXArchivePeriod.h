#pragma once

#include "records/TournamentArchive.h"

#include <QList>
#include <QString>

#include <optional>

namespace qv {

// One series period of the archives list and its tournaments, in the server's order.
struct QVXArchivePeriod {
    std::optional<QString> title;
    QList<TournamentArchivePtr> archives;
};

} // namespace qv
