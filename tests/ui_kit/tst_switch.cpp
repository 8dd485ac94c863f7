/*
 * Pins down the switch's geometry, its notification rules and the colours it shows in each state.
 * The geometry and colour tests read computed values from a switch that is never shown, while the
 * handler and click tests put it in a window, because being in one decides whether a change is
 * reported. Handlers are installed after the starting state is set, so the counters see only the
 * call under test.
 */
#include "ui/kit/QVColors.h"
#include "ui/kit/QVXSwitch.h"

#include <QLabel>
#include <QtTest>

using namespace qv;

class TestSwitch : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void geometry_data();
    void geometry();
    void handler_data();
    void handler();
    void clickToggles();
    void coloursApplyInTheirState();
    void defaultColor();
};

// A switch without a usable size falls back to 50 x 30. Rounded radii are half the heights: 15 for
// the track of 30 and 14 for the knob of 28.
void TestSwitch::geometry_data() {
    QTest::addColumn<bool>("emptyFrame");
    QTest::addColumn<bool>("rounded");
    QTest::addColumn<qreal>("trackRadius");
    QTest::addColumn<qreal>("knobRadius");
    QTest::newRow("no size") << false << true << 15.0 << 14.0;
    QTest::newRow("empty frame") << true << true << 15.0 << 14.0;
    QTest::newRow("not rounded") << false << false << 2.0 << 2.0;
}

void TestSwitch::geometry() {
    QFETCH(bool, emptyFrame);
    QFETCH(bool, rounded);
    std::unique_ptr<QVXSwitch> s(emptyFrame ? new QVXSwitch(QRect(10, 10, 0, 0)) : new QVXSwitch);
    QCOMPARE(s->size(), QSize(50, 30));
    s->setIsRounded(rounded);
    QTEST(s->trackRadius(), "trackRadius");
    QTEST(s->knobRadius(), "knobRadius");
    QCOMPARE(s->knobRect(), QRectF(1, 1, 28, 28));
    s->setOn(true);
    // The knob keeps a gap of 1 on either side: 50 - 28 - 1 = 21 when on, 1 when off. Each image
    // rectangle is 20 wide and starts at its own end of the track.
    QCOMPARE(s->knobRect(), QRectF(21, 1, 28, 28));
    const QVXSwitch::Geometry g = s->geometryForSize(QSizeF(50, 30));
    QTEST(g.trackRadius, "trackRadius");
    QCOMPARE(g.knob, QRectF(21, 1, 28, 28));
    QCOMPARE(g.onImage, QRectF(0, 0, 20, 30));
    QCOMPARE(g.offImage, QRectF(30, 0, 20, 30));
    s->setIsTracking(true);
    s->setOnNoNotif(true, false);
    // The right edge stays at 49 (21 + 28 before, 16 + 33 now), so in the on state the knob grows
    // to the left.
    QCOMPARE(s->knobRect(), QRectF(16, 1, 33, 28)); // 5 wider while tracking
}

void TestSwitch::handler_data() {
    QTest::addColumn<bool>("shown");
    QTest::addColumn<bool>("start");
    QTest::addColumn<QString>("call");
    QTest::addColumn<int>("calls");
    QTest::newRow("change in a window") << true << false << "setOn" << 1;
    QTest::newRow("same state") << true << true << "setOn" << 0;
    QTest::newRow("not in a window") << false << false << "setOn" << 0;
    QTest::newRow("initial state") << true << false << "setInitialState" << 0;
    QTest::newRow("no notification") << true << false << "setOnNoNotif" << 0;
}

// Every row ends in the on state and must show it; only the number of handler calls differs. One
// call needs a real change made through setOn in a shown window.
void TestSwitch::handler() {
    QFETCH(bool, shown);
    QFETCH(bool, start);
    QFETCH(QString, call);
    QWidget window;
    auto* s = new QVXSwitch(&window);
    s->setInitialState(start);
    if (shown) {
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
    }
    int calls = 0;
    s->setHandler([&](QVXSwitch*) { ++calls; });
    if (call == QLatin1String("setOn"))
        s->setOn(true, false);
    else if (call == QLatin1String("setInitialState"))
        s->setInitialState(true);
    else
        s->setOnNoNotif(true, true);
    QTEST(calls, "calls");
    QVERIFY(s->isOn());
    QCOMPARE(s->trackFill(), s->onColor()); // the state is shown either way
}

// Without a click handler, a click toggles the switch and calls the change handler once. Once a
// click handler is set it takes the click instead: the state stays on and the change count stays
// at 1.
void TestSwitch::clickToggles() {
    QWidget window;
    auto* s = new QVXSwitch(&window);
    s->setAnimationDuration(10);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    int calls = 0;
    s->setHandler([&](QVXSwitch*) { ++calls; });
    QTest::mouseClick(s, Qt::LeftButton);
    QVERIFY(s->isOn());
    QCOMPARE(calls, 1);
    // Has to be asked before the wait below, which lets the animation run out.
    QVERIFY(s->isAnimating());
    QTRY_VERIFY_WITH_TIMEOUT(!s->isAnimating(), 2000);
    QCOMPARE(s->knobRect(), QRectF(21, 1, 28, 28));
    QCOMPARE(s->onOpacity(), 1.0);

    int clicks = 0;
    s->setClickHandler([&](QVXSwitch*) { ++clicks; });
    QTest::mouseClick(s, Qt::LeftButton);
    QCOMPARE(clicks, 1);
    QVERIFY(s->isOn());
    QCOMPARE(calls, 1);
}

// The steps build on each other, as each setter stores its colour but shows it only in the state
// it belongs to. The border and inactive colours set while on appear once the switch goes off.
void TestSwitch::coloursApplyInTheirState() {
    QVXSwitch s;
    s.setOnColor(Qt::red);
    QCOMPARE(s.trackFill(), QColor(Qt::transparent)); // off: nothing visible changes
    s.setInitialState(true);
    QCOMPARE(s.trackFill(), QColor(Qt::red));
    QCOMPARE(s.trackBorder(), QColor(Qt::red));
    s.setBorderColor(Qt::blue);
    QCOMPARE(s.trackBorder(), QColor(Qt::red));
    s.setInactiveColor(Qt::yellow);
    QCOMPARE(s.trackFill(), QColor(Qt::red));
    s.setInitialState(false);
    QCOMPARE(s.trackBorder(), QColor(Qt::blue));
    QCOMPARE(s.trackFill(), QColor(Qt::yellow));
    s.setIsTracking(true);
    s.setInactiveColor(Qt::green); // tracking: the fill stays
    QCOMPARE(s.trackFill(), QColor(Qt::yellow));
    // Tracking is still on here, so applying the off state again shows the active colour rather
    // than the green just stored.
    s.setInitialState(false);
    QCOMPARE(s.trackFill(), s.activeColor());
}

void TestSwitch::defaultColor() {
    QVXSwitch s;
    s.defaultColor();
    QCOMPARE(s.onColor(), QVColors::green());
    QCOMPARE(s.activeColor(), QVColors::green());
    // The expected grey is built at half opacity because the comparison includes the alpha.
    QColor half = QVColors::buttonGrey();
    half.setAlphaF(0.5f);
    QCOMPARE(s.inactiveColor(), half);
    QCOMPARE(s.onLabel()->text(), QStringLiteral("I"));
    QCOMPARE(s.offLabel()->text(), QStringLiteral("0"));
    QCOMPARE(s.onLabel()->palette().color(QPalette::WindowText), QColor(Qt::white));
}

QTEST_MAIN(TestSwitch)
#include "tst_switch.moc"
