#pragma once

#include "state/LocalAccountStore.h"

#include <QObject>
#include <QString>

namespace qv::local {

class LocalServerState;
class GameServer;

struct ScriptedAnswer;

// "createAnonymousAccount" makes a real trial account "GuestN" that can sign in again.
class LocalAccountRoutes : public QObject {
public:
    LocalAccountRoutes(GameServer& server, LocalServerState& state);
};

// The sign-in answer of a player without a nickname says so, as the service does.
ScriptedAnswer withoutEmptyPseudo(ScriptedAnswer answer);

} // namespace qv::local
