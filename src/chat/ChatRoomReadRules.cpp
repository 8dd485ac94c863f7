/*
 * Compares dates to decide which read marker to keep, whether to send it and which messages it
 * covers. Passing acceptedDate's result to shouldSend as lastAccepted judges later markers against
 * the newest accepted mark.
 */
#include "chat/ChatRoomReadRules.h"

namespace qv {

MessageIDAndDate ChatRoomReadRules::noted(const std::optional<MessageIDAndDate>& current,
                                          const MessageIDAndDate& marker) {
    if (!current || !(marker.date < current->date))
        return marker;
    return *current;
}

bool ChatRoomReadRules::shouldSend(const std::optional<MessageIDAndDate>& marker,
                                   const std::optional<QDateTime>& lastAccepted) {
    // An equal date still passes; only a strictly older marker is held back.
    return marker && (!lastAccepted || !(marker->date < *lastAccepted));
}

QDateTime ChatRoomReadRules::acceptedDate(const std::optional<QDateTime>& current, const QDateTime& date) {
    return current && *current > date ? *current : date;
}

qint64 ChatRoomReadRules::markReadUpTo(const QList<ChatMessagePtr>& messages, const QDateTime& date) {
    qint64 unread = 0;
    for (const ChatMessagePtr& m : messages) {
        if (!m)
            continue;
        // Flags are set here but not cleared: a later message that was already read stays read and
        // is not counted.
        if (m->date() && *m->date() <= date)
            m->setRead(true);
        if (!m->read())
            ++unread;
    }
    return unread;
}

} // namespace qv
