/*
 * Runs the chat controller inside a ChatFixture, which supplies a scripted server, a shell and a
 * navigator that record calls, and a listener that logs reports. Messages enter through the
 * notification center, while removals and read marks are direct calls. Each test then compares the
 * cached room, the badge, the posted notifications, the listener's reports and the player notices.
 * A message for a cached room is handled within the post itself, so its results are checked at
 * once. A message for an unknown room first needs a getChatroom answer, so those tests wait.
 */
#include "ChatFixture.h"

#include "events/EventNotifications.h"

using namespace qv;
using namespace qv::test;

namespace {

// Hands a message to the controller as the event channel does.
void push(const ChatMessagePtr& m) {
    // The message has to travel as a ChatMessagePtr under the key "message";
    // malformedEventsAreIgnored shows that a string or a null pointer there has no effect.
    NotificationCenter::defaultCenter().post(kNotifChatroomMessageReceived, nullptr,
                                             {{QStringLiteral("message"), QVariant::fromValue(m)}});
}

// Player 20 is the author of most messages here and the other participant in the read mark test,
// which expects 20 in the posted notification.
const QJsonObject kAnn{{"playerID", 20}, {"pseudo", "Ann"}, {"avatar", true}};

} // namespace

// What the controller does with pushed messages, removals from rooms and read marks.

class TestChatIncoming : public QObject {
    Q_OBJECT

    std::unique_ptr<ChatFixture> f;
    // The notifications the recorders listen for. Tests compare the full list of recorded names,
    // so an extra post of one of these fails them as well.
    const QStringList kPosts{kNotifChatBadgeNeedUpdate, kNotifMessageReceivedChat,
                             kNotifMessageReadForPlayer};

    // The account's total of new messages, kept apart from each room's own nbUnreadMessages.
    qint64 badge() const { return f->core().contextInfo()->nbNewMessage(); }

private Q_SLOTS:
    void init() {
        // A new fixture for each test, so that no cached rooms, recorded requests or reports carry
        // over; the tests compare whole lists and exact counts.
        f = std::make_unique<ChatFixture>();
        QVERIFY(f->start());
    }
    void cleanup() { f.reset(); }

    void messageInACachedRoom_data() {
        QTest::addColumn<bool>("hasLastMessage");
        QTest::addColumn<QString>("messageID");
        QTest::addColumn<int>("minute");
        QTest::addColumn<bool>("muted");
        QTest::addColumn<bool>("focused");
        QTest::addColumn<QString>("lastMessage"); // after
        QTest::addColumn<qint64>("unread");
        QTest::addColumn<int>("notices");
        // The room starts with m1 at minute 1 and 2 unread. m2 at minute 5 becomes the last
        // message and the count goes to 3.
        QTest::newRow("newer") << true << "m2" << 5 << false << false << "m2" << qint64(3) << 1;
        // An equal date is enough to replace the last message; only an earlier one is refused.
        QTest::newRow("same date") << true << "m2" << 1 << false << false << "m2" << qint64(3) << 1;
        // A room that has no last message gets none from the push and its count stays at 2, yet
        // the notice is still shown.
        QTest::newRow("no last message") << false << "m2" << 5 << false << false << "none" << qint64(2) << 1;
        // The ID decides here: m1 is already the last message, so it is not counted twice even
        // though this copy has a later date.
        QTest::newRow("same message again") << true << "m1" << 5 << false << false << "m1" << qint64(2) << 1;
        // Minute 0 lies before m1 at minute 1, so neither the last message nor the unread count
        // moves.
        QTest::newRow("older") << true << "m2" << 0 << false << false << "m1" << qint64(2) << 1;
        // Muting, like the focus in the next row, only holds back the notice; the last message and
        // the count change as usual.
        QTest::newRow("muted") << true << "m2" << 5 << true << false << "m2" << qint64(3) << 0;
        QTest::newRow("focused") << true << "m2" << 5 << false << true << "m2" << qint64(3) << 0;
    }
    void messageInACachedRoom() {
        QFETCH(bool, hasLastMessage);
        QFETCH(QString, messageID);
        QFETCH(int, minute);
        QFETCH(bool, muted);
        QFETCH(bool, focused);
        QFETCH(QString, lastMessage);
        QFETCH(qint64, unread);
        QFETCH(int, notices);
        QJsonObject extra{{"type", "SINGLE"}, {"nbUnreadMessages", 2}, {"muted", muted}};
        if (hasLastMessage)
            extra.insert("lastMessage", messageJson("m1", "r1", at(1)));
        const ChatRoomPtr r1 = room("r1", at(1), extra);
        f->chat().mergeChatrooms({r1});
        if (focused)
            f->chat().setFocusedChatroomID(QStringLiteral("r1"));
        // Starting from 4 shows that the badge is raised by one, to 5, and not recomputed from the
        // room's 2 unread messages.
        f->core().contextInfo()->setNbNewMessage(4);
        const ChatMessagePtr m = message(messageID, "r1", at(minute), {{"body", "hi"}, {"author", kAnn}});
        PostRecorder posts(kPosts);

        push(m);
        // True only in the rows where m2 replaced m1. The repeated m1 has to be excluded by its
        // ID, because there the last message equals the pushed one without any change.
        const bool changed = lastMessage == messageID && hasLastMessage && messageID != "m1";
        QCOMPARE(r1->lastMessage() ? r1->lastMessage()->ID() : QStringLiteral("none"), lastMessage);
        QCOMPARE(r1->nbUnreadMessages(), unread);
        QCOMPARE(r1->updateDate()->toMSecsSinceEpoch(), changed ? at(minute) : at(1));
        // The badge counts every incoming message, whatever the room did with it.
        QCOMPARE(badge(), 5);
        // The badge post comes before the message post, and the order is part of the check.
        QCOMPARE(posts.names(), (QStringList{kNotifChatBadgeNeedUpdate, kNotifMessageReceivedChat}));
        // Observers get the very object that was pushed, not a copy.
        QCOMPARE(posts.posts.at(1).userInfo.value("message").value<ChatMessagePtr>(), m);
        QStringList reports;
        if (changed)
            reports << "room:r1";
        // A changed room is reported before the message; an unchanged room is not reported at all.
        reports << QString("received:r1:" + messageID);
        QCOMPARE(f->listener.reports, reports);
        QCOMPARE(f->shell.notices.size(), notices);
        QVERIFY(f->requestsTo("getChatroom").isEmpty());
    }

    void noticeText_data() {
        QTest::addColumn<QJsonObject>("roomExtra");
        QTest::addColumn<QJsonObject>("messageExtra");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("bold");
        const QJsonObject picture{{"mediaID", "pic"}, {"author", kAnn}};
        const QJsonObject text{{"body", "hello"}, {"author", kAnn}};
        // The bold text is the leading part of the title. In a private room it is the author's
        // name; a picture without text is described by a localized sentence that names the author
        // again.
        QTest::newRow("private picture without text")
            << QJsonObject{{"type", "SINGLE"}} << picture
            << QString("Ann: " + LF(QStringLiteral("imageMessageReceived"), QStringLiteral("Ann")))
            << "Ann: ";
        QTest::newRow("private text") << QJsonObject{{"type", "SINGLE"}} << text << "Ann: hello"
                                      << "Ann: ";
        // A named group puts its name first, then three spaces, then the author.
        QTest::newRow("named group") << QJsonObject{{"type", "GROUP"}, {"name", "Club"}} << text
                                     << "Club   Ann: hello"
                                     << "Club   Ann: ";
        // Without an author the bold part ends after the room's name and its three spaces.
        QTest::newRow("team without author")
            << QJsonObject{{"type", "TEAM"}, {"name", "Aces"}} << QJsonObject{{"body", "go"}} << "Aces   go"
            << "Aces   ";
        // With no name to show, the notice drops the author as well and holds only the body, with
        // nothing in bold.
        QTest::newRow("group without display name") << QJsonObject{{"type", "GROUP"}} << text << "hello"
                                                    << "";
        // A tournament room is shown like a nameless one, although its record does have a name.
        QTest::newRow("tournament room")
            << QJsonObject{{"type", "TOURNAMENT"}, {"name", "T"}} << text << "hello"
            << "";
        // An empty body with no picture still gives a notice, made of the author's prefix alone.
        QTest::newRow("neither text nor picture")
            << QJsonObject{{"type", "SINGLE"}} << QJsonObject{{"body", ""}, {"author", kAnn}} << "Ann: "
            << "Ann: ";
        // Another player's texts are never formats or markup.
        QTest::newRow("pseudo holding a format")
            << QJsonObject{{"type", "SINGLE"}}
            << QJsonObject{{"mediaID", "pic"},
                           {"author", QJsonObject{{"playerID", 21}, {"pseudo", "%1 <b>%@"}}}}
            << QString("%1 <b>%@: " + L(QStringLiteral("imageMessageReceived")).replace("%@", "%1 <b>%@"))
            << "%1 <b>%@: ";
    }
    void noticeText() {
        QFETCH(QJsonObject, roomExtra);
        QFETCH(QJsonObject, messageExtra);
        QFETCH(QString, title);
        QFETCH(QString, bold);
        f->chat().mergeChatrooms({room("r1", at(1), roomExtra)});
        push(message("m2", "r1", at(2), messageExtra));
        QCOMPARE(f->shell.notices.size(), 1);
        const SessionNotices::PlayerNotice notice = f->shell.notices.constFirst();
        QCOMPARE(notice.title, title);
        QCOMPARE(notice.boldText, bold);
        QCOMPARE(notice.type, 2);
        QCOMPARE(notice.category, 1);
        QVERIFY(!notice.linedBackground);
        QCOMPARE(notice.hideAfter, 2.0);
        QVERIFY(notice.showOnTable);
        const bool hasAuthor = messageExtra.contains("author");
        // A message without author carries -1 as player ID and no avatar. Otherwise both values
        // come from the author's record, such as 20 and true for Ann.
        QCOMPARE(notice.playerID,
                 hasAuthor ? messageExtra.value("author").toObject().value("playerID").toInteger() : -1);
        QCOMPARE(notice.hasAvatar,
                 hasAuthor && messageExtra.value("author").toObject().value("avatar").toBool());
        QVERIFY(notice.action);
        // Running the notice's action must reach the navigator exactly once.
        notice.action();
        QCOMPARE(f->navigator.chats, 1);
    }

    // The push finds no room r9, so the controller asks the server for it, merges the answer, and
    // only then counts, reports and announces the message. The notice needs this order because its
    // title holds the loaded room's name, "New".
    void messageOfAnUncachedRoomLoadsIt() {
        f->chat().mergeChatrooms({room("r1", at(1))});
        f->answer("getChatroom",
                  {{"chatroom", QJsonObject{{"ID", "r9"},
                                            {"type", "GROUP"},
                                            {"name", "New"},
                                            {"updateDate", at(3)},
                                            {"lastMessage", messageJson("m3", "r9", at(3))}}}});
        const ChatMessagePtr m = message("m3", "r9", at(3), {{"body", "hi"}, {"author", kAnn}});
        PostRecorder posts(kPosts);
        push(m);
        // The badge and message posts come only after the server has answered, hence the wait for
        // both.
        QTRY_COMPARE_WITH_TIMEOUT(posts.names().size(), 2, 5000);
        QCOMPARE(f->requestsTo("getChatroom").constFirst().json().value("includeParticipants").toBool(),
                 false);
        const ChatRoomPtr loaded = f->chat().chatroomWithID("r9");
        QVERIFY(loaded);
        // The room's record already brings m3 as its last message, so the push must not add a
        // second entry; the list holds the pushed object itself.
        QCOMPARE(f->chat().messagesForChatroom("r9"), QList<ChatMessagePtr>{m});
        QCOMPARE(f->listener.reports, (QStringList{"room:r9", "rooms:none", "received:r9:m3"}));
        QCOMPARE(badge(), 1);
        QCOMPARE(f->shell.notices.size(), 1);
        QCOMPARE(f->shell.notices.constFirst().title, QStringLiteral("New   Ann: hi"));
    }

    // When the room can't be loaded, the message is still counted, posted and reported. The error
    // reaches the shell once, the room stays out of the cache, and no notice is shown.
    void failedRoomLoadStillCountsTheMessage() {
        f->fail("getChatroom");
        PostRecorder posts(kPosts);
        push(message("m3", "r9", at(3), {{"body", "hi"}}));
        QTRY_COMPARE_WITH_TIMEOUT(posts.names().size(), 2, 5000);
        QCOMPARE(f->shell.errors.size(), 1);
        QVERIFY(f->shell.errors.constFirst());
        QCOMPARE(badge(), 1);
        QCOMPARE(f->listener.reports, QStringList{"received:r9:m3"});
        QVERIFY(f->shell.notices.isEmpty());
        QVERIFY(!f->chat().chatroomWithID("r9"));
    }

    void malformedEventsAreIgnored() {
        PostRecorder posts(kPosts);
        // Three broken forms in turn: no user info, a string where the message pointer belongs,
        // and a null pointer of the right type.
        NotificationCenter::defaultCenter().post(kNotifChatroomMessageReceived);
        NotificationCenter::defaultCenter().post(kNotifChatroomMessageReceived, nullptr, {{"message", "m1"}});
        NotificationCenter::defaultCenter().post(kNotifChatroomMessageReceived, nullptr,
                                                 {{"message", QVariant::fromValue(ChatMessagePtr())}});
        // Leaves time for a delayed reaction or request to appear before the checks that there is
        // none.
        QTest::qWait(50);
        QVERIFY(posts.posts.isEmpty());
        QVERIFY(f->listener.reports.isEmpty());
        QVERIFY(f->server.requests().isEmpty());
    }

    void kickedFromARoom_data() {
        QTest::addColumn<QJsonObject>("roomExtra");
        QTest::addColumn<QString>("kickedID");
        QTest::addColumn<QStringList>("reports");
        QTest::addColumn<QStringList>("shellEvents");
        // The room's name holds "%@" itself, so the expected popup shows that a name is inserted
        // as it stands and not read as a format.
        const QString popup =
            QStringLiteral("popup:%1:%2:%3")
                .arg(L("Information"),
                     LF(QStringLiteral("playerRemovedFromChatroom"), QStringLiteral("Club %@")), L("Ok"));
        QTest::newRow("named") << QJsonObject{{"type", "GROUP"}, {"name", "Club %@"}} << "r1"
                               << QStringList{"rooms:none"} << QStringList{popup};
        // A room without a name still leaves the list, but there is nothing to call it by and so
        // no popup.
        QTest::newRow("unnamed") << QJsonObject{{"type", "GROUP"}} << "r1" << QStringList{"rooms:none"}
                                 << QStringList();
        // A removal from r2 while only r1 is cached leaves r1 alone and tells neither the listener
        // nor the shell.
        QTest::newRow("not cached") << QJsonObject{{"type", "GROUP"}, {"name", "Club"}} << "r2"
                                    << QStringList() << QStringList();
    }
    void kickedFromARoom() {
        QFETCH(QJsonObject, roomExtra);
        QFETCH(QString, kickedID);
        QFETCH(QStringList, reports);
        QFETCH(QStringList, shellEvents);
        // The first call comes before any room list exists. It must not create one, and the
        // comparisons below also prove that it reported nothing.
        f->chat().playerKickedFromChatroomWithChatroomID(kickedID);
        QVERIFY(!f->chat().chatrooms());
        f->chat().mergeChatrooms({room("r1", at(1), roomExtra)});
        f->chat().playerKickedFromChatroomWithChatroomID(kickedID);
        QCOMPARE(bool(f->chat().chatroomWithID("r1")), kickedID != "r1");
        QCOMPARE(f->listener.reports, reports);
        QCOMPARE(f->shell.events, shellEvents);
    }

    void readMarkUpdatesTheCache_data() {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QVariantList>("readPosts"); // player IDs of kNotifMessageReadForPlayer
        // A private room posts the ID of the other participant, 20, and not the account's own; a
        // group posts nothing.
        QTest::newRow("private") << "SINGLE" << QVariantList{qint64(20)};
        QTest::newRow("group") << "GROUP" << QVariantList();
    }
    void readMarkUpdatesTheCache() {
        QFETCH(QString, type);
        QFETCH(QVariantList, readPosts);
        const ChatRoomPtr r1 =
            room("r1", at(5),
                 {{"type", type},
                  {"nbUnreadMessages", 9},
                  {"participants", QJsonArray{QJsonObject{{"playerID", ChatFixture::kMe}}, kAnn}}});
        f->chat().mergeChatrooms({r1});
        f->chat().mergeMessages({message("undated", "r1", std::nullopt), message("m1", "r1", at(1)),
                                 message("m2", "r1", at(2)), message("m3", "r1", at(3)),
                                 message("m4", "r1", at(4), {{"read", true}})},
                                r1);
        f->answer("setMessageRead", {{"result", true}});
        // From here on the server's list holds only what the read mark causes, which the wait for
        // two requests below relies on.
        f->server.clearRequests();
        PostRecorder posts(kPosts);
        auto seen = std::make_shared<Seen>();
        // The mark is m2 at minute 2. It covers every cached message up to that date, not m2
        // alone, and undated ones too.
        f->chat().setMessageRead(
            r1, "m2", QDateTime::fromMSecsSinceEpoch(at(2), Qt::UTC), 5,
            [seen](bool ok, const ErrorPtr& e) { seen->record(ok ? "true" : "false", e); });
        QVERIFY(completedOnce(seen));
        QCOMPARE(seen->text, QStringLiteral("true, no error"));
        const QJsonObject sent = f->requestsTo("setMessageRead").constFirst().json();
        QCOMPARE(sent.value("messageID").toString(), QStringLiteral("m2"));
        QCOMPARE(sent.value("categoryID").toInt(), 5);
        QStringList read;
        for (const ChatMessagePtr& m : f->chat().messagesForChatroom("r1"))
            if (m->read())
                read << m->ID();
        // m4 was read from the start and m3 at minute 3 lies after the mark, so m3 is the one
        // message left unread.
        QCOMPARE(read, (QStringList{"undated", "m1", "m2", "m4"}));
        // The cache's count, not the server's.
        QCOMPARE(r1->nbUnreadMessages(), 1);
        QCOMPARE(f->listener.reports, QStringList{"room:r1"});
        QVariantList posted;
        for (const Notification& n : posts.posts) {
            QCOMPARE(n.name, kNotifMessageReadForPlayer);
            posted << n.userInfo.value("playerID");
        }
        QCOMPARE(posted, readPosts);
        // A successful mark is followed by a getContextInfo request, which comes after the
        // callback and is therefore waited for.
        QVERIFY(f->server.waitForRequests(2, qv::test::stretchedWait(5000)));
        QCOMPARE(f->server.requests().constLast().endPoint, QStringLiteral("getContextInfo"));
    }

    // The room's record counted before a read mark that was answered first: what the mark covers
    // stays read; a record with a later last message keeps the server's count.
    void recordCountedBeforeTheReadMark_data() {
        QTest::addColumn<QString>("lastID");
        QTest::addColumn<int>("lastMinute");
        QTest::addColumn<qint64>("counted"); // by the server
        QTest::addColumn<qint64>("unread");
        // The server still counts 1, but the record's last message is m2, which the mark covers,
        // so the count is held at 0.
        QTest::newRow("its last message read") << "m2" << 2 << qint64(1) << qint64(0);
        // m3 at minute 3 lies after the mark at minute 2, so the record knows more than the cache
        // and its 4 is taken over.
        QTest::newRow("a later message") << "m3" << 3 << qint64(4) << qint64(4);
    }
    void recordCountedBeforeTheReadMark() {
        QFETCH(QString, lastID);
        QFETCH(int, lastMinute);
        QFETCH(qint64, counted);
        QFETCH(qint64, unread);
        const QJsonObject group{{"type", "GROUP"}, {"nbUnreadMessages", 1}};
        const ChatRoomPtr r1 = room("r1", at(2), group);
        f->chat().mergeChatrooms({r1});
        f->chat().mergeMessages({message("m2", "r1", at(2))}, r1);
        f->answer("setMessageRead", {{"result", true}});
        auto seen = std::make_shared<Seen>();
        f->chat().setMessageRead(
            r1, "m2", QDateTime::fromMSecsSinceEpoch(at(2), Qt::UTC), 5,
            [seen](bool ok, const ErrorPtr& e) { seen->record(ok ? "true" : "false", e); });
        QVERIFY(completedOnce(seen));
        // The local count is already 0 here, so a 1 after the merge below could only come from the
        // late record.
        QCOMPARE(r1->nbUnreadMessages(), 0);
        QJsonObject late = group;
        late.insert("nbUnreadMessages", counted);
        late.insert("lastMessage", messageJson(lastID, "r1", at(lastMinute)));
        f->chat().mergeChatrooms({room("r1", at(lastMinute), late)});
        // Looked up again by ID, so the check holds whether the merge updates the cached room or
        // replaces it.
        QCOMPARE(f->chat().chatroomWithID("r1")->nbUnreadMessages(), unread);
    }

    void failedReadMarkChangesNothing_data() {
        QTest::addColumn<QString>("type");
        QTest::addColumn<bool>("dirty");
        QTest::addColumn<ScriptedAnswer>("answer");
        QTest::newRow("team, refused")
            << "TEAM" << true << ScriptedAnswer::exception("MESSAGE_UNKNOWN", "no", {});
        // An answer that arrives properly but holds false counts as a failure, just like an
        // exception.
        QTest::newRow("team, false") << "TEAM" << true
                                     << ScriptedAnswer::data(QJsonObject{{"result", false}});
        QTest::newRow("group, refused")
            << "GROUP" << false << ScriptedAnswer::exception("MESSAGE_UNKNOWN", "no", {});
    }
    void failedReadMarkChangesNothing() {
        QFETCH(QString, type);
        QFETCH(bool, dirty);
        QFETCH(ScriptedAnswer, answer);
        const ChatRoomPtr r1 = room("r1", at(5), {{"type", type}, {"nbUnreadMessages", 3}});
        f->chat().mergeMessages({message("m1", "r1", at(1))}, r1);
        // Cleared after the merge, so that a set flag can only come from the read mark. A team
        // room sets it; a group does not.
        f->core().tournamentBadges().setDirty(false);
        f->server.setAnswer("message", "setMessageRead", answer);
        auto seen = std::make_shared<Seen>();
        f->chat().setMessageRead(
            r1, "m1", QDateTime::fromMSecsSinceEpoch(at(1), Qt::UTC), 12,
            [seen](bool ok, const ErrorPtr& e) { seen->record(ok ? "true" : "false", e); });
        // Marked before the answer, whatever it will be.
        QCOMPARE(f->core().tournamentBadges().dirty(), dirty);
        QVERIFY(completedOnce(seen));
        QVERIFY(seen->text.startsWith("false"));
        QCOMPARE(r1->nbUnreadMessages(), 3);
        QVERIFY(!f->chat().messagesForChatroom("r1").constFirst()->read());
        QVERIFY(f->listener.reports.isEmpty());
        // Only setMessageRead was sent: a failed mark is not followed by the getContextInfo
        // request that a successful one brings.
        QCOMPARE(f->server.requests().size(), 1);
    }
};

// Starts a QCoreApplication, which gives the event loop that the waits need without a display.
QTEST_GUILESS_MAIN(TestChatIncoming)
#include "tst_chatincoming.moc"
