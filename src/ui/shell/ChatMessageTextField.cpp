#include "ui/shell/ChatMessageTextField.h"

#include "chat/ChatBubbleSizes.h"
#include "chat/ChatLinkFinder.h"
#include "records/Navigator.h"
#include "session/QVCore.h"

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
    if (m_linkRanges.isEmpty()) {
        setTextFormat(Qt::PlainText);
        setTextInteractionFlags(Qt::NoTextInteraction);
        setText(breakable(text));
        return;
    }
    const auto escaped = [this](QStringView piece) {
        return breakable(piece).toHtmlEscaped().replace(QLatin1Char('\n'), QStringLiteral("<br>"));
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
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::LinksAccessibleByMouse);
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
