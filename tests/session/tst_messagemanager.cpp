/*
 * Drives QVMessageManager from both of its inputs, the notifications posted by the event side and
 * the answers of a scripted server, and checks what comes out: its message list, the notifications
 * it posts, and its calls on the session and the shell. init() links the three objects, with the
 * session pointing to the shell and the manager to the session, and cleanup() takes them down in
 * reverse. Reactions checked with QCOMPARE right after a post have to happen at once; those behind
 * QTRY_COMPARE may come later through the event loop.
 */
#include "ManualClock.h"
#include "SessionExtrasFixture.h"

#include "events/EventNotifications.h"
#include "platform/Clock.h"
#include "session/QVMessageManager.h"
#include "session/SessionNotifications.h"

using namespace qv;
using qv::test::CallBench;
using qv::test::canonical;
using qv::test::FakeSession;
using qv::test::Posts;
using qv::test::RecordingShell;
using qv::test::ScriptedAnswer;

namespace {

// The messages' dates are given relative to this fixed moment, so their order doesn't depend on
// when the tests run.
const qint64 kNowMs = 1'700'000'000'000;

// A message without an id has no "ID" key at all, which is not the same as an empty one.
// markingAllRead() needs such a message.
QJsonObject messageJson(const std::optional<QString>& id, qint64 sender, qint64 receivedMs,
                        bool read = false) {
    QJsonObject m{{"senderID", sender}, {"dateReceive", receivedMs}, {"read", read}, {"body", "hello"}};
    if (id)
        m.insert("ID", *id);
    return m;
}

QVMessagePtr message(const QJsonObject& json) {
    return QVMessage::initFromDictionary(json);
}

// Extra fields travel as a list of name and value objects and not as one object: {"PLAYER_ID", 77}
// becomes {"name": "PLAYER_ID", "value": 77}.
QJsonArray extra(std::initializer_list<std::pair<const char*, QJsonValue>> fields) {
    QJsonArray list;
    for (const auto& [name, value] : fields)
        list.append(QJsonObject{{"name", name}, {"value", value}});
    return list;
}

// Stands in for the event side: the message pointer goes under the "message" key, wrapped in a
// QVariant of exactly the type the receiver takes out again.
void postMessageEvent(const QVMessagePtr& m) {
    NotificationCenter::defaultCenter().post(kNotifMessageReceived, nullptr,
                                             {{"message", QVariant::fromValue(m)}});
}

} // namespace

class TestMessageManager : public QObject {
    Q_OBJECT

    CallBench m_bench;
    // The manager is declared last and so destroyed first, while the session and the shell it uses
    // still exist.
    FakeSession m_session;
    std::unique_ptr<RecordingShell> m_shell;
    std::unique_ptr<QVMessageManager> m_manager;

    // Fetches the given list into the manager.
    void fetch(const QJsonArray& list) {
        m_bench.server().setAnswer("event", "getMessages",
                                   ScriptedAnswer::data(QJsonObject{{"listMessages", list}}));
        // The recorder is set up before the call, so the announcement can't slip by. Once the wait
        // is over the manager holds the new list.
        Posts updated(kNotifUpdatedCommuniques);
        m_manager->updateNotifications();
        QTRY_COMPARE(updated.count(), 1);
    }

private Q_SLOTS:
    void initTestCase() { CallBench::start(); }
    // The order matters: assigning a fresh FakeSession would wipe the shell pointer, so that is
    // set afterwards, and the manager gets the session once it is complete.
    void init() {
        QVERIFY(m_bench.reset());
        m_session = FakeSession();
        m_shell = std::make_unique<RecordingShell>();
        m_session.shellPtr = m_shell.get();
        m_manager = std::make_unique<QVMessageManager>();
        m_manager->setSession(&m_session);
    }
    // The manager goes before the shell, because the session holds only a raw pointer to it. The
    // offset provider is cleared because popupChoice() installs one that refers to a local
    // variable.
    void cleanup() {
        m_manager.reset();
        m_shell.reset();
        Clock::setServerTimeOffsetProvider({});
    }
    void cleanupTestCase() { m_bench.stop(); }

    // A service message that arrives before the first fetch is announced but not kept.
    void eventBeforeFirstFetch() {
        Posts system(kNotifSystemMessageReceived);
        Posts badge(kNotifMessageBadgeNeedUpdate);
        const QVMessagePtr m = message(messageJson("a", -1, kNowMs));
        postMessageEvent(m);
        QCOMPARE(system.count(), 1);
        QCOMPARE(system.list.first().userInfo.value("message").value<QVMessagePtr>(), m);
        QCOMPARE(badge.count(), 1);
        // No list at all, which differs from an empty one: after a fetch that brings no messages,
        // fetching() expects a list that is there and empty.
        QVERIFY(!m_manager->notifications());
        QCOMPARE(m_manager->numUnreadNotifications(), 0);
    }

    // The fetch asks for the service's first 100 messages; a list replaces the old one and is
    // announced, an answer without one keeps it and goes to the error handler.
    void fetching() {
        Posts forID(kNotifupdatedMessageForID);
        Posts badge(kNotifMessageBadgeNeedUpdate);
        // "b" is already read, so two messages are listed and one counts as unread.
        fetch(QJsonArray{messageJson("a", -1, kNowMs), messageJson("b", -1, kNowMs - 1000, true)});
        QCOMPARE(canonical(m_bench.server().requestsTo("event", "getMessages").first().json()),
                 canonical(QJsonObject{{"sender", -1}, {"offset", 0}, {"nbMax", 100}, {"typeMask", 2}}));
        QCOMPARE(m_manager->notifications()->size(), 2);
        QCOMPARE(m_manager->numUnreadNotifications(), 1);
        QCOMPARE(forID.list.first().userInfo.value("ID").toLongLong(), -1);
        QCOMPARE(forID.list.first().userInfo.value("messages").value<QList<QVMessagePtr>>().size(), 2);
        QCOMPARE(badge.count(), 1);

        // A service message by event joins the list, newest first; a player's message does not.
        postMessageEvent(message(messageJson("c", -1, kNowMs + 5000)));
        postMessageEvent(message(messageJson("p", 42, kNowMs + 9000)));
        QCOMPARE(m_manager->notifications()->size(), 3);
        // "c" carries the latest date among the kept messages and so comes first. The message from
        // player 42 is later still, but it is not in the list.
        QCOMPARE(m_manager->notifications()->first()->IDStr(), std::optional<QString>("c"));

        // This answer is a success that lacks listMessages. The error handler is called without an
        // error object, which is why the check below expects a null one.
        m_bench.server().setAnswer("event", "getMessages", ScriptedAnswer::data(QJsonObject{}));
        m_manager->updateNotifications();
        QTRY_COMPARE(m_shell->errors.size(), 1);
        QVERIFY(!m_shell->errors.first());
        QCOMPARE(m_manager->notifications()->size(), 3);

        fetch(QJsonArray{});
        QVERIFY(m_manager->notifications());
        QVERIFY(m_manager->notifications()->isEmpty());
    }

    // Only unread messages with an id are sent; after the server's yes every message is read and
    // announced, each once.
    void markingAllRead() {
        // Five messages cover the cases: "a", "b" and "c" are unread with an id, one is unread
        // without an id, and "r" is already read. The request may name only the first three.
        fetch(QJsonArray{messageJson("a", -1, kNowMs), messageJson(std::nullopt, -1, kNowMs),
                         messageJson("b", -1, kNowMs), messageJson("r", -1, kNowMs, true),
                         messageJson("c", -1, kNowMs)});
        m_bench.server().setAnswer("event", "setMessageRead",
                                   ScriptedAnswer::data(QJsonObject{{"result", true}}));
        Posts read(kNotifMessageRead);
        Posts badge(kNotifMessageBadgeNeedUpdate);
        int completions = 0;
        // Adds the result itself, so a completion that reports false would leave the count at 0.
        m_manager->setNotificationsRead(
            [&completions](bool result, const ErrorPtr&) { completions += result; });
        QTRY_COMPARE(completions, 1);
        const auto requests = m_bench.server().requestsTo("event", "setMessageRead");
        QCOMPARE(requests.size(), 1);
        QCOMPARE(requests.first().json().value("listID").toArray(), (QJsonArray{"a", "b", "c"}));
        QCOMPARE(m_manager->numUnreadNotifications(), 0);
        // Five posts and not three: the message without an id and the one already read are
        // announced too. The post at index 1 belongs to the message without an id and so carries
        // no "ID" key.
        QCOMPARE(read.count(), 5);
        QVERIFY(!read.list.at(1).userInfo.contains("ID"));
        QCOMPARE(badge.count(), 1);

        // Nothing unread with an id: nothing sent, no completion.
        m_manager->setNotificationsRead([&completions](bool, const ErrorPtr&) { ++completions; });
        // Nothing signals that no request was made, so a wrong one gets 100 ms to show up before
        // the counts are checked again.
        QTest::qWait(100);
        QCOMPARE(m_bench.server().requestsTo("event", "setMessageRead").size(), 1);
        QCOMPARE(completions, 1);
    }

    void markingOneRead() {
        fetch(QJsonArray{messageJson("a", -1, kNowMs), messageJson("b", -1, kNowMs)});
        m_bench.server().setAnswer("event", "setMessageRead",
                                   ScriptedAnswer::data(QJsonObject{{"result", false}}));
        int completions = 0;
        // Taken from the manager's own list, so the read flag checked at the end is the one the
        // manager sees.
        const QVMessagePtr b = m_manager->notifications()->at(1);
        m_manager->setNotificationRead(b, [&completions](bool, const ErrorPtr&) { ++completions; });
        QTRY_COMPARE(completions, 1);
        // The server answered the request but refused it, so the completion runs and both messages
        // stay unread.
        QCOMPARE(m_manager->numUnreadNotifications(), 2);

        m_bench.server().setAnswer("event", "setMessageRead",
                                   ScriptedAnswer::data(QJsonObject{{"result", true}}));
        m_manager->setNotificationRead(b, [&completions](bool, const ErrorPtr&) { ++completions; });
        QTRY_COMPARE(completions, 2);
        QCOMPARE(
            m_bench.server().requestsTo("event", "setMessageRead").last().json().value("listID").toArray(),
            QJsonArray{"b"});
        QVERIFY(b->read());
        QVERIFY(!m_manager->notifications()->at(0)->read());
    }

    // Unread popup messages that have not expired by the server's clock; the earliest received
    // wins.
    void popupChoice() {
        // The clock stands still at kNowMs, so expiry depends only on the offset and on advance().
        qv::test::ManualClock clock(QDateTime::fromMSecsSinceEpoch(kNowMs, Qt::UTC));
        // In seconds, unlike the message dates, which are in milliseconds. The provider reads it
        // by reference, so changing the variable moves the server's clock at once.
        double offset = 0;
        Clock::setServerTimeOffsetProvider([&offset] { return offset; });
        const auto popup = [](const QString& id, qint64 receivedMs, qint64 expiresMs, bool read = false) {
            QJsonObject m = messageJson(id, -1, receivedMs, read);
            m.insert("displayMask", 2);
            m.insert("dateExpiration", expiresMs);
            return m;
        };
        QJsonObject notPopup = messageJson("n", -1, kNowMs - 90'000);
        QJsonObject noExpiry = messageJson("x", -1, kNowMs - 80'000);
        noExpiry.insert("displayMask", 2);
        // From earliest to latest received: "n" is no popup, "x" has no expiry date, "read" has
        // been read, then come "soon" and "late". Each message before "soon" fails exactly one
        // condition, so choosing one of them points to the check that was lost.
        fetch(QJsonArray{popup("late", kNowMs - 1000, kNowMs + 600'000), notPopup, noExpiry,
                         popup("read", kNowMs - 70'000, kNowMs + 600'000, true),
                         popup("soon", kNowMs - 60'000, kNowMs + 30'000)});
        QCOMPARE(m_manager->getPopupMessage()->IDStr(), std::optional<QString>("soon"));
        // The server is a minute ahead: the earlier one has expired by its clock.
        offset = 60;
        QCOMPARE(m_manager->getPopupMessage()->IDStr(), std::optional<QString>("late"));
        offset = 0;
        // 600 seconds bring the clock exactly to the expiry of "late", kNowMs + 600'000, so a
        // message counts as expired from that very moment on.
        clock.advance(600);
        QVERIFY(!m_manager->hasPopupMessage());
    }

    void notices_data() {
        QTest::addColumn<QJsonObject>("json");
        QTest::addColumn<int>("type");
        QTest::addColumn<qint64>("player");
        QTest::addColumn<bool>("avatar");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("boldText");
        // Display mask 1 asks for a notice, where popupChoice() uses 2 for popups.
        const auto shown = [](QJsonObject m) {
            m.insert("displayMask", 1);
            return m;
        };
        QJsonObject fromPlayer{{"category", 2},
                               {"senderID", 42},
                               {"senderPseudo", "Bob"},
                               {"senderAvatar", true},
                               {"body", "hello"}};
        // The sender's name is put in front of the body, and that prefix with its colon is the
        // bold part.
        QTest::newRow("player message") << shown(fromPlayer) << 1 << qint64(42) << true << "Bob: hello"
                                        << "Bob:";
        // Sender 0 counts as no player: the notice loses the prefix, the type and the player id,
        // and the avatar too, although senderAvatar is still true.
        fromPlayer.insert("senderID", 0);
        QTest::newRow("player message without sender")
            << shown(fromPlayer) << 0 << qint64(-1) << false << "hello"
            << "";
        // The body is shown unchanged here; the PSEUDO field only tells which part of it is bold.
        QTest::newRow("pseudo in the body") << shown({{"category", 4},
                                                      {"senderID", -1},
                                                      {"body", "Well done Ann!"},
                                                      {"extraFields", extra({{"PSEUDO", "Ann"}})}})
                                            << 0 << qint64(-1) << false << "Well done Ann!"
                                            << "Ann";
        // The sender is -1, so the player and the avatar come from the extra fields PLAYER_ID and
        // AVATAR.
        QTest::newRow("duel message")
            << shown({{"category", 7},
                      {"senderID", -1},
                      {"body", "Duel"},
                      {"extraFields", extra({{"PLAYER_ID", 77}, {"AVATAR", true}})}})
            << 5 << qint64(77) << true << "Duel"
            << "";
    }

    void notices() {
        QFETCH(QJsonObject, json);
        QFETCH(int, type);
        QFETCH(qint64, player);
        QFETCH(bool, avatar);
        QFETCH(QString, title);
        QFETCH(QString, boldText);
        postMessageEvent(message(json));
        QCOMPARE(m_shell->notices.size(), 1);
        const SessionShell::PlayerNotice& n = m_shell->notices.first();
        QCOMPARE(n.type, type);
        QCOMPARE(n.playerID, player);
        QCOMPARE(n.hasAvatar, avatar);
        QCOMPARE(n.title, title);
        QCOMPARE(n.boldText, boldText);
        // The values from here on are the same for each kind of notice, so they are not columns of
        // the table.
        QCOMPARE(n.linedBackground, true);
        QCOMPARE(n.hideAfter, 2.0);
        QVERIFY(n.showOnTable);
    }

    // A new match-making duel adds a notice that opens the duels, unless they are showing; other
    // duel messages reload the player they name.
    void matchMakingNotice() {
        const QJsonObject json{{"category", 7},
                               {"displayMask", 1},
                               {"senderID", 3},
                               {"body", "Found one"},
                               {"extraFields", extra({{"MATCH_MAKING", "NEW"}, {"PLAYER_ID", 9}})}};
        postMessageEvent(message(json));
        // One message gives two notices: the usual one for its text at index 0 and the
        // match-making one at index 1. The second names no player, though the message carries
        // PLAYER_ID 9, and that player is not reloaded either.
        QCOMPARE(m_shell->notices.size(), 2);
        QCOMPARE(m_shell->notices.at(1).type, 5);
        QCOMPARE(m_shell->notices.at(1).title, QStringLiteral("Found one"));
        QCOMPARE(m_shell->notices.at(1).playerID, -1);
        QVERIFY(m_shell->notices.at(1).showOnTable);
        QVERIFY(m_session.loaded.isEmpty());

        m_shell->duelsShowing = true;
        postMessageEvent(message(json));
        // With the duels showing, only the usual notice is added, so the count goes from 2 to 3
        // and not to 4.
        QCOMPARE(m_shell->notices.size(), 3);

        QJsonObject other = json;
        other.insert("extraFields", extra({{"PLAYER_ID", 9}}));
        // Mask 0 means no notice is asked for; the player named in the message is reloaded all the
        // same.
        other.insert("displayMask", 0);
        postMessageEvent(message(other));
        QCOMPARE(m_session.loaded, QList<qint64>{9});
    }

    // A new duel while the duels show asks to play it; "Play" opens its table.
    void newDuelPopup() {
        m_shell->duelsShowing = true;
        // Change type 5 is the one that leads to the question; the same history sent with type 2
        // below does not. The tournament id "DT1" is what the start call has to receive.
        const QJsonObject duel{
            {"type", 5},
            {"duelHistory", QJsonObject{{"player2", QJsonObject{{"playerID", 8}, {"pseudo", "Zed"}}},
                                        {"status", 1},
                                        {"tourIDstr", "DT1"}}}};
        NotificationCenter::defaultCenter().post(kDuelHistoryUpdated, nullptr, {{"duel", QVariant(duel)}});
        QCOMPARE(m_session.histories.size(), 1);
        // The history is merged at once, but the question may come later, so it is waited for.
        QTRY_COMPARE(m_shell->choices.size(), 1);
        QCOMPARE(m_session.matchMakingResets, 1);
        QCOMPARE(m_shell->choices.first(),
                 (QStringList{"New duel", "Zed is ready for a duel. Play it now?", "Play", "Close"}));
        // Answers the question with "Play". This only starts the duel: the indicator stays up
        // until the completion is called by hand below.
        m_shell->yes();
        QCOMPARE(m_session.duelStarts, QStringList{"DT1"});
        QCOMPARE(m_shell->indicatorShown, 1);
        TableTournament table;
        table.setGameID(QStringLiteral("G"));
        table.setConventionProfil(7);
        m_session.duelCompletion(table, nullptr);
        QCOMPARE(m_shell->indicatorHidden, 1);
        QCOMPARE(m_shell->tables.size(), 1);
        // The opponent comes from the duel's history and the convention profile from the started
        // table, so opening it needs both.
        QCOMPARE(m_shell->tables.first().duelOpponent->playerID(), 8);
        QCOMPARE(m_shell->tables.first().startedConventionProfile, 7);
        QCOMPARE(m_shell->popupsClosed, 1);

        // Another kind of change only merges the history.
        NotificationCenter::defaultCenter().post(
            kDuelHistoryUpdated, nullptr,
            {{"duel", QVariant(QJsonObject{{"type", 2}, {"duelHistory", duel["duelHistory"]}})}});
        QTRY_COMPARE(m_session.histories.size(), 2);
        // The question would come late if it came at all, so it gets 50 ms before the count is
        // checked.
        QTest::qWait(50);
        QCOMPARE(m_shell->choices.size(), 1);
    }

    void partnerTraining() {
        const QJsonObject invitation{{"challengeID", 4}};
        NotificationCenter::defaultCenter().post(k2PlayerGameRequestReceived, nullptr,
                                                 {{"dictionary", QVariant(invitation)}});
        QTRY_COMPARE(m_shell->pairPopups.size(), 1);
        // The second value tells the two uses apart: true for an invitation received, false for an
        // accepted answer.
        QCOMPARE(m_shell->pairPopups.first().second, true);

        Posts accepted(k2PlayerGameResponseAccepted);
        // While the pair view shows, an accepted answer is announced by notification and opens no
        // second popup. The partner is loaded either way.
        m_shell->perPairShowing = true;
        NotificationCenter::defaultCenter().post(
            k2PlayerGameAnswerReceived, nullptr,
            {{"dictionary", QVariant(QJsonObject{{"response", true}, {"partnerID", 31}})}});
        QTRY_COMPARE(accepted.count(), 1);
        QCOMPARE(m_shell->pairPopups.size(), 1);
        QCOMPARE(m_session.loaded, QList<qint64>{31});

        m_shell->perPairShowing = false;
        NotificationCenter::defaultCenter().post(
            k2PlayerGameAnswerReceived, nullptr,
            {{"dictionary", QVariant(QJsonObject{{"response", false}, {"partnerID", 31}})}});
        // The load is the sign that the refusal was handled, so it is waited for before checking
        // that no popup was added.
        QTRY_COMPARE(m_session.loaded.size(), 2);
        QCOMPARE(m_shell->pairPopups.size(), 1);
        NotificationCenter::defaultCenter().post(
            k2PlayerGameAnswerReceived, nullptr,
            {{"dictionary", QVariant(QJsonObject{{"response", true}, {"partnerID", 31}})}});
        // An accepted answer with the pair view closed opens the popup, the second one after the
        // invitation's.
        QTRY_COMPARE(m_shell->pairPopups.size(), 2);
        QCOMPARE(m_shell->pairPopups.last().second, false);
    }
};

QTEST_GUILESS_MAIN(TestMessageManager)
#include "tst_messagemanager.moc"
