#include "ui/shell/ChatMessageTextField.h"

#include "chat/ChatBubbleSizes.h"
#include "chat/ChatLinkFinder.h"
#include "records/Navigator.h"
#include "session/QVCore.h"
#include "ui/kit/EmojiFont.h"

#include <QUrl>

#include <cmath>

namespace qv {

ChatMessageTextField::ChatMessageTextField(QWidget* parent)
    : QLabel(parent) {
    setWordWrap(true);
    setTextFormat(Qt::PlainText);
    setOpenExternalLinks(false);
    setContentsMargins(int(std::lround(m_cell.padding())), 0, 0, 0);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    connect(this, &QLabel::linkActivated, this, &ChatMessageTextField::openLink);
}

void ChatMessageTextField::setPlainText(const QString& text) {
    setLinkedText(text, {}, m_linkColor);
}

void ChatMessageTextField::setLinkedText(const QString& text, const QList<ChatLink>& links,
                                         const QColor& linkColor) {
    m_typedText = text;
    m_linkRanges = links;
    m_linkColor = linkColor;
    showText();
}

void ChatMessageTextField::setBreakWidth(qreal width) {
    if (width == m_breakWidth)
        return;
    m_breakWidth = width;
    showText();
}

QString ChatMessageTextField::breakable(QStringView piece) const {
    return ChatBubbleSizes::breakableText(piece.toString(), font(), m_breakWidth);
}

void ChatMessageTextField::showText() {
    const QString& text = m_typedText;
    m_links.clear();
    // The interface font's own monochrome glyphs for some emoji would come before the colour font.
    const bool colourEmoji = !EmojiFont::colourFamily().isEmpty() && !EmojiFont::runs(text).isEmpty();
    if (m_linkRanges.isEmpty() && !colourEmoji) {
        setTextFormat(Qt::PlainText);
        setTextInteractionFlags(Qt::NoTextInteraction);
        setText(breakable(text));
        return;
    }
    QStringList families;
    for (const QString& family : EmojiFont::forEmoji(font()).families())
        families << QLatin1Char('\'') + family.toHtmlEscaped() + QLatin1Char('\'');
    const QString emojiSpan = QStringLiteral("<span style=\"font-family:%1;\">").arg(families.join(u','));
    const auto escapedPlain = [](QStringView piece) -> QString {
        return piece.toString().toHtmlEscaped().replace(QLatin1Char('\n'), QStringLiteral("<br>"));
    };
    const auto escaped = [&](QStringView piece) -> QString {
        const QString shown = breakable(piece);
        QString out;
        qsizetype at = 0;
        if (colourEmoji) {
            for (const auto& [start, length] : EmojiFont::runs(shown)) {
                out += escapedPlain(QStringView(shown).mid(at, start - at)) + emojiSpan +
                       escapedPlain(QStringView(shown).mid(start, length)) + QStringLiteral("</span>");
                at = start + length;
            }
        }
        return out + escapedPlain(QStringView(shown).mid(at));
    };
    const QString style = QStringLiteral("color:%1; text-decoration:underline;").arg(m_linkColor.name());
    QString html = QStringLiteral("<span style=\"white-space:pre-wrap;\">");
    qsizetype at = 0;
    for (const ChatLink& link : m_linkRanges) {
        if (link.start < at || link.start + link.length > text.size())
            continue;
        html += escaped(QStringView(text).mid(at, link.start - at));
        html += QStringLiteral("<a href=\"%1\" style=\"%2\">%3</a>")
                    .arg(link.url.toHtmlEscaped(), style,
                         escaped(QStringView(text).mid(link.start, link.length)));
        m_links << link.url;
        at = link.start + link.length;
    }
    html += escaped(QStringView(text).mid(at)) + QStringLiteral("</span>");
    setTextFormat(Qt::RichText);
    setTextInteractionFlags(m_linkRanges.isEmpty() ? Qt::NoTextInteraction
                                                   : Qt::TextSelectableByMouse | Qt::LinksAccessibleByMouse);
    setText(html);
}

void ChatMessageTextField::openLink(const QString& url) {
    // Only the addresses our finder marked, and only web ones, leave the application.
    if (!m_links.contains(url) || !ChatLinkFinder::isOpenable(url))
        return;
    if (Navigator* navigator = QVCore::sharedCore().navigator())
        navigator->openURLInBrowser(QUrl(url));
}

} // namespace qv
