/*
 * Flattens the events answer, or the matches of a single event, into one list of rows per segment,
 * and tells by segment and index what a row is and where a click on it leads. takeLiveEvents() and
 * takeMatches() fill m_data, and the row queries read it behind the bounds check of rowCount().
 * The lookups from a table or match back to its event or match walk the records in m_event or
 * m_liveEvents instead of the rows, so rows and records have to be replaced together.
 */
#include "live/LiveHomeData.h"

namespace qv {

namespace {

// Compares ids and not pointers, so a table record from an earlier answer is still found in a
// newer one.
bool holdsTable(const QVTVMatch& match, const QVTVTable& table) {
    return std::any_of(match.tables().cbegin(), match.tables().cend(), [&](const QVTVTablePtr& t) {
        return t && LiveHomeData::sameID(t->tableID(), table.tableID());
    });
}

bool holdsTable(const QVTVLiveEvent& event, const QVTVTable& table) {
    return std::any_of(event.matches().cbegin(), event.matches().cend(),
                       [&](const QVTVMatchPtr& m) { return m && holdsTable(*m, table); });
}

bool holdsMatch(const QVTVLiveEvent& event, const QVTVMatch& match) {
    return std::any_of(event.matches().cbegin(), event.matches().cend(),
                       [&](const QVTVMatchPtr& m) { return m && LiveHomeData::sameID(m->id(), match.id()); });
}

} // namespace

// Puts each match directly before its own tables, the order matchAbove() relies on: match A with
// two tables, then B with none, gives A, t1, t2, B. Null matches and tables are dropped here, so
// the variant in a row holds a usable pointer.
QList<LiveHomeRow> LiveHomeData::matchesWithTables(const QList<QVTVMatchPtr>& matches) {
    QList<LiveHomeRow> rows;
    for (const QVTVMatchPtr& match : matches) {
        if (!match)
            continue;
        rows << match;
        for (const QVTVTablePtr& table : match->tables())
            if (table)
                rows << table;
    }
    return rows;
}

qint64 LiveHomeData::takeLiveEvents(const LiveEventsPtr& events, qint64 currentSegment) {
    // A null answer changes nothing, not even m_initialized, so the next real answer still picks
    // the segment.
    if (!events)
        return currentSegment;
    m_liveEvents = events;
    QList<LiveHomeRow> ongoing;
    for (const QVTVLiveEventPtr& event : events->ongoingEvents())
        if (event)
            ongoing << matchesWithTables(event->matches());
    // Coming events get a row of their own above their matches; the ongoing list goes straight to
    // the matches.
    QList<LiveHomeRow> coming;
    for (const QVTVLiveEventPtr& event : events->futureEvents()) {
        if (!event)
            continue;
        coming << event;
        coming << matchesWithTables(event->matches());
    }
    // Archives list the events alone. Their matches are shown after choose() has led to the
    // event's own home.
    QList<LiveHomeRow> archives;
    for (const QVTVLiveEventPtr& event : events->pastEvents())
        if (event)
            archives << event;
    // The position in this list is the segment number that cell(), shouldSelect() and choose()
    // test for: 0 ongoing, 1 coming, 2 archives.
    m_data = QList<QList<LiveHomeRow>>{ongoing, coming, archives};

    qint64 segment = currentSegment;
    // With no ongoing rows and four coming ones, the first answer moves the view to segment 1. The
    // flag is set even when all three lists are empty, so a later answer leaves the user's segment
    // alone.
    if (!m_initialized) {
        for (qint64 s = 0; s < 3; ++s)
            if (!m_data->at(s).isEmpty()) {
                segment = s;
                break;
            }
        m_initialized = true;
    }
    return segment;
}

void LiveHomeData::takeMatches(const QList<QVTVMatchPtr>& matches) {
    if (!m_event)
        return;
    // Written into the event itself because eventOfMatch() and matchOfTable() read its matches;
    // with the rows alone renewed they would search the old ones.
    m_event->setMatches(matches);
    m_data = QList<QList<LiveHomeRow>>{matchesWithTables(matches)};
}

// Gives 0 before any data and for an unknown segment, so an index checked against it also guards
// the access to m_data. With a single event, segment 0 is the one that has rows.
qsizetype LiveHomeData::rowCount(qint64 segment) const {
    if (!m_data || segment < 0 || segment >= m_data->size())
        return 0;
    return m_data->at(segment).size();
}

LiveHomeRow LiveHomeData::row(qint64 segment, qsizetype index) const {
    if (index < 0 || index >= rowCount(segment))
        return {};
    return m_data->at(segment).at(index);
}

LiveHomeData::Cell LiveHomeData::cell(qint64 segment, qsizetype index) const {
    const LiveHomeRow r = row(segment, index);
    if (std::holds_alternative<QVTVMatchPtr>(r))
        return segment == 0 ? Cell::match : segment == 1 ? Cell::upcomingMatch : Cell::empty;
    if (std::holds_alternative<QVTVTablePtr>(r))
        return Cell::table;
    // The kind of an event row follows from its two slot dates and not from its segment.
    if (const auto* event = std::get_if<QVTVLiveEventPtr>(&r))
        return (*event)->slotStartDate() && (*event)->slotEndDate() ? Cell::transmission : Cell::archive;
    return Cell::empty;
}

QVTVMatchPtr LiveHomeData::matchAbove(qint64 segment, qsizetype index) const {
    // Starts one row above the index, so a match does not find itself: in A, t1, t2, B, index 2
    // and index 3 both give A, and index 0 gives null. The min() lets an index beyond the end
    // start at the last row.
    for (qsizetype i = std::min(index, rowCount(segment)) - 1; i >= 0; --i)
        if (const auto* match = std::get_if<QVTVMatchPtr>(&m_data->at(segment).at(i)))
            return *match;
    return nullptr;
}

bool LiveHomeData::shouldSelect(qint64 segment, qsizetype index) const {
    if (!m_data || index < 0 || index >= rowCount(segment))
        return false;
    switch (segment) {
    case 0:
        return std::holds_alternative<QVTVTablePtr>(row(segment, index));
    case 2:
        return true;
    default:
        return false;
    }
}

LiveHomeData::Choice LiveHomeData::choose(qint64 segment, qsizetype index) const {
    Choice choice;
    if (!m_data || segment == 1 || index < 0 || index >= rowCount(segment))
        return choice;
    const LiveHomeRow r = row(isOneEvent() ? 0 : segment, index);
    if (const auto* table = std::get_if<QVTVTablePtr>(&r)) {
        choice.kind = Choice::Kind::viewer;
        // The event is sought in the clicked segment, the match through all the groups.
        choice.event = eventOfTable(**table, segment);
        choice.table = *table;
        choice.match = matchOfTable(**table);
    } else if (const auto* event = std::get_if<QVTVLiveEventPtr>(&r); event && segment == 2) {
        // The one-event form asks for the event's matches by its id: without one there is nothing to ask.
        if ((*event)->id()) {
            choice.kind = Choice::Kind::eventHome;
            choice.event = *event;
        }
    }
    return choice;
}

// Same order as the segments, so that eventOfTable() can index it with one. Before any answer the
// list is empty, which is why that method checks m_liveEvents before calling at().
QList<QList<QVTVLiveEventPtr>> LiveHomeData::groups() const {
    if (!m_liveEvents)
        return {};
    return {m_liveEvents->ongoingEvents(), m_liveEvents->futureEvents(), m_liveEvents->pastEvents()};
}

// A single event is returned without checking that it holds the table, whereas eventOfMatch() does
// check for the match.
QVTVLiveEventPtr LiveHomeData::eventOfTable(const QVTVTable& table, qint64 segment) const {
    if (isOneEvent())
        return m_event;
    if (!m_liveEvents || segment == 1 || segment < 0 || segment > 2)
        return nullptr;
    // Held here: a range over a member of the temporary list would outlive it.
    const QList<QList<QVTVLiveEventPtr>> all = groups();
    for (const QVTVLiveEventPtr& event : all.at(segment))
        if (event && holdsTable(*event, table))
            return event;
    return nullptr;
}

QVTVLiveEventPtr LiveHomeData::eventOfMatch(const QVTVMatch& match) const {
    if (isOneEvent())
        return holdsMatch(*m_event, match) ? m_event : nullptr;
    for (const QList<QVTVLiveEventPtr>& group : groups())
        for (const QVTVLiveEventPtr& event : group)
            if (event && holdsMatch(*event, match))
                return event;
    return nullptr;
}

QVTVMatchPtr LiveHomeData::matchOfTable(const QVTVTable& table) const {
    QList<QVTVLiveEventPtr> events;
    if (isOneEvent())
        events << m_event;
    else
        for (const QList<QVTVLiveEventPtr>& group : groups())
            events << group;
    // The first match holding the table wins, in the order ongoing, coming, archives.
    for (const QVTVLiveEventPtr& event : events)
        if (event)
            for (const QVTVMatchPtr& match : event->matches())
                if (match && holdsTable(*match, table))
                    return match;
    return nullptr;
}

} // namespace qv
