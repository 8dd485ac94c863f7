/*
 * Makes a keychain-backed secret store and hands it to the caller, who sees and owns it only as a
 * SecretStore.
 */
#include "keyring/KeyringPlugin.h"

#include "keyring/KeychainSecretStore.h"

namespace qv {

std::unique_ptr<SecretStore> KeyringPlugin::makeStore(const QString& service, const QString& profile,
                                                      std::function<void(const QString&)> warn) {
    return std::make_unique<KeychainSecretStore>(service, profile, std::move(warn));
}

} // namespace qv
