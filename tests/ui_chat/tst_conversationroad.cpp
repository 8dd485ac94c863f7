/*
 * Drives the real conversation screen against a local server and checks both sides: what the
 * screen shows and which requests the server logged. A test starts the session, often writes
 * messages straight into the server's store or queues scripted answers, then fetches the room,
 * opens the window and puts the screen in it. The order matters, because the screen asks for its
 * first page and runs its first read check as soon as it is shown. Since answers arrive through
 * the event loop, results are polled with timeouts, while short fixed waits give an unwanted
 * request time to turn up. The fixture is rebuilt between tests, so request counts start from
 * nothing.
 */
#include "../chat/ChatSessionFixture.h"
#include "../ui_table/CenterFixtures.h"
#include "ChatPopups.h"
#include "Screenshot.h"
#include "ShownMessages.h"

#include "chat/ChatBubbleSizes.h"
#include "platform/Clock.h"
#include "platform/Config.h"
#include "platform/UserDefaults.h"
#include "state/LocalChatStore.h"
#include "ui/chat/ChatScreens.h"
#include "ui/chat/QVXMessageBackgroundView.h"
#include "ui/chat/QVXMultiChatRoomCellBase.h"
#include "ui/chat/QVXMultiChatRoomCellLeft.h"
#include "ui/chat/QVXMultiChatRoomCellRight.h"
#include "ui/chat/QVXMultiChatRoomGroupCell.h"
#include "ui/chat/QVXMultiChatViewController.h"
#include "ui/kit/ActivityOverlay.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/QVXActivityIndicator.h"
#include "ui/kit/QVXRoundedButton.h"
#include "ui/shell/ChatConversationSetup.h"
#include "ui/shell/ChatMessageTextField.h"
#include "ui/shell/QVXPopupManager.h"
#include "ui/shell/ScreenFactory.h"
#include "ui/table/GameSideBarContainerViewController.h"
#include "ui/table/GameTableLink.h"
#include "ui/table/TableShell.h"

#include <QJsonArray>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QTextDocument>
#include <QtTest>

using namespace qv;
using namespace qv::test;
using Screen = QVXMultiChatViewController;

namespace {

// Reads the server's request log, so the list's length counts the page requests and its values
// tell which pages were asked. Three pages of the seeded chat give {0, 50, 100}; a page refused
// and asked again appears twice, as in resendPrompt's {0, 50, 50}.
QList<qint64> messageOffsetsAsked(ChatSessionFixture& s) {
    QList<qint64> out;
    for (const auto& r :
         s.f.local->server().requestsTo(QStringLiteral("message"), QStringLiteral("getMessagesForChatroom")))
        out << r.json().value("offset").toInteger();
    return out;
}

// The IDs come from the requests, not from the answers, so a mark the server refused is listed
// too. pagesAndReadMarks relies on this: its refused first mark counts as one, and the accepted
// one after it makes two.
QStringList readMarks(ChatSessionFixture& s) {
    QStringList out;
    for (const auto& r :
         s.f.local->server().requestsTo(QStringLiteral("message"), QStringLiteral("setMessageRead")))
        out << r.json().value("messageID").toString();
    return out;
}

// Whether the message's row is shown whole in the list.
bool shownWhole(const Screen& screen, const QString& id) {
    // The row is absent when the list holds no such message. Row 0 is turned down as well, since
    // the list opens with a date row and a message cannot stand there.
    const std::optional<qsizetype> row = ChatListBuilder::rowOfMessageWithID(screen.bubbleData(), id);
    if (!row || *row == 0)
        return false;
    // Positions are relative to the viewport, so a row scrolled partly above it has a negative
    // top. With a viewport 600 high, a row 40 high at 560 ends at 600 and counts as whole, while
    // at 561 it does not.
    const QTableWidget* table = screen.tableView();
    const int top = table->rowViewportPosition(int(*row));
    return top >= 0 && top + table->rowHeight(int(*row)) <= table->viewport()->height();
}

// The newest unread message whose row is shown whole.
ChatMessagePtr newestShown(const Screen& screen) {
    // Date rows yield a null message and are skipped, as are messages already read or without a
    // date. On equal dates the later row wins, because the test only turns down a message strictly
    // older than the best so far. The result is null when nothing qualifies, and it changes once a
    // mark is accepted, so callers take it before waiting for the mark.
    ChatMessagePtr best;
    for (const ChatRow& row : *screen.bubbleData())
        if (const ChatMessagePtr m = ChatListBuilder::message(row); m && !m->read() && m->date() &&
                                                                    shownWhole(screen, m->ID()) &&
                                                                    (!best || !(*m->date() < *best->date())))
            best = m;
    return best;
}

// A table with a partner, as the side bar asks of it.
struct PartnerTable : GameTableLink {
    // The link answers from these fields, and playerID() goes through theTable without a check, so
    // the table has to be set before the side bar is given the link.
    TablePtr theTable;
    DealPtr theDeal;
    qint64 partner = -1;
    bool isViewer() const override { return false; }
    bool displaySouthInLine() const override { return false; }
    double playedBidSize() const override { return 0; }
    DealPtr deal() const override { return theDeal; }
    TablePtr table() const override { return theTable; }
    qint64 playerID() const override { return theTable->myPlayerID(); }
    bool invertDead() const override { return false; }
    std::optional<qint64> partnerPlayerID() const override { return partner; }
};

// A scroll bar reports a change only when its value really changes. Going to 1 first makes the
// step to 0 a change even when the list already stands at the top, which the repeated calls in the
// tests depend on.
void scrollToTop(Screen& screen) {
    screen.tableView()->verticalScrollBar()->setValue(1);
    screen.tableView()->verticalScrollBar()->setValue(0);
}

} // namespace

// alice's conversations on the screens the factory makes, over her real session, the chat
// controller and the local server, with bob as a second client.
class TestConversationRoad : public QObject {
    Q_OBJECT

    std::unique_ptr<ChatSessionFixture> m_s;

    // Turns the callback into a plain return value by running the event loop until the room
    // arrives or 5 seconds pass. The QTRY macro returns without a value when it fails, which would
    // not compile in a method returning a room, so it sits in a lambda of its own. A failure is
    // thus recorded in the test, yet the method still returns, with a null room.
    ChatRoomPtr fetchRoom(const QString& id) {
        ChatRoomPtr room;
        m_s->chat().getChatroomWithChatroomID(id, true,
                                              [&](const ChatRoomPtr& r, const ErrorPtr&) { room = r; });
        [&] { QTRY_VERIFY_WITH_TIMEOUT(room, 5000); }();
        return room;
    }

    // The robots' room as a popup of a 1280 x 800 window, its messages loaded; none if it failed.
    Screen* openPopupRoom(ChatRoomPtr& robots) {
        // Uses qWaitFor instead of the QTRY macros because the method has to hand back a pointer,
        // so the caller must check it for null. The room is handed out through the parameter, as
        // callers compare its ID with what was sent.
        ChatSessionFixture& s = *m_s;
        if (!s.start(true, false))
            return nullptr;
        robots = fetchRoom(s.f.local->chat().robotChatOf(s.f.playerID));
        s.f.openWindow();
        s.f.window->resize(1280, 800);
        s.f.window->show();
        // The setup's second value goes with the way the screen is shown: true here with
        // showPopup, false where showViewController is used.
        Screen* screen = open(ChatConversationSetup{robots, true, nullptr, nullptr});
        if (!screen)
            return nullptr;
        QVXMainWindowController::wController().showPopup(screen);
        // Both conditions are needed: messages() is null until a page has arrived, and loading()
        // tells whether a request is still out.
        const bool loaded =
            QTest::qWaitFor([screen] { return screen->messages() && !screen->loading(); }, 5000);
        return loaded ? screen : nullptr;
    }

    // bob's line to alice: the id of their room.
    QString bobWrites(const QString& body) {
        // Goes through bob's own client, so alice gets the line the way she would from another
        // player. The room's ID is dug out of the answer, and it is an empty string if the answer
        // has no such value.
        return m_s
            ->bobCalls(QStringLiteral("sendMessageToPlayer"), {{"playerID", m_s->f.playerID}, {"body", body}})
            .value("chatroom")
            .toObject()
            .value("ID")
            .toString();
    }

    // The room's conversation as the window's screen, the window at that size.
    Screen* showRoom(const QString& roomID, QSize size) {
        // Returns as soon as the screen is shown, without waiting for its first page; callers wait
        // on messages() and loading() before they look at rows. The window gets its size first, as
        // the tests compare row heights with the viewport.
        const ChatRoomPtr room = fetchRoom(roomID);
        m_s->f.openWindow();
        m_s->f.window->resize(size);
        m_s->f.window->show();
        Screen* screen = open(ChatConversationSetup{room, false, nullptr, nullptr});
        QVXMainWindowController::wController().showViewController(screen);
        return screen;
    }

    // Every screen the tests build directly comes through here, so they share one read check
    // delay. At 150 ms it leaves pagesAndReadMarks time to see the check pending after a page has
    // landed, and it is far below the 5 second limits used when waiting for a mark. The result is
    // null if the factory makes something other than this screen.
    Screen* open(const ChatConversationSetup& setup) {
        auto* screen = qobject_cast<Screen*>(ScreenFactory::create(Screen::kScreenClass, setup));
        if (screen)
            screen->setReadCheckDelay(std::chrono::milliseconds(150));
        return screen;
    }

private Q_SLOTS:
    // QtTest calls this before each test function and again for each data row, so requests, queued
    // answers and stored messages of one case cannot reach the next.
    void init() {
        m_s = std::make_unique<ChatSessionFixture>();
        ChatScreens::registerScreens();
    }
    // Runs after failed tests too. The popup manager is shared by the whole process, so a popup
    // left open by a test that stopped early would otherwise still be found by the next one. It is
    // reset while the session is still there; the session is then stopped before its fixture is
    // destroyed.
    void cleanup() {
        QVXPopupManager::resetShared();
        m_s->stop();
        m_s.reset();
    }

    // The seeded private chat of 120 messages over five days, all unread: the newest page at the
    // end of the list, older pages at the top one at a time, and the read marks of what is shown.
    void pagesAndReadMarks() {
        ChatSessionFixture& s = *m_s;
        QVERIFY(s.start(true, false));
        // Gives alice lines of her own among the robot's. Message 120 is one of them, which is why
        // the newest unread one expected further down is 119 and why there are blue bubbles to
        // look at.
        s.aliceWroteEveryThirdLine();
        const QString roomID = s.f.local->chat().robotChatOf(s.f.playerID);
        // Dropping alice's entry makes the whole chat unread for her. It is done before the room
        // is fetched, so that the room and the pages that follow already reflect it.
        s.f.local->state().chat().room(roomID)->readUpTo.remove(s.f.playerID);
        const ChatRoomPtr room = fetchRoom(roomID);
        // Points the screen's pictures at the local server, before the screen exists to ask for
        // one.
        UserDefaults::standard().setString(Config::userDefaultsKey("imageDeliveryHost"),
                                           s.f.local->server().host());
        s.f.openWindow();
        s.f.window->resize(1280, 800);
        s.f.window->show();

        // The first mark is refused: nothing is marked read.
        s.f.local->server().enqueueAnswer(
            QStringLiteral("message"), QStringLiteral("setMessageRead"),
            ScriptedAnswer::exception(QStringLiteral("COMMON_PARAMETER_NOT_VALID"),
                                      QStringLiteral("refused")));
        // The refusal has to be queued by now: the first read check follows the first page without
        // the delay, so its request would otherwise get an ordinary answer.
        Screen* screen = open(ChatConversationSetup{room, false, nullptr, nullptr});
        QVERIFY(screen);
        QVXMainWindowController::wController().showViewController(screen);
        // messages() is null until the first answer, hence the fallback to 0. The 120 messages
        // come in pages of 50, so the list is to grow to 50, then 100, then 120.
        QTRY_COMPARE_WITH_TIMEOUT(screen->messages() ? screen->messages()->size() : 0, 50, 5000);
        QTRY_VERIFY_WITH_TIMEOUT(!screen->loading(), 5000);
        // Offsets count back from the newest message, so 0 asks for the end of the chat, and one
        // request must have been enough to fill the screen.
        QCOMPARE(messageOffsetsAsked(s), QList<qint64>{0});
        const auto first = s.f.local->server().requestsTo("message", "getMessagesForChatroom").first().json();
        QCOMPARE(first.value("nbMax").toInteger(), 50);
        QCOMPARE(first.value("categoryID").toInteger(), -1);
        QCOMPARE(screen->nbTotalMessage(), 120);
        QVERIFY(screen->isScrolledToBottom());
        QVERIFY(!ActivityOverlay::hasActivityIndicator(screen->tableView()));
        QCOMPARE(screen->titleLabel()->text(), QStringLiteral("Robot North"));
        QVERIFY(screen->optionsButton()->isVisible());
        QVERIFY(!screen->closeBtn()->isVisible());
        QVERIFY(!screen->noResult()->isVisible());
        // Five days of evening runs, one date row each, and the newest message noted.
        QVERIFY(screen->data()->size() >= 2);
        const ChatMessagePtr newest = ChatListBuilder::lastMessage(screen->data());
        QCOMPARE(newest->body(), std::optional<QString>("Deal 120: what would you have led?"));
        QCOMPARE(screen->lastMessageRead() ? screen->lastMessageRead()->ID : QString(), newest->ID());
        // The read check ran at once: the newest unread whole row, at the bottom (the newest
        // message is alice's own, read already).
        QVERIFY(newest->read());
        // Worked out from the rows on view rather than from the screen's own choice, so the mark
        // sent is compared with an independent answer.
        const ChatMessagePtr bottom = newestShown(*screen);
        QCOMPARE(bottom->body(), std::optional<QString>("Deal 119: what would you have led?"));
        QTRY_COMPARE_WITH_TIMEOUT(readMarks(s), QStringList{bottom->ID()}, 5000);
        // The server logs the request before its refusal gets back to the screen. The pause lets
        // that answer arrive, so the check below sees the state after the refusal and not merely
        // the state before any answer.
        QTest::qWait(100);
        QVERIFY(!bottom->read());
        saveScreenshot(s.f.window.get(), QStringLiteral("chat_conversation_1280x800"));
        // In the list the texts keep their own colours: white on the own blue bubble.
        const QList<QVXMultiChatRoomCellRight*> own = screen->findChildren<QVXMultiChatRoomCellRight*>();
        // Without this the loop below would pass on an empty list and prove nothing.
        QVERIFY(!own.isEmpty());
        for (const QVXMultiChatRoomCellRight* cell : own) {
            const QLabel* text = cell->messageLabel();
            QCOMPARE(text->palette().color(text->foregroundRole()), QColor(Qt::white));
        }
        for (const QVXMultiChatRoomCellLeft* cell : screen->findChildren<QVXMultiChatRoomCellLeft*>()) {
            const QLabel* text = cell->messageLabel();
            QCOMPARE(text->palette().color(text->foregroundRole()), QVColors::textOnBackground());
        }

        // Exactly at the top: the page before the 50 held, with the spinner at the top.
        const QString topBefore = *ChatListBuilder::firstMessageID(screen->data());
        // One step short of the top must not ask for a page, so the log still holds the single
        // first request.
        screen->tableView()->verticalScrollBar()->setValue(1);
        QCOMPARE(messageOffsetsAsked(s).size(), 1);
        scrollToTop(*screen);
        // Checked without a wait: the request goes out within the scroll itself, and loading() is
        // what keeps the second scroll from asking again.
        QVERIFY(screen->loading());
        QVERIFY(screen->indicator()->isAnimating());
        // A second scroll to the top while the page is out asks nothing more.
        scrollToTop(*screen);
        QTRY_COMPARE_WITH_TIMEOUT(screen->messages()->size(), 100, 5000);
        QTRY_VERIFY_WITH_TIMEOUT(!screen->loading(), 5000);
        // The second offset equals the number of messages already held. A repeated request during
        // loading would have left a second 50 here.
        QCOMPARE(messageOffsetsAsked(s), (QList<qint64>{0, 50}));
        QVERIFY(!screen->indicator()->isVisible());
        // Fifty messages were inserted above, yet the former first one must still be in view. The
        // scroll value must also have left 0, since a list still standing at the top would be in
        // the position that asks for a page.
        QVERIFY(shownWhole(*screen, topBefore));
        QVERIFY(screen->tableView()->verticalScrollBar()->value() > 0);

        // The delayed check marks the newest row shown; the server takes it and the screen reads
        // every message up to it as read, none after.
        QVERIFY(screen->readCheckPending());
        // Taken while the check is still pending, because newestShown skips read messages and
        // would name another row once the server has accepted the mark.
        const ChatMessagePtr shown = newestShown(*screen);
        QVERIFY(shown);
        // Two marks in all: the refused one from the opening and this one.
        QTRY_COMPARE_WITH_TIMEOUT(readMarks(s).size(), 2, 5000);
        QCOMPARE(readMarks(s).last(), shown->ID());
        QTRY_VERIFY_WITH_TIMEOUT(shown->read(), 5000);
        // Alice's own messages are left out, as they are read whatever was marked. For the others,
        // read must be true exactly when the date is not later than the marked message's: with a
        // mark at 20:10, a line of 20:10 is read and one of 20:11 is not.
        for (const ChatMessagePtr& m : *screen->messages())
            if (m->author() && m->author()->playerID() != s.f.playerID)
                QCOMPARE(m->read(), !(*shown->date() < *m->date()));
        QCOMPARE(screen->lastMessageReadDate(), shown->date());

        // The last page is a short one: 120 less the 100 held leaves 20, and with the total
        // reached the screen must know that nothing is left.
        scrollToTop(*screen);
        QTRY_COMPARE_WITH_TIMEOUT(screen->messages()->size(), 120, 5000);
        QTRY_VERIFY_WITH_TIMEOUT(!screen->loading(), 5000);
        QCOMPARE(messageOffsetsAsked(s), (QList<qint64>{0, 50, 100}));
        QVERIFY(!screen->hasMoreMessages());
        // At the top with nothing more to load, a scroll must stay silent. The pause gives a wrong
        // request time to reach the log before the count is compared with the three made so far.
        scrollToTop(*screen);
        QTest::qWait(100);
        QCOMPARE(messageOffsetsAsked(s).size(), 3);

        // The seeded notice, picture and quote each have their row.
        int system = 0, pictures = 0, quotes = 0;
        // Booleans are added as 0 or 1, so each sum counts the messages of its kind.
        for (const ChatMessagePtr& m : *screen->messages()) {
            system += m->type() == ChatMessage::kTypeSystem;
            pictures += m->mediaID().has_value();
            quotes += m->quotedMessage() != nullptr;
        }
        QCOMPARE((QList<int>{system, pictures, quotes}), (QList<int>{1, 1, 1}));
        // Every message has one row, and every run in data() adds one date row on top of them.
        QCOMPARE(screen->numberOfRows(), 120 + int(screen->data()->size()));

        // Scrolled to the picture, then to the notice under its date row, for the look.
        const auto scrollTo = [&](const QString& type, bool picture) {
            // With picture set, the type is ignored and the message with a media ID is chosen. The
            // counts above have shown one picture and one notice, so the loop has a single target
            // in either case.
            for (const ChatMessagePtr& m : *screen->messages())
                if (picture ? m->mediaID().has_value() : m->type() == type) {
                    const int row = int(*ChatListBuilder::rowOfMessageWithID(screen->bubbleData(), m->ID()));
                    screen->tableView()->scrollTo(screen->tableView()->model()->index(row, 0),
                                                  QAbstractItemView::PositionAtCenter);
                }
        };
        scrollTo(QString(), true);
        QTest::qWait(300);
        saveScreenshot(s.f.window.get(), QStringLiteral("chat_conversation_picture_1280x800"));
        // A date row between two days.
        screen->tableView()->scrollTo(
            screen->tableView()->model()->index(
                int(*ChatListBuilder::rowOfMessageWithID(screen->bubbleData(),
                                                         screen->data()->at(1)->messages().first()->ID())),
                0),
            QAbstractItemView::PositionAtCenter);
        QTest::qWait(100);
        saveScreenshot(s.f.window.get(), QStringLiteral("chat_conversation_dates_1280x800"));
        // The narrower window wraps the texts anew and so moves the rows, which is why the picture
        // is scrolled to again before its shot.
        s.f.window->resize(800, 600);
        QTest::qWait(100);
        scrollTo(QString(), true);
        QTest::qWait(100);
        saveScreenshot(s.f.window.get(), QStringLiteral("chat_conversation_picture_800x600"));
        scrollTo(ChatMessage::kTypeSystem, false);
        QTest::qWait(100);
        saveScreenshot(s.f.window.get(), QStringLiteral("chat_conversation_notice_800x600"));
        screen->scrollToBottom();
        QTest::qWait(100);
        saveScreenshot(s.f.window.get(), QStringLiteral("chat_conversation_800x600"));
    }

    // A room switched while a page is out shows only the new room; the old answer is dropped and
    // the new room's first page is asked after it.
    void roomSwitchDuringPage() {
        ChatSessionFixture& s = *m_s;
        QVERIFY(s.start(true, false));
        const QString robotID = s.f.local->chat().robotChatOf(s.f.playerID);
        const ChatRoomPtr robots = fetchRoom(robotID);
        QString groupID;
        // Looks the group up in the server's store, because its ID is not known beforehand. If
        // alice were in several groups the last would be taken; the title compared below confirms
        // which one it is.
        for (const LocalChatRoom& r : s.f.local->state().chat().rooms())
            if (r.type == QStringLiteral("GROUP") && r.participants.contains(s.f.playerID))
                groupID = r.id;
        const ChatRoomPtr group = fetchRoom(groupID);
        s.f.openWindow();
        s.f.window->resize(1280, 800);
        s.f.window->show();

        // Slows down the answer for the first page and is set before the screen opens, so that the
        // robots' request is still out when the room is switched.
        s.f.local->server().injectFault(QStringLiteral("message"), QStringLiteral("getMessagesForChatroom"),
                                        AnswerFault{AnswerFault::Kind::delay, 1, 400, {}});
        Screen* screen = open(ChatConversationSetup{robots, false, nullptr, nullptr});
        QVXMainWindowController::wController().showViewController(screen);
        // Waits until the request has really reached the server. Switching earlier could replace
        // the room before anything was asked, and there would be no old answer to drop.
        QTRY_COMPARE_WITH_TIMEOUT(messageOffsetsAsked(s).size(), 1, 5000);
        QVERIFY(screen->loading());
        screen->showChatroom(group);
        // The title follows the switch at once, without waiting for either answer.
        QCOMPARE(screen->titleLabel()->text(), QStringLiteral("Robots' corner"));
        // The robots' page never made it into the list, so messages() stays null until the group's
        // own page has arrived.
        QTRY_VERIFY_WITH_TIMEOUT(screen->messages(), 5000);
        QTRY_VERIFY_WITH_TIMEOUT(!screen->loading(), 5000);
        // One request for each room and no more, with the group's coming last.
        QCOMPARE(messageOffsetsAsked(s).size(), 2);
        QCOMPARE(s.f.local->server()
                     .requestsTo("message", "getMessagesForChatroom")
                     .last()
                     .json()
                     .value("chatroomID"),
                 groupID);
        // The group holds three messages. Both the count and the room ID of each message would
        // give away a robots' page that had slipped in.
        QCOMPARE(screen->messages()->size(), 3);
        for (const ChatMessagePtr& m : *screen->messages())
            QCOMPARE(m->chatroomID(), groupID);
        QCOMPARE(screen->nbTotalMessage(), 3);
        QVERIFY(!ActivityOverlay::hasActivityIndicator(screen->tableView()));
        QCOMPARE(QVChatController::shared().focusedChatroomID(), std::optional<QString>(groupID));
        QVERIFY(screen->optionsButton()->isVisible());

        // Hidden and shown again: the list stays and nothing more is asked; the focus comes back.
        screen->hide();
        QCOMPARE(QVChatController::shared().focusedChatroomID(), std::nullopt);
        screen->show();
        QCOMPARE(QVChatController::shared().focusedChatroomID(), std::optional<QString>(groupID));
        QTest::qWait(100);
        QCOMPARE(messageOffsetsAsked(s).size(), 2);
        QCOMPARE(screen->messages()->size(), 3);

        // A conversation without room asks nothing and shows the player.
        QVPlayerLightPtr bob = QVPlayerLight::create();
        bob->setPlayerID(s.bobID);
        bob->setPseudo(QStringLiteral("bob"));
        screen->showTemporaryChatroom(bob, nullptr);
        screen->showChatroom(nullptr);
        QCOMPARE(screen->titleLabel()->text(), QStringLiteral("bob"));
        QVERIFY(!screen->optionsButton()->isVisible());
        QVERIFY(screen->noResult()->isVisible());
        // Wide enough for it, the invitation to write reads on one line.
        const QLabel* empty = screen->noResult();
        // Polled because the label gets its final width from a later layout pass. The text fits on
        // one line when the label is at least as wide as the text's advance in its font.
        QTRY_VERIFY2(empty->width() >= empty->fontMetrics().horizontalAdvance(empty->text()),
                     qPrintable(QString::number(empty->width())));
        QCOMPARE(screen->numberOfRows(), 0);
        QVERIFY(!screen->loading());
        QCOMPARE(messageOffsetsAsked(s).size(), 2);
    }

    // A page whose messages come newest first is shown in date order, under one date row per run.
    void pageInReverseOrder() {
        ChatSessionFixture& s = *m_s;
        QVERIFY(s.start(true, false));
        const ChatRoomPtr robots = fetchRoom(s.f.local->chat().robotChatOf(s.f.playerID));
        // Read once and used for all four dates and for the check on the day at the end, so the
        // gaps between the messages are exact.
        const qint64 now = QDateTime::currentMSecsSinceEpoch();
        const QJsonObject north{{"playerID", LocalChatRoutes::kRobotNorth}, {"pseudo", "Robot North"}};
        QJsonArray page;
        // Newest first: two runs an hour apart.
        for (const auto& [id, minutesAgo] :
             QList<std::pair<const char*, int>>{{"r4", 2}, {"r3", 5}, {"r2", 65}, {"r1", 68}})
            page.append(QJsonObject{{"ID", id},
                                    {"chatroomID", robots->ID()},
                                    {"date", now - minutesAgo * 60'000},
                                    {"type", "PLAYER"},
                                    {"read", true},
                                    {"body", QStringLiteral("Message %1").arg(QLatin1String(id))},
                                    {"author", north}});
        // Queued before the screen opens, so that its first page request takes it. The total
        // equals the four messages sent, which is what makes hasMoreMessages() false afterwards.
        s.f.local->server().enqueueAnswer(
            QStringLiteral("message"), QStringLiteral("getMessagesForChatroom"),
            ScriptedAnswer::data(QJsonObject{{"messages", page}, {"offset", 0}, {"totalSize", 4}}));
        s.f.openWindow();
        s.f.window->resize(800, 600);
        s.f.window->show();
        Screen* screen = open(ChatConversationSetup{robots, false, nullptr, nullptr});
        QVXMainWindowController::wController().showViewController(screen);
        QTRY_VERIFY_WITH_TIMEOUT(screen->messages() && !screen->loading(), 5000);
        // Flattens the list into one word per row, a message's ID or "date", so that a single
        // comparison covers the sorting, the grouping and the place of the date rows.
        QStringList rows;
        for (const ChatRow& row : *screen->bubbleData()) {
            const ChatMessagePtr m = ChatListBuilder::message(row);
            rows << (m ? m->ID() : QStringLiteral("date"));
        }
        QCOMPARE(rows, (QStringList{"date", "r1", "r2", "date", "r3", "r4"}));
        QVERIFY(!screen->hasMoreMessages());
        QCOMPARE(screen->lastMessageRead() ? screen->lastMessageRead()->ID : QString(), QStringLiteral("r4"));
        // All read: no mark is sent.
        QTest::qWait(100);
        QVERIFY(readMarks(s).isEmpty());
        // Deleted: the text says so; a message no longer held changes nothing and reloads nothing.
        const ChatMessagePtr r2 = screen->messages()->value(QStringLiteral("r2"));
        screen->markMessageDeleted(r2);
        QCOMPARE(r2->body(), std::optional<QString>(L(QStringLiteral("deletedMessage"))));
        // Row 1 is r1's, right under the first date row. It is taken after the first deletion and
        // before the second: if the list were built anew for the unknown message, the row's widget
        // would be a different one.
        QWidget* rowBefore = screen->rowView(1);
        auto gone = std::make_shared<ChatMessage>();
        gone->setID(QStringLiteral("zz"));
        screen->markMessageDeleted(gone);
        QCOMPARE(screen->rowView(1), rowBefore);
        // The messages of this page came without a temporary ID. Asking for none must therefore
        // find nothing, instead of matching the first message that has none either.
        QVERIFY(!screen->messageWithTempID(std::nullopt));

        // The second run of today shows its time alone, the first its date too.
        const QDate today = QDateTime::currentDateTime().date();
        const auto dateRow = [&](int row) {
            return qobject_cast<QVXMultiChatRoomGroupCell*>(screen->rowView(row))->messageLabel()->text();
        };
        // Skipped shortly after midnight, when the older run belongs to yesterday: at 00:30, r1
        // dates from 23:22 the day before. Otherwise the second run is to show five characters, as
        // in 21:05, and the first more than that.
        if (QDateTime::fromMSecsSinceEpoch(now - 68 * 60'000).date() == today) {
            QVERIFY(dateRow(0).size() > 5);
            QCOMPARE(dateRow(3).size(), 5);
        }
    }

    // A line without an author (the service's) is nobody's own: it is drawn on the others' side,
    // alice's own lines on hers.
    void authorlessLineIsNobodysOwn() {
        ChatSessionFixture& s = *m_s;
        QVERIFY(s.start(true, false));
        s.aliceWroteEveryThirdLine();
        const QString roomID = s.f.local->chat().robotChatOf(s.f.playerID);
        local::LocalChatRoom* held = s.f.local->state().chat().room(roomID);
        QVERIFY(held);
        // The author is left unset, which is what makes the line nobody's. Its date is one past
        // the newest message's, so it becomes the last row, and it goes into the store before the
        // room is fetched.
        local::LocalChatMessage line;
        line.id = s.f.local->state().chat().nextMessageID();
        line.roomID = roomID;
        line.date = held->messages.last().date + 1;
        line.body = QStringLiteral("A line of nobody's");
        held->messages.append(line);
        // Finds a recent line of alice's behind the one just added. With 120 seeded messages the
        // list now has 121, so size - 2 is index 119, message 120, which is hers; the entry before
        // it is the fallback. The comparison of sides below fails if neither is.
        const QString alices = held->messages.at(held->messages.size() - 2).authorID == s.f.playerID
                                   ? held->messages.at(held->messages.size() - 2).id
                                   : held->messages.at(held->messages.size() - 3).id;
        const ChatRoomPtr room = fetchRoom(roomID);
        s.f.openWindow();
        s.f.window->resize(800, 600);
        s.f.window->show();
        Screen* screen = open(ChatConversationSetup{room, false, nullptr, nullptr});
        QVXMainWindowController::wController().showViewController(screen);
        QTRY_VERIFY_WITH_TIMEOUT(screen->messages() && !screen->loading(), 5000);
        // Tells the side by the class of the row's widget. A missing row or another kind of row
        // gives an empty string, which matches neither "own" nor "other" and so fails the
        // comparison.
        const auto side = [screen](const QString& id) -> QString {
            const std::optional<qsizetype> row =
                ChatListBuilder::rowOfMessageWithID(screen->bubbleData(), id);
            QWidget* view = row ? screen->rowView(int(*row)) : nullptr;
            if (qobject_cast<QVXMultiChatRoomCellRight*>(view))
                return QStringLiteral("own");
            return qobject_cast<QVXMultiChatRoomCellLeft*>(view) ? QStringLiteral("other") : QString();
        };
        QCOMPARE(side(line.id), QStringLiteral("other"));
        QCOMPARE(side(alices), QStringLiteral("own"));
        saveScreenshot(s.f.window.get(), QStringLiteral("chat_authorless_line_800x600"));
    }

    // A word or an address longer than a bubble's line breaks inside the bubble, and the bubble
    // stays inside the list: nothing of the text is cut off at the bubble's or the window's edge.
    void longWordStaysInsideItsBubble_data() {
        QTest::addColumn<bool>("own");
        QTest::addColumn<QString>("body");
        QTest::addColumn<bool>("popup");
        // Twenty letters ten times over: 200 letters without a space, so wrapping at spaces alone
        // cannot fit it into a bubble.
        const QString word = QStringLiteral("Supercalifragilistic").repeated(10);
        const QString text = QStringLiteral("Before it ") + word + QStringLiteral(" and after it");
        const QString link = QStringLiteral("see https://www.example.org/") + word + QStringLiteral(" now");
        QTest::newRow("own word") << true << text << false;
        QTest::newRow("other's word") << false << text << false;
        QTest::newRow("other's address") << false << link << false;
        // Ordinary words come first here, so one bubble has to wrap at spaces and break the long
        // word as well. These rows are also run in a popup, where the list is narrower.
        const QString walked = QStringLiteral(
            "Hi! This is a rather long message to see how the chat wraps its lines when a player writes a "
            "whole paragraph about the last deal, where I led the king of spades and partner ducked twice. ");
        QTest::newRow("own paragraph") << true << walked + word + QStringLiteral(" end.") << false;
        QTest::newRow("other's paragraph") << false << walked + word + QStringLiteral(" end.") << false;
        QTest::newRow("own paragraph in a popup") << true << walked + word + QStringLiteral(" end.") << true;
        QTest::newRow("other's paragraph in a popup")
            << false << walked + word + QStringLiteral(" end.") << true;
    }
    void longWordStaysInsideItsBubble() {
        QFETCH(bool, own);
        QFETCH(QString, body);
        QFETCH(bool, popup);
        ChatSessionFixture& s = *m_s;
        QVERIFY(s.start(true, false));
        const QString roomID = s.f.local->chat().robotChatOf(s.f.playerID);
        local::LocalChatRoom* held = s.f.local->state().chat().room(roomID);
        QVERIFY(held && !held->messages.isEmpty());
        // Picks a real author other than alice from the seeded messages. Zero stands for no author
        // and is passed over, and it is also what remains when nobody is found, which the check
        // after the loop turns into a failure.
        qint64 robot = 0;
        for (const local::LocalChatMessage& m : held->messages)
            if (m.authorID != s.f.playerID && m.authorID != 0)
                robot = m.authorID;
        QVERIFY(robot);
        local::LocalChatMessage line;
        line.id = s.f.local->state().chat().nextMessageID();
        line.roomID = roomID;
        line.date = held->messages.last().date + 1;
        line.authorID = own ? s.f.playerID : robot;
        line.body = body;
        held->messages.append(line);
        const ChatRoomPtr room = fetchRoom(roomID);
        s.f.openWindow();
        s.f.window->resize(800, 600);
        s.f.window->show();
        // The flag in the setup and the way the screen is shown below have to agree, so both are
        // taken from the same data column.
        Screen* screen = open(ChatConversationSetup{room, popup, nullptr, nullptr});
        if (popup)
            QVXMainWindowController::wController().showPopup(screen);
        else
            QVXMainWindowController::wController().showViewController(screen);
        QTRY_VERIFY_WITH_TIMEOUT(screen->messages() && !screen->loading(), 5000);
        const std::optional<qsizetype> row =
            ChatListBuilder::rowOfMessageWithID(screen->bubbleData(), line.id);
        QVERIFY(row);
        auto* cell = qobject_cast<QVXMultiChatRoomCellBase*>(screen->rowView(int(*row)));
        QVERIFY(cell);
        // The geometry is measured from here on, so the row's label must first be on screen.
        QTRY_VERIFY(cell->messageLabel()->isVisible());

        // The bubble is brought into the viewport's coordinates, since its own position is
        // relative to its cell. QRect's right() is the last column inside, left + width - 1, hence
        // the strict comparison: a bubble at 300 and 200 wide ends at 499 and just fits a viewport
        // of 500.
        const QWidget* viewport = screen->tableView()->viewport();
        const QRect bubble(cell->backgroundView()->mapTo(viewport, QPoint(0, 0)),
                           cell->backgroundView()->size());
        QVERIFY2(bubble.left() >= 0 && bubble.right() < viewport->width(),
                 qPrintable(QStringLiteral("bubble %1..%2 in %3")
                                .arg(bubble.left())
                                .arg(bubble.right())
                                .arg(viewport->width())));
        // The text as the label lays it out at its own width.
        const ChatMessageTextField* label = cell->messageLabel();
        // Lays the label's text out again, separately, with the same font and no margin, to
        // measure what the label only draws. WordWrap does not split a run that offers no place to
        // break, so a word the label could not break shows up as an ideal width beyond the text
        // width.
        QTextDocument laidOut;
        laidOut.setDefaultFont(label->font());
        laidOut.setDocumentMargin(0);
        QTextOption wrap = laidOut.defaultTextOption();
        wrap.setWrapMode(QTextOption::WordWrap);
        laidOut.setDefaultTextOption(wrap);
        // The document must read the text the way the label does, or markup would be measured as
        // letters.
        if (label->textFormat() == Qt::RichText)
            laidOut.setHtml(label->text());
        else
            laidOut.setPlainText(label->text());
        const int textWidth = label->contentsRect().width();
        laidOut.setTextWidth(textWidth);
        // idealWidth() is the width the laid out lines really take, a fraction, while the label's
        // width is whole pixels; the extra 1 absorbs the rounding.
        QVERIFY2(laidOut.idealWidth() <= textWidth + 1,
                 qPrintable(QStringLiteral("text %1 wide in %2").arg(laidOut.idealWidth()).arg(textWidth)));
        // Nor a line too many: the bubble holds the text without an empty line under it.
        QVERIFY2(laidOut.size().height() <= label->contentsRect().height() + 1 &&
                     label->contentsRect().height() - laidOut.size().height() <
                         QFontMetricsF(label->font()).lineSpacing(),
                 qPrintable(QStringLiteral("text %1 high in %2")
                                .arg(laidOut.size().height())
                                .arg(label->contentsRect().height())));
        // The measuring used text(), what the label draws. typedText() must still give the body
        // exactly as it was written, however the label breaks it.
        QCOMPARE(label->typedText(), body);
        // The row's name goes into the file name with its spaces turned into underscores, so the
        // rows don't overwrite one another: "own word" is saved as
        // chat_long_word_own_word_800x600.
        saveScreenshot(
            s.f.window.get(),
            QStringLiteral("chat_long_word_%1_800x600").arg(QTest::currentDataTag()).replace(' ', '_'));
    }

    // A quoted text wraps only where the widest quote would wrap it, and its label holds all its
    // lines: its bubble is measured in the font the quote is drawn in and at the quote's width,
    // whichever of answer and quote is the longer.
    void quoteFitsItsBubble_data() {
        QTest::addColumn<bool>("own");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("quote");
        QTest::addColumn<QSize>("window");
        const QString quote = QStringLiteral("Shall we meet at the club at eight?");
        const QString longQuote =
            quote + QStringLiteral(" Or would you rather play from home tonight, with the robots?");
        // Two windows, two sides and three pairs of texts make twelve rows. The size is part of
        // the row's name, as in "own short answer 1280x800", which keeps both the names and the
        // screenshots apart.
        for (const QSize window : {QSize(1280, 800), QSize(800, 600)}) {
            const QString at = QStringLiteral(" %1x%2").arg(window.width()).arg(window.height());
            for (const bool own : {true, false}) {
                const QString side = own ? QStringLiteral("own") : QStringLiteral("other's");
                // The quote is the longer text here, so a bubble measured by its answer alone
                // would be only as wide as "Yes".
                QTest::newRow(qPrintable(side + QStringLiteral(" short answer") + at))
                    << own << QStringLiteral("Yes") << quote << window;
                // The answer is the quote plus one character, so the two texts are nearly the same
                // width and a small error in the quote's font or inset would already cost it a
                // line.
                QTest::newRow(qPrintable(side + QStringLiteral(" answer as long") + at))
                    << own << quote + QStringLiteral("!") << quote << window;
                QTest::newRow(qPrintable(side + QStringLiteral(" long quote") + at))
                    << own << quote + QStringLiteral("!") << longQuote << window;
            }
        }
    }
    void quoteFitsItsBubble() {
        QFETCH(bool, own);
        QFETCH(QString, answer);
        QFETCH(QString, quote);
        QFETCH(QSize, window);
        ChatSessionFixture& s = *m_s;
        QVERIFY(s.start(true, false));
        const QString roomID = s.f.local->chat().robotChatOf(s.f.playerID);
        local::LocalChatRoom* held = s.f.local->state().chat().room(roomID);
        QVERIFY(held && !held->messages.isEmpty());
        qint64 robot = 0;
        for (const local::LocalChatMessage& m : held->messages)
            if (m.authorID != s.f.playerID && m.authorID != 0)
                robot = m.authorID;
        QVERIFY(robot);
        // The quoted line belongs to the opposite side and is stored first, since the answer
        // refers to it by its ID. The dates keep them in that order: if the newest message has
        // date D, the quote gets D + 1 and the answer D + 2.
        local::LocalChatMessage quoted;
        quoted.id = s.f.local->state().chat().nextMessageID();
        quoted.roomID = roomID;
        quoted.date = held->messages.last().date + 1;
        quoted.authorID = own ? robot : s.f.playerID;
        quoted.body = quote;
        held->messages.append(quoted);
        local::LocalChatMessage line;
        line.id = s.f.local->state().chat().nextMessageID();
        line.roomID = roomID;
        line.date = quoted.date + 1;
        line.authorID = own ? s.f.playerID : robot;
        line.body = answer;
        line.quotedID = quoted.id;
        held->messages.append(line);
        const ChatRoomPtr room = fetchRoom(roomID);
        s.f.openWindow();
        s.f.window->resize(window);
        s.f.window->show();
        Screen* screen = open(ChatConversationSetup{room, false, nullptr, nullptr});
        QVXMainWindowController::wController().showViewController(screen);
        QTRY_VERIFY_WITH_TIMEOUT(screen->messages() && !screen->loading(), 5000);
        const std::optional<qsizetype> row =
            ChatListBuilder::rowOfMessageWithID(screen->bubbleData(), line.id);
        QVERIFY(row);
        auto* cell = qobject_cast<QVXMultiChatRoomCellBase*>(screen->rowView(int(*row)));
        QVERIFY(cell);
        QTRY_VERIFY(cell->quotedLabel()->isVisible());

        const QLabel* label = cell->quotedLabel();
        QCOMPARE(label->text(), quote);
        // Gives the number of lines and the height the quote takes at some width, using the
        // label's font. It serves both the label's real width and the widest one allowed, so the
        // two results can be compared directly.
        const auto lines = [&](qreal width) {
            QTextDocument laidOut;
            laidOut.setDefaultFont(label->font());
            laidOut.setDocumentMargin(0);
            QTextOption wrap = laidOut.defaultTextOption();
            wrap.setWrapMode(QTextOption::WordWrap);
            laidOut.setDefaultTextOption(wrap);
            laidOut.setPlainText(quote);
            laidOut.setTextWidth(width);
            return std::pair(laidOut.lineCount(), laidOut.size().height());
        };
        // The widest a quote may be on this side: the bubble's text width for the list as it is
        // now, less the inset of the quote. textWidth() is asked with the flag for the others'
        // side, hence the negation.
        const qreal widest =
            ChatBubbleSizes(screen->tableView()->viewport()->width(), label->font(), label->font())
                .textWidth(!own) -
            ChatBubbleSizes::kQuoteInset;
        // If the quote takes one line at the widest but two in the label, the bubble was made too
        // narrow. More lines than one are fine as long as the widest quote would need them too.
        const auto [shownLines, shownHeight] = lines(label->contentsRect().width());
        QVERIFY2(shownLines <= lines(widest).first,
                 qPrintable(
                     QStringLiteral("%1 lines, %2 at the widest").arg(shownLines).arg(lines(widest).first)));
        // Catches a label too low for its lines, which would cut off the last one; 1 pixel is
        // allowed for rounding.
        QVERIFY2(shownHeight <= label->contentsRect().height() + 1,
                 qPrintable(QStringLiteral("quote %1 high in %2").arg(shownHeight).arg(label->height())));
        saveScreenshot(s.f.window.get(),
                       QStringLiteral("chat_quote_fits_%1").arg(QTest::currentDataTag()).replace(' ', '_'));
    }

    // The popup of a room: 500 x 550 with its close button.
    void asPopup() {
        ChatSessionFixture& s = *m_s;
        ChatRoomPtr robots;
        Screen* screen = openPopupRoom(robots);
        QVERIFY(screen);
        // Closing may destroy the screen, and the guarded pointer turns null when that happens.
        QPointer<Screen> alive(screen);
        QCOMPARE(screen->size(), QSize(500, 550));
        QVERIFY(screen->closeBtn()->isVisible());
        QCOMPARE(screen->closeBtn()->text(), L(QStringLiteral("Close")));
        QCOMPARE(screen->closeBtnTrailing(), 10);
        // Measures the gap on the widget itself, beside the value the screen reports. As right()
        // is the last column inside the button, 1 is taken off: in a popup 500 wide the button
        // ends at column 489, and 500 - 489 - 1 = 10.
        QCOMPARE(screen->width() - screen->closeBtn()->geometry().right() - 1, 10);
        QCOMPARE(screen->sendBtn()->title(), L(QStringLiteral("Send")));
        QVERIFY(!screen->sendBtn()->isEnabled());
        // Spaces and line breaks alone count as nothing to send, just like an empty field.
        screen->textView()->setPlainText(QStringLiteral("  \n "));
        QVERIFY(!screen->sendBtn()->isEnabled());
        screen->textView()->setPlainText(QStringLiteral("See you"));
        QVERIFY(screen->sendBtn()->isEnabled());
        // Emptied so that the screenshots show the field as it is when the popup opens.
        screen->textView()->clear();
        saveScreenshot(s.f.window.get(), QStringLiteral("chat_conversation_popup_1280x800"));
        s.f.window->resize(800, 600);
        QTest::qWait(100);
        saveScreenshot(s.f.window.get(), QStringLiteral("chat_conversation_popup_800x600"));
        QTest::mouseClick(screen->closeBtn(), Qt::LeftButton);
        // Gone or merely hidden, both count as closed. The focus must be given up as well.
        QTRY_VERIFY_WITH_TIMEOUT(!alive || !alive->isVisible(), 5000);
        QCOMPARE(QVChatController::shared().focusedChatroomID(), std::nullopt);
    }

    // bob writes while his room is open on alice's screen just after a context came: the line
    // shown is read, and the badge goes back to nothing with the room's count, not at the
    // context's next round.
    void lineShownIsReadWhateverTheContextsAge() {
        ChatSessionFixture& s = *m_s;
        QVERIFY(s.start(true, false));
        const QString roomID = bobWrites("Hi alice");
        Screen* screen = showRoom(roomID, {1280, 800});
        QTRY_VERIFY_WITH_TIMEOUT(screen->messages() && !screen->loading(), 5000);
        // bob's first line is marked before the rest starts, so that a second mark can only stem
        // from his next line.
        QTRY_COMPARE_WITH_TIMEOUT(readMarks(s).size(), 1, 5000);

        // A context fresh from the server, then bob's line.
        const auto contextAge = [] {
            // The age in milliseconds by the application's clock, or -1 while there is no context,
            // which the waits below must not take for a fresh one.
            const ContextInfoPtr context = QVCore::sharedCore().contextInfo();
            return context ? context->latestRefreshTime().msecsTo(Clock::now()) : qint64(-1);
        };
        // Lets the present context grow older than 1100 ms before a new one is asked for. An age
        // under 1000 afterwards can then only be that of a new context, not of the old one still
        // in place.
        QTRY_VERIFY_WITH_TIMEOUT(contextAge() > 1100, 5000);
        s.core().updateContextInfo();
        QTRY_VERIFY_WITH_TIMEOUT(contextAge() >= 0 && contextAge() < 1000, 5000);
        s.bobCalls(QStringLiteral("sendMessageToChatroom"),
                   {{"chatroomID", roomID}, {"body", "Still there?"}});
        // The second mark shows that the line was read. The badge is given a shorter limit of its
        // own, because it has to fall with the room's count and not with a later context.
        QTRY_COMPARE_WITH_TIMEOUT(readMarks(s).size(), 2, 5000);
        QTRY_COMPARE_WITH_TIMEOUT(s.nbNewMessage(), 0, 3000);
        QCOMPARE(s.chat().chatroomWithID(roomID)->nbUnreadMessages(), 0);
    }

    // A message too long for the list at the smallest window is read once its end is shown, as
    // the conversation opens on it.
    void tallMessageIsRead() {
        ChatSessionFixture& s = *m_s;
        QVERIFY(s.start(true, false));
        QStringList lines;
        // Forty lines in a single message, more than the list can show at 800 x 600.
        for (int i = 1; i <= 40; ++i)
            lines << QStringLiteral("Line %1").arg(i);
        const QString roomID = bobWrites(lines.join('\n'));
        Screen* screen = showRoom(roomID, {800, 600});
        QTRY_VERIFY_WITH_TIMEOUT(screen->messages() && !screen->loading(), 5000);
        const ChatMessagePtr tall = ChatListBuilder::lastMessage(screen->data());
        QVERIFY(tall);
        const std::optional<qsizetype> row =
            ChatListBuilder::rowOfMessageWithID(screen->bubbleData(), tall->ID());
        QVERIFY(row);
        // The case depends on this. A row lower than the viewport could be shown whole and would
        // be read by the ordinary rule; this one cannot, so shownWhole() could not hold for it at
        // any scroll position.
        QVERIFY(screen->tableView()->rowHeight(int(*row)) > screen->tableView()->viewport()->height());
        // Exactly one mark, for this very message, and the room's unread count follows it to 0.
        QTRY_COMPARE_WITH_TIMEOUT(readMarks(s), QStringList{tall->ID()}, 5000);
        QTRY_COMPARE_WITH_TIMEOUT(s.chat().chatroomWithID(roomID)->nbUnreadMessages(), 0, 5000);
    }

    // bob writes while alice's conversation is hidden behind another screen (a member list): back
    // on it, his line is in the list and read, where it stood, with what she was typing.
    void messageWhileHiddenJoinsTheList() {
        ChatSessionFixture& s = *m_s;
        QVERIFY(s.start(true, false));
        const QString roomID = bobWrites("Hi alice");
        Screen* screen = showRoom(roomID, {800, 600});
        QTRY_VERIFY_WITH_TIMEOUT(screen->messages() && !screen->loading(), 5000);
        // The first line's mark is waited for while the screen is visible, so that the second one
        // counted at the end belongs to the line written meanwhile.
        QTRY_COMPARE_WITH_TIMEOUT(readMarks(s).size(), 1, 5000);
        QTest::keyClicks(screen->textView(), QStringLiteral("Half typed"));

        screen->hide();
        s.bobCalls(QStringLiteral("sendMessageToChatroom"),
                   {{"chatroomID", roomID}, {"body", "Still there?"}});
        // Waits for the chat controller, not the screen, to have the new line. Only then does the
        // next check mean something: the line has reached the client and the hidden list still
        // goes without it.
        QTRY_VERIFY_WITH_TIMEOUT(s.chat().chatroomWithID(roomID)->lastMessage() &&
                                     s.chat().chatroomWithID(roomID)->lastMessage()->body() ==
                                         std::optional<QString>("Still there?"),
                                 5000);
        QVERIFY(messagesWithBody(*screen, QStringLiteral("Still there?")).isEmpty());
        screen->show();
        // Exactly one row: the line must join the list when the screen is back, and must not be
        // added twice.
        QTRY_COMPARE_WITH_TIMEOUT(messagesWithBody(*screen, QStringLiteral("Still there?")).size(), 1, 5000);
        QCOMPARE(screen->textView()->toPlainText(), QStringLiteral("Half typed"));
        QTRY_COMPARE_WITH_TIMEOUT(readMarks(s).size(), 2, 5000);
        QTRY_COMPARE_WITH_TIMEOUT(s.chat().chatroomWithID(roomID)->nbUnreadMessages(), 0, 5000);
    }

    // Retry of a message that was not sent: the prompt, Cancel changing nothing, and retry sending
    // again with the same temporary ID, then closing.
    void resendPrompt() {
        ChatSessionFixture& s = *m_s;
        QVERIFY(s.start(true, false));
        const ChatRoomPtr robots = fetchRoom(s.f.local->chat().robotChatOf(s.f.playerID));
        s.f.openWindow();
        s.f.window->resize(1280, 800);
        s.f.window->show();
        Screen* screen = open(ChatConversationSetup{robots, false, nullptr, nullptr});
        QVXMainWindowController::wController().showViewController(screen);
        QTRY_VERIFY_WITH_TIMEOUT(screen->messages() && !screen->loading(), 5000);

        // A refused older page goes to the central handler, stops its own spinner and leaves the
        // list; the next scroll to the top asks again.
        s.f.local->server().enqueueAnswer(
            QStringLiteral("message"), QStringLiteral("getMessagesForChatroom"),
            ScriptedAnswer::exception(QStringLiteral("MESSAGE_UNKNOWN_CHATROOM"), QStringLiteral("refused")));
        // The refusal was queued after the first page had come, so it is this request for an older
        // page that meets it.
        scrollToTop(*screen);
        QVERIFY(screen->indicator()->isAnimating());
        QTRY_VERIFY_WITH_TIMEOUT(!screen->loading(), 5000);
        QVERIFY(!screen->indicator()->isAnimating());
        QVERIFY(!screen->indicator()->isVisible());
        // The failed page took nothing away: the 50 messages held are still there.
        QCOMPARE(screen->messages()->size(), 50);
        QTRY_VERIFY_WITH_TIMEOUT(popup(), 5000);
        // The error's popup is closed first, as popup() is used further down to find the resend
        // prompt.
        QVXPopupManager::sharedManager().closePopup();
        // Leaves the top before returning to it, as a user would. The offset asked is 50 again,
        // because the refused page added nothing to the list.
        screen->scrollToBottom();
        scrollToTop(*screen);
        QTRY_COMPARE_WITH_TIMEOUT(screen->messages()->size(), 100, 5000);
        QCOMPARE(messageOffsetsAsked(s), (QList<qint64>{0, 50, 50}));

        // Built by hand and not part of the list. What matters is the status false, for not sent,
        // and the temporary ID, which the request is later recognised by.
        auto failed = std::make_shared<ChatMessage>();
        failed->setBody(QStringLiteral("Lead a trump"));
        failed->setTempID(QStringLiteral("tmp-7"));
        failed->setDistributionStatus(false);
        screen->askResendMessage(failed);
        QVERIFY(popup());
        QCOMPARE(popup()->titleLabel()->text(), L(QStringLiteral("Information")));
        QCOMPARE(popup()->explLabel()->text(), L(QStringLiteral("messageNotSent")));
        // Both lists are sorted, so the test holds whatever order the prompt puts its buttons in.
        QStringList buttons = popupButtons();
        buttons.sort();
        QStringList expected{L(QStringLiteral("retry")), L(QStringLiteral("Cancel"))};
        expected.sort();
        QCOMPARE(buttons, expected);
        QVERIFY(clickPopupButton(L(QStringLiteral("Cancel"))));
        QVERIFY(!popup());
        // Time for a wrong request to reach the server, before the log is found empty.
        QTest::qWait(50);
        QVERIFY(s.f.local->server().requestsTo("message", "sendMessageToChatroom").isEmpty());

        // The same message again: cancelling must have left it fit to be retried.
        screen->askResendMessage(failed);
        QVERIFY(clickPopupButton(L(QStringLiteral("retry"))));
        QTRY_VERIFY_WITH_TIMEOUT(!popup(), 5000);
        // Read without a further wait, since the prompt closes after sending: once it is gone, the
        // request has to be in the log.
        const auto sent = s.f.local->server().requestsTo("message", "sendMessageToChatroom");
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent.first().json().value("tempID").toString(), QStringLiteral("tmp-7"));
        QCOMPARE(sent.first().json().value("chatroomID").toString(), robots->ID());
        QCOMPARE(sent.first().json().value("categoryID").toInteger(), -1);
    }

    // A room shown as a popup (a team's, a profile's) gives way to the prompt and comes back in
    // its place, whatever the answer; retry sends the message once.
    void resendFromAPopupRoom_data() {
        QTest::addColumn<bool>("retry");
        QTest::newRow("retry") << true;
        QTest::newRow("cancel") << false;
    }
    void resendFromAPopupRoom() {
        QFETCH(bool, retry);
        ChatSessionFixture& s = *m_s;
        ChatRoomPtr robots;
        Screen* screen = openPopupRoom(robots);
        QVERIFY(screen);

        auto failed = std::make_shared<ChatMessage>();
        failed->setBody(QStringLiteral("Lead a trump"));
        failed->setTempID(QStringLiteral("tmp-8"));
        failed->setDistributionStatus(false);
        // Guards against a room that is destroyed when the prompt takes its place; a plain pointer
        // would not show it.
        QPointer<Screen> room(screen);
        screen->askResendMessage(failed);
        QVERIFY(popup());
        // What the prompt's place retired is gone by the time the user answers.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(room);
        QVERIFY(clickPopupButton(L(retry ? QStringLiteral("retry") : QStringLiteral("Cancel"))));
        // The same screen must be the current popup again, not a new one for the same room. The
        // cast gives both sides the same type, which the comparison macro requires.
        QTRY_COMPARE_WITH_TIMEOUT(QVXMainWindowController::wController().currentPopup(),
                                  static_cast<QVXViewController*>(room.data()), 5000);
        // Reads the log anew at each call, as the waits below need a fresh count every time they
        // look.
        const auto sent = [&s] { return s.f.local->server().requestsTo("message", "sendMessageToChatroom"); };
        if (retry) {
            QTRY_COMPARE_WITH_TIMEOUT(sent().size(), 1, 5000);
            QCOMPARE(sent().first().json().value("tempID").toString(), QStringLiteral("tmp-8"));
            QCOMPARE(sent().first().json().value("chatroomID").toString(), robots->ID());
        }
        // The wait is expected to run out: it ends early only if the count moves away from the
        // right one. This catches a second send after a retry and any send after Cancel, for 300
        // ms.
        QVERIFY(!QTest::qWaitFor([&] { return sent().size() != (retry ? 1 : 0); }, 300));
    }

    // A message a popup room could not send: the error's popup, then the room again with the
    // message marked as not sent.
    void sendFailureInAPopupRoom() {
        ChatSessionFixture& s = *m_s;
        ChatRoomPtr robots;
        Screen* screen = openPopupRoom(robots);
        QVERIFY(screen);
        QPointer<Screen> room(screen);
        // Unlike the tests of the prompt, this one goes the whole way, by typing and clicking
        // Send, so the refusal has to be waiting at the server before the click.
        s.f.local->server().enqueueAnswer(
            QStringLiteral("message"), QStringLiteral("sendMessageToChatroom"),
            ScriptedAnswer::exception(QStringLiteral("MESSAGE_UNKNOWN_CHATROOM"), QStringLiteral("refused")));
        QTest::keyClicks(screen->textView(), QStringLiteral("Lead a trump"));
        QTest::mouseClick(screen->sendBtn(), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(popup(), 5000);
        // As after the resend prompt, pending deletions are carried out first, so that a room that
        // is merely waiting to be deleted does not pass for one that was kept.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(room);
        QVERIFY(clickPopupButton(L(QStringLiteral("Ok"))));
        QTRY_COMPARE_WITH_TIMEOUT(QVXMainWindowController::wController().currentPopup(),
                                  static_cast<QVXViewController*>(room.data()), 5000);
        // One row for the text: the failed message is kept, and not doubled by the room's return.
        const QList<ChatMessagePtr> shown = messagesWithBody(*room, QStringLiteral("Lead a trump"));
        QCOMPARE(shown.size(), 1);
        // Compared with an optional holding false, so that a message without a status would fail
        // here too.
        QCOMPARE(shown.first()->distributionStatus(), std::optional<bool>(false));
    }

    // The Chat tab of a table with bob as partner and no room with him yet: his nickname, an empty
    // list, one lookup under the window's overlay, whatever the tabs do meanwhile.
    void partnerTableChatTab() {
        ChatSessionFixture& s = *m_s;
        QVERIFY(s.start(true, false));
        s.f.openWindow();
        s.f.window->resize(1280, 800);
        s.f.window->show();
        // The shell is installed for the whole process, so the end of the test takes it out again.
        TableShell::install(std::make_shared<TableShell>());
        // Lives on the stack while the side bar keeps a pointer to it, so the host, which owns the
        // bar, is deleted before the test returns.
        PartnerTable link;
        TablePtr table = namedTable(
            {QStringLiteral("bob"), QStringLiteral("east"), QStringLiteral("alice"), QStringLiteral("west")});
        // Seats 0 and 2 face each other, which makes bob the partner of alice. The IDs are the
        // real ones of the session, as the chat looks the room up by bob's.
        table->players().at(0)->setPlayerID(s.bobID);
        table->players().at(2)->setPlayerID(s.f.playerID);
        table->setMyPlayerID(s.f.playerID);
        link.theTable = table;
        link.theDeal = auctionDeal();
        link.partner = s.bobID;

        // The link is complete by now, so whatever the bar asks of it during its setup gets a
        // proper answer.
        auto* host = new QWidget;
        host->setAttribute(Qt::WA_DeleteOnClose);
        auto* bar = new GameSideBarContainerViewController(host);
        bar->setParentController(&link);
        bar->setup();
        host->resize(340, 720);
        bar->resize(340, 720);
        host->show();
        auto* screen = qobject_cast<Screen*>(bar->chat());
        QVERIFY(screen);
        auto& wc = QVXMainWindowController::wController();
        // Choosing the tab starts the lookup, which holds the window's overlay once. Leaving for
        // the game and coming back while it is out must not take a second hold, or the overlay
        // would need two releases.
        bar->chatSelected();
        QCOMPARE(wc.activityHolds(), 1);
        bar->gameSelected();
        bar->chatSelected();
        QCOMPARE(wc.activityHolds(), 1);
        QTRY_COMPARE_WITH_TIMEOUT(wc.activityHolds(), 0, 5000);
        // A single lookup over both visits to the tab.
        QCOMPARE(s.f.local->server().requestsTo("message", "getChatroomWithPlayer").size(), 1);
        QCOMPARE(screen->titleLabel()->text(), QStringLiteral("bob"));
        QVERIFY(!screen->optionsButton()->isVisible());
        QVERIFY(screen->noResult()->isVisible());
        // The lookup found no room, so the screen has just the player, and without a room there
        // are no pages to ask for.
        QVERIFY(!screen->chatroom());
        QCOMPARE(screen->player()->playerID(), s.bobID);
        QVERIFY(messageOffsetsAsked(s).isEmpty());
        saveScreenshot(host, QStringLiteral("chat_conversation_table_tab_340x720"));
        // Deleting the host takes the bar and its chat along while the link and the shell still
        // exist. The focus has to be gone afterwards, although the screen was destroyed and not
        // hidden by the test.
        delete host;
        TableShell::install(nullptr);
        QCOMPARE(QVChatController::shared().focusedChatroomID(), std::nullopt);
    }
};

// Supplies main() with an application object and runs the private slots as tests. The class with
// Q_OBJECT is declared in a source file, so its generated code has to be included below.
QTEST_MAIN(TestConversationRoad)
#include "tst_conversationroad.moc"
