#pragma once

#include <functional>
#include <memory>

namespace qv {

// One wait behind the window's activity overlay. The overlay stays while any token is held; a
// token lets go once, when released or when its last copy goes, so a wait dropped with its screen
// never leaves the overlay up and a finished wait never hides it under a later one.
class ActivityToken {
public:
    ActivityToken() = default;
    explicit ActivityToken(std::function<void()> release);

    void release();
    bool isHeld() const;

private:
    struct Hold {
        Hold() = default;
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;
        ~Hold();
        std::function<void()> release;
        void letGo();
    };
    std::shared_ptr<Hold> m_hold;
};

} // namespace qv
