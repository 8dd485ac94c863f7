/*
 * Checks the badge counters of TournamentBadges: reading them from a server dictionary, deciding
 * when they are due for a refresh, and replacing them as a whole. A record is due while it is
 * dirty, has never been checked, or was checked more than 300 seconds away from now in either
 * direction. updateWith() copies the counters, clears the dirty flag, stamps the time and then
 * posts a notification. ManualClock supplies the time, so the tests move it instead of waiting.
 */
#include "platform/NotificationCenter.h"
#include "records/TournamentBadges.h"

#include "ManualClock.h"

#include <QJsonDocument>
#include <QTest>

using namespace qv;

class TestBadgesRecords : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void newRecordIsDue() {
        const TournamentBadges badges;
        QVERIFY(badges.dirty());
        QVERIFY(!badges.lastCheck().isValid());
        QVERIFY(badges.needsUpdate());
        for (int c = 0; c < TournamentBadges::CounterCount; ++c)
            QCOMPARE(badges.counter(TournamentBadges::Counter(c)), 0);
    }

    void keyMapping() {
        // Some keys differ from the counter names: serieTopChallenge fills elites, and
        // privateTournament is singular. The two 9s sit under look-alike keys and must be ignored.
        const auto b = TournamentBadges::fromDictionary(
            QJsonDocument::fromJson(
                R"({"serieTopChallenge": 2, "serieEasyChallenge": 1, "privateTournament": 4,
                                        "elites": 9, "privateTournaments": 9, "FFB": null})")
                .object());
        QCOMPARE(b.elites(), 2);
        QCOMPARE(b.easyTournaments(), 1);
        QCOMPARE(b.privateTournaments(), 4);
        QCOMPARE(b.FFB(), 0);
        QCOMPARE(b.series(), 0);
        // Reading a dictionary clears the dirty flag but sets no check time, so the record is
        // still due.
        QVERIFY(!b.dirty());
        QVERIFY(!b.lastCheck().isValid());
        QVERIFY(b.needsUpdate()); // never checked

        // Every counter has its own key and reads from it.
        QJsonObject all;
        for (int c = 0; c < TournamentBadges::CounterCount; ++c)
            all.insert(TournamentBadges::keyForCounter(TournamentBadges::Counter(c)), c + 1);
        // A JSON object holds each key once, so two counters sharing a key would make it smaller
        // than CounterCount.
        QCOMPARE(all.size(), int(TournamentBadges::CounterCount));
        const auto full = TournamentBadges::fromDictionary(all);
        for (int c = 0; c < TournamentBadges::CounterCount; ++c)
            QCOMPARE(full.counter(TournamentBadges::Counter(c)), c + 1);
        // Each value is the counter's position plus one, so 25 ties QVLive() to position 24.
        // Reordering the enumeration breaks these three lines.
        QCOMPARE(full.QVLive(), 25);
        QCOMPARE(full.DBF(), 21);
        QCOMPARE(full.ACBL(), 14);
    }

    void refreshInterval_data() {
        QTest::addColumn<double>("elapsed");
        QTest::addColumn<bool>("due");
        QTest::newRow("just refreshed") << 0.0 << false;
        // The limit is exclusive, and the next row shows that fractions count: 300.5 s must not be
        // cut down to 300.
        QTest::newRow("exactly 300 s") << 300.0 << false;
        QTest::newRow("300.5 s") << 300.5 << true;
        QTest::newRow("301 s") << 301.0 << true;
        // The distance counts in both directions. Without that, a clock set back would keep old
        // counters until it caught up again.
        QTest::newRow("clock moved back 301 s") << -301.0 << true;
        QTest::newRow("clock moved back 300 s") << -300.0 << false;
    }
    void refreshInterval() {
        QFETCH(double, elapsed);
        test::ManualClock clock;
        TournamentBadges badges;
        // The record passed in is itself dirty and unchecked, yet the target must end up clean and
        // stamped: updateWith() does not copy that state.
        badges.updateWith(TournamentBadges());
        clock.advance(elapsed);
        QTEST(badges.needsUpdate(), "due");
    }

    void dirtyMakesDue() {
        test::ManualClock clock;
        TournamentBadges badges;
        badges.updateWith(TournamentBadges());
        clock.advance(10);
        QVERIFY(!badges.needsUpdate());
        badges.setDirty(true);
        QVERIFY(badges.needsUpdate());
    }

    void updateCopiesThenAnnounces() {
        test::ManualClock clock;
        // Starts with counters that the fresh record lacks, to show that old values are replaced
        // and not merged.
        TournamentBadges session;
        session.setFFB(7);
        session.setQVLive(3);
        const auto fresh = TournamentBadges::fromDictionary(QJsonObject{{"series", 5}});

        QObject context;
        int posts = 0;
        // Start values that the update cannot produce, so an observer that never ran would fail
        // the comparisons below.
        qint64 seenSeries = -1, seenFFB = -1;
        bool seenDirty = true;
        NotificationCenter::defaultCenter().addObserver(kNotifTournamentBadgesUpdated, &context,
                                                        [&](const Notification& n) {
                                                            ++posts;
                                                            // A failing QVERIFY leaves only this lambda, so the
                                                            // post is counted before it.
                                                            QVERIFY(n.sender == nullptr);
                                                            QVERIFY(n.userInfo.isEmpty());
                                                            seenSeries = session.series();
                                                            seenFFB = session.FFB();
                                                            seenDirty = session.dirty();
                                                        });
        session.updateWith(fresh);
        // The count is read straight after the call, so the notification has to be delivered
        // before updateWith() returns. The observer already sees the new values.
        QCOMPARE(posts, 1);
        QCOMPARE(seenSeries, 5);
        QCOMPARE(seenFFB, 0); // a counter the server left out drops to 0
        QVERIFY(!seenDirty);
        QCOMPARE(session.QVLive(), 0);
        // The stamp comes from the clock, since the fresh record has no check time to pass on.
        QCOMPARE(session.lastCheck(), clock.now());
        QVERIFY(!session.needsUpdate());
    }

    void malformedCounters() {
        const auto b = TournamentBadges::fromDictionary(
            QJsonDocument::fromJson(R"({"series": "3", "teams": true, "training": 2.7, "QVLive": [1]})")
                .object());
        QCOMPARE(b.series(), 0);
        QCOMPARE(b.teams(), 0);
        // A fraction is cut to its whole part, 2.7 to 2, whereas text, booleans and arrays are no
        // numbers and give 0.
        QCOMPARE(b.training(), 2);
        QCOMPARE(b.QVLive(), 0);
    }
};

QTEST_GUILESS_MAIN(TestBadgesRecords)
#include "tst_badgesrecords.moc"
