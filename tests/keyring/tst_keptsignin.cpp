#include "AccountRoadFixture.h"

#include "platform/LazySecretStore.h"
#include "platform/SecretStoreMaker.h"
#include "ui/account/QVXIntroViewController.h"

#include <linux/keyctl.h>
#include <sys/syscall.h>
#include <unistd.h>

using namespace qv;
using namespace qv::test;

namespace {

const QString kIntro = QStringLiteral("QVXIntroViewController");
const QString kMain = QStringLiteral("QVXMainViewController");
const QString kGame = QStringLiteral("GameViewControllerX");

} // namespace

// A trial account on a machine where no keyring service runs: the password its player never saw
// is kept by the kernel's keyring, so the next start signs in as the same player by itself.
class TestKeptSignIn : public QObject {
    Q_OBJECT
    std::unique_ptr<AccountRoadFixture> f;
    std::unique_ptr<SecretStore> m_store;
    QStringList m_keys;

    // The store as the client makes it at each start: the keyring module's, loaded at first use.
    void newStore() {
        m_store = std::make_unique<LazySecretStore>(loadKeychainStore);
        f->keyring = m_store.get();
    }

private Q_SLOTS:
    void initTestCase() {
        if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
            QSKIP("a session bus runs here: the user's keyring is not for tests");
        if (syscall(SYS_keyctl, KEYCTL_GET_PERSISTENT, -1, KEY_SPEC_PROCESS_KEYRING) < 0)
            QSKIP("the kernel keeps no keys here");
    }
    void cleanup() {
        // The kernel keeps what a test leaves for days: the account's keys go with the test.
        if (f)
            f->stop();
        newStore();
        int answers = 0;
        for (const QString& key : std::as_const(m_keys))
            m_store->remove(key, [&](bool) { ++answers; });
        QTRY_COMPARE(answers, m_keys.size());
        m_keys.clear();
        f.reset();
        m_store.reset();
    }

    void trialAccountSignsInAtNextStart() {
        f = std::make_unique<AccountRoadFixture>();
        newStore();
        QVERIFY(f->start());
        f->controller().showLaunch();
        QTRY_COMPARE(f->currentClass(), kIntro);
        auto* intro = f->current<QVXIntroViewController>();
        QTest::mouseClick(intro->btn2(), Qt::LeftButton);
        QTest::mouseClick(intro->btn1(), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(f->currentClass(), kGame, 5000);
        const AccountPtr guest = f->accounts().currentAccount();
        QVERIFY(guest && guest->login()->startsWith(QLatin1String("Guest")));
        for (const char* field : {"password", "token"})
            m_keys << AccountsManager::secretKey(*guest, QLatin1String(field));
        // The password is kept once another store, as at the next start, reads it.
        LazySecretStore probe(loadKeychainStore);
        bool asking = false;
        bool kept = false;
        const auto keptYet = [&] {
            if (!asking && !kept) {
                asking = true;
                probe.read(m_keys.first(), [&](const std::optional<QString>& value) {
                    kept = value.has_value();
                    asking = false;
                });
            }
            return kept;
        };
        QTRY_VERIFY_WITH_TIMEOUT(keptYet(), 5000);
        QTRY_VERIFY(!asking);

        f->stop();
        newStore();
        f->launch();
        f->local.server().clearRequests();
        f->controller().showLaunch();
        QTRY_COMPARE_WITH_TIMEOUT(f->currentClass(), kMain, 5000);
        QCOMPARE(*f->accounts().currentAccount()->login(), *guest->login());
        QCOMPARE(f->accounts().currentAccount()->playerID(), guest->playerID());
        QCOMPARE(f->local.server().requestsTo("presence", "login").size(), 1);
        QVERIFY(f->local.server().requestsTo("presence", "createAnonymousAccount").isEmpty());
    }
};

QTEST_MAIN(TestKeptSignIn)
#include "tst_keptsignin.moc"
