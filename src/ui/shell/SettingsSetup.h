#pragma once

namespace qv {

// The settings, opened on one page.
struct SettingsSetup {
    int currentItem = 0;
};

} // namespace qv
