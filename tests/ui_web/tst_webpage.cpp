/*
 * Checks the requests and address rules of JsonPostLoader, then QVXWebViewController on top of
 * them. The first tests need no server: they compare headers, cache choices and addresses
 * directly. The later ones script a TestGameServer or take a port that refuses connections, set
 * the page's address and any POST body, and load it, mostly as a popup of the shared
 * QVXPopupManager. They wait for pageShown, a notice or an error popup, and read the text back
 * from the view. The popup manager is shared between tests, so those that show a popup reset it
 * when they finish.
 */
#include "../ui_shell/ShellFixture.h"
#include "TestGameServer.h"
#include "canned/WebRoutes.h"
#include "platform/UserDefaults.h"
#include "ui/kit/JsonPostLoader.h"
#include "ui/shell/QVXPopupManager.h"
#include "ui/web/QVXWebViewController.h"
#include "ui/web/WebPageHolder.h"

#include <QApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QSignalSpy>
#include <QTcpSocket>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <array>

using namespace qv;
using namespace qv::test;

class TestWebPage : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { UserDefaults::useTemporaryStore(); }

    void postRequest() {
        const QByteArray body = R"({"dealID":"7"})";
        // The time is passed in, which makes the timestamp header predictable: 1700000000250 ms
        // becomes whole seconds with six decimals, 1700000000.250000. The body is 14 bytes long,
        // and Content-Length must say the same.
        const QDateTime now = QDateTime::fromMSecsSinceEpoch(1700000000250, Qt::UTC);
        const QNetworkRequest r = JsonPostLoader::postRequest(QUrl("https://example.org/report"), body, now);
        QCOMPARE(r.rawHeader("Content-Type"), QByteArray("application/json"));
        QCOMPARE(r.rawHeader("charset"), QByteArray("utf-8"));
        QCOMPARE(r.rawHeader("timestamp"), QByteArray("1700000000.250000"));
        QCOMPARE(r.rawHeader("Content-Length"), QByteArray::number(body.size()));
        QCOMPARE(r.transferTimeout(), 60000);
        QCOMPARE(r.attribute(QNetworkRequest::CacheLoadControlAttribute).toInt(),
                 int(QNetworkRequest::AlwaysNetwork));
        // The flag chooses the cache policy: true takes a cached answer where there is one, false
        // goes to the network as the POST above does.
        QCOMPARE(JsonPostLoader::plainRequest(QUrl("https://e.org"), true)
                     .attribute(QNetworkRequest::CacheLoadControlAttribute)
                     .toInt(),
                 int(QNetworkRequest::PreferCache));
        QCOMPARE(JsonPostLoader::plainRequest(QUrl("https://e.org"), false)
                     .attribute(QNetworkRequest::CacheLoadControlAttribute)
                     .toInt(),
                 int(QNetworkRequest::AlwaysNetwork));
    }

    void topAddress_data() {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("top");
        // The query survives and only the anchor is replaced, or added where there was none.
        QTest::newRow("no anchor") << "https://e.org/faq?a=1"
                                   << "https://e.org/faq?a=1#top";
        QTest::newRow("anchor") << "https://e.org/faq#live"
                                << "https://e.org/faq#top";
        // The old anchor is dropped whole, whatever characters it holds, so none of its text
        // reaches the result.
        QTest::newRow("script-like anchor") << "https://e.org/faq#');alert(1);('"
                                            << "https://e.org/faq#top";
    }
    void topAddress() {
        QFETCH(QString, url);
        QFETCH(QString, top);
        QCOMPARE(JsonPostLoader::topAddress(QUrl(url)).toString(), top);
    }

    void schemes_data() {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("https") << "https://e.org/a" << true;
        // QUrl lowercases the scheme as it parses, so capitals make no difference.
        QTest::newRow("http") << "HTTP://127.0.0.1:8080/a" << true;
        QTest::newRow("file") << "file:///etc/passwd" << false;
        QTest::newRow("javascript") << "javascript:alert(1)" << false;
        QTest::newRow("data") << "data:text/html,<b>x</b>" << false;
        QTest::newRow("ftp") << "ftp://e.org/a" << false;
        // The scheme is a permitted one but the host is empty, which alone is enough to refuse the
        // address.
        QTest::newRow("no host") << "https:///path" << false;
    }
    void schemes() {
        QFETCH(QString, url);
        QFETCH(bool, allowed);
        QCOMPARE(JsonPostLoader::isAllowedAddress(QUrl(url)), allowed);
        QVXWebViewController page;
        page.setUrl(QUrl(url));
        // Refused addresses are also tried on the controller, which must not even make a request.
        // Allowed ones are not loaded here, since they would go out to hosts this test does not
        // serve.
        if (!allowed) {
            page.loadViewIfNeeded();
            QVERIFY(!page.hasRequested());
        }
    }

    // The first page of a new engine shows: nothing holds its load up while the engine starts.
    void firstPageShows() {
        TestGameServer server;
        installWebRoutes(server);
        QVERIFY(server.listen());
        ShellFixture f;
        QVXWebViewController::registerScreens();
        auto* page = new QVXWebViewController;
        page->setUrl(QUrl(server.baseUrl().toString() + "en/faq/tessel/content?ts=1"));
        // The spy comes before showPopup(), which sets the load going, so the signal cannot be
        // missed.
        QSignalSpy shown(page, &QVXWebViewController::pageShown);
        QVXPopupManager::sharedManager().showPopup(page);
        QVERIFY(shown.wait(qv::test::stretchedWait(30000)));
        QString text;
        bool got = false;
        page->webView()->page()->toPlainText([&](const QString& t) {
            text = t;
            got = true;
        });
        QTRY_VERIFY_WITH_TIMEOUT(got, 10000);
        QVERIFY2(text.contains("Day tournaments"), qPrintable(text));
        QVXPopupManager::resetShared();
    }

    void postShownAsHtml() {
        TestGameServer server;
        installWebRoutes(server);
        QVERIFY(server.listen());
        ShellFixture f;
        QVXWebViewController::registerScreens();
        auto* page = new QVXWebViewController;
        page->setUrl(QUrl(server.baseUrl().toString() + "web/echo"));
        // The value carries markup on purpose, to tell text from rendered HTML in the answer.
        page->setPostData(QJsonDocument(QJsonObject{{"dealID", "<b>7</b>"}}).toJson(QJsonDocument::Compact));
        QSignalSpy shown(page, &QVXWebViewController::pageShown);
        QVXPopupManager::sharedManager().showPopup(page);
        QCOMPARE(f.controller().currentPopup(), page);
        QCOMPARE(page->size(), QSize(800, 600));
        QVERIFY(shown.wait(qv::test::stretchedWait(30000)));
        QString text;
        bool got = false;
        page->webView()->page()->toPlainText([&](const QString& t) {
            text = t;
            got = true;
        });
        QTRY_VERIFY_WITH_TIMEOUT(got, 10000);
        // The echo must show the tags as characters. Had they been taken as HTML, the plain text
        // would hold a bare 7 and this check would fail.
        QVERIFY2(text.contains("<b>7</b>"), qPrintable(text));
        QVERIFY(text.contains("application/json"));
        // The view must carry the address that was posted to, although the request was a POST and
        // not an ordinary navigation.
        QCOMPARE(page->webView()->url().path(), QStringLiteral("/web/echo"));
        QVXPopupManager::resetShared();
    }

    // Each page asks its server again, though the answer says it may be kept an hour, and shows
    // what the server says now; the page shown before keeps its own.
    void pageAskedOfTheServerEachTime() {
        TestGameServer server;
        // Replaces the answer for one fixed path. With max-age=3600 a cache could lawfully give
        // the first answer again to the second page, which loads well within the hour.
        const auto answer = [&server](const QByteArray& text) {
            ScriptedAnswer page = ScriptedAnswer::raw(200, "<p>" + text + "</p>", "text/html");
            page.headers.append(qMakePair(QByteArray("Cache-Control"), QByteArray("max-age=3600")));
            server.setGetAnswer(QStringLiteral("/news/article.html"), page);
        };
        QVERIFY(server.listen());
        const auto textOf = [](QVXWebViewController& page) {
            QString text;
            bool got = false;
            page.webView()->page()->toPlainText([&](const QString& t) {
                text = t;
                got = true;
            });
            // The inner lambda takes the macro's bare return, as textOf itself returns a QString.
            [&] { QTRY_VERIFY_WITH_TIMEOUT(got, 10000); }();
            return text.trimmed();
        };
        // Both controllers live until the end, so the first page can be read after the second has
        // loaded. Were the second served from a cache, both would say "First version".
        std::array<QVXWebViewController, 2> pages;
        for (int k = 0; k < 2; ++k) {
            answer(k == 0 ? "First version" : "Second version");
            pages[k].setUrl(QUrl(server.baseUrl().toString() + "news/article.html"));
            QSignalSpy loaded(&pages[k], &QVXWebViewController::pageShown);
            pages[k].loadViewIfNeeded();
            QVERIFY(loaded.wait(qv::test::stretchedWait(30000)));
        }
        QCOMPARE(textOf(pages[0]), QStringLiteral("First version"));
        QCOMPARE(textOf(pages[1]), QStringLiteral("Second version"));
    }

    // A page that cannot load, or whose page process dies, leaves a notice in its place and the
    // client running.
    void pageThatCannotShow_data() {
        QTest::addColumn<bool>("processDies");
        QTest::newRow("no answer") << false;
        QTest::newRow("page process dies") << true;
    }
    void pageThatCannotShow() {
        QFETCH(bool, processDies);
        // Bound and never listening: the port refuses every connection, and no other program's
        // server beside this test can take it (a port closed again could be).
        QTcpSocket reserved;
        // Port 0 lets the system pick a free port, which localPort() then reports. The socket has
        // to stay alive through the whole test to keep that port taken.
        QVERIFY(reserved.bind(QHostAddress::LocalHost, 0));
        const quint16 closedPort = reserved.localPort();
        ShellFixture f;
        QVXWebViewController::registerScreens();
        auto* page = new QVXWebViewController;
        page->setUrl(QUrl(QStringLiteral("http://127.0.0.1:%1/help").arg(closedPort)));
        QVXPopupManager::sharedManager().showPopup(page);
        WebPageHolder* holder = page->pageHolder();
        QVERIFY(holder);
        if (processDies) {
            // The spy is on the engine's page, because the end of the page process is reported
            // there.
            QSignalSpy ended(page->webView()->page(), &QWebEnginePage::renderProcessTerminated);
            // This address makes Chromium crash the page process deliberately. It is set on the
            // view itself, since the controller takes only http and https addresses.
            page->webView()->setUrl(QUrl(QStringLiteral("chrome://crash")));
            QVERIFY(ended.wait(qv::test::stretchedWait(30000)));
        }
        QTRY_VERIFY_WITH_TIMEOUT(holder->noticeShown(), 30000);
        QVERIFY(holder->notice()->isVisible());
        QVERIFY(!holder->notice()->text().isEmpty());
        // The notice stands inside the page's holder, so the popup itself remains the current one
        // in both rows.
        QCOMPARE(f.controller().currentPopup(), page);
        QVXPopupManager::resetShared();
    }

    void postErrorGoesToHandler() {
        TestGameServer server;
        installWebRoutes(server);
        QVERIFY(server.listen());
        // The address is taken while the server still listens, as the port is known then; closing
        // the server afterwards leaves an address that nobody answers.
        const QUrl url(server.baseUrl().toString() + "web/echo");
        server.close();
        ShellFixture f;
        QVXPopupManager::resetShared();
        auto* page = new QVXWebViewController;
        page->setUrl(url);
        // Having a body is what makes this load a POST, and so sends its failure to the error
        // handler and not to a notice in the page.
        page->setPostData("{}");
        QVXPopupManager::sharedManager().showPopup(page);
        // A POST nobody answers is an error (an error page is not): the central handler replaces
        // the page with its popup.
        QTRY_VERIFY_WITH_TIMEOUT(qobject_cast<QVXPopupBasic*>(f.controller().currentPopup()), 10000);
        QVXPopupManager::resetShared();
    }
};

int main(int argc, char** argv) {
    // This has to come before QApplication is constructed, or Qt WebEngine does not get the shared
    // OpenGL contexts it needs.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu");
    QApplication app(argc, argv);
    TestWebPage test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_webpage.moc"
