#pragma once

#include <QObject>

namespace qv::local {

class LocalServerState;
class GameServer;

struct RecordedRequest;
struct ScriptedAnswer;

// The presence calls over the account store: "createAccount3" refuses a taken e-mail or pseudo,
// "sendPassword" knows only the accounts it holds, "isSessionValid" asks the sessions.
class LocalPresenceRoutes : public QObject {
public:
    LocalPresenceRoutes(GameServer& server, LocalServerState& state);
};

// A password sign-in: checks the password and opens a session of the account.
ScriptedAnswer localPasswordSignIn(LocalServerState& state, const RecordedRequest& request);

} // namespace qv::local
