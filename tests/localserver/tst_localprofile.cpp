#include "LocalServerFixture.h"

#include <QtTest>

using namespace qv;
using namespace qv::test;

// The player's own profile on the local server: what it keeps, what it refuses, and that the next
// sign-in shows it.
class TestLocalProfile : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void values_data() {
        QTest::addColumn<QJsonObject>("profile");
        QTest::addColumn<bool>("kept");
        const QString limit45(45, u'a');
        const QString limit256(256, u'd');
        const QString over45(46, u'a');
        const QString over256(257, u'd');
        QTest::newRow("whole") << QJsonObject{{"sex", 2},       {"lastName", "Lee"},   {"firstName", "Ann"},
                                              {"town", "Lyon"}, {"countryCode", "FR"}, {"description", "Hi"}}
                               << true;
        QTest::newRow("no country") << QJsonObject{{"countryCode", "00"}} << true;
        QTest::newRow("at the limits") << QJsonObject{{"lastName", limit45},
                                                      {"firstName", limit45},
                                                      {"town", limit45},
                                                      {"description", limit256}}
                                       << true;
        QTest::newRow("sex 3") << QJsonObject{{"sex", 3}} << false;
        QTest::newRow("sex -1") << QJsonObject{{"sex", -1}} << false;
        QTest::newRow("sex as text") << QJsonObject{{"sex", "1"}} << false;
        QTest::newRow("country of three letters") << QJsonObject{{"countryCode", "FRA"}} << false;
        QTest::newRow("long last name") << QJsonObject{{"lastName", over45}} << false;
        QTest::newRow("long first name") << QJsonObject{{"firstName", over45}} << false;
        QTest::newRow("long town") << QJsonObject{{"town", over45}} << false;
        QTest::newRow("long description") << QJsonObject{{"description", over256}} << false;
    }
    void values() {
        QFETCH(QJsonObject, profile);
        QFETCH(bool, kept);
        LocalServerFixture f;
        QVERIFY(f.start());
        const auto account = f.account("Ann", "pw");
        account->profile = QJsonObject{{"town", "Paris"}};
        const auto ann = f.client();
        QVERIFY(f.signIn(*ann, "Ann", "pw"));
        auto [answer, error] =
            f.call(*ann, APIService::player, "setPlayerProfile", QJsonObject{{"profile", profile}});
        if (!kept) {
            QVERIFY(error);
            QCOMPARE(error->code(), 10101);
            QCOMPARE(account->profile.value("town").toString(), QStringLiteral("Paris"));
            return;
        }
        QVERIFY(!error);
        const QJsonObject answered = answer->value("playerInfo").toObject().value("profile").toObject();
        for (auto it = profile.begin(); it != profile.end(); ++it)
            QCOMPARE(answered.value(it.key()), it.value());
        // A new sign-in reads the same profile.
        const auto again = f.client();
        QVERIFY(f.signIn(*again, "Ann", "pw"));
        const QJsonObject read =
            again->login->playerInfo().value_or(QJsonObject()).value("profile").toObject();
        for (auto it = profile.begin(); it != profile.end(); ++it)
            QCOMPARE(read.value(it.key()), it.value());
    }
};

QTEST_GUILESS_MAIN(TestLocalProfile)
#include "tst_localprofile.moc"
