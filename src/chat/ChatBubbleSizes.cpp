/*
 * Works out the height of each list row and the width of each bubble. rowHeight sorts a row into
 * separator, system notice or bubble, and bubbleSize does the main work: it settles the width
 * first, then measures heights at that width from the same strings. Both passes go through the one
 * measurer kept at construction. The list width is fixed there too, so a list of another width
 * needs another object.
 */
#include "chat/ChatBubbleSizes.h"

#include "chat/ChatPicture.h"

#include <QFontMetricsF>
#include <QTextBoundaryFinder>

#include <algorithm>
#include <limits>

namespace qv {

// An empty measurer is replaced by measureText, because calling an empty std::function would throw
// and measure does not check for it.
ChatBubbleSizes::ChatBubbleSizes(qreal listWidth, QFont bodyFont, QFont quoteFont, TextMeasurer measurer)
    : m_width(listWidth)
    , m_bodyFont(std::move(bodyFont))
    , m_quoteFont(std::move(quoteFont))
    , m_measurer(measurer ? std::move(measurer) : TextMeasurer(&ChatBubbleSizes::measureText)) {}

QSizeF ChatBubbleSizes::measureText(const QString& text, const QFont& font, qreal width) {
    if (text.isEmpty())
        return {0, 0};
    // The height is practically unbounded, so only the width limits the box. The width is kept at
    // 1 or more, since zero or less leaves no box to wrap in.
    const QRectF box(0, 0, std::max<qreal>(width, 1), std::numeric_limits<int>::max() / 4);
    return QFontMetricsF(font)
        .boundingRect(box, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, text)
        .size();
}

// Walks the text as alternating runs of spaces and non-spaces and changes only words that are too
// wide. At width 50 a word 40 wide is copied as it is, while "abcd" at 90 wide gets three breaks,
// one between each pair of letters. The result can be longer than the input, so positions in one
// do not fit the other.
QString ChatBubbleSizes::breakableText(const QString& text, const QFont& font, qreal width) {
    // Without this, every word would count as too wide and be broken up.
    if (width <= 0)
        return text;
    const QFontMetricsF metrics(font);
    QString out;
    qsizetype at = 0;
    while (at < text.size()) {
        qsizetype end = at;
        const bool space = text.at(at).isSpace();
        while (end < text.size() && text.at(end).isSpace() == space)
            ++end;
        const QString run = text.mid(at, end - at);
        if (space || metrics.horizontalAdvance(run) <= width) {
            out += run;
        } else {
            // Between graphemes only, so a surrogate pair or an accent is never split.
            QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, run);
            qsizetype from = 0;
            // Stopping at the run's end keeps a break from trailing the word; the last grapheme is
            // added after the loop.
            for (qsizetype next = graphemes.toNextBoundary(); next > 0 && next < run.size();
                 next = graphemes.toNextBoundary()) {
                out += QStringView(run).mid(from, next - from) + QChar(0x200B);
                from = next;
            }
            out += QStringView(run).mid(from);
        }
        at = end;
    }
    return out;
}

// A list 600 wide gives 600 - 10 - 199.8 - 20 = 370.2, or 325.2 for another player's message.
qreal ChatBubbleSizes::textWidth(bool other) const {
    const qreal a = m_width - 10 - 0.333 * m_width - 20;
    return other ? a - 45 : a;
}

QSizeF ChatBubbleSizes::measure(const QString& text, const QFont& font, qreal width) const {
    return m_measurer(text, font, width);
}

// Here t is the width the body is wrapped at, c the bubble's width around it and e the extra a
// quote may need; the returned width is e + c + 10. A plain text 120 wide gives 150.
QSizeF ChatBubbleSizes::bubbleSize(const ChatMessage& message, bool other, qreal* bodyWidth) const {
    const qreal a = textWidth(other);
    const std::optional<QString> body =
        message.body() ? std::optional(breakableText(*message.body(), m_bodyFont, a)) : std::nullopt;
    const ChatMessagePtr quoted = message.quotedMessage();
    // A quote without a body counts as no quote, for width and height alike.
    const bool quotedText = quoted && quoted->body();
    const QString quotedBody =
        quotedText ? breakableText(*quoted->body(), m_quoteFont, a - kQuoteInset) : QString();

    qreal t = 0;
    qreal c = 0;
    qreal e = 0;
    // Media fixes the width whatever the text or quote would need, so the bubble is 0 + 220 + 10 =
    // 230 wide.
    if (message.mediaID()) {
        t = 200;
        c = 220;
    } else {
        t = body ? measure(*body, m_bodyFont, a).width() : 0;
        if (quotedText) {
            const qreal a2 = a - kQuoteInset;
            const qreal q = measure(quotedBody, m_quoteFont, a2).width();
            const qreal longest = std::max(q, t);
            const qreal p =
                quoted->author()
                    ? measure(quoted->author()->pseudo().value_or(QString()), m_bodyFont, a2).width()
                    : 0;
            // The widest of name, quote and text decides. A name of 150 over a quote of 90 and a
            // text of 100 gives 25 + 170 + 10 = 205.
            if (quoted->author() && p > longest) {
                c = p + 20;
                e = 25;
                t = p;
            } else if (q > t) {
                c = longest + 20;
                e = 25;
                t = q;
            } else if (q + kQuoteInset > t) {
                // The quote's line, narrower than the text's, would wrap it in a bubble this wide.
                c = longest + 20;
                // With a quote of 95 and a text of 100 the bubble is 155 and leaves 155 - 40 = 115
                // for the quote. Without these 25 it would leave 90, and the quote would wrap.
                e = 25;
            } else {
                // The text is at least 25 wider than the quote, which is room enough: 100 and 50
                // give a bubble of 130, leaving 90 for the quote.
                c = longest + 20;
            }
        } else {
            c = t + 20;
        }
    }

    qreal h = message.mediaID() ? 40 : 30;
    // Measured again because a wider quote or name may have raised t since the first pass.
    if (body && !body->isEmpty())
        h += measure(*body, m_bodyFont, t).height();
    if (quotedText)
        h += measure(quotedBody, m_bodyFont, e + c + 10 - kQuoteChrome).height() + 17 + 10;
    if (message.mediaWidth() && message.mediaHeight())
        h += ChatPicture::pictureHeight(message.mediaWidth(), message.mediaHeight());
    if (bodyWidth)
        *bodyWidth = t;
    return {e + c + 10, h};
}

qreal ChatBubbleSizes::systemRowHeight(const ChatMessage& message) const {
    const QString text = message.body().value_or(QString()).trimmed();
    if (text.isEmpty())
        return kMinSystemHeight;
    // A text 34 high gives 44; one 15 high gives 25 and is raised to 30.
    return std::max(kMinSystemHeight, measure(text, m_bodyFont, m_width - kSystemTextInset).height() + 10);
}

bool ChatBubbleSizes::isOwn(const ChatMessage& message, qint64 myPlayerID) {
    // A line without an author (the service's, a broadcast's) is nobody's own.
    return message.author() && message.author()->playerID() == myPlayerID;
}

qreal ChatBubbleSizes::rowHeight(const ChatRow& row, qint64 myPlayerID) const {
    if (ChatListBuilder::section(row))
        return kSeparatorHeight;
    const ChatMessagePtr m = ChatListBuilder::message(row);
    if (!m)
        return 0;
    // Tested before ownership, so a system notice gets neither bubble nor author line, even when
    // it has an author.
    if (m->type() == ChatMessage::kTypeSystem)
        return systemRowHeight(*m);
    if (isOwn(*m, myPlayerID))
        return bubbleSize(*m, false).height();
    // Messages without an author come here too, with the narrower text and the author line's
    // height.
    return bubbleSize(*m, true).height() + kAuthorLineHeight;
}

} // namespace qv
