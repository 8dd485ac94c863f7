#include "LocalServerFixture.h"
#include "ManualClock.h"
#include "Screenshot.h"
#include "engine/LocalBroadcast.h"
#include "services/LocalLiveRoutes.h"

#include "calls/LiveService.h"
#include "game/TableSpace.h"
#include "live/EventQueue.h"
#include "live/GameState.h"
#include "live/LiveViewerCore.h"
#include "ui/kit/FlagViewX.h"
#include "ui/live/LiveScreens.h"
#include "ui/live/QVXTVGameViewController.h"
#include "ui/live/QVXTVHand.h"
#include "ui/live/QVXTVTableCenter.h"
#include "ui/shell/ScreenFactory.h"
#include "ui/table/CardView.h"

#include <QGraphicsProxyWidget>
#include <QGraphicsTextItem>
#include <QGraphicsView>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

using namespace qv;
using namespace qv::test;

// The single-table view made by name and fed a deal that the live engine loaded from the local
// server's ongoing match.
class TestLiveTableScreen : public QObject {
    Q_OBJECT

    std::unique_ptr<ManualClock> m_clock;
    std::unique_ptr<LocalServerFixture> m_f;
    std::unique_ptr<LocalClient> m_client;
    std::unique_ptr<LiveViewerCore> m_core;
    LiveViewerObserver m_board;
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

private Q_SLOTS:
    void init() {
        m_clock = std::make_unique<ManualClock>(QDateTime::currentDateTimeUtc());
        m_f = std::make_unique<LocalServerFixture>();
        QVERIFY(m_f->start());
        m_f->local.live().broadcast().publishTimer().stop();
        m_f->account("Ann", "pw-1");
        m_client = m_f->client();
        QVERIFY(m_f->signIn(*m_client, "Ann", "pw-1"));
        LiveScreens::registerScreens();

        LiveEventsPtr events;
        LiveService(*m_client->server).qvtvGetLiveEvents([&](const LiveEventsPtr& e, const ErrorPtr&) {
            events = e;
        });
        QTRY_VERIFY_WITH_TIMEOUT(events, 5000);
        QVERIFY(!events->ongoingEvents().isEmpty());
        const QVTVLiveEventPtr event = events->ongoingEvents().first();
        m_core = std::make_unique<LiveViewerCore>(*m_client->server);
        m_core->setEvent(event);
        m_core->setMatch(event->matches().first());
        m_core->setTable(event->matches().first()->tables().first());
        m_core->setLoadDelay(0);
        m_core->start(&m_board);
        QTRY_VERIFY_WITH_TIMEOUT(m_core->coreData().state() && m_core->coreData().state()->deal &&
                                     !m_core->coreData().state()->deal->playedBids().isEmpty(),
                                 5000);
    }
    void cleanup() {
        if (m_core)
            m_core->stop();
        m_core.reset();
        if (m_client && m_client->events)
            m_client->events->stop();
        m_client.reset();
        m_f.reset();
        m_clock.reset();
    }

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
        auto core = std::make_unique<LiveViewerCore>(*m_client->server);
        core->setEvent(m_core->event());
        core->setMatch(m_core->match());
        core->setTable(m_core->table());
        core->setLoadDelay(0);
        m_core = std::move(core);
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
