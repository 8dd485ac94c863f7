#pragma once

// The local server's HTTP/WebSocket core is the scripted server of the tests, and its names are
// the tests' own.
#include "core/GameServer.h"

namespace qv::test {
using namespace qv::local;
using TestGameServer = qv::local::GameServer;
} // namespace qv::test
