/*
 * Plays whole bridge deals through the real game window against a local game server, clicking
 * calls and cards as a user would, then compares the outcome with what the server recorded. Every
 * test starts from a fresh session and window set up in init, and opens its table through
 * openTraining. Three of the tests are variants of playWholeDeal: over the socket, by polling, and
 * ended by a claim. The full-disk test first has a call refused, then uses the same method to
 * finish the deal. Messages from the table gather in popups, and DealResultStub::last tells that
 * the deal result was reached.
 */
#include "TableBidding.h"
#include "TableOpening.h"
#include "TableSessionFixture.h"

#include "CallTestFixture.h"
#include "FullDisk.h"
#include "LocalServer.h"
#include "SceneClick.h"
#include "Screenshot.h"
#include "TestGameServer.h"
#include "engine/LocalBiddingSystem.h"
#include "services/LocalResultRoutes.h"

#include "calls/ResultService.h"
#include "events/EventManager.h"
#include "model/Hand.h"
#include "platform/Localization.h"
#include "records/PlayerInfo.h"
#include "records/TableTournament.h"
#include "session/GameStarters.h"
#include "session/QVMessageManager.h"
#include "session/SessionSummaries.h"
#include "ui/game/GameViewControllerX.h"
#include "ui/kit/BidItemX.h"
#include "ui/kit/QVXRoundedButton.h"
#include "ui/kit/TapisView.h"
#include "ui/shell/DealResultScreen.h"
#include "ui/shell/QVXMainWindowController.h"
#include "ui/shell/QVXPopupBasic.h"
#include "ui/shell/ScreenFactory.h"
#include "ui/table/CardView.h"
#include "ui/table/GameSideBarViewController.h"
#include "ui/table/HandDisplay.h"
#include "ui/table/TableCenterView.h"

#include <QAbstractButton>
#include <QElapsedTimer>
#include <QLabel>
#include <QMainWindow>
#include <QTemporaryDir>
#include <QtTest>

using namespace qv;
using namespace qv::test;

namespace {

// Gives an empty list when no popup is open, so a caller can poll it until some text appears.
QStringList popupTexts() {
    QStringList texts;
    if (const QWidget* popup = QVXMainWindowController::wController().currentPopup())
        for (const QLabel* label : popup->findChildren<QLabel*>())
            texts << label->text();
    return texts;
}

} // namespace

class TestGameDeal : public QObject, public TableSessionFixture {
    Q_OBJECT

    QStringList popups;
    // Filled by the full-disk test alone. It owns the folder that holds the server's data file,
    // and resetting it deletes that folder.
    std::unique_ptr<QTemporaryDir> m_dataDir;

    // Free training opened on the window, with the settings of a quick deal.
    GameViewControllerX* openTraining(QSize size) {
        // The settings are changed before the deal is started, so the table is built with them
        // already in place.
        const PlayerSettingsPtr settings = core().player()->settings();
        settings->setCardPlayMode(2);
        settings->setAutoCollectTricks(0.05f);
        settings->setAnimationSpeed(1.0f);
        // The play loop clicks a card once and then expects it to be on its way, so no confirming
        // click may be asked for.
        settings->setConfirmPlayedCards(false);
        // Waits up to 10 seconds for the start. Without an answer the method returns null, which
        // callers must check before using the table.
        const std::optional<TableTournament> answer = startTraining(10000);
        if (!answer)
            return nullptr;
        GameViewControllerX* table = tableFromAnswer(*answer);
        // Messages are recorded as "title:message" and their handlers are not run. Tests that
        // expect a smooth deal check that the list is still empty at the end, and print it when
        // something else fails.
        table->setInfoPopup([this](const QString& title, const QString& message, const QString&,
                                   std::function<void()>) { popups << title + QLatin1Char(':') + message; });
        window->resize(size);
        window->show();
        QVXMainWindowController::wController().showViewController(table);
        return table;
    }

    // Plays the deal by clicks until the deal result shows; the screenshots carry the suffix. With
    // claim, the user claims no trick at his first turn of the play and clicks the table centre
    // once every card is shown.
    void playWholeDeal(const QString& suffix, QSize size, bool claim = false) {
        // A QPointer, because the table can be destroyed while the loop below is still running; it
        // then reads as null instead of dangling.
        QPointer<GameViewControllerX> table = openTraining(size);
        QVERIFY(table);
        // Short timings: no animation, the collection after 0.05 s.
        table->setAnimationsEnabled(false);
        // The deal, the game ID and the table ID are taken now because the checks after the loop
        // need them when the table may be gone.
        const DealPtr deal = table->deal();
        const QString gameID = table->gameID().value_or(QString());
        const qint64 tableID = table->table()->ID();
        std::function<void()> play;
        table->setContractPanel([&play](const Contract&, const DealEndRules::PanelButtons& buttons,
                                        std::function<void()> onPlay, std::function<void()> onClose) {
            // The chosen handler is only stored here. The loop runs it on a later pass, once the
            // table has finished opening its panel.
            play = buttons.button2 == DealEndRules::PanelAction::Play ? onPlay : onClose;
        });
        // Minus 1 means the claim popup has not opened yet. The popup's callback replaces it with
        // the number of tricks left, which also keeps the loop from claiming twice.
        qint64 claimOffered = -1;
        table->setClaimPopup([&claimOffered](qint64 remaining, std::function<void(qint64)> claimTricks) {
            claimOffered = remaining;
            claimTricks(0);
        });
        QStringList shots;
        // Saves one picture per name. The loop asks for the same name on many passes, and only the
        // first request counts.
        auto shot = [&](const QString& name) {
            if (shots.contains(name))
                return;
            shots << name;
            saveScreenshot(window.get(), QStringLiteral("game_deal_%1_%2").arg(name, suffix));
        };
        QElapsedTimer clock;
        clock.start();
        // Each pass makes at most one move, then goes back to waiting. The loop ends when the deal
        // result is reached or after 60 seconds, and the check after it tells the two apart.
        while (!DealResultStub::last && clock.elapsed() < 60000) {
            // Runs the event loop for a moment; server answers, timers and the robots' moves reach
            // the table here.
            QTest::qWait(2);
            if (!table)
                continue;
            if (play) {
                // The stored handler is emptied before it is called, so a new one set during the
                // call is kept for the next pass.
                std::exchange(play, nullptr)();
                continue;
            }
            // Twelve tricks make 48 cards, so at 50 the last trick is half played.
            if (deal->playedCardNumber() >= 50)
                shot(QStringLiteral("end"));
            if (!table->touchesEnabled() || table->waitingForTrickCollection())
                continue;
            if (table->needTouchToContinue()) {
                // The table should ask for a touch only after a claim. In a deal played to the end
                // this stops the test.
                QVERIFY(claim);
                // Every card of the deal back in its hand, face up.
                qsizetype shown = 0;
                for (HandDisplay* hand : table->playersHand())
                    for (CardView* card : hand->cards())
                        shown += card->frontVisible() ? 1 : 0;
                // Four hands of 13 cards, each turned face up.
                QCOMPARE(shown, 52);
                QVERIFY(table->playedCards().isEmpty());
                shot(QStringLiteral("claimed"));
                if (!shell.reportBody) {
                    // The claim button has become the report button, and it opens the report.
                    QVXRoundedButton* report = table->sideBar()->getClaimButton();
                    QCOMPARE(report->title(), L(QStringLiteral("ReportDeal")));
                    QTest::mouseClick(report, Qt::LeftButton);
                    QTRY_VERIFY_WITH_TIMEOUT(shell.reportBody, 10000);
                    // The captured report must name this deal and carry a non-empty pbn text.
                    const QJsonObject sent = QJsonDocument::fromJson(*shell.reportBody).object();
                    const QJsonObject dealPart = sent.value(QStringLiteral("deal")).toObject();
                    QCOMPARE(dealPart.value(QStringLiteral("dealIdstr")).toString(), deal->dealID());
                    QVERIFY(!sent.value(QStringLiteral("pbn")).toString().isEmpty());
                    QVERIFY(popups.isEmpty());
                }
                // The point is computed in scene coordinates, 60 units below the centre, then
                // mapped to the view, since the simulated click takes widget coordinates.
                const QPoint centre = table->getTapisView()->mapFromScene(
                    table->tableCenterView()->frame().center() + QPointF(0, 60));
                QTest::mouseClick(table->getTapisView()->viewport(), Qt::LeftButton, {}, centre);
                continue;
            }
            if (table->isBidsPhase()) {
                // Nothing to do while another seat is to call, or when the user's call for this
                // turn has been made and the turn has not moved on yet.
                if (table->currentPlayer() != table->playerOnTable() || table->bidHasBeenPlayedForThisTurn())
                    continue;
                shot(QStringLiteral("auction"));
                clickChosenCall(table);
                // A check that fails inside a called function returns from that function only, so
                // the failure has to be looked for here to stop the test.
                if (QTest::currentTestFailed())
                    return;
                continue;
            }
            const qint64 seat = table->currentPlayer();
            // The seat to play is not always the user's own, as a declarer also plays dummy's
            // cards; the deal decides whether the user may play for it.
            if (!deal->userCanPlay(table->table(), seat, table->playerID(), false))
                continue;
            if (claim) {
                if (claimOffered == -1)
                    table->claimButtonClicked();
                continue;
            }
            // Taken before the click, so that the check at the end of the pass can see whether the
            // count grew.
            const qint64 played = deal->playedCardNumber();
            if (played >= 1)
                shot(QStringLiteral("first_lead"));
            // Five tricks make 20 cards, so from 22 on the sixth trick is under way or finished.
            if (played >= 22)
                shot(QStringLiteral("mid_play"));
            // The hands are stored by their position on the screen, not by seat, so the seat is
            // converted first.
            HandDisplay* hand = table->playersHand().at(size_t(table->positionOfPlayer(seat)));
            for (CardView* card : hand->cards()) {
                // Skips cards whose suit may not be played now. The first card of an allowed suit
                // is clicked and the search stops, so one pass plays one card.
                if (!deal->colorCanBePlayed(card->card()->color(), seat))
                    continue;
                QVERIFY(click(table->getTapisView(), card));
                break;
            }
            // After the click either the table has stopped taking touches or the card count has
            // grown. If neither holds, the click had no effect, or the hand had no card to offer,
            // and the loop would spin until its time limit.
            QVERIFY2(!table->touchesEnabled() || deal->playedCardNumber() > played,
                     qPrintable(QStringLiteral("nothing played after %1 cards; ").arg(played) +
                                popups.join(u'|')));
        }
        QVERIFY2(DealResultStub::last, qPrintable(popups.join(u'|')));
        QCOMPARE(DealResultStub::last->dealID, deal->dealID());
        QCOMPARE(DealResultStub::last->category, 1);
        QVERIFY(DealResultStub::last->fromGame);
        QVERIFY(popups.isEmpty());
        // A claim closes the deal before all cards are played; a deal played to the last card is
        // not marked closed.
        QVERIFY(deal->isClosed() == claim);
        if (claim) {
            QVERIFY(claimOffered > 0);
            QVERIFY(deal->claimed());
        } else {
            QCOMPARE(deal->playedCards().size(), 52);
        }
        // Once the deal is over, the event channel must no longer point at the table.
        QCOMPARE(core().eventManager()->tableID(), -1);
        // Stays at -1 when the server holds no game with this ID or the game has no score.
        qint64 serverScore = -1;
        // The calls are joined by hyphens: "1S-PA-PA-PA" splits into four parts, to be matched by
        // four calls in the table's auction.
        QString serverBids;
        for (const auto& game : local->state().games().gamesOf(core().player()->playerID()))
            if (game->gameID == gameID) {
                serverScore = game->record.value(QStringLiteral("score")).toInteger(-1);
                serverBids = game->record.value(QStringLiteral("bidList")).toString();
            }
        QCOMPARE(deal->score(), serverScore);
        // The echoes of the user's own calls were not applied a second time.
        QCOMPARE(deal->playedBids().size(), serverBids.split(u'-').size());
        for (const RecordedRequest& r :
             local->server().requestsTo(QStringLiteral("game"), QStringLiteral("playBid"))) {
            // Calls are sent as two characters, such as "PA" for a pass, together with the step
            // they belong to.
            QCOMPARE(r.json().value(QStringLiteral("bid")).toString().size(), 2);
            QVERIFY(r.json().contains(QStringLiteral("step")));
        }
        // The channel named the table while the deal lasted.
        bool named = false;
        for (const RecordedRequest& r : local->server().requests())
            named = named || r.json().value(QStringLiteral("tableID")).toInteger(-1) == tableID;
        // When polling, the table ID has to appear in some request; with the socket, an open
        // connection is enough.
        QVERIFY(named || local->server().openSocketCount() > 0);
    }

private Q_SLOTS:
    void init() {
        QVERIFY(startSession());
        openWindow();
        DealResultStub::install();
        popups.clear();
        // Emptied for each test, because the claim run sends its report only while no report has
        // been captured.
        shell.reportBody.reset();
        // The side bar asks the server for the deal's result, as the application wires it.
        GameSideBarViewController::setSummaryFetcher([](const QString& dealID, qint64 categoryID,
                                                        qint64 nbMax,
                                                        GameSideBarViewController::SummaryHandler done) {
            // The callback below holds a copy of this shared pointer, which keeps the service
            // alive until its answer arrives.
            auto service = std::make_shared<ResultService>(core().coreServer());
            service->getDealResultSummaryWithDealID(
                dealID, categoryID, nbMax,
                [service, done](const std::optional<DealResultSummary>& summary, const ErrorPtr& error) {
                    done(summary, error ? error->localizedDescription() : QString());
                });
        });
    }
    void cleanup() {
        // The fetcher is static and would otherwise stay installed after the session it uses has
        // stopped.
        GameSideBarViewController::setSummaryFetcher({});
        stopSession();
        dataPath.clear();
        // The folder is deleted last, after the session using the file in it has been stopped.
        m_dataDir.reset();
    }

    // The auction and every card by clicks, with the event socket.
    void wholeDealOverTheSocket() {
        // Makes sure the connection is open before the deal starts, so the run really goes over
        // the socket.
        QTRY_VERIFY_WITH_TIMEOUT(local->server().openSocketCount() > 0, 10000);
        playWholeDeal(QStringLiteral("1280x800"), {1280, 800});
    }

    // The same with the socket refused: the channel polls with the table's id.
    void wholeDealByPolling() {
        local->server().setRefuseWebSockets(true);
        core().eventManager()->setMode(EventManager::Mode::polling);
        playWholeDeal(QStringLiteral("800x600"), {800, 600});
        bool polled = false;
        for (const RecordedRequest& r : local->server().requests())
            polled = polled || (r.endPoint == QLatin1String("getEvents") &&
                                r.json().value(QStringLiteral("tableID")).toInteger(-1) > 0);
        QVERIFY(polled);
    }

    // A claim at the user's first turn ends the deal; every card is shown until a click on the
    // table centre leads on.
    void claimedDealShowsEveryCard() { playWholeDeal(QStringLiteral("claim"), {1280, 800}, true); }

    // A call the server cannot save, its disk being full, is refused with a text that says so and
    // the table closes; once there is room the same deal goes on from where it was, to its end.
    void callRefusedOnAFullDiskGoesOnOnceThereIsRoom() {
        // The session started by init has no data file. It is stopped and started again with
        // dataPath set, so that the server has a file to write and a full disk can make it fail.
        stopSession();
        m_dataDir = std::make_unique<QTemporaryDir>();
        dataPath = m_dataDir->filePath(QStringLiteral("local-server.json"));
        QVERIFY(startSession());
        openWindow();
        DealResultStub::install();
        QPointer<GameViewControllerX> table = openTraining({800, 600});
        QVERIFY(table);
        table->setAnimationsEnabled(false);
        // Both IDs are kept aside, since the table closes in the middle of the test.
        const QString gameID = table->gameID().value_or(QString());
        const std::optional<QString> dealID = table->deal()->dealID();
        QTRY_VERIFY_WITH_TIMEOUT(table->touchesEnabled() && table->currentPlayer() == table->playerOnTable(),
                                 10000);
        QVERIFY(table->isBidsPhase());
        // The step before the refused call; the same value afterwards shows that the call left no
        // trace in the game.
        const qint64 step = local->gameRoutes().game(gameID)->step();
        QStringList told;
        {
            // The disk counts as full only inside this block, so later saves succeed again.
            const FullDisk full;
            clickChosenCall(table);
            // The text is stored in the same expression that tests it, so the checks below see the
            // words that ended the wait.
            QTRY_VERIFY_WITH_TIMEOUT(!(told = popupTexts()).isEmpty(), 10000);
        }
        QVERIFY2(told.join(u' ').contains(QStringLiteral("could not save")), qPrintable(told.join(u'|')));
        QVERIFY(local->gameRoutes().game(gameID));
        QCOMPARE(local->gameRoutes().game(gameID)->step(), step);
        auto* popup = qobject_cast<QVXPopupBasic*>(QVXMainWindowController::wController().currentPopup());
        QVERIFY(popup);
        QTest::mouseClick(popup->btnArray().first(), Qt::LeftButton);
        // Closing may destroy the table or just take it off the window; either one will do.
        QTRY_VERIFY_WITH_TIMEOUT(!table || !QVXMainWindowController::wController().screenIsGame(), 10000);

        // Opens training again instead of reusing the old table. The ID compared afterwards proves
        // that the server gave back the same deal.
        playWholeDeal(QStringLiteral("after_full_disk"), {800, 600});
        QCOMPARE(DealResultStub::last->dealID, dealID);
    }

    // Withdrawing by the side bar's buttons and the confirmation's Yes: the deal result follows,
    // on a deal the server holds as forfeited.
    void withdrawals_data() {
        // The column holds a localization key; the test translates it to find the button by the
        // text it shows.
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("wholeTournament");
        QTest::newRow("the deal") << QStringLiteral("WithdrawOnDeal") << false;
        QTest::newRow("the tournament") << QStringLiteral("WithdrawOnTournament") << true;
    }
    void withdrawals() {
        QFETCH(QString, button);
        QFETCH(bool, wholeTournament);
        QPointer<GameViewControllerX> table = openTraining({800, 600});
        QVERIFY(table);
        table->setAnimationsEnabled(false);
        const DealPtr deal = table->deal();
        const TournamentPtr tournament = table->tournament();
        QTRY_VERIFY_WITH_TIMEOUT(table->touchesEnabled(), 10000);
        // Clicks the first visible, enabled button with exactly this text and tells whether there
        // was one, which lets the caller repeat the search until the confirmation is open.
        const auto clickText = [this](const QString& text) {
            for (QAbstractButton* b : window->findChildren<QAbstractButton*>())
                if (b->isVisible() && b->isEnabled() && b->text() == text) {
                    QTest::mouseClick(b, Qt::LeftButton);
                    return true;
                }
            return false;
        };
        QVERIFY(clickText(L(button)));
        // Once: a second Yes while the call is out would send nothing more.
        QVERIFY(qv::test::waitFor([&] { return clickText(L(QStringLiteral("Yes"))); }, 5000));
        QTRY_VERIFY_WITH_TIMEOUT(DealResultStub::last, 10000);
        QVERIFY2(popups.isEmpty(), qPrintable(popups.join(u'|')));
        const QWidget* popup = QVXMainWindowController::wController().currentPopup();
        QStringList texts;
        if (popup)
            for (const QLabel* label : popup->findChildren<QLabel*>())
                texts << label->text();
        // No popup may remain once the result is reached. If one does, its texts are printed with
        // the failure.
        QVERIFY2(!popup, qPrintable(texts.join(u'|')));
        QVERIFY(DealResultStub::last->dealID);
        const QString shown = *DealResultStub::last->dealID;
        // Leaving the whole tournament may show a deal other than the open one, so only the
        // tournament's state is checked there. Leaving one deal must show that very deal.
        if (wholeTournament)
            QVERIFY(tournament->played());
        else
            QCOMPARE(shown, deal->dealID().value_or(QString()));
        // The deal shown is one the server holds, as forfeited.
        qint64 score = 0;
        // Looks the deal up by the ID that was shown, so the score comes from the server's record
        // and not from the table.
        for (const auto& game : local->state().games().gamesOf(core().player()->playerID()))
            if (game->record.value(QStringLiteral("dealIDstr")).toString() == shown)
                score = game->record.value(QStringLiteral("score")).toInteger();
        QCOMPARE(score, local::LocalResultRoutes::kForfeitScore);
    }
};

// Supplies the main function. The class with Q_OBJECT is declared in a source file, so the
// generated moc code has to be included after it.
QTEST_MAIN(TestGameDeal)
#include "tst_gamedeal.moc"
