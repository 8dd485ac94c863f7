#pragma once

namespace qv {

// Registers the duel screens with the screen factory.
class DuelScreens {
public:
    DuelScreens() = delete;
    static void registerScreens();
};

} // namespace qv
