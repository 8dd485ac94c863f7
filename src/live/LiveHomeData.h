#pragma once

#include "records/LiveEvents.h"
#include "records/QVTVLiveEvent.h"
#include "records/QVTVMatch.h"
#include "records/QVTVTable.h"

#include <QList>

#include <optional>
#include <variant>

namespace qv {

// One row of the live home: an event, a match or a table (monostate only for a row out of range).
using LiveHomeRow = std::variant<std::monostate, QVTVLiveEventPtr, QVTVMatchPtr, QVTVTablePtr>;

// What the live home lists and what a click on a row leads to. Three segments (ongoing, coming,
// archives) built from the events answer, or one segment of a single event's matches when the home
// was opened on an event.
class LiveHomeData {
public:
    enum class Cell { empty, match, upcomingMatch, table, transmission, archive };

    struct Choice {
        enum class Kind { nothing, viewer, eventHome };
        Kind kind = Kind::nothing;
        QVTVLiveEventPtr event;
        QVTVTablePtr table;
        QVTVMatchPtr match;
    };

    explicit LiveHomeData(QVTVLiveEventPtr event = nullptr)
        : m_event(std::move(event)) {}

    bool isOneEvent() const { return m_event != nullptr; }
    const QVTVLiveEventPtr& event() const { return m_event; }
    const LiveEventsPtr& liveEvents() const { return m_liveEvents; }
    bool hasData() const { return m_data.has_value(); }

    // Stores the answer and rebuilds the rows; the segment to show: the first non-empty one at the
    // first answer (the current one when all are empty), the current one afterwards.
    qint64 takeLiveEvents(const LiveEventsPtr& events, qint64 currentSegment);
    // The single event's matches replace its own.
    void takeMatches(const QList<QVTVMatchPtr>& matches);

    qsizetype rowCount(qint64 segment) const;
    LiveHomeRow row(qint64 segment, qsizetype index) const;
    Cell cell(qint64 segment, qsizetype index) const;
    // The nearest match above a row in its segment.
    QVTVMatchPtr matchAbove(qint64 segment, qsizetype index) const;
    bool shouldSelect(qint64 segment, qsizetype index) const;
    Choice choose(qint64 segment, qsizetype index) const;

    QVTVLiveEventPtr eventOfTable(const QVTVTable& table, qint64 segment) const;
    QVTVLiveEventPtr eventOfMatch(const QVTVMatch& match) const;
    QVTVMatchPtr matchOfTable(const QVTVTable& table) const;

    // Absent equals absent.
    static bool sameID(const std::optional<QString>& a, const std::optional<QString>& b) { return a == b; }

private:
    static QList<LiveHomeRow> matchesWithTables(const QList<QVTVMatchPtr>& matches);
    QList<QList<QVTVLiveEventPtr>> groups() const;

    QVTVLiveEventPtr m_event;
    LiveEventsPtr m_liveEvents;
    std::optional<QList<QList<LiveHomeRow>>> m_data;
    bool m_initialized = false;
};

} // namespace qv
