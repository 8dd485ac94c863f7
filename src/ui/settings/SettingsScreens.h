#pragma once

namespace qv {

// The screens of the settings area as the screen factory creates them by name.
class SettingsScreens {
public:
    SettingsScreens() = delete;
    static void registerScreens();
};

} // namespace qv
