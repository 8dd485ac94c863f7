#include "../chat/ChatSessionFixture.h"
#include "Screenshot.h"

#include "chat/ChatroomRowContent.h"
#include "chat/QVChatController.h"
#include "platform/Clock.h"
#include "services/LocalChatRoomRoutes.h"
#include "state/LocalChatStore.h"
#include "ui/kit/ActivityOverlay.h"
#include "ui/kit/QVXActivityIndicator.h"
#include "ui/shell/ChatRoomHost.h"
#include "ui/shell/QVXChatRoomCellLeft.h"
#include "ui/shell/QVXChatRoomCellMessage.h"
#include "ui/shell/QVXChatRoomGroupCell.h"
#include "ui/shell/QVXChatRoomViewController.h"
#include "ui/shell/QVXPopupManager.h"

#include <QLabel>
#include <QMainWindow>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTableWidget>
#include <QWheelEvent>
#include <QtTest>

using namespace qv;
using namespace qv::test;
using namespace qv::local;
using RoomScreen = QVXChatRoomViewController;

namespace {

const QString kRoomTour = QStringLiteral("T7");

// The container's settings, as a test sets them.
class FakeHost : public QObject, public ChatRoomHost {
public:
    qint64 category = 15;
    bool trash = false;
    bool input = true;
    bool hideSub = false;
    std::optional<QString> noResult;
    QObject* hostObject() override { return this; }
    qint64 categoryID() const override { return category; }
    std::optional<QString> noResultStr() const override { return noResult; }
    bool hideSubTitle() const override { return hideSub; }
    bool inputEnabled() const override { return input; }
    bool showTrash() const override { return trash; }
};

QList<qint64> offsetsAsked(ChatSessionFixture& s) {
    QList<qint64> out;
    for (const auto& r :
         s.f.local->server().requestsTo(QStringLiteral("message"), QStringLiteral("getMessagesForChatroom")))
        out << r.json().value("offset").toInteger();
    return out;
}

QList<qint64> windowsAsked(ChatSessionFixture& s) {
    QList<qint64> out;
    for (const auto& r : s.f.local->server().requestsTo(QStringLiteral("message"),
                                                        QStringLiteral("getMessagesForChatroomLive")))
        out << r.json().value("IDMax").toInteger();
    return out;
}

// An upward wheel turn over the list while it is at its top.
void pull(RoomScreen& screen) {
    screen.tableView()->verticalScrollBar()->setValue(0);
    QWidget* viewport = screen.tableView()->viewport();
    const QPointF at(viewport->width() / 2.0, 20);
    QWheelEvent wheel(at, viewport->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(viewport, &wheel);
}

ScriptedAnswer refusal() {
    return ScriptedAnswer::exception(QStringLiteral("COMMON_PARAMETER_NOT_VALID"), QStringLiteral("refused"));
}

} // namespace

// alice reads a private tournament's room and a live commentary room on the real session and
// channel, with bob writing from a second client; a fake container hosts the screen.
class TestChatRoomRoad : public QObject {
    Q_OBJECT

    std::unique_ptr<ChatSessionFixture> m_s;
    std::unique_ptr<FakeHost> m_host;

    RoomScreen* openScreen(const QString& roomID, const QString& name, QSize size = {1280, 800}) {
        ChatSessionFixture& s = *m_s;
        s.f.openWindow();
        auto* screen = new RoomScreen(m_host.get());
        screen->setNewMessagesHideDelay(std::chrono::milliseconds(300));
        screen->setReadCheckDelay(std::chrono::milliseconds(100));
        s.f.window->setCentralWidget(screen);
        s.f.window->resize(size);
        s.f.window->show();
        screen->loadChatroom(roomID, name, true);
        return screen;
    }

    // A room of 120: the opening notice, then alice, bob and a notice run in turn, one a minute
    // apart in threes; one of bob's moderated, one with a game, one commented.
    // `count` rooms of the tournament, opened a day ago for alice and bob.
    QStringList openRooms(int count) {
        ChatSessionFixture& s = *m_s;
        return LocalChatRoomRoutes::openTournamentRooms(s.f.local->state().chat(), kRoomTour,
                                                        {s.f.playerID, s.bobID}, count,
                                                        Clock::now().toMSecsSinceEpoch() - 86400000);
    }

    void fillGeneralRoom(const QString& roomID) {
        ChatSessionFixture& s = *m_s;
        LocalChatRoom* room = s.f.local->state().chat().room(roomID);
        const qint64 start = room->messages.first().date;
        for (int i = 1; i < 120; ++i) {
            LocalChatMessage m;
            m.id = s.f.local->state().chat().nextMessageID();
            m.roomID = roomID;
            m.date = start + i * 20000 + (i % 3 == 0 ? 60000 * i : 0);
            m.authorID = i % 2 ? s.bobID : s.f.playerID;
            m.body = QStringLiteral("Message %1 on the lead \u2660").arg(i);
            if (i == 117)
                m.type = QStringLiteral("MODERATED");
            if (i == 115)
                m.gameID = QStringLiteral("game-%1").arg(i);
            if (i == 113)
                m.type = QStringLiteral("COMMENT");
            if (i == 118 || i == 116) {
                m.type = QStringLiteral("SYSTEM");
                m.authorID = 0;
            }
            room->messages.append(m);
        }
        std::sort(room->messages.begin(), room->messages.end(),
                  [](const LocalChatMessage& a, const LocalChatMessage& b) { return a.date < b.date; });
        room->updateDate = room->messages.last().date;
    }

private Q_SLOTS:
    void init() {
        m_s = std::make_unique<ChatSessionFixture>();
        m_host = std::make_unique<FakeHost>();
    }
    void cleanup() {
        QVXPopupManager::resetShared();
        m_s->stop();
        m_s.reset();
        m_host.reset();
    }

    // Pages from the newest, pulls past the top, refused loads that leave no spinner or lock
    // behind, and bob's messages arriving at the end or announced.
    void tournamentRoom() {
        ChatSessionFixture& s = *m_s;
        QVERIFY(s.start(true, false));
        const QStringList rooms = openRooms(4);
        fillGeneralRoom(rooms.first());
        m_host->trash = true;
        RoomScreen* screen = openScreen(rooms.first(), QStringLiteral("General comments"));
        QTRY_COMPARE_WITH_TIMEOUT(screen->messages() ? screen->messages()->size() : 0, 50, 5000);
        QCOMPARE(offsetsAsked(s), QList<qint64>{0});
        const auto first = s.f.local->server().requestsTo("message", "getMessagesForChatroom").first().json();
        QCOMPARE(first.value("nbMax").toInteger(), 50);
        QCOMPARE(first.value("categoryID").toInteger(), 15);
        QCOMPARE(screen->nbTotalMessage(), 120);
        QVERIFY(!screen->loading());
        QVERIFY(screen->isAtBottom());
        QVERIFY(!ActivityOverlay::hasActivityIndicator(screen->tableView()));
        QCOMPARE(screen->titleLabel()->text(), QStringLiteral("General comments"));
        QVERIFY(screen->titleLabel()->isVisible());
        QVERIFY(!screen->noResult()->isVisible());
        QVERIFY(screen->lastMessageRead());
        QCOMPARE(screen->lastMessageRead()->ID, screen->lastShownMessage()->ID());
        // The moderated row, the trash on other rows, the magnifier on the game's row.
        int trashes = 0;
        int loupes = 0;
        for (int r = 0; r < screen->numberOfRows(); ++r)
            if (auto* cell = qobject_cast<QVXChatRoomCellLeft*>(screen->rowView(r))) {
                trashes += cell->modBtn()->isVisibleTo(cell);
                loupes += cell->loupeBtn()->isVisibleTo(cell);
                QCOMPARE(cell->modBtn()->isVisibleTo(cell), !cell->message()->isModerated());
            }
        QVERIFY(trashes > 10);
        QCOMPARE(loupes, 1);
        // The runs' dates give hours and minutes, never seconds.
        static const QRegularExpression seconds(QStringLiteral("\\d:\\d\\d:\\d\\d"));
        int separators = 0;
        for (int r = 0; r < screen->numberOfRows(); ++r)
            if (auto* separator = qobject_cast<QVXChatRoomGroupCell*>(screen->rowView(r))) {
                ++separators;
                QVERIFY2(!separator->label()->text().contains(seconds),
                         qPrintable(separator->label()->text()));
            }
        QVERIFY(separators > 0);
        saveScreenshot(s.f.window.get(), QStringLiteral("chatroom_tournament_1280x800"));
        s.f.window->resize(800, 600);
        QTRY_VERIFY_WITH_TIMEOUT(screen->tableView()->viewport()->width() < 800, 2000);
        screen->windowResized();
        saveScreenshot(s.f.window.get(), QStringLiteral("chatroom_tournament_800x600"));

        // A refused pull stops its own spinner and frees the next one.
        s.f.local->server().enqueueAnswer("message", "getMessagesForChatroom", refusal());
        pull(*screen);
        QVERIFY(screen->needUpdate());
        QVERIFY(screen->indicator()->isAnimating());
        QTRY_COMPARE_WITH_TIMEOUT(offsetsAsked(s).size(), 2, 5000);
        QTRY_VERIFY_WITH_TIMEOUT(!screen->loading(), 5000);
        QVERIFY(!screen->indicator()->isVisible());
        QVERIFY(!screen->needUpdate());
        QVXPopupManager::resetShared();

        // A refused reload of the newest messages does not lock the pages.
        s.f.local->server().enqueueAnswer("message", "getMessagesForChatroom", refusal());
        screen->reloadNewestMessages(25);
        QVERIFY(screen->loading());
        QTRY_VERIFY_WITH_TIMEOUT(!screen->loading(), 5000);

        // Two pulls load the older pages by the count held; a third asks nothing.
        const QString topBefore = *ChatListBuilder::firstMessageID(screen->data());
        pull(*screen);
        QTRY_COMPARE_WITH_TIMEOUT(screen->messages()->size(), 100, 5000);
        QVERIFY(!screen->indicator()->isVisible());
        const int keptRow = int(*ChatListBuilder::rowOfMessageWithID(screen->bubbleData(), topBefore));
        QVERIFY(screen->tableView()->rowViewportPosition(keptRow) >= 0);
        QVERIFY(screen->tableView()->verticalScrollBar()->value() > 0);
        pull(*screen);
        QTRY_COMPARE_WITH_TIMEOUT(screen->messages()->size(), 120, 5000);
        QTRY_VERIFY_WITH_TIMEOUT(!screen->loading(), 5000);
        QVERIFY(!screen->canLoadMore());
        pull(*screen);
        QTest::qWait(300);
        QCOMPARE(offsetsAsked(s), (QList<qint64>{0, 50, 0, 50, 100}));
        QVERIFY(!screen->loading());

        // bob writes while alice is at the end: the list follows.
        screen->scrollToLastRow();
        const QJsonObject post{{"chatroomID", rooms.first()}, {"categoryID", 15}};
        QJsonObject one = post;
        one.insert("body", QStringLiteral("\n\n\n  Shown after blank lines"));
        s.bobCalls(QStringLiteral("sendMessageToChatroom"), one);
        QTRY_COMPARE_WITH_TIMEOUT(screen->messages()->size(), 121, 5000);
        QVERIFY(screen->isAtBottom());
        QVERIFY(screen->newMessagesBtn()->isHidden());
        const ChatMessagePtr newest = screen->lastShownMessage();
        auto* cell = qobject_cast<QVXChatRoomCellLeft*>(screen->rowView(screen->numberOfRows() - 1));
        QVERIFY(cell);
        QCOMPARE(cell->label()->typedText(), QStringLiteral("Shown after blank lines"));
        // Read at the end, so that the announcement below counts bob's new messages alone.
        QTRY_COMPARE_WITH_TIMEOUT(screen->unreadCount(), 0, 10000);

        // Scrolled up, bob's next messages are announced; the announcement goes by itself.
        screen->tableView()->verticalScrollBar()->setValue(0);
        QJsonObject two = post;
        two.insert("body", QStringLiteral("Are you there?"));
        s.bobCalls(QStringLiteral("sendMessageToChatroom"), two);
        QTRY_VERIFY_WITH_TIMEOUT(!screen->newMessagesBtn()->isHidden(), 5000);
        QVERIFY(screen->newMessagesBtn()->text().contains(QStringLiteral("1 new message")));
        QVERIFY(screen->newMessagesBtn()->text().startsWith(QStringLiteral("  ") +
                                                            QString::fromUtf8("\U0001F4E9")));
        QCOMPARE(screen->tableView()->verticalScrollBar()->value(), 0);
        QTRY_COMPARE_WITH_TIMEOUT(screen->newMessagesBtnOpacity(), 1.0, 2000);
        saveScreenshot(s.f.window.get(), QStringLiteral("chatroom_newmessages_800x600"));
        QTRY_VERIFY_WITH_TIMEOUT(screen->newMessagesBtn()->isHidden(), 5000);

        // A click jumps to the newest row.
        s.bobCalls(QStringLiteral("sendMessageToChatroom"), two);
        QTRY_VERIFY_WITH_TIMEOUT(!screen->newMessagesBtn()->isHidden(), 5000);
        QVERIFY(screen->newMessagesBtn()->text().contains(QStringLiteral("2 new messages")));
        QTest::mouseClick(screen->newMessagesBtn(), Qt::LeftButton);
        QVERIFY(screen->isAtBottom());
        QTRY_VERIFY_WITH_TIMEOUT(screen->newMessagesBtn()->isHidden(), 5000);

        // A message of another room changes nothing.
        const qsizetype held = screen->messages()->size();
        QJsonObject elsewhere{{"chatroomID", rooms.at(1)}, {"categoryID", 15}, {"body", "deal one"}};
        s.f.local->state().chat().room(rooms.at(1))->finishedBy.insert(s.bobID);
        s.bobCalls(QStringLiteral("sendMessageToChatroom"), elsewhere);
        QTest::qWait(300);
        QCOMPARE(screen->messages()->size(), held);
    }

    // bob deletes his message while alice reads the room with the trash shown: her open room shows
    // it deleted at once, as a reload does, with no trash on it and no new message counted. A pull
    // made while another load is out leaves no spinner once that load is answered.
    void deletedLiveAndAfterReload() {
        ChatSessionFixture& s = *m_s;
        QVERIFY(s.start(true, false));
        const QStringList rooms = openRooms(2);
        fillGeneralRoom(rooms.first());
        m_host->trash = true;
        RoomScreen* screen = openScreen(rooms.first(), QStringLiteral("General comments"));
        QTRY_COMPARE_WITH_TIMEOUT(screen->messages() ? screen->messages()->size() : 0, 50, 5000);
        // The room on screen raises no banners of its own.
        QCOMPARE(QVChatController::shared().focusedChatroomID(), std::optional(rooms.first()));
        screen->scrollToLastRow();
        s.bobCalls(QStringLiteral("sendMessageToChatroom"),
                   {{"chatroomID", rooms.first()}, {"categoryID", 15}, {"body", "Wrong table, sorry"}});
        QTRY_COMPARE_WITH_TIMEOUT(screen->messages()->size(), 51, 5000);
        const ChatMessagePtr bobs = screen->lastShownMessage();
        QCOMPARE(bobs->body().value_or(QString()), QStringLiteral("Wrong table, sorry"));
        const auto lastCell = [&] {
            return qobject_cast<QVXChatRoomCellLeft*>(screen->rowView(screen->numberOfRows() - 1));
        };
        QTRY_VERIFY_WITH_TIMEOUT(lastCell() && lastCell()->modBtn()->isVisibleTo(lastCell()), 5000);
        // bob's message brought the room into Messages: named there, and read here, read there.
        QTRY_VERIFY_WITH_TIMEOUT(QVChatController::shared().chatroomWithID(rooms.first()), 5000);
        const ChatRoomPtr listed = QVChatController::shared().chatroomWithID(rooms.first());
        QCOMPARE(ChatroomRowContent::from(*listed, s.f.playerID).name, QStringLiteral("General comments"));
        QTRY_COMPARE_WITH_TIMEOUT(listed->nbUnreadMessages(), 0, 10000);
        const qint64 counted = s.nbNewMessage();
        const int scrolled = screen->tableView()->verticalScrollBar()->value();

        s.bobCalls(QStringLiteral("deleteMessage"), {{"messageID", bobs->ID()}, {"categoryID", 15}});
        const QString deleted = QStringLiteral("This message was deleted.");
        QTRY_COMPARE_WITH_TIMEOUT(lastCell() ? lastCell()->label()->typedText() : QString(), deleted, 5000);
        QVERIFY(!lastCell()->modBtn()->isVisibleTo(lastCell()));
        QCOMPARE(screen->messages()->size(), 51);
        QCOMPARE(screen->tableView()->verticalScrollBar()->value(), scrolled);
        QCOMPARE(s.nbNewMessage(), counted);
        QVERIFY(screen->newMessagesBtn()->isHidden());

        screen->loadChatroom(rooms.first(), QStringLiteral("General comments"), true);
        QTRY_COMPARE_WITH_TIMEOUT(screen->messages() ? screen->messages()->size() : 0, 50, 5000);
        QTRY_VERIFY_WITH_TIMEOUT(lastCell(), 5000);
        QCOMPARE(lastCell()->message()->ID(), bobs->ID());
        QCOMPARE(lastCell()->label()->typedText(), deleted);
        QVERIFY(lastCell()->label()->height() > 10);
        QVERIFY(!lastCell()->modBtn()->isVisibleTo(lastCell()));
        saveScreenshot(s.f.window.get(), QStringLiteral("chatroom_deleted_1280x800"));

        // The pull ends while the newest messages are still being asked for.
        s.f.local->server().enqueueAnswer("message", "getMessagesForChatroom", refusal().delayed(1500));
        screen->reloadNewestMessages(25);
        pull(*screen);
        QVERIFY(screen->indicator()->isAnimating());
        QTRY_VERIFY_WITH_TIMEOUT(!screen->loading(), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(!screen->indicator()->isVisible(), 5000);
        QVERIFY(!screen->needUpdate());
        // The next pull pages as ever.
        pull(*screen);
        QTRY_COMPARE_WITH_TIMEOUT(screen->messages()->size(), 100, 5000);
        QVERIFY(!screen->indicator()->isVisible());
        screen->hide();
        QCOMPARE(QVChatController::shared().focusedChatroomID(), std::nullopt);
    }

    // bob writes in the room alice is reading while the room's entry for Messages, counted before
    // she read his message, is still on its way: the entry comes in read.
    void listedAfterReadMark() {
        ChatSessionFixture& s = *m_s;
        QVERIFY(s.start(true, false));
        const QStringList rooms = openRooms(2);
        fillGeneralRoom(rooms.first());
        RoomScreen* screen = openScreen(rooms.first(), QStringLiteral("General comments"));
        QTRY_COMPARE_WITH_TIMEOUT(screen->messages() ? screen->messages()->size() : 0, 50, 5000);
        screen->scrollToLastRow();
        s.f.local->server().injectFault(QStringLiteral("message"), QStringLiteral("getChatroom"),
                                        AnswerFault{AnswerFault::Kind::delay, 1, 2500, {}});
        s.bobCalls(QStringLiteral("sendMessageToChatroom"),
                   {{"chatroomID", rooms.first()}, {"categoryID", 15}, {"body", "Wrong table, sorry"}});
        QTRY_COMPARE_WITH_TIMEOUT(screen->messages()->size(), 51, 5000);
        const ChatMessagePtr bobs = screen->lastShownMessage();
        // Her mark is answered first, then the entry lands.
        QTRY_VERIFY_WITH_TIMEOUT(bobs->read(), 5000);
        const auto listed = [&] { return QVChatController::shared().chatroomWithID(rooms.first()); };
        QTRY_VERIFY_WITH_TIMEOUT(listed(), 10000);
        QCOMPARE(listed()->lastMessage()->ID(), bobs->ID());
        QTRY_COMPARE_WITH_TIMEOUT(listed()->nbUnreadMessages(), 0, 5000);
    }

    // Return sends what alice typed, as in her other conversations, and the room's entry in Messages
    // takes her message as its last, with its time; Shift+Return starts a new line.
    void returnKey_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<bool>("sends");
        QTest::newRow("Return") << int(Qt::Key_Return) << Qt::KeyboardModifiers() << true;
        QTest::newRow("Enter") << int(Qt::Key_Enter) << Qt::KeyboardModifiers(Qt::KeypadModifier) << true;
        QTest::newRow("Shift+Return")
            << int(Qt::Key_Return) << Qt::KeyboardModifiers(Qt::ShiftModifier) << false;
    }
    void returnKey() {
        QFETCH(int, key);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(bool, sends);
        ChatSessionFixture& s = *m_s;
        QVERIFY(s.start(true, false));
        const QStringList rooms = openRooms(2);
        RoomScreen* screen = openScreen(rooms.first(), QStringLiteral("General comments"));
        QTRY_VERIFY_WITH_TIMEOUT(screen->messages(), 5000);
        s.bobCalls(QStringLiteral("sendMessageToChatroom"),
                   {{"chatroomID", rooms.first()}, {"categoryID", 15}, {"body", "Who led a spade?"}});
        const auto listed = [&] { return QVChatController::shared().chatroomWithID(rooms.first()); };
        QTRY_VERIFY_WITH_TIMEOUT(listed(), 5000);
        QTRY_COMPARE_WITH_TIMEOUT(screen->messages()->size(), 2, 5000);

        const auto sent = [&] {
            return s.f.local->server().requestsTo("message", "sendMessageToChatroom").size();
        };
        const qsizetype before = sent();
        screen->textView()->setFocus();
        QTest::keyClicks(screen->textView(), QStringLiteral("I did"));
        QTest::keyClick(screen->textView(), Qt::Key(key), modifiers);
        if (!sends) {
            QCOMPARE(screen->textView()->toPlainText(), QStringLiteral("I did\n"));
            QVERIFY(!screen->sending());
            QCOMPARE(sent(), before);
            return;
        }
        QTRY_VERIFY_WITH_TIMEOUT(!screen->sending() && screen->textView()->toPlainText().isEmpty(), 5000);
        QCOMPARE(sent(), before + 1);
        QCOMPARE(screen->lastShownMessage()->body(), std::optional<QString>("I did"));
        QTRY_COMPARE_WITH_TIMEOUT(ChatroomRowContent::from(*listed(), s.f.playerID).messageBody,
                                  QStringLiteral("I did"), 5000);
        QCOMPARE(listed()->updateDate(), screen->lastShownMessage()->date());
    }

    // What alice typed and did not send stays with its room: the container's next room starts from
    // its own text, and the room opened again after she left the tournament's page shows hers. A
    // message the server took leaves nothing behind.
    void draftKeptPerRoom() {
        ChatSessionFixture& s = *m_s;
        QVERIFY(s.start(true, false));
        const QStringList rooms = openRooms(1);
        LocalChatRoomRoutes::noteDealFinished(s.f.local->state().chat(), kRoomTour, 1, s.f.playerID);
        const QString general = QStringLiteral("General comments");
        const QString deal = QStringLiteral("Comments on deal 1");
        RoomScreen* screen = openScreen(rooms.at(0), general);
        QTRY_VERIFY_WITH_TIMEOUT(screen->messages(), 5000);
        QTest::keyClicks(screen->textView(), QStringLiteral("Half a thought"));
        screen->loadChatroom(rooms.at(1), deal, false);
        QCOMPARE(screen->textView()->toPlainText(), QString());
        QTest::keyClicks(screen->textView(), QStringLiteral("The lead was a club"));
        screen->loadChatroom(rooms.at(0), general, false);
        QCOMPARE(screen->textView()->toPlainText(), QStringLiteral("Half a thought"));

        // A new screen, as the container makes when she comes back.
        screen = openScreen(rooms.at(1), deal);
        QCOMPARE(screen->textView()->toPlainText(), QStringLiteral("The lead was a club"));
        QTRY_VERIFY_WITH_TIMEOUT(screen->messages(), 5000);
        QTest::keyClick(screen->textView(), Qt::Key_Return);
        QTRY_VERIFY_WITH_TIMEOUT(!screen->sending() && screen->textView()->toPlainText().isEmpty(), 5000);
        QCOMPARE(screen->lastShownMessage()->body(), std::optional<QString>("The lead was a club"));
        screen = openScreen(rooms.at(1), deal);
        QCOMPARE(screen->textView()->toPlainText(), QString());
        screen = openScreen(rooms.at(0), general);
        QCOMPARE(screen->textView()->toPlainText(), QStringLiteral("Half a thought"));

        // Typed while the message is out: only what was sent leaves the input and the draft.
        QTRY_VERIFY_WITH_TIMEOUT(screen->messages(), 5000);
        QTest::keyClick(screen->textView(), Qt::Key_Return);
        QVERIFY(screen->sending());
        QTest::keyClicks(screen->textView(), QStringLiteral(" and the rest"));
        QTRY_VERIFY_WITH_TIMEOUT(!screen->sending(), 5000);
        QCOMPARE(screen->lastShownMessage()->body(), std::optional<QString>("Half a thought"));
        QCOMPARE(screen->textView()->toPlainText(), QStringLiteral("and the rest"));
        screen = openScreen(rooms.at(0), general);
        QCOMPARE(screen->textView()->toPlainText(), QStringLiteral("and the rest"));
    }

    // The server's side of the rooms: only the tournament's players, deal rooms after the deal.
    void tournamentRoomAccess() {
        ChatSessionFixture& s = *m_s;
        QVERIFY(s.start(true, false));
        const QStringList rooms = LocalChatRoomRoutes::openTournamentRooms(
            s.f.local->state().chat(), kRoomTour, {s.f.playerID}, 2, 1000);
        const QJsonObject general{
            {"chatroomID", rooms.first()}, {"categoryID", 15}, {"offset", 0}, {"nbMax", 50}};
        QCOMPARE(s.bobRefused(QStringLiteral("getMessagesForChatroom"), general), 10228);
        LocalChatRoomRoutes::openTournamentRooms(s.f.local->state().chat(), kRoomTour, {s.bobID}, 2, 1000);
        QCOMPARE(s.bobCalls(QStringLiteral("getMessagesForChatroom"), general).value("totalSize").toInteger(),
                 1);
        QJsonObject deal = general;
        deal.insert("chatroomID", rooms.at(2));
        QCOMPARE(s.bobRefused(QStringLiteral("getMessagesForChatroom"), deal), 10149);
        LocalChatRoomRoutes::noteDealFinished(s.f.local->state().chat(), kRoomTour, 2, s.bobID);
        QCOMPARE(s.bobRefused(QStringLiteral("getMessagesForChatroom"), deal), 0);
        // Tournament rooms stay out of the conversation list.
        const QJsonObject list =
            s.bobCalls(QStringLiteral("getChatroomsForPlayer"), {{"offset", 0}, {"number", 50}});
        for (const QJsonValue& room : list.value("chatrooms").toArray())
            QVERIFY(!room.toObject().value("ID").toString().startsWith(QStringLiteral("tour-")));
        QCOMPARE(s.bobRefused(QStringLiteral("getMessagesForChatroomLive"),
                              {{"chatroomID", rooms.first()}, {"IDMin", 0}, {"IDMax", 10}}),
                 10220);
    }

    // A live window: a new end asks and scrolls to the focused event, a new focus alone only scrolls.
    void liveRoom() {
        ChatSessionFixture& s = *m_s;
        QVERIFY(s.start(true, false));
        LocalChatRoom room;
        room.id = QStringLiteral("live-9");
        room.type = LocalChatRoomRoutes::kLiveRoomType;
        const qint64 start = Clock::now().toMSecsSinceEpoch() - 3600000;
        const QStringList types{QStringLiteral("LIVE"), QStringLiteral("COMMENT"), QStringLiteral("PLAYER")};
        for (int id = 1; id <= 60; ++id) {
            LocalChatMessage m;
            m.id = QString::number(id);
            m.roomID = room.id;
            m.date = start + id * 30000;
            m.type = types.at(id % 3);
            m.authorID = m.type == QStringLiteral("LIVE") ? 0 : s.bobID;
            m.body = QStringLiteral("Event %1: East leads the \u2665 king").arg(id / 3);
            // The first two carry no event; one is marked as none (-1), never a scroll target.
            if (id > 2)
                m.liveID = id == 45 ? -1 : id / 3;
            room.messages.append(m);
        }
        s.f.local->state().chat().addRoom(room);
        m_host->category = 16;
        m_host->hideSub = true;
        m_host->input = false;
        m_host->noResult = QStringLiteral("No comments yet");
        s.f.openWindow();
        auto* screen = new RoomScreen(m_host.get());
        screen->setInterval(ChatroomInterval{1, 40, 6});
        s.f.window->setCentralWidget(screen);
        s.f.window->resize(800, 600);
        s.f.window->show();
        screen->loadChatroom(room.id, QString(), true);
        QTRY_COMPARE_WITH_TIMEOUT(screen->messages() ? screen->messages()->size() : 0, 40, 5000);
        QCOMPARE(windowsAsked(s), QList<qint64>{40});
        QVERIFY(!screen->titleLabel()->isVisible());
        QCOMPARE(screen->tableViewTop(), 0);
        QVERIFY(!screen->inputZone()->isVisible());
        QCOMPARE(screen->noResult()->text(), QStringLiteral("No comments yet"));
        // Suit symbols of live lines are drawn as emoji.
        const ChatMessagePtr live = screen->messages()->value(QStringLiteral("3"));
        QVERIFY(live->body()->contains(QStringLiteral("\u2665\uFE0F")));
        QVERIFY(!screen->messages()->value(QStringLiteral("4"))->body()->contains(QChar(0xFE0F)));
        saveScreenshot(s.f.window.get(), QStringLiteral("chatroom_live_800x600"));

        // A wider window is asked for and the last message before event 15 is brought into view.
        screen->tableView()->verticalScrollBar()->setValue(0);
        screen->updateInterval(ChatroomInterval{1, 60, 15});
        QTRY_COMPARE_WITH_TIMEOUT(screen->messages()->size(), 60, 5000);
        QCOMPARE(windowsAsked(s), (QList<qint64>{40, 60}));
        const int target =
            int(*ChatListBuilder::rowOfMessageWithID(screen->bubbleData(), QStringLiteral("44")));
        QTRY_VERIFY_WITH_TIMEOUT(screen->tableView()->rowViewportPosition(target) >= 0, 2000);
        QVERIFY(screen->tableView()->rowViewportPosition(target) < screen->tableView()->viewport()->height());
        QVERIFY(screen->tableView()->verticalScrollBar()->value() > 0);

        // Same window, new focus: no request, only the scroll.
        screen->updateInterval(ChatroomInterval{1, 60, 2});
        QTest::qWait(200);
        QCOMPARE(windowsAsked(s).size(), 2);
        const int early =
            int(*ChatListBuilder::rowOfMessageWithID(screen->bubbleData(), QStringLiteral("5")));
        QTRY_VERIFY_WITH_TIMEOUT(screen->tableView()->rowViewportPosition(early) >= 0, 5000);
        QVERIFY(screen->tableView()->rowViewportPosition(early) < screen->tableView()->viewport()->height());
    }
};

QTEST_MAIN(TestChatRoomRoad)
#include "tst_chatroomroad.moc"
