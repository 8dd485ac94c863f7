/*
 * Drives the client's event channel through sockets that close, hang or answer late, and through
 * odd polling periods, overdue polls and repeated batches. Each test gets a new clock, server and
 * signed-in client from init(). A test usually plants a fault or a scripted answer first, then
 * starts the channel, and compares the channel's own state with what the server counted. Back-off
 * waits are stepped on the manual clock, while network traffic needs real time, so clock steps and
 * Qt waits alternate. GAME events reach m_games through the notification center, which shows what
 * was really dispatched.
 */
#include "EventRoutes.h"
#include "LocalServerFixture.h"
#include "ManualClock.h"
#include "StdoutCapture.h"
#include "TestGameServer.h"
#include "services/LocalEventRoutes.h"

#include "events/EventNotifications.h"
#include "platform/NotificationCenter.h"
#include "platform/QVLog.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QtTest>

#include <cmath>
#include <limits>

using namespace qv;
using namespace qv::test;

namespace {

// Turns a batch into the raw text that pushRaw() sends down the socket.
QString text(const QJsonArray& events) {
    return QString::fromUtf8(QJsonDocument(events).toJson(QJsonDocument::Compact));
}

// The timestamp is the only part that varies, so the tests tell GAME events apart by it alone.
QJsonObject game(qint64 timestamp) {
    return EventRoutes::event(timestamp, {{"CATEGORY", "GAME", "1"}, {"GAME_ID", "g"}});
}

} // namespace

// The event channel against a server that misbehaves, on a manual clock.
class TestHostileServer : public QObject {
    Q_OBJECT

    std::unique_ptr<ManualClock> m_clock;
    // Declared between clock and client, so that members destroyed in reverse order go the same
    // way as in cleanup(): client, server, clock.
    std::unique_ptr<LocalServerFixture> m_f;
    std::unique_ptr<LocalClient> m_c;
    // Serves only as the identity under which init() registers the game handler and cleanup()
    // removes it.
    QObject m_observer;
    QList<qint64> m_games; // timestamps of the GAME events dispatched

    // Reads m_c on each call, so it may be used only between init() and cleanup().
    EventManager& channel() { return *m_c->events; }

    // Signed in with the channel on a socket that an event message kept.
    bool onConfirmedSocket() {
        m_f->startEvents(*m_c, EventManager::Mode::webSocket);
        // The opening's batch acknowledged: later acknowledgements are the test's own.
        return qv::test::waitFor(
            [&] {
                // An open socket is not enough. While its check is pending, the channel may still
                // give the socket up, which would disturb a test that pushes batches right away.
                return channel().isOpen() && !channel().isSocketCheckPending() &&
                       !m_f->local.events().acknowledgements(m_c->sessionID()).isEmpty();
            },
            5000);
    }

    // Counts requests that arrived at the server since the fixture was made. A test that starts
    // the channel more than once has to compare with an earlier count.
    int polls() const { return int(m_f->server().requestsTo("event", "getEvents").size()); }

private Q_SLOTS:
    void init() {
        // The clock is in place before the server and the client exist, and it outlives both.
        m_clock = std::make_unique<ManualClock>(ManualClock::Watchdogs::stepped);
        m_f = std::make_unique<LocalServerFixture>();
        QVERIFY(m_f->start());
        m_f->account("Ann", "pw-1");
        m_c = m_f->client();
        // The real back-off, on the manual clock.
        m_c->events->setReopenDelays(1, 30);
        QVERIFY(m_f->signIn(*m_c, "Ann", "pw-1"));
        m_games.clear();
        // The handler captures this and the center is shared by the process, so cleanup() has to
        // take it out again.
        NotificationCenter::defaultCenter().addObserver(
            kNotifGameEvent, &m_observer, [this](const Notification& n) {
                m_games.append(n.userInfo.value(QStringLiteral("event")).value<QVEventPtr>()->timestamp());
            });
    }
    void cleanup() {
        // The observer goes first, so that nothing the client does while it is destroyed can add
        // to m_games. The client then goes before the server it talks to.
        NotificationCenter::defaultCenter().removeObserver(&m_observer);
        m_c.reset();
        m_f.reset();
        m_clock.reset();
        // The log level is process-wide. Resetting it here also covers a test that returned early
        // at a failed check.
        QVLog::setLogLevelWithLevel(0);
    }

    // ---- Never dead ----

    void serverErrorCloseBeforeTheFirstAnswer_data() {
        // The column is an int, so rows must cast the enum, and the test casts it back.
        QTest::addColumn<int>("fault");
        QTest::newRow("at once") << int(SocketFault::closeAtOnce);
        QTest::newRow("instead of the first answer") << int(SocketFault::closeBeforeFirstKeepAlive);
    }
    void serverErrorCloseBeforeTheFirstAnswer() {
        QFETCH(int, fault);
        // No count is given, and the test relies on the fault hitting one socket: the next opening
        // has to succeed.
        m_f->server().injectSocketFault(SocketFault(fault), QWebSocketProtocol::CloseCodeBadOperation);
        m_f->startEvents(*m_c, EventManager::Mode::webSocket);
        QTRY_COMPARE(channel().webSocketFailureCount(), 1);
        QVERIFY(!channel().hasSocket());
        // The ping date comes with a keep-alive answer, and this socket closed before one arrived.
        QVERIFY(!channel().lastPingDate().has_value());
        // Something is on its way, and it is not an immediate reconnection.
        QVERIFY(channel().isReopenPending());
        // Real time passes while the manual clock stands still, so a reopening that waits for the
        // back-off cannot happen yet. A second accepted socket here would mean that the channel
        // reconnected at once.
        QTest::qWait(200);
        QCOMPARE(m_f->server().acceptedSocketCount(), 1);
        QVERIFY(m_clock->advanceUntil(
            [&] { return m_f->local.events().openSocketCount(m_c->sessionID()) == 1; }));
        QTRY_VERIFY(!channel().isSocketCheckPending());
        QCOMPARE(channel().mode(), EventManager::Mode::webSocket);
        // The failed opening and the good one make two.
        QCOMPARE(m_f->server().acceptedSocketCount(), 2);
    }

    void acceptThenCloseEndsOnPolling() {
        // The 1000 faults are far more than the channel gets to use, so no opening in this test
        // succeeds.
        m_f->server().injectSocketFault(SocketFault::closeAtOnce, QWebSocketProtocol::CloseCodeNormal, 1000);
        const QDateTime begin = m_clock->now();
        m_f->startEvents(*m_c, EventManager::Mode::webSocket);
        QVERIFY(m_clock->advanceUntil([&] { return channel().mode() == EventManager::Mode::polling; }));
        // Each opening counted as a failure, with a growing wait between them.
        QCOMPARE(m_f->server().acceptedSocketCount(), EventManager::kMaxWebSocketFailures + 1);
        // Both times come from the manual clock, so these ten seconds are simulated waiting, not
        // time the test spends.
        QVERIFY(begin.secsTo(m_clock->now()) >= 10);
        QTRY_VERIFY(channel().isPollingRunning());
        channel().setPollingFrequency(EventManager::PollingFrequency::fast);
        QTRY_VERIFY(polls() >= 1);
        // Polling is final here: with the poll timer running, the socket count must stay where it
        // was.
        QTest::qWait(100);
        QCOMPARE(m_f->server().acceptedSocketCount(), EventManager::kMaxWebSocketFailures + 1);
    }

    void openingThatNeverCompletes() {
        m_f->server().injectSocketFault(SocketFault::hangUpgrade);
        m_f->startEvents(*m_c, EventManager::Mode::webSocket);
        // The keep-alive timer already runs during the handshake, although the socket is not open
        // yet.
        QTRY_VERIFY(channel().isKeepAliveRunning());
        QTest::qWait(200);
        QVERIFY(channel().hasSocket());
        QVERIFY(!channel().isOpen());
        // After 9 s the opening is still within its allowance. The next 1.5 s bring the clock to
        // 10.5 s and the failure is counted, so the limit lies between the two.
        m_clock->advance(9);
        // Gives a failure counted too early the time to show before the count is compared with 0.
        QTest::qWait(100);
        QCOMPARE(channel().webSocketFailureCount(), 0);
        m_clock->advance(1.5);
        QTRY_COMPARE(channel().webSocketFailureCount(), 1);
        QVERIFY(channel().isReopenPending());
        QVERIFY(m_clock->advanceUntil([&] { return channel().isOpen(); }, 0.5));
        QCOMPARE(channel().mode(), EventManager::Mode::webSocket);
    }

    // Events on a socket are no proof that it lives: one dropped at each first keep-alive counts
    // as a failure however much the server sent before, and the channel ends on polling.
    void socketsDroppedAtTheirFirstKeepAliveEndOnPolling() {
        m_f->server().injectSocketFault(SocketFault::closeBeforeFirstKeepAlive,
                                        QWebSocketProtocol::CloseCodeNormal, 100);
        // The check falls due before the first keep-alive is even sent.
        channel().setSocketCheckInterval(0.1);
        // Longer than the check interval of 0.1, which makes the check come due with no keep-alive
        // answer to go by.
        channel().setKeepAliveInterval(0.4);
        m_f->startEvents(*m_c, EventManager::Mode::webSocket);
        // Each round gives the back-off 2 s on the manual clock and the sockets 150 ms of real
        // time for their traffic. The 60 rounds only bound the loop, at about 9 s real time; the
        // comparison after it decides.
        for (int i = 0; i < 60 && channel().mode() != EventManager::Mode::polling; ++i) {
            m_clock->advance(2);
            QTest::qWait(150);
        }
        QCOMPARE(channel().mode(), EventManager::Mode::polling);
        QCOMPARE(m_f->server().acceptedSocketCount(), EventManager::kMaxWebSocketFailures + 1);
        // Each of them was sent its opening's events.
        QVERIFY(!m_f->local.events().acknowledgements(m_c->sessionID()).isEmpty());
    }

    // A keep-alive answer that comes after the settle time still makes failures count anew.
    void lateFirstKeepAliveAnswerPassesTheCheck() {
        // Two sockets are closed at once, which leaves a failure count for the third one to clear.
        m_f->server().injectSocketFault(SocketFault::closeAtOnce, QWebSocketProtocol::CloseCodeNormal, 2);
        channel().setSocketCheckInterval(0.1);
        channel().setSocketSettleTime(0.1);
        channel().setKeepAliveInterval(0.4);
        m_f->startEvents(*m_c, EventManager::Mode::webSocket);
        QVERIFY(m_clock->advanceUntil([&] { return channel().isOpen(); }, 2, 60));
        // Opening the third socket does not clear the count by itself. Only the keep-alive answer
        // awaited next brings it back to 0.
        QVERIFY(channel().webSocketFailureCount() >= 2);
        QTRY_VERIFY(channel().lastPingDate().has_value());
        QCOMPARE(channel().webSocketFailureCount(), 0);
    }

    // ---- Polling ----

    void serverPeriodsHaveAFloor_data() {
        QTest::addColumn<double>("period");
        QTest::addColumn<double>("slow");
        QTest::addColumn<double>("intermediate");
        QTest::addColumn<double>("fast");
        const double nan = std::numeric_limits<double>::quiet_NaN();
        const double inf = std::numeric_limits<double>::infinity();
        // A period that is zero, negative or not finite gives way to a separate value for each
        // speed: 10, 5 and 2. A usable one is kept, but raised to the minimum of 1 if it is
        // smaller, so 0.2 becomes 1 for all three speeds and 7 stays 7.
        QTest::newRow("zero") << 0.0 << 10.0 << 5.0 << 2.0;
        QTest::newRow("negative") << -3.0 << 10.0 << 5.0 << 2.0;
        QTest::newRow("not a number") << nan << 10.0 << 5.0 << 2.0;
        QTest::newRow("infinite") << inf << 10.0 << 5.0 << 2.0;
        QTest::newRow("too fast") << 0.2 << 1.0 << 1.0 << 1.0;
        QTest::newRow("sound") << 7.0 << 7.0 << 7.0 << 7.0;
    }
    void serverPeriodsHaveAFloor() {
        QFETCH(double, period);
        QFETCH(double, slow);
        QFETCH(double, intermediate);
        QFETCH(double, fast);
        channel().setMinimumPollingInterval(1);
        channel().setPollingIntervalsWithSlow(period, period, period);
        QCOMPARE(channel().intervalSlow(), slow);
        QCOMPARE(channel().intervalIntermediate(), intermediate);
        QCOMPARE(channel().intervalFast(), fast);
        // The corrected value must also be the one in force, not just the one the getters report.
        channel().setMode(EventManager::Mode::polling);
        channel().setPollingFrequency(EventManager::PollingFrequency::fast);
        QCOMPARE(channel().pollingInterval(), fast);
    }

    void frequencyChangesWithAnExpiredPollOut() {
        int popups = 0;
        EventHooks hooks;
        hooks.showInfoPopup = [&](const QString&, const QString&, const QString&, std::function<void()>) {
            ++popups;
        };
        channel().setHooks(hooks);
        m_f->local.expireSession(m_c->sessionID());
        // The answer is held back for 400 ms, and the four changes below take about 240 ms, so
        // they all fall while this poll is out.
        m_f->server().enqueueAnswer(
            "event", "getEvents",
            ScriptedAnswer::exception("SESSION_INVALID_SESSION_ID", "expired").delayed(400));
        m_f->startEvents(*m_c, EventManager::Mode::polling);
        QTRY_COMPARE(polls(), 1);
        for (auto frequency :
             {EventManager::PollingFrequency::slow, EventManager::PollingFrequency::fast,
              EventManager::PollingFrequency::intermediate, EventManager::PollingFrequency::fast}) {
            channel().setPollingFrequency(frequency);
            QTest::qWait(60);
        }
        QTRY_COMPARE(popups, 1);
        // Leaves time for a second poll or popup to appear. The expired session must end polling,
        // whatever frequency was asked for last.
        QTest::qWait(300);
        QCOMPARE(polls(), 1);
        QCOMPARE(popups, 1);
        QVERIFY(!channel().isPollingRunning());
    }

    // Frequency changes closer together than the period never put the next poll off.
    void frequencyChangesKeepThePollDue() {
        // Lowers the floor, so that the periods below are taken as they are.
        channel().setMinimumPollingInterval(0.01);
        channel().setPollingIntervalsWithSlow(0.6, 0.5, 0.4);
        m_f->startEvents(*m_c, EventManager::Mode::polling);
        channel().setPollingFrequency(EventManager::PollingFrequency::slow);
        const int before = polls();
        const auto frequencies = {EventManager::PollingFrequency::fast,
                                  EventManager::PollingFrequency::intermediate,
                                  EventManager::PollingFrequency::slow};
        // Changes come every 50 ms, well under the shortest period of 0.4 s. If each one restarted
        // the wait, no poll would ever fall due, and the loop would end after 30 rounds, about 4.5
        // s, with the count unchanged.
        for (int i = 0; i < 30 && polls() == before; ++i) {
            for (auto frequency : frequencies) {
                channel().setPollingFrequency(frequency);
                QTest::qWait(50);
            }
        }
        QVERIFY(polls() > before);
    }

    void pollAnsweredTooLate_data() {
        QTest::addColumn<bool>("newSession");
        QTest::newRow("after stop") << false;
        QTest::newRow("for an earlier session") << true;
    }
    void pollAnsweredTooLate() {
        QFETCH(bool, newSession);
        // The answer must come after the new sign-in: on a loaded machine the sign-in can outlast a
        // short delay, and the answer then rightly counts for the session it was asked in.
        int lateBy = 400;
        // The delay grows from 400 to 2000 and then 10000 ms. The first attempt whose answer
        // really comes late decides the test and returns.
        for (int attempt = 0; attempt < 3; ++attempt, lateBy *= 5) {
            m_games.clear();
            m_f->server().enqueueAnswer(
                "event", "getEvents",
                ScriptedAnswer::data(QJsonObject{{"listEvent", QJsonArray{game(500)}}}).delayed(lateBy));
            // Polls of earlier attempts stay in the server's count.
            const int before = polls();
            m_f->startEvents(*m_c, EventManager::Mode::polling);
            QTRY_COMPARE(polls(), before + 1);
            QVERIFY(channel().isPollOut());
            const QString first = m_c->sessionID();
            if (newSession) {
                QVERIFY(m_f->signIn(*m_c, "Ann", "pw-1"));
                QVERIFY(m_c->sessionID() != first);
                // Starts the new session from 0, so that a late answer wrongly taken over would
                // show as 500.
                channel().resetTimestamp();
            } else {
                channel().stop();
            }
            // The event arrived before the sign-in was through, so this attempt proves nothing.
            // The channel is stopped and a longer delay is tried.
            if (newSession && !m_games.isEmpty()) {
                channel().stop();
                continue;
            }
            QTest::qWait(lateBy * 2); // beyond the late answer
            QVERIFY(m_games.isEmpty());
            QCOMPARE(channel().latestTimeStamp(), 0.0);
            return;
        }
        QFAIL("the sign-in never came before a late answer");
    }

    // ---- Batches ----

    void disconnectEndsItsBatch() {
        int ended = 0;
        int teamReloads = 0;
        QStringList logins;
        EventHooks hooks;
        // Runs in the middle of the batch, while the events at 300 and 400 are still to come.
        hooks.endSession = [&] {
            ++ended;
            channel().stop();
            channel().resetTimestamp();
        };
        hooks.getTeamSummary = [&](std::function<void()>) { ++teamReloads; };
        hooks.openLoginView = [&](bool, const QString& message) { logins << message; };
        channel().setHooks(hooks);
        QVERIFY(onConfirmedSocket());
        QVERIFY(m_f->local.events().pushRaw(
            m_c->sessionID(),
            text({game(100),
                  EventRoutes::event(
                      200, {{"CATEGORY", "GENERAL"}, {"TYPE", "DISCONNECT", "CONNECT_ANOTHER_DEVICE"}}),
                  EventRoutes::event(300, {{"CATEGORY", "TEAM"}}), game(400)})));
        QTRY_COMPARE(ended, 1);
        QTest::qWait(100);
        // The text is looked up under ex_ followed by the third entry of the TYPE field.
        QCOMPARE(logins, QStringList{L("ex_CONNECT_ANOTHER_DEVICE")});
        QCOMPARE(teamReloads, 0);
        QCOMPARE(m_games, QList<qint64>{100});
        // The batch must not write its own timestamp after the hook has reset it; otherwise 200 or
        // 400 would stand here.
        QCOMPARE(channel().latestTimeStamp(), 0.0);
        QVERIFY(!channel().hasSocket());
        QVERIFY(!channel().isReopenPending());
    }

    void repeatedAndOutOfOrderBatches() {
        QVERIFY(onConfirmedSocket());
        const QString session = m_c->sessionID();
        const int acks = int(m_f->local.events().acknowledgements(session).size());
        QVERIFY(m_f->local.events().pushRaw(session, text({game(1000), game(2000)})));
        QVERIFY(m_f->local.events().pushRaw(session, text({game(1000), game(2000)})));
        QVERIFY(m_f->local.events().pushRaw(session, text({game(1500)})));
        QTRY_COMPARE(m_f->local.events().acknowledgements(session).size(), acks + 3);
        // The repeated batch adds nothing, yet 1500 is dispatched although it is older than 2000.
        // An event is therefore dropped for having been seen, not for being behind the latest
        // timestamp.
        QCOMPARE(m_games, (QList<qint64>{1000, 2000, 1500}));
        // Each batch is acknowledged with the latest timestamp known, so the repeated one and the
        // one holding just 1500 answer 2000 as well.
        QCOMPARE(m_f->local.events().acknowledgements(session).mid(acks), (QList<qint64>{2000, 2000, 2000}));
        QCOMPARE(channel().latestTimeStamp(), 2000.0);
    }

    // ---- Log ----

    void socketMessagesAreLoggedByKindAndSize_data() {
        QTest::addColumn<int>("level");
        QTest::addColumn<bool>("bodies");
        QTest::newRow("everything") << 2 << false;
        QTest::newRow("developer") << int(EventManager::kDeveloperLogLevel) << true;
    }
    void socketMessagesAreLoggedByKindAndSize() {
        QFETCH(int, level);
        QFETCH(bool, bodies);
        QVERIFY(onConfirmedSocket());
        const QString session = m_c->sessionID();
        const int acks = int(m_f->local.events().acknowledgements(session).size());
        // Raised only now, so that the opening is not logged at this level.
        QVLog::setLogLevelWithLevel(level);
        StdoutCapture capture;
        m_f->local.events().pushRaw(
            session, text({EventRoutes::event(10, {{"CATEGORY", "MESSAGE", "BODY-OF-EVENT"}})}));
        m_f->local.events().pushRaw(
            session, text({EventRoutes::event(11, {{"CATEGORY", "RPC"}, {"id", "REPLY-BODY", "req-42"}})}));
        // The result is kept and checked after finish(), so that the message of a failed check is
        // not swallowed by the capture.
        const bool acknowledged = qv::test::waitFor(
            [&] { return m_f->local.events().acknowledgements(session).size() >= acks + 2; }, 5000);
        const QString log = capture.finish();
        QVERIFY(acknowledged);
        QVERIFY(log.contains(QStringLiteral("SOCKET Received: MESSAGE ts 10")));
        QVERIFY(log.contains(QStringLiteral("SOCKET Received: RPC id req-42 ts 11")));
        QVERIFY(log.contains(QStringLiteral("webSocket didReceiveMessage events 1 (")));
        // An event's body shows at the developer level only, while the content of an RPC reply
        // stays out of the log at both levels.
        QCOMPARE(log.contains(QStringLiteral("BODY-OF-EVENT")), bodies);
        QVERIFY(!log.contains(QStringLiteral("REPLY-BODY")));
    }
};

QTEST_GUILESS_MAIN(TestHostileServer)
#include "tst_hostileserver.moc"
