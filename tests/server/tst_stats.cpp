/*
 * Feeds durations in seconds into the statistics classes and checks the numbers, texts and log
 * lines that come out. StatDuration folds single values into average, minimum, maximum and count;
 * ServiceStat keeps one of these per call name and decides what is logged for each value; Stats
 * holds a ServiceStat per area and can reset them together.
 */
#include "StdoutCapture.h"

#include "platform/QVLog.h"
#include "server/ServiceStat.h"
#include "server/StatDuration.h"
#include "server/Stats.h"

#include <QtTest>

using namespace qv;
using qv::test::StdoutCapture;

class TestStats : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The log level is shared by the process, so it is put back after each test and data row, even
    // a failed one.
    void cleanup() { QVLog::setLogLevelWithLevel(0); }

    // The first value becomes the average, and each later one is averaged with the result so far:
    // 1, then (1+3)/2 = 2, then (2+5)/2 = 3.5, where a plain mean would give 3. Before any value,
    // -1 stands for "none".
    void averageWeighsEachNewValueOneHalf() {
        StatDuration d;
        QCOMPARE(d.average(), -1.0);
        QCOMPARE(d.min(), -1.0);
        QCOMPARE(d.max(), -1.0);
        d.updateWithValue(1.0);
        QCOMPARE(d.average(), 1.0);
        QCOMPARE(d.min(), 1.0);
        QCOMPARE(d.max(), 1.0);
        d.updateWithValue(3.0);
        d.updateWithValue(5.0);
        QCOMPARE(d.average(), 3.5);
        QCOMPARE(d.min(), 1.0);
        QCOMPARE(d.max(), 5.0);
        QCOMPARE(d.count(), quint64(3));
        QCOMPARE(d.getText(), QStringLiteral("avg: 3.50 min: 1.00 max: 5.00 count: 3"));
        // The three durations are strings with two decimals, while num is a real number.
        const QJsonObject dict = d.toDictionary();
        QCOMPARE(dict.value("avg").toString(), QStringLiteral("3.50"));
        QCOMPARE(dict.value("min").toString(), QStringLiteral("1.00"));
        QCOMPARE(dict.value("max").toString(), QStringLiteral("5.00"));
        QCOMPARE(dict.value("num").toInteger(), 3);
    }

    void serviceStatKeepsOneEntryPerName() {
        ServiceStat stat;
        // The text ends with an empty line even without entries; a report relies on this to
        // separate its sections.
        QCOMPARE(stat.getText(), QStringLiteral("\n"));
        stat.updateWithValue(0.5, QStringLiteral("playBid"));
        stat.updateWithValue(1.5, QStringLiteral("playBid"));
        stat.updateWithValue(2.0, QStringLiteral("getGame"));
        QCOMPARE(stat.size(), 2);
        QCOMPARE(stat.duration(QStringLiteral("playBid"))->count(), quint64(2));
        QCOMPARE(stat.duration(QStringLiteral("playBid"))->average(), 1.0);
        const QString text = stat.getText();
        QVERIFY(text.contains(QStringLiteral("playBid avg: 1.00 min: 0.50 max: 1.50 count: 2\n")));
        QVERIFY(text.contains(QStringLiteral("getGame avg: 2.00 min: 2.00 max: 2.00 count: 1\n")));
        QVERIFY(text.endsWith(QStringLiteral("\n\n")));
        QCOMPARE(stat.toDictionary().keys(), (QStringList{"getGame", "playBid"}));
    }

    // 5.0 s already counts as long and is a warning, printed from level 1. Shorter calls give an
    // info line, printed from level 2. The name "alive" is exempt, so its 5 s give only the info
    // line.
    void longRequestsAreWarnings_data() {
        QTest::addColumn<qint64>("level");
        QTest::addColumn<double>("seconds");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("expected");
        QTest::newRow("5 s is long") << qint64(1) << 5.0 << "getPlayer"
                                     << "WARNING LONG REQUEST:getPlayer 5.00\n";
        QTest::newRow("keep-alive is never long") << qint64(1) << 5.0 << "alive"
                                                  << "";
        QTest::newRow("keep-alive at info level") << qint64(2) << 5.0 << "alive"
                                                  << "Request END alive : 5.000000\n";
        QTest::newRow("short request") << qint64(2) << 4.99 << "getPlayer"
                                       << "Request END getPlayer : 4.990000\n";
        QTest::newRow("short request, warnings only") << qint64(1) << 4.99 << "getPlayer"
                                                      << "";
    }
    void longRequestsAreWarnings() {
        QFETCH(qint64, level);
        QFETCH(double, seconds);
        QFETCH(QString, name);
        QFETCH(QString, expected);
        QVLog::setLogLevelWithLevel(level);
        ServiceStat stat;
        StdoutCapture capture;
        stat.updateWithValue(seconds, name);
        const QString printed = capture.finish();
        QCOMPARE(printed, expected);
        QCOMPARE(stat.duration(name)->count(), quint64(1)); // logged or not, it counts
    }

    void resetEmptiesEveryStatistic() {
        Stats stats;
        const ServiceStatPtr before = stats.gameAverageResponseTime();
        before->updateWithValue(1.0, QStringLiteral("playCard"));
        stats.connectionTime()->updateWithValue(2.0, QStringLiteral("login-quavindel"));
        const QDateTime firstReset = stats.resetDate();
        stats.reset();
        QCOMPARE(stats.gameAverageResponseTime()->size(), 0);
        QCOMPARE(stats.connectionTime()->size(), 0);
        // Not strictly later, since both resets can fall within the same millisecond.
        QVERIFY(stats.resetDate() >= firstReset);
        // A feeder that fetched its statistic before the reset still writes safely into it.
        before->updateWithValue(1.0, QStringLiteral("playCard"));
        // Still 1, because entries are counted by name and playCard was fed again.
        QCOMPARE(before->size(), 1);
        QVERIFY(stats.logPath().endsWith(QStringLiteral("/quavindel.log")));
    }
};

QTEST_GUILESS_MAIN(TestStats)
#include "tst_stats.moc"
