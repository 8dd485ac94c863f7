/*
 * Builds the outline of a widget's rectangle, rounding the corners whose bits are set in the
 * corner mask.
 */
#include "ui/chat/RoundedView.h"

#include <QPainterPath>

#include <algorithm>

namespace qv {

RoundedView::RoundedView(QWidget* parent)
    : QWidget(parent) {}

QPainterPath RoundedView::outline() const {
    const QRectF r(rect());
    const int mask = cornerMask();
    // Capping at half of each side keeps neighbouring curves from overlapping: a view 100 wide and
    // 12 high gets a radius of 6, not 10.
    const qreal radius = std::min({kRadius, r.width() / 2, r.height() / 2});
    // A square corner gets 0, which shrinks its curve to a single point.
    const auto at = [&](int bit) { return (mask & bit) ? radius : 0.0; };
    // Top-left 4, top-right 8, bottom-right 2, bottom-left 1, clockwise from the top-left.
    QPainterPath path;
    path.moveTo(r.left() + at(4), r.top());
    path.lineTo(r.right() - at(8), r.top());
    path.quadTo(r.right(), r.top(), r.right(), r.top() + at(8));
    path.lineTo(r.right(), r.bottom() - at(2));
    path.quadTo(r.right(), r.bottom(), r.right() - at(2), r.bottom());
    path.lineTo(r.left() + at(1), r.bottom());
    path.quadTo(r.left(), r.bottom(), r.left(), r.bottom() - at(1));
    path.lineTo(r.left(), r.top() + at(4));
    path.quadTo(r.left(), r.top(), r.left() + at(4), r.top());
    path.closeSubpath();
    return path;
}

} // namespace qv
