/*
 * Paints and measures table cells purely from model roles, keeping no state between calls. paint()
 * first draws the row's look, then one content, and both paint() and sizeHint() take their text
 * from textOf(), so the measured and the drawn text agree. The helpers above the methods centre a
 * content box, build the text and draw the badge.
 */
#include "ui/results/DealResultCellDelegate.h"

#include "ui/kit/AttributedText.h"
#include "ui/kit/BidFace.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/QVXBadgeView.h"
#include "ui/kit/QVXTableViewCell.h"
#include "ui/kit/UIDefs.h"

#include <QPainter>

namespace qv {

namespace {

constexpr qint64 kBadgeMax = 9;

// A size larger than the rectangle sticks out equally on both sides, as the offset turns negative.
// A 24-wide picture in a 60-wide box starts 18 in.
QRectF centred(const QRect& rect, const QSizeF& size) {
    return {rect.x() + (rect.width() - size.width()) / 2, rect.y() + (rect.height() - size.height()) / 2,
            size.width(), size.height()};
}

// A styled text wins and keeps its own formats; the foreground role colours only the plain text.
AttributedText textOf(const QModelIndex& index) {
    const QVariant styled = index.data(DealResultCellDelegate::AttributedRole);
    if (styled.isValid())
        return styled.value<AttributedText>();
    QTextCharFormat format;
    format.setFont(UIDefs::fontOfSize(14));
    const QVariant color = index.data(Qt::ForegroundRole);
    format.setForeground(color.isValid() ? color.value<QColor>() : QVColors::textOnBackground());
    return AttributedText(index.data(Qt::DisplayRole).toString(), format);
}

void paintBadge(QPainter& p, const QRectF& box, qint64 number) {
    const QString text = QVXBadgeView::textForNumber(number, kBadgeMax);
    // No badge text means no disc either, and the cell stays blank, because a valid BadgeRole has
    // already ruled out the text branch.
    if (text.isEmpty())
        return;
    p.setPen(Qt::NoPen);
    p.setBrush(QVColors::red());
    p.drawEllipse(box);
    p.setFont(UIDefs::fontOfSize(16));
    p.setPen(Qt::white);
    p.drawText(box, Qt::AlignCenter, text);
}

} // namespace

void DealResultCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                   const QModelIndex& index) const {
    QPainter& p = *painter;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const QRect cell = option.rect;
    const QColor selection = index.data(SelectionColorRole).value<QColor>();
    // The arrow needs both roles. A shown row's cell without ArrowRole falls through to the plain
    // coloured background or the separator.
    if (index.data(SelectedRole).toBool() && index.data(ArrowRole).toBool()) {
        // arrowPath() gets only a size, so the painter is moved to the cell and back before the
        // content is drawn in table coordinates.
        p.translate(cell.topLeft());
        p.fillPath(QVXTableViewCell::arrowPath(QSizeF(cell.size())), selection);
        p.translate(-cell.topLeft());
    } else if (index.data(ColoredBackgroundRole).toBool()) {
        p.fillRect(cell, selection);
    } else {
        p.fillRect(QRectF(cell.x(), cell.y(), cell.width(), 1), QVColors::outlineGrey());
    }

    const QRect inner = cell.adjusted(kMargin, 2, -kMargin, -2);
    const QSizeF picture(kPictureSide, kPictureSide);
    // The order sets the priority: picture, then badge, then text.
    if (const QVariant face = index.data(BidFaceRole); face.isValid()) {
        BidFace::paint(p, centred(inner, picture), face.value<BidFace>());
    } else if (const QVariant badge = index.data(BadgeRole); badge.isValid()) {
        paintBadge(p, centred(inner, picture), badge.toLongLong());
    } else {
        AttributedText text = textOf(index);
        if (!text.isEmpty()) {
            // The box below is centred itself, so the text starts at its left. A text wider than
            // the cell is cut at both ends by the clip, which restore() lifts.
            text.setAlignment(Qt::AlignLeft);
            p.setClipRect(inner);
            const QSizeF size = text.size();
            text.draw(p, QRectF(inner.x() + (inner.width() - size.width()) / 2,
                                inner.y() + (inner.height() - size.height()) / 2, size.width() + 1,
                                size.height()));
        }
    }
    p.restore();
}

QSize DealResultCellDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    // Mirrors the margins of paint(): 24 + 2 * 4 = 32 wide and 24 + 4 = 28 high.
    if (index.data(BidFaceRole).isValid() || index.data(BadgeRole).isValid())
        return {kPictureSide + 2 * kMargin, kPictureSide + 4};
    const QSizeF size = textOf(index).size();
    return QSize(qCeil(size.width()) + 2 * kMargin, qCeil(size.height()) + 4)
        .expandedTo(QStyledItemDelegate::sizeHint(option, index));
}

} // namespace qv
