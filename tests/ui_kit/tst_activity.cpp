/*
 * Checks the spinner, the overlay that carries it over a host widget, and the view shown when a
 * search finds nothing. The spinner is driven by hand through timerTick() and also by its own
 * timer at a short interval. The overlay is reached through static calls on the host: show creates
 * it, find returns it and hide removes it, and the tests read its geometry, its spinner and its
 * effect on clicks.
 */
#include "ui/kit/ActivityOverlay.h"
#include "ui/kit/NoResultViewX.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/QVXActivityIndicator.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

using namespace qv;

class TestActivity : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void spinnerGeometry();
    void spinnerCycle();
    void startStop();
    void overlayOnce();
    void overlaySizes_data();
    void overlaySizes();
    void overlayTakesClicks();
    void overlayFollowsHost();
    void overlayInAnotherView();
    void noResultView();
};

// In a 50 by 50 rectangle each square has side 16, with a margin of 8 and a gap of 2: the second
// column starts at 8 + 16 + 2 = 26 and ends at 42, 8 short of the edge. Indices go clockwise from
// the top left.
void TestActivity::spinnerGeometry() {
    QVXActivityIndicator spinner(QRect(0, 0, 50, 50));
    QCOMPARE(spinner.squareSide(), 16.0);
    QCOMPARE(spinner.squareRect(0), QRectF(8, 8, 16, 16));
    QCOMPARE(spinner.squareRect(1), QRectF(26, 8, 16, 16));
    QCOMPARE(spinner.squareRect(2), QRectF(26, 26, 16, 16));
    QCOMPARE(spinner.squareRect(3), QRectF(8, 26, 16, 16));
    QCOMPARE(spinner.plateRadius(), 8.0);
    QCOMPARE(spinner.plateColor(), QColor::fromRgbF(60 / 255.0f, 60 / 255.0f, 60 / 255.0f, 0.75f));
    QVERIFY(!spinner.drawBackground());
    // The getter already says false, yet this call with false is what clears the plate's alpha and
    // radius, so a setter that returned early on an unchanged flag would fail here.
    spinner.setDrawBackground(false);
    QCOMPARE(spinner.plateColor().alpha(), 0);
    QCOMPARE(spinner.plateRadius(), 0.0);
    QCOMPARE(spinner.sizeHint(), QSize(50, 50));
}

// A new spinner is hidden, with square 0 lit in green. Each tick moves the light on by one and
// wraps: step 0 lights square 1 in orange, step 3 lights square 0 in green again.
void TestActivity::spinnerCycle() {
    QVXActivityIndicator spinner;
    QVERIFY(spinner.isHidden());
    QCOMPARE(spinner.litIndex(), 0u);
    QCOMPARE(spinner.squareColor(0), QVColors::green());
    const QList<QColor> lit = {QVColors::orange(), QVColors::purple(), QVColors::blue(), QVColors::green()};
    for (int step = 0; step < 4; ++step) {
        spinner.timerTick();
        const int index = (step + 1) % 4;
        QCOMPARE(spinner.litIndex(), uint(index));
        for (int i = 0; i < 4; ++i)
            QCOMPARE(spinner.squareColor(i), i == index ? lit.at(step) : QColor(Qt::white));
    }
}

void TestActivity::startStop() {
    QVXActivityIndicator spinner;
    spinner.setTickInterval(5);
    spinner.stopAnimating(); // still: nothing to stop
    QVERIFY(!spinner.isAnimating());
    spinner.startAnimating();
    spinner.startAnimating();
    QVERIFY(spinner.isAnimating());
    QVERIFY(!spinner.isHidden());
    // The second start must not add a timer. Timers are counted as children of the spinner, so the
    // spinner has to be their parent.
    QCOMPARE(spinner.findChildren<QTimer*>().size(), 1);
    // The index comes round every four ticks, so a poll that misses 2 can meet it again in a later
    // round.
    QTRY_COMPARE_WITH_TIMEOUT(spinner.litIndex(), 2u, 2000);
    spinner.stopAnimating();
    const uint kept = spinner.litIndex();
    QVERIFY(spinner.isHidden());
    // No events run between the stop and this search, so the timer has to be gone at once;
    // deleteLater() alone would leave it among the children.
    QVERIFY(spinner.findChildren<QTimer*>().isEmpty());
    QCOMPARE(spinner.squareColor(int(kept)), QVXActivityIndicator::litColor(int(kept)));
    spinner.timerTick();
    QCOMPARE(spinner.litIndex(), (kept + 1) % 4);
}

void TestActivity::overlayOnce() {
    QWidget host;
    host.resize(200, 100);
    QVERIFY(!ActivityOverlay::hasActivityIndicator(&host));
    ActivityOverlay::hideActivityIndicator(&host); // nothing to hide
    ActivityOverlay::showActivityIndicator(&host, QVColors::orange(), true, 0);
    // A second show on a covered host changes nothing: one overlay stays, with the background
    // asked for first.
    ActivityOverlay::showActivityIndicator(&host, QVColors::orange(), false, 2);
    QCOMPARE(host.findChildren<ActivityOverlay*>().size(), 1);
    ActivityOverlay* overlay = ActivityOverlay::find(&host);
    QVERIFY(overlay->showsBackground());
    QCOMPARE(overlay->geometry(), QRect(0, 0, 200, 100));
    QVERIFY(overlay->spinner()->isAnimating());
    QVERIFY(ActivityOverlay::hasActivityIndicator(&host));
    ActivityOverlay::hideActivityIndicator(&host);
    QVERIFY(!ActivityOverlay::hasActivityIndicator(&host));
    QVERIFY(host.findChildren<ActivityOverlay*>().isEmpty());
    ActivityOverlay::showActivityIndicator(&host, QVColors::orange(), false, 0);
    QVERIFY(!ActivityOverlay::find(&host)->showsBackground());
    QCOMPARE(ActivityOverlay::veilColor(), QVColors::lightColorWithColor(QVColors::averageGrey()));
}

// Sizes 0 to 2 give 50 + 20 x size; the values tried on either side of that range fall back to 50.
void TestActivity::overlaySizes_data() {
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("side");
    QTest::newRow("0") << 0 << 50;
    QTest::newRow("1") << 1 << 70;
    QTest::newRow("2") << 2 << 90;
    QTest::newRow("3") << 3 << 50;
    QTest::newRow("-1") << -1 << 50;
}

void TestActivity::overlaySizes() {
    QFETCH(int, size);
    QFETCH(int, side);
    QWidget host;
    host.resize(300, 200);
    ActivityOverlay::showActivityIndicator(&host, QColor(), false, size);
    const QRect spinner = ActivityOverlay::find(&host)->spinner()->geometry();
    QCOMPARE(spinner.size(), QSize(side, side));
    QCOMPARE(spinner.center(), QRect(0, 0, 300, 200).center());
}

void TestActivity::overlayTakesClicks() {
    QWidget window;
    window.resize(240, 120);
    auto* button = new QPushButton(QStringLiteral("Go"), &window);
    button->setGeometry(20, 20, 200, 80);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QSignalSpy clicked(button, &QPushButton::clicked);
    const QPoint middle(120, 60);
    for (bool veil : {false, true}) {
        ActivityOverlay::showActivityIndicator(button, QColor(), veil, 0);
        // Clicks go to the window, not to the button, so that Qt picks the widget under the point
        // and the overlay can get in the way; aimed at the button they would bypass it.
        QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, middle);
        QTest::mouseDClick(window.windowHandle(), Qt::LeftButton, {}, middle);
        QCOMPARE(clicked.size(), 0);
        ActivityOverlay::hideActivityIndicator(button);
    }
    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, middle);
    QCOMPARE(clicked.size(), 1); // the same click reaches the button once uncovered
}

void TestActivity::overlayFollowsHost() {
    QWidget host;
    host.resize(100, 100);
    host.show();
    ActivityOverlay::showActivityIndicator(&host, QColor(), true, 0);
    host.resize(400, 160);
    ActivityOverlay* overlay = ActivityOverlay::find(&host);
    // Read with no wait after the resize, so the overlay has to follow its host within the resize
    // itself.
    QCOMPARE(overlay->geometry(), QRect(0, 0, 400, 160));
    QCOMPARE(overlay->spinner()->geometry().center(), QRect(0, 0, 400, 160).center());
}

void TestActivity::overlayInAnotherView() {
    QWidget screen;
    auto* control = new QWidget(&screen);
    auto* list = new QWidget(&screen);
    list->resize(120, 90);
    // An explicit null target shows nothing, whereas leaving the argument out covers the control
    // itself.
    ActivityOverlay::showActivityIndicator(control, QColor(), false, 0, nullptr);
    QVERIFY(screen.findChildren<ActivityOverlay*>().isEmpty());
    ActivityOverlay::showActivityIndicator(control, QColor(), false, 0, list);
    QVERIFY(!ActivityOverlay::hasActivityIndicator(control));
    QVERIFY(ActivityOverlay::hasActivityIndicator(list));
    QVERIFY(ActivityOverlay::hasActivityIndicator(&screen)); // found among the descendants
    ActivityOverlay::hideActivityIndicator(list);
    QVERIFY(!ActivityOverlay::hasActivityIndicator(&screen));
}

void TestActivity::noResultView() {
    QWidget parent;
    parent.resize(400, 300);
    auto* view = new NoResultViewX(QRect(100, 100, 200, 120), &parent);
    // Only the size of the given rectangle counts; its origin (100, 100) is dropped.
    QCOMPARE(view->geometry(), QRect(0, 0, 200, 120));
    QLabel* message = view->message();
    QCOMPARE(message->palette().color(QPalette::WindowText), QColor(Qt::white));
    QCOMPARE(message->font().pixelSize(), 15);
    QVERIFY(message->text().isEmpty());
    view->setColor(Qt::red);
    QCOMPARE(message->palette().color(QPalette::WindowText), QColor(Qt::white));

    message->setText(
        QStringLiteral("No tournament matches your search. Try another name or clear the filters."));
    parent.show();
    QVERIFY(QTest::qWaitForWindowExposed(&parent));
    QTRY_VERIFY(message->height() > QFontMetrics(message->font()).height() * 3 / 2); // wrapped
    QVERIFY(message->geometry().left() >= 0 && message->geometry().right() < 200);
    // The message is centred in the 120-high view, at 60; one pixel is allowed for rounding.
    QVERIFY(qAbs(message->geometry().center().y() - 60) <= 1);
}

QTEST_MAIN(TestActivity)
#include "tst_activity.moc"
