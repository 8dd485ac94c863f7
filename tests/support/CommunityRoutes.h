#pragma once

namespace qv::test {

class TestGameServer;

// Answers of the local server for the message, result and team services: well-formed and empty
// (no rooms, no archives, no team), and true for the actions, so that the screens open.
void installCommunityRoutes(TestGameServer& server);

} // namespace qv::test
