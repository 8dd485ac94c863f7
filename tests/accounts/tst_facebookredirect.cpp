/*
 * Checks how FacebookRedirect::read() recognises the page that ends the login dialog and what it
 * takes from its address. An address that does not match the expected scheme, host, port and path
 * gives no value at all; a match gives a token, a lifetime in seconds and an error text, each of
 * which may be missing. The table covers the public host, and a separate test covers plain http on
 * the loopback address.
 */
#include "accounts/FacebookRedirect.h"

#include <QtTest>

using namespace qv;

class TestFacebookRedirect : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void read_data() {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("isRedirect");
        QTest::addColumn<QString>("token"); // empty: none
        QTest::addColumn<double>("expiresIn");
        QTest::addColumn<QString>("error");
        const QString page = QStringLiteral("https://www.facebook.com/connect/login_success.html");
        // The token is percent-decoded: %2B becomes a plus sign and not a blank.
        QTest::newRow("token and expiry")
            << page + "#access_token=EAAB%2Bx&expires_in=5183999" << true << "EAAB+x" << 5183999.0 << "";
        // Two parts are minutes and seconds: 1 * 60 + 30 = 90.
        QTest::newRow("h:m:s expiry")
            << page + "#access_token=T&expires_in=1:30" << true << "T" << 90.0 << "";
        // Three parts are hours, minutes and seconds: 2 * 3600 + 0 * 60 + 5 = 7205.
        QTest::newRow("hours") << page + "#access_token=T&expires_in=2:00:05" << true << "T" << 7205.0 << "";
        // An unreadable lifetime counts as 0, the same as a missing one, and the token is kept all
        // the same.
        QTest::newRow("not a number") << page + "#access_token=T&expires_in=abc" << true << "T" << 0.0 << "";
        QTest::newRow("no expiry") << page + "#access_token=T" << true << "T" << 0.0 << "";
        // The error comes from the query, not the fragment, and a plus sign in its description
        // stands for a blank.
        QTest::newRow("error description")
            << page + "?error=access_denied&error_description=Permissions+error" << true << "" << 0.0
            << "Permissions error";
        // Still the redirect page, but the token and lifetime are only read from the fragment, so
        // both stay empty.
        QTest::newRow("token only in the query")
            << page + "?access_token=T&expires_in=60" << true << "" << 0.0 << "";
        QTest::newRow("http elsewhere") << "http://www.facebook.com/connect/login_success.html#access_token=T"
                                        << false << "" << 0.0 << "";
        // The host must match as a whole; beginning with the expected name is not enough.
        QTest::newRow("look-alike host")
            << "https://www.facebook.com.evil.example/connect/login_success.html#access_token=T" << false
            << "" << 0.0 << "";
        QTest::newRow("host in the path")
            << "https://evil.example/www.facebook.com/connect/login_success.html#access_token=T" << false
            << "" << 0.0 << "";
        // The path must match to its end, so a further segment rules the address out.
        QTest::newRow("longer path") << page + "/more#access_token=T" << false << "" << 0.0 << "";
        QTest::newRow("other page") << "https://www.facebook.com/login.php#access_token=T" << false << ""
                                    << 0.0 << "";
        QTest::newRow("other port")
            << "https://www.facebook.com:8443/connect/login_success.html#access_token=T" << false << "" << 0.0
            << "";
    }
    void read() {
        QFETCH(QString, url);
        QFETCH(bool, isRedirect);
        QFETCH(QString, token);
        QFETCH(double, expiresIn);
        QFETCH(QString, error);
        const auto redirect =
            FacebookRedirect::read(QUrl(url), QUrl(QStringLiteral("https://www.facebook.com")));
        QCOMPARE(redirect.has_value(), isRedirect);
        // For a refused address there is nothing more to compare, and reading the empty optional
        // would be undefined.
        if (!redirect)
            return;
        QCOMPARE(redirect->token.value_or(QString()), token);
        QCOMPARE(redirect->expiresIn, expiresIn);
        QCOMPARE(redirect->error.value_or(QString()), error);
    }

    // The loopback stand-in may use plain http; nothing else may.
    void loopback() {
        const QUrl host(QStringLiteral("http://127.0.0.1:40123"));
        QVERIFY(FacebookRedirect::read(
            QUrl("http://127.0.0.1:40123/connect/login_success.html#access_token=T"), host));
        // Only the port differs from the expected host, 40124 against 40123, and that is enough to
        // refuse it.
        QVERIFY(!FacebookRedirect::read(
            QUrl("http://127.0.0.1:40124/connect/login_success.html#access_token=T"), host));
        // Here the address matches the expected host exactly, port included. It is refused only
        // because plain http is limited to loopback.
        QVERIFY(
            !FacebookRedirect::read(QUrl("http://10.0.0.1:40123/connect/login_success.html#access_token=T"),
                                    QUrl("http://10.0.0.1:40123")));
    }
};

QTEST_GUILESS_MAIN(TestFacebookRedirect)
#include "tst_facebookredirect.moc"
