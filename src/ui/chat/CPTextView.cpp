/*
 * Lets the owner of the input rule on typed, pasted and dropped text before the document changes.
 * Key presses that carry text, Return, keyboard paste and mime data all end in proposeInsertion,
 * which asks the filter and then edits at the cursor. Other keys, such as Backspace and the
 * arrows, go to QPlainTextEdit without asking the filter. Text leaving by copy or drag has Qt's
 * paragraph separators turned back into newlines.
 */
#include "ui/chat/CPTextView.h"

#include "ui/kit/EmojiFont.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMimeData>
#include <QSyntaxHighlighter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace qv {

namespace {

// Emoji as the bubbles draw them, in colour; a format of the layout only, so the text stays plain.
class EmojiHighlighter : public QSyntaxHighlighter {
public:
    using QSyntaxHighlighter::QSyntaxHighlighter;

protected:
    void highlightBlock(const QString& text) override {
        QTextCharFormat emoji;
        emoji.setFontFamilies(EmojiFont::forEmoji(document()->defaultFont()).families());
        for (const auto& [start, length] : EmojiFont::runs(text))
            setFormat(int(start), int(length), emoji);
    }
};

} // namespace

CPTextView::CPTextView(QWidget* parent)
    : QPlainTextEdit(parent) {
    setTabChangesFocus(true);
    // The document is the highlighter's parent and deletes it, so no pointer is kept.
    if (!EmojiFont::colourFamily().isEmpty())
        new EmojiHighlighter(document());
}

// With "hello" and "ell" selected, typing x asks the filter about (1, 3, "x"); without a
// selection, removed is 0. No filter means acceptance.
void CPTextView::proposeInsertion(const QString& text) {
    QTextCursor cursor = textCursor();
    const int start = cursor.selectionStart();
    const int removed = cursor.selectionEnd() - start;
    if (m_filter && !m_filter(start, removed, text))
        return;
    // The filter may have rewritten the text; the cursor is read again.
    cursor = textCursor();
    // insertText replaces the selection, so no separate removal is needed.
    cursor.insertText(text);
    setTextCursor(cursor);
}

// Adds up block heights because QPlainTextEdit's document layout reports its height in lines, not
// pixels. With a margin of 4 and two blocks of 17, the result is 8 + 34 = 42.
qreal CPTextView::contentHeight() const {
    qreal height = 2 * document()->documentMargin();
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next())
        height += blockBoundingRect(block).height();
    return height;
}

void CPTextView::keyPressEvent(QKeyEvent* event) {
    if (event == QKeySequence::Copy) {
        if (!textCursor().hasSelection()) {
            QPlainTextEdit::keyPressEvent(event);
            return;
        }
        QGuiApplication::clipboard()->clear();
        QGuiApplication::clipboard()->setText(
            textCursor().selectedText().replace(QChar::ParagraphSeparator, QLatin1Char('\n')));
        event->accept();
        return;
    }
    if (event == QKeySequence::Paste) {
        proposeInsertion(QGuiApplication::clipboard()->text());
        event->accept();
        return;
    }
    // Return's own text is a control character, which the typed test below would turn down.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        proposeInsertion(QStringLiteral("\n"));
        event->accept();
        return;
    }
    const QString text = event->text();
    // An emoji outside the basic plane starts with a surrogate, which isPrint() rejects, hence the
    // second test.
    const bool typed = !text.isEmpty() && (text.at(0).isPrint() || text.at(0).isSurrogate()) &&
                       !(event->modifiers() & Qt::ControlModifier);
    if (typed) {
        proposeInsertion(text);
        event->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

bool CPTextView::canInsertFromMimeData(const QMimeData* source) const {
    return source && source->hasText();
}

void CPTextView::insertFromMimeData(const QMimeData* source) {
    if (source && source->hasText())
        proposeInsertion(source->text());
}

QMimeData* CPTextView::createMimeDataFromSelection() const {
    auto* data = new QMimeData;
    data->setText(textCursor().selectedText().replace(QChar::ParagraphSeparator, QLatin1Char('\n')));
    return data;
}

} // namespace qv
