/*
 * Drives one replay from end to end: a signed-in session with a scripted server, the popup's
 * second button, the request that goes out, and the table setup that reaches the shell. Session,
 * shared core, window controller and popup manager are set up in that order and taken down from
 * the inside out, since the inner ones work on the outer ones.
 */
#include "../session/SessionFixture.h"
#include "ui/shell/QVXMainWindowController.h"
#include "ui/shell/QVXPopupManager.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QMainWindow>
#include <QTest>

using namespace qv;
using namespace qv::test;

class TestDuelReplay : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // "Replay the card play only" asks the server for the duel deal without bids and hands the
    // answered table, with the duel's opponent and history, to the window.
    void replayOpensTable() {
        SessionFixture session;
        // Started and signed in before the core is handed over: `session.core` is moved from
        // further down and must not be used after that. The server and the shell stay with the
        // fixture.
        QVERIFY(session.start());
        QVERIFY(session.signIn()->success);
        // The answer is scripted before the click that asks for it. Its `replayEnabled` of false
        // must arrive as `replayDisabled` true.
        session.server.setAnswer(
            "game", "replay",
            ScriptedAnswer::data(QJsonObject{
                {"tableTournament", QJsonObject{{"gameIDstr", "G7"}, {"replayEnabled", false}}}}));
        QVCore::installShared(std::move(session.core));
        {
            // The inner block makes the window die before the core is reset; both managers are
            // reset while the window still lives.
            QVXMainWindowController::resetShared();
            QMainWindow window;
            window.resize(1200, 800);
            QVXMainWindowController& controller = QVXMainWindowController::wController();
            controller.setWindow(&window);
            window.show();
            QVXPopupManager::resetShared();
            DuelHistoryPtr history = DuelHistory::fromDictionnary(QJsonObject{});
            QVERIFY(history);
            // The deal's id "D1" is also the one handed to `replayDeal`, and has to come back in
            // the request body.
            const QJsonObject deal{{"dealIDstr", "D1"},
                                   {"playedPlayer1", true},
                                   {"contractPlayer1", "4S"},
                                   {"declarerPlayer1", "S"}};
            const DuelPtr duel = Duel::fromDictionary(QJsonObject{{"listDeal", QJsonArray{deal}}});
            QVXPopupBasic* p =
                QVXPopupManager::sharedManager().replayDeal(duel, history, QStringLiteral("D1"));
            // Index 1 is the second choice of the popup, the one that leaves out the bids.
            QVXRoundedButton* cardsOnly = p->btnArray()[1];
            QTest::mouseClick(cardsOnly, Qt::LeftButton, {}, cardsOnly->rect().center());
            // Request and answer pass through the event loop; the setup appearing in the shell
            // marks the end of the exchange, so the checks after it need no wait.
            QTRY_COMPARE(session.shell.tables.size(), 1);
            const QJsonObject body = session.server.requestsTo("game", "replay").first().json();
            QCOMPARE(body.value("dealIDstr"), QJsonValue("D1"));
            QCOMPARE(body.value("categoryID"), QJsonValue(5));
            QCOMPARE(body.value("skipBids"), QJsonValue(true));
            const GameTableSetup& setup = session.shell.tables.first();
            QCOMPARE(setup.gameID, std::optional<QString>(QStringLiteral("G7")));
            QVERIFY(setup.replayDisabled);
            // The setup has to hold the history that was passed in, and take the opponent from its
            // second player.
            QCOMPARE(setup.duelHistory, history);
            QCOMPARE(setup.duelOpponent, history->player2());
            // Opening the table also has to clear the way: no popup left, and the activity overlay
            // either absent or hidden.
            QVERIFY(!controller.popupShown());
            QVERIFY(!controller.activityWindow() || !controller.activityWindow()->isVisible());
            QVXPopupManager::resetShared();
            QVXMainWindowController::resetShared();
        }
        QVCore::resetShared();
    }
};

QTEST_MAIN(TestDuelReplay)
#include "tst_duelreplay.moc"
