/*
 * Compares the text report, the JSON report, the log tail and the send timer of the shared Stats
 * object with exact expected results. All of them depend on state shared by the process:
 * privileges, CoreServer hooks, statistics and log level. A test therefore sets up privilege and
 * context, feeds values, and only then asks for a report, while init and cleanup clear that state
 * around it.
 */
#include "ManualClock.h"
#include "StdoutCapture.h"

#include "platform/QVLog.h"
#include "platform/UserDefaults.h"
#include "server/CoreServer.h"
#include "server/QVPrivileges.h"
#include "server/Stats.h"

#include <QJsonArray>
#include <QTimer>
#include <QtTest>

using namespace qv;
using qv::test::StdoutCapture;

namespace {

// Fixes titles and order of the sections. An empty section is its title line plus the single
// newline that an empty ServiceStat returns as text.
const char* const kEmptySections = "********** WEBSOCKET **********\n\n"
                                   "********** CONNECTION **********\n\n"
                                   "********** STARTUP CHECKS **********\n\n"
                                   "********** PRESENCE **********\n\n"
                                   "********** TOURNAMENT **********\n\n"
                                   "********** GAME **********\n\n"
                                   "********** EVENT **********\n\n"
                                   "********** RESULT **********\n\n"
                                   "********** PLAYER **********\n\n"
                                   "********** AVATAR **********\n\n"
                                   "********** TEAMS **********\n\n"
                                   "********** CHAT **********\n\n"
                                   "********** STATS **********\n\n";

// Makes CoreServer see a session whose context holds the given server parameters. The lambda
// captures the context pointer by value, so the context outlives this function for as long as the
// hooks stay installed.
void useContext(const QJsonObject& serverParam) {
    const ContextInfoPtr context = ContextInfo::fromDictionary({{"serverParam", serverParam}});
    CoreHooks hooks;
    hooks.session.isReconnecting = [] { return false; };
    hooks.session.contextInfo = [context] { return context; };
    CoreServer::setHooks(hooks);
}

} // namespace

class TestStatsReport : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { UserDefaults::useTemporaryStore(); }

    void init() {
        QVPrivileges::resetSharedForTesting();
        Stats::sharedStats().reset();
        // Empty hooks mean that there is no context, which emptyReport needs for its second half.
        CoreServer::setHooks({});
    }

    void cleanup() {
        CoreServer::setHooks({});
        QVLog::setLogLevelWithLevel(0);
        Stats::sharedStats().stop();
        // Stopping takes effect through the event loop, so wait for it here; a timer left running
        // would disturb the next test.
        QTRY_VERIFY(!Stats::sharedStats().isSendTimerActive());
    }

    // Without the privilege the report says "RPC : NO". With it, the line is just "RPC :",
    // followed by one line per service, here none.
    void emptyReport() {
        QCOMPARE(Stats::sharedStats().getStatsText(),
                 QStringLiteral("HTTPS : YES\nRPC : NO\n") + QLatin1String(kEmptySections));
        // The privilege without a context lists nothing.
        QVPrivileges::sharedPrivileges().setRpc(true);
        QCOMPARE(Stats::sharedStats().getStatsText(),
                 QStringLiteral("HTTPS : YES\nRPC :\n") + QLatin1String(kEmptySections));
    }

    void fullReport() {
        QVPrivileges::sharedPrivileges().setRpc(true);
        // The order is deliberate: the report keeps the list as given, and sorting would put "all"
        // before "game:all".
        useContext({{"rpcServices", QJsonArray{"game:all", "all"}}});
        Stats& stats = Stats::sharedStats();
        stats.webSocketInterval()->updateWithValue(5.0, "alive");
        stats.presenceAverageResponseTime()->updateWithValue(0.25, "login");
        // Fed out of order on purpose: within a section entries are sorted by name, so getGame
        // comes out ahead of playBid. The playBid average is (1+3)/2 = 2.
        stats.gameAverageResponseTime()->updateWithValue(1.0, "playBid");
        stats.gameAverageResponseTime()->updateWithValue(3.0, "playBid");
        stats.gameAverageResponseTime()->updateWithValue(0.5, "getGame");
        stats.clubAverageResponseTime()->updateWithValue(9.0, "getClub"); // fed, never reported
        stats.liveAverageResponseTime()->updateWithValue(9.0, "getLive");
        stats.messageAverageResponseTime()->updateWithValue(9.0, "getMessages");
        QCOMPARE(stats.getStatsText(), QStringLiteral("HTTPS : YES\n"
                                                      "RPC :\n"
                                                      "        game:all\n"
                                                      "        all\n"
                                                      "********** WEBSOCKET **********\n"
                                                      "alive avg: 5.00 min: 5.00 max: 5.00 count: 1\n"
                                                      "\n"
                                                      "********** CONNECTION **********\n\n"
                                                      "********** STARTUP CHECKS **********\n\n"
                                                      "********** PRESENCE **********\n"
                                                      "login avg: 0.25 min: 0.25 max: 0.25 count: 1\n"
                                                      "\n"
                                                      "********** TOURNAMENT **********\n\n"
                                                      "********** GAME **********\n"
                                                      "getGame avg: 0.50 min: 0.50 max: 0.50 count: 1\n"
                                                      "playBid avg: 2.00 min: 1.00 max: 3.00 count: 2\n"
                                                      "\n"
                                                      "********** EVENT **********\n\n"
                                                      "********** RESULT **********\n\n"
                                                      "********** PLAYER **********\n\n"
                                                      "********** AVATAR **********\n\n"
                                                      "********** TEAMS **********\n\n"
                                                      "********** CHAT **********\n\n"
                                                      "********** STATS **********\n\n"));
    }

    void toJSON() {
        // The clock has to be in place before the reset below, which stamps resetDate. The reset
        // in init ran on ordinary time and would leave the wrong date.
        test::ManualClock clock;
        Stats& stats = Stats::sharedStats();
        stats.reset();
        stats.teamsAverageResponseTime()->updateWithValue(2.0, "getTeam");
        stats.clubAverageResponseTime()->updateWithValue(2.0, "getClub");
        clock.advance(10);
        const QJsonObject json = stats.toJSON();
        // Keys come out sorted. The club statistic was fed but has no key, and neither does the
        // STATS section of the text report.
        QCOMPARE(json.keys(), (QStringList{"avatar", "chat", "connection", "event", "game", "player",
                                           "presence", "resetDate", "result", "sendDate", "startupChecks",
                                           "teams", "tournament", "webSocket"}));
        // Dates are in milliseconds, so advancing the clock by 10 s puts sendDate 10000 after
        // resetDate.
        QCOMPARE(json.value("resetDate").toInteger(), Q_INT64_C(1700000000000));
        QCOMPARE(json.value("sendDate").toInteger(), Q_INT64_C(1700000010000));
        QCOMPARE(json.value("teams").toObject(), stats.teamsAverageResponseTime()->toDictionary());
        // A statistic without entries keeps its key and holds an empty object.
        QCOMPARE(json.value("chat").toObject(), QJsonObject());
    }

    void logTail_data() {
        // n counts UTF-8 bytes from the end, not characters. If the cut falls inside a character,
        // its remaining bytes are dropped, so the tail can be shorter than n: with n = 6 the tail
        // would begin at a9, the second byte of é, and starts at € instead, 5 bytes long.
        QTest::addColumn<qint64>("n");
        QTest::addColumn<QString>("tail");
        // The last line is "é€x\n": c3 a9 | e2 82 ac | 78 | 0a.
        QTest::newRow("everything") << qint64(100000) << QStringLiteral("first\né€x\n");
        QTest::newRow("whole characters") << qint64(7) << QStringLiteral("é€x\n");
        QTest::newRow("cut inside é") << qint64(6) << QStringLiteral("€x\n");
        QTest::newRow("cut inside €, one byte in") << qint64(4) << QStringLiteral("x\n");
        QTest::newRow("cut inside €, two bytes in") << qint64(3) << QStringLiteral("x\n");
        // Zero and negative sizes both give an empty string.
        QTest::newRow("none") << qint64(0) << QString();
        QTest::newRow("negative") << qint64(-5) << QString();
    }
    void logTail() {
        QFETCH(qint64, n);
        QFETCH(QString, tail);
        // Recent output is kept for the whole process, so lines from earlier tests have to go
        // first.
        QVLog::clearRecentOutput();
        QVLog::setLogLevelWithLevel(2);
        {
            StdoutCapture capture;
            QVLog::info(QStringLiteral("first"));
            QVLog::info(QStringLiteral("é€x"));
            // Lowering the level to 1 silences info lines. The third message shows that the tail
            // is made of printed lines only.
            QVLog::setLogLevelWithLevel(1);
            QVLog::info(QStringLiteral("not printed, not kept"));
            QCOMPARE(capture.finish(), QStringLiteral("first\né€x\n"));
        }
        QCOMPARE(Stats::getLogs(n), tail);
    }

    void logTailKeepsOnlyTheRecentOutput() {
        QVLog::clearRecentOutput();
        QCOMPARE(Stats::getLogs(100000), QString());
        QVLog::setLogLevelWithLevel(1);
        // With its three-digit number and newline each line takes at least 1004 bytes, so 700 of
        // them exceed 702,000 bytes. That has to be more than kRecentOutputBytes, or the buffer
        // would not be filled to its limit.
        const QString line(1000, QLatin1Char('w'));
        StdoutCapture capture;
        for (int i = 0; i < 700; ++i)
            QVLog::warning(QString::number(i).rightJustified(3, '0') + line);
        QVLog::warning(QStringLiteral("last"));
        capture.finish();
        QCOMPARE(QVLog::recentOutput().size(), QVLog::kRecentOutputBytes);
        const QString tail = Stats::getLogs(100000);
        // Characters can be compared with bytes here because all the text is ASCII, so no cut can
        // fall inside a character.
        QCOMPARE(tail.size(), 100000);
        QVERIFY(tail.endsWith(QStringLiteral("last\n")));
    }

    void sendTimerOnlyWithThePrivilege() {
        Stats& stats = Stats::sharedStats();
        stats.stop(); // without a timer: nothing happens
        stats.start();
        // Starting is queued on the main thread, so an immediate check would prove nothing. These
        // 20 ms give a wrongly started timer the chance to appear.
        QTest::qWait(20);
        QVERIFY(!stats.isSendTimerActive());

        QVPrivileges::sharedPrivileges().setSendStats(true);
        stats.start();
        QVERIFY(!stats.isSendTimerActive()); // queued on the main thread
        QTRY_VERIFY(stats.isSendTimerActive());
        stats.start(); // restarts, never two timers
        QTest::qWait(20);
        // The send timer sits below the application object. Counting all timers there shows that a
        // second start does not leave the old one behind.
        QCOMPARE(QCoreApplication::instance()->findChildren<QTimer*>().size(), 1);
        stats.stop();
        QTRY_VERIFY(!stats.isSendTimerActive());
    }
};

// The QCoreApplication made here is the object the send timer hangs under, and its event loop
// carries out the queued start and stop.
QTEST_GUILESS_MAIN(TestStatsReport)
#include "tst_statsreport.moc"
