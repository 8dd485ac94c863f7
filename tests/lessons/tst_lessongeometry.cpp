/*
 * Checks the arithmetic that places a lesson's table, bids and cards on the felt, by calling
 * LessonGeometry's functions with fixed numbers and comparing the results. Where a slot has a
 * partner ending in _data, the partner fills a table and the slot runs once for each row. The
 * slots share no state, so they can run in any order. Several reuse the 400 table at (300, 200) or
 * the 390 auction table, so one changed constant in the geometry can fail several slots at once.
 */
#include "lessons/LessonGeometry.h"

#include <QtTest>

using namespace qv;

// QFETCH finds a column by its name, and a value streamed into a row must have exactly the
// column's type. That is why the tables write 52.0f for a float column and qint64(0) for a qint64
// one: a plain 0 would stop the test at run time, not at compile time.
class TestLessonGeometry : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void scaleFactor_data() {
        QTest::addColumn<double>("side");
        QTest::addColumn<bool>("auction");
        QTest::addColumn<double>("scale");
        QTest::newRow("400") << 400.0 << false << 0.6;
        QTest::newRow("544 rounds up") << 544.0 << false << 0.8;
        QTest::newRow("800") << 800.0 << true << 0.9;
        QTest::newRow("900") << 900.0 << false << 1.0;
        QTest::newRow("auction 937") << 937.0 << true << 1.1;
        // One unit more than the row above moves the factor a whole tenth, so the two rows pin the
        // threshold between 937 and 938.
        QTest::newRow("auction cap rounds to 1.2") << 938.0 << true << 1.2;
        // Play has its own thresholds: 1000 still gives 1.1 here, where an auction is at 1.2 from
        // 938.
        QTest::newRow("play 1000") << 1000.0 << false << 1.1;
        QTest::newRow("play 1060") << 1060.0 << false << 1.2;
    }
    void scaleFactor() {
        QFETCH(double, side);
        QFETCH(bool, auction);
        QFETCH(double, scale);
        QCOMPARE(LessonGeometry::scaleFactor(side, auction), scale);
    }

    void tableRect_data() {
        QTest::addColumn<QSizeF>("felt");
        QTest::addColumn<bool>("auction");
        QTest::addColumn<double>("scale");
        QTest::addColumn<QRectF>("rect");
        // The rectangle is centred on the felt: (1000 - 400) / 2 = 300 across and (800 - 400) / 2
        // = 200 down. At 0.8 the side is 320 and the corner moves to (340, 240).
        QTest::newRow("play at 1.0: 400") << QSizeF(1000, 800) << false << 1.0 << QRectF(300, 200, 400, 400);
        QTest::newRow("play at 0.8: 320") << QSizeF(1000, 800) << false << 0.8 << QRectF(340, 240, 320, 320);
        QTest::newRow("auction 1000x800") << QSizeF(1000, 800) << true << 1.0 << QRectF(305, 205, 390, 390);
        // The 300 floor holds on a low felt: (430 - 300) / 2 leaves 65 above and below.
        QTest::newRow("auction never under 300")
            << QSizeF(800, 430) << true << 1.0 << QRectF(250, 65, 300, 300);
    }
    void tableRect() {
        QFETCH(QSizeF, felt);
        QFETCH(bool, auction);
        QFETCH(double, scale);
        QFETCH(QRectF, rect);
        QCOMPARE(LessonGeometry::tableRect(felt, auction, 55, scale), rect);
    }

    // The felt needs the table, a bid's gap and a hand above and below it, in either mode.
    void feltHeightNeeded_data() {
        QTest::addColumn<QSizeF>("felt");
        QTest::addColumn<float>("storedBidSize");
        QTest::addColumn<double>("northRoom");
        QTest::addColumn<double>("needed");
        // Play: 320 + 2 x (41 + 132 + 4); the auction's 300 table needs less.
        QTest::newRow("tall enough") << QSizeF(1280, 680) << 52.0f << 0.0 << 680.0;
        // The room North keeps for a title beyond, kept under South too, the table being centred:
        // 674 + 2 x 8, in steps of 8.
        QTest::newRow("room for a title") << QSizeF(1280, 680) << 52.0f << 8.0 << 696.0;
        // The auction's table keeps 300: 300 + 2 x (38 + 116 + 4).
        QTest::newRow("short felt") << QSizeF(800, 480) << 38.0f << 0.0 << 616.0;
        // A stored size of 0 counts as no size: the result is the 616 that a stored 38 gives.
        QTest::newRow("bid size not stored yet") << QSizeF(800, 480) << 0.0f << 0.0 << 616.0;
        // Play holds at 674 only: the felt goes up in steps of 8.
        QTest::newRow("just short") << QSizeF(1280, 664) << 52.0f << 0.0 << 680.0;
    }
    void feltHeightNeeded() {
        QFETCH(QSizeF, felt);
        QFETCH(float, storedBidSize);
        QFETCH(double, northRoom);
        QFETCH(double, needed);
        // The side passed in is the shorter one of the felt, so 680 for 1280 x 680 and 480 for 800
        // x 480.
        QCOMPARE(LessonGeometry::feltHeightNeeded(felt, std::min(felt.width(), felt.height()), storedBidSize,
                                                  northRoom, 330),
                 needed);
    }

    void sizes() {
        QCOMPARE(LessonGeometry::bidSize(400), 55.0f);
        QCOMPARE(LessonGeometry::bidSize(390), 54.0f);
        // The size stops growing with the table: in proportion to 55 at 400, a side of 1000 would
        // give 137.5.
        QCOMPARE(LessonGeometry::bidSize(1000), 60.0f);
        QCOMPARE(LessonGeometry::playedCardScale(1.0), 0.45);
        QCOMPARE(LessonGeometry::centerDelta(400), 66);
        // 212 x 330 at 0.45: width rounded, height rounded up.
        const QRectF frame = LessonGeometry::playedCardFrame(QPointF(200, 300), QSizeF(212, 330), 0.45);
        QCOMPARE(frame.size(), QSizeF(95, 149));
        // The corner agrees with the unrounded size: 200 - 95.4 / 2 = 152.3 gives 152, and 300 -
        // 148.5 / 2 = 225.75 gives 226. Halving the rounded 95 x 149 would leave 47.5 and 74.5.
        QCOMPARE(frame.topLeft(), QPointF(200 - 48, 300 - 74));
    }

    void boxPositions_data() {
        QTest::addColumn<qint64>("value");
        QTest::addColumn<qint64>("color");
        QTest::addColumn<QPointF>("centre");
        // Five columns of 54 take 270 of the 390, which leaves 60 at the left and puts the first
        // centre at 60 + 27 = 87. Colour 4 has that column and colour 0 the last, 87 + 4 x 54 =
        // 303. Seven rows 32 apart explain the y values: 319.5 - 6 x 32 = 127.5.
        QTest::newRow("1NT") << qint64(0) << qint64(4) << QPointF(87, 319.5);
        QTest::newRow("7C") << qint64(6) << qint64(0) << QPointF(303, 127.5);
        // Pass is three columns wide, from 60 to 222, so its centre is 141; double and redouble
        // take the fourth and fifth columns.
        QTest::newRow("pass") << QVBid::kPass << QVBid::kSpecialColor << QPointF(141, 70);
        QTest::newRow("double") << QVBid::kDouble << QVBid::kSpecialColor << QPointF(249, 70);
        QTest::newRow("redouble") << QVBid::kRedouble << QVBid::kSpecialColor << QPointF(303, 70);
        // A special bid without a place in the box gets the origin, yet boxBidSize still gives it
        // the whole 54 x 54.
        QTest::newRow("other special") << QVBid::kQuestion << QVBid::kSpecialColor << QPointF(0, 0);
    }
    void boxPositions() {
        QFETCH(qint64, value);
        QFETCH(qint64, color);
        QFETCH(QPointF, centre);
        const float b = LessonGeometry::bidSize(390);
        QCOMPARE(b, 54.0f);
        const QVBid bid(value, color, -1, false);
        QCOMPARE(LessonGeometry::positionForBid(bid, QSizeF(390, 390), b), centre);
        // Rows 32 apart hold tiles 30 high, as wide as their low pictures in a column of 54; the
        // row under the seventh keeps the whole size.
        const QSizeF tile = color == QVBid::kSpecialColor ? QSizeF(54, 54) : QSizeF(49, 30);
        QCOMPARE(LessonGeometry::boxBidSize(bid, QSizeF(390, 390), b), bid.isPass() ? QSizeF(162, 54) : tile);
    }

    void compression_data() {
        QTest::addColumn<qint64>("bids");
        QTest::addColumn<float>("offset");
        // Up to seven bids need no squeezing; the offset starts with the eighth.
        QTest::newRow("7") << qint64(7) << 0.0f;
        QTest::newRow("8") << qint64(8) << 4.0f;
        QTest::newRow("10") << qint64(10) << 9.6f;
    }
    void compression() {
        QFETCH(qint64, bids);
        QFETCH(float, offset);
        QCOMPARE(LessonGeometry::playedBidsOffset(bids), offset);
    }

    void playedBids() {
        const QRectF f(300, 200, 400, 400);
        const float o = 20;
        const float b = 55;
        const float h = b / 2;
        const LessonGeometry::Placement first = LessonGeometry::positionForPlayedBid(f, o, b, 2, 0, 0);
        QCOMPARE(first.center, QPointF(f.x() + o + h - 5, f.y() - h + o - 4));
        const LessonGeometry::Placement fifth = LessonGeometry::positionForPlayedBid(f, o, b, 2, 16, 0);
        // Four bids make one round, so index 16 is the fifth bid of its seat and lies 16 / 4 = 4
        // bid widths along.
        QCOMPARE(fifth.center, first.center + QPointF(4 * b, 0));
        // With 8 bids the rows step b - 10.
        const LessonGeometry::Placement compressed = LessonGeometry::positionForPlayedBid(f, o, b, 2, 4, 4);
        QCOMPARE(compressed.center, first.center + QPointF(b - 10, 0));
        QCOMPARE(LessonGeometry::positionForPlayedBid(f, o, b, 1, 1, 0).angle, -90.0f);
        QCOMPARE(LessonGeometry::positionForPlayedBid(f, o, b, 3, 3, 0).angle, 90.0f);
        // A seat of -1 has no place and gives the origin, whatever the index.
        QCOMPARE(LessonGeometry::positionForPlayedBid(f, o, b, -1, 3, 0).center, QPointF(0, 0));
    }

    void playedCards_data() {
        QTest::addColumn<qint32>("position");
        QTest::addColumn<QPointF>("centre");
        QTest::addColumn<float>("angle");
        // The table's centre is (500, 400) and each card lies centerDelta(400) = 66 from it, so
        // the row named top has the larger y, 466 against 334.
        QTest::newRow("top") << 0 << QPointF(500, 466) << 0.0f;
        QTest::newRow("right") << 1 << QPointF(566, 400) << -90.0f;
        QTest::newRow("bottom") << 2 << QPointF(500, 334) << 0.0f;
        QTest::newRow("left") << 3 << QPointF(434, 400) << 90.0f;
        QTest::newRow("none") << -1 << QPointF(0, 0) << 0.0f;
    }
    void playedCards() {
        QFETCH(qint32, position);
        QFETCH(QPointF, centre);
        QFETCH(float, angle);
        const LessonGeometry::Placement p =
            LessonGeometry::positionForPlayedCard(QRectF(300, 200, 400, 400), position);
        QCOMPARE(p.center, centre);
        QCOMPARE(p.angle, angle);
    }

    void durations() {
        // Only the two ends are pinned: 0 takes three times as long as 1, for bids and for cards.
        QCOMPARE(LessonGeometry::bidDuration(1), 0.125);
        QCOMPARE(LessonGeometry::bidDuration(0), 0.375);
        QCOMPARE(LessonGeometry::cardDuration(1), 0.25);
        QCOMPARE(LessonGeometry::cardDuration(0), 0.75);
    }
};

// The guiless main creates a QCoreApplication, so the test runs without a display.
QTEST_GUILESS_MAIN(TestLessonGeometry)
#include "tst_lessongeometry.moc"
