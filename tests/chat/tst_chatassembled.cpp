#include "ChatSessionFixture.h"
#include "chat/ChatroomRowContent.h"
#include "services/LocalChatRoomRoutes.h"
#include "services/LocalPrivateStore.h"
#include "services/LocalRoomChatter.h"
#include "session/SessionNotifications.h"

#include "platform/Config.h"
#include "server/HostedImages.h"

#include <QImage>
#include <QNetworkAccessManager>
#include <QNetworkReply>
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
        QCOMPARE(notices.first().title, "bob: Hi <b>Alice</b>");
        QCOMPARE(notices.first().boldText, "bob: ");
        QCOMPARE(s.nbNewMessage(), 1);
        QVERIFY(s.listener.reports.contains("rooms:none"));
        QCOMPARE(chat.messagesForChatroom(roomID).size(), 1);

        // With the rooms loaded, a new message in a cached room updates it.
        bool loaded = false;
        chat.loadChatrooms(0, std::nullopt, true, [&](auto rooms, qint64, qint64 total, const ErrorPtr&) {
            loaded = rooms && total == 1;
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
        // The line that says bob made the group, and his welcome; each loads the room not yet
        // cached, so either may be told first.
        QTRY_COMPARE_WITH_TIMEOUT(notices.size(), 4, 5000);
        QStringList told{notices.at(2).title, notices.at(3).title};
        told.sort();
        QCOMPARE(told, (QStringList{"Bob's table   bob created the group.", "Bob's table   bob: Welcome"}));
        s.bobCalls("removeParticipantFromChatroom", {{"chatroomID", groupID}, {"playerID", s.f.playerID}});
        QTRY_VERIFY_WITH_TIMEOUT(!chat.chatroomWithID(groupID), 5000);
        QVERIFY(s.f.shell.lastPopupText.contains("Bob's table"));
        QVERIFY(chat.chatroomWithID(roomID));
    }

    // An answer the server gave before bob took alice out of his group, come after her kick, leaves
    // the room out: the list's page, the room asked for, and the room a line of it asked for. A
    // later answer, once he puts her back, lists it again.
    void answerOlderThanAKickKeepsTheRoomOut_data() {
        QTest::addColumn<QString>("endPoint");
        QTest::addColumn<bool>("byLine");
        QTest::newRow("list") << "getChatroomsForPlayer" << false;
        QTest::newRow("room") << "getChatroom" << false;
        QTest::newRow("room of a line") << "getChatroom" << true;
    }
    void answerOlderThanAKickKeepsTheRoomOut() {
        QFETCH(QString, endPoint);
        QFETCH(bool, byLine);
        ChatSessionFixture& s = *m_s;
        QVERIFY(s.start(true));
        QVChatController& chat = s.chat();
        bool listed = false;
        chat.loadChatrooms(0, std::nullopt, true,
                           [&](auto rooms, qint64, qint64, const ErrorPtr&) { listed = bool(rooms); });
        QTRY_VERIFY_WITH_TIMEOUT(listed, 5000);
        TestGameServer& server = s.f.local->server();
        const auto asked = [&] { return server.requestsTo(QStringLiteral("message"), endPoint).size(); };
        qsizetype before = asked();
        if (byLine)
            server.injectFault(QStringLiteral("message"), endPoint, {AnswerFault::Kind::delay, 1, 4000, {}});
        const QString groupID = s.bobCalls("createGroupChatroom",
                                           {{"name", "Bob's table"}, {"players", QJsonArray{s.f.playerID}}})
                                    .value("chatroom")
                                    .toObject()
                                    .value("ID")
                                    .toString();
        QVERIFY(!groupID.isEmpty());
        // The answer comes late enough for the kick to come first, however slow the machine.
        bool answered = false;
        const QString line = QStringLiteral("received:") + groupID + QLatin1Char(':');
        const auto lineTold = [&] {
            for (const QString& report : std::as_const(s.listener.reports))
                if (report.startsWith(line))
                    return true;
            return false;
        };
        if (!byLine) {
            QTRY_VERIFY_WITH_TIMEOUT(chat.chatroomWithID(groupID), 5000);
            before = asked();
            server.injectFault(QStringLiteral("message"), endPoint, {AnswerFault::Kind::delay, 1, 4000, {}});
            if (endPoint == QStringLiteral("getChatroomsForPlayer"))
                chat.loadChatrooms(0, std::nullopt, true,
                                   [&](auto, qint64, qint64, const ErrorPtr&) { answered = true; });
            else
                chat.getChatroomWithChatroomID(groupID, true,
                                               [&](const ChatRoomPtr&, const ErrorPtr&) { answered = true; });
        }
        QTRY_VERIFY_WITH_TIMEOUT(asked() > before, 5000);
        s.bobCalls("removeParticipantFromChatroom", {{"chatroomID", groupID}, {"playerID", s.f.playerID}});
        // The kick is dealt with before bob's next line to her, which comes by the same channel.
        const QString single =
            s.bobCalls("sendMessageToPlayer", {{"playerID", s.f.playerID}, {"body", "Sorry"}})
                .value("chatroom")
                .toObject()
                .value("ID")
                .toString();
        QTRY_VERIFY_WITH_TIMEOUT(chat.chatroomWithID(single), 5000);
        QVERIFY(!chat.chatroomWithID(groupID));
        QVERIFY(!answered && !(byLine && lineTold()));
        if (byLine)
            QTRY_VERIFY_WITH_TIMEOUT(lineTold(), 10000);
        else
            QTRY_VERIFY_WITH_TIMEOUT(answered, 10000);
        QVERIFY(!chat.chatroomWithID(groupID));
        const std::optional<QVChatController::RoomList> rooms = chat.sortedChatrooms();
        QVERIFY(rooms);
        for (const ChatRoomPtr& room : *rooms)
            QVERIFY(room->ID() != groupID);

        s.bobCalls("addParticipantsToChatroom",
                   {{"chatroomID", groupID}, {"players", QJsonArray{s.f.playerID}}});
        QTRY_VERIFY_WITH_TIMEOUT(chat.chatroomWithID(groupID), 5000);
    }

    // A private tournament's general room comes into alice's Messages as its page opens to her: not
    // while she, its owner, has not begun it; then with bob's next line, named after the tournament
    // and counted in the badge as the server counts it, also after the next context and a new
    // sign-in (as after a restart).
    void tournamentRoomListedAsItsPageOpens() {
        ChatSessionFixture& s = *m_s;
        QVERIFY(s.start(true));
        s.f.local->roomChatter().setAnswerDelay(600'000);
        QVChatController& chat = s.chat();
        const QString run = s.f.local->privateTournaments().addRun(
            {.name = QStringLiteral("Club evening"), .nbDeals = 2, .ownerID = s.f.playerID});
        const QString general = local::LocalChatRoomRoutes::tournamentRoomID(run);
        const auto play = [&](CoreServer& server) {
            const auto [answer, error] =
                LocalServerFixture::call(server, APIService::tournament, "playPrivateTournament",
                                         QJsonObject{{"tournamentID", run}, {"password", ""}});
            return answer && !error;
        };
        QVERIFY(play(*s.bob->server));
        const auto loadList = [&] {
            bool loaded = false;
            chat.loadChatrooms(0, std::nullopt, true, [&](auto rooms, qint64, qint64, const ErrorPtr&) {
                loaded = rooms.has_value();
            });
            [&] { QTRY_VERIFY_WITH_TIMEOUT(loaded, 5000); }();
            return chat.sortedChatrooms().value_or(QVChatController::RoomList());
        };
        const qsizetype conversations = loadList().size();
        const auto bobWrites = [&](const QString& body) {
            s.bobCalls("sendMessageToChatroom",
                       {{"chatroomID", general}, {"categoryID", 15}, {"body", body}});
        };

        bobWrites(QStringLiteral("Before you began"));
        s.bobCalls("sendMessageToPlayer", {{"playerID", s.f.playerID}, {"body", "Coming tonight?"}});
        QTRY_COMPARE_WITH_TIMEOUT(chat.sortedChatrooms()->size(), conversations + 1, 5000);
        QVERIFY(!chat.chatroomWithID(general));
        QCOMPARE(s.nbNewMessage(), qint64(1));

        QVERIFY(play(*s.f.client));
        for (int i = 1; i <= 5; ++i)
            bobWrites(QStringLiteral("Burst %1").arg(i));
        QTRY_VERIFY_WITH_TIMEOUT(chat.chatroomWithID(general), 5000);
        QCOMPARE(ChatroomRowContent::from(*chat.chatroomWithID(general), s.f.playerID).name,
                 QStringLiteral("Club evening \u2013 ") + L(QStringLiteral("commentsGeneral")));
        // The server counts what the list holds: the private line and the room's six.
        QCOMPARE(s.f.local->chat().unreadFor(s.f.playerID), qint64(7));
        QTRY_VERIFY_WITH_TIMEOUT(s.nbNewMessage() >= 6, 5000);
        int refreshed = 0;
        QObject observer;
        NotificationCenter::defaultCenter().addObserver(kNotifContextInfoUpdated, &observer,
                                                        [&](const Notification&) { ++refreshed; });
        {
            // Past the age below which the context is not asked again.
            ManualClock later(QDateTime::currentDateTimeUtc().addSecs(10));
            s.core().updateContextInfo();
            QTRY_VERIFY_WITH_TIMEOUT(refreshed > 0, 5000);
        }
        QCOMPARE(s.nbNewMessage(), qint64(7));

        chat.initializeWithPlayerID(s.f.playerID);
        const QVChatController::RoomList again = loadList();
        QCOMPARE(again.size(), conversations + 2);
        qint64 counted = 0;
        for (const ChatRoomPtr& room : again)
            counted += room->nbUnreadMessages();
        QCOMPARE(counted, qint64(7));
        QCOMPARE(ChatroomRowContent::from(*chat.chatroomWithID(general), s.f.playerID).name,
                 QStringLiteral("Club evening \u2013 ") + L(QStringLiteral("commentsGeneral")));
    }

    // alice runs a group from her session: creation, a name, a picture through the loopback image
    // host; bob's direct calls are refused; bob removed; a first message to a player replaces the
    // temporary room.
    void groupManagementAndPictures() {
        ChatSessionFixture& s = *m_s;
        QVERIFY(s.start(true, false));
        QVChatController& chat = s.chat();
        const QString host = s.f.local->server().host();
        UserDefaults::standard().setString(Config::userDefaultsKey("imageUploadHost"), host);
        UserDefaults::standard().setString(Config::userDefaultsKey("imageDeliveryHost"), host);

        ChatRoomPtr group;
        chat.createGroupChatroom("Tuesday", std::nullopt, {s.bobID, local::LocalChatRoutes::kRobotNorth},
                                 [&](const ChatRoomPtr& r, const ErrorPtr&) { group = r; });
        QTRY_VERIFY_WITH_TIMEOUT(group, 5000);
        QVERIFY(group->isAdministrator(s.f.playerID));
        QCOMPARE(s.listener.reports.last(), "rooms:" + group->ID());
        bool sent = false;
        chat.sendMessageToChatroom("Welcome", std::nullopt, std::nullopt, group, std::nullopt, 0, "t-1",
                                   [&](bool ok, const ErrorPtr&) { sent = ok; });
        QTRY_VERIFY_WITH_TIMEOUT(sent, 5000);
        // The line that says alice made the group, then her message.
        QCOMPARE(s.bobEvents(), (QStringList{"CHAT_MESSAGE", "CHAT_MESSAGE"}));

        bool renamed = false;
        chat.renameChatroom(group, "Wednesday", [&](bool ok, const ErrorPtr&) { renamed = ok; });
        QTRY_VERIFY_WITH_TIMEOUT(renamed, 5000);

        // The picture goes to the image host, then onto the room.
        QImage picture(320, 200, QImage::Format_RGB32);
        picture.fill(Qt::darkCyan);
        std::optional<QString> publicID;
        ErrorPtr uploadError;
        int uploads = 0;
        chat.uploadImage(picture, nullptr, [&](const std::optional<QString>& id, const ErrorPtr& e) {
            ++uploads;
            publicID = id;
            uploadError = e;
        });
        QTRY_COMPARE_WITH_TIMEOUT(uploads, 1, 10000);
        QVERIFY2(publicID, qPrintable(describe(uploadError)));
        bool pictured = false;
        chat.setChatroomImage(group, publicID, [&](bool ok, const ErrorPtr&) { pictured = ok; });
        QTRY_VERIFY_WITH_TIMEOUT(pictured, 5000);
        const auto url =
            HostedImages::hostedImageURL(*group->imageID(), QVChatController::chatRoomImageWidth);
        QVERIFY(url);
        QNetworkAccessManager network;
        QNetworkReply* reply = network.get(QNetworkRequest(QUrl(*url)));
        QTRY_VERIFY_WITH_TIMEOUT(reply->isFinished(), 5000);
        QCOMPARE(QImage::fromData(reply->readAll(), "JPEG").width(), 100);
        reply->deleteLater();

        // Only the server decides rights: bob's direct calls are refused.
        QCOMPARE(s.bobRefused("setChatroomName", {{"chatroomID", group->ID()}, {"name", "Bob's"}}), 10101);
        QCOMPARE(s.bobRefused("addParticipantsToChatroom",
                              {{"chatroomID", group->ID()},
                               {"players", QJsonArray{local::LocalChatRoutes::kRobotWest}}}),
                 10101);

        ChatRoomPtr fewer;
        const QList<QVPlayerLightPtr> bob{
            QVPlayerLight::fromDictionary({{"playerID", s.bobID}, {"pseudo", "bob"}})};
        chat.removeParticipant(bob.first(), group, [&](const ChatRoomPtr& r, const ErrorPtr&) { fewer = r; });
        QTRY_VERIFY_WITH_TIMEOUT(fewer, 5000);
        QCOMPARE(fewer->name(), "Wednesday");
        QCOMPARE(fewer->imageID(), publicID);
        QCOMPARE(s.bobEvents().last(), "CHAT:KICKED_FROM_CHATROOM");

        // A player without a room: the temporary room makes way for the server's.
        auto temporary = ChatRoom::fromDictionary({{"ID", "tmp-robot-west"}, {"type", "SINGLE"}});
        temporary->setTemporary(true);
        chat.mergeChatrooms({temporary});
        ChatRoomPtr privateRoom;
        chat.sendMessageToPlayer("Hello West", std::nullopt, std::nullopt, local::LocalChatRoutes::kRobotWest,
                                 temporary, "t-2",
                                 [&](const ChatRoomPtr& r, const ErrorPtr&) { privateRoom = r; });
        QTRY_VERIFY_WITH_TIMEOUT(privateRoom, 5000);
        QVERIFY(!chat.chatroomWithID("tmp-robot-west"));
        QCOMPARE(chat.chatroomWithID(privateRoom->ID()), privateRoom);
        QCOMPARE(privateRoom->otherParticipant()->pseudo(), "Robot West");
        QCOMPARE(chat.messagesForChatroom(privateRoom->ID()).last()->tempID(), "t-2");
    }
};

QTEST_MAIN(TestChatAssembled)
#include "tst_chatassembled.moc"
