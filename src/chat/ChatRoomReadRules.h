#pragma once

#include "chat/MessageIDAndDate.h"
#include "records/ChatMessage.h"

#include <QDateTime>
#include <QList>

#include <optional>

namespace qv {

// The read marks of a tournament or live chat room: the marker the screen keeps, when it goes to
// the server, and what an accepted mark changes in the messages held.
class ChatRoomReadRules {
public:
    // The team championship, whose summary counts the player's unread room messages.
    static constexpr qint64 kTeamCategory = 12;

    ChatRoomReadRules() = delete;

    // The marker kept after noting another: a later or equal date replaces it.
    static MessageIDAndDate noted(const std::optional<MessageIDAndDate>& current,
                                  const MessageIDAndDate& marker);
    // A marker older than the last mark the server accepted is not sent again.
    static bool shouldSend(const std::optional<MessageIDAndDate>& marker,
                           const std::optional<QDateTime>& lastAccepted);
    // The accepted date never moves back.
    static QDateTime acceptedDate(const std::optional<QDateTime>& current, const QDateTime& date);
    // Flags read every message dated up to `date` and answers how many stay unread. A message
    // without a date cannot be placed against the mark and keeps its flag.
    static qint64 markReadUpTo(const QList<ChatMessagePtr>& messages, const QDateTime& date);
};

} // namespace qv
