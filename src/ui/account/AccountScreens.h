#pragma once

namespace qv {

// The screens of this area as the screen factory creates them by name: the start-up, intro and
// sign-in screens, the nickname and e-mail prompts, the account panel and its popups, account
// creation and switching, and reconnection. Also
// lets Sign in with Apple reach the window.
class AccountScreens {
public:
    AccountScreens() = delete;
    static void registerScreens();
};

} // namespace qv
