/*
 * Drives the chat screens with real mouse clicks and key presses, from picking a group's members
 * to its creation, then to appointing an administrator and a refused addition. newGroup() is one
 * long sequence in which the later parts depend on the earlier: the room created first is found in
 * the server's state, loaded by its id and handed to the two edit screens that follow. What a
 * screen shows is checked on its widgets, what was really done on the state of the local server.
 * The helpers searchFor(), rowOf() and settle() go before most clicks, because rows move and
 * layouts run late.
 */
#include "ChatMainFixture.h"
#include "ChatPopups.h"
#include "Screenshot.h"

#include "platform/Config.h"
#include "platform/Localization.h"
#include "platform/UserDefaults.h"
#include "ui/chat/QVChatEditItemCell.h"
#include "ui/chat/QVXChatMainViewController.h"
#include "ui/chat/QVXChatOptionsViewController.h"
#include "ui/chat/QVXChatUserCell.h"
#include "ui/chat/QVXChatroomsViewController.h"
#include "ui/chat/QVXEditChatViewController.h"
#include "ui/chat/QVXNewChatViewController.h"
#include "ui/chat/QVXOptionHeaderCell.h"
#include "ui/kit/EditProfileTextfieldField.h"
#include "ui/kit/FileOpenPanel.h"
#include "ui/kit/FocusRingTextfield.h"
#include "ui/kit/QVXCheckToggleButton.h"
#include "ui/kit/QVXRoundedButton.h"
#include "ui/kit/QVXURLAvatarView.h"
#include "ui/kit/ScaledImageView.h"
#include "ui/shell/QVXClickView.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>

using namespace qv;
using namespace qv::test;
using local::LocalChatRoutes;
using Mode = EditChatSetup::QVXEditChatScreenMode;

namespace {

// The row of that player in the picking table, or -1.
int rowOf(QVXEditChatViewController* screen, qint64 playerID) {
    // The result can be null, which the loop condition tests, so a missing list gives -1 just like
    // an absent player. The index found here is also the one rowView() takes.
    const auto& rows = screen->searchResult();
    for (int i = 0; rows && i < rows->size(); ++i)
        if (rows->at(i)->playerID() == playerID)
            return i;
    return -1;
}

// Replaces the search text and returns once the wanted player has a row. It returns void because
// the QTRY macro leaves the function with a bare return when it fails.
void searchFor(QVXEditChatViewController* screen, const QString& text, qint64 playerID) {
    screen->searchField()->clear();
    QTest::keyClicks(screen->searchField(), text);
    // The player may already have a row from an earlier list, so the wait also asks that the
    // screen's timer has stopped; a row index taken before that could soon be out of date.
    QTRY_VERIFY_WITH_TIMEOUT(rowOf(screen, playerID) >= 0 && !screen->timer()->isActive(), 5000);
}

// Lets the pending layouts run, so a click lands where its widget now stands.
void settle() {
    // The first call handles what is already queued, the short wait then runs the event loop for
    // whatever that work posted in turn.
    QCoreApplication::processEvents();
    QTest::qWait(20);
}

} // namespace

// A group made from the chat: its members, then its name and picture, created on the local server.
class TestGroupCreationRoad : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

private Q_SLOTS:
    // Qt Test runs this after each data row, also after a failed one. The chooser is set through a
    // static function and would otherwise stay in place for the next row.
    void cleanup() { FileOpenPanel::setChooser(nullptr); }

    // The whole sequence runs once per window size, and the row's tag goes into the screenshot
    // names so that one size does not overwrite the pictures of the other.
    void newGroup_data() {
        QTest::addColumn<QSize>("size");
        QTest::newRow("1280x800") << QSize(1280, 800);
        QTest::newRow("800x600") << QSize(800, 600);
    }
    void newGroup() {
        QFETCH(QSize, size);
        const QString tag = QString::fromLatin1(QTest::currentDataTag());
        ChatMainFixture f;
        QVERIFY(f.listen());
        QVERIFY(f.signIn(size));
        const QString host = f.server.server().host();
        // Uploading and fetching pictures both go to the local server, which is what lets the test
        // find the group's imageID in that server's state at the end.
        UserDefaults::standard().setString(Config::userDefaultsKey("imageUploadHost"), host);
        UserDefaults::standard().setString(Config::userDefaultsKey("imageDeliveryHost"), host);

        f.main()->showChat();
        // Screens change through the event loop, so the class name is polled. content<T>() is
        // asked for after the name has matched, since before that another screen may still stand
        // there.
        QTRY_COMPARE(f.contentClass(), QVXChatMainViewController::kScreenClass);
        QVXChatroomsViewController* list = f.content<QVXChatMainViewController>()->chatroomsVC();
        QTest::mouseClick(list->btn(), Qt::LeftButton);
        QTRY_COMPARE(f.contentClass(), QVXNewChatViewController::kScreenClass);
        QTest::mouseClick(f.content<QVXNewChatViewController>()->newGroupChatView(), Qt::LeftButton);
        QTRY_COMPARE(f.contentClass(), QVXEditChatViewController::kScreenClass);
        auto* edit = f.content<QVXEditChatViewController>();

        // Only alice, faded and fixed: the singular count, nothing to confirm.
        QCOMPARE(edit->titleLabel()->text(), L(QStringLiteral("newGroup")));
        // The creator takes place 0 of the grid, and the players picked later follow in the order
        // of picking, so Robot North will be item 2 after bob.
        QCOMPARE(edit->gridView()->count(), 1);
        QCOMPARE(edit->gridItem(0)->player()->playerID(), f.aliceID);
        QCOMPARE(edit->gridItem(0)->avatarAlpha(), 0.5);
        QVERIFY(edit->gridItem(0)->deleteBtn()->isHidden());
        // The count includes alice: 1 takes the singular text here, and 2 takes the plural one as
        // soon as bob is picked.
        QCOMPARE(edit->usersLabel()->text(),
                 LF(QStringLiteral("numParticipantSingular"), qint64(1)).toUpper());
        QVERIFY(!edit->validateButton()->isEnabled());
        QCOMPARE(edit->gridView()->height(), 70);

        // bob by his row's toggle, Robot North by a click on his row.
        searchFor(edit, QStringLiteral("bob"), f.bobID);
        settle();
        // The row is looked up again at each use, because every search may put the same player on
        // another row.
        QTest::mouseClick(edit->rowView(rowOf(edit, f.bobID))->toggle(), Qt::LeftButton);
        QTRY_VERIFY(edit->isSelected(edit->searchResult()->at(rowOf(edit, f.bobID))));
        QCOMPARE(edit->usersLabel()->text(), LF(QStringLiteral("numParticipants"), qint64(2)).toUpper());
        QVERIFY(edit->validateButton()->isEnabled());
        QVERIFY(edit->rowView(rowOf(edit, f.bobID))->toggle()->isOn());
        searchFor(edit, QStringLiteral("Robot North"), LocalChatRoutes::kRobotNorth);
        settle();
        QTest::mouseClick(edit->rowView(rowOf(edit, LocalChatRoutes::kRobotNorth)), Qt::LeftButton);
        // selectedPlayers() leaves the creator out: bob and Robot North make 2 here, while the
        // grid shows 3 items with alice.
        QCOMPARE(edit->selectedPlayers().size(), 2);
        // A second click takes him out again, a third puts him back.
        settle();
        QTest::mouseClick(edit->rowView(rowOf(edit, LocalChatRoutes::kRobotNorth)), Qt::LeftButton);
        QCOMPARE(edit->selectedPlayers().size(), 1);
        settle();
        QTest::mouseClick(edit->rowView(rowOf(edit, LocalChatRoutes::kRobotNorth)), Qt::LeftButton);
        QCOMPARE(edit->gridView()->count(), 3);
        QCOMPARE(edit->gridItem(2)->avatarAlpha(), 1.0);
        QVERIFY(!edit->gridItem(2)->deleteBtn()->isHidden());

        // The cross of a picked item turns his toggle off.
        settle();
        QTest::mouseClick(edit->gridItem(2)->deleteBtn(), Qt::LeftButton);
        QTRY_COMPARE(edit->gridView()->count(), 2);
        // Removing him from the grid leaves his row in the search result, so rowOf() still finds
        // it and the toggle can be read.
        QVERIFY(!edit->rowView(rowOf(edit, LocalChatRoutes::kRobotNorth))->toggle()->isOn());
        searchFor(edit, QStringLiteral("Robot North"), LocalChatRoutes::kRobotNorth);
        settle();
        QTest::mouseClick(edit->rowView(rowOf(edit, LocalChatRoutes::kRobotNorth)), Qt::LeftButton);
        // Picks outlive a new search: alice, bob and the player just clicked again make 3.
        QCOMPARE(edit->gridView()->count(), 3);
        QTest::qWait(100);
        saveScreenshot(&f.window, QStringLiteral("chat_editchat_create_%1").arg(tag));

        // The name and picture step: Validate follows the name, capped at 64 characters.
        settle();
        QTest::mouseClick(edit->validateButton(), Qt::LeftButton);
        QTRY_COMPARE(f.contentClass(), QStringLiteral("QVXChatOptionsViewController"));
        auto* options = f.content<QVXChatOptionsViewController>();
        QVERIFY(options->isChatCreation());
        QVERIFY(options->closeBtn()->isHidden());
        QVERIFY(!options->validateButton()->isHidden());
        QVERIFY(!options->validateButton()->isEnabled());
        // The next screen receives the full list, alice included, so it holds 3 although two
        // players were picked.
        QCOMPARE(options->participants().size(), 3);
        // The field is found by its object name inside the first row; findChild() gives null when
        // there is none, hence the check before it is used.
        auto* nameField =
            options->rowView(0)->findChild<EditProfileTextfieldField*>(QStringLiteral("chatNameField"));
        QVERIFY(nameField);
        // Typed without a click into the name first.
        QTRY_COMPARE(f.window.focusWidget(), static_cast<QWidget*>(nameField->textfield()));
        // The keys go to whatever widget has the focus, not to the field by name, which proves
        // that the focus was already there. Of 65 characters 64 stay: the surplus one is dropped
        // and the rest of the text is kept.
        QTest::keyClicks(f.window.focusWidget(), QString(65, QLatin1Char('x')));
        QCOMPARE(nameField->textfield()->text().size(), 64);
        QVERIFY(options->validateButton()->isEnabled());
        nameField->textfield()->selectAll();
        QTest::keyClick(nameField->textfield(), Qt::Key_Delete);
        QVERIFY(!options->validateButton()->isEnabled());
        QTest::keyClicks(nameField->textfield(), QStringLiteral("  <b>Club</b> night "));
        // The two leading spaces and the trailing one are trimmed from the room's name, while the
        // tags stay as plain characters. The server's room is later looked up by exactly this
        // trimmed name.
        QCOMPARE(options->chatroom()->name(), std::optional<QString>("<b>Club</b> night"));
        QVERIFY(options->validateButton()->isEnabled());

        // The picture is taller than wide to show the squaring, and of one flat colour so that a
        // single pixel of the avatar tells whether it is on display.
        QImage tall(300, 400, QImage::Format_RGB32);
        tall.fill(QColor(200, 120, 40));
        const QString file = m_dir.filePath(QStringLiteral("club.png"));
        QVERIFY(tall.save(file));
        // Stands in for the file dialog, which would block the test. The lambda holds its own copy
        // of the path, since it stays installed after this statement until cleanup() removes it.
        FileOpenPanel::setChooser(
            [file](QWidget*, const QStringList&) { return std::optional<QString>(file); });
        // The place of the group's picture, and the button's menu with only a file to choose.
        QCOMPARE(options->header()->iconName(), QStringLiteral("icon-photo-big"));
        QCOMPARE(options->header()->findChild<QPushButton*>(QStringLiteral("chatPictureButton"))->text(),
                 L(QStringLiteral("add")));
        QTest::mouseClick(options->header()->findChild<QPushButton*>(QStringLiteral("chatPictureButton")),
                          Qt::LeftButton);
        QTRY_COMPARE(popoverButtons(), QStringList{L(QStringLiteral("Photo library"))});
        QVERIFY(clickPopoverButton(L(QStringLiteral("Photo library"))));
        // From 300 by 400 the picture becomes a square on its shorter side, 300 by 300.
        QCOMPARE(options->selectedImage().size(), QSize(300, 300));
        QCOMPARE(options->header()->iconName(), QString());
        QCOMPARE(options->header()->avatar()->imageView()->pixmap().toImage().pixelColor(40, 40),
                 QColor(200, 120, 40));
        // Nothing goes up before Validate; the name survives the redrawn header.
        QCOMPARE(QVXMainWindowController::wController().activityHolds(), 0);
        // Looked up anew, because redrawing may have replaced the row's widgets, and the earlier
        // pointer would then dangle.
        nameField =
            options->rowView(0)->findChild<EditProfileTextfieldField*>(QStringLiteral("chatNameField"));
        QCOMPARE(nameField->textfield()->text(), QStringLiteral("<b>Club</b> night"));
        QTest::qWait(100);
        saveScreenshot(&f.window, QStringLiteral("chat_options_creation_%1").arg(tag));

        QTest::mouseClick(options->validateButton(), Qt::LeftButton);
        // Read without waiting: the hold must be taken within the click itself. The count goes
        // from 0 to above 0 here and has to be back at 0 when the chat screen returns, so no hold
        // is left behind.
        QVERIFY(QVXMainWindowController::wController().activityHolds() > 0);
        QTRY_COMPARE_WITH_TIMEOUT(f.contentClass(), QVXChatMainViewController::kScreenClass, 10000);
        QCOMPARE(QVXMainWindowController::wController().activityHolds(), 0);
        // The test doesn't know the new room's id beforehand, so it is searched by name among the
        // server's rooms. The check that it is not empty also covers the pointer dereferenced
        // below.
        QString id;
        for (const local::LocalChatRoom& room : f.server.state().chat().rooms())
            if (room.name == QStringLiteral("<b>Club</b> night"))
                id = room.id;
        QVERIFY(!id.isEmpty());
        const local::LocalChatRoom* made = f.server.state().chat().room(id);
        QVERIFY(made->imageID);
        // Compared as sets, since the order in which the server keeps the participants does not
        // matter. Alice must be among them without having been picked.
        QCOMPARE(QSet<qint64>(made->participants.begin(), made->participants.end()),
                 (QSet<qint64>{f.aliceID, f.bobID, LocalChatRoutes::kRobotNorth}));
        QTRY_COMPARE_WITH_TIMEOUT(lastShown(), QStringLiteral("room:") + id, 5000);

        // Appointing bob: the search is gone, every participant listed, alice's row fixed.
        ChatRoomPtr room;
        // The callback writes into the local variable, possibly later, so the test waits until it
        // is filled. Both edit screens below are built on this room object.
        QVChatController::shared().getChatroomWithChatroomID(
            id, true, [&](const ChatRoomPtr& r, const ErrorPtr&) { room = r; });
        QTRY_VERIFY_WITH_TIMEOUT(room, 5000);
        f.main()->showViewController(ScreenFactory::create(QVXEditChatViewController::kScreenClass,
                                                           EditChatSetup{room, Mode::administrator}));
        QTRY_COMPARE(f.contentClass(), QVXEditChatViewController::kScreenClass);
        auto* admins = f.content<QVXEditChatViewController>();
        QVERIFY(admins->searchField()->isHidden());
        QCOMPARE(admins->tableview()->rowCount(), 3);
        QVERIFY(admins->rowView(rowOf(admins, f.aliceID))->toggle()->isHidden());
        settle();
        // Alice already administers the group she made. The click on her row picks nobody, yet the
        // label counts her: it shows 1 while selectedPlayers() is empty, and there is nothing to
        // validate until bob is picked.
        QTest::mouseClick(admins->rowView(rowOf(admins, f.aliceID)), Qt::LeftButton);
        QVERIFY(admins->selectedPlayers().isEmpty());
        QCOMPARE(admins->usersLabel()->text(), QStringLiteral("1 ADMINISTRATOR"));
        QVERIFY(!admins->validateButton()->isEnabled());
        settle();
        QTest::mouseClick(admins->rowView(rowOf(admins, f.bobID)), Qt::LeftButton);
        QVERIFY(admins->validateButton()->isEnabled());
        settle();
        QTest::mouseClick(admins->validateButton(), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(f.contentClass(), QVXChatMainViewController::kScreenClass, 5000);
        // Read from the server by id once more, so the check covers what was stored and not what
        // the screen believes.
        QVERIFY(f.server.state().chat().room(id)->administrators.contains(f.bobID));

        // A refused addition leaves the screen open with its pick.
        f.main()->showViewController(
            ScreenFactory::create(QVXEditChatViewController::kScreenClass, EditChatSetup{room, Mode::edit}));
        QTRY_COMPARE(f.contentClass(), QVXEditChatViewController::kScreenClass);
        auto* more = f.content<QVXEditChatViewController>();
        // Unlike the creation and administrator modes, this one can be validated before anyone is
        // picked.
        QVERIFY(more->validateButton()->isEnabled());
        searchFor(more, QStringLiteral("Robot East"), LocalChatRoutes::kRobotEast);
        settle();
        QTest::mouseClick(more->rowView(rowOf(more, LocalChatRoutes::kRobotEast)), Qt::LeftButton);
        // Queued before the click, so that the request sent by Validate meets this exception
        // instead of the server's usual handling.
        f.server.server().enqueueAnswer(
            "message", "addParticipantsToChatroom",
            ScriptedAnswer::exception(QStringLiteral("COMMON_PARAMETER_NOT_VALID"),
                                      QStringLiteral("refused")));
        settle();
        QTest::mouseClick(more->validateButton(), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(popup(), 5000);
        QVXPopupManager::sharedManager().closePopup();
        QCOMPARE(f.contentClass(), QVXEditChatViewController::kScreenClass);
        // After the refusal the pick is still there and Validate can be pressed again, while the
        // server keeps its 3 participants: nothing was added halfway.
        QCOMPARE(more->selectedPlayers().size(), 1);
        QVERIFY(more->validateButton()->isEnabled());
        QCOMPARE(f.server.state().chat().room(id)->participants.size(), 3);
    }
};

// The moc output is included below the class because Q_OBJECT is used in a .cpp file, and the
// generated code needs the complete class definition.
QTEST_MAIN(TestGroupCreationRoad)
#include "tst_groupcreationroad.moc"
