/*
 * Drives BubbleQueue against a fake window and checks how bubbles are shown, ended and discarded.
 * A bubble is added with a controller, a target and an edge; startBubbles opens the head, and the
 * reported close of its popover brings up the next. The fake records calls and holds back closes
 * until a test delivers them, so late, repeated and foreign reports can be played. Dimming and the
 * block on resizing have to be lifted once the queue has run out.
 */
#include "shell/BubbleQueue.h"

#include <QHash>
#include <QStringList>
#include <QTest>

#include <functional>
#include <memory>

using namespace qv;

namespace {

// A bubble's controller: a name, the close-completion flag and a handler that counts its runs.
class Bubble : public QObject {
public:
    // The name becomes the objectName, by which the log and the discarded list tell bubbles apart.
    explicit Bubble(const QString& name, bool closeCompletion = false)
        : closeCompletion(closeCompletion) {
        setObjectName(name);
    }
    bool closeCompletion;
    int handlerRuns = 0;
};

// Records what the queue asks of the window; popovers close only when the test says so.
class FakeHost : public BubbleHost {
public:
    bool closeCompletion(QObject* controller) const override {
        // The cast gives null for a null controller and for an object that is no Bubble, and both
        // answer false.
        auto* b = dynamic_cast<Bubble*>(controller);
        return b && b->closeCompletion;
    }
    void runHandler(QObject* controller) override {
        if (auto* b = static_cast<Bubble*>(controller))
            ++b->handlerRuns;
    }
    void showDimming(QObject* sender, int posPlayer) override {
        dimmed = true;
        log << QStringLiteral("dim:%1:%2").arg(sender ? sender->objectName() : QString()).arg(posPlayer);
    }
    void removeDimming() override { dimmed = false; }
    quint64 openPopover(QObject* controller, QObject* sender, uint edge) override {
        // A target counts as on screen unless sender() listed it as outside. 0 means that no
        // popover opened, so real ids start at 1.
        if (!windowed.value(sender, true))
            return 0;
        const quint64 id = ++lastPopover;
        open.insert(id, controller);
        log << QStringLiteral("show:%1:%2").arg(controller->objectName()).arg(edge);
        return id;
    }
    void closePopover(quint64 popover) override {
        // The popover leaves open at once, but its close is just noted for deliverCloses. remove
        // returns false for an id that is not open, so a second request notes nothing.
        if (open.remove(popover))
            closing << popover;
    }
    void disableWindowResizing(bool disable) override {
        resizingDisabled = disable;
        log << (disable ? QStringLiteral("fixed") : QStringLiteral("resizable"));
    }
    bool isWindowResizingDisabled() const override { return resizingDisabled; }
    void discard(QObject* controller) override { discarded << controller->objectName(); }

    // The popover's close, reported later as the window reports it.
    void deliverCloses(BubbleQueue& queue) {
        // The list is emptied before the reports go out, because a report may make the queue close
        // another popover and append here. That close then waits for the next delivery.
        const QList<quint64> list = std::exchange(closing, {});
        for (quint64 id : list)
            queue.popoverDidClose(id);
    }
    // A click outside the open popover: it hides itself.
    void userClosesPopover(BubbleQueue& queue) {
        QVERIFY(!open.isEmpty());
        // QHash has no order, so this names a definite popover only while a single one is open.
        // The close is reported directly and not noted in closing, so it is not delivered twice.
        const quint64 id = open.keys().first();
        open.remove(id);
        queue.popoverDidClose(id);
    }

    QStringList log;
    QStringList discarded;
    QHash<quint64, QObject*> open;
    QList<quint64> closing;
    QHash<QObject*, bool> windowed;
    quint64 lastPopover = 0;
    bool dimmed = false;
    bool resizingDisabled = false;
};

// host has to stand before queue, which is constructed from it. Destruction runs the other way:
// the objects go first, then the queue while the host is still alive.
struct Fixture {
    FakeHost host;
    BubbleQueue queue{host};
    // Owns the controllers and targets, so tests must not delete the pointers they get. These stay
    // valid as the vector grows, since the objects live on the heap.
    std::vector<std::unique_ptr<QObject>> objects;
    QObject* sender(const QString& name, bool inWindow = true) {
        objects.push_back(std::make_unique<QObject>());
        objects.back()->setObjectName(name);
        host.windowed.insert(objects.back().get(), inWindow);
        return objects.back().get();
    }
    Bubble* bubble(const QString& name, bool closeCompletion = false) {
        objects.push_back(std::make_unique<Bubble>(name, closeCompletion));
        return static_cast<Bubble*>(objects.back().get());
    }
};

} // namespace

class TestBubbleQueue : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void threeInOrderWithResizingOffUntilTheLast() {
        Fixture f;
        f.queue.addBubble(f.bubble("one"), f.sender("a"), 1);
        f.queue.addBubble(f.bubble("two"), f.sender("b"), 3, 2);
        f.queue.addBubble(f.bubble("three"), f.sender("c"), 0);
        // Adding shows nothing by itself, not even the first bubble.
        QVERIFY(f.host.log.isEmpty());
        f.queue.startBubbles();
        QCOMPARE(f.host.log, QStringList({"fixed", "dim:a:0", "show:one:1"}));
        // A shown bubble still counts until its close is reported, hence 3 here and 3 - closed in
        // the loop.
        QCOMPARE(f.queue.count(), 3);
        for (int closed = 1; closed <= 2; ++closed) {
            f.host.userClosesPopover(f.queue);
            QVERIFY(f.host.resizingDisabled);
            QCOMPARE(f.queue.count(), 3 - closed);
        }
        // mid(3) skips the entries of the start. Exactly four may follow, so resizing is not
        // switched back and forth between bubbles.
        QCOMPARE(f.host.log.mid(3), QStringList({"dim:b:2", "show:two:3", "dim:c:0", "show:three:0"}));
        f.host.userClosesPopover(f.queue);
        QCOMPARE(f.host.log.last(), QStringLiteral("resizable"));
        QVERIFY(!f.host.dimmed);
        QCOMPARE(f.queue.count(), 0);
        QCOMPARE(f.host.discarded, QStringList({"one", "two", "three"}));
    }

    void handlerRunsOnceWithCloseCompletion() {
        Fixture f;
        Bubble* with = f.bubble("with", true);
        Bubble* without = f.bubble("without", false);
        f.queue.addBubble(with, f.sender("a"), 1);
        f.queue.addBubble(without, f.sender("b"), 1);
        f.queue.startBubbles();
        // The OK button: closing is reported after the hide.
        f.queue.closeBubble();
        // closeBubble has hidden the popover, but the handler waits for the reported close.
        QCOMPARE(with->handlerRuns, 0);
        f.host.deliverCloses(f.queue);
        QCOMPARE(with->handlerRuns, 1);
        // A repeated report of the same popover changes nothing.
        f.queue.popoverDidClose(1);
        // Id 1 was the popover of "with". By now "without" is up with id 2, and the old report
        // must not end it.
        QCOMPARE(with->handlerRuns, 1);
        QCOMPARE(f.host.log.last(), QStringLiteral("show:without:1"));
        f.queue.closeBubble();
        f.host.deliverCloses(f.queue);
        QCOMPARE(without->handlerRuns, 0);
        QCOMPARE(with->handlerRuns, 1);
        QVERIFY(!f.host.resizingDisabled);
    }

    // A bubble whose target is not on screen is skipped at once; with a popover open a click on
    // the dimming is swallowed: the popover's own close advances.
    void offScreenTargetSkippedAndDimmingClickSwallowed() {
        Fixture f;
        f.queue.addBubble(f.bubble("hidden"), f.sender("off", false), 1);
        f.queue.addBubble(f.bubble("shown"), f.sender("on"), 1);
        f.queue.startBubbles();
        QCOMPARE(f.host.log.last(), QStringLiteral("show:shown:1"));
        // openPopover returned 0 for the first target, so its bubble left the queue without a
        // close report.
        QCOMPARE(f.queue.count(), 1);
        QVERIFY(f.host.dimmed);
        f.queue.dimmingClicked();
        QCOMPARE(f.queue.count(), 1);
        QCOMPARE(f.host.open.size(), 1);
        f.host.userClosesPopover(f.queue);
        QCOMPARE(f.queue.count(), 0);
        QVERIFY(!f.host.dimmed);
        QVERIFY(!f.host.resizingDisabled);
    }

    void otherPopoversAndStaleClosesChangeNothing() {
        Fixture f;
        f.queue.addBubble(f.bubble("one"), f.sender("a"), 1);
        f.queue.addBubble(f.bubble("two"), f.sender("b"), 1);
        f.queue.startBubbles();
        // 0 is the answer for a popover that did not open and 99 was not given out, so neither may
        // pass for the head's close.
        f.queue.popoverDidClose(0);
        f.queue.popoverDidClose(99);
        QCOMPARE(f.queue.count(), 2);
        // Starting again shows the head anew; the close of its first popover comes late.
        f.queue.startBubbles();
        QCOMPARE(f.host.log.count(QStringLiteral("show:one:1")), 2);
        f.host.deliverCloses(f.queue);
        // The late report concerns the same bubble but an older popover id, so it must not end the
        // bubble that is showing again.
        QCOMPARE(f.queue.count(), 2);
        QVERIFY(f.host.discarded.isEmpty());
        f.host.userClosesPopover(f.queue);
        QCOMPARE(f.host.log.last(), QStringLiteral("show:two:1"));
        QCOMPARE(f.host.log.count(QStringLiteral("show:two:1")), 1);
    }

    // A bubble that never shows, or whose close goes unreported, ends as if it had closed: its
    // handler runs once, after the call that dropped it, and never again.
    void everyBubbleEndsOnce_data() {
        QTest::addColumn<QString>("road");
        QTest::newRow("target off screen") << "off screen";
        QTest::newRow("target gone") << "gone";
        QTest::newRow("waiting when the queue is dropped") << "dropped";
        QTest::newRow("no target, dimming clicked") << "dimming";
        QTest::newRow("shown, queue dropped, another shown") << "displaced";
        QTest::newRow("shown when the queue goes") << "destroyed";
    }
    void everyBubbleEndsOnce() {
        QFETCH(QString, road);
        Fixture f;
        // A queue apart from f.queue, so that one road can destroy it while the host and the
        // bubble live on.
        auto queue = std::make_unique<BubbleQueue>(f.host);
        Bubble* bubble = f.bubble("waiting", true);
        if (road == u"off screen") {
            queue->addBubble(bubble, f.sender("off", false), 1);
            queue->startBubbles();
            QVERIFY(!f.host.dimmed);
        } else if (road == u"gone") {
            // Made by hand because the fixture would delete a target from sender() a second time.
            // The queue must notice that it is gone and not use the old pointer.
            auto* target = new QObject;
            queue->addBubble(bubble, target, 1);
            delete target;
            queue->startBubbles();
        } else if (road == u"dropped") {
            queue->addBubble(f.bubble("shown"), f.sender("a"), 1);
            queue->addBubble(bubble, f.sender("b"), 1);
            queue->startBubbles();
            // The bubble still waits behind "shown" and is dropped here; "shown" stays open and is
            // closed further down.
            queue->cleanBubbles();
        } else if (road == u"dimming") {
            // Without a target the window is dimmed, but no popover report will follow, so the
            // click on the dimming has to end the bubble.
            queue->addBubble(bubble, nullptr, 1);
            queue->startBubbles();
            QVERIFY(f.host.dimmed);
            queue->dimmingClicked();
        } else if (road == u"displaced") {
            queue->addBubble(bubble, f.sender("a"), 1);
            queue->startBubbles();
            // The shown bubble stays up after this; the next startBubbles is what replaces it.
            queue->cleanBubbles();
            queue->addBubble(f.bubble("next"), f.sender("b"), 1);
            queue->startBubbles();
            QCOMPARE(f.host.log.last(), QStringLiteral("show:next:1"));
        } else {
            queue->addBubble(bubble, f.sender("a"), 1);
            queue->startBubbles();
            queue.reset();
            // With the queue gone the handler cannot wait for a later event, so it must have run
            // when the destructor returns.
            QCOMPARE(bubble->handlerRuns, 1);
        }
        // While the queue lives, a dropped bubble's handler runs from the event loop and not
        // inside the call that dropped it: still 0 here, 1 after processEvents.
        if (queue)
            QCOMPARE(bubble->handlerRuns, 0);
        QCoreApplication::processEvents();
        QCOMPARE(bubble->handlerRuns, 1);
        if (queue) {
            // The late report of a closed popover and the rest of the queue change nothing for it.
            f.host.deliverCloses(*queue);
            // Closing one popover may open the next, hence the loop. The limit of three rounds
            // stops the test from hanging if popovers keep opening.
            for (int i = 0; i < 3 && !f.host.open.isEmpty(); ++i)
                f.host.userClosesPopover(*queue);
            QCoreApplication::processEvents();
            QCOMPARE(queue->count(), 0);
            QVERIFY(!f.host.resizingDisabled);
            QVERIFY(f.host.discarded.contains(QStringLiteral("waiting")));
        }
        // Neither the late reports nor the second round of events may run the handler again.
        QCOMPARE(bubble->handlerRuns, 1);
    }

    void cleanKeepsTheShownBubble() {
        Fixture f;
        Bubble* shown = f.bubble("shown", true);
        f.queue.addBubble(shown, f.sender("a"), 1);
        f.queue.addBubble(f.bubble("waiting"), f.sender("b"), 1);
        f.queue.startBubbles();
        f.queue.cleanBubbles();
        QCOMPARE(f.host.discarded, QStringList({"waiting"}));
        QVERIFY(f.host.dimmed);
        // Closing it afterwards removes nothing more, runs its handler and gives resizing back.
        f.host.userClosesPopover(f.queue);
        // This bubble ends through a reported close, so its handler has already run when the
        // report returns, without processEvents.
        QCOMPARE(shown->handlerRuns, 1);
        QVERIFY(!f.host.resizingDisabled);
        QVERIFY(!f.host.dimmed);
        QCOMPARE(f.host.discarded, QStringList({"waiting", "shown"}));
        // An empty queue starts nothing.
        f.queue.startBubbles();
        QVERIFY(!f.host.dimmed);
        // The one "fixed" comes from the first start; starting the empty queue must not block
        // resizing, since no close would give it back.
        QCOMPARE(f.host.log.count(QStringLiteral("fixed")), 1);
    }
};

QTEST_GUILESS_MAIN(TestBubbleQueue)
#include "tst_bubblequeue.moc"
