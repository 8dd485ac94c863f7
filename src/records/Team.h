#pragma once

#include "records/TeamPlayer.h"

#include <QJsonObject>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

namespace qv {

class Team;
using TeamPtr = std::shared_ptr<Team>;

// A team of the championship with its members: starters first, then substitutes, each best
// average first.
class Team {
public:
    // Never fails: a missing, null or mistyped key keeps its default.
    static TeamPtr fromDictionary(const QJsonObject& dictionary);

    const QString& ID() const { return m_ID; }
    void setID(QString v) { m_ID = std::move(v); }
    const QString& name() const { return m_name; }
    void setName(QString v) { m_name = std::move(v); }
    const QString& teamDescription() const { return m_teamDescription; }
    void setTeamDescription(QString v) { m_teamDescription = std::move(v); }
    const QString& countryCode() const { return m_countryCode; }
    void setCountryCode(QString v) { m_countryCode = std::move(v); }
    const QList<TeamPlayerPtr>& players() const { return m_players; }
    void setPlayers(QList<TeamPlayerPtr> v) { m_players = std::move(v); }
    // "D01" to "D06", or "DNO" for none.
    const QString& division() const { return m_division; }
    void setDivision(QString v) { m_division = std::move(v); }
    qint64 divisionNbTeam() const { return m_divisionNbTeam; }
    void setDivisionNbTeam(qint64 v) { m_divisionNbTeam = v; }
    qint64 rank() const { return m_rank; }
    void setRank(qint64 v) { m_rank = v; }
    qint64 nbFriends() const { return m_nbFriends; }
    void setNbFriends(qint64 v) { m_nbFriends = v; }
    // Entries "D02-3" separated by ";".
    const std::optional<QString>& history() const { return m_history; }
    void setHistory(std::optional<QString> v) { m_history = std::move(v); }
    qint64 trend() const { return m_trend; }
    void setTrend(qint64 v) { m_trend = v; }
    const QString& trendDivision() const { return m_trendDivision; }
    void setTrendDivision(QString v) { m_trendDivision = std::move(v); }
    qint64 points() const { return m_points; }
    void setPoints(qint64 v) { m_points = v; }

    void sortPlayers();
    // The queries about the signed-in player answer false without one; a member without an ID
    // matches nothing.
    bool playerIsCaptain(const std::optional<qint64>& signedInPlayerID) const;
    bool playerIsMember(const std::optional<qint64>& signedInPlayerID) const;
    bool playerIsSubstitute(const std::optional<qint64>& signedInPlayerID) const;
    bool hasPlayer(qint64 playerID) const { return player(playerID) != nullptr; }
    TeamPlayerPtr captain() const;
    TeamPlayerPtr player(qint64 playerID) const;
    bool hasDivision() const { return !m_division.isEmpty() && m_division != QStringLiteral("DNO"); }

private:
    QString m_ID;
    QString m_name;
    QString m_teamDescription;
    QString m_countryCode;
    QList<TeamPlayerPtr> m_players;
    QString m_division;
    qint64 m_divisionNbTeam = 0;
    qint64 m_rank = 0;
    qint64 m_nbFriends = 0;
    std::optional<QString> m_history;
    qint64 m_trend = 0;
    QString m_trendDivision;
    qint64 m_points = 0;
};

} // namespace qv
