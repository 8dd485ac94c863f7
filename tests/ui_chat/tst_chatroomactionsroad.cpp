/*
 * Drives the chat room screen of a finished deal end to end, with alice's real session against the
 * local server. The test first seeds rooms, finished games and bob's messages straight into the
 * server's state, then fetches the rooms through MessageService and hands them to the container
 * screen. Each action is started on the screen or its controller and then checked on both sides:
 * in what the room holds and shows, and in the server's stored messages or its request log. The
 * steps share one room and build on each other, so message counts, positions and IDs from earlier
 * steps matter in later ones.
 */
#include "../chat/ChatSessionFixture.h"
#include "ChatPopups.h"
#include "Screenshot.h"

#include "calls/MessageService.h"
#include "platform/Clock.h"
#include "services/LocalChatRoomRoutes.h"
#include "state/DealIds.h"
#include "state/LocalChatStore.h"
#include "state/LocalGameStore.h"
#include "ui/chat/ChatScreens.h"
#include "ui/shell/ChatRoomsSetup.h"
#include "ui/shell/QVXChatRoomCellLeft.h"
#include "ui/shell/QVXChatRoomCellRight.h"
#include "ui/shell/QVXChatRoomContainerViewController.h"
#include "ui/shell/QVXChatRoomViewController.h"
#include "ui/shell/QVXPopupManager.h"
#include "ui/shell/ScreenFactory.h"

#include <QJsonArray>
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
using Room = QVXChatRoomViewController;

namespace {

// The tournament both games and all rooms belong to. kDeal serves as the deal number and also as
// the index of its room, since index 0 of the opened rooms is not a deal's room.
const QString kTour = QStringLiteral("T8");
constexpr int kDeal = 2;

// Puts a finished game straight into the server's state, without playing it. The deal ID is built
// from kTour and kDeal, so two calls with different players give two games of the same deal, which
// is what the viewing step relies on. The caller must pass a distinct gameID, because the test
// later removes one game by that ID.
void addFinishedGame(LocalServerState& state, const QString& gameID, qint64 playerID, qint64 score) {
    auto game = std::make_shared<LocalGameRecord>();
    game->gameID = gameID;
    game->tournamentID = kTour;
    game->playerID = playerID;
    game->finished = true;
    game->record = QJsonObject{{"dealIDstr", DealIds::of(kTour, kDeal)},
                               {"tourIDstr", kTour},
                               {"categoryID", 15},
                               {"seatPlayerIDs", QJsonArray{-2, -3, playerID, -4}},
                               {"contract", "4SS"},
                               {"declarer", "S"},
                               {"score", score},
                               {"nbTricks", 10}};
    state.games().add(game);
}

// The row of the list showing that message.
template <typename Cell> Cell* rowOf(Room* room, const QString& messageID) {
    // Rows of another cell type, and cells without a message, are skipped. The template argument
    // therefore also picks the side: bob's messages are looked up as left cells and alice's own as
    // right cells, and asking for the wrong side gives null.
    for (int r = 0; r < room->numberOfRows(); ++r)
        if (auto* cell = qobject_cast<Cell*>(room->rowView(r));
            cell && cell->message() && cell->message()->ID() == messageID)
            return cell;
    return nullptr;
}

// The client's copy of a message, as opposed to the one in the server's store. It is null as long
// as the room has no message set, that is before its first load.
ChatMessagePtr held(Room* room, const QString& id) {
    return room->messages() ? room->messages()->value(id) : nullptr;
}

} // namespace

// alice and bob, both past deal 2 of a private tournament, in that deal's room: alice reads, moderates
// (she is the tournament's moderator), views bob's game, deletes her own message and clears her
// history through the room container on her real session; bob calls from a second client.
class TestChatRoomActionsRoad : public QObject {
    Q_OBJECT

    std::unique_ptr<ChatSessionFixture> m_s;

    // The bodies of the calls made to one end point of the message service. The server's log is
    // read anew on each call, so the result can be polled inside a QTRY macro or counted before
    // and after an action.
    QList<QJsonObject> requests(const QString& endPoint) {
        QList<QJsonObject> out;
        for (const auto& r : m_s->f.local->server().requestsTo(QStringLiteral("message"), endPoint))
            out << r.json();
        return out;
    }

private Q_SLOTS:
    // Qt Test runs this before the test function. The screens must be registered before
    // ScreenFactory::create is asked for the container.
    void init() {
        m_s = std::make_unique<ChatSessionFixture>();
        ChatScreens::registerScreens();
    }
    // Runs after the test even when a check has failed half way and left a popup open. Popups are
    // dropped first, while the session they were opened in still exists; the fixture is stopped
    // before it is destroyed.
    void cleanup() {
        QVXPopupManager::resetShared();
        m_s->stop();
        m_s.reset();
    }

    void actionsInADealRoom() {
        ChatSessionFixture& s = *m_s;
        QVERIFY(s.start(true, false));
        // References into the running server's own state: what is seeded here is what the calls
        // answer from, and later checks read it without a request.
        LocalServerState& state = s.f.local->state();
        LocalChatStore& chat = state.chat();
        // Three deals, with the rooms opened an hour in the past (3600000 ms) so that the messages
        // sent below are newer than the opening.
        const QStringList ids = LocalChatRoomRoutes::openTournamentRooms(
            chat, kTour, {s.f.playerID, s.bobID}, 3, Clock::now().toMSecsSinceEpoch() - 3600000);
        const QString dealRoom = ids.at(kDeal);
        // Both players must have finished the deal before they use its room; bob's messages below
        // depend on it.
        for (qint64 player : {s.f.playerID, s.bobID})
            LocalChatRoomRoutes::noteDealFinished(chat, kTour, kDeal, player);
        addFinishedGame(state, QStringLiteral("G-alice"), s.f.playerID, 420);
        addFinishedGame(state, QStringLiteral("G-bob"), s.bobID, 450);
        // Message IDs in sending order, taken from the server's replies, so bobs.at(1) is the
        // "Declarer ducked twice." message used for moderation.
        QStringList bobs;
        for (const char* body : {"I led the jack of hearts.", "Declarer ducked twice.", "Then the squeeze."})
            bobs << s.bobCalls(QStringLiteral("sendMessageToChatroom"),
                               {{"chatroomID", dealRoom}, {"categoryID", 15}, {"body", body}})
                        .value("message")
                        .toObject()
                        .value("ID")
                        .toString();
        // A message in a deal's room carries its author's game of the deal.
        QCOMPARE(chat.room(dealRoom)->messages.last().gameID, std::optional<QString>("G-bob"));

        bool canModerate = false;
        std::optional<QList<ChatRoomPtr>> rooms;
        MessageService(QVCore::sharedCore().coreServer())
            .getChatroomsForTournamentWithTournamentID(
                kTour, [&](const std::optional<QList<ChatRoomPtr>>& r, bool moderate, const ErrorPtr&) {
                    rooms = r;
                    canModerate = moderate;
                });
        // The reply comes through the event loop. The optional list doubles as the signal that it
        // has arrived: a reply without a list leaves it empty and the wait runs out.
        QTRY_VERIFY_WITH_TIMEOUT(rooms, 5000);
        QVERIFY(canModerate);
        ChatRoomsSetup setup;
        setup.chatRooms = *rooms;
        // The container opens on this room directly, so no selection is needed before the room's
        // own steps.
        setup.initialChatRoom = dealRoom;
        setup.chatName = QStringLiteral("Friday pairs");
        setup.nbPlayedDeals = 3;
        setup.categoryID = 15;
        setup.tournamentID = kTour;
        setup.canModerate = canModerate;
        auto* container = qobject_cast<Container*>(ScreenFactory::create(Container::kScreenClass, setup));
        QVERIFY(container);
        s.f.openWindow();
        QVXMainWindowController::wController().showViewController(container);
        s.f.window->resize(1280, 800);
        s.f.window->show();
        // The room screen can exist before its messages do, so both are awaited; the room pointer
        // taken next is used until the end of the test.
        QTRY_VERIFY_WITH_TIMEOUT(container->chatroomVC() && container->chatroomVC()->messages(), 5000);
        Room* room = container->chatroomVC();
        // Keeps the read check well inside the 5 second waits below.
        room->setReadCheckDelay(std::chrono::milliseconds(100));
        // Bob's three messages plus one that was in the room before them. The same extra message
        // shifts his messages by one in the server's list: bobs.at(1) is found at index 2 there.
        QCOMPARE(container->chatRooms().at(kDeal)->nbUnreadMessages(), 4);

        // Reading: a new message of bob's lands at the bottom of the list, wholly in view; the mark
        // names it, and the room's badge falls to 0 here and on the server.
        const QString last =
            s.bobCalls(QStringLiteral("sendMessageToChatroom"),
                       {{"chatroomID", dealRoom}, {"categoryID", 15}, {"body", "Well played."}})
                .value("message")
                .toObject()
                .value("ID")
                .toString();
        QTRY_VERIFY_WITH_TIMEOUT(!requests("setMessageRead").isEmpty(), 5000);
        QCOMPARE(requests("setMessageRead").last().value("messageID").toString(), last);
        QCOMPARE(requests("setMessageRead").last().value("categoryID").toInteger(), 15);
        // The badge only follows once the call has been answered, hence the wait; the checks after
        // it can then be made at once.
        QTRY_COMPARE_WITH_TIMEOUT(container->chatRooms().at(kDeal)->nbUnreadMessages(), 0, 5000);
        QVERIFY(held(room, last)->read());
        QCOMPARE(room->lastMessageReadDate(), held(room, last)->date());
        QCOMPARE(chat.unreadIn(*chat.room(dealRoom), s.f.playerID), 0);

        // Moderating: the trash shows on bob's rows; hiding one gives it the moderated look, also
        // for bob's next load.
        container->onTrashButton();
        auto* bobRow = rowOf<QVXChatRoomCellLeft>(room, bobs.at(1));
        QVERIFY(bobRow && bobRow->modBtn()->isVisible());
        QTest::mouseClick(bobRow->modBtn(), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(held(room, bobs.at(1))->isModerated(), 5000);
        // Moderating sets a flag and leaves the text in the client's message untouched; only the
        // look of the row changes.
        QCOMPARE(held(room, bobs.at(1))->body(), std::optional<QString>("Declarer ducked twice."));
        // The row is looked up again instead of reusing the earlier pointer, because a redraw may
        // have replaced the cell.
        bobRow = rowOf<QVXChatRoomCellLeft>(room, bobs.at(1));
        QVERIFY(!bobRow->modBtn()->isVisible());
        QVERIFY(bobRow->label()->font().italic());
        const QJsonArray bobPage = s.bobCalls(QStringLiteral("getMessagesForChatroom"),
                                              {{"chatroomID", dealRoom}, {"offset", 0}, {"nbMax", 50}})
                                       .value("messages")
                                       .toArray();
        // Collects the type of every entry with that ID, so the comparison with a one-element list
        // also fails if the message is absent or comes twice.
        QStringList types;
        for (const QJsonValue& m : bobPage)
            if (m.toObject().value("ID").toString() == bobs.at(1))
                types << m.toObject().value("type").toString();
        QCOMPARE(types, QStringList{"MODERATED"});
        // bob may not moderate, whatever his screen shows.
        QCOMPARE(s.bobRefused(QStringLiteral("moderateMessage"), {{"messageID", bobs.at(1)},
                                                                  {"categoryID", 15},
                                                                  {"tournamentID", kTour},
                                                                  {"moderated", false}}),
                 10101);
        // The refused call must have left the stored message as it was. Index 2 is bob's second
        // message, after the earlier one and his first.
        QCOMPARE(chat.room(dealRoom)->messages.at(2).type, QStringLiteral("MODERATED"));
        saveScreenshot(s.f.window.get(), QStringLiteral("chatroom_trash_moderated_1280x800"));
        s.f.window->resize(800, 600);
        // Runs the event loop so the new size is laid out and painted before the picture is taken.
        QTest::qWait(50);
        saveScreenshot(s.f.window.get(), QStringLiteral("chatroom_trash_moderated_800x600"));
        s.f.window->resize(1280, 800);
        // The second press leaves trash mode again, so the following steps work on ordinary rows.
        container->onTrashButton();

        // Viewing bob's game: the table opens on the finished deal with its score.
        auto* gameRow = rowOf<QVXChatRoomCellLeft>(room, bobs.at(0));
        QVERIFY(gameRow && gameRow->loupeBtn()->isVisible());
        QTest::mouseClick(gameRow->loupeBtn(), Qt::LeftButton);
        // The shell keeps the tables it was asked to open. The list is expected to stay at this
        // one entry when the next attempt is refused.
        QTRY_COMPARE_WITH_TIMEOUT(s.f.shell.tables.size(), 1, 5000);
        const GameTableSetup& table = s.f.shell.tables.first();
        QVERIFY(table.deal && table.deal->isClosed());
        QVERIFY(table.tournament && table.table);
        // The viewer's result must agree with the deal handed over in the same setup, both in
        // score and in tricks.
        QCOMPARE(table.viewerScore, std::optional<qint64>(table.deal->score()));
        QCOMPARE(table.viewerLev, std::optional<qint64>(table.deal->nbTricks()));
        // Without her own game of the deal alice may not see bob's: the error, and no table.
        state.games().remove(QStringLiteral("G-alice"));
        QTest::mouseClick(rowOf<QVXChatRoomCellLeft>(room, bobs.at(0))->loupeBtn(), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(popup(), 5000);
        QCOMPARE(s.f.shell.tables.size(), 1);
        // Removes the error popup; otherwise the next wait for popup() would be met by this one.
        QVXPopupManager::resetShared();

        // Deleting her own message: the options button follows the pointer over the bubble and 60
        // points left of it; the popup closes at once and the row shows the deletion.
        room->textView()->setPlainText(QStringLiteral("I would have led a spade."));
        room->sendMessage();
        QTRY_VERIFY_WITH_TIMEOUT(!room->sending(), 5000);
        // Her message is the newest on the server once sending is over, which gives the ID needed
        // to find its row.
        const QString mine = chat.room(dealRoom)->messages.last().id;
        auto* own = rowOf<QVXChatRoomCellRight>(room, mine);
        QVERIFY(own);
        const QRect bubble = own->label()->geometry();
        // Only the left edge moves. With a bubble starting at x = 400 the zone starts at 340, so
        // the pointer at 350 (left - 50) shows the button and at 330 (left - 70) hides it.
        QCOMPARE(own->hoverZone(), bubble.adjusted(-60, 0, 0, 0));
        own->updateHover(QPoint(bubble.left() - 50, bubble.center().y()));
        QVERIFY(own->optionsBtn()->isVisible());
        own->updateHover(QPoint(bubble.left() - 70, bubble.center().y()));
        QVERIFY(!own->optionsBtn()->isVisible());
        // Back over the bubble, since the button was just hidden and has to be visible to take the
        // click.
        own->updateHover(bubble.center());
        QTest::mouseClick(own->optionsBtn(), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(popup(), 2000);
        QCOMPARE(popup()->titleStr, L(QStringLiteral("Options")));
        // Deleting is the choice's "no" button, shown first; "Cancel" is its "yes".
        QCOMPARE(popupButtons(),
                 (QStringList{L(QStringLiteral("deleteMessage")), L(QStringLiteral("Cancel"))}));
        // The popup lays itself out once shown.
        QTest::qWait(50);
        saveScreenshot(s.f.window.get(), QStringLiteral("chatroom_options_1280x800"));
        s.f.window->resize(800, 600);
        QTest::qWait(50);
        saveScreenshot(s.f.window.get(), QStringLiteral("chatroom_options_800x600"));
        // Taken before the click, so that exactly one more call can be proved whatever came
        // earlier.
        const int deletes = int(requests("deleteMessage").size());
        QVERIFY(clickPopupButton(L(QStringLiteral("deleteMessage"))));
        // Checked without a wait: the popup has to close on the click itself and not when the
        // server answers.
        QVERIFY(!popup());
        QTRY_COMPARE_WITH_TIMEOUT(held(room, mine)->body(),
                                  std::optional<QString>(L(QStringLiteral("deletedMessage"))), 5000);
        QCOMPARE(int(requests("deleteMessage").size()), deletes + 1);
        QCOMPARE(chat.room(dealRoom)->messages.last().type, QStringLiteral("DELETED"));

        // Clearing the history: "Cancel" calls nothing; "Yes" closes the question, empties
        // alice's view, and bob keeps his.
        room->clearWithSender();
        QTRY_VERIFY_WITH_TIMEOUT(popup(), 2000);
        // The question names the room. The "?" stands in when the room has no name, so the
        // optional is never read empty.
        QVERIFY(popup()->explStr.contains(room->chatroomName().value_or(QStringLiteral("?"))));
        QVERIFY(clickPopupButton(L(QStringLiteral("Cancel"))));
        QVERIFY(requests("resetChatroomHistory").isEmpty());
        room->clearWithSender();
        QTRY_VERIFY_WITH_TIMEOUT(popup(), 2000);
        QVERIFY(clickPopupButton(L(QStringLiteral("Yes"))));
        QVERIFY(!popup());
        // The set must be present and empty. A null set would mean that nothing is loaded, which
        // is a different state.
        QTRY_VERIFY_WITH_TIMEOUT(room->messages() && room->messages()->isEmpty(), 5000);
        // One call in all, so neither the cancelled question nor a repeat has added another.
        QCOMPARE(requests("resetChatroomHistory").size(), 1);
        QCOMPARE(room->numberOfRows(), 0);
        QVERIFY(room->noResult()->isVisible());
        QCOMPARE(room->noResult()->text(), L(QStringLiteral("noChatMessages")));
        // One earlier message, bob's three, "Well played." and alice's own make 6. The moderated
        // and the deleted message still count, as they change type and are not removed.
        QCOMPARE(s.bobCalls(QStringLiteral("getMessagesForChatroom"),
                            {{"chatroomID", dealRoom}, {"offset", 0}, {"nbMax", 50}})
                     .value("totalSize")
                     .toInteger(),
                 6);
        // A later message joins the empty set.
        s.bobCalls(QStringLiteral("sendMessageToChatroom"),
                   {{"chatroomID", dealRoom}, {"categoryID", 15}, {"body", "Still here?"}});
        // Exactly one row's worth: the new message arrives without bringing back the history alice
        // cleared.
        QTRY_COMPARE_WITH_TIMEOUT(room->messages()->size(), 1, 5000);
    }
};

// Supplies main() for this test program. The moc file included below is needed because the
// Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TestChatRoomActionsRoad)
#include "tst_chatroomactionsroad.moc"
