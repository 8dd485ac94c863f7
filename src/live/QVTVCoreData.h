#pragma once

#include "live/EventQueue.h"
#include "live/GameState.h"
#include "records/QVTVMatch.h"

#include <QHash>
#include <QString>

#include <optional>

namespace qv {

// What a live viewer knows about the tables of its match: one step queue per table, the shown state
// and the id of the last step applied to it. The lookups walk the queue they are given; steps without
// an integral deal index are ignored by every deal lookup.
class QVTVCoreData {
public:
    // Drops every queue; the state and the current step stay.
    void reset() { m_events.clear(); }
    // The table's queue, made empty on first use.
    EventQueuePtr queueForTable(const QString& tableID);
    const QHash<QString, EventQueuePtr>& events() const { return m_events; }

    const GameStatePtr& state() const { return m_state; }
    void setState(GameStatePtr state) { m_state = std::move(state); }
    qint64 currentStepID() const { return m_currentStepID; }
    void setCurrentStepID(qint64 id) { m_currentStepID = id; }

    // The deal index of the last DEAL step.
    std::optional<qint64> lastDealIndex(const EventQueue& queue) const;
    // The first DEAL step of the deal.
    QVTVGameEventPtr dealEvent(qint64 dealIndex, const EventQueue& queue) const;
    // The last step carrying the deal index at or after its DEAL step.
    QVTVGameEventPtr lastEventOfDeal(qint64 dealIndex, const EventQueue& queue) const;
    QVTVGameEventPtr contractEvent(qint64 dealIndex, const EventQueue& queue) const;
    // The nearest TRICK, CONTRACT or REFEREEING step before (after) the state's last step, of the given
    // deal or of any deal; none without a last step.
    QVTVGameEventPtr previousMilestone(std::optional<qint64> dealIndex, const EventQueue& queue) const;
    QVTVGameEventPtr nextMilestone(std::optional<qint64> dealIndex, const EventQueue& queue) const;
    // Puts the table record of the queue's last TABLE step for that table in the match, in place of
    // the match's table of that id; a table the match lacks is not added.
    void updateTables(const QString& tableID, const QVTVMatchPtr& match, const EventQueue& queue) const;

    static bool isMilestone(const QString& type);

private:
    QVTVGameEventPtr firstOfType(const QString& type, qint64 dealIndex, const EventQueue& queue) const;

    QHash<QString, EventQueuePtr> m_events;
    GameStatePtr m_state = std::make_shared<GameState>();
    qint64 m_currentStepID = -1;
};

} // namespace qv
