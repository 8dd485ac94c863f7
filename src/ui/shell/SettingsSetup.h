#pragma once

namespace qv {

// The settings, opened on one page; as a popup they carry their own close button.
struct SettingsSetup {
    int currentItem = 0;
    bool inPopup = false;
};

} // namespace qv
