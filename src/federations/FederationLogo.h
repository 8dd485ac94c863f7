#pragma once

#include "records/Federation.h"

#include <QString>

#include <optional>

namespace qv {

// What stands for a federation: a small logo of the application, or its country's flag. The
// picture itself is drawn by the screens.
class FederationLogo {
public:
    enum class Kind { logo, flag };
    struct Image {
        Kind kind = Kind::logo;
        // The logo's name, or the country code of the flag.
        QString name;
        bool operator==(const Image&) const = default;
    };

    // "ACB" always shows its own logo; else a country code shows the flag; else a few continental
    // bodies have a logo of their own; else none.
    static std::optional<Image> logoImage(const Federation& federation);
};

} // namespace qv
