/*
 * Shows a team's name on one line, cut with an ellipsis when the width is short, in a plain label
 * and a clickable one. Painting and tooltip both measure through shownIn, so they agree on whether
 * the name is cut. Setting the name, resizing or changing the margins can move the cut, so
 * followWidth runs after each.
 */
#include "ui/teams/TeamNameLabel.h"

#include <QPainter>

#include <algorithm>

namespace qv {

namespace {

QString shownIn(const QLabel* label) {
    return label->fontMetrics().elidedText(label->text(), Qt::ElideRight, label->contentsRect().width());
}

void paintShown(QLabel* label) {
    QPainter painter(label);
    painter.setPen(label->palette().color(label->foregroundRole()));
    painter.drawText(label->contentsRect(), int(label->alignment() | Qt::TextSingleLine), shownIn(label));
}

void followWidth(QLabel* label) {
    const QString tip = shownIn(label) == label->text() ? QString() : label->text();
    if (label->toolTip() != tip)
        label->setToolTip(tip);
}

// Room for a letter and the ellipsis, never more than the whole name needs.
QSize leastSize(const QLabel* label, QSize whole) {
    // A name narrower than "W…" keeps its own width as the minimum.
    const int least = label->fontMetrics().horizontalAdvance(QStringLiteral("W…"));
    return {std::min(least, whole.width()), whole.height()};
}

} // namespace

TeamNameLabel::TeamNameLabel(QWidget* parent)
    : QLabel(parent) {
    // QLabel would otherwise guess the format and could render a name containing tags as rich
    // text.
    setTextFormat(Qt::PlainText);
}

void TeamNameLabel::setName(const QString& name) {
    setText(name);
    followWidth(this);
}

QString TeamNameLabel::shownText() const {
    return shownIn(this);
}

void TeamNameLabel::keepClearOf(const QWidget* screen, const QWidget* back, const QWidget* help) {
    // QRect::right() is the last pixel inside, hence the + 1. With screen x 0, a back button
    // spanning 10 to 49 needs 58; in an 800 wide screen, help starting at 740 needs 68, so both
    // margins become 68 and the title stays centred.
    int side = back ? std::max(0, back->geometry().right() + 1 - screen->x() + 8) : 0;
    if (help)
        side = std::max(side, screen->width() - help->geometry().left() + 8);
    if (contentsMargins().left() != side)
        setContentsMargins(side, 0, side, 0);
    followWidth(this);
}

QSize TeamNameLabel::minimumSizeHint() const {
    return leastSize(this, QLabel::minimumSizeHint());
}

void TeamNameLabel::paintEvent(QPaintEvent*) {
    paintShown(this);
}

void TeamNameLabel::resizeEvent(QResizeEvent* event) {
    QLabel::resizeEvent(event);
    followWidth(this);
}

TeamNameLink::TeamNameLink(QWidget* parent)
    : QVXClickableTextField(parent) {}

void TeamNameLink::setName(const QString& name) {
    setText(name);
    followWidth(this);
}

QString TeamNameLink::shownText() const {
    return shownIn(this);
}

QSize TeamNameLink::minimumSizeHint() const {
    return leastSize(this, QLabel::minimumSizeHint());
}

void TeamNameLink::paintEvent(QPaintEvent*) {
    // This block ends its painter before paintShown opens another on the same widget.
    if (const auto colour = bgColor()) {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(*colour);
        p.drawRoundedRect(QRectF(rect()), 5, 5);
    }
    paintShown(this);
}

void TeamNameLink::resizeEvent(QResizeEvent* event) {
    QVXClickableTextField::resizeEvent(event);
    followWidth(this);
}

} // namespace qv
