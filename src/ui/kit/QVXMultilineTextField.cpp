#include "ui/kit/QVXMultilineTextField.h"

#include <QMouseEvent>

namespace qv {

QVXMultilineTextField::QVXMultilineTextField(QWidget* parent)
    : QLabel(parent) {
    setTextFormat(Qt::PlainText);
    setWordWrap(true);
    setContentsMargins(2, 0, 2, 0);
    setTextInteractionFlags(Qt::TextSelectableByMouse);
}

void QVXMultilineTextField::resizeEvent(QResizeEvent* event) {
    QLabel::resizeEvent(event);
    if (m_insideDeepCall)
        return;
    m_insideDeepCall = true;
    m_preferredMaxLayoutWidth = qMax(0, width() - 4);
    // The height for the new width changes with the line count.
    updateGeometry();
    m_insideDeepCall = false;
}

void QVXMultilineTextField::mousePressEvent(QMouseEvent* event) {
    if (m_clickHandler && isEnabled()) {
        event->accept();
        m_clickHandler();
        return;
    }
    QLabel::mousePressEvent(event);
}

} // namespace qv
