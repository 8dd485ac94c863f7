#pragma once

#include <QString>

namespace qv::local {
class LocalServerState;
}

namespace qv::test {

// The accounts the account tests sign in with.
struct LocalTestAccounts {
    static inline const QString kPseudo = QStringLiteral("Rosalind");
    static inline const QString kPassword = QStringLiteral("rosalind-pass");
    // A player who has not chosen a nickname yet: signs in with the e-mail address.
    static inline const QString kNoPseudoMail = QStringLiteral("newcomer@localhost");
    static inline const QString kNoPseudoPassword = QStringLiteral("newcomer-pass");

    static void seed(qv::local::LocalServerState& state);
};

} // namespace qv::test
