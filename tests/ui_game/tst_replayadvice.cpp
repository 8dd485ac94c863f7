/*
 * Opens tables from a local game server through the session's own starters and the main window,
 * clicks their buttons as a user would, and checks both what is on screen and what the server was
 * sent. A replay starts from a finished deal that storeFinishedDeal() puts into the server's
 * state; the forfeit tests use a training table instead. The expected call or card is the robot's
 * choice, read from the server's routes before advice is asked for. Answers and events come
 * through the event loop, so most steps wait with a timeout before the next one.
 */
#include "TableOpening.h"
#include "TableSessionFixture.h"

#include "CallTestFixture.h"
#include "LocalServer.h"
#include "Screenshot.h"
#include "TestGameServer.h"
#include "engine/LocalGame.h"
#include "services/LocalGameRoutes.h"
#include "services/LocalReplayRoutes.h"

#include "events/EventManager.h"
#include "model/ConventionManager.h"
#include "platform/UsageTracker.h"
#include "records/PlayerInfo.h"
#include "records/TableTournament.h"
#include "server/QVErrors.h"
#include "session/GameStarters.h"
#include "session/QVMessageManager.h"
#include "ui/game/GameTableActions.h"
#include "ui/game/GameViewControllerX.h"
#include "ui/game/QVXUlvaneAdviceViewController.h"
#include "ui/game/TableAdvice.h"
#include "ui/kit/QVXRoundedButton.h"
#include "ui/shell/DealResultScreen.h"
#include "ui/shell/QVXMainWindowController.h"
#include "ui/shell/QVXPopupBasic.h"
#include "ui/shell/ScreenFactory.h"

#include <QMainWindow>
#include <QtTest>

using namespace qv;
using namespace qv::test;

namespace {

QVXMainWindowController& wc() {
    return QVXMainWindowController::wController();
}

// Null when no popup is open or when it is of another type, so a test can use it as a check as
// well as a way to reach the popup.
template <typename T> T* currentPopup() {
    return qobject_cast<T*>(wc().currentPopup());
}

// Compares the text shown on the button, so callers pass the title through L() as the table does.
// Returns null when no button matches.
QVXRoundedButton* buttonTitled(QWidget* popup, const QString& title) {
    for (QVXRoundedButton* b : popup->findChildren<QVXRoundedButton*>())
        if (b->text() == title)
            return b;
    return nullptr;
}

} // namespace

// Replays of finished deals on the local server: the table they open, the robot's advice and the
// table's withdrawal, through the real session, event channel and window.
class TestReplayAdvice : public QObject, public TableSessionFixture {
    Q_OBJECT

    LocalReplayRoutes& routes() { return *local->server().findChild<LocalReplayRoutes*>(); }

    // A deal the player finished earlier, played out by robots; its auction is not passed out.
    QString storeFinishedDeal() {
        // Boards are tried in turn until the robots finish one with a contract that is not a pass.
        // If none of the sixteen fits, the ID returned is empty.
        for (qint64 board = 1; board <= 16; ++board) {
            LocalGame game(LocalBoard::forBoard(board, 4242), {-2, -3, -5, -4});
            game.playRobots();
            // The contract is tested for null before isPass() is asked of it.
            if (!game.isFinished() || !game.deal().contract() || game.deal().contract()->isPass())
                continue;
            // Deal and game take their IDs from the board, so they can be matched by eye: board 3
            // gives "D900-3" and "G900-3", both in tournament "T900".
            const QString dealID = QStringLiteral("D900-%1").arg(board);
            QJsonObject record = game.currentDeal(board, dealID);
            record.insert(QStringLiteral("plainDistribution"), game.board().distribution());
            record.insert(QStringLiteral("tourIDstr"), QStringLiteral("T900"));
            record.insert(QStringLiteral("categoryID"), 1);
            auto stored = std::make_shared<LocalGameRecord>();
            stored->gameID = QStringLiteral("G900-%1").arg(board);
            stored->tournamentID = QStringLiteral("T900");
            // Stored under the player of the running session, so startSession() must have come
            // first.
            stored->playerID = core().player()->playerID();
            stored->finished = true;
            stored->record = record;
            local->state().games().add(stored);
            return dealID;
        }
        return {};
    }

    // An empty answer gives a null table, which the QVERIFY(table) in each test turns into a
    // failure.
    GameViewControllerX* show(const std::optional<TableTournament>& answer) {
        if (!answer)
            return nullptr;
        GameViewControllerX* table = tableFromAnswer(*answer);
        // Switched off before the table is shown, so that no animation runs from the start.
        table->setAnimationsEnabled(false);
        window->show();
        wc().showViewController(table);
        return table;
    }

    // Stores a deal, asks the session to replay it and shows the table that comes back. With
    // skipBids the table opens at the card play, otherwise at the auction.
    GameViewControllerX* openReplay(bool skipBids) {
        const QString dealID = storeFinishedDeal();
        std::optional<TableTournament> answer;
        int calls = 0;
        // The callback writes to local variables by reference, so this function must not return
        // before it has run.
        core().starters().replay(dealID, 1, skipBids,
                                 [&](const std::optional<TableTournament>& t, bool, const ErrorPtr&) {
                                     answer = t;
                                     ++calls;
                                 });
        // On failure the macro executes a plain return, which a function returning a pointer
        // cannot hold; the lambda gives it a void scope. After a timeout the failure is recorded,
        // and the empty answer leads to a null table.
        [&] { QTRY_COMPARE_WITH_TIMEOUT(calls, 1, 10000); }();
        return show(answer);
    }

    GameViewControllerX* openTraining() { return show(startTraining(10000)); }

    // Waits until the user may ask for advice, answers the button.
    QVXRoundedButton* readyButton(GameViewControllerX* table) {
        QVXRoundedButton* button = table->advice()->adviceButton();
        if (!button)
            return nullptr;
        // Wrapped in a lambda for the same reason as in openReplay(). A timeout is recorded as a
        // failure, but the button is still returned.
        [&] { QTRY_VERIFY_WITH_TIMEOUT(button->isEnabled(), 10000); }();
        return button;
    }

private Q_SLOTS:
    void init() {
        // A failed check in init() makes Qt Test skip the test function, though cleanup() still
        // runs.
        QVERIFY(startSession());
        // A player who finished a deal earlier has chosen his bidding system then.
        core().conventions().setNeedsConventionSelection(false);
        openWindow();
        window->resize(1280, 800);
        // The forfeit tests read DealResultStub::last to learn whether the deal's result was
        // opened.
        DealResultStub::install();
        // The tracker is shared by the whole process; emptied here, its last event belongs to the
        // running test.
        UsageTracker::shared().clear();
    }
    void cleanup() { stopSession(); }

    // A replay with its auction opens a real table; the advised call goes to the server as the
    // user's own, for the seat captured when asked.
    void adviceDuringTheAuction() {
        // A QPointer becomes null when its object is deleted, so a table that went away fails a
        // check instead of being read.
        QPointer<GameViewControllerX> table = openReplay(false);
        QVERIFY(table);
        QVERIFY(table->deal()->isReplay());
        QVXRoundedButton* button = readyButton(table);
        QVERIFY(button);
        QCOMPARE(button->property("tag").toInt(), TableAdvice::kButtonTag);
        QCOMPARE(button->size(), QSize(50, 50));
        QVERIFY(table->isBidsPhase());
        // Read while it is the user's turn and before any call is sent, since the choice belongs
        // to this point of the auction.
        const QString expected = routes().robotChoice(table->gameID().value_or(QString()));
        QVERIFY(!expected.isEmpty());

        QTest::mouseClick(button, Qt::LeftButton);
        QPointer<QVXUlvaneAdviceViewController> popup = currentPopup<QVXUlvaneAdviceViewController>();
        QVERIFY(popup);
        QVERIFY(popup->isBids());
        QCOMPARE(popup->currentPlayer(), table->deal()->currentPlayer());
        // The popup opens at once, but its second button can be pressed only after the advice has
        // arrived.
        QTRY_VERIFY_WITH_TIMEOUT(popup->btn2()->isEnabled(), 10000);
        saveScreenshot(window.get(), QStringLiteral("replay_advice_bid"));
        // One popup at a time.
        QTest::mouseClick(button, Qt::LeftButton);
        // The second click must leave the first popup in place, not open another.
        QCOMPARE(table->advice()->adviceVC(), popup.data());

        // Taken as a base, so the check below asks for exactly one more request whatever was sent
        // before.
        const qsizetype sent = local->server().requestsTo("game", "playBid").size();
        QTest::mouseClick(popup->btn2(), Qt::LeftButton);
        // Taking the advice closes the popup and disables the button at once, without waiting for
        // the server.
        QVERIFY(!table->advice()->adviceVC());
        QVERIFY(!button->isEnabled());
        QTRY_COMPARE_WITH_TIMEOUT(local->server().requestsTo("game", "playBid").size(), sent + 1, 10000);
        QCOMPARE(local->server().requestsTo("game", "playBid").last().json().value("bid").toString(),
                 expected);
        QVERIFY(UsageTracker::shared().events().last().attributes.value("success").toBool());
        // The server took it: the auction goes on past the user's call.
        QTRY_VERIFY_WITH_TIMEOUT(table->deal()->playedBids().size() > 0 &&
                                     table->deal()->playedBids().last()->player() != 2,
                                 10000);
    }

    // From the card play: the server answers empty and sends the card as an "ADVICE" event.
    void adviceDuringThePlayByEvent() {
        // Has to be set before the advice is asked for, as it decides how the server answers that
        // request.
        routes().setAdviceMode(LocalReplayRoutes::AdviceMode::EmptyThenEvent);
        window->resize(800, 600);
        QPointer<GameViewControllerX> table = openReplay(true);
        QVERIFY(table);
        // With the auction skipped, the contract is there from the start and the table is past its
        // bids phase.
        QVERIFY(table->deal()->contract());
        QVERIFY(!table->isBidsPhase());
        QVXRoundedButton* button = readyButton(table);
        QVERIFY(button);
        const QString expected = routes().robotChoice(table->gameID().value_or(QString()));
        QTest::mouseClick(button, Qt::LeftButton);
        QPointer<QVXUlvaneAdviceViewController> popup = currentPopup<QVXUlvaneAdviceViewController>();
        QVERIFY(popup);
        QVERIFY(!popup->isBids());
        // The answer itself brings no card in this mode, so an enabled button shows that the event
        // was received and used.
        QTRY_VERIFY_WITH_TIMEOUT(popup->btn2()->isEnabled(), 10000);
        QVERIFY(popup->adviceView()->findChild<QWidget*>(QStringLiteral("cardView")));
        saveScreenshot(window.get(), QStringLiteral("replay_advice_card_800x600"));
        QTest::mouseClick(popup->btn2(), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!local->server().requestsTo("game", "playCard").isEmpty(), 10000);
        // first() is the earliest card the server was sent, so this also fails if another card
        // went out before the advised one.
        QCOMPARE(local->server().requestsTo("game", "playCard").first().json().value("card").toString(),
                 expected);
    }

    // No usable advice: the watchdog or a rejected text shows "adviceUnavailable", sends nothing,
    // and a new request can be made at once.
    void unusableAdvice_data() {
        QTest::addColumn<bool>("silent");
        QTest::addColumn<QString>("override");
        // A silent row does not use the override column.
        QTest::newRow("watchdog") << true << QString();
        QTest::newRow("malformed") << false << "ZZ";
        QTest::newRow("not allowed now") << false << "X2";
    }
    void unusableAdvice() {
        QFETCH(bool, silent);
        QFETCH(QString, override);
        if (silent)
            routes().setAdviceMode(LocalReplayRoutes::AdviceMode::Silent);
        else
            routes().setAdviceOverride(override);
        QPointer<GameViewControllerX> table = openReplay(false);
        QVERIFY(table);
        // Cut to 50 ms before the click that starts the request, so that the silent row fails
        // quickly.
        table->advice()->hooks().watchdogMs = 50;
        QVXRoundedButton* button = readyButton(table);
        QVERIFY(button);
        const qsizetype sent = local->server().requestsTo("game", "playBid").size();
        QTest::mouseClick(button, Qt::LeftButton);
        // The message that no advice is available is a plain popup, and the next line checks that
        // the advice popup is gone.
        QTRY_VERIFY_WITH_TIMEOUT(currentPopup<QVXPopupBasic>(), 10000);
        QVERIFY(!table->advice()->adviceVC());
        QCOMPARE(UsageTracker::shared().events().last().attributes.value("success").toBool(), false);
        // The error text is fixed for the watchdog alone; the two rejected texts are checked just
        // for not being a success.
        if (silent)
            QCOMPARE(UsageTracker::shared().events().last().attributes.value("error").toString(),
                     QStringLiteral("watchdog expired"));
        QVERIFY(button->isEnabled());
        // The message is closed first, so the second click meets a window without a popup.
        wc().closePopup();
        QTest::mouseClick(button, Qt::LeftButton);
        QVERIFY(table->advice()->adviceVC());
        // Equal to the count before the first click: neither the failed request nor the new one
        // has sent a call.
        QCOMPARE(local->server().requestsTo("game", "playBid").size(), sent);
    }

    // "Play again" on a replay: its buttons, then the card play only on a new real table.
    void playAgain() {
        QPointer<GameViewControllerX> table = openReplay(false);
        QVERIFY(table);
        // Called for its wait alone: the replay has to be ready before it is asked to start again.
        readyButton(table);
        table->replayDeal();
        QPointer<QVXPopupBasic> popup = currentPopup<QVXPopupBasic>();
        QVERIFY(popup);
        QCOMPARE(popup->titleStr, L(QStringLiteral("Play again")));
        QCOMPARE(popup->btnDatas.size(), 3);
        saveScreenshot(window.get(), QStringLiteral("replay_play_again"));
        QVXRoundedButton* cards = buttonTitled(popup, L(QStringLiteral("replayCards")));
        QVERIFY(cards);
        // Kept as a value, because the old table may be gone once the new one is shown.
        const QString oldGame = table->gameID().value_or(QString());
        QTest::mouseClick(cards, Qt::LeftButton);
        // Waits for a game table other than the old one. The comparison also holds if the old
        // table has been deleted and its pointer is null.
        QTRY_VERIFY_WITH_TIMEOUT(qobject_cast<GameViewControllerX*>(wc().currentViewController()) &&
                                     wc().currentViewController() != table,
                                 10000);
        auto* replayed = qobject_cast<GameViewControllerX*>(wc().currentViewController());
        // Falling back to the old ID makes a new table without a game ID fail here as well.
        QVERIFY(replayed->gameID().value_or(oldGame) != oldGame);
        QVERIFY(replayed->deal()->isReplay());
        QVERIFY(replayed->deal()->contract());
        // The server has seen two replay requests: openReplay(false) made the first, so the last
        // one is from the button and must skip the bids.
        QVERIFY(local->server().requestsTo("game", "replay").last().json().value("skipBids").toBool());
        QVERIFY(readyButton(replayed));
    }

    // A deal that is not a replay has no advice button; giving it up leads to its result and ends
    // the game on the server.
    void forfeitTheDeal() {
        QPointer<GameViewControllerX> table = openTraining();
        QVERIFY(table);
        QTRY_VERIFY_WITH_TIMEOUT(table->touchesEnabled(), 10000);
        QVERIFY(!table->advice()->adviceButton());
        QVERIFY(table->tournament());
        const QString gameID = table->gameID().value_or(QString());
        // Held separately so that the counts can be read after the table has given way to the
        // result.
        const TournamentPtr tournament = table->tournament();
        const qint64 played = tournament->nbDealPlayed();
        // This just opens the question; the deal is given up when "Yes" is clicked.
        table->forfaitDeal();
        QVXPopupBasic* confirm = currentPopup<QVXPopupBasic>();
        QVERIFY(confirm);
        QVXRoundedButton* yes = buttonTitled(confirm, L(QStringLiteral("Yes")));
        QVERIFY(yes);
        QTest::mouseClick(yes, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(DealResultStub::last, 10000);
        // A deal given up counts as played.
        QCOMPARE(tournament->nbDealPlayed(), played + 1);
        // The cast gives both sides the same type, as QCOMPARE requires.
        QCOMPARE(tournament->currentDealIndex(), qint64(-1));
        // The server must have dropped the game, so looking it up by its ID finds nothing.
        QVERIFY(!local->gameRoutes().game(gameID));
    }

    // When the server refuses to end the game, the player gets an error and no result, and
    // confirming the error leaves the table.
    void forfeitRefused() {
        QPointer<GameViewControllerX> table = openTraining();
        QVERIFY(table);
        QTRY_VERIFY_WITH_TIMEOUT(table->touchesEnabled(), 10000);
        // Queued before "Yes" is clicked, so that the refusal is what the leaveGame request
        // receives.
        local->server().enqueueAnswer(
            "game", "leaveGame",
            ScriptedAnswer::exception(QStringLiteral("GAME_ERROR"), QStringLiteral("no")));
        table->forfaitDeal();
        QTest::mouseClick(buttonTitled(currentPopup<QVXPopupBasic>(), L(QStringLiteral("Yes"))),
                          Qt::LeftButton);
        // The question and the error are popups of the same type, so the title is needed to tell
        // that the error has replaced the question.
        QTRY_VERIFY_WITH_TIMEOUT(currentPopup<QVXPopupBasic>() &&
                                     currentPopup<QVXPopupBasic>()->titleStr == L(QStringLiteral("Error")),
                                 10000);
        QVERIFY(!DealResultStub::last);
        QTest::mouseClick(buttonTitled(currentPopup<QVXPopupBasic>(), L(QStringLiteral("Ok"))),
                          Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(wc().currentViewController() != table, 10000);
    }

    // Giving up the deal while the server is away says so in a player's words, not the network's.
    void forfeitWhileTheServerIsAway() {
        QPointer<GameViewControllerX> table = openTraining();
        QVERIFY(table);
        QTRY_VERIFY_WITH_TIMEOUT(table->touchesEnabled(), 10000);
        // Destroys the server under the open table. From here local is null, so routes() and the
        // request lists cannot be used in this test.
        local.reset();
        // The deal is given up after the session has noticed the loss, so the case does not depend
        // on how fast the event channel closes.
        QTRY_VERIFY_WITH_TIMEOUT(!core().eventManager()->isOpen(), 10000);
        table->forfaitDeal();
        QTest::mouseClick(buttonTitled(currentPopup<QVXPopupBasic>(), L(QStringLiteral("Yes"))),
                          Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(currentPopup<QVXPopupBasic>() &&
                                     currentPopup<QVXPopupBasic>()->titleStr == L(QStringLiteral("Error")),
                                 10000);
        // The text must be the one for kServerNotResponding, whatever the network layer reported.
        QCOMPARE(currentPopup<QVXPopupBasic>()->explStr,
                 QVErrors::stringForError(QVErrors::kServerNotResponding));
    }
};

QTEST_MAIN(TestReplayAdvice)
#include "tst_replayadvice.moc"
