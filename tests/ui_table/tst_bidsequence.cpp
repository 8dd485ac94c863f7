/*
 * Checks the auction grid at three levels: the pure arithmetic of geometryFor, the cells and
 * header a widget builds from its source, and the zoom and callbacks that follow a click. The
 * source is a Deal made by dealWith or a Live auction, and the grid turns it into cells only when
 * update is called, so tests set size and source first and look at bids() afterwards. Columns run
 * South, West, North, East, while seats are numbered from North as 0, so column and seat numbers
 * differ. Player settings are installed globally and dropped after each test.
 */
#include "CenterFixtures.h"
#include "FakeSettings.h"
#include "Screenshot.h"
#include "model/BridgeHelper.h"
#include "ui/kit/BidViewX.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/QVXHelper.h"
#include "ui/kit/QVXScroller.h"
#include "ui/kit/UnderlinedLabel.h"
#include "ui/table/BidSequenceViewX.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QScrollBar>
#include <QtTest>

using namespace qv;
using namespace qv::test;

namespace {

// Turns alerts on. Tests that expect an alert mark install it before building their grid.
class AlertOn : public FakeSettings {
public:
    bool alert() const override { return true; }
};

// Bids starting with the dealer; every fourth is a pass.
QList<QVBidPtr> auction(qint64 dealer, int count) {
    // For dealer 1, call 2 has value 1, colour 2 and seat (1 + 2) % 4 = 3; call 3 is the pass,
    // value 7 with colour 5. The calls need not rise as in a real auction: calls 4 and 5 both have
    // value 2 while the colour drops from 4 to 0.
    QList<QVBidPtr> bids;
    for (int i = 0; i < count; ++i)
        bids << std::make_shared<QVBid>(i % 4 == 3 ? 7 : i / 2, i % 4 == 3 ? 5 : i % 5, (dealer + i) % 4,
                                        false);
    return bids;
}

// Turns the dealer's letter into a seat for the calls, so the first call belongs to the dealer the
// deal names.
DealPtr dealWith(QChar dealer, QChar vul, int count) {
    auto deal = std::make_shared<Deal>();
    deal->setDealer(dealer);
    deal->setVulnerability(vul);
    deal->setPlayedBids(auction(BridgeHelper::playerForLetter(dealer), count));
    return deal;
}

// An auction without a Deal, whose fields a test fills directly. An empty vul means the
// vulnerability is not known.
struct Live : AuctionSource {
    qint64 theDealer = 1;
    std::optional<QString> vul;
    QList<QVBidPtr> bids;
    qint64 dealer() const override { return theDealer; }
    std::optional<QString> vulnerability() const override { return vul; }
    QList<QVBidPtr> playedBids() const override { return bids; }
};

void click(BidViewX* cell) {
    QTest::mouseClick(cell, Qt::LeftButton, {}, cell->rect().center());
}

} // namespace

class TestBidSequence : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test runs this after each test function and each data row, so AlertOn from one test can't
    // reach the next.
    void cleanup() { PlayerSettingsSource::install(nullptr); }
    void workedExample();
    void columns_data();
    void columns();
    void emptyGrid();
    void header_data();
    void header();
    void zoomAndClicks();
    void liveClicks();
    void dealWinsOverLive();
    void noDeal();
    void updateOnlyAdds();
    void bottomShown();
    void seatOutsideTable();
    void gallery();
};

// Traces geometryFor by hand without a widget. The expected numbers depend on one another, so a
// changed margin or inset moves several of them.
void TestBidSequence::workedExample() {
    // Dealer West, ten bids, columns 60 wide.
    QList<int> columns;
    // Gives 1, 2, 3, 0, 1, 2, 3, 0, 1, 2: three calls in the first row, four in the second and
    // three in the third.
    for (int i = 0; i < 10; ++i)
        columns << (1 + i) % 4;
    // The 16 is a margin of 2 at either end and three gaps of 4 between columns. Column 1
    // therefore starts at 2 + 60 + 4 = 66.
    const float width = 4 * 60 + 16;
    // The third argument is the index of the zoomed call; -1 means none.
    const auto g = BidSequenceViewX::geometryFor(QSizeF(width, 80), columns, -1, 0);
    QCOMPARE(g.backgrounds[0], QRectF(2, 0, 60, 80));
    QCOMPARE(g.backgrounds[3].right(), double(width - 2));
    // The column's 60 less an inset of 4 on both sides.
    QCOMPARE(g.bidSize, 52.0f);
    // Less than the 52 of a cell, so a row overlaps the one above it.
    QCOMPARE(g.step, 34.0f);
    QCOMPARE(g.c0, 1);
    QCOMPARE(g.rows, 3);
    // 124 high, scrolled by two whole rows.
    QCOMPARE(g.contentHeight, 80.0f + 2 * 34.0f);
    // The third row starts at 2 * 34 = 68 and its cells end at 120, beyond the 80 in view. One
    // step of scrolling would still cut them off, so the content has room for two.
    QVERIFY(g.scrollerShown);
    QCOMPARE(g.cells[0], QRectF(66 + 4, 0, 52, 52)); // West, first row
    QCOMPARE(g.cells[3], QRectF(2 + 4, 34, 52, 52)); // South starts the second row
    // At 200 high the three rows fit, and the content takes the height of the view instead of
    // shrinking to the rows.
    QCOMPARE(BidSequenceViewX::geometryFor(QSizeF(width, 200), columns, -1, 0).contentHeight, 200.0f);
    // Zoomed: insets 0, same top.
    QCOMPARE(BidSequenceViewX::geometryFor(QSizeF(width, 80), columns, 3, 0).cells[3], QRectF(2, 34, 60, 60));
}

void TestBidSequence::columns_data() {
    QTest::addColumn<QChar>("dealer");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("c0");
    QTest::addColumn<QList<int>>("columns");
    // The fifth call wraps round to column 0.
    QTest::newRow("dealer S") << QChar(u'S') << 5 << 0 << QList<int>{0, 1, 2, 3, 0};
    // East sits in the last column, so the first row holds a single call.
    QTest::newRow("dealer E") << QChar(u'E') << 3 << 3 << QList<int>{3, 0, 1};
}

void TestBidSequence::columns() {
    QFETCH(QChar, dealer);
    QFETCH(int, count);
    QFETCH(QList<int>, columns);
    BidSequenceViewX grid;
    grid.resize(280, 200);
    grid.setDeal(dealWith(dealer, u'L', count));
    // The cells are built here, from the deal and the size set above.
    grid.update(false);
    QCOMPARE(grid.bids().size(), count);
    QTEST(grid.geometry().c0, "c0");
    for (int i = 0; i < count; ++i) {
        const QRect cell = grid.bids().at(i)->geometry();
        const QRectF column = grid.geometry().backgrounds[size_t(columns.at(i))];
        QVERIFY2(column.contains(QPointF(cell.center())), qPrintable(QString::number(i)));
        // The index is the call's place in the auction, not its place in the grid; the click
        // handler receives it.
        QCOMPARE(grid.bids().at(i)->index(), quint64(i));
    }
    if (dealer == u'E') // South's bid opens the second row
        QCOMPARE(grid.bids().at(1)->y(), int(grid.geometry().step));
}

void TestBidSequence::emptyGrid() {
    // With no calls there is nothing to scroll, so the content keeps the height of the view and
    // the scroller isn't drawn.
    BidSequenceViewX grid;
    grid.resize(280, 200);
    grid.setDeal(dealWith(u'N', u'L', 0));
    grid.update(false);
    QVERIFY(grid.bids().isEmpty());
    QCOMPARE(grid.contentView()->height(), 200 - 27);
    QVERIFY(grid.vScroller()->dontDraw());
}

void TestBidSequence::header_data() {
    QTest::addColumn<QChar>("vul");
    // One digit per column, 1 for red. North and South are columns 2 and 0, so "NS" is 1010.
    QTest::addColumn<QString>("red"); // by column S W N E
    QTest::newRow("none") << QChar(u'L') << "0000";
    QTest::newRow("NS") << QChar(u'N') << "1010";
    QTest::newRow("EW") << QChar(u'E') << "0101";
    QTest::newRow("all") << QChar(u'A') << "1111";
}

void TestBidSequence::header() {
    QFETCH(QChar, vul);
    QFETCH(QString, red);
    BidSequenceViewX grid;
    grid.resize(280, 200);
    // Before a deal is set, the labels are plain: bold type and the underline come with the
    // auction.
    for (UnderlinedLabel* label : grid.labels()) {
        QVERIFY(!label->font().bold());
        QVERIFY(!label->underline());
    }
    grid.setDeal(dealWith(u'N', vul, 2));
    grid.update(false);
    int underlined = 0;
    for (int i = 0; i < 4; ++i) {
        UnderlinedLabel* label = grid.labels()[size_t(i)];
        QVERIFY(label->font().bold());
        QCOMPARE(label->palette().color(QPalette::WindowText),
                 red.at(i) == u'1' ? QVColors::vulColorRed() : QVColors::vulColorGreen2());
        // Counts the underlined labels, so a second underline fails the test even when the
        // dealer's own is right.
        underlined += label->underline();
        // Centred over its column.
        QVERIFY(qAbs(label->geometry().center().x() -
                     grid.backgrounds()[size_t(i)]->geometry().center().x()) <= 1);
    }
    QCOMPARE(underlined, 1);
    QVERIFY(grid.labels()[2]->underline()); // North deals
    // Column 0 is South, which is seat 2.
    QCOMPARE(grid.labels()[0]->text(), QVXHelper::getLetterForPlayer(2));
}

void TestBidSequence::zoomAndClicks() {
    BidSequenceViewX grid;
    grid.resize(280, 300);
    grid.setDeal(dealWith(u'S', u'L', 6));
    grid.show();
    grid.update(false);
    // Neither handler: nothing happens.
    click(grid.bids().at(1));
    // Without a handler a click doesn't even zoom the cell.
    QVERIFY(!grid.selectedBidView());

    QList<std::tuple<std::optional<QString>, QVBidPtr, quint64>> calls;
    grid.setClickHandler([&](const std::optional<QString>& sequence, const QVBidPtr& bid, quint64 index) {
        calls.append({sequence, bid, index});
    });
    BidViewX* cell = grid.bids().at(2);
    // Kept to check both the zoomed size and the return to the old one when another cell is
    // chosen.
    const QRect before = cell->geometry();
    click(cell);
    QCOMPARE(grid.selectedBidView(), cell);
    QCOMPARE(calls.size(), 1);
    QCOMPARE(std::get<2>(calls[0]), quint64(2));
    // Compares pointers: the handler receives the deal's own bid object, not a copy.
    QCOMPARE(std::get<1>(calls[0]), grid.deal()->playedBids().at(2));
    // The long text is made with a third argument of 0. The short format, tested below, leaves
    // that argument out and passes true to the deal.
    const QString longText = *QVBid::stringForBidWithValue(cell->bid()->value(), cell->bid()->color(), 0);
    QCOMPARE(std::get<0>(calls[0]), grid.deal()->bidSequenceForBidPlayedAtIndex(2, longText, false));
    // Zooming takes up the inset, 4 on both sides, and adds the same 8 at the bottom. The top
    // stays, so the call keeps its row.
    QCOMPARE(cell->geometry(), before.adjusted(-4, 0, 4, 8));
    QCOMPARE(cell->tag(), int(BidSequenceViewX::kSelectedTag));
    // The other calls fade a little while one is zoomed; unZoomAllBids brings them back to 1.
    QCOMPARE(grid.bids().at(0)->opacity(), 0.9);
    QCOMPARE(cell->opacity(), 1.0);
    click(cell); // already zoomed
    QCOMPARE(calls.size(), 1);

    grid.setShortFormat(true);
    // Choosing another call moves the zoom: the first cell must shrink back without a call to
    // unZoomAllBids.
    click(grid.bids().at(4));
    QCOMPARE(grid.selectedBidView(), grid.bids().at(4));
    QCOMPARE(cell->geometry(), before);
    const QVBidPtr fifth = grid.bids().at(4)->bid();
    QCOMPARE(std::get<0>(calls[1]),
             grid.deal()->bidSequenceForBidPlayedAtIndex(
                 4, *QVBid::stringForBidWithValue(fifth->value(), fifth->color()), true));

    grid.unZoomAllBids();
    QVERIFY(!grid.selectedBidView());
    for (BidViewX* each : grid.bids())
        QCOMPARE(each->opacity(), 1.0);
}

// Calls of a live auction go to their own handler and are never zoomed here. The ordinary handler
// is set as well, to show that it stays silent.
void TestBidSequence::liveClicks() {
    auto live = std::make_shared<Live>();
    live->bids = auction(1, 3);
    BidSequenceViewX grid;
    grid.resize(280, 200);
    grid.setQvtvDeal(live);
    grid.show();
    grid.update(false);
    QList<QVBidPtr> touched;
    bool other = false;
    grid.setClickHandler([&](const std::optional<QString>&, const QVBidPtr&, quint64) { other = true; });
    grid.setQvtvclickHandler([&](const QVBidPtr& bid) { touched << bid; });
    click(grid.bids().at(1));
    // Also a pointer comparison, so the bid must be the object the source holds.
    QCOMPARE(touched, QList<QVBidPtr>{live->bids.at(1)});
    QVERIFY(!other);
    QVERIFY(!grid.selectedBidView());
    QCOMPARE(grid.getDealer(), qint64(1));
    // No vulnerability: nobody is.
    for (UnderlinedLabel* label : grid.labels())
        QCOMPARE(label->palette().color(QPalette::WindowText), QVColors::vulColorGreen2());
}

void TestBidSequence::dealWinsOverLive() {
    auto live = std::make_shared<Live>();
    // Seven calls by dealer 1 against two by dealer 3, so reading from the wrong source shows in
    // the count, the dealer and the vulnerability.
    live->bids = auction(1, 7);
    BidSequenceViewX grid;
    grid.resize(280, 200);
    grid.setQvtvDeal(live);
    grid.setDeal(dealWith(u'W', u'A', 2));
    grid.update(false);
    QCOMPARE(grid.bids().size(), 2);
    QCOMPARE(grid.getDealer(), qint64(3));
    QCOMPARE(grid.getVulnerability(), std::optional<QString>(QStringLiteral("A")));
}

void TestBidSequence::noDeal() {
    BidSequenceViewX grid;
    // With neither a deal nor a live auction the dealer is -1, and a seat outside the table gets
    // offset 0. Callers can ask without checking for a source first.
    QCOMPARE(grid.getDealer(), qint64(-1));
    QVERIFY(!grid.getVulnerability());
    QVERIFY(grid.getPlayedBids().isEmpty());
    QCOMPARE(grid.getOffsetForPlayer(7), 0);
    grid.update(false);
    QVERIFY(grid.bids().isEmpty());
}

void TestBidSequence::updateOnlyAdds() {
    // The alert flag set further down shows only with this setting on.
    PlayerSettingsSource::install(std::make_shared<AlertOn>());
    auto deal = dealWith(u'N', u'L', 3);
    BidSequenceViewX grid;
    grid.resize(280, 200);
    grid.setDeal(deal);
    grid.update(false);
    BidViewX* first = grid.bids().first();
    grid.update(false);
    QCOMPARE(grid.bids().size(), 3);
    // The same widget must survive an update, so a pointer kept to a cell stays good until clear.
    QCOMPARE(grid.bids().first(), first);
    QVERIFY(!first->face().alertShown());
    // Changed after the cell was built: update must refresh existing cells as well as add new
    // ones.
    deal->playedBids().first()->setIsAlert(true);
    grid.update(false);
    QVERIFY(first->face().alertShown());
    // A shorter auction leaves the cells until clear.
    deal->setPlayedBids(deal->playedBids().mid(0, 1));
    grid.update(false);
    QCOMPARE(grid.bids().size(), 3);
    grid.clear();
    QVERIFY(grid.bids().isEmpty());
    grid.update(false);
    // After clear the grid is rebuilt from the deal, which now holds one call.
    QCOMPARE(grid.bids().size(), 1);
}

void TestBidSequence::bottomShown() {
    BidSequenceViewX grid;
    grid.resize(280, 120);
    grid.show();
    grid.setDeal(dealWith(u'N', u'L', 3));
    grid.update(false);
    QVERIFY(grid.vScroller()->dontDraw());
    // North is column 2, so the first row takes two calls and the other 20 fill five more rows,
    // too many for a grid 120 high.
    grid.deal()->setPlayedBids(auction(0, 22));
    grid.update(false);
    QVERIFY(!grid.vScroller()->dontDraw());
    QScrollBar* bar = grid.scrollView()->verticalScrollBar();
    QVERIFY(bar->maximum() > 0);
    // Update leaves the view at the end of the auction, where the latest call is.
    QCOMPARE(bar->value(), bar->maximum());
    const QRect last = grid.bids().last()->geometry();
    const int visibleTop = bar->value();
    QVERIFY(last.bottom() <= visibleTop + grid.scrollView()->viewport()->height());
    QVERIFY(last.top() >= visibleTop);
    // The first row in view is whole: the view starts on a row's top.
    QCOMPARE(visibleTop % int(grid.geometry().step), 0);
    // No call scrolled out above it peeks in cut where that row has no call in its column.
    for (qsizetype count : {21, 22, 23}) {
        grid.deal()->setPlayedBids(auction(0, int(count)));
        grid.update(false);
        // isVisibleTo reports whether a cell was hidden explicitly; being clipped by the viewport
        // doesn't count. Rows overlap, so a cell starting above the top of the view would
        // otherwise still show its lower part.
        for (const BidViewX* cell : grid.bids())
            QVERIFY2(!cell->isVisibleTo(&grid) || cell->y() >= bar->value(),
                     qPrintable(QStringLiteral("%1 calls: a call at %2 above the view's top %3")
                                    .arg(count)
                                    .arg(cell->y())
                                    .arg(bar->value())));
        // Scrolled back by hand, the calls come back.
        bar->setValue(0);
        for (const BidViewX* cell : grid.bids())
            QVERIFY(cell->isVisibleTo(&grid));
        // Ends the pass at the bottom again, where the next one expects the view.
        bar->setValue(bar->maximum());
    }
}

void TestBidSequence::seatOutsideTable() {
    auto deal = dealWith(u'E', u'L', 2);
    // A call without a valid seat is placed by counting from the dealer with its index.
    deal->playedBids().at(1)->setPlayer(-1);
    BidSequenceViewX grid;
    QCOMPARE(grid.columnForBid(*deal->playedBids().at(1), 1), 2); // no dealer: (-1 + 1) mod 4 = North
    grid.setDeal(deal);
    // (East + 1) mod 4 = South: column 0.
    QCOMPARE(grid.columnForBid(*deal->playedBids().at(1), 1), 0);
    // An unknown dealer with index 0 must land on seat 3, that is -1 wrapped into 0..3. The % of
    // C++ alone would leave -1.
    deal->setDealer(u'?');
    QCOMPARE(grid.columnForBid(*deal->playedBids().at(1), 0), grid.getOffsetForPlayer(3));
}

void TestBidSequence::gallery() {
    // Makes a picture to look at, so an ordinary run skips it.
    if (qEnvironmentVariableIsEmpty("QV_SCREENSHOT_DIR"))
        QSKIP("screenshots only");
    PlayerSettingsSource::install(std::make_shared<AlertOn>());
    QWidget sheet;
    sheet.setAutoFillBackground(true);
    QPalette palette = sheet.palette();
    palette.setColor(QPalette::Window, QVColors::lightBackground());
    sheet.setPalette(palette);
    auto* row = new QHBoxLayout(&sheet);
    row->setSpacing(16);
    const std::pair<QChar, int> cases[] = {{u'S', 4}, {u'E', 9}, {u'W', 22}};
    const QChar vuls[] = {u'L', u'N', u'A'};
    int k = 0;
    for (const auto& [dealer, count] : cases) {
        auto* grid = new BidSequenceViewX;
        grid->setFixedSize(260, 230);
        auto deal = dealWith(dealer, vuls[k++], count);
        if (count > 1)
            deal->playedBids().at(1)->setIsAlert(true);
        grid->setDeal(deal);
        // Does nothing, but a cell zooms only when a handler is set.
        grid->setClickHandler([](const std::optional<QString>&, const QVBidPtr&, quint64) {});
        grid->update(false);
        // The layout hands the grid to the sheet, which deletes it.
        row->addWidget(grid);
        if (count == 9)
            click(grid->bids().at(4));
    }
    sheet.show();
    QVERIFY(QTest::qWaitForWindowExposed(&sheet));
    test::saveScreenshot(&sheet, QStringLiteral("auction_grids"));
}

QTEST_MAIN(TestBidSequence)
#include "tst_bidsequence.moc"
