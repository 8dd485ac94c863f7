/*
 * Drives LiveViewerCore by hand, without a server: steps and load answers are passed straight to
 * its handlers, and the results are read from its state and from the calls a recording observer
 * collects. Steps go into one queue per table. A load or a tick then applies them to the game
 * state, and the current step ID marks how far that has got. Deals are built with consecutive step
 * IDs, so the expected numbers in the tests follow from a deal's first ID. Each test makes its own
 * engine, and cleanup removes it before the next one starts.
 */
#include "LiveFixture.h"

#include "events/EventNotifications.h"
#include "events/QVEvent.h"
#include "events/QVEventField.h"
#include "live/LiveViewerCore.h"
#include "platform/NotificationCenter.h"

#include <QtTest>

using namespace qv;
using qv::test::dealValue;
using qv::test::RecordingObserver;
using qv::test::step;
using qv::test::withDeal;

namespace {

// Only the ID and the status are set: the status decides whether a load goes live or replays.
QVTVTablePtr tableWith(const QString& id, QVTVStatus status) {
    auto table = std::make_shared<QVTVTable>();
    table->setTableID(id);
    table->setLiveStatus(status);
    return table;
}

// Flattens a state to one line, so that a single comparison covers all of it and a failure shows
// which part differs. The step comes from the engine and not from s, so the text also shows that
// handling an event moved the engine's current step.
QString stateText(const LiveViewerCore& core, const GameState& s) {
    const QVTVDealPtr& d = s.deal;
    // The two strings go in through one arg call, which fills %1 and %2 together; in chained
    // calls, a marker inside the first text could be taken for the next one.
    QString text = QStringLiteral("msg=%1 last=%2 step=%3")
                       .arg(s.message.value_or("none"), s.lastStepEvent ? s.lastStepEvent->type() : "none")
                       .arg(const_cast<LiveViewerCore&>(core).coreData().currentStepID());
    // Before a DEAL step there is no deal to read, and the text ends after the step.
    if (d)
        text +=
            QStringLiteral(" deal=%1 bids=%2 played=%3 trick=%4 tricks=%5 turn=%6 claim=%7/%8 contract=%9")
                .arg(d->dealIndex())
                .arg(d->playedBids().size())
                .arg(d->playedCards().size())
                .arg(d->currentTrick().size())
                .arg(d->tricks().size())
                .arg(d->currentPlayer() ? QString::number(*d->currentPlayer()) : "none")
                .arg(d->claimPlayer())
                .arg(d->claimStep())
                .arg(d->contract() ? QString::number(d->contract()->requiredTrickNumber()) : "none");
    return text;
}

// A whole deal at table T1 from step `first`: DEAL, four bids, CONTRACT, one trick of four cards and
// its TRICK; ids run on from `first`.
QList<QVTVGameEventPtr> playedDeal(qint64 dealIndex, qint64 first, const QString& table = "T1") {
    // Each deal takes eleven IDs. With first = 12, DEAL is 12, the bids 13 to 16, CONTRACT 17, the
    // cards 18 to 21 and TRICK 22. The tests rely on these offsets: CONTRACT is at first + 5 and
    // the last step at first + 10.
    QList<QVTVGameEventPtr> out;
    qint64 id = first;
    out << step(id++, "DEAL", dealValue(dealIndex), table);
    for (const char* bid : {"1CN", "PAE", "PAS", "PAW"})
        out << step(id++, "BID", withDeal(dealIndex, {{"bid", bid}}), table);
    out << step(id++, "CONTRACT",
                withDeal(dealIndex, {{"contractType", 1}, {"declarer", "N"}, {"contract", "1C"}}), table);
    for (const auto& [card, seat] : {std::pair{"2D", "E"}, {"2H", "S"}, {"2S", "W"}, {"2C", "N"}})
        out << step(id++, "CARD", withDeal(dealIndex, {{"card", card}, {"player", seat}}), table);
    out << step(id++, "TRICK", withDeal(dealIndex, {{"tricksWinner", "N"}}), table);
    return out;
}

} // namespace

// Members are destroyed in reverse order, so m_server, declared first, outlives the engine built
// on it. The observer is declared after the engine and would go before it, which is why cleanup
// resets the engine itself.
class TestLiveViewer : public QObject {
    Q_OBJECT

    CoreServer m_server; // no session: nothing is sent
    std::unique_ptr<LiveViewerCore> m_core;
    RecordingObserver m_board;

    // The engine on table T1 of a two-table match, with its observer, not yet started.
    void makeCore(QVTVStatus status) {
        // Everything the engine works on is set before start. The calls that start makes are
        // cleared at the end, so a test sees only what it causes itself; the observer's overlay
        // counters are not cleared here.
        m_core = std::make_unique<LiveViewerCore>(m_server);
        auto match = std::make_shared<QVTVMatch>();
        match->setTables({tableWith("T1", status), tableWith("T2", status)});
        m_core->setMatch(match);
        m_core->setTable(match->tables().first());
        m_core->setEvent(std::make_shared<QVTVLiveEvent>());
        m_core->start(&m_board);
        m_core->setLoadDelay(0);
        m_board.calls.clear();
    }

    void load(const QList<QVTVGameEventPtr>& events, qint64 dealIndex = -1) {
        // Passes a successful answer for T1 straight to the handler, so the state is ready when
        // this returns. A dealIndex of -1 asks for no particular deal.
        m_core->handleLoadAnswer("T1", dealIndex, events, false, m_core->match(), QStringList{"en"}, {});
    }

private Q_SLOTS:
    void cleanup() {
        // The engine was given a pointer to m_board, so it goes first and the observer is renewed
        // after it.
        m_core.reset();
        m_board = RecordingObserver();
    }

    // One step applied with display on to the state of deal 1 after its DEAL step.
    void processEvent_data() {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QJsonObject>("value");
        QTest::addColumn<QString>("calls");
        QTest::addColumn<QString>("state");
        // The state after DEAL alone, with the step of the event under test. Rows that end with it
        // expect the event to leave the deal as it was.
        const QString base =
            "step=9 deal=1 bids=0 played=0 trick=0 tricks=0 turn=0 claim=-1/-1 contract=none";
        QTest::newRow("bid with comment") << "BID" << withDeal(1, {{"bid", "1CNA"}, {"comment", "strong"}})
                                          << "bids 1 | player 1 | message none"
                                          << "msg=none last=BID step=9 deal=1 bids=1 played=0 trick=0 "
                                             "tricks=0 turn=1 claim=-1/-1 contract=none";
        // The deal index in the value must match the deal shown. The bid is dropped, but the event
        // is still kept as the last step.
        QTest::newRow("bid of another deal") << "BID" << withDeal(2, {{"bid", "1CN"}}) << "message none"
                                             << "msg=none last=BID " + base;
        // A bid that is not a string is dropped in the same way.
        QTest::newRow("bid without text") << "BID" << withDeal(1, {{"bid", 5}}) << "message none"
                                          << "msg=none last=BID " + base;
        QTest::newRow("empty bid list")
            << "BIDS" << withDeal(1, {{"bidsEvent", QJsonArray{}}}) << "bids 0 | message none"
            << "msg=none last=none " + base;
        // Only the first of the three elements holds a bid, so one is stored. Unlike BID, a BIDS
        // list neither moves the turn nor counts as the last step.
        QTest::newRow("bid list skips elements without a bid")
            << "BIDS"
            << withDeal(1, {{"bidsEvent", QJsonArray{QJsonObject{{"bid", "1CN"}}, QJsonObject{}, 3}}})
            << "bids 1 | message none"
            << "msg=none last=none step=9 deal=1 bids=1 played=0 trick=0 tricks=0 turn=0 claim=-1/-1 "
               "contract=none";
        QTest::newRow("card") << "CARD" << withDeal(1, {{"card", "AC"}, {"player", "N"}})
                              << "card AC | player 1 | message none"
                              << "msg=none last=CARD step=9 deal=1 bids=0 played=1 trick=1 tricks=0 turn=1 "
                                 "claim=-1/-1 contract=none";
        // A card is played only from the hand that holds it: N has the ace of clubs in this deal
        // but not the ace of spades. The turn stays at 0.
        QTest::newRow("card the seat does not hold")
            << "CARD" << withDeal(1, {{"card", "AS"}, {"player", "N"}}) << "message none"
            << "msg=none last=CARD " + base;
        // Seat letters are matched with their case, so "n" names nobody and the card is dropped.
        QTest::newRow("card of a lower-case seat")
            << "CARD" << withDeal(1, {{"card", "AC"}, {"player", "n"}}) << "message none"
            << "msg=none last=CARD " + base;
        // The message is drawn twice: once by the claim and once by the redraw that ends every
        // displayed step, which is the "message none" of other rows. The claim keeps the seat, E =
        // 1, and the step number from the value, 40.
        QTest::newRow("claim")
            << "CLAIM" << withDeal(1, {{"step", 40}, {"player", "E"}, {"nbTricksClaimed", 3}})
            << "message East has claimed 3 tricks | message East has claimed 3 tricks"
            << "msg=East has claimed 3 tricks last=CLAIM step=9 deal=1 bids=0 played=0 trick=0 "
               "tricks=0 turn=0 claim=1/40 contract=none";
        QTest::newRow("claim of one trick")
            << "CLAIM" << withDeal(1, {{"step", 40}, {"player", "E"}, {"nbTricksClaimed", 1}})
            << "message East has claimed 1 trick | message East has claimed 1 trick"
            << "msg=East has claimed 1 trick last=CLAIM step=9 deal=1 bids=0 played=0 trick=0 "
               "tricks=0 turn=0 claim=1/40 contract=none";
        // An unknown seat shows as "?" and leaves the claiming player at -1, but the claim's step
        // is still stored.
        QTest::newRow("claim by an unknown seat")
            << "CLAIM" << withDeal(1, {{"step", 40}, {"player", "X"}, {"nbTricksClaimed", 3}})
            << "message ? has claimed 3 tricks | message ? has claimed 3 tricks"
            << "msg=? has claimed 3 tricks last=CLAIM step=9 deal=1 bids=0 played=0 trick=0 tricks=0 turn=0 "
               "claim=-1/40 contract=none";
        // The lead goes to the seat after the declarer: S is 2, so the turn is 3. A contract of 4
        // needs 6 + 4 = 10 tricks.
        QTest::newRow("contract")
            << "CONTRACT" << withDeal(1, {{"contractType", 1}, {"declarer", "S"}, {"contract", "4H"}})
            << "contract | bids 0 | player 3 | message none"
            << "msg=none last=CONTRACT step=9 deal=1 bids=0 played=0 trick=0 tricks=0 turn=3 "
               "claim=-1/-1 contract=10";
        // The last letter of the winners takes this trick, so "NES" gives the turn to S, seat 2.
        QTest::newRow("trick") << "TRICK" << withDeal(1, {{"tricksWinner", "NES"}})
                               << "tricks 1 | collect 5 | message none"
                               << "msg=none last=TRICK step=9 deal=1 bids=0 played=0 trick=0 tricks=1 turn=2 "
                                  "claim=-1/-1 contract=none";
        QTest::newRow("refereeing")
            << "REFEREEING" << withDeal(1, {})
            << "message The referee has been called | message The referee has been called"
            << "msg=The referee has been called last=REFEREEING " + base;
        // A score redraws the panel only; it changes neither the deal nor the last step.
        QTest::newRow("score") << "SCORE" << withDeal(1, {{"score", 420}}) << "panel | message none"
                               << "msg=none last=none " + base;
        QTest::newRow("unknown type") << "NEWS" << QJsonObject{} << "message none"
                                      << "msg=none last=none " + base;
    }
    void processEvent() {
        QFETCH(QString, type);
        QFETCH(QJsonObject, value);
        QFETCH(QString, calls);
        QFETCH(QString, state);
        makeCore(QVTVStatus::ongoing);
        GameState s;
        // The DEAL step is applied with display off, which prepares the state without adding calls
        // to those the row expects.
        m_core->processEvent(step(1, "DEAL", dealValue(1)), s, false);
        QCOMPARE(m_board.take(), QString()); // display off draws nothing
        m_core->processEvent(step(9, type, value), s, true);
        QCOMPARE(m_board.take(), calls);
        QCOMPARE(stateText(*m_core, s), state);
    }

    void replayWithoutDealAndWhileWaiting() {
        makeCore(QVTVStatus::waiting);
        // The first step is a bid with no DEAL before it, so there is no deal to put it in and it
        // is dropped.
        load({step(1, "BID", withDeal(1, {{"bid", "1CN"}})), step(2, "REFEREEING", withDeal(1, {}))});
        const GameStatePtr s = m_core->replayState("T1", 0, 2);
        // While the table waits, its own message replaces the one REFEREEING would set, though
        // that step is still recorded as the last.
        QCOMPARE(stateText(*m_core, *s),
                 QStringLiteral("msg=Waiting for the live broadcast to start last=REFEREEING step=2"));
        // The replay builds a separate state and leaves the one on show in place.
        QVERIFY(m_core->coreData().state() != s);
    }

    void otherTableResult() {
        makeCore(QVTVStatus::ongoing);
        // The steps are added to the queue directly and not through handleEvent: the result is
        // worked out from T2's stored steps when it is asked for.
        auto& other = *m_core->coreData().queueForTable("T2");
        for (const auto& e : playedDeal(1, 1, "T2"))
            other.add(e);
        other.add(step(20, "SCORE", withDeal(1, {{"score", 50}}), "T2"));
        other.add(step(21, "SCORE", withDeal(1, {{"score", 90}}), "T2"));
        const LiveOtherTableResult r = m_core->otherTableResult(1);
        // With two scores for the same deal, the later step counts: 90, not 50.
        QCOMPARE(r.score->score(), 90);
        QCOMPARE(r.bids.size(), 4);
        QCOMPARE(r.contract->requiredTrickNumber(), 7);
        // No deal, a deal the other table has not played and a match without a second table each
        // give a result without a score, not a failure.
        QVERIFY(!m_core->otherTableResult(std::nullopt).score);
        QVERIFY(!m_core->otherTableResult(2).score);
        m_core->match()->setTables({m_core->table()});
        QVERIFY(!m_core->otherTableResult(1).score);
    }

    // ---- Intake ----

    void intake() {
        makeCore(QVTVStatus::ongoing);
        load(playedDeal(1, 1)); // live, steps 1..11 applied
        QVERIFY(m_core->isLive());
        QCOMPARE(m_core->coreData().currentStepID(), 11);
        EventQueue& queue = *m_core->coreData().queueForTable("T1");
        m_board.take();

        // A repeated step with the same timestamp: stored once, nothing drawn.
        m_core->handleEvent(step(5, "BID", withDeal(1, {{"bid", "1DW"}})), queue);
        // Eleven is the count from the load: a step is known by its ID, and the same ID with an
        // equal timestamp adds nothing, even though this bid differs from the stored one.
        QCOMPARE(queue.events().size(), 11);
        QCOMPARE(m_board.take(), QString());
        // A newer version of an applied step: the state is rebuilt up to the current step.
        m_core->handleEvent(step(5, "BID", withDeal(1, {{"bid", "1DW"}}), "T1", 2), queue);
        // Index 4 is step 5, since the queue is sorted and starts at step 1. The newer bid takes
        // the old one's place there.
        QCOMPARE(queue.events().at(4)->timestamp(), 2.0);
        // A state cannot take back a single step, so the change shows as a redraw of the whole
        // table.
        QVERIFY(m_board.take().startsWith("table T1 | deal 1 | message none | other table"));
        QCOMPARE(m_core->coreData().currentStepID(), 11);
        // Steps out of order are kept in step order; a newer version of a step not yet applied only
        // replaces it.
        m_core->handleEvent(step(14, "BID", withDeal(1, {{"bid", "PAN"}})), queue);
        m_core->handleEvent(step(13, "BID", withDeal(1, {{"bid", "PAW"}})), queue);
        m_core->handleEvent(step(14, "BID", withDeal(1, {{"bid", "1SN"}}), "T1", 3), queue);
        // Steps 1 to 11 fill indexes 0 to 10, so 13 comes at 11 and 14 at 12, although 14 arrived
        // first.
        QCOMPARE(queue.events().at(11)->Id(), 13);
        QCOMPARE(queue.events().at(12)->timestamp(), 3.0);
        QCOMPARE(m_board.take(), QString());
        // Intake only stores new steps; they wait for the next tick, so the current step stays at
        // 11 and nothing is drawn.
        QCOMPARE(m_core->coreData().currentStepID(), 11);

        // Another table's steps go to its queue and redraw the other table; SCORE also the panel.
        m_core->handleEvent(step(3, "BID", withDeal(1, {{"bid", "1CN"}}), "T2"),
                            *m_core->coreData().queueForTable("T2"));
        // This SCORE carries no score, and the panel is redrawn all the same.
        m_core->handleEvent(step(4, "SCORE", withDeal(1, {}), "T2"), *m_core->coreData().queueForTable("T2"));
        QCOMPARE(m_board.take(), QStringLiteral("other table | other table | panel"));
        QCOMPARE(m_core->coreData().queueForTable("T2")->events().size(), 2);
    }

    void chatroomsAndTableEvents() {
        makeCore(QVTVStatus::ongoing);
        QStringList posted;
        QObject context;
        for (const QString& name : {kNotifQVTVTableChanged, kNotifQVTVVideoIDChanged})
            NotificationCenter::defaultCenter().addObserver(
                name, &context, [&posted](const Notification& n) { posted << n.name; });
        EventQueue& queue = *m_core->coreData().queueForTable("T1");
        // The same chatroom is handled twice below. It is stored once and announced once, so a
        // repeated event causes no second notification.
        const auto room = step(1, "CHATROOM", {{"chatroomID", "R1"}, {"lang", "fr"}});
        m_core->handleEvent(room, queue);
        m_core->handleEvent(room, queue);
        QCOMPARE(m_core->table()->chatrooms().size(), 1);
        QCOMPARE(posted, QStringList{kNotifQVTVTableChanged});
        // Chatrooms belong to the table, not to the game, so they stay out of the queue that is
        // replayed.
        QVERIFY(queue.events().isEmpty());
        m_core->handleEvent(step(2, "CHATROOM", {{"chatroomID", "R2"}}, "T2"), queue);
        QVERIFY(m_core->coreData().queueForTable("T2")->events().isEmpty());

        posted.clear();
        m_core->handleEvent(
            step(3, "TABLE", {{"tableID", "T1"}, {"videoID", "v1"}, {"liveStatus", "ONGOING"}}), queue);
        // The order matters to listeners: the new video is announced before the change of the
        // table.
        QCOMPARE(posted, (QStringList{kNotifQVTVVideoIDChanged, kNotifQVTVTableChanged}));
        QCOMPARE(m_core->table()->videoId(), std::optional<QString>("v1"));
        posted.clear();
        // The same video again is no change of video, so only the table is announced.
        m_core->handleEvent(step(4, "TABLE", {{"tableID", "T1"}, {"videoID", "v1"}}), queue);
        QCOMPARE(posted, QStringList{kNotifQVTVTableChanged});
        QVERIFY(m_board.take().contains("video v1 1")); // the engine follows its own notification
    }

    void statusEvents() {
        makeCore(QVTVStatus::waiting);
        load(playedDeal(1, 1));
        // Loading a waiting table applies its steps but does not start live mode; the STATUS event
        // below does.
        QVERIFY(!m_core->isLive());
        EventQueue& queue = *m_core->coreData().queueForTable("T1");
        m_board.take();
        m_core->handleEvent(step(20, "STATUS", {{"liveStatus", "ONGOING"}}), queue);
        QVERIFY(m_core->isLive() && m_core->isTimerActive());
        QCOMPARE(m_core->coreData().state()->message,
                 std::optional<QString>("The live broadcast is starting"));
        QVERIFY(m_board.take().endsWith("message The live broadcast is starting | cards visible 1"));
        // Status words are matched with their case: "finished" is not known and live mode goes on,
        // while "FINISHED" ends it.
        m_core->handleEvent(step(21, "STATUS", {{"liveStatus", "finished"}}), queue);
        QVERIFY(m_core->isLive());
        m_core->handleEvent(step(22, "STATUS", {{"liveStatus", "FINISHED"}}), queue);
        QVERIFY(!m_core->isLive() && !m_core->isTimerActive());
        QCOMPARE(m_core->table()->liveStatus(), QVTVStatus::finished);
        QCOMPARE(m_core->coreData().state()->message,
                 std::optional<QString>("The live broadcast has stopped"));
    }

    // Events arrive through the notification center and are handled after a hop, in order; an engine
    // destroyed before the hop drops them.
    void receivedThroughTheChannel() {
        makeCore(QVTVStatus::ongoing);
        // Wraps a step the way the event channel delivers it: the whole step as JSON text in one
        // event field of category LIVE. The value is dereferenced, so the step must have one.
        const auto post = [](const QVTVGameEventPtr& e) {
            const QJsonObject json{{"id", e->Id()},
                                   {"tableID", e->tableId()},
                                   {"type", e->type()},
                                   {"value", *e->value()},
                                   {"timestamp", 1}};
            auto field = std::make_shared<const QVEventField>(
                QStringLiteral("CATEGORY"), QStringLiteral("LIVE"), qv::test::jsonText(json));
            auto event = std::make_shared<QVEvent>(1, 2, 3, QList<QVEventFieldPtr>{field});
            NotificationCenter::defaultCenter().post(
                kNotifQVTVEvent, nullptr,
                {{QStringLiteral("event"), QVariant::fromValue(QVEventPtr(event))}});
        };
        // Step 2 is posted before step 1, and the queue sorts them by ID once both are handled.
        post(step(2, "BID", withDeal(1, {{"bid", "1CN"}})));
        post(step(1, "DEAL", dealValue(1)));
        // Nothing is stored until the event loop runs, so the queue is still empty straight after
        // posting.
        QVERIFY(m_core->coreData().queueForTable("T1")->events().isEmpty());
        QTRY_COMPARE_WITH_TIMEOUT(m_core->coreData().queueForTable("T1")->events().size(), 2, 2000);
        post(step(3, "BID", withDeal(1, {{"bid", "PAE"}})));
        // The engine goes while its event is still pending. The short wait then runs the event
        // loop, where a handler that still used the engine would fail.
        m_core.reset();
        QTest::qWait(20);
    }

    // ---- Loading, tick, jumps ----

    void loadingByStatus_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<qint64>("dealIndex");
        QTest::addColumn<QString>("expected");
        // The load holds steps 1 to 22. Live mode applies them all, and TRICK has moved the four
        // cards from the current trick to the finished ones, hence trick=0 with played=4.
        QTest::newRow("ongoing: live") << int(QVTVStatus::ongoing) << qint64(-1)
                                       << "live timer step=22 deal=2 bids=4 played=4 trick=0 tricks=1";
        // Asking for an earlier deal of an ongoing match leaves live mode and stops at that deal's
        // CONTRACT, step 6, before any card.
        QTest::newRow("ongoing, earlier deal asked")
            << int(QVTVStatus::ongoing) << qint64(1)
            << "replay step=6 deal=1 bids=4 played=0 trick=0 tricks=0";
        // The last deal is the one being played, so asking for it is the same as asking for none.
        QTest::newRow("ongoing, last deal asked: live")
            << int(QVTVStatus::ongoing) << qint64(2)
            << "live timer step=22 deal=2 bids=4 played=4 trick=0 tricks=1";
        QTest::newRow("finished: first deal to its contract")
            << int(QVTVStatus::finished) << qint64(-1)
            << "replay step=6 deal=1 bids=4 played=0 trick=0 tricks=0";
        // On a finished table the last deal has no special role: it is replayed to its CONTRACT,
        // 12 + 5 = 17.
        QTest::newRow("finished, last deal replayed")
            << int(QVTVStatus::finished) << qint64(2)
            << "replay step=17 deal=2 bids=4 played=0 trick=0 tricks=0";
        QTest::newRow("waiting: everything, deal ignored")
            << int(QVTVStatus::waiting) << qint64(1)
            << "replay step=22 deal=2 bids=4 played=4 trick=0 tricks=1";
    }
    void loadingByStatus() {
        QFETCH(int, status);
        QFETCH(qint64, dealIndex);
        QFETCH(QString, expected);
        makeCore(QVTVStatus(status));
        // The extra step belongs to T2 and has the ID of a T1 step. It must land in its own queue,
        // which makes two queues, and leave T1's fifth step alone.
        load(playedDeal(1, 1) + playedDeal(2, 12) + QList{step(5, "BID", {}, "T2")}, dealIndex);
        const auto& s = *m_core->coreData().state();
        const QString text =
            QStringLiteral("%1 %2step=%3 deal=%4 bids=%5 played=%6 trick=%7 tricks=%8")
                .arg(m_core->isLive() ? "live" : "replay", m_core->isTimerActive() ? "timer " : "")
                .arg(m_core->coreData().currentStepID())
                .arg(s.deal->dealIndex())
                .arg(s.deal->playedBids().size())
                .arg(s.deal->playedCards().size())
                .arg(s.deal->currentTrick().size())
                .arg(s.deal->tricks().size());
        QCOMPARE(text, expected);
        QCOMPARE(m_core->coreData().events().size(), 2);
        QCOMPARE(m_core->languages(), QStringList{"en"});
        QVERIFY(m_board.calls.endsWith("loaded"));
    }

    void failedLoad() {
        makeCore(QVTVStatus::ongoing);
        // An answer without a list of steps is a failure, unlike an empty list, which loads
        // normally. The observer gets the error and then "main", and no "loaded".
        m_core->handleLoadAnswer("T1", -1, std::nullopt, false, nullptr, std::nullopt, {});
        QCOMPARE(m_board.take(), QStringLiteral("error none | main"));
    }

    void tick() {
        makeCore(QVTVStatus::ongoing);
        load(playedDeal(1, 1).mid(0, 5)); // DEAL and four bids applied
        EventQueue& queue = *m_core->coreData().queueForTable("T1");
        // What is left is CONTRACT at 6, the cards at 7 to 10 and TRICK at 11. The loop hands over
        // 6, 7 and 8.
        const auto rest = playedDeal(1, 1).mid(5);
        for (int i = 0; i < 3; ++i)
            m_core->handleEvent(rest.at(i), queue);
        m_board.take();
        m_core->liveTick();
        // One tick catches up with everything waiting, from step 5 to 8, and not just with one
        // step. Both cards are drawn.
        QCOMPARE(m_core->coreData().currentStepID(), 8);
        QCOMPARE(m_core->coreData().state()->deal->playedCards().size(), 2);
        QCOMPARE(m_board.take().count("card "), 2);
        QCOMPARE(m_board.dealLabel, QStringLiteral("1"));
        // A late step below the current one is stored but never applied by the tick.
        m_core->handleEvent(step(4, "CARD", withDeal(1, {{"card", "2S"}, {"player", "W"}})), queue);
        m_core->liveTick();
        QCOMPARE(m_core->coreData().state()->deal->playedCards().size(), 2);
        // Out of live mode the tick does nothing.
        m_core->handleEvent(rest.at(3), queue);
        // Step 9 is already in the queue, so only the switched-off live mode keeps the tick from
        // applying it.
        m_core->setLive(false);
        m_core->liveTick();
        QCOMPARE(m_core->coreData().currentStepID(), 8);
    }

    // Live mode on an empty queue and a table loaded after another: every step that comes is applied.
    void tickAfterEmptyQueueAndTableChange() {
        makeCore(QVTVStatus::ongoing);
        // An empty list is still a successful load: the table goes live with no step applied,
        // which -1 stands for. Any step that arrives is then above the current one.
        load({});
        QVERIFY(m_core->isLive() && m_core->isTimerActive());
        QCOMPARE(m_core->coreData().currentStepID(), -1);
        EventQueue& queue = *m_core->coreData().queueForTable("T1");
        for (const auto& e : playedDeal(1, 1).mid(0, 3))
            m_core->handleEvent(e, queue);
        m_core->liveTick();
        QCOMPARE(m_core->coreData().currentStepID(), 3);

        // The other table's steps run from 1 again.
        m_core->setTable(m_core->match()->tables().at(1));
        m_core->loadTableEvents("T2", -1); // no session: nothing sent, the overlay shown and hidden
        // The reset to -1 is what lets T2 start. The tick takes only steps above the current one,
        // so with T1's 3 still in place, T2's steps 1 and 2 would be passed over.
        QCOMPARE(m_core->coreData().currentStepID(), -1);
        QCOMPARE(m_board.overlayShown, 1);
        QCOMPARE(m_board.overlayHidden, 1);
        m_core->handleLoadAnswer("T2", -1, QList<QVTVGameEventPtr>{}, false, m_core->match(), std::nullopt,
                                 {});
        for (const auto& e : playedDeal(1, 1, "T2").mid(0, 2))
            m_core->handleEvent(e, *m_core->coreData().queueForTable("T2"));
        m_core->liveTick();
        QCOMPARE(m_core->coreData().currentStepID(), 2);
        // The two steps are DEAL and one bid.
        QCOMPARE(m_core->coreData().state()->deal->playedBids().size(), 1);
    }

    // ---- Navigation ----

    void navigation_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QStringList>("moves");
        QTest::addColumn<QString>("expected");
        // Deal 1: milestones 6 (CONTRACT) and 11 (TRICK); deal 2: 17 and 22 (the last step).
        QTest::newRow("ongoing, live: forward disabled, back within the deal")
            << int(QVTVStatus::ongoing) << QStringList{"", "back", "back", "forward"}
            << "live hidden, back on 1, forward off 0.5 / step 17 live on 1, back off 0.5, forward on 1 / "
               "step 17 live on 1, back off 0.5, forward on 1 / live hidden, back on 1, forward off "
               "0.5";
        // On a finished table the stops run through both deals: 6, 11, 17, then back to 11 and 6.
        // A further back at the first stop changes nothing.
        QTest::newRow("finished: moves cross deals, live hidden")
            << int(QVTVStatus::finished) << QStringList{"", "forward", "forward", "back", "back", "back"}
            << "step 6 live hidden, back off 0.5, forward on 1 / step 11 live hidden, back on 1, forward on "
               "1 / "
               "step 17 live hidden, back on 1, forward on 1 / step 11 live hidden, back on 1, forward on 1 "
               "/ "
               "step 6 live hidden, back off 0.5, forward on 1 / step 6 live hidden, back off 0.5, forward "
               "on 1";
        // A waiting table has no moves, so all three buttons are hidden.
        QTest::newRow("waiting: hidden") << int(QVTVStatus::waiting) << QStringList{""}
                                         << "step 22 live hidden, back hidden, forward hidden";
    }
    void navigation() {
        QFETCH(int, status);
        QFETCH(QStringList, moves);
        QFETCH(QString, expected);
        makeCore(QVTVStatus(status));
        load(playedDeal(1, 1) + playedDeal(2, 12));
        QStringList seen;
        for (const QString& move : moves) {
            // An empty move presses nothing and records the buttons as the load left them.
            if (move == "back")
                m_core->onBack();
            else if (move == "forward")
                m_core->onNext();
            // The step is left out in live mode, where the position is simply the newest step. Its
            // absence from the expected text shows that forward from 17 went back to live.
            const QString step = m_core->isLive()
                                     ? QString()
                                     : QStringLiteral("step %1 ").arg(m_core->coreData().currentStepID());
            seen << step + qv::test::describe(m_board.buttons);
        }
        QCOMPARE(seen.join(" / "), expected);
    }

    void jumpsAndChat() {
        makeCore(QVTVStatus::finished);
        load(playedDeal(1, 1) + playedDeal(2, 12));
        m_board.take();
        m_core->showDeal(2);
        QCOMPARE(m_core->coreData().currentStepID(), 17);
        // 12 and 22 are the first and last steps of deal 2.
        QVERIFY(m_board.take().contains("chat 12 22 12"));
        // There is no deal 7: the chat range becomes zeros and the shown step stays where it was.
        m_core->showDeal(7);
        QCOMPARE(m_board.take(), QStringLiteral("chat 0 0 0"));
        QCOMPARE(m_core->coreData().currentStepID(), 17);
    }

    void stopKeepsTheState() {
        makeCore(QVTVStatus::ongoing);
        load(playedDeal(1, 1));
        const GameStatePtr state = m_core->coreData().state();
        m_core->stop();
        QVERIFY(!m_core->isTimerActive());
        // The pointers are compared, so stopping must keep the very same state and not an equal
        // copy.
        QCOMPARE(m_core->coreData().state(), state);
        QCOMPARE(m_core->coreData().queueForTable("T1")->events().size(), 11);
        // The notification center is shared by the whole process, so this count also depends on
        // earlier tests having removed their engines.
        QCOMPARE(NotificationCenter::defaultCenter().observerCount(kNotifQVTVEvent), 0);
    }

    void videoSwitch() {
        makeCore(QVTVStatus::ongoing);
        // Setting the ID on the table itself announces nothing: the expected calls come from the
        // two toggles, the first switching the video off and the second on again.
        m_core->table()->setVideoId(QStringLiteral("v9"));
        m_core->toggleVideo();
        m_core->toggleVideo();
        QCOMPARE(m_board.take(), QStringLiteral("video v9 0 | video v9 1"));
    }
};

// No GUI application is created, but the event loop that the delayed events need is still there.
QTEST_GUILESS_MAIN(TestLiveViewer)
#include "tst_liveviewer.moc"
