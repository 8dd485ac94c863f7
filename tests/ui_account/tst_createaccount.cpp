/*
 * Drives the create-account form with simulated keys and clicks and judges it by its widgets, the
 * popup on top and the requests the local server recorded. The usual path is open(), type a
 * nickname, fireCheck() to send its check, wait for the answer, fillRest() for e-mail and
 * password, then submit with Return or a click. Order matters: Validate stays off until the
 * nickname held by the field has been found free. The timers of the form are stopped and their
 * work called directly, so the tests do not depend on typing speed. Where a form comes back after
 * a refusal, the nickname check is run a second time.
 */
#include "PromptFixture.h"
#include "Screenshot.h"

#include "platform/Localization.h"
#include "platform/UsageTracker.h"
#include "server/QVErrors.h"
#include "ui/account/QVXAccountAlreadyExistViewController.h"
#include "ui/account/QVXCreateNewAccountViewController.h"
#include "ui/account/QVXSignInPopupViewController.h"
#include "ui/shell/QVAppDelegate.h"
#include "ui/shell/QVXPopupBasic.h"

#include <QLayout>

using namespace qv;
using namespace qv::test;

// One object serves the whole run; Qt Test calls init() and cleanup() around every data row, so
// state that must not leak from one row to the next is rebuilt there.
class TestCreateAccount : public QObject {
    Q_OBJECT

    std::unique_ptr<PromptFixture> f;
    // Installed by address in init(), so it must outlive that installation. Tests set its flags or
    // read its token directly.
    RecordingFacebook facebook;

    // Shows a new form over whatever popup state the test has prepared. Anything the form depends
    // on, such as the signed-in account or Facebook being available, has to be set before this
    // call.
    QVXCreateNewAccountViewController* open() {
        auto* form = new QVXCreateNewAccountViewController();
        f->controller().showPopup(form);
        // Forces the layout now instead of at the next event loop pass, so visibility and geometry
        // can be read as soon as open() returns.
        form->layout()->activate();
        return form;
    }
    // A running total since the fixture started, not a count for one form; callers compare it with
    // an earlier value.
    int checks() { return int(f->local.server().requestsTo("player", "checkCredentials").size()); }
    // Runs the pending nickname check now and waits for its request.
    void fireCheck(QVXCreateNewAccountViewController* form) {
        // Read before the check is sent, so earlier checks do not matter: with 2 recorded so far,
        // the wait below ends at 3.
        const int before = checks();
        // Also a precondition for callers: the last edit must have left a nickname long enough to
        // be checked, otherwise no timer runs and the helper fails here.
        QVERIFY(form->checkTimer()->isActive());
        // Stopped first, or the timer could fire during the wait and send a second request, and
        // the exact count would be missed.
        form->checkTimer()->stop();
        form->checkPseudo();
        // Waits for the request to reach the server, not for its answer to reach the form. Callers
        // still have to poll pseudoCheckName() or pseudoIsChecked(). The macro returns from the
        // enclosing function, which is why this helper is void.
        QTRY_COMPARE_WITH_TIMEOUT(checks(), before + 1, 5000);
    }
    // Typing goes in at the cursor and does not clear the fields, so this is meant for a form
    // whose e-mail and password are still empty.
    void fillRest(QVXCreateNewAccountViewController* form, const QString& mail) {
        QTest::keyClicks(form->mailTxtField(), mail);
        QTest::keyClicks(form->passwordTxtField(), "newpass1");
        // Stopping the timer and calling updateBtn() makes the state of Validate current on
        // return; otherwise it would lag behind the last key.
        form->updateTimer()->stop();
        form->updateBtn();
    }
    // The popup that answers a request can be on top while the activity window is still up, so
    // tests wait for this before they go on to use that popup.
    void waitOverlayGone() { QTRY_VERIFY_WITH_TIMEOUT(!f->controller().activityWindow(), 5000); }

private Q_SLOTS:
    void init() {
        f = std::make_unique<PromptFixture>();
        QVERIFY(f->start());
        // A fresh object drops the token and the flags left by the previous row, such as the
        // availability that facebookRow() changes.
        facebook = RecordingFacebook();
        FacebookSignIn::install(&facebook);
        // The form is opened by a player who is already signed in. That is what lets ownNickname()
        // test his own name and create() test that a refusal leaves him signed in.
        QVERIFY(f->signIn(LocalTestAccounts::kPseudo, LocalTestAccounts::kPassword));
    }
    void cleanup() {
        // The fixture goes first, so Facebook is still installed while the window and its popups
        // are torn down.
        f.reset();
        FacebookSignIn::install(nullptr);
    }

    // Three letters send nothing; the fourth starts one delayed check that fast typing restarts;
    // an answer for a nickname the field no longer holds decides nothing; any change disables
    // Validate until the current nickname is found free.
    void nicknameCheck() {
        auto* form = open();
        QVERIFY(!form->btn()->isEnabled());
        QTest::keyClicks(form->pseudoTxtField(), "Ann");
        QVERIFY(!form->checkTimer()->isActive());
        // The field takes the a and drops the exclamation mark, so Ann becomes Anna: four letters,
        // enough to start the timer.
        QTest::keyClicks(form->pseudoTxtField(), "a!");
        QCOMPARE(form->pseudoTxtField()->text(), QStringLiteral("Anna"));
        QVERIFY(form->checkTimer()->isActive());
        QCOMPARE(form->checkTimer()->interval(), 500);
        QTest::keyClicks(form->pseudoTxtField(), "12");
        fireCheck(form);
        QCOMPARE(f->local.server()
                     .requestsTo("player", "checkCredentials")
                     .last()
                     .json()
                     .value("pseudo")
                     .toString(),
                 QStringLiteral("Anna12"));
        // The answer arrives after fireCheck() has returned, hence the polling.
        QTRY_COMPARE_WITH_TIMEOUT(form->pseudoCheckName(), QStringLiteral("check-green"), 5000);
        QVERIFY(!form->checkTimer()->isActive());
        // The blanks around the address must not make it invalid.
        fillRest(form, " anna12@mail.fr ");
        QVERIFY(form->btn()->isEnabled());

        // Shortened below four: no check, the plain hint, Validate off.
        QTest::keyClick(form->pseudoTxtField(), Qt::Key_Backspace);
        QTest::keyClick(form->pseudoTxtField(), Qt::Key_Backspace);
        QTest::keyClick(form->pseudoTxtField(), Qt::Key_Backspace);
        // Three backspaces have turned Anna12 into Ann. The e-mail and password are still good, so
        // the nickname alone turns Validate off.
        QVERIFY(!form->btn()->isEnabled());
        QVERIFY(!form->checkTimer()->isActive());
        QCOMPARE(form->pseudoCheckName(), QString());
        // Return must obey the same rule as the button: with Validate off it leaves the form open.
        QTest::keyClick(form->pseudoTxtField(), Qt::Key_Return);
        QVERIFY(form->isVisible());

        // A late answer for "Annb" while the field holds "Annbc".
        QTest::keyClicks(form->pseudoTxtField(), "b");
        fireCheck(form);
        QTest::keyClicks(form->pseudoTxtField(), "c");
        // Without this the check for Annbc could go out during the wait and its own green mark
        // would hide what is tested here.
        form->checkTimer()->stop();
        // Leaves time for the answer about Annb to come in; the three checks below then show that
        // it changed nothing.
        QTest::qWait(300);
        QCOMPARE(form->pseudoCheckName(), QString());
        QVERIFY(!form->pseudoIsChecked());
        QVERIFY(!form->btn()->isEnabled());
    }

    // A taken nickname: red cross and the red line above the format hint.
    void takenNickname() {
        f->player(QStringLiteral("Taken1"), QStringLiteral("taken-pass"), QStringLiteral("taken@mail.fr"));
        auto* form = open();
        QTest::keyClicks(form->pseudoTxtField(), "Taken1");
        fireCheck(form);
        QTRY_COMPARE_WITH_TIMEOUT(form->pseudoCheckName(), QStringLiteral("cross-red"), 5000);
        QVERIFY(form->pseudoLabel()->text().contains(L("pseudo already used").toHtmlEscaped()));
        QVERIFY(form->pseudoLabel()->text().contains(L("formatPseudo").toHtmlEscaped()));
        QTest::keyClicks(form->mailTxtField(), "bad@");
        QTest::keyClicks(form->passwordTxtField(), "ab!");
        // Evaluates both bad entries at once instead of waiting for the update timer.
        form->updateBtn();
        QCOMPARE(form->mailCheckName(), QStringLiteral("cross-red"));
        QVERIFY(form->mailLabel()->isVisible());
        QCOMPARE(form->passwordBgTop(), 10);
        QCOMPARE(form->passwordLabel()->text(), L("InvalidPasswordFormat"));
        QVERIFY(!form->btn()->isEnabled());
        for (const QSize size : {QSize(1280, 800), QSize(800, 600)}) {
            f->window->resize(size);
            // Lets the resize be laid out before the picture is taken. The width in the name keeps
            // the two pictures apart.
            QCoreApplication::processEvents();
            saveScreenshot(f->window.get(), QStringLiteral("createaccount-errors-%1").arg(size.width()));
        }
    }

    // The signed-in player's own nickname belongs to his account, trial or not: the new account
    // cannot have it, so the form never calls it free.
    void ownNickname_data() {
        QTest::addColumn<bool>("guest");
        QTest::addColumn<QString>("typed");
        QTest::newRow("as spelled") << false << LocalTestAccounts::kPseudo;
        // The comparison with the player's own name must ignore case and surrounding blanks; the
        // trial row below tests case as well, with guest42 against Guest42.
        QTest::newRow("other case, blanks") << false << "  " + LocalTestAccounts::kPseudo.toUpper() + " ";
        QTest::newRow("trial player") << true << "guest42";
    }
    void ownNickname() {
        QFETCH(bool, guest);
        QFETCH(QString, typed);
        if (guest) {
            // Set before the sign-in, so the session starts with an account that has no password
            // of its own.
            f->local.account(QStringLiteral("Guest42"), QStringLiteral("generated42"))->ownPassword = false;
            QVERIFY(f->signIn(QStringLiteral("Guest42"), QStringLiteral("generated42")));
        }
        auto* form = open();
        QTest::keyClicks(form->pseudoTxtField(), typed);
        // Passing here also shows that the player's own name is still sent to the server like any
        // other.
        fireCheck(form);
        QTRY_COMPARE_WITH_TIMEOUT(form->pseudoCheckName(), QStringLiteral("cross-red"), 5000);
        QVERIFY(!form->pseudoIsChecked());
        QVERIFY(form->pseudoLabel()->text().contains(L("pseudo already used").toHtmlEscaped()));
        // With a valid e-mail and password, the nickname is the only thing left that can keep
        // Validate off.
        fillRest(form, "own@mail.fr");
        QVERIFY(!form->btn()->isEnabled());
        QTest::keyClick(form->passwordTxtField(), Qt::Key_Return);
        QCOMPARE(f->popupClass(), QStringLiteral("QVXCreateNewAccountViewController"));
        QVERIFY(f->local.server().requestsTo("presence", "createAccount3").isEmpty());
    }

    // Validate's state follows an edit a quarter of a second later. Return or a click within that
    // moment is judged on what the fields hold: a broken e-mail or a short password sends nothing,
    // and Validate then shows the rules' answer.
    void sendCheckedOnSubmit_data() {
        QTest::addColumn<bool>("mail"); // else the password
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("click"); // else Return
        QTest::newRow("e-mail, Return") << true << "anna12@" << false;
        QTest::newRow("e-mail, click") << true << "anna12@mail" << true;
        QTest::newRow("password of 3, Return") << false << "abc" << false;
    }
    void sendCheckedOnSubmit() {
        QFETCH(bool, mail);
        QFETCH(QString, typed);
        QFETCH(bool, click);
        auto* form = open();
        QTest::keyClicks(form->pseudoTxtField(), "Anna12");
        fireCheck(form);
        QTRY_VERIFY_WITH_TIMEOUT(form->pseudoIsChecked(), 5000);
        fillRest(form, "anna12@mail.fr");
        QVERIFY(form->btn()->isEnabled());

        // The cast gives both branches of the conditional one type, so the steps below can treat
        // either field alike.
        QLineEdit* field = mail ? static_cast<QLineEdit*>(form->mailTxtField()) : form->passwordTxtField();
        // Selecting first makes the typed text replace the valid entry instead of extending it.
        field->selectAll();
        QTest::keyClicks(field, typed);
        // This and the next line prove the starting point: the edit is pending and Validate still
        // shows the old verdict. Were it already off, the click would do nothing and the row would
        // pass without testing the submit.
        QVERIFY(form->updateTimer()->isActive());
        QVERIFY(form->btn()->isEnabled()); // not yet re-evaluated
        if (click)
            QTest::mouseClick(form->btn(), Qt::LeftButton);
        else
            QTest::keyClick(field, Qt::Key_Return);
        QCoreApplication::processEvents();
        QCOMPARE(f->popupClass(), QStringLiteral("QVXCreateNewAccountViewController"));
        // The update timer was not fired by hand, so it is the refused submit itself that has to
        // refresh the button.
        QVERIFY(!form->btn()->isEnabled());
        QVERIFY(f->local.server().requestsTo("presence", "createAccount3").isEmpty());
    }

    // Validate closes the form at once. A new account is signed in and greeted; an e-mail in use
    // leads to the sign-in popup with that e-mail.
    void create_data() {
        QTest::addColumn<QString>("mail");
        QTest::addColumn<QString>("popup");
        QTest::newRow("new account") << "newbie@mail.fr"
                                     << "QVXAccountCreatedViewController";
        // This address belongs to the player Ann, whom create() registers in both rows; only the
        // e-mail typed decides which way the row goes.
        QTest::newRow("e-mail in use") << "ann@mail.fr"
                                       << "QVXAccountAlreadyExistViewController";
    }
    void create() {
        QFETCH(QString, mail);
        QFETCH(QString, popup);
        f->player(QStringLiteral("Ann"), QStringLiteral("ann-pass"), QStringLiteral("ann@mail.fr"));
        // Drops events logged earlier, for instance by the sign-in of init(), so that the last
        // event read below comes from this account creation.
        UsageTracker::shared().clear();
        auto* form = open();
        // The untouched form looks the same in both rows and the file name does not carry the row,
        // so one row takes the pictures.
        if (QTest::currentDataTag() == QLatin1String("new account"))
            for (const QSize size : {QSize(1280, 800), QSize(800, 600)}) {
                f->window->resize(size);
                QCoreApplication::processEvents();
                saveScreenshot(f->window.get(), QStringLiteral("createaccount-fresh-%1").arg(size.width()));
            }
        // Counterpart of facebookRow(): with Facebook available and an ordinary account signed in,
        // the row is shown.
        QVERIFY(form->facebookLoginBtn()->isVisible());
        QTest::keyClicks(form->pseudoTxtField(), "Newbie");
        fireCheck(form);
        QTRY_VERIFY_WITH_TIMEOUT(form->pseudoIsChecked(), 5000);
        fillRest(form, "  " + mail + " ");
        QTest::keyClick(form->passwordTxtField(), Qt::Key_Return);
        // Checked without waiting, because the form must close on submit and not when the answer
        // arrives.
        QVERIFY(f->popupClass() != QLatin1String("QVXCreateNewAccountViewController"));
        QTRY_COMPARE_WITH_TIMEOUT(f->popupClass(), popup, 5000);
        waitOverlayGone();
        if (popup == QLatin1String("QVXAccountCreatedViewController")) {
            // Polled on its own, since the popup being shown does not by itself prove that the new
            // player is the current one. The expected value is wrapped because pseudo() returns an
            // optional.
            QTRY_COMPARE_WITH_TIMEOUT(QVCore::sharedCore().player()->pseudo(),
                                      std::optional<QString>(QStringLiteral("Newbie")), 5000);
            // Creating an account by e-mail must not leave a Facebook token behind.
            QVERIFY(!facebook.token);
            const UsageTracker::Event event = UsageTracker::shared().events().last();
            QCOMPARE(event.name, QStringLiteral("signUp"));
            QCOMPARE(event.attributes.value("method").toString(), QStringLiteral("Quavindel"));
            QCOMPARE(event.attributes.value("success").toBool(), true);
            return;
        }
        // From here on, only the row with the e-mail in use: the refusal must leave the earlier
        // player signed in.
        QCOMPARE(QVCore::sharedCore().player()->pseudo(), std::optional<QString>(LocalTestAccounts::kPseudo));
        auto* exists = qobject_cast<QVXAccountAlreadyExistViewController*>(f->controller().currentPopup());
        exists->onBtnPositive();
        // Fetched again because the positive button replaces the popup that was on top.
        auto* signIn = qobject_cast<QVXSignInPopupViewController*>(f->controller().currentPopup());
        QVERIFY(signIn);
        // The typed address had blanks around it, but the sign-in popup gets it trimmed.
        QCOMPARE(signIn->mailTxtField()->text(), mail);
    }

    // An e-mail in use that is not the user's: the form comes back with what was typed, and with
    // another address it makes the account.
    void emailInUseNotMine() {
        f->player(QStringLiteral("Ann"), QStringLiteral("ann-pass"), QStringLiteral("ann@mail.fr"));
        auto* form = open();
        QTest::keyClicks(form->pseudoTxtField(), "Newbie");
        fireCheck(form);
        QTRY_VERIFY_WITH_TIMEOUT(form->pseudoIsChecked(), 5000);
        fillRest(form, "ann@mail.fr");
        QTest::mouseClick(form->btn(), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(f->popupClass(), QStringLiteral("QVXAccountAlreadyExistViewController"),
                                  5000);
        waitOverlayGone();
        auto* exists = qobject_cast<QVXAccountAlreadyExistViewController*>(f->controller().currentPopup());
        QVERIFY(exists);
        QTest::mouseClick(exists->btnNegative(), Qt::LeftButton);

        QTRY_COMPARE_WITH_TIMEOUT(f->popupClass(), QStringLiteral("QVXCreateNewAccountViewController"), 5000);
        // The form is looked up anew instead of reusing the first pointer, which may no longer be
        // valid once that form has closed.
        auto* again = qobject_cast<QVXCreateNewAccountViewController*>(f->controller().currentPopup());
        QVERIFY(again);
        QCOMPARE(again->pseudoTxtField()->text(), QStringLiteral("Newbie"));
        QCOMPARE(again->mailTxtField()->text(), QStringLiteral("ann@mail.fr"));
        QCOMPARE(again->passwordTxtField()->text(), QStringLiteral("newpass1"));
        // The restored nickname is not taken as checked. fireCheck() needs a running timer, so
        // this also shows that the returning form schedules the check itself.
        fireCheck(again);
        QTRY_VERIFY_WITH_TIMEOUT(again->pseudoIsChecked(), 5000);
        again->mailTxtField()->selectAll();
        QTest::keyClicks(again->mailTxtField(), "newbie@mail.fr");
        // Sent right after the edit without fireing updateBtn(): the submit reads the field, as
        // sendCheckedOnSubmit() tests for the opposite case.
        QTest::keyClick(again->mailTxtField(), Qt::Key_Return);
        QTRY_COMPARE_WITH_TIMEOUT(f->popupClass(), QStringLiteral("QVXAccountCreatedViewController"), 5000);
        // One refused request with the address in use and one accepted with the new address.
        QCOMPARE(f->local.server().requestsTo("presence", "createAccount3").size(), 2);
    }

    // Without a browser, the notice of a site page the menu opens comes over the form and goes: the
    // form is back with what was typed, and makes the account.
    void siteNoticeKeepsTheForm_data() {
        QTest::addColumn<int>("tag");
        QTest::newRow("privacy policy") << 23;
        QTest::newRow("terms of use") << 24;
        QTest::newRow("web site") << 25;
    }
    void siteNoticeKeepsTheForm() {
        QFETCH(int, tag);
        // A local of the test, so it is gone before cleanup() destroys the window it was given.
        QVAppDelegate delegate(f->window.get());
        // Returning false reports that the page could not be opened, which is what brings up the
        // notice.
        delegate.setUrlOpener([](const QUrl&) { return false; });
        // Becomes null if the form is deleted, so the wait below can tell a form that survived
        // from a new one with the same contents.
        const QPointer<QVXCreateNewAccountViewController> form(open());
        QTest::keyClicks(form->pseudoTxtField(), "Newbie");
        fireCheck(form);
        QTRY_VERIFY_WITH_TIMEOUT(form->pseudoIsChecked(), 5000);
        fillRest(form, "newbie@mail.fr");
        delegate.menuItem(tag)->trigger();
        auto* notice = qobject_cast<QVXPopupBasic*>(f->controller().currentPopup());
        QVERIFY(notice);
        QVERIFY(!notice->btnArray().isEmpty());
        QTest::mouseClick(notice->btnArray().first(), Qt::LeftButton);

        // Here the very same form must be back on top, unlike the refusals, where the tests accept
        // any form of that class.
        QTRY_VERIFY(form && f->controller().currentPopup() == form.data());
        QCOMPARE(form->pseudoTxtField()->text(), QStringLiteral("Newbie"));
        QCOMPARE(form->mailTxtField()->text(), QStringLiteral("newbie@mail.fr"));
        QCOMPARE(form->passwordTxtField()->text(), QStringLiteral("newpass1"));
        // No second fireCheck(): the form was only covered, so its nickname verdict still holds
        // and Validate works at once.
        QTest::mouseClick(form->btn(), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(f->popupClass(), QStringLiteral("QVXAccountCreatedViewController"), 5000);
    }

    // A refusal other than an e-mail in use is read in its popup, then the form comes back with
    // what was typed; sent again once mended, it makes the account.
    void refusedFormComesBack_data() {
        QTest::addColumn<QString>("exception");
        // Used to look up the message the popup must show; it is not sent to the server.
        QTest::addColumn<qint64>("code");
        // Empty: the server's own refusal of a nickname taken since it was checked.
        QTest::newRow("nickname taken meanwhile") << QString() << qint64(10119);
        QTest::newRow("e-mail refused") << "PRESENCE_BAD_FORMAT_LOGIN" << qint64(10122);
        QTest::newRow("password refused") << "PRESENCE_BAD_FORMAT_PASSWORD" << qint64(10123);
        QTest::newRow("too many accounts") << "PRESENCE_TOO_MANY_PLAYER_FOR_DEVICE" << qint64(10128);
    }
    void refusedFormComesBack() {
        QFETCH(QString, exception);
        QFETCH(qint64, code);
        auto* form = open();
        QTest::keyClicks(form->pseudoTxtField(), "Newbie");
        fireCheck(form);
        QTRY_VERIFY_WITH_TIMEOUT(form->pseudoIsChecked(), 5000);
        fillRest(form, " newbie@mail.fr ");
        // Registered only now, after the form has found Newbie free, so the server itself refuses
        // the creation. The other rows queue one scripted refusal, and the second request then
        // gets the server's normal answer.
        if (exception.isEmpty())
            f->player(QStringLiteral("Newbie"), QStringLiteral("other1"), QStringLiteral("other@mail.fr"));
        else
            f->local.server().enqueueAnswer("presence", "createAccount3",
                                            ScriptedAnswer::exception(exception, "no"));
        QTest::mouseClick(form->btn(), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(f->popupMessage(), QVErrors::stringForError(code), 5000);
        waitOverlayGone();
        auto* error = qobject_cast<QVXPopupBasic*>(f->controller().currentPopup());
        QVERIFY(error);
        QTest::mouseClick(error->btnArray().last(), Qt::LeftButton);

        QTRY_COMPARE_WITH_TIMEOUT(f->popupClass(), QStringLiteral("QVXCreateNewAccountViewController"), 5000);
        auto* again = qobject_cast<QVXCreateNewAccountViewController*>(f->controller().currentPopup());
        QVERIFY(again);
        QCOMPARE(again->pseudoTxtField()->text(), QStringLiteral("Newbie"));
        // Typed with a blank on either side, but it comes back trimmed.
        QCOMPARE(again->mailTxtField()->text(), QStringLiteral("newbie@mail.fr"));
        QCOMPARE(again->passwordTxtField()->text(), QStringLiteral("newpass1"));
        // The restored e-mail is judged without any typing, unlike the nickname, which needs the
        // server.
        QCOMPARE(again->mailCheckName(), QStringLiteral("check-green"));
        // The nickname is checked again before Validate takes it.
        QVERIFY(!again->btn()->isEnabled());
        fireCheck(again);
        // In this row Newbie now belongs to another account, so the repeated check must fail until
        // the name is changed. In the other rows the scripted refusal created nothing and Newbie
        // is still free.
        if (exception.isEmpty()) {
            QTRY_COMPARE_WITH_TIMEOUT(again->pseudoCheckName(), QStringLiteral("cross-red"), 5000);
            QVERIFY(!again->btn()->isEnabled());
            // Text set by code has to start the check timer just as typing does, or fireCheck()
            // would fail on the next line.
            again->pseudoTxtField()->setText(QStringLiteral("Newbie2"));
            fireCheck(again);
        }
        QTRY_VERIFY_WITH_TIMEOUT(again->pseudoIsChecked(), 5000);
        QVERIFY(again->btn()->isEnabled());
        QTest::mouseClick(again->btn(), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(f->popupClass(), QStringLiteral("QVXAccountCreatedViewController"), 5000);
        QCOMPARE(f->local.server().requestsTo("presence", "createAccount3").size(), 2);
    }

    // No Facebook row for a Facebook account in use or without Facebook: the form ends 4 points
    // under Validate.
    void facebookRow_data() {
        QTest::addColumn<bool>("available");
        QTest::addColumn<bool>("facebookAccount");
        // Facebook is available here, so the kind of account alone must hide the row; in the next
        // row it is the missing Facebook alone.
        QTest::newRow("facebook account") << true << true;
        QTest::newRow("not set up") << false << false;
    }
    void facebookRow() {
        QFETCH(bool, available);
        QFETCH(bool, facebookAccount);
        // Set before open(), as is the account below, so the form is built with both already in
        // place.
        facebook.available = available;
        if (facebookAccount)
            f->accounts().registerFacebookAccount(QStringLiteral("Fb"), QStringLiteral("fb1"),
                                                  QStringLiteral("t"), 9, f->host());
        auto* form = open();
        QVERIFY(!form->facebookLoginBtn()->isVisible());
        QVERIFY(!form->orRowView()->isVisible());
        // QRect::bottom() is top + height - 1, hence the extra 1. A button at top 300 with height
        // 40 has bottom 339; in a form 344 high the gap is 344 - 339 - 1 = 4.
        QCOMPARE(form->height() - form->btn()->geometry().bottom() - 1, 4);
    }
};

// Generates main(). The moc output is included after it because a class with Q_OBJECT defined in a
// .cpp file needs its meta-object code in the same file.
QTEST_MAIN(TestCreateAccount)
#include "tst_createaccount.moc"
