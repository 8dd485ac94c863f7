#pragma once

#include <QtGlobal>

namespace qv::local {

class GameServer;

// A plain paged list for the paged table's own tests, on POST test/getPage: {"offset", "nbMax"}
// gives {"offset", "totalSize", "items": [{"playerID", "rank"}]} of 250 rows, row 172 (rank 173)
// being the player's; offset -1 is answered with the page from 120.
void installPagedTestRoute(GameServer& server, qint64 playerID);

} // namespace qv::local
