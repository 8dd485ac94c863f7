#pragma once

#include <QString>

namespace qv {

// A screen about one game (the per-pair end of deal).
struct GameIDSetup {
    QString gameID;
};

} // namespace qv
