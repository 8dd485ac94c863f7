#pragma once

namespace qv {

// The settings screen as the main screen reaches it once shown: it turns to another page.
class SettingsScreen {
public:
    virtual ~SettingsScreen() = default;
    virtual void selectTab(int page) = 0;
};

} // namespace qv
