/*
 * Checks the small widgets and view helpers of the kit by driving them with real widgets and
 * synthetic mouse events. The click, scroll and drag tests build a parent, show it and wait until
 * it is exposed before they send input or read positions, because geometry and layout settle only
 * then. The arrow and centring tests need no window: they compare paths, transforms, a rendered
 * image and plain positions with numbers worked out by hand. Tests share no state, as each builds
 * its own widgets on the stack and lets the parent delete the children.
 */
#include "ui/kit/CenteringClipView.h"
#include "ui/kit/NoClickView.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/QVXArrowView.h"
#include "ui/kit/QVXDraggableView.h"
#include "ui/kit/QVXShieldView.h"
#include "ui/kit/ViewExtend.h"

#include <QHBoxLayout>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QScrollArea>
#include <QtTest>

using namespace qv;

// Qt Test runs the private slots as tests. A slot whose name ends in _data runs first and supplies
// the rows for the slot of the same name, so the two have to be renamed together, and each QFETCH
// name must match a column.
class TestSmallViews : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void covers_data();
    void covers();
    void centredDocument_data();
    void centredDocument();
    void arrowShape();
    void arrowTrends_data();
    void arrowTrends();
    void centering();
    void dragDrop_data();
    void dragDrop();
    void pressFreesEverySiblingInLayout();
    void dragWithoutPressMovesNothing();
};

// A click count of 1 means that the button under the cover got the click, 0 that the cover kept
// it. The interactive column matters only to the shield rows; the no-click view is built without
// reading it.
void TestSmallViews::covers_data() {
    QTest::addColumn<QString>("cover");
    QTest::addColumn<bool>("interactive");
    QTest::addColumn<int>("clicks");
    QTest::newRow("shield lets clicks through") << "shield" << false << 1;
    QTest::newRow("interactive shield takes them") << "shield" << true << 0;
    QTest::newRow("no-click view swallows them") << "noclick" << true << 0;
}

void TestSmallViews::covers() {
    QFETCH(QString, cover);
    QFETCH(bool, interactive);
    QFETCH(int, clicks);
    QWidget screen;
    screen.resize(200, 100);
    auto* button = new QPushButton(QStringLiteral("Go"), &screen);
    button->setGeometry(10, 10, 100, 40);
    int count = 0;
    connect(button, &QPushButton::clicked, this, [&count] { ++count; });
    // The overlay is created after the button and under the same parent, so it is stacked above
    // it. Creating it first would put the button on top and the cover would never be tested.
    QWidget* overlay = nullptr;
    if (cover == u"shield") {
        auto* shield = new QVXShieldView(&screen);
        QVERIFY(shield->userInteractionEnabled());
        shield->setUserInteractionEnabled(interactive);
        overlay = shield;
    } else {
        overlay = new NoClickView(&screen);
    }
    overlay->setGeometry(screen.rect());
    screen.show();
    QVERIFY(QTest::qWaitForWindowExposed(&screen));
    // The click is sent to whatever childAt finds at that point, as a real click would be. Sending
    // it straight to the button would go round the cover and count 1 in every row. The point is
    // mapped into the target: for the button at (10, 10), (30, 30) becomes (20, 20).
    QWidget* target = screen.childAt(30, 30);
    QVERIFY(target);
    QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(&screen, QPoint(30, 30)));
    QCOMPARE(count, clicks);
}

// In a 500 x 400 area the 300 x 200 document leaves 200 free each way, and half of that gives the
// origin (100, 100). The 900 x 800 one leaves nothing to share out, so it starts at (0, 0) rather
// than at a negative offset that would cut off its top left corner.
void TestSmallViews::centredDocument_data() {
    QTest::addColumn<QSize>("document");
    QTest::addColumn<QPoint>("origin");
    QTest::newRow("smaller: centred") << QSize(300, 200) << QPoint(100, 100);
    QTest::newRow("larger: scrolls from the corner") << QSize(900, 800) << QPoint(0, 0);
}

void TestSmallViews::centredDocument() {
    QFETCH(QSize, document);
    QFETCH(QPoint, origin);
    QScrollArea area;
    // Without a frame or scroll bars the viewport is exactly as large as the area, which the
    // expected origins rely on.
    area.setFrameShape(QFrame::NoFrame);
    area.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* doc = new QWidget;
    doc->setFixedSize(document);
    area.setWidget(doc);
    CenteringClipView::replaceClipViewInScrollView(&area);
    area.resize(500, 400);
    area.show();
    QVERIFY(QTest::qWaitForWindowExposed(&area));
    // Polls instead of comparing once, since the position may settle only after further events
    // have been handled.
    QTRY_COMPARE(doc->pos(), origin);
}

void TestSmallViews::arrowShape() {
    // 40 x 20: shaft 3 high from 0 to 28, head from 28 to the tip at (40, 10), 12 high.
    const QPainterPath path = QVXArrowView::arrowPath(QSizeF(40, 20));
    const QPolygonF outline = path.toFillPolygon();
    // The centre line is y = 10: the shaft takes 1.5 to each side (8.5 and 11.5), the head 6 (4
    // and 16). The points run clockwise on screen from the upper left, so a path that starts
    // elsewhere or turns the other way fails even if it looks the same.
    const QList<QPointF> expected{{0, 8.5}, {28, 8.5}, {28, 4}, {40, 10}, {28, 16}, {28, 11.5}, {0, 11.5}};
    for (int i = 0; i < expected.size(); ++i) {
        QVERIFY2(qAbs(outline.at(i).x() - expected.at(i).x()) < 1e-4 &&
                     qAbs(outline.at(i).y() - expected.at(i).y()) < 1e-4,
                 qPrintable(QStringLiteral("point %1").arg(i)));
    }
}

void TestSmallViews::arrowTrends_data() {
    QTest::addColumn<int>("trend");
    QTest::addColumn<bool>("withColor");
    QTest::addColumn<QColor>("color");
    QTest::addColumn<int>("tipDirection"); // -1 above the centre line, 0 on it, 1 below
    QTest::newRow("rising: green, up-right") << 1 << false << QVColors::green() << -1;
    QTest::newRow("steady: orange, right") << 0 << false << QVColors::orange() << 0;
    QTest::newRow("falling: red, down-right") << -1 << false << QVColors::red() << 1;
    QTest::newRow("own colour whatever the trend") << 1 << true << QColor(Qt::blue) << -1;
}

// Covers three things that hang on the trend: the colour, the direction of the tip and the pixels
// drawn. Widget y grows downwards, so a rising arrow has its tip at y below 10, which gives side
// -1.
void TestSmallViews::arrowTrends() {
    QFETCH(int, trend);
    QFETCH(bool, withColor);
    QFETCH(QColor, color);
    QFETCH(int, tipDirection);
    QVXArrowView arrow;
    arrow.resize(40, 20);
    arrow.setTrend(trend);
    if (withColor)
        arrow.setColor(color);
    QCOMPARE(arrow.shownColor(), std::optional<QColor>(color));
    // The tip of the untilted arrow, (40, 10), is sent through the transform. It must stay in the
    // right half, so a tilt may not turn the arrow round; the tolerance keeps rounding from
    // counting as a slope.
    const QPointF tip = QVXArrowView::trendTransform(trend, QSizeF(40, 20)).map(QPointF(40, 10));
    QVERIFY(tip.x() > 20);
    const int side = qAbs(tip.y() - 10) < 1e-6 ? 0 : (tip.y() < 10 ? -1 : 1);
    QCOMPARE(side, tipDirection);
    // Drawn in that colour through the middle of the view.
    QImage image(40, 20, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    arrow.render(&image, {}, {}, QWidget::DrawChildren);
    // Only the colour parts are compared, as rgb() drops the alpha. A pixel left unpainted would
    // read as black, which no row expects.
    QCOMPARE(image.pixelColor(20, 10).rgb(), color.rgb());
    // A trend outside -1 to 1 with no colour of its own yields an empty optional, not a default
    // colour.
    QVXArrowView odd;
    odd.setTrend(2);
    QCOMPARE(odd.shownColor(), std::nullopt);
}

// Half the size is taken off the centre to get the position: (100, 50) less (20, 10) is (80, 40),
// and (200, 100) gives (180, 90). The animation's end value is therefore a top left corner, not a
// centre.
void TestSmallViews::centering() {
    QWidget parent;
    auto* view = new QWidget(&parent);
    view->setGeometry(0, 0, 40, 20);
    ViewExtend::setCenter(view, QPointF(100, 50));
    QCOMPARE(view->pos(), QPoint(80, 40));
    QCOMPARE(view->size(), QSize(40, 20));
    QCOMPARE(ViewExtend::center(view), QPointF(100, 50));
    QPropertyAnimation* animation = ViewExtend::setCenterWithAnimation(view, QPointF(200, 100), 1);
    QCOMPARE(animation->endValue().toPoint(), QPoint(180, 90));
    QTRY_COMPARE(view->pos(), QPoint(180, 90));
}

// The bounds count as inside: a centre at x = 300 in a parent 300 wide stays, although half the
// view sticks out, while -1 and 201 are one step too far.
void TestSmallViews::dragDrop_data() {
    QTest::addColumn<QPoint>("drop"); // where the press point goes, in the parent
    QTest::addColumn<bool>("returns");
    // The view is 40 x 40 and pressed at its centre: the drop point is its new centre.
    QTest::newRow("inside: stays") << QPoint(150, 100) << false;
    QTest::newRow("right edge: stays") << QPoint(300, 100) << false;
    QTest::newRow("top edge: stays") << QPoint(150, 0) << false;
    QTest::newRow("past the left edge: back") << QPoint(-1, 100) << true;
    QTest::newRow("past the bottom edge: back") << QPoint(150, 201) << true;
}

void TestSmallViews::dragDrop() {
    QFETCH(QPoint, drop);
    QFETCH(bool, returns);
    QWidget parent;
    parent.resize(300, 200);
    auto* view = new QVXDraggableView(&parent);
    view->setGeometry(20, 20, 40, 40);
    parent.show();
    QVERIFY(QTest::qWaitForWindowExposed(&parent));
    QTest::mousePress(view, Qt::LeftButton, {}, QPoint(20, 20));
    // The drag location is kept in the parent's coordinates: the view at (20, 20) plus the press
    // at (20, 20) inside it.
    QCOMPARE(view->lastDragLocation(), std::optional<QPointF>(QPointF(40, 40)));
    QTest::mouseMove(view, view->mapFromParent(drop));
    // QRectF gives the exact centre. QRect::center() rounds to whole pixels, so a view from 130 to
    // 169 would report 149 instead of 150.
    QCOMPARE(QRectF(view->geometry()).center(), QPointF(drop));
    // The drop point is mapped afresh because the view has moved by now; the value used for the
    // move would point elsewhere.
    QTest::mouseRelease(view, Qt::LeftButton, {}, view->mapFromParent(drop));
    QCOMPARE(view->pos(), returns ? QPoint(20, 20) : drop - QPoint(20, 20));
    // The count is 1 even though this parent has no layout, and it stays 1 after a drop inside.
    // Only a drop outside brings it back to 0.
    QCOMPARE(view->deactivatedCount(), returns ? 0 : 1);
}

void TestSmallViews::pressFreesEverySiblingInLayout() {
    QWidget parent;
    auto* layout = new QHBoxLayout(&parent);
    auto* a = new QVXDraggableView;
    auto* b = new QVXDraggableView;
    auto* plain = new QWidget;
    for (QWidget* w : {static_cast<QWidget*>(a), static_cast<QWidget*>(b), plain}) {
        w->setFixedSize(40, 40);
        layout->addWidget(w);
    }
    parent.resize(300, 100);
    parent.show();
    QVERIFY(QTest::qWaitForWindowExposed(&parent));
    const QPoint homeA = a->pos(), homeB = b->pos(), homePlain = plain->pos();

    QTest::mousePress(a, Qt::LeftButton, {}, QPoint(20, 20));
    QCOMPARE(a->deactivatedCount(), 2);
    QCOMPARE(layout->indexOf(a), -1);
    QCOMPARE(layout->indexOf(b), -1);
    // Index 2 is possible only if two items still occupy the slots before it, which is what keeps
    // the plain widget from sliding left.
    QCOMPARE(layout->indexOf(plain), 2);
    // Moved and dropped inside: it stays even when the layout runs again, and the others keep
    // their places.
    QTest::mouseMove(a, QPoint(60, 30));
    // The view has already moved by (40, 10), so (60, 30) in its own coordinates now lies further
    // on. The position checked below shows that the release adds no movement of its own.
    QTest::mouseRelease(a, Qt::LeftButton, {}, QPoint(60, 30));
    layout->activate();
    QCOMPARE(a->pos(), homeA + QPoint(40, 10));
    QCOMPARE(b->pos(), homeB);
    QCOMPARE(plain->pos(), homePlain);
    // A second press finds nothing left to take off; a drop outside puts everything back.
    QTest::mousePress(a, Qt::LeftButton, {}, QPoint(20, 20));
    QCOMPARE(a->deactivatedCount(), 2);
    // Moves 380 down from the press point, far beyond a parent 100 high.
    QTest::mouseMove(a, QPoint(20, 400));
    QTest::mouseRelease(a, Qt::LeftButton, {}, QPoint(20, 400));
    QCOMPARE(a->deactivatedCount(), 0);
    QCOMPARE(layout->indexOf(a), 0);
    QCOMPARE(layout->indexOf(b), 1);
    // Three items again: the two views are back in their old slots and nothing extra is left in
    // the layout.
    QCOMPARE(layout->count(), 3);
    QTRY_COMPARE(a->pos(), homeA);
    QCOMPARE(b->pos(), homeB);
}

void TestSmallViews::dragWithoutPressMovesNothing() {
    QWidget parent;
    parent.resize(300, 200);
    auto* view = new QVXDraggableView(&parent);
    view->setGeometry(20, 20, 40, 40);
    parent.show();
    QVERIFY(QTest::qWaitForWindowExposed(&parent));
    // The event claims that the left button is held, yet no press came first, so there is no start
    // point to measure a drag from. sendEvent delivers it at once, and the position can be
    // compared without waiting.
    QMouseEvent move(QEvent::MouseMove, QPointF(30, 30), view->mapToGlobal(QPointF(30, 30)), Qt::LeftButton,
                     Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(view, &move);
    QCOMPARE(view->pos(), QPoint(20, 20));
}

QTEST_MAIN(TestSmallViews)
#include "tst_smallviews.moc"
