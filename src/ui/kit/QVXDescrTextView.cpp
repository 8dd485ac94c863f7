/*
 * Clears the text on a press that finds exactly the hint; pasted rich text is taken as plain.
 */
#include "ui/kit/QVXDescrTextView.h"

namespace qv {

QVXDescrTextView::QVXDescrTextView(QWidget* parent)
    : QTextEdit(parent) {
    setAcceptRichText(false);
}

void QVXDescrTextView::mousePressEvent(QMouseEvent* event) {
    QTextEdit::mousePressEvent(event);
    if (m_descr && toPlainText() == *m_descr)
        clear();
}

} // namespace qv
