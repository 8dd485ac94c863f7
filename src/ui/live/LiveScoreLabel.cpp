/*
 * Draws a score centred on a rounded, coloured box, bypassing QLabel's own painting. The colour
 * setters only repaint, as colours do not affect the size.
 */
#include "ui/live/LiveScoreLabel.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

namespace qv {

namespace {

constexpr int kPadding = 8;
constexpr int kHeight = 26;
constexpr int kMinWidth = 44;

} // namespace

LiveScoreLabel::LiveScoreLabel(const QFont& font, QWidget* parent)
    : QLabel(parent) {
    setTextFormat(Qt::PlainText);
    setFont(font);
    setAlignment(Qt::AlignCenter);
    setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
}

void LiveScoreLabel::setBackground(const QColor& color) {
    m_background = color;
    update();
}

void LiveScoreLabel::setTextColor(const QColor& color) {
    m_textColor = color;
    update();
}

QSize LiveScoreLabel::sizeHint() const {
    // Text 40 wide gives 40 + 16 = 56; text 10 wide gives 26 and is raised to 44.
    return {std::max(kMinWidth, QFontMetrics(font()).horizontalAdvance(text()) + 2 * kPadding), kHeight};
}

void LiveScoreLabel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // No outline around the box; the pen is set again for the text.
    p.setPen(Qt::NoPen);
    p.setBrush(m_background);
    p.drawRoundedRect(QRectF(rect()), 3, 3);
    p.setPen(m_textColor);
    p.setFont(font());
    p.drawText(rect(), Qt::AlignCenter, text());
}

} // namespace qv
