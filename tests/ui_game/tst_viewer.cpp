/*
 * Plays training deals to their end on a local server, opens them again in the table's viewer and
 * checks steps, layout, sounds and texts. Most tests take a game id from finishGame, hand it to
 * openViewer, then drive the viewer by clicks or direct calls while waitStep runs the event loop
 * until a step is over. Session, window and a recording sound output are set up before each test
 * and taken down after it. Counts of cards in the hands, on the table and in the sound log show
 * what a step did. Two tests do without the viewer: one on refused calls, one on the side bar
 * during play.
 */
#include "TableOpening.h"
#include "TableSessionFixture.h"

#include "CallTestFixture.h"
#include "LocalServer.h"
#include "Screenshot.h"
#include "TestGameServer.h"
#include "engine/LocalBiddingSystem.h"
#include "engine/LocalCardPlayer.h"
#include "services/LocalGameRoutes.h"
#include "services/LocalViewRoutes.h"

#include "calls/GameService.h"
#include "events/EventManager.h"
#include "game/BidAdvisorRules.h"
#include "game/ViewerSteps.h"
#include "model/BridgeHelper.h"
#include "model/Hand.h"
#include "records/PlayerInfo.h"
#include "records/TableTournament.h"
#include "session/GameStarters.h"
#include "session/QVCore.h"
#include "session/QVMessageManager.h"
#include "sound/QVXSoundManager.h"
#include "sound/SoundOutput.h"
#include "ui/game/GameBidAdvisor.h"
#include "ui/game/GameViewControllerX.h"
#include "ui/game/GameViewerController.h"
#include "ui/kit/BidItemX.h"
#include "ui/kit/QVXRoundedButton.h"
#include "ui/kit/TapisView.h"
#include "ui/shell/QVXMainWindowController.h"
#include "ui/shell/QVXPopupManager.h"
#include "ui/shell/ScreenFactory.h"
#include "ui/table/CardView.h"
#include "ui/table/CenterTextItem.h"
#include "ui/table/GameSideBarViewController.h"
#include "ui/table/HandDisplay.h"
#include "ui/table/QVXBidAdvisorViewController.h"
#include "ui/table/QVXTricksViewerCell.h"
#include "ui/table/QVXTricksViewerViewController.h"
#include "ui/table/QVXViewerInfo.h"
#include "ui/table/TableCenterView.h"

#include <QLabel>
#include <QMainWindow>
#include <QtTest>

#include <algorithm>

using namespace qv;
using namespace qv::test;

namespace {

// Keeps the names of the effects in the order they were asked for and makes no sound. The music
// calls do nothing, so musicIsPlaying stays false even after startMusicFromStart.
struct HeardSounds : SoundOutput {
    QStringList effects;
    void playEffect(const QString& name) override { effects << name; }
    void startMusicFromStart() override {}
    void stopMusic() override {}
    bool musicIsPlaying() const override { return false; }
    // Counts by prefix, so other effects in the list do not disturb the figure. The list is not
    // cleared within a test: take the count before an action and compare the difference
    // afterwards.
    qsizetype cards() const {
        return std::count_if(effects.cbegin(), effects.cend(),
                             [](const QString& e) { return e.startsWith(QLatin1String("CARTE")); });
    }
};

} // namespace

// A finished game of the local server opened again at the table and stepped through.
class TestViewer : public QObject, public TableSessionFixture {
    Q_OBJECT

    HeardSounds* sounds = nullptr;

    // Plays a training deal to its end through the game calls; claims no trick once claimAfter
    // cards are down (never with -1). The id of the finished game.
    QString finishGame(qint64 claimAfter) {
        const std::optional<TableTournament> started = startTraining(10000);
        if (!started || !started->gameID())
            return {};
        const QString gameID = *started->gameID();
        GameService games(core().coreServer());
        // One callback serves every request here and adds one to answers whether the request
        // succeeded or not. Waiting for the next number lets the loop hold back a request until
        // the one before it is answered.
        int answers = 0;
        const auto counted = [&answers](bool, const ErrorPtr&) { ++answers; };
        games.startGameWithGameID(gameID, 0, QString(), 0, QString(), counted);
        // The QTRY macros leave the enclosing function with a bare return, which a function
        // returning a QString does not allow. The lambda gives them a void function to leave;
        // after a timeout the failure is recorded and finishGame itself runs on.
        [&] { QTRY_COMPARE_WITH_TIMEOUT(answers, 1, 10000); }();
        // Each pass sends one call, one card or one claim. The bound of 200 keeps a game that
        // makes no progress from looping for ever.
        for (int guard = 0; guard < 200; ++guard) {
            // Looked up afresh on each pass, because the routes give no game for this id once it
            // is over. That null is the normal way out of the loop.
            const LocalGame* game = local->gameRoutes().game(gameID);
            if (!game)
                break;
            const Deal& deal = game->deal();
            const int before = answers;
            if (game->phase() == LocalGame::Phase::Auction) {
                QList<QVBid> bids;
                for (const QVBidPtr& b : deal.playedBids())
                    bids << *b;
                // The call is worked out from the user's own hand and the calls made so far, then
                // sent as text together with the game's step. A call that has no text would go out
                // as an empty string.
                const QVBid call = LocalBiddingSystem::chooseCall(
                    LocalHandShape::fromHand(*deal.playerCards(LocalGameRoutes::kUserSeat)), bids);
                games.playBid(QVBid::stringForBidWithValue(call.value(), call.color()).value_or(QString()),
                              gameID, game->step(), counted);
            } else if (claimAfter >= 0 && deal.playedCardNumber() >= claimAfter) {
                // Claims zero tricks. claimAfter is a lower limit and not an exact point, since
                // the count is looked at once per pass: with 30, the claim goes out on the first
                // pass in the card play that finds 30 cards or more.
                GameService(core().coreServer()).claimWithNumTricks(0, gameID, game->step(), counted);
            } else {
                const CardPtr card = LocalCardPlayer::chooseCard(deal);
                games.playCard(Card::stringForCardWithValue(card->value(), card->color()), gameID, counted);
            }
            [&] { QTRY_COMPARE_WITH_TIMEOUT(answers, before + 1, 10000); }();
        }
        // A game the routes still hold was not finished, for instance because the guard ran out.
        // It gives the empty string, which every caller tests for before it opens the viewer.
        return local->gameRoutes().game(gameID) ? QString() : gameID;
    }

    // Fetches the finished game as a view and builds a table from it. Gives null when no view or
    // no deal came back, so callers must check the pointer first. A result, when given, is passed
    // on as the viewer's result along with the ranking type; without one, rankingType is ignored.
    GameViewControllerX* openViewer(const QString& gameID, QSize size,
                                    const std::optional<double>& result = std::nullopt,
                                    qint64 rankingType = 1) {
        std::optional<GameView> view;
        int calls = 0;
        GameService(core().coreServer())
            .viewGameWithCategoryID(1, gameID, [&](const std::optional<GameView>& v, const ErrorPtr&) {
                view = v;
                ++calls;
            });
        [&] { QTRY_COMPARE_WITH_TIMEOUT(calls, 1, 10000); }();
        if (!view || !view->deal())
            return nullptr;
        GameTableSetup setup;
        setup.deal = view->deal();
        setup.table = view->table();
        setup.tournament = view->tournament();
        if (result) {
            // The tournament is copied before its ranking type is changed, so the one held by the
            // fetched view keeps its own.
            setup.tournament = std::make_shared<Tournament>(*view->tournament());
            setup.tournament->setRankingType(rankingType);
            setup.viewerResult = result;
        }
        GameViewControllerX* table =
            GameViewControllerX::fromSetup(setup, TableServices(QVCore::sharedCore()));
        table->setAnimationsEnabled(false);
        // The window has its size and is on screen before the table goes in, so the table is
        // opened in a window of the size under test.
        window->resize(size);
        window->show();
        QVXMainWindowController::wController().showViewController(table);
        return table;
    }

    // Adds up the cards of all hands. In a full deal this is 52 less four for each trick stepped
    // through: 48 after the first, 28 after the sixth, 0 after the last.
    static qsizetype cardsInHands(GameViewControllerX* table) {
        qsizetype n = 0;
        for (HandDisplay* hand : table->playersHand())
            n += hand->cards().size();
        return n;
    }

    static void waitStep(GameViewerController* viewer) {
        // The viewer refuses actions while a step is running, so this turning true marks the end
        // of the step. A timeout records a failure but returns from this helper alone; the calling
        // test still goes on to its next line.
        QTRY_VERIFY_WITH_TIMEOUT(viewer->enableViewerAction(), 5000);
    }

private Q_SLOTS:
    void init() {
        QVERIFY(startSession());
        openWindow();
        // sideAdvisorFollowsOwnSide casts the side bar's advisor to this class, so the factory has
        // to be in place before a table is built.
        GameSideBarViewController::setBidAdvisorFactory([] { return new QVXBidAdvisorViewController; });
        auto output = std::make_unique<HeardSounds>();
        // A borrowed pointer, taken before the move: the output then belongs to the sound manager.
        // It may be used until cleanup replaces that manager.
        sounds = output.get();
        QVXSoundManager::installShared(std::make_unique<QVXSoundManager>(
            std::move(output), [] { return std::make_shared<PlayerSettings>(); }));
    }
    // Runs after a failed test as well, so the shared sound manager, popup manager and advisor
    // factory do not leak into the next one. The session goes last, after the things that were set
    // up on top of it.
    void cleanup() {
        QVXSoundManager::installShared(nullptr);
        sounds = nullptr;
        QVXPopupManager::resetShared();
        GameSideBarViewController::setBidAdvisorFactory({});
        stopSession();
    }

    void wholeDeal_data() {
        QTest::addColumn<QSize>("size");
        QTest::newRow("800x600") << QSize(800, 600);
        QTest::newRow("1280x800") << QSize(1280, 800);
    }
    // Every trick forward and back, the trick list following, the meaning of a call from the server.
    void wholeDeal() {
        QFETCH(QSize, size);
        const QString suffix = QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
        const QString gameID = finishGame(-1);
        QVERIFY(!gameID.isEmpty());
        QPointer<GameViewControllerX> table = openViewer(gameID, size);
        QVERIFY(table);
        QTRY_VERIFY_WITH_TIMEOUT(table->viewer() != nullptr, 5000);
        GameViewerController* viewer = table->viewer();
        const DealPtr played = table->viewerDeal();
        QCOMPARE(played->playedCards().size(), 52);
        // Four cards make a step, so 52 cards give 13. Step 0 comes before them and shows the
        // auction with all cards still in the hands, which is why there is no way back from it.
        QCOMPARE(viewer->totalViewerStep(), 13);
        QCOMPARE(cardsInHands(table), 52);
        QVERIFY(table->isViewer());
        QVERIFY(viewer->bidSequenceShown());
        QCOMPARE(viewer->viewerBids().size(), played->playedBids().size());
        QVERIFY(viewer->viewerBack()->isHidden());
        QVERIFY(viewer->viewerNextButton()->isVisible());
        QVERIFY(viewer->viewerConventionProfile()->isVisible());
        // The player's pill is wide enough for its whole title.
        QVXRoundedButton* pill = viewer->viewerConventionProfile();
        QVERIFY2(pill->width() >= pill->sizeHint().width(),
                 qPrintable(QStringLiteral("%1 < %2").arg(pill->width()).arg(pill->sizeHint().width())));
        QTest::qWait(50);
        saveScreenshot(window.get(), QStringLiteral("viewer_step0_") + suffix);

        // The meaning of the opening call, asked for the finished deal.
        viewer->viewerBids().first()->bidTouched(viewer->viewerBids().first());
        QVXBidAdvisorViewController* advisor = table->bidAdvisor()->reglette();
        QVERIFY(advisor);
        QVERIFY(advisor->playBidButton()->isHidden());
        // The text reads "-" until the explanation is there, so the wait is for any other text.
        QTRY_VERIFY_WITH_TIMEOUT(advisor->explanations()->text() != QStringLiteral("-"), 5000);
        QVERIFY(!advisor->isLoading());
        const auto asked =
            local->server().requestsTo(QStringLiteral("game"), QStringLiteral("getBidInformation"));
        // One touch must cause exactly one request, and that request must name the finished deal.
        // The answer is then expected in the table's cache under the advisor's bid sequence.
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked.first().json().value(QStringLiteral("dealIDstr")).toString(), *played->dealID());
        QVERIFY(table->getCache()->contains(advisor->bidSequence()));
        saveScreenshot(window.get(), QStringLiteral("viewer_advisor_") + suffix);
        QVERIFY(QVXPopupManager::sharedManager().popover());
        saveScreenshot(QVXPopupManager::sharedManager().popover(),
                       QStringLiteral("viewer_advisor_popover_") + suffix);
        // With the meanings turned off a click closes the popover and opens none.
        core().player()->settings()->setDisplayBidsAdvices(false);
        viewer->viewerBids().last()->bidTouched(viewer->viewerBids().last());
        // The popover goes away through the event loop, so its absence is polled for and not
        // tested at once. The setting is switched on again afterwards for the rest of the test.
        QTRY_VERIFY(!QVXPopupManager::sharedManager().popover());
        QTRY_VERIFY(!table->bidAdvisor()->reglette());
        core().player()->settings()->setDisplayBidsAdvices(true);

        // Two clicks in a row make one step; each card of the trick is heard as it is played.
        const qsizetype heard = sounds->cards();
        QTest::mouseClick(viewer->viewerNextButton(), Qt::LeftButton);
        QTest::mouseClick(viewer->viewerNextButton(), Qt::LeftButton);
        waitStep(viewer);
        QCOMPARE(viewer->viewerStep(), 1);
        QCOMPARE(sounds->cards() - heard, 4);
        QVERIFY(!viewer->bidSequenceShown());
        QCOMPARE(table->playedCards().size(), 4);
        QCOMPARE(cardsInHands(table), 48);
        QVERIFY(viewer->viewerBack()->isVisible());

        // Five more steps, from 1 to 6. Each one has to be over before the next call, or the
        // viewer would ignore it as it did the second click.
        for (int step = 2; step <= 6; ++step) {
            viewer->nextClicked();
            waitStep(viewer);
        }
        QCOMPARE(viewer->viewerStep(), 6);
        QCOMPARE(cardsInHands(table), 52 - 24);
        // The cards on the table are those of the sixth trick.
        for (CardView* card : table->playedCards())
            QCOMPARE(played->indexOfCard(*card->card()) / 4, 5);
        saveScreenshot(window.get(), QStringLiteral("viewer_midtrick_") + suffix);

        // The trick list, on the trick shown, following the steps.
        table->claimButtonClicked();
        // In the viewer the claim button opens the trick list. Its rows count from 0 while steps
        // count from 1, so step 6 is row 5, a step forward gives row 6 and a step back row 5
        // again.
        QVXTricksViewerViewController* list = viewer->tricksViewerVC();
        QVERIFY(list);
        QCOMPARE(list->numberOfRows(), 13);
        QCOMPARE(list->shownRow(), 5);
        QTest::qWait(50);
        saveScreenshot(window.get(), QStringLiteral("viewer_tricklist_") + suffix);
        viewer->nextClicked();
        waitStep(viewer);
        QCOMPARE(list->shownRow(), 6);
        viewer->prevClicked();
        waitStep(viewer);
        QCOMPARE(list->shownRow(), 5);
        list->onCloseWithSender();
        QTRY_VERIFY(!viewer->tricksViewerVC());

        // Seven steps are left from step 6. The guard ends the loop if a step does not advance,
        // and the comparison after it then reports the step reached.
        for (int guard = 0; guard < 20 && viewer->viewerStep() < 13; ++guard) {
            viewer->nextClicked();
            waitStep(viewer);
        }
        QCOMPARE(viewer->viewerStep(), 13);
        QVERIFY(viewer->viewerNextButton()->isHidden());
        QCOMPARE(cardsInHands(table), 0);
        // All the way back the cards must return to their hands one trick at a time, ending in the
        // same state the viewer opened with.
        for (int guard = 0; guard < 20 && viewer->viewerStep() > 0; ++guard) {
            viewer->prevClicked();
            waitStep(viewer);
        }
        QCOMPARE(viewer->viewerStep(), 0);
        QVERIFY(table->playedCards().isEmpty());
        QVERIFY(viewer->bidSequenceShown());
        QVERIFY(viewer->viewerBack()->isHidden());
        QVERIFY(viewer->viewerNextButton()->isVisible());
        QCOMPARE(cardsInHands(table), 52);
    }

    void nothingCoversThePillOrTheContract_data() { wholeDeal_data(); }
    // South's cards stay clear of the player's pill, and the declarer's hand of the contract on the
    // table centre's edge, on a small window too.
    void nothingCoversThePillOrTheContract() {
        QFETCH(QSize, size);
        const QString gameID = finishGame(-1);
        QVERIFY(!gameID.isEmpty());
        QPointer<GameViewControllerX> table = openViewer(gameID, size);
        QVERIFY(table);
        QTRY_VERIFY_WITH_TIMEOUT(table->viewer() != nullptr, 5000);
        GameViewerController* viewer = table->viewer();
        QVXRoundedButton* pill = viewer->viewerConventionProfile();
        QVERIFY(pill && pill->isVisible());
        TapisView* felt = table->getTapisView();
        // False as soon as one visible card overlaps the rectangle. Hidden cards do not count.
        // Both rectangles must be in scene coordinates.
        const auto clear = [](const HandDisplay* hand, const QRectF& what) {
            for (const CardView* card : hand->cards())
                if (card->isVisible() && card->sceneBoundingRect().intersects(what))
                    return false;
            return true;
        };
        // The first step takes the auction off the table, so the hands and the contract are
        // measured as they stand during the play.
        QTest::mouseClick(viewer->viewerNextButton(), Qt::LeftButton);
        waitStep(viewer);
        // The pill is a widget placed in view coordinates while the cards are scene items. Mapping
        // its geometry to the scene makes the two comparable; the mapping gives a polygon, hence
        // the bounding rectangle.
        const QRectF pillRect = felt->mapToScene(pill->geometry()).boundingRect();
        QVERIFY2(clear(table->playersHand()[2], pillRect), qPrintable(QStringLiteral("pill %1,%2 %3x%4")
                                                                          .arg(pillRect.x())
                                                                          .arg(pillRect.y())
                                                                          .arg(pillRect.width())
                                                                          .arg(pillRect.height())));
        // The declarer is a seat, but hands and centre views are indexed by place on the table,
        // which depends on who sits at the bottom. The range is checked before the casts, since a
        // negative place would become a huge index.
        const qint32 declarer = table->positionOfPlayer(table->viewerDeal()->declarant());
        QVERIFY(declarer >= 0 && declarer < 4);
        const QGraphicsItem* contract = table->tableCenterView()->playerViews()[size_t(declarer)];
        QVERIFY(contract && contract->isVisible());
        QVERIFY(clear(table->playersHand()[size_t(declarer)], contract->sceneBoundingRect()));
    }

    void longAuctionStaysInItsSquare_data() {
        QTest::addColumn<QSize>("size");
        // Counts the calls before the closing passes. With three passes added, 25 raises make 28
        // calls, which is 7 rounds of four, and 35 make 38 calls, which is nine rounds and a half.
        QTest::addColumn<int>("raises");
        // Below 29 calls the rows are further apart.
        QTest::newRow("7 rounds, 800x600") << QSize(800, 600) << 25;
        QTest::newRow("7 rounds, 1280x800") << QSize(1280, 800) << 25;
        QTest::newRow("10 rounds, 800x600") << QSize(800, 600) << 35;
        QTest::newRow("10 rounds, 1280x800") << QSize(1280, 800) << 35;
    }
    // An auction of many rounds, each call one step above the last from the dealer on and three
    // passes, keeps every call inside the overview's square, clear of the seat's name and the
    // player's pill below it.
    void longAuctionStaysInItsSquare() {
        QFETCH(QSize, size);
        QFETCH(int, raises);
        const QString gameID = finishGame(-1);
        QVERIFY(!gameID.isEmpty());
        QPointer<GameViewControllerX> table = openViewer(gameID, size);
        QVERIFY(table);
        QTRY_VERIFY_WITH_TIMEOUT(table->viewer() != nullptr, 5000);
        GameViewerController* viewer = table->viewer();
        QTRY_VERIFY_WITH_TIMEOUT(viewer->bidSequenceShown(), 5000);
        const qint64 dealer = BridgeHelper::playerForLetter(table->deal()->dealer());
        QList<QVBidPtr> calls;
        // Values and colours count from 0, five colours to a value: i = 7 gives value 1 and colour
        // 2, and i = 34 gives value 6 and colour 4, the highest bid there is. So 35 is the largest
        // number of raises that stays legal. The last three turns are passes.
        for (int i = 0; i < raises + 3; ++i)
            calls << std::make_shared<QVBid>(i < raises ? i / 5 : QVBid::kPass,
                                             i < raises ? i % 5 : QVBid::kSpecialColor, (dealer + i) % 4,
                                             false);
        // The made-up auction replaces the played one in the table's deal, and showBidSequence has
        // to run again to build items for it. The size check makes sure the items measured below
        // are the new ones.
        table->deal()->setPlayedBids(calls);
        viewer->showBidSequence();
        QCOMPARE(viewer->viewerBids().size(), calls.size());
        const QRectF square = viewer->overviewSquare();
        // The whole rectangle of a call must lie inside the square; touching it is not enough. The
        // message gives the bottom edges, where a long auction would run out first.
        for (const BidItemX* call : viewer->viewerBids())
            QVERIFY2(square.contains(call->sceneBoundingRect()),
                     qPrintable(QStringLiteral("%1 reaches %2, the square %3")
                                    .arg(call->bid()->toString().value_or(QString()))
                                    .arg(call->sceneBoundingRect().bottom())
                                    .arg(square.bottom())));
        saveScreenshot(
            window.get(),
            QStringLiteral("viewer_long_auction_%1_%2x%3").arg(raises).arg(size.width()).arg(size.height()));
    }

    // A claim ends the steps with the claim's words; stepping back shows its last trick again.
    void claimedDeal() {
        const QString gameID = finishGame(30);
        QVERIFY(!gameID.isEmpty());
        QPointer<GameViewControllerX> table = openViewer(gameID, {1280, 800});
        QVERIFY(table);
        GameViewerController* viewer = table->viewer();
        const DealPtr played = table->viewerDeal();
        QVERIFY(played->claimed());
        const qint64 n = played->playedCards().size();
        // The claim comes at 30 cards or later and before the deal is played out, so a trick may
        // have been left unfinished.
        QVERIFY(n >= 30 && n < 52);
        // Rounds up, so that a started trick counts as one: 30 cards give 33 / 4 = 8 tricks, 32
        // also give 8, and 33 give 9. The claim adds one step after them.
        const qint32 tricks = qint32((n + 3) / 4);
        QCOMPARE(viewer->totalViewerStep(), tricks + 1);
        for (int guard = 0; guard < 20 && viewer->viewerStep() < tricks + 1; ++guard) {
            viewer->nextClicked();
            waitStep(viewer);
        }
        QVERIFY(table->playedCards().isEmpty());
        QCOMPARE(table->tableCenterMessage(),
                 ViewerSteps::claimMessage(played->numClaimedTrick(), played->playerThatClaimed(),
                                           played->numberOfRemainingTrick()));
        QVERIFY(viewer->viewerNextButton()->isHidden());
        QVERIFY(viewer->viewerBack()->isVisible());
        QVERIFY(table->tableCenterView()->messageLabel()->isVisible());
        QTest::qWait(50);
        saveScreenshot(window.get(), QStringLiteral("viewer_claim_1280x800"));
        table->claimButtonClicked();
        // The claim has a row of its own after the tricks. With 8 tricks there are 9 rows, and the
        // claim is row 8, counted from 0.
        QCOMPARE(viewer->tricksViewerVC()->numberOfRows(), tricks + 1);
        QCOMPARE(viewer->tricksViewerVC()->shownRow(), tricks);
        QVERIFY(viewer->tricksViewerVC()->cellForRow(tricks)->findChild<QLabel*>()->text().contains(
            L(QStringLiteral("trick claimed by"))));
        // The claim step only clears the table and shows the words. Going back over it lays the
        // last trick out again, and the hands must hold the same number of cards as before.
        const qsizetype inHands = cardsInHands(table);
        viewer->prevClicked();
        waitStep(viewer);
        QCOMPARE(viewer->viewerStep(), tricks);
        // What is left after the earlier full tricks: 30 cards in 8 tricks leave 30 - 28 = 2 on
        // the table, while 32 cards leave 4.
        QCOMPARE(table->playedCards().size(), n - 4 * (tricks - 1));
        QCOMPARE(cardsInHands(table), inHands); // no hand moved
        QVERIFY(!table->tableCenterView()->messageLabel()->isVisible());
        QVERIFY(viewer->viewerNextButton()->isVisible());

        // What went out: the claim as a play token, the enciphered cards only.
        const QJsonObject game =
            LocalViewRoutes::gameView(local->state(), gameID)->value(QStringLiteral("game")).toObject();
        QVERIFY(game.value(QStringLiteral("playList")).toString().contains(QLatin1Char('!')));
        QVERIFY(!game.contains(QStringLiteral("plainDistribution")));
    }

    void viewedResult_data() {
        QTest::addColumn<std::optional<double>>("result");
        QTest::addColumn<qint64>("rankingType");
        QTest::addColumn<QString>("shown");
        // A result of -1 is a real score and must be shown as one. The absence of a result is an
        // empty optional, not a number.
        QTest::newRow("one IMP lost") << std::optional<double>(-1.0) << qint64(2) << QStringLiteral("-1 IMP");
        QTest::newRow("two IMPs won") << std::optional<double>(2.0) << qint64(2) << QStringLiteral("+2 IMP");
        QTest::newRow("none") << std::optional<double>() << qint64(1) << QString();
    }
    // The panel beside the viewed game shows the result it was opened with, a lost IMP too.
    void viewedResult() {
        QFETCH(std::optional<double>, result);
        QFETCH(qint64, rankingType);
        QFETCH(QString, shown);
        const QString gameID = finishGame(-1);
        QVERIFY(!gameID.isEmpty());
        QPointer<GameViewControllerX> table = openViewer(gameID, {1280, 800}, result, rankingType);
        QVERIFY(table);
        QTRY_VERIFY_WITH_TIMEOUT(table->sideBar() && table->sideBar()->viewerInfo(), 5000);
        QLabel* label = table->sideBar()->viewerInfo()->result();
        // The label's visibility is waited for in both directions: shown when there is a result,
        // hidden when there is none. The text is compared only in the first case.
        QTRY_COMPARE_WITH_TIMEOUT(label->isVisible(), !shown.isEmpty(), 5000);
        if (!shown.isEmpty())
            QCOMPARE(label->text(), shown);
    }

    // A card of the finished deal missing from its hand closes the table in the middle of a step;
    // the cards still to come of that step are dropped with the viewer.
    void missingCardClosesTheTable() {
        const QString gameID = finishGame(-1);
        QVERIFY(!gameID.isEmpty());
        QPointer<GameViewControllerX> table = openViewer(gameID, {1280, 800});
        QVERIFY(table);
        // A QPointer, because the viewer is expected to be destroyed during the test. It turns
        // null by itself, which is what the waits below look for; the one on the table works the
        // same way.
        QPointer<GameViewerController> viewer = table->viewer();
        QVERIFY(viewer);
        // The second card and not the first, so that the step has already played a card when it
        // meets the gap.
        const CardPtr second = table->viewerDeal()->playedCards().at(1);
        HandDisplay* hand = nullptr;
        for (HandDisplay* candidate : table->playersHand())
            if (candidate->viewForCard(*second))
                hand = candidate;
        QVERIFY(hand);
        // The view is looked up before the card is taken out, since the hand could not find it
        // afterwards. removeCard takes it from the hand, and the test then deletes it itself.
        CardView* missing = hand->viewForCard(*second);
        hand->removeCard(*second);
        delete missing;
        const qsizetype heard = sounds->cards();
        viewer->nextClicked();
        QTRY_VERIFY_WITH_TIMEOUT(!viewer, 5000);
        QTRY_VERIFY_WITH_TIMEOUT(!table, 5000);
        // The first card was heard before the gap was met. Comparing after both objects are gone
        // also shows that the third and fourth cards made no sound.
        QCOMPARE(sounds->cards() - heard, 1);
    }

    // Unknown games and deals are refused as the service refuses them.
    void refusals() {
        ErrorPtr viewError;
        int calls = 0;
        GameService games(core().coreServer());
        games.viewGameWithCategoryID(1, QStringLiteral("G999"),
                                     [&](const std::optional<GameView>&, const ErrorPtr& e) {
                                         viewError = e;
                                         ++calls;
                                     });
        games.getRegletteWithBids(QStringLiteral("1C"), QStringLiteral("D999-1"), 1, 1,
                                  [&](const std::optional<RegletteInfo>& info, const ErrorPtr& e) {
                                      // A failed check leaves the callback before the count goes
                                      // up, so the wait for two answers then fails as well.
                                      QVERIFY(!info);
                                      QVERIFY(e);
                                      ++calls;
                                  });
        // Both callbacks write to local variables, so their answers are awaited before the results
        // are read.
        QTRY_COMPARE_WITH_TIMEOUT(calls, 2, 10000);
        QVERIFY(viewError);
    }

    // While playing, the side bar explains the last call of the user's side, keyed in the long form.
    void sideAdvisorFollowsOwnSide() {
        const std::optional<TableTournament> started = startTraining(10000);
        QVERIFY(started);
        QPointer<GameViewControllerX> table = tableFromAnswer(*started);
        table->setAnimationsEnabled(false);
        window->resize(1280, 800);
        window->show();
        QVXMainWindowController::wController().showViewController(table);
        // The user can call only on their own turn, which may come after calls by the other seats.
        QTRY_VERIFY_WITH_TIMEOUT(table->touchesEnabled() && table->currentPlayer() == table->playerOnTable(),
                                 10000);
        const DealPtr deal = table->deal();
        QList<QVBid> bids;
        for (const QVBidPtr& b : deal->playedBids())
            bids << *b;
        const QVBid call = LocalBiddingSystem::chooseCall(
            LocalHandShape::fromHand(*deal->playerCards(table->playerOnTable())), bids);
        // Taken before the call is made, so the number of calls so far is the index of the new
        // one: after three calls it goes in at index 3.
        const qsizetype index = deal->playedBids().size();
        table->playBid(call);
        auto* side = qobject_cast<QVXBidAdvisorViewController*>(table->sideBar()->bidAdvisor());
        QVERIFY(side);
        // The side bar has to stay on the user's call at this index, also when other seats have
        // called after it.
        QTRY_COMPARE_WITH_TIMEOUT(side->playIndex(), quint64(index), 5000);
        QCOMPARE(side->bidSequence(),
                 BidAdvisorRules::auctionText(*deal, *deal->playedBids().at(index), index, false,
                                              table->playerOnTable(), false));
        // The dash parts the calls in the long form. A sequence without one is accepted only when
        // the user made the first call of the auction.
        QVERIFY(side->bidSequence().contains(QLatin1Char('-')) || index == 0);
        QVERIFY(side->playBidButton()->isHidden());
        saveScreenshot(window.get(), QStringLiteral("side_advisor_1280x800"));
    }
};

QTEST_MAIN(TestViewer)
#include "tst_viewer.moc"
