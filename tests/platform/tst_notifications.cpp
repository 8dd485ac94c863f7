/*
 * Checks NotificationCenter and MainQueue: who is called, in which order and on which thread.
 * Posting on the main thread runs the handlers before post returns, whereas a post from a worker,
 * and whatever goes through MainQueue, waits for the main event loop, so those tests spin it. An
 * observer lives no longer than its context object. The center is shared by all the tests, so each
 * uses notification names of its own.
 */
#include "platform/MainQueue.h"
#include "platform/NotificationCenter.h"

#include <QTest>
#include <QThread>

using namespace qv;

class TestNotifications : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void deliveredSynchronouslyInRegistrationOrder() {
        QObject context;
        QStringList seen;
        auto& c = NotificationCenter::defaultCenter();
        c.addObserver("n1", &context,
                      [&](const Notification& n) { seen << "a" + n.userInfo.value("k").toString(); });
        c.addObserver("n1", &context, [&](const Notification&) { seen << "b"; });
        c.addObserver("other", &context, [&](const Notification&) { seen << "x"; });
        c.post("n1", nullptr, {{"k", "1"}});
        // No event loop ran in between, so delivery was over when post returned.
        QCOMPARE(seen, QStringList({"a1", "b"}));
    }

    void senderFilter() {
        QObject context;
        int mine = 0, any = 0;
        int senderA = 0, senderB = 0;
        auto& c = NotificationCenter::defaultCenter();
        // The sender is used only as an address to compare, so a plain int will do.
        c.addObserver(
            "n2", &context, [&](const Notification&) { ++mine; }, &senderA);
        c.addObserver("n2", &context, [&](const Notification&) { ++any; });
        c.post("n2", &senderB);
        c.post("n2", &senderA);
        QCOMPARE(mine, 1);
        QCOMPARE(any, 2);
    }

    void observerGoneWithItsContext() {
        auto& c = NotificationCenter::defaultCenter();
        int calls = 0;
        {
            QObject context;
            c.addObserver("n3", &context, [&](const Notification&) { ++calls; });
            QCOMPARE(c.observerCount("n3"), 1);
        }
        c.post("n3");
        QCOMPARE(calls, 0);
        QCOMPARE(c.observerCount("n3"), 0);
    }

    void observerRemovedWhileDelivering() {
        auto& c = NotificationCenter::defaultCenter();
        QObject context;
        int second = 0;
        // Captured by reference: the first handler reads it during the post, when the second
        // addObserver has already filled it in.
        NotificationCenter::ObserverId secondId = 0;
        c.addObserver("n4", &context, [&](const Notification&) { c.removeObserver(secondId); });
        secondId = c.addObserver("n4", &context, [&](const Notification&) { ++second; });
        c.post("n4");
        QCOMPARE(second, 0);
        // A context destroyed by a handler mid-delivery is not called either.
        auto* doomed = new QObject;
        int doomedCalls = 0;
        // Deletes its target, so n5 may be posted only once.
        c.addObserver("n5", &context, [&](const Notification&) { delete doomed; });
        c.addObserver("n5", doomed, [&](const Notification&) { ++doomedCalls; });
        c.post("n5");
        QCOMPARE(doomedCalls, 0);
    }

    void postFromWorkerThreadArrivesOnMainThread() {
        auto& c = NotificationCenter::defaultCenter();
        QObject context;
        QThread* deliveredOn = nullptr;
        c.addObserver("n6", &context, [&](const Notification&) { deliveredOn = QThread::currentThread(); });
        QThread* worker = QThread::create([&] { c.post("n6"); });
        worker->start();
        // wait blocks without running events, so the delivery can come only in the QTRY below.
        QVERIFY(worker->wait(5000));
        delete worker;
        QTRY_COMPARE_WITH_TIMEOUT(deliveredOn, QThread::currentThread(), 5000);
    }

    void mainQueueRunsLaterAndSkipsDeadContext() {
        bool ran = false, deadRan = false;
        QObject context;
        MainQueue::post(&context, [&] { ran = true; });
        QVERIFY(!ran); // never inline
        auto* dead = new QObject;
        MainQueue::post(dead, [&] { deadRan = true; });
        delete dead;
        QTRY_VERIFY_WITH_TIMEOUT(ran, 5000);
        // One more turn of the loop, so that a call wrongly kept for dead would show before the
        // check.
        QCoreApplication::processEvents();
        QVERIFY(!deadRan);

        QThread* mainThread = QThread::currentThread();
        QThread* ranOn = nullptr;
        // The worker runs no event loop and gives no context; the call still has to land on the
        // main thread.
        QThread* worker =
            QThread::create([&] { MainQueue::post([&] { ranOn = QThread::currentThread(); }); });
        worker->start();
        QVERIFY(worker->wait(5000));
        delete worker;
        QTRY_COMPARE_WITH_TIMEOUT(ranOn, mainThread, 5000);
    }
};

QTEST_GUILESS_MAIN(TestNotifications)
#include "tst_notifications.moc"
