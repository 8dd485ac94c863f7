/*
 * Shows message text in a label, as plain text or as generated rich text. The setters store the
 * text, link ranges, colour and break width, then showText rebuilds the label's content together
 * with the list of addresses that openLink accepts. Rich text is chosen when there are link
 * ranges, or emoji that a colour font can draw. The static helpers apply the same emoji test to
 * measure, shorten or show a text without a field of their own.
 */
#include "ui/shell/ChatMessageTextField.h"

#include "chat/ChatBubbleSizes.h"
#include "chat/ChatLinkFinder.h"
#include "records/Navigator.h"
#include "session/QVCore.h"
#include "ui/kit/EmojiFont.h"

#include <QFontMetrics>
#include <QTextBoundaryFinder>
#include <QTextLayout>
#include <QUrl>

#include <algorithm>
#include <cmath>
#include <limits>

namespace qv {

ChatMessageTextField::ChatMessageTextField(QWidget* parent)
    : QLabel(parent) {
    setWordWrap(true);
    setTextFormat(Qt::PlainText);
    // With Qt's own link opening on, the label would not emit linkActivated and openLink's checks
    // would be bypassed.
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

namespace {

QString escapedPlain(QStringView piece) {
    // Escaping comes first, or the inserted tags would be escaped too: "a<b", a line break and "c"
    // give "a&lt;b<br>c".
    return piece.toString().toHtmlEscaped().replace(QLatin1Char('\n'), QStringLiteral("<br>"));
}

} // namespace

QString ChatMessageTextField::escapedWithEmoji(QStringView text, const QFont& font) {
    QStringList families;
    for (const QString& family : EmojiFont::forEmoji(font).families())
        families << QLatin1Char('\'') + family.toHtmlEscaped() + QLatin1Char('\'');
    const QString emojiSpan = QStringLiteral("<span style=\"font-family:%1;\">").arg(families.join(u','));
    QString out;
    qsizetype at = 0;
    // Copies the text between runs, then the run inside its span. In "hi 😀!" the run starts at 3
    // with length 2 (UTF-16 units), so "hi " goes out plain, the emoji in a span, and "!" after
    // the loop. The runs must be in ascending order without overlap.
    for (const auto& [start, length] : EmojiFont::runs(text)) {
        out += escapedPlain(text.mid(at, start - at)) + emojiSpan + escapedPlain(text.mid(start, length)) +
               QStringLiteral("</span>");
        at = start + length;
    }
    return out + escapedPlain(text.mid(at));
}

void ChatMessageTextField::showWithEmoji(QLabel* label, const QString& text) {
    if (EmojiFont::colourFamily().isEmpty() || EmojiFont::runs(text).isEmpty()) {
        label->setTextFormat(Qt::PlainText);
        label->setText(text);
        return;
    }
    label->setTextFormat(Qt::RichText);
    // Without pre-wrap, rich text would collapse repeated spaces that the plain branch keeps.
    label->setText(QStringLiteral("<span style=\"white-space:pre-wrap;\">") +
                   escapedWithEmoji(text, label->font()) + QStringLiteral("</span>"));
}

QSizeF ChatMessageTextField::measureShown(const QString& text, const QFont& font, qreal width) {
    const QList<std::pair<qsizetype, qsizetype>> runs = EmojiFont::runs(text);
    if (runs.isEmpty() || EmojiFont::colourFamily().isEmpty())
        return ChatBubbleSizes::measureText(text, font, width);
    QString shown = text;
    // QTextLayout breaks lines at a line separator, not at '\n'. One character replaces one, so
    // the run offsets still fit.
    shown.replace(QLatin1Char('\n'), QChar::LineSeparator);
    QTextLayout layout(shown, font);
    QTextCharFormat emoji;
    emoji.setFontFamilies(EmojiFont::forEmoji(font).families());
    QList<QTextLayout::FormatRange> formats;
    for (const auto& [start, length] : runs)
        formats.append({int(start), int(length), emoji});
    layout.setFormats(formats);
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    const qreal leading = QFontMetricsF(font).leading();
    // Leading counts between lines, not before the first: with leading 2, three lines of height 20
    // give -2 + 3 * 22 = 64.
    qreal height = -leading;
    qreal widest = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(std::max<qreal>(width, 1));
        height += leading;
        line.setPosition(QPointF(0, height));
        height += line.height();
        // The width the text really takes, which a single long word can push beyond the wrap
        // width.
        widest = std::max(widest, line.naturalTextWidth());
    }
    layout.endLayout();
    return {widest, height};
}

QString ChatMessageTextField::elidedShown(const QString& text, const QFont& font, qreal width) {
    const auto fits = [&](const QString& t) {
        // So wide that text wraps at its own line breaks alone; the test compares unwrapped width.
        return measureShown(t, font, std::numeric_limits<int>::max() / 4).width() <= width;
    };
    if (EmojiFont::runs(text).isEmpty() || EmojiFont::colourFamily().isEmpty())
        return QFontMetrics(font).elidedText(text, Qt::ElideRight, int(width));
    if (fits(text))
        return text;
    // The longest start, cut between graphemes, that fits with the ellipsis.
    QList<qsizetype> cuts{0};
    // The end of the text is left out as a cut, since the whole text was just found too wide.
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text);
    for (qsizetype next = graphemes.toNextBoundary(); next > 0 && next < text.size();
         next = graphemes.toNextBoundary())
        cuts.append(next);
    const QChar ellipsis(0x2026);
    // Binary search for the last cut that fits. Rounding mid up keeps it moving: with low 2 and
    // high 3, rounding down would test 2 again without end. When no cut fits, low stays 0 and the
    // bare ellipsis is returned, even if that is too wide.
    qsizetype low = 0;
    qsizetype high = cuts.size() - 1;
    while (low < high) {
        const qsizetype mid = (low + high + 1) / 2;
        if (fits(text.left(cuts.at(mid)) + ellipsis))
            low = mid;
        else
            high = mid - 1;
    }
    return text.left(cuts.at(low)) + ellipsis;
}

void ChatMessageTextField::showText() {
    const QString& text = m_typedText;
    // Cleared before either branch, so addresses of an earlier text can no longer be opened.
    m_links.clear();
    // The interface font's own monochrome glyphs for some emoji would come before the colour font.
    const bool colourEmoji = !EmojiFont::colourFamily().isEmpty() && !EmojiFont::runs(text).isEmpty();
    if (m_linkRanges.isEmpty() && !colourEmoji) {
        setTextFormat(Qt::PlainText);
        setTextInteractionFlags(Qt::NoTextInteraction);
        setText(breakable(text));
        return;
    }
    const auto escaped = [&](QStringView piece) -> QString {
        // Break points go into the typed text before escaping, so they can't land inside an entity
        // or tag. Emoji runs are then found in the changed text, where offsets may differ.
        const QString shown = breakable(piece);
        return colourEmoji ? escapedWithEmoji(shown, font()) : escapedPlain(shown);
    };
    const QString style = QStringLiteral("color:%1; text-decoration:underline;").arg(m_linkColor.name());
    QString html = QStringLiteral("<span style=\"white-space:pre-wrap;\">");
    qsizetype at = 0;
    for (const ChatLink& link : m_linkRanges) {
        // Drops a range that starts inside the previous link or ends past the text. After a link
        // over 5 to 12, one starting at 10 is skipped and its characters appear as ordinary text.
        if (link.start < at || link.start + link.length > text.size())
            continue;
        html += escaped(QStringView(text).mid(at, link.start - at));
        html += QStringLiteral("<a href=\"%1\" style=\"%2\">%3</a>")
                    .arg(link.url.toHtmlEscaped(), style,
                         escaped(QStringView(text).mid(link.start, link.length)));
        // Kept unescaped, because the label hands openLink the decoded address.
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
    // Without a navigator the click is dropped.
    if (Navigator* navigator = QVCore::sharedCore().navigator())
        navigator->openURLInBrowser(QUrl(url));
}

} // namespace qv
