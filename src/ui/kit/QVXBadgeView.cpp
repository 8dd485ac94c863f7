/*
 * Paints a short text in a filled ellipse, with an optional ring around it. setNumber derives the
 * text from the count while setText replaces the text alone, so the later of the two calls decides
 * what is written. Whether anything shows depends on the count and the draw-empty flag, not on the
 * text. layoutForSize works out the rectangles from the current state, and paintEvent draws them.
 */
#include "ui/kit/QVXBadgeView.h"

#include "ui/kit/UIDefs.h"

#include <QFontMetricsF>
#include <QPainter>

namespace qv {

QVXBadgeView::QVXBadgeView(QWidget* parent)
    : QWidget(parent)
    , m_font(UIDefs::fontOfSize(14)) {
    setAttribute(Qt::WA_TranslucentBackground);
}

QString QVXBadgeView::textForNumber(qint64 number, qint64 numMax) {
    // Zero gives no text, and numMax 0 means no cap. With numMax 9, 12 gives "9+" and 7 gives "7";
    // without a cap, 100 gives "+".
    if (number == 0)
        return {};
    if (numMax != 0 && number > numMax)
        return QString::number(numMax) + QLatin1Char('+');
    if (number < 100)
        return QString::number(number);
    return QStringLiteral("+");
}

void QVXBadgeView::setNumber(qint64 number) {
    m_number = number;
    m_text = textForNumber(number, m_numMax);
    update();
}

void QVXBadgeView::setText(const QString& text) {
    m_text = text;
    update();
}

void QVXBadgeView::setColor(const QColor& color) {
    m_color = color;
    update();
}

void QVXBadgeView::setTextColor(const QColor& color) {
    m_textColor = color;
    update();
}

void QVXBadgeView::setBorderColor(const QColor& color) {
    m_borderColor = color;
    update();
}

void QVXBadgeView::setFontSize(float size) {
    m_fontSize = size;
    m_font = UIDefs::fontOfSize(size);
    updateGeometry();
    update();
}

void QVXBadgeView::setBorderSize(float size) {
    m_borderSize = size;
    update();
}

void QVXBadgeView::setDrawEmpty(bool drawEmpty) {
    m_drawEmpty = drawEmpty;
    update();
}

QVXBadgeView::Layout QVXBadgeView::layoutForSize(const QSizeF& size) const {
    Layout l;
    // A text set with setText stays hidden while the count is 0 and m_drawEmpty is off.
    l.visible = m_number != 0 || m_drawEmpty;
    if (!l.visible)
        return l;
    const qreal W = size.width();
    const qreal H = size.height();
    const qreal b = m_borderSize;
    if (b > 0) {
        l.ring = QRectF(0, 0, W, H);
        l.face = QRectF(b, b, W - 2 * b, H - 2 * b);
    } else {
        l.face = QRectF(0, 0, W, H);
    }
    // Placed with y up from the bottom edge, as the numbers are given; flipped once here.
    const QFontMetricsF fm(m_font);
    const float w = float(fm.horizontalAdvance(m_text));
    const float h = float(fm.lineSpacing());
    const float a = float(fm.ascent() + fm.descent());
    const qreal x = (W - 2 * b) / 2 - w / 2;
    // With H 20, no border, h 16 and a 14 this is 1 + 2 = 3, so the text box starts 20 - 3 - 16 =
    // 1 below the top.
    const qreal yUp = (h - a) / 2 + ((H - 2 * b) / 2 - h / 2);
    l.textRect = QRectF(x, H - yUp - h, w, h);
    return l;
}

QSize QVXBadgeView::sizeHint() const {
    const QFontMetricsF fm(m_font);
    const int side = qCeil(fm.lineSpacing() + 6 + 2 * m_borderSize);
    // The width is at least the height, so a short text gets a circle and a longer one a wider
    // ellipse.
    return {qMax(side, qCeil(fm.horizontalAdvance(m_text) + 10 + 2 * m_borderSize)), side};
}

void QVXBadgeView::paintEvent(QPaintEvent*) {
    const Layout l = layoutForSize(QSizeF(size()));
    if (!l.visible)
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    if (!l.ring.isEmpty()) {
        p.setBrush(m_borderColor);
        p.drawEllipse(l.ring);
    }
    p.setBrush(m_color);
    p.drawEllipse(l.face);
    p.setFont(m_font);
    p.setPen(m_textColor);
    p.drawText(l.textRect, Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, m_text);
}

} // namespace qv
