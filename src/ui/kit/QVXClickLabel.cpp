/*
 * Runs the handler, if set, after the label's own press handling; text is shown unformatted.
 */
#include "ui/kit/QVXClickLabel.h"

namespace qv {

QVXClickLabel::QVXClickLabel(QWidget* parent)
    : QLabel(parent) {
    setTextFormat(Qt::PlainText);
}

void QVXClickLabel::mousePressEvent(QMouseEvent* event) {
    QLabel::mousePressEvent(event);
    if (m_clickHandler)
        m_clickHandler();
}

} // namespace qv
