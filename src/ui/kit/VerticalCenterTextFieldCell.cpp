/*
 * Measures the text without a width limit, centres that block in the label and draws it there, in
 * place of QLabel's own painting. Measuring and drawing share the same flags, so the block fits
 * its text.
 */
#include "ui/kit/VerticalCenterTextFieldCell.h"

#include <QFontMetricsF>
#include <QPainter>

#include <limits>

namespace qv {

namespace {
int blockFlags(Qt::Alignment alignment) {
    return int(alignment & Qt::AlignHorizontal_Mask) | Qt::AlignTop;
}
} // namespace

VerticalCenterTextFieldCell::VerticalCenterTextFieldCell(const QString& text, QWidget* parent)
    : QLabel(text, parent) {
    setTextFormat(Qt::PlainText);
}

// A text larger than the frame overhangs equally on both sides: width 140 in 100 gives x = -20.
QRectF VerticalCenterTextFieldCell::centeredTextRect(const QSizeF& frame, const QSizeF& text) {
    return {frame.width() * 0.5 - text.width() * 0.5, frame.height() * 0.5 - text.height() * 0.5,
            text.width(), text.height()};
}

QSizeF VerticalCenterTextFieldCell::textSize() const {
    if (text().isEmpty())
        return {};
    // Wide enough that no line meets the edge, yet well below the int limit, which leaves room for
    // sums.
    const qreal huge = std::numeric_limits<int>::max() / 4;
    return QFontMetricsF(font())
        .boundingRect(QRectF(0, 0, huge, huge), blockFlags(alignment()), text())
        .size();
}

void VerticalCenterTextFieldCell::paintEvent(QPaintEvent*) {
    if (text().isEmpty())
        return;
    QPainter p(this);
    p.setFont(font());
    p.setPen(palette().color(foregroundRole()));
    p.drawText(centeredTextRect(size(), textSize()), blockFlags(alignment()), text());
}

} // namespace qv
