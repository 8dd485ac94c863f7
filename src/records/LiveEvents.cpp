/*
 * Reads the three event lists separately, so an element that is no object in "pastEvents" empties
 * that list and leaves the other two intact.
 */
#include "records/LiveEvents.h"

#include "records/LiveReading.h"

namespace qv {

LiveEventsPtr LiveEvents::fromDictionary(const QJsonObject& dictionary) {
    auto events = std::make_shared<LiveEvents>();
    events->m_ongoingEvents = live::records<QVTVLiveEvent>(dictionary, "ongoingEvents");
    events->m_futureEvents = live::records<QVTVLiveEvent>(dictionary, "futureEvents");
    events->m_pastEvents = live::records<QVTVLiveEvent>(dictionary, "pastEvents");
    return events;
}

} // namespace qv
