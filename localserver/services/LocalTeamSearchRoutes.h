#pragma once

#include "core/GameServer.h"
#include "services/LocalPlayers.h"

#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>

#include <optional>

namespace qv::local {

class LocalServerState;
class LocalTeamStore;

// The team service's searches and a captain's own changes: listing teams, founding one, finding
// players to invite and inviting them, editing the description.
class LocalTeamSearchRoutes : public QObject {
    Q_OBJECT
public:
    static constexpr int kDescriptionMax = 255;
    static constexpr int kNameMin = 5;
    static constexpr int kNameMax = 32;

    LocalTeamSearchRoutes(GameServer& server, LocalServerState& state, LocalTeamStore& teams,
                          SeededPlayers seeded, QObject* parent = nullptr);

    // A captain's invitation made outside the client, as if from another device.
    void addInvitation(const QString& teamID, qint64 playerID) {
        m_invitations.insert(key(teamID, playerID));
    }
    bool invited(const QString& teamID, qint64 playerID) const {
        return m_invitations.contains(key(teamID, playerID));
    }

private:
    static QString key(const QString& teamID, qint64 playerID) {
        return teamID + QLatin1Char('/') + QString::number(playerID);
    }
    void install();
    ScriptedAnswer listTeams(const RecordedRequest& r) const;
    ScriptedAnswer createTeam(const RecordedRequest& r);
    ScriptedAnswer searchPlayer(const RecordedRequest& r) const;
    ScriptedAnswer sendRequestToPlayer(const RecordedRequest& r);
    ScriptedAnswer updateTeam(const RecordedRequest& r);
    // The caller's team when the caller captains it, else the refusal.
    std::optional<ScriptedAnswer> captainRefusal(qint64 playerID) const;

    GameServer& m_server;
    LocalServerState& m_state;
    LocalTeamStore& m_teams;
    SeededPlayers m_seeded;
    QSet<QString> m_invitations;
    int m_nextRequest = 1;
};

} // namespace qv::local
