/*
 * Draws a label's text cut to its width and keeps the tooltip in step with what is cut. The work
 * sits in static helpers that take a plain QLabel, and the class calls them from its own text,
 * resize, tooltip and paint handling. Nothing shown is stored: the elided text is worked out
 * afresh from text() and the contents rectangle.
 */
#include "ui/kit/ElidedLabel.h"

#include <QEvent>
#include <QPainter>
#include <QStyle>

#include <algorithm>

namespace qv {

ElidedLabel::ElidedLabel(QWidget* parent)
    : QLabel(parent) {
    setTextFormat(Qt::PlainText);
}

ElidedLabel::ElidedLabel(const QString& text, QWidget* parent)
    : QLabel(text, parent) {
    setTextFormat(Qt::PlainText);
    followWidth(this);
}

void ElidedLabel::setText(const QString& text) {
    QLabel::setText(text);
    followWidth(this);
}

QString ElidedLabel::shownText() const {
    return shownIn(this);
}

void ElidedLabel::setLeastWidth(int width) {
    m_leastWidth = width;
    updateGeometry();
}

void ElidedLabel::keepClearOf(const QWidget* screen, const QWidget* back, const QWidget* help) {
    // The back button and the screen must share a parent for this to hold, while the help button
    // is placed in the screen's own coordinates. With the screen at 0 and 400 wide, a back button
    // ending at pixel 49 needs 58 and a help button starting at 340 needs 68. Both margins become
    // 68, which keeps the title centred.
    int side = back ? std::max(0, back->geometry().right() + 1 - screen->x() + 8) : 0;
    if (help)
        side = std::max(side, screen->width() - help->geometry().left() + 8);
    if (contentsMargins().left() != side)
        setContentsMargins(side, 0, side, 0);
    followWidth(this);
}

QSize ElidedLabel::minimumSizeHint() const {
    return leastSize(this, m_leastWidth);
}

QString ElidedLabel::shownIn(const QLabel* label) {
    return label->fontMetrics().elidedText(label->text(), Qt::ElideRight, label->contentsRect().width());
}

void ElidedLabel::followWidth(QLabel* label) {
    // The tooltip is managed here: text that fits clears a tip set elsewhere.
    const QString tip = shownIn(label) == label->text() ? QString() : label->text();
    if (label->toolTip() != tip)
        label->setToolTip(tip);
}

void ElidedLabel::paintShown(QLabel* label) {
    // Opens a painter on the label, so call it only from that label's paintEvent.
    QPainter painter(label);
    label->style()->drawItemText(&painter, label->contentsRect(),
                                 int(label->alignment() | Qt::TextSingleLine), label->palette(),
                                 label->isEnabled(), shownIn(label), label->foregroundRole());
}

QSize ElidedLabel::leastSize(const QLabel* label, int leastWidth) {
    // The qualified call skips the override, which itself calls leastSize and would recurse
    // without end.
    const QSize whole = label->QLabel::minimumSizeHint();
    const int least =
        leastWidth >= 0 ? leastWidth : label->fontMetrics().horizontalAdvance(QStringLiteral("W…"));
    // With a least width of 60, a text needing 200 gives 60 and one needing 35 gives 35.
    return {std::min(least, whole.width()), whole.height()};
}

bool ElidedLabel::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip)
        followWidth(this);
    return QLabel::event(event);
}

void ElidedLabel::paintEvent(QPaintEvent*) {
    followWidth(this);
    paintShown(this);
}

void ElidedLabel::resizeEvent(QResizeEvent* event) {
    QLabel::resizeEvent(event);
    followWidth(this);
}

} // namespace qv
