#pragma once

#include <QString>

#include <optional>

namespace qv {

// The first screen after start: the account it offers to sign in with.
struct IntroSetup {
    std::optional<QString> pseudo;
    std::optional<QString> password;
};

} // namespace qv
