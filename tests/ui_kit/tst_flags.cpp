/*
 * Checks how a country code becomes a flag picture, and how flags and table header cells are laid
 * out and painted. A code is first replaced by its alias; the alias names the picture if there is
 * such a flag, and otherwise the globe "00" is shown. The layout tests compare rectangles alone,
 * while the drawing tests paint into a QImage and read single pixels back. The header cell takes
 * the same country codes, so its drawing test rests on the lookup. The test class holds no state
 * between tests.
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
    // Qt Test fills the rows from the slot with the _data suffix, then runs the slot without it
    // once for each row.
    void lookup_data();
    void lookup();
    void drawnFlags();
    void flagRect_data();
    void flagRect();
    void flagDrawing();
    void flagAtViewSize();
    void headerAlignment_data();
    void headerAlignment();
    void headerGeometry();
    void headerDrawing();
};

// "alias" is the code after replacement, "shown" the picture in the end. IC becomes ES, which has
// a flag; AC becomes SH, which has none, so the globe "00" is shown.
void TestFlags::lookup_data() {
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("alias");
    QTest::addColumn<QString>("shown");
    QTest::newRow("UK") << "UK"
                        << "GB"
                        << "GB";
    QTest::newRow("EU") << "EU"
                        << "00"
                        << "00";
    QTest::newRow("AC") << "AC"
                        << "SH"
                        << "00";
    QTest::newRow("IC") << "IC"
                        << "ES"
                        << "ES";
    QTest::newRow("FX") << "FX"
                        << "FR"
                        << "FR";
    QTest::newRow("DG") << "DG"
                        << "IO"
                        << "00";
    QTest::newRow("SU") << "SU"
                        << "RU"
                        << "RU";
    QTest::newRow("BR") << "BR"
                        << "BR"
                        << "BR";
    QTest::newRow("SE") << "SE"
                        << "SE"
                        << "SE";
    // Names of other pictures: a redouble, a card picture.
    QTest::newRow("XX") << "XX"
                        << "XX"
                        << "00";
    QTest::newRow("X") << "X"
                       << "X"
                       << "00";
    // Codes match by case: "se" is neither replaced nor found, though "SE" is.
    QTest::newRow("lower case") << "se"
                                << "se"
                                << "00";
    QTest::newRow("empty") << ""
                           << ""
                           << "00";
}

void TestFlags::lookup() {
    QFETCH(QString, code);
    QFETCH(QString, shown);
    QTEST(FlagViewX::aliasForCountry(code), "alias");
    QCOMPARE(FlagViewX::imageNameForCountry(code), shown);
    const QImage flag = FlagViewX::imageForCountry(code).toImage();
    const QImage globe = ImageRegistry::named(FlagViewX::registryName(QStringLiteral("00"))).toImage();
    QVERIFY(!flag.isNull());
    QCOMPARE(flag == globe, shown == QStringLiteral("00"));
    // A code may also name a picture that is no flag; the lookup must not return that one.
    if (ImageRegistry::contains(code))
        QVERIFY(flag != ImageRegistry::named(code).toImage());
    FlagViewX view;
    view.setFlag(code);
    QCOMPARE(view.shownName(), shown);
    QCOMPARE(view.image().toImage() == globe, shown == QStringLiteral("00"));
}

void TestFlags::drawnFlags() {
    // The countries the local server gives its players, and those of its federations and teams.
    const QStringList countries = {"FR", "US", "GB", "DE", "IT", "ES", "NL", "BE", "CH", "PL", "SE", "NO",
                                   "DK", "FI", "PT", "TR", "CZ", "AT", "IE", "CA", "MX", "BR", "AR", "CL",
                                   "AU", "NZ", "JP", "CN", "IN", "IL", "GR", "HU", "RO", "BG", "HR", "SI",
                                   "SK", "RS", "UA", "LT", "LV", "EE", "IS", "LU", "MA", "TN", "EG", "ZA",
                                   "SG", "HK", "TW", "KR", "TH", "ID", "PH", "VE", "CO", "PE", "UY", "MC"};
    const QImage globe = FlagViewX::imageForCountry(QStringLiteral("00")).toImage();
    QHash<QString, QString> seen; // picture bytes → code
    for (const QString& code : countries) {
        QCOMPARE(FlagViewX::imageNameForCountry(code), code);
        // At 30 × 21 and scale 1 the last pixel is (29, 20), the corner tested below.
        const QImage flag = ImageRegistry::named(FlagViewX::registryName(code), QSizeF(30, 21), 1).toImage();
        QVERIFY2(!flag.isNull() && flag != globe, qPrintable(code));
        // No corner left clear: a flag fills its whole box.
        for (const QPoint& corner : {QPoint(0, 0), QPoint(29, 0), QPoint(0, 20), QPoint(29, 20)})
            QVERIFY2(qAlpha(flag.pixel(corner)) == 255, qPrintable(code));
        // The flags are drawn at one size, so equal bytes mean equal pictures. Base64 turns the
        // raw bytes into a text that can serve as hash key.
        const QString bytes = QString::fromLatin1(
            QByteArray(reinterpret_cast<const char*>(flag.constBits()), int(flag.sizeInBytes())).toBase64());
        // Monaco's and Indonesia's flags differ only in their proportion.
        if (code != QStringLiteral("MC"))
            QVERIFY2(!seen.contains(bytes),
                     qPrintable(code + QStringLiteral(" draws as ") + seen.value(bytes)));
        // MC skips the check but is still recorded, so it has to come after ID in the list; before
        // it, ID would be reported as a duplicate.
        seen.insert(bytes, code);
    }
}

// The box is as wide as the view, 7/10 of that high and centred vertically. For 30 × 30 the height
// is 21 and the top (30 - 21) / 2 = 4.5. In a view 40 × 20 the height of 28 is more than there is,
// so the top is -4.
void TestFlags::flagRect_data() {
    QTest::addColumn<QSizeF>("size");
    QTest::addColumn<QRectF>("rect");
    QTest::newRow("30 × 30") << QSizeF(30, 30) << QRectF(0, 4.5, 30, 21);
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
    // Starting from clear pixels, an alpha of 0 later proves that nothing was painted there, not
    // even a background.
    QImage image(30, 30, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    view.render(&image);
    QCOMPARE(image.pixelColor(15, 15), QColor(Qt::green));
    QCOMPARE(image.pixelColor(0, 5), QColor(Qt::green)); // stretched to the full width
    QCOMPARE(qAlpha(image.pixel(15, 2)), 0);             // above the 10:7 box
    view.setBorder(true);
    view.render(&image);
    QCOMPARE(image.pixelColor(15, 0), QVColors::textOnBackground());
    // The border is one pixel thick: the row just inside it is still clear.
    QCOMPARE(image.pixelColor(15, 1), QColor(0, 0, 0, 0));
}

void TestFlags::flagAtViewSize() {
    // Twice the drawing's own width: the edge of the Swiss cross stays sharp, not blurred by a stretch.
    FlagViewX view;
    // 60 × 42 is exactly 10:7, so the flag fills the view with no offset. The upright arm of the
    // cross then covers x = 26 to 33, and its neighbours 25 and 34 must be pure red; a blended
    // edge would fail here.
    view.resize(60, 42);
    view.setFlag(QStringLiteral("CH"));
    QImage image(60, 42, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    view.render(&image);
    const QColor red = image.pixelColor(5, 21);
    QCOMPARE(image.pixelColor(25, 12), red);
    QCOMPARE(image.pixelColor(26, 12), QColor(Qt::white));
    QCOMPARE(image.pixelColor(33, 12), QColor(Qt::white));
    QCOMPARE(image.pixelColor(34, 12), red);
}

// A left alignment is turned into a centred one, except for the tournament and player titles,
// which stand left whatever is asked.
void TestFlags::headerAlignment_data() {
    QTest::addColumn<QString>("title");
    QTest::addColumn<Qt::Alignment>("asked");
    QTest::addColumn<Qt::Alignment>("alignment");
    const Qt::Alignment left = Qt::AlignLeft, centre = Qt::AlignHCenter, right = Qt::AlignRight;
    QTest::newRow("left becomes centred") << "Score" << left << centre;
    QTest::newRow("right stays") << "Score" << right << right;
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
    // The height is the frame's less 6, and the width 10/7 of that, rounded: 24 gives 34.29, so
    // 34. Centred in 80 this starts at (80 - 34) / 2 = 23.
    QCOMPARE(cell.flagRectForFrame(QRectF(0, 0, 80, 30)), QRectF(23, 5, 34, 24));
    QCOMPARE(cell.flagRectForFrame(QRectF(10, 0, 100, 42)), QRectF(34.5, 5, 51, 36)); // 51.43 → 51

    const QRectF bounds(0, 0, 120, 40);
    const QRectF plain = cell.titleRectForBounds(bounds);
    const qreal oneLine = QFontMetricsF(UIDefs::legendFont()).height();
    QVERIFY(qAbs(plain.center().y() - 20) < 0.01);
    QVERIFY(qAbs(plain.height() - oneLine) < 1);
    // With the second argument true the title is placed from the top inset and no longer centred
    // vertically.
    const QRectF cut = QVXTableHeaderCell(QStringLiteral("Score"), true).titleRectForBounds(bounds);
    QCOMPARE(cut.top(), QVXTableHeaderCell::kTopInset + 2);
}

void TestFlags::headerDrawing() {
    QImage image(80, 30, QImage::Format_ARGB32);
    image.fill(Qt::black);
    // The braces matter: with QString() this line would declare a function and not a cell.
    QVXTableHeaderCell cell(QString{});
    {
        // The block ends the painter before the image is read.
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
    // The flag box for this frame is (23, 5, 34, 24), so (40, 17) is its centre.
    QVERIFY(image.pixelColor(40, 17) != QColor(Qt::red)); // the flag covers the band
}

// The moc file is included below because the Q_OBJECT class is defined in this source file and not
// in a header.
QTEST_MAIN(TestFlags)
#include "tst_flags.moc"
