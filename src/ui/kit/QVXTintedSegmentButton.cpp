/*
 * Draws one segment as an outline, an optional fill and a title, all computed from the current
 * size. Both paths are built by sides() with edges chosen by position, and titleLayout decides
 * whether the title is whole, split or cut before paintEvent draws it. Of the class's own setters
 * only setSelected repaints; after the others the caller has to trigger update().
 */
#include "ui/kit/QVXTintedSegmentButton.h"

#include "ui/kit/QVColors.h"

#include <QFontMetricsF>
#include <QPainter>

namespace qv {

namespace {

constexpr qreal kThickness = 1.0;

// A closed path from top to bottom edge; each side either rounded at radius r, square, or outside.
QPainterPath sides(qreal left, qreal right, qreal top, qreal bottom, qreal leftRadius, qreal rightRadius) {
    QPainterPath path;
    const qreal l = leftRadius, r = rightRadius;
    // Runs clockwise from the top left. arcTo counts angles counter-clockwise, hence the sweeps of
    // -90; at radius 0 the arc is skipped and the lines meet in a square corner.
    path.moveTo(left + l, top);
    path.lineTo(right - r, top);
    if (r > 0)
        path.arcTo(QRectF(right - 2 * r, top, 2 * r, 2 * r), 90, -90);
    path.lineTo(right, bottom - r);
    if (r > 0)
        path.arcTo(QRectF(right - 2 * r, bottom - 2 * r, 2 * r, 2 * r), 0, -90);
    path.lineTo(left + l, bottom);
    if (l > 0)
        path.arcTo(QRectF(left, bottom - 2 * l, 2 * l, 2 * l), 270, -90);
    path.lineTo(left, top + l);
    if (l > 0)
        path.arcTo(QRectF(left, top, 2 * l, 2 * l), 180, -90);
    path.closeSubpath();
    return path;
}

} // namespace

QVXTintedSegmentButton::QVXTintedSegmentButton(QWidget* parent)
    : QAbstractButton(parent) {
    setAttribute(Qt::WA_TranslucentBackground);
}

void QVXTintedSegmentButton::setSelected(bool selected) {
    m_selected = selected;
    update();
}

QPainterPath QVXTintedSegmentButton::outlinePath(const QSizeF& size) const {
    const qreal t = kThickness, W = size.width(), H = size.height(), r = m_cornerRadius;
    switch (m_position) {
    case First:
        // A stroke is centred on its path, so the inset of t / 2 keeps the line inside the widget.
        // The right edge at W + t is clipped away, so no line appears there.
        return sides(t / 2, W + t, t / 2, H - t / 2, r, 0);
    case Last:
        return sides(-t, W - t / 2, t / 2, H - t / 2, 0, r);
    default:
        // Tag 1 follows the first segment, which leaves its right side open, so it draws both
        // sides. From tag 2 on, the segment before has already drawn the shared border.
        if (m_tag < 2)
            return sides(t / 2, W - t / 2, t / 2, H - t / 2, 0, 0);
        return sides(-t, W - t / 2, t / 2, H - t / 2, 0, 0);
    }
}

QPainterPath QVXTintedSegmentButton::fillPath(const QSizeF& size) const {
    const qreal t = kThickness, W = size.width(), H = size.height(), r = m_cornerRadius;
    const bool first = m_position == First, last = m_position == Last;
    // Inner sides reach the widget's edge so that neighbouring fills touch; outer sides follow the
    // outline's inset and radius.
    return sides(first ? t / 2 : 0, last ? W - t / 2 : W, t / 2, H - t / 2, first ? r : 0, last ? r : 0);
}

QVXTintedSegmentButton::TitleLayout QVXTintedSegmentButton::titleLayout(const QSizeF& size) const {
    TitleLayout l;
    const QFontMetricsF fm(font());
    const QString title = text();
    const float W = float(size.width()), H = float(size.height());
    const float w = float(fm.horizontalAdvance(title));
    const float h = float(fm.lineSpacing());
    const float a = float(fm.ascent() + fm.descent());
    const float x = std::max(2.0f, W / 2 - w / 2);
    // h - a is the font's leading, and half of it lifts the line: H 24, h 16 and a 14 give y 3.
    const float y = H / 2 - h / 2 - (h - a) / 2;
    l.point = QPointF(x, y);
    l.head = title;
    // The clamp above yields exactly 2, so comparing floats is reliable. In a segment 100 wide, a
    // title of 90 starts at 5 and stays whole; one of 97 would start at 1.5 and is cut.
    if (x == 2.0f) {
        l.cut = true;
        l.box = QRectF(2, y, W - 4, h);
        return l;
    }
    const qsizetype open = title.indexOf(QLatin1Char('('));
    if (m_greenParenthesis && open >= 0) {
        l.head = title.left(open);
        l.tail = title.mid(open);
        // Measured back from the title's right end: x 10, width 60 and a tail of 20 put the tail
        // at 50.
        l.tailPoint = QPointF(x + w - float(fm.horizontalAdvance(l.tail)), y);
    }
    return l;
}

QSize QVXTintedSegmentButton::sizeHint() const {
    const QFontMetricsF fm(font());
    return {qCeil(fm.horizontalAdvance(text()) + 20), qCeil(fm.lineSpacing() + 10)};
}

QSize QVXTintedSegmentButton::minimumSizeHint() const {
    const QFontMetricsF fm(font());
    // The extra 12 leaves about 6 on each side, above the 2 at which titleLayout starts cutting.
    return {qCeil(fm.horizontalAdvance(text()) + 12), qCeil(fm.lineSpacing())};
}

void QVXTintedSegmentButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QSizeF s(size());
    p.setPen(QPen(m_color, kThickness));
    p.setBrush(Qt::NoBrush);
    p.drawPath(outlinePath(s));
    if (isDown()) {
        QColor wash = m_color;
        wash.setAlphaF(0.3f);
        p.fillPath(fillPath(s), wash);
    }
    if (m_selected)
        p.fillPath(fillPath(s), m_color);

    const TitleLayout l = titleLayout(s);
    const QFontMetricsF fm(font());
    p.setFont(font());
    p.setPen(m_selected ? m_txtColor : m_color);
    if (l.cut) {
        p.drawText(l.box, Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine,
                   fm.elidedText(l.head, Qt::ElideRight, l.box.width()));
        return;
    }
    // Drawing at a point expects the baseline, while the box above takes the top edge, so the
    // ascent is added only here.
    p.drawText(l.point + QPointF(0, fm.ascent()), l.head);
    if (!l.tail.isEmpty()) {
        p.setPen(QVColors::QVColorMainGreenLight());
        p.drawText(l.tailPoint + QPointF(0, fm.ascent()), l.tail);
    }
}

} // namespace qv
