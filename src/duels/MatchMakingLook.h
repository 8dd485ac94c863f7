#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

namespace qv {

// The match-making button: idle without an expiry date, searching (pressed, counting down) with one.
struct MatchMakingLook {
    bool pressed = false;
    QString title;
    // The count-down's pattern and end, only while searching.
    std::optional<QString> pattern;
    std::optional<QDateTime> endDate;

    static MatchMakingLook of(const std::optional<QDateTime>& expirationDate);
};

} // namespace qv
