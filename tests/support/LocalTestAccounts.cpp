#include "LocalTestAccounts.h"

#include "state/LocalServerState.h"

namespace qv::test {

void LocalTestAccounts::seed(qv::local::LocalServerState& state) {
    state.accounts().createOrReset(kPseudo, kPassword);
    if (!state.accounts().find(kNoPseudoMail)) {
        // Made with a stand-in nickname that is then taken away.
        if (const auto account =
                state.accounts().create(kNoPseudoMail, QStringLiteral("NoPseudoYet"), kNoPseudoPassword))
            account->pseudo.clear();
    }
}

} // namespace qv::test
