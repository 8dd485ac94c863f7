/*
 * Checks the geometry that places a hand's cards on the table, in a lesson, in a commented deal
 * and in the last trick, without creating any card view. LaidHand turns four suit lengths into the
 * input of HandLayout, whose functions return one target per card in the same order, with centre,
 * size, angle, tag and kind. Some tests compare these with numbers worked out for a fixed board;
 * others take scale and table centre from TableGeometry for realistic felts and check that nothing
 * overlaps or leaves the felt. In HandLayout's coordinates y grows upwards, so the bottom() of a
 * QRectF is its upper edge on the table.
 */
#include "game/TableGeometry.h"
#include "ui/kit/CardIndex.h"
#include "ui/table/HandLayout.h"
#include "ui/table/QVXLastTrickView.h"

#include <QtTest>

#include <vector>

using namespace qv;
using Target = HandLayout::Target;

namespace {

// Card views by suit lengths in hand order; the seat holds the same cards.
struct LaidHand {
    // Cards stand suit by suit, so lengths {2, 5, 0, 1} put suit 1 at indexes 2 to 6 and suit 3 at
    // index 7. The tests rely on this when they pick targets by index. Suits 0 to 3 are spades,
    // hearts, clubs and diamonds.
    std::vector<HandLayout::Card> cards;
    HandLayout::Input in;

    // Positions run 0 top, 1 right, 2 bottom, 3 left. The default table centre spans 400 to 800
    // across and 300 to 500 up, the middle of a 1200x800 board; a test with another board that
    // depends on the centre sets its own.
    LaidHand(std::array<int, 4> lengths, qint64 position, QSizeF board = {1200, 800}) {
        for (qint64 suit = 0; suit < 4; ++suit) {
            for (int i = 0; i < lengths[size_t(suit)]; ++i)
                cards.push_back({suit, false, false});
            in.seatSuitCounts[size_t(suit)] = lengths[size_t(suit)];
            // Counts the suits the seat holds, not its cards: {5, 4, 4, 0} gives 3.
            in.seatColorCount += lengths[size_t(suit)] > 0 ? 1 : 0;
        }
        in.position = position;
        in.board = QRectF(QPointF(0, 0), board);
        in.tableRect = QRectF(400, 300, 400, 200);
        in.cardsVisible = true;
        in.cards = cards;
    }
    // Has to be called after changing `cards`, for instance marking one as waiting, so that the
    // next layout is given the changed list.
    void refresh() { in.cards = cards; }
};

} // namespace

class TestHandLayout : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void inLineSingleCardCentred_data();
    void inLineSingleCardCentred();
    void inLineTopClampOnlyAfterAuction_data();
    void inLineTopClampOnlyAfterAuction();
    void inLineSideRowsAndOffset();
    void fanAngleSteps_data();
    void fanAngleSteps();
    void fanClearsTheUsersCalls_data();
    void fanClearsTheUsersCalls();
    void columnOverlapDropsWithLongSuit_data();
    void columnOverlapDropsWithLongSuit();
    void columnsReachEdgesOnShortBoards();
    void columnsKeepClearOfTheTableCentre_data();
    void columnsKeepClearOfTheTableCentre();
    void zoomWrapsAndFades();
    void dummyKeepsClearOfTheOtherHands_data();
    void dummyKeepsClearOfTheOtherHands();
    void pulledSuitKeepsClearOfDummy_data();
    void pulledSuitKeepsClearOfDummy();
    void pulledLongSuitKeepsOffTheTrick_data();
    void pulledLongSuitKeepsOffTheTrick();
    void fanIndexesStayOnTheFelt_data();
    void fanIndexesStayOnTheFelt();
    void waitingCardKeepsItsPlace_data();
    void waitingCardKeepsItsPlace();
    void suitOrder_data();
    void suitOrder();
    void heartsTrumpsLeadTheColumns();
    void typesAboveSixLayNothing_data();
    void typesAboveSixLayNothing();
    void lessonLiftTowardsTable_data();
    void lessonLiftTowardsTable();
    void lessonSingleCardCentred();
    void commentFullHandInBox();
    void commentSideBoxesTurnOutwards();
    void lastTrickAtZeroBounds();
};

// With a height of 165 the top card spans y 611 to 776 and the bottom one 1 to 166, just inside
// the board. Across, the card runs from 547 to 653 around the middle of the board.
void TestHandLayout::inLineSingleCardCentred_data() {
    QTest::addColumn<int>("position");
    QTest::addColumn<QPointF>("centre");
    // w 106, h 165: the frame origin is rounded, so the centre lies half a point off the row.
    QTest::newRow("top") << 0 << QPointF(600, 693.5);
    QTest::newRow("bottom held above the edge") << 2 << QPointF(600, 83.5);
}

// A row of one card has no step, so it must land on the middle of the board. The row also asks for
// a resort of the cards and leaves the focus rectangle unset.
void TestHandLayout::inLineSingleCardCentred() {
    QFETCH(int, position);
    QFETCH(QPointF, centre);
    LaidHand hand({1, 0, 0, 0}, position);
    const auto r = HandLayout::inLine(hand.in);
    QCOMPARE(r.cards[0].kind, Target::Place);
    QCOMPARE(r.cards[0].centre, centre);
    QCOMPARE(r.cards[0].size, QSizeF(106, 165));
    QCOMPARE(r.cards[0].tag, 120);
    QVERIFY(r.resort);
    QVERIFY(!r.focus);
}

// After the auction, 517.5 plus half of 165 is 600, the top of the board. During it, the table
// centre ends at 450, so the row starts at 450 + 104 + 2 = 556 and cards 42 high have their centre
// at 577.
void TestHandLayout::inLineTopClampOnlyAfterAuction_data() {
    QTest::addColumn<bool>("bids");
    QTest::addColumn<double>("y");
    // Board 600 high, table centre up to 450: after the auction the row ends at the top edge.
    QTest::newRow("after the auction") << false << 517.5;
    // The calls reach 104 beyond the centre and the row keeps 2 more; its cards are made smaller
    // (42 high) to stay on the felt above them.
    QTest::newRow("auction: room for the bids") << true << 577.0;
}

// One expected height serves all thirteen cards, since a row at the top differs only in x.
void TestHandLayout::inLineTopClampOnlyAfterAuction() {
    QFETCH(bool, bids);
    QFETCH(double, y);
    LaidHand hand({4, 3, 3, 3}, 0, {1200, 600});
    hand.in.tableRect = QRectF(400, 250, 400, 200);
    hand.in.isBids = bids;
    hand.in.playedBidSize = 100;
    const auto r = HandLayout::inLine(hand.in);
    for (const Target& t : r.cards)
        QCOMPARE(t.centre.y(), y);
}

// Lays the same hand with and without an offset and compares the two. The difference must be
// exactly (7, -3): the offset applies in board coordinates and does not turn with the cards.
void TestHandLayout::inLineSideRowsAndOffset() {
    LaidHand right({3, 0, 0, 0}, 1);
    right.in.offset = QSizeF(7, -3);
    const auto r = HandLayout::inLine(right.in);
    // Steps downwards, turned right; the offset moves the side hands.
    QCOMPARE(r.cards[0].angle, -90.0);
    QVERIFY(r.cards[1].centre.y() < r.cards[0].centre.y());
    QCOMPARE(r.cards[0].centre.x(), r.cards[2].centre.x());
    right.in.offset = QSizeF(0, 0);
    const auto plain = HandLayout::inLine(right.in);
    QCOMPARE(r.cards[0].centre - plain.cards[0].centre, QPointF(7, -3));

    // The top hand has to ignore the offset, so both layouts put its first card in the same place.
    LaidHand top({3, 0, 0, 0}, 0);
    top.in.offset = QSizeF(7, -3);
    const auto unmoved = HandLayout::inLine(top.in);
    top.in.offset = QSizeF(0, 0);
    QCOMPARE(unmoved.cards[0].centre, HandLayout::inLine(top.in).cards[0].centre);
}

// The step shrinks as the fan grows, and the rows sit on both sides of each change: between 5 and
// 6 cards, and between 9 and 10.
void TestHandLayout::fanAngleSteps_data() {
    QTest::addColumn<int>("n");
    QTest::addColumn<double>("step");
    QTest::newRow("5") << 5 << 17.0;
    QTest::newRow("6") << 6 << 12.75;
    QTest::newRow("9") << 9 << 12.75;
    QTest::newRow("10") << 10 << 8.5;
}

// The first card leans by half of the whole span and each next one turns back by one step, so the
// last leans equally the other way. Five cards span from 34 to -34 degrees and nine from 51 to
// -51. Six and ten give 31.875 and 38.25, which are not whole, so the exact mirror test is left to
// 5 and 9.
void TestHandLayout::fanAngleSteps() {
    QFETCH(int, n);
    QFETCH(double, step);
    LaidHand hand({n, 0, 0, 0}, 2);
    const auto r = HandLayout::fan(hand.in);
    QCOMPARE(r.cards[0].angle, (n - 1) * step / 2);
    for (int i = 1; i < n; ++i)
        QCOMPARE(r.cards[i].angle - r.cards[i - 1].angle, -step);
    // Whole-degree half spans make the fan symmetric about the middle of the board.
    if (n == 5 || n == 9) {
        // Mirrored centres add up to twice the middle of the board, 2 * 600.
        QCOMPARE(r.cards[0].centre.x() + r.cards[n - 1].centre.x(), 1200.0);
        QCOMPARE(r.cards[0].centre.y(), r.cards[n - 1].centre.y());
    }
    // One and a half times the in-line card of 106x165, with 247.5 rounded up.
    QCOMPARE(r.cards[0].size, QSizeF(159, 248));
}

void TestHandLayout::columnOverlapDropsWithLongSuit_data() {
    QTest::addColumn<int>("spades");
    QTest::addColumn<double>("overlap");
    // w 95, h 148: 0.23 h is 34, 0.15 h is 22.
    QTest::newRow("five at most") << 5 << 34.0;
    QTest::newRow("a six-card suit") << 6 << 22.0;
}

// cards[spades] is the first card of the second suit. The first cards of both columns must share a
// height although the columns differ in length, and within a column each next card lies lower by
// the overlap.
void TestHandLayout::columnOverlapDropsWithLongSuit() {
    QFETCH(int, spades);
    QFETCH(double, overlap);
    LaidHand hand({spades, 4, 3, 0}, 0);
    const auto r = HandLayout::suitColumns(hand.in);
    QCOMPARE(r.cards[0].size, QSizeF(95, 148));
    QCOMPARE(r.cards[0].centre.y() - r.cards[1].centre.y(), overlap);
    QCOMPARE(r.cards[spades].centre.x() - r.cards[0].centre.x(), 100.0); // next column: w + 5
    QCOMPARE(r.cards[spades].centre.y(), r.cards[0].centre.y());
}

// Five cards make a column of 148 + 4 * 34 = 284. Standing on the table centre at 500 it would
// reach 784 and leave only 16 of an 800 board, so the columns go to the edge instead. A board of
// 1000 leaves 216, and they stay by the centre.
void TestHandLayout::columnsReachEdgesOnShortBoards() {
    LaidHand top({5, 4, 4, 0}, 0);
    const auto r = HandLayout::suitColumns(top.in);
    QCOMPARE(r.cards[0].centre.y() + 74, 800.0);
    // The focus frames the three columns, each 95 wide plus a gap of 5, with half a gap before the
    // first: x runs from 448 to 748 and y from 516 to 800.
    QCOMPARE(*r.focus, QRectF(600 - 150 + 48 - 47.5 - 2.5, 800 - 284, 300, 284));

    LaidHand bottom({5, 4, 4, 0}, 2);
    const auto b = HandLayout::suitColumns(bottom.in);
    // The columns differ in length, so the lowest edge is searched over all cards rather than
    // taken from a known index.
    double lowest = 1e9;
    for (const Target& t : b.cards)
        lowest = std::min(lowest, t.centre.y() - t.size.height() / 2);
    QCOMPARE(lowest, 0.0);

    // A tall board keeps the columns by the table centre.
    LaidHand tall({5, 4, 4, 0}, 0, {1200, 1000});
    QCOMPARE(HandLayout::suitColumns(tall.in).cards[0].centre.y() + 74, 500.0 + 284);
}

void TestHandLayout::fanClearsTheUsersCalls_data() {
    QTest::addColumn<QSizeF>("felt");
    // Beside the side bar at 1280x800 and 800x600, maximized under a title bar, and a lower felt.
    QTest::newRow("880x760") << QSizeF(880, 760);
    QTest::newRow("544x600") << QSizeF(544, 600);
    QTest::newRow("544x560") << QSizeF(544, 560);
    QTest::newRow("580x500") << QSizeF(580, 500);
}

// During the auction the user's row of calls, up to seven, lies between the table centre and his
// fan without touching a card, and the fan stays under the height the centre is placed by.
void TestHandLayout::fanClearsTheUsersCalls() {
    // Scale and table centre come from TableGeometry with the auction flag set, so the fan is
    // tested against the same geometry that places the calls.
    QFETCH(QSizeF, felt);
    LaidHand hand({4, 3, 3, 3}, 2, felt);
    hand.in.isBids = true;
    hand.in.scale = TableGeometry::scaleFactor(felt, true);
    hand.in.tableRect = TableGeometry::tableRect(felt, true, false);
    const auto r = HandLayout::fan(hand.in);
    const float bid = TableGeometry::bidSize(hand.in.tableRect.height());
    const TableGeometry::BidRowFrame frame{hand.in.tableRect, 0, bid, 1};
    QList<QPolygonF> cards;
    for (const Target& t : r.cards) {
        const QRectF upright(QPointF(-t.size.width() / 2, -t.size.height() / 2), t.size);
        // QTransform applies the last operation first: the card is turned about its own centre and
        // then moved to its place. Swapping the two calls would swing it around the board's
        // origin.
        cards << QTransform().translate(t.centre.x(), t.centre.y()).rotate(t.angle).map(QPolygonF(upright));
        // As y grows upwards, bottom() is the highest point of the turned card.
        QVERIFY2(cards.last().boundingRect().bottom() <= TableGeometry::fanTop(hand.in.scale),
                 qPrintable(QStringLiteral("card reaches %1").arg(cards.last().boundingRect().bottom())));
    }
    for (qint64 call = 0; call < 7; ++call) {
        // The seats call in turn, so the calls of seat 2 have the numbers 2, 6, 10 and so on up to
        // 26. The offset is the one for a row of seven, the fullest row tested.
        const QPointF at = TableGeometry::positionForPlayedBid(frame, 2, 2 + 4 * call,
                                                               TableGeometry::playedBidsOffset(7), false)
                               .center;
        const QRectF square(at - QPointF(bid / 2, bid / 2), QSizeF(bid, bid));
        for (const QPolygonF& card : cards)
            QVERIFY2(
                !card.intersects(QPolygonF(square)),
                qPrintable(QStringLiteral("call %1 at %2,%3").arg(call).arg(square.x()).arg(square.y())));
    }
}

void TestHandLayout::columnsKeepClearOfTheTableCentre_data() {
    // Each felt is combined with all four seats and three shapes, from a balanced hand to a
    // nine-card suit, because long columns threaten the table centre and many columns the sides.
    QTest::addColumn<QSizeF>("felt");
    QTest::addColumn<qint64>("position");
    QTest::addColumn<QList<int>>("lengths");
    // The felts beside the side bar of a maximized window at 1280x800 and 800x600.
    const QList<int> balanced{4, 4, 3, 2}, longSuit{7, 3, 2, 1}, longer{9, 2, 1, 1};
    for (const QSizeF& felt : {QSizeF(880, 760), QSizeF(544, 560)}) {
        for (qint64 position = 0; position < 4; ++position) {
            const QString at =
                QStringLiteral("%1x%2 at %3").arg(felt.width()).arg(felt.height()).arg(position);
            QTest::newRow(qPrintable(at + QStringLiteral(" 4432"))) << felt << position << balanced;
            QTest::newRow(qPrintable(at + QStringLiteral(" 7321"))) << felt << position << longSuit;
            QTest::newRow(qPrintable(at + QStringLiteral(" 9211"))) << felt << position << longer;
        }
    }
}

// Dummy's columns stay on the felt and out of the table centre, where the trick is played and the
// seats' names are.
void TestHandLayout::columnsKeepClearOfTheTableCentre() {
    // Lays all thirteen cards as dummy after the auction and checks each against the table centre
    // and the felt's edges. Only the size and the step of the cards may give way when space is
    // short, and both have lower bounds here.
    QFETCH(QSizeF, felt);
    QFETCH(qint64, position);
    QFETCH(QList<int>, lengths);
    LaidHand hand({lengths[0], lengths[1], lengths[2], lengths[3]}, position, felt);
    hand.in.scale = TableGeometry::scaleFactor(felt, false);
    hand.in.tableRect = TableGeometry::tableRect(felt, false, false);
    const auto r = HandLayout::suitColumns(hand.in);
    const QRectF board(QPointF(0, 0), felt);
    QCOMPARE(r.cards.size(), qsizetype(13));
    for (const Target& t : r.cards) {
        // Cards of the side seats are turned by a quarter, so width and height change places on
        // the board.
        const bool side = position == 1 || position == 3;
        const QSizeF size = side ? t.size.transposed() : t.size;
        const QRectF card(t.centre - QPointF(size.width() / 2, size.height() / 2), size);
        // Cards lie on whole pixels, the centre may not.
        QVERIFY2(!card.intersects(hand.in.tableRect.adjusted(1, 1, -1, -1)),
                 qPrintable(QStringLiteral("card at %1,%2").arg(card.x()).arg(card.y())));
        QVERIFY(board.adjusted(-1, -1, 1, 1).contains(card));
        // The index of each card still shows under the next one.
        QVERIFY(t.size.height() >= 0.5 * hand.in.cardSize.height() * 0.45 * hand.in.scale);
    }
    // The first suit has at least four cards, so these two are neighbours in one column. They
    // differ in y for the top and bottom seats and in x for the sides; adding both distances
    // covers either case. The bound is the tighter overlap of long suits, 22 for a card 148 high.
    const QPointF first = r.cards[0].centre, second = r.cards[1].centre;
    QVERIFY(std::abs(first.x() - second.x()) + std::abs(first.y() - second.y()) >=
            std::floor(0.15 * r.cards[0].size.height()));
}

void TestHandLayout::dummyKeepsClearOfTheOtherHands_data() {
    QTest::addColumn<qint64>("type");
    QTest::addColumn<int>("length");
    // Type 0 lays all suits in columns, while type 2 picks out suit 0, which is the one given
    // `length` cards.
    for (const int length : {3, 4, 5, 6, 7, 8}) {
        QTest::addRow("columns, %d cards", length) << qint64(0) << length;
        QTest::addRow("suit picked, %d cards", length) << qint64(2) << length;
    }
}

// At 800x600 dummy's cards at the top, its long suit in its columns or picked from it, leave the
// side hands' lines and the table centre with its names uncovered.
void TestHandLayout::dummyKeepsClearOfTheOtherHands() {
    // Builds the top hand and the two side hands with one scale and one table centre, turns every
    // card into a polygon and tests dummy's first suit against the rest.
    QFETCH(qint64, type);
    QFETCH(int, length);
    // The felt beside the side bar of the window at 800x600, under its title bar and menu.
    const QSizeF felt(544, 560);
    const double scale = TableGeometry::scaleFactor(felt, false);
    const QRectF table = TableGeometry::tableRect(felt, false, false);
    // The remaining cards are split as evenly as whole numbers allow and the total stays 13: a
    // suit of 6 leaves 7, dealt 3, 2 and 2.
    const int rest = 13 - length;
    LaidHand dummy({length, (rest + 2) / 3, (rest + 1) / 3, rest / 3}, 0, felt);
    dummy.in.scale = scale;
    dummy.in.tableRect = table;
    const auto laid = HandLayout::gameTable(type, dummy.in);
    // Gives the turned card as a polygon, since the cards of the side hands do not stand upright.
    const auto outline = [](const Target& t) {
        const QRectF upright(QPointF(-t.size.width() / 2, -t.size.height() / 2), t.size);
        return QTransform().translate(t.centre.x(), t.centre.y()).rotate(t.angle).map(QPolygonF(upright));
    };
    QList<QPolygonF> others;
    for (const qint64 position : {1, 3}) {
        LaidHand side({4, 3, 3, 3}, position, felt);
        side.in.scale = scale;
        side.in.tableRect = table;
        // The side hands are laid with cardsVisible off, unlike dummy's.
        side.in.cardsVisible = false;
        for (const Target& t : HandLayout::inLine(side.in).cards)
            others << outline(t);
    }
    // Neighbours may touch: a point inside the edges.
    others << QPolygonF(table.adjusted(1, 1, -1, -1));
    // The first `length` targets are the long suit. The others are left out because they only fade
    // when a suit is picked.
    for (qsizetype i = 0; i < length; ++i) {
        const QPolygonF card = outline(laid.cards[i]);
        QVERIFY2(QRectF(QPointF(0, 0), felt).contains(card.boundingRect()), "a card off the felt");
        for (const QPolygonF& other : others)
            QVERIFY2(!card.intersects(other),
                     qPrintable(QStringLiteral("dummy's card %1 at %2,%3 covers %4,%5 %6x%7")
                                    .arg(i)
                                    .arg(card.boundingRect().x())
                                    .arg(card.boundingRect().y())
                                    .arg(other.boundingRect().x())
                                    .arg(other.boundingRect().y())
                                    .arg(other.boundingRect().width())
                                    .arg(other.boundingRect().height())));
    }
    // Each card still shows its index beside the next.
    if (type != 0)
        for (qsizetype i = 1; i < length; ++i)
            QVERIFY(laid.cards[i].centre.x() - laid.cards[i - 1].centre.x() >=
                    0.25 * laid.cards[i].size.width());
}

void TestHandLayout::pulledSuitKeepsClearOfDummy_data() {
    // `dummy` is the seat beside the user, 1 on the right or 3 on the left; the user always sits
    // at the bottom.
    QTest::addColumn<QSizeF>("felt");
    QTest::addColumn<int>("length");
    QTest::addColumn<qint64>("dummy");
    // The felts beside the side bar of the window as it opens on 1280x800, maximized there and at
    // 800x600.
    for (const QSizeF& felt : {QSizeF(696, 700), QSizeF(880, 760), QSizeF(544, 560)})
        for (const int length : {3, 6, 8})
            for (const qint64 dummy : {1, 3})
                QTest::newRow(qPrintable(QStringLiteral("%1x%2 %3 cards, dummy at %4")
                                             .arg(felt.width())
                                             .arg(felt.height())
                                             .arg(length)
                                             .arg(dummy)))
                    << felt << length << dummy;
}

// The suit the user pulls out of his hand in the play stands whole on the felt, clear of the
// side bar, and leaves dummy's columns beside it uncovered.
void TestHandLayout::pulledSuitKeepsClearOfDummy() {
    // The user's hand and dummy's are laid separately, with the same felt, scale and table centre,
    // and then compared card by card. Neither layout knows of the other, so a change to the room
    // used by suitZoom() or suitColumns() can break this test.
    QFETCH(QSizeF, felt);
    QFETCH(int, length);
    QFETCH(qint64, dummy);
    const double scale = TableGeometry::scaleFactor(felt, false);
    const QRectF table = TableGeometry::tableRect(felt, false, false);
    // The second suit takes what is left after two doubletons, so the hand keeps 13 cards: a suit
    // of 8 leaves 1, a suit of 3 leaves 6.
    LaidHand user({length, 13 - length - 4, 2, 2}, 2, felt);
    user.in.scale = scale;
    user.in.tableRect = table;
    const auto pulled = HandLayout::suitZoom(0, user.in);
    LaidHand side({4, 4, 3, 2}, dummy, felt);
    side.in.scale = scale;
    side.in.tableRect = table;
    const auto columns = HandLayout::suitColumns(side.in);
    // A plain rectangle is enough here, as the pulled suit stands upright and dummy's cards are
    // turned by exactly a quarter.
    const auto frame = [](const Target& t, bool turned) {
        const QSizeF size = turned ? t.size.transposed() : t.size;
        return QRectF(t.centre - QPointF(size.width() / 2, size.height() / 2), size);
    };
    for (int i = 0; i < length; ++i) {
        const QRectF card = frame(pulled.cards[i], false);
        QVERIFY2(
            card.left() >= 0 && card.right() <= felt.width(),
            qPrintable(QStringLiteral("card %1 spans %2..%3").arg(i).arg(card.left()).arg(card.right())));
        // Dummy's frame is drawn in by one point on each side, so cards that merely touch are
        // accepted.
        for (const Target& t : columns.cards)
            QVERIFY2(!card.intersects(frame(t, true).adjusted(1, 1, -1, -1)),
                     qPrintable(QStringLiteral("card %1 at %2,%3 %4x%5 covers dummy's card at %6,%7")
                                    .arg(i)
                                    .arg(card.x())
                                    .arg(card.y())
                                    .arg(card.width())
                                    .arg(card.height())
                                    .arg(frame(t, true).x())
                                    .arg(frame(t, true).y())));
    }
    // The full frames are used here, without that allowance: no card of dummy may cross the edge
    // of the felt.
    for (const Target& t : columns.cards)
        QVERIFY(QRectF(QPointF(0, 0), felt).contains(frame(t, true)));
    // The right-hand dummy also keeps 4 points free before the felt's right edge.
    if (dummy == 1)
        for (const Target& t : columns.cards)
            QVERIFY(frame(t, true).right() <= felt.width() - 4);
}

void TestHandLayout::pulledLongSuitKeepsOffTheTrick_data() {
    QTest::addColumn<QSizeF>("felt");
    QTest::addColumn<int>("length");
    // Eight cards are a long suit beside five others; thirteen are the extreme, with the other
    // three suits empty.
    for (const QSizeF& felt : {QSizeF(544, 560), QSizeF(696, 700), QSizeF(880, 760)})
        for (const int length : {8, 13})
            QTest::newRow(
                qPrintable(QStringLiteral("%1x%2 %3 cards").arg(felt.width()).arg(felt.height()).arg(length)))
                << felt << length;
}

// A long suit pulled out in the play stays in one row under the table centre, where the trick
// lies, whole on the felt, each card's index strip showing.
void TestHandLayout::pulledLongSuitKeepsOffTheTrick() {
    // suitZoom() may wrap a suit into several rows, as zoomWrapsAndFades() shows, but here the
    // suit has to fit by overlapping its cards instead.
    QFETCH(QSizeF, felt);
    QFETCH(int, length);
    LaidHand user({length, 13 - length, 0, 0}, 2, felt);
    user.in.scale = TableGeometry::scaleFactor(felt, false);
    user.in.tableRect = TableGeometry::tableRect(felt, false, false);
    const auto r = HandLayout::suitZoom(0, user.in);
    // Four points stay free at the left and right edges, none at the top and bottom.
    const QRectF inside(4, 0, felt.width() - 8, felt.height());
    for (int i = 0; i < length; ++i) {
        const Target& t = r.cards[i];
        const QRectF card(t.centre - QPointF(t.size.width() / 2, t.size.height() / 2), t.size);
        // With y upwards, card.bottom() is the card's upper edge and tableRect.top() the lower
        // edge of the table centre, so the condition puts the whole card below the centre.
        QVERIFY2(inside.contains(card) && card.bottom() <= user.in.tableRect.top(),
                 qPrintable(QStringLiteral("card %1 at %2,%3 %4x%5")
                                .arg(i)
                                .arg(card.x())
                                .arg(card.y())
                                .arg(card.width())
                                .arg(card.height())));
        // A card must show at least a fifth of its width. This also proves the single row: a
        // wrapped card would start again at the left and make the difference negative.
        if (i > 0)
            QVERIFY(t.centre.x() - r.cards[i - 1].centre.x() >= t.size.width() / 5);
    }
}

void TestHandLayout::fanIndexesStayOnTheFelt_data() {
    // `n` is the number of cards in the fan and `bids` tells whether the auction is still on,
    // which changes scale and table centre.
    QTest::addColumn<QSizeF>("felt");
    QTest::addColumn<int>("n");
    QTest::addColumn<bool>("bids");
    // 800x600, the window as it opens on 1280x800 and maximized there, a large screen; nine and
    // thirteen cards spread widest.
    for (const QSizeF& felt : {QSizeF(544, 560), QSizeF(696, 700), QSizeF(880, 760), QSizeF(1400, 1100)})
        for (const int n : {9, 13})
            for (const bool bids : {true, false})
                QTest::newRow(qPrintable(QStringLiteral("%1x%2 %3 cards%4")
                                             .arg(felt.width())
                                             .arg(felt.height())
                                             .arg(n)
                                             .arg(bids ? " auction" : "")))
                    << felt << n << bids;
}

// The fan hangs below the felt's bottom edge, but every card's index, with either set of symbols,
// stays on it.
void TestHandLayout::fanIndexesStayOnTheFelt() {
    // Projects the rank and suit boxes of the base card onto each laid card and turns them with
    // it. Only these boxes must stay on the felt; the rest of a card may hang below it.
    QFETCH(QSizeF, felt);
    QFETCH(int, n);
    QFETCH(bool, bids);
    // One long suit and three singletons add up to n cards: 6 + 3 for nine, 10 + 3 for thirteen.
    LaidHand hand({n - 3, 1, 1, 1}, 2, felt);
    hand.in.isBids = bids;
    hand.in.scale = TableGeometry::scaleFactor(felt, bids);
    hand.in.tableRect = TableGeometry::tableRect(felt, bids, false);
    const auto r = HandLayout::fan(hand.in);
    const QRectF board(QPointF(0, 0), felt);
    for (const bool large : {false, true}) {
        const CardIndex::Boxes index = CardIndex::boxes(large);
        for (int i = 0; i < n; ++i) {
            const Target& t = r.cards[i];
            // Index boxes are given for a card of the base size, so they are scaled to the laid
            // size in each direction.
            const qreal sx = t.size.width() / CardIndex::kBaseWidth,
                        sy = t.size.height() / CardIndex::kBaseHeight;
            // Upright around the centre, y up: the card's top edge is at +h/2.
            for (const QRectF& box : {index.rank, index.suit}) {
                // The box measures downwards from the card's top edge, while y grows upwards here,
                // so its lower edge is h/2 minus the scaled bottom. On a card 200 high, a box from
                // 10 to 40 at scale 0.5 covers y 80 to 95, that is 5 to 20 below the top edge at
                // 100.
                const QRectF upright(-t.size.width() / 2 + box.left() * sx,
                                     t.size.height() / 2 - box.bottom() * sy, box.width() * sx,
                                     box.height() * sy);
                // mapRect() returns the upright rectangle around the turned box, which is larger
                // than the box itself, so the check is slightly stricter than needed.
                const QRectF on =
                    QTransform().translate(t.centre.x(), t.centre.y()).rotate(t.angle).mapRect(upright);
                QVERIFY2(board.contains(on),
                         qPrintable(QStringLiteral("card %1 index reaches %2")
                                        .arg(i)
                                        .arg(on.bottom() > felt.height() ? on.bottom() : on.top())));
            }
        }
    }
}

// Picks suit 1 on a narrow board. Three cards with gaps of 4 take 3 * 127 + 2 * 4 = 389 of the 400
// points, leaving 5.5 on each side; a fourth would need 520 and starts a new row.
void TestHandLayout::zoomWrapsAndFades() {
    LaidHand hand({2, 5, 0, 1}, 0, {400, 800});
    const auto r = HandLayout::suitZoom(1, hand.in);
    QVERIFY(!r.resort);
    // w 127, h 198: three across, centred from 5.5; the rest wraps below.
    const QList<QPointF> expected{{69, 701}, {200, 701}, {331, 701}, {69, 501}, {200, 501}};
    // The five cards of suit 1 begin at index 2, after the two cards of suit 0. The zoom gives
    // them no tag, hence -1.
    for (int j = 0; j < 5; ++j) {
        const Target& t = r.cards[2 + j];
        QCOMPARE(t.kind, Target::Place);
        QCOMPARE(t.centre, expected[j]);
        QCOMPARE(t.alpha, 1.0);
        QCOMPARE(t.tag, -1);
    }
    // The cards of the other suits fade to nothing but keep `show` set, so they are not hidden at
    // once and the fading can be seen.
    for (int i : {0, 1, 7}) {
        QCOMPARE(r.cards[i].kind, Target::Fade);
        QCOMPARE(r.cards[i].alpha, 0.0);
        QVERIFY(r.cards[i].show);
    }
    // Two rows of 198 with a gap of 2 make 398, measured down from the top edge at 800.
    QCOMPARE(*r.focus, QRectF(5.5, 402, 389, 398));

    // For the bottom seat the first row lies against the lower edge and the wrapped row goes above
    // it, so the rows again grow towards the table.
    hand.in.position = 2;
    const auto bottom = HandLayout::suitZoom(1, hand.in);
    QCOMPARE(bottom.cards[2].centre, QPointF(69, 99));
    QCOMPARE(bottom.cards[5].centre, QPointF(69, 299));
    QCOMPARE(*bottom.focus, QRectF(5.5, 0, 389, 398));
}

// `upright` and `resized` are the flags expected on the card that is kept back; they differ
// between the layouts even though the card is never given a place.
void TestHandLayout::waitingCardKeepsItsPlace_data() {
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("upright");
    QTest::addColumn<bool>("resized");
    QTest::newRow("columns") << 0 << false << false;
    QTest::newRow("in line") << 6 << true << true;
    QTest::newRow("fan") << 1 << false << true;
    QTest::newRow("zoom") << 2 << false << true;
}

// Lays three cards twice, first with none waiting and then with the middle one waiting. The second
// layout must leave that card alone with kind Keep, no tag and `show` off, and give the last card
// the place the middle one had.
void TestHandLayout::waitingCardKeepsItsPlace() {
    QFETCH(int, type);
    QFETCH(bool, upright);
    QFETCH(bool, resized);
    LaidHand hand({3, 0, 0, 0}, 2);
    const auto whole = HandLayout::gameTable(type, hand.in);
    hand.cards[1].waiting = true;
    hand.refresh();
    const auto r = HandLayout::gameTable(type, hand.in);
    QCOMPARE(r.cards[1].kind, Target::Keep);
    QCOMPARE(r.cards[1].tag, -1);
    QCOMPARE(r.cards[1].show, false);
    QCOMPARE(r.cards[1].upright, upright);
    QCOMPARE(r.cards[1].resized, resized);
    // The others close up: the last card takes the place and angle the middle one had.
    QCOMPARE(r.cards[2].angle, whole.cards[1].angle);
    if (type != 1 && type != 2) // the fan and the zoom lay out all n places
        QCOMPARE(r.cards[2].tag, whole.cards[1].tag);
    // The fan is the one layout where the centre is compared as well as the angle.
    if (type == 1)
        QCOMPARE(r.cards[2].centre, whole.cards[1].centre);
}

// `order` lists hand suits, while `strain` uses the contract's numbering, where 0 to 4 are clubs,
// diamonds, hearts, spades and no trump. Heart trumps are thus strain 2 but suit 1, and the order
// 1, 2, 3, 0 is the plain one rotated until trumps lead.
void TestHandLayout::suitOrder_data() {
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("strain");
    QTest::addColumn<int>("declarer");
    QTest::addColumn<int>("position");
    QTest::addColumn<bool>("window");
    QTest::addColumn<QList<qint64>>("order");
    QTest::newRow("no contract") << 0 << -1 << -1 << 0 << false << QList<qint64>{0, 1, 2, 3};
    QTest::newRow("no trump") << 0 << 4 << 2 << 0 << false << QList<qint64>{0, 1, 2, 3};
    QTest::newRow("hearts") << 0 << 2 << 2 << 0 << false << QList<qint64>{1, 2, 3, 0};
    QTest::newRow("clubs") << 6 << 0 << 0 << 2 << false << QList<qint64>{2, 3, 0, 1};
    // Position 3 gets the reverse of 1, 2, 3, 0, which puts the trumps last. The next rows show
    // that the top seat and the columns are not reversed.
    QTest::newRow("East declares: sides turned") << 6 << 2 << 1 << 3 << false << QList<qint64>{0, 3, 2, 1};
    QTest::newRow("East declares: top kept") << 6 << 2 << 1 << 0 << false << QList<qint64>{1, 2, 3, 0};
    QTest::newRow("East declares: columns kept") << 0 << 4 << 1 << 1 << false << QList<qint64>{0, 1, 2, 3};
    // With `window` set the fan ignores the trumps and keeps the plain order; the same call
    // without it puts them first.
    QTest::newRow("fan in the window") << 1 << 2 << 2 << 2 << true << QList<qint64>{0, 1, 2, 3};
    QTest::newRow("fan outside it") << 1 << 2 << 2 << 2 << false << QList<qint64>{1, 2, 3, 0};
}

void TestHandLayout::suitOrder() {
    QFETCH(int, type);
    QFETCH(int, strain);
    QFETCH(int, declarer);
    QFETCH(int, position);
    QFETCH(bool, window);
    QFETCH(QList<qint64>, order);
    // A strain of -1 leaves the contract empty, as before the auction has ended.
    std::optional<Contract> contract;
    if (strain >= 0)
        contract = Contract(3, strain, 0, declarer);
    const auto got = HandLayout::suitOrder(type, contract, position, window);
    QCOMPARE(QList<qint64>(got.begin(), got.end()), order);
}

// Passes the result of suitOrder() into the layout. Suits start at indexes 0, 3, 6 and 10. Tags
// follow the columns rather than the indexes: hearts take 120 to 122, clubs 123 to 126, diamonds
// 127 to 129, so the first spade gets 130.
void TestHandLayout::heartsTrumpsLeadTheColumns() {
    LaidHand hand({3, 3, 4, 3}, 0);
    hand.in.suitOrder = HandLayout::suitOrder(0, Contract(3, 2, 0, 2), 0, false);
    const auto r = HandLayout::suitColumns(hand.in);
    // Columns left to right: hearts, clubs, diamonds, spades.
    QVERIFY(r.cards[3].centre.x() < r.cards[6].centre.x());
    QVERIFY(r.cards[6].centre.x() < r.cards[10].centre.x());
    QVERIFY(r.cards[10].centre.x() < r.cards[0].centre.x());
    QCOMPARE(r.cards[3].tag, 120);
    QCOMPARE(r.cards[0].tag, 130);
}

void TestHandLayout::typesAboveSixLayNothing_data() {
    QTest::addColumn<int>("type");
    QTest::newRow("7") << 7;
    QTest::newRow("8") << 8;
    QTest::newRow("negative") << -1;
}

// An unknown type yields an empty list with `laid` off, so a caller has to check that flag before
// it reads a target by index.
void TestHandLayout::typesAboveSixLayNothing() {
    QFETCH(int, type);
    LaidHand hand({3, 3, 4, 3}, 2);
    const auto r = HandLayout::gameTable(type, hand.in);
    QVERIFY(!r.laid);
    QVERIFY(r.cards.isEmpty());
}

// The lift points to the table: downwards for the top hand, which is negative as y grows upwards,
// and to the left for the right-hand one.
void TestHandLayout::lessonLiftTowardsTable_data() {
    QTest::addColumn<int>("position");
    QTest::addColumn<QPointF>("lift");
    // Scale 2: h 330, lifted by h / 5.
    QTest::newRow("top") << 0 << QPointF(0, -66);
    QTest::newRow("right") << 1 << QPointF(-66, 0);
    QTest::newRow("bottom") << 2 << QPointF(0, 66);
    QTest::newRow("left") << 3 << QPointF(66, 0);
}

// Compares a lesson hand before and after its middle card is highlighted, so that only the lift
// differs. The card is also waiting, which the lesson ignores, whereas gameTable() would keep it
// out of the row.
void TestHandLayout::lessonLiftTowardsTable() {
    QFETCH(int, position);
    QFETCH(QPointF, lift);
    LaidHand hand({3, 0, 0, 0}, position);
    hand.in.scale = 2;
    const auto flat = HandLayout::lesson(hand.in, 20);
    hand.cards[1].highlighted = true;
    hand.cards[1].waiting = true; // placed all the same
    hand.refresh();
    const auto r = HandLayout::lesson(hand.in, 20);
    QCOMPARE(r.cards[1].centre - flat.cards[1].centre, lift);
    QCOMPARE(r.cards[0].centre, flat.cards[0].centre);
    // The tag follows the index in the hand, counted from the base of the seat.
    QCOMPARE(r.cards[1].tag, HandLayout::tagBase(position) + 1);
    QVERIFY(!r.resort);
}

// Only the coordinate along the row is checked: x for the top and bottom hands, y for the sides.
// Its expected value is the middle, 600 or 400.
void TestHandLayout::lessonSingleCardCentred() {
    for (int position = 0; position < 4; ++position) {
        LaidHand hand({0, 1, 0, 0}, position);
        hand.in.scale = 2;
        const auto r = HandLayout::lesson(hand.in, 20);
        const QPointF c = r.cards[0].centre;
        if (position % 2 == 0)
            QCOMPARE(c.x(), 600.0);
        else
            QCOMPARE(c.y(), 400.0); // the table centre's middle height
    }
}

// A fifth of 118 is 23.6, cut to a step of 23. The row is then 12 * 23 + 118 = 394 wide, which
// leaves 3 on each side of the box of 400 and puts the first centre at 3 + 59 = 62. In height, 108
// + 92 = 200 sets the cards against the top of the box.
void TestHandLayout::commentFullHandInBox() {
    LaidHand hand({4, 3, 3, 3}, 0, {400, 200});
    const auto r = HandLayout::comment(hand.in);
    QCOMPARE(r.cards[0].size, QSizeF(118, 184));
    // A step of a fifth of the card at most, rounded down: the row stays inside the box, centred.
    QCOMPARE(r.cards[0].centre, QPointF(62, 108));
    for (int i = 1; i < 13; ++i)
        QCOMPARE(r.cards[i].centre.x() - r.cards[i - 1].centre.x(), 23.0);
    QCOMPARE(r.cards[12].centre.x() + 59 - (r.cards[0].centre.x() - 59), 394.0);
    QVERIFY(r.resort);

    hand.cards[4].waiting = true;
    hand.refresh();
    const auto waiting = HandLayout::comment(hand.in);
    // As on the game table, a waiting card gets no place and the next one moves up into it.
    QCOMPARE(waiting.cards[4].kind, Target::Keep);
    QVERIFY(waiting.cards[4].upright);
    QCOMPARE(waiting.cards[5].centre, r.cards[4].centre);
}

// The turn is the opposite of the game table's: the right-hand hand has 90 degrees here and -90 in
// inLineSideRowsAndOffset(), and its cards run upwards instead of downwards. The card's height of
// 184 now lies across the box, so a centre at 92 touches the left edge and one at 108 the right
// edge of 200.
void TestHandLayout::commentSideBoxesTurnOutwards() {
    LaidHand right({4, 3, 3, 3}, 1, {200, 400});
    const auto r = HandLayout::comment(right.in);
    QCOMPARE(r.cards[0].angle, 90.0);
    QCOMPARE(r.cards[0].size, QSizeF(118, 184)); // w along the row, as the wide boxes' cards
    QCOMPARE(r.cards[0].centre.x(), 92.0);       // against the left edge
    QVERIFY(r.cards[1].centre.y() > r.cards[0].centre.y());

    LaidHand left({4, 3, 3, 3}, 3, {200, 400});
    const auto l = HandLayout::comment(left.in);
    QCOMPARE(l.cards[0].angle, -90.0);
    QCOMPARE(l.cards[0].centre.x(), 108.0); // against the right edge
}

// A view without a size yet must still give a usable cross, centred on the origin, with cards at
// full size. The arms are 33 long, a tenth of the card height of 330.
void TestHandLayout::lastTrickAtZeroBounds() {
    const auto g = QVXLastTrickView::layoutFor(QSizeF(0, 0), QSizeF(212, 330));
    // The factor is the float 0.4f widened to double; the double 0.4 differs enough for the
    // comparison to fail.
    const QSizeF small(212 * double(0.4f), 330 * double(0.4f));
    QCOMPARE(g.cardSize, small);
    QCOMPARE(g.centres[0], QPointF(0, 33));
    QCOMPARE(g.centres[1], QPointF(33, 0));
    QCOMPARE(g.centres[2], QPointF(0, -33));
    QCOMPARE(g.centres[3], QPointF(-33, 0));
    QCOMPARE(g.angles[1], -90.0);
    QCOMPARE(g.angles[3], 90.0);
    // The title begins at the upper edge of the top card, half a card plus the arm above the
    // centre, and is 30 high even when the width is zero.
    QCOMPARE(g.title, QRectF(0, small.height() / 2 + 33, 0, 30));

    const auto wide = QVXLastTrickView::layoutFor(QSizeF(300, 292), QSizeF(212, 330));
    // The cross is centred at 0.4 of the height, 116.8, which leaves more room above for the
    // title. The top card then reaches about 215.8 and the bottom one starts near 17.8, so cards
    // of full size fit.
    QCOMPARE(wide.centres[0], QPointF(150, 292 * 0.4 + 33));
    QCOMPARE(wide.cardSize, small);

    // A short box keeps the title and the whole cross inside it, with smaller cards.
    const auto shortBox = QVXLastTrickView::layoutFor(QSizeF(248, 152), QSizeF(212, 330));
    // With a height of 152 the centre would be at 60.8 and full-size cards would reach about 38
    // below the box, so they have to shrink.
    QVERIFY(shortBox.cardSize.height() < small.height());
    QVERIFY(shortBox.title.top() + shortBox.title.height() <= 152);
    QVERIFY(shortBox.centres[2].y() - shortBox.cardSize.height() / 2 >= 0);
}

QTEST_MAIN(TestHandLayout)
#include "tst_handlayout.moc"
