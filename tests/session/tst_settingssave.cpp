#include "SessionExtrasFixture.h"

#include "session/SettingsSaveQueue.h"

#include <cmath>
#include <limits>

using namespace qv;
using qv::test::CallBench;
using qv::test::canonical;
using qv::test::FakeSession;
using qv::test::ScriptedAnswer;

namespace {

// Timers that run only when the test moves time on.
class FakeTimers {
public:
    SettingsSaveQueue::Scheduler scheduler() {
        return [this](int ms, QObject* context, std::function<void()> fn) {
            m_entries.append({m_now + ms, QPointer<QObject>(context), std::move(fn)});
            delays.append(ms);
        };
    }

    // Runs, in time order, every timer due within the next `ms` milliseconds.
    void advance(qint64 ms) {
        const qint64 target = m_now + ms;
        for (;;) {
            qsizetype next = -1;
            for (qsizetype i = 0; i < m_entries.size(); ++i)
                if (m_entries.at(i).due <= target &&
                    (next < 0 || m_entries.at(i).due < m_entries.at(next).due))
                    next = i;
            if (next < 0)
                break;
            const Entry entry = m_entries.takeAt(next);
            m_now = entry.due;
            if (entry.context)
                entry.fn();
        }
        m_now = target;
    }

    int pending() const { return int(m_entries.size()); }
    QList<int> delays;

private:
    struct Entry {
        qint64 due;
        QPointer<QObject> context;
        std::function<void()> fn;
    };
    qint64 m_now = 0;
    QList<Entry> m_entries;
};

ScriptedAnswer saved() {
    return ScriptedAnswer::data(
        QJsonObject{{"playerInfo", QJsonObject{{"playerID", 5},
                                               {"settings", "{\"convention\":5,\"conventionCards\":1}"}}}});
}

ScriptedAnswer failed() {
    return ScriptedAnswer::exception("UNKNOWN", "failed");
}

} // namespace

class TestSettingsSave : public QObject {
    Q_OBJECT

    CallBench m_bench;
    FakeSession m_session;
    FakeTimers m_timers;
    std::unique_ptr<SettingsSaveQueue> m_queue;

    QList<qv::test::RecordedRequest> saves() {
        return m_bench.server().requestsTo("player", "setPlayerInfoSettings");
    }
    QString savedText(qsizetype i) { return saves().value(i).json().value("value").toString(); }

private Q_SLOTS:
    void initTestCase() { CallBench::start(); }
    void init() {
        QVERIFY(m_bench.reset());
        m_session = FakeSession();
        m_timers = FakeTimers();
        m_queue = std::make_unique<SettingsSaveQueue>(m_session);
        m_queue->setScheduler(m_timers.scheduler());
        qv::test::installConventionChoice(14, "0110", 2, "");
    }
    void cleanup() { m_queue.reset(); }
    void cleanupTestCase() {
        m_bench.stop();
        ConventionManager::setShared(nullptr);
    }

    void delayInWholeSeconds_data() {
        QTest::addColumn<float>("delay");
        QTest::addColumn<int>("ms");
        QTest::newRow("none") << 0.0f << 0;
        QTest::newRow("1.5 s sleeps 1 s") << 1.5f << 1000;
        QTest::newRow("2 s") << 2.0f << 2000;
        QTest::newRow("0.9 s") << 0.9f << 0;
        QTest::newRow("negative") << -3.0f << 0;
        QTest::newRow("not a number") << std::numeric_limits<float>::quiet_NaN() << 0;
    }

    void delayInWholeSeconds() {
        QFETCH(float, delay);
        QFETCH(int, ms);
        QCOMPARE(SettingsSaveQueue::delayMilliseconds(delay), ms);
    }

    // Three saves within a second: only the newest text is sent, once, with the key "SETTINGS".
    void newestWins() {
        m_bench.server().setAnswer("player", "setPlayerInfoSettings", saved());
        m_session.player->settings()->setDirty(true);
        m_queue->saveSettings("A", 2.0f);
        m_timers.advance(400);
        m_queue->saveSettings("B", 2.0f);
        m_timers.advance(500);
        m_queue->saveSettings("C", 2.0f);
        m_timers.advance(5000);
        QTRY_VERIFY(!m_session.player->settings()->dirty());
        QTest::qWait(50);
        QCOMPARE(saves().size(), 1);
        QCOMPARE(canonical(saves().first().json()),
                 canonical(QJsonObject{{"key", "SETTINGS"}, {"value", "C"}}));
        QCOMPARE(m_queue->retryCounter(), 0);
    }

    // One retry 2 s after a failure, with the same text; none once the counter is above 1; a
    // success brings the counter back to 0 and retries work again.
    void retryRule() {
        m_bench.server().setAnswer("player", "setPlayerInfoSettings", failed());
        m_queue->saveSettings("A");
        m_timers.advance(0);
        QTRY_COMPARE(m_queue->retryCounter(), 1);
        QCOMPARE(m_timers.pending(), 1);
        QCOMPARE(m_timers.delays.last(), 2000);
        m_timers.advance(1999);
        QCOMPARE(saves().size(), 1);
        m_timers.advance(1);
        QTRY_COMPARE(m_queue->retryCounter(), 2);
        QCOMPARE(saves().size(), 2);
        QCOMPARE(savedText(1), QStringLiteral("A"));
        QCOMPARE(m_timers.pending(), 0);

        m_queue->saveSettings("B");
        m_timers.advance(0);
        QTRY_COMPARE(m_queue->retryCounter(), 3);
        m_timers.advance(10000);
        QTest::qWait(50);
        QCOMPARE(saves().size(), 3);

        m_bench.server().setAnswer("player", "setPlayerInfoSettings", saved());
        m_queue->saveSettings("C");
        m_timers.advance(0);
        QTRY_COMPARE(m_queue->retryCounter(), 0);

        m_bench.server().setAnswer("player", "setPlayerInfoSettings", failed());
        m_queue->saveSettings("D");
        m_timers.advance(0);
        QTRY_COMPARE(m_queue->retryCounter(), 1);
        QCOMPARE(m_timers.pending(), 1);
    }

    // A failed save whose text a newer save has replaced is neither counted nor retried: its older
    // text would overwrite the newer settings. The newer text, failing in turn, is retried.
    void noRetryBehindNewerSave() {
        m_bench.server().setAnswer("player", "setPlayerInfoSettings", failed().delayed(200));
        m_queue->saveSettings("old");
        m_timers.advance(0);
        QTRY_COMPARE(saves().size(), 1);
        m_queue->saveSettings("new", 2.0f);
        QTest::qWait(400);
        QCOMPARE(m_queue->retryCounter(), 0);
        m_timers.advance(2000);
        QTRY_COMPARE(saves().size(), 2);
        QCOMPARE(savedText(1), QStringLiteral("new"));
        QTRY_COMPARE(m_queue->retryCounter(), 1);
        m_timers.advance(2000);
        QTRY_COMPARE(saves().size(), 3);
        QCOMPARE(savedText(2), QStringLiteral("new"));
        QTRY_COMPARE(m_queue->retryCounter(), 2);
        m_timers.advance(5000);
        QTest::qWait(50);
        QCOMPARE(saves().size(), 3);
    }

    // Overlapping saves: one call out at a time, the newest waiting text replaces an older waiting
    // one, and the newest text is what reaches the server last; only its acknowledgement cleans.
    void overlappingSavesKeepTheNewestText() {
        m_bench.server().enqueueAnswer("player", "setPlayerInfoSettings", failed().delayed(300));
        m_bench.server().enqueueAnswer("player", "setPlayerInfoSettings", failed());
        m_bench.server().enqueueAnswer("player", "setPlayerInfoSettings", saved());
        m_session.player->settings()->setDirty(true);
        m_queue->saveSettings("A");
        m_timers.advance(0);
        QTRY_COMPARE(saves().size(), 1);
        m_queue->saveSettings("B");
        m_timers.advance(0);
        m_queue->saveSettings("C");
        m_timers.advance(0);
        QTest::qWait(150);
        QCOMPARE(saves().size(), 1); // A still out: nothing else goes
        QTRY_COMPARE(saves().size(), 2);
        QCOMPARE(savedText(1), QStringLiteral("C"));
        QTRY_COMPARE(m_queue->retryCounter(), 1);
        QVERIFY(m_session.player->settings()->dirty());
        m_timers.advance(2000);
        QTRY_VERIFY(!m_session.player->settings()->dirty());
        QCOMPARE(saves().size(), 3);
        QCOMPARE(savedText(2), QStringLiteral("C"));
        QCOMPARE(m_queue->retryCounter(), 0);
    }

    // The answer's player record is not read: reading it would put its conventions (5 and 1) in
    // place of the player's newer choice.
    void answerNotAdopted() {
        m_bench.server().setAnswer("player", "setPlayerInfoSettings", saved());
        m_queue->saveSettings("A");
        m_timers.advance(0);
        QTRY_COMPARE(saves().size(), 1);
        QTest::qWait(100);
        QCOMPARE(ConventionManager::shared().getBidsProfile(), 14);
        QCOMPARE(ConventionManager::shared().getCardsProfile(), 2);
        QCOMPARE(m_timers.pending(), 0);
    }

    // Without a session a save, or its retry, is dropped instead of reaching the session guard.
    void droppedAfterSignOut() {
        m_bench.server().setAnswer("player", "setPlayerInfoSettings", failed());
        m_queue->saveSettings("A");
        m_timers.advance(0);
        QTRY_COMPARE(m_queue->retryCounter(), 1);
        QCOMPARE(m_timers.pending(), 1);
        m_bench.client().setSessionID(std::nullopt);
        m_timers.advance(2000);
        m_queue->saveSettings("B", 1.0f);
        m_timers.advance(1000);
        QTest::qWait(100);
        QCOMPARE(saves().size(), 1);
    }

    // A session reset drops the saves not yet sent and zeroes the counter.
    void resetDropsPending() {
        m_bench.server().setAnswer("player", "setPlayerInfoSettings", failed());
        m_queue->saveSettings("A");
        m_timers.advance(0);
        QTRY_COMPARE(m_queue->retryCounter(), 1);
        m_queue->saveSettings("B", 2.0f);
        m_queue->reset();
        QCOMPARE(m_queue->retryCounter(), 0);
        m_timers.advance(5000);
        QTest::qWait(100);
        QCOMPARE(saves().size(), 1);
    }
};

QTEST_GUILESS_MAIN(TestSettingsSave)
#include "tst_settingssave.moc"
