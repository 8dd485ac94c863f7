#pragma once

#include "records/QVTVLiveEvent.h"
#include "records/QVTVMatch.h"
#include "records/QVTVStatus.h"
#include "records/QVTVTable.h"

#include <QDateTime>
#include <QString>
#include <QTimeZone>

#include <array>
#include <optional>

namespace qv {

// The texts of the live home's rows, apart from their views. Dates read in the given zone (the
// system's by default) and the current locale.
class LiveHomeTexts {
public:
    LiveHomeTexts() = delete;

    // One side of a match row. A flag width of none leaves the row's width as it was.
    struct Side {
        QString name;
        QString score;
        QString flag = QStringLiteral("00");
        std::optional<int> flagWidth;
    };

    static constexpr int kFlagWidth = 40;
    // 0 for "00" or no code, else kFlagWidth.
    static int flagWidth(const QString& countryCode);
    // Empty for a value without a whole part in the 64-bit range.
    static QString wholeScore(double value);

    // Ongoing match: "event - contest", the two sides with the home team first where the first
    // table seats it, and "round\nwhen".
    static QString matchTitle(const QVTVMatch& match, const QVTVLiveEvent* event);
    static std::array<Side, 2> matchSides(const QVTVMatch& match);
    static QString matchDateLine(const QVTVMatch& match,
                                 const QDateTime& now = QDateTime::currentDateTimeUtc(),
                                 const QTimeZone& zone = QTimeZone::systemTimeZone());
    // The long date, or "today", "tomorrow" or "yesterday" by calendar day in the zone, then the time.
    static QString relativeDate(const QDateTime& date, const QDateTime& now, const QTimeZone& zone);

    // Event with a broadcast slot: "day : start - end"; empty without both slot dates.
    static QString slotLine(const QVTVLiveEvent& event, const QTimeZone& zone = QTimeZone::systemTimeZone());

    // Coming match: "contest - round" and "?" for a side without a name.
    static QString upcomingTitle(const QVTVMatch& match);
    static std::array<Side, 2> upcomingSides(const QVTVMatch& match);

    // Table row.
    static QString roomText(QVTVRoomType type);
    static QString seatsLine(const QString& pairKey, const QVTVPlayerPtr& first, const QVTVPlayerPtr& second);
    // The match's home team sits East-West at the table: the two colour marks swap.
    static bool homeSitsEastWest(const QVTVTable& table, const QVTVMatch* match);

    // Archived event: "dd MMM - dd MMM yyyy" within one year, else both dates with their year.
    static QString archiveDates(const QVTVLiveEvent& event,
                                const QTimeZone& zone = QTimeZone::systemTimeZone());
};

} // namespace qv
