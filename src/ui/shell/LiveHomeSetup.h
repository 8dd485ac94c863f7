#pragma once

#include "records/QVTVLiveEvent.h"

namespace qv {

// The live home; opened on an event it lists only that event's matches.
struct LiveHomeSetup {
    QVTVLiveEventPtr event;
};

} // namespace qv
