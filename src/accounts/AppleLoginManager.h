#pragma once

#include "platform/ActivityToken.h"
#include "platform/AppleIdentityProvider.h"
#include "server/Error.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace qv {

class UserDefaults;

// Sign in with Apple for the client: asks the platform for a credential, remembers the name and
// e-mail that came with it, signs in or links with it, and lets the user choose another nickname
// for as long as the server answers that the proposed one is taken.
class AppleLoginManager : public QObject {
    Q_OBJECT
public:
    using LoginHandler =
        std::function<void(const std::optional<AppleIDCredential>& credential, const ErrorPtr& error)>;
    using Completion = std::function<void(bool success, const ErrorPtr& error)>;
    using PseudoChosen = std::function<void(const std::optional<QString>& pseudo)>;

    // What the manager needs of the window; the interface installs it. Missing members do nothing.
    struct Presenter {
        // A hold on the window's activity overlay for as long as a request runs.
        std::function<ActivityToken()> holdActivity;
        std::function<void(const ErrorPtr&)> handleError;
        // Opens the nickname prompt for a taken pseudo, without close button.
        std::function<void(PseudoChosen)> askPseudo;
        // The window that hosts the platform's window: the source's, else the main window.
        std::function<QObject*(QObject* source)> anchor;
    };

    static inline const QString kDefaultsPrefix = QStringLiteral("appleID_");

    static AppleLoginManager& sharedInstance();
    static void installShared(std::unique_ptr<AppleLoginManager> manager);
    static void resetShared();
    // Kept across instances: the interface installs it once.
    static void setPresenter(Presenter presenter);
    static const Presenter& presenter();

    // Null members take the shared provider and the standard user defaults.
    explicit AppleLoginManager(AppleIdentityProvider* provider = nullptr, UserDefaults* defaults = nullptr,
                               QObject* parent = nullptr);

    QObject* sourceViewController() const { return m_source; }
    bool hasLoginHandler() const { return bool(m_loginHandler); }

    void requestAppleID(QObject* source, LoginHandler handler);
    void didCompleteWithAuthorization(const std::optional<AppleIDCredential>& credential);
    void didCompleteWithError(const AppleAuthorizationError& error);
    QObject* presentationAnchor() const;

    void loginWithCredential(const AppleIDCredential& credential, QObject* source, bool createPlayer,
                             const std::optional<QString>& pseudo, bool disconnectFirst,
                             Completion completion);
    void linkWithCredential(const AppleIDCredential& credential, QObject* source,
                            const std::optional<QString>& pseudo, Completion completion);
    void linkAccount(QObject* source, Completion completion);

private:
    AppleIdentityProvider& provider() const;
    UserDefaults& defaults() const;

    AppleIdentityProvider* m_provider = nullptr;
    UserDefaults* m_defaults = nullptr;
    QPointer<QObject> m_source;
    LoginHandler m_loginHandler;
    // A newer request supersedes the answer of an older one.
    quint64 m_request = 0;
};

} // namespace qv
