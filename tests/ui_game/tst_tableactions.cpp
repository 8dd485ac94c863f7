/*
 * Drives the actions of a game table without a server or visible dialogs, and checks what they
 * send and show, and in which order. Each test builds a Fixture, whose constructor sets up the
 * table and then swaps the action hooks for lambdas that write to one log and keep the callbacks
 * they receive. A test starts an action, presses a popup's button by calling the kept callback,
 * and compares the log or the setups handed on for a new table. The core and the main window
 * controller are shared by all tests, so whatever a test leaves on them reaches the next one.
 */
#include "model/Deal.h"
#include "model/Table.h"
#include "platform/Localization.h"
#include "platform/UserDefaults.h"
#include "records/DuelHistory.h"
#include "records/TableTournament.h"
#include "session/QVCore.h"
#include "ui/game/GameTableActions.h"
#include "ui/game/GameViewControllerX.h"
#include "ui/shell/QVXMainWindowController.h"
#include "ui/shell/QVXPopupBasic.h"

#include <QtTest>

using namespace qv;

namespace {

// A table that is never shown; every server call and popup of its actions is recorded.
struct Fixture {
    GameViewControllerX table{TableServices(QVCore::sharedCore())};
    // One log for all the recording hooks, so a comparison checks the order of the steps as well
    // as their presence.
    QStringList calls;
    QList<GameTableSetup> opened;
    // The answers of the latest choice popup. They stay callable after use, which lets a test
    // press Yes twice; an empty one means the popup was given nothing to do for that button.
    std::function<void()> yes;
    std::function<void()> no;
    std::function<void(bool)> playAgain;
    // The table's own "Play again" popup, before the fixture records it instead.
    std::function<void(bool, std::function<void(bool)>)> realPlayAgain;

    // adjust runs before setSetup, so its changes are part of what the table is first given.
    explicit Fixture(bool duel, const std::function<void(GameTableSetup&)>& adjust = {}) {
        GameTableSetup setup;
        setup.deal = std::make_shared<Deal>();
        setup.deal->setDealID(QStringLiteral("D1"));
        setup.table = std::make_shared<Table>();
        setup.tournament = std::make_shared<Tournament>();
        // The category and the deal ID D1 come back in the expected entry "replay D1 5 ...";
        // change them together.
        setup.tournament->setCategoryID(5);
        setup.gameID = QStringLiteral("G1");
        // A record made from an empty dictionary is enough, as the tests look only at whether one
        // is present.
        if (duel)
            setup.duelHistory = DuelHistory::fromDictionnary({});
        if (adjust)
            adjust(setup);
        table.setSetup(setup);
        GameTableActions::Hooks& h = table.actions()->hooks();
        // Has to be read before the assignment below replaces it.
        realPlayAgain = h.playAgainPopup;
        // Only the message is logged, since it tells one question from another; the last callback
        // is dropped.
        h.choicePopup = [this](const QString&, const QString& message, const QString&, const QString&,
                               std::function<void()> y, std::function<void()> n, std::function<void()>) {
            calls << QStringLiteral("choice ") + message;
            yes = std::move(y);
            no = std::move(n);
        };
        h.playAgainPopup = [this](bool, std::function<void(bool)> replay) {
            calls << QStringLiteral("play again");
            playAgain = std::move(replay);
        };
        h.closePopup = [this] { calls << QStringLiteral("close"); };
        h.handleError = [this](const ErrorPtr&) { calls << QStringLiteral("error"); };
        // Answers before returning, so the new table's setup is already recorded when playAgain
        // returns. The game ID G2 differs from the first table's G1, which shows that the setup
        // took it from the answer.
        h.replay = [this](const QString& dealID, qint64 category, bool skipBids,
                          GameTableActions::ReplayDone done) {
            calls << QStringLiteral("replay %1 %2 %3").arg(dealID).arg(category).arg(skipBids);
            TableTournament answer;
            answer.setCurrentDeal(std::make_shared<Deal>());
            answer.setTable(std::make_shared<Table>());
            answer.setGameID(QStringLiteral("G2"));
            done(answer, nullptr);
        };
        h.showTable = [this](const GameTableSetup& setup) {
            calls << QStringLiteral("table");
            opened << setup;
        };
    }
};

} // namespace

class TestTableActions : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() {
        UserDefaults::useTemporaryStore();
        Localization::shared().setLanguage(QStringLiteral("en"));
    }

    // The side bar's replay keeps the duel record; restarting a replay opens a table without it,
    // and the popup closes after the new table shows.
    void replayKeepsTheDuel_data() {
        QTest::addColumn<bool>("restart");
        QTest::addColumn<bool>("skipBids");
        QTest::newRow("replay with the auction") << false << false;
        QTest::newRow("replay the cards") << false << true;
        QTest::newRow("restart with the auction") << true << false;
        QTest::newRow("restart the cards") << true << true;
    }
    // With restart and skipBids both true the log reads: choice, play again, close, "replay D1 5
    // 1", table, close. A plain replay has neither the question in front nor the second close.
    void replayKeepsTheDuel() {
        QFETCH(bool, restart);
        QFETCH(bool, skipBids);
        Fixture f(true);
        bool accepted = false;
        if (restart) {
            f.table.actions()->restartReplay([&accepted] { accepted = true; });
            // Asking alone must not count as acceptance; only Yes may run the callback.
            QVERIFY(!accepted);
            f.yes();
            QVERIFY(accepted);
        } else {
            f.table.replayDeal();
        }
        // Calling an empty std::function throws, so a popup that was not asked for fails here
        // instead.
        QVERIFY(f.playAgain);
        f.playAgain(skipBids);
        QCOMPARE(f.opened.size(), 1);
        QCOMPARE(bool(f.opened.first().duelHistory), !restart);
        QCOMPARE(f.opened.first().gameID, std::optional<QString>(QStringLiteral("G2")));
        QCOMPARE(f.opened.first().tournament, f.table.tournament());
        QStringList expected{QStringLiteral("play again"), QStringLiteral("close"),
                             QStringLiteral("replay D1 5 %1").arg(skipBids), QStringLiteral("table")};
        if (restart) {
            expected.prepend(QStringLiteral("choice ") + L(QStringLiteral("Restartconfirmation")));
            expected << QStringLiteral("close");
        }
        QCOMPARE(f.calls, expected);
    }

    // The card play alone is offered only when the deal played again was bid to a contract: a viewed
    // game shows its own result, a replay carries the one of the deal it replays to its next table.
    void cardPlayOnlyAfterAnAuction_data() {
        QTest::addColumn<bool>("replay");
        QTest::addColumn<QString>("contract");
        QTest::addColumn<qint64>("score");
        QTest::addColumn<bool>("cardsOnly");
        // In the viewed rows the contract and score decide the outcome; a replay row hands its
        // cardsOnly value straight to the setup.
        QTest::newRow("viewed contract") << false << "4S" << qint64(420) << true;
        QTest::newRow("viewed pass") << false << "PA" << qint64(0) << false;
        QTest::newRow("viewed forfeit") << false << QString() << qint64(-32000) << false;
        QTest::newRow("replay of a contract") << true << "4S" << qint64(420) << true;
        QTest::newRow("replay of a forfeit") << true << "4S" << qint64(-32000) << false;
    }
    void cardPlayOnlyAfterAnAuction() {
        QFETCH(bool, replay);
        QFETCH(QString, contract);
        QFETCH(qint64, score);
        QFETCH(bool, cardsOnly);
        Fixture f(false, [&](GameTableSetup& setup) {
            // A replay's deal is still being bid; what it replays came with the table.
            if (replay) {
                setup.deal->setIsReplay(true);
                setup.cardsReplayable = cardsOnly;
                return;
            }
            setup.deal->setIsClosed(true);
            // Without a contract string the closed deal is left with no contract at all, as in the
            // forfeit row.
            if (!contract.isEmpty())
                setup.deal->setContract(Contract::fromContract(contract, 2));
            setup.viewerScore = score;
        });
        // The real popup is needed here, because the test reads its buttons.
        f.table.actions()->hooks().playAgainPopup = f.realPlayAgain;
        f.table.replayDeal();
        auto* popup = qobject_cast<QVXPopupBasic*>(QVXMainWindowController::wController().currentPopup());
        QVERIFY(popup);
        QStringList titles;
        for (const QVXPopupButtonDataPtr& b : popup->btnDatas)
            titles << b->title();
        QStringList expected{L(QStringLiteral("replayDeal")), L(QStringLiteral("Cancel"))};
        // The card play goes between the full replay and Cancel, so the full replay stays first,
        // which the handler call below relies on.
        if (cardsOnly)
            expected.insert(1, L(QStringLiteral("replayCards")));
        QCOMPARE(titles, expected);
        popup->btnDatas.first()->handler()(nullptr);
        QCOMPARE(f.opened.size(), 1);
        // The full replay was chosen, yet the next table must still know whether the cards alone
        // may be replayed.
        QCOMPARE(f.opened.first().cardsReplayable, cardsOnly);
        // The popup sits on the shared window and would otherwise still be current for the next
        // row.
        QVXMainWindowController::wController().closePopup();
    }

    void cancelMakesNoCall() {
        Fixture f(false);
        bool kept = false;
        // No acceptance callback is passed; No must close the popup and run the second callback,
        // without reaching "play again".
        f.table.actions()->restartReplay({}, [&kept] { kept = true; });
        QVERIFY(!kept);
        f.no();
        QCOMPARE(f.calls, (QStringList{QStringLiteral("choice ") + L(QStringLiteral("Restartconfirmation")),
                                       QStringLiteral("close")}));
        QVERIFY(kept);
    }

    void failedReplayKeepsTheTable() {
        Fixture f(false);
        f.table.actions()->hooks().replay = [](const QString&, qint64, bool,
                                               GameTableActions::ReplayDone done) {
            done(std::nullopt, Error::make(QStringLiteral("test"), 1, QStringLiteral("no")));
        };
        f.table.replayDeal();
        f.playAgain(false);
        QCOMPARE(f.calls, (QStringList{QStringLiteral("play again"), QStringLiteral("close"),
                                       QStringLiteral("error")}));
        QVERIFY(f.opened.isEmpty());
    }

    // Giving up a duel's tournament asks with the duel's own question.
    void withdrawFromDuel() {
        Fixture f(true);
        f.table.forfaitTournoi();
        QCOMPARE(f.calls,
                 QStringList{QStringLiteral("choice ") + L(QStringLiteral("WithdrawOnDefiConfirmation"))});
        // The question is asked without a callback for No.
        QVERIFY(!f.no);
    }

    // A second press of Yes while the withdrawal is out sends nothing; once it has failed, Yes
    // may send again.
    void oneCallPerConfirmation_data() {
        QTest::addColumn<bool>("wholeTournament");
        QTest::newRow("deal") << false;
        QTest::newRow("tournament") << true;
    }
    void oneCallPerConfirmation() {
        QFETCH(bool, wholeTournament);
        Fixture f(false);
        QList<GameTableActions::Done> sent;
        GameTableActions::Hooks& h = f.table.actions()->hooks();
        // Keeping the callback unanswered holds the call in flight until the test answers it.
        h.leaveGame = [&sent](const QString&, GameTableActions::Done done) { sent << done; };
        h.withdrawOnTournament = [&sent](const QString&, qint64, GameTableActions::Done done) {
            sent << done;
        };
        h.infoPopup = [&f](const QString& title, const QString&, const QString&, std::function<void()>,
                           std::function<void()>) { f.calls << title; };
        if (wholeTournament)
            f.table.forfaitTournoi();
        else
            f.table.forfaitDeal();
        QVERIFY(f.yes);
        f.yes();
        f.yes();
        QCOMPARE(sent.size(), 1);
        // False reports failure, here without an error object; the next Yes must then send a
        // second call.
        sent.first()(false, nullptr);
        f.yes();
        QCOMPARE(sent.size(), 2);
    }

    // The window's overlay is held while a withdrawal is out and let go once: by the answer, or
    // with the table when the table goes first; the late answer changes nothing.
    void overlayWhileTheCallIsOut() {
        const QVXMainWindowController& window = QVXMainWindowController::wController();
        // Declared before the fixture and outside it, so the callbacks outlive the table.
        QList<GameTableActions::Done> sent;
        auto f = std::make_unique<Fixture>(false);
        GameTableActions::Hooks& h = f->table.actions()->hooks();
        h.leaveGame = [&sent](const QString&, GameTableActions::Done done) { sent << done; };
        h.infoPopup = [](const QString&, const QString&, const QString&, std::function<void()>,
                         std::function<void()>) {};
        f->table.forfaitDeal();
        f->yes();
        QCOMPARE(window.activityHolds(), 1);
        // Taking the callback out leaves the list empty, so the later takeFirst gets the second
        // call's answer.
        sent.takeFirst()(false, nullptr);
        QCOMPARE(window.activityHolds(), 0);

        f->yes();
        QCOMPARE(window.activityHolds(), 1);
        // Destroys the table with its call unanswered, which must release the hold.
        f.reset();
        QCOMPARE(window.activityHolds(), 0);
        // Even a success arriving now must leave the count at 0, not release a second time.
        sent.takeFirst()(true, nullptr);
        QCOMPARE(window.activityHolds(), 0);
    }

    void cleanupTestCase() { QVXMainWindowController::resetShared(); }
};

QTEST_MAIN(TestTableActions)
#include "tst_tableactions.moc"
