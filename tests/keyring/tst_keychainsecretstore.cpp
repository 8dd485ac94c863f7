#include "platform/ModuleLocation.h"
#include "platform/SecretStoreMaker.h"

#include <QtTest>

using namespace qv;

// Where no keyring service runs (a headless machine, CI) every request answers at once, as a
// failure: nothing hangs and nothing falls back to a clear-text file. Skipped where a session bus
// exists, so that the test never touches a user's keyring.
class TestKeychainSecretStore : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void withoutKeyring() {
        if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
            QSKIP("a session bus runs here: the user's keyring is not for tests");
        auto* maker = qobject_cast<SecretStoreMaker*>(
            loadModule(QStringLiteral(QV_KEYRING_MODULE), QStringLiteral("keyring")));
        QVERIFY(maker);
        const std::unique_ptr<SecretStore> made = maker->makeStore(QStringLiteral("org.quavindel.tests"), {});
        SecretStore& store = *made;
        int answers = 0;
        std::optional<QString> read = QStringLiteral("unset");
        bool written = true;
        store.write(QStringLiteral("k"), QStringLiteral("secret"), [&](bool ok) {
            written = ok;
            ++answers;
        });
        store.read(QStringLiteral("k"), [&](const std::optional<QString>& value) {
            read = value;
            ++answers;
        });
        store.remove(QStringLiteral("k"), [&](bool) { ++answers; });
        QCOMPARE(answers, 0);
        QTRY_COMPARE_WITH_TIMEOUT(answers, 3, 10000);
        QVERIFY(!written);
        QCOMPARE(read, std::nullopt);
    }
};

QTEST_GUILESS_MAIN(TestKeychainSecretStore)
#include "tst_keychainsecretstore.moc"
