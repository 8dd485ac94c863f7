/*
 * Drives the chat room container screen through one long scenario against a local server, with
 * alice's session in a window and bob posting from a second client. Rooms are seeded straight into
 * the server's store, fetched back through the message service and handed to the screen in a
 * ChatRoomsSetup. The checks then read three places: the widgets, the server's stored messages and
 * its log of requests. Later steps build on the room selected and the messages posted by earlier
 * ones, so their order matters. Answers, refreshes and animations finish on the event loop, which
 * is why many checks poll with a timeout.
 */
#include "../chat/ChatSessionFixture.h"
#include "ChatPopups.h"
#include "Screenshot.h"

#include "calls/MessageService.h"
#include "platform/Clock.h"
#include "services/LocalChatRoomRoutes.h"
#include "state/LocalChatStore.h"
#include "ui/chat/ChatScreens.h"
#include "ui/kit/QVXBadgeView.h"
#include "ui/kit/QVXCoverButton.h"
#include "ui/kit/QVXRoundedButton.h"
#include "ui/shell/ChatRoomsSetup.h"
#include "ui/shell/QVXChatRoomContainerCell.h"
#include "ui/shell/QVXChatRoomContainerViewController.h"
#include "ui/shell/QVXChatRoomViewController.h"
#include "ui/shell/QVXPopupManager.h"
#include "ui/shell/ScreenFactory.h"

#include <QLabel>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

using namespace qv;
using namespace qv::test;
using namespace qv::local;
using Container = QVXChatRoomContainerViewController;

namespace {
// Seeding, finished deals, the fetch and the setup must all name the same tournament, hence one
// shared constant.
const QString kContainerTour = QStringLiteral("T9");
} // namespace

// alice, who played 3 of the 4 deals of a private tournament, opens its rooms by name on her real
// session; bob writes from a second client.
class TestChatRoomContainerRoad : public QObject {
    Q_OBJECT

    std::unique_ptr<ChatSessionFixture> m_s;

    // Turns the asynchronous request into a plain call by spinning the event loop until the
    // callback has run. The result is empty both on a refusal and on a timeout, but a timeout also
    // records a test failure. canModerate is written by the callback alone, so without an answer
    // it keeps the caller's value.
    std::optional<QList<ChatRoomPtr>> fetchRooms(bool& canModerate) {
        std::optional<QList<ChatRoomPtr>> rooms;
        bool answered = false;
        MessageService(QVCore::sharedCore().coreServer())
            .getChatroomsForTournamentWithTournamentID(
                kContainerTour,
                [&](const std::optional<QList<ChatRoomPtr>>& r, bool moderate, const ErrorPtr&) {
                    rooms = r;
                    canModerate = moderate;
                    // Set whatever the answer holds, so a refusal ends the wait at once instead of
                    // using up the 5 seconds.
                    answered = true;
                });
        // On failure the QTRY macro executes a bare return, which would not compile in a function
        // that returns a value. The lambda gives it a void function to leave, and control then
        // reaches the return below.
        [&] { QTRY_VERIFY_WITH_TIMEOUT(answered, 5000); }();
        return rooms;
    }

private Q_SLOTS:
    // Qt Test runs this before each test function. The screens must be registered before
    // ScreenFactory::create can build the container by its class name.
    void init() {
        m_s = std::make_unique<ChatSessionFixture>();
        ChatScreens::registerScreens();
    }
    // Runs after a failed check too. Popups go first, while the session is still up; this also
    // removes the help popup that the test leaves open.
    void cleanup() {
        QVXPopupManager::resetShared();
        m_s->stop();
        m_s.reset();
    }

    void tournamentRooms() {
        ChatSessionFixture& s = *m_s;
        QVERIFY(s.start(true, false));
        LocalChatStore& chat = s.f.local->state().chat();
        // Four deals give five rooms: index 0 is the general room and index n is the room of deal
        // n. The last argument dates them one day back, 86400000 ms.
        const QStringList ids = LocalChatRoomRoutes::openTournamentRooms(
            chat, kContainerTour, {s.f.playerID, s.bobID}, 4, Clock::now().toMSecsSinceEpoch() - 86400000);
        // alice finishes deals 1 to 3, which leaves deal 4, row 4 of the list, as her one closed
        // room.
        for (int deal = 1; deal <= 3; ++deal)
            LocalChatRoomRoutes::noteDealFinished(chat, kContainerTour, deal, s.f.playerID);
        // bob finishes deal 2 alone, so his later post to ids.at(1), the room of deal 1, is still
        // refused with 10149.
        LocalChatRoomRoutes::noteDealFinished(chat, kContainerTour, 2, s.bobID);
        // Not a tournament of bob's: refused.
        QCOMPARE(s.bobRefused(QStringLiteral("getChatroomsForTournament"), {{"tournamentID", "nope"}}),
                 10228);

        // Starts false so that the check below proves the answer set it.
        bool canModerate = false;
        const auto rooms = fetchRooms(canModerate);
        // Ends the test on an empty result, before the optional is dereferenced.
        QVERIFY(rooms);
        QCOMPARE(rooms->size(), 5);
        QVERIFY(canModerate);
        ChatRoomsSetup setup;
        setup.chatRooms = *rooms;
        // The first room is given by ID, not by row; ids.at(2) must come out as selected index 2.
        setup.initialChatRoom = ids.at(2);
        setup.chatName = QStringLiteral("Spring pairs");
        setup.nbPlayedDeals = 3;
        setup.categoryID = 15;
        setup.tournamentID = kContainerTour;
        setup.canModerate = canModerate;
        auto* container = qobject_cast<Container*>(ScreenFactory::create(Container::kScreenClass, setup));
        QVERIFY(container);
        // At 300 ms, several refreshes fit into each 5 second wait below.
        container->setRefreshInterval(std::chrono::milliseconds(300));
        s.f.openWindow();
        QVXMainWindowController::wController().showViewController(container);
        s.f.window->resize(1280, 800);
        s.f.window->show();
        QTRY_VERIFY_WITH_TIMEOUT(container->chatroomVC(), 2000);
        QCOMPARE(container->titleLabel()->text(), QStringLiteral("Spring pairs"));
        QCOMPARE(container->selectedIndex(), 2);
        QCOMPARE(*container->chatroomVC()->chatroomID(), ids.at(2));
        // The room screen exists before its messages do; they arrive with the server's answer.
        QTRY_VERIFY_WITH_TIMEOUT(container->chatroomVC()->messages(), 5000);
        QVERIFY(container->trashButton()->isVisible());
        QVERIFY(container->refreshing());

        // Deal 4 is closed: grey, 30 high, without message or date, and cannot be selected.
        QTableWidget* list = container->tableView();
        QCOMPARE(list->rowCount(), 5);
        auto* closed = qobject_cast<QVXChatRoomContainerCell*>(list->cellWidget(4, 0));
        QVERIFY(!closed->chatroom()->available());
        QCOMPARE(list->rowHeight(4), 30);
        QVERIFY(closed->date()->text().isEmpty());
        QCOMPARE(closed->dateLeading(), 0);
        // Kept to show that choosing the closed row leaves the very same screen in place, not an
        // equal new one.
        QVXChatRoomViewController* shown = container->chatroomVC();
        container->tableViewSelectionDidChange(4);
        QCOMPARE(container->chatroomVC(), shown);
        QCOMPARE(container->selectedIndex(), 2);
        saveScreenshot(s.f.window.get(), QStringLiteral("chatroom_container_1280x800"));

        // bob writes in the general room: its row shows it with a badge and today's time.
        s.bobCalls(QStringLiteral("sendMessageToChatroom"),
                   {{"chatroomID", ids.first()}, {"categoryID", 15}, {"body", "Who led a spade on 2?"}});
        // Two, not one: a new general room already holds one message, and bob's is the second.
        // alice has opened just deal 2's room so far, so both are unread.
        QTRY_COMPARE_WITH_TIMEOUT(container->chatRooms().first()->nbUnreadMessages(), 2, 5000);
        auto* general = qobject_cast<QVXChatRoomContainerCell*>(list->cellWidget(0, 0));
        QCOMPARE(general->lastMessageLabel()->text(), QStringLiteral("Who led a spade on 2?"));
        QVERIFY(!general->date()->text().isEmpty());
        QCOMPARE(general->dateLeading(), 5);
        QVERIFY(general->badge()->isVisible() || general->badge()->text() == QStringLiteral("2"));

        // Selecting another room makes a fresh room screen and drops the old one.
        QPointer<QVXChatRoomViewController> old = container->chatroomVC();
        container->tableViewSelectionDidChange(0);
        QCOMPARE(container->selectedIndex(), 0);
        QVERIFY(container->chatroomVC() != old);
        // A QPointer turns null when its object is destroyed, so this waits for the actual
        // deletion, which need not happen during the selection call.
        QTRY_VERIFY_WITH_TIMEOUT(!old, 2000);

        // bob writes in the room shown: the refresh finds it unread and the room reloads its newest.
        const int before =
            int(s.f.local->server()
                    .requestsTo(QStringLiteral("message"), QStringLiteral("getMessagesForChatroom"))
                    .size());
        s.bobCalls(QStringLiteral("sendMessageToChatroom"),
                   {{"chatroomID", ids.first()}, {"categoryID", 15}, {"body", "Anyone?"}});
        // The lambda runs again at each poll and so sees requests that arrive later.
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                // mid(before) skips the requests logged before bob's post: with 3 logged earlier,
                // the search starts at index 3. A request for 20 messages or fewer does not end
                // the wait.
                for (const auto& r :
                     s.f.local->server().requestsTo("message", "getMessagesForChatroom").mid(before))
                    if (r.json().value("nbMax").toInteger() > 20)
                        return true;
                return false;
            }(),
            5000);

        // alice sends: a second click while it is out sends nothing more; the room and its row show it.
        QVXChatRoomViewController* room = container->chatroomVC();
        QVERIFY(!room->sendBtn()->isEnabled());
        room->textView()->setPlainText(QStringLiteral("   "));
        QVERIFY(!room->sendBtn()->isEnabled());
        // The spaces in front and the line break at the end must be gone from both the stored and
        // the shown body, checked below.
        room->textView()->setPlainText(QStringLiteral("  I did, from Kx.\n"));
        QVERIFY(room->sendBtn()->isEnabled());
        // A baseline rather than a fixed total, since other sends may already be in the log.
        const int sendsBefore =
            int(s.f.local->server().requestsTo("message", "sendMessageToChatroom").size());
        QTest::mouseClick(room->sendBtn(), Qt::LeftButton);
        QTest::mouseClick(room->sendBtn(), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!room->sending(), 5000);
        QCOMPARE(int(s.f.local->server().requestsTo("message", "sendMessageToChatroom").size()),
                 sendsBefore + 1);
        // Reads the server's own store, so it checks what was saved apart from what the screen
        // shows.
        QCOMPARE(chat.room(ids.first())->messages.last().body, std::optional<QString>("I did, from Kx."));
        QVERIFY(room->textView()->toPlainText().isEmpty());
        QVERIFY(!room->sendBtn()->isEnabled());
        QCOMPARE(room->lastShownMessage()->body(), std::optional<QString>("I did, from Kx."));
        // The row learns of the message from its event, which may come after the send's answer.
        QTRY_COMPARE_WITH_TIMEOUT(
            qobject_cast<QVXChatRoomContainerCell*>(list->cellWidget(0, 0))->lastMessageLabel()->text(),
            QStringLiteral("I did, from Kx."), 5000);
        QVERIFY(room->isAtBottom());
        // A refused send keeps the text.
        s.f.local->server().enqueueAnswer(
            "message", "sendMessageToChatroom",
            ScriptedAnswer::exception(QStringLiteral("RESULT_DEAL_NOT_PLAYED"), QStringLiteral("refused")));
        // The scripted refusal is meant for the next send request, so no other send may come
        // between queuing it and this one.
        room->textView()->setPlainText(QStringLiteral("Second thought"));
        room->sendMessage();
        QTRY_VERIFY_WITH_TIMEOUT(!room->sending(), 5000);
        QCOMPARE(room->textView()->toPlainText(), QStringLiteral("Second thought"));
        // The refusal's popup, which the user closes before going on.
        QTRY_VERIFY_WITH_TIMEOUT(popup(), 2000);
        QCOMPARE(popup()->explLabel()->text(), L(QStringLiteral("errorHasOccured")));
        QVERIFY(clickPopupButton(L(QStringLiteral("Ok"))));
        QTRY_VERIFY_WITH_TIMEOUT(!popup(), 2000);
        // A deal's room refuses a player who has not finished the deal.
        QCOMPARE(s.bobRefused(QStringLiteral("sendMessageToChatroom"),
                              {{"chatroomID", ids.at(1)}, {"categoryID", 15}, {"body", "hi"}}),
                 10149);

        // Trash mode twice, each redraws the room's rows.
        container->onTrashButton();
        QVERIFY(container->showTrash());
        container->onTrashButton();
        QVERIFY(!container->showTrash());

        // Side bar: a press while it moves is ignored.
        container->setSideBarConstants(300, 300);
        // The leading edge starts at 300, and the presses take it to 0, leave it at 0, then to 300
        // and back to 0. It changes at the press itself, so it can be checked while the panel
        // still moves.
        container->toggleSideBar();
        QCOMPARE(container->scrollViewLeading(), 0);
        container->toggleSideBar();
        QCOMPARE(container->scrollViewLeading(), 0);
        // Without this wait the next press would be ignored as well.
        QTRY_VERIFY_WITH_TIMEOUT(!container->animating(), 2000);
        container->toggleSideBar();
        QCOMPARE(container->scrollViewLeading(), 300);
        QCOMPARE(container->sideBarTrailing(), 0);
        QCOMPARE(container->showSideBarBtn()->alpha(), QVXCoverButton::kCoverAlpha);
        QTRY_VERIFY_WITH_TIMEOUT(!container->animating(), 2000);
        // Open: the panel has slid to its full width, with its shadow.
        QCOMPARE(container->sideBarView()->width(), Container::kSideBarWidth);
        QVERIFY(container->sideBarView()->isVisible() && container->sideBarView()->graphicsEffect());
        container->toggleSideBar();
        QCOMPARE(container->scrollViewLeading(), 0);
        // The panel slides out before it hides.
        QTRY_VERIFY_WITH_TIMEOUT(!container->animating(), 2000);
        QVERIFY(!container->sideBarView()->isVisible() && !container->sideBarView()->graphicsEffect());

        s.f.window->resize(800, 600);
        // Lets the event loop deliver the resize and repaint before the picture is taken.
        QTest::qWait(50);
        saveScreenshot(s.f.window.get(), QStringLiteral("chatroom_container_800x600"));
        container->showTrashHelp();
        QTRY_VERIFY_WITH_TIMEOUT(popup(), 2000);
        QCOMPARE(popupButtons(), QStringList{L(QStringLiteral("Ok"))});
        QTest::qWait(50);
        saveScreenshot(s.f.window.get(), QStringLiteral("chatroom_container_help_800x600"));

        // Hidden: no observation, no refresh, no room screen.
        container->hide();
        // Checked without polling: refresh and room screen must be gone by the time hide()
        // returns.
        QVERIFY(!container->refreshing());
        QVERIFY(!container->chatroomVC());
    }
};

// Supplies main() with an application object and runs the private slots. The class is declared in
// a .cpp file, so its moc output has to be included after it.
QTEST_MAIN(TestChatRoomContainerRoad)
#include "tst_chatroomcontainerroad.moc"
