/*
 * Drives the kit's scroll bar without a user: it renders widgets into images, measures their
 * pixels, and sends enter, leave and mouse events by hand. The first tests look at QVXScroller
 * alone, where painting is itself a step, because the knob's opacity and the bar's direction are
 * brought up to date by a drawing. The later ones check that the kit's areas own such a bar, and
 * that in plain Qt areas the visible knob and the content move together.
 */
#include "ui/kit/ModelTableView.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/QVXScrollView.h"
#include "ui/kit/QVXScroller.h"
#include "ui/kit/QVXTableView.h"
#include "ui/kit/QVXUtils.h"

#include <QEnterEvent>
#include <QListWidget>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QtTest>

using namespace qv;

namespace {

// Rendering needs no shown window, so some tests call this only to make the bar paint and ignore
// the image. The white fill is what nonWhite compares against.
QImage paintScroller(QWidget* w) {
    QImage image(w->size(), QImage::Format_ARGB32);
    image.fill(Qt::white);
    w->render(&image);
    return image;
}

int nonWhite(const QImage& image) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += image.pixel(x, y) != qRgb(255, 255, 255);
    return n;
}

// Where a user sees the knob along a vertical bar: the middle of the stretch of rows that stand
// out most from the screen behind, as a fraction of the bar's length.
double seenKnobAt(QScrollBar* bar) {
    const QImage image = bar->grab().toImage();
    QList<int> ink;
    for (int y = 0; y < image.height(); ++y) {
        int sum = 0;
        for (int x = 0; x < image.width(); ++x)
            sum += 255 - qGray(image.pixel(x, y));
        ink << sum;
    }
    // Rows with at least three quarters of the strongest row's ink count as knob: with a peak of
    // 800 the limit is 600, so a faint track at 100 drops out. The bar must have at least one row,
    // since the maximum is read from the list.
    const int most = *std::max_element(ink.cbegin(), ink.cend());
    int first = -1, last = -1;
    for (int y = 0; y < ink.size(); ++y)
        if (ink.at(y) * 4 >= most * 3) {
            first = first < 0 ? y : first;
            last = y;
        }
    // Rows 20 to 59 of a bar 200 high give 39.5 / 200, about 0.2. On a blank bar every row passes
    // and the result is about 0.5, which fails both the top and the bottom check of the caller.
    return (first + last) / 2.0 / image.height();
}

} // namespace

class TestScroller : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void knob_data();
    void knob();
    void dontDraw();
    void hoverOpacity();
    void horizontalLatch();
    void kitListsScrollWithIt_data();
    void kitListsScrollWithIt();
    void plainScrollAreasShowTheKnobWhereTheContentIs_data();
    void plainScrollAreasShowTheKnobWhereTheContentIs();
};

void TestScroller::knob_data() {
    QTest::addColumn<QRectF>("styleKnob");
    QTest::addColumn<bool>("horizontal");
    QTest::addColumn<QRectF>("knob");
    // Across the bar the knob loses 4 pixels on each side, and along it the length stays: 15 wide
    // becomes 4 to 11, and 16 wide starting at 2 becomes 6 to 14.
    QTest::newRow("vertical 15") << QRectF(0, 20, 15, 60) << false << QRectF(4, 20, 7, 60);
    QTest::newRow("vertical 16") << QRectF(2, 0, 16, 40) << false << QRectF(6, 0, 8, 40);
    QTest::newRow("horizontal 15") << QRectF(30, 0, 50, 15) << true << QRectF(30, 4, 50, 7);
}

void TestScroller::knob() {
    QFETCH(QRectF, styleKnob);
    QFETCH(bool, horizontal);
    QTEST(QVXScroller::knobRect(styleKnob, horizontal), "knob");
}

void TestScroller::dontDraw() {
    QWidget host; // a top-level that was never shown counts as hidden
    QVXScroller s(&host);
    s.setRange(0, 100);
    s.setPageStep(20);
    s.resize(16, 200);
    s.setFadeDuration(0);
    QVERIFY(nonWhite(paintScroller(&s)) > 0);
    // The rectangle is read after a painting. A bar 16 wide leaves 16 - 4 - 4 = 8 for the knob.
    QVERIFY(s.lastKnobRect().width() <= 8);
    s.setDontDraw(true);
    QCOMPARE(nonWhite(paintScroller(&s)), 0);
}

void TestScroller::hoverOpacity() {
    QWidget host;
    QVXScroller s(&host);
    s.setRange(0, 100);
    s.resize(16, 200);
    s.setFadeDuration(20);
    paintScroller(&s);
    QCOMPARE(s.knobOpacity(), 0.5);
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QCoreApplication::sendEvent(&s, &enter);
    QVERIFY(s.mouseInside());
    QCOMPARE(s.knobOpacity(), 0.5); // nothing changes before the next drawing
    // This drawing notices the mouse and sets the fade going; the retrying compare then keeps the
    // event loop running until the opacity arrives. Leaving works the same way below.
    paintScroller(&s);
    QTRY_COMPARE_WITH_TIMEOUT(s.knobOpacity(), 1.0, 2000);
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(&s, &leave);
    paintScroller(&s);
    QTRY_COMPARE_WITH_TIMEOUT(s.knobOpacity(), 0.5, 2000);
}

void TestScroller::horizontalLatch() {
    QVXScroller s;
    s.setRange(0, 100);
    s.resize(16, 200);
    paintScroller(&s);
    QVERIFY(!s.isHorizontal());
    s.resize(200, 16);
    paintScroller(&s);
    QVERIFY(s.isHorizontal());
    s.resize(16, 200);
    paintScroller(&s);
    QVERIFY(s.isHorizontal()); // for good

    // A direction set before the first painting holds against the wide shape that turned the other
    // bar.
    QVXScroller vertical;
    vertical.setIsVertical(true);
    vertical.resize(200, 16);
    paintScroller(&vertical);
    QVERIFY(!vertical.isHorizontal());
}

// The kit's lists and scroll areas show the thin knob, never the platform's grey bar.
void TestScroller::kitListsScrollWithIt_data() {
    QTest::addColumn<int>("kind");
    QTest::newRow("table") << 0;
    QTest::newRow("model table") << 1;
    QTest::newRow("scroll view") << 2;
}

void TestScroller::kitListsScrollWithIt() {
    QFETCH(int, kind);
    std::unique_ptr<QAbstractScrollArea> area;
    if (kind == 0)
        area = std::make_unique<qv::QVXTableView>();
    else if (kind == 1)
        area = std::make_unique<qv::ModelTableView>();
    else
        area = std::make_unique<qv::QVXScrollView>();
    // The cast gives null for a bar of any other class, which fails the check.
    QVERIFY(qobject_cast<QVXScroller*>(area->verticalScrollBar()));
}

// A plain list or scroll area of a white screen, in the client's appearance: the knob a user sees
// stands at the top while the content is at its start, and a drag on it carries the content the
// same way.
void TestScroller::plainScrollAreasShowTheKnobWhereTheContentIs_data() {
    QTest::addColumn<bool>("list");
    QTest::newRow("scroll area") << false;
    QTest::newRow("list") << true;
}

void TestScroller::plainScrollAreasShowTheKnobWhereTheContentIs() {
    QFETCH(bool, list);
    QVXUtils::setupAppearence();
    QWidget window;
    QPalette palette = window.palette();
    // seenKnobAt measures darkness, so whatever lies behind the bar has to be white.
    palette.setColor(QPalette::Window, Qt::white);
    window.setPalette(palette);
    window.setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(&window);
    QAbstractScrollArea* area = nullptr;
    if (list) {
        auto* rows = new QListWidget(&window);
        for (int i = 0; i < 60; ++i)
            rows->addItem(QStringLiteral("Chapter %1").arg(i + 1));
        area = rows;
    } else {
        auto* scroll = new QScrollArea(&window);
        auto* content = new QWidget;
        // The content follows the viewport's width but never gets lower than 2000, so a window 300
        // high always has something to scroll.
        content->setMinimumHeight(2000);
        scroll->setWidget(content);
        scroll->setWidgetResizable(true);
        area = scroll;
    }
    area->setFrameShape(QFrame::NoFrame);
    layout->addWidget(area);
    window.resize(400, 300);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QScrollBar* bar = area->verticalScrollBar();
    // The range is known only once the layout has been worked out, so this waits instead of
    // checking at once.
    QTRY_VERIFY(bar->isVisible() && bar->maximum() > 0);

    QCOMPARE(bar->value(), 0);
    QVERIFY2(seenKnobAt(bar) < 0.3, qPrintable(QString::number(seenKnobAt(bar))));

    // Pressed where it is seen and dragged down: the content follows downwards.
    const QPoint knob(bar->width() / 2, int(seenKnobAt(bar) * bar->height()));
    QTest::mousePress(bar, Qt::LeftButton, {}, knob);
    QTest::mouseMove(bar, knob + QPoint(0, bar->height() / 2));
    QTest::mouseRelease(bar, Qt::LeftButton, {}, knob + QPoint(0, bar->height() / 2));
    QVERIFY(bar->value() > bar->maximum() / 3);
    bar->setValue(bar->maximum());
    QVERIFY2(seenKnobAt(bar) > 0.7, qPrintable(QString::number(seenKnobAt(bar))));
    // The application's style outlives the window, so the next row starts from Fusion.
    QApplication::setStyle(QStringLiteral("Fusion"));
}

QTEST_MAIN(TestScroller)
#include "tst_scroller.moc"
