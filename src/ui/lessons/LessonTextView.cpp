/*
 * Turns a lesson page into formatted text and reports clicks on its glossary words. Both page
 * methods empty the document, set the paragraph alignment on a cursor and pass cleaned text to
 * append, which works out a format for each character before it inserts anything. The mouse
 * handlers work as a pair: the press stores the link and the point under it, and the release
 * compares itself with them before it emits linkClicked.
 */
#include "ui/lessons/LessonTextView.h"

#include "lessons/LessonMarkup.h"
#include "lessons/Lexicon.h"
#include "lessons/LinHelper.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/TextUtils.h"
#include "ui/kit/UIDefs.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTextBlockFormat>
#include <QTextCursor>

namespace qv {

LessonTextView::LessonTextView(QWidget* parent)
    : QTextEdit(parent) {
    // Comes before the interaction flags because setReadOnly replaces them; in the other order the
    // links flag would be lost.
    setReadOnly(true);
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::LinksAccessibleByMouse);
    setFrameShape(QFrame::NoFrame);
    setAcceptRichText(false);
    setAlignment(Qt::AlignHCenter);
    QPalette p = palette();
    p.setColor(QPalette::Base, Qt::white);
    p.setColor(QPalette::Text, textColor());
    setPalette(p);
    setFont(UIDefs::fontOfSize(kFontSize));
}

QColor LessonTextView::textColor() {
    return QVColors::text();
}

QColor LessonTextView::dimmedTextColor() {
    return QColor::fromRgbF(0.5f, 0.5f, 0.5f);
}

void LessonTextView::showPage(const QString& text, bool links, Qt::Alignment alignment) {
    clear();
    QTextCursor cursor(document());
    QTextBlockFormat block;
    block.setAlignment(alignment);
    // Set while the document is still empty, so that paragraphs opened by line breaks in the
    // inserted text take over the same alignment.
    cursor.setBlockFormat(block);
    append(cursor, LinHelper::cleanLinString(text), textColor(), links);
    moveCursor(QTextCursor::Start);
}

void LessonTextView::showPageWithAddedText(const QString& read, const QString& added, bool links,
                                           Qt::Alignment alignment) {
    clear();
    QTextCursor cursor(document());
    QTextBlockFormat block;
    block.setAlignment(alignment);
    cursor.setBlockFormat(block);
    append(cursor, LinHelper::cleanLinString(read), dimmedTextColor(), false);
    // Goes on at the same cursor, so the added text follows the read text directly, with no break
    // of its own.
    append(cursor, LinHelper::cleanLinString(added), textColor(), links);
    moveCursor(QTextCursor::Start);
}

void LessonTextView::append(QTextCursor& cursor, const QString& text, const QColor& color, bool links) {
    const LessonMarkup::Styled styled = LessonMarkup::process(text);
    const QList<LexiconLink> found =
        links ? Lexicon::setLexiqueWordsWithAttribuatedText(styled.text, std::nullopt) : QList<LexiconLink>();
    // Character by run, then the links over them: both are ranges of the same plain text.
    QList<QTextCharFormat> formats(styled.text.size());
    for (const LessonMarkup::Run& run : styled.runs) {
        QTextCharFormat format;
        format.setForeground(color);
        switch (run.font) {
        case LessonMarkup::Font::Regular:
            format.setFont(UIDefs::fontOfSize(kFontSize));
            break;
        case LessonMarkup::Font::Italic:
            format.setFont(UIDefs::lightItalicFontOfSize(kFontSize));
            break;
        case LessonMarkup::Font::Bold:
            format.setFont(UIDefs::boldFontOfSize(kFontSize));
            break;
        }
        // Must follow setFont, which also overwrites the underline with that of the font.
        format.setFontUnderline(run.underline);
        for (qsizetype i = run.start; i < run.start + run.length && i < formats.size(); ++i)
            formats[i] = format;
    }
    // A link replaces the font and colour of its run: a glossary word inside an italic passage
    // comes out regular and underlined.
    for (const LexiconLink& link : found) {
        for (qsizetype i = link.start; i < link.start + link.length && i < formats.size(); ++i) {
            QTextCharFormat& format = formats[i];
            format.setAnchor(true);
            format.setAnchorHref(link.key);
            format.setForeground(textColor());
            format.setFont(UIDefs::fontOfSize(kFontSize));
            format.setFontUnderline(true);
            format.setUnderlineColor(textColor());
        }
    }
    // Comes last so that a suit symbol inside a link keeps its suit colour; the anchor and
    // underline stay, as just the foreground changes.
    for (const QTextLayout::FormatRange& suit : TextUtils::suitEmojiColours(styled.text))
        for (qsizetype i = suit.start; i < suit.start + suit.length && i < formats.size(); ++i)
            formats[i].setForeground(suit.format.foreground());
    qsizetype i = 0;
    // Each round writes at least one character.
    while (i < styled.text.size()) {
        qsizetype j = i + 1;
        while (j < styled.text.size() && formats[j] == formats[i])
            ++j;
        // Neighbours with equal formats go in together: ten characters with a link on 4 to 6 take
        // three insertions, 0 to 3, 4 to 6 and 7 to 9.
        cursor.insertText(styled.text.mid(i, j - i), formats[i]);
        i = j;
    }
}

void LessonTextView::mousePressEvent(QMouseEvent* event) {
    m_pressedLink = anchorAt(event->position().toPoint());
    m_pressedAt = event->position().toPoint();
    QTextEdit::mousePressEvent(event);
}

void LessonTextView::mouseReleaseEvent(QMouseEvent* event) {
    QTextEdit::mouseReleaseEvent(event);
    const QString key = anchorAt(event->position().toPoint());
    const QString pressed = m_pressedLink;
    m_pressedLink.clear();
    // A drag over a link selects text rather than following it.
    const bool dragged =
        (event->position().toPoint() - m_pressedAt).manhattanLength() > QApplication::startDragDistance();
    // The link must be the one pressed, so sliding from one term to another reports nothing. With
    // a drag distance of 10, a release 6 right and 5 down of the press measures 11 and counts as a
    // drag.
    if (event->button() == Qt::LeftButton && !key.isEmpty() && key == pressed && !dragged)
        Q_EMIT linkClicked(key);
}

} // namespace qv
