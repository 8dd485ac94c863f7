#pragma once

namespace qv {

// The live broadcast's screens and the views other screens embed.
class LiveScreens {
public:
    LiveScreens() = delete;

    static void registerScreens();
};

} // namespace qv
