/*
 * Shows a team's name as a clickable line, leaving measuring, drawing and tooltip to ElidedLabel.
 * The tooltip is refreshed after a new name or a resize.
 */
#include "ui/teams/TeamNameLink.h"

#include "ui/kit/ElidedLabel.h"

#include <QPainter>

namespace qv {

TeamNameLink::TeamNameLink(QWidget* parent)
    : QVXClickableTextField(parent) {}

void TeamNameLink::setName(const QString& name) {
    setText(name);
    ElidedLabel::followWidth(this);
}

QString TeamNameLink::shownText() const {
    return ElidedLabel::shownIn(this);
}

QSize TeamNameLink::minimumSizeHint() const {
    return ElidedLabel::leastSize(this);
}

void TeamNameLink::paintEvent(QPaintEvent*) {
    // The background goes first, under the text, and its painter is destroyed with this block,
    // before paintShown draws on the widget.
    if (const auto colour = bgColor()) {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(*colour);
        p.drawRoundedRect(QRectF(rect()), 5, 5);
    }
    ElidedLabel::paintShown(this);
}

void TeamNameLink::resizeEvent(QResizeEvent* event) {
    QVXClickableTextField::resizeEvent(event);
    ElidedLabel::followWidth(this);
}

} // namespace qv
