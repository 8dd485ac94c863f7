#pragma once

#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace qv {

// What a Sign in with Apple authorization hands back.
struct AppleIDCredential {
    QString user;
    std::optional<QString> email;
    std::optional<QString> givenName;
    std::optional<QString> familyName;
};

// A failed authorization, in the platform's own terms.
struct AppleAuthorizationError {
    QString domain;
    qint64 code = 0;
    QString message;
};

// The platform's Sign in with Apple service. This desktop has no such service: the stand-in says
// so, never opens a window, and the sign-in roads take their fallback for a system without it.
class AppleIdentityProvider {
public:
    enum class CredentialState { revoked, authorized, notFound, transferred };
    enum class Scope { fullName, email };
    using StateCompletion = std::function<void(CredentialState state)>;
    // Neither credential nor error: the authorization brought a credential of another kind.
    using AuthorizationCompletion = std::function<void(const std::optional<AppleIDCredential>& credential,
                                                       const std::optional<AppleAuthorizationError>& error)>;

    static inline const QString kAuthorizationErrorDomain =
        QStringLiteral("com.apple.AuthenticationServices.AuthorizationError");
    static constexpr qint64 kErrorCanceled = 1001;
    static constexpr qint64 kErrorNotHandled = 1003;

    virtual ~AppleIdentityProvider() = default;

    virtual bool isAvailable() const { return false; }
    // Answers later, on the main thread; the stand-in answers "not found".
    virtual void getCredentialState(const QString& userID, StateCompletion completion);
    // Shows the platform's window over anchor and answers later, on the main thread; the stand-in
    // answers "not handled" at once without any window.
    virtual void requestAuthorization(const QList<Scope>& scopes, QObject* anchor,
                                      AuthorizationCompletion completion);

    static AppleIdentityProvider& shared();
    static void installShared(std::unique_ptr<AppleIdentityProvider> provider);
    static void resetShared();
};

} // namespace qv
