/*
 * Runs canned web pages on a local server inside the test process and reads them back over real
 * HTTP. One test follows the help address from URLManager to the page; the other posts JSON and
 * checks the HTML that echoes it. Each test run builds its own server, installs the routes and
 * then listens, while the network manager is shared. Requests go through fetch(), which spins the
 * event loop that client and server both depend on.
 */
#include "TestGameServer.h"
#include "canned/WebRoutes.h"
#include "platform/UserDefaults.h"
#include "shell/URLManager.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QTest>

using namespace qv;

class TestWebRoutes : public QObject {
    Q_OBJECT

    QNetworkAccessManager m_network;

    // The request has only just been started and its finished signal needs the event loop, so a
    // spy made here cannot miss it. On a timeout there is no status attribute, so the status reads
    // 0 and the caller's comparison fails.
    QByteArray fetch(QNetworkReply* reply, int* status) {
        QSignalSpy done(reply, &QNetworkReply::finished);
        done.wait(qv::test::stretchedWait(5000));
        *status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        // Deletion waits for the event loop, so the reply is still alive for the read that
        // follows.
        reply->deleteLater();
        return reply->readAll();
    }

private Q_SLOTS:
    void initTestCase() { UserDefaults::useTemporaryStore(); }

    // The help names its topics, the one a screen asks for first, and never echoes the query.
    void helpPageOfTheLocalSite_data() {
        QTest::addColumn<QString>("anchor");
        QTest::addColumn<QByteArray>("firstTopic");
        QTest::newRow("live") << "&q=live" << QByteArray("<h2 id=\"live\">Live</h2>");
        QTest::newRow("settings") << "&q=setting" << QByteArray("<h2 id=\"setting\">Settings</h2>");
        QTest::newRow("none") << "" << QByteArray("<h2 id=\"tournament_day\">Day tournaments</h2>");
        // The query decodes to "<b>x". It matches no topic, so the default one comes first, and
        // the check for "<b>" below proves that it is not copied into the page.
        QTest::newRow("unknown") << "&q=%3Cb%3Ex"
                                 << QByteArray("<h2 id=\"tournament_day\">Day tournaments</h2>");
    }
    void helpPageOfTheLocalSite() {
        QFETCH(QString, anchor);
        QFETCH(QByteArray, firstTopic);
        test::TestGameServer server;
        test::installWebRoutes(server);
        QVERIFY(server.listen());
        UserDefaults::standard().setString("config/developmentSiteHost", server.host());
        // With no host from the provider, the address is expected to come from the development
        // host stored just above.
        URLManager::shared().setHostProvider([] { return std::optional<QString>(); });
        const auto url = URLManager::shared().getFAQURLWithAnchor(anchor);
        // The provider lives in a shared object, so it is cleared before the first check that
        // could leave the function early.
        URLManager::shared().setHostProvider({});
        QVERIFY(url);
        QCOMPARE(url->scheme(), QStringLiteral("http"));
        int status = 0;
        const QByteArray page = fetch(m_network.get(QNetworkRequest(*url)), &status);
        QCOMPARE(status, 200);
        QVERIFY(page.contains("<h1>Help</h1>"));
        QCOMPARE(page.indexOf("<h2"), page.indexOf(firstTopic));
        QVERIFY(!page.contains("ts="));
        QVERIFY(!page.contains("<b>"));
    }

    void jsonPostIsEchoedAsHtml() {
        test::TestGameServer server;
        test::installWebRoutes(server);
        QVERIFY(server.listen());
        QNetworkRequest request(QUrl(server.baseUrl().toString() + "web/echo"));
        request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
        // One value holds markup and the other is a number: the first must come back escaped, the
        // second as plain digits.
        const QJsonObject body{{"dealID", "<b>7</b>"}, {"count", 3}};
        int status = 0;
        const QByteArray page =
            fetch(m_network.post(request, QJsonDocument(body).toJson(QJsonDocument::Compact)), &status);
        QCOMPARE(status, 200);
        QVERIFY(page.contains("<li id=\"dealID\">&lt;b&gt;7&lt;/b&gt;</li>"));
        QVERIFY(page.contains("<li id=\"count\">3</li>"));
        QVERIFY(page.contains("application/json"));

        // HTTP errors also end in the finished signal, so fetch() can report the 400 for a
        // malformed body and the 404 for an unknown path.
        fetch(m_network.post(request, QByteArray("not json")), &status);
        QCOMPARE(status, 400);
        fetch(m_network.get(QNetworkRequest(QUrl(server.baseUrl().toString() + "web/none"))), &status);
        QCOMPARE(status, 404);
    }
};

QTEST_GUILESS_MAIN(TestWebRoutes)
#include "tst_webroutes.moc"
