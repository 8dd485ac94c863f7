/*
 * Drives the web popup controller with a live web engine: opened from the main screen on a served
 * conventions page, then alone against a server that stays silent, addresses it must not load, and
 * a server with a self-signed certificate. The tests follow a load through the controller's
 * signals and read the rendered page back through the engine, which answers by callback, so they
 * keep the event loop turning while they wait. Servers and screens are built anew for each run,
 * but the main window controller is shared, so the popup test closes what it opened.
 */
#include "LocalServerFixture.h"
#include "Screenshot.h"
#include "ServedMainScreen.h"
#include "TestGameServer.h"
#include "canned/WebRoutes.h"
#include "services/NoticeRoutes.h"

#include "ui/kit/QVXRoundedButton.h"
#include "ui/kit/UIDefs.h"
#include "ui/web/QVXWKWebViewController.h"
#include "ui/web/QVXWebViewController.h"
#include "ui/web/WebPageHolder.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QSignalSpy>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslSocket>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QWebEnginePage>
#include <QWebEngineView>

using namespace qv;
using namespace qv::test;

namespace {

QString pageText(QWebEngineView* view) {
    QString text;
    bool got = false;
    view->page()->toPlainText([&](const QString& t) {
        text = t;
        got = true;
    });
    // On failure the macro leaves with a bare return, which a function returning QString cannot
    // contain, so it sits in a lambda of its own. A timeout therefore records a failure but does
    // not stop the caller, which gets an empty text.
    [&] { QTRY_VERIFY_WITH_TIMEOUT(got, 10000); }();
    return text;
}

} // namespace

class TestModernWebPage : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() {
        UIDefs::installApplicationFont();
        UserDefaults::useTemporaryStore();
    }

    void conventionsPageFromTheMainScreen_data() {
        QTest::addColumn<QSize>("size");
        QTest::newRow("minimum") << QSize(800, 600);
        QTest::newRow("usual") << QSize(1280, 800);
    }
    void conventionsPageFromTheMainScreen() {
        QFETCH(QSize, size);
        ServedMainScreen screen(size);
        QVERIFY(screen.started());
        QMainWindow& window = screen.window;
        QVXMainWindowController& wc = QVXMainWindowController::wController();
        QVXMainViewController* main = screen.main;

        main->openUlvaneSpecs(QString());
        auto* page = qobject_cast<QVXWKWebViewController*>(wc.currentPopup());
        QVERIFY(page);
        // The spy has to exist before the event loop runs again: the wait below succeeds only on a
        // signal emitted after it is called, and the result is then read from the spy's first
        // record.
        QSignalSpy ended(page, &QVXWKWebViewController::loadEnded);
        // The popup does not grow with the window: the 1280x800 row expects 800x600 too. A smaller
        // maximum cuts width and height separately.
        QCOMPARE(page->size(), QSize(800, 600).boundedTo(page->maximumSize()));
        QVERIFY(
            page->url().path().endsWith(QStringLiteral("/quavindel-server/conventions/en/ulvaneSpecs.html")));
        QVERIFY(!page->backButton()->isVisible());
        QVERIFY(!page->forwardButton()->isVisible());
        QVERIFY(page->closeButton()->isVisible());
        QCOMPARE(page->webView()->parentWidget(), page->pageHolder());
        QCOMPARE(page->pageHolder()->parentWidget(), page->containerView());
        QCOMPARE(page->pageHolder()->geometry(), page->containerView()->rect());
        QCOMPARE(page->webView()->size(), page->containerView()->size());
        QVERIFY(ended.wait(qv::test::stretchedWait(30000)));
        QCOMPARE(ended.first().first().toBool(), true);
        // The page tells how the robots bid and how they play the cards, at the anchors the settings open.
        const QString text = pageText(page->webView());
        for (const char* line : {"How the robots play", "Five-card majors", "1NT shows 15 to 17",
                                 "Stayman and transfers", "Opening leads", "Defenders return partner"})
            QVERIFY2(text.contains(QString::fromLatin1(line)), line);
        bool anchors = false;
        // One boolean covers three conditions: both anchors exist and the page has no script
        // element. A false answer looks the same as none, so either fails when the wait runs out.
        page->webView()->page()->runJavaScript(
            QStringLiteral("!!document.getElementById('conf') && !!document.getElementById('cards') && "
                           "document.scripts.length === 0"),
            [&](const QVariant& v) { anchors = v.toBool(); });
        QTRY_VERIFY_WITH_TIMEOUT(anchors, 10000);
        // Text and elements can be ready before the view has painted, so the picture waits a
        // little longer.
        QTest::qWait(100);
        saveScreenshot(&window, QStringLiteral("web_popup_%1x%2").arg(size.width()).arg(size.height()));

        QTest::mouseClick(page->closeButton(), Qt::LeftButton);
        QVERIFY(!wc.popupShown());
    }

    void silentAnswerStoppedAtTheLimit() {
        TestGameServer server;
        server.setGetAnswer(QStringLiteral("/slow.html"), ScriptedAnswer::noAnswer());
        QVERIFY(server.listen());
        QVXWKWebViewController page;
        page.setUrl(QUrl(server.baseUrl().toString() + QStringLiteral("slow.html")));
        // Set before the load starts, and far below the ten seconds allowed for the signal, so the
        // limit itself has to end the load.
        page.setLoadLimitMs(400);
        QSignalSpy timedOut(&page, &QVXWKWebViewController::loadTimedOut);
        page.loadViewIfNeeded();
        QVERIFY(page.isLoading());
        QVERIFY(timedOut.wait(qv::test::stretchedWait(10000)));
        QVERIFY(!page.isLoading());
    }

    void noAddressOrAnotherSchemeLoadsNothing_data() {
        QTest::addColumn<QString>("url");
        QTest::newRow("none") << QString();
        QTest::newRow("file") << "file:///etc/hostname";
        QTest::newRow("javascript") << "javascript:alert(1)";
    }
    void noAddressOrAnotherSchemeLoadsNothing() {
        QFETCH(QString, url);
        QVXWKWebViewController page;
        page.setUrl(QUrl(url));
        page.setTitleLabel(QStringLiteral("Conventions"));
        page.loadViewIfNeeded();
        // Checked without returning to the event loop, so the address must be turned down within
        // the call above. The title is still set.
        QVERIFY(!page.isLoading());
        QCOMPARE(page.pageTitle()->text(), QStringLiteral("Conventions"));
        QVERIFY(page.webView()->url().isEmpty());
    }

    void selfSignedCertificateRefused() {
        if (!QSslSocket::supportsSsl())
            QSKIP("No TLS backend");
        if (QStandardPaths::findExecutable(QStringLiteral("openssl")).isEmpty())
            QSKIP("The openssl command is needed to make the certificate");
        QTemporaryDir dir;
        QProcess openssl;
        openssl.setWorkingDirectory(dir.path());
        openssl.start(QStringLiteral("openssl"),
                      {"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes",
                       "-keyout", "self.key", "-out", "self.pem", "-days", "2", "-subj", "/CN=127.0.0.1",
                       "-addext", "subjectAltName=IP:127.0.0.1"});
        QVERIFY(openssl.waitForFinished(30000) && openssl.exitCode() == 0);
        QFile certificate(dir.filePath("self.pem"));
        QFile key(dir.filePath("self.key"));
        QVERIFY(certificate.open(QIODevice::ReadOnly) && key.open(QIODevice::ReadOnly));
        QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
        configuration.setLocalCertificate(QSslCertificate(&certificate, QSsl::Pem));
        configuration.setPrivateKey(QSslKey(&key, QSsl::Ec, QSsl::Pem));
        // This governs only the server's side, which asks the client for no certificate; the page
        // still judges the server's own.
        configuration.setPeerVerifyMode(QSslSocket::VerifyNone);
        TestGameServer server;
        installWebRoutes(server);
        QVERIFY(server.listenTls(configuration));

        QVXWKWebViewController page;
        page.setUrl(QUrl(server.baseUrl().toString() + QStringLiteral("web/page.html")));
        QSignalSpy ended(&page, &QVXWKWebViewController::loadEnded);
        page.loadViewIfNeeded();
        QVERIFY(ended.wait(qv::test::stretchedWait(30000)));
        QCOMPARE(ended.first().first().toBool(), false);
        // A failed load may still leave an error page in the view, so the text is checked as well
        // as the signal.
        QVERIFY(!pageText(page.webView()).contains(QStringLiteral("A small page.")));
    }
};

int main(int argc, char** argv) {
    // Qt reads this attribute while the application object is built, so it must come first. The
    // engine flags are likewise in the environment before any view can start the engine.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu");
    QApplication app(argc, argv);
    TestModernWebPage test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_modernwebpage.moc"
