/*
 * Checks, with Qt Test, what a chat controller caches, reports and requests while the answers to
 * its message calls are scripted. A new fixture is started before a test function or data row
 * runs; it holds the controller, the scripted server and the listener whose report lines are
 * compared. A loading test sets the answer, starts the call, waits for the completion and then
 * reads the cache, the totals and the listener's lines. Completions write into a shared record, so
 * both their text and their number can be checked after the wait.
 */
#include "ChatFixture.h"

#include <QLocale>
#include <QRegularExpression>

using namespace qv;
using namespace qv::test;

namespace {

// Puts the completion's four arguments into one line, so that a data row can state them as plain
// text. An absent list reads as "none", while an empty list leaves nothing before the space: two
// rooms of twelve give "r1,r2 0/12 ok", an empty page " 0/0 ok" and a failure "none 0/0 error".
QString pageText(const std::optional<QList<ChatRoomPtr>>& rooms, qint64 offset, qint64 total,
                 const ErrorPtr& e) {
    return QStringLiteral("%1 %2/%3 %4")
        .arg(rooms ? ids(*rooms).join(',') : QStringLiteral("none"))
        .arg(offset)
        .arg(total)
        .arg(e ? QStringLiteral("error") : QStringLiteral("ok"));
}

// The minute is raised before it is used, so the first name is dated at(1) and the second at(2).
// sortedChatroomsWaitForAPage relies on this: its single loaded room falls between the ones dated
// at(0) and at(3).
QJsonArray roomArray(const QStringList& names) {
    QJsonArray out;
    int minute = 0;
    for (const QString& name : names)
        out.append(QJsonObject{{"ID", name}, {"updateDate", at(++minute)}});
    return out;
}

} // namespace

// The chat controller's state, reports and loading, against scripted answers of the message calls.
class TestChatController : public QObject {
    Q_OBJECT

    std::unique_ptr<ChatFixture> f;

    // Starts a load and returns at once, before the answer has come; the caller has to wait with
    // completedOnce before it reads the record. The lambda shares ownership of the record, so a
    // completion that runs late still writes to a live object.
    SeenPtr loadPage(bool store, const std::optional<QString>& search = std::nullopt) {
        auto seen = std::make_shared<Seen>();
        f->chat().loadChatrooms(0, search, store,
                                [seen](const auto& rooms, qint64 offset, qint64 total, const ErrorPtr& e) {
                                    seen->record(pageText(rooms, offset, total, e));
                                });
        return seen;
    }

private Q_SLOTS:
    // Qt Test runs this before every test function and every data row, so no cache, total or
    // listener line is carried from one row to the next. When the check on start() fails, Qt Test
    // does not run the test function itself.
    void init() {
        f = std::make_unique<ChatFixture>();
        QVERIFY(f->start());
    }
    // Destroys the fixture as soon as the test ends. Without it the next init() would build the
    // new fixture while the old one still existed, because the assignment deletes the old object
    // last.
    void cleanup() { f.reset(); }

    void freshControllerState() {
        // Built apart from the fixture, so nothing that start() did can be in its state. The
        // counts start at -1 rather than 0, which keeps "not known yet" apart from "no rooms", and
        // the room cache starts absent rather than empty.
        QVChatController fresh;
        QCOMPARE(fresh.playerID(), -1);
        QVERIFY(!fresh.chatrooms());
        QVERIFY(!fresh.chatroomsLoaded());
        QVERIFY(fresh.messages().isEmpty());
        QCOMPARE(fresh.nbTotalChatroom(), -1);
        QCOMPARE(fresh.loadChunkSize(), 50);
        QVERIFY(fresh.useMulticastDelegate());
        QVERIFY(!fresh.focusedChatroomID());
        QVERIFY(!fresh.tmpChatroom());
        QVERIFY(!fresh.progress());
        QVERIFY(!fresh.sortedChatrooms());
    }

    void resetKeepsWhatSignInClears() {
        f->answer("getChatroomsForPlayer",
                  {{"chatrooms", roomArray({"r1"})}, {"offset", 0}, {"totalSize", 7}});
        QVERIFY(completedOnce(loadPage(true)));
        // Merely asking for a room's messages puts an entry for it into messages(), so the check
        // after reset() that the map is empty has something to prove.
        f->chat().messagesForChatroom("r1");
        const ChatRoomPtr tmp = room("tmp", at(1));
        f->chat().setTmpChatroom(tmp);
        f->chat().setFocusedChatroomID(QStringLiteral("r1"));
        f->chat().setProgress([](qint64, qint64) {});

        // reset() drops the caches and the loaded flag but leaves the total, the temporary room,
        // the focus and the progress callback. The total of 7 comes from the answer's totalSize,
        // not from the single room that was cached, so it can outlive the cache.
        f->chat().reset();
        QVERIFY(!f->chat().chatrooms());
        QVERIFY(f->chat().messages().isEmpty());
        QVERIFY(!f->chat().chatroomsLoaded());
        QCOMPARE(f->chat().nbTotalChatroom(), 7);
        QCOMPARE(f->chat().tmpChatroom(), tmp);
        QCOMPARE(f->chat().focusedChatroomID(), std::optional<QString>("r1"));
        QVERIFY(f->chat().progress());

        // The next player starts from nothing of the previous one's.
        f->chat().initializeWithPlayerID(123);
        QCOMPARE(f->chat().playerID(), 123);
        QCOMPARE(f->chat().nbTotalChatroom(), -1);
        QVERIFY(!f->chat().tmpChatroom());
        QVERIFY(!f->chat().focusedChatroomID());
        QVERIFY(!f->chat().progress());
        QCOMPARE(f->chat().loadChunkSize(), 50);
        // The fixture's listener is still registered after the change of player, so a listener
        // does not have to be added again at sign-in.
        QVERIFY(f->chat().delegate().contains(&f->listener));
    }

    void isSignedInPlayer_data() {
        QTest::addColumn<qint64>("playerID");
        QTest::addColumn<qint64>("asked");
        QTest::addColumn<bool>("expected");
        // Both sides are -1 here and equal, yet the answer must be false: -1 stands for no player,
        // so a bare comparison of the two numbers would not do.
        QTest::newRow("nobody, asked -1") << qint64(-1) << qint64(-1) << false;
        QTest::newRow("same") << qint64(123) << qint64(123) << true;
        QTest::newRow("other") << qint64(123) << qint64(124) << false;
    }
    void isSignedInPlayer() {
        QFETCH(qint64, playerID);
        QFETCH(qint64, asked);
        QFETCH(bool, expected);
        f->chat().initializeWithPlayerID(playerID);
        QCOMPARE(f->chat().isSignedInPlayer(asked), expected);
    }

    // A row gives the number of the report to send, the line expected from the listener, the
    // notification's name and its keys in alphabetical order. Without a focused room the key is
    // left out of the notification altogether, not sent with a null value.
    void reports_data() {
        QTest::addColumn<int>("report");
        QTest::addColumn<QString>("listenerLine");
        QTest::addColumn<QString>("notification");
        QTest::addColumn<QStringList>("keys");
        QTest::newRow("rooms, none focused")
            << 0 << "rooms:none" << kChatroomsDidChangeNotification << QStringList();
        QTest::newRow("rooms, one focused")
            << 1 << "rooms:r1" << kChatroomsDidChangeNotification << QStringList{"focusedChatroom"};
        QTest::newRow("room") << 2 << "room:r1" << kChatroomDidChangeNotification << QStringList{"chatroom"};
        QTest::newRow("received") << 3 << "received:r1:m1" << kChatroomReceivedMessageNotification
                                  << QStringList{"chatroomID", "message"};
        QTest::newRow("updated for player") << 4 << "updated:r1:20" << kChatroomUpdatedForPlayerNotification
                                            << QStringList{"chatroom", "playerID"};
    }
    // Sends the same report twice, once with the multicast delegate on, which is the default, and
    // once with it off. Either way one channel gets the report and the other must stay silent, so
    // a receiver that uses both is not told twice.
    void reports() {
        QFETCH(int, report);
        QFETCH(QString, listenerLine);
        QFETCH(QString, notification);
        QFETCH(QStringList, keys);
        const ChatRoomPtr r1 = room("r1", at(1));
        const ChatMessagePtr m1 = message("m1", "r1", at(1));
        const auto send = [&] {
            switch (report) {
            case 0:
                return f->chat().notifyChatroomsDidChange(nullptr);
            case 1:
                return f->chat().notifyChatroomsDidChange(r1);
            case 2:
                return f->chat().notifyChatroomDidChange(r1);
            case 3:
                return f->chat().notifyChatroomReceivedMessage("r1", m1);
            default:
                return f->chat().notifyChatroomUpdatedForPlayer(r1, 20);
            }
        };
        // The recorder listens for all four names, so a report posted under a wrong name, or an
        // extra one beside the right one, shows up too.
        const QStringList all{kChatroomsDidChangeNotification, kChatroomDidChangeNotification,
                              kChatroomReceivedMessageNotification, kChatroomUpdatedForPlayerNotification};
        {
            // This recorder lives in its own block, so it is gone before the second one is made
            // and the second report is recorded once.
            PostRecorder posts(all);
            send();
            QCOMPARE(f->listener.reports, QStringList{listenerLine});
            QVERIFY(posts.posts.isEmpty());
        }
        f->listener.reports.clear();
        f->chat().setUseMulticastDelegate(false);
        PostRecorder posts(all);
        send();
        QVERIFY(f->listener.reports.isEmpty());
        QCOMPARE(posts.names(), QStringList{notification});
        QStringList posted = posts.posts.constFirst().userInfo.keys();
        posted.sort();
        QCOMPARE(posted, keys);
        const QVariantMap info = posts.posts.constFirst().userInfo;
        // The map must carry the very object that was passed in, since shared pointers compare by
        // address; an equal copy would fail here.
        if (info.contains("chatroom"))
            QCOMPARE(info.value("chatroom").value<ChatRoomPtr>(), r1);
        if (info.contains("message"))
            QCOMPARE(info.value("message").value<ChatMessagePtr>(), m1);
        if (info.contains("playerID"))
            QCOMPARE(info.value("playerID").toLongLong(), 20);
    }

    void dateText_data() {
        QTest::addColumn<QDateTime>("date");
        QTest::addColumn<bool>("withTime");
        QTest::addColumn<QString>("expected");
        const QLocale locale = QLocale::system();
        const QDate today(2024, 3, 14);
        // All three times have 41 seconds, and 41 occurs in none of the expected days, hours or
        // minutes. dateText() can therefore search the result for "41" to find seconds that
        // slipped in, which holds only while new rows avoid that number elsewhere.
        const QDateTime morning(today, QTime(9, 30, 41));
        const QDateTime yesterday(today.addDays(-1), QTime(23, 10, 41));
        const QDateTime older(today.addDays(-9), QTime(8, 5, 41));
        // The short time style is hours and minutes, also where the locale's short form has seconds.
        const auto shortTime = [&](const QTime& t) {
            // The seconds are set to zero and then cut out of the text, so "9:30:00 AM" becomes
            // "9:30 AM". The pattern would strip zero minutes as well, so the times in these rows
            // must not fall on a full hour.
            return locale.toString(QTime(t.hour(), t.minute()), QLocale::ShortFormat)
                .remove(QRegularExpression(QStringLiteral("[:.]00(?!\\d)")));
        };
        const QString yesterdayTime = shortTime(yesterday.time());
        const QString olderDay = locale.toString(older.date(), QLocale::ShortFormat);
        const QString olderTime = shortTime(older.time());
        const QString morningTime = shortTime(morning.time());
        QTest::newRow("today, time asked") << morning << true << morningTime;
        // For today the time is shown even when it was not asked for, as there is no day text to
        // show instead. For older dates the flag decides whether the time follows the day.
        QTest::newRow("today, no time asked") << morning << false << morningTime;
        QTest::newRow("yesterday") << yesterday << false << "Yesterday";
        QTest::newRow("yesterday with time") << yesterday << true << QString("Yesterday, " + yesterdayTime);
        QTest::newRow("older") << older << false << olderDay;
        QTest::newRow("older with time") << older << true << QString(olderDay + ", " + olderTime);
    }
    void dateText() {
        QFETCH(QDateTime, date);
        QFETCH(bool, withTime);
        QFETCH(QString, expected);
        // Local noon, so that the day is the same in every time zone the test runs in.
        ManualClock clock(QDateTime(QDate(2024, 3, 14), QTime(12, 0)).toUTC());
        // The date goes in as UTC while the expected text was made from local time, so the
        // conversion back to local time is tested along with the wording.
        const QString text = QVChatController::dateText(date.toUTC(), withTime);
        QCOMPARE(text, expected);
        QVERIFY2(!text.contains(QStringLiteral("41")), qPrintable(text));
    }

    void roomPages_data() {
        QTest::addColumn<ScriptedAnswer>("answer");
        QTest::addColumn<bool>("store");
        QTest::addColumn<QString>("completion");
        QTest::addColumn<QStringList>("cached"); // "absent": no cache
        QTest::addColumn<qint64>("total");
        QTest::addColumn<QStringList>("reports");
        const QJsonObject page{{"chatrooms", roomArray({"r1", "r2"})}, {"offset", 0}, {"totalSize", 12}};
        QTest::newRow("stored page") << ScriptedAnswer::data(page) << true << "r1,r2 0/12 ok"
                                     << QStringList{"r1", "r2"} << qint64(12) << QStringList{"rooms:none"};
        // A search result reaches the completion but neither the room cache nor the listener. The
        // total is still taken over, and with it the loaded flag, as the last checks of
        // roomPages() show.
        QTest::newRow("search page") << ScriptedAnswer::data(page) << false << "r1,r2 0/12 ok"
                                     << QStringList{"absent"} << qint64(12) << QStringList();
        // An empty page that is stored makes the cache present and empty, and it is reported like
        // any other stored page. An empty list in the cached column means that, whereas "absent"
        // means there is no cache at all.
        QTest::newRow("empty stored page")
            << ScriptedAnswer::data(QJsonObject{{"chatrooms", QJsonArray()}, {"totalSize", 0}}) << true
            << " 0/0 ok" << QStringList() << qint64(0) << QStringList{"rooms:none"};
        QTest::newRow("failure") << ScriptedAnswer::exception("MESSAGE_UNKNOWN", "no", {}) << true
                                 << "none 0/0 error" << QStringList{"absent"} << qint64(-1) << QStringList();
        // An answer without a room list is not an error, but its totalSize of 5 is ignored: the
        // completion gets 0/0 and the controller's total stays at -1.
        QTest::newRow("neither list nor error")
            << ScriptedAnswer::data(QJsonObject{{"totalSize", 5}}) << true << "none 0/0 ok"
            << QStringList{"absent"} << qint64(-1) << QStringList();
    }
    void roomPages() {
        QFETCH(ScriptedAnswer, answer);
        QFETCH(bool, store);
        QFETCH(QString, completion);
        QFETCH(QStringList, cached);
        QFETCH(qint64, total);
        QFETCH(QStringList, reports);
        f->server.setAnswer("message", "getChatroomsForPlayer", answer);
        const SeenPtr seen = loadPage(store, store ? std::nullopt : std::optional<QString>("bo"));
        // The completion must not run inside the call itself, so callers can finish their own
        // setup after starting a load.
        QCOMPARE(seen->calls, 0);
        QVERIFY(completedOnce(seen));
        QCOMPARE(seen->text, completion);
        const QJsonObject sent = f->requestsTo("getChatroomsForPlayer").constLast().json();
        // The page size sent is the default chunk size of 50 that a fresh controller has. The
        // search key is left out of the request when there is no search text.
        QCOMPARE(sent.value("number").toInt(), 50);
        QCOMPARE(sent.contains("search"), !store);
        if (cached == QStringList{"absent"}) {
            QVERIFY(!f->chat().chatrooms());
        } else {
            QStringList keys = f->chat().chatrooms()->keys();
            keys.sort();
            QCOMPARE(keys, cached);
        }
        QCOMPARE(f->chat().nbTotalChatroom(), total);
        QCOMPARE(f->chat().chatroomsLoaded(), total >= 0);
        QCOMPARE(f->listener.reports, reports);
    }

    void mergeChatrooms_data() {
        QTest::addColumn<qint64>("cachedDate");
        QTest::addColumn<qint64>("newDate");
        QTest::addColumn<QString>("lastMessage");
        QTest::addColumn<qint64>("unread");
        QTest::addColumn<qint64>("updateDate");
        QTest::newRow("newer replaces") << at(1) << at(2) << "new" << qint64(0) << at(2);
        QTest::newRow("same date replaces") << at(1) << at(1) << "new" << qint64(0) << at(1);
        QTest::newRow("a late answer keeps the later state")
            << at(2) << at(1) << "cached" << qint64(4) << at(2);
    }
    void mergeChatrooms() {
        QFETCH(qint64, cachedDate);
        QFETCH(qint64, newDate);
        QFETCH(QString, lastMessage);
        QFETCH(qint64, unread);
        QFETCH(qint64, updateDate);
        // The cached room has 4 unread messages and the fresh one below names no count, so the
        // unread value shows which of the two records the state was taken from: 4 from the cache,
        // 0 from the answer.
        const ChatRoomPtr cached =
            room("r1", cachedDate, {{"nbUnreadMessages", 4}, {"lastMessage", QJsonObject{{"ID", "cached"}}}});
        f->chat().mergeChatrooms({cached});
        const ChatRoomPtr fresh = room("r1", newDate,
                                       {{"lastMessage", QJsonObject{{"ID", "new"}}},
                                        {"participants", QJsonArray{QJsonObject{{"playerID", 30}}}}});
        f->chat().mergeChatrooms({fresh});
        // The stored record is always the new one: its members are the latest.
        const ChatRoomPtr stored = f->chat().chatroomWithID("r1");
        // The new object takes the old one's place even when its date is earlier. In that case the
        // last message, the unread count and the update date are carried over from the cached
        // room, while the participants stay those of the new one.
        QCOMPARE(stored, fresh);
        QCOMPARE(stored->participants().size(), 1);
        QCOMPARE(stored->lastMessage()->ID(), lastMessage);
        QCOMPARE(stored->nbUnreadMessages(), unread);
        QCOMPARE(stored->updateDate()->toMSecsSinceEpoch(), updateDate);
        QCOMPARE(f->chat().chatrooms()->size(), 1);
        // Merging does not tell the listener anything; the code that merges has to send the report
        // itself.
        QVERIFY(f->listener.reports.isEmpty());
    }

    void mergeEmptyListMakesTheCachePresent() {
        QVERIFY(!f->chat().chatrooms());
        f->chat().mergeChatrooms({});
        QVERIFY(f->chat().chatrooms() && f->chat().chatrooms()->isEmpty());
        QVERIFY(!f->chat().chatroomWithID("r1"));
    }

    void sortedChatroomsWaitForAPage() {
        f->chat().mergeChatrooms({room("old", at(0)), room("undated", std::nullopt), room("new", at(3))});
        // Three rooms are cached by now, but no page has been loaded, so there is no sorted list
        // yet. After the page the order is newest first, with the undated room at the end.
        QVERIFY(!f->chat().sortedChatrooms());
        f->answer("getChatroomsForPlayer", {{"chatrooms", roomArray({"mid"})}, {"totalSize", 4}});
        QVERIFY(completedOnce(loadPage(true)));
        QCOMPARE(ids(*f->chat().sortedChatrooms()), (QStringList{"new", "mid", "old", "undated"}));
    }

    void removeTemporaryChatrooms() {
        // With no cache this does nothing, and above all it does not create an empty one, which
        // would look like a list that had been filled.
        f->chat().removeTemporaryChatrooms();
        QVERIFY(!f->chat().chatrooms());
        const ChatRoomPtr t1 = room("t1", at(1));
        const ChatRoomPtr t2 = room("t2", at(2));
        t1->setTemporary(true);
        t2->setTemporary(true);
        f->chat().mergeChatrooms({t1, room("r1", at(3)), t2});
        f->chat().removeTemporaryChatrooms();
        QCOMPARE(f->chat().chatrooms()->keys(), QStringList{"r1"});
        QVERIFY(f->listener.reports.isEmpty());
    }

    void mergeMessagesKeepsTheCachedCopyInDateOrder() {
        const ChatRoomPtr r1 = room("r1", at(1));
        QVERIFY(f->chat().messagesForChatroom("r1").isEmpty());
        QVERIFY(f->chat().messages().contains("r1"));
        // The first copy of a message wins. The later m1 with the body "new" and the date at(9) is
        // dropped, so m1 keeps its place at at(2). The same holds within one list: m3 dated at(3)
        // comes before m3 dated at(1) and stays.
        const ChatMessagePtr cached = message("m1", "r1", at(2), {{"body", "cached"}});
        f->chat().mergeMessages({cached}, r1);
        f->chat().mergeMessages({message("m3", "r1", at(3)), message("m1", "r1", at(9), {{"body", "new"}}),
                                 message("m0", "r1", at(0)), message("undated", "r1", std::nullopt),
                                 message("m3", "r1", at(1))},
                                r1);
        const auto list = f->chat().messagesForChatroom("r1");
        // Oldest first, the reverse of the room order, with the undated message at the front
        // instead of the end.
        QCOMPARE(ids(list), (QStringList{"undated", "m0", "m1", "m3"}));
        QCOMPARE(list.at(2), cached);
        QCOMPARE(list.at(2)->body(), std::optional<QString>("cached"));
        QCOMPARE(list.at(3)->date()->toMSecsSinceEpoch(), at(3));
    }

    void loadMessagesMergesThePage() {
        const ChatRoomPtr r1 = room("r1", at(1));
        const ChatMessagePtr cached = message("m2", "r1", at(2));
        f->chat().mergeMessages({cached}, r1);
        // The page comes newest first and repeats m2, which is already cached. The completion
        // passes it on unchanged, while the cache sorts it the other way and keeps its own m2
        // object.
        f->answer("getMessagesForChatroom",
                  {{"messages", QJsonArray{messageJson("m3", "r1", at(3)), messageJson("m2", "r1", at(2))}},
                   {"offset", 0},
                   {"totalSize", 120}});
        auto seen = std::make_shared<Seen>();
        f->chat().loadMessages(r1, 0, 30, 12,
                               [seen](const auto& messages, qint64 offset, qint64 total, const ErrorPtr& e) {
                                   seen->record(QStringLiteral("%1 %2/%3")
                                                    .arg(messages ? ids(*messages).join(',') : "none")
                                                    .arg(offset)
                                                    .arg(total),
                                                e);
                               });
        QVERIFY(completedOnce(seen));
        // The page as received; the cache holds one copy of each.
        QCOMPARE(seen->text, QStringLiteral("m3,m2 0/120, no error"));
        QCOMPARE(ids(f->chat().messagesForChatroom("r1")), (QStringList{"m2", "m3"}));
        QCOMPARE(f->chat().messagesForChatroom("r1").constFirst(), cached);
        const QJsonObject sent = f->requestsTo("getMessagesForChatroom").constLast().json();
        QCOMPARE(sent.value("chatroomID").toString(), QStringLiteral("r1"));
        QCOMPARE(sent.value("categoryID").toInt(), 12);
        QCOMPARE(sent.value("nbMax").toInt(), 30);

        f->fail("getMessagesForChatroom");
        seen = std::make_shared<Seen>();
        // The load asks for offset 2, but a failed one completes with 0/0 and no list, so the
        // completion's offset must not be taken for the requested one. The two cached messages
        // stay.
        f->chat().loadMessages(
            r1, 2, 30, 12, [seen](const auto& messages, qint64 offset, qint64 total, const ErrorPtr& e) {
                seen->record(
                    QStringLiteral("%1 %2/%3").arg(messages ? "list" : "none").arg(offset).arg(total), e);
            });
        QVERIFY(completedOnce(seen));
        QVERIFY(seen->text.startsWith("none 0/0, error"));
        QCOMPARE(f->chat().messagesForChatroom("r1").size(), 2);
    }

    void getChatroomReportsBeforeCompleting() {
        f->answer("getChatroom", {{"chatroom", QJsonObject{{"ID", "r5"}, {"updateDate", at(1)}}}});
        auto seen = std::make_shared<Seen>();
        // The completion writes into the listener's own list, so one comparison proves the order:
        // the room is cached and reported first, and the caller's completion runs after that.
        f->chat().getChatroomWithChatroomID("r5", true,
                                            [this, seen](const ChatRoomPtr& r, const ErrorPtr& e) {
                                                f->listener.reports << QStringLiteral("completion");
                                                seen->record(r ? r->ID() : QStringLiteral("none"), e);
                                            });
        QVERIFY(completedOnce(seen));
        QCOMPARE(f->listener.reports, (QStringList{"room:r5", "completion"}));
        QVERIFY(f->chat().chatroomWithID("r5"));
        QCOMPARE(f->requestsTo("getChatroom").constLast().json().value("includeParticipants").toBool(), true);

        f->listener.reports.clear();
        f->fail("getChatroom");
        seen = std::make_shared<Seen>();
        f->chat().getChatroomWithChatroomID("r6", false, [seen](const ChatRoomPtr& r, const ErrorPtr& e) {
            seen->record(r ? r->ID() : QStringLiteral("none"), e);
        });
        QVERIFY(completedOnce(seen));
        QVERIFY(seen->error);
        QVERIFY(!f->chat().chatroomWithID("r6"));
        QVERIFY(f->listener.reports.isEmpty());
    }

    void answerOfAnEarlierSessionIsDropped() {
        f->server.setAnswer(
            "message", "getChatroomsForPlayer",
            ScriptedAnswer::data(QJsonObject{{"chatrooms", roomArray({"r1"})}, {"totalSize", 1}})
                .delayed(150));
        const SeenPtr seen = loadPage(true);
        // The player changes while the answer is still on its way. The completion must still run
        // exactly once, with an error, so that a waiting caller is released, but the late room may
        // not enter the new player's cache, total or reports.
        f->chat().initializeWithPlayerID(20);
        QVERIFY(completedOnce(seen));
        QVERIFY(seen->text.endsWith("error"));
        QVERIFY(!f->chat().chatrooms());
        QVERIFY(!f->chat().chatroomsLoaded());
        QCOMPARE(f->chat().nbTotalChatroom(), -1);
        QVERIFY(f->listener.reports.isEmpty());
    }
};

// These tests need an event loop for the answers but no GUI, so a core application is enough. The
// moc file is included below because the Q_OBJECT class is declared in a source file.
QTEST_GUILESS_MAIN(TestChatController)
#include "tst_chatcontroller.moc"
