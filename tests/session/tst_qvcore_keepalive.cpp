/*
 * Tests how a session keeps itself up to date and ends itself: refreshing an ageing context and
 * signing out after inactivity. A manual clock is moved forward or back to reach the age limits,
 * so real waiting is needed just for server answers and short timers. Most tests call the update
 * or the check directly; the last one leaves both to the session's own timers.
 */
#include "ManualClock.h"
#include "SessionFixture.h"

#include "platform/NotificationCenter.h"
#include "session/SessionNotifications.h"

#include <QJsonObject>

using namespace qv;
using namespace qv::test;

class TestQVCoreKeepAlive : public QObject {
    Q_OBJECT

    std::unique_ptr<SessionFixture> f;
    std::unique_ptr<ManualClock> clock;

    // A session that holds an id and a context read now, without the sign-in road.
    void holdSession() {
        f->client->setSessionID(QStringLiteral("session-1"));
        f->core->setContextInfo(ContextInfo::fromDictionary(QJsonObject()));
    }
    // Counts every context request since the server started, with no reset between steps.
    int refreshes() const { return int(f->server.requestsTo("player", "getContextInfo").size()); }

private Q_SLOTS:
    void init() {
        // The clock is never handed to the fixture, so it must exist first for the session to read
        // its time from the start.
        clock = std::make_unique<ManualClock>();
        f = std::make_unique<SessionFixture>();
        QVERIFY(f->start());
    }
    void cleanup() {
        // Reverse order of init: the session goes while the manual clock it reads is still there.
        f.reset();
        clock.reset();
    }

    // The limit is exclusive: a context exactly 1 second old is still fresh, and one of 1.5
    // seconds is fetched again.
    void contextAge_data() {
        QTest::addColumn<double>("age");
        QTest::addColumn<bool>("refreshed");
        QTest::newRow("0.5 s") << 0.5 << false;
        QTest::newRow("1 s") << 1.0 << false;
        QTest::newRow("1.5 s") << 1.5 << true;
    }
    void contextAge() {
        QFETCH(double, age);
        QFETCH(bool, refreshed);
        holdSession();
        clock->advance(age);
        f->core->updateContextInfo();
        if (refreshed) {
            QTRY_COMPARE_WITH_TIMEOUT(refreshes(), 1, 5000);
        } else {
            // Leaves time for an unwanted request to arrive before its absence is checked.
            QTest::qWait(100);
            QCOMPARE(refreshes(), 0);
        }
    }

    void noSessionNoCall() {
        // No id and no context are held here, so the call must return without reaching the server.
        f->core->updateContextInfo();
        QTest::qWait(100);
        QCOMPARE(refreshes(), 0);
    }

    // The new context, its socket-routed calls and its polling periods are taken, and announced.
    void refreshTakesTheContext() {
        holdSession();
        const ContextInfoPtr old = f->core->contextInfo();
        f->routes->setRpcServices({"game:all", "player:getPlayer"});
        // The three values come back below as the slow, intermediate and fast polling intervals,
        // in that order.
        f->routes->setFrequencies(20, 8, 3);
        ContextInfoPtr announced;
        QObject context;
        NotificationCenter::defaultCenter().addObserver(
            kNotifContextInfoUpdated, &context, [&](const Notification& n) {
                announced = n.userInfo.value("contextInfo").value<ContextInfoPtr>();
            });
        // Two seconds is past the 1 second limit, so the next update really asks the server.
        clock->advance(2);
        f->core->updateContextInfo();
        QTRY_VERIFY_WITH_TIMEOUT(announced, 5000);
        QCOMPARE(announced, f->core->contextInfo());
        QVERIFY(announced != old);
        QCOMPARE(f->client->rpcServices(), (QStringList{"game:all", "player:getPlayer"}));
        EventManager* channel = f->core->eventManager();
        QCOMPARE(channel->intervalSlow(), 20.0);
        QCOMPARE(channel->intervalIntermediate(), 8.0);
        QCOMPARE(channel->intervalFast(), 3.0);
    }

    void failedRefreshKeepsTheContext() {
        holdSession();
        const ContextInfoPtr old = f->core->contextInfo();
        f->server.enqueueAnswer("player", "getContextInfo", ScriptedAnswer::exception("SERVER_ERROR", "no"));
        clock->advance(2);
        f->core->updateContextInfo();
        QTRY_COMPARE_WITH_TIMEOUT(refreshes(), 1, 5000);
        // The server counts the request when it arrives, before the client has handled the error,
        // so the wait lets the failure take effect first.
        QTest::qWait(100);
        QCOMPARE(f->core->contextInfo(), old);
    }

    // Exactly 1800 seconds idle keeps the session and 1800.5 ends it. A clock moved back by 1801
    // seconds also ends it, so the size of the gap counts, not its direction.
    void inactivity_data() {
        QTest::addColumn<double>("idle");
        QTest::addColumn<bool>("signedOut");
        QTest::newRow("1800 s") << 1800.0 << false;
        QTest::newRow("1800.5 s") << 1800.5 << true;
        QTest::newRow("clock set back 1801 s") << -1801.0 << true;
    }
    void inactivity() {
        QFETCH(double, idle);
        QFETCH(bool, signedOut);
        QVERIFY(f->signIn()->success);
        QVERIFY(f->core->isInactivityTimerRunning());
        clock->advance(idle);
        f->core->checkInactivity();
        QCOMPARE(!f->core->sessionID(), signedOut);
        // The timer runs exactly as long as the session does: started by signing in, stopped by
        // the sign-out.
        QCOMPARE(f->core->isInactivityTimerRunning(), !signedOut);
        QCOMPARE(f->shell.events.contains(QStringLiteral("login:0:") + L("disconnectedDueToInactivity")),
                 signedOut);
        if (signedOut) {
            QVERIFY(!f->core->lastActivity());
            QVERIFY(!f->core->isContextTimerRunning());
            // The sign-in screen opens before the session is torn down.
            QVERIFY(f->shell.events.indexOf(QRegularExpression("^login:")) <
                    f->shell.events.indexOf("cancelNotices"));
        }
    }

    // Both timers tick on their own at the injected periods; a sign-out stops the context refresh
    // and leaves the inactivity timer idle.
    void timersTick() {
        // Both periods, 50 ms each, are set before signing in, because that is when the timers
        // start.
        f->core->setContextRefreshInterval(0.05);
        f->core->setInactivityCheckInterval(0.05);
        QVERIFY(f->signIn()->success);
        clock->advance(2);
        QTRY_VERIFY_WITH_TIMEOUT(refreshes() >= 1, 5000);
        // This step alone exceeds the 1800 second limit, so the sign-out is due even if activity
        // was last noted after the first advance.
        clock->advance(1801);
        // Nothing calls checkInactivity here, so the session can end only if its own timer ticks.
        QTRY_VERIFY_WITH_TIMEOUT(!f->core->sessionID(), 5000);
        QVERIFY(!f->core->isInactivityTimerRunning());
        QVERIFY(!f->core->isContextTimerRunning());
    }
};

QTEST_MAIN(TestQVCoreKeepAlive)
#include "tst_qvcore_keepalive.moc"
