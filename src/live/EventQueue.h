#pragma once

#include "records/QVTVGameEvent.h"

#include <QList>

#include <memory>

namespace qv {

class EventQueue;
using EventQueuePtr = std::shared_ptr<EventQueue>;

// The steps of one broadcast table in ascending step order, at most one per step id.
class EventQueue {
public:
    using Events = QList<QVTVGameEventPtr>;

    const Events& events() const { return m_events; }

    // Stores a step at its place: a new id is inserted, a known id is replaced only by a strictly newer
    // timestamp. True when a stored step was replaced.
    bool add(const QVTVGameEventPtr& event);
    // Stable by id; insertion already keeps the order, so this only guards direct changes.
    void sort();
    // Position of the first step whose id is above the given one.
    qsizetype firstAbove(qint64 id) const;
    // Position of the first step whose id is at least the given one.
    qsizetype firstFrom(qint64 id) const;

    // One line per step on the standard output.
    void printEvents() const;

private:
    Events m_events;
};

} // namespace qv
