/*
 * Converts ranking types to and from their integers and texts, using one table indexed by the enum
 * value.
 */
#include "records/QVRankings.h"

#include <array>

namespace qv::rankings {

namespace {

// The order must match the enum: entry 6, "FFB", belongs to the type with value 6.
const std::array<const char*, kCount> kTexts = {
    "PTS_QV", "SERIE", "PERFORMANCE", "DUEL", "DUEL_ULVANE", "COUNTRY", "FFB", "FSB",  "NBF", "TBF", "EBU",
    "WBF",    "EBL",   "FPB",         "RBBF", "AEB",         "CBS",     "PBU", "ACBL", "SBF", "DBF",
};

} // namespace

std::optional<QVRankings> fromInt(qint64 value) {
    if (value < 0 || value >= kCount)
        return std::nullopt;
    return QVRankings(value);
}

QString typeStr(QVRankings type) {
    // A value outside the table makes at() throw std::out_of_range.
    return QString::fromLatin1(kTexts.at(std::size_t(type)));
}

std::optional<QVRankings> fromTypeStr(const QString& text) {
    for (int i = 0; i < kCount; ++i)
        if (text == QLatin1String(kTexts.at(std::size_t(i))))
            return QVRankings(i);
    return std::nullopt;
}

bool isFederation(QVRankings type) {
    // Relies on each federation being declared from FFB onwards.
    return int(type) >= int(QVRankings::FFB);
}

} // namespace qv::rankings
