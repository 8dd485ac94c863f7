/*
 * Pins down the numbers behind the table layout: scale, side bar, table centre, the grid of bids
 * to choose from, and the places of played bids and cards. The functions are called directly with
 * sizes and seats and return plain values, so no window is needed. Positions are numbered 0 top, 1
 * right, 2 bottom and 3 left. In the layout y grows upwards, so the top card has the larger y;
 * TableSpace mirrors the results for the scene.
 */
#include "game/TableGeometry.h"
#include "game/TableSpace.h"

#include <QTest>

using namespace qv;

namespace {
// A table centre of 330 at (275, 285) with a border inset of 5 and bids of 43.
TableGeometry::BidRowFrame rowFrame() {
    return {QRectF(275, 285, 330, 330), 5.0f, 43.0f, 1.0f};
}
} // namespace

class TestTableGeometry : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void scaleFactor_data() {
        QTest::addColumn<QSizeF>("felt");
        QTest::addColumn<bool>("bidding");
        QTest::addColumn<double>("scale");
        QTest::newRow("800x700") << QSizeF(800, 700) << true << 0.9;
        QTest::newRow("800x700 play") << QSizeF(800, 700) << false << 0.9;
        // The same felt gives 1.1 during play in the next row, so the bidding flag must reach the
        // calculation.
        QTest::newRow("bidding cap rounds up") << QSizeF(1000, 950) << true << 1.2;
        QTest::newRow("1000x950 play") << QSizeF(1000, 950) << false << 1.1;
        QTest::newRow("1200x1100 bidding") << QSizeF(1200, 1100) << true << 1.2;
        QTest::newRow("1200x1100 play") << QSizeF(1200, 1100) << false << 1.2;
        QTest::newRow("m 400 unbounded below") << QSizeF(400, 700) << true << 0.6;
        QTest::newRow("m 544") << QSizeF(544, 544) << false << 0.8; // 0.75 rounds half up
        // Here m is the shorter side of the felt, the height 900, not the width 1400.
        QTest::newRow("m 900") << QSizeF(1400, 900) << true << 1.0;
    }
    void scaleFactor() {
        QFETCH(QSizeF, felt);
        QFETCH(bool, bidding);
        QFETCH(double, scale);
        QCOMPARE(TableGeometry::scaleFactor(felt, bidding), scale);
    }

    void sideBarWidth_data() {
        QTest::addColumn<double>("view");
        QTest::addColumn<double>("width");
        QTest::newRow("1000") << 1000.0 << 320.0;
        QTest::newRow("1250") << 1250.0 << 400.0;
        QTest::newRow("1600") << 1600.0 << 400.0;
        // The width is 32 % of the view up to 400: 0.32 x 1249 = 399.68, one step before the cap
        // is reached at 1250.
        QTest::newRow("1249") << 1249.0 << 399.68;
    }
    void sideBarWidth() {
        QFETCH(double, view);
        QFETCH(double, width);
        QCOMPARE(TableGeometry::sideBarWidth(view), width);
    }

    void tableRect_data() {
        QTest::addColumn<QSizeF>("felt");
        QTest::addColumn<bool>("bidding");
        QTest::addColumn<bool>("viewer");
        QTest::addColumn<QRectF>("rect");
        // The centre moves down from 60 % of the height until North's calls (50) and cards (148)
        // stand on the felt, and no lower than the user's calls clear his fan (top 188, calls 50).
        QTest::newRow("bidding 880x750") << QSizeF(880, 750) << true << false << QRectF(275, 237, 330, 330);
        // On a low felt it gets smaller for North's cards, down to its least side.
        QTest::newRow("bidding height floor")
            << QSizeF(580, 500) << true << false << QRectF(170, 179, 240, 240);
        QTest::newRow("bidding 544x560") << QSizeF(544, 560) << true << false << QRectF(145, 202, 254, 254);
        QTest::newRow("bidding cap") << QSizeF(2000, 1200) << true << false << QRectF(770, 476, 460, 460);
        // Nothing pushes this one down: 60 % of 900 is 540, and 540 - 140 gives the lower edge
        // 400.
        QTest::newRow("bidding narrow") << QSizeF(400, 900) << true << false << QRectF(60, 400, 280, 280);
        QTest::newRow("play centred")
            << QSizeF(1000, 950) << false << false << QRectF(340.5, 315.5, 319, 319);
        QTest::newRow("viewer capped at 330")
            << QSizeF(1000, 950) << false << true << QRectF(335, 310, 330, 330);
        // Centring gives (800 - 297) / 2 = 251.5, but 251 is expected: a viewer's origin drops the
        // half that the played table keeps at 340.5.
        QTest::newRow("viewer small") << QSizeF(800, 700) << false << true << QRectF(251, 201, 297, 297);
    }
    void tableRect() {
        QFETCH(QSizeF, felt);
        QFETCH(bool, bidding);
        QFETCH(bool, viewer);
        QFETCH(QRectF, rect);
        QCOMPARE(TableGeometry::tableRect(felt, bidding, viewer), rect);
    }

    void bidGrid() {
        const float d = TableGeometry::bidSize(330);
        QCOMPARE(d, 43.0f);
        QCOMPARE(TableGeometry::bidSize(460), 60.0f); // 66 capped
        const QSizeF box(330, 330);
        // The player is -1 because the grid shows calls still to be chosen, which belong to no
        // seat.
        auto at = [&](qint64 value, qint64 color) {
            return TableGeometry::positionForBid(QVBid(value, color, -1, false), box, d);
        };
        // Columns run no-trump, spades, hearts, diamonds, clubs from the left edge (330 - 215) / 2.
        QCOMPARE(at(0, 4), QPointF(57.5 + 21.5, 273));
        QCOMPARE(at(0, 0), QPointF(57.5 + 4 * 43 + 21.5, 273));
        QCOMPARE(at(6, 3).y(), 119.0);
        QCOMPARE(at(6, 3).x(), 57.5 + 43 + 21.5);
        // Levels step down by (273 - 119) / 6 = 25.6667, which has no exact decimal form, so this
        // one is compared with a tolerance.
        QVERIFY(qAbs(at(1, 2).y() - (273 - 25.6667)) < 1e-3);
        // Pass is centred over the first three columns, 1.5 sizes from the edge; double and
        // redouble sit in the fourth and fifth.
        QCOMPARE(at(QVBid::kPass, QVBid::kSpecialColor), QPointF(57.5 + 1.5 * 43, 72.5));
        QCOMPARE(at(QVBid::kDouble, QVBid::kSpecialColor), QPointF(57.5 + 3.5 * 43, 72.5));
        QCOMPARE(at(QVBid::kRedouble, QVBid::kSpecialColor), QPointF(57.5 + 4.5 * 43, 72.5));
        // A call without a place in the grid gets the origin.
        QCOMPARE(at(QVBid::kNC, QVBid::kSpecialColor), QPointF(0, 0));
    }

    void offsets_data() {
        QTest::addColumn<qint64>("bids");
        QTest::addColumn<float>("offset");
        QTest::newRow("7") << qint64(7) << 0.0f;
        // Seven bids fit at full spacing. Beyond that the expected offsets fit 28 x (n - 7) / n:
        // 28 x 1 / 8 = 3.5 and 28 x 3 / 10 = 8.4.
        QTest::newRow("8") << qint64(8) << 3.5f;
        QTest::newRow("10") << qint64(10) << 8.4f;
        QTest::newRow("0") << qint64(0) << 0.0f;
    }
    void offsets() {
        QFETCH(qint64, bids);
        QFETCH(float, offset);
        QCOMPARE(TableGeometry::playedBidsOffset(bids), offset);
    }

    void repositionMarksChangedSeats() {
        std::array<float, 4> offsets{0, 0, 0, 0};
        // East reaches its eighth bid while South is the seat passed in.
        auto marked = TableGeometry::seatsToReposition(offsets, {7, 8, 7, 7}, 2, false);
        QCOMPARE(marked, (std::array<bool, 4>{false, true, true, false}));
        QCOMPARE(offsets[1], 3.5f);
        // The same counts again mark nobody, since East's 3.5 is already stored and -1 names no
        // seat.
        marked = TableGeometry::seatsToReposition(offsets, {7, 8, 7, 7}, -1, false);
        QCOMPARE(marked, (std::array<bool, 4>{false, false, false, false}));
        // East's count is now nine, which would call for a new offset, but forcing marks all seats
        // without storing one.
        marked = TableGeometry::seatsToReposition(offsets, {7, 9, 7, 7}, -1, true);
        QCOMPARE(marked, (std::array<bool, 4>{true, true, true, true}));
        QCOMPARE(offsets[1], 3.5f); // forceAll keeps the stored offsets
    }

    void playedBids_data() {
        QTest::addColumn<qint32>("position");
        QTest::addColumn<qint64>("index");
        QTest::addColumn<float>("offset");
        QTest::addColumn<QPointF>("center");
        QTest::addColumn<float>("angle");
        // u = 21.5; t = (index div 4) x (43 - 2.5 offset).
        QTest::newRow("top first") << 0 << qint64(0) << 0.0f << QPointF(296.5, 635.5) << 0.0f;
        QTest::newRow("top second turn") << 0 << qint64(4) << 0.0f << QPointF(339.5, 635.5) << 0.0f;
        // Side rows run along y: the right one starts near the upper corner and goes down, the
        // left one starts near the lower corner and goes up. The bids are turned to match.
        QTest::newRow("right") << 1 << qint64(1) << 0.0f << QPointF(625.5, 587.5) << -90.0f;
        // 10 div 4 is the third turn, two steps on, and the offset narrows each step to 43 - 2.5 x
        // 3.5 = 34.25.
        QTest::newRow("bottom compressed")
            << 2 << qint64(10) << 3.5f << QPointF(296.5 + 2 * 34.25, 264.5) << 0.0f;
        // 7 div 4 is one step: the left row starts at 312.5, so the second bid stands at 355.5.
        QTest::newRow("left") << 3 << qint64(7) << 0.0f << QPointF(254.5, 355.5) << 90.0f;
        QTest::newRow("no seat") << -1 << qint64(3) << 0.0f << QPointF(0, 0) << 0.0f;
    }
    void playedBids() {
        QFETCH(qint32, position);
        QFETCH(qint64, index);
        QFETCH(float, offset);
        QFETCH(QPointF, center);
        QFETCH(float, angle);
        const auto p = TableGeometry::positionForPlayedBid(rowFrame(), position, index, offset, false);
        QCOMPARE(p.center, center);
        QCOMPARE(p.angle, angle);
    }

    // The STOP flag takes its bid's slot, the bid moves one on and its alert flag one further.
    void stopAndAlertSlots_data() {
        QTest::addColumn<qint32>("position");
        QTest::addColumn<QPointF>("step");
        QTest::newRow("top") << 0 << QPointF(43, 0);
        QTest::newRow("right") << 1 << QPointF(0, -43);
        QTest::newRow("bottom") << 2 << QPointF(43, 0);
        QTest::newRow("left") << 3 << QPointF(0, 43);
    }
    void stopAndAlertSlots() {
        QFETCH(qint32, position);
        QFETCH(QPointF, step);
        // Index 5 is the second turn and offset 0 keeps the step at a full 43, so the distances
        // below are whole slots.
        const auto plain = TableGeometry::positionForPlayedBid(rowFrame(), position, 5, 0, false);
        const auto shifted = TableGeometry::positionForPlayedBid(rowFrame(), position, 5, 0, true);
        const auto stop = TableGeometry::positionForStop(rowFrame(), position, 5, 0);
        const auto alert = TableGeometry::positionForAlert(rowFrame(), position, 5, 0, true);
        QCOMPARE(stop.center, plain.center);
        QCOMPARE(shifted.center, plain.center + step);
        QCOMPARE(alert.center, plain.center + 2 * step);
        // Without a STOP flag the bid keeps its own slot and the alert flag comes right after it.
        QCOMPARE(TableGeometry::positionForAlert(rowFrame(), position, 5, 0, false).center,
                 plain.center + step);
        QCOMPARE(alert.angle, plain.angle);
    }

    void stopShiftNeedsTheSameBidAndAFlag() {
        const QVBid last(1, 1, 0, false);
        // The two bids differ in their alert mark and still count as the same; value and colour
        // decide.
        QVERIFY(TableGeometry::stopShiftsBid(QVBid(1, 1, 0, true), &last, true));
        QVERIFY(!TableGeometry::stopShiftsBid(QVBid(1, 1, 0, false), &last, false));
        QVERIFY(!TableGeometry::stopShiftsBid(QVBid(1, 2, 0, false), &last, true));
        QVERIFY(!TableGeometry::stopShiftsBid(QVBid(1, 1, 0, false), nullptr, true));
    }

    void playedCards_data() {
        QTest::addColumn<qint32>("position");
        QTest::addColumn<QPointF>("center");
        QTest::addColumn<float>("angle");
        // The centre (440.5, 450.5) rounds to (441, 451).
        QTest::newRow("top") << 0 << QPointF(441, 481) << 0.0f;
        QTest::newRow("right") << 1 << QPointF(471, 451) << -90.0f;
        QTest::newRow("bottom") << 2 << QPointF(441, 421) << 0.0f;
        QTest::newRow("left") << 3 << QPointF(411, 451) << 90.0f;
        QTest::newRow("none") << -1 << QPointF(0, 0) << 0.0f;
    }
    void playedCards() {
        QFETCH(qint32, position);
        QFETCH(QPointF, center);
        QFETCH(float, angle);
        const auto p = TableGeometry::positionForPlayedCard(QRectF(276, 286, 329, 329), position);
        QCOMPARE(p.center, center);
        QCOMPARE(p.angle, angle);
    }

    void bidsIgnoreInversionCardsFollowIt() {
        Table table(5);
        // Seat 2 is South; giving it the id 77 makes it the seat of the viewing player passed in
        // below.
        table.getPlayer(2)->setPlayerID(77);
        table.setMyPlayerID(77);
        // South is the point of view: North's bids stay on top, North's cards come to the bottom.
        QCOMPARE(TableGeometry::playedBidPosition(table, 0, 77), 0);
        QCOMPARE(TableGeometry::playedCardPosition(table, 0, 77, false), 0);
        // Inversion turns the cards by half a table, two positions on: North goes from 0 to 2, and
        // East from 1 to 3.
        QCOMPARE(TableGeometry::playedCardPosition(table, 0, 77, true), 2);
        QCOMPARE(TableGeometry::playedCardPosition(table, 1, 77, true), 3);
        QCOMPARE(TableGeometry::playedBidPosition(table, 1, 77), 1);
    }

    void animationDuration_data() {
        QTest::addColumn<double>("speed");
        QTest::addColumn<double>("seconds");
        // The duration falls in a straight line, 0.375 - 0.25 x speed, so even full speed leaves
        // 0.125 seconds.
        QTest::newRow("0") << 0.0 << 0.375;
        QTest::newRow("0.5") << 0.5 << 0.25;
        QTest::newRow("1") << 1.0 << 0.125;
    }
    void animationDuration() {
        QFETCH(double, speed);
        QFETCH(double, seconds);
        QCOMPARE(TableGeometry::playedBidsAnimationDuration(speed), seconds);
    }

    void sceneConversion() {
        QCOMPARE(TableSpace::toScene(QPointF(10, 30), 100), QPointF(10, 70));
        // A rectangle is mirrored by its far edge, 100 - 30 - 40 = 30. That happens to equal the
        // input, so the next check uses one that really moves.
        QCOMPARE(TableSpace::toScene(QRectF(10, 30, 20, 40), 100), QRectF(10, 30, 20, 40));
        QCOMPARE(TableSpace::toScene(QRectF(0, 0, 20, 40), 100), QRectF(0, 60, 20, 40));
        // Mirroring y reverses the sense of rotation, so the angle changes sign.
        QCOMPARE(TableSpace::toSceneAngle(90), -90.0);
        QCOMPARE(TableGeometry::frameForReplayLabel(QSizeF(800, 700)), QRectF(2, 70, 100, 100));
    }
};

QTEST_GUILESS_MAIN(TestTableGeometry)
#include "tst_tablegeometry.moc"
