/*
 * Drives the chat of a private tournament through real clicks and checks the outcome twice, in the
 * window's widgets and in the local server's own state. Each test gets a fresh session and window
 * from init, adds a run to the server's store, plays one deal of it without a table on screen,
 * then reopens the run's page and clicks its chat row. From there it sends a message and polls
 * until the robot's answer shows up. Everything is asynchronous, so the helpers return null or an
 * empty string for "not there yet" and the tests wait on them.
 */
#include "LocalServer.h"
#include "LocalServerFixture.h"
#include "LocalSessionFixture.h"
#include "Screenshot.h"
#include "services/LocalChatRoomRoutes.h"
#include "services/LocalChatRoutes.h"
#include "services/LocalPrivateStore.h"
#include "services/LocalRoomChatter.h"
#include "state/LocalChatStore.h"

#include "platform/Localization.h"
#include "records/ChatRoom.h"
#include "records/TournamentArchive.h"
#include "session/QVCore.h"
#include "session/SessionWindow.h"
#include "ui/chat/ChatScreens.h"
#include "ui/kit/QVXRoundedButton.h"
#include "ui/private/PrivateScreens.h"
#include "ui/private/QVXPTTournamentViewController.h"
#include "ui/shell/PrivateTournamentSetup.h"
#include "ui/shell/QVXChatRoomCellLeft.h"
#include "ui/shell/QVXChatRoomContainerViewController.h"
#include "ui/shell/QVXChatRoomViewController.h"
#include "ui/shell/QVXMainViewController.h"
#include "ui/shell/QVXMainWindowController.h"
#include "ui/shell/QVXPopupManager.h"
#include "ui/shell/WindowSessionShell.h"

#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>

using namespace qv;
using namespace qv::test;
using local::LocalChatRoomRoutes;

// A private tournament's chat rooms on alice's session against the local server, in the real
// window: once she has played a deal of a run, its page's chat entry opens the run's rooms, where
// she writes.
class TestPrivateChatRoad : public QObject {
    Q_OBJECT

    std::unique_ptr<LocalSessionFixtureFor<WindowSessionShell>> f;

    static QVXMainWindowController& wc() { return QVXMainWindowController::wController(); }
    static QVXMainViewController* mainView() {
        return qobject_cast<QVXMainViewController*>(wc().mainViewController());
    }
    // Null until the main screen exists, so the waiting lambdas can call it at any moment.
    static QVXViewController* current() {
        return mainView() ? mainView()->getCurrentViewController() : nullptr;
    }

    // The run's page through the main screen's road for a category-15 archive.
    QVXPTTournamentViewController* openRun(const QString& id) {
        // Only the category and the id are filled in; the page's tournament data has to arrive
        // before the run counts as open.
        auto archive = std::make_shared<TournamentArchive>();
        archive->setCategoryID(15);
        archive->setTournamentID(id);
        mainView()->showTournamentArchive(archive, nullptr);
        // The page, its setup and its tournament are each tested for null, as the lambda is polled
        // while they may still be missing; the id tells this run from another.
        const auto opened = [&] {
            auto* page = qobject_cast<QVXPTTournamentViewController*>(current());
            const auto* setup = page ? page->screenSetup<PrivateTournamentSetup>() : nullptr;
            return setup && setup->data && setup->data->tournament() &&
                   setup->data->tournament()->tournamentID() == id;
        };
        // The second wait starts only once the page is there, so a failing call can take up to 10
        // seconds before it returns null.
        if (!qv::test::waitFor(opened, 5000) ||
            !qv::test::waitFor([] { return wc().activityHolds() == 0; }, 5000))
            return nullptr;
        return qobject_cast<QVXPTTournamentViewController*>(current());
    }

private Q_SLOTS:
    void init() {
        f = std::make_unique<LocalSessionFixtureFor<WindowSessionShell>>();
        QVERIFY(f->installSession());
        QVERIFY(f->signIn(5000));
        f->openWindow();
        QVXMainViewController::registerScreens();
        PrivateScreens::registerScreens();
        ChatScreens::registerScreens();
        // The sending test reads alice's message as the room's last one before the robot's follows
        // it, so this delay has to leave time for that check.
        f->local->roomChatter().setAnswerDelay(300);
        f->window->resize(1280, 800);
        f->window->show();
        QVERIFY(QTest::qWaitForWindowExposed(f->window.get()));
        wc().showMain();
        // openRun uses mainView() without a null check and relies on this one.
        QVERIFY(mainView());
    }
    // The popup manager is reset by a static call, not through f, and the session is stopped while
    // the fixture still exists.
    void cleanup() {
        QVXPopupManager::resetShared();
        f->stopSession();
        f.reset();
    }

    // The robot's message of the room, once it has arrived.
    static QString robotAnswer(QVXChatRoomViewController* room) {
        if (!room->messages())
            return {};
        // The robot is recognised by its text, not its author: the body must be one of the
        // chatter's lines. A text typed by a test must therefore not be one of them.
        for (auto it = room->messages()->cbegin(); it != room->messages()->cend(); ++it)
            if ((*it)->body() && local::LocalRoomChatter::lines().contains(*(*it)->body()))
                return it.key();
        return {};
    }
    // Rows of another cell type fail the cast and are skipped. Look the row up again for each use
    // rather than keep the pointer while the list can change.
    static QVXChatRoomCellLeft* rowOf(QVXChatRoomViewController* room, const QString& messageID) {
        for (int r = 0; r < room->numberOfRows(); ++r)
            if (auto* cell = qobject_cast<QVXChatRoomCellLeft*>(room->rowView(r));
                cell && cell->message() && cell->message()->ID() == messageID)
                return cell;
        return nullptr;
    }
    // A run alice has played a deal of, its page's chat entry clicked: the rooms' container.
    QVXChatRoomContainerViewController* playAndOpenRooms(const QString& id) {
        QList<GameTableSetup> tables;
        // The maker only records the setup and returns no controller; the recorded game id is what
        // playDeal needs to play the deal straight on the server.
        f->shell.setGameTableMaker([&tables](const GameTableSetup& setup) -> QVXViewController* {
            tables.append(setup);
            return nullptr;
        });
        QVXPTTournamentViewController* detail = openRun(id);
        if (!detail)
            return nullptr;
        detail->playButton()->click();
        // The size is checked first, so tables.first() is not reached on an empty list.
        if (!qv::test::waitFor([&] { return tables.size() == 1; }, 5000) ||
            !LocalServerFixture::playDeal(*f->local, QVCore::sharedCore().coreServer(),
                                          *tables.first().gameID))
            return nullptr;
        // The page is opened a second time so that it is asked for after the deal has been played.
        detail = openRun(id);
        QListWidget* menu = detail ? detail->topTableView() : nullptr;
        if (!menu || !qv::test::waitFor([&] { return menu->count() >= 2 && menu->isVisible(); }, 5000))
            return nullptr;
        // visualItemRect is in viewport coordinates, so the click goes to the viewport and not to
        // the list itself.
        QTest::mouseClick(menu->viewport(), Qt::LeftButton, {}, menu->visualItemRect(menu->item(1)).center());
        const auto opened = [] {
            auto* c = qobject_cast<QVXChatRoomContainerViewController*>(current());
            return c && wc().activityHolds() == 0 && c->chatroomVC() && c->chatroomVC()->messages() &&
                   !c->chatroomVC()->loading();
        };
        return qv::test::waitFor(opened, 5000) ? qobject_cast<QVXChatRoomContainerViewController*>(current())
                                               : nullptr;
    }

    void playedRunOpensItsRooms() {
        local::LocalPrivateStore& store = f->local->privateTournaments();
        // A start 60 seconds ago means the run has already begun when its page opens. Two deals
        // lead to the 3 rooms expected below: 1 general + 2.
        const QString id = store.addRun(
            {.name = QStringLiteral("Evening"), .startsInSecs = -60, .nbDeals = 2, .nbUnreadMessages = 1});
        QList<GameTableSetup> tables;
        f->shell.setGameTableMaker([&tables](const GameTableSetup& setup) -> QVXViewController* {
            tables.append(setup);
            return nullptr;
        });
        QVXPTTournamentViewController* detail = openRun(id);
        QVERIFY(detail);
        detail->playButton()->click();
        QTRY_COMPARE_WITH_TIMEOUT(tables.size(), 1, 5000);
        QVERIFY(LocalServerFixture::playDeal(*f->local, QVCore::sharedCore().coreServer(),
                                             *tables.first().gameID));

        detail = openRun(id);
        QVERIFY(detail && detail->data()->tournament()->playerStarted());
        QCOMPARE(detail->data()->tournament()->nbUnreadMessage(), 1);
        // The page's menu: its second row is the tournament's chat.
        QListWidget* menu = detail->topTableView();
        QTRY_VERIFY(menu->count() >= 2 && menu->isVisible());
        QTest::mouseClick(menu->viewport(), Qt::LeftButton, {}, menu->visualItemRect(menu->item(1)).center());
        QTRY_VERIFY_WITH_TIMEOUT(qobject_cast<QVXChatRoomContainerViewController*>(current()), 5000);
        auto* container = qobject_cast<QVXChatRoomContainerViewController*>(current());
        QTRY_COMPARE_WITH_TIMEOUT(wc().activityHolds(), 0, 5000);
        QVERIFY(!wc().popupShown());
        // The general room and one per deal; the player does not moderate another's run.
        QCOMPARE(container->chatRooms().size(), 3);
        QCOMPARE(container->chatRooms().first()->ID(), LocalChatRoomRoutes::tournamentRoomID(id));
        QVERIFY(!container->canModerate());
        QTRY_VERIFY_WITH_TIMEOUT(container->chatroomVC() && container->chatroomVC()->messages() &&
                                     !container->chatroomVC()->loading(),
                                 5000);
        saveScreenshot(f->window.get(), QStringLiteral("private_chat_road_1280x800"));
        QVXChatRoomViewController* room = container->chatroomVC();
        // Beside the menu and the room list at 800 × 600 the input still holds a line of words, and
        // says what it is for.
        f->window->resize(800, 600);
        // The resize reaches the layout through events, hence a wait instead of a direct check.
        QTRY_VERIFY(room->textView()->width() >= 200);
        QCOMPARE(room->textView()->placeholderText(), L(QStringLiteral("chatWriteMessage")));
        saveScreenshot(f->window.get(), QStringLiteral("private_chat_road_800x600"));
        f->window->resize(1280, 800);

        room->textView()->setPlainText(QStringLiteral("Well played, all"));
        QTRY_VERIFY(room->sendBtn()->isEnabled());
        QTest::mouseClick(room->sendBtn(), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!room->sending(), 5000);
        const local::LocalChatRoom* general =
            f->local->state().chat().room(LocalChatRoomRoutes::tournamentRoomID(id));
        QVERIFY(general);
        // Read from the server's room, so it proves the text was stored and not just shown.
        QCOMPARE(general->messages.last().body, std::optional<QString>(QStringLiteral("Well played, all")));
        QCOMPARE(general->messages.last().authorID, f->playerID);

        // Another player of the run answers: his row comes in through the channel.
        QTRY_VERIFY_WITH_TIMEOUT(!robotAnswer(room).isEmpty(), 10000);
        // The message can be in the room's map before its row is built, so the two are waited for
        // separately.
        QTRY_VERIFY_WITH_TIMEOUT(rowOf(room, robotAnswer(room)), 5000);
        QCOMPARE(general->messages.last().authorID, local::LocalChatRoutes::kRobotNorth);
    }

    // The staff account moderates a run it plays in that another player owns: it hides the robot's
    // message from its row's action.
    void staffModeratesARun() {
        // Set before the rooms open. Without it alice cannot moderate such a run, as
        // playedRunOpensItsRooms checks.
        f->local->setDeveloper(QStringLiteral("alice"));
        const QString id = f->local->privateTournaments().addRun(
            {.name = QStringLiteral("Night"), .startsInSecs = -60, .nbDeals = 2});
        QVXChatRoomContainerViewController* container = playAndOpenRooms(id);
        QVERIFY(container);
        QVERIFY(container->canModerate());
        QVXChatRoomViewController* room = container->chatroomVC();
        room->textView()->setPlainText(QStringLiteral("Anyone?"));
        QTRY_VERIFY(room->sendBtn()->isEnabled());
        QTest::mouseClick(room->sendBtn(), Qt::LeftButton);
        // The id is tested before the row, so rowOf is not searched with an empty one.
        QTRY_VERIFY_WITH_TIMEOUT(!robotAnswer(room).isEmpty() && rowOf(room, robotAnswer(room)), 10000);
        // The id is kept because robotAnswer searches by text, which need not still match once the
        // message is moderated.
        const QString answer = robotAnswer(room);
        // This brings out the moderation button in the rows; the click has to wait until it is
        // visible.
        container->onTrashButton();
        QTRY_VERIFY(rowOf(room, answer)->modBtn()->isVisible());
        QTest::mouseClick(rowOf(room, answer)->modBtn(), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(room->messages()->value(answer)->isModerated(), 5000);
        // Moderation changes the message's type and leaves it in place: the robot's answer,
        // written after alice's, is still the last one.
        QCOMPARE(
            f->local->state().chat().room(LocalChatRoomRoutes::tournamentRoomID(id))->messages.last().type,
            QStringLiteral("MODERATED"));
    }
};

// The class is declared in a .cpp file, so its generated moc code is included below, after the
// full declaration.
QTEST_MAIN(TestPrivateChatRoad)
#include "tst_privatechatroad.moc"
