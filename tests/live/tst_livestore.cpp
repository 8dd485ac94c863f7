/*
 * Checks the store that keeps a live table's steps: one queue per table, lookups by deal and by
 * milestone, and TABLE steps merged into a match. Rows of short text are turned into a queue, the
 * store searches it, and the ids found are joined into one line to compare. The searches around
 * the last step also read the store's state, so a test sets that step before it asks. No server
 * and no viewer engine take part.
 */
#include "LiveFixture.h"

#include "live/QVTVCoreData.h"

#include <QtTest>

using namespace qv;
using qv::test::step;

namespace {

// "id TYPE deal": deal "-" none, "bad" a value that is no JSON, "text" a deal index sent as a text.
EventQueuePtr queueOf(const QStringList& lines) {
    auto queue = std::make_shared<EventQueue>();
    for (const QString& line : lines) {
        // The three words are taken without a check, so a row needs all of them, with single
        // spaces between. "5 DEAL 1" gives id 5, type DEAL and deal 1.
        const QStringList w = line.split(' ');
        const qint64 id = w[0].toLongLong();
        // Built directly from raw text, since step() is handed a JSON object here and could not
        // carry broken JSON.
        if (w[2] == "bad")
            queue->add(std::make_shared<const QVTVGameEvent>(id, "T1", w[1], QStringLiteral("{bad"), 1));
        else if (w[2] == "text")
            queue->add(step(id, w[1], QJsonObject{{"dealIndex", "1"}}));
        else if (w[2] == "-")
            queue->add(step(id, w[1]));
        else
            queue->add(step(id, w[1], QJsonObject{{"dealIndex", w[2].toLongLong()}}));
    }
    return queue;
}

// A lookup that finds nothing returns null. It becomes a word here, so that a miss can stand in
// the expected text like a found id.
QString idOf(const QVTVGameEventPtr& e) {
    return e ? QString::number(e->Id()) : QStringLiteral("none");
}

} // namespace

class TestLiveStore : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void newStore() {
        QVTVCoreData store;
        QVERIFY(store.events().isEmpty());
        // The state object exists from the start, only its contents are empty.
        QVERIFY(store.state() && !store.state()->deal && !store.state()->message &&
                !store.state()->lastStepEvent);
        // -1 lies below the step ids used, so it stands for "no step applied yet".
        QCOMPARE(store.currentStepID(), -1);
        const EventQueuePtr queue = store.queueForTable("T1");
        QVERIFY(queue->events().isEmpty());
        // The first request for a table creates its queue and later ones return the same object,
        // so a caller may hold on to it.
        QCOMPARE(store.queueForTable("T1"), queue);
        store.setCurrentStepID(7);
        const GameStatePtr state = store.state();
        store.reset();
        QVERIFY(store.events().isEmpty());
        // The old queue is still held by this test, so a different pointer proves that reset made
        // a new one.
        QVERIFY(store.queueForTable("T1") != queue);
        // Reset drops the queues only. The current step and the state object outlive it, and a
        // caller that wants to begin again has to set the step itself.
        QCOMPARE(store.currentStepID(), 7);
        QCOMPARE(store.state(), state);
    }

    // Deal lookups for deal 1 and milestones around the last step, with deal 1 as filter or none.
    void lookups_data() {
        QTest::addColumn<QStringList>("events");
        QTest::addColumn<qint64>("reference"); // id of the last step event, -1 none
        QTest::addColumn<QString>("expected");
        QTest::newRow("empty queue")
            << QStringList{} << qint64(20)
            << "last none, deal none, end none, contract none, prev none/none, next none/none";
        // TRICK 10, CONTRACT 20 and REFEREEING 30 are the milestones. The CARD, BID and DEAL steps
        // between or before them are passed over by both searches.
        const QStringList milestones{"5 DEAL 1", "10 TRICK 1",      "15 CARD 1", "20 CONTRACT 1",
                                     "22 BID 1", "30 REFEREEING 1", "35 SCORE 1"};
        // The reference is itself a milestone, yet neither search returns it: previous means
        // strictly below 20 and next strictly above.
        QTest::newRow("milestones 10 20 30, reference 20")
            << milestones << qint64(20) << "last 1, deal 5, end 35, contract 20, prev 10/10, next 30/30";
        QTest::newRow("reference 25")
            << milestones << qint64(25) << "last 1, deal 5, end 35, contract 20, prev 20/20, next 30/30";
        // Without a last step the milestone searches have nowhere to start, so both find nothing
        // even in a full queue.
        QTest::newRow("no last step")
            << milestones << qint64(-1)
            << "last 1, deal 5, end 35, contract 20, prev none/none, next none/none";
        // With deal 1 as filter, TRICK 2 and TRICK 5 are skipped because they belong to deals 2
        // and 3. Without a filter they are the neighbours of step 3.
        QTest::newRow("milestones of another deal pass the filter only without one")
            << QStringList{"1 DEAL 1", "2 TRICK 2", "3 BID 1", "4 CARD 1", "5 TRICK 3", "6 DEAL 2"}
            << qint64(3) << "last 2, deal 1, end 4, contract none, prev none/2, next none/5";
        // A deal index sent as the text "1" is not converted: it counts as absent, like broken
        // JSON or no value.
        QTest::newRow("bad deal indexes ignored")
            << QStringList{"1 DEAL bad", "2 DEAL text", "3 DEAL -", "4 TRICK bad", "5 TRICK -"} << qint64(3)
            << "last none, deal none, end none, contract none, prev none/none, next none/none";
        // With DEAL 1 sent twice, the deal lookup takes the first one, step 2, while the end is
        // searched to the last, step 4.
        QTest::newRow("a deal's steps before its DEAL are not its end")
            << QStringList{"1 BID 1", "2 DEAL 1", "3 DEAL 2", "4 DEAL 1"} << qint64(-1)
            << "last 1, deal 2, end 4, contract none, prev none/none, next none/none";
        QTest::newRow("the DEAL alone is its own end")
            << QStringList{"1 SCORE 1", "2 DEAL 1", "3 DEAL 2"} << qint64(-1)
            << "last 2, deal 2, end 2, contract none, prev none/none, next none/none";
    }
    void lookups() {
        QFETCH(QStringList, events);
        QFETCH(qint64, reference);
        QFETCH(QString, expected);
        QVTVCoreData store;
        const EventQueuePtr queue = queueOf(events);
        // Only the id of this step matters to the searches. It need not be a milestone or even be
        // in the queue: id 25 in the rows is not.
        if (reference >= 0)
            store.state()->lastStepEvent = step(reference, "BID");
        const std::optional<qint64> last = store.lastDealIndex(*queue);
        const QString text =
            QStringLiteral("last %1, deal %2, end %3, contract %4, prev %5/%6, next %7/%8")
                .arg(last ? QString::number(*last) : QStringLiteral("none"), idOf(store.dealEvent(1, *queue)),
                     idOf(store.lastEventOfDeal(1, *queue)), idOf(store.contractEvent(1, *queue)),
                     idOf(store.previousMilestone(1, *queue)),
                     idOf(store.previousMilestone(std::nullopt, *queue)),
                     idOf(store.nextMilestone(1, *queue)), idOf(store.nextMilestone(std::nullopt, *queue)));
        QCOMPARE(text, expected);
    }

    // add() returns true only when a newer version replaces a stored step. A new step and a
    // refused one both give false, so a caller can tell when steps already applied may have to be
    // replayed.
    void queueOrderAndVersions() {
        EventQueue queue;
        QVERIFY(!queue.add(step(3, "BID", {}, "T1", 5)));
        QVERIFY(!queue.add(step(1, "DEAL", {}, "T1", 5)));
        QVERIFY(!queue.add(step(2, "BID", {}, "T1", 5)));
        QVERIFY(!queue.add(step(2, "CARD", {}, "T1", 5))); // same timestamp: the stored one stays
        QVERIFY(!queue.add(step(2, "CARD", {}, "T1", 4)));
        QCOMPARE(queue.events().at(1)->type(), QStringLiteral("BID"));
        QVERIFY(queue.add(step(2, "CARD", {}, "T1", 6)));
        QStringList ids;
        for (const auto& e : queue.events())
            ids << QString::number(e->Id()) + e->type();
        QCOMPARE(ids.join(' '), QStringLiteral("1DEAL 2CARD 3BID"));
        // Both searches return positions, not ids. In the ids 1, 2, 3 the first above 2 is at
        // position 2 and the first from 2 on is at position 1.
        QCOMPARE(queue.firstAbove(2), 2);
        QCOMPARE(queue.firstFrom(2), 1);
        // Searching above -1 starts at the front, so a store with no step applied misses nothing.
        QCOMPARE(queue.firstAbove(-1), 0);
    }

    void updateTables() {
        QVTVCoreData store;
        auto match = std::make_shared<QVTVMatch>();
        QList<QVTVTablePtr> tables;
        // T1 is listed twice to show that only the first match is updated.
        for (const char* id : {"T0", "T1", "T1"}) {
            tables << std::make_shared<QVTVTable>();
            tables.last()->setTableID(QString::fromLatin1(id));
        }
        // A table without an id comes first and must not stop the search. The match then holds
        // none, T0, T1, T1.
        tables.prepend(std::make_shared<QVTVTable>());
        tables.first()->setTableID(std::nullopt);
        match->setTables(tables);
        EventQueue queue;
        queue.add(step(1, "TABLE", {{"tableID", "T1"}, {"index", 1}}));
        queue.add(step(2, "TABLE", {{"tableID", "T1"}, {"index", 2}}));
        queue.add(step(3, "TABLE", {{"tableID", "T9"}, {"index", 9}}));
        // Valid JSON but an array, not an object. It is the latest TABLE step, and still the index
        // from step 2 must stand.
        queue.add(std::make_shared<const QVTVGameEvent>(4, "T1", "TABLE", QStringLiteral("[1]"), 1));
        store.updateTables("T1", match, queue);
        QCOMPARE(match->tables().size(), 4);
        QCOMPARE(match->tables().at(2)->index(), 2); // the later TABLE step wins, first entry only
        QCOMPARE(match->tables().at(3), tables.at(3));
        QCOMPARE(match->tables().at(1), tables.at(1));
        // The T9 step is in the queue, but it adds no table to the match.
        store.updateTables("T9", match, queue); // the match has no such table
        QCOMPARE(match->tables().size(), 4);
    }
};

// The test class is declared in this source file, so the generated moc code has to be included
// after it.
QTEST_GUILESS_MAIN(TestLiveStore)
#include "tst_livestore.moc"
