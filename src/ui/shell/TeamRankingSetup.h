#pragma once

#include <QString>

namespace qv {

// The team championship's ranking of one division and period.
struct TeamRankingSetup {
    QString division;
    QString periodID;
};

} // namespace qv
