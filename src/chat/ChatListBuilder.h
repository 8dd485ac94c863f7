#pragma once

#include "chat/ChatSection.h"
#include "records/ChatMessage.h"

#include <QDateTime>
#include <QList>
#include <QTimeZone>

#include <optional>
#include <variant>

namespace qv {

// A row of a conversation list: the date row of a run, or one message.
using ChatRow = std::variant<ChatSectionPtr, ChatMessagePtr>;

// Turns a set of messages into runs and rows: runs are cut wherever two consecutive messages are
// more than the gap apart, rows are each run's date row followed by its messages.
class ChatListBuilder {
public:
    // The gaps of the conversation screen and of the chat room screen.
    static constexpr qint64 kConversationGapSeconds = 600;
    static constexpr qint64 kRoomGapSeconds = 60;

    ChatListBuilder() = delete;

    // Sorted by date with a stable sort, undated messages first; each run dated by its first message.
    static QList<ChatSectionPtr> buildSections(const QList<ChatMessagePtr>& messages, qint64 gapSeconds);
    // Each run, then its messages. Rewrites the bodies of live messages in place (none becomes empty).
    static QList<ChatRow> buildRows(const QList<ChatSectionPtr>& sections);
    // Each suit symbol not already followed by the emoji presentation selector gets one.
    static QString emojiSuitSymbols(const QString& text);

    static bool isGroupRow(const std::optional<QList<ChatRow>>& rows, qsizetype row);
    static ChatSectionPtr section(const ChatRow& row);
    static ChatMessagePtr message(const ChatRow& row);
    // The first message of the first run; none without one.
    static std::optional<QString> firstMessageID(const std::optional<QList<ChatSectionPtr>>& sections);
    // The last message of the last run; null without one.
    static ChatMessagePtr lastMessage(const std::optional<QList<ChatSectionPtr>>& sections);
    // The last row holding a message with that ID, 0 when none does; none without rows.
    static std::optional<qsizetype> rowOfMessageWithID(const std::optional<QList<ChatRow>>& rows,
                                                       const QString& ID);
    // Whether a date row shows the time alone: a run of today after another run of today.
    static bool usesShortDateForSection(const std::optional<QList<ChatSectionPtr>>& sections,
                                        const ChatSection& section, const QDateTime& now,
                                        const QTimeZone& zone = QTimeZone::systemTimeZone());
};

} // namespace qv
