#pragma once

namespace qv {

// Registers the private tournament screens with the screen factory; each screen's issue adds its line.
class PrivateScreens {
public:
    PrivateScreens() = delete;

    static void registerScreens();
};

} // namespace qv
