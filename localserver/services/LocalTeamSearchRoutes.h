#pragma once

#include "core/GameServer.h"
#include "services/LocalPlayers.h"

#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>

#include <functional>
#include <optional>

namespace qv::local {

class LocalServerState;
class LocalTeamStore;
class LocalTeamRequestRoutes;

// The team service's searches and a captain's own changes: listing teams, founding one, finding
// players to invite and inviting them, editing the description.
class LocalTeamSearchRoutes : public QObject {
    Q_OBJECT
public:
    static constexpr int kDescriptionMax = 255;
    static constexpr int kNameMin = 5;
    static constexpr int kNameMax = 32;
    // Their sizes in UTF-16 units: a character of a few accents or an emoji takes several.
    static constexpr qsizetype kNameSize = 256;
    static constexpr qsizetype kDescriptionSize = 2048;

    LocalTeamSearchRoutes(GameServer& server, LocalServerState& state, LocalTeamStore& teams,
                          LocalTeamRequestRoutes& requests, SeededPlayers seeded, QObject* parent = nullptr);

    // A captain's invitation made outside the client, as if from another device.
    void addInvitation(const QString& teamID, qint64 playerID);
    bool invited(const QString& teamID, qint64 playerID) const;

private:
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
    LocalTeamRequestRoutes& m_requests;
    SeededPlayers m_seeded;
};

} // namespace qv::local
