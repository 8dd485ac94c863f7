#pragma once

#include "records/Duel.h"
#include "records/DuelHistory.h"

#include <QString>

namespace qv {

// A duel, as a popup or a page.
struct DuelSetup {
    DuelPtr duel;
    DuelHistoryPtr duelHistory;
    QString tournamentID;
    bool fromNotification = false;
};

} // namespace qv
