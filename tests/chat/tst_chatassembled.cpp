#include "ChatSessionFixture.h"

#include <QtTest>

using namespace qv;
using namespace qv::test;

// alice's real session with the chat controller, and bob writing to her from a second client on
// the same local server: once with alice on the socket, once polling.
class TestChatAssembled : public QObject {
    Q_OBJECT

    std::unique_ptr<ChatSessionFixture> m_s;

private Q_SLOTS:
    void init() { m_s = std::make_unique<ChatSessionFixture>(); }
    void cleanup() {
        m_s->stop();
        m_s.reset();
    }

    void messagesReadMarksAndKicks_data() {
        QTest::addColumn<bool>("aliceOnSocket");
        QTest::newRow("socket") << true;
        QTest::newRow("polling") << false;
    }
    void messagesReadMarksAndKicks() {
        QFETCH(bool, aliceOnSocket);
        ChatSessionFixture& s = *m_s;
        QVERIFY(s.start(aliceOnSocket));
        QVChatController& chat = s.chat();
        const auto& notices = s.f.shell.notices;
        QCOMPARE(s.nbNewMessage(), 0);

        // A room alice has not cached is loaded with the message.
        const QJsonObject first =
            s.bobCalls("sendMessageToPlayer", {{"playerID", s.f.playerID}, {"body", "Hi <b>Alice</b>"}});
        const QString roomID = first.value("chatroom").toObject().value("ID").toString();
        QTRY_VERIFY_WITH_TIMEOUT(chat.chatroomWithID(roomID), 5000);
        QTRY_COMPARE_WITH_TIMEOUT(notices.size(), 1, 5000);
        QCOMPARE(notices.first().title, "bob : Hi <b>Alice</b>");
        QCOMPARE(notices.first().boldText, "bob : ");
        QCOMPARE(s.nbNewMessage(), 1);
        QVERIFY(s.listener.reports.contains("rooms:none"));
        QCOMPARE(chat.messagesForChatroom(roomID).size(), 1);

        // With the rooms loaded, a new message in a cached room updates it.
        bool loaded = false;
        chat.loadChatrooms(0, std::nullopt, true, [&](auto rooms, qint64, qint64 total, const ErrorPtr&) {
            loaded = rooms && total == 3;
        });
        QTRY_VERIFY_WITH_TIMEOUT(loaded, 5000);
        const ChatRoomPtr room = chat.chatroomWithID(roomID);
        QCOMPARE(room->nbUnreadMessages(), 1);
        s.listener.reports.clear();
        const QJsonObject second =
            s.bobCalls("sendMessageToChatroom", {{"chatroomID", roomID}, {"body", "Still there?"}});
        const QString secondID = second.value("message").toObject().value("ID").toString();
        QTRY_COMPARE_WITH_TIMEOUT(room->nbUnreadMessages(), 2, 5000);
        QCOMPARE(room->lastMessage()->ID(), secondID);
        QCOMPARE(s.nbNewMessage(), 2);
        QCOMPARE(notices.size(), 2);
        QCOMPARE(s.listener.reports, (QStringList{"room:" + roomID, "received:" + roomID + ":" + secondID}));

        // Read marks: the room and then the server's count come back to 0.
        bool marked = false;
        {
            // The context was fetched a moment ago; the read mark must refresh it at once.
            ManualClock later(QDateTime::currentDateTimeUtc().addSecs(10));
            chat.setMessageRead(room, secondID, room->lastMessage()->date(), 0,
                                [&](bool ok, const ErrorPtr&) { marked = ok; });
            QTRY_VERIFY_WITH_TIMEOUT(marked, 5000);
        }
        QCOMPARE(room->nbUnreadMessages(), 0);
        QTRY_COMPARE_WITH_TIMEOUT(s.nbNewMessage(), 0, 5000);

        // bob, administering a named group, removes alice: her room goes with a popup.
        const QJsonObject group = s.bobCalls(
            "createGroupChatroom", {{"name", "Bob's table"}, {"players", QJsonArray{s.f.playerID}}});
        const QString groupID = group.value("chatroom").toObject().value("ID").toString();
        s.bobCalls("sendMessageToChatroom", {{"chatroomID", groupID}, {"body", "Welcome"}});
        QTRY_VERIFY_WITH_TIMEOUT(chat.chatroomWithID(groupID), 5000);
        QTRY_COMPARE_WITH_TIMEOUT(notices.size(), 3, 5000);
        QCOMPARE(notices.last().title, "Bob's table   bob : Welcome");
        s.bobCalls("removeParticipantFromChatroom", {{"chatroomID", groupID}, {"playerID", s.f.playerID}});
        QTRY_VERIFY_WITH_TIMEOUT(!chat.chatroomWithID(groupID), 5000);
        QVERIFY(s.f.shell.lastPopupText.contains("Bob's table"));
        QVERIFY(chat.chatroomWithID(roomID));
    }
};

QTEST_MAIN(TestChatAssembled)
#include "tst_chatassembled.moc"
