/*
 * Checks the addresses and request bodies used to reach the support site and service, and the
 * reading of its ticket answers. autoLogin turns an account into a login address or refuses, and
 * the tests take the query apart again and recompute or decrypt its values with Crypto.
 * chooseMessage picks the one message of a ticket that ticketAddress's service would be asked
 * about, and attachAddress and multipartBody cover sending a file. Bodies and addresses are
 * compared exactly, since spacing, line ends and escaping matter to the receiver.
 */
#include "community/SupportRequests.h"

#include "model/Crypto.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QUrlQuery>
#include <QtTest>

using namespace qv;
using S = SupportRequests;
using AccountKind = S::AccountKind;

// Registers the account type with QVariant so that a whole account can be one table column.
Q_DECLARE_METATYPE(S::LoginAccount)

namespace {
const QString kKey = QStringLiteral("0123456789abcdef");
const QString kHttp = QStringLiteral("http://");
const QString kHttps = QStringLiteral("https://");
} // namespace

// The support page's addresses and the support service's requests, apart from any screen.
class TestSupportRequests : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Which form the site is opened with, per account kind and per production/development host.
    void autoLogin_data() {
        QTest::addColumn<S::LoginAccount>("account");
        QTest::addColumn<QString>("protocol");
        QTest::addColumn<QString>("host");
        QTest::addColumn<QString>("expected"); // the address without its query, or "" for none
        QTest::addColumn<QStringList>("fields");
        // The slot compares the full list of names in order, so an extra, missing or moved field
        // fails the row.
        const QStringList fb{QStringLiteral("fbID"), QStringLiteral("fbToken"), QStringLiteral("from"),
                             QStringLiteral("app")};
        const QStringList pw{QStringLiteral("p1"), QStringLiteral("p2"), QStringLiteral("from"),
                             QStringLiteral("app")};
        // The "&" in the ID is deliberate: left unescaped, it would split the query into further
        // fields.
        const S::LoginAccount facebook{
            AccountKind::facebook, QStringLiteral("fb&1"), QStringLiteral("tok"), {}};
        const S::LoginAccount password{AccountKind::password, {}, {}, QStringLiteral("secret")};
        QTest::newRow("facebook, production") << facebook << kHttps << "www.site.example"
                                              << "https://www.site.example/login" << fb;
        QTest::newRow("facebook, development") << facebook << kHttps << "dev.site.example"
                                               << "https://dev.site.example/login" << fb;
        QTest::newRow("password, production") << password << kHttps << "www.site.example"
                                              << "https://www.site.example/login" << pw;
        // Plain http is accepted here because the host is this machine; the port must survive into
        // the address.
        QTest::newRow("password, local over http") << password << kHttp << "127.0.0.1:47613"
                                                   << "http://127.0.0.1:47613/login" << pw;
        // The loopback host permits http but does not force it: a given https stays https.
        QTest::newRow("password, https server, loopback site") << password << kHttps << "127.0.0.1:47613"
                                                               << "https://127.0.0.1:47613/login" << pw;
        // A plain http login to another host gets no address at all. This differs from homePage,
        // which changes the protocol to https instead; a login address carries account data.
        QTest::newRow("http to a host that is not this machine")
            << password << kHttp << "www.site.example" << QString() << QStringList();
        // The account has a password, yet its kind alone rules out an address.
        QTest::newRow("apple") << S::LoginAccount{AccountKind::apple, {}, {}, QStringLiteral("x")} << kHttps
                               << "www.site.example" << QString() << QStringList();
        // The kind is decisive: a facebook account that lacks its token must not fall back to the
        // password it also has.
        QTest::newRow("facebook without token, password present")
            << S::LoginAccount{AccountKind::facebook, QStringLiteral("1"), {}, QStringLiteral("secret")}
            << kHttps << "www.site.example" << QString() << QStringList();
        QTest::newRow("facebook without id")
            << S::LoginAccount{AccountKind::facebook, {}, QStringLiteral("t"), {}} << kHttps
            << "www.site.example" << QString() << QStringList();
        // Without a password there must be no address, rather than one carrying the hash of an
        // empty text.
        QTest::newRow("password account without password")
            << S::LoginAccount{AccountKind::password, {}, {}, {}} << kHttps << "www.site.example" << QString()
            << QStringList();
    }
    void autoLogin() {
        QFETCH(S::LoginAccount, account);
        QFETCH(QString, protocol);
        QFETCH(QString, host);
        QFETCH(QString, expected);
        QFETCH(QStringList, fields);
        const std::optional<QUrl> url = S::autoLogin(protocol, host, account, 42, kKey);
        // An empty expected address marks a refusal. The slot ends here because url holds nothing
        // to dereference below.
        if (expected.isEmpty()) {
            QVERIFY(!url);
            return;
        }
        QVERIFY(url);
        // The query is cut off before comparing, because its values are checked one by one further
        // down.
        QCOMPARE(url->adjusted(QUrl::RemoveQuery).toString(), expected);
        const QUrlQuery query(*url);
        QStringList keys;
        for (const auto& item : query.queryItems())
            keys << item.first;
        QCOMPARE(keys, fields);
        QCOMPARE(query.queryItemValue(QStringLiteral("from")), QStringLiteral("contact"));
        QCOMPARE(query.queryItemValue(QStringLiteral("app")), QStringLiteral("mac"));
        if (account.kind == AccountKind::password) {
            QCOMPARE(query.queryItemValue(QStringLiteral("p1")), QStringLiteral("42"));
            // The password travels only as the hex text of its SHA-256 hash, while p1 is the
            // number 42 given to autoLogin.
            QCOMPARE(query.queryItemValue(QStringLiteral("p2")), Crypto::sha256HexHash("secret"));
        } else {
            // An "&" in the id must not add a field of its own.
            QCOMPARE(query.queryItemValue(QStringLiteral("fbID"), QUrl::FullyDecoded),
                     QStringLiteral("fb&1"));
            const QString token = query.queryItemValue(QStringLiteral("fbToken"));
            // The token is checked by decrypting it with the key that autoLogin was given, so the
            // test does not fix the encrypted text itself.
            QCOMPARE(Crypto::decryptData(token, kKey), QStringLiteral("tok"));
        }
    }

    void homePageIsHttpsAwayFromThisMachine() {
        // http is raised to https for a remote host, while the loopback address below keeps both
        // http and its port.
        QCOMPARE(S::homePage(kHttp, QStringLiteral("www.site.example")).toString(),
                 QStringLiteral("https://www.site.example/"));
        QCOMPARE(S::homePage(kHttp, QStringLiteral("127.0.0.1:47613")).toString(),
                 QStringLiteral("http://127.0.0.1:47613/"));
    }

    void chooseMessage_data() {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<int>("error");
        QTest::addColumn<qint64>("id");
        const auto ok = int(S::TicketError::none);
        // The winner comes first in the list, so taking simply the last message would fail this
        // row.
        QTest::newRow("latest date wins")
            << QByteArray(R"({"ticket":{"messages":[{"id":1,"date":300},{"id":2,"date":100}]}})") << ok
            << qint64(1);
        // On a tie the message further down the list wins, so the comparison has to let an equal
        // date replace the earlier choice.
        QTest::newRow("equal dates: the later one")
            << QByteArray(R"({"ticket":{"messages":[{"id":1,"date":300},{"id":2,"date":300}]}})") << ok
            << qint64(2);
        // "9" is a string, not a number, and is not converted: the message is skipped whole,
        // although its date of 900 beats 100.
        QTest::newRow("text id skipped though latest")
            << QByteArray(R"({"ticket":{"messages":[{"id":5,"date":100},{"id":"9","date":900}]}})") << ok
            << qint64(5);
        QTest::newRow("text date skipped")
            << QByteArray(R"({"ticket":{"messages":[{"id":5,"date":100},{"id":9,"date":"900"}]}})") << ok
            << qint64(5);
        // Numbers no 64-bit integer holds are no id or date: the message is skipped.
        for (const char* number : {"1e19", "9.3e18", "-1e19", "1e300", "9223372036854775808"}) {
            // 9223372036854775808 is 2 to the power of 63, one more than the largest 64-bit
            // integer. That largest integer rounds to the same double, so a range check on doubles
            // that allows equality would let this value through.
            QTest::addRow("id %s skipped", number)
                << QByteArray(R"({"ticket":{"messages":[{"id":5,"date":100},{"id":)" + QByteArray(number) +
                              R"(,"date":900}]}})")
                << ok << qint64(5);
            // Apart from the negative one, each of these would beat 100 if it were clamped and
            // kept as a date, so getting 5 shows that the message was dropped.
            QTest::addRow("date %s skipped", number)
                << QByteArray(R"({"ticket":{"messages":[{"id":5,"date":100},{"id":9,"date":)" +
                              QByteArray(number) + R"(}]}})")
                << ok << qint64(5);
        }
        // A ticket without messages is a valid answer and gives ID 0. The failures below also give
        // 0, so a caller has to look at the error to tell them apart.
        QTest::newRow("empty messages: 0") << QByteArray(R"({"ticket":{"messages":[]}})") << ok << qint64(0);
        QTest::newRow("not JSON") << QByteArray("<html>") << int(S::TicketError::notJson) << qint64(0);
        // This is valid JSON, so the error is the missing ticket and not notJson.
        QTest::newRow("top level is an array")
            << QByteArray("[1]") << int(S::TicketError::noTicket) << qint64(0);
        QTest::newRow("no ticket") << QByteArray(R"({"error":"x"})") << int(S::TicketError::noTicket)
                                   << qint64(0);
        // The ticket is found but its messages are an object, which has an error of its own and is
        // not treated as an empty list.
        QTest::newRow("messages not an array")
            << QByteArray(R"({"ticket":{"messages":{}}})") << int(S::TicketError::noMessages) << qint64(0);
    }
    void chooseMessage() {
        QFETCH(QByteArray, answer);
        QFETCH(int, error);
        QFETCH(qint64, id);
        const S::MessageChoice choice = S::chooseMessage(answer);
        QCOMPARE(int(choice.error), error);
        QCOMPARE(choice.messageID, id);
    }

    void multipartGoldenBytes() {
        // The data length is passed explicitly, so the bytes are taken by count and not up to a
        // terminating zero. The content type is an empty string on purpose.
        const QByteArray body = S::multipartBody({{QStringLiteral("email"), QStringLiteral("a@x.org")}},
                                                 QStringLiteral("Boundary-B"), QByteArray("\x01\x02", 2),
                                                 QString(), QStringLiteral("my \"deal\"\r\nX: y.pbn"));
        // Every part opens with "--" and the boundary, and a blank line ends its headers. In the
        // file name a quote becomes %22 and the line break %0D%0A, which keeps it inside its
        // quotes and on one header line. An empty type still writes its header, and the closing
        // boundary ends in "--" with no line break after it.
        const QByteArray expected = "--Boundary-B\r\n"
                                    "Content-Disposition: form-data; name=\"email\"\r\n\r\n"
                                    "a@x.org\r\n"
                                    "--Boundary-B\r\n"
                                    "Content-Disposition: form-data; name=\"attach\"; "
                                    "filename=\"my %22deal%22%0D%0AX: y.pbn\"\r\n"
                                    "Content-Type: \r\n\r\n"
                                    "\x01\x02\r\n"
                                    "--Boundary-B--";
        QCOMPARE(body, expected);
    }

    void boundaryIsUpperCaseUuid() {
        const QString boundary = S::newBoundary();
        QVERIFY(boundary.startsWith(QStringLiteral("Boundary-")));
        // "Boundary-" has 9 characters, and a UUID without braces has 36: 32 hex digits and 4
        // hyphens.
        QCOMPARE(boundary.size(), 9 + 36);
        // The whole text is put in upper case and then only the prefix is restored, so the two
        // match only if the UUID part had no lower-case letters.
        QCOMPARE(boundary,
                 boundary.toUpper().replace(QStringLiteral("BOUNDARY"), QStringLiteral("Boundary")));
        // A second call must give a new value; a boundary made once and kept would fail here.
        QVERIFY(boundary != S::newBoundary());
    }

    void ticketAddressKeepsTheAddressOneSegment() {
        // The address contains each character that would change how the URL is split: "/" adds a
        // segment, "?" starts the query and "#" the fragment. The checks below find both of those
        // empty.
        const QUrl url =
            S::ticketAddress(kHttps, QStringLiteral("support.example"), QStringLiteral("a/b?c#d@x.org"));
        QVERIFY(url.isValid());
        QCOMPARE(url.query(), QString());
        QCOMPARE(url.fragment(), QString());
        // Compared in encoded form, because toString may show some escapes decoded and so hide
        // whether they were there.
        QCOMPARE(url.toEncoded(),
                 QByteArray("https://support.example/rest/get_messages_for/a%2Fb%3Fc%23d%40x.org"));
        QCOMPARE(S::attachAddress(kHttp, QStringLiteral("127.0.0.1:9"), 77).toString(),
                 QStringLiteral("http://127.0.0.1:9/rest/attach/77"));
    }

    void ticketBodyHashesAddressAndSalt() {
        const QByteArray body = S::ticketBody(QStringLiteral("a@x.org"), QStringLiteral("salt"));
        QVERIFY(body.contains('\n')); // pretty-printed
        const QJsonObject object = QJsonDocument::fromJson(body).object();
        // The hash is the only field, so the body holds neither the address nor the salt in plain
        // form.
        QCOMPARE(object.keys(), QStringList{QStringLiteral("hash")});
        QCOMPARE(object.value(QStringLiteral("hash")).toString(), Crypto::md5HexHash("a@x.orgsalt"));
    }
};

QTEST_GUILESS_MAIN(TestSupportRequests)
#include "tst_supportrequests.moc"
