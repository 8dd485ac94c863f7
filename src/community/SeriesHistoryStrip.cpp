/*
 * Turns a series history text into positioned pieces in two steps: parse makes the alternating
 * series and trend items, then layout walks them with a running x to place badges, counts and
 * arrows.
 */
#include "community/SeriesHistoryStrip.h"

#include "model/BridgeHelper.h"

namespace qv {

QList<QVXSeriesHistoryItemData> SeriesHistoryStrip::parse(const QString& history) {
    QList<QVXSeriesHistoryItemData> items;
    if (history.isEmpty())
        return items;
    // Entries are filtered before trends are made, so a trend compares two series that both stay
    // in the strip, even when an entry between them was left out.
    QList<QStringList> entries;
    for (const QString& entry : history.split(QLatin1Char(';'))) {
        const QStringList pieces = entry.split(QLatin1Char('-'));
        if (pieces.size() >= 2)
            entries.append(pieces);
    }
    for (qsizetype i = 0; i < entries.size(); ++i) {
        QVXSeriesHistoryItemData serie;
        serie.serie = entries[i][0];
        bool ok = false;
        const qint64 count = entries[i][1].toLongLong(&ok, 10);
        // A count that does not parse leaves number empty; the series still gets its item and its
        // badge.
        if (ok)
            serie.number = count;
        items.append(serie);
        if (i + 1 < entries.size()) {
            QVXSeriesHistoryItemData trend;
            trend.trend = BridgeHelper::compareSerie(entries[i][0], entries[i + 1][0]);
            items.append(trend);
        }
    }
    return items;
}

QString SeriesHistoryStrip::arrowFor(int trend) {
    if (trend > 0)
        return QString(QChar(0x2B08));
    if (trend < 0)
        return QString(QChar(0x2B0A));
    return QString(QChar(0x279E));
}

SeriesHistoryStrip::Layout SeriesHistoryStrip::layout(const QList<QVXSeriesHistoryItemData>& items) {
    Layout out;
    int x = 0;
    for (const QVXSeriesHistoryItemData& item : items) {
        if (item.trend) {
            out.pieces.append({Piece::Kind::arrow, x, kArrowWidth, *item.trend != 0 ? kSlantedArrowDrop : 0,
                               arrowFor(*item.trend)});
            x += kArrowWidth;
        } else if (item.serie) {
            out.pieces.append({Piece::Kind::badge, x, kBadgeSide, 0, *item.serie});
            // A count of 1, or none, gets no label and takes no width. "S03-2;S02-5" gives a badge
            // at 0, a count at 50, an arrow at 100, a badge at 125, a count at 175 and a total
            // width of 225.
            if (item.number && *item.number >= 2) {
                out.pieces.append({Piece::Kind::count, x + kBadgeSide, kCountWidth, 0,
                                   QStringLiteral("X ") + QString::number(*item.number)});
                x += kBadgeSide + kCountWidth;
            } else {
                x += kBadgeSide;
            }
        }
    }
    out.width = x;
    return out;
}

} // namespace qv
