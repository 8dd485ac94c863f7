#pragma once

#include <QString>

#include <optional>

namespace qv {

// The rankings, on the federal tournaments or on one type and its options.
struct RankingsSetup {
    std::optional<bool> federalTournamentsRanking;
    std::optional<QString> initialType;
    std::optional<QString> initialOptions;
};

} // namespace qv
