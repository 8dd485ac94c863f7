#pragma once

#include "records/DealSettings.h"

#include <QDateTime>
#include <QJsonObject>
#include <QSizeF>
#include <QString>
#include <QStringList>

namespace qv {

// What the partner-training screens compute before they draw: the count-down clock's geometry and
// hands, the criteria rows of the invitation, the lines of the end-of-deal summary and the text
// of an invitation popup. Shared with the profile's partner-training block.
class PartnerTrainingLook {
public:
    PartnerTrainingLook() = delete;

    struct ClockGeometry {
        float radius = 0;
        QSizeF hourHand; // short and wide: the minutes left
        QSizeF minHand;  // long and thin: the seconds left
    };
    // A clock view of w × h without pictures.
    static ClockGeometry clockGeometry(double w, double h);

    // Fractions of a turn from upright, counter-clockwise in y-up coordinates; negative past the end.
    struct ClockTurns {
        double hour = 0;
        double minute = 0;
    };
    // The minutes and seconds parts (hours dropped) of the time from `localNow` + offset to `end`.
    static ClockTurns clockTurns(const QDateTime& localNow, double serverOffsetSeconds, const QDateTime& end);

    // The fifteen criteria rows: the three plain modes, then the twelve themes.
    static constexpr int kRowCount = 15;
    static QString criteriaKey(int row);
    // The highlighted row, -1 when the settings match none.
    static int criteriaRow(const DealSettings& settings);
    // Applies a chosen row; rows outside the table change nothing.
    static void selectRow(DealSettings& settings, int row);
    // The mode's text, or the theme's in the mode by theme.
    static QString criteriaValue(const DealSettings& settings);
    // The mode's text, " - " and the theme's in the mode by theme.
    static QString criteriaLine(const DealSettings& settings);

    // Seat names of a dealer letter or seat number, vulnerability names; "-" when unknown.
    static QString seatName(const QString& letter);
    static QString seatName(qint64 seat);
    static QString vulnerabilityName(const QString& letter);
    // "-" for no score (0, or -32000 for a deal not played).
    static QString scoreText(qint64 score);

    // Next deal and play again at a partner-training table are for its leader only.
    static bool mayLead(qint64 categoryID, bool playerIsAdmin);

    // An invitation's message and its "Mode: " line; "" without a message.
    static QString invitationMessage(const QJsonObject& datas);
    // An invitation's end, on the whole second below; invalid without "challengeExpiration".
    static QDateTime invitationEnd(const QJsonObject& datas);
};

} // namespace qv
