#include "platform/ModuleLocation.h"
#include "platform/SecretStoreMaker.h"

#include <QUuid>
#include <QtTest>

#include <linux/keyctl.h>
#include <sys/syscall.h>
#include <unistd.h>

using namespace qv;

// Where no keyring service runs (a headless machine, CI) every request still answers, later and
// once: the secret goes to the kernel's keyring of the user, or, where the kernel keeps none, the
// requests fail; nothing falls back to a clear-text file. Skipped where a session bus exists, so
// that the test never touches a user's keyring.
class TestKeychainSecretStore : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void withoutKeyring() {
        if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
            QSKIP("a session bus runs here: the user's keyring is not for tests");
        const bool kernelKeeps =
            syscall(SYS_keyctl, KEYCTL_GET_PERSISTENT, -1, KEY_SPEC_PROCESS_KEYRING) >= 0;
        auto* maker = qobject_cast<SecretStoreMaker*>(
            loadModule(QStringLiteral(QV_KEYRING_MODULE), QStringLiteral("keyring")));
        QVERIFY(maker);
        const QString profile =
            QStringLiteral("/tests/") + QUuid::createUuid().toString(QUuid::WithoutBraces);
        const std::unique_ptr<SecretStore> made =
            maker->makeStore(QStringLiteral("org.quavindel.tests"), profile, {});
        SecretStore& store = *made;
        int answers = 0;
        std::optional<QString> read = QStringLiteral("unset");
        std::optional<QString> readAfterRemoval = QStringLiteral("unset");
        bool written = !kernelKeeps;
        bool removed = !kernelKeeps;
        store.write(QStringLiteral("k"), QStringLiteral("secret"), [&](bool ok) {
            written = ok;
            ++answers;
        });
        store.read(QStringLiteral("k"), [&](const std::optional<QString>& value) {
            read = value;
            ++answers;
        });
        store.remove(QStringLiteral("k"), [&](bool ok) {
            removed = ok;
            ++answers;
        });
        store.read(QStringLiteral("k"), [&](const std::optional<QString>& value) {
            readAfterRemoval = value;
            ++answers;
        });
        QCOMPARE(answers, 0);
        QTRY_COMPARE_WITH_TIMEOUT(answers, 4, 10000);
        QCOMPARE(written, kernelKeeps);
        QCOMPARE(read, kernelKeeps ? std::optional<QString>(QStringLiteral("secret")) : std::nullopt);
        QCOMPARE(removed, kernelKeeps);
        QCOMPARE(readAfterRemoval, std::nullopt);
    }
};

QTEST_GUILESS_MAIN(TestKeychainSecretStore)
#include "tst_keychainsecretstore.moc"
