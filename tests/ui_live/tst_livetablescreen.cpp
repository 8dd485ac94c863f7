#include "LiveMatchFixture.h"
#include "Screenshot.h"

#include "game/TableSpace.h"
#include "live/EventQueue.h"
#include "live/GameState.h"
#include "model/BridgeHelper.h"
#include "records/LiveReading.h"
#include "ui/kit/BidViewX.h"
#include "ui/kit/FlagViewX.h"
#include "ui/live/LiveTextField.h"
#include "ui/live/QVXTVGameViewController.h"
#include "ui/live/QVXTVHand.h"
#include "ui/live/QVXTVTableCenter.h"
#include "ui/shell/QVXBidSequenceViewController.h"
#include "ui/shell/QVXClickView.h"
#include "ui/shell/QVXMainWindowController.h"
#include "ui/shell/ScreenFactory.h"
#include "ui/table/BidSequenceViewX.h"
#include "ui/table/CardView.h"
#include "ui/table/QVXPopupBidsSequenceViewController.h"

#include <QGraphicsProxyWidget>
#include <QGraphicsTextItem>
#include <QGraphicsView>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QtTest>

using namespace qv;
using namespace qv::test;

// The single-table view made by name and fed a deal that the live engine loaded from the local
// server's ongoing match.
class TestLiveTableScreen : public QObject {
    Q_OBJECT

    LiveMatchFixture m_live;
    std::unique_ptr<LiveViewerCore>& m_core = m_live.core;
    QVTVDealPtr m_deal;

    // The table's last deal rebuilt by the engine up to its last step with the given number of
    // played cards.
    QVTVDealPtr dealWithPlayedCards(qsizetype played) {
        const QString tableID = m_core->table()->tableID().value_or(QString());
        const EventQueue::Events events = m_core->coreData().queueForTable(tableID)->events();
        qsizetype start = -1;
        for (qsizetype i = 0; i < events.size(); ++i)
            if (events[i]->type() == QLatin1String("DEAL"))
                start = i;
        if (start < 0)
            return nullptr;
        QVTVDealPtr found;
        for (qsizetype i = start; i < events.size(); ++i) {
            const GameStatePtr state = m_core->replayState(tableID, events[start]->Id(), events[i]->Id());
            if (state->deal && state->deal->playedCards().size() == played)
                found = state->deal;
        }
        return found;
    }

    QVXTVGameViewController* makeScreen(qsizetype played = 6) {
        const QVTVDealPtr deal = dealWithPlayedCards(played);
        if (!deal)
            return nullptr;
        m_deal = deal;
        auto* screen = qobject_cast<QVXTVGameViewController*>(ScreenFactory::create(
            QStringLiteral("QVXTVGameViewController"), LiveTableViewSetup{m_core->table(), deal}));
        if (screen)
            screen->setCoreVC(m_core.get());
        return screen;
    }

    QString otherTableID() const {
        for (const QVTVTablePtr& table : m_core->match()->tables())
            if (table->tableID() != m_core->table()->tableID())
                return table->tableID().value_or(QString());
        return {};
    }
    // The steps of one type the server let out at a table for a deal.
    QList<QJsonObject> published(const QString& tableID, const QString& type, qint64 dealIndex) {
        QList<QJsonObject> out;
        for (const local::LocalBroadcast::Step& step : m_live.broadcast().published(tableID))
            if (step.type == type && step.value.value(QStringLiteral("dealIndex")).toInteger() == dealIndex)
                out << step.value;
        return out;
    }
    static QVXBidSequenceViewController* popoverGrid(QVXTVGameViewController* screen) {
        auto* popup = qobject_cast<QVXPopupBidsSequenceViewController*>(screen->shownPopover());
        return popup && popup->sequenceVC()
                   ? qobject_cast<QVXBidSequenceViewController*>(popup->sequenceVC()->view())
                   : nullptr;
    }
    static void showAt(QVXTVGameViewController* screen, const QSize& size) {
        screen->resize(size);
        screen->show();
        QVERIFY(QTest::qWaitForWindowExposed(screen));
        screen->viewDidAppear();
    }

private Q_SLOTS:
    void init() { QVERIFY(m_live.start()); }
    void cleanup() { m_live.stop(); }

    void handsAndNamesOnTheFelt() {
        std::unique_ptr<QVXTVGameViewController> screen(makeScreen());
        QVERIFY(screen);
        const QVTVDealPtr deal = m_deal;
        for (const QSize& size : {QSize(1280, 800), QSize(800, 600)}) {
            screen->resize(size);
            screen->show();
            QVERIFY(QTest::qWaitForWindowExposed(screen.get()));
            screen->viewDidAppear();
            QCoreApplication::processEvents();
            saveScreenshot(screen.get(),
                           QStringLiteral("live_table_%1x%2").arg(size.width()).arg(size.height()));
            const QRectF felt(QPointF(0, 0), screen->feltSize());
            const QRectF centre = screen->toScene(screen->tableCenterFrame());
            for (qint64 seat = 0; seat < 4; ++seat) {
                const QVXTVHand* hand = screen->hand(seat);
                const QString where =
                    QStringLiteral("seat %1 at %2x%3").arg(seat).arg(size.width()).arg(size.height());
                // The cards the seat still holds, faces up on an ongoing table, inside the felt and
                // clear of the centre.
                QCOMPARE(hand->cardviews().size(), deal->players()[size_t(seat)]->cards().size());
                for (const CardView* view : hand->cardviews()) {
                    const QRectF shown = view->mapRectToScene(view->visibleRect());
                    QVERIFY2(view->frontVisible(), qPrintable(where));
                    QVERIFY2(felt.contains(shown), qPrintable(where));
                    QVERIFY2(!centre.intersects(shown), qPrintable(where));
                }
                // The name button stands between the seat's cards and the centre.
                const QRectF name = screen->playerNameItem(seat)->sceneBoundingRect();
                QVERIFY2(felt.contains(name), qPrintable(where));
                QVERIFY2(!centre.intersects(name), qPrintable(where));
                QCOMPARE(screen->playerNameItem(seat)->opacity(), 1.0);
            }
            QCOMPARE(screen->playerName(0)->text(), m_core->table()->playerNorth()->name());
            QCOMPARE(screen->pairLabel(0)->text(), m_core->table()->teamNS()->name());
            QVERIFY(screen->bidSequenceBgView()->isVisible());
        }
    }

    void handOperations() {
        std::unique_ptr<QVXTVGameViewController> screen(makeScreen());
        QVERIFY(screen);
        screen->resize(1000, 700);
        screen->show();
        QVERIFY(QTest::qWaitForWindowExposed(screen.get()));
        screen->viewDidAppear();
        QVXTVHand* south = screen->hand(2);
        QVERIFY(!south->cardviews().isEmpty());
        CardView* first = south->cardviews().first();
        // Found by rank and suit, whatever seat the asked card names.
        const Card same(first->card()->value(), first->card()->color(), 0);
        QCOMPARE(south->cardView(same), first);
        south->removeCardView(first);
        QVERIFY(!south->cardView(same));
        QVERIFY(first->scene()); // the felt keeps it
        south->removeCardView(first);
        screen->showCardFaces(false);
        for (qint64 seat = 0; seat < 4; ++seat)
            for (const CardView* view : screen->hand(seat)->cardviews())
                QVERIFY(!view->frontVisible());
        delete first;
    }

    void cardsAndBidsOnTheTable_data() {
        QTest::addColumn<int>("played");
        QTest::addColumn<bool>("claim");
        QTest::newRow("auction") << 0 << false;
        QTest::newRow("first card") << 1 << false;
        QTest::newRow("trick complete") << 4 << false;
        QTest::newRow("claimed") << 4 << true;
    }
    void cardsAndBidsOnTheTable() {
        QFETCH(int, played);
        QFETCH(bool, claim);
        std::unique_ptr<QVXTVGameViewController> screen(makeScreen(played));
        QVERIFY(screen);
        if (claim)
            m_deal->setClaimStep(7);
        screen->resize(1000, 700);
        screen->show();
        QVERIFY(QTest::qWaitForWindowExposed(screen.get()));
        screen->viewDidAppear();
        if (played == 0)
            saveScreenshot(screen.get(), QStringLiteral("live_table_auction"));
        // Bid images only until the first card; the current trick, or the last one when it is
        // empty, lies on the table unless the deal was claimed.
        QCOMPARE(screen->bidViews().size(), played == 0 ? m_deal->playedBids().size() : 0);
        const qsizetype onTable = claim                               ? 0
                                  : !m_deal->currentTrick().isEmpty() ? m_deal->currentTrick().size()
                                  : m_deal->tricks().isEmpty()        ? 0
                                                                      : m_deal->tricks().last().size();
        QCOMPARE(screen->playedCards().size(), onTable);
        const QRectF centre = screen->toScene(screen->tableCenterFrame());
        for (const CardView* view : screen->playedCards())
            QVERIFY(centre.contains(view->pos()));
        for (qsizetype i = 0; i < screen->bidViews().size(); ++i)
            QVERIFY(!centre.intersects(screen->bidItem(i)->sceneBoundingRect()));

        // A message hides the cards on the table; clearing it shows them again.
        screen->showCenterMessage(QStringLiteral("<b>Pause</b>"));
        QCOMPARE(screen->tablecenterView()->centerMessage()->toPlainText(), QStringLiteral("<b>Pause</b>"));
        for (const CardView* view : screen->playedCards())
            QVERIFY(!view->isVisible());
        screen->showCenterMessage(std::nullopt);
        for (const CardView* view : screen->playedCards())
            QVERIFY(view->isVisible());
    }

    void aNewTrickClearsTheLastThenTheCardTravels() {
        std::unique_ptr<QVXTVGameViewController> screen(makeScreen(4));
        QVERIFY(screen);
        const QVTVDealPtr next = dealWithPlayedCards(5);
        QVERIFY(next);
        // As the trick's end step leaves it: the trick done, its cards still on show.
        if (m_deal->currentTrick().size() == 4)
            m_deal->endTrick();
        screen->resize(1000, 700);
        screen->show();
        QVERIFY(QTest::qWaitForWindowExposed(screen.get()));
        screen->viewDidAppear();
        const CardPtr card = next->playedCards().last();
        const qsizetype held = screen->hand(card->player())->cardviews().size();
        QCOMPARE(screen->playedCards().size(), 4);
        QVERIFY(m_deal->playCard(card));
        QCOMPARE(m_deal->currentTrick().size(), 1);
        screen->playCard(card);
        // The old trick went at once; the played card alone lies on the table, gone from its hand.
        QCOMPARE(screen->playedCards().size(), 1);
        QCOMPARE(screen->playedCards().first()->card()->value(), card->value());
        QCOMPARE(screen->playedCards().first()->card()->color(), card->color());
        QCOMPARE(screen->hand(card->player())->cardviews().size(), held - 1);
        QCOMPARE(screen->tablecenterView()->focusPlayer(), std::optional<qint64>(card->player()));
        const auto target = screen->tableTarget(*card);
        QVERIFY(target);
        const QPointF expected = TableSpace::toScene(target->centre, screen->feltSize().height());
        QTRY_COMPARE_WITH_TIMEOUT(screen->playedCards().first()->pos(), expected, 3000);

        // While a collection waits the marker stays; the collection clears the table once.
        screen->scheduleCollect(0.05);
        QVERIFY(screen->collectPending());
        screen->focusPlayer(std::nullopt);
        QCOMPARE(screen->tablecenterView()->focusPlayer(), m_deal->currentPlayer());
        QTRY_VERIFY_WITH_TIMEOUT(screen->playedCards().isEmpty(), 3000);
        QVERIFY(!screen->collectPending());
        // Hidden by minimising, the screen keeps its views and no collection fires later.
        screen->scheduleCollect(10);
        screen->viewWillDisappear();
        QVERIFY(!screen->collectPending());
        QCOMPARE(screen->hand(card->player())->cardviews().size(), held - 1);
    }

    // The engine, on the local server's match through the signed-in session, draws on the screen.
    void engineDrivesTheScreen() {
        std::unique_ptr<QVXTVGameViewController> screen(qobject_cast<QVXTVGameViewController*>(
            ScreenFactory::create(QStringLiteral("QVXTVGameViewController"), LiveTableViewSetup{})));
        QVERIFY(screen);
        screen->setCoreVC(m_core.get());
        screen->resize(1280, 800);
        screen->show();
        QVERIFY(QTest::qWaitForWindowExposed(screen.get()));
        screen->viewDidAppear();
        // A fresh engine with the screen as its board, on the same table.
        m_core->stop();
        m_core = m_live.makeCore(m_core->event(), m_core->match(), m_core->table());
        screen->setCoreVC(m_core.get());
        m_core->start(screen.get());
        QTRY_VERIFY_WITH_TIMEOUT(screen->deal() && screen->table(), 5000);
        QCOMPARE(screen->playerName(0)->text(), m_core->table()->playerNorth()->name());

        // What the engine showed is what lies on the felt.
        const QVTVDealPtr deal = screen->deal();
        QCOMPARE(deal, m_core->coreData().state()->deal);
        for (qint64 seat = 0; seat < 4; ++seat)
            QCOMPARE(screen->hand(seat)->cardviews().size(), deal->players()[size_t(seat)]->cards().size());
        QCOMPARE(screen->bidViews().size(), deal->playedCards().isEmpty() ? deal->playedBids().size() : 0);
        QCOMPARE(screen->tablecenterView()->deal(), deal);
        // Names stay beside the centre even when a hand is empty.
        const QRectF felt(QPointF(0, 0), screen->feltSize());
        const QRectF centre = screen->toScene(screen->tableCenterFrame()).adjusted(-200, -200, 200, 200);
        for (qint64 seat = 0; seat < 4; ++seat) {
            QVERIFY(felt.contains(screen->playerNameItem(seat)->sceneBoundingRect()));
            QVERIFY(centre.contains(screen->playerNameItem(seat)->sceneBoundingRect()));
        }
        saveScreenshot(screen.get(), QStringLiteral("live_table_engine"));
        m_core->stop();
    }

    // Each state of the other table as the panel shows it, reached from a panel that showed the
    // finished deal there.
    void otherTablePanel_data() {
        QTest::addColumn<QString>("state");
        QTest::newRow("one table") << QStringLiteral("one table");
        QTest::newRow("no deal") << QStringLiteral("no deal");
        QTest::newRow("not begun") << QStringLiteral("not begun");
        QTest::newRow("finished") << QStringLiteral("finished");
    }
    void otherTablePanel() {
        QFETCH(QString, state);
        std::unique_ptr<QVXTVGameViewController> screen(makeScreen());
        QVERIFY(screen);
        showAt(screen.get(), QSize(1280, 800));
        QVERIFY(screen->otherTableView()->isHidden());
        screen->refreshOtherTable();
        QVERIFY(screen->otherTableView()->isVisible());

        if (state == QLatin1String("one table")) {
            auto single = std::make_shared<QVTVMatch>(*m_core->match());
            single->setTables({m_core->table()});
            m_core->setMatch(single);
            screen->refreshOtherTable();
            QVERIFY(screen->otherTableView()->isHidden());
            return;
        }
        if (state == QLatin1String("no deal"))
            screen->displayDeal(nullptr, false);
        if (state == QLatin1String("not begun"))
            m_deal->setDealIndex(m_deal->dealIndex() + 1); // nothing of it is out yet
        screen->refreshOtherTable();
        QCoreApplication::processEvents();
        QVERIFY(screen->otherTableView()->isVisible());
        QCOMPARE(screen->otherTableTopLabel()->text(), L(QStringLiteral("gotToOtherTable")));
        const std::array<QWidget*, 5> results{screen->otherTableBidView(), screen->otherTableDeclarer(),
                                              screen->otherTableLead(), screen->otherTableTricks(),
                                              screen->otherTableScore()};
        if (state != QLatin1String("finished")) {
            for (QWidget* field : results)
                QVERIFY(field->isHidden());
            QVERIFY(screen->otherTableNoResult()->isVisible());
            QCOMPARE(screen->otherTableNoResult()->text(),
                     state == QLatin1String("no deal") ? QString() : L(QStringLiteral("unplayed")));
            QVERIFY(screen->otherTableBottomBtn()->isHidden());
            QVERIFY(screen->otherTableBottomCollapsed());
            QCOMPARE(screen->otherTableBottomView()->height(), 0);
            if (state == QLatin1String("not begun"))
                QCOMPARE(screen->otherTableBidView()->height(), 0);
            return;
        }
        // The other table's result as the server scored it.
        const QList<QJsonObject> scores =
            published(otherTableID(), QStringLiteral("SCORE"), m_deal->dealIndex());
        QCOMPARE(scores.size(), 1);
        const QJsonObject& score = scores.first();
        const std::optional<Contract> contract = liveContractFromDictionary(score);
        QVERIFY(contract);
        for (QWidget* field : results)
            QVERIFY(field->isVisible());
        QVERIFY(screen->otherTableNoResult()->isHidden());
        QVERIFY(!screen->otherTableBidView()->face().image().isEmpty());
        QCOMPARE(screen->otherTableDeclarer()->text(), score.value(QStringLiteral("declarer")).toString());
        QCOMPARE(
            screen->otherTableTricks()->text(),
            BridgeHelper::GetStringForNbLev(score.value(QStringLiteral("nbTricks")).toInteger(), *contract));
        QCOMPARE(screen->otherTableScore()->text(),
                 QString::number(score.value(QStringLiteral("score")).toInteger()));
        // The lead: its rank and the picture of its suit.
        const AttributedText& lead = screen->otherTableLead()->attributedText();
        QVERIFY(!lead.isEmpty());
        QCOMPARE(lead.attachments().size(), 1);
        QVERIFY(screen->otherTableBottomBtn()->isVisible());
        QVERIFY(!screen->otherTableBottomCollapsed());
        QVERIFY(screen->otherTableBottomLabel()->height() > 0);
        QCOMPARE(screen->otherTableBidSequenceView()->bids().size(),
                 published(otherTableID(), QStringLiteral("BID"), m_deal->dealIndex()).size());
        saveScreenshot(screen.get(), QStringLiteral("live_table_other_finished"));
    }

    // The bottom band opens the other table's auction, empty before any refresh; the top band
    // empties the auction panel and moves the engine to the other table.
    void otherTableBands() {
        std::unique_ptr<QVXTVGameViewController> screen(makeScreen());
        QVERIFY(screen);
        showAt(screen.get(), QSize(1280, 800));
        screen->showOtherTableBidSequencePopup();
        QVXBidSequenceViewController* grid = popoverGrid(screen.get());
        QVERIFY(grid);
        QVERIFY(grid->currentBids().isEmpty());
        QVXMainWindowController::wController().closePopover();
        QTRY_VERIFY_WITH_TIMEOUT(!screen->shownPopover(), 3000);

        screen->refreshOtherTable();
        QCoreApplication::processEvents();
        QTest::mouseClick(screen->otherTableBottomView(), Qt::LeftButton);
        grid = popoverGrid(screen.get());
        QVERIFY(grid);
        const QList<QJsonObject> bids = published(otherTableID(), QStringLiteral("BID"), m_deal->dealIndex());
        QVERIFY(!bids.isEmpty());
        QCOMPARE(grid->currentBids().size(), bids.size());
        QCOMPARE(grid->dealerSeat(), m_deal->dealer());
        QVXMainWindowController::wController().closePopover();

        QVERIFY(!screen->bidSequenceVC()->bidViews().isEmpty());
        const QString other = otherTableID();
        QTest::mouseClick(screen->otherTableTopView(), Qt::LeftButton);
        QVERIFY(screen->bidSequenceVC()->bidViews().isEmpty());
        QTRY_COMPARE_WITH_TIMEOUT(m_core->table()->tableID(), std::optional<QString>(other), 5000);
    }

    // A screen destroyed while the engine still draws on it: the engine draws nowhere after.
    void screenGoesBeforeTheEngine() {
        auto* screen = qobject_cast<QVXTVGameViewController*>(
            ScreenFactory::create(QStringLiteral("QVXTVGameViewController"), LiveTableViewSetup{}));
        QVERIFY(screen);
        showAt(screen, QSize(800, 600));
        m_core->stop();
        m_core = m_live.makeCore(m_core->event(), m_core->match(), m_core->table());
        screen->setCoreVC(m_core.get());
        m_core->start(screen);
        QTRY_VERIFY_WITH_TIMEOUT(screen->deal(), 5000);
        QVERIFY(m_core->observer() == screen);
        const QString other = otherTableID();
        delete screen;
        QVERIFY(!m_core->observer());
        // Each of these draws the whole board on the observer.
        m_core->setLive(true);
        m_core->switchToOtherTable();
        QTRY_COMPARE_WITH_TIMEOUT(m_core->table()->tableID(), std::optional<QString>(other), 5000);
    }

    // The engine on the local server's match through the signed-in session and its event channel:
    // the clock lets the server's steps out one by one, and the felt follows the auction of the
    // next deal and its first two tricks, with the other table beside it.
    void engineStepsThroughAuctionAndPlay() {
        LocalServerFixture::startEvents(*m_live.client, EventManager::Mode::webSocket);
        QTRY_VERIFY_WITH_TIMEOUT(m_live.client->events->isOpen(), 5000);
        std::unique_ptr<QVXTVGameViewController> screen(qobject_cast<QVXTVGameViewController*>(
            ScreenFactory::create(QStringLiteral("QVXTVGameViewController"), LiveTableViewSetup{})));
        QVERIFY(screen);
        showAt(screen.get(), QSize(1280, 800));
        m_core->stop();
        m_core = m_live.makeCore(m_core->event(), m_core->match(), m_core->table());
        screen->setCoreVC(m_core.get());
        m_core->start(screen.get());
        QTRY_VERIFY_WITH_TIMEOUT(screen->deal() && screen->table(), 5000);
        const qint64 firstDeal = screen->deal()->dealIndex();
        // The deal on show was finished at both tables before the broadcast went on.
        QVERIFY(screen->otherTableView()->isVisible());
        QVERIFY(screen->otherTableScore()->isVisible());
        QVERIFY(screen->otherTableNoResult()->isHidden());

        // One step of the clock lets one step out at each table; it is on the felt once the
        // engine has replayed it.
        const auto stepUntil = [&](const std::function<bool()>& done) {
            for (int i = 0; i < 120; ++i) {
                if (done())
                    return true;
                const qint64 before = m_core->coreData().currentStepID();
                m_live.clock->advance(m_live.broadcast().stepSeconds());
                if (m_live.broadcast().publishDue() == 0)
                    return done();
                (void)qv::test::waitFor([&] { return m_core->coreData().currentStepID() > before; }, 3000);
            }
            return done();
        };

        const auto shown = [&] { return screen->deal(); };
        QVERIFY(stepUntil(
            [&] { return shown()->dealIndex() == firstDeal + 1 && shown()->playedBids().size() >= 3; }));
        QVTVDealPtr deal = shown();
        QCOMPARE(deal, m_core->coreData().state()->deal);
        QVERIFY(deal->playedCards().isEmpty());
        // The auction: an image per bid around the centre, the panel's grid, all cards in hand.
        QCOMPARE(screen->bidViews().size(), deal->playedBids().size());
        QCOMPARE(screen->bidSequenceVC()->currentBids().size(), deal->playedBids().size());
        for (qint64 seat = 0; seat < 4; ++seat)
            QCOMPARE(screen->hand(seat)->cardviews().size(), 13);
        const QRectF centre = screen->toScene(screen->tableCenterFrame());
        for (qsizetype i = 0; i < screen->bidViews().size(); ++i)
            QVERIFY(!centre.intersects(screen->bidItem(i)->sceneBoundingRect()));
        // The other table bids too, its contract not known yet.
        const LiveOtherTableResult bidding = m_core->otherTableResult(deal->dealIndex());
        QVERIFY(!bidding.score);
        QVERIFY(!bidding.bids.isEmpty());
        QCOMPARE(screen->otherTableNoResult()->text(), L(QStringLiteral("ongoingMaj")));
        QVERIFY(screen->otherTableNoResult()->isVisible());
        QVERIFY(screen->otherTableBottomBtn()->isVisible());
        QCOMPARE(screen->otherTableBidView()->isVisible(), bidding.contract.has_value());
        QCOMPARE(screen->otherTableBidSequenceView()->bids().size(), bidding.bids.size());
        for (const QSize& size : {QSize(1280, 800), QSize(800, 600)}) {
            screen->resize(size);
            QCoreApplication::processEvents();
            saveScreenshot(
                screen.get(),
                QStringLiteral("live_table_engine_auction_%1x%2").arg(size.width()).arg(size.height()));
        }
        screen->resize(1280, 800);

        // Once the contract is out at the other table, its image shows it.
        QVERIFY(
            stepUntil([&] { return m_core->otherTableResult(shown()->dealIndex()).contract.has_value(); }));
        QVERIFY(screen->otherTableBidView()->isVisible());
        QVERIFY(!screen->otherTableBidView()->face().image().isEmpty());
        QCOMPARE(screen->otherTableNoResult()->text(), L(QStringLiteral("ongoingMaj")));

        // Two tricks and two cards of the third.
        QVERIFY(stepUntil([&] { return shown()->playedCards().size() >= 10; }));
        deal = shown();
        QCOMPARE(deal->playedCards().size(), 10);
        QVERIFY(screen->bidViews().isEmpty());
        for (qint64 seat = 0; seat < 4; ++seat) {
            qsizetype played = 0;
            for (const CardPtr& card : deal->playedCards())
                played += card->player() == seat ? 1 : 0;
            QCOMPARE(screen->hand(seat)->cardviews().size(), 13 - played);
        }
        // Only the cards of the trick under way lie on the table, each at its seat's place.
        QCOMPARE(screen->playedCards().size(), 2);
        for (CardView* view : screen->playedCards()) {
            const auto target = screen->tableTarget(*view->card());
            QVERIFY(target);
            const QPointF expected = TableSpace::toScene(target->centre, screen->feltSize().height());
            QTRY_COMPARE_WITH_TIMEOUT(view->pos(), expected, 3000);
            QVERIFY(view->isVisible());
        }
        // The trick counts add up to the two tricks taken.
        qint64 taken = 0;
        for (QGraphicsTextItem* item : {screen->tablecenterView()->pointsDeclarerTeam(),
                                        screen->tablecenterView()->pointsOtherTeam()}) {
            const QRegularExpressionMatch match =
                QRegularExpression(QStringLiteral(":(\\d+)")).match(item->toPlainText());
            QVERIFY2(match.hasMatch(), qPrintable(item->toPlainText()));
            taken += match.captured(1).toLongLong();
        }
        QCOMPARE(taken, 2);
        QCOMPARE(screen->tablecenterView()->focusPlayer(), deal->currentPlayer());
        for (const QSize& size : {QSize(1280, 800), QSize(800, 600)}) {
            screen->resize(size);
            QCoreApplication::processEvents();
            const QRectF felt(QPointF(0, 0), screen->feltSize());
            for (CardView* view : screen->playedCards())
                QTRY_VERIFY_WITH_TIMEOUT(felt.contains(view->sceneBoundingRect()), 3000);
            saveScreenshot(
                screen.get(),
                QStringLiteral("live_table_engine_play_%1x%2").arg(size.width()).arg(size.height()));
        }
        m_core->stop();
    }

    void noTable() {
        std::unique_ptr<QVXTVGameViewController> screen(makeScreen());
        QVERIFY(screen);
        screen->resize(800, 600);
        screen->show();
        QVERIFY(QTest::qWaitForWindowExposed(screen.get()));
        screen->viewDidAppear();
        screen->displayTable(nullptr);
        for (int team = 0; team < 2; ++team) {
            QVERIFY(screen->pairLabel(team)->isHidden());
            QCOMPARE(screen->pairLabel(team)->text(), QStringLiteral("?"));
            QCOMPARE(screen->scoreLabel(team)->text(), QStringLiteral("?"));
            QCOMPARE(screen->flag(team)->width(), 0);
        }
        for (qint64 seat = 0; seat < 4; ++seat) {
            QCOMPARE(screen->playerName(seat)->text(), QStringLiteral("?"));
            QVERIFY(!screen->playerNameItem(seat)->isVisible());
        }
    }
};

QTEST_MAIN(TestLiveTableScreen)
#include "tst_livetablescreen.moc"
