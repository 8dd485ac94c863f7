/*
 * Checks how the live views draw a deal that the engine has loaded, first in the auction popup and
 * then on a board of four hands, a felt centre and a bid grid. The tests take the deal from the
 * engine's state and compare the bids, the dealer and the played cards on the widgets with it.
 * Harness creates its child widgets in the constructor and places them in resizeEvent(), so a test
 * resizes and shows it, lets events run, and only then reads geometry.
 */
#include "LiveMatchFixture.h"
#include "Screenshot.h"

#include "platform/Localization.h"
#include "ui/kit/BidViewX.h"
#include "ui/kit/QVColors.h"
#include "ui/live/LiveTextField.h"
#include "ui/live/QVTVDealAuction.h"
#include "ui/live/QVXTVCardBigSymbol.h"
#include "ui/live/QVXTVHandCards.h"
#include "ui/live/QVXTVHandDiagram.h"
#include "ui/live/QVXTVVulnerabilityView.h"
#include "ui/shell/QVXBidSequenceViewController.h"
#include "ui/table/QVXPopupBidsSequenceViewController.h"

#include <QLabel>
#include <QtTest>

using namespace qv;
using namespace qv::test;

namespace {

// The four hands of a deal around a felt centre with its vulnerability bands, and the auction
// beside them: the live views as a board places them.
class Harness : public QWidget {
public:
    // Builds the widgets without placing them; resizeEvent() dereferences the centre, the hands,
    // the bands and the grid, so all of them must exist before it runs. Seats are numbered 0
    // North, 1 East, 2 South, 3 West, and that number indexes the players, the hands and the bands
    // alike.
    Harness(const QVTVDealPtr& deal, const QVTVTablePtr& table, bool cards) {
        setAutoFillBackground(true);
        QPalette p = palette();
        p.setColor(QPalette::Window, QVColors::tapis());
        setPalette(p);
        m_centre = new QWidget(this);
        m_centre->setAutoFillBackground(true);
        QPalette felt = m_centre->palette();
        felt.setColor(QPalette::Window, QVColors::tapis().darker(115));
        m_centre->setPalette(felt);
        const std::array<QVTVPlayerPtr, 4> dealPlayers{deal->playerNorth(), deal->playerEast(),
                                                       deal->playerSouth(), deal->playerWest()};
        const std::array<QVTVPlayerPtr, 4> tablePlayers{table->playerNorth(), table->playerEast(),
                                                        table->playerSouth(), table->playerWest()};
        const QString vulnerability = deal->vulnerability().value_or(QStringLiteral("L"));
        for (qint64 seat = 0; seat < 4; ++seat) {
            QVXTVHandBase* hand =
                cards ? static_cast<QVXTVHandBase*>(new QVXTVHandCards(this)) : new QVXTVHandDiagram(this);
            hand->setPlayerPosition(seat);
            hand->setDisplayPlayedCards(true);
            hand->setContract(deal->contract());
            hand->buildViews();
            hand->setCenterView(m_centre);
            hand->display(dealPlayers[size_t(seat)] ? dealPlayers[size_t(seat)] : tablePlayers[size_t(seat)]);
            hand->display(deal->hands()[size_t(seat)], true);
            hand->highlight(deal->currentPlayer() == seat);
            m_hands[size_t(seat)] = hand;
            auto* band = new QVXTVVulnerabilityView(m_centre);
            band->setPlayerPosition(seat);
            // Even seats are North and South, odd seats East and West. With "N", seats 0 and 2
            // turn red and 1 and 3 green; with "A" all four are red. The "L" given to a deal
            // without a vulnerability matches no test, so all four are green.
            const bool vulnerable = vulnerability == QLatin1String("A") ||
                                    (vulnerability == QLatin1String("N") && seat % 2 == 0) ||
                                    (vulnerability == QLatin1String("E") && seat % 2 == 1);
            band->setColor(vulnerable ? QVColors::vulColorRed() : QVColors::vulColorGreen());
            m_bands[size_t(seat)] = band;
        }
        m_grid = new QVXBidSequenceViewController(this);
        m_grid->setTextColor(QColor(Qt::white));
        m_grid->setQvtvDeal(std::make_shared<QVTVDealAuction>(deal));
    }

    QVXTVHandBase* hand(qint64 seat) const { return m_hands[size_t(seat)]; }
    QVXBidSequenceViewController* grid() const { return m_grid; }

protected:
    // Takes the grid and the centre as shares of the window, then fits the hands around the centre
    // by their size hints. At 1280x800 the grid is 256 wide, which leaves 1000 of room and a
    // centre of min(300, 240) = 240; at 800x600 the grid takes its minimum of 180, room is 596 and
    // the centre 178.
    void resizeEvent(QResizeEvent*) override {
        const int gridWidth = std::max(180, width() / 5);
        m_grid->setGeometry(width() - gridWidth - 12, 12, gridWidth, std::max(160, height() / 3));
        // North on top, West, the centre and East across the middle, South below.
        const int room = width() - gridWidth - 24;
        const int side = int(std::min(room * 0.3, height() * 0.3));
        // Only the size counts here. The hands hold this widget as their centre view, so it is
        // sized before refreshSizes(), while its final position needs the hints read after that
        // call.
        m_centre->setGeometry(0, 0, side, side);
        for (QVXTVHandBase* hand : m_hands)
            hand->refreshSizes();
        const QSize n = m_hands[0]->sizeHint();
        const QSize e = m_hands[1]->sizeHint();
        const QSize s = m_hands[2]->sizeHint();
        const QSize w = m_hands[3]->sizeHint();
        const int middle = std::max({side, e.height(), w.height()});
        // The 16 is the two gaps of 8 above and below the middle row. With a height of 800, a
        // middle of 240 and hands of 150 each, top is (800 - 150 - 240 - 150 - 16) / 2 = 122. A
        // column too tall for the window starts at 4 and runs on downwards.
        const int top = std::max(4, (height() - n.height() - middle - s.height() - 16) / 2);
        const int x = (room - side) / 2;
        const int y = top + n.height() + 8 + (middle - side) / 2;
        const QRect centre(x, y, side, side);
        m_centre->setGeometry(centre);
        const int band = std::max(8, side / 14);
        // The bands are children of the centre, so these coordinates start at its top left corner,
        // not the window's.
        m_bands[0]->setGeometry(0, 0, side, band);
        m_bands[1]->setGeometry(side - band, 0, band, side);
        m_bands[2]->setGeometry(0, side - band, side, band);
        m_bands[3]->setGeometry(0, 0, band, side);
        m_hands[0]->setGeometry(centre.center().x() - n.width() / 2, top, n.width(), n.height());
        m_hands[2]->setGeometry(centre.center().x() - s.width() / 2, top + n.height() + middle + 16,
                                s.width(), s.height());
        m_hands[3]->setGeometry(centre.left() - w.width() - 8, centre.center().y() - w.height() / 2,
                                w.width(), w.height());
        m_hands[1]->setGeometry(centre.right() + 8, centre.center().y() - e.height() / 2, e.width(),
                                e.height());
    }

private:
    // These pointers do not own: Qt deletes the widgets through their parents, the centre being
    // the parent of the bands.
    QWidget* m_centre = nullptr;
    std::array<QVXTVHandBase*, 4> m_hands{};
    std::array<QVXTVVulnerabilityView*, 4> m_bands{};
    QVXBidSequenceViewController* m_grid = nullptr;
};

} // namespace

// A deal of the local server's ongoing match, loaded by the live viewer's engine, in the auction
// popup and on a board of the live views.
class TestLiveRoad : public QObject {
    Q_OBJECT

    LiveMatchFixture m_live;

private Q_SLOTS:
    void init() { QVERIFY(m_live.start()); }
    void cleanup() { m_live.stop(); }

    // Follows the popup from loading to hiding. The grid taken from sequenceVC() may be used only
    // until hide().
    void popupShowsTheLiveAuction() {
        const QVTVDealPtr deal = m_live.core->coreData().state()->deal;
        QList<QVBidPtr> clicked;
        QVXPopupBidsSequenceViewController popup;
        popup.setTxtTitle(L(QStringLiteral("thisTableBidSequence")));
        popup.loadDeal(std::make_shared<QVTVDealAuction>(deal));
        popup.loadBoardVC([&](const QVBidPtr& bid) { clicked << bid; });
        popup.resize(popup.sizeHint());
        popup.show();
        QVERIFY(QTest::qWaitForWindowExposed(&popup));
        auto* grid = qobject_cast<QVXBidSequenceViewController*>(popup.sequenceVC()->view());
        QVERIFY(grid);
        QCOMPARE(grid->bidViews().size(), deal->playedBids().size());
        QCOMPARE(grid->currentBids(), deal->playedBids());
        QCOMPARE(grid->dealerSeat(), deal->dealer());
        // The dealer's first bid opens the first row in the dealer's column.
        const int dealerColumn =
            int(std::find(grid->playerOrder().begin(), grid->playerOrder().end(), deal->dealer()) -
                grid->playerOrder().begin());
        // With a player order of 3, 0, 1, 2 and dealer 1, dealerColumn is 2. Comparing centres
        // lets the bid be narrower than its column.
        QCOMPARE(grid->bidViews().first()->geometry().center().x(),
                 grid->columnBackgrounds()[size_t(dealerColumn)]->geometry().center().x());
        QTest::mouseClick(grid->bidViews().first(), Qt::LeftButton);
        QCOMPARE(clicked, QList<QVBidPtr>{deal->playedBids().first()});
        saveScreenshot(&popup, QStringLiteral("live_auction_popup"));

        // Hidden, the popup lets the view go; a click target it no longer has hears nothing.
        QPointer<QVXBidSequenceViewController> gone = grid;
        // No events are processed between the hide and the check, so the grid must be destroyed
        // within hide(); a deleteLater() would still be pending and leave the QPointer set.
        popup.hide();
        QVERIFY(!gone);
    }

    void board_data() {
        QTest::addColumn<bool>("cards");
        QTest::newRow("diagrams") << false;
        QTest::newRow("card fans") << true;
    }
    // One harness serves both sizes, so the second pass also checks that a board already on screen
    // lays itself out anew.
    void board() {
        QFETCH(bool, cards);
        const QVTVDealPtr deal = m_live.core->coreData().state()->deal;
        Harness harness(deal, m_live.core->table(), cards);
        for (const QSize& size : {QSize(1280, 800), QSize(800, 600)}) {
            harness.resize(size);
            harness.show();
            QVERIFY(QTest::qWaitForWindowExposed(&harness));
            QCoreApplication::processEvents();
            for (qint64 seat = 0; seat < 4; ++seat) {
                QVXTVHandBase* hand = harness.hand(seat);
                // Every hand keeps inside the window and shows its thirteen cards.
                QVERIFY2(
                    harness.rect().contains(hand->geometry()),
                    qPrintable(
                        QStringLiteral("seat %1 at %2x%3").arg(seat).arg(size.width()).arg(size.height())));
                // The cards the deal has played, and only those, have the played look.
                qsizetype played = 0;
                for (const CardPtr& card : deal->playedCards())
                    played += card->player() == seat ? 1 : 0;
                if (auto* fan = qobject_cast<QVXTVHandCards*>(hand)) {
                    // The fan keeps a view for each of the thirteen cards, played or not; a played
                    // one is told by its overlay not being hidden.
                    QCOMPARE(fan->cardviews().size(), 13);
                    qsizetype veiled = 0;
                    for (QVXTVCardSymbolBase* view : fan->cardviews())
                        veiled += static_cast<QVXTVCardBigSymbol*>(view)->overlayView()->isHidden() ? 0 : 1;
                    QCOMPARE(veiled, played);
                } else if (auto* diagram = qobject_cast<QVXTVHandDiagram*>(hand)) {
                    // A suit line holds its ranks separated by spaces: "A K 7" counts 3, and an
                    // empty line counts 0 because empty parts are skipped.
                    qsizetype ranks = 0;
                    for (const LiveTextField* line :
                         {diagram->spades(), diagram->hearts(), diagram->clubs(), diagram->diamonds()})
                        ranks += line->attributedText().text().split(u' ', Qt::SkipEmptyParts).size();
                    QCOMPARE(ranks, 13);
                    // A played rank is recognised by a format range whose text colour is less than
                    // half opaque. Ranges are counted, not characters, so two played neighbours
                    // need a range each for the total to match.
                    qsizetype dimmed = 0;
                    for (const LiveTextField* line :
                         {diagram->spades(), diagram->hearts(), diagram->clubs(), diagram->diamonds()})
                        for (const QTextLayout::FormatRange& r : line->attributedText().formats())
                            dimmed += r.format.foreground().color().alphaF() < 0.5 ? 1 : 0;
                    QCOMPARE(dimmed, played);
                }
            }
            QCOMPARE(harness.grid()->bidViews().size(), deal->playedBids().size());
            saveScreenshot(&harness, QStringLiteral("live_board_%1_%2x%3")
                                         .arg(cards ? "cards" : "diagram")
                                         .arg(size.width())
                                         .arg(size.height()));
        }
    }
};

QTEST_MAIN(TestLiveRoad)
#include "tst_liveroad.moc"
