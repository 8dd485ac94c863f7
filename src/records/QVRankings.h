#pragma once

#include <QString>

#include <optional>

namespace qv {

// The main ranking types. The text is what "getMainRanking" sends as "type" and what other screens
// pass to open the rankings on a type.
enum class QVRankings {
    PTS_QV = 0,
    SERIE,
    PERFORMANCE,
    DUEL,
    DUEL_ULVANE,
    COUNTRY,
    FFB,
    FSB,
    NBF,
    TBF,
    EBU,
    WBF,
    EBL,
    FPB,
    RBBF,
    AEB,
    CBS,
    PBU,
    ACBL,
    SBF,
    DBF,
};

namespace rankings {

inline constexpr int kCount = 21;

// 0 to 20 give their type, anything else none.
std::optional<QVRankings> fromInt(qint64 value);
QString typeStr(QVRankings type);
// Exact and case-sensitive.
std::optional<QVRankings> fromTypeStr(const QString& text);
// The federation types, 6 to 20.
bool isFederation(QVRankings type);

} // namespace rankings

} // namespace qv
