/*
 * Turns a deal's flat list of played cards into rows of four slots by screen position, and
 * supplies the claim's text, the row to scroll to and the shapes of the lead arrows. It holds no
 * state: each result comes from the arguments alone.
 */
#include "game/TricksViewerRows.h"

#include "platform/Localization.h"

#include <cmath>

namespace qv {

// A trick just begun has its row too: 13 cards give 3.25, so 4 rows.
qint64 TricksViewerRows::numRows(qint64 playedCards) {
    return qint64(std::ceil(float(playedCards) * 0.25f));
}

TricksViewerRows::Row TricksViewerRows::row(const Deal& deal, const Table& table, qint64 playerID,
                                            bool invertNS, qint64 r) {
    Row result;
    const QList<CardPtr>& played = deal.playedCards();
    const qint64 winner = deal.trickWinner(r);
    for (qint64 i = 0; i < 4; ++i) {
        // Row 2 covers cards 8 to 11, the first of them being the lead. Indices past the end leave
        // their slots empty, as in an unfinished trick.
        const qint64 k = 4 * r + i;
        if (k < 0 || k >= played.size() || !played.at(k))
            continue;
        const CardPtr& card = played.at(k);
        const qint32 position = table.positionForPlayer(card->player(), playerID, invertNS);
        // Position indexes an array of four, so a player without a seat on screen is skipped.
        if (position < 0 || position > 3)
            continue;
        Slot& slot = result[size_t(position)];
        slot.card = card;
        slot.lead = i == 0;
        slot.winner = winner != -1 && card->player() == winner;
        slot.tag = int(k);
    }
    return result;
}

QString TricksViewerRows::claimText(qint64 claimer, qint64 claimedTricks) {
    const QString side =
        claimer == 0 || claimer == 2 ? L(QStringLiteral("North/South")) : L(QStringLiteral("East/West"));
    const QString text = L(QStringLiteral("trick claimed by")) + u' ' + side;
    return claimedTricks < 0 ? text : Localization::shared().labelled(text, QString::number(claimedTricks));
}

qint64 TricksViewerRows::scrollRow(qint64 index, qint64 rowCount) {
    if (index < 0 || rowCount <= 0)
        return -1;
    // An index past the end settles on the last row: 14 of 14 rows gives 13.
    return index > rowCount - 1 ? rowCount - 1 : index;
}

std::array<QPointF, 4> TricksViewerRows::arrowOrigins(const QSizeF& cell, const std::array<QRectF, 4>& s) {
    const qreal w = cell.width();
    // Side slots count by size only and are taken as centred on the cell's height. In a cell of
    // 400 x 300, a right slot of 60 x 90 puts its arrow at (241, 185).
    const qreal h = cell.height();
    // Side slots lie turned by 90 degrees: their height runs across the cell.
    return {QPointF(s[0].left() - 25, s[0].bottom() - 25),
            QPointF(w / 2 + s[1].height() - 49, h / 2 + s[1].width() / 2 + 5),
            QPointF(s[2].right() + 5, s[2].top() + 5),
            QPointF(w / 2 - s[3].height() + 29, h / 2 - s[3].width() / 2 - 20)};
}

// Each tip points at its slot from where arrowOrigins puts the arrow: right, down, left and up for
// positions 0 to 3, with y upwards.
QPolygonF TricksViewerRows::triangle(qint64 position, const QSizeF& size) {
    const qreal w = size.width();
    const qreal h = size.height();
    switch (position) {
    case 0:
        return QPolygonF({{0, 0}, {w, h / 2}, {0, h}});
    case 1:
        return QPolygonF({{0, h}, {w, h}, {w / 2, 0}});
    case 2:
        return QPolygonF({{0, h / 2}, {w, 0}, {w, h}});
    case 3:
        return QPolygonF({{0, 0}, {w / 2, h}, {w, 0}});
    default:
        return {};
    }
}

} // namespace qv
