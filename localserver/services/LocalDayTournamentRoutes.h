#pragma once

#include "state/LocalModeStore.h"

#include <QObject>

#include <optional>

namespace qv::local {

class LocalGameRoutes;
class LocalServerState;
class GameServer;
struct RecordedRequest;
struct ScriptedAnswer;

// The day tournaments by time zone and the elite and easy series on the local server: their lists
// and summaries, the player's day-tournament archives, and the checks before a series play goes to
// the game routes (a closed series or one whose period is changing). Plays of
// a series go on with its running tournament; the local server puts the series starts together.
// A new player has played none of them: what he finds is what he played.
class LocalDayTournamentRoutes : public QObject {
    Q_OBJECT
public:
    LocalDayTournamentRoutes(GameServer& server, LocalServerState& state, LocalGameRoutes& games);

    LocalModeStore& store() { return m_store; }

    // The player's day-tournament and series archives, nothing for other categories.
    std::optional<ScriptedAnswer> archives(const RecordedRequest& request);
    // For fixtures that need a history: part of two zones and the older tournaments the store
    // names, every deal a real game the robots play in the player's seat. Played once a player.
    void playHistory(qint64 playerID);
    // A series start's refusal while the series is closed or changing period.
    std::optional<ScriptedAnswer> seriesRefusal(qint64 category) const;
    // The series tournament the caller's play goes on with.
    QString seriesTournamentToPlay(const RecordedRequest& request, qint64 category) const;
    // For fixtures that need a series history: that many tournaments finished, then one with
    // runningDeals played, every deal a real game the robots play in the player's seat.
    void playSeries(qint64 playerID, qint64 category, qint64 finished, qint64 runningDeals = 0);

private:
    LocalServerState& m_state;
    LocalGameRoutes& m_games;
    LocalModeStore m_store;
};

} // namespace qv::local
