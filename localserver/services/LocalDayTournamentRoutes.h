#pragma once

#include "state/LocalModeStore.h"

#include <QObject>

#include <optional>

namespace qv::local {

class LocalServerState;
class GameServer;
struct RecordedRequest;
struct ScriptedAnswer;

// The day tournaments by time zone and the elite and easy series on the local server: their lists
// and summaries, the player's day-tournament archives, and the checks before a series play goes to
// the game routes (a closed series or one whose period is changing). Plays of
// a series go on with its running tournament; the local server puts the series starts together.
class LocalDayTournamentRoutes : public QObject {
    Q_OBJECT
public:
    LocalDayTournamentRoutes(GameServer& server, LocalServerState& state);

    LocalModeStore& store() { return m_store; }

    // The player's day-tournament archives when the store keeps them, nothing for other categories.
    std::optional<ScriptedAnswer> archives(const RecordedRequest& request) const;
    // A series start's refusal while the series is closed or changing period.
    std::optional<ScriptedAnswer> seriesRefusal(qint64 category) const;
    // A series start goes on with the series' running tournament.
    ScriptedAnswer inSeriesTournament(ScriptedAnswer start, qint64 category);

private:
    LocalServerState& m_state;
    LocalModeStore m_store;
};

} // namespace qv::local
