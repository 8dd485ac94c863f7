/*
 * Feeds hand-made events to EventManager::dispatchEvents and checks, as text, what comes out and
 * in which order. Notification observers, registered once for the run, and recording hooks,
 * installed before each test, append to the same trace, so one list comparison covers posts and
 * hook calls together. The data rows pair the fields of a single event with its expected trace;
 * the other tests look at batches, timestamps, late team reloads and a forced disconnection. Each
 * test gets a new CoreServer that owns the manager under test, while the observers stay registered
 * on the test object.
 */
#include "events/EventManager.h"
#include "events/EventNotifications.h"
#include "platform/Localization.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "records/PlayerInfo.h"
#include "records/QVMessage.h"
#include "server/CoreServer.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QtTest>

using namespace qv;

namespace {

// The compact form has no whitespace and QJsonObject keeps its keys sorted, so a row can spell out
// the expected JSON character for character.
QString compact(const QJsonDocument& d) {
    return QString::fromUtf8(d.toJson(QJsonDocument::Compact));
}

// A user-info value with its type, so that defaults ("-1" text, 0 integer) are told apart.
QString render(const QVariant& v) {
    // canConvert alone would also accept a value of another type that can be converted, so the
    // exact type is compared too. The timestamp stands for the event: one made with 777 shows as
    // "event:777".
    if (v.canConvert<QVEventPtr>() && v.metaType() == QMetaType::fromType<QVEventPtr>())
        return QStringLiteral("event:") + QString::number(v.value<QVEventPtr>()->timestamp());
    // A null pointer and a message that has no ID render differently, "null" and "none". The
    // "MESSAGE array" row depends on this: it expects a message to exist, but without an ID.
    if (v.metaType() == QMetaType::fromType<QVMessagePtr>()) {
        const QVMessagePtr m = v.value<QVMessagePtr>();
        return QStringLiteral("message:") +
               (m ? m->IDStr().value_or(QStringLiteral("none")) : QStringLiteral("null"));
    }
    if (v.metaType() == QMetaType::fromType<PlayerInfoPtr>()) {
        const PlayerInfoPtr p = v.value<PlayerInfoPtr>();
        return QStringLiteral("playerInfo:") + (p ? QString::number(p->playerID()) : QStringLiteral("null"));
    }
    // Objects and arrays get different prefixes because a DUEL event may carry either, and its
    // rows check that the kind is kept.
    if (v.metaType() == QMetaType::fromType<QJsonObject>())
        return QStringLiteral("object:") + compact(QJsonDocument(v.toJsonObject()));
    if (v.metaType() == QMetaType::fromType<QJsonArray>())
        return QStringLiteral("array:") + compact(QJsonDocument(v.toJsonArray()));
    if (v.metaType() == QMetaType::fromType<std::nullptr_t>())
        return QStringLiteral("null");
    // The type name in front shows where a value came from: an integer read from JSON appears as
    // "qlonglong:42", while a default appears as "int:0" or "QString:-1".
    return QString::fromLatin1(v.metaType().name()) + QLatin1Char(':') + v.toString();
}

// The pairs follow the iteration order of userInfo. The expected rows list the keys alphabetically
// (connected, msg, playerID, type), so a change of that order would break them.
QString render(const Notification& n) {
    QStringList parts;
    for (auto it = n.userInfo.constBegin(); it != n.userInfo.constEnd(); ++it)
        parts.append(it.key() + QLatin1Char('=') + render(it.value()));
    // Without user info nothing follows the name, not even a space, as in "post
    // kNotifTeamSummaryChanged".
    return QStringLiteral("post ") + n.name +
           (parts.isEmpty() ? QString() : QLatin1Char(' ') + parts.join(' '));
}

// {name, value, data}; an empty text leaves the key out.
QJsonObject field(const QString& name, const QString& value = {}, const QString& data = {}) {
    // Since empty means absent, a row can build a field with data but no value, as
    // field("CATEGORY", {}, "x") does. A key that is present with an empty text can't be made this
    // way.
    QJsonObject f;
    if (!name.isEmpty())
        f.insert("name", name);
    if (!value.isEmpty())
        f.insert("value", value);
    if (!data.isEmpty())
        f.insert("data", data);
    return f;
}

// Passing std::nullopt leaves the timestamp key out altogether, which is not the same as a
// timestamp of 0. batchOrderAndTimestamp needs such an event as the last of a batch.
QVEventPtr makeEvent(const QJsonArray& fields, std::optional<qint64> timestamp = 100) {
    QJsonObject o{{"receiverID", 1}, {"senderID", 2}, {"fields", fields}};
    if (timestamp)
        o.insert("timestamp", *timestamp);
    return QVEvent::fromDictionary(o);
}

// The trace shows posts of these names only. A row that expects an empty trace therefore proves
// that none of these was posted, so a new notification must be added here before a row can check
// it.
const QStringList kNames{kNotifGameEvent,
                         kNotifQVTVEvent,
                         kNotifMessageReceived,
                         kNotifChatroomMessageReceived,
                         kNotifTeamSummaryChanged,
                         kNotifPlayerEventReceived,
                         kNotifPlayerInfoChanged,
                         k2PlayerGameRequestReceived,
                         k2PlayerGameAnswerReceived,
                         kDuelHistoryUpdated};

} // namespace

class TestEventDispatch : public QObject {
    Q_OBJECT

    std::unique_ptr<CoreServer> m_client;
    // Owned by m_client and valid until that is reset, which teamReloads does before its end.
    EventManager* m_manager = nullptr;
    // Observers and hooks both append here, which is what makes the order between a post and a
    // hook call visible.
    QStringList m_trace;
    // The sender of every observed post, kept beside the trace because the rendered text leaves it
    // out.
    QList<const void*> m_senders;
    // Completion callbacks that getTeamSummary received. They are stored and not called, so that a
    // test decides when, and in which order, the reloads end.
    QList<std::function<void()>> m_reloads;

    // The lambdas capture this and write into the members, so the test object has to outlive every
    // use of the hooks. It does: the manager goes in cleanup() at the latest.
    EventHooks recordingHooks() {
        EventHooks h;
        // The record is a plain text, which later shows up in the post as "message=QString:chat".
        // The room is set only for a string value, so a dictionary without one yields a message
        // without a room.
        h.chatMessageFromDictionary = [this](const QJsonObject& d) {
            m_trace << QStringLiteral("chatMessage");
            EventHooks::ChatMessage m;
            m.record = QStringLiteral("chat");
            if (d.value("chatroomID").isString())
                m.chatroomID = d.value("chatroomID").toString();
            return m;
        };
        h.playerKickedFromChatroom = [this](const QString& id) {
            m_trace << QStringLiteral("kicked(") + id + ')';
        };
        // This hook leaves no trace of its own. Its fixed id is what the two CHAT_MESSAGE room
        // rows are compared with.
        h.teamChatroomID = [] { return std::optional<QString>(QStringLiteral("team-room")); };
        h.addTeamChatMessage = [this] { m_trace << QStringLiteral("teamMessage+1"); };
        h.getTeamSummary = [this](std::function<void()> done) {
            m_trace << QStringLiteral("teamReload");
            m_reloads.append(std::move(done));
        };
        h.setTournamentBadgesDirty = [this] { m_trace << QStringLiteral("badgesDirty"); };
        h.updateTournamentBadgesIfNeeded = [this] { m_trace << QStringLiteral("badgesUpdate"); };
        h.endSession = [this] { m_trace << QStringLiteral("endSession"); };
        h.closePopup = [this] { m_trace << QStringLiteral("closePopup"); };
        h.openLoginView = [this](bool flag, const QString& message) {
            m_trace << QStringLiteral("login(%1|%2)").arg(flag ? "YES" : "NO", message);
        };
        // The handler itself can't be compared, so the last part of the text records only whether
        // one was given.
        h.showInfoPopup = [this](const QString& title, const QString& message, const QString& button,
                                 std::function<void()> ok) {
            m_trace
                << QStringLiteral("popup(%1|%2|%3|%4)").arg(title, message, button, ok ? "handler" : "none");
        };
        return h;
    }

private Q_SLOTS:
    void initTestCase() {
        // The language is set before table_data() runs, because its rows take their expected texts
        // from L(). The expectation and the dispatched text then use the same language.
        UserDefaults::useTemporaryStore();
        Localization::shared().setLanguage(QStringLiteral("en"));
        // Registered once here and not in init(), where every further test would add another
        // observer and each post would be recorded several times.
        for (const QString& name : kNames)
            NotificationCenter::defaultCenter().addObserver(name, this, [this](const Notification& n) {
                m_trace << render(n);
                m_senders << n.sender;
            });
    }

    // Runs before every test and every data row. The lists are emptied last, so that nothing
    // recorded while the client and manager were set up can reach the comparison.
    void init() {
        m_client = std::make_unique<CoreServer>();
        auto manager = std::make_unique<EventManager>(*m_client);
        // The raw pointer is taken before the move, since the local unique_ptr is empty
        // afterwards.
        m_manager = manager.get();
        m_client->setEventManager(std::move(manager));
        m_manager->setHooks(recordingHooks());
        m_trace.clear();
        m_senders.clear();
        m_reloads.clear();
    }
    // Also runs after a failed test; when teamReloads has already dropped the client, the reset
    // does nothing.
    void cleanup() { m_client.reset(); }

    // One event per row: what it posts and calls, in order.
    void table_data() {
        QTest::addColumn<QJsonArray>("fields");
        QTest::addColumn<QStringList>("trace");

        const QString maintenance = L("ex_MAINTENANCE");
        const QString other = L("errorHasOccured");

        QTest::newRow("GAME") << QJsonArray{field("CATEGORY", "GAME", "4")}
                              << QStringList{"post kNotifGameEvent event=event:777"};
        QTest::newRow("LIVE") << QJsonArray{field("CATEGORY", "LIVE")}
                              << QStringList{"post kNotifQVTVEvent event=event:777"};
        // Categories are matched with their case, so "game" is passed over in silence.
        QTest::newRow("lower-case category") << QJsonArray{field("CATEGORY", "game")} << QStringList{};
        QTest::newRow("unknown category") << QJsonArray{field("CATEGORY", "WEATHER")} << QStringList{};
        QTest::newRow("category without value") << QJsonArray{field("CATEGORY", {}, "x")} << QStringList{};
        // Only the first field can name the category. The second field here would be valid, and
        // still nothing is posted.
        QTest::newRow("first field not CATEGORY")
            << QJsonArray{field("TYPE", "GAME"), field("CATEGORY", "GAME")} << QStringList{};
        QTest::newRow("no fields") << QJsonArray{} << QStringList{};

        QTest::newRow("MESSAGE object") << QJsonArray{field("CATEGORY", "MESSAGE", R"({"ID":"m1"})")}
                                        << QStringList{"post kNotifMessageReceived message=message:m1"};
        // Any JSON container is accepted for a message: an array gives a message without an ID.
        // Broken text and a bare number, in the next two rows, give no post at all.
        QTest::newRow("MESSAGE array") << QJsonArray{field("CATEGORY", "MESSAGE", "[1]")}
                                       << QStringList{"post kNotifMessageReceived message=message:none"};
        QTest::newRow("MESSAGE not JSON")
            << QJsonArray{field("CATEGORY", "MESSAGE", "{oops")} << QStringList{};
        QTest::newRow("MESSAGE scalar JSON")
            << QJsonArray{field("CATEGORY", "MESSAGE", "12")} << QStringList{};
        QTest::newRow("MESSAGE without data") << QJsonArray{field("CATEGORY", "MESSAGE")} << QStringList{};

        // The post comes last, after the team count and the badges have been brought up to date,
        // so an observer that reads them sees the new state.
        QTest::newRow("CHAT_MESSAGE team room")
            << QJsonArray{field("CATEGORY", "CHAT_MESSAGE", R"({"chatroomID":"team-room"})")}
            << QStringList{"chatMessage", "teamMessage+1", "badgesDirty", "badgesUpdate",
                           "post kNotifChatroomMessageReceived message=QString:chat"};
        // The room differs from "team-room" only in its capital T. The count is skipped, but the
        // badges and the post are not.
        QTest::newRow("CHAT_MESSAGE other room")
            << QJsonArray{field("CATEGORY", "CHAT_MESSAGE", R"({"chatroomID":"Team-room"})")}
            << QStringList{"chatMessage", "badgesDirty", "badgesUpdate",
                           "post kNotifChatroomMessageReceived message=QString:chat"};
        // Unlike MESSAGE, this category needs an object: an array doesn't even reach the
        // chatMessage hook.
        QTest::newRow("CHAT_MESSAGE array")
            << QJsonArray{field("CATEGORY", "CHAT_MESSAGE", "[]")} << QStringList{};

        // The room id is the data of the second field, whose value selects the action.
        QTest::newRow("CHAT kicked") << QJsonArray{field("CATEGORY", "CHAT"),
                                                   field("TYPE", "KICKED_FROM_CHATROOM", "r7")}
                                     << QStringList{"kicked(r7)"};
        QTest::newRow("CHAT kicked without data")
            << QJsonArray{field("CATEGORY", "CHAT"), field("TYPE", "KICKED_FROM_CHATROOM")} << QStringList{};
        QTest::newRow("CHAT other type")
            << QJsonArray{field("CATEGORY", "CHAT"), field("TYPE", "JOINED", "r7")} << QStringList{};
        QTest::newRow("CHAT without second field")
            << QJsonArray{field("CATEGORY", "CHAT", "r7")} << QStringList{};

        // Only the reload starts here. The post waits for its completion, which this row never
        // calls; teamReloads covers that half.
        QTest::newRow("TEAM") << QJsonArray{field("CATEGORY", "TEAM")} << QStringList{"teamReload"};

        QTest::newRow("PLAYER CHANGE_LINK")
            << QJsonArray{field("CATEGORY", "PLAYER"), field("TYPE", "CHANGE_LINK", R"({"playerID":42})")}
            << QStringList{"post kNotifPlayerEventReceived linkMask=int:0 playerID=qlonglong:42 "
                           "type=QString:CHANGE_LINK"};
        // The two defaults differ in type: playerID falls back to the text "-1" and linkMask to
        // the integer 0.
        QTest::newRow("PLAYER CHANGE_LINK defaults")
            << QJsonArray{field("CATEGORY", "PLAYER"), field("TYPE", "CHANGE_LINK", "{}")}
            << QStringList{"post kNotifPlayerEventReceived linkMask=int:0 playerID=QString:-1 "
                           "type=QString:CHANGE_LINK"};
        // Given values keep their JSON type, so the playerID "42" stays a text. The unknown key
        // "x" is dropped and not passed on.
        QTest::newRow("PLAYER CHANGE_LINK values as given")
            << QJsonArray{field("CATEGORY", "PLAYER"),
                          field("TYPE", "CHANGE_LINK", R"({"playerID":"42","linkMask":5,"x":1})")}
            << QStringList{"post kNotifPlayerEventReceived linkMask=qlonglong:5 playerID=QString:42 "
                           "type=QString:CHANGE_LINK"};
        // The missing msg becomes an empty text, which renders as "QString:" with nothing after
        // the colon.
        QTest::newRow("PLAYER FRIEND_CONNECTED")
            << QJsonArray{field("CATEGORY", "PLAYER"),
                          field("TYPE", "FRIEND_CONNECTED", R"({"playerID":7,"connected":true})")}
            << QStringList{
                   "post kNotifPlayerEventReceived connected=bool:true msg=QString: playerID=qlonglong:7 "
                   "type=QString:FRIEND_CONNECTED"};
        QTest::newRow("PLAYER FRIEND_CONNECTED defaults")
            << QJsonArray{field("CATEGORY", "PLAYER"), field("TYPE", "FRIEND_CONNECTED", R"({"msg":"hi"})")}
            << QStringList{
                   "post kNotifPlayerEventReceived connected=bool:false msg=QString:hi playerID=QString:-1 "
                   "type=QString:FRIEND_CONNECTED"};
        QTest::newRow("PLAYER PLAYER_UPDATE")
            << QJsonArray{field("CATEGORY", "PLAYER"), field("TYPE", "PLAYER_UPDATE", R"({"playerID":31})")}
            << QStringList{"post kNotifPlayerInfoChanged playerInfo=playerInfo:31"};
        QTest::newRow("PLAYER bad JSON")
            << QJsonArray{field("CATEGORY", "PLAYER"), field("TYPE", "CHANGE_LINK", "{")} << QStringList{};
        QTest::newRow("PLAYER array JSON")
            << QJsonArray{field("CATEGORY", "PLAYER"), field("TYPE", "CHANGE_LINK", "[]")} << QStringList{};
        QTest::newRow("PLAYER unknown type")
            << QJsonArray{field("CATEGORY", "PLAYER"), field("TYPE", "OTHER", "{}")} << QStringList{};
        QTest::newRow("PLAYER without second field")
            << QJsonArray{field("CATEGORY", "PLAYER", "{}")} << QStringList{};

        // The whole object is handed on as it came, under the key "dictionary"; request and
        // response differ in the notification's name.
        QTest::newRow("CHALLENGE request")
            << QJsonArray{field("CATEGORY", "CHALLENGE"), field("TYPE", "CHALLENGE_REQUEST", R"({"a":1})")}
            << QStringList{R"(post k2PlayerGameRequestReceived dictionary=object:{"a":1})"};
        QTest::newRow("CHALLENGE response")
            << QJsonArray{field("CATEGORY", "CHALLENGE"), field("TYPE", "CHALLENGE_RESPONSE", R"({"b":2})")}
            << QStringList{R"(post k2PlayerGameAnswerReceived dictionary=object:{"b":2})"};
        QTest::newRow("CHALLENGE third type")
            << QJsonArray{field("CATEGORY", "CHALLENGE"), field("TYPE", "CHALLENGE_CANCEL", R"({"b":2})")}
            << QStringList{};
        QTest::newRow("CHALLENGE array")
            << QJsonArray{field("CATEGORY", "CHALLENGE"), field("TYPE", "CHALLENGE_REQUEST", "[]")}
            << QStringList{};

        QTest::newRow("DUEL object") << QJsonArray{field("CATEGORY", "DUEL", R"({"d":1})")}
                                     << QStringList{R"(post kDuelHistoryUpdated duel=object:{"d":1})"};
        // The array reaches the observer still as an array, neither unpacked nor wrapped in an
        // object.
        QTest::newRow("DUEL array") << QJsonArray{field("CATEGORY", "DUEL", R"([{"d":1}])")}
                                    << QStringList{R"(post kDuelHistoryUpdated duel=array:[{"d":1}])"};
        QTest::newRow("DUEL not JSON") << QJsonArray{field("CATEGORY", "DUEL", "duel")} << QStringList{};

        // The session ends before any view changes, and the old popup is closed before the new one
        // is shown. Login view and popup carry the same text, and the popup has no handler.
        QTest::newRow("GENERAL maintenance")
            << QJsonArray{field("CATEGORY", "GENERAL"), field("TYPE", "DISCONNECT", "MAINTENANCE")}
            << QStringList{"endSession", "closePopup", "login(NO|" + maintenance + ")",
                           "popup(Quavindel|" + maintenance + "|OK|none)"};
        // Reasons are matched with their case as well: the lower-case word gets the general error
        // text, yet still disconnects.
        QTest::newRow("GENERAL other reason")
            << QJsonArray{field("CATEGORY", "GENERAL"), field("TYPE", "DISCONNECT", "maintenance")}
            << QStringList{"endSession", "closePopup", "login(NO|" + other + ")",
                           "popup(Quavindel|" + other + "|OK|none)"};
        // Without data there is no reason, and then the session isn't ended either.
        QTest::newRow("GENERAL without reason")
            << QJsonArray{field("CATEGORY", "GENERAL"), field("TYPE", "DISCONNECT")} << QStringList{};
        QTest::newRow("GENERAL other type")
            << QJsonArray{field("CATEGORY", "GENERAL"), field("TYPE", "RELOAD", "MAINTENANCE")}
            << QStringList{};
    }
    void table() {
        QFETCH(QJsonArray, fields);
        QFETCH(QStringList, trace);
        m_manager->dispatchEvents({makeEvent(fields, 777)});
        QCOMPARE(m_trace, trace);
        // A forced disconnection leaves the timestamp to the session that it ended.
        QCOMPARE(m_manager->latestTimeStamp(), trace.contains("endSession") ? 0.0 : 777.0);
        // Posts are expected to name no sender, so observers can't filter by one.
        for (const void* sender : std::as_const(m_senders))
            QCOMPARE(sender, nullptr);
    }

    // Guards against a reason whose text is missing: neither the key itself nor the general error
    // text counts as a text of its own. For "MAINTENANCE" the key is "ex_MAINTENANCE".
    void reasonsHaveTheirOwnTexts() {
        for (const char* reason :
             {"CONNECT_ANOTHER_DEVICE", "CONNECT_SUPPORT_DEVICE", "MAINTENANCE", "UPDATE_PLAYER"}) {
            const QString key = QStringLiteral("ex_") + QLatin1String(reason);
            QVERIFY2(L(key) != key && L(key) != L("errorHasOccured"), reason);
        }
    }

    void disconnectStopsTheChannel() {
        // Without a session object the channel still stops itself.
        m_manager->setHooks({});
        // Polling has to be seen running first; otherwise the final check would pass without the
        // disconnection having stopped anything.
        m_manager->setMode(EventManager::Mode::polling);
        m_manager->setPollingFrequency(EventManager::PollingFrequency::fast);
        QVERIFY(m_manager->isPollingRunning());
        m_manager->dispatchEvents(
            {makeEvent({field("CATEGORY", "GENERAL"), field("TYPE", "DISCONNECT", "X")})});
        QVERIFY(!m_manager->isPollingRunning());
    }

    // The unknown category in the middle is skipped without ending the batch, and the third event
    // is still posted.
    void batchOrderAndTimestamp() {
        m_manager->dispatchEvents({makeEvent({field("CATEGORY", "GAME")}, 1),
                                   makeEvent({field("CATEGORY", "NOPE")}, 2),
                                   makeEvent({field("CATEGORY", "GAME")}, 3)});
        QCOMPARE(m_trace,
                 (QStringList{"post kNotifGameEvent event=event:1", "post kNotifGameEvent event=event:3"}));
        QCOMPARE(m_manager->latestTimeStamp(), 3.0);

        // An empty batch has no last event, so the timestamp stays at 3.
        m_manager->dispatchEvents({});
        QCOMPARE(m_manager->latestTimeStamp(), 3.0);

        // The last event decides, even skipped, but never backwards.
        m_manager->dispatchEvents({makeEvent({field("CATEGORY", "GAME")}, 50), makeEvent({}, 60)});
        QCOMPARE(m_manager->latestTimeStamp(), 60.0);
        // The last event has no timestamp and the 70 before it is not used instead, so the value
        // remains 60.
        m_manager->dispatchEvents({makeEvent({field("CATEGORY", "GAME")}, 70), makeEvent({}, std::nullopt)});
        QCOMPARE(m_manager->latestTimeStamp(), 60.0);
    }

    void teamReloads() {
        m_manager->dispatchEvents(
            {makeEvent({field("CATEGORY", "TEAM")}, 100), makeEvent({field("CATEGORY", "TEAM")}, 101)});
        // Two TEAM events in one batch start two reloads; they are not merged into one.
        QCOMPARE(m_trace, (QStringList{"teamReload", "teamReload"}));
        QCOMPARE(m_reloads.size(), 2);
        m_trace.clear();
        // The second reload ends first, so completions must not rely on the order in which they
        // were started.
        m_reloads.at(1)();
        QCOMPARE(m_trace, (QStringList{"post kNotifTeamSummaryChanged", "badgesDirty", "badgesUpdate"}));
        // The channel may be gone when a reload ends.
        m_client.reset();
        m_reloads.at(0)();
        // Three entries from the first completion and three from this one: a reload that ends
        // after the manager is gone still posts and updates the badges.
        QCOMPARE(m_trace.size(), 6);
    }
};

// The test class is defined in a .cpp file, so the moc output is included below it. The guiless
// main supplies a QCoreApplication without needing a display.
QTEST_GUILESS_MAIN(TestEventDispatch)
#include "tst_eventdispatch.moc"
