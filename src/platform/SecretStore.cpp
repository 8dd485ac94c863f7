/*
 * Keeps the process-wide secret store in a function-local static that shared() fills on demand.
 */
#include "platform/SecretStore.h"

#include "platform/LazySecretStore.h"
#include "platform/SecretStoreMaker.h"

namespace qv {

namespace {
std::unique_ptr<SecretStore>& instance() {
    static std::unique_ptr<SecretStore> shared;
    return shared;
}
} // namespace

SecretStore& SecretStore::shared() {
    auto& shared = instance();
    if (!shared)
        shared = std::make_unique<LazySecretStore>(loadKeychainStore);
    return *shared;
}

void SecretStore::installShared(std::unique_ptr<SecretStore> store) {
    // The store held before is destroyed here, so references got earlier from shared() must no
    // longer be used.
    instance() = std::move(store);
}

void SecretStore::resetShared() {
    instance().reset();
}

} // namespace qv
