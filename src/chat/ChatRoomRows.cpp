/*
 * Classifies the rows of a chat room and computes how tall each one is. rowHeight sends a message
 * through kindOf, picks the text and font for that kind, measures the text at the width the bubble
 * leaves and adds fixed margins. The static tests depend on their arguments alone, while measuring
 * uses the width, fonts and measurer given at construction.
 */
#include "chat/ChatRoomRows.h"

#include "chat/ChatBubbleSizes.h"
#include "platform/Localization.h"

#include <algorithm>

namespace qv {

// An empty measurer falls back to ChatBubbleSizes::measureText, so measure can call m_measurer
// without a test.
ChatRoomRows::ChatRoomRows(qreal listWidth, Fonts fonts, TextMeasurer measurer)
    : m_width(listWidth)
    , m_fonts(std::move(fonts))
    , m_measurer(measurer ? std::move(measurer) : TextMeasurer(&ChatBubbleSizes::measureText)) {}

bool ChatRoomRows::isSystem(const ChatMessage& message) {
    return message.type() == ChatMessage::kTypeSystem || message.type() == ChatMessage::kTypeLive;
}

ChatRoomRows::Kind ChatRoomRows::kindOf(const ChatMessage& message, qint64 myPlayerID) {
    // The system test comes first, so a system or live message stays a system row even when its
    // author is the player.
    if (isSystem(message))
        return Kind::system;
    return message.author() && message.author()->playerID() == myPlayerID ? Kind::own : Kind::other;
}

bool ChatRoomRows::isContinuation(const Rows& rows, qsizetype row) {
    if (row < 1 || row >= rows.size())
        return false;
    const ChatMessagePtr previous = ChatListBuilder::message(rows.at(row - 1));
    const ChatMessagePtr current = ChatListBuilder::message(rows.at(row));
    // A date row yields a null message, so the first message after it is no continuation.
    if (!previous || !current || !current->author() || !previous->author())
        return false;
    // A row after a system, live or comment message starts afresh even when the author is the
    // same.
    if (isSystem(*previous) || previous->type() == ChatMessage::kTypeComment)
        return false;
    return previous->author()->playerID() == current->author()->playerID();
}

bool ChatRoomRows::showsIcon(const Rows& rows, qsizetype row) {
    // Only the row above is read, so a row equal to the size, one past the end, can still be asked
    // about.
    if (row < 1 || row > rows.size())
        return true;
    const ChatMessagePtr previous = ChatListBuilder::message(rows.at(row - 1));
    return !previous || !isSystem(*previous);
}

bool ChatRoomRows::showsTrash(const ChatMessage& message, bool showTrash) {
    // A deleted message is gone: there is nothing left to moderate.
    return showTrash && message.type() != ChatMessage::kTypeModerated &&
           message.type() != ChatMessage::kTypeDeleted;
}

bool ChatRoomRows::showsLoupe(const ChatMessage& message, bool continuation) {
    return message.gameID().has_value() && !continuation;
}

qreal ChatRoomRows::systemInset(const ChatMessage& message) {
    return message.type() == ChatMessage::kTypeLive ? 5 : 75;
}

// Heights are measured on this text, so the drawn text has to come from here too, or it may not
// fit its row.
QString ChatRoomRows::shownBody(const ChatMessage& message) {
    // The server keeps no text of a deleted message; everyone reads that it was deleted.
    if (message.type() == ChatMessage::kTypeDeleted)
        return L(QStringLiteral("deletedMessage"));
    return message.body().value_or(QString()).trimmed();
}

// A deleted message has text even without a body, because shownBody supplies one.
bool ChatRoomRows::hasText(const ChatMessage& message) {
    return message.body() || message.type() == ChatMessage::kTypeDeleted;
}

bool ChatRoomRows::isItalic(const ChatMessage& message) {
    return message.isModerated() || message.type() == ChatMessage::kTypeDeleted;
}

QSizeF ChatRoomRows::measure(const QString& text, const QFont& font, qreal width) const {
    return m_measurer(text, font, width);
}

QSizeF ChatRoomRows::otherTextSize(const ChatMessage& message) const {
    if (!hasText(message))
        return {0, 0};
    // Unread outranks italic: a deleted message not yet read is measured in bold.
    const QFont& font = !message.read() ? m_fonts.bold : isItalic(message) ? m_fonts.italic : m_fonts.regular;
    return measure(shownBody(message), font, m_width - 50 - 75 - kTextPadding);
}

qreal ChatRoomRows::rowHeight(const Rows& rows, qsizetype row, qint64 myPlayerID) const {
    if (row < 0 || row >= rows.size())
        return 0;
    if (ChatListBuilder::section(rows.at(row)))
        return kSectionHeight;
    const ChatMessagePtr m = ChatListBuilder::message(rows.at(row));
    if (!m)
        return 0;
    switch (kindOf(*m, myPlayerID)) {
    case Kind::system: {
        if (!hasText(*m))
            return kSystemMinHeight;
        const QFont& font = m->read() ? m_fonts.regular : m_fonts.bold;
        const qreal text =
            measure(shownBody(*m), font, m_width - systemInset(*m) - 37 - kTextPadding).height();
        // A text height of 20 gives 35, which is used unless kSystemMinHeight is larger.
        return std::max(kSystemMinHeight, text + 10 + 5);
    }
    case Kind::own:
        if (!hasText(*m))
            return kOwnEmptyHeight;
        // The read flag plays no part for own messages, so the bold font is not used here.
        return measure(shownBody(*m), isItalic(*m) ? m_fonts.italic : m_fonts.regular,
                       m_width - 75 - 5 - kTextPadding)
                   .height() +
               10 + 5;
    case Kind::other: {
        // A continuation swaps the full header height for the smaller allowance of
        // kContinuationHeaderHeight, so the same text can give two heights depending on the row
        // above.
        const bool continuation = isContinuation(rows, row);
        const qreal height =
            otherTextSize(*m).height() + 10 + (continuation ? kContinuationHeaderHeight : kHeaderHeight);
        // This is the condition under which showsLoupe answers true, so a row with the loupe is at
        // least kGameRowMinHeight tall.
        if (height < kGameRowMinHeight && !continuation && m->gameID())
            return kGameRowMinHeight;
        return height;
    }
    }
    return 0;
}

} // namespace qv
