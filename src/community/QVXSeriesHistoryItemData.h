#pragma once

#include <QString>

#include <optional>

namespace qv {

// One item of a series history strip: a series with its count of periods, or the trend between
// two series (+1 the next is higher, 0 the same, −1 lower).
struct QVXSeriesHistoryItemData {
    std::optional<QString> serie;
    // None when the count is not a decimal integer.
    std::optional<qint64> number;
    std::optional<int> trend;
    bool operator==(const QVXSeriesHistoryItemData&) const = default;
};

} // namespace qv
