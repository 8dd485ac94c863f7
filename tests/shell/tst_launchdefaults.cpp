/*
 * Replays launches of the program on one temporary settings store and checks what each launch
 * fills in, forces or leaves alone. Calling launch() several times stands for successive starts,
 * and m_removed collects the old versions whose data the code asks to have removed. Further cases
 * check the stored last version and the update event sent to the shared CrashReporter. Store,
 * reporter and list outlive a single case, so init() empties them all first.
 */
#include "platform/CrashReporter.h"
#include "platform/UserDefaults.h"
#include "shell/LaunchDefaults.h"

#include <QTest>

using namespace qv;

class TestLaunchDefaults : public QObject {
    Q_OBJECT

    QList<qint64> m_removed;

    // The callback only notes the version it is given, so the tests see both which removals were
    // asked for and their order.
    void launch(qint64 version) {
        LaunchDefaults::initialiseUserDefaultsIfNeeded(UserDefaults::standard(), version,
                                                       [this](qint64 old) { m_removed.append(old); });
    }

private Q_SLOTS:
    void init() {
        UserDefaults::useTemporaryStore();
        CrashReporter::shared().clear();
        m_removed.clear();
    }

    void launchesInARow() {
        auto& d = UserDefaults::standard();
        launch(100);
        QCOMPARE(d.integerForKey("lauchCount"), 1);
        QCOMPARE(d.integerForKey("appVersion"), 100);
        // No version was stored before the first launch, so there is no old data to remove.
        QVERIFY(m_removed.isEmpty());
        for (const char* key : {"autoConnect", "remindLocation", "voteReminder", "UserDefaultsLoaded",
                                "remindFacebookShare", "RESET_FOR_INSTANTS", "WebKitDeveloperExtras"})
            QVERIFY2(d.boolForKey(key), key);
        // These keys must exist and hold an empty text, hence the presence check before the
        // comparison.
        for (const char* key : {"login", "password", "fbID", "token"}) {
            QVERIFY2(d.hasValue(key), key);
            QCOMPARE(d.stringForKey(key), QString());
        }
        QVERIFY(!d.boolForKey("voteRemindedForThisLaunch"));

        // The user's choices and visits survive the next launch of the same version.
        d.setBool("voteReminder", false);
        // A removed key is filled in again by the next launch, while voteReminder, present as
        // false, keeps its value.
        d.removeObjectForKey("remindFacebookShare");
        // This flag belongs to one launch, so the next one has to put it back to false.
        d.setBool("voteRemindedForThisLaunch", true);
        d.setString("login", "north");
        d.setBool("NEW_ACBL", true);
        launch(100);
        QCOMPARE(d.integerForKey("lauchCount"), 2);
        QVERIFY(!d.boolForKey("voteReminder"));
        QVERIFY(d.boolForKey("remindFacebookShare"));
        QVERIFY(!d.boolForKey("voteRemindedForThisLaunch"));
        QCOMPARE(d.stringForKey("login"), QStringLiteral("north"));
        QVERIFY(d.boolForKey("NEW_ACBL"));
        QVERIFY(m_removed.isEmpty());

        // An update removes the old version's data once; a downgrade is a change too.
        launch(101);
        QCOMPARE(m_removed, QList<qint64>{100});
        QCOMPARE(d.integerForKey("appVersion"), 101);
        launch(99);
        // The version passed on is the one stored before the launch: going from 101 to 99 removes
        // 101.
        QCOMPARE(m_removed, (QList<qint64>{100, 101}));
        // Launches with 100, 100, 101 and 99 make four, whatever the version did in between.
        QCOMPARE(d.integerForKey("lauchCount"), 4);
    }

    void newMarks() {
        auto& d = UserDefaults::standard();
        QCOMPARE(LaunchDefaults::newMarks().size(), 18);
        QVERIFY(LaunchDefaults::newMarks().contains("NEW-Elites"));
        QVERIFY(LaunchDefaults::newMarks().contains("NEW-CommentDeal"));
        launch(1);
        for (const QString& key : LaunchDefaults::newMarks())
            QVERIFY2(d.boolForKey(key), qPrintable(key));
        // After a first launch these marks are present but false, unlike the marks checked above.
        for (const QString& key : LaunchDefaults::instantMarks()) {
            QVERIFY2(d.hasValue(key), qPrintable(key));
            QVERIFY(!d.boolForKey(key));
        }
        for (const char* key : {"NEW_SBF", "NEW_EASYTOURNAMENTS"})
            QVERIFY2(!d.hasValue(key), key);

        // A visited mark is set back every launch; the four are forced only once.
        d.setBool("NEW_CHAT", false);
        // Set to true by hand, so that a second forcing to false would show after the next launch.
        for (const QString& key : LaunchDefaults::instantMarks())
            d.setBool(key, true);
        launch(1);
        QVERIFY(d.boolForKey("NEW_CHAT"));
        for (const QString& key : LaunchDefaults::instantMarks())
            QVERIFY(d.boolForKey(key));
    }

    void lastVersion_data() {
        QTest::addColumn<QString>("shortVersion");
        QTest::addColumn<qint64>("stored");
        QTest::addColumn<bool>("logged");
        // Each row starts from a stored 5123. Only a higher number, such as 5124 from 5.12.4, is
        // stored and logged; a lower or unreadable version leaves the record alone.
        QTest::newRow("same") << "5.12.3" << qint64(5123) << false;
        QTest::newRow("update") << "5.12.4" << qint64(5124) << true;
        QTest::newRow("downgrade") << "5.12.2" << qint64(5123) << false;
        QTest::newRow("unreadable") << "5.x" << qint64(5123) << false;
    }
    void lastVersion() {
        QFETCH(QString, shortVersion);
        QFETCH(qint64, stored);
        QFETCH(bool, logged);
        auto& d = UserDefaults::standard();
        d.setInteger("lastVersion", 5123);
        LaunchDefaults::updateLastVersion(d, shortVersion, CrashReporter::shared());
        QCOMPARE(d.integerForKey("lastVersion"), stored);
        const auto events = CrashReporter::shared().events();
        QCOMPARE(events.size(), logged ? 1 : 0);
        if (logged) {
            // The event carries the version as text, not the number that is stored.
            QCOMPARE(events.first().name, QStringLiteral("Update Web"));
            QCOMPARE(events.first().attributes, (QVariantMap{{"Version", shortVersion}}));
        }
    }

    void firstLastVersionIsStoredSilently() {
        auto& d = UserDefaults::standard();
        LaunchDefaults::updateLastVersion(d, "1.0.0", CrashReporter::shared());
        // 1.0.0 is stored as 100. Without an earlier value this is not an update, so no event is
        // logged.
        QCOMPARE(d.integerForKey("lastVersion"), 100);
        QVERIFY(CrashReporter::shared().events().isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestLaunchDefaults)
#include "tst_launchdefaults.moc"
