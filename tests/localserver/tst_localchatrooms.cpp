/*
 * Tests the chat rooms of private tournaments on a local server with three signed-in players: who
 * may hide a message, what a reset changes, what an outsider is refused, when rooms open and how a
 * robot answers. A player is named by an index, which picks both the client and the player ID.
 * Calls go through the clients' message service, while write() puts messages straight into the
 * server's chat store, which the tests also read to check effects. Qt Test runs init() and
 * cleanup() around each test row, so no row sees what another left behind.
 */
#include "LocalServerFixture.h"
#include "services/LocalChatRoomRoutes.h"
#include "services/LocalChatRoutes.h"
#include "services/LocalPrivateStore.h"
#include "services/LocalRoomChatter.h"
#include "state/LocalChatStore.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QtTest>

using namespace qv;
using namespace qv::test;
using qv::local::LocalChatMessage;
using qv::local::LocalChatRoomRoutes;

namespace {
// ann and bob are in the rooms of the first tournament and cat alone in those of the second, so
// she is signed in and yet an outsider to the first.
const QString kTour = QStringLiteral("T5");
const QString kOther = QStringLiteral("T6");
} // namespace

// The moderation and the history reset of a private tournament's rooms: only the tournament's
// moderators hide messages, and a reset clears the caller's view alone.
class TestLocalChatRooms : public QObject {
    Q_OBJECT

    std::unique_ptr<LocalServerFixture> m_f;
    // ann moderates, bob plays, cat plays elsewhere.
    std::vector<std::unique_ptr<LocalClient>> m_clients;
    // Player IDs in the order of m_clients: 0 is ann, 1 is bob and 2 is cat in both lists, so
    // init() has to fill them in step.
    QList<qint64> m_ids;
    // The first room opened for kTour. It holds one message, the notice, before a test writes
    // anything; write() and the expected counts rely on that.
    QString m_general;

    std::pair<Answer, ErrorPtr> call(int who, const QString& endPoint, const QJsonObject& body) {
        return m_f->call(*m_clients.at(who), APIService::message, endPoint, body);
    }
    // Reduces a call to its error code, with 0 for a call without an error, so that 0 in a test
    // table stands for an accepted call.
    qint64 code(int who, const QString& endPoint, const QJsonObject& body) {
        const ErrorPtr error = call(who, endPoint, body).second;
        return error ? error->code() : 0;
    }
    // Stores the message without a service call, so no membership check is made and no event
    // reaches the other members. The room must exist and already hold a message, because the new
    // date is derived from the last one.
    QString write(const QString& roomID, qint64 author, const QString& body) {
        auto& room = *m_f->state().chat().room(roomID);
        LocalChatMessage m;
        m.id = m_f->state().chat().nextMessageID();
        m.roomID = roomID;
        m.authorID = author;
        // Keeps the dates of a room ascending: after a message dated 1000 the next gets 2000, and
        // the one after it 3000.
        m.date = room.messages.last().date + 1000;
        m.body = body;
        room.messages.append(m);
        // The room's own date has to move with its newest message, as nothing else updates it on
        // this path.
        room.updateDate = m.date;
        return m.id;
    }
    // "type:ID" of the chat messages waiting in a session's events.
    QStringList chatEvents(int who) {
        QStringList out;
        // Reading starts from 0 each time, so the result accumulates: an event found by one check
        // is still in the list at the next.
        for (const QJsonValue& e : m_f->state().eventsAfter(m_clients.at(who)->sessionID(), 0)) {
            const QJsonArray fields = e.toObject().value("fields").toArray();
            // Events of other kinds can wait in the same session; the value of the first field
            // tells the chat messages apart.
            if (fields.isEmpty() || fields.at(0).toObject().value("value").toString() != "CHAT_MESSAGE")
                continue;
            // The message travels as JSON text inside the "data" string, so it needs a second
            // parse before its type and ID can be read.
            const QJsonObject m =
                QJsonDocument::fromJson(fields.at(0).toObject().value("data").toString().toUtf8()).object();
            out << m.value("type").toString() + ":" + m.value("ID").toString();
        }
        return out;
    }
    // One page of up to 50 messages, more than a test here puts into a room, so the newest is on
    // it. A refused call gives an empty object, in which totalSize reads as 0.
    QJsonObject page(int who, const QString& roomID) {
        return call(who, "getMessagesForChatroom", {{"chatroomID", roomID}, {"offset", 0}, {"nbMax", 50}})
            .first.value_or(QJsonObject());
    }

private Q_SLOTS:
    void init() {
        m_f = std::make_unique<LocalServerFixture>();
        QVERIFY(m_f->start());
        m_clients.clear();
        m_ids.clear();
        for (const char* name : {"ann", "bob", "cat"}) {
            // The account has to exist before its client can sign in; its ID is appended in the
            // same pass as the client, which keeps the indexes equal.
            m_ids << m_f->account(name, "pw")->playerID;
            m_clients.push_back(m_f->client());
            QVERIFY(m_f->signIn(*m_clients.back(), name, "pw"));
        }
        m_general = LocalChatRoomRoutes::openTournamentRooms(m_f->state().chat(), kTour, {m_ids[0], m_ids[1]},
                                                             2, 1000)
                        .first();
        // cat's room gives the tests a real message that belongs to another tournament.
        LocalChatRoomRoutes::openTournamentRooms(m_f->state().chat(), kOther, {m_ids[2]}, 1, 1000);
    }
    // The clients go before the server they are connected to.
    void cleanup() {
        m_clients.clear();
        m_f.reset();
    }

    void moderation_data() {
        // The row's index into m_clients and m_ids. The expected "code" is 0 for success, 10101
        // when the caller or the message does not allow it, 10222 when the tournament has no such
        // message, and 10228 for a caller outside the tournament.
        QTest::addColumn<int>("caller");
        QTest::addColumn<QString>("message"); // "bob", "notice", "elsewhere" or an unknown ID
        QTest::addColumn<QString>("tournament");
        QTest::addColumn<qint64>("code");
        QTest::newRow("moderator") << 0 << "bob" << kTour << qint64(0);
        QTest::newRow("another player") << 1 << "bob" << kTour << qint64(10101);
        QTest::newRow("outside the tournament") << 2 << "bob" << kTour << qint64(10228);
        QTest::newRow("unknown message") << 0 << "M-none" << kTour << qint64(10222);
        // The message exists, but in a room of kOther. Naming a tournament that ann moderates does
        // not open it to her: the answer is the same as for an unknown ID.
        QTest::newRow("another tournament's message") << 0 << "elsewhere" << kTour << qint64(10222);
        QTest::newRow("a notice") << 0 << "notice" << kTour << qint64(10101);
    }
    void moderation() {
        QFETCH(int, caller);
        QFETCH(QString, message);
        QFETCH(QString, tournament);
        // All three candidates are prepared for each row, so the rows differ in the call alone and
        // not in the state of the rooms.
        const QString bobs = write(m_general, m_ids[1], "Who led a spade?");
        const QString elsewhere =
            write(LocalChatRoomRoutes::tournamentRoomID(kOther), m_ids[2], "Not yours to hide");
        const QString notice = m_f->state().chat().room(m_general)->messages.first().id;
        // Turns the row's keyword into a stored ID; other text, such as "M-none", is passed on as
        // it stands and serves as the unknown ID.
        const QString id = message == "bob"         ? bobs
                           : message == "elsewhere" ? elsewhere
                           : message == "notice"    ? notice
                                                    : message;
        const QJsonObject body{
            {"messageID", id}, {"categoryID", 15}, {"tournamentID", tournament}, {"moderated", true}};
        // QTEST compares with the column of that name in the current row.
        QTEST(code(caller, "moderateMessage", body), "code");
        // Looks at the store rather than the answer, and at the whole room, so a refused call that
        // hid some message after all would be noticed.
        const auto& held = m_f->state().chat().room(m_general)->messages;
        const bool hidden = std::any_of(held.begin(), held.end(), [](const LocalChatMessage& m) {
            return m.type == QLatin1String("MODERATED");
        });
        QCOMPARE(hidden, caller == 0 && message == "bob");
        // Refused rows end here; what follows needs a message that is hidden.
        if (!hidden)
            return;
        // The answer is the hidden message with its text; false brings it back.
        const QJsonObject answer = call(0, "moderateMessage", body).first.value_or(QJsonObject());
        QCOMPARE(answer.value("message").toObject().value("type").toString(), QStringLiteral("MODERATED"));
        QCOMPARE(answer.value("message").toObject().value("body").toString(),
                 QStringLiteral("Who led a spade?"));
        QJsonObject restore = body;
        restore.insert("moderated", false);
        QCOMPARE(call(0, "moderateMessage", restore)
                     .first.value_or(QJsonObject())
                     .value("message")
                     .toObject()
                     .value("type")
                     .toString(),
                 QStringLiteral("PLAYER"));
        // Each change reaches the members' open rooms as the message under its ID; the moderator,
        // who made them, is told nothing.
        QCOMPARE(chatEvents(1), (QStringList{"MODERATED:" + id, "MODERATED:" + id, "PLAYER:" + id}));
        QVERIFY(chatEvents(0).isEmpty());
    }

    // ann clears the general room: her view starts afresh and counts nothing unread, bob keeps
    // his; a later message reaches her; cat, not in the room, is refused.
    void reset() {
        write(m_general, m_ids[1], "One");
        write(m_general, m_ids[0], "Two");
        // The opening notice, "One" and "Two" make 3.
        QCOMPARE(page(0, m_general).value("totalSize").toInteger(), 3);
        QCOMPARE(code(0, "resetChatroomHistory", {{"chatroomID", m_general}}), 0);
        QCOMPARE(page(0, m_general).value("totalSize").toInteger(), 0);
        // The messages themselves are still stored: bob's count stays at 3 while ann's has dropped
        // to 0.
        QCOMPARE(page(1, m_general).value("totalSize").toInteger(), 3);
        const QJsonArray rooms = call(0, "getChatroomsForTournament", {{"tournamentID", kTour}})
                                     .first.value_or(QJsonObject())
                                     .value("chatrooms")
                                     .toArray();
        QCOMPARE(rooms.first().toObject().value("nbUnreadMessages").toInteger(), 0);
        // With nothing left in her view the key is left out altogether, not sent as an empty
        // message.
        QVERIFY(!rooms.first().toObject().contains("lastMessage"));
        write(m_general, m_ids[1], "Three");
        const QJsonArray after = page(0, m_general).value("messages").toArray();
        // The count is 1 and not 4, so the reset hides what came before it and does not merely
        // empty one page.
        QCOMPARE(after.size(), 1);
        QCOMPARE(after.first().toObject().value("body").toString(), QStringLiteral("Three"));
        QCOMPARE(code(2, "resetChatroomHistory", {{"chatroomID", m_general}}), 10228);
    }

    // Every call on a tournament's rooms from a player outside it is refused as such.
    void outsider_data() {
        QTest::addColumn<QString>("endPoint");
        QTest::addColumn<QString>("target"); // "room" or "message"
        QTest::newRow("page") << "getMessagesForChatroom"
                              << "room";
        QTest::newRow("room") << "getChatroom"
                              << "room";
        QTest::newRow("send") << "sendMessageToChatroom"
                              << "room";
        QTest::newRow("reset") << "resetChatroomHistory"
                               << "room";
        QTest::newRow("read mark") << "setMessageRead"
                                   << "message";
        QTest::newRow("delete") << "deleteMessage"
                                << "message";
        // "tournament" is handled like "room": the target only decides whether a messageID is
        // added to the body.
        QTest::newRow("rooms") << "getChatroomsForTournament"
                               << "tournament";
    }
    void outsider() {
        QFETCH(QString, endPoint);
        QFETCH(QString, target);
        const QString bobs = write(m_general, m_ids[1], "Who led a spade?");
        // One body carries the fields of all the endpoints in the table, so a refusal comes from
        // the caller being outside and not from a missing parameter.
        QJsonObject body{{"chatroomID", m_general}, {"offset", 0},      {"nbMax", 50},
                         {"body", "Hello"},         {"categoryID", 15}, {"tournamentID", kTour},
                         {"moderated", true}};
        if (target == "message")
            body.insert("messageID", bobs);
        QCOMPARE(code(2, endPoint, body), 10228);
        // bob's message is still the last one: a "Hello" that got through would stand after it.
        QCOMPARE(m_f->state().chat().room(m_general)->messages.last().id, bobs);
    }

    // The staff account moderates the rooms of a tournament it plays in, not of others.
    void staffModerates_data() {
        // Index of the player made staff: 1 is bob, who is in kTour, and 2 is cat, who is not.
        QTest::addColumn<int>("staff");
        QTest::addColumn<qint64>("code");
        QTest::newRow("in the tournament") << 1 << qint64(0);
        QTest::newRow("outside the tournament") << 2 << qint64(10228);
    }
    void staffModerates() {
        QFETCH(int, staff);
        // bob is refused as an ordinary player in moderation(), so his success here comes from
        // this setting.
        m_f->local.setDeveloper(staff == 1 ? "bob" : "cat");
        const QString anns = write(m_general, m_ids[0], "Mine");
        // The rooms' list also tells the client that it may moderate. cat is left out, since
        // outsider() shows that this call is refused to a player outside.
        if (staff == 1)
            QVERIFY(call(staff, "getChatroomsForTournament", {{"tournamentID", kTour}})
                        .first.value_or(QJsonObject())
                        .value("canModerate")
                        .toBool());
        QTEST(code(staff, "moderateMessage",
                   {{"messageID", anns}, {"categoryID", 15}, {"tournamentID", kTour}, {"moderated", true}}),
              "code");
        QCOMPARE(m_f->state().chat().room(m_general)->messages.last().type == QLatin1String("MODERATED"),
                 staff == 1);
    }

    // A private tournament's rooms open to a member as its page does: not to its owner before he
    // begins it, a deal's room not before he finished the deal. Until then nothing of them reaches
    // him, neither as events nor in his chat list or its count; from the next message that reaches
    // him, as his client lists them, they are listed, named after the tournament, and counted.
    void roomsOpenAsThePageDoes() {
        // A delay far beyond the length of the test keeps robot answers out of the events and
        // unread counts, which are compared exactly.
        m_f->local.roomChatter().setAnswerDelay(600'000);
        // ann owns the run but has not begun it, so owning it and playing it can be tested apart.
        const QString run = m_f->local.privateTournaments().addRun(
            {.name = QStringLiteral("Club evening"), .nbDeals = 2, .ownerID = m_ids[0]});
        const auto play = [&](int who) {
            const auto [answer, error] =
                m_f->call(*m_clients.at(who), APIService::tournament, "playPrivateTournament",
                          QJsonObject{{"tournamentID", run}, {"password", ""}});
            return answer && !error;
        };
        QVERIFY(play(1));
        const QString general = LocalChatRoomRoutes::tournamentRoomID(run);
        const QString deal = LocalChatRoomRoutes::tournamentRoomID(run, 1);
        // Lists "ID/name" for the tournament rooms in a player's chat list, skipping rooms of
        // other types.
        const auto listed = [&](int who) {
            QStringList out;
            for (const QJsonValue& room : call(who, "getChatroomsForPlayer", {{"offset", 0}, {"number", 50}})
                                              .first->value("chatrooms")
                                              .toArray())
                if (room.toObject().value("type").toString() == QLatin1String("TOURNAMENT"))
                    out << room.toObject().value("ID").toString() + "/" +
                               room.toObject().value("name").toString();
            return out;
        };
        const auto unread = [&] { return m_f->local.chat().unreadFor(m_ids[0]); };
        // bob writes through the service this time, unlike write(), because the events and the
        // unread count come from that path. Returns the new message's ID.
        const auto writes = [&](const QString& roomID, const QString& body) {
            return call(1, "sendMessageToChatroom",
                        {{"chatroomID", roomID}, {"categoryID", 15}, {"body", body}})
                .first->value("message")
                .toObject()
                .value("ID")
                .toString();
        };
        const QString before = writes(general, QStringLiteral("Before you began"));
        QCOMPARE(chatEvents(0), QStringList());
        QCOMPARE(listed(0), QStringList());
        QCOMPARE(unread(), 0);

        // Begun, as far as his list goes nothing has reached him yet.
        QVERIFY(play(0));
        QCOMPARE(listed(0), QStringList());
        QCOMPARE(unread(), 0);
        const QString after = writes(general, QStringLiteral("Welcome, host"));
        QCOMPARE(chatEvents(0), QStringList{"PLAYER:" + after});
        QCOMPARE(listed(0), QStringList{general + "/Club evening"});
        // Once the room is listed, the message from before she began counts too: "Before you
        // began" and "Welcome, host" make 2.
        QCOMPARE(unread(), 2);
        // The message had really been stored, so the empty results above were not for want of one.
        QVERIFY(!before.isEmpty());

        // bob has finished deal 1 and may write in its room; ann has not, so her events, list and
        // count must stay as they were.
        LocalChatRoomRoutes::noteDealFinished(m_f->state().chat(), run, 1, m_ids[1]);
        const QString spoiler = writes(deal, QStringLiteral("The spade finesse works"));
        QCOMPARE(chatEvents(0), QStringList{"PLAYER:" + after});
        QCOMPARE(listed(0), QStringList{general + "/Club evening"});
        QCOMPARE(unread(), 2);
        LocalChatRoomRoutes::noteDealFinished(m_f->state().chat(), run, 1, m_ids[0]);
        const QString reply = writes(deal, QStringLiteral("And the diamonds break"));
        QCOMPARE(chatEvents(0), (QStringList{"PLAYER:" + after, "PLAYER:" + reply}));
        QCOMPARE(listed(0).size(), 2);
        // The 2 from the general room plus both messages of the deal's room, including the one
        // written before she finished the deal.
        QCOMPARE(unread(), 4);
        QVERIFY(!spoiler.isEmpty());
    }

    // A robot answers a player who writes in the tournament's room.
    void robotAnswers() {
        // Short enough for the answer to arrive well within the 5000 ms allowed below.
        m_f->local.roomChatter().setAnswerDelay(50);
        const qint64 before = page(1, m_general).value("totalSize").toInteger();
        QCOMPARE(code(0, "sendMessageToChatroom", {{"chatroomID", m_general}, {"body", "Anyone there?"}}), 0);
        // ann's own message and one answer: a room that held 1 message must come to hold 3. The
        // page is fetched again until it does, as the answer comes later than the call's return.
        QTRY_COMPARE_WITH_TIMEOUT(page(1, m_general).value("totalSize").toInteger(), before + 2, 5000);
        const QJsonObject last = page(1, m_general).value("messages").toArray().last().toObject();
        QCOMPARE(last.value("author").toObject().value("playerID").toInteger(),
                 qv::local::LocalChatRoutes::kRobotNorth);
        // Which line the robot picks is not fixed, so the text is looked up among all its lines.
        QVERIFY(qv::local::LocalRoomChatter::lines().contains(last.value("body").toString()));
    }
};

// Supplies main(). The .moc file has to be included after the class, because a Q_OBJECT class
// defined in a .cpp file has no header for moc to work from.
QTEST_MAIN(TestLocalChatRooms)
#include "tst_localchatrooms.moc"
