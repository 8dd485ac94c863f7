/*
 * Walks the way from launch to the first screen a player can use, against a local server, for each
 * kind of stored account and for none. A test first prepares accounts, keyring or identity
 * providers, then calls showLaunch() or opens the login view, and polls the class name of the
 * current screen until the expected one is reached. Where a test calls launch() again, it plays
 * the next start of the program with what the last one stored. Identity providers and screen
 * factories are shared by the whole process, so cleanup() puts them back for the next test.
 */
#include "AccountRoadFixture.h"

#include "accounts/FacebookSignIn.h"
#include "platform/AppleIdentityProvider.h"
#include "platform/Localization.h"
#include "platform/MainQueue.h"
#include "server/QVErrors.h"
#include "ui/account/QVXIntroViewController.h"
#include "ui/account/QVXSignInViewController.h"
#include "ui/account/QVXStartupViewController.h"

#include <QElapsedTimer>

using namespace qv;
using namespace qv::test;

namespace {

// Class names as currentClass() returns them. kStartup is also the key under which the start-up
// screen's factory is registered.
const QString kStartup = QStringLiteral("QVXStartupViewController");
const QString kIntro = QStringLiteral("QVXIntroViewController");
const QString kSignIn = QStringLiteral("QVXSignInViewController");
const QString kMain = QStringLiteral("QVXMainViewController");
const QString kGame = QStringLiteral("GameViewControllerX");

// Answers a credential query with the state set by the test. The state is copied before posting,
// so the answer no longer depends on this object, and the completion goes through the main queue
// so that it runs after the call has returned.
class FakeApple : public AppleIdentityProvider {
public:
    // As built, the fake is available and authorised, which appleAuthorized() relies on; apple()
    // overwrites both fields before installing it.
    bool available = true;
    CredentialState state = CredentialState::authorized;
    bool isAvailable() const override { return available; }
    void getCredentialState(const QString&, StateCompletion completion) override {
        const CredentialState s = state;
        MainQueue::post([completion, s] { completion(s); });
    }
};

// A Facebook sign-in that shows its window and never answers.
class SilentFacebook : public FacebookSignIn {
public:
    // Counts the attempts to connect. As no answer ever follows one, the start-up screen can only
    // move on by its own fallback.
    int connects = 0;
    int clears = 0;
    bool isAvailable() const override { return true; }
    void connectToFacebook(bool) override { ++connects; }
    void clearToken() override { ++clears; }
};

} // namespace

class TestStartRoad : public QObject {
    Q_OBJECT

    std::unique_ptr<AccountRoadFixture> f;

    // Clears both fields first, because the screen may open with a login filled in, then submits
    // with Return from the password field. It does not wait for an answer; the callers do.
    void typeAndReturn(QVXSignInViewController* screen, const QString& login, const QString& password) {
        screen->mailTxtField()->clear();
        screen->passwordTxtField()->clear();
        QTest::keyClicks(screen->mailTxtField(), login);
        QTest::keyClicks(screen->passwordTxtField(), password);
        QTest::keyClick(screen->passwordTxtField(), Qt::Key_Return);
    }

    // Replaces the start-up screen's factory by one with a fallback delay in milliseconds. It must
    // be called before showLaunch(), which creates the screen. The delay is captured by value
    // because the lambda runs after this function has returned.
    void useStartupWithFallback(int ms) {
        ScreenFactory::registerScreen(kStartup, [ms] {
            auto* s = new QVXStartupViewController();
            s->setFacebookFallback(ms);
            return s;
        });
    }

private Q_SLOTS:
    void init() {
        f = std::make_unique<AccountRoadFixture>();
        QVERIFY(f->start());
    }
    void cleanup() {
        f.reset();
        FacebookSignIn::install(nullptr);
        AppleIdentityProvider::resetShared();
        // Brings back the normal factory; otherwise the tests that follow would run with the delay
        // set by useStartupWithFallback().
        QVXStartupViewController::registerScreen();
    }

    // No account: the intro at once without a request; Yes, the seeded login, the main screen with
    // the password in the keyring alone; the next launch signs in without a word from the user.
    void newcomerSignsInAndIsRemembered() {
        f->controller().showLaunch();
        QTRY_COMPARE(f->currentClass(), kIntro);
        // With nothing stored there is nothing to sign in with, so the server must not have been
        // contacted at all.
        QVERIFY(f->local.server().requests().isEmpty());
        auto* intro = f->current<QVXIntroViewController>();
        QVERIFY(intro->cancelBtn()->isHidden());
        QTest::mouseClick(intro->btn1(), Qt::LeftButton);
        auto* signIn = f->current<QVXSignInViewController>();
        QVERIFY(signIn);
        QVERIFY(signIn->btnBack()->isVisible());
        QCOMPARE(signIn->window()->focusWidget(), signIn->mailTxtField());
        // Blanks before the login and after the password. The stored values are compared without
        // them below, so they must be trimmed before being sent and kept.
        typeAndReturn(signIn, "  " + LocalTestAccounts::kPseudo, LocalTestAccounts::kPassword + "  ");
        QTRY_COMPARE_WITH_TIMEOUT(f->currentClass(), kMain, 5000);
        QVERIFY(f->controller().stack().isEmpty());
        QCOMPARE(f->accounts().accounts().size(), 1);
        const AccountPtr stored = f->accounts().currentAccount();
        QCOMPARE(stored->login(), std::optional<QString>(LocalTestAccounts::kPseudo));
        QCOMPARE(stored->server(), f->host());
        // Polled, since the password may reach the keyring after the main screen is shown. The key
        // is built from the stored account, as the program itself would look it up.
        QTRY_COMPARE(f->secrets.values().value(AccountsManager::secretKey(*stored, "password")),
                     LocalTestAccounts::kPassword);
        // The saved list of accounts is searched as raw text, so the password would be found under
        // whatever field it was written.
        QVERIFY(!UserDefaults::standard()
                     .stringForKey(AccountsManager::kAccountsKey)
                     .value_or(QString())
                     .contains(LocalTestAccounts::kPassword));

        f->launch();
        // Drops the requests of the first run, so that the single login counted below belongs to
        // the second launch.
        f->local.server().clearRequests();
        f->controller().showLaunch();
        QTRY_COMPARE_WITH_TIMEOUT(f->currentClass(), kMain, 5000);
        QCOMPARE(f->local.server().requestsTo("presence", "login").size(), 1);
    }

    // A stored password the server refuses: the sign-in screen, no popup, the login filled in.
    void wrongStoredPassword() {
        // The id is taken from the server's own record, so the password is the only thing wrong
        // with the stored account.
        const qint64 id = f->local.state().accounts().find(LocalTestAccounts::kPseudo)->playerID;
        f->accounts().registerQuavindelAccount(LocalTestAccounts::kPseudo, QStringLiteral("not-the-one"), id,
                                               f->host(), true);
        f->controller().showLaunch();
        QTRY_COMPARE_WITH_TIMEOUT(f->currentClass(), kSignIn, 5000);
        QVERIFY(!f->controller().popupShown());
        auto* signIn = f->current<QVXSignInViewController>();
        QCOMPARE(signIn->mailTxtField()->text(), LocalTestAccounts::kPseudo);
        // The login is already there, so the cursor waits in the password field; for a newcomer it
        // waits in the mail field.
        QCOMPARE(signIn->window()->focusWidget(), signIn->passwordTxtField());
        // The screen was reached from launch and not from the intro, so it offers neither a way
        // back nor a cancel.
        QVERIFY(!signIn->btnBack()->isVisible());
        QVERIFY(!signIn->cancelBtn()->isVisible());
    }

    // A stored account of another server is neither signed in with nor offered.
    void accountOfAnotherServer() {
        // Login and password would be accepted here; only the server name differs from the
        // fixture's host, so that alone must rule the account out.
        f->accounts().registerQuavindelAccount(LocalTestAccounts::kPseudo, LocalTestAccounts::kPassword, 5,
                                               QStringLiteral("elsewhere.example"), true);
        f->controller().showLaunch();
        QTRY_COMPARE(f->currentClass(), kIntro);
        QVERIFY(f->local.server().requests().isEmpty());
        f->controller().openLoginView(true);
        // Even when the login view is opened by hand, the other server's password must not be
        // filled in.
        QCOMPARE(f->current<QVXSignInViewController>()->passwordTxtField()->text(), QString());
    }

    // A typed password the server refuses: its popup, and the screen stays.
    void wrongTypedPassword() {
        f->controller().openLoginView(true);
        typeAndReturn(f->current<QVXSignInViewController>(), LocalTestAccounts::kPseudo, "wrong-password");
        QTRY_COMPARE_WITH_TIMEOUT(f->popupMessage(), QVErrors::stringForError(10126), 5000);
        QCOMPARE(f->currentClass(), kSignIn);
        // A refused sign-in must not leave an account behind, or the next launch would try it.
        QVERIFY(f->accounts().accounts().isEmpty());
        // Once the popup is closed, typing again replaces the password and leaves the login.
        auto* popup = qobject_cast<QVXPopupBasic*>(f->controller().currentPopup());
        QVERIFY(popup);
        // Lets the popup finish its layout, so that the click lands on the button.
        QCoreApplication::processEvents();
        const QList<QVXRoundedButton*> buttons = popup->btnArray() + popup->btnStaticArray();
        // Exactly one button over both lists, so first() is the closing button whichever list
        // holds it.
        QCOMPARE(buttons.size(), 1);
        QTest::mouseClick(buttons.first(), Qt::LeftButton);
        QTRY_VERIFY(!f->controller().currentPopup());
        auto* signIn = f->current<QVXSignInViewController>();
        // Types into whichever widget has the focus instead of naming the password field. The
        // result is right only if closing the popup gave the focus back to that field with its old
        // text selected.
        QTest::keyClicks(signIn->window()->focusWidget(), QStringLiteral("retyped"));
        QCOMPARE(signIn->mailTxtField()->text(), LocalTestAccounts::kPseudo);
        QCOMPARE(signIn->passwordTxtField()->text(), QStringLiteral("retyped"));
    }

    // No, then the first deal: a real trial account, signed in and remembered, the game table with
    // nothing to go back to.
    void firstDealWithTrialAccount() {
        f->controller().showLaunch();
        QTRY_COMPARE(f->currentClass(), kIntro);
        auto* intro = f->current<QVXIntroViewController>();
        // The intro stays the same object and changes its step: after this click btn1 no longer
        // leads to the sign-in screen but starts the first deal.
        QTest::mouseClick(intro->btn2(), Qt::LeftButton);
        QVERIFY(intro->cancelBtn()->isVisible());
        QCOMPARE(intro->messageLabel()->text(), QString());
        QTest::mouseClick(intro->btn1(), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(f->currentClass(), kGame, 5000);
        QVERIFY(f->controller().stack().isEmpty());
        const AccountPtr stored = f->accounts().currentAccount();
        QVERIFY(stored && stored->login()->startsWith(QLatin1String("Guest")));
        // The account must exist on the server as well, not only in the local list.
        QVERIFY(f->local.state().accounts().find(*stored->login()));
        QTRY_VERIFY(f->secrets.values().contains(AccountsManager::secretKey(*stored, "password")));
        QCOMPARE(f->local.server().requestsTo("presence", "createAnonymousAccount").size(), 1);
    }

    // The lessons first, back to the offers, then the first deal: one trial account for both, so
    // that what he did in the lessons stays his.
    void lessonsThenFirstDealWithOneTrialAccount() {
        f->controller().showLaunch();
        QTRY_COMPARE(f->currentClass(), kIntro);
        auto* intro = f->current<QVXIntroViewController>();
        // The first click says No and shows the offers; the second, on the same button, picks the
        // lessons.
        QTest::mouseClick(intro->btn2(), Qt::LeftButton);
        QTest::mouseClick(intro->btn2(), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(f->currentClass(), QStringLiteral("QVXLinHomeViewController"), 5000);
        // Kept to compare after the deal. The trial account already exists at this point, created
        // on the way to the lessons.
        const QString guest = *f->accounts().currentAccount()->login();
        QVERIFY(f->controller().hasPrevious());
        f->controller().showPrevious();
        QTRY_COMPARE(f->currentClass(), kIntro);
        // Compares the object and not just the class: the intro was kept on the stack, so it is
        // still at the offers and btn1 starts the deal at once.
        QCOMPARE(f->current<QVXIntroViewController>(), intro);
        QTest::mouseClick(intro->btn1(), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(f->currentClass(), kGame, 5000);
        QCOMPARE(*f->accounts().currentAccount()->login(), guest);
        QCOMPARE(QVCore::sharedCore().player()->pseudo(), std::optional<QString>(guest));
        // One creation over both paths: the deal reused the guest account in place of asking for
        // another.
        QCOMPARE(f->local.server().requestsTo("presence", "createAnonymousAccount").size(), 1);
    }

    // The trial account on a machine whose keyring keeps nothing: at the next launch its password is
    // gone and was never shown, so the sign-in screen leads back to the intro, where a new trial
    // account plays on.
    void trialAccountWithoutKeyring() {
        // Set before the launch, so the trial password is never stored. The first run still
        // reaches the game, since the session does not need the keyring.
        f->secrets.setFailing(true);
        f->controller().showLaunch();
        QTRY_COMPARE(f->currentClass(), kIntro);
        auto* intro = f->current<QVXIntroViewController>();
        QTest::mouseClick(intro->btn2(), Qt::LeftButton);
        QTest::mouseClick(intro->btn1(), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(f->currentClass(), kGame, 5000);
        const QString guest = *f->accounts().currentAccount()->login();

        f->launch();
        f->controller().showLaunch();
        QTRY_COMPARE_WITH_TIMEOUT(f->currentClass(), kSignIn, 5000);
        auto* signIn = f->current<QVXSignInViewController>();
        QCOMPARE(signIn->mailTxtField()->text(), guest);
        // Unlike for an account whose password the player knows, Back is offered here: nobody was
        // shown this password, so the screen would otherwise be a dead end.
        QVERIFY(signIn->btnBack()->isVisible());
        QTest::mouseClick(signIn->btnBack(), Qt::LeftButton);
        QTRY_COMPARE(f->currentClass(), kIntro);
        // Fetched again, because the earlier pointer belongs to the run before launch().
        intro = f->current<QVXIntroViewController>();
        QTest::mouseClick(intro->btn2(), Qt::LeftButton);
        QTest::mouseClick(intro->btn1(), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(f->currentClass(), kGame, 5000);
        // A different name shows that a second account was created and that the one without a
        // password was not reused.
        QVERIFY(*f->accounts().currentAccount()->login() != guest);
    }

    // A player without a nickname: signed in, out again, and the intro holds the account.
    void noPseudoGoesToIntro() {
        // The account has no nickname, so its address serves as the login, both for the lookup and
        // for the stored account.
        const qint64 id = f->local.state().accounts().find(LocalTestAccounts::kNoPseudoMail)->playerID;
        f->accounts().registerQuavindelAccount(LocalTestAccounts::kNoPseudoMail,
                                               LocalTestAccounts::kNoPseudoPassword, id, f->host(), true);
        f->controller().showLaunch();
        QTRY_COMPARE_WITH_TIMEOUT(f->currentClass(), kIntro, 5000);
        auto* intro = f->current<QVXIntroViewController>();
        // The intro carries the login and password on, so the player need not type them again once
        // a nickname is chosen.
        QCOMPARE(intro->pseudo(), std::optional<QString>(LocalTestAccounts::kNoPseudoMail));
        QCOMPARE(intro->password(), std::optional<QString>(LocalTestAccounts::kNoPseudoPassword));
        // The sign-in that revealed the missing nickname has been undone; no session may stay open
        // behind the intro.
        QVERIFY(!QVCore::sharedCore().sessionID());
    }

    // The state travels through the table as an int and is cast back in apple(). A revoked
    // identity leads to the sign-in screen, an unknown one to the intro.
    void apple_data() {
        QTest::addColumn<bool>("available");
        QTest::addColumn<int>("state");
        QTest::addColumn<QString>("screen");
        QTest::newRow("no Sign in with Apple") << false << 0 << kSignIn;
        QTest::newRow("revoked") << true << int(AppleIdentityProvider::CredentialState::revoked) << kSignIn;
        QTest::newRow("not found") << true << int(AppleIdentityProvider::CredentialState::notFound) << kIntro;
    }
    // The fallbacks come 0.1 s after the start-up screen shows.
    void apple() {
        QFETCH(bool, available);
        QFETCH(int, state);
        QFETCH(QString, screen);
        auto apple = std::make_unique<FakeApple>();
        apple->available = available;
        apple->state = AppleIdentityProvider::CredentialState(state);
        // Ownership moves to the provider here, so the fields have to be set before; the local
        // pointer is empty afterwards.
        AppleIdentityProvider::installShared(std::move(apple));
        f->accounts().registerAppleAccount(QStringLiteral("apple-user"), QStringLiteral("Ada"), 42,
                                           f->host());
        // Started before the launch, so the measured time covers the whole delay. The limit is 90
        // ms and not 100, so that a timer firing slightly early doesn't fail the test.
        QElapsedTimer clock;
        clock.start();
        f->controller().showLaunch();
        // Checked without waiting: the fallback must not replace the start-up screen at once, even
        // when Apple sign-in is unavailable.
        QCOMPARE(f->currentClass(), kStartup);
        QTRY_COMPARE_WITH_TIMEOUT(f->currentClass(), screen, 3000);
        QVERIFY(clock.elapsed() >= 90);
        QVERIFY(!f->controller().popupShown());
    }

    // An authorised identity signs in with Apple through the session.
    void appleAuthorized() {
        AppleIdentityProvider::installShared(std::make_unique<FakeApple>());
        f->accounts().registerAppleAccount(QStringLiteral("apple-user"), QStringLiteral("Ada"), 42,
                                           f->host());
        f->controller().showLaunch();
        // Ends when the request has arrived; the server's answer and the screen that follows are
        // not looked at.
        QTRY_COMPARE_WITH_TIMEOUT(f->local.server().requestsTo("presence", "loginApple").size(), 1, 3000);
    }

    // Without Facebook, or with one that stays silent, the launch ends at the sign-in screen. In
    // the last row the player has moved on to the main screen, and the late fallback must leave
    // him there.
    void facebook_data() {
        QTest::addColumn<bool>("setUp");
        QTest::addColumn<bool>("leaveEarly");
        QTest::addColumn<QString>("screen");
        QTest::newRow("not set up") << false << false << kSignIn;
        QTest::newRow("nothing answers") << true << false << kSignIn;
        QTest::newRow("screen left first") << true << true << kMain;
    }
    void facebook() {
        QFETCH(bool, setUp);
        QFETCH(bool, leaveEarly);
        QFETCH(QString, screen);
        SilentFacebook facebook;
        if (setUp)
            FacebookSignIn::install(&facebook);
        // The early row gets 150 ms, so that showMain() comes before the fallback fires; the
        // others use 60 ms to keep the test short.
        useStartupWithFallback(leaveEarly ? 150 : 60);
        f->accounts().registerFacebookAccount(QStringLiteral("Fay"), QStringLiteral("fb1"),
                                              QStringLiteral("tok"), 43, f->host());
        f->controller().showLaunch();
        // Read straight after the launch: when set up, the attempt is made during showLaunch()
        // itself. When not set up, this object was never installed and its count stays 0.
        QCOMPARE(facebook.connects, setUp ? 1 : 0);
        if (leaveEarly)
            f->controller().showMain();
        QTRY_COMPARE_WITH_TIMEOUT(f->currentClass(), screen, 3000);
        // Bounded wait past the fallback: nothing replaces the screen reached.
        QTest::qWait(300);
        QCOMPARE(f->currentClass(), screen);
        // Still the same count, so the fallback did not try Facebook a second time.
        QCOMPARE(facebook.connects, setUp ? 1 : 0);
    }

    // With a session running, showing the start-up screen again does nothing.
    void sessionRunning() {
        f->controller().openLoginView(true);
        typeAndReturn(f->current<QVXSignInViewController>(), LocalTestAccounts::kPseudo,
                      LocalTestAccounts::kPassword);
        QTRY_COMPARE_WITH_TIMEOUT(f->currentClass(), kMain, 5000);
        // Forgets the typed sign-in above, so that any login found later comes from the start-up
        // screen.
        f->local.server().clearRequests();
        f->controller().showLaunch();
        // A fixed wait, because nothing is expected to happen and there is no condition to poll
        // for.
        QTest::qWait(200);
        QCOMPARE(f->currentClass(), kStartup);
        QVERIFY(f->local.server().requestsTo("presence", "login").isEmpty());
    }
};

// Runs each private slot once per row of its _data slot, with init() and cleanup() around every
// row, so each Apple and Facebook case starts with its own fixture.
QTEST_MAIN(TestStartRoad)
#include "tst_startroad.moc"
