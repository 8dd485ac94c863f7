#pragma once

#include "LocalModeStore.h"

#include <QObject>

namespace qv::test {

class LocalServerState;
class TestGameServer;

// The day tournaments by time zone and the elite and easy series on the local server: their lists
// and summaries, the player's day-tournament archives, and the checks before a series play goes to
// the game routes (a closed series or one whose period is changing). Plays of
// a series go on with its running tournament. Installed after the game routes, which it wraps.
class LocalDayTournamentRoutes : public QObject {
    Q_OBJECT
public:
    LocalDayTournamentRoutes(TestGameServer& server, LocalServerState& state);

    LocalModeStore& store() { return m_store; }

private:
    LocalServerState& m_state;
    LocalModeStore m_store;
};

} // namespace qv::test
