#pragma once

#include <functional>

namespace qv {

// The developer pages the window's showAdmin opens: server change, debug switches and signing in
// as another player. Each page replaces the previous popup.
class DeveloperPopup {
public:
    DeveloperPopup() = delete;

    static inline const char* kConstraintsKey =
        "NSConstraintBasedLayoutVisualizeMutuallyExclusiveConstraints";

    static void showAdmin();
    static void showServers();
    static void showDebug();
    static void showConnectAs();
    // Whether the application carries an install-attribution link; none by default.
    static void setDeepLinkCheck(std::function<bool()> check);
    // Forgets the accounts stored on the device; installed by the accounts area.
    static void setAccountsReset(std::function<void()> reset);
};

} // namespace qv
