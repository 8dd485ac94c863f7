#include "platform/UserDefaults.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace qv;

// Launch no longer saves the defaults at once: a change must still reach the disk without
// synchronize(), and synchronize() must still save at once.
class TestDefaultsSave : public QObject {
    Q_OBJECT
    QTemporaryDir m_config;

    QString storeText() const {
        QFile file(m_config.filePath(QStringLiteral("QuavindelTests/defaultssave.conf")));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(m_config.isValid());
        // The default store, in a folder of the test's own.
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_config.path()));
        QCoreApplication::setOrganizationName(QStringLiteral("QuavindelTests"));
        QCoreApplication::setApplicationName(QStringLiteral("defaultssave"));
    }

    void changesReachTheDisk() {
        UserDefaults& defaults = UserDefaults::standard();
        defaults.setString(QStringLiteral("later"), QStringLiteral("saved"));
        QTRY_VERIFY_WITH_TIMEOUT(storeText().contains(QLatin1String("later=saved")), 10000);

        defaults.setString(QStringLiteral("now"), QStringLiteral("saved"));
        QVERIFY(defaults.synchronize());
        QVERIFY(storeText().contains(QLatin1String("now=saved")));
    }

    // Launch holds saves until its first paint: nothing reaches the disk meanwhile, unless asked,
    // and everything held does once released.
    void heldChangesWaitForTheRelease() {
        UserDefaults& defaults = UserDefaults::standard();
        defaults.holdSaves();
        defaults.setString(QStringLiteral("held"), QStringLiteral("first"));
        QTest::qWait(50); // the store's own save request comes in the next turns of the loop
        QVERIFY(!storeText().contains(QLatin1String("held=")));

        QVERIFY(defaults.synchronize());
        QVERIFY(storeText().contains(QLatin1String("held=first")));
        defaults.setString(QStringLiteral("held"), QStringLiteral("second"));
        QTest::qWait(50);
        QVERIFY(storeText().contains(QLatin1String("held=first")));

        defaults.releaseSaves();
        QVERIFY(storeText().contains(QLatin1String("held=second")));
        defaults.releaseSaves(); // released once only

        defaults.setString(QStringLiteral("afterwards"), QStringLiteral("saved"));
        QTRY_VERIFY_WITH_TIMEOUT(storeText().contains(QLatin1String("afterwards=saved")), 10000);
    }
};

QTEST_GUILESS_MAIN(TestDefaultsSave)
#include "tst_defaultssave.moc"
