#pragma once

#include "records/QVTVLiveEvent.h"
#include "records/QVTVMatch.h"
#include "records/QVTVTable.h"

namespace qv {

// The live viewer on one broadcast table, with the event and match that hold it (either may be none).
struct LiveViewerSetup {
    QVTVLiveEventPtr event;
    QVTVTablePtr table;
    QVTVMatchPtr match;
};

} // namespace qv
