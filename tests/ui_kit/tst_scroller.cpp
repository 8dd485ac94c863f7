#include "ui/kit/ModelTableView.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/QVXScrollView.h"
#include "ui/kit/QVXScroller.h"
#include "ui/kit/QVXTableView.h"

#include <QEnterEvent>
#include <QtTest>

using namespace qv;

Q_DECLARE_METATYPE(QRectF)

namespace {

QImage paint(QWidget* w) {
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
};

void TestScroller::knob_data() {
    QTest::addColumn<QRectF>("styleKnob");
    QTest::addColumn<bool>("horizontal");
    QTest::addColumn<QRectF>("knob");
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
    QVERIFY(nonWhite(paint(&s)) > 0);
    QVERIFY(s.lastKnobRect().width() <= 8);
    s.setDontDraw(true);
    QCOMPARE(nonWhite(paint(&s)), 0);
}

void TestScroller::hoverOpacity() {
    QWidget host;
    QVXScroller s(&host);
    s.setRange(0, 100);
    s.resize(16, 200);
    s.setFadeDuration(20);
    paint(&s);
    QCOMPARE(s.knobOpacity(), 0.5);
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QCoreApplication::sendEvent(&s, &enter);
    QVERIFY(s.mouseInside());
    QCOMPARE(s.knobOpacity(), 0.5); // nothing changes before the next drawing
    paint(&s);
    QTRY_COMPARE_WITH_TIMEOUT(s.knobOpacity(), 1.0, 2000);
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(&s, &leave);
    paint(&s);
    QTRY_COMPARE_WITH_TIMEOUT(s.knobOpacity(), 0.5, 2000);
}

void TestScroller::horizontalLatch() {
    QVXScroller s;
    s.setRange(0, 100);
    s.resize(16, 200);
    paint(&s);
    QVERIFY(!s.isHorizontal());
    s.resize(200, 16);
    paint(&s);
    QVERIFY(s.isHorizontal());
    s.resize(16, 200);
    paint(&s);
    QVERIFY(s.isHorizontal()); // for good

    QVXScroller vertical;
    vertical.setIsVertical(true);
    vertical.resize(200, 16);
    paint(&vertical);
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
    QVERIFY(qobject_cast<QVXScroller*>(area->verticalScrollBar()));
}

QTEST_MAIN(TestScroller)
#include "tst_scroller.moc"
