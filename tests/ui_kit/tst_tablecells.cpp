/*
 * Checks how two kinds of table cell choose and paint their separator, arrow and background. Each
 * cell is set up through its setters, asked for the look or line it worked out, and in the drawing
 * tests rendered into an image whose pixels are compared. The pixel checks sit just inside and
 * just outside the expected edges, so a computed rectangle that is right but painted wrongly still
 * fails.
 */
#include "ui/kit/QVColors.h"
#include "ui/kit/QVXTableCellView.h"
#include "ui/kit/QVXTableViewCell.h"

#include <QtTest>

using namespace qv;

namespace {

// Renders at the cell's own size, so image pixels match cell coordinates. The flags leave out the
// window background, and what the cell does not paint stays white; the tests rely on that to tell
// painted from unpainted.
QImage render(QWidget& cell) {
    QImage image(cell.size(), QImage::Format_ARGB32);
    image.fill(Qt::white);
    cell.render(&image, {}, {}, QWidget::DrawChildren);
    return image;
}

} // namespace

class TestTableCells : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void separators_data();
    void separators();
    void looks_data();
    void looks();
    void drawnArrowAndBackground();
    void cellViewSeparator_data();
    void cellViewSeparator();
};

// The ratios are shares of the width of 300: 0.2 starts the line at 60 and leaves 240. A fixed
// inset above 0 replaces the start ratio (15, leaving 285) unless the arrow is enabled. An end
// ratio of 0 gives a line of width 0 that still has its height of 1.
void TestTableCells::separators_data() {
    QTest::addColumn<float>("ratio");
    QTest::addColumn<float>("endRatio");
    QTest::addColumn<float>("fixed");
    QTest::addColumn<bool>("arrow");
    QTest::addColumn<QRectF>("line");
    QTest::newRow("default: full width") << 0.0f << 1.0f << 0.0f << false << QRectF(0, 0, 300, 1);
    QTest::newRow("ratios 0.2 to 1") << 0.2f << 1.0f << 0.0f << false << QRectF(60, 0, 240, 1);
    QTest::newRow("fixed inset 15") << 0.2f << 1.0f << 15.0f << false << QRectF(15, 0, 285, 1);
    QTest::newRow("arrow: ratios win over the inset")
        << 0.2f << 1.0f << 15.0f << true << QRectF(60, 0, 240, 1);
    QTest::newRow("end ratio 0: no line") << 0.0f << 0.0f << 0.0f << false << QRectF(0, 0, 0, 1);
}

void TestTableCells::separators() {
    QFETCH(float, ratio);
    QFETCH(float, endRatio);
    QFETCH(float, fixed);
    QFETCH(bool, arrow);
    QFETCH(QRectF, line);
    QVXTableViewCell cell;
    cell.resize(300, 40);
    cell.setSeparatorRatio(ratio);
    cell.setSeparatorEndRatio(endRatio);
    cell.setSeparatorFixedRatio(fixed);
    cell.setEnableSelectionArrow(arrow);
    // Enabling the arrow does not change the look by itself: this cell is neither selected nor
    // highlighted, so it still has a separator.
    QCOMPARE(cell.look(), QVXTableViewCell::Look::Separator);
    QCOMPARE(cell.separatorRect(), line);
    // Drawn along the top edge, in the line colour, and nowhere else.
    const QImage image = render(cell);
    const QRgb grey = QVColors::outlineGrey().rgb();
    // A line of width 0 has no pixels to probe. For the others, right() is one past the last
    // pixel, 300 in an image whose columns end at 299, hence the step back.
    if (line.width() > 0) {
        QCOMPARE(image.pixel(int(line.left()) + 1, 0), grey);
        QCOMPARE(image.pixel(int(line.right()) - 1, 0), grey);
    }
    // A line that starts at 0 has no pixel to its left; reading one would fall outside the image.
    if (line.left() >= 1)
        QCOMPARE(image.pixel(int(line.left()) - 1, 0), qRgb(255, 255, 255));
    QCOMPARE(image.pixel(150, 39), qRgb(255, 255, 255));
}

// The rows fix the order of precedence: an enabled arrow on a selected or highlighted cell wins,
// even over a coloured background; then comes the background, even when the separator is turned
// off; then the choice between line and nothing. Selection without the arrow changes nothing.
void TestTableCells::looks_data() {
    QTest::addColumn<bool>("arrow");
    QTest::addColumn<bool>("selected");
    QTest::addColumn<bool>("highlighted");
    QTest::addColumn<bool>("colored");
    QTest::addColumn<bool>("dontDraw");
    QTest::addColumn<int>("look");
    const int arrowLook = int(QVXTableViewCell::Look::Arrow), bg = int(QVXTableViewCell::Look::Background),
              line = int(QVXTableViewCell::Look::Separator), none = int(QVXTableViewCell::Look::Nothing);
    QTest::newRow("selected with arrow") << true << true << false << true << false << arrowLook;
    QTest::newRow("highlighted with arrow") << true << false << true << false << false << arrowLook;
    QTest::newRow("selected without arrow: line") << false << true << false << false << false << line;
    QTest::newRow("arrow not selected: line") << true << false << false << false << false << line;
    QTest::newRow("coloured background") << false << false << false << true << false << bg;
    QTest::newRow("coloured hides the line whatever") << false << true << false << true << true << bg;
    QTest::newRow("no separator") << false << false << false << false << true << none;
}

void TestTableCells::looks() {
    QFETCH(bool, arrow);
    QFETCH(bool, selected);
    QFETCH(bool, highlighted);
    QFETCH(bool, colored);
    QFETCH(bool, dontDraw);
    QFETCH(int, look);
    QVXTableViewCell cell;
    cell.setEnableSelectionArrow(arrow);
    cell.setIsSelected(selected);
    cell.setIsHighlighted(highlighted);
    cell.setColoredBackground(colored);
    cell.setDontDrawSeparator(dontDraw);
    QCOMPARE(int(cell.look()), look);
}

void TestTableCells::drawnArrowAndBackground() {
    QVXTableViewCell cell;
    cell.resize(300, 40);
    cell.setSelectionColor(QColor(Qt::blue));
    cell.setEnableSelectionArrow(true);
    cell.setIsSelected(true);
    // The point is 20 deep (half the height): the tip at the right edge, clear corners beside it.
    const QPainterPath path = QVXTableViewCell::arrowPath(QSizeF(300, 40));
    QVERIFY(path.contains(QPointF(299, 20)));
    QVERIFY(!path.contains(QPointF(299, 3)));
    QVERIFY(path.contains(QPointF(279, 3)));
    QImage image = render(cell);
    QCOMPARE(image.pixel(150, 20), qRgb(0, 0, 255));
    QCOMPARE(image.pixel(298, 2), qRgb(255, 255, 255));
    QCOMPARE(image.pixel(150, 0), qRgb(0, 0, 255)); // no separator over the arrow
    // The cell is still selected, but with the arrow off the coloured background decides the look.
    // The corner pixel that was clear beside the tip must now be filled, in the same selection
    // colour.
    cell.setEnableSelectionArrow(false);
    cell.setColoredBackground(true);
    image = render(cell);
    QCOMPARE(image.pixel(298, 2), qRgb(0, 0, 255));
}

// This cell has its line at the bottom, in row 40 - 1 = 39, and the margin shortens it from the
// left only: 300 - 20 = 280. Turned off, it reports an empty rectangle, whatever the margin.
void TestTableCells::cellViewSeparator_data() {
    QTest::addColumn<qreal>("margin");
    QTest::addColumn<bool>("draw");
    QTest::addColumn<QRectF>("line");
    QTest::newRow("full") << 0.0 << true << QRectF(0, 39, 300, 1);
    QTest::newRow("margin 20") << 20.0 << true << QRectF(20, 39, 280, 1);
    QTest::newRow("off") << 20.0 << false << QRectF();
}

void TestTableCells::cellViewSeparator() {
    QFETCH(qreal, margin);
    QFETCH(bool, draw);
    QFETCH(QRectF, line);
    QVXTableCellView cell;
    cell.resize(300, 40);
    cell.setMarginLeft(margin);
    cell.setDrawSeparator(draw);
    QCOMPARE(cell.separatorRect(), line);
    const QImage image = render(cell);
    // Along the bottom edge.
    QCOMPARE(image.pixel(int(margin) + 2, 39), draw ? QVColors::outlineGrey().rgb() : qRgb(255, 255, 255));
    QCOMPARE(image.pixel(150, 0), qRgb(255, 255, 255));
    // With no margin the probe would be at x = -2, outside the image.
    if (margin > 0)
        QCOMPARE(image.pixel(int(margin) - 2, 39), qRgb(255, 255, 255));
}

QTEST_MAIN(TestTableCells)
#include "tst_tablecells.moc"
