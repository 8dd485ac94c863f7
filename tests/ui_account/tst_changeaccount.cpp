/*
 * Drives the change-account screen on the real start-up road against the local server, from its
 * rows down to the stored accounts and the keyring. Before each test, init builds a new
 * PromptFixture, signs three players in one after another and stores a fourth account for another
 * host, so a test begins with alice in use. A test opens the screen through the main screen, picks
 * a row and works on the popup that the window controller then shows. Results that pass through
 * the session or the server are polled with a timeout.
 */
#include "PromptFixture.h"
#include "Screenshot.h"

#include "platform/Localization.h"
#include "ui/account/QVXChangeAccountViewController.h"
#include "ui/account/QVXCreateNewAccountViewController.h"
#include "ui/account/QVXSignInPopupViewController.h"
#include "ui/shell/QVXPromptPasswordViewController.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QScrollArea>

using namespace qv;
using namespace qv::test;

class TestChangeAccount : public QObject {
    Q_OBJECT

    std::unique_ptr<PromptFixture> f;
    // Kept in the test object and not in the fixture, because install takes a plain pointer that
    // has to stay valid until cleanup withdraws it.
    RecordingFacebook facebook;

    // Finds a button of the popup on display by its title, through the ordinary and the static
    // buttons together. Callers pass the localized text, so the match follows the language in use.
    // No popup, a popup that is not a QVXPopupBasic or an unknown title gives nullptr.
    static QVXRoundedButton* button(const QString& title) {
        auto* popup = qobject_cast<QVXPopupBasic*>(PromptFixture::controller().currentPopup());
        if (popup)
            for (QVXRoundedButton* b : popup->btnArray() + popup->btnStaticArray())
                if (b->title() == title)
                    return b;
        return nullptr;
    }
    // The cast doubles as a check: it gives nullptr when the main screen shows anything else. A
    // player must be signed in first, since signIn is what puts the main screen up.
    QVXChangeAccountViewController* open() {
        PromptFixture::main()->showChangeAccount();
        return qobject_cast<QVXChangeAccountViewController*>(
            PromptFixture::main()->getCurrentViewController());
    }
    // Gives the key under which the keyring holds the password, not the password itself. An
    // unknown login gives an empty string.
    QString secretsOf(const QString& login) {
        for (const AccountPtr& account : f->accounts().accounts())
            if (account->login() == login)
                return AccountsManager::secretKey(*account, QStringLiteral("password"));
        return {};
    }

private Q_SLOTS:
    // alice, bob and carol stored on this server (alice in use), one account of another server.
    void init() {
        f = std::make_unique<PromptFixture>();
        QVERIFY(f->start());
        facebook = RecordingFacebook();
        FacebookSignIn::install(&facebook);
        // Each sign-in follows on the session before it, so the order matters: alice comes last
        // and is the player in session. The passwords share one pattern, such as bobpass1 for bob,
        // which switchToBob types.
        for (const char* name : {"carol", "bob", "alice"}) {
            const QString login = QString::fromLatin1(name);
            f->local.account(login, login + "pass1");
            QVERIFY(f->signIn(login, login + "pass1"));
        }
        // dave's host differs from the local server's, so no list below shows him. Registering
        // alice again afterwards, with her own player id and the local host, makes hers the last
        // registration instead of his.
        f->accounts().registerQuavindelAccount(QStringLiteral("dave"), QStringLiteral("dave-pass"), 77,
                                               QStringLiteral("other.example"), true);
        f->accounts().registerQuavindelAccount(QStringLiteral("alice"), QStringLiteral("alicepass1"),
                                               QVCore::sharedCore().player()->playerID(), f->host(), true);
    }
    void cleanup() {
        // The fixture goes first, so its screens and session are torn down while the Facebook
        // object is still installed.
        f.reset();
        FacebookSignIn::install(nullptr);
    }

    // The other accounts of this server, then the two fixed rows; each row opens its popup and
    // the selection clears so that the row can be chosen again.
    void rows() {
        auto* screen = open();
        QVERIFY(screen);
        // Four accounts are stored, but alice is in use and dave belongs elsewhere. bob and carol
        // plus the two fixed rows make 4, which puts the fixed rows at 2 and 3.
        QCOMPARE(screen->numberOfRows(), 4);
        QStringList titles;
        for (int row = 0; row < screen->numberOfRows(); ++row)
            titles << screen->rowButton(row)->title();
        QCOMPARE(titles, QStringList({"bob", "carol", L("useExistingAccount"), L("createNewAccount")}));
        for (const QSize size : {QSize(1280, 800), QSize(800, 600)}) {
            f->window->resize(size);
            QCoreApplication::processEvents();
            // Whole in the room the window leaves, at their full width where there is room.
            const QWidget* room = screen->findChild<QScrollArea*>(QStringLiteral("tableview"))->viewport();
            for (int row = 0; row < screen->numberOfRows(); ++row) {
                const QWidget* b = screen->rowButton(row);
                // The button's rectangle is mapped into the viewport's coordinates, so a row cut
                // off or scrolled out of sight fails. It is polled because the layout may settle
                // some time after the resize.
                QTRY_VERIFY(room->rect().contains(QRect(b->mapTo(room, QPoint(0, 0)), b->size())));
                // 40 pixels are left free until the cap is reached: a viewport 500 wide gives 460,
                // one of 600 or more gives 560.
                QCOMPARE(b->width(), qMin(560, room->width() - 40));
            }
            saveScreenshot(f->window.get(), QStringLiteral("changeaccount-%1").arg(size.width()));
        }
        const QList<QPair<int, QString>> actions{{3, "QVXCreateNewAccountViewController"},
                                                 {2, "QVXSignInPopupViewController"},
                                                 {3, "QVXCreateNewAccountViewController"}};
        for (const auto& [row, popup] : actions) {
            QTest::mouseClick(screen->rowButton(row), Qt::LeftButton, {}, QPoint(100, 40));
            QCOMPARE(f->popupClass(), popup);
            QCOMPARE(screen->selectedRow(), -1);
            // Closed before the next click, so that popupClass tells of the row just clicked.
            f->controller().closePopup();
        }
        // This one is never shown, so the test deletes it itself.
        auto* signIn = new QVXSignInPopupViewController();
        QVERIFY(!signIn->useEmail());
        delete signIn;
    }

    // An account made from the creation row is signed in at once: the list shows the one it left.
    void newAccountListsTheOneLeft() {
        auto* screen = open();
        QTest::mouseClick(screen->rowButton(3), Qt::LeftButton, {}, QPoint(100, 40));
        auto* form = qobject_cast<QVXCreateNewAccountViewController*>(f->controller().currentPopup());
        QVERIFY(form);
        QTest::keyClicks(form->pseudoTxtField(), "Newbie");
        // With the timer stopped, the check runs once, at a known moment, from the call below.
        form->checkTimer()->stop();
        form->checkPseudo();
        QTRY_VERIFY_WITH_TIMEOUT(form->pseudoIsChecked(), 5000);
        QTest::keyClicks(form->mailTxtField(), "newbie@mail.fr");
        QTest::keyClicks(form->passwordTxtField(), "newpass1");
        QTest::keyClick(form->passwordTxtField(), Qt::Key_Return);
        QTRY_COMPARE_WITH_TIMEOUT(f->popupClass(), QStringLiteral("QVXAccountCreatedViewController"), 5000);
        // The same screen object is still in place after the change of account, so the old pointer
        // serves to read the new rows.
        QCOMPARE(PromptFixture::main()->getCurrentViewController(), screen);
        QStringList titles;
        for (int row = 0; row < screen->numberOfRows(); ++row)
            titles << screen->rowButton(row)->title();
        // Newbie is in use and therefore absent, while alice has joined the list. Three accounts
        // and two fixed rows make five, so the creation row moves from 3 to 4.
        QCOMPARE(titles,
                 QStringList({"alice", "bob", "carol", L("useExistingAccount"), L("createNewAccount")}));
    }

    // bob by his password: home as bob. The account left is no longer listed online.
    void switchToBob() {
        // The players online, as the session in use asks for them.
        const auto online = [&] {
            // The client is read at each call, so the same lambda asks as alice before the switch
            // and as bob after it. A failed call gives an empty list.
            const auto [answer, error] = f->local.call(*f->client, APIService::player, "getConnectedPlayers",
                                                       QJsonObject{{"offset", 0}, {"nbMax", 100}});
            QStringList out;
            if (answer)
                for (const QJsonValue& v : answer->value(QLatin1String("players")).toArray())
                    out << v.toObject().value(QLatin1String("pseudo")).toString();
            return out;
        };
        auto* screen = open();
        QTest::mouseClick(screen->rowButton(0), Qt::LeftButton, {}, QPoint(100, 40));
        auto* prompt = qobject_cast<QVXPromptPasswordViewController*>(f->controller().currentPopup());
        QVERIFY(prompt);
        QCOMPARE(prompt->type(), PromptPasswordType::changeAccount);
        QCOMPARE(prompt->account()->login(), std::optional<QString>(QStringLiteral("bob")));
        // Signing in and opening the event socket are separate steps; an open socket is awaited
        // before the list of players is asked for.
        QTRY_VERIFY_WITH_TIMEOUT(f->local.server().openSocketCount() > 0, 5000);
        QVERIFY(online().contains(QStringLiteral("alice")));
        QTest::keyClicks(prompt->password1TxtField(), "bobpass1");
        QTest::keyClick(prompt->password1TxtField(), Qt::Key_Return);
        // Once the overlay is gone the sign-in has been answered, so a popup on display can be
        // judged.
        QTRY_VERIFY_WITH_TIMEOUT(!f->controller().activityWindow(), 5000);
        // Home may greet bob with the server's notice; any other popup is a refusal.
        QVERIFY2(!f->controller().popupShown() || f->popupClass() == "QVXPopupNotifViewController",
                 qPrintable(f->popupClass() + f->popupMessage()));
        QTRY_VERIFY_WITH_TIMEOUT(!f->controller().activityWindow(), 5000);
        QCOMPARE(QVCore::sharedCore().player()->pseudo(), std::optional<QString>(QStringLiteral("bob")));
        QCOMPARE(PromptFixture::main()->getCurrentViewController()->screenClass(),
                 QStringLiteral("QVXHomeViewController"));
        // The server may learn of alice's departure after bob is home, hence a new request at each
        // poll.
        QTRY_VERIFY_WITH_TIMEOUT(!online().contains(QStringLiteral("alice")), 5000);
        QVERIFY(online().contains(QStringLiteral("bob")));
    }

    // Cancel keeps carol; Yes removes her and her secret, the session stays.
    void removeCarol() {
        auto* screen = open();
        // Fetched before the removal, since secretsOf finds nothing once the account has left the
        // list.
        const QString secret = secretsOf(QStringLiteral("carol"));
        QVERIFY(f->secrets.values().contains(secret));
        // Runs the row's right-hand handler directly, with the button it belongs to as argument.
        // Row 1 is carol, below bob.
        screen->rowButton(1)->btnRightHandler()(screen->rowButton(1));
        QCOMPARE(f->popupMessage(), L("removeAccountConfirm"));
        QTest::mouseClick(button(L("Cancel")), Qt::LeftButton);
        QTRY_VERIFY(!f->controller().popupShown());
        QCOMPARE(screen->numberOfRows(), 4);

        screen->rowButton(1)->btnRightHandler()(screen->rowButton(1));
        QTest::mouseClick(button(L("Yes")), Qt::LeftButton);
        QTRY_VERIFY(!f->controller().popupShown());
        QCOMPARE(screen->numberOfRows(), 3);
        QCOMPARE(screen->rowButton(0)->title(), QStringLiteral("bob"));
        // The key is looked for, not the password. The wait allows the keyring to be cleared later
        // than the row.
        QTRY_VERIFY(!f->secrets.values().contains(secret));
        QCOMPARE(QVCore::sharedCore().player()->pseudo(), std::optional<QString>(QStringLiteral("alice")));
    }
};

QTEST_MAIN(TestChangeAccount)
#include "tst_changeaccount.moc"
