#pragma once

#include "LocalAccountStore.h"

#include <QString>

namespace qv::test {

class LocalServerState;
class TestGameServer;

// "createAnonymousAccount" makes a real trial account "GuestN" that can sign in again; the sign-in
// answer of a player without a nickname says so, as the service does. Install after every other
// route: it extends the final sign-in answer.
void installLocalAccountRoutes(TestGameServer& server, LocalServerState& state);

// The accounts the account tests sign in with.
struct LocalTestAccounts {
    static inline const QString kPseudo = QStringLiteral("Rosalind");
    static inline const QString kPassword = QStringLiteral("rosalind-pass");
    // A player who has not chosen a nickname yet: signs in with the e-mail address.
    static inline const QString kNoPseudoMail = QStringLiteral("newcomer@localhost");
    static inline const QString kNoPseudoPassword = QStringLiteral("newcomer-pass");

    static void seed(LocalServerState& state);
};

} // namespace qv::test
