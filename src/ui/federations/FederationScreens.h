#pragma once

namespace qv {

// The screens of the federations area as the screen factory creates them by name.
class FederationScreens {
public:
    FederationScreens() = delete;
    static void registerScreens();
};

} // namespace qv
