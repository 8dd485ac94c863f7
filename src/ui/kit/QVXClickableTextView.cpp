#include "ui/kit/QVXClickableTextView.h"

namespace qv {

QVXClickableTextView::QVXClickableTextView(QWidget* parent)
    : QTextEdit(parent) {}

void QVXClickableTextView::mousePressEvent(QMouseEvent* event) {
    QTextEdit::mousePressEvent(event);
    // The handler may release this view; copy it first.
    if (const ClickHandler handler = m_clickHandler)
        handler();
}

} // namespace qv
