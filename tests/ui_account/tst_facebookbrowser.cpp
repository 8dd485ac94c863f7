/*
 * Runs the Facebook login window on a real web engine against a local fake of the site, and checks
 * what the window and the token manager do together. A test asks the manager for a token, waits
 * for the window to show itself, clicks in the page by script, then looks at signals, cookies or
 * recorded addresses. Page loads, scripts and cookie changes finish later than the call that
 * starts them, so such checks poll with a timeout.
 */
#include "FakeFacebook.h"
#include "Screenshot.h"
#include "ShellFixtureLite.h"

#include "accounts/FacebookManager.h"
#include "platform/MemorySecretStore.h"
#include "platform/UserDefaults.h"
#include "ui/facebook/FacebookBrowser.h"

#include <QApplication>
#include <QSignalSpy>
#include <QWebEngineCookieStore>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QtTest>

using namespace qv;
using namespace qv::test;

class TestFacebookBrowser : public QObject {
    Q_OBJECT

    std::unique_ptr<FakeFacebook> fb;
    MemorySecretStore secrets;
    std::unique_ptr<FacebookManager> manager;
    std::unique_ptr<FacebookBrowser> browser;
    std::unique_ptr<ShellFixtureLite> shell;
    QList<QUrl> opened;

    // Returns before the page has run the script, so callers must wait for its effect.
    void run(const QString& script) { browser->webView()->page()->runJavaScript(script); }

private Q_SLOTS:
    void init() {
        UserDefaults::useTemporaryStore();
        shell = std::make_unique<ShellFixtureLite>();
        fb = std::make_unique<FakeFacebook>();
        QVERIFY(fb->listen());
        manager =
            std::make_unique<FacebookManager>(QStringLiteral("1234"), &secrets, &UserDefaults::standard());
        // The hosts come from the fake after it listens, and both point to it, so the login never
        // leaves the machine.
        manager->setHosts(fb->baseUrl(), fb->baseUrl());
        browser = std::make_unique<FacebookBrowser>(*manager, QString());
        // Clicks made by script carry no user gesture; this setting lets a page open windows even
        // then.
        browser->webView()->settings()->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, true);
        opened.clear();
        // Records the address instead of starting a browser. The opener is static and captures the
        // test object, which lives until main returns.
        FacebookBrowser::setUrlOpener([this](const QUrl& url) {
            opened.append(url);
            return true;
        });
        QTRY_VERIFY_WITH_TIMEOUT(manager->isReady(), 5000);
    }
    // The window was built on a reference to the manager, so it must go before it.
    void cleanup() {
        browser.reset();
        manager.reset();
        fb.reset();
        shell.reset();
    }

    // The form shows the window; submitting it reaches the redirect: the token is reported and the
    // window hides.
    void loginForm() {
        // The spies are attached before the request, otherwise an early signal would be missed.
        QSignalSpy results(manager.get(), &FacebookManager::tokenResult);
        QSignalSpy shown(manager.get(), &FacebookManager::willShowUINotification);
        QSignalSpy dismissed(manager.get(), &FacebookManager::didDismissUI);
        manager->getAccessTokenForPermissions({"email"}, false);
        QTRY_VERIFY_WITH_TIMEOUT(browser->window()->isVisible(), 20000);
        QVERIFY(shown.size() >= 1);
        QVERIFY(browser->window()->windowFlags() & Qt::WindowStaysOnTopHint);
        // The page needs a frame painted before it can be grabbed.
        QTest::qWait(1500);
        saveScreenshot(browser->window(), QStringLiteral("facebookbrowser-login"));
        run(QStringLiteral("document.getElementById('submit').click()"));
        QTRY_COMPARE_WITH_TIMEOUT(results.size(), 1, 20000);
        QCOMPARE(results.first().first().toMap().value("valid").toBool(), true);
        QVERIFY(fb->isValid(*manager->accessToken()->authenticationToken()));
        QVERIFY(manager->accessToken()->expiry());
        // Checked without waiting: the window must already be hidden once the token result has
        // been seen.
        QVERIFY(!browser->window()->isVisible());
        QVERIFY(dismissed.size() >= 1);
    }

    // A fresh sign-in sets Facebook's cookies aside; closing the window puts them back.
    void cookiesRestoredOnClose() {
        manager->getAccessTokenForPermissions({}, false);
        QTRY_VERIFY_WITH_TIMEOUT(browser->window()->isVisible(), 20000);
        QNetworkCookie cookie("c_user", "42");
        cookie.setPath("/");
        // The cookie names no domain, so the store takes the host from the address given here.
        browser->profile()->cookieStore()->setCookie(cookie, fb->baseUrl());
        QTRY_COMPARE_WITH_TIMEOUT(browser->facebookCookies().size(), 1, 10000);
        // Saving must come before deleting, or an empty set would be put back on close.
        browser->saveFacebookCookies();
        browser->deleteFacebookCookies();
        QTRY_VERIFY_WITH_TIMEOUT(browser->facebookCookies().isEmpty(), 10000);
        QSignalSpy dismissed(manager.get(), &FacebookManager::didDismissUI);
        browser->window()->close();
        QCOMPARE(dismissed.size(), 1);
        QVERIFY(!browser->window()->isVisible());
        QTRY_COMPARE_WITH_TIMEOUT(browser->facebookCookies().size(), 1, 10000);
        QCOMPARE(browser->facebookCookies().first().value(), QByteArray("42"));
        QVERIFY(!browser->savedCookies());
    }

    // Facebook's recover page opens in the user's browser, not in the window.
    void recoverLinkLeaves() {
        manager->getAccessTokenForPermissions({}, false);
        QTRY_VERIFY_WITH_TIMEOUT(browser->window()->isVisible(), 20000);
        run(QStringLiteral("document.getElementById('recover').click()"));
        QTRY_COMPARE_WITH_TIMEOUT(opened.size(), 1, 20000);
        QCOMPARE(opened.first().path(), QStringLiteral("/recover/initiate"));
        // The click must not have moved the window's own page off the login dialog.
        QCOMPARE(browser->webView()->url().path(), QStringLiteral("/v5.0/dialog/oauth"));
    }
};

int main(int argc, char** argv) {
    // Qt requires this attribute to be set before the application object exists.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu");
    QApplication app(argc, argv);
    TestFacebookBrowser test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_facebookbrowser.moc"
