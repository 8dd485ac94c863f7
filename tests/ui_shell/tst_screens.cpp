/*
 * Exercises the shell's screens and popups without a server: opening, sizing, closing, and what
 * the screen factory builds from a name. Slots that need a window build a ShellFixture and show
 * the screen or popup through its controller; the others use the widget or the factory directly.
 * ScreenFactory registrations, the installed image loader and the notification centre are shared
 * by the whole process, so a slot that changes one puts it back itself. Events are simulated:
 * clicks come from QTest, and window changes and finished downloads are triggered by hand.
 */
#include "../ui_kit/FakeSources.h"
#include "ShellFixture.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "shell/URLManager.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/UINotifications.h"
#include "ui/shell/CategorySetup.h"
#include "ui/shell/MessagePopupSetup.h"
#include "ui/shell/PlaceholderScreen.h"
#include "ui/shell/PlayerProfileSetup.h"
#include "ui/shell/QVXBubbleViewController.h"
#include "ui/shell/QVXClickView.h"
#include "ui/shell/QVXPopupAvatar.h"
#include "ui/shell/QVXPopupCLDImage.h"
#include "ui/shell/QVXPopupNotifViewController.h"
#include "ui/shell/ScreenFactory.h"
#include "ui/shell/WebPageSetup.h"

#include <QTest>

using namespace qv;
using namespace qv::test;

// Qt Test runs the private slots in order of declaration and pairs a slot with its _data function
// by name, so the two must be renamed together.
class TestScreens : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() {
        UserDefaults::useTemporaryStore();
        // An empty optional means the provider names no host, so the help test compares only the
        // end of the address.
        URLManager::shared().setHostProvider([] { return std::optional<QString>(); });
    }

    void initViewRunsOnce() {
        // Loading by hand and then showing twice gives the screen three chances to set itself up;
        // the count must still be 1.
        RecScreen s("S", nullptr);
        s.loadViewIfNeeded();
        s.show();
        s.hide();
        s.show();
        QCOMPARE(s.initCount, 1);
        QCOMPARE(PlaceholderScreen("QVXFriendsViewController").screenClass(),
                 QStringLiteral("QVXFriendsViewController"));
        QCOMPARE(QVXPopupAvatar().screenClass(), QStringLiteral("QVXPopupAvatar"));
    }

    // A second call replaces the button and its anchor instead of adding to them. No event loop
    // runs between the calls and findChildren, so the old button must have left the screen's
    // children by the time the call returns.
    void helpButton() {
        ShellFixture f;
        auto* s = f.screen("S", {600, 400});
        f.controller().showViewController(s);
        s->addHelpButton("&q=series");
        s->addHelpButton("&q=live");
        const auto buttons = s->findChildren<QVXRoundedButton*>();
        QCOMPARE(buttons.size(), 1);
        QCOMPARE(s->helpAnchor(), QStringLiteral("&q=live"));
        QVXRoundedButton* help = s->helpButton();
        QCOMPARE(help->text(), QStringLiteral("?"));
        QCOMPARE(help->size(), QSize(38, 38));
        QCOMPARE(help->titleColor(), QVColors::textOnBackground());
        // The button keeps 5 pixels from the top and right edges. QRect::right() is left + width -
        // 1, hence the extra 1: 594 on a screen 600 wide, and 694 after the resize to 700.
        QCOMPARE(help->geometry().topRight(), QPoint(s->width() - 1 - 5, 5));
        s->resize(700, 400);
        QCOMPARE(help->geometry().right(), 700 - 1 - 5);

        s->addHelpButton("&q=friends", QColor(Qt::white));
        QCOMPARE(s->helpButton()->titleColor(), QColor(Qt::white));
        // The click has to open a web popup whose address ends with the latest anchor, here the
        // one set together with the white title.
        QTest::mouseClick(s->helpButton(), Qt::LeftButton);
        QVERIFY(f.controller().currentPopupIsWeb());
        QVERIFY(f.controller().currentPopup()->screenSetup<WebPageSetup>()->url.toString().endsWith(
            "&q=friends"));
        s->removeHelpButton();
        QVERIFY(!s->helpButton());
        QVERIFY(s->findChildren<QVXRoundedButton*>().isEmpty());
    }

    // The observer is registered with the screen as its owner, so deleting the screen must remove
    // it. Otherwise the later post would run a handler on behalf of a screen that is gone.
    void subscriptionsGoWithTheScreen() {
        const QString name = QStringLiteral("kTestScreenNotice");
        auto* s = new RecScreen("S", nullptr);
        int calls = 0;
        NotificationCenter::defaultCenter().addObserver(name, s, [&calls](const Notification&) { ++calls; });
        QCOMPARE(NotificationCenter::defaultCenter().observerCount(name), 1);
        delete s;
        QCOMPARE(NotificationCenter::defaultCenter().observerCount(name), 0);
        NotificationCenter::defaultCenter().post(name);
        QCOMPARE(calls, 0);
    }

    void screenFactory() {
        // A screen of a later area stands as a placeholder that keeps what it was opened with.
        QVXViewController* later = ScreenFactory::create("QVXTeamsHomeViewController");
        QCOMPARE(later->screenClass(), QStringLiteral("QVXTeamsHomeViewController"));
        QVERIFY(qobject_cast<PlaceholderScreen*>(later));
        QVERIFY(later->sizeHint().isValid());
        delete later;
        // The set-up is kept with its type: asking for PlayerProfileSetup gives back player 42,
        // while asking for CategorySetup gives null rather than a misread object.
        std::unique_ptr<QVXViewController> profile(
            ScreenFactory::create(QStringLiteral("QVXPlayerProfileViewController"), PlayerProfileSetup{42}));
        QVERIFY(qobject_cast<PlaceholderScreen*>(profile.get()));
        QCOMPARE(profile->screenSetup<PlayerProfileSetup>()->playerID, 42);
        QVERIFY(!profile->screenSetup<CategorySetup>());
        // Once a maker is registered, create returns the real class instead of a placeholder. The
        // caller owns the result, so the test deletes it.
        ScreenFactory::registerScreen("QVXPopupAvatar", [] { return new QVXPopupAvatar; });
        QVXViewController* avatar = ScreenFactory::create("QVXPopupAvatar");
        QVERIFY(qobject_cast<QVXPopupAvatar*>(avatar));
        delete avatar;
        // Registrations outlive the slot, so this one is removed before other slots ask the
        // factory for screens.
        ScreenFactory::unregisterScreen("QVXPopupAvatar");
        QVERIFY(!ScreenFactory::isRegistered("QVXPopupAvatar"));
    }

    // A typed set-up reaches the real screen registered under the name.
    void setupReachesScreen() {
        // Must come before create, which would otherwise answer with a placeholder and make the
        // cast below give null.
        QVXPopupNotifViewController::registerScreens();
        const QVMessagePtr message = QVMessage::initFromDictionary({{"ID", "m1"}, {"text", "Hello"}});
        std::unique_ptr<QVXViewController> made(
            ScreenFactory::create(QStringLiteral("QVXPopupNotifViewController"), MessagePopupSetup{message}));
        auto* popup = qobject_cast<QVXPopupNotifViewController*>(made.get());
        QVERIFY(popup);
        QCOMPARE(popup->message(), message);
        // Without its registration the name is still known and still takes its set-up, but the
        // same call now yields a placeholder.
        ScreenFactory::unregisterScreen(QStringLiteral("QVXPopupNotifViewController"));
        // The reset destroys the first screen, so popup must not be used after this point.
        made.reset(
            ScreenFactory::create(QStringLiteral("QVXPopupNotifViewController"), MessagePopupSetup{message}));
        QVERIFY(qobject_cast<PlaceholderScreen*>(made.get()));
    }

    // A name nobody knows, or a set-up the screen does not take, gives no screen and says so.
    void unknownOrMistypedScreen_data() {
        QTest::addColumn<QString>("screenClass");
        // Selects the set-up passed to create: 0 for none, 1 for PlayerProfileSetup, 2 for
        // CategorySetup.
        QTest::addColumn<int>("setup");
        QTest::newRow("unknown name") << "QVXNoSuchViewController" << 0;
        QTest::newRow("unknown name with a set-up") << "QVXNoSuchViewController" << 1;
        QTest::newRow("set-up of another screen") << "QVXPlayerProfileViewController" << 2;
        QTest::newRow("set-up for a screen without one") << "QVXTeamsHomeViewController" << 1;
        QTest::newRow("registered screen, other set-up") << "QVXPopupNotifViewController" << 1;
    }
    void unknownOrMistypedScreen() {
        QFETCH(QString, screenClass);
        QFETCH(int, setup);
        // Needed by the last row, where a real screen is registered but gets a set-up of another
        // type.
        QVXPopupNotifViewController::registerScreens();
        // Has to be announced before create runs. Qt Test also fails the row if the message never
        // arrives, so this checks that the refusal is logged with the screen's name.
        QTest::ignoreMessage(QtCriticalMsg,
                             QRegularExpression(QStringLiteral("^ScreenFactory: .*") + screenClass));
        QVXViewController* made = setup == 0   ? ScreenFactory::create(screenClass)
                                  : setup == 1 ? ScreenFactory::create(screenClass, PlayerProfileSetup{7})
                                               : ScreenFactory::create(screenClass, CategorySetup{7});
        QVERIFY(!made);
        // Being known depends on the name alone: the three rows with a mistyped set-up count as
        // known although create gave nothing.
        QCOMPARE(ScreenFactory::isKnown(screenClass),
                 screenClass != QLatin1String("QVXNoSuchViewController"));
        ScreenFactory::unregisterScreen(QStringLiteral("QVXPopupNotifViewController"));
    }

    void bubbleClosesOnAnyClick() {
        QVXBubbleViewController bubble;
        int closed = 0;
        // The closer only counts, so the bubble stays open after the first click and can take the
        // second.
        bubble.setCloser([&closed] { ++closed; });
        bubble.setMessage("Play a card by clicking on it");
        bubble.loadViewIfNeeded();
        QCOMPARE(bubble.bubbleLabel()->text(), QStringLiteral("Play a card by clicking on it"));
        // Plain text keeps markup in a message from being interpreted; it is shown as written.
        QCOMPARE(bubble.bubbleLabel()->textFormat(), Qt::PlainText);
        QCOMPARE(bubble.okButton()->text(), QStringLiteral("OK"));
        bubble.resize(bubble.sizeHint());
        bubble.show();
        QTest::mouseClick(bubble.okButton(), Qt::LeftButton);
        // This point lies near the bubble's corner, away from the OK button, and must close it as
        // well, bringing the count to 2.
        QTest::mouseClick(&bubble, Qt::LeftButton, {}, QPoint(3, 3));
        QCOMPARE(closed, 2);

        // Loading without a message must still build the label, only empty.
        QVXBubbleViewController unset;
        unset.loadViewIfNeeded();
        QVERIFY(unset.bubbleLabel()->text().isEmpty());
    }

    // The expected sizes for a 1200 x 800 window add 60 to the picture's height and then scale the
    // whole down to at most 1100 x 700. So 2000 x 1000 becomes 2000 x 1060, times 0.55 is 1100 x
    // 583; 500 x 900 becomes 500 x 960, times 700/960 is about 364.6 x 700. A small picture is not
    // enlarged.
    void pictureSizes_data() {
        QTest::addColumn<QSizeF>("picture");
        QTest::addColumn<QSizeF>("content");
        QTest::newRow("fits") << QSizeF(400, 300) << QSizeF(400, 360);
        QTest::newRow("too wide") << QSizeF(2000, 1000) << QSizeF(1100, 583);
        QTest::newRow("too high") << QSizeF(500, 900) << QSizeF(500 * 700.0 / 960, 700);
    }
    void pictureSizes() {
        QFETCH(QSizeF, picture);
        QFETCH(QSizeF, content);
        const auto fitted = QVXPopupCLDImage::fittedSize(picture, QSizeF(1200, 800));
        QVERIFY(fitted);
        QVERIFY2(qAbs(fitted->width() - content.width()) < 0.01,
                 qPrintable(QString::number(fitted->width())));
        QVERIFY2(qAbs(fitted->height() - content.height()) < 0.01,
                 qPrintable(QString::number(fitted->height())));
        // A picture without width has no proportions to keep, so the result is an empty optional.
        QVERIFY(!QVXPopupCLDImage::fittedSize(QSizeF(0, 300), QSizeF(1200, 800)));
    }

    // A picture downloaded for the popup, not found in the cache, sizes it as a cached one does.
    void picturePopupTakesTheDownloadedSize() {
        ShellFixture f;
        auto loader = std::make_shared<test::FakeImageLoader>();
        // Installed before the popup gets its address, so that the request lands in the fake and
        // can be answered below.
        ImageLoader::install(loader);
        const QString url = QStringLiteral("https://images.invalid/image/upload/v1/big");
        auto* popup = new QVXPopupCLDImage;
        popup->setUrl(url);
        f.controller().showPopup(popup);
        QVERIFY(loader->answer(url, test::solidImage(Qt::blue, QSize(1600, 1200))));
        // Taken out before the comparison, because a failing QCOMPARE leaves the slot at once.
        ImageLoader::install(nullptr);
        QCOMPARE(
            popup->size(),
            QVXPopupCLDImage::fittedSize(QSizeF(1600, 1200), f.window->frameGeometry().size())->toSize());
    }

    void picturePopupFollowsTheWindow() {
        ShellFixture f;
        auto* popup = new QVXPopupCLDImage;
        // A local file address is not taken over: the image view keeps no address, and the popup
        // has no content size to fit.
        popup->setUrl("file:///etc/passwd");
        f.controller().showPopup(popup);
        QVERIFY(!popup->imageView()->urlString());
        const QSize before = popup->size();
        // With no picture size known, a window change must leave the popup's size as it was.
        NotificationCenter::defaultCenter().post(kWindowDidResize);
        QCOMPARE(popup->size(), before);
        QVERIFY(!popup->contentSize());

        // Fitted into the window's frame, whatever the platform adds around the client area.
        const auto expected = [&f] {
            // Reads the frame at each call, so the same lambda gives the new expectation after the
            // window is resized.
            return QVXPopupCLDImage::fittedSize(QSizeF(2000, 1000), f.window->frameGeometry().size())
                ->toSize();
        };
        // Calls the handler directly, as if a picture of this size had arrived; no image is
        // loaded.
        popup->imageView()->sizingHandler()(QSizeF(2000, 1000));
        QCOMPARE(popup->size(), expected());
        QCOMPARE(popup->geometry().center(), f.controller().contentView()->rect().center());
        // With a frame of exactly 1000 x 800 the limit is 900 x 700, so 2000 x 1060 shrinks by
        // 0.45 to 900 x 477.
        f.window->resize(1000, 800);
        NotificationCenter::defaultCenter().post(kWindowDidResize);
        QCOMPARE(popup->size(), expected());
        const QSize shrunk = popup->size();
        QVERIFY(shrunk.width() < 1000);

        QTest::mouseClick(popup->btnClose(), Qt::LeftButton);
        QVERIFY(!f.controller().popupShown());
        // No longer shown: window changes leave it alone.
        f.window->resize(1200, 800);
        NotificationCenter::defaultCenter().post(kWindowDidResize);
        // The popup is read after it was closed, so closing must not destroy it on the spot. Had
        // it still followed the window, the wider frame would have enlarged it beyond shrunk.
        QCOMPARE(popup->contentSize()->toSize(), shrunk);
    }

    void avatarPopup() {
        ShellFixture f;
        auto* popup = new QVXPopupAvatar;
        popup->setPlayerID(42, false);
        f.controller().showPopup(popup);
        QVERIFY(!popup->avatar()->clickable());
        QCOMPARE(popup->btnClose()->text(), QStringLiteral("Close"));
        // The click has to travel from the button to the controller, which then reports no popup.
        QTest::mouseClick(popup->btnClose(), Qt::LeftButton);
        QVERIFY(!f.controller().popupShown());
    }

    // Three clicks, one counted: the first finds no handler and must do nothing, the last meets a
    // disabled view.
    void clickView() {
        QVXClickView view;
        view.resize(40, 40);
        QTest::mouseClick(&view, Qt::LeftButton);
        int clicks = 0;
        view.setHandler([&clicks] { ++clicks; });
        QTest::mouseClick(&view, Qt::LeftButton);
        view.setDisable(true);
        QTest::mouseClick(&view, Qt::LeftButton);
        QCOMPARE(clicks, 1);
    }
};

// Supplies main with a QApplication. The moc include after it is needed because the Q_OBJECT class
// is defined in a source file.
QTEST_MAIN(TestScreens)
#include "tst_screens.moc"
