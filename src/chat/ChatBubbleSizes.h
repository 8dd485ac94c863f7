#pragma once

#include "chat/ChatListBuilder.h"
#include "records/ChatMessage.h"

#include <QFont>
#include <QSizeF>

#include <functional>

namespace qv {

// The sizes of a conversation's bubbles and rows for a list of a given width. Texts are measured
// by the measurer given, so the sizes follow how the rows draw their texts.
class ChatBubbleSizes {
public:
    // The box a text takes in that font when wrapped at that width.
    using TextMeasurer = std::function<QSizeF(const QString& text, const QFont& font, qreal width)>;

    static constexpr qreal kSeparatorHeight = 20;
    static constexpr qreal kAuthorLineHeight = 26;
    static constexpr qreal kMinSystemHeight = 30;
    // A system notice's text stands between two 50-point margins, after the label's 2-point inset.
    static constexpr qreal kSystemTextInset = 50 + 50 + 2;
    // A quoted text stands this much narrower than the message's own.
    static constexpr qreal kQuoteInset = 25;
    // A quote's lines are this much narrower than its bubble: the bubble's margins, the quote
    // block's bar and margins.
    static constexpr qreal kQuoteChrome = 40;

    // bodyFont measures message texts (and quoted authors), quoteFont the quoted texts' width.
    ChatBubbleSizes(qreal listWidth, QFont bodyFont, QFont quoteFont, TextMeasurer measurer = {});

    // Wrapped with the font's metrics, as a word-wrapped label lays a plain text out.
    static QSizeF measureText(const QString& text, const QFont& font, qreal width);
    // The text with a zero-width break between the characters of each word wider than width, so
    // that a word-wrapped label breaks a long word or address instead of running past its edge.
    static QString breakableText(const QString& text, const QFont& font, qreal width);

    // The widest a message's text may be laid out; other is true for another player's.
    qreal textWidth(bool other) const;

    // The bubble's width and the row height of a message; other is true for another player's.
    // bodyWidth, when given, gets the width the text's lines were measured at.
    QSizeF bubbleSize(const ChatMessage& message, bool other, qreal* bodyWidth = nullptr) const;
    qreal systemRowHeight(const ChatMessage& message) const;
    // A message without author counts as the player's own.
    static bool isOwn(const ChatMessage& message, qint64 myPlayerID);
    qreal rowHeight(const ChatRow& row, qint64 myPlayerID) const;

private:
    QSizeF measure(const QString& text, const QFont& font, qreal width) const;

    qreal m_width;
    QFont m_bodyFont;
    QFont m_quoteFont;
    TextMeasurer m_measurer;
};

} // namespace qv
