#pragma once

#include <QString>

#include <optional>

namespace qv {

// The filters a connected-players list starts with; absent means all.
struct ConnectedPlayerSetup {
    qint32 type = 0; // 0 all, 1 a country, 2 a series or the friends; kept for the host only
    std::optional<QString> serie;
    std::optional<QString> countryCode;
    bool myFriends = false;
};

} // namespace qv
