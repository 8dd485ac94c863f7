#pragma once

#include <QString>

#include <optional>

namespace qv {

// The series ranking: the period and series it opens on.
struct SerieRankingSetup {
    bool previousPeriod = false;
    QString playerSerie;
    std::optional<QString> previousSerie;
};

} // namespace qv
