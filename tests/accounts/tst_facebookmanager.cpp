/*
 * Drives FacebookManager against a fake Facebook server on the local machine, with an in-memory
 * keyring, temporary defaults and a browser that only records what it is asked to do. A test first
 * prepares stored values or server answers, then calls make(), because the manager restores its
 * token when it is built. After that it calls the manager and reads the outcome from its signals,
 * the recorded dialog addresses, the requests the server saw and the two stores. Defaults and
 * dialog loads can be checked at once; the keyring and network answers have to be waited for.
 */
#include "FakeFacebook.h"
#include "ManualClock.h"
#include "RecordingBrowser.h"

#include "accounts/FacebookManager.h"
#include "platform/MemorySecretStore.h"
#include "platform/UserDefaults.h"

#include <QSignalSpy>
#include <QUrlQuery>
#include <QtTest>

using namespace qv;
using namespace qv::test;

class TestFacebookManager : public QObject {
    Q_OBJECT

    std::unique_ptr<FakeFacebook> facebook;
    // The manager gets a plain pointer to this store, so it must outlive the manager. Tests fill
    // it before make() or read it to see what was saved.
    std::unique_ptr<MemorySecretStore> secrets;
    std::unique_ptr<FacebookManager> manager;
    RecordingBrowser browser;

    // Kept apart from init() so that a test can first store a token or set up the server. Returns
    // once the manager reports ready; a timeout is recorded as a failure but does not stop the
    // calling test.
    void make() {
        manager = std::make_unique<FacebookManager>(QStringLiteral("1234"), secrets.get(),
                                                    &UserDefaults::standard());
        // Both hosts are the local server, so the login dialog's address and the Graph requests
        // alike stay on this machine.
        manager->setHosts(facebook->baseUrl(), facebook->baseUrl());
        manager->setBrowser(&browser);
        QTRY_VERIFY_WITH_TIMEOUT(manager->isReady(), 5000);
    }
    // Decodes the value fully, so the comma-separated permissions can be compared as plain text
    // however the address encodes them.
    static QString scopeOf(const QUrl& url) {
        return QUrlQuery(url).queryItemValue(QStringLiteral("scope"), QUrl::FullyDecoded);
    }
    UserDefaults& defaults() { return UserDefaults::standard(); }

private Q_SLOTS:
    void init() {
        // Has to come before make(), which hands the standard defaults to the manager, and before
        // tests store values there.
        UserDefaults::useTemporaryStore();
        facebook = std::make_unique<FakeFacebook>();
        QVERIFY(facebook->listen());
        secrets = std::make_unique<MemorySecretStore>();
        // A fresh recorder, so that loads and calls from the previous test are not counted.
        browser = RecordingBrowser();
    }
    // The manager goes first, as it may still have requests running against the server.
    void cleanup() {
        manager.reset();
        facebook.reset();
    }

    // A token stored at the last launch comes back from the keyring, but its permissions are unknown,
    // so the dialog opens at once; it asks Facebook for them meanwhile.
    void restoredTokenOpensDialog() {
        // Recreates what an earlier launch leaves behind: the token in the keyring, its
        // permissions and expiry in the defaults. With ten days left, expiry cannot be what opens
        // the dialog.
        const QString token = facebook->issueToken({"email"});
        secrets->setValue(FacebookManager::kStoreAccessToken, token);
        defaults().setObject(FacebookManager::kStoreAccessPermissions, QStringList{"email"});
        defaults().setObject(FacebookManager::kStoreTokenExpiry, QDateTime::currentDateTimeUtc().addDays(10));
        make();
        QSignalSpy updated(manager.get(), &FacebookManager::permissionsDidUpdate);
        manager->getAccessTokenForPermissions({"email"}, true);
        // The dialog is loaded within the call itself, so no waiting is needed here, unlike for
        // the permissions request below.
        QCOMPARE(browser.loads.size(), 1);
        const QUrl dialog = browser.loads.first();
        QCOMPARE(dialog.path(), QStringLiteral("/v5.0/dialog/oauth"));
        const QUrlQuery query(dialog);
        QCOMPARE(query.queryItemValue("client_id"), QStringLiteral("1234"));
        QCOMPARE(query.queryItemValue("response_type"), QStringLiteral("token"));
        QCOMPARE(query.queryItemValue("redirect_uri", QUrl::FullyDecoded),
                 facebook->baseUrl().toString() + "/connect/login_success.html");
        QCOMPARE(scopeOf(dialog), QStringLiteral("email"));
        QTRY_COMPARE_WITH_TIMEOUT(facebook->graphRequests("me/permissions").size(), 1, 5000);
        // The dialog dropped the restored token before its answer came: nothing changes.
        QVERIFY(!manager->accessToken());
    }

    // Missing permissions: the dialog asks for the new one first, then every granted one.
    void scopeListsRequestedFirst() {
        make();
        // The declined permission is left out.
        manager->setAccessToken(facebook->issueToken({"email"}), 0);
        // Creating the spy after the token was set is early enough: the permissions come back over
        // the network, and the answer is only processed once wait() runs the event loop.
        QSignalSpy updated(manager.get(), &FacebookManager::permissionsDidUpdate);
        QVERIFY(updated.wait(qv::test::stretchedWait(5000)));
        QCOMPARE(*manager->accessToken()->permissions(), (QStringList{"email"}));
        // Adds a second granted permission directly on the token, without another round trip to
        // the server. The order given here is the order expected in the scope.
        manager->accessToken()->setPermissions(QStringList{"email", "user_birthday"});
        manager->getAccessTokenForPermissions({"user_friends"}, false);
        // user_friends is requested and not granted, so it leads; email and user_birthday follow
        // as already granted.
        QCOMPARE(scopeOf(browser.loads.last()), QStringLiteral("user_friends,email,user_birthday"));
        // With nothing requested the scope is left out altogether, even though the token still has
        // two granted permissions.
        manager->getAccessTokenForPermissions({}, false);
        QVERIFY(!QUrlQuery(browser.loads.last()).hasQueryItem("scope"));
    }

    // An expiry equal to now is still valid; a second later the dialog opens.
    void expiryEqualToNowIsValid() {
        // Time moves only through advance(), which makes the exact second of expiry testable. The
        // token set below expires 60 seconds after this clock's current time.
        ManualClock clock;
        make();
        manager->setAccessToken(QStringLiteral("T1"), 60);
        // Known permissions are needed for this test: without them the dialog would open whatever
        // the expiry, as restoredTokenOpensDialog() shows.
        manager->accessToken()->setPermissions(QStringList{"email"});
        QSignalSpy results(manager.get(), &FacebookManager::tokenResult);
        // Now equals the expiry, 60 against 60: the token still counts as valid, and the result is
        // reported at once without a dialog.
        clock.advance(60);
        manager->getAccessTokenForPermissions({"email"}, false);
        QCOMPARE(results.size(), 1);
        QCOMPARE(results.first().first().toMap().value("valid").toBool(), true);
        QVERIFY(browser.loads.isEmpty());
        // 61 against 60: the same call now opens the dialog.
        clock.advance(1);
        manager->getAccessTokenForPermissions({"email"}, false);
        QCOMPARE(browser.loads.size(), 1);
    }

    // The dialog's answer: the token goes to the keyring only, its expiry to the defaults (none for
    // 0); an error is reported as invalid with its text.
    void dialogAnswerStored() {
        make();
        QSignalSpy results(manager.get(), &FacebookManager::tokenResult);
        manager->dialogDidReturnWithToken(QStringLiteral("TOKEN-A"), 3600, std::nullopt);
        // The keyring is written asynchronously and has to be polled, while the defaults already
        // hold the expiry when the call returns.
        QTRY_COMPARE_WITH_TIMEOUT(secrets->values().value(FacebookManager::kStoreAccessToken),
                                  QStringLiteral("TOKEN-A"), 5000);
        QVERIFY(defaults().objectForKey(FacebookManager::kStoreTokenExpiry).toDateTime().isValid());
        QVERIFY(!defaults().hasValue(FacebookManager::kStoreAccessToken));
        QCOMPARE(browser.calls, QStringList{"forget"});
        // Starts with an expiry stored by TOKEN-A. A lifetime of 0 must remove that value,
        // otherwise the new token would inherit the old one's end.
        manager->dialogDidReturnWithToken(QStringLiteral("TOKEN-B"), 0, std::nullopt);
        QVERIFY(!defaults().hasValue(FacebookManager::kStoreTokenExpiry));
        QVERIFY(!manager->accessToken()->expiry());
        manager->dialogDidReturnWithToken(std::nullopt, 0, QStringLiteral("Permissions error"));
        // One result for each of the three dialog answers, the two successful ones included.
        QCOMPARE(results.size(), 3);
        QCOMPARE(results.last().first().toMap(),
                 (QVariantMap{{"valid", false}, {"error", "Permissions error"}}));
    }

    // Graph requests: a path with "?" keeps its query and gets "&access_token="; values are encoded.
    void graphRequests() {
        make();
        const QString token = facebook->issueToken({"user_friends"});
        manager->setAccessToken(token, 0);
        QSignalSpy results(manager.get(), &FacebookManager::requestResult);
        manager->sendRequest(QStringLiteral("me/friends?limit=5"));
        QVERIFY(results.wait(qv::test::stretchedWait(5000)));
        // Requests are looked up by path alone; the limit and the token are in the query.
        const RecordedRequest get = facebook->graphRequests("me/friends").first();
        const QUrlQuery query(get.query);
        QCOMPARE(query.queryItemValue("limit"), QStringLiteral("5"));
        QCOMPARE(query.queryItemValue("access_token"), token);
        QCOMPARE(results.first().first().toMap().value("request").toString(),
                 QStringLiteral("me/friends?limit=5"));
        QVERIFY(results.first().first().toMap().value("result").toString().contains("Charles Babbage"));

        // The message holds the characters that separate form fields. Sent unencoded, "a&b=c d"
        // would be read back as message "a" plus a field b.
        manager->sendRequest(QStringLiteral("me/feed"), QMap<QString, QString>{{"message", "a&b=c d"}}, true);
        // The spy already holds the first result; wait() returns true only for a further one.
        QVERIFY(results.wait(qv::test::stretchedWait(5000)));
        const RecordedRequest post = facebook->graphRequests("me/feed").first();
        QCOMPARE(post.method, QStringLiteral("POST"));
        // For a POST the token travels as a form field in the body, next to the message.
        const QUrlQuery form(QString::fromUtf8(post.body));
        QCOMPARE(form.queryItemValue("message", QUrl::FullyDecoded), QStringLiteral("a&b=c d"));
        QCOMPARE(form.queryItemValue("access_token", QUrl::FullyDecoded), token);
    }

    // The picture comes through Facebook's redirection, whole; an answer above the cap never reaches
    // the coordinator.
    void pictureWithinCap_data() {
        QTest::addColumn<qsizetype>("size"); // 0: the stand-in's PNG
        QTest::newRow("picture") << qsizetype(0);
        // One mebibyte above the cap, so the answer is clearly too large and not a borderline
        // case.
        QTest::newRow("too large") << qsizetype(FacebookManager::kMaxAnswerBytes + 1024 * 1024);
    }
    void pictureWithinCap() {
        QFETCH(qsizetype, size);
        if (size)
            facebook->pictureBytes = QByteArray(size, 'x');
        make();
        manager->setAccessToken(facebook->issueToken({"email"}), 0);
        QSignalSpy results(manager.get(), &FacebookManager::requestResult);
        manager->sendRequest(QStringLiteral("me/picture?type=large"));
        // The request for /picture.png is the second one, made after following the redirection
        // from me/picture. Seeing it proves that the download itself was started.
        const auto fetched = [&] {
            for (const RecordedRequest& r : facebook->server().requests())
                if (r.path == QLatin1String("/picture.png"))
                    return true;
            return false;
        };
        QTRY_VERIFY_WITH_TIMEOUT(fetched(), 5000);
        if (size) {
            // A missing signal cannot be waited for, so the test allows half a second after the
            // picture was requested and then checks that nothing was reported.
            QTest::qWait(500);
            QVERIFY(results.isEmpty());
            return;
        }
        QTRY_COMPARE_WITH_TIMEOUT(results.size(), 1, 5000);
        // The bytes arrive unchanged under "raw", not as the text that other Graph answers carry
        // under "result".
        QCOMPARE(results.first().first().toMap().value("raw").toByteArray(), facebook->pictureBytes);
    }

    // Forgetting the token clears the keyring, the defaults and Facebook's cookies.
    void invalidation() {
        make();
        // The token is one the server issued, so its permissions can be fetched and stored; the
        // wait below lets that happen.
        manager->dialogDidReturnWithToken(facebook->issueToken({"email"}), 3600, std::nullopt);
        QSignalSpy updated(manager.get(), &FacebookManager::permissionsDidUpdate);
        QVERIFY(updated.wait(qv::test::stretchedWait(5000)));
        // Makes sure there is something to remove, so that the check after the invalidation means
        // something.
        QVERIFY(defaults().hasValue(FacebookManager::kStoreAccessPermissions));
        manager->invalidateCachedToken();
        QVERIFY(!manager->accessToken());
        QTRY_VERIFY_WITH_TIMEOUT(!secrets->values().contains(FacebookManager::kStoreAccessToken), 5000);
        QVERIFY(!defaults().hasValue(FacebookManager::kStoreTokenExpiry));
        QVERIFY(!defaults().hasValue(FacebookManager::kStoreAccessPermissions));
        // "delete" is the call expected when the token is forgotten, whereas a dialog answer leads
        // to "forget" in dialogAnswerStored().
        QCOMPARE(browser.calls.last(), QStringLiteral("delete"));
        // Nothing to send without a token.
        manager->sendRequest(QStringLiteral("me"));
        QTest::qWait(0);
        QVERIFY(facebook->graphRequests("me").isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestFacebookManager)
#include "tst_facebookmanager.moc"
