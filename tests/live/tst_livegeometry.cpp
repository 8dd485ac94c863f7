/*
 * Checks the geometry behind the live views against figures that can be worked out by hand, from
 * the symbols on a card through fans and bands to the grid of bids. The functions take plain
 * sizes, fractions and seat numbers and return numbers, rectangles or points, so no view is
 * needed. Seats run 0 North, 1 East, 2 South, 3 West. Suit numbers travel in the same list type as
 * seats, being qint64 too.
 */
#include "live/LiveGeometry.h"

#include <QtTest>

using namespace qv;

using Rects = QList<QRectF>;
using Points = QList<QPointF>;
using Seats = QList<qint64>;
using Ints = QList<int>;

// The rules that size and place the live views, in widget terms (y down).
class TestLiveGeometry : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void bigSymbolFrames_data() {
        // Both rows follow one pattern: a symbol 0.3 of the width, a label 0.45 of the width by
        // 0.225 of the height, a margin of 4, and the label centred on its symbol. For 100 wide
        // the top label starts at 4 + 15 - 22.5 = -3.5, so it reaches past the card's left side.
        QTest::addColumn<QSizeF>("size");
        QTest::addColumn<Rects>("frames"); // top symbol, top label, bottom symbol, bottom label
        // S 30, LW 45, LH 45: the top rank above its suit, the bottom rank above the bottom suit.
        QTest::newRow("100x200") << QSizeF(100, 200)
                                 << Rects{{4, 49, 30, 30},
                                          {-3.5, 4, 45, 45},
                                          {66, 166, 30, 30},
                                          {58.5, 121, 45, 45}};
        // S 12, LW 18, LH 18.225.
        QTest::newRow("40x81") << QSizeF(40, 81)
                               << Rects{{4, 22.225, 12, 12},
                                        {1, 4, 18, 18.225},
                                        {24, 65, 12, 12},
                                        {21, 46.775, 18, 18.225}};
    }
    void bigSymbolFrames() {
        QFETCH(QSizeF, size);
        QFETCH(Rects, frames);
        const LiveGeometry::BigSymbolFrames f = LiveGeometry::bigSymbolFrames(size);
        const Rects got{f.topSymbol, f.topLabel, f.bottomSymbol, f.bottomLabel};
        for (int i = 0; i < 4; ++i) {
            QVERIFY2(std::abs(got[i].x() - frames[i].x()) < 1e-9 &&
                         std::abs(got[i].y() - frames[i].y()) < 1e-9 &&
                         std::abs(got[i].width() - frames[i].width()) < 1e-9 &&
                         std::abs(got[i].height() - frames[i].height()) < 1e-9,
                     qPrintable(QStringLiteral("frame %1").arg(i)));
        }
    }

    void symbolSizes() {
        // The mask keeps the top-left part; a whole mask keeps everything.
        QCOMPARE(LiveGeometry::maskRect({100, 200}, 0.5, 0.5), QRectF(0, 0, 50, 100));
        QCOMPARE(LiveGeometry::maskRect({100, 200}, 1, 1), QRectF(0, 0, 100, 200));
        QCOMPARE(LiveGeometry::maskRect({100, 200}, 0.25, 0.75), QRectF(0, 0, 25, 150));
        QCOMPARE(LiveGeometry::smallSymbolFontSize(30), 12.0f);
        QCOMPARE(LiveGeometry::smallSymbolFontSize(50), 20.0f);
        // The font is one less than the size given, and the flag takes 0.85 of that, 37.4. A size
        // of 1 would leave 0, hence no font size at all.
        QCOMPARE(LiveGeometry::bigSymbolFontSize(45, false), std::optional<float>(44));
        QCOMPARE(LiveGeometry::bigSymbolFontSize(45, true), std::optional<float>(0.85f * 44));
        QCOMPARE(LiveGeometry::bigSymbolFontSize(1, false), std::nullopt);
    }

    void handSizes() {
        // The diagram: 133 gives 12 (suit lines 16), 266 gives 24 (28).
        QCOMPARE(LiveGeometry::diagramFontSize(133), 12.0f);
        QCOMPARE(LiveGeometry::diagramFontSize(266), 24.0f);
        // A card corner is a fifth of 250 wide and, with the mask at one half, the view is twice
        // the corner: 100 by 163.93. Heights are compared as rounded hundredths because they are
        // not round numbers.
        const LiveGeometry::FanSizes fan = LiveGeometry::fanSizes(250, {0.5, 0.5});
        QCOMPARE(fan.fontSize, 20.0f);
        QCOMPARE(fan.cardSize.width(), 50.0);
        QCOMPARE(qRound(fan.cardSize.height() * 100), 8197);
        QCOMPARE(fan.viewSize.width(), 100.0);
        QCOMPARE(qRound(fan.viewSize.height() * 100), 16393);
        // Thirteen corners need ten widths; none still a quarter.
        QCOMPARE(LiveGeometry::rowWidth(50, 13), 500.0);
        // A quarter width is fixed and each corner adds three quarters: 0.25 + 13 x 0.75 = 10
        // widths, and 0.25 x 50 = 12.5 for an empty row.
        QCOMPARE(LiveGeometry::rowWidth(50, 0), 12.5);
    }

    void suitOrder_data() {
        // The result uses the same numbering, 0 spades, 1 hearts, 2 clubs, 3 diamonds, and not
        // that of Contract, where 3 is spades. Black and red alternate where the suits held allow
        // it: without clubs the order is hearts, spades, diamonds.
        QTest::addColumn<QList<int>>("counts"); // spades, hearts, clubs, diamonds
        QTest::addColumn<qint64>("trumps");     // -1: none
        QTest::addColumn<Seats>("order");
        QTest::newRow("all four") << QList<int>{3, 3, 4, 3} << qint64(-1) << Seats{0, 1, 2, 3};
        QTest::newRow("spades void") << QList<int>{0, 3, 4, 6} << qint64(-1) << Seats{1, 2, 3};
        QTest::newRow("hearts void") << QList<int>{3, 0, 4, 6} << qint64(-1) << Seats{0, 3, 2};
        QTest::newRow("clubs void") << QList<int>{3, 4, 0, 6} << qint64(-1) << Seats{1, 0, 3};
        QTest::newRow("diamonds void") << QList<int>{3, 4, 6, 0} << qint64(-1) << Seats{0, 1, 2};
        QTest::newRow("spades and clubs") << QList<int>{6, 0, 7, 0} << qint64(-1) << Seats{0, 2};
        QTest::newRow("hearts trumps") << QList<int>{3, 3, 4, 3} << qint64(1) << Seats{1, 2, 3, 0};
        // As trumps spades would come first, but then hearts and diamonds would lie side by side,
        // so spades stay in the middle.
        QTest::newRow("spades trumps, clubs void") << QList<int>{3, 4, 0, 6} << qint64(0) << Seats{1, 0, 3};
        QTest::newRow("empty hand") << QList<int>{0, 0, 0, 0} << qint64(-1) << Seats{};
    }
    void suitOrder() {
        QFETCH(QList<int>, counts);
        QFETCH(qint64, trumps);
        QFETCH(Seats, order);
        const std::array<int, 4> c{counts[0], counts[1], counts[2], counts[3]};
        // -1 is only the column's way to say no trumps and must not reach the function.
        QCOMPARE(LiveGeometry::suitOrder(c, trumps < 0 ? std::nullopt : std::optional<qint64>(trumps)),
                 order);
    }

    void fanOrigins_data() {
        // North and South lay all cards in one row, the step of 30 being three quarters of 40.
        // East and West start a new row, 80 lower, at each change of suit. East's rows are pushed
        // right: two cards start at 200 - 40 - 30 = 130, a single one at 160.
        QTest::addColumn<qint64>("seat");
        QTest::addColumn<Seats>("suits");
        QTest::addColumn<Points>("origins");
        // Corners 40 x 80, views 80 x 160, step 30; East's rows end at 200.
        QTest::newRow("north") << qint64(0) << Seats{0, 0, 1} << Points{{0, 0}, {30, 0}, {60, 0}};
        QTest::newRow("south") << qint64(2) << Seats{3, 2} << Points{{0, 0}, {30, 0}};
        QTest::newRow("west") << qint64(3) << Seats{0, 0, 1, 2} << Points{{0, 0}, {30, 0}, {0, 80}, {0, 160}};
        QTest::newRow("east") << qint64(1) << Seats{0, 0, 1, 2}
                              << Points{{130, 0}, {160, 0}, {160, 80}, {160, 160}};
        QTest::newRow("no seat") << qint64(5) << Seats{0} << Points{};
    }
    void fanOrigins() {
        QFETCH(qint64, seat);
        QFETCH(Seats, suits);
        QFETCH(Points, origins);
        QCOMPARE(LiveGeometry::fanOrigins(seat, {40, 80}, {0.5, 0.5}, suits, {2, 1, 1, 0}, 3, 200), origins);
    }

    void bands_data() {
        // Each end is cut at 45 degrees over the band's thickness: North is 100 long outside and
        // 90 - 10 = 80 inside. The points are compared in order, so the starting corner counts
        // too.
        QTest::addColumn<qint64>("seat");
        QTest::addColumn<QSizeF>("size");
        QTest::addColumn<Points>("corners");
        // The long edge is the outer one: North's top, South's bottom, East's right, West's left.
        QTest::newRow("north") << qint64(0) << QSizeF(100, 10)
                               << Points{{10, 10}, {90, 10}, {100, 0}, {0, 0}};
        QTest::newRow("south") << qint64(2) << QSizeF(100, 10)
                               << Points{{0, 10}, {100, 10}, {90, 0}, {10, 0}};
        QTest::newRow("east") << qint64(1) << QSizeF(10, 100) << Points{{10, 100}, {10, 0}, {0, 10}, {0, 90}};
        QTest::newRow("west") << qint64(3) << QSizeF(10, 100) << Points{{0, 100}, {10, 90}, {10, 10}, {0, 0}};
        QTest::newRow("other seat") << qint64(4) << QSizeF(100, 10) << Points{};
    }
    void bands() {
        QFETCH(qint64, seat);
        QFETCH(QSizeF, size);
        QFETCH(Points, corners);
        QCOMPARE(QList<QPointF>(LiveGeometry::bandPolygon(seat, size)), corners);
    }

    void bidGrid_data() {
        QTest::addColumn<Seats>("seats");
        QTest::addColumn<Ints>("rows");
        // The expected rows count places from the first bid's column, four to a row, whatever
        // seats come after. Two South bids and a West one give (3 + 0) / 4 = 0, (3 + 1) / 4 = 1
        // and (3 + 2) / 4 = 1. The column comes from the bid's own seat, -1 when it has none.
        QTest::addColumn<Ints>("columns");
        // Columns W N E S.
        QTest::newRow("dealer north") << Seats{0, 1, 2, 3, 0} << Ints{0, 0, 0, 1, 1} << Ints{1, 2, 3, 0, 1};
        QTest::newRow("dealer west") << Seats{3, 0, 1, 2, 3} << Ints{0, 0, 0, 0, 1} << Ints{0, 1, 2, 3, 0};
        QTest::newRow("two south bids") << Seats{2, 2, 3} << Ints{0, 1, 1} << Ints{3, 3, 0};
        QTest::newRow("seatless bid") << Seats{0, -1, 1} << Ints{0, 0, 0} << Ints{1, -1, 2};
    }
    void bidGrid() {
        QFETCH(Seats, seats);
        QFETCH(Ints, rows);
        QFETCH(Ints, columns);
        const std::array<qint64, 4> order{3, 0, 1, 2};
        QCOMPARE(LiveGeometry::bidRows(seats, order), rows);
        Ints got;
        for (qint64 s : seats)
            got << LiveGeometry::bidColumn(s, order);
        QCOMPARE(got, columns);
    }

    void bidSizes() {
        // A 40-wide column with radius 6: a 34 square, the first top 3, each row 22.44 lower.
        const double side = LiveGeometry::bidSide(40, 6);
        QCOMPARE(side, 34.0);
        QCOMPARE(LiveGeometry::bidTop(0, side, 6), 3.0);
        // The step is 0.66 of the side, 34 x 0.66 = 22.44, so successive rows overlap by 11.56.
        QCOMPARE(LiveGeometry::bidTop(1, side, 6), 25.44);
        QCOMPARE(LiveGeometry::bidTop(2, side, 6), 47.88);
    }
};

QTEST_GUILESS_MAIN(TestLiveGeometry)
#include "tst_livegeometry.moc"
