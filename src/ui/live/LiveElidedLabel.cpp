/*
 * Elides the text to the contents width afresh at every paint, so a resize needs no bookkeeping,
 * and reports a least width of 0 so that a layout may squeeze the label.
 */
#include "ui/live/LiveElidedLabel.h"

#include <QPainter>
#include <QStyle>

namespace qv {

LiveElidedLabel::LiveElidedLabel(QWidget* parent)
    : QLabel(parent) {
    setTextFormat(Qt::PlainText);
}

QString LiveElidedLabel::shownText() const {
    return fontMetrics().elidedText(text(), Qt::ElideRight, contentsRect().width());
}

QSize LiveElidedLabel::minimumSizeHint() const {
    return {0, QLabel::minimumSizeHint().height()};
}

void LiveElidedLabel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    style()->drawItemText(&p, contentsRect(), int(alignment()), palette(), isEnabled(), shownText(),
                          foregroundRole());
}

} // namespace qv
