#pragma once

#include <QDateTime>
#include <QString>
#include <QTimeZone>

namespace qv {

// The series ranking's period title and table width.
class SeriesRankingRules {
public:
    SeriesRankingRules() = delete;

    static constexpr int kMaxTableViewWidth = 800;
    static constexpr int kMarginTableView = 5;

    // "dd/MM" for France, "MM/dd" elsewhere, in the given zone (the local one on screen).
    static QString periodDate(const QDateTime& date, const QString& countryCode,
                              const QTimeZone& zone = QTimeZone::systemTimeZone());
    // The second line of the title: "from <start> to the <end>".
    static QString periodLine(const QDateTime& start, const QDateTime& end, const QString& countryCode,
                              const QTimeZone& zone = QTimeZone::systemTimeZone());
    // The table keeps 800 points while the view leaves a margin of 5 on both sides.
    static int tableWidth(int viewWidth);
};

} // namespace qv
