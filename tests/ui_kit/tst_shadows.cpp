/*
 * Checks drop shadows in two ways. One test paints a shape, takes its alpha as a mask and demands
 * that the folded blur gives, byte for byte, what the direct blur gives. The other draws two
 * differing shadows and then both again, so that a shadow kept from an earlier draw and used for
 * the wrong request shows up as a changed image. Order matters there, since what one draw keeps is
 * still around for the next.
 */
#include "ui/kit/DropShadow.h"
#include "ui/kit/ShadowBlur.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QtTest>

using namespace qv;

class TestShadows : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void foldedIsTheDirectBlur_data();
    void foldedIsTheDirectBlur();
    void keptShadowIsOnlyItsOwn_data();
    void keptShadowIsOnlyItsOwn();
};

void TestShadows::foldedIsTheDirectBlur_data() {
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QRectF>("shape");
    QTest::addColumn<qreal>("radius");
    QTest::addColumn<qreal>("sigma");
    // Wide and short, as the intro's choices; a pill; off the pixel grid; a shape up to the mask's
    // edges; runs only just longer than the passes reach; a blur wider than the shape.
    QTest::newRow("wide choice") << QSize(436, 74) << QRectF(8, 8, 420, 58) << 8.0 << 2.0;
    QTest::newRow("pill") << QSize(120, 52) << QRectF(10, 6, 100, 36) << 18.0 << 1.0;
    QTest::newRow("fractional") << QSize(230, 61) << QRectF(7.5, 6.25, 213.5, 40.5) << 5.0 << 2.5;
    QTest::newRow("to the edges") << QSize(90, 40) << QRectF(0, 0, 90, 40) << 0.0 << 2.0;
    QTest::newRow("short runs") << QSize(60, 44) << QRectF(8, 8, 44, 28) << 2.0 << 2.0;
    QTest::newRow("wide blur") << QSize(200, 120) << QRectF(40, 40, 120, 40) << 6.0 << 9.0;
}

void TestShadows::foldedIsTheDirectBlur() {
    QFETCH(QSize, size);
    QFETCH(QRectF, shape);
    QFETCH(qreal, radius);
    QFETCH(qreal, sigma);
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    // A QImage made from a size starts with undefined pixels; unfilled, the mask would hold noise
    // around the shape.
    image.fill(Qt::transparent);
    {
        // The inner scope ends the painter before the pixels are read below.
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        path.addRoundedRect(shape, radius, radius);
        p.fillPath(path, QColor(0, 0, 0, 200));
    }
    const int w = size.width(), h = size.height();
    std::vector<quint8> mask(size_t(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            mask[size_t(y) * w + x] = quint8(qAlpha(image.pixel(x, y)));
    // Both blurs work in place, so the copy has to be taken before either runs.
    std::vector<quint8> direct = mask;
    ShadowBlur::blur(direct, w, h, sigma);
    ShadowBlur::blurFolded(mask, w, h, sigma);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (mask[size_t(y) * w + x] != direct[size_t(y) * w + x])
                QFAIL(qPrintable(QStringLiteral("(%1, %2): %3 instead of %4")
                                     .arg(x)
                                     .arg(y)
                                     .arg(mask[size_t(y) * w + x])
                                     .arg(direct[size_t(y) * w + x])));
}

namespace {

// Paints one shadow, offset 5 down, on a transparent canvas of its own, so two results can be
// compared whole. The canvas has room for the shapes of all rows: the furthest reach right to 20 +
// 123 = 143 of 160 and, with the offset, down to 30 + 60 + 5 = 95 of 120.
QImage shadowOf(const QPainterPath& shape, qreal blur, const QColor& color) {
    QImage image(160, 120, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    DropShadow::draw(p, shape, QPointF(0, 5), blur, color);
    return image;
}

QPainterPath rounded(const QRectF& r, qreal radius) {
    QPainterPath path;
    path.addRoundedRect(r, radius, radius);
    return path;
}

} // namespace

void TestShadows::keptShadowIsOnlyItsOwn_data() {
    QTest::addColumn<QRectF>("otherRect");
    QTest::addColumn<qreal>("otherCorner");
    QTest::addColumn<qreal>("otherBlur");
    QTest::addColumn<QColor>("otherColor");
    QTest::addColumn<QRectF>("rect");
    // Each row its own size, so that no row finds another's shadow kept.
    const QColor grey(0, 0, 0, 178);
    // The test's own shadow has corner 4, blur 2 and grey; each row departs from it in one value,
    // here corner 20.
    QTest::newRow("corners") << QRectF(10, 10, 120, 60) << 20.0 << 2.0 << grey << QRectF(10, 10, 120, 60);
    QTest::newRow("colour") << QRectF(10, 10, 121, 60) << 4.0 << 2.0 << QColor(200, 0, 0, 178)
                            << QRectF(10, 10, 121, 60);
    QTest::newRow("blur") << QRectF(10, 10, 122, 60) << 4.0 << 6.0 << grey << QRectF(10, 10, 122, 60);
    // Same size and look, but 10 further right and 20 further down.
    QTest::newRow("place") << QRectF(20, 30, 123, 60) << 4.0 << 2.0 << grey << QRectF(10, 10, 123, 60);
}

// Drawn again, a shadow is the kept image: one kept for another shape, blur or colour is not it.
void TestShadows::keptShadowIsOnlyItsOwn() {
    QFETCH(QRectF, otherRect);
    QFETCH(qreal, otherCorner);
    QFETCH(qreal, otherBlur);
    QFETCH(QColor, otherColor);
    QFETCH(QRectF, rect);
    const QColor grey(0, 0, 0, 178);
    const QImage first = shadowOf(rounded(otherRect, otherCorner), otherBlur, otherColor);
    const QImage own = shadowOf(rounded(rect, 4), 2, grey);
    // If the two looked alike, the comparisons below could not tell a mixed-up shadow from the
    // right one.
    QVERIFY(own != first);
    // Both have been drawn once by now, the other one first, so each repeat could be served the
    // wrong one.
    QCOMPARE(shadowOf(rounded(otherRect, otherCorner), otherBlur, otherColor), first);
    QCOMPARE(shadowOf(rounded(rect, 4), 2, grey), own);
}

QTEST_MAIN(TestShadows)
#include "tst_shadows.moc"
