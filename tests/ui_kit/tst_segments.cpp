/*
 * Checks the toggle button, the single segment and the segmented control built from such segments,
 * by reading their geometry, paths and painted pixels and by clicking them. Adding a button lays
 * out the control's segments anew and gives each a position, and that position with the tag
 * decides which borders and corners a segment draws. A click changes the selection first and then
 * tells the handler or delegate, while a selection made in code tells nobody.
 */
#include "ui/kit/QVColors.h"
#include "ui/kit/QVXTintedSegmentButton.h"
#include "ui/kit/QVXTintedSegmentedControl.h"
#include "ui/kit/QVXToggleButton.h"

#include <QtTest>

using namespace qv;

namespace {

// Records the index the control reports at the moment of each call, so a delegate told before the
// selection changed would show up as an old index in the list.
class SegmentListener : public QObject, public QVXTintedSegmentedControlDelegate {
public:
    void segmentedValueChanged(QVXTintedSegmentedControl* control) override {
        calls.append(control->selectedIndex());
    }
    QList<qint64> calls;
};

// Pixels the widget leaves unpainted stay white, which is how the toggle's test tells an outline
// from a fill.
QImage paintSegments(QWidget* w) {
    QImage image(w->size(), QImage::Format_ARGB32);
    image.fill(Qt::white);
    w->render(&image);
    return image;
}

} // namespace

class TestSegments : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void toggleTitlesAndColours();
    void toggleClick();
    void segmentFrames();
    void segmentOutlines_data();
    void segmentOutlines();
    void selection();
    void titles();
};

void TestSegments::toggleTitlesAndColours() {
    QVXToggleButton toggle;
    toggle.resize(120, 30);
    QCOMPARE(toggle.color(), QVColors::red());
    QCOMPARE(toggle.cornerRadius(), 4);
    QCOMPARE(toggle.font().pixelSize(), 16);
    toggle.setTitleStr(QStringLiteral("All"));
    QCOMPARE(toggle.text(), QStringLiteral(" \u2610")); // not rebuilt by the title alone
    // The state does not change here, yet this call rebuilds the text with the title set above.
    toggle.setSelected(false);
    QCOMPARE(toggle.text(), QStringLiteral("All \u2610"));
    QCOMPARE(toggle.titleColor(), QVColors::red());
    // The half pixel inset puts a line one pixel wide exactly on the outermost pixels: 120 by 30
    // leaves 119 by 29.
    QCOMPARE(toggle.outlineRect(), QRectF(0.5, 0.5, 119, 29));
    QCOMPARE(paintSegments(&toggle).pixelColor(3, 15), QColor(Qt::white)); // outlined, not filled
    // This setter leaves the box in the text unticked; setSelected below is the one that rebuilds
    // it.
    toggle.setIsSelected(true);
    QCOMPARE(toggle.text(), QStringLiteral("All \u2610"));
    toggle.setSelected(true);
    QCOMPARE(toggle.text(), QStringLiteral("All \u2611"));
    QCOMPARE(toggle.titleColor(), QColor(Qt::white));
    QCOMPARE(paintSegments(&toggle).pixelColor(3, 15), QVColors::red());
    // A radius of 0 is not taken over, and the earlier 4 stays.
    toggle.setCornerRadius(0);
    QCOMPARE(toggle.cornerRadius(), 4);
}

void TestSegments::toggleClick() {
    QVXToggleButton toggle;
    toggle.resize(120, 30);
    QSignalSpy clicked(&toggle, &QAbstractButton::clicked);
    QTest::mouseClick(&toggle, Qt::LeftButton);
    QVERIFY(toggle.isSelected());
    QCOMPARE(clicked.size(), 1); // without a handler the button's own click runs

    QList<bool> seen;
    toggle.setHandler([&](QVXToggleButton* b) { seen.append(b->isSelected()); });
    QTest::mouseClick(&toggle, Qt::LeftButton);
    // The second click switches the button off, and the handler already sees the new state. With a
    // handler set, the clicked signal stays at its one earlier emission.
    QCOMPARE(seen, QList<bool>{false});
    QCOMPARE(clicked.size(), 1);

    toggle.setEnabled(false);
    QTest::mouseClick(&toggle, Qt::LeftButton);
    QVERIFY(!toggle.isSelected());
    QCOMPARE(seen.size(), 1);
}

void TestSegments::segmentFrames() {
    QVXTintedSegmentedControl control;
    // 301 / 3 is cut to 100, so the three segments cover 300 pixels and the last one stays free on
    // the right.
    control.resize(301, 30);
    for (const char* title : {"Day", "Week", "Month"})
        control.addButtonWithTitle(QLatin1String(title));
    QCOMPARE(control.numberOfSegments(), 3);
    const QList<QRect> frames = {QRect(0, 0, 100, 30), QRect(100, 0, 100, 30), QRect(200, 0, 100, 30)};
    // 0 is the first segment, 1 a middle one and 2 the last. A lone segment gets 1, as the end of
    // this test shows, so adding a second button must also change the position of the first.
    const QList<int> positions = {0, 1, 2};
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(control.buttonWithIndex(i)->geometry(), frames.at(i));
        QCOMPARE(control.buttonWithIndex(i)->position(), positions.at(i));
        QCOMPARE(control.buttonWithIndex(i)->tag(), i);
    }
    QVERIFY(!control.buttonWithIndex(3));
    QVERIFY(!control.buttonWithIndex(-1));
    control.setSelectedIndex(2);
    control.reset();
    QCOMPARE(control.numberOfSegments(), 0);
    // Clearing the buttons keeps the selected index, even though no button stands at it any more.
    QCOMPARE(control.selectedIndex(), 2);
    control.addButtonWithTitle(QStringLiteral("Alone"));
    QCOMPARE(control.buttonWithIndex(0)->position(), 1);
}

void TestSegments::segmentOutlines_data() {
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("tag");
    QTest::addColumn<bool>("leftBorder");
    QTest::addColumn<bool>("rightBorder");
    // Neighbours share one line. The first segment leaves its right border to the second, which
    // draws both of its own; later ones rely on the right border of the segment before them.
    QTest::newRow("first") << 0 << 0 << true << false;
    QTest::newRow("second or lone") << 1 << 1 << true << true;
    QTest::newRow("later middle") << 1 << 2 << false << true;
    QTest::newRow("last") << 2 << 3 << false << true;
}

void TestSegments::segmentOutlines() {
    QFETCH(int, position);
    QFETCH(int, tag);
    QVXTintedSegmentButton b;
    b.setPosition(position);
    b.setTag(tag);
    b.setCornerRadius(4);
    const QRectF bounds = b.outlinePath(QSizeF(100, 30)).boundingRect();
    // A border that is not drawn is pushed outside the segment, so bounds reaching below 0 or
    // beyond 100 mean that side has no visible line.
    QTEST(bounds.left() >= 0, "leftBorder");
    QTEST(bounds.right() <= 100, "rightBorder");
    QCOMPARE(bounds.top(), 0.5);
    QCOMPARE(bounds.bottom(), 29.5);
    const bool rounded = position != 1;
    const QPainterPath fill = b.fillPath(QSizeF(100, 30));
    // The corner tested is an outer one: top right for the last segment, top left otherwise. With
    // radius 4 the point (0.8, 0.8) lies about 4.5 from the arc's centre at (4, 4), so a rounded
    // fill misses it and a square one holds it.
    const QPointF corner = position == 2 ? QPointF(99.2, 0.8) : QPointF(0.8, 0.8);
    QCOMPARE(fill.contains(corner), !rounded);
}

void TestSegments::selection() {
    QVXTintedSegmentedControl control;
    control.resize(300, 30);
    SegmentListener listener;
    control.setDelegate(&listener);
    for (const char* title : {"A", "B", "C"})
        control.addButtonWithTitle(QLatin1String(title));
    control.setSelectedIndex(1);
    QVERIFY(listener.calls.isEmpty());
    for (int i = 0; i < 3; ++i)
        QCOMPARE(control.buttonWithIndex(i)->isSelected(), i == 1);

    QTest::mouseClick(control.buttonWithIndex(2), Qt::LeftButton);
    QTest::mouseClick(control.buttonWithIndex(2), Qt::LeftButton); // again: told again
    QCOMPARE(listener.calls, (QList<qint64>{2, 2}));

    control.setUserInteractionEnabled(false);
    QTest::mouseClick(control.buttonWithIndex(0), Qt::LeftButton);
    QCOMPARE(control.selectedIndex(), 2);
    QCOMPARE(listener.calls.size(), 2);

    // An index without a button is accepted and simply leaves every segment unselected.
    control.setSelectedIndex(7);
    for (int i = 0; i < 3; ++i)
        QVERIFY(!control.buttonWithIndex(i)->isSelected());

    control.setUserInteractionEnabled(true);
    {
        // The listener dies at the end of this block while the control still has it as delegate.
        SegmentListener gone;
        control.setDelegate(&gone);
    }
    QTest::mouseClick(control.buttonWithIndex(0), Qt::LeftButton); // a gone delegate is not called
    QCOMPARE(control.selectedIndex(), 0);
}

void TestSegments::titles() {
    QVXTintedSegmentButton b;
    b.resize(100, 30);
    b.setGreenParenthesis(true);
    b.setText(QStringLiteral("Friends (12)"));
    QVXTintedSegmentButton::TitleLayout l = b.titleLayout(QSizeF(100, 30));
    QCOMPARE(l.head, QStringLiteral("Friends "));
    QCOMPARE(l.tail, QStringLiteral("(12)"));
    const QFontMetricsF fm(b.font());
    // The tail is placed so that its right end falls where the undivided title would end, which
    // keeps the two parts from drifting apart.
    QVERIFY(qAbs(l.tailPoint.x() + fm.horizontalAdvance(l.tail) -
                 (l.point.x() + fm.horizontalAdvance(QStringLiteral("Friends (12)")))) < 0.01);

    b.setText(QStringLiteral("Friends"));
    l = b.titleLayout(QSizeF(100, 30));
    QVERIFY(l.tail.isEmpty());

    b.setText(QStringLiteral("A title much wider than this segment (3)"));
    l = b.titleLayout(QSizeF(100, 30));
    QVERIFY(l.cut);
    // A title that does not fit starts 2 pixels in and gets 100 - 2 - 2 = 96 to draw in. It is no
    // longer split, so the parenthesis has no tail of its own.
    QCOMPARE(l.point.x(), 2.0);
    QCOMPARE(l.box.x(), 2.0);
    QCOMPARE(l.box.width(), 96.0);
    QVERIFY(l.tail.isEmpty());
}

QTEST_MAIN(TestSegments)
#include "tst_segments.moc"
