/*
 * Paints the frame, then the text in a rectangle whose top is lowered to centre it. The height is
 * measured with the flags used for drawing, so wrapping gives the same lines in both.
 */
#include "ui/kit/VerticalCenteredTextFieldCell.h"

#include <QFontMetricsF>
#include <QPainter>

#include <limits>

namespace qv {

VerticalCenteredTextFieldCell::VerticalCenteredTextFieldCell(const QString& text, QWidget* parent)
    : QLabel(text, parent) {
    setTextFormat(Qt::PlainText);
}

QRectF VerticalCenteredTextFieldCell::centeredTitleRect(const QRectF& bounds, const QRectF& titleRect,
                                                        qreal textHeight) {
    // With bounds and title both 40 high from 0 and a text of 20, y is 10 and the height 30: the
    // bottom edge stays put. A text taller than the bounds starts above them.
    const qreal y = bounds.y() + (bounds.height() - textHeight) / 2;
    return {titleRect.x(), y, titleRect.width(), titleRect.height() - (y - titleRect.y())};
}

int VerticalCenteredTextFieldCell::textFlags() const {
    return int(alignment() & Qt::AlignHorizontal_Mask) | Qt::AlignTop | (wordWrap() ? Qt::TextWordWrap : 0);
}

QRectF VerticalCenteredTextFieldCell::titleRectForBounds(const QRectF& bounds) const {
    // contentsRect counts from the label's own corner, so it is shifted to where the bounds begin.
    const QRectF title = QRectF(contentsRect()).translated(bounds.topLeft());
    const qreal huge = std::numeric_limits<int>::max() / 4;
    const qreal h = text().isEmpty()
                        ? 0
                        : QFontMetricsF(font())
                              .boundingRect(QRectF(0, 0, title.width(), huge), textFlags(), text())
                              .height();
    return centeredTitleRect(bounds, title, h);
}

void VerticalCenteredTextFieldCell::paintEvent(QPaintEvent*) {
    QPainter p(this);
    drawFrame(&p);
    p.setFont(font());
    // The Active group is named outright, so the text keeps its colour when the window loses
    // focus.
    p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, foregroundRole()));
    p.drawText(titleRectForBounds(rect()), textFlags(), text());
}

} // namespace qv
