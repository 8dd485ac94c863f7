/*
 * Drives the signed-in player's account panel, and the two popups that end an account creation, by
 * clicking their buttons in a window that talks to a local server. Each test gets a fresh fixture
 * with a signed-in player, opens the panel through the main controller, and then reads back which
 * screen is the content and which popup lies over it. The player object in the shared core is the
 * state both sides see: tests change it directly, and the panel takes it up when it next appears
 * or when a button is clicked.
 */
#include "PromptFixture.h"
#include "Screenshot.h"

#include "platform/Localization.h"
#include "platform/NotificationCenter.h"
#include "ui/account/QVXAccountAlreadyExistViewController.h"
#include "ui/account/QVXAccountCreatedViewController.h"
#include "ui/account/QVXMyAccountViewController.h"
#include "ui/kit/QVXMultilineTextField.h"
#include "ui/kit/UINotifications.h"
#include "ui/shell/PlayerProfileSetup.h"
#include "ui/shell/PromptSetup.h"
#include "ui/shell/QVXPromptPasswordViewController.h"
#include "ui/shell/SignInPopupSetup.h"

#include <QLabel>
#include <QScrollArea>

using namespace qv;
using namespace qv::test;

class TestMyAccount : public QObject {
    Q_OBJECT

    std::unique_ptr<PromptFixture> f;

    // The cast gives null when the content after showAccount() is some other screen, so a caller
    // that has to rely on the panel checks the pointer first.
    QVXMyAccountViewController* openPanel() {
        PromptFixture::main()->showAccount();
        return qobject_cast<QVXMyAccountViewController*>(PromptFixture::main()->getCurrentViewController());
    }
    // With no current controller this is an empty string, so a comparison fails with a readable
    // message instead of following a null pointer.
    static QString contentClass() {
        QVXViewController* current = PromptFixture::main()->getCurrentViewController();
        return current ? current->screenClass() : QString();
    }
    // Starts from an empty dictionary, so only the fields set here have a value. The profile is
    // handed to the player last, when it is complete.
    static void completeProfile(const PlayerInfoPtr& player) {
        auto profile = PlayerProfile::fromDictionary({});
        profile->setFirstName(QStringLiteral("Rosalind"));
        profile->setLastName(QStringLiteral("Franklin"));
        profile->setSex(2);
        // Noon UTC keeps the date at 25 July for local offsets from -12 hours up to just under
        // +12; midnight UTC would read as the 24th west of Greenwich.
        profile->setBirthDate(QDateTime(QDate(1990, 7, 25), QTime(12, 0), Qt::UTC));
        profile->setCountryCode(QStringLiteral("GB"));
        profile->setTown(QStringLiteral("London"));
        profile->setPlayerDescription(QStringLiteral("Crystallographer"));
        player->setProfile(profile);
    }

private Q_SLOTS:
    // Qt Test runs this before each test function and each data row, so the three rows of
    // accountCreated() start from three separate fixtures. The server has to be started before the
    // sign-in can reach it.
    void init() {
        f = std::make_unique<PromptFixture>();
        QVERIFY(f->start());
        QVERIFY(f->signIn(LocalTestAccounts::kPseudo, LocalTestAccounts::kPassword));
        // The session runs with its event channel open on the local server.
        QTRY_VERIFY_WITH_TIMEOUT(f->local.server().openSocketCount() > 0, 5000);
    }
    // Destroys the old fixture before the next init() builds another. The assignment there alone
    // would construct the new one while the old one still lived.
    void cleanup() { f.reset(); }

    // Each appearance refills the panel: an incomplete profile shows the notice, a complete one
    // nothing; the avatar does not react to clicks.
    void fillsFromPlayer() {
        QVXMyAccountViewController* panel = openPanel();
        QVERIFY(panel);
        QCOMPARE(panel->pseudoLabel()->text(), LocalTestAccounts::kPseudo);
        QCOMPARE(panel->profileStatusLabel()->text(), L("incompleteProfile"));
        QVERIFY(!panel->profileStatusIcon()->isHidden());
        QVERIFY(!panel->avatar()->clickable());
        // Lets pending layout and paint events run, so that the picture shows the filled panel.
        QCoreApplication::processEvents();
        saveScreenshot(f->window.get(), QStringLiteral("myaccount-incomplete"));
        f->window->resize(800, 600);
        QCoreApplication::processEvents();
        saveScreenshot(f->window.get(), QStringLiteral("myaccount-800x600"));

        // The profile changes behind the panel's back: the label still reads as incomplete on the
        // next line, and only the disappear and appear pair below brings it up to date.
        completeProfile(QVCore::sharedCore().player());
        QCOMPARE(panel->profileStatusLabel()->text(), L("incompleteProfile"));
        panel->viewWillDisappear();
        panel->viewWillAppear();
        QCOMPARE(panel->profileStatusLabel()->text(), QString());
        QVERIFY(panel->profileStatusIcon()->isHidden());
    }

    // The longest pseudo ends with an ellipsis in the band, and the panel stays as wide as the
    // smallest window instead of pushing its buttons past it.
    void longPseudoStaysInTheWindow() {
        // The home screen's hint bubbles hold the window's size while they run.
        f->controller().disableWindowResizing(false);
        f->window->resize(800, 600);
        // Thirty-two of the widest capital, far more than the band can hold at a window width of
        // 800.
        const QString wide(32, u'W');
        QVCore::sharedCore().player()->setPseudo(wide);
        // Opened only after the pseudo is set, since the label is filled when the panel appears.
        QVXMyAccountViewController* panel = openPanel();
        QVERIFY(panel);
        // text() still returns all 32 letters; the shortening concerns only what is drawn.
        QCOMPARE(panel->pseudoLabel()->text(), wide);
        QScrollArea* scroll = panel->scrollView();
        QTRY_COMPARE(f->window->width(), 800);
        // Waits for the layout to settle at the small size. Comparing widths earlier could measure
        // the panel as it was before the resize.
        QTRY_VERIFY(scroll->widget()->isVisible() && scroll->viewport()->width() < 600);
        QTRY_VERIFY(scroll->widget()->width() <= scroll->viewport()->width());
        QLabel* label = panel->pseudoLabel();
        auto* field = qobject_cast<QVXMultilineTextField*>(label);
        // A multiline field reports the lines it really draws, and value(0) gives an empty string
        // if there are none, so the ellipsis check fails cleanly instead of indexing past the end.
        // A plain label is judged by its text.
        const QString shown = field ? field->shownLines().value(0) : label->text();
        QVERIFY(shown.endsWith(QChar(0x2026)));
        // Measured in the label's own font: the shortened line must fit the inner width and not
        // merely end with an ellipsis.
        QVERIFY(QFontMetrics(label->font()).horizontalAdvance(shown) <= label->contentsRect().width());
    }

    // Resizing re-tiles the panel while it shows, and not once it is gone.
    void followsWindowResize() {
        // The QPointer turns null if the panel is deleted, which lets the check after
        // showEditProfile() prove that the panel still exists and merely stopped listening.
        QPointer<QVXMyAccountViewController> panel = openPanel();
        const int before = panel->resizeCount();
        NotificationCenter::defaultCenter().post(kWindowDidResize);
        NotificationCenter::defaultCenter().post(kWindowDidLiveResize);
        // One re-tile for each of the two notifications: a count of 3 before becomes 5.
        QCOMPARE(panel->resizeCount(), before + 2);
        PromptFixture::main()->showEditProfile();
        QVERIFY(panel);
        const int after = panel->resizeCount();
        NotificationCenter::defaultCenter().post(kWindowDidResize);
        QCOMPARE(panel->resizeCount(), after);
    }

    // The profile page of the player's own id; the editor; a player without a password gets the
    // password prompt of kind 4, one with a password the change-account screen.
    void buttons() {
        QVXMyAccountViewController* panel = openPanel();
        // Read before the click, so that the id given to the profile page is compared with a value
        // taken independently of it.
        const qint64 id = QVCore::sharedCore().player()->playerID();
        QTest::mouseClick(panel->viewProfileBtn(), Qt::LeftButton);
        QCOMPARE(contentClass(), QStringLiteral("QVXPlayerProfileViewController"));
        QCOMPARE(
            PromptFixture::main()->getCurrentViewController()->screenSetup<PlayerProfileSetup>()->playerID,
            id);
        PromptFixture::main()->showPrevious();
        // Going back shows the same panel object and not a new one, so the pointer stays good for
        // the clicks that follow.
        QCOMPARE(PromptFixture::main()->getCurrentViewController(), panel);

        QTest::mouseClick(panel->editProfileBtn(), Qt::LeftButton);
        QCOMPARE(contentClass(), QStringLiteral("QVXEditProfileViewController"));
        PromptFixture::main()->showPrevious();

        QVCore::sharedCore().player()->setCredentialMask(PlayerInfo::NoPassword);
        QTest::mouseClick(panel->changeAccountBtn(), Qt::LeftButton);
        QCOMPARE(f->popupClass(), QStringLiteral("QVXPromptPasswordViewController"));
        QCOMPARE(f->controller().currentPopup()->screenSetup<PromptSetup>()->type, std::optional<int>(4));
        // The prompt lies over the panel; the content underneath has not changed.
        QCOMPARE(contentClass(), QStringLiteral("QVXMyAccountViewController"));
        // Closed here so that the last check, that no popup is shown, speaks about the second
        // click alone.
        f->controller().closePopup();

        // A mask of 0 clears the NoPassword bit, and the same button now takes the other road.
        QVCore::sharedCore().player()->setCredentialMask(0);
        QTest::mouseClick(panel->changeAccountBtn(), Qt::LeftButton);
        QCOMPARE(contentClass(), QStringLiteral("QVXChangeAccountViewController"));
        QVERIFY(!f->controller().popupShown());
    }

    // A guest told to choose a password before changing account goes on to the change-account screen
    // once he has one, not back to the panel he left; closed, the prompt leaves him there.
    void guestGoesOnOncePasswordChosen() {
        auto guest = f->local.account(QStringLiteral("Guest42"), QStringLiteral("generated42"));
        // Cleared on the server's record before the sign-in, so that the session begins with a
        // player who has no password of his own.
        guest->ownPassword = false;
        // init() has already signed in the default account; this second sign-in replaces it with
        // the guest.
        QVERIFY(f->signIn(QStringLiteral("Guest42"), QStringLiteral("generated42")));
        QVXMyAccountViewController* panel = openPanel();
        QVERIFY(panel);

        QTest::mouseClick(panel->changeAccountBtn(), Qt::LeftButton);
        auto* prompt = qobject_cast<QVXPromptPasswordViewController*>(f->controller().currentPopup());
        QVERIFY(prompt);
        f->controller().closePopup();
        QCOMPARE(contentClass(), QStringLiteral("QVXMyAccountViewController"));

        QTest::mouseClick(panel->changeAccountBtn(), Qt::LeftButton);
        // The second click brings up a prompt of its own, so the pointer is read again after the
        // first one was closed.
        prompt = qobject_cast<QVXPromptPasswordViewController*>(f->controller().currentPopup());
        QVERIFY(prompt);
        QTest::keyClicks(prompt->password1TxtField(), "chosen42");
        QTest::keyClick(prompt->password1TxtField(), Qt::Key_Return);
        QTRY_COMPARE_WITH_TIMEOUT(contentClass(), QStringLiteral("QVXChangeAccountViewController"), 5000);
        // Asks the server's own record, which shows that the password arrived there and that the
        // screen did not simply move on.
        QVERIFY(f->local.state().accounts().find(QStringLiteral("Guest42"))->checkPassword("chosen42"));
        QVERIFY(!f->controller().popupShown());
    }

    // Signed out: the panel steps back and its buttons do nothing.
    void withoutPlayer() {
        QVXMyAccountViewController* panel = openPanel();
        // The player is taken away while the panel is still showing, so both clicks run their
        // handlers with no player to work on.
        QVCore::sharedCore().setPlayerInfo(nullptr);
        QTest::mouseClick(panel->changeAccountBtn(), Qt::LeftButton);
        QTest::mouseClick(panel->viewProfileBtn(), Qt::LeftButton);
        QCOMPARE(contentClass(), QStringLiteral("QVXMyAccountViewController"));
        QVERIFY(!f->controller().popupShown());
        panel->viewWillAppear();
        // Only requires that the panel has left; which screen takes its place is not fixed here.
        QVERIFY(contentClass() != QStringLiteral("QVXMyAccountViewController"));
    }

    // Yes goes on to the sign-in popup with the refused address; No leaves no popup.
    void accountAlreadyExists() {
        auto* popup = new QVXAccountAlreadyExistViewController();
        // Set before the popup is shown. The address is not displayed in the label, but it must
        // reach the sign-in popup through its setup.
        popup->setEmail(QStringLiteral("ann@mail.fr"));
        f->controller().showPopup(popup);
        QVERIFY(!popup->label1()->text().contains(QStringLiteral("ann@mail.fr")));
        saveScreenshot(f->window.get(), QStringLiteral("accountalreadyexist"));
        QTest::mouseClick(popup->btnPositive(), Qt::LeftButton);
        QCOMPARE(f->popupClass(), QStringLiteral("QVXSignInPopupViewController"));
        QCOMPARE(f->controller().currentPopup()->screenSetup<SignInPopupSetup>()->useEmail,
                 QStringLiteral("ann@mail.fr"));

        popup = new QVXAccountAlreadyExistViewController();
        f->controller().showPopup(popup);
        QTest::mouseClick(popup->btnNegative(), Qt::LeftButton);
        QVERIFY(!f->controller().popupShown());
    }

    // Later and the cross only close; the editor answer leaves the editor as content, no popup.
    void accountCreated_data() {
        // The first column holds the object name of the button to click, the second the class
        // expected as content afterwards.
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("content");
        QTest::newRow("later") << "btnLater"
                               << "QVXHomeViewController";
        QTest::newRow("close") << "closeBtn"
                               << "QVXHomeViewController";
        QTest::newRow("edit profile") << "btnEditProfile"
                                      << "QVXEditProfileViewController";
    }
    void accountCreated() {
        QFETCH(QString, button);
        QFETCH(QString, content);
        // Gives all rows the same starting content, so the home screen expected by "later" and
        // "close" is the one left untouched by the popup.
        PromptFixture::main()->showHome(false);
        auto* popup = new QVXAccountCreatedViewController();
        f->controller().showPopup(popup);
        // The pictures do not depend on the button, so one row takes them for all three.
        if (button == QLatin1String("btnLater")) {
            saveScreenshot(f->window.get(), QStringLiteral("accountcreated"));
            f->window->resize(800, 600);
            QCoreApplication::processEvents();
            saveScreenshot(f->window.get(), QStringLiteral("accountcreated-800x600"));
        }
        // Looks the button up by object name and type together: a renamed button, or one of
        // another class, would not be found.
        QTest::mouseClick(popup->findChild<QVXRoundedButton*>(button), Qt::LeftButton);
        QVERIFY(!f->controller().popupShown());
        QCOMPARE(contentClass(), content);
    }
};

// Supplies main() with an application object and runs the private slots. The moc include below is
// needed because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestMyAccount)
#include "tst_myaccount.moc"
