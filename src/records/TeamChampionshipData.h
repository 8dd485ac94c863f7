/*
 * Joins a player's team, a period and a tour with the coming dates and the general numbers of the
 * championship. The factory fills one object from the whole answer; the setters then replace
 * single values, and nothing recomputes the others. Team, period and tour are held by shared
 * pointer, so a copy of the summary refers to the same three objects.
 */
#pragma once

#include "records/Team.h"
#include "records/TeamPeriod.h"
#include "records/TeamTour.h"

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace qv {

// Declared ahead so that the alias exists when the factory inside the class names it as its return
// type.
class TeamChampionshipData;
using TeamChampionshipDataPtr = std::shared_ptr<TeamChampionshipData>;

// The signed-in player's team championship summary, read from the whole "getTeamSummary" answer.
class TeamChampionshipData {
public:
    // Never fails: a missing, null or mistyped key keeps its default.
    static TeamChampionshipDataPtr fromDictionary(const QJsonObject& dictionary);

    // None when the player belongs to no team.
    const TeamPtr& team() const { return m_team; }
    // Taken by value and moved, so a temporary pointer is handed over without touching the
    // reference count.
    void setTeam(TeamPtr v) { m_team = std::move(v); }
    qint64 nbRequests() const { return m_nbRequests; }
    void setNbRequests(qint64 v) { m_nbRequests = v; }
    // The unread messages of the team's chat room.
    qint64 nbMessages() const { return m_nbMessages; }
    void setNbMessages(qint64 v) { m_nbMessages = v; }
    // Refers to the text inside this object: copy it if it must outlive the summary or a later
    // set.
    const QString& chatroomID() const { return m_chatroomID; }
    void setChatroomID(QString v) { m_chatroomID = std::move(v); }
    // Null when the answer held no period object, so test it before use.
    const TeamPeriodPtr& period() const { return m_period; }
    void setPeriod(TeamPeriodPtr v) { m_period = std::move(v); }
    // Can be null even when the period is set.
    const TeamTourPtr& tour() const { return m_tour; }
    void setTour(TeamTourPtr v) { m_tour = std::move(v); }
    // Test for a value before use; a default-built summary has no date.
    const std::optional<QDateTime>& dateNextTour() const { return m_dateNextTour; }
    void setDateNextTour(std::optional<QDateTime> v) { m_dateNextTour = std::move(v); }
    const std::optional<QDateTime>& dateNextPeriod() const { return m_dateNextPeriod; }
    void setDateNextPeriod(std::optional<QDateTime> v) { m_dateNextPeriod = std::move(v); }
    bool championshipStarted() const { return m_championshipStarted; }
    void setChampionshipStarted(bool v) { m_championshipStarted = v; }
    qint64 nbTourPerPeriod() const { return m_nbTourPerPeriod; }
    void setNbTourPerPeriod(qint64 v) { m_nbTourPerPeriod = v; }
    const QStringList& listAvailablePeriodID() const { return m_listAvailablePeriodID; }
    void setListAvailablePeriodID(QStringList v) { m_listAvailablePeriodID = std::move(v); }
    qint64 nbMaxPlayersPerTeam() const { return m_nbMaxPlayersPerTeam; }
    void setNbMaxPlayersPerTeam(qint64 v) { m_nbMaxPlayersPerTeam = v; }
    qint64 nbLeadPlayersPerTeam() const { return m_nbLeadPlayersPerTeam; }
    void setNbLeadPlayersPerTeam(qint64 v) { m_nbLeadPlayersPerTeam = v; }
    qint64 nbTeams() const { return m_nbTeams; }
    void setNbTeams(qint64 v) { m_nbTeams = v; }

private:
    TeamPtr m_team;
    qint64 m_nbRequests = 0;
    qint64 m_nbMessages = 0;
    QString m_chatroomID;
    TeamPeriodPtr m_period;
    TeamTourPtr m_tour;
    std::optional<QDateTime> m_dateNextTour;
    std::optional<QDateTime> m_dateNextPeriod;
    // Becomes true only through a true boolean, a non-zero number or the setter; a text such as
    // "true" leaves it false.
    bool m_championshipStarted = false;
    // This and the other numbers start at 0, so a value not given looks the same as a given 0.
    qint64 m_nbTourPerPeriod = 0;
    QStringList m_listAvailablePeriodID;
    qint64 m_nbMaxPlayersPerTeam = 0;
    qint64 m_nbLeadPlayersPerTeam = 0;
    qint64 m_nbTeams = 0;
};

} // namespace qv
