/*
 * Checks the shapes and colours the home button works out for a given rectangle, without painting
 * anything. A data table runs the normal, pressed and disabled looks through one test, and a
 * second test checks how a left margin moves the title.
 */
#include "ui/kit/ColorBlend.h"
#include "ui/kit/QVXHomeButton.h"

#include <QtTest>

using namespace qv;

class TestHomeButton : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void looks_data();
    void looks();
    void titleMargin();
};

void TestHomeButton::looks_data() {
    QTest::addColumn<bool>("pressed");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<QRectF>("rect");
    QTest::addColumn<QRectF>("base");
    QTest::addColumn<QRectF>("face");
    QTest::addColumn<QRectF>("card");
    QTest::addColumn<bool>("dark");
    QTest::addColumn<qreal>("opacity");
    QTest::addColumn<bool>("shadow");
    // The face starts 3 below the base and is 6 shorter: 100 - 6 = 94. The pressed row first
    // shrinks the rectangle by 2 on each side, to 196 by 96, and the face again follows with 96 -
    // 6 = 90.
    QTest::newRow("normal") << false << true << QRectF(0, 0, 200, 100) << QRectF(1, 0, 198, 100)
                            << QRectF(1, 3, 198, 94) << QRectF(0, 0, 200, 90) << false << 1.0 << true;
    QTest::newRow("pressed") << true << true << QRectF(2, 2, 196, 96) << QRectF(3, 2, 194, 96)
                             << QRectF(3, 5, 194, 90) << QRectF(3, 2, 194, 84) << true << 1.0 << false;
    QTest::newRow("disabled") << false << false << QRectF(0, 0, 200, 100) << QRectF(1, 0, 198, 100)
                              << QRectF(1, 3, 198, 94) << QRectF(0, 0, 200, 90) << true << 0.85 << true;
}

void TestHomeButton::looks() {
    QFETCH(bool, pressed);
    QFETCH(bool, enabled);
    QVXHomeButton b;
    b.setEnabled(enabled);
    const QVXHomeButton::Geometry g = b.geometryForRect(QRectF(0, 0, 200, 100), pressed);
    QTEST(g.rect, "rect");
    QTEST(g.base, "base");
    QTEST(g.face, "face");
    QTEST(g.card.boundingRect(), "card");
    QTEST(g.opacity, "opacity");
    QTEST(g.shadow, "shadow");
    QFETCH(bool, dark);
    const QColor red(Qt::red);
    auto fade = [&](const QColor& c, double r) {
        return ColorBlend::colorForFadeBetweenFirstColor(c, Qt::black, r);
    };
    // The button is given no colour in this test, so red is its default. Pressed and disabled
    // share the darker colours.
    QCOMPARE(g.baseColor, fade(red, dark ? 0.7 : 0.5));
    QCOMPARE(g.faceColor, dark ? fade(red, 0.5) : red);
    QCOMPARE(g.cardColor, dark ? fade(Qt::white, 0.5) : QColor(Qt::white));
    // Rounded on top, nearly square at the bottom.
    const QRectF card = g.card.boundingRect();
    // For a circular corner, a point 1 in from both edges lies outside once the radius passes
    // about 3.4, while one 1.5 in stays inside up to about 5.1.
    QVERIFY(!g.card.contains(card.topLeft() + QPointF(1, 1)));
    QVERIFY(g.card.contains(card.bottomLeft() + QPointF(1.5, -1.5)));
}

void TestHomeButton::titleMargin() {
    QVXHomeButton b;
    b.setText(QStringLiteral("Play"));
    const QPointF plain = b.geometryForRect(QRectF(0, 0, 200, 100), false).titlePoint;
    b.setMarginLeft(20);
    const QPointF moved = b.geometryForRect(QRectF(0, 0, 200, 100), false).titlePoint;
    // The title is centred in the width left of the margin: (20 + 200) / 2 = 110 instead of 100,
    // so a margin of 20 moves it by 10.
    QCOMPARE(moved, plain + QPointF(10, 0));
    const QFontMetricsF fm(b.font());
    // titlePoint is the left end of the text, so half the text's width is added to reach its
    // centre.
    QVERIFY(qAbs(plain.x() + fm.horizontalAdvance(QStringLiteral("Play")) / 2 - 100) < 0.01);
}

QTEST_MAIN(TestHomeButton)
#include "tst_homebutton.moc"
