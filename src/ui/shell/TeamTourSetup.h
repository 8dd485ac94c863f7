#pragma once

#include "records/TeamPeriod.h"

#include <QString>

#include <optional>

namespace qv {

// The results of one team over a tour of the current period, or over a period without a tour.
struct TeamTourSetup {
    TeamPeriodPtr period;
    std::optional<QString> teamID;
    std::optional<QString> teamName;
    std::optional<qint64> tourID;
    bool hideRanking = false;
};

} // namespace qv
