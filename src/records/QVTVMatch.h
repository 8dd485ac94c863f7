/*
 * Holds a match's id, dates, round, status, two teams and tables as plain data behind getters and
 * setters. The contest, teams and tables are held through shared pointers, so a change made
 * through one holder is seen by the others. The setters check nothing; fromDictionary fills the
 * same fields from JSON. QVTVLiveEvent::replaceMatch finds the match to replace by its id.
 */
#pragma once

#include "records/QVTVContest.h"
#include "records/QVTVStatus.h"
#include "records/QVTVTable.h"
#include "records/QVTVTeam.h"

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

namespace qv {

class QVTVMatch;
using QVTVMatchPtr = std::shared_ptr<QVTVMatch>;

// One match of a live event with its broadcast tables.
class QVTVMatch {
public:
    // A default match already has a contest and is waiting; its other fields are empty.
    QVTVMatch() = default;
    // Without a contest object the match gets a placeholder contest of its own.
    static QVTVMatchPtr fromDictionary(const QJsonObject& dictionary);

    const std::optional<QString>& id() const { return m_id; }
    void setId(const std::optional<QString>& v) { m_id = v; }
    const std::optional<QDateTime>& startDate() const { return m_startDate; }
    void setStartDate(const std::optional<QDateTime>& v) { m_startDate = v; }
    const std::optional<QDateTime>& endDate() const { return m_endDate; }
    void setEndDate(const std::optional<QDateTime>& v) { m_endDate = v; }
    const QVTVContestPtr& contest() const { return m_contest; }
    // Null is accepted too and then takes the place of the placeholder.
    void setContest(const QVTVContestPtr& v) { m_contest = v; }
    QVTVStatus liveStatus() const { return m_liveStatus; }
    void setLiveStatus(QVTVStatus v) { m_liveStatus = v; }
    const QString& roundName() const { return m_roundName; }
    void setRoundName(const QString& v) { m_roundName = v; }
    const QList<QVTVTablePtr>& tables() const { return m_tables; }
    void setTables(const QList<QVTVTablePtr>& v) { m_tables = v; }
    const QVTVTeamPtr& teamHome() const { return m_teamHome; }
    void setTeamHome(const QVTVTeamPtr& v) { m_teamHome = v; }
    const QVTVTeamPtr& teamAway() const { return m_teamAway; }
    void setTeamAway(const QVTVTeamPtr& v) { m_teamAway = v; }

private:
    // Absent when no id was read, which differs from an empty text.
    std::optional<QString> m_id;
    std::optional<QDateTime> m_startDate;
    std::optional<QDateTime> m_endDate;
    // Made anew by each default construction, so matches built that way do not share a
    // placeholder.
    QVTVContestPtr m_contest = std::make_shared<QVTVContest>();
    QVTVStatus m_liveStatus = QVTVStatus::waiting;
    QString m_roundName;
    QList<QVTVTablePtr> m_tables;
    // Both teams are null until set or read.
    QVTVTeamPtr m_teamHome;
    QVTVTeamPtr m_teamAway;
};

} // namespace qv
