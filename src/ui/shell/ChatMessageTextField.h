#pragma once

#include "chat/ChatLinkFinder.h"
#include "ui/shell/ChatMessageTextFieldCell.h"

#include <QLabel>

namespace qv {

// The text of a message: read-only and selectable, so links can be clicked and text copied. Other
// players' texts are plain text; links are marked by our own code on escaped text and open only
// as http or https.
class ChatMessageTextField : public QLabel {
    Q_OBJECT
public:
    explicit ChatMessageTextField(QWidget* parent = nullptr);

    const ChatMessageTextFieldCell& cell() const { return m_cell; }
    // Read-only: never true, kept for the screens that ask.
    bool isEditing() const { return m_isEditing; }

    // The text as typed, with each given range (UTF-16) shown as a link to its address.
    void setPlainText(const QString& text);
    void setLinkedText(const QString& text, const QList<ChatLink>& links, const QColor& linkColor);
    // A word wider than this breaks between its characters; 0 leaves every word whole.
    void setBreakWidth(qreal width);
    // The addresses of the links shown, in order.
    QStringList shownLinks() const { return m_links; }
    QString typedText() const { return m_typedText; }

    // The box a text takes as the field draws it: emoji from the colour font, wider than the
    // fallback glyphs the font's own metrics would take. Wrapped as a word-wrapped label wraps.
    static QSizeF measureShown(const QString& text, const QFont& font, qreal width);
    // The text cut with an ellipsis to fit that width as the field draws it.
    static QString elidedShown(const QString& text, const QFont& font, qreal width);
    // A plain text in any label, its emoji in colour as the field draws them.
    static void showWithEmoji(QLabel* label, const QString& text);

private:
    void openLink(const QString& url);
    void showText();
    QString breakable(QStringView piece) const;
    // Escaped for rich text, the emoji runs in spans of the colour font.
    static QString escapedWithEmoji(QStringView text, const QFont& font);

    ChatMessageTextFieldCell m_cell;
    bool m_isEditing = false;
    QStringList m_links;
    QString m_typedText;
    QList<ChatLink> m_linkRanges;
    QColor m_linkColor;
    qreal m_breakWidth = 0;
};

} // namespace qv
