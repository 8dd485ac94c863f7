/*
 * Drives the chat options screen as a user would, with mouse clicks and typed text in a window
 * over a local server, and checks both the widgets and the server's own state. Each test starts
 * its session, gets a room and hands it to openOptions, which opens the conversation and then the
 * options on top of it. Changes arrive asynchronously, so checks that depend on an answer poll
 * with a timeout, while plain comparisons cover what must already hold. The fixture is rebuilt
 * around each test, so rooms, links and requests never carry over.
 */
#include "../chat/ChatSessionFixture.h"
#include "ChatPopups.h"
#include "FetchRoom.h"
#include "Screenshot.h"

#include "platform/Config.h"
#include "platform/UserDefaults.h"
#include "server/HostedImages.h"
#include "state/LocalChatStore.h"
#include "ui/chat/ChatScreens.h"
#include "ui/chat/QVXChatOptionsViewController.h"
#include "ui/chat/QVXMultiChatViewController.h"
#include "ui/chat/QVXOptionHeaderCell.h"
#include "ui/kit/FileOpenPanel.h"
#include "ui/kit/QVXURLAvatarView.h"
#include "ui/kit/ScaledImageView.h"
#include "ui/shell/ChatConversationSetup.h"
#include "ui/shell/QVXPopupManager.h"
#include "ui/shell/ScreenFactory.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

using namespace qv;
using namespace qv::test;
using Options = QVXChatOptionsViewController;
using Row = ChatOptionsRules::Row;

namespace {

// Gathers the texts a user could read in one row. Visibility is asked relative to the row, so a
// label hidden inside it is skipped whether or not the window itself is on screen. A row without a
// widget gives an empty list, which fails a comparison instead of crashing.
QStringList rowTexts(const Options& options, int row) {
    QStringList out;
    if (QWidget* view = options.rowView(row))
        for (const QLabel* label : view->findChildren<QLabel*>())
            if (!label->text().isEmpty() && label->isVisibleTo(view))
                out << label->text();
    return out;
}

} // namespace

// A room's options laid over alice's conversation, over her session and the local server.
class TestChatOptionsRoad : public QObject {
    Q_OBJECT

    std::unique_ptr<ChatSessionFixture> m_s;
    // Holds the picture that groupAdministrator picks. The directory lives as long as the test
    // object and is deleted with it.
    QTemporaryDir m_dir;

    // Returns the options and hands the conversation back through the reference, since tests later
    // check on it whether the options are still open. The result is null when no options screen of
    // the expected type appeared, so callers verify it before use.
    Options* openOptions(const ChatRoomPtr& room, QVXMultiChatViewController*& conversation) {
        m_s->f.openWindow();
        m_s->f.window->resize(1280, 800);
        m_s->f.window->show();
        conversation = qobject_cast<QVXMultiChatViewController*>(ScreenFactory::create(
            QVXMultiChatViewController::kScreenClass, ChatConversationSetup{room, false, nullptr, nullptr}));
        QVXMainWindowController::wController().showViewController(conversation);
        // QTRY_VERIFY leaves its function with a bare return, which would not compile here where a
        // pointer is returned, hence the lambda. A timeout marks the test failed but leaves only
        // the lambda. The options button is clicked once the messages are there and loading has
        // ended.
        [&] { QTRY_VERIFY_WITH_TIMEOUT(conversation->messages() && !conversation->loading(), 5000); }();
        QTest::mouseClick(conversation->optionsButton(), Qt::LeftButton);
        [&] { QTRY_VERIFY_WITH_TIMEOUT(conversation->optionsVC(), 5000); }();
        // qobject_cast passes a null through, so options that never opened reach the caller as
        // null.
        return qobject_cast<Options*>(conversation->optionsVC());
    }

private Q_SLOTS:
    // Runs before each test function. The session is not started here: each test calls start
    // itself. The screens are registered before openOptions asks ScreenFactory for one by its
    // class.
    void init() {
        m_s = std::make_unique<ChatSessionFixture>();
        ChatScreens::registerScreens();
    }
    // Runs after a failed test too, so a popup left open by an early return does not reach the
    // next one through the shared manager. The popups go first, while the session is still there,
    // and the fixture is stopped before it is destroyed.
    void cleanup() {
        QVXPopupManager::resetShared();
        m_s->stop();
        m_s.reset();
    }

    // A private chat: four rows; alerts switch and the row reads the other way; deleting offers the
    // block, after which bob's messages are refused.
    void privateChat() {
        ChatSessionFixture& s = *m_s;
        QVERIFY(s.start(true, false));
        // Bob's first message brings the private room into being, and the answer carries the
        // room's ID.
        const QJsonObject made =
            s.bobCalls("sendMessageToPlayer", {{"playerID", s.f.playerID}, {"body", "Hi alice"}});
        const ChatRoomPtr room = fetchRoom(made.value("chatroom").toObject().value("ID").toString());
        QVXMultiChatViewController* conversation = nullptr;
        Options* options = openOptions(room, conversation);
        QVERIFY(options);
        QVERIFY(!options->isAdmin());
        QCOMPARE(options->datas(),
                 (QList<Row>{Row::header, Row::notifs, Row::leave, Row::numParticipantsSeparator}));
        // The four option rows are followed by one row for each participant: alice and bob make 4
        // + 2 = 6.
        QCOMPARE(options->numberOfRows(), 4 + 2);
        QCOMPARE(options->tableView()->rowHeight(0), 150);
        QCOMPARE(rowTexts(*options, 0), QStringList{"bob"});
        QCOMPARE(options->header()->avatar()->playerID(), std::optional<qint64>(s.bobID));
        QVERIFY(!options->header()->editBtn()->isVisibleTo(options->header()));
        // Row 3 is the separator, the last of the option rows, and its count matches the two
        // participant rows below it.
        QCOMPARE(rowTexts(*options, 3),
                 QStringList{LF(QStringLiteral("numParticipants"), qint64(2)).toUpper()});
        // The options cover the whole conversation, not a part of it.
        QCOMPARE(options->geometry(), conversation->rect());
        QTest::qWait(100);
        saveScreenshot(s.f.window.get(), QStringLiteral("chat_options_private_1280x800"));

        // The row names what a click will do, not the present state: it offers to disable while
        // notifications are on, and to enable once the room is muted.
        QCOMPARE(rowTexts(*options, 1), QStringList{L(QStringLiteral("disableNotifications"))});
        options->clickRow(1);
        QTRY_COMPARE_WITH_TIMEOUT(rowTexts(*options, 1),
                                  QStringList{L(QStringLiteral("enableNotifications"))}, 5000);
        QVERIFY(options->chatroom()->muted());

        // Row 2 is Row::leave in the list checked above. The click alone deletes nothing, as a
        // question comes first.
        options->clickRow(2);
        QTRY_VERIFY_WITH_TIMEOUT(popup(), 5000);
        QCOMPARE(popup()->explLabel()->text(), L(QStringLiteral("deleteChatConfirmation")));
        QVERIFY(clickPopupButton(L(QStringLiteral("Yes"))));
        // Waiting for a popup alone would be met by the first question, so the wait is for the
        // text of the second one.
        QTRY_VERIFY_WITH_TIMEOUT(popup() &&
                                     popup()->explLabel()->text() ==
                                         LF(QStringLiteral("blockPlayerMessage"), QStringLiteral("bob")),
                                 5000);
        // Answering the first question must not close the options: they stay until the block
        // question is answered too.
        QVERIFY(conversation->optionsVC());
        QVERIFY(clickPopupButton(L(QStringLiteral("Yes"))));
        QTRY_VERIFY_WITH_TIMEOUT(!conversation->optionsVC(), 5000);
        QVERIFY(!popup());
        const auto links =
            s.f.local->server().requestsTo(QStringLiteral("player"), QStringLiteral("setLink"));
        // Exactly one link request may have gone out, so a repeated one fails as well.
        QCOMPARE(links.size(), 1);
        QCOMPARE(links.first().json().value("mask").toInteger(), 8);
        QCOMPARE(links.first().json().value("playerID").toInteger(), s.bobID);
        // A result other than zero counts as a refusal. The call goes through bob's side, so it is
        // the server that is tested here and not alice's screen.
        QVERIFY(s.bobRefused("sendMessageToPlayer", {{"playerID", s.f.playerID}, {"body", "Still there?"}}) !=
                0);
    }

    // A group's administrator sees every action; taking bob's rights away asks first and the rows
    // follow the server's room.
    void groupAdministrator() {
        ChatSessionFixture& s = *m_s;
        QVERIFY(s.start(true, false));
        // Filled by the callback below. It stays null until the answer comes, which is what the
        // wait checks.
        ChatRoomPtr group;
        s.chat().createGroupChatroom("Tuesday", std::nullopt, {s.bobID, local::LocalChatRoutes::kRobotNorth},
                                     [&](const ChatRoomPtr& r, const ErrorPtr&) { group = r; });
        QTRY_VERIFY_WITH_TIMEOUT(group, 5000);
        // Built by hand with only an ID and a name. The same object serves later for taking the
        // rights away, where the name appears in the question.
        const QVPlayerLightPtr bob =
            QVPlayerLight::fromDictionary({{"playerID", s.bobID}, {"pseudo", "bob"}});
        ChatRoomPtr appointed;
        s.chat().addAdministrators({bob}, group,
                                   [&](const ChatRoomPtr& r, const ErrorPtr&) { appointed = r; });
        QTRY_VERIFY_WITH_TIMEOUT(appointed && appointed->isAdministrator(s.bobID), 5000);

        QVXMultiChatViewController* conversation = nullptr;
        // The room is fetched again after the appointment, so the options start from the server's
        // present state and not from the object returned at creation.
        Options* options = openOptions(fetchRoom(group->ID()), conversation);
        QVERIFY(options);
        QVERIFY(options->isAdmin());
        QCOMPARE(options->datas().size(), 7);
        // An administrator's header is taller than the 150 of the private chat.
        QCOMPARE(options->tableView()->rowHeight(0), 180);
        QCOMPARE(options->rowView(0)->findChild<QPushButton*>(QStringLiteral("chatNameButton"))->text(),
                 QStringLiteral("Tuesday"));
        // Seven option rows and three participants: alice, bob and the robot.
        QCOMPARE(options->numberOfRows(), 7 + 3);
        QTest::qWait(100);
        saveScreenshot(s.f.window.get(), QStringLiteral("chat_options_admin_1280x800"));
        s.f.window->resize(800, 600);
        QTest::qWait(100);
        saveScreenshot(s.f.window.get(), QStringLiteral("chat_options_admin_800x600"));

        // Renamed by its administrator; a refused name gives the previous one back.
        const auto rename = [&](const QString& name) {
            // The button is looked up on each call, so no pointer is kept across a refresh of the
            // header row.
            auto* button = options->rowView(0)->findChild<QPushButton*>(QStringLiteral("chatNameButton"));
            QVERIFY(button);
            QTest::mouseClick(button, Qt::LeftButton);
            QTRY_VERIFY_WITH_TIMEOUT(popup(), 5000);
            auto* field = popup()->findChild<QLineEdit*>();
            QVERIFY(field);
            QCOMPARE(field->text(), options->chatroom()->name().value_or(QString()));
            // The field opens with the current name in it. Without the selection the typed text
            // would be added to that name instead of replacing it.
            field->selectAll();
            QTest::keyClicks(field, name);
            QVERIFY(clickPopupButton(L(QStringLiteral("Ok"))));
        };
        rename(QStringLiteral("Wednesday"));
        // The rename is awaited on the server first and then in the header, as the two change at
        // different moments.
        QTRY_COMPARE_WITH_TIMEOUT(s.f.local->state().chat().room(group->ID())->name,
                                  std::optional<QString>("Wednesday"), 5000);
        QTRY_COMPARE_WITH_TIMEOUT(
            options->rowView(0)->findChild<QPushButton*>(QStringLiteral("chatNameButton"))->text(),
            QStringLiteral("Wednesday"), 5000);
        // The scripted refusal has to be queued before the rename that is to meet it.
        s.f.local->server().enqueueAnswer(
            "message", "setChatroomName",
            ScriptedAnswer::exception(QStringLiteral("COMMON_PARAMETER_NOT_VALID"),
                                      QStringLiteral("refused")));
        rename(QStringLiteral("Thursday"));
        // The central handler shows the refusal.
        QTRY_VERIFY_WITH_TIMEOUT(popup() && !popup()->explLabel()->text().isEmpty(), 5000);
        QVXPopupManager::sharedManager().closePopup();
        QCOMPARE(options->chatroom()->name(), std::optional<QString>("Wednesday"));
        QCOMPARE(options->rowView(0)->findChild<QPushButton*>(QStringLiteral("chatNameButton"))->text(),
                 QStringLiteral("Wednesday"));

        // Without a picture the administrator sees the square place of one; a click on it opens the
        // picture menu, with nothing to remove yet. The file chosen goes up cut to its centred
        // square, then onto the room.
        const QString host = s.f.local->server().host();
        // Uploads and downloads both go to the local server, so the picture makes the full round
        // trip without leaving the machine.
        UserDefaults::standard().setString(Config::userDefaultsKey("imageUploadHost"), host);
        UserDefaults::standard().setString(Config::userDefaultsKey("imageDeliveryHost"), host);
        const QColor blue(40, 90, 160);
        // Wider than high on purpose: the centred square of 400 x 300 is 300 x 300, which the
        // selected image is checked against below.
        QImage wide(400, 300, QImage::Format_RGB32);
        wide.fill(blue);
        const QString file = m_dir.filePath(QStringLiteral("group.png"));
        QVERIFY(wide.save(file));
        // Stands in for the file dialog, which would otherwise wait for a user, and answers at
        // once with the file just written.
        FileOpenPanel::setChooser(
            [file](QWidget*, const QStringList&) { return std::optional<QString>(file); });
        // Captures the options variable by reference, so after the screen is reopened it finds the
        // button in the new header.
        const auto pictureButton = [&] {
            return options->header()->findChild<QPushButton*>(QStringLiteral("chatPictureButton"));
        };
        QCOMPARE(options->header()->iconName(), QStringLiteral("icon-photo-big"));
        QCOMPARE(options->header()->avatar()->style(), qint64(QVXURLImageView::plain));
        QCOMPARE(pictureButton()->text(), L(QStringLiteral("add")));
        QTest::mouseClick(options->header()->avatar(), Qt::LeftButton);
        QTRY_COMPARE(popoverButtons(), QStringList{L(QStringLiteral("Photo library"))});
        QVERIFY(clickPopoverButton(L(QStringLiteral("Photo library"))));
        QCOMPARE(options->selectedImage().size(), QSize(300, 300));
        // Checked directly after the click, before the event loop runs again: the hold exists only
        // while the upload is under way and is back to zero below.
        QVERIFY(QVXMainWindowController::wController().activityHolds() > 0);
        QTRY_VERIFY_WITH_TIMEOUT(s.f.local->state().chat().room(group->ID())->imageID, 10000);
        QTRY_COMPARE_WITH_TIMEOUT(QVXMainWindowController::wController().activityHolds(), 0, 5000);
        QCOMPARE(options->chatroom()->imageID(), s.f.local->state().chat().room(group->ID())->imageID);
        QCOMPARE(pictureButton()->text(), L(QStringLiteral("Edit")));

        // Opened again, the header shows the room's own picture from the image host.
        QTest::mouseClick(options->closeBtn(), Qt::LeftButton);
        QVERIFY(!conversation->optionsVC());
        QTest::mouseClick(conversation->optionsButton(), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(conversation->optionsVC(), 5000);
        // The earlier screen was closed, so the variable is pointed at the one now open before
        // anything reads it.
        options = qobject_cast<Options*>(conversation->optionsVC());
        // A null selected image shows that the header no longer relies on the file picked earlier,
        // so what it displays must come from the room.
        QVERIFY(options && options->header() && options->selectedImage().isNull());
        QCOMPARE(options->header()->iconName(), QString());
        QCOMPARE(options->header()->avatar()->urlString(),
                 HostedImages::hostedImageURL(*options->chatroom()->imageID(),
                                              QVChatController::chatRoomImageWidth));
        // The picture went up as a JPEG: its colour within a few steps.
        const auto showsBlue = [&] {
            const QImage shown = options->header()->avatar()->imageView()->pixmap().toImage();
            // Until the download is done there is no pixmap. Answering false keeps the wait
            // polling.
            if (shown.isNull())
                return false;
            const QColor c = shown.pixelColor(shown.width() / 2, shown.height() / 2);
            // Adds up the differences of the three channels at the centre pixel. Against 40, 90,
            // 160, a pixel of 42, 89, 158 differs by 2 + 1 + 2 = 5 and passes, while 43, 92, 162
            // differs by 7 and does not.
            return std::abs(c.red() - blue.red()) + std::abs(c.green() - blue.green()) +
                       std::abs(c.blue() - blue.blue()) <=
                   6;
        };
        QTRY_VERIFY_WITH_TIMEOUT(showsBlue(), 5000);
        QTest::qWait(100);
        saveScreenshot(s.f.window.get(), QStringLiteral("chat_options_picture_1280x800"));

        // The picture button's menu removes it: the place of a picture again.
        QTest::mouseClick(pictureButton(), Qt::LeftButton);
        // With a picture in place the menu gains a second entry, where the first click offered
        // only the library.
        QTRY_COMPARE(popoverButtons(), (QStringList{L(QStringLiteral("Photo library")),
                                                    L(QStringLiteral("remove my picture"))}));
        QVERIFY(clickPopoverButton(L(QStringLiteral("remove my picture"))));
        QTRY_VERIFY_WITH_TIMEOUT(!s.f.local->state().chat().room(group->ID())->imageID, 5000);
        QTRY_COMPARE_WITH_TIMEOUT(QVXMainWindowController::wController().activityHolds(), 0, 5000);
        QVERIFY(!options->chatroom()->imageID());
        QCOMPARE(options->header()->iconName(), QStringLiteral("icon-photo-big"));
        QCOMPARE(pictureButton()->text(), L(QStringLiteral("add")));
        // The chooser is set statically and would outlast this test, along with the file path it
        // captured.
        FileOpenPanel::setChooser(nullptr);

        options->confirmRemoveAdministrator(bob);
        QTRY_VERIFY_WITH_TIMEOUT(popup(), 5000);
        QCOMPARE(popup()->explLabel()->text(),
                 LF(QStringLiteral("removeChatAdminConfirmation"), QStringLiteral("bob")));
        QVERIFY(clickPopupButton(L(QStringLiteral("Yes"))));
        QTRY_VERIFY_WITH_TIMEOUT(!options->chatroom()->isAdministrator(s.bobID), 5000);
        QVERIFY(options->isAdmin());
        // Bob loses his rights but not his place: he is still one of the three participants, and
        // alice keeps her seven rows.
        QCOMPARE(options->numberOfRows(), 7 + 3);

        // A report for the same group without participants leaves the room shown.
        const ChatRoomPtr held = options->chatroom();
        auto bare = std::make_shared<ChatRoom>();
        bare->setID(group->ID());
        bare->setType(ChatRoom::ChatRoomType::group);
        options->chatroomDidChange(bare);
        // Compares the pointers, so even an equal copy put in place of the held room would fail.
        QCOMPARE(options->chatroom(), held);

        // bob, who lost his rights, is refused by the server.
        QCOMPARE(s.bobRefused("setChatroomName", {{"chatroomID", group->ID()}, {"name", "Bob's"}}), 10101);
        QTest::mouseClick(options->closeBtn(), Qt::LeftButton);
        QVERIFY(!conversation->optionsVC());
    }

    // What the administrator changes with the options open is no unread line of his own: after
    // he renames the group and gives it a picture, bob's one line is all the room and the badge
    // count for him.
    void ownChangesAreNotUnread() {
        ChatSessionFixture& s = *m_s;
        QVERIFY(s.start(true, false));
        ChatRoomPtr group;
        s.chat().createGroupChatroom("Friday", std::nullopt, {s.bobID},
                                     [&](const ChatRoomPtr& r, const ErrorPtr&) { group = r; });
        QTRY_VERIFY_WITH_TIMEOUT(group, 5000);
        QVXMultiChatViewController* conversation = nullptr;
        Options* options = openOptions(fetchRoom(group->ID()), conversation);
        QVERIFY(options);
        QVERIFY(s.core().contextInfo());
        // Taken as a starting point, so the last check measures only what this test adds, whatever
        // the session began with.
        const qint64 badge = s.core().contextInfo()->nbNewMessage();

        auto* button = options->rowView(0)->findChild<QPushButton*>(QStringLiteral("chatNameButton"));
        QVERIFY(button);
        QTest::mouseClick(button, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(popup(), 5000);
        auto* field = popup()->findChild<QLineEdit*>();
        QVERIFY(field);
        field->selectAll();
        QTest::keyClicks(field, QStringLiteral("Saturday"));
        QVERIFY(clickPopupButton(L(QStringLiteral("Ok"))));
        QTRY_COMPARE_WITH_TIMEOUT(s.f.local->state().chat().room(group->ID())->name,
                                  std::optional<QString>("Saturday"), 5000);
        bool pictured = false;
        // Sets the picture by its ID alone, without an upload, as only its effect on the unread
        // count matters here.
        s.chat().setChatroomImage(options->chatroom(), QStringLiteral("chat/saturday"),
                                  [&](bool done, const ErrorPtr&) { pictured = done; });
        QTRY_VERIFY_WITH_TIMEOUT(pictured, 5000);

        s.bobCalls("sendMessageToChatroom", {{"chatroomID", group->ID()}, {"body", "Fine by me"}});
        // Gives an empty text while the room or its last message is missing, so the wait goes on
        // instead of reading through a null pointer.
        const auto last = [&] {
            const ChatRoomPtr room = s.chat().chatroomWithID(group->ID());
            return room && room->lastMessage() ? room->lastMessage()->body().value_or(QString()) : QString();
        };
        // The counts are read only after bob's line has arrived. Read earlier, they could miss it.
        QTRY_COMPARE_WITH_TIMEOUT(last(), QStringLiteral("Fine by me"), 5000);
        QVERIFY(conversation->optionsVC());
        // Three things happened in the room: a rename, a picture and bob's line. Only the last
        // counts, so the figure is 1 and not 3.
        QCOMPARE(s.chat().chatroomWithID(group->ID())->nbUnreadMessages(), 1);
        QCOMPARE(s.core().contextInfo()->nbNewMessage(), badge + 1);
    }
};

QTEST_MAIN(TestChatOptionsRoad)
#include "tst_chatoptionsroad.moc"
