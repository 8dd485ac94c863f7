#pragma once

#include "chat/MessageIDAndDate.h"
#include "records/ChatMessage.h"

#include <QList>

#include <chrono>
#include <optional>

namespace qv {

// How long the chat screens wait after their list changed before they look for read messages.
inline constexpr std::chrono::milliseconds chatReadCheckDelay{2000};

// Which message of a list on screen counts as read: an unread, dated message whose row is shown
// whole, or the end of it for a row taller than the list. The list is probed every 10 points from
// its top to its bottom.
class ChatReadMarks {
public:
    static constexpr qreal kProbeStep = 10;

    // A row of the list in the list's own coordinates (y down, 0 at the top of what is shown);
    // message is null for a date row.
    struct Row {
        qreal top = 0;
        qreal height = 0;
        ChatMessagePtr message;
    };

    ChatReadMarks() = delete;

    // The latest-dated candidate (of equal dates, the one probed last); none without a candidate.
    static std::optional<MessageIDAndDate> bestUnread(const QList<Row>& rows, qreal listHeight);
    // Whether a row of that height with that much of it shown counts as shown whole: less than a
    // point cut off.
    static bool isShownWhole(qreal visible, qreal height);
};

} // namespace qv
