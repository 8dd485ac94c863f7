/*
 * Drives the admin popup of the main window through button titles and presses, then checks signing
 * in to another player's account. The popup tests put up a controller fixture, call showAdmin()
 * and read back the titles of the popup now showing. Privileges, the deep link check, user
 * defaults and language are shared process-wide, so init() resets them and each test sets what it
 * needs before opening the popup. Two tests also run a local server, and wait on the event loop
 * for its answers before they check anything.
 */
#include "LocalServerFixture.h"
#include "MainScreenFixture.h"
#include "TestGameServer.h"
#include "canned/SessionRoutes.h"
#include "services/ShellRoutes.h"

#include "server/QVPrivileges.h"
#include "session/StoredAccounts.h"
#include "ui/shell/DeveloperPopup.h"
#include "ui/shell/QVXMainMenuViewController.h"
#include "ui/shell/WindowSessionShell.h"

#include <QLabel>

using namespace qv;
using namespace qv::test;

namespace {

// Titles come back in the popup's own button order, which the comparisons rely on. With no popup
// up, or one that is not a QVXPopupBasic, the cast gives null and the list is empty, so a
// comparison fails instead of crashing.
QStringList buttonTitles() {
    QStringList titles;
    if (auto* popup = qobject_cast<QVXPopupBasic*>(QVXMainWindowController::wController().currentPopup()))
        for (const auto& data : popup->btnDatas)
            titles << data->title();
    return titles;
}

// The one stored account: its login and password as the accounts manager would give them.
class OneAccount : public StoredAccounts {
public:
    QString login;
    QString password;
    std::optional<QString> getCurrentLogin() const override { return login; }
    std::optional<QString> getCurrentPassword() const override { return password; }
    // The register calls and setSessionPassword do nothing, so a sign-in cannot change the login
    // and password that the test compares or reuses.
    void registerQuavindelAccount(const QString&, const QString&, qint64, const QString&, bool) override {}
    void registerFacebookAccount(const QString&, const QString&, const QString&, qint64,
                                 const QString&) override {}
    void registerAppleAccount(const QString&, const QString&, qint64, const QString&) override {}
    void setSessionPassword(const std::optional<QString>&) override {}
};

} // namespace

class TestDeveloperPopup : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test calls this before each test function and again before each data row, so a privilege
    // or deep link check set by one row does not reach the next.
    void init() {
        UserDefaults::useTemporaryStore();
        Localization::shared().setLanguage(QStringLiteral("en"));
        QVPrivileges::resetSharedForTesting();
        DeveloperPopup::setDeepLinkCheck({});
    }

    void pagesByPrivilege_data() {
        QTest::addColumn<bool>("serverChange");
        QTest::addColumn<bool>("adminLogin");
        QTest::addColumn<bool>("deepLink");
        QTest::addColumn<QStringList>("debug");
        // Titles are compared as an ordered list. The developer row expects 4 common + 1 + 4 tail
        // = 9 titles; "Connect as..." goes last for an administrator, while "Deep linking" goes
        // between the common titles and the constraints switch.
        const QStringList common{"Reset device", "Reset accounts", "Reset tutos", "Activer debug QVLive"};
        const QStringList tail{"Clear URL Cache", "Cancel", "App cast : Prod", "App cast : dev"};
        const QString constraints = QStringLiteral("Activer debug Constraints");
        // The empty list is never compared: without serverChange the test returns once it has seen
        // that no popup opened.
        QTest::newRow("player") << false << false << false << QStringList();
        QTest::newRow("developer") << true << false << false << common + QStringList{constraints} + tail;
        QTest::newRow("administrator")
            << true << true << false
            << common + QStringList{constraints} + tail + QStringList{"Connect as..."};
        QTest::newRow("deep link") << true << false << true
                                   << common + QStringList{"Deep linking", constraints} + tail;
    }
    void pagesByPrivilege() {
        QFETCH(bool, serverChange);
        QFETCH(bool, adminLogin);
        QFETCH(bool, deepLink);
        QFETCH(QStringList, debug);
        QVPrivileges::sharedPrivileges().setServerChange(serverChange);
        QVPrivileges::sharedPrivileges().setAdminLogin(adminLogin);
        // The flag is captured by value because the stored check outlives this function; it stays
        // in place until init() next clears it.
        DeveloperPopup::setDeepLinkCheck([deepLink] { return deepLink; });
        MainScreenFixture f;
        f.controller().showAdmin();
        if (!serverChange) {
            QVERIFY(!f.controller().popupShown());
            return;
        }
        QCOMPARE(f.popupTitle(), QStringLiteral("Admin"));
        QCOMPARE(buttonTitles(), (QStringList{"Change server", "Debug", "Log out", "Close"}));
        QVERIFY(f.press(QStringLiteral("Debug")));
        QCOMPARE(f.popupTitle(), QStringLiteral("Debug"));
        QCOMPARE(buttonTitles(), debug);
        // A flag switch brings the first page back; the next debug page offers the other way.
        QVERIFY(f.press(QStringLiteral("Activer debug QVLive")));
        QCOMPARE(f.popupTitle(), QStringLiteral("Admin"));
        QVERIFY(f.controller().debugQVLive());
        QVERIFY(f.press(QStringLiteral("Debug")));
        QVERIFY(buttonTitles().contains(QStringLiteral("Désactiver debug QVLive")));
        // Unlike the flag switch, this button leaves the debug page showing.
        QVERIFY(f.press(QStringLiteral("Clear URL Cache")));
        QCOMPARE(f.popupTitle(), QStringLiteral("Debug"));
    }

    // The server page lists the servers; choosing one signs in again there and shows home afresh.
    void serverChangeReconnects() {
        LocalServerFixture server;
        QVERIFY(server.start());
        server.account(QStringLiteral("dev"), QStringLiteral("secret12"));
        // Set before the sign-in, since this test never touches QVPrivileges itself and the admin
        // popup needs serverChange.
        server.local.session().setPrivileges(QJsonObject{{"serverChange", true}});

        ShellFixture shell;
        QVXMainViewController::registerScreens();
        QTemporaryDir dir;
        QVCache cache(dir.path(), 7);
        std::unique_ptr<CoreServer> client = makeTestClient(server.server());
        const QString host = server.server().host();
        // Both entries point at the same local host, so the account also exists on "Dev". The host
        // therefore cannot show that the switch happened; the display name and a new session id
        // do.
        client->setServers(
            {TargetServer(TargetServer::TargetServerID::production, QStringLiteral("Prod"), host),
             TargetServer(TargetServer::TargetServerID::development, QStringLiteral("Dev"), host)});
        OneAccount account;
        account.login = QStringLiteral("dev");
        account.password = QStringLiteral("secret12");
        WindowSessionShell windowShell;
        QVCore::Parts parts;
        parts.coreServer = client.get();
        parts.shell = &windowShell;
        parts.cache = &cache;
        parts.accounts = &account;
        QVCore::installShared(std::make_unique<QVCore>(parts));
        // Declared after the objects that parts points to, so it is destroyed before them.
        SessionTeardown teardown;
        QVCore& core = QVCore::sharedCore();
        bool signedIn = false;
        core.connect(account.login, account.password, false,
                     [&](bool ok, const ErrorPtr&) { signedIn = ok; });
        QTRY_VERIFY_WITH_TIMEOUT(signedIn, 5000);
        const QString firstSession = core.sessionID().value_or(QString());
        shell.controller().showMain();
        auto* main = qobject_cast<QVXMainViewController*>(shell.controller().mainViewController());
        // A QPointer turns null if the old home is deleted, so a new home allocated at the same
        // address cannot be mistaken for it.
        QPointer<QVXHomeViewController> oldHome = main->home();

        shell.controller().showAdmin();
        QVERIFY(MainScreenFixture::press(QStringLiteral("Change server")));
        QCOMPARE(MainScreenFixture::popupTitle(), QStringLiteral("Select a server"));
        QCOMPARE(buttonTitles(), (QStringList{"Prod", "Dev", "Cancel"}));
        QVERIFY(MainScreenFixture::press(QStringLiteral("Dev")));
        QVERIFY(!shell.controller().popupShown());
        // The id is tested for presence before it is read, as it may be missing while the session
        // is being replaced.
        QTRY_VERIFY_WITH_TIMEOUT(core.sessionID() && *core.sessionID() != firstSession, 5000);
        QTRY_VERIFY_WITH_TIMEOUT(!shell.controller().activityWindow(), 5000);
        QCOMPARE(client->server().displayName(), QStringLiteral("Dev"));
        // The main controller must survive the reconnect; only its home is replaced.
        QCOMPARE(shell.controller().currentViewController(), main);
        QVERIFY(main->home() != oldHome);
        QCOMPARE(main->currentContentClass(), QStringLiteral("QVXHomeViewController"));
        QCOMPARE(main->mainMenu()->serverLabel()->text(), host);
    }

    void signInAsAnotherPlayer() {
        LocalServerFixture server;
        QVERIFY(server.start());
        server.account(QStringLiteral("admin"), QStringLiteral("secret12"));
        server.account(QStringLiteral("bob"), QStringLiteral("other123"));
        auto* routes = server.server().findChild<ShellRoutes*>();
        std::unique_ptr<LocalClient> c = server.client();
        // Not an administrator yet: refused.
        bool done = false;
        // Bob's name goes with admin's password: "secret12" is not bob's own "other123", so an
        // accepted login can only rest on the admin account.
        c->server->login(QStringLiteral("bob"), QStringLiteral("secret12"), QStringLiteral("admin"),
                         [&](const LoginResultPtr& result, const ErrorPtr&) {
                             done = true;
                             // Inside the lambda QVERIFY returns from the lambda only, so done is
                             // set first to let the wait below end at once.
                             QVERIFY(!result);
                         });
        QTRY_VERIFY_WITH_TIMEOUT(done, 5000);
        routes->setAdmins({QStringLiteral("admin")});
        // Without this reset the next wait would pass immediately, before the second answer had
        // filled login.
        done = false;
        LoginResultPtr login;
        c->server->login(QStringLiteral("bob"), QStringLiteral("secret12"), QStringLiteral("admin"),
                         [&](const LoginResultPtr& result, const ErrorPtr&) {
                             done = true;
                             login = result;
                         });
        QTRY_VERIFY_WITH_TIMEOUT(done, 5000);
        QVERIFY(login);
        // One entry after two attempts: the refused one must leave no record.
        QCOMPARE(routes->adminSignIns().size(), 1);
        QCOMPARE(routes->adminSignIns().first().player, QStringLiteral("bob"));
    }
};

QTEST_MAIN(TestDeveloperPopup)
#include "tst_developerpopup.moc"
