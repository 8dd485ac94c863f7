#pragma once

namespace qv {

// The screens of the game modes, by their ScreenFactory names.
class ModeScreens {
public:
    ModeScreens() = delete;

    static void registerScreens();
};

} // namespace qv
