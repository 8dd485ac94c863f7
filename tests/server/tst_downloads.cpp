/*
 * Drives the startup-check and avatar downloads of CoreServer against a scripted local game
 * server, and checks the callback, the recorded requests, the avatar cache and the statistics. One
 * server listens for the whole run, while a new client is made for each test function or data row.
 * The usual path is to script the answers, start a download through getChecks() or getAvatar(),
 * and run the event loop until the shared result has counted one callback. Short waits after that
 * catch a second callback or a late request.
 */
#include "ClientFixture.h"
#include "ManualClock.h"
#include "StdoutCapture.h"
#include "TestGameServer.h"
#include "canned/PresenceRoutes.h"

#include "platform/AppInfo.h"
#include "platform/Localization.h"
#include "platform/QVLog.h"
#include "platform/UserDefaults.h"
#include "server/AnswerLimits.h"
#include "server/CoreServer.h"
#include "server/QVErrors.h"

#include <QBuffer>
#include <QImage>
#include <QNetworkReply>
#include <QtTest>

using namespace qv;
using namespace qv::test;

namespace {

// The document is empty both before a callback and after one that brought none, so calls has to be
// checked first.
struct Checks {
    int calls = 0;
    std::optional<QJsonObject> document;
    ErrorPtr error;
    bool onMainThread = false;
};

struct Picture {
    int calls = 0;
    QImage image;
    ErrorPtr error;
};

class FakeCache : public AvatarCache {
public:
    QList<QPair<qint64, QSize>> cached;
    void cacheAvatar(const QImage& image, qint64 playerID) override {
        cached.append({playerID, image.size()});
    }
};

// The 3 by 2 size is not square, so the size checks in avatars() would also notice swapped sides.
QByteArray png() {
    QImage image(3, 2, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// The leading slash matches the paths the server records. The app info entries drop it with
// mid(1), which makes them relative, such as checks/first.json, and they end up at the client's
// current server.
const QString kFirst = QStringLiteral("/checks/first.json");
const QString kBackup = QStringLiteral("/checks/backup.json");

} // namespace

class TestDownloads : public QObject {
    Q_OBJECT

    TestGameServer m_server;
    std::unique_ptr<CoreServer> m_client;
    FakeCache m_cache;

    // Returns at once with a record that the callback fills later. The callback holds its own
    // reference, so it still writes to live memory if a failed check has already left the test
    // function.
    std::shared_ptr<Checks> getChecks() {
        auto checks = std::make_shared<Checks>();
        m_client->getStartupChecks(
            [checks](const std::optional<QJsonObject>& document, const ErrorPtr& error) {
                ++checks->calls;
                checks->document = document;
                checks->error = error;
                checks->onMainThread = QThread::currentThread() == QCoreApplication::instance()->thread();
            });
        return checks;
    }

    std::shared_ptr<Picture> getAvatar(const QUrl& url, bool cache) {
        auto picture = std::make_shared<Picture>();
        m_client->getAvatarWithUrl(url, 42, cache, [picture](const QImage& image, const ErrorPtr& error) {
            ++picture->calls;
            picture->image = image;
            picture->error = error;
        });
        return picture;
    }

    // The base URL ends in a slash, so the path's own first slash is cut off to avoid a double
    // one.
    QUrl serverUrl(const QString& path) const { return QUrl(m_server.baseUrl().toString() + path.mid(1)); }

private Q_SLOTS:
    // The hook hands out the address of m_cache for the whole run, so the cache has to stay in
    // place until cleanupTestCase() takes the hooks away.
    void initTestCase() {
        UserDefaults::useTemporaryStore();
        Localization::shared().setLanguage(QStringLiteral("en"));
        QVERIFY(m_server.listen());
        CoreHooks hooks;
        hooks.avatarCache = [this] { return &m_cache; };
        CoreServer::setHooks(hooks);
    }
    void cleanupTestCase() { CoreServer::setHooks({}); }

    // Statistics, recorded requests and cached pictures outlive a single row. Without emptying
    // them, the exact counts compared in the tests would include earlier rows.
    void init() {
        AppInfo::setInfoForTesting(
            {{"startupChecksURL", kFirst.mid(1)}, {"startupChecksBackupServer", kBackup.mid(1)}});
        Stats::sharedStats().reset();
        m_server.clearRequests();
        m_cache.cached.clear();
        m_client = makeClient(m_server);
    }

    // QtTest runs this even after a failed check has left the test early, so the log level raised
    // by outcomes() does not leak into later rows.
    void cleanup() {
        m_client.reset();
        AppInfo::resetInfo();
        QVLog::setLogLevelWithLevel(0);
    }

    // ---- Startup checks ----

    void requestShape() {
        // Set before the request is made, because TS is built from this time: 1700000000250
        // milliseconds become 1700000000.25 seconds, with no trailing zero.
        ManualClock clock(QDateTime::fromMSecsSinceEpoch(Q_INT64_C(1700000000250), Qt::UTC));
        m_server.setGetAnswer(kFirst, ScriptedAnswer::json(QJsonObject{{"k", 1}}));
        const auto checks = getChecks();
        QCOMPARE(checks->calls, 0);
        QTRY_COMPARE_WITH_TIMEOUT(checks->calls, 1, 5000);
        const RecordedRequest request = m_server.requests().value(0);
        QCOMPARE(request.method, QStringLiteral("GET"));
        QCOMPARE(request.path, kFirst);
        QCOMPARE(request.query, QStringLiteral("TS=1700000000.25"));
        QVERIFY(request.body.isEmpty());
        QVERIFY(!request.hasHeader("sessionID"));
        QVERIFY(checks->onMainThread);
    }

    // An answer with an error status or over the size limit moves the client on to the backup. An
    // answer with status 200 within the limit ends the checks even if it is of no use: an array
    // gives neither document nor error, and broken JSON gives the parse error. The backup's
    // content is judged the same way, but if it fails with a 404 too, the result is a network
    // error with code 0.
    void outcomes_data() {
        QTest::addColumn<ScriptedAnswer>("first");
        QTest::addColumn<ScriptedAnswer>("backup");
        QTest::addColumn<int>("requests");
        QTest::addColumn<QJsonObject>("document"); // {"-": 0}: none
        QTest::addColumn<QString>("domain");       // empty: no error
        QTest::addColumn<qint64>("code");
        const QJsonObject none{{"-", 0}};
        const ScriptedAnswer object = ScriptedAnswer::json(QJsonObject{{"k", 1}});
        const ScriptedAnswer unused = ScriptedAnswer::raw(500, "unused");
        const ScriptedAnswer missing = ScriptedAnswer::raw(404, "<html>gone</html>", "text/html");
        QTest::newRow("object") << object << unused << 1 << QJsonObject{{"k", 1}} << QString() << qint64(0);
        QTest::newRow("500, then the backup") << ScriptedAnswer::raw(500, "first is down") << object << 2
                                              << QJsonObject{{"k", 1}} << QString() << qint64(0);
        QTest::newRow("array: no backup")
            << ScriptedAnswer::raw(200, "[]") << object << 1 << none << QString() << qint64(0);
        QTest::newRow("not JSON: no backup") << ScriptedAnswer::raw(200, "nope") << object << 1 << none
                                             << kErrorDomainJSON << qint64(QJsonParseError::IllegalValue);
        QTest::newRow("both 404") << missing << missing << 2 << none << kErrorDomainNetwork << qint64(0);
        QTest::newRow("backup not JSON") << missing << ScriptedAnswer::raw(200, "{") << 2 << none
                                         << kErrorDomainJSON << qint64(QJsonParseError::UnterminatedObject);
        QTest::newRow("backup array")
            << missing << ScriptedAnswer::raw(200, "[1]") << 2 << none << QString() << qint64(0);
        QTest::newRow("too large, then the backup")
            << ScriptedAnswer::raw(200, QByteArray(AnswerLimits::kMaxAnswerBytes + 1, ' ')) << object << 2
            << QJsonObject{{"k", 1}} << QString() << qint64(0);
    }
    void outcomes() {
        QFETCH(ScriptedAnswer, first);
        QFETCH(ScriptedAnswer, backup);
        QFETCH(int, requests);
        QFETCH(QJsonObject, document);
        QFETCH(QString, domain);
        QFETCH(qint64, code);
        m_server.setGetAnswer(kFirst, first);
        m_server.setGetAnswer(kBackup, backup);
        // Logging has to be on and captured before the request starts, or the text of a failing
        // first answer would be missing below.
        QVLog::setLogLevelWithLevel(1);
        StdoutCapture capture;
        const auto checks = getChecks();
        QTRY_COMPARE_WITH_TIMEOUT(checks->calls, 1, 5000);
        QTest::qWait(50); // a backup request after the completion would show now
        const QString log = capture.finish();
        QCOMPARE(checks->calls, 1);
        QVERIFY(checks->onMainThread);
        QCOMPARE(m_server.requests().size(), requests);
        if (requests == 2)
            QCOMPARE(m_server.requests().at(1).path, kBackup);
        // The "-" key marks rows that expect no document, since a QJsonObject column cannot hold
        // an absent one.
        if (document.contains("-"))
            QVERIFY(!checks->document);
        else
            QCOMPARE(checks->document, std::optional<QJsonObject>(document));
        // A missing error counts as an empty domain, so past this line the error exists wherever
        // the row names a domain. The network check below relies on that.
        QCOMPARE(checks->error ? checks->error->domain() : QString(), domain);
        if (checks->error)
            QCOMPARE(checks->error->code(), code);
        if (domain == kErrorDomainNetwork)
            QCOMPARE(checks->error->localizedDescription(), QVErrors::stringForError(10007));
        // A failing answer's text is logged as an error.
        if (first.status != 200)
            QVERIFY2(log.contains(QString::fromUtf8(first.body) + '\n'), qPrintable(log));
        // Failed requests are timed too: a 500 followed by a good backup gives a count of 2.
        const auto timed =
            Stats::sharedStats().startupCheckAverageResponseTime()->duration("getStartupChecks");
        QCOMPARE(timed->count(), quint64(requests));
    }

    // Without a first entry nothing is sent, even when a backup is configured. The entries are
    // replaced after init() has made the client, so they must be read when the checks are asked
    // for.
    void missingOrInvalidEntry_data() {
        QTest::addColumn<QJsonObject>("info");
        QTest::addColumn<int>("requests");
        QTest::newRow("no entry") << QJsonObject{{"startupChecksBackupServer", kBackup.mid(1)}} << 0;
        QTest::newRow("invalid URL") << QJsonObject{{"startupChecksURL", "a b%zz"}} << 0;
        QTest::newRow("first fails, no backup") << QJsonObject{{"startupChecksURL", kFirst.mid(1)}} << 1;
    }
    void missingOrInvalidEntry() {
        QFETCH(QJsonObject, info);
        QFETCH(int, requests);
        AppInfo::setInfoForTesting(info);
        m_server.setGetAnswer(kFirst, ScriptedAnswer::raw(503, ""));
        const auto checks = getChecks();
        // Has to come before the event loop runs, to show that the callback was called inside
        // getStartupChecks() itself.
        if (requests == 0)
            QCOMPARE(checks->calls, 1); // at once
        QTRY_COMPARE_WITH_TIMEOUT(checks->calls, 1, 5000);
        QVERIFY(!checks->document);
        QVERIFY(!checks->error);
        QTest::qWait(50);
        QCOMPARE(m_server.requests().size(), requests);
    }

    // Listening and closing again yields an address that refuses connections; the host is read
    // while the server still listens. Both entries are relative, so both requests go there, and
    // two timings are counted although neither got an answer.
    void transportFailureOfBoth() {
        TestGameServer closed;
        QVERIFY(closed.listen());
        const QString host = closed.host();
        closed.close();
        m_client->setServer(TargetServer(TargetServer::TargetServerID::production, "gone", host));
        const auto checks = getChecks();
        QTRY_COMPARE_WITH_TIMEOUT(checks->calls, 1, 5000);
        QCOMPARE(checks->error->domain(), kErrorDomainTransport);
        QCOMPARE(checks->error->code(), qint64(QNetworkReply::ConnectionRefusedError));
        QCOMPARE(
            Stats::sharedStats().startupCheckAverageResponseTime()->duration("getStartupChecks")->count(),
            quint64(2));
    }

    // Cancelled checks drop their callback, whereas a cancelled avatar reports
    // OperationCanceledError. The wait makes sure that the cancel meets a running request and that
    // the request count of 1 is certain.
    void cancelledChecksNeverComplete() {
        m_server.setGetAnswer(kFirst, ScriptedAnswer::noAnswer());
        const auto checks = getChecks();
        QVERIFY(m_server.waitForRequests(1, qv::test::stretchedWait(5000)));
        m_client->cancelRunningRequests();
        QTest::qWait(100);
        QCOMPARE(checks->calls, 0);
        QCOMPARE(m_server.requests().size(), 1); // no backup either
    }

    // Takes the test's own entries away so that the app's regular locations are asked. The 64 by
    // 64 picture cannot be the 3 by 2 one from png(), so it comes from the installed routes.
    void defaultRoutesServeTheShippedLocations() {
        AppInfo::resetInfo();
        TestGameServer local;
        QVERIFY(local.listen());
        installPresenceRoutes(local);
        m_client = makeClient(local);
        const auto checks = getChecks();
        QTRY_COMPARE_WITH_TIMEOUT(checks->calls, 1, 5000);
        QVERIFY(checks->document);
        QVERIFY(!checks->error);
        // And a picture for every player.
        const auto picture =
            getAvatar(QUrl(local.baseUrl().toString() + "quavindel-player/77/avatar.jpg?ts=1.5"), false);
        QTRY_COMPARE_WITH_TIMEOUT(picture->calls, 1, 5000);
        QCOMPARE(picture->image.size(), QSize(64, 64));
    }

    // ---- Avatars ----

    void avatars_data() {
        QTest::addColumn<ScriptedAnswer>("answer");
        QTest::addColumn<bool>("cache");
        QTest::addColumn<bool>("image");
        QTest::addColumn<bool>("cached");
        QTest::newRow("picture, cached")
            << ScriptedAnswer::raw(200, png(), "image/png") << true << true << true;
        QTest::newRow("picture, cache not asked")
            << ScriptedAnswer::raw(200, png(), "image/png") << false << true << false;
        QTest::newRow("404 page") << ScriptedAnswer::raw(404, "<html>missing</html>", "text/html") << true
                                  << false << false;
        // The body decides, not the status: a readable picture is delivered and cached even with a
        // 500, while an unreadable body gives a null image without an error, even with a 200.
        QTest::newRow("picture with an error status")
            << ScriptedAnswer::raw(500, png(), "image/png") << true << true << true;
        QTest::newRow("no picture") << ScriptedAnswer::raw(200, "GIF89a broken") << true << false << false;
        QTest::newRow("empty") << ScriptedAnswer::raw(200, "") << true << false << false;
    }
    void avatars() {
        QFETCH(ScriptedAnswer, answer);
        QFETCH(bool, cache);
        QFETCH(bool, image);
        QFETCH(bool, cached);
        m_server.setGetAnswer("/quavindel-player/42/avatar.jpg", answer);
        const auto picture = getAvatar(serverUrl("/quavindel-player/42/avatar.jpg?ts=1.5"), cache);
        QCOMPARE(picture->calls, 0);
        QTRY_COMPARE_WITH_TIMEOUT(picture->calls, 1, 5000);
        QVERIFY(!picture->error);
        QCOMPARE(!picture->image.isNull(), image);
        if (image)
            QCOMPARE(picture->image.size(), QSize(3, 2));
        QCOMPARE(m_cache.cached.size(), cached ? 1 : 0);
        if (cached)
            QCOMPARE(m_cache.cached.first(), qMakePair(qint64(42), QSize(3, 2)));
        QCOMPARE(Stats::sharedStats().avatarAverageTime()->size(), 0);
    }

    // These cases report an error, unlike those of avatars(). A file URL and plain http to a
    // foreign host share ProtocolUnknownError, while one byte over the size limit gives
    // ProtocolFailure.
    void avatarFailures_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<qint64>("code");
        QTest::newRow("refused connection") << "refused" << qint64(QNetworkReply::ConnectionRefusedError);
        QTest::newRow("cancelled") << "cancel" << qint64(QNetworkReply::OperationCanceledError);
        QTest::newRow("file URL") << "file" << qint64(QNetworkReply::ProtocolUnknownError);
        QTest::newRow("plain http elsewhere") << "remote" << qint64(QNetworkReply::ProtocolUnknownError);
        QTest::newRow("too large") << "huge" << qint64(QNetworkReply::ProtocolFailure);
    }
    void avatarFailures() {
        QFETCH(QString, kind);
        QFETCH(qint64, code);
        TestGameServer closed;
        QVERIFY(closed.listen());
        QUrl url = serverUrl("/quavindel-player/42/avatar.jpg");
        if (kind == "refused") {
            url = QUrl(closed.baseUrl().toString() + "x.jpg");
            closed.close();
        } else if (kind == "file") {
            url = QUrl::fromLocalFile("/etc/hostname");
        } else if (kind == "remote") {
            url = QUrl("http://pictures.example.org/42.jpg");
        } else if (kind == "huge") {
            m_server.setGetAnswer(
                "/quavindel-player/42/avatar.jpg",
                ScriptedAnswer::raw(200, QByteArray(AnswerLimits::kMaxAnswerBytes + 1, 'x'), "image/jpeg"));
        } else {
            m_server.setGetAnswer("/quavindel-player/42/avatar.jpg", ScriptedAnswer::noAnswer());
        }
        const auto picture = getAvatar(url, true);
        if (kind == "cancel") {
            QVERIFY(m_server.waitForRequests(1, qv::test::stretchedWait(5000)));
            m_client->cancelRunningRequests();
        }
        QTRY_COMPARE_WITH_TIMEOUT(picture->calls, 1, 5000);
        QVERIFY(picture->image.isNull());
        QVERIFY(picture->error);
        QCOMPARE(picture->error->code(), code);
        QVERIFY(m_cache.cached.isEmpty());
        QTest::qWait(20);
        QCOMPARE(picture->calls, 1);
    }

    // The worker ends without an event loop of its own, so the answer has to be handled on the
    // main thread. The picture needs no lock because the checks below run there too.
    void avatarAskedFromAWorkerThread() {
        m_server.setGetAnswer("/quavindel-player/42/avatar.jpg",
                              ScriptedAnswer::raw(200, png(), "image/png"));
        auto picture = std::make_shared<Picture>();
        std::atomic<bool> onMain{false};
        CoreServer* client = m_client.get();
        const QUrl url = serverUrl("/quavindel-player/42/avatar.jpg");
        std::unique_ptr<QThread> worker(QThread::create([client, url, picture, &onMain] {
            client->getAvatarWithUrl(
                url, 42, false, [picture, &onMain](const QImage& image, const ErrorPtr&) {
                    onMain = QThread::currentThread() == QCoreApplication::instance()->thread();
                    picture->image = image;
                    ++picture->calls;
                });
        }));
        worker->start();
        // This blocks the main thread without running its event loop. A getAvatarWithUrl() that
        // waited for the main thread would use up the 5000 ms and fail here.
        QVERIFY(worker->wait(5000));
        QTRY_COMPARE_WITH_TIMEOUT(picture->calls, 1, 5000);
        QVERIFY(onMain);
        QVERIFY(!picture->image.isNull());
    }
};

// The application object supplies the event loop for the QTRY checks and the main thread the
// callbacks compare with.
QTEST_GUILESS_MAIN(TestDownloads)
#include "tst_downloads.moc"
