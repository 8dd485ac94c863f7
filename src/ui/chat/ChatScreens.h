#pragma once

namespace qv {

// The chat screens as the screen factory creates them by name.
class ChatScreens {
public:
    ChatScreens() = delete;
    static void registerScreens();
};

} // namespace qv
