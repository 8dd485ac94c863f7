/*
 * Paints a trend as a filled arrow. The paint pass first asks shownColor, which also decides
 * whether anything is drawn, then fills arrowPath turned by trendTransform; both take the current
 * size, so the arrow follows a resize.
 */
#include "ui/kit/QVXArrowView.h"

#include "ui/kit/QVColors.h"

#include <QPainter>

namespace qv {

QVXArrowView::QVXArrowView(QWidget* parent)
    : QWidget(parent) {
    setAttribute(Qt::WA_TranslucentBackground);
}

void QVXArrowView::setTrend(int trend) {
    m_trend = trend;
    update();
}

void QVXArrowView::setColor(const std::optional<QColor>& color) {
    m_color = color;
    update();
}

// At 40 × 20 the head is 12 long and t is 3: the shaft runs from y 8.5 to 11.5, the head from 4 to
// 16.
QPainterPath QVXArrowView::arrowPath(const QSizeF& size) {
    const float w = float(size.width()), h = float(size.height());
    const float head = 0.3f * w, t = 0.15f * h, m = h / 2;
    // Symmetric about the middle line, so the same in y-up and y-down coordinates.
    QPainterPath path;
    path.moveTo(0, m - t / 2);
    path.lineTo(w - head, m - t / 2);
    path.lineTo(w - head, m - 2 * t);
    path.lineTo(w, m);
    path.lineTo(w - head, m + 2 * t);
    path.lineTo(w - head, m + t / 2);
    path.lineTo(0, m + t / 2);
    path.closeSubpath();
    return path;
}

QTransform QVXArrowView::trendTransform(int trend, const QSizeF& size) {
    QTransform t;
    if (trend != 1 && trend != -1)
        return t;
    // Counter-clockwise turns of a y-up drawing are clockwise-negative in Qt's y-down space.
    const qreal angle = trend == 1 ? -45 : 45;
    // Points meet these steps in reverse order: the centre moves to the origin, the turn is made,
    // then the centre moves back.
    t.translate(size.width() / 2, size.height() / 2);
    t.rotate(angle);
    t.translate(-size.width() / 2, -size.height() / 2);
    return t;
}

std::optional<QColor> QVXArrowView::shownColor() const {
    // Tested before the owner's colour, so a set colour does not make an unknown trend visible.
    if (m_trend < -1 || m_trend > 1)
        return std::nullopt;
    if (m_color)
        return m_color;
    if (m_trend == -1)
        return QVColors::red();
    if (m_trend == 0)
        return QVColors::orange();
    return QVColors::green();
}

void QVXArrowView::paintEvent(QPaintEvent*) {
    const auto color = shownColor();
    if (!color)
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setTransform(trendTransform(m_trend, QSizeF(size())));
    p.fillPath(arrowPath(QSizeF(size())), *color);
}

} // namespace qv
