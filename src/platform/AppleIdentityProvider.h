#pragma once

#include <QString>

#include <functional>
#include <memory>

namespace qv {

// The platform's Sign in with Apple credential check. This desktop has no such service: the
// stand-in says so, and the sign-in roads take their fallback for a system without it.
class AppleIdentityProvider {
public:
    enum class CredentialState { revoked, authorized, notFound, transferred };
    using StateCompletion = std::function<void(CredentialState state)>;

    virtual ~AppleIdentityProvider() = default;

    virtual bool isAvailable() const { return false; }
    // Answers later, on the main thread; the stand-in answers "not found".
    virtual void getCredentialState(const QString& userID, StateCompletion completion);

    static AppleIdentityProvider& shared();
    static void installShared(std::unique_ptr<AppleIdentityProvider> provider);
    static void resetShared();
};

} // namespace qv
