#pragma once

#include "records/Team.h"

#include <QJsonObject>
#include <QString>

#include <memory>

namespace qv {

class TeamChampionshipData;
using TeamChampionshipDataPtr = std::shared_ptr<TeamChampionshipData>;

// The signed-in player's team championship summary, read from the whole "getTeamSummary" answer.
class TeamChampionshipData {
public:
    // Never fails: a missing, null or mistyped key keeps its default.
    static TeamChampionshipDataPtr fromDictionary(const QJsonObject& dictionary);

    // None when the player belongs to no team.
    const TeamPtr& team() const { return m_team; }
    void setTeam(const TeamPtr& v) { m_team = v; }
    qint64 nbRequests() const { return m_nbRequests; }
    void setNbRequests(qint64 v) { m_nbRequests = v; }
    // The team's chat room.
    const QString& chatroomID() const { return m_chatroomID; }
    void setChatroomID(const QString& v) { m_chatroomID = v; }
    // The unread messages of the team's chat room.
    qint64 nbMessages() const { return m_nbMessages; }
    void setNbMessages(qint64 v) { m_nbMessages = v; }

private:
    TeamPtr m_team;
    qint64 m_nbRequests = 0;
    QString m_chatroomID;
    qint64 m_nbMessages = 0;
};

} // namespace qv
