#pragma once

namespace qv {

// The community pages by the names the screen factory knows them under.
class CommunityScreens {
public:
    CommunityScreens() = delete;

    // The screens of this folder; each community page adds its own line.
    static void registerScreens();
};

} // namespace qv
