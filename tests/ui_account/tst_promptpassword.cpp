/*
 * Tests the password popup in its six kinds: how each one looks, how typing is judged, and what
 * happens on the server and in the stored accounts when it is confirmed, refused or closed. open()
 * gives each prompt two handlers that count in members of the test object, so a test can tell
 * dismissing from validating and notice a second run. A refusal goes through dismissError(), after
 * which the same prompt must come back with its text. A success is checked in the server's store,
 * the current player and, where a stored account is affected, there too.
 */
#include "PromptFixture.h"
#include "Screenshot.h"

#include "platform/Localization.h"
#include "platform/NotificationCenter.h"
#include "server/QVErrors.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/UINotifications.h"
#include "ui/shell/QVXPromptPasswordViewController.h"

#include <QLabel>
#include <QLayout>
#include <QSignalSpy>
#include <QTextDocument>

using namespace qv;
using namespace qv::test;

namespace {

// Renders the label's markup and returns what a reader would see. A name that was escaped comes
// out with its tags as typed; one taken as markup would lose them, as "a<b>b</b>" would become
// "ab".
QString plainText(const QLabel* label) {
    QTextDocument document;
    document.setHtml(label->text());
    return document.toPlainText();
}

// The caller picks the role, because a label draws its text with WindowText and a line edit with
// Text.
QColor textColor(const QWidget* widget, QPalette::ColorRole role) {
    return widget->palette().color(role);
}

} // namespace

class TestPromptPassword : public QObject {
    Q_OBJECT

    std::unique_ptr<PromptFixture> f;
    RecordingFacebook facebook;
    // Qt Test uses one object for all the tests, so both counters carry over unless init() sets
    // them back to zero.
    int dismissed = 0;
    int validated = 0;

    QVXPromptPasswordViewController* open(PromptPasswordType type, AccountPtr account = nullptr) {
        auto* prompt = new QVXPromptPasswordViewController();
        prompt->setType(type);
        prompt->setAccount(std::move(account));
        // The handlers count in members and not in locals, so one that runs late, after the
        // calling function has moved on, still has a valid target.
        prompt->setDismissHandler([this] { ++dismissed; });
        prompt->setValidateHandler([this] { ++validated; });
        f->controller().showPopup(prompt);
        // Computes the layout at once, so that positions can be read right after this call without
        // first running the event loop.
        prompt->layout()->activate();
        return prompt;
    }
    void waitOverlayGone() { QTRY_VERIFY_WITH_TIMEOUT(!f->controller().activityWindow(), 5000); }
    // Presses the only button of the error popup shown now, after checking its message.
    void dismissError(qint64 code) {
        // Waiting for the message also ensures that the error is the current popup before its
        // button is looked up.
        QTRY_COMPARE_WITH_TIMEOUT(f->popupMessage(), QVErrors::stringForError(code), 5000);
        auto* error = qobject_cast<QVXPopupBasic*>(f->controller().currentPopup());
        // last() needs a list that is not empty, so the second list is used when the first has no
        // button.
        QVXRoundedButton* ok =
            error->btnStaticArray().isEmpty() ? error->btnArray().last() : error->btnStaticArray().last();
        QTest::mouseClick(ok, Qt::LeftButton);
    }
    qint64 signInAs(const QString& pseudo, const QString& password) {
        // The account has to exist on the server before the sign-in, and its record supplies the
        // id the caller gets back.
        const qint64 id = f->local.account(pseudo, password)->playerID;
        // QVERIFY expands to a return without a value, which does not compile in a function
        // returning qint64. The lambda gives it a void function to leave, and the id is returned
        // even if the sign-in failed.
        [&] { QVERIFY(f->signIn(pseudo, password)); }();
        return id;
    }

private Q_SLOTS:
    void init() {
        f = std::make_unique<PromptFixture>();
        QVERIFY(f->start());
        facebook = RecordingFacebook();
        FacebookSignIn::install(&facebook);
        dismissed = 0;
        validated = 0;
    }
    void cleanup() {
        f.reset();
        FacebookSignIn::install(nullptr);
    }

    // Each kind's title, explanation, pairs, link and button place; the names in the explanation
    // stay plain text.
    void kinds_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("explanation"); // plain text; empty: hidden
        QTest::addColumn<bool>("twoPairs");
        QTest::addColumn<bool>("forgotLink");
        QTest::addColumn<bool>("fieldUnderBand");
        // The message carries bold tags, which are taken out because the comparison is made on
        // rendered plain text.
        QTest::newRow("0 choose") << 0 << L("Password")
                                  << L("choosePasswordMessage").remove("<b>").remove("</b>") << false << false
                                  << false;
        QTest::newRow("1 add") << 1 << L("addPassword") << "" << false << false << true;
        QTest::newRow("2 edit") << 2 << L("editPassword") << "" << true << false << true;
        // This login contains both markup and the placeholder's own spelling. It must appear
        // letter for letter, neither rendered nor replaced a second time.
        QTest::newRow("3 change account")
            << 3 << L("changeAccount") << "a<b>b</b>%pseudo%" << false << true << false;
        // Here the explanation names the signed-in player, whose pseudo is set to this unbalanced
        // markup in kinds().
        QTest::newRow("4 needed to change account")
            << 4 << L("changeAccount") << "<i>Ro</b>" << false << false << false;
        QTest::newRow("5 needed to change e-mail")
            << 5 << L("Warning") << L("errorPasswordNeededToChangeEmail") << false << false << false;
    }
    void kinds() {
        QFETCH(int, kind);
        QFETCH(QString, title);
        QFETCH(QString, explanation);
        QFETCH(bool, twoPairs);
        QFETCH(bool, forgotLink);
        QFETCH(bool, fieldUnderBand);
        signInAs(QStringLiteral("Rosa"), QStringLiteral("rosa-pass"));
        // Changed after the sign-in, so that the account logs in under an ordinary name and only
        // the display has to cope with the tags.
        QVCore::sharedCore().player()->setPseudo(QStringLiteral("<i>Ro</b>"));
        // All the kinds receive the account, but only kind 3 is expected to show its login.
        auto* prompt = open(PromptPasswordType(kind), Account::quavindel(QStringLiteral("a<b>b</b>%pseudo%"),
                                                                         std::nullopt, 77, f->host(), true));
        QCOMPARE(prompt->titleLabel()->text(), title);
        // isVisible() is true only when the parents are shown too, so these checks need the popup
        // on screen, which open() has seen to.
        QCOMPARE(prompt->explLabel()->isVisible(), !explanation.isEmpty());
        if (!explanation.isEmpty())
            QVERIFY2(plainText(prompt->explLabel()).contains(explanation),
                     qPrintable(plainText(prompt->explLabel())));
        QCOMPARE(prompt->password2Bg()->isVisible(), twoPairs);
        // The link does not exist at all in the other kinds, so the pointer itself is tested and
        // not its visibility.
        QCOMPARE(prompt->forgotPasswordBtn() != nullptr, forgotLink);
        QCOMPARE(prompt->passwordHint()->isVisible(), kind != 3);
        if (kind != 3)
            QCOMPARE(prompt->btn()->geometry().top() - prompt->passwordHint()->geometry().bottom() - 1, 20);
        else
            QVERIFY(prompt->btn()->geometry().top() > prompt->forgotPasswordBtn()->geometry().bottom());
        if (fieldUnderBand)
            QCOMPARE(prompt->password1Bg()->geometry().top() - prompt->topBg()->geometry().bottom() - 1, 20);
        // With two pairs the first field is for the old password, and its placeholder says so.
        QCOMPARE(prompt->password1TxtField()->placeholderText(), L(twoPairs ? "old password" : "Password"));
        QCOMPARE(f->window->focusWidget(), prompt->password1TxtField());
        // The popup must not run past the lower edge of the content area, even in its tallest
        // kind.
        QVERIFY(prompt->geometry().bottom() <= f->controller().contentView()->height());
        // The home screen's hint bubbles hold the window's size while they run.
        f->controller().disableWindowResizing(false);
        // Takes a picture at a roomy size and at 800 by 600. The kind and the width go into the
        // name, as in "promptpassword-kind3-800".
        for (const QSize size : {QSize(1280, 800), QSize(800, 600)}) {
            f->window->resize(size);
            QCoreApplication::processEvents();
            saveScreenshot(f->window.get(),
                           QStringLiteral("promptpassword-kind%1-%2").arg(kind).arg(size.width()));
        }
        // Without a login the switch has nothing to explain and nothing to send.
        if (kind == 3) {
            prompt = open(PromptPasswordType::changeAccount);
            QVERIFY(plainText(prompt->explLabel()).trimmed().isEmpty());
            // Four characters are long enough to be accepted, so it is the missing account, not
            // the text, that keeps the request from starting.
            QTest::keyClicks(prompt->password1TxtField(), "abcd");
            QTest::keyClick(prompt->password1TxtField(), Qt::Key_Return);
            QVERIFY(!f->controller().activityWindow());
        }
    }

    // Cutting, trimming, colours, the hint, the eye and the Return key, on the two pairs of the
    // password change.
    void typing() {
        signInAs(QStringLiteral("Rosa"), QStringLiteral("rosa-pass"));
        auto* prompt = open(PromptPasswordType::editPassword);
        QLineEdit* first = prompt->password1TxtField();
        QLineEdit* second = prompt->password2TxtField();
        const QColor normal = QVColors::textOnBackground();
        // Checks button, hint and both text colours in one call, in the order of its arguments.
        // The hint wears the error wording and red together. A failed check leaves only this
        // lambda, so the calls after it still run.
        const auto expect = [&](bool button, bool hintOk, bool firstOk, bool secondOk) {
            QCOMPARE(prompt->btn()->isEnabled(), button);
            QCOMPARE(prompt->passwordHint()->text(), L(hintOk ? "formatPassword" : "InvalidPasswordFormat"));
            QCOMPARE(textColor(prompt->passwordHint(), QPalette::WindowText),
                     hintOk ? normal : QVColors::red());
            QCOMPARE(textColor(first, QPalette::Text), firstOk ? normal : QVColors::red());
            QCOMPARE(textColor(second, QPalette::Text), secondOk ? normal : QVColors::red());
        };
        // Empty fields turn the button off but are not marked as wrong: nothing is red yet.
        expect(false, true, true, true);
        // Tab goes from the old password to the new one, not to the eye between them.
        QTest::keyClick(first, Qt::Key_Tab);
        QCOMPARE(f->window->focusWidget(), second);
        // Three characters are one too few: the field and the hint turn red.
        QTest::keyClicks(first, "abc");
        expect(false, false, false, true);
        // The fourth character clears the red, but the button stays off because the second field
        // is still empty.
        QTest::keyClicks(first, "d");
        expect(false, true, true, true);
        QTest::keyClicks(second, "ab");
        // The hint serves both fields, so it turns to the error wording although the first field
        // is fine.
        expect(false, false, true, false);
        // Five keys typed in all, "ab c!", and the field is still refused.
        QTest::keyClicks(second, " c!");
        expect(false, false, true, false);
        // Watches whether Return gets through at all: with a refused text the field does not even
        // emit returnPressed, so nothing can be sent.
        QSignalSpy returned(second, &QLineEdit::returnPressed);
        QTest::keyClick(second, Qt::Key_Return);
        QCOMPARE(returned.count(), 0);
        QVERIFY(!f->controller().activityWindow());
        second->clear();
        // One more than the limit: 33 letters go in, 32 stay, and 32 is still an accepted length.
        second->insert(QString(33, u'n'));
        QCOMPARE(second->text(), QString(32, u'n'));
        // Both fields are valid for the first time, with 4 and 32 characters, and only now is the
        // button on.
        expect(true, true, true, true);

        // The eye shows the same text and masks it again, the focus in the field.
        QTest::mouseClick(prompt->seePassword2Btn(), Qt::LeftButton);
        QCOMPARE(second->echoMode(), QLineEdit::Normal);
        QCOMPARE(prompt->eyeImageName(2), QStringLiteral("icon-eye-closed"));
        // Each eye belongs to one field; the first keeps its mask while the second is readable.
        QCOMPARE(first->echoMode(), QLineEdit::Password);
        QTest::mouseClick(prompt->seePassword2Btn(), Qt::LeftButton);
        QCOMPARE(second->echoMode(), QLineEdit::Password);
        QCOMPARE(prompt->eyeImageName(2), QStringLiteral("icon-eye-open"));
        // Clicking the eye twice leaves the focus and the text as they were, so the user can go on
        // typing.
        QCOMPARE(f->window->focusWidget(), second);
        QCOMPARE(second->text(), QString(32, u'n'));
        saveScreenshot(f->window.get(), QStringLiteral("promptpassword-typing"));
    }

    // A first password on a guest: sent trimmed, the player and the stored account of that player
    // and server take it; another player's or server's front entry keeps its own.
    void choosePassword_data() {
        // Says which entry is the current stored account when the guest chooses his password.
        QTest::addColumn<QString>("front"); // "guest", "player" or "server"
        QTest::newRow("guest in front") << "guest";
        QTest::newRow("another player in front") << "player";
        QTest::newRow("another server in front") << "server";
    }
    void choosePassword() {
        QFETCH(QString, front);
        auto guest = f->local.account(QStringLiteral("Guest42"), QStringLiteral("generated42"));
        guest->ownPassword = false;
        const qint64 id = guest->playerID;
        QVERIFY(f->signIn(QStringLiteral("Guest42"), QStringLiteral("generated42")));
        // The starting point of the test: the player must count as having no password, or the
        // change checked further down would prove nothing.
        QVERIFY(!QVCore::sharedCore().player()->hasPassword());
        // Registering puts the new entry in front. The first variant differs in the player id, on
        // the same server; the second keeps pseudo and id and differs only in the host. Between
        // them they show that both the player and the server have to match.
        if (front == QLatin1String("player"))
            f->accounts().registerQuavindelAccount(QStringLiteral("Dev"), QStringLiteral("dev-pass"),
                                                   id + 1000, f->host(), true);
        else if (front == QLatin1String("server"))
            f->accounts().registerQuavindelAccount(QStringLiteral("Guest42"), QStringLiteral("elsewhere"), id,
                                                   QStringLiteral("elsewhere.example:1"), true);
        const AccountPtr first = f->accounts().currentAccount();
        // Kept from before the change, to be compared when the front entry belongs to someone
        // else.
        const std::optional<QString> firstPassword = first->password();

        auto* prompt = open(PromptPasswordType::choosePassword);
        QTest::keyClicks(prompt->password1TxtField(), " chosen42 ");
        QTest::keyClick(prompt->password1TxtField(), Qt::Key_Return);
        QTRY_VERIFY_WITH_TIMEOUT(!f->controller().popupShown(), 5000);
        waitOverlayGone();
        // The blanks typed at both ends are gone, and nothing but the password is in the body.
        QCOMPARE(f->local.server().requestsTo("player", "setCredentials").first().json(),
                 QJsonObject({{"password", "chosen42"}}));
        QVERIFY(f->local.state().accounts().find(QStringLiteral("Guest42"))->checkPassword("chosen42"));
        QVERIFY(QVCore::sharedCore().player()->hasPassword());
        QCOMPARE(validated, 1);
        // The dismiss handler may still be on its way when the popup has gone, so it is waited
        // for, unlike the validate count just above.
        QTRY_COMPARE(dismissed, 1);
        // Read once here for the entries that must stay as they were. The guest's branch reads the
        // store again and waits, since the new secret may be written a little later.
        const QString secret = f->secrets.values().value(AccountsManager::secretKey(*first, "password"));
        if (front == QLatin1String("guest")) {
            QCOMPARE(first->password(), std::optional<QString>(QStringLiteral("chosen42")));
            QVERIFY(first->hasPassword());
            QTRY_COMPARE(f->secrets.values().value(AccountsManager::secretKey(*first, "password")),
                         QStringLiteral("chosen42"));
        } else {
            // Neither the entry in memory nor its stored secret may change when the id or the host
            // is another's.
            QCOMPARE(first->password(), firstPassword);
            QCOMPARE(secret, *firstPassword);
        }
    }

    // A refused first password: the error takes the prompt's place, the prompt comes back with
    // its text and neither handler runs until it really ends.
    void refusedKeepsPrompt() {
        signInAs(QStringLiteral("Rosa"), QStringLiteral("rosa-pass"));
        // Queued before the prompt sends anything, so this scripted refusal answers the request
        // although "chosen42" is a well-formed password.
        f->local.server().enqueueAnswer(
            "player", "setCredentials",
            ScriptedAnswer::exception(QStringLiteral("PRESENCE_BAD_FORMAT_PASSWORD"),
                                      QStringLiteral("format")));
        auto* prompt = open(PromptPasswordType::choosePassword);
        // Tells a prompt that was only covered from one that was deleted: it must still be set
        // after the error and null after the close.
        QPointer<QVXPromptPasswordViewController> alive(prompt);
        QTest::keyClicks(prompt->password1TxtField(), "chosen42");
        QTest::mouseClick(prompt->btn(), Qt::LeftButton);
        dismissError(10123);
        // Lets deferred work, deletions included, run first; otherwise the pointer could look
        // alive only because its deletion was still pending.
        PromptFixture::flush();
        QVERIFY(alive);
        QCOMPARE(f->controller().currentPopup(), prompt);
        QCOMPARE(prompt->password1TxtField()->text(), QStringLiteral("chosen42"));
        // Both counters only ever grow, so a sum of zero means that neither handler has run.
        QCOMPARE(dismissed + validated, 0);
        QCOMPARE(f->controller().countPopupStack(), 0);
        QTest::mouseClick(prompt->closeBtn(), Qt::LeftButton);
        QTRY_COMPARE(dismissed, 1);
        PromptFixture::flush();
        QVERIFY(!alive);
        // Counted again after the prompt is gone: its destruction must not run the dismiss handler
        // a second time.
        QCOMPARE(dismissed, 1);
        QCOMPARE(validated, 0);
    }

    // Changing the password: a wrong old one and a new one out of A-Z, a-z and digits are refused
    // with the prompt kept; the right ones change it for the server, the stored account and the
    // next sign-in.
    void changePassword() {
        signInAs(QStringLiteral("Rosa"), QStringLiteral("rosapass1"));
        // Counts the notices that the player changed; the two refusals below must leave it at
        // zero.
        int posts = 0;
        QObject context;
        NotificationCenter::defaultCenter().addObserver(kPlayerInfoChanged, &context,
                                                        [&](const Notification&) { ++posts; });
        auto* prompt = open(PromptPasswordType::editPassword);
        QTest::keyClicks(prompt->password1TxtField(), "wrongpass");
        QTest::keyClicks(prompt->password2TxtField(), "rosapass2");
        QTest::keyClick(prompt->password2TxtField(), Qt::Key_Return);
        dismissError(10126);
        QTRY_COMPARE(f->controller().currentPopup(), prompt);
        QCOMPARE(prompt->password1TxtField()->text(), QStringLiteral("wrongpass"));
        const QByteArray sent =
            QJsonDocument(f->local.server().requestsTo("player", "changePlayerPassword2").first().json())
                .toJson();
        // Neither the old nor the new password may be readable in the request.
        QVERIFY(!sent.contains("wrongpass") && !sent.contains("rosapass2"));

        prompt->password1TxtField()->setText(QStringLiteral("rosapass1"));
        // Six letters, so the prompt's own check is satisfied and the button is on; the accents
        // are refused only after Return.
        prompt->password2TxtField()->setText(QStringLiteral("\u00e9t\u00e9\u00e9t\u00e9"));
        QVERIFY(prompt->btn()->isEnabled());
        QTest::keyClick(prompt->password2TxtField(), Qt::Key_Return);
        dismissError(10123);
        QTRY_COMPARE(f->controller().currentPopup(), prompt);
        QCOMPARE(posts, 0);
        QCOMPARE(dismissed, 0);

        // The right old password is still in the first field from the previous attempt, so only
        // the new one has to be replaced.
        prompt->password2TxtField()->setText(QStringLiteral("rosapass2"));
        QTest::keyClick(prompt->password2TxtField(), Qt::Key_Return);
        QTRY_COMPARE_WITH_TIMEOUT(f->popupMessage(), L("your password has been changed"), 5000);
        waitOverlayGone();
        QCOMPARE(posts, 1);
        QTRY_COMPARE(dismissed, 1);
        // The stored account follows the change as well, not just the session.
        QCOMPARE(f->accounts().currentAccount()->password(),
                 std::optional<QString>(QStringLiteral("rosapass2")));
        // A new sign-in with the changed password is the proof that the server took it.
        QVERIFY(f->signIn(QStringLiteral("Rosa"), QStringLiteral("rosapass2")));
    }

    // Switching to a stored account: a wrong password keeps the prompt; the right one signs in
    // as that player, drops the Facebook token and closes.
    void changeAccount() {
        signInAs(QStringLiteral("Alice"), QStringLiteral("alice-pass"));
        // Bob exists on the server, but nobody has signed in as him; his id is kept to recognise
        // him after the switch.
        const qint64 bob = f->local.account(QStringLiteral("Bob"), QStringLiteral("bob-pass"))->playerID;
        auto* prompt = open(PromptPasswordType::changeAccount,
                            Account::quavindel(QStringLiteral("Bob"), std::nullopt, bob, f->host(), true));
        QTest::keyClicks(prompt->password1TxtField(), "wrongpass");
        QTest::keyClick(prompt->password1TxtField(), Qt::Key_Return);
        dismissError(10126);
        QTRY_COMPARE(f->controller().currentPopup(), prompt);
        // A failed switch must leave Alice signed in, and the Facebook token checked on the next
        // line must survive it too.
        QCOMPARE(QVCore::sharedCore().player()->pseudo(), std::optional<QString>(QStringLiteral("Alice")));
        QVERIFY(facebook.token);

        // Typing again replaces the refused password.
        QTest::keyClicks(prompt->password1TxtField(), QStringLiteral(" bobpass "));
        // The field keeps the blanks as typed; the sign-in then succeeds with "bobpass", so they
        // are removed on the way out.
        QCOMPARE(prompt->password1TxtField()->text(), QStringLiteral(" bobpass "));
        // Gives the existing account the password that is now in the field, so that the second
        // attempt is the right one.
        f->local.account(QStringLiteral("Bob"), QStringLiteral("bobpass"));
        QTest::keyClick(prompt->password1TxtField(), Qt::Key_Return);
        QTRY_VERIFY_WITH_TIMEOUT(!f->controller().popupShown(), 5000);
        waitOverlayGone();
        QCOMPARE(QVCore::sharedCore().player()->playerID(), bob);
        QVERIFY(!facebook.token);
        QTRY_COMPARE(dismissed, 1);
        // Switching accounts ends in the dismiss handler; validate is not called on this road.
        QCOMPARE(validated, 0);
    }

    // Told that a password is needed, the user closes: the dismiss handler once, never validate.
    void closedWithoutPassword_data() {
        QTest::addColumn<int>("kind");
        QTest::newRow("4") << 4;
        QTest::newRow("5") << 5;
    }
    void closedWithoutPassword() {
        QFETCH(int, kind);
        signInAs(QStringLiteral("Rosa"), QStringLiteral("rosa-pass"));
        auto* prompt = open(PromptPasswordType(kind));
        QTest::mouseClick(prompt->closeBtn(), Qt::LeftButton);
        QVERIFY(!f->controller().popupShown());
        QTRY_COMPARE(dismissed, 1);
        PromptFixture::flush();
        // The first check waits for the handler to run. This one, after a flush, would catch a
        // late second call.
        QCOMPARE(dismissed, 1);
        QCOMPARE(validated, 0);
    }

    // The forgotten-password popup starts with the account's login, else the player's address.
    void forgottenPasswordDefault() {
        // The player needs an address of his own, because the second half of the test falls back
        // to it.
        f->player(QStringLiteral("Rosa"), QStringLiteral("rosa-pass"), QStringLiteral("rosa@mail.fr"));
        QVERIFY(f->signIn(QStringLiteral("Rosa"), QStringLiteral("rosa-pass")));
        auto* prompt =
            open(PromptPasswordType::changeAccount,
                 Account::quavindel(QStringLiteral(" bob@mail.fr "), std::nullopt, 5, f->host(), true));
        QTest::mouseClick(prompt->forgotPasswordBtn(), Qt::LeftButton);
        QCOMPARE(QVXPopupManager::sharedManager().textFieldContent(), std::optional<QString>("bob@mail.fr"));
        // Leaving through the link counts as dismissing the prompt, just as closing it does.
        QTRY_COMPARE(dismissed, 1);
        // Without an account there is no login to offer, so the signed-in player's address takes
        // its place.
        prompt = open(PromptPasswordType::changeAccount);
        QTest::mouseClick(prompt->forgotPasswordBtn(), Qt::LeftButton);
        QCOMPARE(QVXPopupManager::sharedManager().textFieldContent(), std::optional<QString>("rosa@mail.fr"));
    }
};

QTEST_MAIN(TestPromptPassword)
#include "tst_promptpassword.moc"
