#pragma once

#include "records/QVTVDeal.h"
#include "records/QVTVTable.h"

namespace qv {

// The single-table live view on one broadcast table and the deal to draw first (either may be none).
// The engine that drives it is handed over with the screen's setCoreVC before it is shown.
struct LiveTableViewSetup {
    QVTVTablePtr table;
    QVTVDealPtr deal;
};

} // namespace qv
