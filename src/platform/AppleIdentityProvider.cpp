/*
 * Answers sign-in requests for a platform without the service, and holds the one shared provider
 * that callers reach. Both requests post a fixed negative answer to the main queue. The shared
 * provider is made on first use unless another was installed before.
 */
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
    // Posting lets the caller finish its own call before the answer comes. The lambda holds only
    // the completion, not this object, so the provider may be replaced meanwhile.
    MainQueue::post([completion] {
        if (completion)
            completion(CredentialState::notFound);
    });
}

void AppleIdentityProvider::requestAuthorization(const QList<Scope>& scopes, QObject* anchor,
                                                 AuthorizationCompletion completion) {
    Q_UNUSED(scopes);
    Q_UNUSED(anchor);
    MainQueue::post([completion] {
        if (completion)
            completion(std::nullopt,
                       AppleAuthorizationError{kAuthorizationErrorDomain, kErrorNotHandled,
                                               QStringLiteral("Sign in with Apple is not available")});
    });
}

AppleIdentityProvider& AppleIdentityProvider::shared() {
    auto& shared = instance();
    if (!shared)
        shared = std::make_unique<AppleIdentityProvider>();
    return *shared;
}

// The previous provider is destroyed here, so a reference taken from shared() must not be kept
// across an install or reset. Installing null makes the next shared() build the default one.
void AppleIdentityProvider::installShared(std::unique_ptr<AppleIdentityProvider> provider) {
    instance() = std::move(provider);
}

void AppleIdentityProvider::resetShared() {
    instance().reset();
}

} // namespace qv
