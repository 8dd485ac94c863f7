/*
 * Follows a share from the request to the saved setting, with the window, the session and the
 * local server all running in the test. The request first obtains the permission from the fake,
 * then loads the feed page, whose buttons the tests click by script. The outcome is read in three
 * places: the window, the popup shown by the application and the settings held by the server's
 * routes.
 */
#include "FakeFacebook.h"
#include "PromptFixture.h"
#include "Screenshot.h"

#include "LocalTestAccounts.h"
#include "TestGameServer.h"
#include "platform/Localization.h"
#include "services/LocalFacebookRoutes.h"
#include "ui/facebook/FacebookBrowser.h"
#include "ui/shell/Facebook.h"

#include <QApplication>
#include <QWebEngineView>

using namespace qv;
using namespace qv::test;

// Sharing as the application does it: the Facebook window on the stand-in's pages, the real session
// and the local server.
class TestFacebookShare : public QObject {
    Q_OBJECT

    std::unique_ptr<PromptFixture> f;
    std::unique_ptr<FakeFacebook> fb;
    std::unique_ptr<FacebookBrowser> browser;
    // Not owned: it points to the installed shared instance and is valid until cleanup() replaces
    // that.
    Facebook* facebook = nullptr;

    LocalFacebookRoutes* routes() { return f->local.server().findChild<LocalFacebookRoutes*>(); }
    // The id is pasted into the script as it stands, so it must not contain a quote.
    void click(const QString& id) {
        browser->webView()->page()->runJavaScript(
            QStringLiteral("document.getElementById('%1').click()").arg(id));
    }
    // The path alone is not enough, because a hidden window could still have the feed loaded.
    bool onFeed() const {
        return browser->window()->isVisible() &&
               browser->webView()->url().path() == QLatin1String("/dialog/feed");
    }
    // Reads the server's side, not the client's. A setting that was never saved comes back as an
    // empty string, which cancel() relies on.
    QString share() {
        return routes()
            ->playerSettings.value(QVCore::sharedCore().player()->playerID())
            .value(Facebook::kShareSetting);
    }

private Q_SLOTS:
    void init() {
        f = std::make_unique<PromptFixture>();
        QVERIFY(f->start());
        fb = std::make_unique<FakeFacebook>();
        QVERIFY(fb->listen());
        // A user already signed in to Facebook: the dialog answers at once.
        fb->signedIn = true;
        auto manager =
            std::make_unique<FacebookManager>(QStringLiteral("1234"), &f->secrets, &UserDefaults::standard());
        // Done while the local pointer still owns the manager; after the move below it is reached
        // through the shared instance.
        manager->setHosts(fb->baseUrl(), fb->baseUrl());
        Facebook::installShared(std::make_unique<Facebook>(std::move(manager)));
        facebook = &Facebook::sharedInstance();
        browser = std::make_unique<FacebookBrowser>(facebook->manager(), QString());
        QTRY_VERIFY_WITH_TIMEOUT(facebook->manager().isReady(), 5000);
        // share() looks the setting up by the current player's id, so a test needs a signed-in
        // player.
        QVERIFY(f->signIn(LocalTestAccounts::kPseudo, LocalTestAccounts::kPassword));
    }
    // The window refers to the manager inside the shared instance, and that manager was given the
    // fixture's secrets. Hence the order: window, shared instance, fake, fixture.
    void cleanup() {
        browser.reset();
        Facebook::installShared(nullptr);
        fb.reset();
        f.reset();
    }

    // The dialog grants "publish_actions", the feed opens in the window; posting closes it, saves the
    // player's setting and thanks the user.
    void post() {
        facebook->shareWithHandler({});
        QTRY_VERIFY_WITH_TIMEOUT(onFeed(), 20000);
        QVERIFY(facebook->manager().accessToken()->permissions()->contains(FacebookManager::kPublishActions));
        click(QStringLiteral("post"));
        QTRY_COMPARE_WITH_TIMEOUT(f->popupMessage(), L(QStringLiteral("facebookShareSuccess")), 20000);
        // No waiting here: the window and the activity overlay must be gone by the time the thanks
        // appear.
        QVERIFY(!browser->window()->isVisible());
        QVERIFY(!f->controller().activityWindow());
        QCOMPARE(share(), QStringLiteral("1"));
        saveScreenshot(f->window.get(), QStringLiteral("facebook-share-thanks"));
    }

    // Cancelling closes the window and saves nothing.
    void cancel() {
        facebook->shareWithHandler({});
        QTRY_VERIFY_WITH_TIMEOUT(onFeed(), 20000);
        click(QStringLiteral("cancel"));
        QTRY_VERIFY_WITH_TIMEOUT(!browser->window()->isVisible(), 20000);
        // The overlay may go a little later than the window, so it gets a wait of its own before
        // the popup is checked.
        QTRY_VERIFY_WITH_TIMEOUT(!f->controller().activityWindow(), 5000);
        QVERIFY(!f->controller().popupShown());
        QVERIFY(share().isEmpty());
    }
};

int main(int argc, char** argv) {
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu");
    QApplication app(argc, argv);
    TestFacebookShare test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_facebookshare.moc"
