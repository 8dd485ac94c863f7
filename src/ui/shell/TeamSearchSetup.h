#pragma once

namespace qv {

// The team search: joining a team (the default) or listing all teams.
struct TeamSearchSetup {
    bool searchMode = true;
};

} // namespace qv
