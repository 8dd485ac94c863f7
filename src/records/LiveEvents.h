/*
 * Holds three separate lists of shared event records, filled from one JSON answer or replaced
 * through the setters. Nothing moves an event from one list to another as time passes.
 */
#pragma once

#include "records/QVTVLiveEvent.h"

#include <QJsonObject>
#include <QList>

#include <memory>

namespace qv {

class LiveEvents;
using LiveEventsPtr = std::shared_ptr<LiveEvents>;

// Every live event the service knows: ongoing, to come and archived.
class LiveEvents {
public:
    LiveEvents() = default;
    static LiveEventsPtr fromDictionary(const QJsonObject& dictionary);

    const QList<QVTVLiveEventPtr>& ongoingEvents() const { return m_ongoingEvents; }
    // Copies the list but not the events: a change made to an event through the caller's pointer
    // shows here too.
    void setOngoingEvents(const QList<QVTVLiveEventPtr>& v) { m_ongoingEvents = v; }
    const QList<QVTVLiveEventPtr>& futureEvents() const { return m_futureEvents; }
    void setFutureEvents(const QList<QVTVLiveEventPtr>& v) { m_futureEvents = v; }
    const QList<QVTVLiveEventPtr>& pastEvents() const { return m_pastEvents; }
    void setPastEvents(const QList<QVTVLiveEventPtr>& v) { m_pastEvents = v; }

private:
    QList<QVTVLiveEventPtr> m_ongoingEvents;
    QList<QVTVLiveEventPtr> m_futureEvents;
    QList<QVTVLiveEventPtr> m_pastEvents;
};

} // namespace qv
