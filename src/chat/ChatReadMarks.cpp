/*
 * Picks the read marker for a list on screen by testing the row under evenly spaced points and
 * keeping the latest-dated unread message shown far enough.
 */
#include "chat/ChatReadMarks.h"

#include "chat/ChatComposeRules.h"

#include <algorithm>
#include <cmath>

namespace qv {

bool ChatReadMarks::isShownWhole(qreal visible, qreal height) {
    // With a height of 50, 49.2 visible rounds up to 50 and passes, while 49 gives 0.98 and fails.
    return height > 0 && std::ceil(visible) / height == 1.0;
}

std::optional<MessageIDAndDate> ChatReadMarks::bestUnread(const QList<Row>& rows, qreal listHeight) {
    std::optional<MessageIDAndDate> best;
    for (int k = 0; kProbeStep * k < listHeight; ++k) {
        const qreal y = kProbeStep * k;
        // The bottom edge is excluded, so a point where two rows meet belongs to the lower one.
        const auto hit = std::find_if(rows.begin(), rows.end(),
                                      [y](const Row& r) { return y >= r.top && y < r.top + r.height; });
        if (hit == rows.end() || !hit->message)
            continue;
        const ChatMessage& m = *hit->message;
        if (m.read() || !m.date() || ChatComposeRules::isLocalID(m.ID()))
            continue;
        const qreal visible =
            std::max<qreal>(0, std::min(hit->top + hit->height, listHeight) - std::max<qreal>(hit->top, 0));
        // A row taller than the list is never shown whole: its end shown is as far as it is read.
        const bool endOfTallShown = hit->height > listHeight && hit->top + hit->height < listHeight + 1;
        if (!isShownWhole(visible, hit->height) && !endOfTallShown)
            continue;
        if (!best || !(*m.date() < best->date))
            best = MessageIDAndDate{m.ID(), *m.date()};
    }
    return best;
}

} // namespace qv
