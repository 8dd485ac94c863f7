/*
 * Shows a description in a read-only, frameless text view that fills the row but for small
 * margins, and replaces that text as a whole through setText.
 */
#include "ui/private/QVXPTDescrCell.h"

#include "ui/kit/QVColors.h"
#include "ui/kit/QVXClickableTextView.h"
#include "ui/kit/UIDefs.h"

#include <QScrollBar>
#include <QTextCursor>
#include <QVBoxLayout>

namespace qv {

QVXPTDescrCell::QVXPTDescrCell(QWidget* parent)
    : QVXTableCellView(parent)
    , m_textView(new QVXClickableTextView(this)) {
    m_textView->setObjectName(QStringLiteral("textView"));
    m_textView->setReadOnly(true);
    m_textView->setFrameShape(QFrame::NoFrame);
    m_textView->setAcceptRichText(false);
    m_textView->setCurrentFont(UIDefs::fontOfSize(16));
    m_textView->setTextColor(QVColors::textOnBackground());
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(10, 4, 10, 4);
    column->addWidget(m_textView);
}

void QVXPTDescrCell::setText(const std::optional<QString>& text) {
    // The guarded pointer turns null if the text view is destroyed before the cell.
    if (!m_textView)
        return;
    // The view's font and colour as they stand now, not those of the text it showed before.
    QTextCharFormat format;
    format.setFont(m_textView->currentFont());
    format.setForeground(m_textView->textColor());
    m_textView->clear();
    // An absent text and an empty one both leave the view cleared.
    if (text && !text->isEmpty()) {
        // Inserted through a cursor with an explicit format, so markup in the text appears
        // literally.
        QTextCursor cursor(m_textView->document());
        cursor.insertText(*text, format);
    }
    m_textView->moveCursor(QTextCursor::Start);
    m_textView->verticalScrollBar()->setValue(0);
}

} // namespace qv
