#pragma once

namespace qv {

// The mode chooser: its page (0 play, 1 federations).
struct GameModeSetup {
    int type = 0;
};

} // namespace qv
