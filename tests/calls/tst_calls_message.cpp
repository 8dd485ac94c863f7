/*
 * Checks the chat calls of MessageService from both ends: the JSON a call posts, and what its
 * completion receives for a scripted server answer. Two table-driven tests carry most of this; one
 * table holds ready-made calls with the body they must send, the other pairs an answer form and an
 * answer with one expected line of text. Completions write into a shared Seen record, which a test
 * reads once the answer has come in through the event loop. The tests share one CallBench, reset
 * before each row, and an answer has to be scripted before the call that will receive it. The
 * remaining tests follow whole exchanges, such as paging through a room or a service destroyed
 * before its answer.
 */
#include "CommunityCallsFixture.h"

#include "calls/MessageService.h"

#include <QRegularExpression>

using namespace qv;
using qv::test::CallBench;
using qv::test::completedOnce;
using qv::test::describe;
using qv::test::describeList;
using qv::test::ScriptedAnswer;
using qv::test::Seen;
using qv::test::SeenPtr;

using MessageCall = std::function<void(MessageService&)>;
// Makes the std::function a meta type so that requestBodies can keep whole calls in a table
// column. The macro has to stand at global scope, outside the namespaces.
Q_DECLARE_METATYPE(MessageCall)

namespace {

// Type and temporary ID appear only when present, so an expected text also proves their absence:
// ID M9 with tempID T-1 gives "M9/temp T-1", ID M9 alone gives "M9". A message with an empty ID
// gives an empty text, which stays distinct from "none" for a null pointer.
QString messageText(const ChatMessagePtr& m) {
    if (!m)
        return QStringLiteral("none");
    QString text = m->ID();
    if (!m->type().isEmpty())
        text += QLatin1Char('/') + m->type();
    // The test is for presence, not for content: a temporary ID that is present but empty would
    // still leave its "/temp " mark.
    if (m->tempID())
        text += QStringLiteral("/temp ") + *m->tempID();
    return text;
}

// Only a muted room carries a suffix, so a bare ID in an expected text also states that the room
// is not muted.
QString roomText(const ChatRoomPtr& r) {
    if (!r)
        return QStringLiteral("none");
    return r->muted() ? r->ID() + QStringLiteral(" muted") : r->ID();
}

// The expected texts rely on a missing list reading "none" and an empty one reading "[]"; the
// service has to keep these two cases apart.
QString messages(const std::optional<MessageService::MessageList>& list) {
    return describeList(list, [](const ChatMessagePtr& m) { return messageText(m); });
}

QString rooms(const std::optional<MessageService::RoomList>& list) {
    return describeList(list, [](const ChatRoomPtr& r) { return roomText(r); });
}

// The smallest message the tables need: with no type and no tempID, messageText gives back just
// the ID.
QJsonObject message(const QString& id) {
    return {{"ID", id}};
}

// A detour through double would turn this value into 9007199254740992, so a request body that
// holds it unchanged proves that player IDs stay 64-bit integers all the way.
const qint64 kBigPlayerID = 9007199254740993LL; // 2^53 + 1: not exact as a double

} // namespace

class TestCallsMessage : public QObject {
    Q_OBJECT

    CallBench m_bench;

    // Runs one call of an answer form against the scripted answer of its end point.
    SeenPtr runForm(const QString& form, const ScriptedAnswer& answer) {
        // Shared ownership is needed because the completion runs after this method has returned:
        // the lambdas hold one reference and the caller another.
        auto seen = std::make_shared<Seen>();
        // The service is local and is gone before the answer arrives. That works because a call
        // outlives its service, which serviceMayGoBeforeItsAnswer checks on its own.
        MessageService service(m_bench.client());
        const auto flag = [seen](bool result, const ErrorPtr& e) {
            seen->record(describe(result) + "; " + describe(e));
        };
        // One generic completion serves both message pages and room pages. The list type picks the
        // describing function at compile time, since neither function accepts the other's list.
        const auto page = [seen](const auto& list, qint64 offset, qint64 total, const ErrorPtr& e) {
            QString items;
            if constexpr (std::is_same_v<std::decay_t<decltype(list)>,
                                         std::optional<MessageService::MessageList>>)
                items = messages(list);
            else
                items = rooms(list);
            // The error text is appended after the last arg(), so a percent sign in it can't be
            // taken for a place marker.
            seen->record(QStringLiteral("%1 %2/%3; ").arg(items).arg(offset).arg(total) + describe(e));
        };
        // Each branch scripts its end point before it makes the call, so the answer is ready when
        // the request reaches the server. Capturing by reference is enough, as the lambda is used
        // only inside this method.
        const auto setAnswer = [&](const char* endPoint) {
            m_bench.server().setAnswer("message", endPoint, answer);
        };

        // The form names a completion signature together with one end point. A form that matches
        // no branch makes no call, and the returned record then stays at zero calls.
        if (form == "flag") {
            setAnswer("deleteMessage");
            service.deleteMessageWithMessageID("M1", 1, flag);
        } else if (form == "flag read") {
            // Same completion as "flag" but another end point, so the flag rows can show that both
            // calls read their answer alike.
            setAnswer("setMessageRead");
            service.setMessageReadWithCategoryID(1, "M1", flag);
        } else if (form == "message") {
            setAnswer("moderateMessage");
            service.moderateMessageWithMessageID("M1", 15, "T1", true,
                                                 [seen](const ChatMessagePtr& m, const ErrorPtr& e) {
                                                     seen->record(messageText(m) + "; " + describe(e));
                                                 });
        } else if (form == "room") {
            setAnswer("getChatroom");
            service.getChatroomWithChatroomID("R1", true, [seen](const ChatRoomPtr& r, const ErrorPtr& e) {
                seen->record(roomText(r) + "; " + describe(e));
            });
        } else if (form == "page") {
            setAnswer("getMessagesForChatroom");
            service.getMessagesForChatroomWithChatroomID("R1", 1, 0, 50, page);
        } else if (form == "live page") {
            // Shares the page completion with "page"; only the request differs, asking by ID range
            // instead of offset and count.
            setAnswer("getMessagesForChatroomLive");
            service.getMessagesForQVTVChatroomWithChatroomID("R1", 1, 9, page);
        } else if (form == "room page") {
            setAnswer("getChatroomsForPlayer");
            service.getChatroomsForPlayerWithOffset(0, 50, std::nullopt, page);
        } else if (form == "send") {
            // This answer has two independent parts, the message sent and the list of unread ones,
            // and both go into the text so that a row can break either.
            setAnswer("sendMessageToChatroom");
            service.sendMessageToChatroomWithCategoryID(
                1, "R1", QStringLiteral("hi"), std::nullopt, std::nullopt, std::nullopt, std::nullopt,
                [seen](const ChatMessagePtr& m, const std::optional<MessageService::MessageList>& unread,
                       const ErrorPtr& e) {
                    seen->record(messageText(m) + " " + messages(unread) + "; " + describe(e));
                });
        } else if (form == "tournament rooms") {
            // The room list is optional but canModerate is a plain bool, so a missing flag can
            // only show up as false, not as "none".
            setAnswer("getChatroomsForTournament");
            service.getChatroomsForTournamentWithTournamentID(
                "T1", [seen](const std::optional<MessageService::RoomList>& list, bool canModerate,
                             const ErrorPtr& e) {
                    seen->record(rooms(list) + " " + describe(canModerate) + "; " + describe(e));
                });
        } else if (form == "live room") {
            setAnswer("createChatroomForLive");
            service.qvtvCreateChatroomForLiveWithLang(
                "fr", "TB1",
                [seen](const std::optional<QString>& id, const std::optional<QString>& lang,
                       const ErrorPtr& e) {
                    seen->record(describe(id) + " " + describe(lang) + "; " + describe(e));
                });
        }
        return seen;
    }

private Q_SLOTS:
    // Started once for the whole run, while init runs before each test function and each table
    // row. Tests that look at all recorded requests, through onlyRequest() or requests(), count on
    // that reset to find none left from an earlier row. If the reset fails, QVERIFY in init keeps
    // the test body from running.
    void initTestCase() { CallBench::start(); }
    void init() { QVERIFY(m_bench.reset()); }
    void cleanupTestCase() { m_bench.stop(); }

    // ---- What each call sends ----

    void requestBodies_data() {
        // Each row holds a call with an empty completion, the end point it must reach and the
        // complete body. The whole object is compared, so an extra key fails a row just as a
        // missing one does. QJsonObject sorts its keys, so the order in which a row writes them
        // doesn't matter.
        QTest::addColumn<MessageCall>("call");
        QTest::addColumn<QString>("endPoint");
        QTest::addColumn<QJsonObject>("body");

        // The lambdas below capture this by value because they run only after this function has
        // returned.
        const QString uuid = QStringLiteral("0F8E2C6A-1B3D-4E5F-8A9B-C0D1E2F3A4B5");
        // Both arguments are texts, so swapping them would still compile; only the distinct values
        // "fr" and "TB1" under their keys reveal a mix-up.
        QTest::newRow("live room: language argument first, tableID key first")
            << MessageCall([](MessageService& s) { s.qvtvCreateChatroomForLiveWithLang("fr", "TB1", {}); })
            << "createChatroomForLive" << QJsonObject{{"tableID", "TB1"}, {"lang", "fr"}};
        // A negative category and a non-zero offset must pass through unchanged.
        QTest::newRow("messages by offset")
            << MessageCall(
                   [](MessageService& s) { s.getMessagesForChatroomWithChatroomID("R1", -1, 50, 50, {}); })
            << "getMessagesForChatroom"
            << QJsonObject{{"chatroomID", "R1"}, {"categoryID", -1}, {"offset", 50}, {"nbMax", 50}};
        // The minimum lies above the maximum here and is sent that way: 90 and 10 are neither
        // swapped nor clamped.
        QTest::newRow("live messages: ids uncorrected") << MessageCall([](MessageService& s) {
            s.getMessagesForQVTVChatroomWithChatroomID("R1", 90, 10, {});
        }) << "getMessagesForChatroomLive" << QJsonObject{{"chatroomID", "R1"}, {"IDMin", 90}, {"IDMax", 10}};
        QTest::newRow("text-only message: optional keys absent")
            << MessageCall([](MessageService& s) {
                   s.sendMessageToChatroomWithCategoryID(15, "R1", QStringLiteral("hello"), std::nullopt,
                                                         std::nullopt, std::nullopt, std::nullopt, {});
               })
            << "sendMessageToChatroom"
            << QJsonObject{{"categoryID", 15}, {"chatroomID", "R1"}, {"body", "hello"}};
        // The body is not optional in this call, so even a null QString is sent, as "". Media,
        // quote and temporary ID appear because their optionals hold a value.
        QTest::newRow("picture message with quote and temporary id")
            << MessageCall([uuid](MessageService& s) {
                   s.sendMessageToChatroomWithCategoryID(6, "R1", QString(), QStringLiteral("pub/abc"),
                                                         MessageService::mediaSizeText(640, 480),
                                                         QStringLiteral("M0"), uuid, {});
               })
            << "sendMessageToChatroom"
            << QJsonObject{{"categoryID", 6},      {"chatroomID", "R1"},     {"body", ""},
                           {"mediaID", "pub/abc"}, {"mediaSize", "640x480"}, {"quotedMessageID", "M0"},
                           {"tempID", uuid}};
        QTest::newRow("message to a player: 64-bit id, no picture")
            << MessageCall([uuid](MessageService& s) {
                   s.sendMessageToPlayerWithPlayerID(kBigPlayerID, QStringLiteral("hi"), std::nullopt,
                                                     std::nullopt, uuid, {});
               })
            << "sendMessageToPlayer"
            << QJsonObject{{"playerID", kBigPlayerID}, {"body", "hi"}, {"tempID", uuid}};
        // Unlike the room call, this one takes the body as an optional, so leaving it out drops
        // the key instead of sending "".
        QTest::newRow("message to a player: nothing optional") << MessageCall([](MessageService& s) {
            s.sendMessageToPlayerWithPlayerID(7, std::nullopt, std::nullopt, std::nullopt, std::nullopt, {});
        }) << "sendMessageToPlayer" << QJsonObject{{"playerID", 7}};
        QTest::newRow("read mark") << MessageCall([](MessageService& s) {
            s.setMessageReadWithCategoryID(4, "M1", {});
        }) << "setMessageRead" << QJsonObject{{"categoryID", 4}, {"messageID", "M1"}};
        QTest::newRow("history reset")
            << MessageCall([](MessageService& s) { s.resetChatroomHistoryWithChatroomID("R1", {}); })
            << "resetChatroomHistory" << QJsonObject{{"chatroomID", "R1"}};
        // A false value must still be sent; treating it like an absent option would leave the
        // server without the direction of the change.
        QTest::newRow("restore a moderated message")
            << MessageCall(
                   [](MessageService& s) { s.moderateMessageWithMessageID("M1", 15, "T9", false, {}); })
            << "moderateMessage"
            << QJsonObject{
                   {"messageID", "M1"}, {"tournamentID", "T9"}, {"categoryID", 15}, {"moderated", false}};
        QTest::newRow("delete") << MessageCall([](MessageService& s) {
            s.deleteMessageWithMessageID("M1", 1, {});
        }) << "deleteMessage" << QJsonObject{{"messageID", "M1"}, {"categoryID", 1}};
        QTest::newRow("tournament rooms")
            << MessageCall([](MessageService& s) { s.getChatroomsForTournamentWithTournamentID("T9", {}); })
            << "getChatroomsForTournament" << QJsonObject{{"tournamentID", "T9"}};
        QTest::newRow("player's rooms without search: number, not nbMax")
            << MessageCall(
                   [](MessageService& s) { s.getChatroomsForPlayerWithOffset(0, 50, std::nullopt, {}); })
            << "getChatroomsForPlayer" << QJsonObject{{"offset", 0}, {"number", 50}};
        // The optional decides whether the key is sent, not the text in it: an empty search
        // travels as "", while std::nullopt in the row before sends no key.
        QTest::newRow("player's rooms with an empty search") << MessageCall([](MessageService& s) {
            s.getChatroomsForPlayerWithOffset(50, 50, QString(""), {});
        }) << "getChatroomsForPlayer" << QJsonObject{{"offset", 50}, {"number", 50}, {"search", ""}};
        QTest::newRow("one room with participants")
            << MessageCall([](MessageService& s) { s.getChatroomWithChatroomID("R1", true, {}); })
            << "getChatroom" << QJsonObject{{"chatroomID", "R1"}, {"includeParticipants", true}};
        QTest::newRow("room with a player")
            << MessageCall([](MessageService& s) { s.getChatroomWithPlayerWithPlayerID(42, {}); })
            << "getChatroomWithPlayer" << QJsonObject{{"playerID", 42}};
        QTest::newRow("group without picture and players: players still []")
            << MessageCall(
                   [](MessageService& s) { s.createGroupChatroomWithName("Club", {}, std::nullopt, {}); })
            << "createGroupChatroom" << QJsonObject{{"name", "Club"}, {"players", QJsonArray{}}};
        // The IDs are neither ascending nor descending, so sorting them on the way would change
        // the array. The middle one also covers 64-bit values inside a list.
        QTest::newRow("group with picture: players in the given order")
            << MessageCall([](MessageService& s) {
                   s.createGroupChatroomWithName("Club", {3, kBigPlayerID, 2}, QStringLiteral("img"), {});
               })
            << "createGroupChatroom"
            << QJsonObject{{"name", "Club"}, {"players", QJsonArray{3, kBigPlayerID, 2}}, {"imageID", "img"}};
        QTest::newRow("rename") << MessageCall([](MessageService& s) {
            s.setChatroomNameWithName("New", "R1", {});
        }) << "setChatroomName" << QJsonObject{{"name", "New"}, {"chatroomID", "R1"}};
        // Removal has no key or value of its own: it is expressed by imageID being absent, not by
        // null or "".
        QTest::newRow("picture removed: chatroomID alone")
            << MessageCall([](MessageService& s) { s.setChatroomImageWithImageID(std::nullopt, "R1", {}); })
            << "setChatroomImage" << QJsonObject{{"chatroomID", "R1"}};
        QTest::newRow("picture set") << MessageCall([](MessageService& s) {
            s.setChatroomImageWithImageID(QStringLiteral("img"), "R1", {});
        }) << "setChatroomImage" << QJsonObject{{"imageID", "img"}, {"chatroomID", "R1"}};
        QTest::newRow("add participants") << MessageCall([](MessageService& s) {
            s.addParticipantsToChatroomWithChatroomID("R1", {5, 6}, {});
        }) << "addParticipantsToChatroom" << QJsonObject{{"chatroomID", "R1"}, {"players", QJsonArray{5, 6}}};
        QTest::newRow("remove a participant") << MessageCall([](MessageService& s) {
            s.removeParticipantFromChatroomWithChatroomID("R1", 5, {});
        }) << "removeParticipantFromChatroom" << QJsonObject{{"chatroomID", "R1"}, {"playerID", 5}};
        QTest::newRow("add administrators")
            << MessageCall([](MessageService& s) { s.addAdministratorsWithChatroomID("R1", {7}, {}); })
            << "addAdministrators" << QJsonObject{{"chatroomID", "R1"}, {"players", QJsonArray{7}}};
        QTest::newRow("remove an administrator")
            << MessageCall([](MessageService& s) { s.removeAdministratorWithChatroomID("R1", 7, {}); })
            << "removeAdministrator" << QJsonObject{{"chatroomID", "R1"}, {"playerID", 7}};
        QTest::newRow("alerts") << MessageCall([](MessageService& s) {
            s.setAlertsForChatroomWithChatroomID("R1", true, {});
        }) << "setAlertsForChatroom"
                                << QJsonObject{{"chatroomID", "R1"}, {"enabled", true}};
        QTest::newRow("leave") << MessageCall([](MessageService& s) {
            s.leaveChatroomWithChatroomID("R1", {});
        }) << "leaveChatroom" << QJsonObject{{"chatroomID", "R1"}};
    }

    void requestBodies() {
        QFETCH(MessageCall, call);
        QFETCH(QString, endPoint);
        QFETCH(QJsonObject, body);
        // One empty object can serve each row, since no completion looks at what is read from it.
        m_bench.server().setAnswer("message", endPoint, ScriptedAnswer::data(QJsonObject{}));
        MessageService service(m_bench.client());
        call(service); // without a completion: the answer is read and dropped
        // With no completion to wait for, the arrival of the request at the server is the signal
        // to go on.
        QVERIFY(m_bench.server().waitForRequests(1, qv::test::stretchedWait(5000)));
        const auto request = m_bench.onlyRequest();
        // QVERIFY leaves the test function on failure, so the dereferences below are reached only
        // with a request at hand.
        QVERIFY(request);
        QCOMPARE(request->method, QStringLiteral("POST"));
        QCOMPARE(request->service, QStringLiteral("message"));
        QCOMPARE(request->endPoint, endPoint);
        // Parsed values are equal whether the text said 50 or 50.0, so the raw bytes are checked
        // next. The pattern looks for digits after a colon, bracket or comma that run into a point
        // or an exponent, such as ":50.0" or ":9e15". It does not skip strings, so a new row whose
        // text contains something like ",5." would match as well.
        QCOMPARE(test::canonical(request->json()), test::canonical(body));
        // Integers travel as JSON integers, never with a fraction or an exponent.
        QVERIFY2(!QString::fromUtf8(request->body).contains(QRegularExpression("[:\\[,]-?\\d+[.eE]")),
                 request->body.constData());
        QTest::qWait(20); // the dropped answer arrives without harm
    }

    // ---- How each answer form reads its answer ----

    void answerForms_data() {
        // The expected text lists the completion's values in order, then "; " and the error.
        // Malformed answers give empty values with "no error"; only exceptions and HTTP failures
        // produce an error.
        QTest::addColumn<QString>("form");
        QTest::addColumn<ScriptedAnswer>("answer");
        QTest::addColumn<QString>("expected");

        const auto data = [](const QJsonValue& v) { return ScriptedAnswer::data(v); };
        // Used with several forms: the completion must then get the empty values of its own form
        // together with error code 10222.
        const ScriptedAnswer unknownMessage = ScriptedAnswer::exception("MESSAGE_UNKNOWN_MESSAGE", "m");
        const QString quavindel = QStringLiteral("error ErrorDomainQuavindel ");
        // The body is empty, so the error can come only from the HTTP status, which appears as the
        // code in the network domain.
        const ScriptedAnswer http500 = ScriptedAnswer::raw(500, "");
        const QString network500 = QStringLiteral("error ErrorDomainNetwork 500");

        QTest::newRow("flag: true") << "flag" << data(QJsonObject{{"result", true}}) << "true; no error";
        // A flag may come wrapped in "result" or as the bare value; both spellings must be read.
        QTest::newRow("flag: bare true") << "flag" << data(true) << "true; no error";
        QTest::newRow("flag: bare false") << "flag read" << data(false) << "false; no error";
        QTest::newRow("flag: missing") << "flag" << data(QJsonObject{}) << "false; no error";
        // Only a JSON true counts as true. The text "true" and, in the next row, the number 1 are
        // not converted, and neither is reported as an error.
        QTest::newRow("flag: text") << "flag" << data(QJsonObject{{"result", "true"}}) << "false; no error";
        QTest::newRow("flag: number") << "flag read" << data(QJsonObject{{"result", 1}}) << "false; no error";
        QTest::newRow("flag: exception") << "flag" << unknownMessage << "false; " + quavindel + "10222";
        QTest::newRow("flag: HTTP 500") << "flag read" << http500 << "false; " + network500;

        QTest::newRow("message: object")
            << "message" << data(QJsonObject{{"message", QJsonObject{{"ID", "M1"}, {"type", "MODERATED"}}}})
            << "M1/MODERATED; no error";
        // The object exists, so the completion gets a message rather than null. Its ID is empty,
        // and that leaves nothing before the semicolon.
        QTest::newRow("message: empty object still a message")
            << "message" << data(QJsonObject{{"message", QJsonObject{}}}) << "; no error";
        QTest::newRow("message: missing") << "message" << data(QJsonObject{}) << "none; no error";
        QTest::newRow("message: text")
            << "message" << data(QJsonObject{{"message", "M1"}}) << "none; no error";
        // A list is not unwrapped, even if its single element would be a valid message.
        QTest::newRow("message: list")
            << "message" << data(QJsonObject{{"message", QJsonArray{message("M1")}}}) << "none; no error";
        QTest::newRow("message: bare true") << "message" << data(true) << "none; no error";
        QTest::newRow("message: exception") << "message" << unknownMessage << "none; " + quavindel + "10222";

        QTest::newRow("room: object")
            << "room" << data(QJsonObject{{"chatroom", QJsonObject{{"ID", "R1"}, {"muted", true}}}})
            << "R1 muted; no error";
        // The object sits under "room", but only "chatroom" is read, so this counts as a missing
        // room.
        QTest::newRow("room: missing")
            << "room" << data(QJsonObject{{"room", QJsonObject{}}}) << "none; no error";
        QTest::newRow("room: null") << "room" << data(QJsonObject{{"chatroom", QJsonValue()}})
                                    << "none; no error";
        QTest::newRow("room: HTTP 500") << "room" << http500 << "none; " + network500;

        const QJsonArray twoMessages{message("M1"), message("M2")};
        QTest::newRow("page: whole") << "page"
                                     << data(QJsonObject{
                                            {"messages", twoMessages}, {"offset", 50}, {"totalSize", 120}})
                                     << "[M1,M2] 50/120; no error";
        // The counters fall back to 0 without costing the caller the list.
        QTest::newRow("page: no counters")
            << "page" << data(QJsonObject{{"messages", twoMessages}}) << "[M1,M2] 0/0; no error";
        // The text "50" is not parsed and true does not become 1; both counters fall back to 0, as
        // if absent.
        QTest::newRow("page: counters of another type")
            << "page" << data(QJsonObject{{"messages", twoMessages}, {"offset", "50"}, {"totalSize", true}})
            << "[M1,M2] 0/0; no error";
        // A single bad element voids the whole list instead of yielding a shorter one, so a caller
        // can't mistake a partial page for a full one. The total of 2 is still read.
        QTest::newRow("page: one element not an object gives no list but the counters")
            << "page"
            << data(QJsonObject{{"messages", QJsonArray{message("M1"), 3}}, {"offset", 0}, {"totalSize", 2}})
            << "none 0/2; no error";
        QTest::newRow("page: messages not a list")
            << "page" << data(QJsonObject{{"messages", message("M1")}, {"totalSize", 1}})
            << "none 0/1; no error";
        // An empty list is a valid result and must read "[]", unlike the "none" of a list that is
        // missing or malformed.
        QTest::newRow("page: empty list")
            << "live page" << data(QJsonObject{{"messages", QJsonArray{}}, {"totalSize", 0}})
            << "[] 0/0; no error";
        QTest::newRow("page: bare true") << "live page" << data(true) << "none 0/0; no error";
        QTest::newRow("page: exception") << "page" << unknownMessage << "none 0/0; " + quavindel + "10222";
        QTest::newRow("room page: whole")
            << "room page"
            << data(QJsonObject{
                   {"chatrooms", QJsonArray{QJsonObject{{"ID", "R1"}}}}, {"offset", 0}, {"totalSize", 1}})
            << "[R1] 0/1; no error";
        QTest::newRow("room page: rooms under another key")
            << "room page" << data(QJsonObject{{"rooms", QJsonArray{}}, {"totalSize", 4}})
            << "none 0/4; no error";
        QTest::newRow("room page: HTTP 500") << "room page" << http500 << "none 0/0; " + network500;

        QTest::newRow("send: message and unread messages")
            << "send"
            << data(QJsonObject{{"message", QJsonObject{{"ID", "M9"}, {"tempID", "T-1"}}},
                                {"unreadMessages", QJsonArray{message("M7"), message("M8")}}})
            << "M9/temp T-1 [M7,M8]; no error";
        QTest::newRow("send: no unread messages")
            << "send" << data(QJsonObject{{"message", message("M9")}, {"unreadMessages", QJsonArray{}}})
            << "M9 []; no error";
        // The two parts fail separately: 9 is not an object, so there is no message, and the bare
        // text "M8" voids the unread list although M7 is well formed.
        QTest::newRow("send: both malformed")
            << "send"
            << data(QJsonObject{{"message", 9}, {"unreadMessages", QJsonArray{message("M7"), "M8"}}})
            << "none none; no error";
        QTest::newRow("send: exception") << "send" << unknownMessage << "none none; " + quavindel + "10222";

        const QJsonArray oneRoom{QJsonObject{{"ID", "R1"}}};
        QTest::newRow("tournament rooms: may moderate")
            << "tournament rooms" << data(QJsonObject{{"chatrooms", oneRoom}, {"canModerate", true}})
            << "[R1] true; no error";
        QTest::newRow("tournament rooms: without canModerate")
            << "tournament rooms" << data(QJsonObject{{"chatrooms", oneRoom}}) << "[R1] false; no error";
        QTest::newRow("tournament rooms: canModerate as a number")
            << "tournament rooms" << data(QJsonObject{{"chatrooms", oneRoom}, {"canModerate", 1}})
            << "[R1] false; no error";
        // The text "R1" in place of a list costs only the list; canModerate is read on its own and
        // stays true.
        QTest::newRow("tournament rooms: rooms malformed, flag kept")
            << "tournament rooms" << data(QJsonObject{{"chatrooms", "R1"}, {"canModerate", true}})
            << "none true; no error";
        QTest::newRow("tournament rooms: exception")
            << "tournament rooms" << unknownMessage << "none false; " + quavindel + "10222";

        // Texts that are present appear in quotes, so a real value can't be confused with the
        // "none" of a missing one.
        QTest::newRow("live room: both texts")
            << "live room" << data(QJsonObject{{"chatroomID", "R5"}, {"lang", "fr"}})
            << "\"R5\" \"fr\"; no error";
        // The number 5 is not turned into "5", and null counts as missing, so both optionals stay
        // empty.
        QTest::newRow("live room: wrong types")
            << "live room" << data(QJsonObject{{"chatroomID", 5}, {"lang", QJsonValue()}})
            << "none none; no error";
        QTest::newRow("live room: bare true") << "live room" << data(true) << "none none; no error";
        QTest::newRow("live room: HTTP 500") << "live room" << http500 << "none none; " + network500;
    }

    // Three steps whose order matters: make the call, check that nothing has completed yet, then
    // let the answer arrive. The count must be read before completedOnce, because up to then the
    // event loop has had no chance to deliver anything.
    void answerForms() {
        QFETCH(QString, form);
        QFETCH(ScriptedAnswer, answer);
        QFETCH(QString, expected);
        const SeenPtr seen = runForm(form, answer);
        QCOMPARE(seen->calls, 0); // never inside the call
        QVERIFY(completedOnce(seen));
        QCOMPARE(seen->text, expected);
    }

    // ---- End to end ----

    // The chat screens page by the number of messages held until they hold the total.
    void pagingThroughARoom() {
        // qMin takes its arguments by reference, so a non-static constant would have to be
        // captured; static lets the handler use it without a capture.
        static constexpr qint64 total = 5;
        // The page is computed from the request, so wrong paging by the caller shows in the result
        // instead of being hidden by a fixed answer.
        m_bench.server().setHandler("message", "getMessagesForChatroom", [](const test::RecordedRequest& r) {
            const QJsonObject in = r.json();
            const qint64 offset = in.value("offset").toInteger();
            const qint64 nbMax = in.value("nbMax").toInteger();
            QJsonArray page;
            // The upper bound is cut at the total: offset 4 with nbMax 2 gives min(6, 5) = 5, so
            // the last page holds M4 alone.
            for (qint64 i = offset; i < qMin<qint64>(offset + nbMax, total); ++i)
                page.append(message(QStringLiteral("M%1").arg(i)));
            return ScriptedAnswer::data(
                QJsonObject{{"messages", page}, {"offset", offset}, {"totalSize", total}});
        });
        MessageService service(m_bench.client());
        QStringList held;
        // Starts at -1 because an empty room also holds 0 messages; with 0 here the loop would end
        // before the first request.
        qint64 totalSize = -1;
        // The held count goes 0, 2, 4, 5 and then equals the total, so three rounds suffice. The
        // limit of 10 ends the loop if the pages stop growing.
        for (int round = 0; round < 10 && held.size() != totalSize; ++round) {
            auto seen = std::make_shared<Seen>();
            service.getMessagesForChatroomWithChatroomID(
                "R1", 1, held.size(), 2,
                [seen, &held, &totalSize](const std::optional<MessageService::MessageList>& list,
                                          qint64 offset, qint64 size, const ErrorPtr& e) {
                    // Recorded before the checks, because a failing QCOMPARE returns from this
                    // lambda and the call would otherwise look as if it had never completed.
                    seen->record(describe(e));
                    // Must come before the append: only until then does held.size() still equal
                    // the offset that was asked for.
                    QCOMPARE(offset, qint64(held.size()));
                    // A missing list counts as empty here, so held doesn't grow and the comparison
                    // after the loop reports the gap.
                    for (const ChatMessagePtr& m : list.value_or(MessageService::MessageList{}))
                        held.append(m->ID());
                    totalSize = size;
                });
            QVERIFY(completedOnce(seen));
            QCOMPARE(seen->text, QStringLiteral("no error"));
        }
        QCOMPARE(held, QStringList({"M0", "M1", "M2", "M3", "M4"}));
        QList<qint64> offsets;
        for (const auto& r : m_bench.server().requests())
            offsets.append(r.json().value("offset").toInteger());
        // Also proves that no further request goes out once all five messages are held.
        QCOMPARE(offsets, QList<qint64>({0, 2, 4}));
    }

    // A server exception reaches the completion as the numbered error, carrying its call.
    void exceptionReachesTheCompletion() {
        m_bench.server().setAnswer("message", "leaveChatroom",
                                   ScriptedAnswer::exception("MESSAGE_FORBIDDEN_LAST_ADMIN", "last admin"));
        ErrorPtr error;
        // Starts as true so that the false checked below must have been written by the completion.
        bool result = true;
        QString endPointSeen;
        auto seen = std::make_shared<Seen>();
        // The service is a temporary that is destroyed at the end of this statement, while the
        // call goes on without it.
        MessageService(m_bench.client())
            .leaveChatroomWithChatroomID("R1", [&, seen](bool r, const ErrorPtr& e) {
                seen->record({});
                result = r;
                error = e;
                // The end point has to be copied while the completion runs, since the error stops
                // giving access to its request once the call is over, as the last check shows.
                if (e && e->request())
                    endPointSeen = e->request()->endPoint();
            });
        QVERIFY(completedOnce(seen));
        QVERIFY(!result);
        QVERIFY(error);
        QCOMPARE(error->domain(), kErrorDomainQuavindel);
        QCOMPARE(error->code(), qint64(10223));
        QCOMPARE(endPointSeen, QStringLiteral("leaveChatroom"));
        // Kept after the call has ended, the error no longer keeps the call alive.
        QTRY_VERIFY_WITH_TIMEOUT(!error->request(), 2000);
    }

    // Signed out: nothing is sent and the completion never runs.
    void withoutSessionNothingHappens() {
        // Undoes the signed-in state for this test only; the next init resets the bench.
        m_bench.client().setSessionID(std::nullopt);
        auto seen = std::make_shared<Seen>();
        MessageService service(m_bench.client());
        service.getChatroomsForPlayerWithOffset(
            0, 50, std::nullopt, [seen](const auto&, qint64, qint64, const ErrorPtr&) { seen->record({}); });
        service.setAlertsForChatroomWithChatroomID("R1", true,
                                                   [seen](bool, const ErrorPtr&) { seen->record({}); });
        // Nothing signals a call that is never made, so the test leaves a stray request or
        // completion 200 ms to show up. The two calls cover a page completion and a flag
        // completion.
        QTest::qWait(200);
        QCOMPARE(seen->calls, 0);
        QVERIFY(m_bench.server().requests().isEmpty());
    }

    // A service dropped while its call is out still completes the call.
    void serviceMayGoBeforeItsAnswer() {
        // The 50 ms delay holds the answer back until the inner block has ended, so the service is
        // certain to be gone when it arrives.
        m_bench.server().setAnswer("message", "resetChatroomHistory", ScriptedAnswer::data(true).delayed(50));
        auto seen = std::make_shared<Seen>();
        {
            MessageService service(m_bench.client());
            service.resetChatroomHistoryWithChatroomID(
                "R1", [seen](bool r, const ErrorPtr& e) { seen->record(describe(r) + "; " + describe(e)); });
        }
        QVERIFY(completedOnce(seen));
        QCOMPARE(seen->text, QStringLiteral("true; no error"));
    }

    // The pattern is anchored and accepts upper-case hex digits only, in groups of 8-4-4-4-12, so
    // surrounding braces or lower-case letters fail. A second ID must differ from the first, and
    // sizes are written width first.
    void temporaryIDsAndMediaSizes() {
        const QString a = MessageService::makeTempID();
        QVERIFY2(QRegularExpression("^[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$")
                     .match(a)
                     .hasMatch(),
                 qPrintable(a));
        QVERIFY(a != MessageService::makeTempID());
        QCOMPARE(MessageService::mediaSizeText(640, 480), QStringLiteral("640x480"));
    }
};

// Runs the tests with a core application, which supplies the event loop but needs no display. The
// moc include that follows is required because a Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestCallsMessage)
#include "tst_calls_message.moc"
