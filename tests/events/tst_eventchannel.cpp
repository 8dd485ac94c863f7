/*
 * Drives an EventManager against a local test server through its two ways of receiving events, a
 * WebSocket and HTTP polling, and through the switches between them. A started socket is on trial
 * until an event batch arrives; without one the manager falls back to polling. Each batch is
 * acknowledged with the last timestamp seen, and polls send the same value. Back-off and the
 * keep-alive timeout follow a manual clock that the tests advance, while ticks, the socket check
 * and polls run in real time with short periods, so the code mixes advance() with real waits.
 */
#include "CallTestFixture.h"
#include "EventRoutes.h"
#include "ManualClock.h"
#include "StdoutCapture.h"
#include "TestGameServer.h"
#include "canned/PresenceRoutes.h"

#include "events/EventManager.h"
#include "events/EventNotifications.h"
#include "platform/Localization.h"
#include "platform/NotificationCenter.h"
#include "platform/QVLog.h"
#include "platform/UserDefaults.h"
#include "server/CoreServer.h"
#include "server/QVPrivileges.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QUrlQuery>
#include <QtTest>

using namespace qv;
using qv::test::EventRoutes;
using qv::test::ScriptedAnswer;
using qv::test::StdoutCapture;
using qv::test::TestGameServer;

namespace {

// The space and the ampersand need escaping in the socket's address, and the prefix is easy to
// look for in the log.
const QString kSession = QStringLiteral("SECRET-SESSION 7f3a&x");

// A single event of category GAME, which m_gameEvents counts through its notification.
QJsonObject gameEvent(qint64 timestamp) {
    return EventRoutes::event(timestamp, {{"CATEGORY", "GAME", "1"}});
}

QJsonArray batch(std::initializer_list<qint64> timestamps) {
    QJsonArray a;
    for (qint64 t : timestamps)
        a.append(gameEvent(t));
    return a;
}

} // namespace

class TestEventChannel : public QObject {
    Q_OBJECT

    std::unique_ptr<TestGameServer> m_server;
    // Replaced with each new server in init, so it must not be kept across tests.
    EventRoutes* m_routes = nullptr;
    std::unique_ptr<CoreServer> m_client;
    // Not owning: the client holds the manager, so the pointer is valid only until m_client is
    // reset or makeChannel runs again.
    EventManager* m_manager = nullptr;
    std::unique_ptr<test::ManualClock> m_clock;
    // The observers are added once for the whole run, so both counters are shared by all tests and
    // init sets them back to 0.
    int m_stateChanges = 0;
    int m_gameEvents = 0;

    // Short periods so that nothing waits for seconds; the keep-alive timeout runs on the manual
    // clock.
    void makeChannel() {
        m_client = test::makeTestClient(*m_server, kSession);
        auto manager = std::make_unique<EventManager>(*m_client);
        // Taken before the move below, which leaves the local pointer empty.
        m_manager = manager.get();
        m_client->setEventManager(std::move(manager));
        m_manager->setServer(m_client->server());
        m_manager->setKeepAliveInterval(0.05);
        m_manager->setSocketCheckInterval(0.4);
        // The time a socket must stay open before webSocketFailureCount goes back to 0.
        m_manager->setSocketSettleTime(0.4);
        // Lies below the shortest period set next, 0.05 s, so that the floor does not get in its
        // way.
        m_manager->setMinimumPollingInterval(0.01);
        // In seconds: slow, intermediate, fast. They take effect with the next
        // setPollingFrequency; until then pollingInterval() stays at 10.0.
        m_manager->setPollingIntervalsWithSlow(0.3, 0.15, 0.05);
    }

    // Started in WebSocket mode and kept there by a first event batch.
    bool confirmedSocket() {
        m_manager->start(true);
        // A pending check means that the socket is open. A batch pushed earlier would find no
        // socket to travel on.
        if (!qv::test::waitFor([&] { return m_manager->isSocketCheckPending(); }, 5000))
            return false;
        m_routes->pushEvents(batch({10}));
        // The result is returned for the caller to verify, since a failing QVERIFY in here would
        // leave only this helper and let the test run on.
        return qv::test::waitFor([&] { return !m_routes->acknowledgements().isEmpty(); }, 5000) &&
               !m_manager->isSocketCheckPending();
    }

    // The mode comes first because a frequency set in WebSocket mode changes nothing. In polling
    // mode the frequency starts the timer by itself, so start() is not needed.
    void pollFast() {
        m_manager->setMode(EventManager::Mode::polling);
        m_manager->setPollingFrequency(EventManager::PollingFrequency::fast);
    }

    // Counts requests as they arrive, so a poll whose answer is still out is included.
    int polls() const { return int(m_server->requestsTo("event", "getEvents").size()); }

private Q_SLOTS:
    void initTestCase() {
        UserDefaults::useTemporaryStore();
        Localization::shared().setLanguage(QStringLiteral("en"));
        NotificationCenter::defaultCenter().addObserver(kNotifSocketStateChanged, this,
                                                        [this](const Notification&) { ++m_stateChanges; });
        NotificationCenter::defaultCenter().addObserver(kNotifGameEvent, this,
                                                        [this](const Notification&) { ++m_gameEvents; });
    }

    void init() {
        // The clock exists before the channel and goes after it in cleanup, so the channel never
        // runs without it.
        m_clock = std::make_unique<test::ManualClock>(test::ManualClock::Watchdogs::stepped);
        m_server = std::make_unique<TestGameServer>();
        // The server has to listen before makeChannel builds a client for it.
        QVERIFY(m_server->listen());
        m_routes = new EventRoutes(*m_server);
        makeChannel();
        // Zeroed last, so that notifications posted while the channel is built do not count.
        m_stateChanges = 0;
        m_gameEvents = 0;
    }

    void cleanup() {
        // The reverse of init: the client goes first, and the manager with it, while the server
        // and the clock it uses still exist.
        m_client.reset();
        m_server.reset();
        m_clock.reset();
        // Done here rather than in the test that raises the level, because cleanup also runs after
        // a failed check has left the test early.
        QVLog::setLogLevelWithLevel(0);
    }

    // ---- WebSocket mode ----

    void socketStartsAndStays() {
        m_manager->start(true);
        QVERIFY(m_server->waitForSocket(qv::test::stretchedWait(5000)));
        const QUrl url = m_server->socketUrls().value(0);
        QCOMPARE(url.path(), QStringLiteral("/quavindel-server-ws/wsevent"));
        // A bare ampersand would end the value before its last character, so full equality proves
        // the escaping.
        QCOMPARE(QUrlQuery(url).queryItemValue(QStringLiteral("sessionID"), QUrl::FullyDecoded), kSession);
        // The state on trial: open and sending keep-alives, but not yet confirmed by an event.
        QTRY_VERIFY(m_manager->isSocketCheckPending());
        QVERIFY(m_manager->isOpen());
        QVERIFY(m_manager->isKeepAliveRunning());

        m_routes->pushEvents(batch({1700000000123}));
        QTRY_COMPARE(m_routes->acknowledgements(), QList<qint64>{1700000000123});
        // Read without waiting: once the acknowledgement has reached the server, the batch has
        // been handled and the check is over.
        QCOMPARE(m_gameEvents, 1);
        QVERIFY(!m_manager->isSocketCheckPending());
        // A second keep-alive shows that the timer repeats.
        QTRY_VERIFY(m_routes->keepAliveCount() >= 2);
        QTRY_VERIFY(m_manager->lastPingDate().has_value());

        QTest::qWait(600); // beyond the socket check
        QCOMPARE(m_manager->mode(), EventManager::Mode::webSocket);
        QVERIFY(m_manager->isOpen());
        QCOMPARE(m_server->acceptedSocketCount(), 1);
        QCOMPARE(polls(), 0);

        // Plain text goes out as it is, apart from acknowledgements and keep-alives, which the
        // routes count separately.
        QVERIFY(m_manager->send(QStringLiteral("call")));
        QTRY_COMPARE(m_routes->otherFrames(), QStringList{"call"});
        QVERIFY(m_stateChanges >= 2); // start, opening
    }

    // No batch is pushed here. The server answers the keep-alives, but that does not end the
    // trial, so after the 0.4 s check the manager drops the socket and polls.
    void keepAliveAnswersDoNotConfirm() {
        m_manager->start(true);
        QTRY_VERIFY(m_routes->keepAliveCount() >= 1);
        QTRY_COMPARE(m_manager->mode(), EventManager::Mode::polling);
        QCOMPARE(m_manager->socketCheckState(), 1);
        QVERIFY(!m_manager->hasSocket());
        QTRY_COMPARE(m_server->openSocketCount(), 0);
        QTRY_VERIFY(m_manager->isPollingRunning());
        // Polling never ran: the fall-back takes the first period.
        QCOMPARE(m_manager->pollingInterval(), 10.0);
        QVERIFY(m_routes->acknowledgements().isEmpty());
    }

    void acknowledgements_data() {
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<QList<qint64>>("acks");
        // Compact text for rows that need several raw messages, so that valid batches and broken
        // input go the same way.
        const auto text = [](const QJsonArray& a) {
            return QString::fromUtf8(QJsonDocument(a).toJson(QJsonDocument::Compact));
        };
        // The value is the timestamp of the last event in the batch, 9, not the number of events
        // or a sum.
        QTest::newRow("batch") << QStringList{text(batch({5, 9}))} << QList<qint64>{9};
        QTest::newRow("empty array keeps the value")
            << QStringList{text(batch({5})), "[]"} << QList<qint64>{5, 5};
        QTest::newRow("keep-alive answer is not acknowledged")
            << QStringList{"VELM", text(batch({7}))} << QList<qint64>{7};
        // Input that cannot be used is acknowledged all the same, with the value known so far;
        // nothing came before, so that is 0. The next two rows are alike: a 5 inside a lone
        // object, or in an array with a stray number, is not taken.
        QTest::newRow("not JSON") << QStringList{"{oops"} << QList<qint64>{0};
        QTest::newRow("object") << QStringList{R"({"timestamp":5})"} << QList<qint64>{0};
        QTest::newRow("array with a number") << QStringList{R"([{"timestamp":5},3])"} << QList<qint64>{0};
        // The last event decides alone: its missing timestamp leaves the value at 5, and the 6
        // before it is not used instead.
        QTest::newRow("last event without timestamp keeps the value")
            << QStringList{text(batch({5})), R"([{"timestamp":6},{"fields":[]}])"} << QList<qint64>{5, 5};
    }
    void acknowledgements() {
        QFETCH(QStringList, messages);
        QFETCH(QList<qint64>, acks);
        // Without the server's own answers, the messages that arrive are the row's, including its
        // "VELM".
        m_routes->setAnswerKeepAlive(false);
        m_manager->start(true);
        QTRY_VERIFY(m_manager->isSocketCheckPending());
        for (const QString& m : messages)
            m_routes->pushText(m);
        // Compares the whole list, so a missing, extra or reordered acknowledgement fails too.
        QTRY_COMPARE(m_routes->acknowledgements(), acks);
        // Polls carry the same value.
        m_manager->setMode(EventManager::Mode::polling);
        m_manager->setPollingFrequency(EventManager::PollingFrequency::fast);
        QTRY_VERIFY(polls() >= 1);
        QCOMPARE(m_server->requestsTo("event", "getEvents").first().json().value("lastTS").toInteger(),
                 acks.last());
    }

    // ---- Reopen policy ----

    void refusedUpgradesSwitchToPolling() {
        m_server->setRefuseWebSockets(true);
        QVLog::setLogLevelWithLevel(2);
        // Must start before the manager does, or the first lines would be missed.
        StdoutCapture capture;
        m_manager->start(true);
        const bool switched =
            m_clock->advanceUntil([&] { return m_manager->mode() == EventManager::Mode::polling; });
        // The capture ends before anything is verified, so that a failure message reaches the real
        // output. This is why the result waits in a variable.
        const QString log = capture.finish();
        QVERIFY(switched);
        // Each refusal counted once: four reopenings, then polling.
        QCOMPARE(log.count(QStringLiteral("reopen socket\n")), 4);
        // A different line from the one counted above: that search ends in a newline, so it does
        // not match this text.
        QCOMPARE(log.count(QStringLiteral("reopen socket HTTP")), 1);
        // Four reopenings follow four refusals, and the fifth refusal brings polling: 4 + 1 = 5.
        QCOMPARE(m_manager->webSocketFailureCount(), 5);
        // Neither the session nor the socket's path may appear in the log, even at this level.
        QVERIFY(!log.contains(QStringLiteral("SECRET-SESSION")));
        QVERIFY(!log.contains(QStringLiteral("wsevent")));
        QTRY_VERIFY(m_manager->isPollingRunning());
        QCOMPARE(m_server->acceptedSocketCount(), 0);
    }

    void unusableAddressFallsBackToPolling() {
        // A space is not allowed in a host name, so no socket can be opened at this address.
        m_manager->setServer(TargetServer(TargetServer::TargetServerID::production, QStringLiteral("Test"),
                                          QStringLiteral("bad host")));
        // The failure is counted inside start() itself, so it can be compared without waiting.
        m_manager->start(true);
        // Counted as a failure and retried later, never left idle.
        QCOMPARE(m_manager->webSocketFailureCount(), 1);
        QVERIFY(m_manager->isReopenPending());
        QVERIFY(m_clock->advanceUntil([&] { return m_manager->mode() == EventManager::Mode::polling; }));
        QTRY_VERIFY(m_manager->isPollingRunning());
        QCOMPARE(m_server->acceptedSocketCount(), 0);
    }

    void normalCloseReopensAtOnce() {
        QVERIFY(confirmedSocket());
        m_server->closeSockets(QWebSocketProtocol::CloseCodeNormal);
        QTRY_VERIFY(m_manager->isReopenPending());
        m_clock->advance(1.1); // the first back-off step
        QTRY_COMPARE(m_server->acceptedSocketCount(), 2);
        // Opening does not clear the count by itself: it is still 1 while the new socket is on
        // trial, and drops to 0 only after the batch and the settle time.
        QTRY_VERIFY(m_manager->isSocketCheckPending());
        // Only a socket that stays open for the settle time counts from nothing again.
        QCOMPARE(m_manager->webSocketFailureCount(), 1);
        m_routes->pushEvents(batch({11}));
        QTRY_VERIFY(!m_manager->isSocketCheckPending());
        QTRY_COMPARE(m_manager->webSocketFailureCount(), 0);
        QCOMPARE(m_manager->mode(), EventManager::Mode::webSocket);
    }

    void serverErrorCloseWaitsForTheKeepAlive() {
        QVERIFY(confirmedSocket());
        QTRY_VERIFY(m_manager->lastPingDate().has_value());
        m_server->closeSockets(QWebSocketProtocol::CloseCodeBadOperation);
        QTRY_VERIFY(!m_manager->hasSocket());
        // A close by the server counts here, while a silent keep-alive counts in
        // socketFailureCount, which stays 0 at the end of this test.
        QCOMPARE(m_manager->webSocketFailureCount(), 1);
        // At 0.05 s a tick, 300 ms is about six ticks, and none of them may open a socket. The
        // manual clock stands still meanwhile, so the back-off cannot either.
        QTest::qWait(300); // several keep-alive ticks
        QCOMPARE(m_server->acceptedSocketCount(), 1);
        QVERIFY(!m_manager->hasSocket());
        QCOMPARE(m_manager->mode(), EventManager::Mode::webSocket);

        // The back-off, not the keep-alive, brings the socket back.
        QVERIFY(m_manager->isReopenPending());
        m_clock->advance(1.1);
        QTRY_COMPARE(m_server->acceptedSocketCount(), 2);
        QCOMPARE(m_manager->socketFailureCount(), 0);
    }

    void keepAliveSilenceReopens() {
        QVERIFY(confirmedSocket());
        QTRY_VERIFY(m_manager->lastPingDate().has_value());
        m_routes->setAnswerKeepAlive(false);
        // An answer already on its way would move the last ping past the advance below:
        // wait for a ping the server left unanswered and let earlier answers land first.
        const int answered = m_routes->keepAliveCount();
        QTRY_VERIFY(m_routes->keepAliveCount() > answered);
        QTest::qWait(200);
        // The silence limit is 10 s: 9.9 s stays below it, and the further 0.2 s makes 10.1 s and
        // passes it. No real time of that length is spent.
        m_clock->advance(9.9);
        // The clock alone triggers nothing here; real keep-alive ticks have to run to see how much
        // time has passed.
        QTest::qWait(200);
        QCOMPARE(m_server->acceptedSocketCount(), 1);
        m_clock->advance(0.2);
        QTRY_VERIFY(m_manager->isReopenPending());
        QCOMPARE(m_manager->socketFailureCount(), 1);
        m_clock->advance(2.1); // two failures: the second back-off step
        QTRY_COMPARE(m_server->acceptedSocketCount(), 2);
        QTRY_COMPARE(m_server->openSocketCount(), 1); // the old one is closed
        // The new socket is on trial like the first one and needs a batch of its own, even though
        // the server still leaves keep-alives unanswered.
        QTRY_VERIFY(m_manager->isSocketCheckPending());
        m_routes->pushEvents(batch({12}));
        QTRY_VERIFY(!m_manager->isSocketCheckPending());
        QCOMPARE(m_manager->mode(), EventManager::Mode::webSocket);
    }

    void stopCancelsTheSocketCheck() {
        m_manager->start(true);
        QTRY_VERIFY(m_manager->isSocketCheckPending());
        m_manager->stop();
        QVERIFY(!m_manager->isSocketCheckPending());
        QVERIFY(!m_manager->hasSocket());
        // Longer than the 0.4 s check. Had it survived the stop, it would have switched the mode
        // to polling.
        QTest::qWait(600);
        QCOMPARE(m_manager->mode(), EventManager::Mode::webSocket);
        QVERIFY(!m_manager->isKeepAliveRunning());
        QVERIFY(!m_manager->isPollingRunning());
        QCOMPARE(m_server->acceptedSocketCount(), 1);
    }

    // start() only queues the timer's start. With stop() called before the event loop runs, the
    // queued call must find that it is no longer wanted; the waits let it run. Both modes are
    // checked because each has its own timer.
    void stopBeatsAQueuedTimerStart() {
        m_manager->setMode(EventManager::Mode::polling);
        m_manager->start(true);
        m_manager->stop();
        QTest::qWait(100);
        QVERIFY(!m_manager->isPollingRunning());

        m_manager->setMode(EventManager::Mode::webSocket);
        m_manager->start(true);
        m_manager->stop();
        QTest::qWait(100);
        QVERIFY(!m_manager->isKeepAliveRunning());
    }

    void withoutSessionNothingStarts() {
        // With no session, start() leaves everything off, the keep-alive included.
        m_client->setSessionID(std::nullopt);
        m_manager->start(true);
        QTest::qWait(100);
        QVERIFY(!m_manager->hasSocket());
        QVERIFY(!m_manager->isKeepAliveRunning());
        QCOMPARE(m_server->acceptedSocketCount(), 0);
    }

    void secondClientChoiceOpensNoSocket() {
        QVPrivileges::sharedPrivileges().setServerChange(true);
        UserDefaults::standard().setInteger(EventManager::udLibraryKey, 2);
        // The stored choice is read while the channel is built, so the channel is made again with
        // the privilege on. The privilege is shared and goes off right after, and the manager
        // keeps its choice.
        makeChannel();
        QVPrivileges::sharedPrivileges().setServerChange(false);
        QCOMPARE(m_manager->library(), EventManager::SocketLibrary::none);
        m_manager->start(true);
        QTest::qWait(200);
        QVERIFY(!m_manager->isOpen());
        QVERIFY(!m_manager->send(QStringLiteral("x")));
        QCOMPARE(m_server->acceptedSocketCount(), 0);
        // The keep-alive timer runs even though this choice has no socket to send on.
        QVERIFY(m_manager->isKeepAliveRunning());
    }

    // ---- Polling ----

    void pollingOneRequestAtATime() {
        // The answer is held for 500 ms, ten fast periods, to give overlapping polls a chance to
        // show.
        m_server->enqueueAnswer("event", "getEvents",
                                ScriptedAnswer::data(QJsonObject{{"listEvent", batch({4242})}}).delayed(500));
        m_manager->setTableID(12);
        pollFast();
        QTRY_COMPARE(polls(), 1);
        QTest::qWait(300); // several ticks while the answer is out
        QCOMPARE(polls(), 1);
        QVERIFY(!m_manager->canEnqueue());
        // The second poll leaves only after the first answer is in, and so it already carries the
        // timestamp 4242 from it.
        QTRY_VERIFY(polls() >= 2);
        const auto requests = m_server->requestsTo("event", "getEvents");
        QCOMPARE(requests.at(0).json(), (QJsonObject{{"lastTS", 0}, {"tableID", 12}}));
        QCOMPARE(requests.at(1).json(), (QJsonObject{{"lastTS", 4242}, {"tableID", 12}}));
        QCOMPARE(m_gameEvents, 1);
    }

    void pollingFrequencies() {
        // In WebSocket mode a frequency changes nothing.
        m_manager->setPollingFrequency(EventManager::PollingFrequency::fast);
        QCOMPARE(m_manager->pollingInterval(), 10.0);
        QVERIFY(!m_manager->isPollingRunning());

        m_manager->setMode(EventManager::Mode::polling);
        m_manager->setPollingFrequency(EventManager::PollingFrequency::slow);
        QCOMPARE(m_manager->pollingInterval(), 0.3);
        // Already running, without a start().
        QVERIFY(m_manager->isPollingRunning());
        // New periods wait for the next frequency change.
        m_manager->setPollingIntervalsWithSlow(20, 10, 0.05);
        QCOMPARE(m_manager->pollingInterval(), 0.3);
        // The second argument above, 10, is now in force; that it equals the initial period is a
        // coincidence.
        m_manager->setPollingFrequency(EventManager::PollingFrequency::intermediate);
        QCOMPARE(m_manager->pollingInterval(), 10.0);
        m_manager->setPollingFrequency(EventManager::PollingFrequency::fast);
        QCOMPARE(m_manager->pollingInterval(), 0.05);
        QTRY_VERIFY(polls() >= 3);

        // A start polls one period after it, at the current period.
        m_manager->stop();
        // Clears the earlier polls, so that the count below can come only from the new start.
        m_server->clearRequests();
        m_manager->start(true);
        // Not running yet: the timer is started from the event loop, which the next line lets run.
        QVERIFY(!m_manager->isPollingRunning());
        QTRY_VERIFY(m_manager->isPollingRunning());
        QTRY_VERIFY(polls() >= 1);

        // Back to the socket: the polling timer goes.
        m_manager->setMode(EventManager::Mode::webSocket);
        QVERIFY(!m_manager->isPollingRunning());
    }

    void expiredSessionShowsOnePopup() {
        int popups = 0;
        int disappeared = 0;
        // Keeps the popup's handler, so that the test can press the button later.
        std::function<void()> ok;
        QStringList login;
        EventHooks hooks;
        hooks.currentScreenWillDisappear = [&] { ++disappeared; };
        hooks.showInfoPopup = [&](const QString& title, const QString& message, const QString& button,
                                  std::function<void()> handler) {
            ++popups;
            QCOMPARE(title, L("Warning"));
            QCOMPARE(message, L("The session has expired"));
            QCOMPARE(button, L("Close"));
            ok = std::move(handler);
        };
        hooks.openLoginView = [&](bool flag, const QString& message) {
            login << (flag ? "YES" : "NO") << message;
        };
        m_manager->setHooks(hooks);
        // Answers every poll with the expired session, so a second poll would raise a second
        // popup.
        m_server->setHandler("event", "getEvents", [](const test::RecordedRequest&) {
            return ScriptedAnswer::exception("SESSION_INVALID_SESSION_ID", "expired");
        });
        pollFast();
        QTRY_COMPARE(popups, 1);
        // About six fast periods, in which neither another popup nor another poll may come.
        QTest::qWait(300);
        QCOMPARE(popups, 1);
        QCOMPARE(disappeared, 1);
        QCOMPARE(polls(), 1);
        QVERIFY(!m_manager->isPollingRunning());
        // The login view waits for the button and does not open along with the popup.
        QVERIFY(login.isEmpty());
        // A failed comparison in the popup hook leaves only that hook, before the handler is
        // stored. This check stops the test before an empty function is called.
        QVERIFY(ok);
        ok();
        QCOMPARE(login.value(0), QStringLiteral("NO"));
        QVERIFY(!login.value(1).isEmpty());
    }

    // With a window to report to, the ended session goes there once and the channel shows nothing.
    void expiredSessionIsReported() {
        int popups = 0;
        QList<qint64> reported;
        EventHooks hooks;
        hooks.showInfoPopup = [&](const QString&, const QString&, const QString&, std::function<void()>) {
            ++popups;
        };
        // A null error is recorded as 0, which the comparison with 10133 then rejects.
        hooks.sessionExpired = [&](const ErrorPtr& error) { reported << (error ? error->code() : 0); };
        m_manager->setHooks(hooks);
        m_server->setHandler("event", "getEvents", [](const test::RecordedRequest&) {
            return ScriptedAnswer::exception("SESSION_INVALID_SESSION_ID", "expired");
        });
        pollFast();
        // The popup hook is set as well, so its count of 0 shows that sessionExpired takes its
        // place.
        QTRY_COMPARE(reported, QList<qint64>{10133});
        QCOMPARE(popups, 0);
        QVERIFY(!m_manager->isPollingRunning());
    }

    // Only the ended session stops polling; another server error leaves the timer on, and requests
    // go on past the third.
    void otherPollErrorsKeepPolling() {
        m_server->setHandler("event", "getEvents", [](const test::RecordedRequest&) {
            return ScriptedAnswer::exception("INTERNAL", "boom");
        });
        pollFast();
        QTRY_VERIFY(polls() >= 3);
        QVERIFY(m_manager->isPollingRunning());
    }

    // ---- Replies over the socket ----

    void replyOverTheSocketCompletesOnce() {
        auto& presence = test::installPresenceRoutes(*m_server);
        // The privilege and the "game:all" entry together send game calls through the presence
        // route, with the reply coming back as an event on the socket.
        QVPrivileges::sharedPrivileges().setRpc(true);
        m_client->setRpcServices({QStringLiteral("game:all")});
        m_server->setAnswer("game", "getDeal", ScriptedAnswer::data(QJsonObject{{"deal", 5}}));
        // The socket has to be up before the call is sent, since the reply arrives on it.
        QVERIFY(confirmedSocket());

        int calls = 0;
        Answer answer;
        const auto request = ApiRequest::make(APIService::game, QStringLiteral("getDeal"));
        m_client->send(request, [&](const Answer& a, const ErrorPtr&) {
            ++calls;
            answer = a;
        });
        QTRY_COMPARE(calls, 1);
        // The privilege is shared, so it goes off before the comparisons, where a failure would
        // leave the test.
        QVPrivileges::sharedPrivileges().setRpc(false);
        QCOMPARE(answer.value_or(QJsonObject()).value("deal").toInt(), 5);
        QCOMPARE(presence.socketCalls().size(), 1);
        QVERIFY(m_server->requestsTo("game", "getDeal").isEmpty()); // not over HTTP
        // The reply was an event batch like any other: acknowledged.
        QTRY_COMPARE(m_routes->acknowledgements().size(), 2);

        // The same reply again, and one whose second field is not the id, reach nobody.
        m_routes->pushText(test::PresenceRoutes::rpcReplyEvent(request->uuid(), R"({"data":{"deal":6}})"));
        // Here the request's id is in the third place and "{}" in the second, where the id is
        // looked for.
        m_routes->pushEvents(
            QJsonArray{EventRoutes::event(30, {{"CATEGORY", "RPC"}, {"ID", "{}", request->uuid()}})});
        // Two from before plus these two make 4, which proves that both messages were handled.
        // Only then does a count of still one call mean something.
        QTRY_COMPARE(m_routes->acknowledgements().size(), 4);
        QTest::qWait(50);
        QCOMPARE(calls, 1);
    }
};

QTEST_GUILESS_MAIN(TestEventChannel)
#include "tst_eventchannel.moc"
