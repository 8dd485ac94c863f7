/*
 * Paints a label's text itself, cut to the present width with an ellipsis, so the stored text
 * stays whole. A resize recomputes the tooltip, which holds the full title only while the painted
 * one is cut.
 */
#include "ui/settings/ConventionTitleLabel.h"

#include <QPainter>

#include <algorithm>

namespace qv {

ConventionTitleLabel::ConventionTitleLabel(const QString& text, QWidget* parent)
    : QLabel(text, parent) {
    // Painting and measuring both treat the text literally, so markup must not be interpreted by
    // QLabel either.
    setTextFormat(Qt::PlainText);
}

QString ConventionTitleLabel::shownText() const {
    return fontMetrics().elidedText(text(), Qt::ElideRight, contentsRect().width());
}

QSize ConventionTitleLabel::minimumSizeHint() const {
    // Room for a letter and the ellipsis, so the back button keeps its place.
    const QSize whole = QLabel::minimumSizeHint();
    return {std::min(fontMetrics().horizontalAdvance(QStringLiteral("W…")), whole.width()), whole.height()};
}

void ConventionTitleLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setPen(palette().color(foregroundRole()));
    painter.drawText(contentsRect(), int(alignment() | Qt::TextSingleLine), shownText());
}

void ConventionTitleLabel::resizeEvent(QResizeEvent* event) {
    QLabel::resizeEvent(event);
    followWidth();
}

void ConventionTitleLabel::followWidth() {
    // Equal strings mean nothing was cut, so the tooltip is emptied.
    const QString tip = shownText() == text() ? QString() : text();
    if (toolTip() != tip)
        setToolTip(tip);
}

} // namespace qv
