/*
 * Tests the popup that asks for an e-mail address, from the pure rules for addresses and passwords
 * up to full exchanges with a local server. The static checks need no popup; the other tests set
 * up a prompt through open(), type into its fields, and follow what comes next: an error, the
 * opt-in popup, the information popup or the password prompt. Counters captured by the dismiss
 * handler show whether it ran, was handed on or was dropped. Requests recorded by the server and
 * its account store show what was really sent and kept.
 */
#include "PromptFixture.h"
#include "Screenshot.h"

#include "platform/Localization.h"
#include "platform/NotificationCenter.h"
#include "server/QVErrors.h"
#include "ui/kit/UINotifications.h"
#include "ui/shell/PromptSetup.h"
#include "ui/shell/QVXPromptEmailViewController.h"

#include <QLabel>
#include <QPointer>

using namespace qv;
using namespace qv::test;

class TestPromptEmail : public QObject {
    Q_OBJECT

    std::unique_ptr<PromptFixture> f;
    // Installed by address in init(), so it has to stay alive until cleanup() installs null in its
    // place.
    RecordingFacebook facebook;

    // Kind, handler and starting address are all set before showPopup(), so the prompt has them
    // when it appears. Without initMail the address field is not prefilled. The returned pointer
    // does not own the prompt.
    QVXPromptEmailViewController* open(PromptEmailType type, std::function<void()> dismiss = {},
                                       std::optional<QString> initMail = std::nullopt) {
        auto* prompt = new QVXPromptEmailViewController();
        prompt->setType(type);
        prompt->setDismissHandler(std::move(dismiss));
        prompt->setInitMail(initMail);
        f->controller().showPopup(prompt);
        return prompt;
    }
    // A QTRY macro that fails returns from this helper only: the test is marked as failed, but the
    // caller carries on with its next line.
    void waitOverlayGone() { QTRY_VERIFY_WITH_TIMEOUT(!f->controller().activityWindow(), 5000); }
    // A player the store knows with a password and, when given, an address.
    void signInPlayer(const QString& mail) {
        // The account must exist in the server's store before the sign-in on the next line. An
        // empty mail gives a player without an address.
        f->player(QStringLiteral("Mailer"), QStringLiteral("mailer-pass"), mail);
        QVERIFY(f->signIn(QStringLiteral("Mailer"), QStringLiteral("mailer-pass")));
    }

private Q_SLOTS:
    void init() {
        f = std::make_unique<PromptFixture>();
        QVERIFY(f->start());
        // A fresh recorder for each test, so that counts such as links start again from zero.
        facebook = RecordingFacebook();
        FacebookSignIn::install(&facebook);
    }
    void cleanup() {
        // The fixture and its window go first, while the recorder is still installed; only then is
        // the pointer to the recorder withdrawn.
        f.reset();
        FacebookSignIn::install(nullptr);
    }

    void addressRule_data() {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("valid");
        // The part after the last dot takes 2 to 64 letters: "fr" is the shortest accepted, and
        // "f" in the next row is one letter short.
        QTest::newRow("two letters after the dot") << "ann.lee@mail.fr" << true;
        QTest::newRow("one letter") << "ann@mail.f" << false;
        QTest::newRow("no dot after @") << "ann@mail" << false;
        // The upper edge: 64 letters pass, and one more in the next row is refused.
        QTest::newRow("64 letters") << "ann@mail." + QString(64, QLatin1Char('a')) << true;
        QTest::newRow("65 letters") << "ann@mail." + QString(65, QLatin1Char('a')) << false;
        // The address has to be the whole text. Finding a valid one somewhere inside is not
        // enough, and the same rule refuses two in a row.
        QTest::newRow("inside a longer text") << "write to ann@mail.fr" << false;
        QTest::newRow("two addresses") << "a@b.fr c@d.fr" << false;
    }
    void addressRule() {
        QFETCH(QString, address);
        QFETCH(bool, valid);
        QCOMPARE(QVXPromptEmailViewController::isValidEmail(address), valid);
    }

    // Cut to 32 units, never half a pair, then letters, marks and numbers only; a letter outside the
    // basic plane passes the filter but not the per-unit test.
    void passwordFilter_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        QTest::addColumn<bool>("unitTest");
        // U+1D400 lies outside the basic plane and takes two UTF-16 units in a QString, which is
        // what makes the cut and the per-unit test interesting.
        const QString pair = QStringLiteral("\U0001D400");
        // The blank, the hyphen, the exclamation mark and the dot drop out, leaving "abcd9".
        QTest::newRow("punctuation and blanks") << "a b-c!d.9"
                                                << "abcd9" << true;
        // The first e is followed by a combining accent, U+0301. The mark is kept as it is and not
        // merged with its letter, so four units go in and the same four come out.
        QTest::newRow("marks and letters")
            << QStringLiteral("e\u0301t\u00e9") << QStringLiteral("e\u0301t\u00e9") << true;
        QTest::newRow("40 letters") << QString(40, QLatin1Char('x')) << QString(32, QLatin1Char('x')) << true;
        // The pair would fill units 32 and 33. A cut at 32 would leave half of it, so the whole
        // pair goes and 31 letters stay. The "yy" behind it does not move up, because cutting
        // comes before filtering.
        QTest::newRow("pair across the cut")
            << QString(31, QLatin1Char('x')) + pair + "yy" << QString(31, QLatin1Char('x')) << true;
        // Four units, well under the limit: the filter sees one letter in the pair and keeps it,
        // while a test of single units sees two halves that are no letters.
        QTest::newRow("letter outside the plane") << "ab" + pair << "ab" + pair << false;
    }
    void passwordFilter() {
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        QFETCH(bool, unitTest);
        QCOMPARE(QVXPromptEmailViewController::filterPassword(typed), kept);
        // Judged on the expected result and not on the typed text, so this check does not depend
        // on the filter being right.
        QCOMPARE(QVXPromptEmailViewController::isAlphanumeric(kept), unitTest);
    }

    // The kinds show what they ask for; the address is judged as typed, trimmed.
    void kindsAndTyping() {
        auto* prompt = open(PromptEmailType::dontLoseAccount, [] {});
        QVERIFY(prompt->passwordBg()->isHidden());
        QVERIFY(!prompt->facebookLoginBtn()->isHidden());
        QVERIFY(!prompt->btn()->isEnabled());
        QTest::keyClicks(prompt->mailTxtField(), "  ann@mail.f");
        QCOMPARE(prompt->checkImageName(), QStringLiteral("cross-red"));
        QVERIFY(!prompt->btn()->isEnabled());
        QTest::keyClicks(prompt->mailTxtField(), "r ");
        QCOMPARE(prompt->checkImageName(), QStringLiteral("check-green"));
        QVERIFY(prompt->btn()->isEnabled());
        saveScreenshot(f->window.get(), QStringLiteral("promptemail-dontlose"));
        QTest::mouseClick(prompt->facebookLoginBtn(), Qt::LeftButton);
        // The recorder counts one link for the one click; no real Facebook dialog is involved.
        QCOMPARE(facebook.links, 1);

        prompt = open(PromptEmailType::addEmail);
        QVERIFY(prompt->passwordBg()->isHidden());
        QVERIFY(prompt->facebookLoginBtn()->isHidden());
        QVERIFY(prompt->explLabel()->isHidden());
        saveScreenshot(f->window.get(), QStringLiteral("promptemail-add"));

        prompt = open(PromptEmailType::changeEmail, {}, QStringLiteral("old@mail.fr"));
        QVERIFY(!prompt->passwordBg()->isHidden());
        QCOMPARE(prompt->mailTxtField()->text(), QStringLiteral("old@mail.fr"));
        // A valid address alone is not enough for this kind, which also asks for the password.
        QVERIFY(!prompt->btn()->isEnabled());
        prompt->mailTxtField()->selectAll();
        QTest::keyClicks(prompt->mailTxtField(), "new@mail.fr");
        // A new and valid address with an empty password still leaves the button off.
        QVERIFY(!prompt->btn()->isEnabled());
        // Three characters, one short of the least accepted length; the "d" typed further down is
        // the fourth and turns the button on.
        QTest::keyClicks(prompt->passwordTxtField(), "abc");
        QVERIFY(!prompt->btn()->isEnabled());
        // Return with Validate off does nothing.
        QTest::keyClick(prompt->passwordTxtField(), Qt::Key_Return);
        // The activity overlay would show that a request had started.
        QVERIFY(!f->controller().activityWindow());
        QTest::keyClicks(prompt->passwordTxtField(), "d");
        QVERIFY(prompt->btn()->isEnabled());
        prompt->passwordTxtField()->selectAll();
        // Replaces the selected "abcd" in one step, as a paste would. The blank and the hyphen are
        // dropped, and the plain field receives the same filtered text.
        prompt->passwordTxtField()->insert(QStringLiteral("ab cd-ef"));
        QCOMPARE(prompt->passwordTxtField()->text(), QStringLiteral("abcdef"));
        QCOMPARE(prompt->passwordTxtFieldInsecure()->text(), QStringLiteral("abcdef"));
        // The filter lets this letter through, but isAlphanumeric() does not accept it, so the
        // button goes off again.
        prompt->passwordTxtField()->insert(QStringLiteral("\U0001D400"));
        QVERIFY(!prompt->btn()->isEnabled());
        // The eye switches to the plain field holding the same text.
        QVERIFY(prompt->passwordTxtFieldInsecure()->isHidden());
        QTest::mouseClick(prompt->seePasswordBtn(), Qt::LeftButton);
        QVERIFY(prompt->showPassword());
        QVERIFY(prompt->passwordTxtField()->isHidden());
        QVERIFY(!prompt->passwordTxtFieldInsecure()->isHidden());
        saveScreenshot(f->window.get(), QStringLiteral("promptemail-change"));
    }

    // A refused address says what is wanted; an empty or valid one shows no such line.
    void addressHint_data() {
        // The kind travels as an int, which a test table can hold without registering the enum as
        // a metatype.
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("shown");
        const int dontLose = int(PromptEmailType::dontLoseAccount);
        const int change = int(PromptEmailType::changeEmail);
        QTest::newRow("no dot after @") << dontLose << "me@nowhere" << true;
        QTest::newRow("valid") << dontLose << "me@nowhere.org" << false;
        // Two blanks trim to nothing, and an empty field counts as not yet filled in, not as
        // refused.
        QTest::newRow("blank") << int(PromptEmailType::addEmail) << "  " << false;
        QTest::newRow("change, one letter") << change << "me@mail.f" << true;
        QTest::newRow("change, valid") << change << "me@mail.fr" << false;
    }
    void addressHint() {
        QFETCH(int, type);
        QFETCH(QString, typed);
        QFETCH(bool, shown);
        auto* prompt = open(PromptEmailType(type), [] {});
        QTest::keyClicks(prompt->mailTxtField(), typed);
        // isHidden() reads the widget's own state, so the answer does not depend on whether its
        // parents are on screen.
        QCOMPARE(!prompt->mailHint()->isHidden(), shown);
        if (shown)
            QVERIFY(prompt->mailHint()->text().contains(QStringLiteral("@example.com")));
    }

    // Adding an address: sent trimmed; the opt-in popup takes the prompt's place with its handler,
    // which the prompt never runs itself.
    void addLeadsToOptin() {
        // The player starts without an address, so the one compared at the end can only come from
        // this request.
        signInPlayer(QString());
        int dismissed = 0;
        auto* prompt = open(PromptEmailType::dontLoseAccount, [&] { ++dismissed; });
        QTest::keyClicks(prompt->mailTxtField(), " mailer@mail.fr ");
        QTest::keyClick(prompt->mailTxtField(), Qt::Key_Return);
        QTRY_COMPARE_WITH_TIMEOUT(f->popupClass(), QStringLiteral("QVXOptinViewController"), 5000);
        waitOverlayGone();
        // The body holds the address alone, without the blanks typed around it.
        QCOMPARE(f->local.server().requestsTo("player", "setCredentials").first().json(),
                 QJsonObject({{"mail", "mailer@mail.fr"}}));
        QCOMPARE(QVCore::sharedCore().player()->email(), QStringLiteral("mailer@mail.fr"));
        // Takes a copy of the handler, which stays callable whatever running it does to the popup
        // it came from.
        const auto handler = f->controller().currentPopup()->screenSetup<PromptSetup>()->dismissHandler;
        QVERIFY(handler);
        QCOMPARE(dismissed, 0);
        // Run by hand: the count going from 0 to 1 proves that this is the very handler given to
        // the first prompt.
        handler();
        QCOMPARE(dismissed, 1);
    }

    // A refused address shows the error, then the first popup of the stack again.
    void addRefused() {
        signInPlayer(QString());
        // A second account already holds the address, which is what makes the server refuse it for
        // Mailer.
        f->player(QStringLiteral("Owner"), QStringLiteral("owner-pass"), QStringLiteral("taken@mail.fr"));
        auto* prompt = new QVXPromptEmailViewController();
        prompt->setType(PromptEmailType::dontLoseAccount);
        // Empties the stack first, so that the prompt shown next is the one the error popup leads
        // back to.
        f->controller().clearPopupStack();
        f->controller().showPopup(prompt, true);
        QTest::keyClicks(prompt->mailTxtField(), "taken@mail.fr");
        QTest::keyClick(prompt->mailTxtField(), Qt::Key_Return);
        QTRY_COMPARE_WITH_TIMEOUT(f->popupMessage(), QVErrors::stringForError(10118), 5000);
        QVERIFY(PromptFixture::main());
        auto* error = qobject_cast<QVXPopupBasic*>(f->controller().currentPopup());
        QVERIFY(error);
        // last() must not be called on an empty list, so at least one of the two button lists has
        // to hold something.
        QVERIFY(!error->btnStaticArray().isEmpty() || !error->btnArray().isEmpty());
        QVXRoundedButton* ok =
            error->btnStaticArray().isEmpty() ? error->btnArray().last() : error->btnStaticArray().last();
        QTest::mouseClick(ok, Qt::LeftButton);
        // Compares pointers: the prompt that returns is the same object, not a new one of the same
        // kind.
        QTRY_COMPARE_WITH_TIMEOUT(f->controller().currentPopup(), prompt, 5000);
    }

    // Changing: a wrong password is refused (the digest is checked) and the prompt comes back after
    // the error with what was typed; the right one changes the address, tells who listens and shows
    // the information popup, without the handler.
    void changeEmail() {
        signInPlayer(QStringLiteral("mailer@mail.fr"));
        // Counts the notices that the player changed: none may go out for the refusal, exactly one
        // for the success.
        int posts = 0;
        QObject context;
        NotificationCenter::defaultCenter().addObserver(kPlayerInfoChanged, &context,
                                                        [&](const Notification&) { ++posts; });
        int dismissed = 0;
        auto* prompt = open(
            PromptEmailType::changeEmail, [&] { ++dismissed; }, QStringLiteral("mailer@mail.fr"));
        // Turns null if the prompt is deleted while the error popup is in its place.
        const QPointer<QVXPromptEmailViewController> alive(prompt);
        prompt->mailTxtField()->selectAll();
        QTest::keyClicks(prompt->mailTxtField(), "new.mailer@mail.fr");
        QTest::keyClicks(prompt->passwordTxtField(), "wrongpass");
        QTest::keyClick(prompt->passwordTxtField(), Qt::Key_Return);
        QTRY_COMPARE_WITH_TIMEOUT(f->popupMessage(), QVErrors::stringForError(10126), 5000);
        QCOMPARE(posts, 0);
        const QJsonObject sent = f->local.server().requestsTo("player", "changePlayerMail").first().json();
        // The typed password must not appear anywhere in the body that was sent.
        QVERIFY(!QJsonDocument(sent).toJson().contains("wrongpass"));

        waitOverlayGone();
        auto* error = qobject_cast<QVXPopupBasic*>(f->controller().currentPopup());
        // Makes sure that the click below lands on the error popup and not on a prompt that is
        // still current.
        QVERIFY(error && error != static_cast<QVXViewController*>(prompt));
        QTest::mouseClick(error->btnStaticArray().isEmpty() ? error->btnArray().last()
                                                            : error->btnStaticArray().last(),
                          Qt::LeftButton);
        QVERIFY(alive);
        QTRY_COMPARE_WITH_TIMEOUT(f->controller().currentPopup(), prompt, 5000);
        // The prompt is back without leaving an entry behind on the popup stack.
        QCOMPARE(f->controller().countPopupStack(), 0);
        QCOMPARE(prompt->mailTxtField()->text(), QStringLiteral("new.mailer@mail.fr"));
        QCOMPARE(prompt->passwordTxtField()->text(), QStringLiteral("wrongpass"));
        // Typing again goes to the refused password and replaces it; the address stays as typed.
        QTRY_COMPARE_WITH_TIMEOUT(f->window->focusWidget(), static_cast<QWidget*>(prompt->passwordTxtField()),
                                  5000);
        // Typed into whatever holds the focus. If the old text were not selected, the field would
        // read "wrongpassmailerpass".
        QTest::keyClicks(f->window->focusWidget(), "mailerpass");
        QCOMPARE(prompt->passwordTxtField()->text(), QStringLiteral("mailerpass"));
        QCOMPARE(prompt->mailTxtField()->text(), QStringLiteral("new.mailer@mail.fr"));
        // The password field drops hyphens, so the original "mailer-pass" could never be typed.
        // The account is given "mailerpass", which makes the text now in the field the right one.
        f->local.account(QStringLiteral("Mailer"), QStringLiteral("mailerpass"));
        QTest::keyClick(prompt->passwordTxtField(), Qt::Key_Return);
        QTRY_COMPARE_WITH_TIMEOUT(f->popupMessage(), L("youremailhasbeenchanged2"), 5000);
        QCOMPARE(posts, 1);
        // This road ends in the information popup, and the dismiss handler is not run on the way.
        QCOMPARE(dismissed, 0);
        QCOMPARE(QVCore::sharedCore().player()->email(), QStringLiteral("new.mailer@mail.fr"));
        // The client's player and the server's store are checked apart, since either could change
        // without the other.
        QCOMPARE(f->local.state().accounts().find(QStringLiteral("Mailer"))->mail,
                 QStringLiteral("new.mailer@mail.fr"));
        waitOverlayGone();
    }

    // Closing: a player without a password at the end of a deal gets the password prompt (kind 0)
    // with the handler; otherwise the handler runs at once; without one the prompt only closes.
    void closeRoads_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("hasPassword");
        QTest::addColumn<bool>("handler");
        QTest::addColumn<QString>("next"); // the popup after the close
        QTest::addColumn<int>("dismissed");
        const int dontLose = int(PromptEmailType::dontLoseAccount);
        // Only this combination leads to another popup. Each row after it changes one condition
        // and then expects none.
        QTest::newRow("no password") << dontLose << false << true << "QVXPromptPasswordViewController" << 0;
        QTest::newRow("with password") << dontLose << true << true << "" << 1;
        QTest::newRow("add, no password") << int(PromptEmailType::addEmail) << false << true << "" << 1;
        QTest::newRow("no handler") << dontLose << false << false << "" << 0;
    }
    void closeRoads() {
        QFETCH(int, kind);
        QFETCH(bool, hasPassword);
        QFETCH(bool, handler);
        QFETCH(QString, next);
        QFETCH(int, dismissed);
        signInPlayer(QString());
        const PlayerInfoPtr player = QVCore::sharedCore().player();
        // A mask of 0 means that nothing is missing. The bitwise or binds more tightly than the
        // conditional, so the other branch sets both bits.
        player->setCredentialMask(hasPassword ? 0 : PlayerInfo::NoPassword | PlayerInfo::NoEmail);
        int runs = 0;
        auto* prompt =
            open(PromptEmailType(kind), handler ? std::function<void()>([&] { ++runs; }) : nullptr);
        QTest::mouseClick(prompt->closeBtn(), Qt::LeftButton);
        // An empty "next" means that popupClass() has to be empty as well: no popup may be left.
        QCOMPARE(f->popupClass(), next);
        QCOMPARE(runs, dismissed);
        if (!next.isEmpty()) {
            const auto* setup = f->controller().currentPopup()->screenSetup<PromptSetup>();
            // A kind that was never set counts as 0, so both forms of the setup are accepted.
            QCOMPARE(setup->type.value_or(0), 0);
            // The handler had not run up to here. Calling it from the new prompt's setup shows
            // that it was handed over and not lost.
            setup->dismissHandler();
            QCOMPARE(runs, 1);
        }
    }
};

QTEST_MAIN(TestPromptEmail)
#include "tst_promptemail.moc"
