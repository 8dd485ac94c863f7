#pragma once

namespace qv {

// The screens of this area as the screen factory creates them by name: "QVXStartupViewController",
// "QVXIntroViewController" and "QVXSignInViewController".
class AccountScreens {
public:
    AccountScreens() = delete;
    static void registerScreens();
};

} // namespace qv
