/*
 * Checks the layers of settings: UserDefaults with its written and registered values, Config,
 * which looks there before its shipped values, and AppInfo. init gives each test a fresh temporary
 * store, so values written by one test do not reach the next. AppInfo is not covered by that, so
 * its test resets the information itself.
 */
#include "platform/AppInfo.h"
#include "platform/Config.h"
#include "platform/UserDefaults.h"

#include <QJsonObject>
#include <QTest>

using namespace qv;

class TestStorage : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { UserDefaults::useTemporaryStore(); }

    void registeredDefaultsSitUnderWrittenValues() {
        auto& d = UserDefaults::standard();
        QVERIFY(!d.hasValue("a"));
        QCOMPARE(d.objectForKey("a"), QVariant());
        QCOMPARE(d.stringForKey("a"), std::nullopt);
        QCOMPARE(d.integerForKey("a"), 0);
        QVERIFY(!d.boolForKey("a"));

        // Registered values lie beneath the written ones: 7 hides the 5, and removing the 7 brings
        // the 5 back.
        d.registerDefaults({{"a", 5}, {"flag", true}});
        QCOMPARE(d.integerForKey("a"), 5);
        QVERIFY(d.boolForKey("flag"));

        d.setInteger("a", 7);
        QCOMPARE(d.integerForKey("a"), 7);
        d.removeObjectForKey("a");
        QCOMPARE(d.integerForKey("a"), 5);
    }

    void typedReadsSurviveTheTextStore() {
        // The INI store gives texts back after a reload; typed reads must not care.
        auto& d = UserDefaults::standard();
        d.setObject("n", QStringLiteral("42"));
        d.setObject("b", QStringLiteral("true"));
        d.setObject("x", QStringLiteral("2.5"));
        QCOMPARE(d.integerForKey("n"), 42);
        QVERIFY(d.boolForKey("b"));
        QCOMPARE(d.doubleForKey("x"), 2.5);
        // Reading it as a number did not change what is stored: the text is still there.
        QCOMPARE(d.stringForKey("n"), std::optional<QString>(QStringLiteral("42")));
    }

    void containersAreNotTexts() {
        auto& d = UserDefaults::standard();
        d.setObject("list", QVariantList{1, 2});
        // A list gives no text at all, not an empty one.
        QCOMPARE(d.stringForKey("list"), std::nullopt);
        QCOMPARE(d.objectForKey("list").toList().size(), 2);
        QVERIFY(d.synchronize());
    }

    void settingNullRemoves() {
        auto& d = UserDefaults::standard();
        d.setString("s", "x");
        // An invalid QVariant removes the key; it is not stored as an empty value.
        d.setObject("s", QVariant());
        QVERIFY(!d.hasValue("s"));
    }

    void configShipsValuesAndUserDefaultsOverride() {
        QCOMPARE(Config::sharedCipherKey().size(), 16);
        QCOMPARE(Config::cipherIV().size(), 16);
        QVERIFY(!Config::contains("no such setting"));
        UserDefaults::standard().setString(Config::userDefaultsKey("productionHost"), "example.test");
        // The value was written to UserDefaults only, under the key that userDefaultsKey makes,
        // and Config must find it there.
        QCOMPARE(Config::string("productionHost"), QStringLiteral("example.test"));
    }

    void appInfoReadsTheInformationList() {
        QVERIFY(!AppInfo::shortVersion().isEmpty());
        QVERIFY(!AppInfo::bundleIdentifier().isEmpty());
        QVERIFY(AppInfo::value("startupChecksURL").isValid());
        QVERIFY(!AppInfo::value("absent").isValid());
        // Replaces the whole list, not single entries: startupChecksURL is gone until resetInfo.
        AppInfo::setInfoForTesting(QJsonObject{{"CFBundleShortVersionString", "9.8.7"}});
        QCOMPARE(AppInfo::shortVersion(), QStringLiteral("9.8.7"));
        QVERIFY(!AppInfo::value("startupChecksURL").isValid());
        AppInfo::resetInfo();
        QVERIFY(AppInfo::value("startupChecksURL").isValid());
    }
};

QTEST_GUILESS_MAIN(TestStorage)
#include "tst_storage.moc"
