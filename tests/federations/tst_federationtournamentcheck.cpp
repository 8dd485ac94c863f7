#include "federations/FederationTournamentCheck.h"

#include <QtTest>

using namespace qv;
using CheckedTournament = FederationTournamentCheck::Tournament;

// The check that reloads the federation tournaments when one starts unopened or ends: once per
// tournament and edge, however long the server keeps listing it.
class TestFederationTournamentCheck : public QObject {
    Q_OBJECT

    const QDateTime now = QDateTime(QDate(2026, 3, 1), QTime(12, 0), Qt::UTC);

private Q_SLOTS:
    void edges_data() {
        QTest::addColumn<int>("startOffset");
        QTest::addColumn<int>("endOffset");
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("reload");
        QTest::newRow("coming") << 60 << 120 << 1 << false;
        QTest::newRow("running, opened") << -60 << 120 << 2 << false;
        QTest::newRow("started, still not open") << -60 << 120 << 0 << true;
        QTest::newRow("started, unknown status") << -60 << 120 << 9 << true;
        QTest::newRow("ended") << -120 << -1 << 2 << true;
    }
    void edges() {
        QFETCH(int, startOffset);
        QFETCH(int, endOffset);
        QFETCH(int, status);
        QFETCH(bool, reload);
        FederationTournamentCheck check;
        const QList<CheckedTournament> list{{"t1", now.addSecs(startOffset), now.addSecs(endOffset), status}};
        QCOMPARE(check.needsReload(list, now), reload);
        // The same answer again, a second later: nothing new to act on.
        QVERIFY(!check.needsReload(list, now.addSecs(1)));
    }

    void eachEdgeOnce() {
        FederationTournamentCheck check;
        QList<CheckedTournament> list{{"t1", now.addSecs(-10), now.addSecs(30), 0},
                                      {"t2", now.addSecs(60), now.addSecs(90), 1}};
        QVERIFY(check.needsReload(list, now));
        QVERIFY(!check.needsReload(list, now.addSecs(1)));
        // t1 ends: its second edge asks once.
        QVERIFY(check.needsReload(list, now.addSecs(31)));
        QVERIFY(!check.needsReload(list, now.addSecs(32)));
        // t2 ends without ever being unopened past its start.
        QVERIFY(check.needsReload(list, now.addSecs(91)));
        // A fresh screen acts again.
        check.reset();
        QVERIFY(check.needsReload(list, now.addSecs(92)));
    }
};

QTEST_GUILESS_MAIN(TestFederationTournamentCheck)
#include "tst_federationtournamentcheck.moc"
