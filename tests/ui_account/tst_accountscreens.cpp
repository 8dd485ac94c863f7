/*
 * Drives the sign-in, intro and start-up screens through their real widgets against a local
 * server, then checks what the user sees and which requests reached that server. A fresh
 * AccountRoadFixture is started before a test and dropped after it, so screens, session and
 * recorded requests do not carry over. A test opens a screen through the fixture's controller,
 * types or clicks, and reads the result from the current screen, the current popup or the server's
 * request list. What the widgets do at once is compared directly, while anything that crosses the
 * network is polled with a timeout.
 */
#include "AccountRoadFixture.h"
#include "Screenshot.h"

#include "platform/Localization.h"
#include "server/QVErrors.h"
#include "ui/account/QVXIntroViewController.h"
#include "ui/account/QVXSignInViewController.h"
#include "ui/account/QVXStartupViewController.h"
#include "ui/kit/FocusRingTextfield.h"
#include "ui/kit/QVXActivityIndicator.h"

#include <QLineEdit>

using namespace qv;
using namespace qv::test;

class TestAccountScreens : public QObject {
    Q_OBJECT

    std::unique_ptr<AccountRoadFixture> f;
    QList<QUrl> opened;

    // Opens the sign-in screen through the controller and returns it as the current screen. The
    // pointer belongs to the screen in the fixture, so it is fetched again after navigation rather
    // than kept.
    QVXSignInViewController* openSignIn() {
        f->controller().openLoginView(true);
        return f->current<QVXSignInViewController>();
    }

private Q_SLOTS:
    void init() {
        f = std::make_unique<AccountRoadFixture>();
        QVERIFY(f->start());
        opened.clear();
        // Contact links land in the opened list instead of a browser. The setter is static and the
        // lambda captures this test object, so init installs it again for each test, after the
        // list has been emptied.
        QVXSignInViewController::setUrlOpener([this](const QUrl& url) {
            opened.append(url);
            return true;
        });
    }
    void cleanup() { f.reset(); }

    // "Sign in" wants a login and 4 trimmed characters of password; the password keeps 32; Return
    // signs in whatever the button says, the login checked first.
    void fieldRules_data() {
        QTest::addColumn<QString>("login");
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<QString>("kept");
        QTest::addColumn<int>("error"); // of Return; 0: the sign-in is sent
        const QString forty = QString(40, QLatin1Char('x'));
        // The login trims to nothing, so 10113 is expected although the four-character password
        // would pass by itself.
        QTest::newRow("spaces-only login") << "   "
                                           << "abcd" << false << "abcd" << 10113;
        QTest::newRow("nothing") << ""
                                 << "" << false << "" << 10113;
        // Three spaces count as no password: the login passes, the password trims to nothing, and
        // Return reports 10123. The field itself keeps the spaces.
        QTest::newRow("no password") << "ann"
                                     << "   " << false << "   " << 10123;
        QTest::newRow("3 characters") << "ann"
                                      << "abc" << false << "abc" << 0;
        // Six characters are typed but only "abc" is left after trimming, so the button stays off.
        // The field still holds the untrimmed text, and Return sends the sign-in.
        QTest::newRow("3 once trimmed") << "ann"
                                        << "  abc " << false << "  abc " << 0;
        QTest::newRow("4 characters") << "ann"
                                      << "abcd" << true << "abcd" << 0;
        // Forty characters go in and 32 stay, which is enough for the button.
        QTest::newRow("40-character paste") << "ann" << forty << true << forty.left(32) << 0;
    }
    void fieldRules() {
        QFETCH(QString, login);
        QFETCH(QString, password);
        QFETCH(bool, enabled);
        QFETCH(QString, kept);
        QFETCH(int, error);
        QVXSignInViewController* screen = openSignIn();
        screen->mailTxtField()->setText(login);
        // As a paste: one insertion of the whole text.
        screen->passwordTxtField()->insert(password);
        // The text and the button are compared before Return is pressed, because Return may open a
        // popup or start a sign-in and so change the screen.
        QCOMPARE(screen->passwordTxtField()->text(), kept);
        QCOMPARE(screen->connectBtn()->isEnabled(), enabled);
        QTest::keyClick(screen->passwordTxtField(), Qt::Key_Return);
        // A refusal is decided on the screen itself: the popup is there as soon as the key is
        // handled, and the server has seen no login. A sign-in that goes out arrives later, so the
        // other branch polls for exactly one request.
        if (error) {
            QCOMPARE(f->popupMessage(), QVErrors::stringForError(error));
            QVERIFY(f->local.server().requestsTo("presence", "login").isEmpty());
        } else {
            QTRY_COMPARE_WITH_TIMEOUT(f->local.server().requestsTo("presence", "login").size(), 1, 5000);
        }
    }

    // The forgotten password starts from the trimmed login; an emptied field is still sent.
    void forgottenPassword() {
        QVXSignInViewController* screen = openSignIn();
        screen->mailTxtField()->setText(QStringLiteral("  ann@example.org "));
        QTest::mouseClick(screen->forgotPasswordBtn(), Qt::LeftButton);
        auto* popup = qobject_cast<QVXPopupBasic*>(f->controller().currentPopup());
        QVERIFY(popup);
        auto* field = qobject_cast<QLineEdit*>(popup->txtField());
        QVERIFY(field);
        QCOMPARE(field->text(), QStringLiteral("ann@example.org"));
        field->clear();
        QVXRoundedButton* send = nullptr;
        // The button is found by its localized title, whichever of the two arrays holds it. With
        // no match send stays null, and the check after the loop ends the test before the click.
        for (QVXRoundedButton* b : popup->btnArray() + popup->btnStaticArray())
            if (b->title() == L(QStringLiteral("Send")))
                send = b;
        QVERIFY(send);
        QTest::mouseClick(send, Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(f->local.server().requestsTo("presence", "sendPassword").size(), 1, 5000);
        QCOMPARE(
            f->local.server().requestsTo("presence", "sendPassword").first().json().value("login").toString(),
            QString());
    }

    void contactPage() {
        QTest::mouseClick(openSignIn()->contactUsBtn(), Qt::LeftButton);
        // The click reaches the recorder synchronously, so no wait is needed. Only the path is
        // compared, which leaves the host and the query free to vary.
        QCOMPARE(opened.size(), 1);
        QCOMPARE(opened.first().path(), QStringLiteral("/go_contact"));
    }

    // Without a Facebook sign-in set up, its row is hidden.
    void facebookHidden() {
        // isHidden() is true for a widget hidden by itself, while isVisible() is also false when a
        // parent is hidden. Either one counts here, so hiding the whole row passes too.
        QVERIFY(openSignIn()->facebookLoginBtn()->isHidden() ||
                !openSignIn()->facebookLoginBtn()->isVisible());
    }

    // No and Cancel go back and forth; Cancel only in the offers.
    void introStates() {
        f->controller().openIntro(std::nullopt, std::nullopt);
        auto* intro = f->current<QVXIntroViewController>();
        // The second round starts from the state Cancel left behind, so it fails if Cancel does
        // not restore the question, its buttons and its own hidden state.
        for (int round = 0; round < 2; ++round) {
            QCOMPARE(intro->messageLabel()->text(), L(QStringLiteral("alreadyHaveAnAccount")));
            QCOMPARE(intro->btn1()->title(), L(QStringLiteral("Yes")));
            QVERIFY(!intro->cancelBtn()->isVisible());
            QTest::mouseClick(intro->btn2(), Qt::LeftButton);
            QCOMPARE(intro->btn1()->title(), L(QStringLiteral("PlayMyFirstDeal")));
            QCOMPARE(intro->btn2()->title(), L(QStringLiteral("learnBridge")));
            QVERIFY(intro->cancelBtn()->isVisible());
            QTest::mouseClick(intro->cancelBtn(), Qt::LeftButton);
        }
    }

    // The lessons offer signs in with the trial account it was given and pushes the lessons home.
    void learnWithGivenAccount() {
        f->controller().openIntro(LocalTestAccounts::kPseudo, LocalTestAccounts::kPassword);
        auto* intro = f->current<QVXIntroViewController>();
        // The same button is clicked twice with two meanings: the first click answers No to the
        // question, the second takes the "learnBridge" offer that has replaced it.
        QTest::mouseClick(intro->btn2(), Qt::LeftButton);
        QTest::mouseClick(intro->btn2(), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(f->currentClass(), QStringLiteral("QVXLinHomeViewController"), 5000);
        // The lessons home sits on top of one other screen, so there is something to go back to.
        // The empty request list below shows that the given account was used and no anonymous one
        // created.
        QCOMPARE(f->controller().stack().size(), 2);
        QVERIFY(f->local.server().requestsTo("presence", "createAnonymousAccount").isEmpty());
        QVERIFY(!f->controller().activityWindow() || !f->controller().activityWindow()->isVisible());
    }

    void screenshots_data() {
        QTest::addColumn<QSize>("size");
        QTest::newRow("800x600") << QSize(800, 600);
        QTest::newRow("1280x800") << QSize(1280, 800);
    }
    void screenshots() {
        QFETCH(QSize, size);
        // The row's tag ends the picture's name, for example "account-intro-offers-800x600", so
        // the two sizes do not overwrite each other.
        const QString suffix = QLatin1Char('-') + QString::fromLatin1(QTest::currentDataTag());
        f->window->resize(size);
        const auto shoot = [&](const QString& name) {
            // Pending layout and paint events must run first, or the picture could show the screen
            // before its last change.
            QCoreApplication::processEvents();
            saveScreenshot(f->window.get(), name + suffix);
        };
        // The start-up screen as it waits: with a session running it stays.
        f->client->setSessionID(QStringLiteral("held"));
        // The session id set just above is a made-up one, there to keep the start-up screen in
        // place. It is cleared again after the picture, before the intro opens.
        f->controller().showLaunch();
        auto* startup = f->current<QVXStartupViewController>();
        QVERIFY(startup);
        startup->activityIndicator()->startAnimating();
        shoot(QStringLiteral("account-startup"));
        f->client->resetSession();
        f->controller().openIntro(std::nullopt, std::nullopt);
        auto* intro = f->current<QVXIntroViewController>();
        shoot(QStringLiteral("account-intro-question"));
        intro->showIntroType(QVXIntroViewController::IntroType::noAccount);
        shoot(QStringLiteral("account-intro-offers"));
        // Reaching the sign-in from the intro leaves a screen to return to. Further down the stack
        // is cleared and the sign-in opened directly, and there the back button must not be
        // visible.
        intro->onLogin();
        f->current<QVXSignInViewController>()->mailTxtField()->setText(QStringLiteral("Rosalind"));
        shoot(QStringLiteral("account-signin-back"));
        f->controller().clearStack();
        f->controller().openLoginView(true);
        QVERIFY(!f->current<QVXSignInViewController>()->btnBack()->isVisible());
        shoot(QStringLiteral("account-signin"));
        // A screen whose minimum size is larger than the window would have made the window grow,
        // so an unchanged size shows that the screens fit.
        QVERIFY(f->window->size() == size);
    }
};

QTEST_MAIN(TestAccountScreens)
#include "tst_accountscreens.moc"
