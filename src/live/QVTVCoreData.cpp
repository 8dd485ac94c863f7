/*
 * Keeps one step queue per table and answers the deal and milestone lookups made on a queue. The
 * lookups are linear walks that return the first match in their direction, so they rely on the
 * queue being ordered by step id. The milestone searches also depend on the shared state: its last
 * step is the point they start from, so they find nothing until a step has been recorded there.
 */
#include "live/QVTVCoreData.h"

#include "records/QVTVTable.h"

namespace qv {

namespace {
const QString kDeal = QStringLiteral("DEAL");
} // namespace

EventQueuePtr QVTVCoreData::queueForTable(const QString& tableID) {
    // Indexing inserts a null entry for an unknown table, which is filled at once; callers share
    // the queue, so one they hold outlives a reset.
    EventQueuePtr& queue = m_events[tableID];
    if (!queue)
        queue = std::make_shared<EventQueue>();
    return queue;
}

bool QVTVCoreData::isMilestone(const QString& type) {
    return type == QLatin1String("TRICK") || type == QLatin1String("CONTRACT") ||
           type == QLatin1String("REFEREEING");
}

std::optional<qint64> QVTVCoreData::lastDealIndex(const EventQueue& queue) const {
    const auto& events = queue.events();
    // Walking backwards makes the newest DEAL win; one without a deal index is passed over for an
    // older one.
    for (auto it = events.crbegin(); it != events.crend(); ++it)
        if ((*it)->type() == kDeal && (*it)->dealIndex())
            return (*it)->dealIndex();
    return std::nullopt;
}

QVTVGameEventPtr QVTVCoreData::firstOfType(const QString& type, qint64 dealIndex,
                                           const EventQueue& queue) const {
    for (const QVTVGameEventPtr& event : queue.events())
        if (event->type() == type && event->dealIndex() == dealIndex)
            return event;
    return nullptr;
}

QVTVGameEventPtr QVTVCoreData::dealEvent(qint64 dealIndex, const EventQueue& queue) const {
    return firstOfType(kDeal, dealIndex, queue);
}

QVTVGameEventPtr QVTVCoreData::contractEvent(qint64 dealIndex, const EventQueue& queue) const {
    return firstOfType(QStringLiteral("CONTRACT"), dealIndex, queue);
}

QVTVGameEventPtr QVTVCoreData::lastEventOfDeal(qint64 dealIndex, const EventQueue& queue) const {
    QVTVGameEventPtr result = dealEvent(dealIndex, queue);
    if (!result)
        return nullptr;
    // Steps with the same deal index but an id below the DEAL step's do not count. With DEAL 10
    // and step 12 for deal 3, then step 13 for deal 4, the result for deal 3 is step 12.
    const qint64 start = result->Id();
    for (const QVTVGameEventPtr& event : queue.events())
        if (event->Id() >= start && event->dealIndex() == dealIndex)
            result = event;
    return result;
}

QVTVGameEventPtr QVTVCoreData::previousMilestone(std::optional<qint64> dealIndex,
                                                 const EventQueue& queue) const {
    const QVTVGameEventPtr& reference = m_state ? m_state->lastStepEvent : nullptr;
    if (!reference)
        return nullptr;
    const auto& events = queue.events();
    for (qsizetype i = events.size() - 1; i >= 0; --i) {
        const QVTVGameEventPtr& event = events.at(i);
        // The comparison is strict, so the reference step is never its own neighbour and repeated
        // moves make progress. With milestones 5, 9 and 14 and reference 9, this returns 5 and
        // nextMilestone returns 14.
        if (event->Id() >= reference->Id() || !isMilestone(event->type()) || !event->dealIndex())
            continue;
        if (!dealIndex || event->dealIndex() == dealIndex)
            return event;
    }
    return nullptr;
}

QVTVGameEventPtr QVTVCoreData::nextMilestone(std::optional<qint64> dealIndex, const EventQueue& queue) const {
    const QVTVGameEventPtr& reference = m_state ? m_state->lastStepEvent : nullptr;
    if (!reference)
        return nullptr;
    for (const QVTVGameEventPtr& event : queue.events()) {
        if (event->Id() <= reference->Id() || !isMilestone(event->type()) || !event->dealIndex())
            continue;
        if (!dealIndex || event->dealIndex() == dealIndex)
            return event;
    }
    return nullptr;
}

void QVTVCoreData::updateTables(const QString& tableID, const QVTVMatchPtr& match,
                                const EventQueue& queue) const {
    if (!match)
        return;
    for (const QVTVGameEventPtr& event : queue.events()) {
        if (event->type() != QLatin1String("TABLE") || !event->valueDictionary())
            continue;
        const QVTVTablePtr table = QVTVTable::fromDictionary(*event->valueDictionary());
        if (!table->tableID() || *table->tableID() != tableID)
            continue;
        QList<QVTVTablePtr> tables = match->tables();
        for (QVTVTablePtr& entry : tables) {
            if (entry && entry->tableID() && *entry->tableID() == tableID) {
                entry = table;
                match->setTables(tables);
                // This leaves only the inner loop; the outer one goes on, so a later TABLE step
                // overwrites an earlier one.
                break;
            }
        }
    }
}

} // namespace qv
