#include "state/LocalDeveloperAccount.h"

#include "state/LocalServerState.h"

namespace qv::local {

namespace {
// Under the store's name: the pseudos named so far (case-folded) and the account each is bound to.
const QString kDeveloperStore = QStringLiteral("developer");
const QString kBound = QStringLiteral("bound");
} // namespace

LocalDeveloperAccount::LocalDeveloperAccount(LocalServerState& state)
    : m_state(state) {}

QString LocalDeveloperAccount::key() const {
    return m_pseudo.toCaseFolded();
}

void LocalDeveloperAccount::setPseudo(const QString& pseudo) {
    m_pseudo = pseudo;
    reread();
}

void LocalDeveloperAccount::reread() {
    m_playerID = 0;
    if (m_pseudo.isEmpty())
        return;
    const QJsonValue bound = m_state.stored(kDeveloperStore).value(kBound).toObject().value(key());
    if (bound.isDouble()) {
        // Kept: the account it was bound to, whatever its pseudo is now, or still nobody.
        const auto account = m_state.accounts().byPlayerID(bound.toInteger());
        m_playerID = account ? account->playerID : 0;
        return;
    }
    // Named for the first time: the account that has the pseudo now.
    for (const auto& account : m_state.accounts().all())
        if (account->pseudo.compare(m_pseudo, Qt::CaseInsensitive) == 0) {
            m_playerID = account->playerID;
            break;
        }
    keep();
}

void LocalDeveloperAccount::accountMade(qint64 playerID, const QString& pseudo) {
    if (m_pseudo.isEmpty() || m_playerID != 0 || pseudo.compare(m_pseudo, Qt::CaseInsensitive) != 0)
        return;
    m_playerID = playerID;
    keep();
}

void LocalDeveloperAccount::keep() {
    QJsonObject kept = m_state.stored(kDeveloperStore);
    QJsonObject bound = kept.value(kBound).toObject();
    bound.insert(key(), m_playerID);
    kept.insert(kBound, bound);
    m_state.store(kDeveloperStore, kept);
}

} // namespace qv::local
