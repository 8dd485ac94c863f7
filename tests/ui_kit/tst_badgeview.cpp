/*
 * Checks how a badge turns a count into text and how it paints itself. The text cases set a
 * maximum and a number and read text() back, so they need no window. The drawing cases render the
 * badge off screen and read single pixels, which must agree with the rectangles layoutForSize
 * gives for the same size.
 */
#include "ui/kit/QVXBadgeView.h"
#include "ui/kit/UIDefs.h"

#include <QtTest>

using namespace qv;

namespace {

// Leaves out DrawWindowBackground, so pixels the widget does not paint keep the transparent fill
// and an alpha of 0 means nothing was drawn there.
QImage paint(QWidget* w) {
    QImage image(w->size(), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    w->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

} // namespace

class TestBadgeView : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void texts_data();
    void texts();
    void numMaxShowsAtNextNumber();
    void drawing();
    void textCentred();
};

void TestBadgeView::texts_data() {
    QTest::addColumn<qint64>("number");
    QTest::addColumn<qint64>("numMax");
    QTest::addColumn<QString>("text");
    QTest::newRow("zero") << qint64(0) << qint64(9) << "";
    QTest::newRow("at the maximum") << qint64(9) << qint64(9) << "9";
    QTest::newRow("over the maximum") << qint64(10) << qint64(9) << "9+";
    QTest::newRow("far over the maximum") << qint64(1234) << qint64(9) << "9+";
    QTest::newRow("99 without maximum") << qint64(99) << qint64(0) << "99";
    // Above 99 the text is a bare plus unless the maximum cuts in first, so 100 gives the same
    // with a maximum of 500 as with none (0).
    QTest::newRow("100 without maximum") << qint64(100) << qint64(0) << "+";
    QTest::newRow("100 under a larger maximum") << qint64(100) << qint64(500) << "+";
    QTest::newRow("negative") << qint64(-3) << qint64(9) << "-3";
}

void TestBadgeView::texts() {
    QFETCH(qint64, number);
    QFETCH(qint64, numMax);
    QVXBadgeView badge;
    // The maximum goes in first because it takes effect at the next setNumber.
    badge.setNumMax(numMax);
    badge.setNumber(number);
    QTEST(badge.text(), "text");
}

void TestBadgeView::numMaxShowsAtNextNumber() {
    QVXBadgeView badge;
    badge.setNumber(12);
    QCOMPARE(badge.text(), QStringLiteral("12"));
    badge.setNumMax(9);
    QCOMPARE(badge.text(), QStringLiteral("12"));
    // Setting 12 again must rebuild the text although the number is unchanged; skipping equal
    // values would leave "12" standing.
    badge.setNumber(12);
    QCOMPARE(badge.text(), QStringLiteral("9+"));
    badge.setFontSize(16);
    QCOMPARE(badge.fontSize(), 16.0f);
    QCOMPARE(badge.badgeFont().pixelSize(), UIDefs::fontOfSize(16).pixelSize());
}

void TestBadgeView::drawing() {
    QVXBadgeView badge;
    badge.resize(24, 24);
    badge.setText(QStringLiteral("5")); // a text alone draws nothing while the count is 0
    QImage image = paint(&badge);
    QCOMPARE(qAlpha(image.pixel(12, 2)), 0);
    QVERIFY(!badge.layoutForSize(QSizeF(24, 24)).visible);

    badge.setNumber(3);
    image = paint(&badge);
    QCOMPARE(image.pixelColor(3, 12), QColor(Qt::black));
    QCOMPARE(qAlpha(image.pixel(0, 0)), 0); // a circle, not a square

    badge.setBorderSize(3);
    badge.setBorderColor(Qt::red);
    // A border of 3 shrinks the face to 24 - 2 * 3 = 18, so x = 1 falls in the red ring and x = 4
    // in the black face.
    const QVXBadgeView::Layout l = badge.layoutForSize(QSizeF(24, 24));
    QCOMPARE(l.ring, QRectF(0, 0, 24, 24));
    QCOMPARE(l.face, QRectF(3, 3, 18, 18));
    image = paint(&badge);
    QCOMPARE(image.pixelColor(1, 12), QColor(Qt::red));
    QCOMPARE(image.pixelColor(4, 12), QColor(Qt::black));

    badge.setNumber(0);
    QCOMPARE(qAlpha(paint(&badge).pixel(4, 12)), 0);
    badge.setDrawEmpty(true);
    QCOMPARE(paint(&badge).pixelColor(4, 12), QColor(Qt::black));
}

void TestBadgeView::textCentred() {
    QVXBadgeView badge;
    badge.setNumber(7);
    const QSizeF size(30, 30);
    const QRectF t = badge.layoutForSize(size).textRect;
    QVERIFY(qAbs(t.center().x() - 15) < 0.01);
    // The glyph box (ascent + descent) sits in the middle of the face.
    const QFontMetricsF fm(badge.badgeFont());
    // Half the leading sits above the glyph box, so the sum comes to t.top() + lineSpacing / 2.
    const qreal glyphMiddle =
        t.top() + (fm.lineSpacing() - fm.ascent() - fm.descent()) / 2 + (fm.ascent() + fm.descent()) / 2;
    QVERIFY2(qAbs(glyphMiddle - 15) < 0.51, qPrintable(QString::number(glyphMiddle)));
}

QTEST_MAIN(TestBadgeView)
#include "tst_badgeview.moc"
