#pragma once

#include "core/GameServer.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QString>

#include <optional>

namespace qv::local {

class LocalServerState;

// The federation tournaments of the local server, kept per account: each federation code has a
// fixed book of tournaments placed around the present, the player's registrations to them, the
// player's membership number and the federation's instant tournament.
class LocalFederationRoutes {
public:
    LocalFederationRoutes(GameServer& server, LocalServerState& state);

    // The tournament category of a federation code, 0 for a code the server does not know.
    static qint64 categoryOf(const QString& code);

    // Why the session may not play the federation tournament it asks for; none when it may.
    std::optional<ScriptedAnswer> playRefusal(const RecordedRequest& request) const;
    // The category the asked tournament is dealt in; 0 when the request names no known code.
    static qint64 playCategory(const RecordedRequest& request);
    // The tournament id the game is kept under: the instant tournament's when none is named.
    static QString playTournamentID(const RecordedRequest& request);
    // Notes that the player's instant tournament is under way.
    void notePlay(const RecordedRequest& request);

    // The summary as it is answered to the account of the request.
    QJsonObject summary(const RecordedRequest& request, const QString& code) const;

private:
    QJsonArray book(const QString& code, qint64 playerID, const QJsonObject& mine) const;
    QJsonObject instant(const QString& code, const QJsonObject& mine) const;
    std::optional<QJsonObject> find(const RecordedRequest& request, const QString& code,
                                    const QString& tourID) const;

    GameServer& m_server;
    LocalServerState& m_state;
};

} // namespace qv::local
