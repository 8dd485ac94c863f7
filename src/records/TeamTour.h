/*
 * Groups a tour's number and dates with the members' results and the underlying tournament, which
 * are records of their own held by shared pointer. Copying a TeamTour therefore copies the
 * pointers, and both copies show later changes to the same results or tournament.
 */
#pragma once

#include "records/TourResult.h"
#include "records/Tournament.h"

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

namespace qv {

class TeamTour;
using TeamTourPtr = std::shared_ptr<TeamTour>;

// One tour of a championship period.
class TeamTour {
public:
    // Never fails: a missing, null or mistyped key keeps its default.
    static TeamTourPtr fromDictionary(const QJsonObject& dictionary);

    qint64 tourID() const { return m_tourID; }
    void setTourID(qint64 v) { m_tourID = v; }
    const std::optional<QDateTime>& startDate() const { return m_startDate; }
    void setStartDate(std::optional<QDateTime> v) { m_startDate = std::move(v); }
    const std::optional<QDateTime>& endDate() const { return m_endDate; }
    void setEndDate(std::optional<QDateTime> v) { m_endDate = std::move(v); }
    const QList<TourResultPtr>& results() const { return m_results; }
    void setResults(QList<TourResultPtr> v) { m_results = std::move(v); }
    // The tournament behind the tour.
    const TournamentPtr& tournament() const { return m_tournament; }
    void setTournament(TournamentPtr v) { m_tournament = std::move(v); }

private:
    qint64 m_tourID = 0;
    std::optional<QDateTime> m_startDate;
    std::optional<QDateTime> m_endDate;
    QList<TourResultPtr> m_results;
    // Null until a tournament is read or set, so test it before use.
    TournamentPtr m_tournament;
};

} // namespace qv
