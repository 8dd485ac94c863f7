/*
 * Checks the queue that shows notices one after another through a presenter. The first notice of
 * an idle center is presented later, from the event loop, whereas each further one is presented
 * directly inside notificationDidDisappear(), which the tests call as if a banner had gone.
 * FakePresenter records the titles shown and how often the queue ran out. Each case declares the
 * presenter before the center, so it outlives the center that holds a pointer to it.
 */
#include "shell/QVXNotificationCenter.h"

#include <QStringList>
#include <QTest>

using namespace qv;

namespace {

class FakePresenter : public NoticePresenter {
public:
    bool screenIsGame() const override { return game; }
    void present(const Notice& notice) override { shown << notice.title; }
    void noticesEnded() override { ++ended; }
    bool game = false;
    QStringList shown;
    int ended = 0;
};

// Sets no thread, so such notices never merge, even with equal titles.
Notice notice(const QString& title) {
    Notice n;
    n.title = title;
    return n;
}

} // namespace

class TestNoticeCenter : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void oneBannerAtATime() {
        FakePresenter p;
        QVXNotificationCenter center;
        center.setPresenter(&p);
        center.showNotice(notice("a"));
        center.showNotice(notice("b"));
        QVERIFY(center.displayingNotification());
        // The center already counts as displaying although nothing is shown yet: presenting waits
        // for the event loop.
        QVERIFY(p.shown.isEmpty());
        QTRY_COMPARE_WITH_TIMEOUT(p.shown, QStringList{"a"}, 1000);
        // Another round of events must not bring up b while the banner of a is still there.
        QCoreApplication::processEvents();
        QCOMPARE(p.shown, QStringList{"a"});
        // The next comes only once the banner has gone, and the buttons stay down meanwhile.
        center.notificationDidDisappear();
        QCOMPARE(p.shown, QStringList({"a", "b"}));
        QCOMPARE(p.ended, 0);
        center.notificationDidDisappear();
        QCOMPARE(p.ended, 1);
        QVERIFY(!center.displayingNotification());
        // Idle again: a new notice shows by itself.
        center.showNotice(notice("c"));
        QTRY_COMPARE_WITH_TIMEOUT(p.shown.size(), 3, 1000);
    }

    // A room's burst of messages waits as one banner with the newest text; other rooms and
    // notices without a thread keep their own.
    void threadsCoalesceWhileWaiting() {
        FakePresenter p;
        QVXNotificationCenter center;
        center.setPresenter(&p);
        const auto inRoom = [](const QString& title, const QString& room) {
            Notice n = notice(title);
            n.thread = room;
            return n;
        };
        center.showNotice(inRoom("r1 first", "R1"));
        QTRY_COMPARE_WITH_TIMEOUT(p.shown, QStringList{"r1 first"}, 1000);
        // These 49 messages arrive while the first banner is up and shrink to a single waiting
        // notice, the last one.
        for (int i = 2; i <= 50; ++i)
            center.showNotice(inRoom(QStringLiteral("r1 #%1").arg(i), "R1"));
        center.showNotice(inRoom("r2 one", "R2"));
        center.showNotice(notice("friend"));
        center.showNotice(notice("friend"));
        center.showNotice(inRoom("r2 two", "R2"));
        // One for R1, one for R2 and the two friend notices.
        QCOMPARE(center.queueSize(), 4);
        // Four calls show the waiting notices; the fifth finds the queue empty and ends the
        // display, once.
        for (int i = 0; i < 5; ++i)
            center.notificationDidDisappear();
        // The second R2 message takes the place of the first, so it still comes before the friend
        // notices that were queued in between.
        QCOMPARE(p.shown, QStringList({"r1 first", "r1 #50", "r2 two", "friend", "friend"}));
        QCOMPARE(p.ended, 1);
    }

    void cancelledBeforeItsTurn() {
        FakePresenter p;
        QVXNotificationCenter center;
        center.setPresenter(&p);
        center.showNotice(notice("a"));
        // Comes before the event loop has run, so the presentation already on its way has to find
        // nothing to show.
        center.cancelAllNotifications();
        QCoreApplication::processEvents();
        QVERIFY(p.shown.isEmpty());
        // Not stuck "displaying": the next notice still shows.
        QVERIFY(!center.displayingNotification());
        center.showNotice(notice("b"));
        QTRY_COMPARE_WITH_TIMEOUT(p.shown, QStringList{"b"}, 1000);
    }

    void tableDropsOnlyWhatIsNotForIt() {
        FakePresenter p;
        p.game = true;
        QVXNotificationCenter center;
        center.setPresenter(&p);
        // The second argument says whether the notice may appear at the table; with false it is
        // not even queued.
        center.showNotice(notice("friend"), false);
        QCOMPARE(center.queueSize(), 0);
        center.showNotice(notice("chat"), true);
        QTRY_COMPARE_WITH_TIMEOUT(p.shown, QStringList{"chat"}, 1000);
    }

    void boldFirst_data() {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("bold");
        QTest::addColumn<qsizetype>("start");
        QTest::addColumn<qsizetype>("length");
        // Only the first match is made bold: "Now " takes indexes 0 to 3, so it starts at 4.
        QTest::newRow("inside") << "Now alice is online, alice!"
                                << "alice" << qsizetype(4) << qsizetype(5);
        QTest::newRow("absent") << "Someone is online"
                                << "bob" << qsizetype(-1) << qsizetype(0);
        // A plain search finds an empty text at index 0, yet no range may be added for it.
        QTest::newRow("empty") << "Someone"
                               << "" << qsizetype(-1) << qsizetype(0);
        // Positions count UTF-16 units: the emoji takes two and the space one, so bob starts at 3.
        QTest::newRow("after emoji") << "\U0001F600 bob"
                                     << "bob" << qsizetype(3) << qsizetype(3);
    }
    void boldFirst() {
        QFETCH(QString, title);
        QFETCH(QString, bold);
        QFETCH(qsizetype, start);
        QFETCH(qsizetype, length);
        Notice n = notice(title);
        n.boldFirst(bold);
        QCOMPARE(n.bold.size(), start < 0 ? 0 : 1);
        if (start >= 0) {
            QCOMPARE(n.bold.first().start, start);
            QCOMPARE(n.bold.first().length, length);
        }
    }
};

QTEST_GUILESS_MAIN(TestNoticeCenter)
#include "tst_noticecenter.moc"
