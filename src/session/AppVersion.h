#pragma once

#include <QString>

#include <compare>
#include <optional>

namespace qv {

// An application version "major.minor.patch". Versions compare part by part; `number` packs them
// without the collisions of a decimal formula with one digit per part (5.12.3 against 6.2.3).
struct AppVersion {
    qint64 major = 0;
    qint64 minor = 0;
    qint64 patch = 0;

    // Each part below this packs without colliding with its neighbour.
    static constexpr qint64 kPartLimit = 1'000'000;

    // The first three parts of a text split at "."; a part that is not a number reads 0. Nothing
    // with fewer than three parts.
    static std::optional<AppVersion> fromString(const QString& text);
    // The running application's short version (0.0.0 when it cannot be read).
    static AppVersion current();

    // major * 10^12 + minor * 10^6 + patch, each part clamped to [0, kPartLimit - 1]. Names the data
    // folder and is the stored version.
    qint64 number() const;

    auto operator<=>(const AppVersion&) const = default;
};

} // namespace qv
