#pragma once

#include "core/GameServer.h"

#include <QJsonObject>
#include <QObject>

#include <optional>
#include <variant>

namespace qv::local {

class LocalServerState;
class LocalTeamStore;

// A captain's changes to the team: composition, exclusion, hand-over and dissolution.
class LocalTeamCaptainRoutes : public QObject {
    Q_OBJECT
public:
    LocalTeamCaptainRoutes(GameServer& server, LocalServerState& state, LocalTeamStore& teams,
                           QObject* parent = nullptr);

private:
    struct Captained {
        QString teamID;
        QJsonObject team;
    };
    // The caller's team when the caller captains it, else the refusal.
    std::variant<ScriptedAnswer, Captained> captained(const RecordedRequest& r) const;
    ScriptedAnswer changeComposition(const RecordedRequest& r);
    ScriptedAnswer removePlayer(const RecordedRequest& r);
    ScriptedAnswer changeCaptain(const RecordedRequest& r);
    ScriptedAnswer deleteTeam(const RecordedRequest& r);

    GameServer& m_server;
    LocalServerState& m_state;
    LocalTeamStore& m_teams;
};

} // namespace qv::local
