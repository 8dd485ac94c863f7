/*
 * Tests AccountsManager against a temporary defaults store and an in-memory secret store, both
 * renewed before each test. The manager helper builds a manager, targets a server and waits until
 * it is ready. Tests then register, remove or edit accounts and check three views of the result:
 * the manager's list, the stored JSON text and the secret store. Secrets may be written or removed
 * a little later than the list, so those checks mostly wait with the QTRY macros, which keep the
 * event loop running.
 */
#include "accounts/AccountsManager.h"
#include "platform/MemorySecretStore.h"
#include "platform/UserDefaults.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QtTest>

using namespace qv;

namespace {

const QString kA = QStringLiteral("a.example:1");
const QString kB = QStringLiteral("b.example:2");

// An absent key reads as an empty string.
QString storedText() {
    return UserDefaults::standard().stringForKey(AccountsManager::kAccountsKey).value_or(QString());
}

void storeText(const QString& text) {
    UserDefaults::standard().setString(AccountsManager::kAccountsKey, text);
}

// "login@server" for each account, in list order.
QStringList describe(const QList<AccountPtr>& accounts) {
    QStringList out;
    // An account without a login appears as "-", such as "-@a.example:1".
    for (const AccountPtr& a : accounts)
        out << a->login().value_or(QStringLiteral("-")) + QLatin1Char('@') + a->server();
    return out;
}

} // namespace

class TestAccountsManager : public QObject {
    Q_OBJECT

    std::unique_ptr<MemorySecretStore> secrets;

    // Passing nullopt leaves the manager without a targeted server; the default targets kA.
    std::unique_ptr<AccountsManager> manager(const std::optional<QString>& server = kA) {
        auto m = std::make_unique<AccountsManager>(UserDefaults::standard(), *secrets);
        if (server)
            m->setServerWithServer(*server);
        // On failure the macro executes a plain return, which does not compile in a function
        // returning a pointer, so it sits in a lambda that returns void. A timeout is recorded as
        // a failure, but the caller still gets the manager.
        [&] { QTRY_VERIFY_WITH_TIMEOUT(m->isReady(), 2000); }();
        return m;
    }

private Q_SLOTS:
    // Qt Test runs this before each test function and each data row, so no row sees the accounts
    // of another.
    void init() {
        UserDefaults::useTemporaryStore();
        secrets = std::make_unique<MemorySecretStore>();
    }

    // One entry per player and server, the newest in front, whatever the kinds.
    void registration() {
        auto m = manager();
        m->registerQuavindelAccount(QStringLiteral("ann"), QStringLiteral("pw1"), 7, kA, true);
        m->registerQuavindelAccount(QStringLiteral("bob"), QStringLiteral("pw2"), 8, kA, true);
        // Player 7 on kA is registered again under another login: the old entry is replaced and
        // the new one moves in front of bob. The last argument sets the flag that
        // currentHasPassword() returns, even though a password is given.
        m->registerQuavindelAccount(QStringLiteral("ann2"), QStringLiteral("pw3"), 7, kA, false);
        QCOMPARE(describe(m->accounts()), (QStringList{"ann2@" + kA, "bob@" + kA}));
        QCOMPARE(m->getCurrentPassword(), std::optional<QString>(QStringLiteral("pw3")));
        QVERIFY(!m->currentHasPassword());
        // The same player ID on another server is a separate entry, which makes three.
        m->registerQuavindelAccount(QStringLiteral("ann"), QStringLiteral("pw4"), 7, kB, true);
        QCOMPARE(m->accounts().size(), 3);

        // A Facebook sign-in of the same player replaces the password entry, and its password.
        QTRY_VERIFY(secrets->values().contains(kA + "/8/password"));
        m->registerFacebookAccount(QStringLiteral("bob"), QStringLiteral("fb8"), QStringLiteral("tok"), 8,
                                   kA);
        // Player 8 moves to the front as a Facebook entry, and the other two keep their order.
        QCOMPARE(describe(m->accounts()), (QStringList{"bob@" + kA, "ann@" + kB, "ann2@" + kA}));
        QVERIFY(m->isLoggedWithFacebook());
        QVERIFY(m->currentHasPassword());
        // The Facebook entry has the login bob, yet no login is offered for reconnecting with a
        // password.
        QCOMPARE(m->getCurrentLogin(), std::nullopt);
        QCOMPARE(m->getCurrentPassword(), std::nullopt);
        QTRY_VERIFY(!secrets->values().contains(kA + "/8/password"));
        // Secrets are filed under server, player ID and kind, here "a.example:1/8/token".
        QCOMPARE(secrets->values().value(kA + "/8/token"), QStringLiteral("tok"));

        m->registerAppleAccount(QStringLiteral("apple-1"), QStringLiteral("cy"), 9, kA);
        QVERIFY(m->isLoggedWithApple());
        QCOMPARE(m->getCurrentAppleUserID(), std::optional<QString>(QStringLiteral("apple-1")));
    }

    // The targeted server filters the lists and what reconnection and prefill get; the current
    // account stays the whole list's first.
    void targetedServer() {
        auto m = manager(std::nullopt);
        m->registerQuavindelAccount(QStringLiteral("ann"), QStringLiteral("pw1"), 7, kA, true);
        // The account is stored, but without a targeted server none is counted.
        QCOMPARE(m->numberOfAccounts(), 0);
        m->setServerWithServer(kB);
        QCOMPARE(m->numberOfAccounts(), 0);
        QVERIFY(m->accountsForCurrentServer().isEmpty());
        // The current account ignores the server filter, unlike the login and password getters
        // below.
        QCOMPARE(m->currentAccount()->login(), std::optional<QString>(QStringLiteral("ann")));
        // Server A's password never goes to server B.
        QCOMPARE(m->getCurrentLogin(), std::nullopt);
        QCOMPARE(m->getCurrentPassword(), std::nullopt);
        QCOMPARE(m->firstQuavindelAccount(), nullptr);
        m->setServerWithServer(kA);
        QCOMPARE(m->numberOfAccounts(), 1);
        QCOMPARE(m->getCurrentPassword(), std::optional<QString>(QStringLiteral("pw1")));
        // The player IDs of one server name other players on another.
        m->registerQuavindelAccount(QStringLiteral("guest"), QStringLiteral("pw2"), 12, kA, true);
        m->registerQuavindelAccount(QStringLiteral("other"), QStringLiteral("pw3"), 13, kB, true);
        // The whole list is now 13 on kB, then 12 and 7 on kA. With kA targeted, 13 is left out
        // and the newest comes first.
        QCOMPARE(m->ownPlayerIDs(), (QList<qint64>{12, 7}));
    }

    // Passwords and tokens live in the keyring only; a fresh manager reads them back; a keyring
    // that refuses leaves them absent and still writes none in the clear.
    void secretsInKeyring_data() {
        QTest::addColumn<bool>("failing");
        QTest::newRow("keyring") << false;
        QTest::newRow("no keyring") << true;
    }
    void secretsInKeyring() {
        QFETCH(bool, failing);
        // Must be set before the manager exists, so that its writes and the later reads both meet
        // the refusal.
        secrets->setFailing(failing);
        {
            // The block destroys the first manager, so the second can know the accounts from the
            // stores alone.
            auto m = manager();
            m->registerQuavindelAccount(QStringLiteral("ann"), QStringLiteral("s3cret-pw"), 7, kA, true);
            m->registerFacebookAccount(QStringLiteral("bob"), QStringLiteral("fb8"), QStringLiteral("t0ken"),
                                       8, kA);
        }
        const QString text = storedText();
        QVERIFY(text.contains(QLatin1String("ann")));
        QVERIFY(!text.contains(QLatin1String("s3cret-pw")));
        QVERIFY(!text.contains(QLatin1String("t0ken")));
        // Not even the member name may appear in the stored text, whatever its value.
        QVERIFY(!text.contains(QLatin1String("\"password\"")));
        auto again = manager();
        // Bob was registered last and is therefore at index 0, with ann behind him.
        const AccountPtr ann = again->accounts().at(1);
        const AccountPtr bob = again->accounts().at(0);
        QCOMPARE(ann->password(),
                 failing ? std::nullopt : std::optional<QString>(QStringLiteral("s3cret-pw")));
        QCOMPARE(bob->token(), failing ? std::nullopt : std::optional<QString>(QStringLiteral("t0ken")));
    }

    // Readiness waits for the last read; whenReady runs once.
    void readiness() {
        {
            auto m = manager();
            m->registerQuavindelAccount(QStringLiteral("ann"), QStringLiteral("pw"), 7, kA, true);
        }
        // Built directly, because the helper would already have waited for readiness. The account
        // stored above gives it a secret to read, so it cannot be ready yet.
        AccountsManager m(UserDefaults::standard(), *secrets);
        QVERIFY(!m.isReady());
        int runs = 0;
        m.whenReady(this, [&] { ++runs; });
        QTRY_COMPARE(runs, 1);
        // Once the manager is ready, the callback runs inside the call itself, so the count is 2
        // without waiting.
        m.whenReady(this, [&] { ++runs; });
        QCOMPARE(runs, 2);
    }

    // Reading the stored text: a rejected entry is skipped, not the whole list; clear-text secrets
    // move to the keyring.
    void loading_data() {
        // Columns are the stored text, the accounts expected from it, and whether loading alone
        // changes that text.
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("loaded");
        QTest::addColumn<bool>("rewritten");
        const QString ann =
            R"({"type":"Quavindel","login":"ann","playerID":7,"server":"a.example:1","hasPassword":true})";
        const QString fb =
            R"({"type":"Facebook","fbID":"f","playerID":8,"server":"a.example:1","hasPassword":true})";
        // The Facebook entry has no login and so is described as "-". Loading valid entries leaves
        // the text untouched.
        QTest::newRow("valid") << "[" + ann + "," + fb + "]" << QStringList{"ann@" + kA, "-@" + kA} << false;
        QTest::newRow("unknown type skipped")
            << "[" + ann + R"(,{"type":"Twitter","playerID":9,"server":"x","hasPassword":true}])"
            << QStringList{"ann@" + kA} << false;
        QTest::newRow("wrong member type skipped")
            << "[" + ann + R"(,{"type":"Quavindel","login":5,"playerID":9,"server":"x","hasPassword":true}])"
            << QStringList{"ann@" + kA} << false;
        // Holds two bad elements: an object without hasPassword and a bare number.
        QTest::newRow("missing flag skipped")
            << "[" + ann + R"(,{"type":"Quavindel","playerID":9,"server":"x"}, 3])"
            << QStringList{"ann@" + kA} << false;
        // Text that cannot be parsed gives an empty list and is not overwritten by loading.
        QTest::newRow("not json") << "[{" << QStringList() << false;
        QTest::newRow("clear password moved")
            << R"([{"type":"Quavindel","login":"ann","password":"old-pw","playerID":7,"server":"a.example:1","hasPassword":true}])"
            << QStringList{"ann@" + kA} << true;
    }
    void loading() {
        QFETCH(QString, text);
        QFETCH(QStringList, loaded);
        QFETCH(bool, rewritten);
        storeText(text);
        auto m = manager();
        QCOMPARE(describe(m->accounts()), loaded);
        // Must come before save() and the registration below, which write the text themselves.
        QCOMPARE(storedText() != text, rewritten);
        QVERIFY(!storedText().contains(QLatin1String("old-pw")));
        if (rewritten)
            QCOMPARE(secrets->values().value(kA + "/7/password"), QStringLiteral("old-pw"));
        // A Facebook entry without login is written back without it.
        if (QTest::currentDataTag() == QLatin1String("valid")) {
            m->save();
            QVERIFY(!storedText().contains(QLatin1String("\"login\":null")));
            // Index 1 is the Facebook entry, since saving keeps the list order.
            QCOMPARE(
                QJsonDocument::fromJson(storedText().toUtf8()).array().at(1).toObject().contains("login"),
                false);
        }
        // The next registration keeps the valid entries.
        m->registerQuavindelAccount(QStringLiteral("new"), QStringLiteral("pw"), 99, kA, true);
        // Skipped entries are gone after this write. The "valid" row ends with 2 + 1 = 3 elements,
        // the "not json" row with 0 + 1 = 1.
        QCOMPARE(QJsonDocument::fromJson(storedText().toUtf8()).array().size(), loaded.size() + 1);
    }

    // The legacy keys are read only without a list, never stored, and go with each registration.
    void legacy_data() {
        QTest::addColumn<QVariantMap>("keys");
        QTest::addColumn<QString>("expected"); // type:login:fbID, or empty for none
        QTest::newRow("login") << QVariantMap{{"login", "ann"}, {"password", "pw"}} << "Quavindel:ann:";
        // A Facebook ID with its token takes precedence over a login; the ID alone, two rows
        // below, gives no account.
        QTest::newRow("facebook wins")
            << QVariantMap{{"login", "ann"}, {"fbID", "f1"}, {"token", "t"}} << "Facebook::f1";
        QTest::newRow("empty login") << QVariantMap{{"login", ""}} << "";
        QTest::newRow("fbID without token") << QVariantMap{{"fbID", "f1"}} << "";
        // Even an empty list counts as a list and keeps the legacy login from being read.
        QTest::newRow("list present") << QVariantMap{{"login", "ann"}, {"QVAccounts", "[]"}} << "";
    }
    void legacy() {
        QFETCH(QVariantMap, keys);
        QFETCH(QString, expected);
        // The keys are stored before the manager is made, so it finds them as it loads.
        for (auto it = keys.cbegin(); it != keys.cend(); ++it)
            UserDefaults::standard().setString(it.key(), it.value().toString());
        auto m = manager();
        const AccountPtr legacy = m->legacyAccount();
        QCOMPARE(legacy ? accountTypeRawValue(legacy->type()) + ":" + legacy->login().value_or("") + ":" +
                              legacy->fbID().value_or("")
                        : QString(),
                 expected);
        // The legacy account is offered apart: it is neither in the list nor used as the current
        // login.
        QVERIFY(m->accounts().isEmpty());
        QCOMPARE(m->getCurrentLogin(), std::nullopt);
        // Reading leaves the old keys in place; the registration below is what removes them.
        QCOMPARE(UserDefaults::standard().hasValue(QStringLiteral("login")), keys.contains("login"));
        m->registerQuavindelAccount(QStringLiteral("new"), QStringLiteral("pw"), 99, kA, true);
        QCOMPARE(m->legacyAccount(), nullptr);
        for (const char* key : {"login", "password", "fbID", "token"})
            QVERIFY(!UserDefaults::standard().hasValue(QLatin1String(key)));
        // The new password is the one secret that may be here. It may not have been written yet,
        // so zero passes too.
        QVERIFY(secrets->values().size() <= 1);
    }

    void removeAndReset() {
        auto m = manager();
        m->registerQuavindelAccount(QStringLiteral("ann"), QStringLiteral("pw1"), 7, kA, true);
        m->registerQuavindelAccount(QStringLiteral("bob"), QStringLiteral("pw2"), 8, kA, true);
        const QString before = storedText();
        // The same login and player ID on another server do not match, so the call returns false
        // and the text stays the same.
        QVERIFY(!m->removeAccount(Account::quavindel(QStringLiteral("bob"), {}, 8, kB, true)));
        QCOMPARE(storedText(), before);
        // Player ID and server decide the match, not the kind: a Facebook account without any
        // other details removes bob's password entry.
        QVERIFY(m->removeAccount(Account::facebook({}, {}, {}, 8, kA)));
        QCOMPARE(m->currentAccount()->login(), std::optional<QString>(QStringLiteral("ann")));
        QTRY_VERIFY(!secrets->values().contains(kA + "/8/password"));
        // Removing bob must not touch the password of ann, who is now the current account.
        QVERIFY(secrets->values().contains(kA + "/7/password"));
        m->reset();
        QCOMPARE(m->currentAccount(), nullptr);
        // Reset removes the key itself instead of storing an empty list.
        QVERIFY(!UserDefaults::standard().hasValue(AccountsManager::kAccountsKey));
        QTRY_VERIFY(secrets->values().isEmpty());
    }

    // The front entry changes only for the player it belongs to on the targeted server.
    void setCurrentFields_data() {
        QTest::addColumn<qint64>("playerID");
        QTest::addColumn<QString>("server");
        QTest::addColumn<bool>("written");
        // The front entry is player 7 on kA; each of the other rows changes one half of that pair.
        QTest::newRow("the player") << qint64(7) << kA << true;
        QTest::newRow("another player") << qint64(8) << kA << false;
        QTest::newRow("another server targeted") << qint64(7) << kB << false;
    }
    void setCurrentFields() {
        QFETCH(qint64, playerID);
        QFETCH(QString, server);
        QFETCH(bool, written);
        auto m = manager();
        // Starts without a password, so the checks below can tell whether one was set.
        m->registerQuavindelAccount(QStringLiteral("ann"), {}, 7, kA, false);
        m->setServerWithServer(server);
        m->setCurrentLogin(playerID, QStringLiteral("anna"));
        m->setCurrentPassword(playerID, QStringLiteral("new-pw"));
        const AccountPtr current = m->currentAccount();
        QCOMPARE(current->login(),
                 std::optional<QString>(written ? QStringLiteral("anna") : QStringLiteral("ann")));
        // Setting a password also turns the flag on; a refused change leaves it off.
        QCOMPARE(current->hasPassword(), written);
        QCOMPARE(storedText().contains(QLatin1String("anna")), written);
        QVERIFY(!storedText().contains(QLatin1String("new-pw")));
        // A missing key reads as an empty string, which is what the refused rows expect.
        QTRY_COMPARE(secrets->values().value(kA + "/7/password"),
                     written ? QStringLiteral("new-pw") : QString());
    }
};

// Runs the tests on a core application: the waits need an event loop but no display.
QTEST_GUILESS_MAIN(TestAccountsManager)
#include "tst_accountsmanager.moc"
