#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

namespace qv {

// Seat codes: North 0, East 1, South 2, West 3, -1 no seat.
class BridgeUtils {
public:
    // Exactly "N", "E", "S" or "W" (case-sensitive, whole text); anything else is -1.
    static qint64 playerForLetter(const QString& letter);
    static std::optional<QString> letterForPlayer(qint64 player);
    // Localised short and full seat names; empty for a seat outside 0..3.
    static QString stringForPlayer(qint64 player);
    static QString fullStringForPlayer(qint64 player);

    // Name of a ranking series ("TOP", "SNC", "S05", "S05R"); none for an unknown code.
    static std::optional<QString> localizedSerieName(const QString& serie);
    // Milliseconds since 1970 as a UTC date; absent for none or a value that is not a number.
    static std::optional<QDateTime> dateForTimestamp(std::optional<double> timestamp);
};

} // namespace qv
