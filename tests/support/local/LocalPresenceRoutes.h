#pragma once

namespace qv::test {

class LocalServerState;
class TestGameServer;

// The presence calls over the account store: "login" checks the password and opens a session,
// "createAccount3" refuses a taken e-mail or pseudo, "sendPassword" knows only the accounts it holds,
// "isSessionValid" asks the sessions. Install after the presence routes, before the session routes
// (which extend the sign-in answer).
void installLocalPresenceRoutes(TestGameServer& server, LocalServerState& state);

} // namespace qv::test
