#pragma once

#include "session/SessionWindow.h"

namespace qv {

class TableTournament;

// Opens the game table on a tournament the server has just seated the player at.
class GameTableOpening {
public:
    GameTableOpening() = delete;

    // What the table needs of the server's answer.
    static GameTableSetup setupFor(const TableTournament& answer, AuthorCommentsPtr author = {});
    // Nothing happens without a session shell to show it.
    static void show(const TableTournament& answer, AuthorCommentsPtr author = {});
};

} // namespace qv
