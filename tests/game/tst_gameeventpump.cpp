/*
 * Checks that a GameEventPump turns game events into the right handler calls and stops or goes on
 * at the right moments. A recording handler keeps each call as a string, a helper builds the
 * events, and a fixture joins a deal at step 5, table 9 and a user in seat 2, so a test sends an
 * event and compares strings. Tests enter the pump at three levels: processEvent handles one event
 * directly, eventsReceived filters and queues, and logic or the timer takes events from the queue.
 * The flag set by setProcessEvent gates that last step, and after most events the handler has to
 * set it again before the next one comes out.
 */
#include "OptionalStringMetaType.h"
#include "game/GameEventPump.h"

#include <QTest>

using namespace qv;

namespace {
// The same ID goes into the events, into seat 2 of the fixture's table and into the pump's setup;
// this match is what makes seat 2 the user's seat.
constexpr qint64 kPumpUserID = 77;

// Records each handler call; restarts the pump when asked to, as a finished handler does.
class RecordingHandler : public GameEventHandler {
public:
    // Calls in the order they came, each as the method's name with its arguments, so one string
    // comparison checks method, values and order.
    QStringList calls;
    // Not owned. Fixture can set it only after building the pump, because the pump's constructor
    // already takes the handler's address. It stays null in viewerPumpNeverRuns, hence the check
    // in record().
    GameEventPump* pump = nullptr;
    // Off by default, so that a test can see the pump stop after an event.
    bool restarts = false;

    // All overrides end here, so a restart happens inside the handler call, while the pump is
    // still busy with the event. A pump that cleared its flag after calling the handler would undo
    // the restart, and oneEventPerTickOnlyWhileRunning would then miss its third call.
    void record(const QString& call) {
        calls.append(call);
        if (restarts && pump)
            pump->setProcessEvent(true);
    }
    void playerID(qint64 id, qint32 state) override {
        record(QStringLiteral("playerID(%1,%2)").arg(id).arg(state));
    }
    void playerLeftGame(qint64 id) override { record(QStringLiteral("playerLeftGame(%1)").arg(id)); }
    void spreadAcceptedByPlayer(qint64 seat) override {
        record(QStringLiteral("spreadAcceptedByPlayer(%1)").arg(seat));
    }
    void receivedAdvice(const QString& advice) override {
        record(QStringLiteral("receivedAdvice(%1)").arg(advice));
    }
    void gameClaimedByPlayer(qint64 seat, qint64 tricks) override {
        record(QStringLiteral("gameClaimedByPlayer(%1,%2)").arg(seat).arg(tricks));
    }
    void setCurrentPlayer(qint64 seat) override { record(QStringLiteral("setCurrentPlayer(%1)").arg(seat)); }
    void gameEngineError() override { record(QStringLiteral("gameEngineError()")); }
    // The alert is recorded as an A after the bid's text, which is how the payload 2CWA comes back
    // as bidPlayed(2CWA). A bid without text is recorded as an empty string, so the row fails with
    // a readable difference.
    void bidPlayed(const QVBidPtr& bid) override {
        record(
            QStringLiteral("bidPlayed(%1%2)")
                .arg(bid->toString().value_or(QString()), bid->isAlert() ? QStringLiteral("A") : QString()));
    }
    void cardPlayed(const CardPtr& card) override {
        record(QStringLiteral("cardPlayed(%1)").arg(card->toStringWithPlayer()));
    }
    void contractSet(const Contract& contract) override {
        record(QStringLiteral("contractSet(%1)").arg(contract.toServerStringWithPlayer()));
    }
    void endTrick(qint64 winner) override { record(QStringLiteral("endTrick(%1)").arg(winner)); }
    void endGame(qint64 score) override { record(QStringLiteral("endGame(%1)").arg(score)); }
    void tournamentFinished() override { record(QStringLiteral("tournamentFinished()")); }
    void spreadClaimedByPlayer(qint64 seat) override {
        record(QStringLiteral("spreadClaimedByPlayer(%1)").arg(seat));
    }
};

// The defaults agree with Fixture: step 5, game g-1, table 9. A test that wants an event to be
// refused changes just the argument it is about.
QVEventPtr gameEvent(const QString& type, const std::optional<QString>& payload, qint64 step = 5,
                     const QString& gameID = QStringLiteral("g-1"), qint64 tableID = 9,
                     const QString& typeName = QStringLiteral("TYPE")) {
    // The step travels as text in the third value of the CATEGORY field, and the payload in the
    // same place of the field that names the type. A payload of nullopt means that the event has
    // none, which is not the same input as an empty string.
    QList<QVEventFieldPtr> fields{
        std::make_shared<QVEventField>(QStringLiteral("CATEGORY"), QStringLiteral("GAME"),
                                       QString::number(step)),
        std::make_shared<QVEventField>(typeName, type, payload),
        std::make_shared<QVEventField>(QStringLiteral("TABLE_ID"), QString::number(tableID), std::nullopt),
        std::make_shared<QVEventField>(QStringLiteral("GAME_ID"), gameID, std::nullopt)};
    return std::make_shared<QVEvent>(kPumpUserID, -1, 1000, fields);
}

// Members are destroyed in reverse order, so the pump goes before the handler, deal and table it
// was built with. Keep the pump last.
struct Fixture {
    RecordingHandler handler;
    DealPtr deal = std::make_shared<Deal>();
    TablePtr table = std::make_shared<Table>(9);
    std::unique_ptr<GameEventPump> pump;

    explicit Fixture(bool multiplayer = false) {
        // Seat 2 is S in a payload, so a bid or card ending in S counts as the user's own.
        table->getPlayer(2)->setPlayerID(kPumpUserID);
        table->setMyPlayerID(kPumpUserID);
        // An event with the default step is therefore current, and reception tries steps on both
        // sides of 5.
        deal->setStep(5);
        deal->setDeclarant(0); // North-South declare: the user plays North's cards too
        // The deal and table are shared with the pump, so a test can read changes the pump made
        // through its own pointers. The last setup value is true only in viewerPumpNeverRuns.
        pump = std::make_unique<GameEventPump>(
            GameEventPump::Setup{QStringLiteral("g-1"), 9, deal, table, kPumpUserID, multiplayer, false},
            &handler);
        handler.pump = pump.get();
    }
};
} // namespace

// A slot with a twin ending in _data runs once per row of that twin. Tests that need a pump build
// their own, so no queue, step or flag carries over between rows.
class TestGameEventPump : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The last column is the process flag after the event. As a rule it is false when a handler
    // was called, since that handler must restart the pump, and true when the event was used up
    // without a call. The exceptions are CHANGE_PLAYER_STATUS_2 and BEGIN_GAME, which call the
    // handler and go on at once, and ADVICE without a payload, which makes no call and still
    // leaves the pump stopped.
    void dispatch_data() {
        QTest::addColumn<QString>("type");
        QTest::addColumn<std::optional<QString>>("payload");
        QTest::addColumn<QString>("call");
        QTest::addColumn<bool>("pumpAfter");
        // An event with no payload at all, as opposed to p(""), which has an empty one.
        const std::optional<QString> none;
        auto p = [](const char* text) { return std::optional<QString>(QString::fromUtf8(text)); };
        // The payload is split at the semicolon into ID and state. With 42 alone there is only one
        // part, so the next row expects no call.
        QTest::newRow("status") << "CHANGE_PLAYER_STATUS_2" << p("42;3") << "playerID(42,3)" << true;
        QTest::newRow("status not two parts") << "CHANGE_PLAYER_STATUS_2" << p("42") << "" << true;
        QTest::newRow("leave") << "GAME_LEAVE" << p("42") << "playerLeftGame(42)" << false;
        // Seat letters become numbers from North clockwise: N 0, E 1, S 2, W 3. An empty seat
        // still reaches the handler here, as -1, whereas CURRENT_PLAYER, END_TRICK and GAME_SPREAD
        // make no call for it.
        QTest::newRow("spread result")
            << "GAME_SPREAD_RESULT" << p("E") << "spreadAcceptedByPlayer(1)" << false;
        QTest::newRow("spread result empty")
            << "GAME_SPREAD_RESULT" << p("") << "spreadAcceptedByPlayer(-1)" << false;
        QTest::newRow("advice") << "ADVICE" << p("play low") << "receivedAdvice(play low)" << false;
        QTest::newRow("advice missing") << "ADVICE" << none << "" << false;
        // The first letter is the seat and the rest the number of tricks, so W12 gives 3 and 12. A
        // payload of one letter has no trick part, and both values fall back, to -1 and 0.
        QTest::newRow("claim") << "GAME_CLAIM" << p("W12") << "gameClaimedByPlayer(3,12)" << false;
        QTest::newRow("claim one letter") << "GAME_CLAIM" << p("S") << "gameClaimedByPlayer(-1,0)" << false;
        QTest::newRow("begin") << "BEGIN_GAME" << p("E") << "setCurrentPlayer(1)" << true;
        // Without a seat nobody is set to play, but the pump must still go on, or the events
        // behind this one would stay in the queue.
        QTest::newRow("begin without payload") << "BEGIN_GAME" << none << "" << true;
        QTest::newRow("begin empty") << "BEGIN_GAME" << p("") << "" << true;
        QTest::newRow("engine error") << "GAME_ENGINE_ERROR" << none << "gameEngineError()" << false;
        QTest::newRow("current player") << "CURRENT_PLAYER" << p("W") << "setCurrentPlayer(3)" << false;
        QTest::newRow("current player empty") << "CURRENT_PLAYER" << p("") << "" << true;
        QTest::newRow("bid") << "BID_PLAYED" << p("1SE") << "bidPlayed(1SE)" << false;
        QTest::newRow("bid alerted") << "BID_PLAYED" << p("2CWA") << "bidPlayed(2CWA)" << false;
        // S is the user's seat, so this bid only reports what the user did and the handler is not
        // called again.
        QTest::newRow("bid echo") << "BID_PLAYED" << p("1SS") << "" << true;
        // A bid needs level, strain and seat, three characters; 1S lacks the seat and is skipped
        // without stopping the pump.
        QTest::newRow("bid too short") << "BID_PLAYED" << p("1S") << "" << true;
        QTest::newRow("card") << "CARD_PLAYED" << p("TDE") << "cardPlayed(TDE)" << false;
        // The fixture's declarant is 0 and the game is not multiplayer, so the user also plays for
        // N, and this card counts as the user's own. The card from E in the row above does not.
        QTest::newRow("card echo of dummy") << "CARD_PLAYED" << p("ASN") << "" << true;
        QTest::newRow("card too short") << "CARD_PLAYED" << p("AS") << "" << true;
        QTest::newRow("contract") << "END_BIDS" << p("4SX1-N") << "contractSet(4SX1-N)" << false;
        // PA stands for a deal that was passed out, and a missing payload gives the same contract.
        QTest::newRow("passed out") << "END_BIDS" << p("PA") << "contractSet(PA)" << false;
        QTest::newRow("passed out without payload") << "END_BIDS" << none << "contractSet(PA)" << false;
        QTest::newRow("trick") << "END_TRICK" << p("N") << "endTrick(0)" << false;
        QTest::newRow("trick empty") << "END_TRICK" << p("") << "" << true;
        QTest::newRow("end") << "END_GAME" << p("-620") << "endGame(-620)" << false;
        // A score that is not a number is passed on as 0, so the handler still learns that the
        // game is over.
        QTest::newRow("end not a number") << "END_GAME" << p("x") << "endGame(0)" << false;
        QTest::newRow("tournament") << "END_TOURNAMENT" << none << "tournamentFinished()" << false;
        QTest::newRow("spread") << "GAME_SPREAD" << p("W") << "spreadClaimedByPlayer(3)" << false;
        QTest::newRow("spread empty") << "GAME_SPREAD" << p("") << "" << true;
        QTest::newRow("unknown") << "SOMETHING_ELSE" << p("N") << "" << true;
    }
    void dispatch() {
        QFETCH(QString, type);
        QFETCH(std::optional<QString>, payload);
        QFETCH(QString, call);
        QFETCH(bool, pumpAfter);
        Fixture f;
        // Starting from false means that a true afterwards can only come from the pump itself.
        f.pump->setProcessEvent(false);
        // Goes past the queue and its flag, which is why the event is handled although the pump is
        // stopped.
        f.pump->processEvent(gameEvent(type, payload));
        // No calls join to an empty string, which matches the rows with an empty call column; an
        // unexpected second call would show up after a space.
        QCOMPARE(f.handler.calls.join(u' '), call);
        QCOMPARE(f.pump->shouldProcessEvents(), pumpAfter);
    }

    // The field that carries the type is named id here in place of TYPE. For these two events the
    // name matters: neither is passed on, and the pump goes on as after an unknown event.
    void statusAndLeaveNeedTheTypeName() {
        Fixture f;
        f.pump->processEvent(
            gameEvent("CHANGE_PLAYER_STATUS_2", QStringLiteral("42;3"), 5, "g-1", 9, QStringLiteral("id")));
        f.pump->processEvent(
            gameEvent("GAME_LEAVE", QStringLiteral("42"), 5, "g-1", 9, QStringLiteral("id")));
        QVERIFY(f.handler.calls.isEmpty());
        QVERIFY(f.pump->shouldProcessEvents());
    }

    // The fixture has game g-1, table 9 and step 5. A row's event is queued, handled at once or
    // dropped. A step below 5 is stale, 5 itself is still good, and a later accepted step becomes
    // the deal's step, while a dropped event leaves it at 5.
    void reception_data() {
        QTest::addColumn<QString>("gameID");
        QTest::addColumn<qint64>("tableID");
        QTest::addColumn<qint64>("step");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("outcome");
        QTest::addColumn<qint64>("dealStep");
        QTest::newRow("queued") << "g-1" << qint64(9) << qint64(6) << "CARD_PLAYED"
                                << "queued" << qint64(6);
        QTest::newRow("same step") << "g-1" << qint64(9) << qint64(5) << "CURRENT_PLAYER"
                                   << "queued" << qint64(5);
        QTest::newRow("stale step") << "g-1" << qint64(9) << qint64(4) << "CARD_PLAYED"
                                    << "dropped" << qint64(5);
        QTest::newRow("other game") << "g-2" << qint64(9) << qint64(6) << "CARD_PLAYED"
                                    << "dropped" << qint64(5);
        QTest::newRow("other table") << "g-1" << qint64(8) << qint64(6) << "ADVICE"
                                     << "dropped" << qint64(5);
        // Claim, advice, leave and status events overtake the queue: they reach the handler
        // although the pump is stopped and another event waits. The filters come first all the
        // same, as the other table and stale claim rows show.
        QTest::newRow("claim at once") << "g-1" << qint64(9) << qint64(7) << "GAME_CLAIM"
                                       << "handled" << qint64(7);
        QTest::newRow("advice at once") << "g-1" << qint64(9) << qint64(5) << "ADVICE"
                                        << "handled" << qint64(5);
        QTest::newRow("leave at once") << "g-1" << qint64(9) << qint64(5) << "GAME_LEAVE"
                                       << "handled" << qint64(5);
        QTest::newRow("status at once") << "g-1" << qint64(9) << qint64(5) << "CHANGE_PLAYER_STATUS_2"
                                        << "handled" << qint64(5);
        QTest::newRow("stale claim") << "g-1" << qint64(9) << qint64(4) << "GAME_CLAIM"
                                     << "dropped" << qint64(5);
    }
    void reception() {
        QFETCH(QString, gameID);
        QFETCH(qint64, tableID);
        QFETCH(qint64, step);
        QFETCH(QString, type);
        QFETCH(QString, outcome);
        QFETCH(qint64, dealStep);
        Fixture f;
        // The pump is stopped and an event already waits.
        f.pump->eventsReceived(gameEvent("END_TRICK", QStringLiteral("N")));
        // One payload serves all rows, since only the number of calls is compared. It needs the
        // semicolon, because a status event without two parts would make no call.
        f.pump->eventsReceived(gameEvent(type, QStringLiteral("S1;2"), step, gameID, tableID));
        // The END_TRICK event sent first stays in the queue and is taken off the count, which
        // leaves 1 for a queued event and 0 otherwise.
        const qsizetype queued = f.pump->eventQueue().size() - 1;
        // Both sides must agree, so a queued event must not also be handled, nor a handled one
        // also be queued.
        QCOMPARE(outcome == u"queued", queued == 1);
        QCOMPARE(outcome == u"handled", f.handler.calls.size() == 1);
        // The checks above only rule out exactly one; a dropped event must leave nothing at all.
        if (outcome == u"dropped")
            QCOMPARE(queued + f.handler.calls.size(), 0);
        QCOMPARE(f.deal->step(), dealStep);
    }

    // The single field holds the right game ID, so the event is not refused for belonging to
    // another game. It has no category, step, type or table.
    void eventWithOneFieldIsDropped() {
        Fixture f;
        QList<QVEventFieldPtr> fields{
            std::make_shared<QVEventField>(QStringLiteral("GAME_ID"), QStringLiteral("g-1"), std::nullopt)};
        auto event = std::make_shared<QVEvent>(kPumpUserID, -1, 1, fields);
        f.pump->eventsReceived(event);
        QVERIFY(f.pump->eventQueue().isEmpty());
    }

    // One call of logic() is one tick. It takes at most one event, and only while the flag is set.
    void oneEventPerTickOnlyWhileRunning() {
        Fixture f;
        for (const char* seat : {"E", "S", "W"})
            f.pump->eventsReceived(gameEvent("CURRENT_PLAYER", QString::fromLatin1(seat)));
        f.pump->logic();
        QVERIFY(f.handler.calls.isEmpty()); // not started yet
        f.pump->setProcessEvent(true);
        f.pump->logic();
        f.pump->logic(); // the first handler has not restarted the pump
        QCOMPARE(f.handler.calls, QStringList{"setCurrentPlayer(1)"});
        f.handler.restarts = true;
        f.pump->setProcessEvent(true);
        f.pump->logic();
        f.pump->logic();
        // Two events were left, so this third tick runs on an empty queue with the flag set, and
        // must do nothing.
        f.pump->logic();
        QCOMPARE(f.handler.calls,
                 (QStringList{"setCurrentPlayer(1)", "setCurrentPlayer(2)", "setCurrentPlayer(3)"}));
        QVERIFY(f.pump->eventQueue().isEmpty());
    }

    void timerDrivesTheTicks() {
        Fixture f;
        // Without this the first event would stop the pump and the second would never be handled.
        f.handler.restarts = true;
        QCOMPARE(f.pump->interval(), 100);
        f.pump->setInterval(1);
        f.pump->eventsReceived(gameEvent("END_TRICK", QStringLiteral("N")));
        f.pump->eventsReceived(gameEvent("END_TRICK", QStringLiteral("E")));
        f.pump->setProcessEvent(true);
        f.pump->start();
        // Keeps the event loop running until both calls are there or 2000 ms have passed; a plain
        // comparison would run before the timer could fire.
        QTRY_COMPARE_WITH_TIMEOUT(f.handler.calls.size(), 2, 2000);
        f.pump->stop();
        QVERIFY(!f.pump->isRunning());
    }

    // With the last setup value true, a request to start is ignored.
    void viewerPumpNeverRuns() {
        RecordingHandler handler;
        GameEventPump pump({QStringLiteral("g-1"), 9, std::make_shared<Deal>(), std::make_shared<Table>(9),
                            kPumpUserID, false, true},
                           &handler);
        pump.setProcessEvent(true);
        QVERIFY(!pump.shouldProcessEvents());
    }

    // When the deal has already started, BEGIN_GAME calls no handler and the player to act
    // decides: with seat 2, the user, the pump waits, with seat 1 it goes on.
    void beginGameOfAStartedDeal_data() {
        QTest::addColumn<qint64>("currentPlayer");
        QTest::addColumn<bool>("pumpAfter");
        QTest::newRow("user to act waits") << qint64(2) << false;
        QTest::newRow("robot to act goes on") << qint64(1) << true;
    }
    void beginGameOfAStartedDeal() {
        QFETCH(qint64, currentPlayer);
        QFETCH(bool, pumpAfter);
        Fixture f;
        f.deal->setStarted(true);
        f.deal->setCurrentPlayer(currentPlayer);
        f.pump->processEvent(gameEvent("BEGIN_GAME", QStringLiteral("E")));
        QVERIFY(f.handler.calls.isEmpty());
        QCOMPARE(f.pump->shouldProcessEvents(), pumpAfter);
    }

    // For a deal not yet started, the same event marks it as started and passes on the seat, here
    // S as 2.
    void beginGameStartsTheDeal() {
        Fixture f;
        f.pump->processEvent(gameEvent("BEGIN_GAME", QStringLiteral("S")));
        QVERIFY(f.deal->started());
        QCOMPARE(f.handler.calls, QStringList{"setCurrentPlayer(2)"});
    }

    // In the solo rows the user acts for the own seat, and for the partner's only if either of the
    // two declares. In the multiplayer rows a declarer plays both hands, a dummy neither, and a
    // defender just the own one.
    void playerIsUser_data() {
        QTest::addColumn<qint64>("seat");
        QTest::addColumn<qint64>("declarer");
        QTest::addColumn<bool>("multiplayer");
        QTest::addColumn<bool>("isUser");
        // The user sits South.
        QTest::newRow("solo own seat") << qint64(2) << qint64(1) << false << true;
        QTest::newRow("solo opponent") << qint64(1) << qint64(0) << false << false;
        QTest::newRow("solo partner declares") << qint64(0) << qint64(0) << false << true;
        QTest::newRow("solo user declares") << qint64(0) << qint64(2) << false << true;
        QTest::newRow("solo partner defends") << qint64(0) << qint64(1) << false << false;
        QTest::newRow("solo no contract") << qint64(0) << qint64(-1) << false << false;
        QTest::newRow("multi declarer own") << qint64(2) << qint64(2) << true << true;
        QTest::newRow("multi declarer dummy") << qint64(0) << qint64(2) << true << true;
        QTest::newRow("multi user is dummy") << qint64(2) << qint64(0) << true << false;
        QTest::newRow("multi user is dummy, partner") << qint64(0) << qint64(0) << true << false;
        QTest::newRow("multi defends own") << qint64(2) << qint64(1) << true << true;
        QTest::newRow("multi defends partner") << qint64(0) << qint64(1) << true << false;
        QTest::newRow("not a seat") << qint64(-1) << qint64(2) << false << false;
    }
    void playerIsUser() {
        QFETCH(qint64, seat);
        QFETCH(qint64, declarer);
        QFETCH(bool, multiplayer);
        QFETCH(bool, isUser);
        // The dummy sits opposite the declarer: 2 gives (2 + 2) % 4 = 0. Without the test for -1,
        // no declarer would give (-1 + 2) % 4 = 1 and make East the dummy.
        const qint64 dummy = declarer == -1 ? -1 : (declarer + 2) % 4;
        QCOMPARE(GameEventPump::playerIsUser(seat, 2, declarer, dummy, multiplayer), isUser);
    }
};

// Creates an application object without a GUI, which is enough for the event loop that
// timerDrivesTheTicks needs.
QTEST_GUILESS_MAIN(TestGameEventPump)
#include "tst_gameeventpump.moc"
