#pragma once

#include <QtGlobal>

namespace qv {

// A player's profile.
struct PlayerProfileSetup {
    qint64 playerID = -1;
};

} // namespace qv
