#include "TableBidding.h"
#include "TableOpening.h"
#include "TableSessionFixture.h"

#include "Screenshot.h"
#include "VisibleTexts.h"

#include "records/PlayerInfo.h"
#include "ui/game/GameBidAdvisor.h"
#include "ui/game/GameViewControllerX.h"
#include "ui/kit/BidItemX.h"
#include "ui/kit/QVXRoundedButton.h"
#include "ui/kit/TapisView.h"
#include "ui/shell/PopoverFrame.h"
#include "ui/shell/QVXMainWindowController.h"
#include "ui/shell/QVXPopupManager.h"
#include "ui/table/BidSequenceViewX.h"
#include "ui/table/CardView.h"
#include "ui/table/CenterTextItem.h"
#include "ui/table/GameSideBarViewController.h"
#include "ui/table/HandDisplay.h"
#include "ui/table/QVXLastTrickView.h"
#include "ui/table/TableCenterView.h"

#include "SceneClick.h"

#include <QScrollArea>
#include <QtTest>

using namespace qv;
using namespace qv::test;

namespace {

// In milliseconds, and for a single wait: a whole deal may take several times as long.
constexpr int kInViewWait = 10000;

// An item's outline on the felt, a point inside its edges: neighbours may touch.
QPolygonF outline(const QGraphicsItem* item) {
    // Taking one unit off each side makes a 50 by 70 item count as 48 by 68, so cards that share
    // an edge don't intersect. Mapping to a polygon keeps the true shape of a turned item.
    return item->mapToScene(item->boundingRect().adjusted(1, 1, -1, -1));
}

// Prints the upright box around the polygon, so for a turned item the numbers describe a larger
// area than the item covers.
QString describe(const QPolygonF& p) {
    const QRectF r = p.boundingRect();
    return QStringLiteral("(%1,%2 %3x%4)").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

} // namespace

// The table as a user sees it in the smallest window and a common one, with the real session on the
// local server: the side hands stay inside the felt during the auction, and the side bar keeps the
// auction's seat headers in view, with the last trick beside them once the play starts.
class TestTableInView : public QObject, public TableSessionFixture {
    Q_OBJECT

    QPointer<GameViewControllerX> table;

    // A free training deal on the table, in a window of that size.
    bool showTraining(QSize size) {
        const std::optional<TableTournament> answer = startTraining(kInViewWait);
        if (!answer)
            return false;
        table = tableFromAnswer(*answer);
        table->setAnimationsEnabled(false);
        window->resize(windowOn(size));
        window->show();
        QVXMainWindowController::wController().showViewController(table);
        return true;
    }
    // The contract's panel goes on to the play at once; passedOut tells when it offered none.
    void playOnAtContract(bool& passedOut) {
        table->setContractPanel([&passedOut](const Contract&, const DealEndRules::PanelButtons& buttons,
                                             std::function<void()> onPlay, std::function<void()>) {
            passedOut = buttons.button2 != DealEndRules::PanelAction::Play;
            if (!passedOut)
                QTimer::singleShot(0, onPlay);
        });
    }

    // Every part of the widget is on screen: none of the views it lies in cuts it.
    static bool whollyShown(const QWidget* widget) {
        // A missing or hidden widget counts as not shown, so the caller needs no check of its own.
        if (!widget || !widget->isVisible())
            return false;
        const QWidget* top = widget->window();
        // The rectangle is cut down by one parent after another, all in the window's coordinates.
        // A view 200 wide inside a scroll area that shows 180 of it ends as 180 wide, which
        // differs from its own size.
        QRect shown(widget->mapTo(top, QPoint(0, 0)), widget->size());
        for (const QWidget* w = widget->parentWidget(); w && w != top; w = w->parentWidget())
            shown &= QRect(w->mapTo(top, QPoint(0, 0)), w->size());
        return shown.size() == widget->size();
    }
    void checkSideBar(const QString& when) {
        GameSideBarViewController* bar = table->sideBar();
        QVERIFY(bar);
        // Pending layout work is done first, so that the positions measured are the final ones.
        QCoreApplication::processEvents();
        QVERIFY2(whollyShown(bar->bidSequenceView()),
                 qPrintable(when + QStringLiteral(": the auction or its seats' header is out of view")));
        // There may be no last trick view yet, as in the auction, so it is checked only when
        // present.
        if (QVXLastTrickView* last = bar->lastTrickView())
            QVERIFY2(whollyShown(last), qPrintable(when + QStringLiteral(": the last trick is cut")));
    }
    // What a maximized window leaves the screens below its title bar and menu.
    static QSize windowOn(const QSize& screen) { return screen - QSize(0, 40); }

    // What covers what on the felt and in the side bar now; empty when nothing does.
    QString overlaps() const {
        QStringList found;
        // The felt is the viewport's size placed at the origin, while the items are measured in
        // scene coordinates. The comparison holds as long as the scene starts at the viewport's
        // top left corner and isn't scaled.
        const QRectF felt(QPointF(0, 0), table->getTapisView()->viewport()->size());
        // East's cards keep clear of the side bar beside the felt in the play.
        if (!table->isBidsPhase())
            for (CardView* card : table->playersHand().at(1)->cards())
                if (card->isVisible() && outline(card).boundingRect().right() > felt.width() - 3)
                    found << QStringLiteral("East's card against the side bar ") + describe(outline(card));
        // Missing, hidden and fully transparent items cover nothing for the user, so they are left
        // out before the outlines are compared.
        auto clash = [&](const QString& a, const QGraphicsItem* x, const QString& b, const QGraphicsItem* y) {
            if (x && y && x->isVisible() && y->isVisible() && x->opacity() > 0 && y->opacity() > 0 &&
                outline(x).intersects(outline(y)))
                found << a + describe(outline(x)) + QStringLiteral(" covers ") + b + describe(outline(y));
        };
        const QList<CardView*>& south = table->playersHand().at(2)->cards();
        // The other three hands whole on the felt, in the auction and in the play.
        for (const qsizetype position : {0, 1, 3})
            for (CardView* card : table->playersHand().at(size_t(position))->cards())
                if (card->isVisible() && card->opacity() > 0 && !felt.contains(outline(card).boundingRect()))
                    found << QStringLiteral("card of position %1 off the felt ").arg(position) +
                                 describe(outline(card));
        for (BidItemX* call : table->playedBidsView()) {
            if (!call->isVisible())
                continue;
            if (!felt.contains(outline(call).boundingRect()))
                found << QStringLiteral("call outside the felt ") + describe(outline(call));
            // Calls are compared with the cards of all the hands, South's included.
            for (const HandDisplay* hand : table->playersHand())
                for (CardView* card : hand->cards())
                    clash(QStringLiteral("call"), call, QStringLiteral("card"), card);
        }
        if (!table->isBidsPhase()) {
            for (const qsizetype side : {1, 3})
                for (CardView* other : table->playersHand().at(size_t(side))->cards())
                    for (CardView* card : south)
                        clash(QStringLiteral("South's card"), card, QStringLiteral("side card"), other);
            if (TableCenterView* centre = table->tableCenterView()) {
                QList<const QGraphicsItem*> marks{centre->wontricksLabel(), centre->lostTricksLabel()};
                // The player views can hold other items than calls, or null. A plain item gives
                // null from toGraphicsObject(), the cast passes null through, and what remains are
                // the calls.
                for (QGraphicsItem* view : centre->playerViews())
                    if (qobject_cast<BidItemX*>(view ? view->toGraphicsObject() : nullptr))
                        marks << view;
                for (const QGraphicsItem* mark : marks)
                    for (CardView* card : south)
                        clash(QStringLiteral("South's card"), card, QStringLiteral("centre mark"), mark);
            }
        }
        GameSideBarViewController* bar = table->sideBar();
        QVXLastTrickView* last = bar ? bar->lastTrickView() : nullptr;
        if (last && last->isVisible()) {
            if (!whollyShown(last))
                found << QStringLiteral("last trick cut by the side bar");
            const QRectF box(QPointF(0, 0), last->size());
            for (CardView* card : last->lastTrickCards())
                if (!box.contains(outline(card).boundingRect()))
                    found << QStringLiteral("last trick card cut ") + describe(outline(card));
            const QVXRoundedButton* claim = bar->getClaimButton();
            if (claim && claim->isVisible()) {
                // Both rectangles are mapped into the side bar first, because their own
                // coordinates can't be compared.
                const QRect trick(last->mapTo(bar, QPoint(0, 0)), last->size());
                const QRect button(claim->mapTo(bar, QPoint(0, 0)), claim->size());
                if (trick.intersects(button))
                    found << QStringLiteral("last trick under Claim");
            }
        }
        return found.join(QStringLiteral("; "));
    }

    // How far each seat's name (or the contract in its place) and the marker of the seat to play
    // stand in from the table centre's edge at their seat; the same at every size of the centre.
    QList<qreal> centreMarkInsets() const {
        TableCenterView* centre = table->tableCenterView();
        const QRectF edges = centre->sceneBoundingRect();
        const auto inset = [&](const QGraphicsItem* mark, qint64 position) {
            if (!mark || !mark->isVisible() || mark->opacity() == 0)
                return qreal(-1);
            const QPointF c = mark->sceneBoundingRect().center();
            switch (position) {
            case 0:
                return c.y() - edges.top();
            case 1:
                return edges.right() - c.x();
            case 2:
                return edges.bottom() - c.y();
            default:
                return c.x() - edges.left();
            }
        };
        QList<qreal> insets;
        for (qint64 position = 0; position < 4; ++position)
            insets << inset(centre->playerViews().at(size_t(position)), position);
        insets << inset(centre->getFocusView(), centre->higlightedPosition());
        return insets;
    }

private Q_SLOTS:
    void init() {
        QVERIFY(startSession());
        openWindow();
        // A maximized window on the smallest screen is smaller than the window's least.
        window->setMinimumSize(1, 1);
        // The settings are fixed before a table opens. Without confirmation, the single click the
        // test makes on a card is enough to play it.
        const PlayerSettingsPtr settings = core().player()->settings();
        settings->setAnimationSpeed(1.0f);
        settings->setCardPlayMode(2);
        settings->setConfirmPlayedCards(false);
    }
    void cleanup() {
        // The table goes before the session it works on. If the window has already destroyed it,
        // the QPointer is null and the delete does nothing.
        delete table.data();
        stopSession();
    }

    void handsAndHeadersInView_data() {
        QTest::addColumn<QSize>("size");
        // The least a level's tile of the bidding box takes, to be read and hit.
        QTest::addColumn<QSize>("tile");
        QTest::newRow("800x600") << QSize(800, 600) << QSize(22, 14);
        QTest::newRow("1280x800") << QSize(1280, 800) << QSize(34, 20);
    }
    void handsAndHeadersInView() {
        QFETCH(QSize, size);
        QFETCH(QSize, tile);
        QVERIFY(showTraining(size));
        bool passedOut = false;
        playOnAtContract(passedOut);
        QTRY_VERIFY_WITH_TIMEOUT(table->isBidsPhase() && table->currentPlayer() == table->playerOnTable() &&
                                     table->touchesEnabled(),
                                 kInViewWait);
        const QString suffix = QStringLiteral("%1x%2").arg(size.width()).arg(size.height());

        const int width = table->getTapisView()->viewport()->width();
        for (qint32 position : {1, 3}) {
            QRectF hand;
            for (CardView* card : table->playersHand().at(size_t(position))->cards())
                hand |= card->sceneBoundingRect();
            QVERIFY2(hand.left() >= 0 && hand.right() <= width,
                     qPrintable(QStringLiteral("side hand %1 spans %2..%3 of %4")
                                    .arg(position)
                                    .arg(hand.left())
                                    .arg(hand.right())
                                    .arg(width)));
        }
        checkSideBar(QStringLiteral("auction"));
        // Every call of the box on the table centre, each in its own room, none under another.
        const QRectF centre = table->tableCenterView()->sceneBoundingRect();
        const QList<BidItemX*>& box = table->bids();
        QCOMPARE(box.size(), 38);
        for (qsizetype i = 0; i < box.size(); ++i) {
            const QRectF r = box.at(i)->sceneBoundingRect();
            const QString name = box.at(i)->bid()->toPBNString();
            QVERIFY2(centre.contains(r), qPrintable(name + QStringLiteral(" off the table centre")));
            QVERIFY2(r.width() >= tile.width() && r.height() >= tile.height(),
                     qPrintable(QStringLiteral("%1 is %2x%3").arg(name).arg(r.width()).arg(r.height())));
            for (qsizetype j = 0; j < i; ++j)
                QVERIFY2(!r.intersects(box.at(j)->sceneBoundingRect()),
                         qPrintable(name + QStringLiteral(" over ") + box.at(j)->bid()->toPBNString()));
        }
        saveScreenshot(window.get(), QStringLiteral("table_in_view_auction_") + suffix);
        const QStringList auctionTexts = shownTextFaults(window.get());
        QVERIFY2(auctionTexts.isEmpty(), qPrintable(auctionTexts.join(u'\n')));

        // The auction to its end by the user's clicks, then the first trick.
        for (int turn = 0; turn < 40 && table->isBidsPhase(); ++turn) {
            QTRY_VERIFY_WITH_TIMEOUT(!table->isBidsPhase() || passedOut ||
                                         (table->currentPlayer() == table->playerOnTable() &&
                                          table->touchesEnabled() && !table->bidHasBeenPlayedForThisTurn()),
                                     kInViewWait);
            if (passedOut)
                QSKIP("the deal was passed out");
            if (table->isBidsPhase())
                clickChosenCall(table);
        }
        QVERIFY(!table->isBidsPhase());
        QTRY_VERIFY_WITH_TIMEOUT(table->sideBar() && table->sideBar()->lastTrickView(), kInViewWait);
        checkSideBar(QStringLiteral("play"));
        saveScreenshot(window.get(), QStringLiteral("table_in_view_play_") + suffix);
        const QStringList playTexts = shownTextFaults(window.get());
        QVERIFY2(playTexts.isEmpty(), qPrintable(playTexts.join(u'\n')));
    }

    // The window resized at the table, in the auction and in the play: the seats' names and the
    // marker of the seat to play go with the table centre to its new size.
    void centreFollowsAResize_data() {
        QTest::addColumn<QSize>("from");
        QTest::addColumn<QSize>("to");
        QTest::addColumn<bool>("play");
        for (const bool play : {false, true}) {
            const char* phase = play ? " play" : " auction";
            QTest::newRow(qPrintable(QStringLiteral("800x600 to 1280x800") + QLatin1String(phase)))
                << QSize(800, 600) << QSize(1280, 800) << play;
            QTest::newRow(qPrintable(QStringLiteral("1280x800 to 800x600") + QLatin1String(phase)))
                << QSize(1280, 800) << QSize(800, 600) << play;
        }
    }
    void centreFollowsAResize() {
        QFETCH(QSize, from);
        QFETCH(QSize, to);
        QFETCH(bool, play);
        QVERIFY(showTraining(from));
        bool passedOut = false;
        playOnAtContract(passedOut);
        const DealPtr deal = table->deal();
        const auto usersTurn = [&] {
            if (!table->touchesEnabled() || table->waitingForTrickCollection())
                return false;
            if (table->isBidsPhase())
                return table->currentPlayer() == table->playerOnTable() &&
                       !table->bidHasBeenPlayedForThisTurn();
            return deal->userCanPlay(table->table(), table->currentPlayer(), table->playerID(), false);
        };
        // A deal has at most 40 calls.
        for (int turn = 0; turn < 40; ++turn) {
            QTRY_VERIFY_WITH_TIMEOUT(passedOut || usersTurn(), kInViewWait);
            if (passedOut)
                QSKIP("the deal was passed out");
            if (!play || !table->isBidsPhase())
                break;
            clickChosenCall(table);
        }
        QCOMPARE(table->isBidsPhase(), !play);
        QCoreApplication::processEvents();
        const qint64 marked = table->tableCenterView()->higlightedPosition();
        QVERIFY(marked != -1);
        const QList<qreal> before = centreMarkInsets();

        const QSize felt = table->getTapisView()->viewport()->size();
        window->resize(windowOn(to));
        QTRY_VERIFY_WITH_TIMEOUT(table->getTapisView()->viewport()->size() != felt, kInViewWait);
        QCoreApplication::processEvents();
        QCOMPARE(table->tableCenterView()->higlightedPosition(), marked);
        QCOMPARE(table->tableCenterView()->getFocusView()->opacity(), 1.0);
        const QList<qreal> after = centreMarkInsets();
        QCOMPARE(after.size(), before.size());
        for (qsizetype i = 0; i < after.size(); ++i)
            QVERIFY2(qAbs(after.at(i) - before.at(i)) < 1.5,
                     qPrintable(QStringLiteral("mark %1 stands %2 in from its edge, %3 before the resize")
                                    .arg(i)
                                    .arg(after.at(i))
                                    .arg(before.at(i))));
    }

    // The window resized while a call of the bidding box is selected: the call keeps its zoom in
    // its own slot of the box, and its meaning stands beside it within the window.
    void selectedCallFollowsAResize_data() {
        QTest::addColumn<QSize>("from");
        QTest::addColumn<QSize>("to");
        QTest::newRow("800x600 to 1280x800") << QSize(800, 600) << QSize(1280, 800);
        QTest::newRow("1280x800 to 800x600") << QSize(1280, 800) << QSize(800, 600);
    }
    void selectedCallFollowsAResize() {
        QFETCH(QSize, from);
        QFETCH(QSize, to);
        QVERIFY(showTraining(from));
        QTRY_VERIFY_WITH_TIMEOUT(table->isBidsPhase() && table->currentPlayer() == table->playerOnTable() &&
                                     table->touchesEnabled(),
                                 kInViewWait);
        BidItemX* call = nullptr;
        for (BidItemX* box : table->bids())
            if (box->isVisible() && box->bid()->value() == 6 && box->bid()->color() == 2)
                call = box;
        QVERIFY(call);
        QVERIFY(click(table->getTapisView(), call));
        QCOMPARE(table->selectedBid(), call);
        QVERIFY(table->bidAdvisor());
        QTRY_VERIFY_WITH_TIMEOUT(QVXPopupManager::sharedManager().popover(), kInViewWait);

        const QSize felt = table->getTapisView()->viewport()->size();
        window->resize(windowOn(to));
        QTRY_VERIFY_WITH_TIMEOUT(table->getTapisView()->viewport()->size() != felt, kInViewWait);
        QCoreApplication::processEvents();
        QCOMPARE(table->selectedBid(), call);
        QVERIFY(call->isZoomed());
        // In its column and its row of the box, as the calls beside it.
        const QPointF at = call->sceneBoundingRect().center();
        for (BidItemX* box : table->bids()) {
            if (box == call || box->bid()->color() > 4)
                continue;
            const QPointF other = box->sceneBoundingRect().center();
            if (box->bid()->color() == call->bid()->color())
                QVERIFY2(qAbs(other.x() - at.x()) < 0.5,
                         qPrintable(QStringLiteral("column %1 against %2").arg(at.x()).arg(other.x())));
            if (box->bid()->value() == call->bid()->value())
                QVERIFY2(qAbs(other.y() - at.y()) < 0.5,
                         qPrintable(QStringLiteral("row %1 against %2").arg(at.y()).arg(other.y())));
        }
        // The meaning beside the call, inside the window.
        TapisView* board = table->getTapisView();
        const QRect shown = board->mapFromScene(call->sceneBoundingRect()).boundingRect();
        const auto besideTheCall = [&] {
            QVXPopupManager& manager = QVXPopupManager::sharedManager();
            const QWidget* anchor = table->bidAdvisor()->anchor();
            return manager.popover() && manager.popover()->isVisible() && anchor &&
                   manager.popoverSender() == anchor && anchor->geometry().contains(shown.center());
        };
        QTRY_VERIFY_WITH_TIMEOUT(besideTheCall(), kInViewWait);
        PopoverFrame* meaning = QVXPopupManager::sharedManager().popover();
        const QRect inWindow(window->mapToGlobal(QPoint(0, 0)), window->size());
        const QRect frame(meaning->mapToGlobal(QPoint(0, 0)), meaning->size());
        QVERIFY2(inWindow.contains(frame),
                 qPrintable(QStringLiteral("the meaning at %1,%2 %3x%4 leaves the window")
                                .arg(frame.x())
                                .arg(frame.y())
                                .arg(frame.width())
                                .arg(frame.height())));
    }

    // A deal from the auction to the second trick, in a user's window with and without the hand in
    // one line: the user's calls, his hand, the side hands, the table centre's contract and
    // counters, and the side bar's last trick and Claim button each keep their own room.
    void feltKeepsItsItemsApart_data() {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("inLine");
        for (const QSize size : {QSize(800, 600), QSize(1280, 800)})
            for (const bool inLine : {false, true})
                QTest::newRow(qPrintable(QStringLiteral("%1x%2%3")
                                             .arg(size.width())
                                             .arg(size.height())
                                             .arg(inLine ? QStringLiteral(" in line") : QString())))
                    << size << inLine;
    }
    void feltKeepsItsItemsApart() {
        QFETCH(QSize, size);
        QFETCH(bool, inLine);
        core().player()->settings()->setDisplaySouthInLine(inLine);
        core().player()->settings()->setAutoCollectTricks(0.05f);
        QVERIFY(showTraining(size));
        std::function<void()> play;
        bool passedOut = false;
        table->setContractPanel([&](const Contract&, const DealEndRules::PanelButtons& buttons,
                                    std::function<void()> onPlay, std::function<void()>) {
            passedOut = buttons.button2 != DealEndRules::PanelAction::Play;
            play = onPlay;
        });
        const QString suffix = QStringLiteral("%1x%2%3")
                                   .arg(size.width())
                                   .arg(size.height())
                                   .arg(inLine ? QStringLiteral("_line") : QString());
        const DealPtr deal = table->deal();
        const auto usersTurn = [&] {
            if (!table->touchesEnabled() || table->waitingForTrickCollection())
                return false;
            if (table->isBidsPhase())
                return table->currentPlayer() == table->playerOnTable() &&
                       !table->bidHasBeenPlayedForThisTurn();
            return deal->playedCardNumber() >= 6 ||
                   deal->userCanPlay(table->table(), table->currentPlayer(), table->playerID(), false);
        };
        bool auctionShot = false;
        // Each turn waits for the user's; a deal has at most 40 calls and 6 cards here.
        for (int turn = 0; turn < 200 && deal->playedCardNumber() < 6; ++turn) {
            QTRY_VERIFY_WITH_TIMEOUT(play || passedOut || usersTurn(), kInViewWait);
            if (passedOut)
                QSKIP("the deal was passed out");
            if (play) {
                std::exchange(play, nullptr)();
                continue;
            }
            QCoreApplication::processEvents();
            const QString clashes = overlaps();
            if (!clashes.isEmpty())
                saveScreenshot(window.get(), QStringLiteral("table_apart_failed_") + suffix);
            QVERIFY2(clashes.isEmpty(), qPrintable(clashes));
            if (table->isBidsPhase()) {
                const qsizetype calls = deal->playedBids().size();
                clickChosenCall(table);
                // The user's call on the felt beside his hand.
                QTRY_VERIFY_WITH_TIMEOUT(deal->playedBids().size() > calls, kInViewWait);
                QCoreApplication::processEvents();
                if (!auctionShot) {
                    auctionShot = true;
                    saveScreenshot(window.get(), QStringLiteral("table_apart_auction_") + suffix);
                }
                const QString afterCall = overlaps();
                QVERIFY2(afterCall.isEmpty(), qPrintable(afterCall));
                continue;
            }
            if (deal->playedCardNumber() >= 6)
                break;
            const qint64 seat = table->currentPlayer();
            HandDisplay* hand = table->playersHand().at(size_t(table->positionOfPlayer(seat)));
            for (CardView* card : hand->cards()) {
                if (!deal->colorCanBePlayed(card->card()->color(), seat))
                    continue;
                QVERIFY(click(table->getTapisView(), card));
                break;
            }
        }
        QTRY_VERIFY_WITH_TIMEOUT(deal->playedCardNumber() >= 5 && table->touchesEnabled(), kInViewWait);
        QCoreApplication::processEvents();
        saveScreenshot(window.get(), QStringLiteral("table_apart_play_") + suffix);
        const QString clashes = overlaps();
        QVERIFY2(clashes.isEmpty(), qPrintable(clashes));
    }
};

QTEST_MAIN(TestTableInView)
#include "tst_tableinview.moc"
