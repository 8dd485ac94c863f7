#include "TestGameServer.h"
#include "services/WebRoutes.h"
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

    QByteArray fetch(QNetworkReply* reply, int* status) {
        QSignalSpy done(reply, &QNetworkReply::finished);
        done.wait(5000);
        *status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        reply->deleteLater();
        return reply->readAll();
    }

private Q_SLOTS:
    void initTestCase() { UserDefaults::useTemporaryStore(); }

    void helpPageOfTheLocalSite() {
        test::TestGameServer server;
        test::installWebRoutes(server);
        QVERIFY(server.listen());
        UserDefaults::standard().setString("config/developmentSiteHost", server.host());
        URLManager::shared().setHostProvider([] { return std::optional<QString>(); });
        const auto url = URLManager::shared().getFAQURLWithAnchor("&q=live");
        QVERIFY(url);
        QCOMPARE(url->scheme(), QStringLiteral("http"));
        int status = 0;
        const QByteArray page = fetch(m_network.get(QNetworkRequest(*url)), &status);
        QCOMPARE(status, 200);
        QVERIFY(page.contains("<h1>Help</h1>"));
        QVERIFY(page.contains("q=live"));
        URLManager::shared().setHostProvider({});
    }

    void jsonPostIsEchoedAsHtml() {
        test::TestGameServer server;
        test::installWebRoutes(server);
        QVERIFY(server.listen());
        QNetworkRequest request(QUrl(server.baseUrl().toString() + "web/echo"));
        request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
        const QJsonObject body{{"dealID", "<b>7</b>"}, {"count", 3}};
        int status = 0;
        const QByteArray page =
            fetch(m_network.post(request, QJsonDocument(body).toJson(QJsonDocument::Compact)), &status);
        QCOMPARE(status, 200);
        QVERIFY(page.contains("<li id=\"dealID\">&lt;b&gt;7&lt;/b&gt;</li>"));
        QVERIFY(page.contains("<li id=\"count\">3</li>"));
        QVERIFY(page.contains("application/json"));

        fetch(m_network.post(request, QByteArray("not json")), &status);
        QCOMPARE(status, 400);
        fetch(m_network.get(QNetworkRequest(QUrl(server.baseUrl().toString() + "web/none"))), &status);
        QCOMPARE(status, 404);
    }
};

QTEST_GUILESS_MAIN(TestWebRoutes)
#include "tst_webroutes.moc"
