#include "LocalDataFile.h"
#include "LocalServerFixture.h"
#include "TeamPlayersFixture.h"
#include "services/LocalChatRoutes.h"
#include "services/LocalImageHost.h"
#include "state/LocalDatabase.h"

#include "platform/Clock.h"

#include <QBuffer>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QScopeGuard>
#include <QtTest>

using namespace qv;
using namespace qv::test;
using qv::local::LocalChatRoutes;

namespace {

// Keeps the order of the list, which lets callers check which room comes first. An entry without
// an ID yields an empty string, so the result has as many items as the list.
QStringList idsOf(const QJsonArray& list) {
    QStringList out;
    for (const QJsonValue& v : list)
        out << v.toObject().value("ID").toString();
    return out;
}

} // namespace

// The chat of the local server through the real client: seeded rooms and paging, messages between
// two accounts with their events and counts, the administration rights of group rooms.
class TestLocalChat : public QObject, public TeamPlayersFixture {
    Q_OBJECT

    std::pair<Answer, ErrorPtr> call(LocalClient& c, const QString& endPoint, const QJsonObject& body) {
        return m_f->call(c, APIService::message, endPoint, body);
    }
    // Returns the answer of a call that must succeed. After a failure it returns an empty object
    // and the test runs on, so later comparisons may fail as well; the first reported failure is
    // the one that names the endpoint.
    QJsonObject ok(LocalClient& c, const QString& endPoint, const QJsonObject& body) {
        const auto result = call(c, endPoint, body);
        // QVERIFY2 leaves the enclosing function with a bare return, which does not compile in a
        // function that returns a value. The lambda gives it a void function to leave.
        [&] {
            QVERIFY2(result.first && !result.second, qPrintable(endPoint + ": " + describe(result.second)));
        }();
        return result.first.value_or(QJsonObject());
    }
    // Gives 0 when the call succeeds, so comparing with 0 checks that nothing was refused, as
    // blockedThroughTheRelations() does before the block.
    qint64 refusal(LocalClient& c, const QString& endPoint, const QJsonObject& body) {
        const ErrorPtr error = call(c, endPoint, body).second;
        return error ? error->code() : 0;
    }
    QString robotRoom(qint64 playerID) { return m_f->local.chat().robotChatOf(playerID); }
    // Asks the player service rather than the chat service. A failed call or a missing count gives
    // -1, which cannot be mistaken for a true count of 0.
    qint64 unreadInContext(LocalClient& c) {
        const auto [answer, error] = m_f->call(c, APIService::player, "getContextInfo");
        return answer ? answer->value("contextInfo").toObject().value("nbNewMessage").toInteger(-1) : -1;
    }
    // The chat events logged for the player's session, as "category:data" lines.
    QStringList chatEvents(LocalClient& c) {
        QStringList out;
        // Reading starts from 0, not from the last look, so a second call within one test returns
        // the earlier events again along with the new ones.
        for (const QJsonValue& e : m_f->state().eventsAfter(c.sessionID(), 0)) {
            const QJsonArray fields = e.toObject().value("fields").toArray();
            const QString category = fields.at(0).toObject().value("value").toString();
            // The data of a message event is itself JSON held in a string, so it is parsed a
            // second time to reach the body. A picture sent without text therefore gives
            // "CHAT_MESSAGE:" with nothing after the colon.
            if (category == "CHAT_MESSAGE")
                out << category + ":" +
                           QJsonDocument::fromJson(fields.at(0).toObject().value("data").toString().toUtf8())
                               .object()
                               .value("body")
                               .toString();
            else if (category == "CHAT")
                out << fields.at(1).toObject().value("value").toString() + ":" +
                           fields.at(1).toObject().value("data").toString();
        }
        return out;
    }

private Q_SLOTS:
    // Qt Test runs init() and cleanup() around every test function and every data row, so each row
    // of refusals() goes through its own start and stop.
    void init() { startTeamPlayers(); }
    void cleanup() { stopTeamPlayers(); }

    void seededRoomsPageFromTheNewest() {
        // A new account has no conversation until someone writes to it.
        QCOMPARE(ok(*m_ann, "getChatroomsForPlayer", {{"offset", 0}, {"number", 50}}).value("totalSize"), 0);
        QCOMPARE(m_f->local.chat().unreadFor(m_annID), 0);
        robotRoom(m_annID);
        const QJsonObject rooms = ok(*m_ann, "getChatroomsForPlayer", {{"offset", 0}, {"number", 50}});
        QCOMPARE(rooms.value("totalSize").toInteger(), 2);
        const QJsonArray list = rooms.value("chatrooms").toArray();
        QCOMPARE(idsOf(list).first(), robotRoom(m_annID));
        QCOMPARE(list.at(1).toObject().value("type").toString(), "GROUP");
        QCOMPARE(list.at(1).toObject().value("administrators").toArray(),
                 QJsonArray{LocalChatRoutes::kRobotEast});
        QCOMPARE(unreadInContext(*m_ann), 0);

        const auto search = [&](const char* text) {
            return idsOf(
                ok(*m_ann, "getChatroomsForPlayer", {{"offset", 0}, {"number", 50}, {"search", text}})
                    .value("chatrooms")
                    .toArray());
        };
        QCOMPARE(search("north"), QStringList{robotRoom(m_annID)});
        QCOMPARE(search("CORNER").size(), 1);
        QVERIFY(search("nobody").isEmpty());

        const auto page = [&](int offset, int nbMax) {
            return ok(*m_ann, "getMessagesForChatroom",
                      {{"chatroomID", robotRoom(m_annID)},
                       {"categoryID", 0},
                       {"offset", offset},
                       {"nbMax", nbMax}});
        };
        const QJsonObject newest = page(0, 50);
        QCOMPARE(newest.value("totalSize").toInteger(), LocalChatRoutes::kSeedMessages);
        const QJsonArray messages = newest.value("messages").toArray();
        QCOMPARE(messages.size(), 50);
        QCOMPARE(messages.last().toObject().value("body").toString(), "Deal 120: what would you have led?");
        QVERIFY(messages.first().toObject().value("date").toInteger() <
                messages.last().toObject().value("date").toInteger());
        const QJsonArray oldest = page(100, 50).value("messages").toArray();
        QCOMPARE(oldest.size(), 20);
        QCOMPARE(oldest.first().toObject().value("body").toString(), "Deal 1: what would you have led?");
        QVERIFY(oldest.first().toObject().value("read").toBool());
        QCOMPARE(oldest.first().toObject().value("author").toObject().value("pseudo").toString(),
                 "Robot North");
    }

    void aRobotWrites() {
        const QString room = robotRoom(m_annID);
        QVERIFY(m_f->local.chat().write(LocalChatRoutes::kRobotNorth, room, "Your lead?"));
        // With the extra "x" the ID no longer matches Bob's robot room. write() reports this by
        // returning false, and the count and events below show that just the first message went
        // through.
        QVERIFY(!m_f->local.chat().write(LocalChatRoutes::kRobotNorth, robotRoom(m_bobID) + "x", "No"));
        QCOMPARE(unreadInContext(*m_ann), 1);
        QCOMPARE(chatEvents(*m_ann), QStringList{"CHAT_MESSAGE:Your lead?"});
    }

    // The image host takes the player's own preset from the context and a JPEG, and serves the
    // picture at full size or at a width.
    void imageHostStoresAndScales() {
        const QJsonObject context =
            m_f->call(*m_ann, APIService::player, "getContextInfo").first->value("contextInfo").toObject();
        const QString preset = context.value("cloudinaryChatUploadPreset").toString();
        QVERIFY(preset.startsWith(local::LocalImageHost::kPreset + "_"));
        // The sides are chosen so that scaling gives whole numbers: at width 50 the height becomes
        // 120 * 50 / 200 = 30, the size expected further down.
        QImage image(200, 120, QImage::Format_RGB32);
        image.fill(Qt::red);
        QByteArray jpeg;
        QBuffer buffer(&jpeg);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "JPEG", 100);
        const QString base = m_f->server().baseUrl().toString(QUrl::StripTrailingSlash);
        QNetworkAccessManager network;
        // Turns an asynchronous reply into a pair of HTTP status and body. The wait sits in its
        // own lambda because the macro returns on a timeout; the outer lambda then still goes on
        // to read the reply.
        const auto exchange = [&](QNetworkReply* reply) {
            [&] { QTRY_VERIFY_WITH_TIMEOUT(reply->isFinished(), 5000); }();
            // deleteLater() frees the reply when control is back in the event loop, so the status
            // and the body can still be read in the next statement.
            reply->deleteLater();
            return std::pair{reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(),
                             reply->readAll()};
        };
        // The picture travels as a base64 data URL inside a JSON body, next to the preset. Passing
        // the preset as a parameter lets the same request be tried with a wrong one.
        const auto upload = [&](const QString& usedPreset, const QByteArray& bytes) {
            QNetworkRequest request(QUrl(base + local::LocalImageHost::uploadPath()));
            request.setHeader(QNetworkRequest::ContentTypeHeader, "Application/json");
            const QJsonObject body{
                {"file", QString("data:image/jpg;base64," + QString::fromLatin1(bytes.toBase64()))},
                {"upload_preset", usedPreset}};
            return exchange(network.post(request, QJsonDocument(body).toJson()));
        };
        const auto [status, answer] = upload(preset, jpeg);
        QCOMPARE(status, 200);
        const QString id = QJsonDocument::fromJson(answer).object().value("public_id").toString();
        QVERIFY(!id.isEmpty());
        // A foreign preset is refused even with a good picture, and the answer carries an error
        // object. The line after next swaps the roles: the right preset with bytes that are no
        // picture is refused with the same status.
        QCOMPARE(upload("other", jpeg).first, 400);
        QVERIFY(QJsonDocument::fromJson(upload("other", jpeg).second).object().value("error").isObject());
        QCOMPARE(upload(preset, "not a picture").first, 400);

        const auto fetch = [&](const QString& path) {
            return exchange(network.get(QNetworkRequest(QUrl(base + "/velmora/image/upload/" + path))));
        };
        // The slash is left unescaped so that an ID containing one keeps its path segments; other
        // reserved characters are percent-encoded.
        const QString escaped = QString::fromLatin1(QUrl::toPercentEncoding(id, "/"));
        QCOMPARE(QImage::fromData(fetch("v1/" + escaped).second, "JPEG").size(), QSize(200, 120));
        QCOMPARE(QImage::fromData(fetch("w_50/v1/" + escaped).second, "JPEG").size(), QSize(50, 30));
        // An unknown ID and a known ID under "v2" in place of "v1" both give 404, so the version
        // segment is part of what must match.
        QCOMPARE(fetch("v1/unknown").first, 404);
        QCOMPARE(fetch("w_50/v2/" + escaped).first, 404);
    }

    // Qt Test calls this once, before init() has run for the rows, so IDs handed out by the server
    // cannot be written here. The bodies hold placeholders such as $ROOM, which refusals() fills
    // in for each row.
    void refusals_data() {
        QTest::addColumn<QString>("endPoint");
        QTest::addColumn<QString>("body");
        QTest::addColumn<qint64>("code");
        // The codes in these rows follow the cause: 10220 for a room that is not found, 10221 for
        // a room the player is not in, 10222 for a message that cannot be used, 10168 for an
        // unknown player, and 10101 for a bad argument or a missing right.
        QTest::newRow("unknown room") << "getChatroom"
                                      << R"({"chatroomID": "R999"})" << 10220LL;
        QTest::newRow("another player's room") << "getChatroom"
                                               << R"({"chatroomID": "$BOBROOM"})" << 10221LL;
        QTest::newRow("messages of another player's room")
            << "getMessagesForChatroom"
            << R"({"chatroomID": "$BOBROOM", "offset": 0, "nbMax": 10})" << 10221LL;
        QTest::newRow("write in another player's room")
            << "sendMessageToChatroom"
            << R"({"chatroomID": "$BOBROOM", "body": "hi"})" << 10221LL;
        QTest::newRow("write in an unknown room") << "sendMessageToChatroom"
                                                  << R"({"chatroomID": "R999", "body": "hi"})" << 10220LL;
        QTest::newRow("neither body nor picture") << "sendMessageToChatroom"
                                                  << R"({"chatroomID": "$ROOM", "body": ""})" << 10101LL;
        // $LONG becomes 1025 characters, one more than the limit, so an off-by-one in the length
        // check would show.
        QTest::newRow("body over 1024") << "sendMessageToChatroom"
                                        << R"({"chatroomID": "$ROOM", "body": "$LONG"})" << 10101LL;
        QTest::newRow("unknown quote")
            << "sendMessageToChatroom"
            << R"({"chatroomID": "$ROOM", "body": "hi", "quotedMessageID": "M0"})" << 10222LL;
        // The quoted message exists, but in Bob's room. A quote has to come from the room being
        // written to, and a foreign one is answered like an unknown one.
        QTest::newRow("quote of another room")
            << "sendMessageToChatroom"
            << R"({"chatroomID": "$ROOM", "body": "hi", "quotedMessageID": "$BOBMESSAGE"})" << 10222LL;
        QTest::newRow("unknown player") << "sendMessageToPlayer"
                                        << R"({"playerID": 424242, "body": "hi"})" << 10168LL;
        QTest::newRow("to oneself") << "sendMessageToPlayer"
                                    << R"({"playerID": $ANN, "body": "hi"})" << 10101LL;
        QTest::newRow("read an unknown message") << "setMessageRead"
                                                 << R"({"messageID": "M0"})" << 10222LL;
        // Unlike a foreign quote, which gives 10222, marking a message of a foreign room as read
        // is answered with the code for the room, 10221.
        QTest::newRow("read another room's message") << "setMessageRead"
                                                     << R"({"messageID": "$BOBMESSAGE"})" << 10221LL;
        // The message is in Ann's own room but a robot wrote it. The answer is the same code as
        // for a message that does not exist.
        QTest::newRow("delete another's message") << "deleteMessage"
                                                  << R"({"messageID": "$ROBOTMESSAGE"})" << 10222LL;
        QTest::newRow("rename a group as a plain member")
            << "setChatroomName"
            << R"({"chatroomID": "$GROUP", "name": "Mine"})" << 10101LL;
        QTest::newRow("add to a group as a plain member")
            << "addParticipantsToChatroom"
            << R"({"chatroomID": "$GROUP", "players": [$BOB]})" << 10101LL;
        QTest::newRow("remove from a group as a plain member")
            << "removeParticipantFromChatroom"
            << R"({"chatroomID": "$GROUP", "playerID": 900001})" << 10101LL;
        QTest::newRow("picture of a private room") << "setChatroomImage"
                                                   << R"({"chatroomID": "$ROOM", "imageID": "x"})" << 10101LL;
        // A name made of spaces counts as no name, so the check has to look at the trimmed text.
        QTest::newRow("group without a name") << "createGroupChatroom"
                                              << R"({"name": "  ", "players": []})" << 10101LL;
        QTest::newRow("group name over 64") << "createGroupChatroom"
                                            << R"({"name": "$NAME65", "players": []})" << 10101LL;
        QTest::newRow("group with an unknown player")
            << "createGroupChatroom"
            << R"({"name": "Ours", "players": [424242]})" << 10168LL;
        // Asking for the private room with a player does not create it. Sending a first message
        // does, as messagesReachTheOtherPlayerAndCount() shows.
        QTest::newRow("no private room yet") << "getChatroomWithPlayer"
                                             << R"({"playerID": $BOB})" << 10220LL;
    }
    void refusals() {
        QFETCH(QString, endPoint);
        QFETCH(QString, body);
        QFETCH(qint64, code);
        const QString bobRoom = robotRoom(m_bobID);
        const QString room = robotRoom(m_annID);
        const QJsonArray annRooms =
            ok(*m_ann, "getChatroomsForPlayer", {{"offset", 0}, {"number", 50}}).value("chatrooms").toArray();
        // The room holds 120 seeded messages and the offset counts from the newest, so offset 119
        // with one message asked gives the oldest. The client is a parameter because Bob's room
        // can be read by Bob but not by Ann.
        const auto firstMessage = [&](LocalClient& c, const QString& id) {
            return ok(c, "getMessagesForChatroom", {{"chatroomID", id}, {"offset", 119}, {"nbMax", 1}})
                .value("messages")[0]
                .toObject()
                .value("ID")
                .toString();
        };
        // $BOB must be replaced last: it is also the start of $BOBROOM and $BOBMESSAGE, and
        // replaced first it would turn "$BOBROOM" into Bob's number followed by "ROOM". $ANN and
        // $BOB stand without quotes in the bodies, so they end up as JSON numbers.
        body.replace("$BOBROOM", bobRoom)
            .replace("$ROOM", room)
            .replace("$GROUP", annRooms.at(1).toObject().value("ID").toString())
            .replace("$BOBMESSAGE", firstMessage(*m_bob, bobRoom))
            .replace("$ROBOTMESSAGE", firstMessage(*m_ann, room))
            .replace("$LONG", QString(1025, 'a'))
            .replace("$NAME65", QString(65, 'n'))
            .replace("$ANN", QString::number(m_annID))
            .replace("$BOB", QString::number(m_bobID));
        // One message is enough here because totalSize covers the whole room. The same request
        // after the refusal shows whether a message was added to Ann's robot room or taken from
        // it.
        const qint64 total =
            ok(*m_ann, "getMessagesForChatroom", {{"chatroomID", room}, {"offset", 0}, {"nbMax", 1}})
                .value("totalSize")
                .toInteger();
        QCOMPARE(refusal(*m_ann, endPoint, QJsonDocument::fromJson(body.toUtf8()).object()), code);
        // A refusal changes nothing.
        QCOMPARE(ok(*m_ann, "getMessagesForChatroom", {{"chatroomID", room}, {"offset", 0}, {"nbMax", 1}})
                     .value("totalSize")
                     .toInteger(),
                 total);
    }

    void messagesReachTheOtherPlayerAndCount() {
        const QJsonObject first =
            ok(*m_ann, "sendMessageToPlayer", {{"playerID", m_bobID}, {"body", "Hello"}});
        const QJsonObject room = first.value("chatroom").toObject();
        QCOMPARE(room.value("type").toString(), "SINGLE");
        QCOMPARE(room.value("participants").toArray().size(), 2);
        QCOMPARE(room.value("lastMessage").toObject().value("body").toString(), "Hello");
        const QString roomID = room.value("ID").toString();
        // An existing private room is reused, the tempID echoed.
        const QJsonObject second =
            ok(*m_ann, "sendMessageToPlayer", {{"playerID", m_bobID}, {"body", "Again"}, {"tempID", "t-2"}});
        QCOMPARE(second.value("chatroom").toObject().value("ID").toString(), roomID);
        QCOMPARE(
            second.value("chatroom").toObject().value("lastMessage").toObject().value("tempID").toString(),
            "t-2");
        // A message may lack a body as long as it names a picture, the counterpart of the "neither
        // body nor picture" refusal.
        const QJsonObject picture =
            ok(*m_bob, "sendMessageToChatroom",
               {{"chatroomID", roomID}, {"mediaID", "chat/p1"}, {"mediaSize", "640x480"}});
        QCOMPARE(picture.value("message").toObject().value("mediaSize").toString(), "640x480");

        // A sender gets no event for their own message: Bob sees Ann's two and not his picture,
        // while Ann sees just the picture, whose body is empty.
        QCOMPARE(chatEvents(*m_bob), (QStringList{"CHAT_MESSAGE:Hello", "CHAT_MESSAGE:Again"}));
        QCOMPARE(chatEvents(*m_ann), QStringList{"CHAT_MESSAGE:"});
        QCOMPARE(unreadInContext(*m_bob), 2);
        QCOMPARE(unreadInContext(*m_ann), 1);
        const QString secondID =
            second.value("chatroom").toObject().value("lastMessage").toObject().value("ID").toString();
        // Marking the second message as read also covers the first, since Bob's count falls from 2
        // straight to 0.
        ok(*m_bob, "setMessageRead", {{"categoryID", 0}, {"messageID", secondID}});
        QCOMPARE(unreadInContext(*m_bob), 0);
        QCOMPARE(ok(*m_bob, "getChatroom", {{"chatroomID", roomID}})
                     .value("chatroom")
                     .toObject()
                     .value("nbUnreadMessages")
                     .toInteger(),
                 0);
        QCOMPARE(ok(*m_ann, "getChatroomWithPlayer", {{"playerID", m_bobID}})
                     .value("chatroom")
                     .toObject()
                     .value("ID")
                     .toString(),
                 roomID);

        // A quote travels with the message; a deleted message keeps only its kind.
        const QJsonObject reply = ok(*m_bob, "sendMessageToChatroom",
                                     {{"chatroomID", roomID}, {"body", "Re"}, {"quotedMessageID", secondID}});
        QCOMPARE(reply.value("message").toObject().value("quotedMessage").toObject().value("body").toString(),
                 "Again");
        ok(*m_ann, "deleteMessage", {{"messageID", secondID}});
        const QJsonArray page =
            ok(*m_ann, "getMessagesForChatroom", {{"chatroomID", roomID}, {"offset", 0}, {"nbMax", 10}})
                .value("messages")
                .toArray();
        // The page runs Hello, Again, picture, Re, so index 1 is the message just deleted. It
        // keeps its place in the room, which leaves the positions of the others unchanged.
        QCOMPARE(page.at(1).toObject().value("type").toString(), "DELETED");
        QVERIFY(!page.at(1).toObject().contains("body"));

        // Once the relations say so, a blocked sender is refused.
        m_f->state().chat().setBlockedBy(
            [&](qint64 from, qint64 to) { return from == m_annID && to == m_bobID; });
        // The block holds on both ways of writing, by player and by room, so knowing the ID of the
        // existing private room does not get round it.
        QCOMPARE(refusal(*m_ann, "sendMessageToPlayer", {{"playerID", m_bobID}, {"body", "Hm"}}), 10169);
        QCOMPARE(refusal(*m_ann, "sendMessageToChatroom", {{"chatroomID", roomID}, {"body", "Hm"}}), 10169);
    }

    // The assembled server asks the relation store: once Bob blocks Ann, her messages to him are refused.
    void blockedThroughTheRelations() {
        // The first message has to pass. Without this check, the refusal at the end could not be
        // put down to the block.
        QCOMPARE(refusal(*m_ann, "sendMessageToPlayer", {{"playerID", m_bobID}, {"body", "Hello"}}), 0);
        // Bob is the caller and Ann the player named in the link, the direction that matters for
        // Ann's messages to him.
        const auto [linked, error] =
            m_f->call(*m_bob, APIService::player, "setLink", QJsonObject{{"playerID", m_annID}, {"mask", 8}});
        QVERIFY2(linked && !error, qPrintable(describe(error)));
        QCOMPARE(refusal(*m_ann, "sendMessageToPlayer", {{"playerID", m_bobID}, {"body", "Hello again"}}),
                 10169);
    }

    void groupAdministrationChecksRights() {
        const QJsonObject created =
            ok(*m_ann, "createGroupChatroom",
               {{"name", "Tuesday"}, {"players", QJsonArray{m_bobID, LocalChatRoutes::kRobotNorth}}});
        const QJsonObject group = created.value("chatroom").toObject();
        const QString id = group.value("ID").toString();
        QCOMPARE(group.value("administrators").toArray(), QJsonArray{m_annID});
        QCOMPARE(group.value("participants").toArray().size(), 3);

        QCOMPARE(refusal(*m_bob, "setChatroomName", {{"chatroomID", id}, {"name", "Mine"}}), 10101);
        ok(*m_ann, "addAdministrators", {{"chatroomID", id}, {"players", QJsonArray{m_bobID}}});
        ok(*m_bob, "setChatroomName", {{"chatroomID", id}, {"name", "Wednesday"}});
        const QJsonObject fewer =
            ok(*m_ann, "removeAdministrator", {{"chatroomID", id}, {"playerID", m_bobID}})
                .value("chatroom")
                .toObject();
        QCOMPARE(fewer.value("name").toString(), "Wednesday");
        QCOMPARE(fewer.value("administrators").toArray(), QJsonArray{m_annID});

        // The last administrator stays while others do.
        QCOMPARE(refusal(*m_ann, "leaveChatroom", {{"chatroomID", id}}), 10223);
        QCOMPARE(refusal(*m_ann, "removeAdministrator", {{"chatroomID", id}, {"playerID", m_annID}}), 10223);

        ok(*m_ann, "setAlertsForChatroom", {{"chatroomID", id}, {"enabled", false}});
        QVERIFY(ok(*m_ann, "getChatroom", {{"chatroomID", id}})
                    .value("chatroom")
                    .toObject()
                    .value("muted")
                    .toBool());

        ok(*m_ann, "removeParticipantFromChatroom", {{"chatroomID", id}, {"playerID", m_bobID}});
        QCOMPARE(chatEvents(*m_bob), (QStringList{"CHAT_MESSAGE:Ann created the group.",
                                                  "CHAT_MESSAGE:Bob renamed the group \"Wednesday\".",
                                                  "KICKED_FROM_CHATROOM:" + id}));
        QCOMPARE(refusal(*m_bob, "getChatroom", {{"chatroomID", id}}), 10221);

        // A private room left leaves the other player's list only.
        ok(*m_ann, "sendMessageToPlayer", {{"playerID", m_bobID}, {"body", "Sorry"}});
        const QString single = ok(*m_ann, "getChatroomWithPlayer", {{"playerID", m_bobID}})
                                   .value("chatroom")
                                   .toObject()
                                   .value("ID")
                                   .toString();
        ok(*m_ann, "leaveChatroom", {{"chatroomID", single}});
        QVERIFY(!idsOf(ok(*m_ann, "getChatroomsForPlayer", {{"offset", 0}, {"number", 50}})
                           .value("chatrooms")
                           .toArray())
                     .contains(single));
        QVERIFY(idsOf(ok(*m_bob, "getChatroomsForPlayer", {{"offset", 0}, {"number", 50}})
                          .value("chatrooms")
                          .toArray())
                    .contains(single));
        const QJsonArray suggested = ok(*m_ann, "getSuggestedParticipants", {}).value("players").toArray();
        QVERIFY(!suggested.isEmpty());
    }

    // The members who stay read, as a line of the service, that one left or was removed; the one
    // who went reads nothing more of the group.
    void groupSaysWhoWent_data() {
        QTest::addColumn<bool>("removed");
        QTest::addColumn<QString>("line");
        QTest::newRow("left") << false << "Bob left the group.";
        QTest::newRow("removed") << true << "Bob was removed from the group.";
    }
    void groupSaysWhoWent() {
        QFETCH(bool, removed);
        QFETCH(QString, line);
        const QString id =
            ok(*m_ann, "createGroupChatroom",
               {{"name", "Tuesday"}, {"players", QJsonArray{m_bobID, LocalChatRoutes::kRobotNorth}}})
                .value("chatroom")
                .toObject()
                .value("ID")
                .toString();
        // The same departure by two routes: Ann removes Bob, or Bob leaves by himself. The checks
        // below are shared, and just the expected line differs between the rows.
        if (removed)
            ok(*m_ann, "removeParticipantFromChatroom", {{"chatroomID", id}, {"playerID", m_bobID}});
        else
            ok(*m_bob, "leaveChatroom", {{"chatroomID", id}});
        QCOMPARE(chatEvents(*m_ann), QStringList{"CHAT_MESSAGE:" + line});
        QVERIFY(!chatEvents(*m_bob).contains("CHAT_MESSAGE:" + line));
        const QJsonObject last = ok(*m_ann, "getChatroom", {{"chatroomID", id}})
                                     .value("chatroom")
                                     .toObject()
                                     .value("lastMessage")
                                     .toObject();
        // The line is stored as the last message of the room, not merely sent as an event. It has
        // the type SYSTEM and no author, since no player wrote it.
        QCOMPARE(last.value("type").toString(), "SYSTEM");
        QCOMPARE(last.value("body").toString(), line);
        QVERIFY(!last.contains("author"));
    }

    // The members read who made the group and each new name it takes; its maker, answered with
    // the room, is not told he made it and has nothing unread; a name given again says nothing.
    void groupSaysItWasMadeAndRenamed() {
        const QJsonObject group =
            ok(*m_ann, "createGroupChatroom", {{"name", "Tuesday"}, {"players", QJsonArray{m_bobID}}})
                .value("chatroom")
                .toObject();
        const QString id = group.value("ID").toString();
        const QString made = "Ann created the group.";
        QCOMPARE(group.value("lastMessage").toObject().value("body").toString(), made);
        QCOMPARE(group.value("lastMessage").toObject().value("type").toString(), "SYSTEM");
        QCOMPARE(group.value("nbUnreadMessages").toInteger(), 0);
        QCOMPARE(chatEvents(*m_bob), QStringList{"CHAT_MESSAGE:" + made});
        QVERIFY(chatEvents(*m_ann).isEmpty());

        ok(*m_ann, "setChatroomName", {{"chatroomID", id}, {"name", "Wednesday"}});
        ok(*m_ann, "setChatroomName", {{"chatroomID", id}, {"name", "Wednesday"}});
        const QString renamed = "CHAT_MESSAGE:Ann renamed the group \"Wednesday\".";
        QCOMPARE(chatEvents(*m_bob), (QStringList{"CHAT_MESSAGE:" + made, renamed}));
        QCOMPARE(chatEvents(*m_ann), QStringList{renamed});
    }

    // A private room that a first message brings is read with its members, which name it.
    void privateRoomComesWithItsMembers() {
        const QString id = ok(*m_bob, "sendMessageToPlayer", {{"playerID", m_annID}, {"body", "Hi Ann"}})
                               .value("chatroom")
                               .toObject()
                               .value("ID")
                               .toString();
        QList<qint64> members;
        for (const QJsonValue& p : ok(*m_ann, "getChatroom", {{"chatroomID", id}})
                                       .value("chatroom")
                                       .toObject()
                                       .value("participants")
                                       .toArray())
            members << p.toObject().value("playerID").toInteger();
        // The comparison fixes the order as well: the player who sent the first message comes
        // before the one who received it.
        QCOMPARE(members, (QList<qint64>{m_bobID, m_annID}));
    }

    // A friend is suggested before any word was exchanged; a blocked player never is.
    void suggestionsHoldFriendsNotTheBlocked() {
        using Relations = local::LocalRelationStore;
        const auto suggested = [this] {
            QList<qint64> ids;
            for (const QJsonValue& p : ok(*m_ann, "getSuggestedParticipants", {}).value("players").toArray())
                ids << p.toObject().value("playerID").toInteger();
            return ids;
        };
        QVERIFY(!suggested().contains(m_bobID));
        // Becoming friends takes two steps, Ann's request and then Bob's acceptance. They are made
        // directly on the relation store, and checking each outcome makes sure the step really
        // changed something.
        QCOMPARE(m_f->state().relations().change(m_annID, m_bobID, Relations::pending, {}),
                 Relations::Outcome::changed);
        QCOMPARE(m_f->state().relations().change(m_bobID, m_annID, Relations::friends, {}),
                 Relations::Outcome::changed);
        QVERIFY(suggested().contains(m_bobID));
        ok(*m_ann, "sendMessageToPlayer", {{"playerID", m_bobID}, {"body", "Hi"}});
        // Bob now qualifies twice, as a friend and as someone Ann has written to, and must still
        // be listed once.
        QCOMPARE(suggested().count(m_bobID), 1);
        // Here Ann does the blocking. It outweighs both the friendship and the messages exchanged.
        QCOMPARE(m_f->state().relations().change(m_annID, m_bobID, Relations::blocked, {}),
                 Relations::Outcome::changed);
        QVERIFY(!suggested().contains(m_bobID));
    }

    void chatIsSavedWithTheAccounts() {
        QTemporaryDir dir;
        const QString path = dir.filePath("state.json");
        QVERIFY(m_f->state().open(path));
        ok(*m_ann, "sendMessageToPlayer", {{"playerID", m_bobID}, {"body", "Kept"}});
        QVERIFY(m_f->state().save());
        // A second state object, opened on the same path, can know the message just from the file,
        // so this tests what was stored and not what is still in memory. The unread count has to
        // survive along with the text.
        local::LocalServerState reopened;
        QVERIFY(reopened.open(path));
        QCOMPARE(reopened.chat().unreadFor(m_bobID), 1);
        QCOMPARE(reopened.chat().privateRoom(m_annID, m_bobID)->messages.last().body.value_or(""), "Kept");
    }

    // A message the data file cannot take is refused, and the receiver hears nothing of it.
    void refusedMessageSendsNoEvent() {
        QTemporaryDir dir;
        const QString path = dir.filePath("state.json");
        QVERIFY(m_f->state().open(path));
        const QStringList sessions = m_f->state().sessionsOf(m_bobID);
        QVERIFY(!sessions.isEmpty());
        const auto told = [&](const QString& body) {
            int count = 0;
            for (const QJsonValue& e : m_f->state().eventsAfter(sessions.first(), 0))
                count += QJsonDocument(e.toObject()).toJson().contains(body.toUtf8()) ? 1 : 0;
            return count;
        };
        {
            // Another writer holds the file, as a locked or full one refuses.
            local::LocalDatabase holder;
            QVERIFY(holder.open(path));
            QVERIFY(holder.exec("BEGIN EXCLUSIVE"));
            QCOMPARE(refusal(*m_ann, "sendMessageToPlayer", {{"playerID", m_bobID}, {"body", "Unkept"}}),
                     qint64(10100));
            QVERIFY(holder.exec("ROLLBACK"));
        }
        QCOMPARE(told("Unkept"), 0);
        ok(*m_ann, "sendMessageToPlayer", {{"playerID", m_bobID}, {"body", "Kept"}});
        QCOMPARE(told("Kept"), 1);
    }

    // Reading the rooms writes nothing: the data file's rows, as they were after the seeding, stay
    // so until a call changes something. The sessions' use, written once a minute, is held still
    // and left out: on a slow machine a minute can pass between the readings.
    void readingLeavesTheDataFileAlone() {
        QTemporaryDir dir;
        const QString path = dir.filePath("state.json");
        QVERIFY(m_f->state().open(path));
        const QDateTime now = QDateTime::currentDateTimeUtc();
        Clock::setWatchdogSource([now] { return now; });
        const auto restore = qScopeGuard([] { Clock::resetWatchdogSource(); });
        const QString robots = robotRoom(m_annID);
        ok(*m_ann, "getChatroomsForPlayer", {{"offset", 0}, {"number", 50}});
        const auto seeded = datafile::storedRows(path);
        QVERIFY(seeded.value(QStringLiteral("messages")).size() > 0);

        ok(*m_ann, "getChatroomsForPlayer", {{"offset", 0}, {"number", 50}, {"search", "Robot"}});
        ok(*m_ann, "getChatroom", {{"chatroomID", robots}, {"includeParticipants", true}});
        const QJsonArray messages =
            ok(*m_ann, "getMessagesForChatroom", {{"chatroomID", robots}, {"offset", 0}, {"nbMax", 5}})
                .value("messages")
                .toArray();
        ok(*m_ann, "getChatroomWithPlayer", {{"playerID", LocalChatRoutes::kRobotNorth}});
        ok(*m_ann, "getSuggestedParticipants", {});
        QCOMPARE(refusal(*m_ann, "getChatroom", {{"chatroomID", "no-such-room"}}), qint64(10220));
        QCOMPARE(datafile::changedTables(seeded, datafile::storedRows(path)), QStringList());

        QVERIFY(!messages.isEmpty());
        ok(*m_ann, "setMessageRead", {{"messageID", messages.last().toObject().value("ID").toString()}});
        QVERIFY(!datafile::changedTables(seeded, datafile::storedRows(path)).isEmpty());
    }
};

// Supplies main() for the test program. The class with Q_OBJECT is defined in a .cpp file, so the
// generated moc code has to be included after it for the slots to be found.
QTEST_MAIN(TestLocalChat)
#include "tst_localchat.moc"
