#include "platform/AppleIdentityProvider.h"

#include "platform/MainQueue.h"

namespace qv {

namespace {
std::unique_ptr<AppleIdentityProvider>& instance() {
    static std::unique_ptr<AppleIdentityProvider> shared;
    return shared;
}
} // namespace

void AppleIdentityProvider::getCredentialState(const QString& userID, StateCompletion completion) {
    Q_UNUSED(userID);
    MainQueue::post([completion] {
        if (completion)
            completion(CredentialState::notFound);
    });
}

AppleIdentityProvider& AppleIdentityProvider::shared() {
    auto& shared = instance();
    if (!shared)
        shared = std::make_unique<AppleIdentityProvider>();
    return *shared;
}

void AppleIdentityProvider::installShared(std::unique_ptr<AppleIdentityProvider> provider) {
    instance() = std::move(provider);
}

void AppleIdentityProvider::resetShared() {
    instance().reset();
}

} // namespace qv
