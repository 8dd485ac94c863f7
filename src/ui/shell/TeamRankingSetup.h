#pragma once

#include "records/TeamChampionshipData.h"

#include <QString>
#include <QStringList>

namespace qv {

// The team championship's ranking of one division and period; the teams home also gives its
// summary and the periods the ranking may switch to, the current one among them.
struct TeamRankingSetup {
    QString division;
    QString periodID;
    TeamChampionshipDataPtr teamData = nullptr;
    QStringList periodIDs = {};
    QString currentPeriod = {};
};

} // namespace qv
