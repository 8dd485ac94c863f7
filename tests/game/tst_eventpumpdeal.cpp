/*
 * Plays twelve boards with the local game engine and checks that a table fed through the event
 * pump sees the same deal. LocalGame returns batches of events; each event is turned into JSON,
 * read back by QVEvent and given to the pump, whose handler notes the calls it gets. The same loop
 * derives the expected notes from the raw events, so the two lists can be compared at the end,
 * along with the step and the score. Seat 2 is the user and the test moves for it, in turn with
 * playRobots().
 */
#include "game/GameEventPump.h"
#include "engine/LocalCardPlayer.h"
#include "engine/LocalGame.h"
#include "TestGameServer.h"
#include "model/BridgeHelper.h"

#include <QTest>

using namespace qv;
using namespace qv::test;

namespace {
constexpr qint64 kUserID = 77;
constexpr qint64 kTableID = 31;
const QString kGameID = QStringLiteral("game-31");

// A table that applies what the pump hands over to its own deal and restarts the pump at once.
class TableDouble : public GameEventHandler {
public:
    // Filled in once the pump exists, since the pump takes the handler in its constructor; the
    // first restarting callback already needs it.
    GameEventPump* pump = nullptr;
    DealPtr deal;
    // Notes in order of arrival, worded exactly as the test words its expected list; changing a
    // prefix here means changing it there.
    QStringList seen;
    // Empty until endGame(), which keeps a deal that never got that call apart from one that
    // scored 0.
    std::optional<qint64> score;

    void done() { pump->setProcessEvent(true); }
    void playerID(qint64, qint32) override {}
    void playerLeftGame(qint64) override {}
    void spreadAcceptedByPlayer(qint64) override { done(); }
    void receivedAdvice(const QString&) override {}
    void gameClaimedByPlayer(qint64, qint64) override { done(); }
    void setCurrentPlayer(qint64 seat) override {
        deal->setCurrentPlayer(seat);
        seen.append(QStringLiteral("current %1").arg(seat));
        done();
    }
    // Neither restarts the pump nor has a counterpart in the expected list, so an engine error
    // makes the comparison fail.
    void gameEngineError() override { seen.append(QStringLiteral("engine error")); }
    void bidPlayed(const QVBidPtr& bid) override {
        seen.append(QStringLiteral("bid ") + bid->toString().value_or(QString()));
        done();
    }
    void cardPlayed(const CardPtr& card) override {
        seen.append(QStringLiteral("card ") + card->toStringWithPlayer());
        done();
    }
    void contractSet(const Contract& contract) override {
        deal->setContract(contract);
        deal->setDeclarant(contract.declarant());
        seen.append(QStringLiteral("contract ") + contract.toServerStringWithPlayer());
        done();
    }
    void endTrick(qint64 winner) override {
        seen.append(QStringLiteral("trick %1").arg(winner));
        done();
    }
    void endGame(qint64 value) override { score = value; }
    void tournamentFinished() override {}
    void spreadClaimedByPlayer(qint64) override { done(); }
};
} // namespace

// Whole local deals travel as JSON events through the client's event reader and the pump.
class TestEventPumpDeal : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void wholeDealsReachTheTable_data() {
        QTest::addColumn<qint64>("board");
        for (qint64 board = 1; board <= 12; ++board)
            QTest::addRow("board %lld", board) << board;
    }
    void wholeDealsReachTheTable() {
        QFETCH(qint64, board);
        // The ids stand in seat order: the user's is at index 2, the seat that the table setup and
        // the user's moves below rely on.
        LocalGame game(LocalBoard::forBoard(board, 2024), {-2, -3, kUserID, -4});

        auto table = std::make_shared<Table>(kTableID);
        table->getPlayer(2)->setPlayerID(kUserID);
        table->setMyPlayerID(kUserID);
        TableDouble handler;
        // Built from a dictionary of the game's state and not shared with the game, so the later
        // moves can reach it through the events alone.
        handler.deal = Deal::fromServerDealState(
            ServerDealState::fromDictionary(game.currentDeal(0, QStringLiteral("d"))), false);
        GameEventPump pump({kGameID, kTableID, handler.deal, table, kUserID, false, false}, &handler);
        handler.pump = &pump;
        pump.setProcessEvent(true); // as the start request's success does

        LocalGameEvents events = game.begin();
        QStringList expected;
        // Captured by reference in the lambda, so timestamps keep rising across batches, from 1001
        // on.
        qint64 timestamp = 1000;
        // Sends a batch, extends the expected notes and then drains the pump. In a BID_PLAYED
        // payload the third character is the seat letter: "PAN" is expected as "bid PAN", whereas
        // "PAS" is the user's own pass and adds nothing.
        auto deliver = [&](const LocalGameEvents& batch) {
            for (const LocalGameEvent& e : batch) {
                pump.eventsReceived(
                    QVEvent::fromDictionary(e.toJson(kUserID, ++timestamp, kTableID, kGameID)));
                // What the table must see: everything but the echoes of the user's own moves.
                if (e.type == u"BID_PLAYED" && e.payload.at(2) != u'S')
                    expected.append(QStringLiteral("bid ") + e.payload.left(3));
                else if (e.type == u"CARD_PLAYED" &&
                         !pump.playerIsUser(BridgeHelper::playerForLetter(e.payload.at(2))))
                    expected.append(QStringLiteral("card ") + e.payload);
                else if (e.type == u"END_BIDS")
                    expected.append(QStringLiteral("contract ") + e.payload);
                else if (e.type == u"END_TRICK")
                    expected.append(
                        QStringLiteral("trick %1").arg(BridgeHelper::playerForLetter(e.payload.at(0))));
                else if (e.type == u"CURRENT_PLAYER" || e.type == u"BEGIN_GAME")
                    expected.append(
                        QStringLiteral("current %1").arg(BridgeHelper::playerForLetter(e.payload.at(0))));
            }
            // The limit turns a pump that has stopped into a failed check instead of an endless
            // loop.
            for (int tick = 0; tick < 400 && !pump.eventQueue().isEmpty(); ++tick)
                pump.logic();
            // A failure here returns from the lambda alone; it is recorded, and the deal plays on.
            QVERIFY(pump.eventQueue().isEmpty());
        };
        deliver(events);
        // The cap ends a deal that never finishes, which the check after the loop then reports.
        for (int guard = 0; guard < 200 && !game.isFinished(); ++guard) {
            deliver(game.playRobots());
            // The robots may have made the last move, leaving none for the user.
            if (game.isFinished())
                break;
            // The user passes throughout the auction, so the robots alone decide the contract; in
            // the play the engine's own chooser picks the user's card.
            if (game.phase() == LocalGame::Phase::Auction)
                deliver(game.playBid(2, QStringLiteral("PA")).events);
            else
                deliver(game.playCard(2, LocalCardPlayer::chooseCard(game.deal())->toString()).events);
        }
        QVERIFY(game.isFinished());
        // Compares order as well as content, so a missing, extra or swapped call fails.
        QCOMPARE(handler.seen, expected);
        QCOMPARE(handler.deal->step(), game.step());
        // Comparing optionals makes a missing endGame() fail even when the score is 0.
        if (game.deal().playedCards().isEmpty())
            QVERIFY(!handler.score); // a passed-out deal ends with the auction
        else
            QCOMPARE(handler.score, std::optional<qint64>(game.score()));
    }
};

QTEST_GUILESS_MAIN(TestEventPumpDeal)
#include "tst_eventpumpdeal.moc"
