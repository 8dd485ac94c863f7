/*
 * Drives one reusable web window through Facebook's dialogs on behalf of FacebookManager. A page
 * started by load() reaches committed() when its address changes, which shows the window early for
 * the login page, and then finished(), which hides it on a token redirect or the feed's close page
 * and shows it for other non-empty addresses. m_cookies mirrors the profile's cookie store through
 * the store's signals, and saving and deleting work from that mirror. The object is the manager's
 * browser from the end of its constructor until its destructor.
 */
#include "ui/facebook/FacebookBrowser.h"

#include "accounts/FacebookRedirect.h"
#include "platform/QVLog.h"
#include "ui/facebook/FacebookWebPage.h"

#include <QCloseEvent>
#include <QDesktopServices>
#include <QVBoxLayout>
#include <QWebEngineCookieStore>
#include <QWebEngineProfile>
#include <QWebEngineView>

namespace qv {

namespace {

// One opener shared by all instances. The function-local static is built at first use, so
// setUrlOpener() may run before a browser exists; the opener it sets must be callable, as
// newWindow() invokes it unchecked.
FacebookBrowser::UrlOpener& urlOpener() {
    static FacebookBrowser::UrlOpener opener = [](const QUrl& url) { return QDesktopServices::openUrl(url); };
    return opener;
}

// Logs never see the token-bearing parts of an address.
QString forLog(const QUrl& url) {
    return url.adjusted(QUrl::RemoveQuery | QUrl::RemoveFragment | QUrl::RemoveUserInfo).toString();
}

QString bareDomain(const QString& host) {
    return host.startsWith(QLatin1String("www.")) ? host.mid(4) : host;
}

} // namespace

FacebookBrowser::FacebookBrowser(FacebookManager& fb, const QString& storagePath, QObject* parent)
    : QObject(parent)
    , m_fb(fb) {
    // A profile without a storage name is off the record, so an empty path leaves nothing on disk;
    // the named one is the persistent kind.
    m_profile = storagePath.isEmpty() ? new QWebEngineProfile(this)
                                      : new QWebEngineProfile(QStringLiteral("facebook"), this);
    if (!storagePath.isEmpty()) {
        m_profile->setPersistentStoragePath(storagePath);
        m_profile->setPersistentCookiesPolicy(QWebEngineProfile::ForcePersistentCookies);
    }
    QWebEngineCookieStore* store = m_profile->cookieStore();
    connect(store, &QWebEngineCookieStore::cookieAdded, this, [this](const QNetworkCookie& cookie) {
        if (!isFacebookCookie(cookie))
            return;
        // Dropping the entry with the same name, domain and path first keeps one entry per cookie
        // when the store reports a changed value.
        m_cookies.removeIf([&](const QNetworkCookie& c) { return c.hasSameIdentifier(cookie); });
        m_cookies.append(cookie);
    });
    connect(store, &QWebEngineCookieStore::cookieRemoved, this, [this](const QNetworkCookie& cookie) {
        m_cookies.removeIf([&](const QNetworkCookie& c) { return c.hasSameIdentifier(cookie); });
    });
    // Comes after the connects because the stored cookies are reported through cookieAdded; loaded
    // earlier, they could be missing from m_cookies.
    store->loadAllCookies();

    m_window = std::make_unique<QWidget>(nullptr, Qt::Tool | Qt::WindowStaysOnTopHint);
    m_window->setObjectName(QStringLiteral("FacebookBrowser"));
    m_window->setWindowTitle(QStringLiteral("Facebook"));
    m_window->resize(600, 640);
    m_window->setMinimumSize(420, 480);
    auto* layout = new QVBoxLayout(m_window.get());
    layout->setContentsMargins(0, 0, 0, 0);
    m_view = new QWebEngineView(m_window.get());
    m_page = new FacebookWebPage(m_profile, m_view);
    m_page->setNewWindowHandler([this](const QUrl& url) { newWindow(url); });
    m_view->setPage(m_page);
    layout->addWidget(m_view);
    m_window->installEventFilter(this);
    connect(m_page, &QWebEnginePage::urlChanged, this, [this](const QUrl& url) { committed(url); });
    connect(m_page, &QWebEnginePage::loadFinished, this, [this](bool) { finished(); });
    m_fb.setBrowser(this);
}

FacebookBrowser::~FacebookBrowser() {
    if (m_fb.browser() == this)
        m_fb.setBrowser(nullptr);
    // The view and its page go before the profile they use.
    m_window.reset();
}

void FacebookBrowser::setUrlOpener(UrlOpener opener) {
    urlOpener() = std::move(opener);
}

// Compares scheme, host and port, leaving the path to the caller. port() is -1 when the address
// names none, so an explicit default port does not match an omitted one.
bool FacebookBrowser::sameSite(const QUrl& url, const QUrl& page) const {
    return url.scheme() == page.scheme() && url.host().compare(page.host(), Qt::CaseInsensitive) == 0 &&
           url.port() == page.port();
}

// Accepts the web host's domain itself and its subdomains. The suffix test includes the dot, so a
// domain that merely ends in the same letters is refused.
bool FacebookBrowser::isFacebookCookie(const QNetworkCookie& cookie) const {
    const QString domain = bareDomain(m_fb.webHost().host());
    QString cookieDomain = cookie.domain();
    if (cookieDomain.startsWith(QLatin1Char('.')))
        cookieDomain = cookieDomain.mid(1);
    return cookieDomain.compare(domain, Qt::CaseInsensitive) == 0 ||
           cookieDomain.endsWith(QLatin1Char('.') + domain, Qt::CaseInsensitive);
}

void FacebookBrowser::load(const QUrl& url) {
    m_view->load(url);
}

// m_view is a QPointer and turns null once the window that owns it is destroyed.
QUrl FacebookBrowser::currentUrl() const {
    return m_view ? m_view->url() : QUrl();
}

void FacebookBrowser::committed(const QUrl& url) {
    const QUrl login = m_fb.loginPageURL();
    if (sameSite(url, login) && url.path().startsWith(login.path()))
        showBrowser();
}

// Runs for failed loads too, since the success flag is dropped by the connect. The redirect is
// tested first, and the manager gets the token or error before it hears that the window has gone.
void FacebookBrowser::finished() {
    const QUrl url = m_view->url();
    if (url.isEmpty())
        return;
    QVLog::debug(QStringLiteral("Facebook page ") + forLog(url));
    if (const auto redirect = FacebookRedirect::read(url, m_fb.webHost())) {
        m_fb.dialogDidReturnWithToken(redirect->token, redirect->expiresIn, redirect->error);
        m_window->hide();
        m_fb.notifyDidDismissUI();
        return;
    }
    const QUrl close = m_fb.feedCloseURL();
    if (sameSite(url, close) && url.path() == close.path()) {
        m_window->hide();
        m_fb.notifyDidDismissUI();
        return;
    }
    showBrowser();
}

void FacebookBrowser::showBrowser() {
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
    m_fb.notifyWillShowUI();
}

// The way out when the user closes the window. Cookies put aside by saveFacebookCookies() go back
// into the store, so an abandoned dialog leaves the earlier session in place.
void FacebookBrowser::dismissBrowser() {
    m_fb.notifyDidDismissUI();
    m_fb.restoreFacebookCookies();
    m_window->hide();
}

bool FacebookBrowser::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_window.get() && event->type() == QEvent::Close) {
        // Kept for the next dialog: closing only hides it.
        event->ignore();
        dismissBrowser();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

// Takes the address caught by a short-lived FacebookWebPage. Paths are matched by prefix, so pages
// below the recover and register addresses also count as outside; the rest load in this same
// window.
void FacebookBrowser::newWindow(const QUrl& url) {
    const QUrl recover = m_fb.recoverURL();
    const QUrl reg = m_fb.registerURL();
    const bool outside = (sameSite(url, recover) && url.path().startsWith(recover.path())) ||
                         (sameSite(url, reg) && url.path().startsWith(reg.path()));
    if (!outside) {
        m_view->load(url);
        return;
    }
    // Only the web's own schemes leave the application; plain http only on loopback.
    if (url.scheme() == QLatin1String("https") ||
        (url.scheme() == QLatin1String("http") && FacebookRedirect::isLoopback(url.host())))
        urlOpener()(url);
}

void FacebookBrowser::saveFacebookCookies() {
    m_savedCookies = m_cookies;
}

void FacebookBrowser::deleteFacebookCookies() {
    QWebEngineCookieStore* store = m_profile->cookieStore();
    // Works on a copy because the cookieRemoved handler edits m_cookies.
    const QList<QNetworkCookie> cookies = m_cookies;
    for (const QNetworkCookie& cookie : cookies)
        store->deleteCookie(cookie);
}

// Restores once: the saved list is dropped afterwards, so a second call does nothing. A saved but
// empty list still counts as saved.
void FacebookBrowser::restoreFacebookCookies() {
    if (!m_savedCookies)
        return;
    QWebEngineCookieStore* store = m_profile->cookieStore();
    for (const QNetworkCookie& cookie : *m_savedCookies)
        store->setCookie(cookie);
    forgetSavedCookies();
}

void FacebookBrowser::forgetSavedCookies() {
    m_savedCookies.reset();
}

} // namespace qv
