/*
 * Lays out a division history from left to right with a running x, then places the finished strip
 * in its scroll view. Entries that do not read are passed over without moving x. For "D03-2;D02-1"
 * the badges go at 5 and 25, an up arrow at 70 and the last badge at 90, for a width of 135.
 */
#include "teams/DivisionStrip.h"

#include "records/JsonRead.h"
#include "teams/DivisionCodes.h"

#include <QStringList>

namespace qv {

namespace {

// Spaces go first, so "D03 - 2" reads like "D03-2".
QStringList parts(QString entry) {
    entry.remove(QLatin1Char(' '));
    return entry.split(QLatin1Char('-'));
}

} // namespace

DivisionStrip DivisionStrip::build(const QString& history) {
    DivisionStrip strip;
    if (history.isEmpty())
        return strip;
    const QStringList entries = history.split(QLatin1Char(';'));
    int x = kStart;
    int drawn = 0;
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const QStringList entry = parts(entries.at(i));
        if (entry.size() != 2)
            continue;
        const std::optional<qint64> count = json::decimal(entry.at(1));
        // A count that draws no badge is skipped like one that does not read.
        if (!count || *count < 1 || drawn >= kMaxBadges)
            continue;
        // The cap covers the whole strip: with 48 badges drawn, an entry of 10 adds 2 and later
        // entries add none.
        const qint64 badges = std::min<qint64>(*count, kMaxBadges - drawn);
        for (qint64 k = 1; k <= badges; ++k) {
            strip.items.append({Item::Kind::badge, x, entry.at(0), {}, 0});
            // No step after the last badge, since its full width is added below.
            if (k < badges)
                x += kBadgeStep;
        }
        drawn += int(badges);
        x += kBadgeWidth + kGap;
        if (i + 1 == entries.size())
            continue;
        const QStringList next = parts(entries.at(i + 1));
        Item arrow{Item::Kind::arrow, x, {}, kNext, 0};
        // The arrow looks only at the next entry's form; one without exactly two parts gets the
        // plain, unraised arrow.
        if (next.size() == 2) {
            arrow.glyph = DivisionCodes::compareDivisions(entry.at(0), next.at(0)) == 1 ? kDown : kUp;
            arrow.raise = kArrowRaise;
        }
        strip.items.append(arrow);
        x += kArrowWidth;
    }
    strip.width = x;
    return strip;
}

DivisionStrip::Placement DivisionStrip::place(int stripWidth, int scrollWidth) {
    // A strip within the inset of the edge would start left of the content; it starts at 0.
    if (stripWidth < scrollWidth - kScrollInset) {
        // A strip of 135 in a view of 415 gives a content of 400 and an offset of 132, the half
        // pixel being cut off.
        const int content = scrollWidth - kScrollInset;
        return {content, int((content - stripWidth) * 0.5)};
    }
    return {stripWidth, 0};
}

} // namespace qv
