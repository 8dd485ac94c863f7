/*
 * Checks the rules of the view that holds several chat rooms: which rooms are open, which is
 * selected first, how an incoming message updates its room, how tall a row is, how the side bar
 * toggles and how the text input grows. The rules take plain lists of rooms and plain numbers, so
 * no window is needed. Several of them change the rooms they are given, and the tests read the
 * effect back through the same shared pointers. Small builders make rooms and messages with just
 * the fields a case needs.
 */
#include "chat/ChatComposeRules.h"
#include "chat/ChatRoomContainerRules.h"

#include <QtTest>

using namespace qv;
using ContainerRules = ChatRoomContainerRules;

namespace {

const QDateTime kContainerNoon(QDate(2026, 3, 2), QTime(12, 0), QTimeZone::utc());

// The defaults, no name template and no unread messages, let a test set just the value it is
// about.
ChatRoomPtr containerRoom(const QString& id, std::optional<QString> nameTemplate = std::nullopt,
                          qint64 unread = 0) {
    auto r = std::make_shared<ChatRoom>();
    r->setID(id);
    r->setNameTemplate(nameTemplate);
    r->setNbUnreadMessages(unread);
    return r;
}

// The deal number goes into both the id and the name template, so the two agree: deal 3 gives "d3"
// and "deal_comment:3".
ChatRoomPtr dealRoom(int deal) {
    return containerRoom(QStringLiteral("d%1").arg(deal), QStringLiteral("deal_comment:%1").arg(deal));
}

ChatMessagePtr roomMessage(const QString& roomID, const QDateTime& date,
                           std::optional<QString> body = QStringLiteral("hi")) {
    auto m = std::make_shared<ChatMessage>();
    m->setID(QStringLiteral("m"));
    m->setChatroomID(roomID);
    m->setDate(date);
    m->setBody(body);
    return m;
}

} // namespace

class TestChatRoomContainer : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void availability_data() {
        QTest::addColumn<qint64>("played");
        QTest::addColumn<QList<bool>>("open"); // general, deals 1 to 4
        // -1 means no limit, which differs from 0, where the deal rooms are closed. The general
        // room stays open in the three cases.
        QTest::newRow("no limit") << qint64(-1) << QList<bool>{true, true, true, true, true};
        // A deal's room is open up to and including the number played: with 3 played, deals 1 to 3
        // are open and deal 4 is closed.
        QTest::newRow("three played") << qint64(3) << QList<bool>{true, true, true, true, false};
        QTest::newRow("none played") << qint64(0) << QList<bool>{true, false, false, false, false};
    }
    void availability() {
        QFETCH(qint64, played);
        const QList<ChatRoomPtr> rooms{containerRoom("g", QStringLiteral("general")), dealRoom(1),
                                       dealRoom(2), dealRoom(3), dealRoom(4)};
        // The call changes the rooms in place, so the loop below reads the new state from the same
        // objects.
        ContainerRules::updateAvailability(rooms, played);
        QList<bool> open;
        for (const ChatRoomPtr& r : rooms)
            open << r->available();
        QTEST(open, "open");
    }

    void selection_data() {
        QTest::addColumn<int>("rooms");
        QTest::addColumn<int>("selectedIndex");
        QTest::addColumn<std::optional<QString>>("initial");
        QTest::addColumn<std::optional<qsizetype>>("selected");
        // A non-zero index beats the initial room. Index 0 counts as no choice and lets the
        // initial id decide, as the next row shows.
        QTest::newRow("index wins") << 4 << 2 << std::optional<QString>("r3") << std::optional<qsizetype>(2);
        QTest::newRow("initial room")
            << 4 << 0 << std::optional<QString>("r3") << std::optional<qsizetype>(3);
        // An initial id that matches no room selects nothing; it does not fall back to the first
        // room. That fallback applies when no id is given and the list has rooms.
        QTest::newRow("no match") << 4 << 0 << std::optional<QString>("zz") << std::optional<qsizetype>();
        QTest::newRow("first") << 4 << 0 << std::optional<QString>() << std::optional<qsizetype>(0);
        QTest::newRow("empty list") << 0 << 0 << std::optional<QString>() << std::optional<qsizetype>();
    }
    void selection() {
        QFETCH(int, rooms);
        QFETCH(int, selectedIndex);
        QFETCH(std::optional<QString>, initial);
        QList<ChatRoomPtr> list;
        for (int i = 0; i < rooms; ++i)
            list << containerRoom(QStringLiteral("r%1").arg(i));
        QTEST(ContainerRules::initialSelection(list, selectedIndex, initial), "selected");
    }

    void incoming_data() {
        QTest::addColumn<qint64>("category");
        QTest::addColumn<int>("secondsAfterUpdate");
        QTest::addColumn<bool>("counted");
        QTest::newRow("later") << qint64(15) << 10 << true;
        // A message with the same date as the room's last update still counts; one that is older
        // does not.
        QTest::newRow("same date") << qint64(15) << 0 << true;
        QTest::newRow("earlier") << qint64(15) << -10 << false;
        // Category 16 is refused although the message is later, so the date alone does not decide.
        QTest::newRow("live commentary") << qint64(16) << 10 << false;
    }
    void incoming() {
        QFETCH(qint64, category);
        QFETCH(int, secondsAfterUpdate);
        QFETCH(bool, counted);
        // Starting from 2 unread shows that the count is raised by one, to 3, and not set to 1.
        const ChatRoomPtr shown = containerRoom("a", std::nullopt, 2);
        shown->setUpdateDate(kContainerNoon);
        const QList<ChatRoomPtr> rooms{shown, containerRoom("b")};
        const ChatMessagePtr m = roomMessage("a", kContainerNoon.addSecs(secondsAfterUpdate));
        QCOMPARE(ContainerRules::applyIncoming(rooms, m, category), counted);
        QCOMPARE(shown->nbUnreadMessages(), counted ? 3 : 2);
        // Pointer equality is compared here: a counted message has to be the very object the room
        // now holds.
        QCOMPARE(shown->lastMessage() == m, counted);
        // The update date moves to the message's date when it is counted; otherwise it stays at
        // noon, and so it does not go backwards.
        QCOMPARE(*shown->updateDate(), counted ? *m->date() : kContainerNoon);
        QCOMPARE(rooms.at(1)->nbUnreadMessages(), 0);
        // No room has the id "zz", so the message is refused in a category that is accepted above.
        QVERIFY(!ContainerRules::applyIncoming(rooms, roomMessage("zz", kContainerNoon), 15));
    }

    void unreadAndReload() {
        const QList<ChatRoomPtr> rooms{containerRoom("a", std::nullopt, 5), containerRoom("b")};
        // 5 unread messages ask for a reload of 25. Room b has none and yields no count at all,
        // which has to be checked before the next call gives it 4.
        QCOMPARE(ContainerRules::reloadCount(rooms, "a"), std::optional<qint64>(25));
        QCOMPARE(ContainerRules::reloadCount(rooms, "b"), std::optional<qint64>());
        QVERIFY(ContainerRules::updateUnreadCount(rooms, "b", 4));
        QCOMPARE(rooms.at(1)->nbUnreadMessages(), 4);
        // The return value tells whether a room with that id was found.
        QVERIFY(!ContainerRules::updateUnreadCount(rooms, "zz", 1));
    }

    void heights() {
        const auto measure = [](const QString& text, const QFont&, qreal width) {
            return QSizeF(width, text.size() > 30 ? 500 : 18);
        };
        const ChatRoomPtr r = containerRoom("a");
        // A room without a last message has the fixed height 30.
        QCOMPARE(ContainerRules::rowHeight(*r, 300, QFont(), measure), 30.0);
        r->setLastMessage(roomMessage("a", kContainerNoon, std::nullopt));
        // A message without a body leaves just the 26 that is added around the text.
        QCOMPARE(ContainerRules::rowHeight(*r, 300, QFont(), measure), 26.0);
        r->setLastMessage(roomMessage("a", kContainerNoon, QStringLiteral("  short\n")));
        QCOMPARE(ContainerRules::rowHeight(*r, 300, QFont(), measure), 18.0 + 26);
        r->setLastMessage(roomMessage("a", kContainerNoon, QString(80, QLatin1Char('x'))));
        // 80 characters measure 500, which with 26 would make 526; the row stops at 88.
        QCOMPARE(ContainerRules::rowHeight(*r, 300, QFont(), measure), 88.0);
        r->setAvailable(false);
        // Closing the room brings back 30, although the long message is still set.
        QCOMPARE(ContainerRules::rowHeight(*r, 300, QFont(), measure), 30.0);
    }

    void sideBar_data() {
        QTest::addColumn<int>("leading");
        QTest::addColumn<int>("trailing");
        QTest::addColumn<int>("nextLeading");
        QTest::addColumn<int>("nextTrailing");
        QTest::addColumn<bool>("open");
        // The closed state is leading 0 with trailing 300, the bar's full width. Of the four
        // states here, it is the one that opens.
        QTest::newRow("closed opens") << 0 << 300 << 300 << 0 << true;
        QTest::newRow("open closes") << 300 << 0 << 0 << 300 << false;
        // Mixed states, where the two values disagree about being open, settle on closed, so a
        // toggle ends in a consistent pair.
        QTest::newRow("list moved, bar out: closes") << 300 << 300 << 0 << 300 << false;
        QTest::newRow("both in: closes") << 0 << 0 << 0 << 300 << false;
    }
    void sideBar() {
        QFETCH(int, leading);
        QFETCH(int, trailing);
        const ContainerRules::SideBar next = ContainerRules::toggledSideBar(leading, trailing, 300);
        QTEST(next.scrollViewLeading, "nextLeading");
        QTEST(next.sideBarTrailing, "nextTrailing");
        QTEST(next.open, "open");
    }

    // The room's input: 21 when empty, the text's height + 2 up to the container's maximum (300,
    // or 150 under a live broadcast), then the maximum with a scroller.
    void inputHeight_data() {
        QTest::addColumn<qreal>("max");
        QTest::addColumn<bool>("empty");
        QTest::addColumn<qreal>("textHeight");
        QTest::addColumn<qreal>("height");
        QTest::addColumn<bool>("scroller");
        // When the input is empty the measured height is ignored: 19.2 + 2 would be 21.2, but 21
        // is expected.
        QTest::newRow("empty") << 300.0 << true << 19.2 << 21.0 << false;
        QTest::newRow("three lines") << 300.0 << false << 57.6 << 60.0 << false;
        QTest::newRow("past 300") << 300.0 << false << 299.0 << 300.0 << true;
        // 148 + 2 = 150 reaches the maximum exactly and needs no scroller, while 148.4 + 2 = 150.4
        // passes it and does.
        QTest::newRow("live, fits") << 150.0 << false << 148.0 << 150.0 << false;
        QTest::newRow("live, past 150") << 150.0 << false << 148.4 << 150.0 << true;
    }
    void inputHeight() {
        QFETCH(qreal, max);
        QFETCH(bool, empty);
        QFETCH(qreal, textHeight);
        const ChatComposeRules::InputHeight h = ChatComposeRules::inputHeight(empty, textHeight, max);
        QTEST(h.height, "height");
        QTEST(h.scroller, "scroller");
    }
};

// A QCoreApplication is enough here, as no window is shown. The .moc include below is needed
// because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestChatRoomContainer)
#include "tst_chatroomcontainer.moc"
