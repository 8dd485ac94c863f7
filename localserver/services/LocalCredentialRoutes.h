#pragma once

#include <QObject>

namespace qv::local {

class LocalServerState;
class GameServer;

// The credential calls of the player service on the account store: "checkCredentials",
// "setCredentials", "changePlayerPseudo", "changePlayerMail" (the SHA-256 digest of the password
// checked), "changePlayerPassword2" (both passwords under the shared text cipher) and "linkToApple". A pseudo
// or address another account holds is refused as the service refuses it. Install after the player routes.
class LocalCredentialRoutes : public QObject {
public:
    LocalCredentialRoutes(GameServer& server, LocalServerState& state);
};

} // namespace qv::local
