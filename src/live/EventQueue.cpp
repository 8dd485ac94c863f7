/*
 * Keeps steps sorted by id so that lookups can use binary search. Insertion and both position
 * lookups rely on that order and on the list holding no null pointer, which add() refuses.
 */
#include "live/EventQueue.h"

#include <QTextStream>

#include <algorithm>

namespace qv {

namespace {

bool idBelow(const QVTVGameEventPtr& event, qint64 id) {
    return event->Id() < id;
}

bool idAbove(qint64 id, const QVTVGameEventPtr& event) {
    return id < event->Id();
}

} // namespace

bool EventQueue::add(const QVTVGameEventPtr& event) {
    if (!event)
        return false;
    const auto at = std::lower_bound(m_events.begin(), m_events.end(), event->Id(), idBelow);
    if (at != m_events.end() && (*at)->Id() == event->Id()) {
        // On equal timestamps the stored step stays.
        if (event->timestamp() <= (*at)->timestamp())
            return false;
        *at = event;
        return true;
    }
    // False here too: the result reports replacements, not insertions.
    m_events.insert(at, event);
    return false;
}

void EventQueue::sort() {
    std::stable_sort(m_events.begin(), m_events.end(),
                     [](const QVTVGameEventPtr& a, const QVTVGameEventPtr& b) { return a->Id() < b->Id(); });
}

// With ids 3, 5 and 9, firstAbove(5) is 2 and firstFrom(5) is 1; past the last id both give the
// list's size.
qsizetype EventQueue::firstAbove(qint64 id) const {
    return std::upper_bound(m_events.begin(), m_events.end(), id, idAbove) - m_events.begin();
}

qsizetype EventQueue::firstFrom(qint64 id) const {
    return std::lower_bound(m_events.begin(), m_events.end(), id, idBelow) - m_events.begin();
}

void EventQueue::printEvents() const {
    QTextStream out(stdout);
    for (const QVTVGameEventPtr& event : m_events)
        out << event->description() << '\n';
}

} // namespace qv
