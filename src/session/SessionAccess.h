#pragma once

#include "records/DuelHistory.h"
#include "records/PlayerInfo.h"
#include "records/TableTournament.h"
#include "server/ContextInfo.h"
#include "server/CoreServer.h"
#include "server/Error.h"

#include <QString>

#include <functional>
#include <optional>

namespace qv {

class ConventionManager;
class Navigator;
class SessionShell;

// What the session's helpers need of the session object. The session object implements it; tests
// use a small fake.
class SessionAccess {
public:
    using TableTournamentHandler =
        std::function<void(const std::optional<TableTournament>& table, const ErrorPtr& error)>;

    virtual ~SessionAccess() = default;

    virtual CoreServer& coreServer() const = 0;
    // The signed-in player, or null.
    virtual PlayerInfoPtr playerInfo() const = 0;
    // The server context, or null before the first sign-in.
    virtual ContextInfoPtr contextInfo() const = 0;
    // The shell, or null while there is none.
    virtual SessionShell* shell() const = 0;
    // The player's conventions, as the session was given them.
    virtual ConventionManager& conventions() const = 0;
    // The screens a message opens, or null while there is none.
    virtual Navigator* navigator() const = 0;
    // A session id is held: calls made now pass the session guard.
    virtual bool hasSession() const { return coreServer().hasSession(); }

    // Loads a player's record afresh into the players cache; `done` gets the load's error.
    virtual void loadPlayer(qint64 playerID, std::function<void(const ErrorPtr& error)> done) = 0;
    // Merges one duel history into the duel lists.
    virtual void updateDuelHistory(const DuelHistoryPtr& history) = 0;
    virtual void resetMatchMaking() = 0;
    virtual void playDuelTournament(const QString& tournamentID, TableTournamentHandler completion) = 0;
    // The badge counters must be asked for again at the next refresh.
    virtual void markTournamentBadgesDirty() = 0;
};

} // namespace qv
