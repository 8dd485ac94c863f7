/*
 * Replaces the style's header painting with QVXTableHeaderCell and derives the header's height
 * from the wrapped legends, so column widths have to be set before the height is asked for.
 */
#include "ui/kit/QVXTableHeaderView.h"

#include "ui/kit/QVColors.h"
#include "ui/kit/QVXTableHeaderCell.h"
#include "ui/kit/UIDefs.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace qv {

QVXTableHeaderView::QVXTableHeaderView(QWidget* parent)
    : QHeaderView(Qt::Horizontal, parent) {
    setSectionsClickable(false);
    setHighlightSections(false);
    setFont(UIDefs::legendFont());
}

int QVXTableHeaderView::legendsHeight() const {
    if (!model())
        return 0;
    const QFontMetricsF metrics(UIDefs::legendFont());
    qreal tallest = 0;
    for (int i = 0; i < count(); ++i) {
        const QString legend = model()->headerData(i, Qt::Horizontal, Qt::DisplayRole).toString();
        if (legend.isEmpty())
            continue;
        // At least 1 wide, so that a hidden section, whose size is 0, still gives a valid
        // rectangle.
        const QRectF r =
            metrics.boundingRect(QRectF(0, 0, std::max(1, sectionSize(i)), 10000), Qt::TextWordWrap, legend);
        tallest = std::max(tallest, r.height());
    }
    // Adds the top inset and 6 more: a tallest legend of 30.4 gives ceil(30.4 + 4 + 6) = 41.
    return tallest > 0 ? int(std::ceil(tallest + QVXTableHeaderCell::kTopInset + 6)) : 0;
}

QSize QVXTableHeaderView::sizeHint() const {
    QSize s = QHeaderView::sizeHint();
    s.setHeight(legendsHeight());
    return s;
}

void QVXTableHeaderView::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const {
    const QString legend =
        model() ? model()->headerData(logicalIndex, Qt::Horizontal, Qt::DisplayRole).toString() : QString();
    painter->save();
    painter->setFont(UIDefs::legendFont());
    painter->setPen(QVColors::textOnBackground());
    // The temporary cell does not truncate, so a long legend wraps, as legendsHeight assumes.
    QVXTableHeaderCell(legend).draw(*painter, rect);
    painter->restore();
}

} // namespace qv
