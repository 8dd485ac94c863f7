/*
 * Obtains an Apple ID credential from the identity provider and passes it to the server, to log in
 * or to link the current player. requestAppleID() stores the handler and numbers the request; the
 * answer goes to one of the two didComplete methods, which call that handler.
 * loginWithCredential() and linkWithCredential() talk to the server and call themselves again with
 * a chosen pseudo when it answers with error 10119. What needs a screen goes through the
 * presenter's hooks, each of which may be unset.
 */
#include "accounts/AppleLoginManager.h"

#include "accounts/AccountsManager.h"
#include "calls/PlayerService.h"
#include "platform/QVLog.h"
#include "platform/UserDefaults.h"
#include "server/CoreServer.h"
#include "server/QVPrivileges.h"
#include "session/QVCore.h"

#include <QVariantMap>

namespace qv {

namespace {

std::unique_ptr<AppleLoginManager>& instance() {
    static std::unique_ptr<AppleLoginManager> shared;
    return shared;
}

// Kept apart from the manager, so the hooks outlive installShared() and resetShared().
AppleLoginManager::Presenter& installedPresenter() {
    static AppleLoginManager::Presenter presenter;
    return presenter;
}

// Gives an empty token when no hook is set, so the callers hold and release it the same way in
// both cases.
ActivityToken holdActivity() {
    const auto& hold = AppleLoginManager::presenter().holdActivity;
    return hold ? hold() : ActivityToken();
}

} // namespace

AppleLoginManager& AppleLoginManager::sharedInstance() {
    auto& shared = instance();
    if (!shared)
        shared = std::make_unique<AppleLoginManager>();
    return *shared;
}

void AppleLoginManager::installShared(std::unique_ptr<AppleLoginManager> manager) {
    instance() = std::move(manager);
}

void AppleLoginManager::resetShared() {
    instance().reset();
}

void AppleLoginManager::setPresenter(Presenter presenter) {
    installedPresenter() = std::move(presenter);
}

const AppleLoginManager::Presenter& AppleLoginManager::presenter() {
    return installedPresenter();
}

AppleLoginManager::AppleLoginManager(AppleIdentityProvider* provider, UserDefaults* defaults, QObject* parent)
    : QObject(parent)
    , m_provider(provider)
    , m_defaults(defaults) {}

AppleIdentityProvider& AppleLoginManager::provider() const {
    // Chosen at each call and not at construction, so a manager built without a provider uses
    // whichever one is shared at that moment.
    return m_provider ? *m_provider : AppleIdentityProvider::shared();
}

UserDefaults& AppleLoginManager::defaults() const {
    return m_defaults ? *m_defaults : UserDefaults::standard();
}

// The handler is not called after a cancel, after an answer with neither credential nor error, or
// when a newer request has taken over. Callers must not wait for it to clean up.
void AppleLoginManager::requestAppleID(QObject* source, LoginHandler handler) {
    m_source = source;
    m_loginHandler = std::move(handler);
    // Numbers the request so that a late answer can be told apart. If request 1 is open when
    // request 2 starts, the answer to 1 finds m_request at 2 and is dropped; without this it would
    // reach the handler of request 2.
    const quint64 request = ++m_request;
    QPointer<AppleLoginManager> self(this);
    provider().requestAuthorization(
        {AppleIdentityProvider::Scope::fullName, AppleIdentityProvider::Scope::email}, presentationAnchor(),
        [self, request](const std::optional<AppleIDCredential>& credential,
                        const std::optional<AppleAuthorizationError>& error) {
            if (!self || request != self->m_request)
                return;
            if (error)
                self->didCompleteWithError(*error);
            else
                self->didCompleteWithAuthorization(credential);
        });
}

void AppleLoginManager::didCompleteWithAuthorization(const std::optional<AppleIDCredential>& credential) {
    if (!credential)
        return;
    if (QVPrivileges::sharedPrivileges().log() >= 2)
        QVLog::info(QStringLiteral("Apple ID USER : ") + credential->user);
    // Parts that the credential lacks are left out of the map instead of being stored as empty
    // texts.
    QVariantMap entry;
    if (credential->givenName)
        entry.insert(QStringLiteral("firstName"), *credential->givenName);
    if (credential->familyName)
        entry.insert(QStringLiteral("lastName"), *credential->familyName);
    if (credential->email)
        entry.insert(QStringLiteral("email"), *credential->email);
    defaults().setObject(kDefaultsPrefix + credential->user, entry);
    defaults().synchronize();
    if (m_loginHandler) {
        // A copy: the handler may start the next request, which replaces it.
        const LoginHandler handler = m_loginHandler;
        handler(credential, nullptr);
        m_source = nullptr;
    }
}

void AppleLoginManager::didCompleteWithError(const AppleAuthorizationError& error) {
    // Both are compared because a code has a meaning only within its domain. A cancel ends here,
    // with neither the handler nor the presenter told.
    if (error.domain == AppleIdentityProvider::kAuthorizationErrorDomain &&
        error.code == AppleIdentityProvider::kErrorCanceled)
        return;
    const ErrorPtr err = Error::make(error.domain, error.code, error.message);
    if (m_loginHandler) {
        const LoginHandler handler = m_loginHandler;
        handler(std::nullopt, err);
        m_source = nullptr;
    }
    // The presenter gets the same error after the handler, so a handler that shows it too would
    // show it twice.
    if (const auto& handle = presenter().handleError)
        handle(err);
}

QObject* AppleLoginManager::presentationAnchor() const {
    // The hook turns the requesting object into the one to present on; without it the object
    // itself is used.
    if (const auto& anchor = presenter().anchor)
        return anchor(m_source);
    return m_source;
}

void AppleLoginManager::loginWithCredential(const AppleIDCredential& credential, QObject* source,
                                            bool createPlayer, const std::optional<QString>& pseudo,
                                            bool disconnectFirst, Completion completion) {
    // The source may be destroyed before the server answers. The guarded pointer then becomes
    // null, and a retry goes on without a source.
    QPointer<QObject> screen(source);
    QPointer<AppleLoginManager> self(this);
    QVCore::sharedCore().loginWithApple(
        credential.user, credential.email, credential.givenName, credential.familyName, pseudo, createPlayer,
        disconnectFirst,
        [self, credential, screen, createPlayer, disconnectFirst, completion,
         busy = holdActivity()](bool success, const ErrorPtr& error) mutable {
            // Released first, so the activity is not held while the pseudo question is open; a
            // retry takes a new one. The lambda is mutable because release() changes its captured
            // token.
            busy.release();
            if (success) {
                if (completion)
                    completion(true, nullptr);
                return;
            }
            // With neither success nor an error, the completion is not called.
            if (!error)
                return;
            if (error->code() == 10119) {
                // The retry keeps the credential, the flags and the completion and changes only
                // the pseudo. A first try without one that gets 10119 asks, then calls again with
                // the chosen text, and may ask again; the completion waits for the final result.
                // Without the hook, the error goes to the completion like others.
                if (const auto& ask = presenter().askPseudo) {
                    ask([self, credential, screen, createPlayer, disconnectFirst,
                         completion](const std::optional<QString>& chosen) {
                        if (self)
                            self->loginWithCredential(credential, screen, createPlayer, chosen,
                                                      disconnectFirst, completion);
                    });
                    return;
                }
            }
            if (completion)
                completion(false, error);
        });
}

void AppleLoginManager::linkWithCredential(const AppleIDCredential& credential, QObject* source,
                                           const std::optional<QString>& pseudo, Completion completion) {
    QPointer<QObject> screen(source);
    QPointer<AppleLoginManager> self(this);
    CoreServer& server = QVCore::sharedCore().coreServer();
    // The service is a temporary that ends with this statement, so the callback captures nothing
    // of it.
    PlayerService(server).linkToApple(
        credential.user, credential.email, credential.givenName, credential.familyName, pseudo,
        [self, credential, screen, completion, busy = holdActivity()](const PlayerInfoPtr& player,
                                                                      const ErrorPtr& error) mutable {
            busy.release();
            if (player) {
                QVCore& core = QVCore::sharedCore();
                core.setPlayerInfo(player);
                // This puts the account in front and replaces an entry with the same player and
                // server, so a password kept for that entry leaves the keyring as well. A missing
                // pseudo is registered as an empty login, not an absent one.
                AccountsManager::sharedInstance().registerAppleAccount(
                    credential.user, player->pseudo().value_or(QString()), player->playerID(),
                    core.coreServer().server().host());
                if (completion)
                    completion(true, nullptr);
                return;
            }
            if (!error)
                return;
            if (error->code() == 10119) {
                if (const auto& ask = presenter().askPseudo) {
                    // As with the login, the same link is tried again with the chosen text, and
                    // the completion is held back until that try ends.
                    ask([self, credential, screen, completion](const std::optional<QString>& chosen) {
                        if (self)
                            self->linkWithCredential(credential, screen, chosen, completion);
                    });
                    return;
                }
            }
            if (completion)
                completion(false, error);
        });
}

void AppleLoginManager::linkAccount(QObject* source, Completion completion) {
    QPointer<QObject> screen(source);
    QPointer<AppleLoginManager> self(this);
    // Two steps share one completion: a failed authorization reports here, otherwise
    // linkWithCredential() reports later. After a cancel it is not called, as requestAppleID()
    // does not call its handler then.
    requestAppleID(source, [self, screen, completion](const std::optional<AppleIDCredential>& credential,
                                                      const ErrorPtr& error) {
        if (!credential) {
            if (completion)
                completion(false, error);
            return;
        }
        // The first try goes without a pseudo; one is asked for only if the server answers with
        // 10119.
        if (self)
            self->linkWithCredential(*credential, screen, std::nullopt, completion);
    });
}

} // namespace qv
