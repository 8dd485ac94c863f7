/*
 * Checks how enciphered privileges from the server are read, applied and kept. An update deciphers
 * the text, changes the flags it finds, stores the whole set enciphered and hands the log level to
 * the logger; the shared object reads that store when it is first needed after a reset. The shared
 * object, the store and the log level outlive a single test, so they are put back before each one.
 * The last test covers the choice of lesson language, which needs no store.
 */
#include "model/Crypto.h"
#include "platform/Config.h"
#include "platform/QVLog.h"
#include "platform/UserDefaults.h"
#include "server/QVPrivileges.h"

#include <QJsonDocument>
#include <QtTest>

using namespace qv;

namespace {

// Produces the form that update() expects: compact JSON enciphered with the shared key. The result
// is dereferenced unchecked, so the key setup must be valid.
QString encipher(const QJsonObject& object) {
    return *Crypto::cryptData(QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact)),
                              Config::sharedCipherKey());
}

// Reads the saved privileges back. Nothing stored and text that does not decipher both give an
// empty object, so a test for "nothing stored" has to ask hasValue instead.
QJsonObject stored() {
    const auto text = UserDefaults::standard().stringForKey(QVPrivileges::kUserDefaultsKey);
    if (!text)
        return {};
    const auto plain = Crypto::decryptData(*text, Config::sharedCipherKey());
    return plain ? QJsonDocument::fromJson(plain->toUtf8()).object() : QJsonObject();
}

} // namespace

class TestPrivileges : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { UserDefaults::useTemporaryStore(); }
    void init() {
        // The stored text goes as well as the shared object; otherwise the next use would load the
        // privileges an earlier test saved.
        UserDefaults::standard().removeObjectForKey(QVPrivileges::kUserDefaultsKey);
        QVPrivileges::resetSharedForTesting();
        QVLog::setLogLevelWithLevel(0);
    }
    void cleanup() { QVLog::setLogLevelWithLevel(0); }

    void startsWithNothingGranted() {
        const QVPrivileges& p = QVPrivileges::sharedPrivileges();
        QVERIFY(!p.serverChange() && !p.stats() && !p.sendStats() && !p.QVLive() && !p.adminLogin() &&
                !p.rpc() && !p.enableAllLin());
        QCOMPARE(p.log(), 0);
    }

    void updateSetsOnlyThePresentKeysAndStoresAllEight() {
        QVPrivileges p;
        // Set beforehand and absent from the update, so it shows that missing keys keep their
        // value and are still saved.
        p.setSendStats(true);
        p.update(encipher({{"stats", true}}));
        QVERIFY(p.stats());
        QVERIFY(p.sendStats());
        QVERIFY(!p.rpc());
        const QJsonObject saved = stored();
        // QJsonObject returns its keys sorted, so the expected list has to be alphabetical.
        QCOMPARE(saved.keys(), (QStringList{"adminLogin", "lin", "log", "qvlive", "rpc", "sendStats",
                                            "serverChange", "stats"}));
        QCOMPARE(saved.value("stats").toBool(), true);
        QCOMPARE(saved.value("sendStats").toBool(), true);
        // Enciphered at rest: lower-case hex, never the JSON text.
        const QString text = *UserDefaults::standard().stringForKey(QVPrivileges::kUserDefaultsKey);
        QVERIFY(QRegularExpression(QStringLiteral("^[0-9a-f]+$")).match(text).hasMatch());
    }

    void roundTripThroughTheStoreAtNextStart() {
        QVPrivileges::sharedPrivileges().update(encipher({{"serverChange", true},
                                                          {"rpc", true},
                                                          {"lin", true},
                                                          {"qvlive", true},
                                                          {"adminLogin", true},
                                                          {"log", 2}}));
        QCOMPARE(QVLog::logLevel(), 2);
        // Back to 0 first, so that the 2 checked at the end can only come from the stored text.
        QVLog::setLogLevelWithLevel(0);
        QVPrivileges::resetSharedForTesting();
        const QVPrivileges& next = QVPrivileges::sharedPrivileges();
        QVERIFY(next.serverChange() && next.rpc() && next.enableAllLin() && next.QVLive() &&
                next.adminLogin());
        QVERIFY(!next.stats() && !next.sendStats());
        QCOMPARE(next.log(), 2);
        QCOMPARE(QVLog::logLevel(), 2); // the stored level applies before any sign-in
        QVERIFY(next.linLng().has_value());
    }

    // A number counts as a set flag unless it is zero, so even -0.5 grants. Levels lose their
    // fraction towards zero: 2.9 gives 2 and -1.7 gives -1, not -2.
    void numbersCountAsFlagsAndLevelsAreCut_data() {
        QTest::addColumn<QJsonObject>("granted");
        QTest::addColumn<bool>("stats");
        QTest::addColumn<qint64>("log");
        QTest::newRow("non-zero number") << QJsonObject{{"stats", 2}, {"log", 2.9}} << true << qint64(2);
        QTest::newRow("zero") << QJsonObject{{"stats", 0}, {"log", 0.4}} << false << qint64(0);
        QTest::newRow("negative fraction")
            << QJsonObject{{"stats", -0.5}, {"log", -1.7}} << true << qint64(-1);
        // Text and null are ignored, so stats stays false and the level stays at the 7 set before
        // the update.
        QTest::newRow("other types change nothing")
            << QJsonObject{{"stats", "yes"}, {"log", QJsonValue::Null}} << false << qint64(7);
    }
    void numbersCountAsFlagsAndLevelsAreCut() {
        QFETCH(QJsonObject, granted);
        QFETCH(bool, stats);
        QFETCH(qint64, log);
        QVPrivileges p;
        p.setLog(7);
        p.update(encipher(granted));
        QCOMPARE(p.stats(), stats);
        QCOMPARE(p.log(), log);
        QCOMPARE(QVLog::logLevel(), log);
    }

    void unreadableTextChangesAndStoresNothing_data() {
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << QString();
        QTest::newRow("not hex") << QStringLiteral("zz-not-hex");
        // This deciphers and parses, but an array is not a set of privileges.
        QTest::newRow("enciphered array")
            << *Crypto::cryptData(QStringLiteral("[1,2]"), Config::sharedCipherKey());
        QTest::newRow("enciphered non-JSON")
            << *Crypto::cryptData(QStringLiteral("stats"), Config::sharedCipherKey());
    }
    // Text that cannot be read must neither withdraw what was granted nor write to the store.
    void unreadableTextChangesAndStoresNothing() {
        QFETCH(QString, text);
        QVPrivileges p;
        p.setStats(true);
        p.setLog(1);
        p.update(text);
        QVERIFY(p.stats());
        QVERIFY(!UserDefaults::standard().hasValue(QVPrivileges::kUserDefaultsKey));
        QCOMPARE(QVLog::logLevel(), 1); // the level is still handed on
    }

    void unreadableStoreGivesInitialValues() {
        // Well-formed hex that holds no privileges must lead to the initial values, not to a
        // failure at start.
        UserDefaults::standard().setString(QVPrivileges::kUserDefaultsKey, QStringLiteral("00ff"));
        QVERIFY(!QVPrivileges::sharedPrivileges().serverChange());
        QCOMPARE(QVPrivileges::sharedPrivileges().log(), 0);
    }

    // The part before the hyphen decides, and the result is not always the language code: "sv"
    // gives SW and "da" gives DK. Languages without a match give EN, but an empty list gives no
    // value.
    void lessonLanguageFollowsTheFirstPreferredLanguage_data() {
        QTest::addColumn<QStringList>("preferred");
        QTest::addColumn<std::optional<QString>>("expected");
        const auto some = [](const char* s) { return std::optional<QString>(QString::fromLatin1(s)); };
        QTest::newRow("nb-NO") << QStringList{"nb-NO"} << some("NO");
        QTest::newRow("no") << QStringList{"no"} << some("NO");
        QTest::newRow("sv-SE") << QStringList{"sv-SE"} << some("SW");
        QTest::newRow("da") << QStringList{"da"} << some("DK");
        QTest::newRow("tr-TR") << QStringList{"tr-TR"} << some("TR");
        QTest::newRow("fr-CA") << QStringList{"fr-CA"} << some("FR");
        QTest::newRow("en-GB") << QStringList{"en-GB"} << some("EN");
        // German has no match and gives EN at once; the French after it is not tried.
        QTest::newRow("only the first counts") << QStringList{"de-DE", "fr-FR"} << some("EN");
        QTest::newRow("case-sensitive") << QStringList{"FR"} << some("EN");
        QTest::newRow("none") << QStringList{} << std::optional<QString>();
    }
    void lessonLanguageFollowsTheFirstPreferredLanguage() {
        QFETCH(QStringList, preferred);
        QFETCH(std::optional<QString>, expected);
        QCOMPARE(QVPrivileges::linLanguageFor(preferred), expected);
    }
};

QTEST_GUILESS_MAIN(TestPrivileges)
#include "tst_privileges.moc"
