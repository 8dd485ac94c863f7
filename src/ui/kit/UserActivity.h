#pragma once

#include <functional>

namespace qv {

// Reports that the user just did something, which restarts the session's inactivity clock. The
// session installs the handler; without one a report does nothing.
class UserActivity {
public:
    UserActivity() = delete;

    static void setHandler(std::function<void()> handler);
    static void pop();
};

} // namespace qv
