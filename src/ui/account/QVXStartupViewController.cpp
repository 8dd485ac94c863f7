/*
 * Signs in from the stored account without asking anything, while the logo and spinner are on
 * screen. Appearing waits until the accounts are ready, then autoSignIn picks a route by the
 * account's type. Password and Apple results both come back through signedIn, which chooses the
 * main, intro or sign-in screen; the Facebook route only starts the request and a fallback timer.
 * Callbacks handed to other objects hold a QPointer, since the screen may be gone when they run,
 * and viewWillDisappear stops both timers so that neither navigates from a screen that has left.
 */
#include "ui/account/QVXStartupViewController.h"

#include "accounts/AccountsManager.h"
#include "accounts/FacebookSignIn.h"
#include "platform/AppleIdentityProvider.h"
#include "platform/QVLog.h"
#include "server/CoreServer.h"
#include "session/QVCore.h"
#include "ui/kit/AccountArt.h"
#include "ui/kit/QVXActivityIndicator.h"
#include "ui/shell/QVXMainWindowController.h"
#include "ui/shell/ScreenFactory.h"

#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace qv {

namespace {
constexpr QSize kLogoSize(330, 96);
} // namespace

QVXStartupViewController::QVXStartupViewController(QWidget* parent)
    : QVXViewController(parent) {
    // Started only by the Facebook route: if the screen is still there after the interval, 10000
    // ms unless changed, the sign-in screen opens.
    m_timer.setSingleShot(true);
    m_timer.setInterval(kFacebookFallbackMs);
    connect(&m_timer, &QTimer::timeout, this, &QVXStartupViewController::openLogin);
    m_delayTimer.setSingleShot(true);
    m_delayTimer.setInterval(kDelayMs);
    connect(&m_delayTimer, &QTimer::timeout, this, [this] {
        // The function is moved out before it runs. It may open another screen, and
        // viewWillDisappear then clears m_delayed, which would otherwise destroy the function in
        // the middle of its own call.
        if (auto fn = std::exchange(m_delayed, {}))
            fn();
    });
}

QVXStartupViewController::~QVXStartupViewController() {
    QVLog::debug(QStringLiteral("QVXStartupViewController deinit"));
}

void QVXStartupViewController::registerScreen() {
    ScreenFactory::registerScreen(QStringLiteral("QVXStartupViewController"),
                                  [] { return new QVXStartupViewController(); });
}

void QVXStartupViewController::initView() {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(40, 40, 40, 40);
    layout->setSpacing(36);
    // The free height is shared 3 to 4 between the two stretches, so the logo and spinner sit a
    // little above the middle: of 700 spare pixels, 300 go above and 400 below.
    layout->addStretch(3);
    m_logo = new QLabel(this);
    m_logo->setObjectName(QStringLiteral("logo"));
    m_logo->setPixmap(AccountArt::named(QStringLiteral("logo_flat_2"), kLogoSize));
    m_logo->setAlignment(Qt::AlignCenter);
    layout->addWidget(m_logo, 0, Qt::AlignHCenter);
    m_activityIndicator = new QVXActivityIndicator(this);
    m_activityIndicator->setObjectName(QStringLiteral("activityIndicator"));
    m_activityIndicator->setDrawBackground(false);
    layout->addWidget(m_activityIndicator, 0, Qt::AlignHCenter);
    layout->addStretch(4);
}

void QVXStartupViewController::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    AccountArt::paintBackground(painter, rect());
    QVXViewController::paintEvent(event);
}

void QVXStartupViewController::viewDidAppear() {
    // Set before whenReady, because the callback given to it does nothing while this is false.
    m_shown = true;
    AccountsManager& accounts = AccountsManager::sharedInstance();
    if (accounts.isReady()) {
        autoSignIn();
        return;
    }
    // The keyring may ask the user to unlock it first: the spinner waits with them.
    m_activityIndicator->startAnimating();
    QPointer<QVXStartupViewController> self(this);
    accounts.whenReady(this, [self] {
        if (!self || !self->m_shown)
            return;
        self->m_activityIndicator->stopAnimating();
        self->autoSignIn();
    });
}

// Leaving cancels whatever is still waiting: the Facebook fallback, the delayed step and the
// function kept for it. Clearing m_shown also silences a late answer from the accounts or from
// Apple's credential check.
void QVXStartupViewController::viewWillDisappear() {
    m_shown = false;
    m_timer.stop();
    m_delayTimer.stop();
    m_delayed = {};
}

void QVXStartupViewController::openLogin() {
    QVXMainWindowController::wController().openLoginView(true);
}

// There is one slot for a delayed function. A second call before the delay ends replaces the first
// function and restarts the timer, so only the latest one runs.
void QVXStartupViewController::afterDelay(std::function<void()> fn) {
    m_delayed = std::move(fn);
    m_delayTimer.start();
}

void QVXStartupViewController::autoSignIn() {
    QVCore& core = QVCore::sharedCore();
    // With a session already open, nothing is started and no screen is opened from here.
    if (core.sessionID())
        return;
    AccountsManager& accounts = AccountsManager::sharedInstance();
    // A server already chosen is kept; otherwise the core's host is filled in. This comes before
    // the lookup, which depends on the server.
    if (!accounts.server())
        accounts.setServerWithServer(core.coreServer().server().host());
    // Only an account of the server targeted now: its password is for that server alone.
    const AccountPtr account = accounts.currentAccountForServer();
    // Nothing stored for this server: the intro opens with neither login nor password to carry
    // over.
    if (!account) {
        QVXMainWindowController::wController().openIntro(std::nullopt, std::nullopt);
        return;
    }
    // Each type hands over to its own route. There is no default case, so a type added to the enum
    // without a case here would leave the screen standing with no sign-in started.
    switch (account->type()) {
    case AccountType::Quavindel:
        signInWithPassword(account->login(), account->password());
        return;
    case AccountType::Facebook:
        signInWithFacebook();
        return;
    case AccountType::Apple:
        signInWithApple(account->appleUserID());
        return;
    }
}

// The login and password are copied into the callback because signedIn passes them on to the intro
// when the account has no pseudo yet. An absent value is sent as an empty string, but the callback
// keeps it as absent.
void QVXStartupViewController::signInWithPassword(const std::optional<QString>& login,
                                                  const std::optional<QString>& password) {
    m_activityIndicator->startAnimating();
    QPointer<QVXStartupViewController> self(this);
    // The session refuses an absent login or password at once.
    QVCore::sharedCore().connect(login.value_or(QString()), password.value_or(QString()), true,
                                 [self, login, password](bool success, const ErrorPtr&) {
                                     if (!self)
                                         return;
                                     self->signedIn(success, login, password);
                                 });
}

// Common end of the password and Apple routes. Failure leads to the sign-in screen, success with a
// pseudo to the main screen, and success without one to the intro. The Apple route has no login or
// password and passes std::nullopt for both.
void QVXStartupViewController::signedIn(bool success, const std::optional<QString>& login,
                                        const std::optional<QString>& password) {
    m_activityIndicator->stopAnimating();
    QVXMainWindowController& window = QVXMainWindowController::wController();
    if (!success) {
        // The error itself is not shown: the sign-in screen asks again.
        openLogin();
        return;
    }
    QVCore& core = QVCore::sharedCore();
    // The player is tested first, as it may be null; that case is handled like a player without a
    // pseudo.
    if (core.player() && core.player()->hasPseudo()) {
        window.showMain();
        return;
    }
    // The session just opened is closed before the intro takes over with the same login and
    // password.
    core.disconnect();
    window.openIntro(login, password);
}

// Runs at most once for each screen object, since the flag is set here and not reset. The outcome
// gets no callback here, so the timer is this screen's own way out if nothing else moves it on.
void QVXStartupViewController::signInWithFacebook() {
    if (m_startedFacebookLogin)
        return;
    FacebookSignIn* facebook = FacebookSignIn::available();
    if (!facebook) {
        afterDelay([this] { openLogin(); });
        return;
    }
    m_startedFacebookLogin = true;
    m_activityIndicator->startAnimating();
    // Started before the request, so the fallback is already counting whatever the request does.
    m_timer.start();
    facebook->connectToFacebook(false);
}

// Needs both a stored user ID and an available provider; without either, the sign-in screen opens
// after the short delay. Otherwise the credential state is asked first, and only an authorized one
// leads to a login on the server.
void QVXStartupViewController::signInWithApple(const std::optional<QString>& appleUserID) {
    AppleIdentityProvider& provider = AppleIdentityProvider::shared();
    if (!appleUserID || !provider.isAvailable()) {
        afterDelay([this] { openLogin(); });
        return;
    }
    QPointer<QVXStartupViewController> self(this);
    const QString userID = *appleUserID;
    provider.getCredentialState(userID, [self, userID](AppleIdentityProvider::CredentialState state) {
        if (!self || !self->m_shown)
            return;
        switch (state) {
        case AppleIdentityProvider::CredentialState::authorized:
            QVCore::sharedCore().loginWithApple(userID, std::nullopt, std::nullopt, std::nullopt,
                                                std::nullopt, false, true,
                                                [self](bool success, const ErrorPtr&) {
                                                    if (self)
                                                        self->signedIn(success, std::nullopt, std::nullopt);
                                                });
            return;
        case AppleIdentityProvider::CredentialState::revoked:
            // A plain pointer is enough here: the function is kept in the screen's own m_delayed
            // and run by its own timer, so it cannot outlive the screen.
            self->afterDelay([s = self.data()] { s->openLogin(); });
            return;
        case AppleIdentityProvider::CredentialState::notFound:
            self->afterDelay(
                [] { QVXMainWindowController::wController().openIntro(std::nullopt, std::nullopt); });
            return;
        case AppleIdentityProvider::CredentialState::transferred:
            return;
        }
    });
}

} // namespace qv
