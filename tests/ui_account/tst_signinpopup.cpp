/*
 * Types and clicks through the sign-in popup inside a test window, then checks the requests that
 * reach a local server and the popup, fields or overlay the user is left with. Answers come back
 * through the event loop, so checks that depend on one poll with a timeout, while checks on the
 * popup's own state follow the click or key at once. Tests that send a request also wait for the
 * activity overlay to go, so that no answer is still due when the fixture is destroyed. The
 * fixture and the Facebook recorder are renewed before each data row.
 */
#include "PromptFixture.h"
#include "Screenshot.h"

#include "platform/Localization.h"
#include "server/QVErrors.h"
#include "ui/account/QVXSignInPopupViewController.h"
#include "ui/kit/FocusRingTextfield.h"

#include <QLayout>
#include <QPointer>
#include <QSignalSpy>

using namespace qv;
using namespace qv::test;

class TestSignInPopup : public QObject {
    Q_OBJECT

    std::unique_ptr<PromptFixture> f;
    // A member rather than a local, because install() is given its address. init() assigns a new
    // value to the same object, so the address stays valid while the recorder is installed.
    RecordingFacebook facebook;

    // Shows a new popup and returns it without ownership. The login is set before the popup is
    // shown; without one the mail field is left for the test to fill. Activating the layout
    // computes the geometry now rather than in a later pass of the event loop, so callers can
    // click on children and measure heights straight away.
    QVXSignInPopupViewController* open(const std::optional<QString>& login = std::nullopt) {
        auto* popup = new QVXSignInPopupViewController();
        popup->setUseEmail(login);
        f->controller().showPopup(popup);
        popup->layout()->activate();
        return popup;
    }
    // Finds a button of the popup on screen by its exact title, in both button lists. Gives null
    // when no popup is up, when it is not a QVXPopupBasic or when no title matches, so callers
    // verify the result before they click. Titles are compared as displayed, which is why callers
    // pass them through L().
    static QVXRoundedButton* button(const QString& title) {
        auto* popup = qobject_cast<QVXPopupBasic*>(PromptFixture::controller().currentPopup());
        if (popup)
            for (QVXRoundedButton* b : popup->btnArray() + popup->btnStaticArray())
                if (b->title() == title)
                    return b;
        return nullptr;
    }
    // On a timeout the macro records a failure and returns from this helper only; the calling test
    // goes on with its next statement.
    void waitOverlayGone() { QTRY_VERIFY_WITH_TIMEOUT(!f->controller().activityWindow(), 5000); }

private Q_SLOTS:
    // When start() fails, QVERIFY leaves init() and Qt Test does not run the test function for
    // that row.
    void init() {
        f = std::make_unique<PromptFixture>();
        QVERIFY(f->start());
        facebook = RecordingFacebook();
        FacebookSignIn::install(&facebook);
    }
    // The fixture goes first, so that windows destroyed with it still find the recorder installed.
    void cleanup() {
        f.reset();
        FacebookSignIn::install(nullptr);
    }

    // Four trimmed characters in each field; the password is cut at 32 and the button and
    // Return follow it.
    void fields_data() {
        QTest::addColumn<QString>("login");
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("enabled");
        // Five characters are typed but only three remain without the blanks, one short of the
        // four needed. The third row does the same to the password.
        QTest::newRow("three-letter login") << " ann "
                                            << "abcd" << false;
        // Exactly four characters on each side, the shortest input that enables the button; the
        // exclamation mark counts like a letter.
        QTest::newRow("four each") << "anna"
                                   << "ab!d" << true;
        QTest::newRow("three-letter password") << "anna"
                                               << " abc " << false;
        QTest::newRow("both empty") << ""
                                    << "" << false;
    }
    void fields() {
        QFETCH(QString, login);
        QFETCH(QString, password);
        QFETCH(bool, enabled);
        auto* popup = open();
        // Asks the window for its focus widget, not the application, so the check also holds when
        // the test window is not the active one.
        QCOMPARE(f->window->focusWidget(), popup->mailTxtField());
        QTest::keyClicks(popup->mailTxtField(), login);
        QTest::keyClicks(popup->passwordTxtField(), password);
        QCOMPARE(popup->btn()->isEnabled(), enabled);
        // The spy is created after the typing and is read in the disabled rows only. There Return
        // must neither emit returnPressed nor raise the overlay, which would mean that a sign-in
        // had begun.
        QSignalSpy returned(popup->passwordTxtField(), &QLineEdit::returnPressed);
        if (!enabled) {
            QTest::keyClick(popup->passwordTxtField(), Qt::Key_Return);
            QVERIFY(!f->controller().activityWindow());
            QCOMPARE(returned.count(), 0);
        }
        // setText() bypasses the keyboard, so this shows that the cut also applies to text set by
        // code: 40 letters go in and 32 stay. It does not depend on the button, hence it runs for
        // every row.
        popup->passwordTxtField()->setText(QString(40, u'p'));
        QCOMPARE(popup->passwordTxtField()->text(), QString(32, u'p'));
        // One click must change both things together: the echo mode to plain text and the icon to
        // the closed eye.
        QTest::mouseClick(popup->seePasswordBtn(), Qt::LeftButton);
        QCOMPARE(popup->passwordTxtField()->echoMode(), QLineEdit::Normal);
        QCOMPARE(popup->eyeImageName(), QStringLiteral("icon-eye-closed"));
    }

    // Opened with an address, a wrong password goes to the central handler; the right one, typed
    // with blanks, signs in as that player, shows the home screen and closes.
    void signIn() {
        // The login used below is the address, so the nickname checked at the end can't simply be
        // an echo of what was typed.
        f->player(QStringLiteral("Ann"), QStringLiteral("ann-pass"), QStringLiteral("ann@mail.fr"));
        auto* popup = open(QStringLiteral("ann@mail.fr"));
        QCOMPARE(popup->mailTxtField()->text(), QStringLiteral("ann@mail.fr"));
        // The login is filled in but the password is still empty, so one valid field is not
        // enough.
        QVERIFY(!popup->btn()->isEnabled());
        QTest::keyClicks(popup->passwordTxtField(), "wrong-pass");
        QTest::keyClick(popup->passwordTxtField(), Qt::Key_Return);
        QTRY_COMPARE_WITH_TIMEOUT(f->popupMessage(), QVErrors::stringForError(10126), 5000);
        waitOverlayGone();

        // The error popup has not been closed here. The wait below wants no popup at all, so a
        // successful sign-in must not leave the error behind either.
        popup = open(QStringLiteral("ann@mail.fr"));
        QTest::keyClicks(popup->passwordTxtField(), "  ann-pass  ");
        QTest::mouseClick(popup->btn(), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!f->controller().popupShown(), 5000);
        waitOverlayGone();
        QCOMPARE(QVCore::sharedCore().player()->pseudo(), std::optional<QString>(QStringLiteral("Ann")));
        // The stored account and the running session must name the same player, not just both
        // exist.
        QCOMPARE(f->accounts().currentAccount()->playerID(), QVCore::sharedCore().player()->playerID());
    }

    // A refused password: the error takes the popup's place, and its button brings the popup back
    // with the login and the password as typed, the password ready to be typed over.
    void refusedKeepsPopup() {
        f->player(QStringLiteral("Ann"), QStringLiteral("ann-pass"), QStringLiteral("ann@mail.fr"));
        auto* popup = open();
        // Turns null if the popup is deleted while the error is shown; it is checked before the
        // raw pointer is used again.
        QPointer<QVXSignInPopupViewController> alive(popup);
        QTest::keyClicks(popup->mailTxtField(), "ann@mail.fr");
        QTest::keyClicks(popup->passwordTxtField(), "wrong-pass");
        QTest::keyClick(popup->passwordTxtField(), Qt::Key_Return);
        QTRY_COMPARE_WITH_TIMEOUT(f->popupMessage(), QVErrors::stringForError(10126), 5000);
        auto* error = qobject_cast<QVXPopupBasic*>(f->controller().currentPopup());
        // The cast to the base class lets pointers to two different popup classes be compared.
        QVERIFY(error && error != static_cast<QVXViewController*>(popup));
        // The closing button is the last static one if there are static buttons, otherwise the
        // last of the others. last() needs a list that isn't empty, so the error must have at
        // least one button.
        QTest::mouseClick(error->btnStaticArray().isEmpty() ? error->btnArray().last()
                                                            : error->btnStaticArray().last(),
                          Qt::LeftButton);
        waitOverlayGone();
        QVERIFY(alive);
        QTRY_COMPARE_WITH_TIMEOUT(f->controller().currentPopup(), popup, 5000);
        // The popup is current again and nothing waits beneath it: it was taken off the stack, not
        // shown a second time.
        QCOMPARE(f->controller().countPopupStack(), 0);
        QCOMPARE(popup->mailTxtField()->text(), QStringLiteral("ann@mail.fr"));
        // The whole text has to be selected, so that the keys typed next replace it. Without the
        // selection the field would hold both passwords joined together and the second sign-in
        // would be refused.
        QCOMPARE(popup->passwordTxtField()->selectedText(), QStringLiteral("wrong-pass"));
        QTest::keyClicks(popup->passwordTxtField(), "ann-pass");
        QTest::keyClick(popup->passwordTxtField(), Qt::Key_Return);
        QTRY_VERIFY_WITH_TIMEOUT(!f->controller().popupShown(), 5000);
        waitOverlayGone();
        QCOMPARE(QVCore::sharedCore().player()->pseudo(), std::optional<QString>(QStringLiteral("Ann")));
    }

    // Each sign-in holds the window's overlay until its own answer: a second one sent before the
    // first answers keeps it up after the first, and a popup gone meanwhile leaves it to go with
    // the answer.
    void overlayPerSignIn() {
        f->player(QStringLiteral("Ann"), QStringLiteral("ann-pass"), QStringLiteral("ann@mail.fr"));
        auto* popup = open(QStringLiteral("ann@mail.fr"));
        QTest::keyClicks(popup->passwordTxtField(), "wrong-pass");
        // Two clicks back to back, with no wait between them in which the first answer could be
        // handled, so two requests are under way and the count is 2.
        QTest::mouseClick(popup->btn(), Qt::LeftButton);
        QTest::mouseClick(popup->btn(), Qt::LeftButton);
        QCOMPARE(f->controller().activityHolds(), 2);
        // Both requests are still unanswered. The holds are counted by the controller, so deleting
        // the popup must not release them.
        delete popup;
        QVERIFY(f->controller().activityWindow());
        // Only the two answers can bring the count from 2 to 0 now. A hold tied to the deleted
        // popup would stay and time out here.
        QTRY_COMPARE_WITH_TIMEOUT(f->controller().activityHolds(), 0, 5000);
        waitOverlayGone();
    }

    // Facebook is offered only where it is set up and the current account is not a Facebook or
    // Apple one; without it the popup ends 4 points under the button.
    void facebookRow_data() {
        QTest::addColumn<bool>("available");
        QTest::addColumn<QString>("front"); // kind of the current stored account
        QTest::addColumn<bool>("shown");
        QTest::newRow("password account") << true << "quavindel" << true;
        QTest::newRow("facebook account") << true << "facebook" << false;
        QTest::newRow("apple account") << true << "apple" << false;
        QTest::newRow("not set up") << false << "quavindel" << false;
    }
    // Availability and the stored account are both set before open(), so the popup finds them in
    // place when it decides whether to show the row.
    void facebookRow() {
        QFETCH(bool, available);
        QFETCH(QString, front);
        QFETCH(bool, shown);
        facebook.available = available;
        if (front == QLatin1String("facebook"))
            f->accounts().registerFacebookAccount(QStringLiteral("Fb"), QStringLiteral("fb1"),
                                                  QStringLiteral("t"), 9, f->host());
        else if (front == QLatin1String("apple"))
            f->accounts().registerAppleAccount(QStringLiteral("apple-1"), QStringLiteral("Ap"), 9, f->host());
        else
            f->accounts().registerQuavindelAccount(QStringLiteral("Pw"), QStringLiteral("pw-pass"), 9,
                                                   f->host(), true);
        auto* popup = open();
        QCOMPARE(popup->facebookLoginBtn()->isVisible(), shown);
        QCOMPARE(popup->orRowView()->isVisible(), shown);
        // QRect::bottom() is top plus height minus one, so one more is subtracted. For example, a
        // button at 100 with a height of 44 has its bottom() at 143; in a popup 148 high that
        // gives 148 - 143 - 1 = 4.
        if (!shown)
            QCOMPARE(popup->height() - popup->btn()->geometry().bottom() - 1, 4);
        // The pictures are saved, not compared. Events are processed after each resize so that the
        // new layout is in place before the picture is taken. Blanks in the row name become
        // hyphens, as in signinpopup-not-set-up-800.
        for (const QSize size : {QSize(1280, 800), QSize(800, 600)}) {
            f->window->resize(size);
            QCoreApplication::processEvents();
            saveScreenshot(f->window.get(),
                           QStringLiteral("signinpopup-%1-%2")
                               .arg(QString::fromLatin1(QTest::currentDataTag()).replace(' ', '-'))
                               .arg(size.width()));
        }
    }

    // The forgotten-password request starts with the login; an unknown one is refused, a known
    // one is sent by a server that mails and refused by the local one; Cancel leaves no popup.
    void forgottenPassword_data() {
        QTest::addColumn<QString>("login");
        QTest::addColumn<bool>("mailed");
        QTest::addColumn<QString>("message");
        QTest::newRow("unknown") << "nobody@mail.fr" << false << QVErrors::stringForError(10113);
        QTest::newRow("known, a server that mails")
            << LocalTestAccounts::kPseudo << true << L("yourPasswordHasBeenSent");
        QTest::newRow("known, the local server")
            << LocalTestAccounts::kPseudo << false << QVErrors::stringForError(10105);
        // A trial player who chose a password but gave no address: there is nowhere to send it.
        QTest::newRow("trial player") << "Guest42" << false << QVErrors::stringForError(10115);
    }
    void forgottenPassword() {
        QFETCH(QString, login);
        QFETCH(bool, mailed);
        QFETCH(QString, message);
        // The scripted answer has to be queued before Send is clicked. In the other rows nothing
        // is queued and the local server answers by itself.
        if (mailed)
            f->local.server().enqueueAnswer("presence", "sendPassword", ScriptedAnswer::data(true));
        // Added for every row, though only the trial player row asks for it. Its address ends in
        // the guest mail domain, which is what that row expects to be refused.
        f->player(QStringLiteral("Guest42"), QStringLiteral("chosen42"),
                  QStringLiteral("guest42") + LocalAccount::kGuestMailDomain);
        auto* popup = open();
        // A blank on each side of the login; both the prefilled text and the request must hold it
        // without them.
        QTest::keyClicks(popup->mailTxtField(), " " + login + " ");
        QTest::mouseClick(popup->forgotPasswordBtn(), Qt::LeftButton);
        QCOMPARE(QVXPopupManager::sharedManager().textFieldContent(), std::optional<QString>(login));
        QVERIFY(button(L("Send")));
        QTest::mouseClick(button(L("Send")), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(f->popupMessage(), message, 5000);
        waitOverlayGone();
        // Read after the message has appeared, by which time the request is recorded; first() on
        // an empty list would stop the test.
        QCOMPARE(
            f->local.server().requestsTo("presence", "sendPassword").first().json().value("login").toString(),
            login);

        // Starts over while the message of the first half is still up, so the last check covers
        // that popup as well as the two opened here.
        popup = open();
        QTest::mouseClick(popup->forgotPasswordBtn(), Qt::LeftButton);
        QVERIFY(button(L("Cancel")));
        QTest::mouseClick(button(L("Cancel")), Qt::LeftButton);
        QTRY_VERIFY(!f->controller().popupShown());
    }

    // A refused request: the error takes the popup's place and its button brings the popup back
    // with the address as typed, which Send sends again.
    void forgottenPasswordRefusedComesBack() {
        auto* popup = open();
        QTest::keyClicks(popup->mailTxtField(), LocalTestAccounts::kPseudo);
        QTest::mouseClick(popup->forgotPasswordBtn(), Qt::LeftButton);
        QVERIFY(button(L("Send")));
        auto* asking = qobject_cast<QVXPopupBasic*>(f->controller().currentPopup());
        QVERIFY(asking);
        const QPointer<QVXPopupBasic> alive(asking);
        // The field comes prefilled with the login, so it is selected for the typed address to
        // replace it. The address then differs from the first popup's login, which shows that the
        // text kept is the one typed here.
        asking->txtField()->selectAll();
        QTest::keyClicks(asking->txtField(), QStringLiteral("ann@mail.fr"));
        // Queued once, for the first Send; the second Send is checked by its request and not by
        // its answer.
        f->local.server().enqueueAnswer("presence", "sendPassword",
                                        ScriptedAnswer::exception("COMMON_INTERNAL_SERVER_ERROR", "no"));
        QTest::mouseClick(button(L("Send")), Qt::LeftButton);
        // Waits for any other popup rather than for a given message, since only the exchange of
        // popups matters here.
        QTRY_VERIFY_WITH_TIMEOUT(f->controller().currentPopup() != asking, 5000);
        waitOverlayGone();
        auto* error = qobject_cast<QVXPopupBasic*>(f->controller().currentPopup());
        QVERIFY(error);
        QTest::mouseClick(error->btnStaticArray().isEmpty() ? error->btnArray().last()
                                                            : error->btnStaticArray().last(),
                          Qt::LeftButton);
        QVERIFY(alive);
        QTRY_COMPARE_WITH_TIMEOUT(f->controller().currentPopup(), asking, 5000);
        QCOMPARE(f->controller().countPopupStack(), 0);
        QCOMPARE(asking->txtField()->text(), QStringLiteral("ann@mail.fr"));

        QTest::mouseClick(button(L("Send")), Qt::LeftButton);
        // One request from the refused Send and one from the repeated one; the last must carry the
        // address again.
        QTRY_COMPARE_WITH_TIMEOUT(f->local.server().requestsTo("presence", "sendPassword").size(), 2, 5000);
        QCOMPARE(
            f->local.server().requestsTo("presence", "sendPassword").last().json().value("login").toString(),
            QStringLiteral("ann@mail.fr"));
        waitOverlayGone();
    }
};

// The Q_OBJECT class is defined in a .cpp, so its moc output has to be included after the class
// for the program to link.
QTEST_MAIN(TestSignInPopup)
#include "tst_signinpopup.moc"
