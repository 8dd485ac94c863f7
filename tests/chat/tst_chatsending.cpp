/*
 * Runs the chat controller's requests against a scripted local server and checks four things for
 * each: the JSON sent, the completion, the controller's cache and the reports its listener
 * received. The usual course is to fill the cache, script the answer, make the call, then wait for
 * the completion, because answers arrive through the event loop. Many tests use two states, a room
 * or message known to the cache and one held only by the caller, since the controller updates them
 * differently. The upload tests send pictures to the same server by overriding the upload host and
 * putting a preset into the context info.
 */
#include "ChatFixture.h"

#include "platform/Config.h"
#include "platform/Localization.h"
#include "server/QVErrors.h"

#include <QImage>
#include <QRandomGenerator>

using namespace qv;
using namespace qv::test;

namespace {

// Ann is 20 and Bob is 30. Tests pass them as 30, 20 on purpose, so that sorting the IDs anywhere
// on the way would show.
const QJsonObject kAnnJson{{"playerID", 20}, {"pseudo", "Ann"}};
const QJsonObject kBob{{"playerID", 30}, {"pseudo", "Bob"}};
const QJsonObject kMeJson{{"playerID", ChatFixture::kMe}, {"pseudo", "alice"}};

// The member calls that take several players send their IDs in this array; those for one player
// use playerID instead.
QJsonArray requestPlayers(const RecordedRequest& r) {
    return r.json().value("players").toArray();
}

// A picture whose JPEG does not shrink much: the upload goes out in several chunks.
QImage noise(int side) {
    QImage image(side, side, QImage::Format_RGB32);
    // Seeded with the side length, so a given size yields the same pixels on each run and two
    // sizes yield different pictures.
    QRandomGenerator random(side);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            image.setPixel(x, y, random.generate());
    return image;
}

} // namespace

// Sending, deleting, the group operations and the picture upload of the chat controller, against
// scripted answers.
class TestChatSending : public QObject {
    Q_OBJECT

    std::unique_ptr<ChatFixture> f;

    // A reference into the fixture's listener: clearing it in mid-test really empties the log, and
    // it is valid only until cleanup().
    QStringList& reports() { return f->listener.reports; }
    // Waits for a completion that sets `done`.
    static void wait(const bool& done) { QTRY_VERIFY_WITH_TIMEOUT(done, 5000); }

private Q_SLOTS:
    // A new fixture for each data row gives an empty cache, an empty report log and no scripted
    // answers from the row before.
    void init() {
        f = std::make_unique<ChatFixture>();
        QVERIFY(f->start());
    }
    void cleanup() { f.reset(); }

    void sendToChatroom_data() {
        QTest::addColumn<bool>("cached");
        QTest::addColumn<std::optional<qint64>>("updateDate");
        QTest::addColumn<QString>("lastMessage"); // after
        QTest::addColumn<QStringList>("expected");
        // The order matters: the change of the room is reported before the message received in it.
        const QStringList both{"room:r1", "received:r1:s1"};
        // A room missing from the cache gets no room report, and the caller's object keeps m1 as
        // its last message.
        QTest::newRow("uncached") << false << std::optional<qint64>(at(30)) << "none"
                                  << QStringList{"received:r1:s1"};
        // The room's date at(30) is later than the sent message's at(5), so the last message stays
        // m1, yet the room is still reported as changed.
        QTest::newRow("room changed later") << true << std::optional<qint64>(at(30)) << "m1" << both;
        // Without a date to compare, the last message is refreshed. It becomes m3 and not the
        // message just sent, because m3 at(9) is the newest one in the cache and s1 is dated
        // at(5).
        QTest::newRow("room without a date") << true << std::optional<qint64>() << "m3" << both;
        QTest::newRow("room older") << true << std::optional<qint64>(at(2)) << "m3" << both;
    }
    void sendToChatroom() {
        QFETCH(bool, cached);
        QFETCH(std::optional<qint64>, updateDate);
        QFETCH(QString, lastMessage);
        QFETCH(QStringList, expected);
        const ChatRoomPtr r1 = room("r1", updateDate, {{"lastMessage", messageJson("m1", "r1", at(1))}});
        if (cached)
            f->chat().mergeChatrooms({r1});
        // The messages are cached in both cases, even where the room itself is not; the final
        // order check relies on that.
        f->chat().mergeMessages({message("m1", "r1", at(1)), message("m3", "r1", at(9))}, r1);
        f->answer("sendMessageToChatroom",
                  {{"message", messageJson("s1", "r1", at(5), {{"body", "hi"}, {"tempID", "t1"}})}});
        // Taken before the call, as a lower bound for the date the controller puts on the room.
        const QDateTime before = QDateTime::currentDateTimeUtc();

        bool done = false;
        f->chat().sendMessageToChatroom("hi", std::nullopt, std::nullopt, r1, std::nullopt, 0, "t1",
                                        [&](bool ok, const ErrorPtr& error) { done = ok && !error; });
        wait(done);
        QCOMPARE(reports(), expected);
        QCOMPARE(r1->lastMessage() ? r1->lastMessage()->ID() : QStringLiteral("none"),
                 cached ? lastMessage : QStringLiteral("m1"));
        // The room is stamped with the current time and not with the server's at(5). One second of
        // slack covers rounding of the stored date.
        if (cached)
            QVERIFY(*r1->updateDate() >= before.addSecs(-1));
        // The sent message is sorted in by date, at(5) between at(1) and at(9), and not appended
        // at the end.
        QCOMPARE(ids(f->chat().messagesForChatroom("r1")), (QStringList{"m1", "s1", "m3"}));
        const QJsonObject sent = f->requestsTo("sendMessageToChatroom").last().json();
        QCOMPARE(sent.value("tempID").toString(), "t1");
        // An absent picture is left out of the request altogether instead of being sent as null.
        QVERIFY(!sent.contains("mediaID"));
    }

    void sendToPlayer_data() {
        QTest::addColumn<bool>("withTemporary");
        QTest::newRow("temporary room") << true;
        QTest::newRow("no temporary room") << false;
    }
    void sendToPlayer() {
        QFETCH(bool, withTemporary);
        // An unrelated cached room, there to show that removing the temporary one touches nothing
        // else.
        const ChatRoomPtr other = room("other", at(1));
        ChatRoomPtr temporary;
        f->chat().mergeChatrooms({other});
        if (withTemporary) {
            temporary = room("tmp-1", at(1), {{"type", "SINGLE"}});
            temporary->setTemporary(true);
            f->chat().mergeChatrooms({temporary});
        }
        // This request is answered with a whole room. The message itself comes only as its
        // lastMessage, from which the controller has to take it.
        f->answer("sendMessageToPlayer",
                  {{"chatroom", QJsonObject{{"ID", "r9"},
                                            {"type", "SINGLE"},
                                            {"updateDate", at(5)},
                                            {"lastMessage", messageJson("s1", "r9", at(5))}}}});
        ChatRoomPtr got;
        f->chat().sendMessageToPlayer("hi", std::nullopt, std::nullopt, 20, temporary, std::nullopt,
                                      [&](const ChatRoomPtr& r, const ErrorPtr&) { got = r; });
        QTRY_VERIFY_WITH_TIMEOUT(got, 5000);
        // The listener first learns that the chat with player 20 now lives in r9, then that the
        // list of rooms changed, and only then that a message arrived there. The same three
        // reports come with or without a temporary room.
        QCOMPARE(reports(), (QStringList{"updated:r9:20", "rooms:none", "received:r9:s1"}));
        QStringList cachedIDs = f->chat().chatrooms()->keys();
        // Sorted so that the comparison does not depend on the order of the keys.
        cachedIDs.sort();
        // The temporary room is gone: the server's r9 has taken its place, and both must not be
        // listed for the same player.
        QCOMPARE(cachedIDs, (QStringList{"other", "r9"}));
        QCOMPARE(ids(f->chat().messagesForChatroom("r9")), QStringList{"s1"});
    }

    void deleteMessage_data() {
        QTest::addColumn<bool>("cached");
        QTest::newRow("cached picture with a quote") << true;
        QTest::newRow("uncached") << false;
    }
    void deleteMessage() {
        QFETCH(bool, cached);
        // This room is never merged itself; it only serves as the home of the cached message.
        const ChatRoomPtr r1 = room("r1", at(1));
        const ChatMessagePtr m = message("m1", "r1", at(3),
                                         {{"type", "PLAYER"},
                                          {"author", kAnnJson},
                                          {"body", "look"},
                                          {"mediaID", "chat/p"},
                                          {"mediaSize", "640x480"},
                                          {"quotedMessage", messageJson("m0", "r1", at(1))}});
        if (cached)
            f->chat().mergeMessages({m}, r1);
        f->answer("deleteMessage", {{"result", true}});
        bool done = false;
        f->chat().deleteMessage("r1", m, 0, [&](bool ok, const ErrorPtr&) { done = ok; });
        wait(done);
        // The listener hears nothing about a deletion, so the completion is the caller's only
        // signal.
        QVERIFY(reports().isEmpty());
        QCOMPARE(f->requestsTo("deleteMessage").last().json().value("messageID").toString(), "m1");
        // The cached message is changed in place, which is why the caller's pointer shows the new
        // text. When the message is not cached, the caller's object is left as it was, although
        // the server did delete it.
        QCOMPARE(m->body(),
                 cached ? std::optional<QString>(L("deletedMessage")) : std::optional<QString>("look"));
        QCOMPARE(m->mediaID().has_value(), !cached);
        QCOMPARE(m->mediaSize().has_value(), !cached);
        // The quote goes with the text and the picture, so nothing of the old content stays on
        // display.
        QCOMPARE(bool(m->quotedMessage()), !cached);
        // Type, author and date survive, so the message keeps its place and its sender in the
        // list.
        QCOMPARE(m->type(), "PLAYER");
        QCOMPARE(m->author()->pseudo(), "Ann");
        QCOMPARE(m->date()->toMSecsSinceEpoch(), at(3));
    }

    void createGroup() {
        f->answer("createGroupChatroom", {{"chatroom", QJsonObject{{"ID", "g1"}, {"type", "GROUP"}}}});
        ChatRoomPtr got;
        f->chat().createGroupChatroom("Tuesday", "chat/p", {30, 20},
                                      [&](const ChatRoomPtr& r, const ErrorPtr&) { got = r; });
        QTRY_VERIFY_WITH_TIMEOUT(got, 5000);
        // A new room changes the list, hence a report about the rooms and not about a single room.
        QCOMPARE(reports(), QStringList{"rooms:g1"});
        QCOMPARE(f->chat().chatroomWithID("g1"), got);
        const QJsonObject sent = f->requestsTo("createGroupChatroom").last().json();
        // The IDs go out in the order given.
        QCOMPARE(sent.value("players").toArray(), (QJsonArray{30, 20}));
        QCOMPARE(sent.value("imageID").toString(), "chat/p");

        // Emptied so that the check at the end sees only what the failed attempt reports.
        reports().clear();
        f->fail("createGroupChatroom");
        bool failed = false;
        f->chat().createGroupChatroom("Again", std::nullopt, {30},
                                      [&](const ChatRoomPtr& r, const ErrorPtr& e) { failed = !r && e; });
        wait(failed);
        QVERIFY(reports().isEmpty());
    }

    // The member family: IDs in the order given, the server's object merged, reported, completed.
    void members_data() {
        // The endpoint name does double duty: it selects the method to call and the scripted
        // answer.
        QTest::addColumn<QString>("endPoint");
        QTest::addColumn<QJsonArray>("players");
        QTest::addColumn<qint64>("playerID");
        // -1 marks the calls that send an array of players. The LL suffix gives the value the type
        // of the qint64 column, which QtTest insists on.
        QTest::newRow("add participants") << "addParticipantsToChatroom" << QJsonArray{30, 20} << -1LL;
        QTest::newRow("add administrators") << "addAdministrators" << QJsonArray{30, 20} << -1LL;
        QTest::newRow("remove participant") << "removeParticipantFromChatroom" << QJsonArray() << 30LL;
        QTest::newRow("remove administrator") << "removeAdministrator" << QJsonArray() << 30LL;
    }
    void members() {
        QFETCH(QString, endPoint);
        QFETCH(QJsonArray, players);
        QFETCH(qint64, playerID);
        const ChatRoomPtr given = room("g1", at(1), {{"type", "GROUP"}});
        f->chat().mergeChatrooms({given});
        // The answer is dated after the cached room, at(2) against at(1), and carries a new name
        // by which the merged room can be recognised.
        f->answer(qPrintable(endPoint),
                  {{"chatroom",
                    QJsonObject{{"ID", "g1"}, {"type", "GROUP"}, {"updateDate", at(2)}, {"name", "New"}}}});
        const QList<QVPlayerLightPtr> pair{QVPlayerLight::fromDictionary(kBob),
                                           QVPlayerLight::fromDictionary(kAnnJson)};
        ChatRoomPtr got;
        const auto done = [&](const ChatRoomPtr& r, const ErrorPtr&) { got = r; };
        if (endPoint == "addParticipantsToChatroom")
            f->chat().addParticipants(pair, given, done);
        else if (endPoint == "addAdministrators")
            f->chat().addAdministrators(pair, given, done);
        else if (endPoint == "removeParticipantFromChatroom")
            f->chat().removeParticipant(pair.first(), given, done);
        else
            f->chat().removeAdministrator(pair.first(), given, done);
        QTRY_VERIFY_WITH_TIMEOUT(got, 5000);
        // The server's room comes back as a new object and replaces the cached one. A caller that
        // keeps the room it passed in holds an outdated copy.
        QVERIFY(got != given);
        QCOMPARE(got->name(), "New");
        QCOMPARE(f->chat().chatroomWithID("g1"), got);
        QCOMPARE(reports(), QStringList{"room:g1"});
        const QJsonObject sent = f->server.requestsTo("message", endPoint).last().json();
        QCOMPARE(sent.value("chatroomID").toString(), "g1");
        if (playerID >= 0)
            QCOMPARE(sent.value("playerID").toInteger(), playerID);
        else
            QCOMPARE(requestPlayers(f->server.requestsTo("message", endPoint).last()), players);
    }

    void renameAndPicture() {
        // Not cached: only the given object changes, and is still reported.
        const ChatRoomPtr loose = room("g1", at(1), {{"imageID", "chat/old"}});
        f->answer("setChatroomName", {{"result", true}});
        bool renamed = false;
        f->chat().renameChatroom(loose, "Thursday", [&](bool ok, const ErrorPtr&) { renamed = ok; });
        wait(renamed);
        QCOMPARE(loose->name(), "Thursday");
        // Renaming does not bring a room into the cache that was not there.
        QVERIFY(!f->chat().chatroomWithID("g1"));

        // Cleared on the given object and on its cached copy.
        const ChatRoomPtr cached = room("g1", at(1), {{"imageID", "chat/old"}});
        f->chat().mergeChatrooms({cached});
        f->answer("setChatroomImage", {{"result", true}});
        bool cleared = false;
        f->chat().setChatroomImage(loose, std::nullopt, [&](bool ok, const ErrorPtr&) { cleared = ok; });
        wait(cleared);
        QVERIFY(!loose->imageID());
        QVERIFY(!cached->imageID());
        // Clearing is expressed by leaving the key out, not by sending an empty ID.
        QVERIFY(!f->requestsTo("setChatroomImage").last().json().contains("imageID"));
        // One report for each call: the second changes two objects but is still reported once.
        QCOMPARE(reports(), (QStringList{"room:g1", "room:g1"}));
    }

    void toggleAlerts_data() {
        QTest::addColumn<bool>("succeeds");
        QTest::newRow("ok") << true;
        QTest::newRow("failed") << false;
    }
    // The room passed in and the cached one are separate objects, so the test sees whether both
    // are switched on success and both left alone on failure.
    void toggleAlerts() {
        QFETCH(bool, succeeds);
        const ChatRoomPtr given = room("g1", at(1), {{"muted", false}});
        const ChatRoomPtr cached = room("g1", at(1), {{"muted", false}});
        f->chat().mergeChatrooms({cached});
        if (succeeds)
            f->answer("setAlertsForChatroom", {{"result", true}});
        else
            f->fail("setAlertsForChatroom");
        // Counted and not just flagged, because the completion has to come exactly once on either
        // outcome.
        int calls = 0;
        ChatRoomPtr got;
        f->chat().toggleAlerts(given, [&](const ChatRoomPtr& r, const ErrorPtr&) {
            ++calls;
            got = r;
        });
        QTRY_COMPARE_WITH_TIMEOUT(calls, 1, 5000);
        // The request speaks of alerts enabled, the opposite of muted: a room that is not muted
        // sends false. The default of true makes a missing key fail the check.
        QCOMPARE(f->requestsTo("setAlertsForChatroom").last().json().value("enabled").toBool(true), false);
        QCOMPARE(got, succeeds ? given : nullptr);
        // The change is applied only after the server agrees; a failed request leaves nothing to
        // undo.
        QCOMPARE(given->muted(), succeeds);
        QCOMPARE(cached->muted(), succeeds);
    }

    void leave_data() {
        QTest::addColumn<bool>("report");
        QTest::newRow("with report") << true;
        QTest::newRow("without report") << false;
    }
    void leave() {
        QFETCH(bool, report);
        const ChatRoomPtr g1 = room("g1", at(1));
        f->chat().mergeChatrooms({g1});
        f->answer("leaveChatroom", {{"result", true}});
        bool left = false;
        f->chat().leaveChatroom(g1, report, [&](bool ok, const ErrorPtr&) { left = ok; });
        wait(left);
        // The room leaves the cache in both cases; the flag decides only whether the listener is
        // told.
        QVERIFY(!f->chat().chatroomWithID("g1"));
        QCOMPARE(reports(), report ? QStringList{"rooms:none"} : QStringList());
    }

    void chatroomWithPlayer() {
        const ChatRoomPtr single =
            room("s1", at(1), {{"type", "SINGLE"}, {"participants", QJsonArray{kMeJson, kAnnJson}}});
        const ChatRoomPtr group =
            room("g1", at(1), {{"type", "GROUP"}, {"participants", QJsonArray{kMeJson, kBob}}});
        f->chat().mergeChatrooms({single, group});
        ChatRoomPtr got;
        f->chat().chatroomWithPlayer(20, [&](const ChatRoomPtr& r, const ErrorPtr&) { got = r; });
        // Checked without waiting: when a cached private room has the player in it, the completion
        // runs before the call returns. Callers must be ready for both ways.
        QCOMPARE(got, single);
        QVERIFY(f->requestsTo("getChatroomWithPlayer").isEmpty());

        // Only private rooms count: a group with the player asks the server.
        f->answer("getChatroomWithPlayer", {{"chatroom", QJsonObject{{"ID", "s2"}, {"type", "SINGLE"}}}});
        got = nullptr;
        f->chat().chatroomWithPlayer(30, [&](const ChatRoomPtr& r, const ErrorPtr&) { got = r; });
        // Still empty right after the call, which shows that the answer came from the server and
        // not from the cached group.
        QVERIFY(!got);
        QTRY_VERIFY_WITH_TIMEOUT(got, 5000);
        QCOMPARE(f->requestsTo("getChatroomWithPlayer").last().json().value("playerID").toInteger(), 30);
        QCOMPARE(f->chat().chatroomWithID("s2"), got);
        // The room fetched is put into the cache silently, without a report to the listener.
        QVERIFY(reports().isEmpty());
    }

    void playersFromSearchResults() {
        // No results and an empty list of results are kept apart: the first gives nullopt, the
        // second an empty list.
        QVERIFY(!QVChatController::playersFromSearchResults(std::nullopt));
        QCOMPARE(QVChatController::playersFromSearchResults(QList<SearchResultPtr>())->size(), 0);
    }

    // ---- Upload ----

    void uploadRefusedBeforeSending_data() {
        QTest::addColumn<bool>("withPreset");
        QTest::addColumn<bool>("withImage");
        QTest::newRow("no preset") << false << true;
        QTest::newRow("no picture") << true << false;
    }
    void uploadRefusedBeforeSending() {
        QFETCH(bool, withPreset);
        QFETCH(bool, withImage);
        // Points uploads at the scripted server, so a request sent by mistake would show up in the
        // count below.
        UserDefaults::standard().setString(Config::userDefaultsKey("imageUploadHost"), f->server.host());
        if (withPreset)
            f->core().setContextInfo(ContextInfo::fromDictionary({{"cloudinaryChatUploadPreset", "p"}}));
        // The fixture's start may already have made requests, so the count is compared with this
        // value and not with zero.
        const int requests = f->server.requests().size();
        int calls = 0;
        ErrorPtr error;
        f->chat().uploadImage(withImage ? noise(8) : QImage(), nullptr,
                              [&](const std::optional<QString>& id, const ErrorPtr& e) {
                                  ++calls;
                                  error = e;
                                  QVERIFY(!id);
                              });
        // No wait before this check: the refusal reaches the completion before uploadImage()
        // returns.
        QCOMPARE(calls, 1);
        QCOMPARE(error->code(), 10167);
        QCOMPARE(error->domain(), kErrorDomainQuavindel);
        // Gives a stray request time to arrive before the count is compared.
        QTest::qWait(50);
        QCOMPARE(f->server.requests().size(), requests);
    }

    void uploadAnswers_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("publicID");
        QTest::addColumn<qint64>("code");
        QTest::addColumn<QString>("shown"); // the error's description
        // The general text, expected wherever the service gives no usable message of its own.
        const QString failed = L(QStringLiteral("An error occured."));
        QTest::newRow("public ID") << 200 << QByteArray(R"({"public_id": "abc"})") << "abc" << 0LL << "";
        QTest::newRow("service error")
            << 400 << QByteArray(R"({"error": {"message": "Upload preset not found"}})") << "" << 10167LL
            << "Upload preset not found";
        // The status alone is enough: the service's own message is passed over for the localized
        // one, and the next row does without a body.
        QTest::newRow("too large, by status") << 413 << QByteArray(R"({"error": {"message": "Payload"}})")
                                              << "" << 10167LL << L(QStringLiteral("pictureTooLarge"));
        QTest::newRow("too large, by status, no body")
            << 413 << QByteArray() << "" << 10167LL << L(QStringLiteral("pictureTooLarge"));
        // Here the status is an ordinary 400, so the size problem has to be recognised from the
        // wording of the message.
        QTest::newRow("too large, by message")
            << 400 << QByteArray(R"({"error": {"message": "File size too large. Got 9000000."}})") << ""
            << 10167LL << L(QStringLiteral("pictureTooLarge"));
        QTest::newRow("not a picture") << 400 << QByteArray(R"({"error": {"message": "Invalid image file"}})")
                                       << "" << 10167LL << L(QStringLiteral("pictureNotAPicture"));
        // The text is cut to 200 characters: 12 for the tagged word, one space in place of the
        // line break, then 187 of the 600 letters. In the raw string the \n is a JSON escape, so
        // the break appears only once the answer is parsed. Tags are kept as text.
        QTest::newRow("long message, cut and on one line")
            << 403 << QByteArray(R"({"error": {"message": "<b>Quota</b>\n)" + QByteArray(600, 'q') + R"("}})")
            << "" << 10167LL << QString("<b>Quota</b> " + QString(187, 'q'));
        // A status of 200 is no success by itself; without a public ID the upload counts as
        // failed.
        QTest::newRow("object without an ID")
            << 200 << QByteArray(R"({"error": {}})") << "" << 10167LL << failed;
        QTest::newRow("message not a text")
            << 400 << QByteArray(R"({"error": {"message": 7}})") << "" << 10167LL << failed;
        // The reverse case: an ID in the body does not count when the status reports a failure.
        QTest::newRow("an ID on a failure")
            << 500 << QByteArray(R"({"public_id": "abc"})") << "" << 10167LL << failed;
        // Valid JSON that is not an object has its own code, 10178, whereas the empty body in the
        // next row falls under the general 10167.
        QTest::newRow("array") << 200 << QByteArray("[1]") << "" << 10178LL
                               << QVErrors::stringForError(10178);
        QTest::newRow("no body") << 200 << QByteArray() << "" << 10167LL << failed;
    }
    void uploadAnswers() {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, publicID);
        QFETCH(qint64, code);
        QFETCH(QString, shown);
        UserDefaults::standard().setString(Config::userDefaultsKey("imageUploadHost"), f->server.host());
        f->core().setContextInfo(ContextInfo::fromDictionary({{"cloudinaryChatUploadPreset", "chat_p"}}));
        // The handler refers to local variables, so it must not be called once this function has
        // returned; the wait below keeps it alive for the one request.
        f->server.setPostPathHandler("/v1_1/velmora/image/upload", [&](const RecordedRequest&) {
            return ScriptedAnswer::raw(status, body, "application/json");
        });
        int calls = 0;
        std::optional<QString> id;
        ErrorPtr error;
        f->chat().uploadImage(noise(16), nullptr, [&](const std::optional<QString>& i, const ErrorPtr& e) {
            ++calls;
            id = i;
            error = e;
        });
        QTRY_COMPARE_WITH_TIMEOUT(calls, 1, 5000);
        QCOMPARE(id.value_or(QString()), publicID);
        // No error is read as code 0 and an empty text, so that success and failure rows share the
        // same checks.
        QCOMPARE(error ? error->code() : 0, code);
        QCOMPARE(error ? error->localizedDescription() : QString(), shown);
        const RecordedRequest sent = f->server.requests().last();
        QCOMPARE(sent.header("content-type"), "Application/json");
        const QJsonObject json = sent.json();
        QCOMPARE(json.value("upload_preset").toString(), "chat_p");
        // The picture travels inside the JSON as a data address, not as a separate form part.
        const QString file = json.value("file").toString();
        QVERIFY(file.startsWith("data:image/jpg;base64,"));
        // 22 is the length of the prefix checked above. What follows must decode as a JPEG of 16
        // by 16, so a small picture is not resized on the way.
        QVERIFY(QImage::fromData(QByteArray::fromBase64(file.mid(22).toLatin1()), "JPEG").size() ==
                QSize(16, 16));
    }

    // Each upload reports its own progress, rising to its own total.
    void twoUploadsEachWithTheirProgress() {
        UserDefaults::standard().setString(Config::userDefaultsKey("imageUploadHost"), f->server.host());
        f->core().setContextInfo(ContextInfo::fromDictionary({{"cloudinaryChatUploadPreset", "p"}}));
        f->server.setPostPathHandler("/v1_1/velmora/image/upload", [](const RecordedRequest& r) {
            // Answers with the size of the request body, which gives the two uploads different
            // IDs.
            return ScriptedAnswer::json(QJsonObject{{"public_id", QString::number(r.body.size())}});
        });
        QList<std::pair<qint64, qint64>> first;
        QList<std::pair<qint64, qint64>> second;
        QStringList ids;
        // A failed upload adds a dash, so the wait for two entries ends either way and does not
        // run into the timeout.
        const auto done = [&](const std::optional<QString>& id, const ErrorPtr&) { ids << id.value_or("-"); };
        f->chat().uploadImage(
            noise(300),
            [&](qint64 sent, qint64 total) {
                first << std::pair{sent, total};
            },
            done);
        // Started while the first upload is still under way, since nothing has waited for it;
        // progress kept in one shared place would get mixed up here.
        f->chat().uploadImage(
            noise(100),
            [&](qint64 sent, qint64 total) {
                second << std::pair{sent, total};
            },
            done);
        QTRY_COMPARE_WITH_TIMEOUT(ids.size(), 2, 10000);
        // For each upload the total must stay the same, the bytes sent must never fall, and the
        // last report must reach the total.
        for (const auto* reports : {&first, &second}) {
            QVERIFY(!reports->isEmpty());
            const qint64 total = reports->first().second;
            qint64 previous = 0;
            for (const auto& [sent, all] : *reports) {
                QCOMPARE(all, total);
                QVERIFY(sent >= previous);
                previous = sent;
            }
            QCOMPARE(previous, total);
        }
        // The two pictures differ in size, so their totals do too. Without that difference, a
        // report delivered to the wrong upload could pass the checks above.
        QVERIFY(first.first().second != second.first().second);
    }
};

QTEST_MAIN(TestChatSending)
#include "tst_chatsending.moc"
