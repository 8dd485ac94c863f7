/*
 * Checks which picture a country code leads to, and how flags and table header cells are laid out
 * and painted. An alias step maps some codes to others, yet for each code tested here the picture
 * is the one named "00". The layout tests pass sizes and compare rectangles; the drawing tests
 * render into a QImage filled beforehand and read single pixels, so an untouched pixel still has
 * the fill colour.
 */
#include "platform/Localization.h"
#include "ui/kit/FlagViewX.h"
#include "ui/kit/ImageRegistry.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/QVXTableHeaderCell.h"
#include "ui/kit/UIDefs.h"

#include <QPainter>
#include <QtTest>

using namespace qv;

class TestFlags : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void lookup_data();
    void lookup();
    void flagRect_data();
    void flagRect();
    void flagDrawing();
    void headerAlignment_data();
    void headerAlignment();
    void headerGeometry();
    void headerDrawing();
};

void TestFlags::lookup_data() {
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("alias");
    QTest::newRow("UK") << "UK"
                        << "GB";
    QTest::newRow("EU") << "EU"
                        << "00";
    QTest::newRow("AC") << "AC"
                        << "SH";
    QTest::newRow("IC") << "IC"
                        << "ES";
    QTest::newRow("FX") << "FX"
                        << "FR";
    QTest::newRow("DG") << "DG"
                        << "IO";
    QTest::newRow("SU") << "SU"
                        << "RU";
    QTest::newRow("ES unchanged") << "ES"
                                  << "ES";
    // Names of other pictures: a redouble, a card picture.
    QTest::newRow("XX") << "XX"
                        << "XX";
    QTest::newRow("X") << "X"
                       << "X";
    QTest::newRow("empty") << ""
                           << "";
}

void TestFlags::lookup() {
    QFETCH(QString, code);
    QTEST(FlagViewX::aliasForCountry(code), "alias");
    // Every flag is the neutral one for now; no code ever reaches another picture.
    QCOMPARE(FlagViewX::imageNameForCountry(code), QStringLiteral("00"));
    const QImage flag = FlagViewX::imageForCountry(code).toImage();
    QVERIFY(!flag.isNull());
    QCOMPARE(flag, ImageRegistry::named(FlagViewX::registryName(QStringLiteral("00"))).toImage());
    // A code can itself be a name in the registry. The picture stored there under the bare code
    // must then differ from the flag.
    if (ImageRegistry::contains(code))
        QVERIFY(flag != ImageRegistry::named(code).toImage());
    FlagViewX view;
    view.setFlag(code);
    QCOMPARE(view.shownName(), QStringLiteral("00"));
    QVERIFY(!view.image().isNull());
}

void TestFlags::flagRect_data() {
    QTest::addColumn<QSizeF>("size");
    QTest::addColumn<QRectF>("rect");
    // The box takes the full width and 7/10 of it as height, centred vertically: 30 wide gives 21
    // high, starting at (30 − 21) / 2 = 4.5.
    QTest::newRow("30 × 30") << QSizeF(30, 30) << QRectF(0, 4.5, 30, 21);
    // 40 wide gives 28 high, more than the view's 20. The box is not shrunk but starts at (20 −
    // 28) / 2 = −4.
    QTest::newRow("wide view") << QSizeF(40, 20) << QRectF(0, -4, 40, 28);
    QTest::newRow("tall view") << QSizeF(20, 60) << QRectF(0, 23, 20, 14);
}

void TestFlags::flagRect() {
    QFETCH(QSizeF, size);
    QTEST(FlagViewX::flagRect(size), "rect");
}

void TestFlags::flagDrawing() {
    QPixmap green(10, 10);
    green.fill(Qt::green);
    FlagViewX view;
    view.resize(30, 30);
    view.setImage(green);
    QImage image(30, 30, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    view.render(&image);
    QCOMPARE(image.pixelColor(15, 15), QColor(Qt::green));
    QCOMPARE(image.pixelColor(0, 5), QColor(Qt::green)); // stretched to the full width
    QCOMPARE(qAlpha(image.pixel(15, 2)), 0);             // above the 10:7 box
    // The second render goes onto the same image. Row 1 stays transparent, so the top border is
    // one pixel thick and the gap above the flag is left unfilled.
    view.setBorder(true);
    view.render(&image);
    QCOMPARE(image.pixelColor(15, 0), QVColors::textOnBackground());
    QCOMPARE(image.pixelColor(15, 1), QColor(0, 0, 0, 0));
}

void TestFlags::headerAlignment_data() {
    QTest::addColumn<QString>("title");
    QTest::addColumn<Qt::Alignment>("asked");
    QTest::addColumn<Qt::Alignment>("alignment");
    const Qt::Alignment left = Qt::AlignLeft, centre = Qt::AlignHCenter, right = Qt::AlignRight;
    QTest::newRow("left becomes centred") << "Score" << left << centre;
    QTest::newRow("right stays") << "Score" << right << right;
    // Score would be centred when left is asked for; the two localised titles here come out left,
    // even where centred was asked.
    QTest::newRow("tournament left though centred asked")
        << L(QStringLiteral("Tournament")) << centre << left;
    QTest::newRow("player left") << L(QStringLiteral("PlayerMaj")) << left << left;
}

void TestFlags::headerAlignment() {
    QFETCH(QString, title);
    QFETCH(Qt::Alignment, asked);
    QTEST(QVXTableHeaderCell(title, false, asked).alignment(), "alignment");
}

void TestFlags::headerGeometry() {
    QVXTableHeaderCell cell(QStringLiteral("Score"));
    QVERIFY(cell.flagRectForFrame(QRectF(0, 0, 80, 30)).isEmpty());
    cell.setCountryCode(QStringLiteral("FR"));
    // The flag is 6 lower than the frame and 10/7 as wide as it is high, in whole pixels: 30 − 6 =
    // 24, 24 × 10 / 7 = 34.29 → 34, centred at (80 − 34) / 2 = 23.
    QCOMPARE(cell.flagRectForFrame(QRectF(0, 0, 80, 30)), QRectF(23, 5, 34, 24));
    QCOMPARE(cell.flagRectForFrame(QRectF(10, 0, 100, 42)), QRectF(34.5, 5, 51, 36)); // 51.43 → 51

    const QRectF bounds(0, 0, 120, 40);
    const QRectF plain = cell.titleRectForBounds(bounds);
    const qreal oneLine = QFontMetricsF(UIDefs::legendFont()).height();
    QVERIFY(qAbs(plain.center().y() - 20) < 0.01);
    QVERIFY(qAbs(plain.height() - oneLine) < 1);
    // With true as second argument the title box hangs from the top inset instead of being centred
    // in the bounds.
    const QRectF cut = QVXTableHeaderCell(QStringLiteral("Score"), true).titleRectForBounds(bounds);
    QCOMPARE(cut.top(), QVXTableHeaderCell::kTopInset + 2);
}

void TestFlags::headerDrawing() {
    QImage image(80, 30, QImage::Format_ARGB32);
    image.fill(Qt::black);
    QVXTableHeaderCell cell(QString{});
    {
        // The painter ends with this block, before the pixels are read and the next painter opens
        // on the same image.
        QPainter p(&image);
        cell.draw(p, QRectF(0, 0, 80, 30));
    }
    QCOMPARE(image.pixelColor(1, 20), QColor(Qt::white));
    cell.setBgColor(QColor(Qt::red));
    {
        QPainter p(&image);
        cell.draw(p, QRectF(0, 0, 80, 30));
    }
    QCOMPARE(image.pixelColor(1, 2), QColor(Qt::white)); // the white line above the band
    QCOMPARE(image.pixelColor(1, 20), QColor(Qt::red));
    cell.setCountryCode(QStringLiteral("UK"));
    {
        QPainter p(&image);
        cell.draw(p, QRectF(0, 0, 80, 30));
    }
    QVERIFY(image.pixelColor(40, 17) != QColor(Qt::red)); // the flag covers the band
}

QTEST_MAIN(TestFlags)
#include "tst_flags.moc"
