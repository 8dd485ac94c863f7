/*
 * Checks the pictures that are drawn by name: which names are known, their natural sizes, and
 * features of the drawings read back from their pixels. It also checks the cache, which is shared
 * by the whole program and kept by name, size, pixel ratio and angle. Tests that count its entries
 * therefore clear it first, so they do not depend on what ran before.
 */
#include "ui/kit/CardArt.h"
#include "ui/kit/ImageRegistry.h"

#include <QtTest>

using namespace qv;

class TestImageRegistry : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void names_data();
    void names();
    void everyFaceIsDrawn();
    void pickerNamesAreTheNumberedBacks();
    void cachedByNameSizeAndRatio();
    void preparedAsDrawnOnDemand();
    void fourColoursDiffer();
    void markerPointsOneWay();
    void cardGamePicturesShowWholeCards_data();
    void cardGamePicturesShowWholeCards();
};

// Each row gives a name, whether it must be known and the natural size expected. Unknown names
// carry an invalid size, which names() leaves unchecked.
void TestImageRegistry::names_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("known");
    QTest::addColumn<QSizeF>("size");
    const QSizeF card(212, 330);
    QTest::newRow("face") << "AS-fr-2c" << true << card;
    QTest::newRow("four-colour club") << "TC-us-4c" << true << card;
    QTest::newRow("large symbols") << "2H-fr-2g" << true << card;
    // Faces in the four-colour variant exist for clubs and diamonds alone, so a spade with that
    // ending must be refused.
    QTest::newRow("no four-colour spade") << "AS-fr-4c" << false << QSizeF();
    QTest::newRow("ten is T") << "10S-fr-2c" << false << QSizeF();
    QTest::newRow("lower case") << "as-fr-2c" << false << QSizeF();
    QTest::newRow("first back") << "back-1" << true << card;
    QTest::newRow("last back") << "back-10" << true << card;
    QTest::newRow("no back 0") << "back-0" << false << QSizeF();
    QTest::newRow("no back 11") << "back-11" << false << QSizeF();
    QTest::newRow("picker back") << "new1_purple" << true << card;
    QTest::newRow("small suit") << "c-24-2c" << true << QSizeF(24, 24);
    QTest::newRow("large suit") << "d-36-2c" << true << QSizeF(36, 36);
    QTest::newRow("double") << "X" << true << QSizeF(36, 36);
    QTest::newRow("redouble") << "XX" << true << QSizeF(36, 36);
    QTest::newRow("white pixel") << "whitePixel" << true << QSizeF(1, 1);
    QTest::newRow("generic avatar") << "avatar" << true << QSizeF(128, 128);
    QTest::newRow("card game picture") << "US4C" << true << QSizeF(150, 120);
    // These rows take their expected size from the registry itself, so they do not pin a number;
    // they check that the icon has a size and that its picture matches it.
    for (const char* icon : {"trait", "mouse", "croix", "fl_stop", "jeu", "settings", "chat", "alert",
                             "ami_pastille", "2players", "icon_alerte", "flag-00"})
        QTest::newRow(icon) << icon << true << ImageRegistry::naturalSize(QLatin1String(icon));
    QTest::newRow("unknown") << "nothing-here" << false << QSizeF();
    QTest::newRow("empty") << "" << false << QSizeF();
}

void TestImageRegistry::names() {
    QFETCH(QString, name);
    QFETCH(bool, known);
    QFETCH(QSizeF, size);
    QCOMPARE(ImageRegistry::contains(name), known);
    // Asked for unknown names too: those must give a null pixmap.
    const QPixmap pixmap = ImageRegistry::named(name, ImageRegistry::naturalSize(name), 1.0);
    QCOMPARE(pixmap.isNull(), !known);
    if (known) {
        // A default QSizeF is invalid, so this catches an icon whose natural size is missing
        // before it is compared with the pixmap.
        QVERIFY(size.isValid());
        QCOMPARE(pixmap.deviceIndependentSize(), size);
        // Something is drawn: not every pixel is clear.
        const QImage image = pixmap.toImage();
        bool drawn = false;
        // Both loops stop at the first pixel that is not fully clear; one is enough.
        for (int y = 0; y < image.height() && !drawn; ++y)
            for (int x = 0; x < image.width() && !drawn; ++x)
                drawn = qAlpha(image.pixel(x, y)) != 0;
        QVERIFY(drawn);
    }
}

void TestImageRegistry::everyFaceIsDrawn() {
    const QString ranks = QStringLiteral("23456789TJQKA"), suits = QStringLiteral("SHCD");
    int count = 0;
    for (const QString& style : {QStringLiteral("fr"), QStringLiteral("us")}) {
        for (const QString& variant : {QStringLiteral("2c"), QStringLiteral("4c"), QStringLiteral("2g")}) {
            // The four-colour variant skips spades and hearts, which leaves 26 of the 52 cards for
            // it.
            for (QChar suit : suits) {
                if (variant == QLatin1String("4c") && (suit == u'S' || suit == u'H'))
                    continue;
                for (QChar rank : ranks) {
                    const QString name = rank + suit + u'-' + style + u'-' + variant;
                    const auto face = CardArt::parseFaceName(name);
                    QVERIFY2(face, qPrintable(name));
                    // Turning the parsed face back into a name must give the same text, so parsing
                    // loses nothing.
                    QCOMPARE(CardArt::faceName(*face), name);
                    // A tenth of the natural 212 by 330, which keeps drawing all the faces quick.
                    const QPixmap small = ImageRegistry::named(name, QSizeF(21.2, 33), 1.0);
                    QVERIFY2(!small.isNull(), qPrintable(name));
                    ++count;
                }
            }
        }
    }
    // Per style 52 two-colour, 26 four-colour and 52 large-symbol faces, so 2 * 130 = 260. The
    // count guards against loops that silently skip names.
    QCOMPARE(count, 2 * (52 + 26 + 52));
}

void TestImageRegistry::pickerNamesAreTheNumberedBacks() {
    // The order matters: the name at position i must be the same design as back number i + 1, so
    // "vintageback" is back-1 and "classicback" is back-10.
    const QStringList picker = {"vintageback", "redback",        "greenback", "orangeback",  "quavindelback",
                                "blackback",   "quavindelback2", "new2_blue", "new1_purple", "classicback"};
    QSet<QByteArray> designs;
    for (int i = 0; i < picker.size(); ++i) {
        const QImage numbered =
            ImageRegistry::named(QStringLiteral("back-%1").arg(i + 1), {53, 82.5}, 1).toImage();
        const QImage named = ImageRegistry::named(picker.at(i), {53, 82.5}, 1).toImage();
        QCOMPARE(named, numbered);
        // The pixels are copied into the byte array, so the set does not depend on the image.
        // Equal designs would fall together in the set and lower its size.
        designs.insert(
            QByteArray(reinterpret_cast<const char*>(numbered.constBits()), numbered.sizeInBytes()));
    }
    QCOMPARE(designs.size(), 10); // ten different designs
}

void TestImageRegistry::cachedByNameSizeAndRatio() {
    ImageRegistry::clearCache();
    const QPixmap a = ImageRegistry::named(QStringLiteral("KH-us-2c"), {106, 165}, 1);
    const QPixmap again = ImageRegistry::named(QStringLiteral("KH-us-2c"), {106, 165}, 1);
    // Equal cache keys mean that both pixmaps share the same contents, so the second call was
    // served from the cache and not drawn again.
    QCOMPARE(again.cacheKey(), a.cacheKey());
    QCOMPARE(ImageRegistry::cachedCount(), 1);
    const QPixmap sharp = ImageRegistry::named(QStringLiteral("KH-us-2c"), {106, 165}, 2);
    QCOMPARE(sharp.devicePixelRatio(), 2.0);
    // At ratio 2 the pixmap has twice the pixels, 106 * 2 = 212 and 165 * 2 = 330, while its
    // logical size stays as asked.
    QCOMPARE(sharp.size(), QSize(212, 330));
    QCOMPARE(sharp.deviceIndependentSize(), QSizeF(106, 165));
    QVERIFY(sharp.cacheKey() != a.cacheKey());
    ImageRegistry::named(QStringLiteral("KH-us-2c"), {53, 82.5}, 1);
    // Three entries for one name: 106 wide at ratio 1, 106 wide at ratio 2, and 53 wide at ratio
    // 1. The repeated request added none.
    QCOMPARE(ImageRegistry::cachedCount(), 3);
}

// The current-player marker shows an arrow toward the label it stands by (on its right when laid
// unturned), not a bare bar that reads as an empty pill.
namespace {

// The same picture: the smoothing of a turn may round a channel of a pixel or two otherwise.
bool alike(const QImage& one, const QImage& other) {
    // Settled first, because the loops read both images at the same coordinates.
    if (one.size() != other.size() || one.format() != other.format())
        return false;
    qint64 off = 0;
    for (int y = 0; y < one.height(); ++y)
        for (int x = 0; x < one.width(); ++x) {
            const QRgb a = one.pixel(x, y), b = other.pixel(x, y);
            // The largest difference among the four channels stands for the pixel.
            const int most = qMax(qMax(qAbs(qRed(a) - qRed(b)), qAbs(qGreen(a) - qGreen(b))),
                                  qMax(qAbs(qBlue(a) - qBlue(b)), qAbs(qAlpha(a) - qAlpha(b))));
            // A pixel off by 9 in one channel fails the comparison at once; one off by 3 is merely
            // counted, and up to four such pixels are let through.
            if (most > 8)
                return false;
            off += most > 0 ? 1 : 0;
        }
    return off <= 4;
}

} // namespace

// Faces and backs rendered side by side are kept under the keys turned() looks for, pixel for pixel
// what it draws itself; a picture asked for twice is rendered once, and one already kept is left.
void TestImageRegistry::preparedAsDrawnOnDemand() {
    const QSizeF size(86, 134);
    // 450 degrees is the same turn as 90, and 0 degrees is simply the upright, so these seven
    // requests come to five turned pictures.
    const QList<ImageRegistry::Turned> pictures{{"KD-fr-2c", size, 1, 0},     {"KD-fr-2c", size, 1, 21.2},
                                                {"QS-fr-2c", size, 1, 338.8}, {"back-2", size, 1, 90},
                                                {"back-2", size, 1, -90},     {"back-2", size, 1, 450},
                                                {"7H-fr-2c", size, 2, 12.8}};
    // Kept as images outside the registry, since the cache is cleared before the prepared pictures
    // are compared with them.
    QList<QImage> onDemand;
    ImageRegistry::clearCache();
    for (const ImageRegistry::Turned& picture : pictures)
        onDemand << ImageRegistry::turned(picture.name, picture.size, picture.dpr, picture.degrees).toImage();
    // Uprights of four names at two ratios, five turned.
    QCOMPARE(ImageRegistry::cachedCount(), 9);

    ImageRegistry::clearCache();
    // Puts one upright in the cache beforehand, so that preparing meets a picture that is already
    // kept.
    ImageRegistry::turned("QS-fr-2c", size, 1, 0);
    // After the clear none of the other pictures may count as kept; otherwise the checks below
    // would prove nothing about the preparing. The queen is exempt because of the call above.
    for (const ImageRegistry::Turned& picture : pictures)
        QVERIFY(!ImageRegistry::keepsTurned(picture) || picture.name == QLatin1String("QS-fr-2c"));
    ImageRegistry::prepareTurned(pictures);
    // The same nine entries as when drawn on demand: 450 and 90 degrees were not rendered under
    // separate keys.
    QCOMPARE(ImageRegistry::cachedCount(), 9);
    for (qsizetype i = 0; i < pictures.size(); ++i) {
        const ImageRegistry::Turned& picture = pictures.at(i);
        // Checked before turned() is called, as that call would itself draw and keep a missing
        // picture.
        QVERIFY2(ImageRegistry::keepsTurned(picture), qPrintable(picture.name));
        const QPixmap kept = ImageRegistry::turned(picture.name, picture.size, picture.dpr, picture.degrees);
        QCOMPARE(kept.devicePixelRatio(), picture.dpr);
        QVERIFY2(alike(kept.toImage(), onDemand.at(i)), qPrintable(picture.name));
    }
    // Still nine, so reading the pictures back added no entry under a different key.
    QCOMPARE(ImageRegistry::cachedCount(), 9);
}

void TestImageRegistry::markerPointsOneWay() {
    const QImage image = ImageRegistry::named(QStringLiteral("trait"), QSizeF(26, 52), 1.0).toImage();
    QCOMPARE(image.size(), QSize(26, 52));
    // A plain bar looks the same when mirrored left to right; an arrow to one side does not.
    QVERIFY(image != image.mirrored(true, false));
    // The alpha test is needed because a fully clear pixel usually has zero in its colour channels
    // too and would pass as black.
    const auto dark = [&](int x, int y) {
        return qGray(image.pixel(x, y)) < 140 && qAlpha(image.pixel(x, y)) > 200;
    };
    int leftmost = -1;
    int rightmost = -1;
    // Scans the middle row of the 52 high picture and leaves out six columns at either side.
    for (int x = 6; x < 20; ++x)
        if (dark(x, 26)) {
            leftmost = leftmost == -1 ? x : leftmost;
            rightmost = x;
        }
    // The dark pixels found must lie to the right of column 13, the middle of the 26 wide picture,
    // and span at least two columns. The message gives the range found, with -1 for none.
    QVERIFY2(leftmost > 13 && rightmost > leftmost,
             qPrintable(QStringLiteral("%1..%2").arg(leftmost).arg(rightmost)));
}

// Whole images of equal size and ratio are compared, so a difference can come only from the style
// or variant in the name.
void TestImageRegistry::fourColoursDiffer() {
    // Clubs and diamonds change colour in the four-colour faces; the drawing is otherwise the same.
    const QImage two = ImageRegistry::named(QStringLiteral("5D-us-2c"), {106, 165}, 1).toImage();
    const QImage four = ImageRegistry::named(QStringLiteral("5D-us-4c"), {106, 165}, 1).toImage();
    const QImage french = ImageRegistry::named(QStringLiteral("5D-fr-2c"), {106, 165}, 1).toImage();
    QVERIFY(two != four);
    QCOMPARE(two, french); // number cards read the same in both styles
    const QImage kingUs = ImageRegistry::named(QStringLiteral("KD-us-2c"), {106, 165}, 1).toImage();
    const QImage kingFr = ImageRegistry::named(QStringLiteral("KD-fr-2c"), {106, 165}, 1).toImage();
    QVERIFY(kingUs != kingFr); // K against R
}

void TestImageRegistry::cardGamePicturesShowWholeCards_data() {
    QTest::addColumn<QString>("name");
    for (const char* name : {"FR2C", "FR4C", "US2C", "US4C"})
        QTest::newRow(name) << QString::fromLatin1(name);
}

// The settings' preview of a card game: its fan is drawn whole, no card cut at an edge.
void TestImageRegistry::cardGamePicturesShowWholeCards() {
    QFETCH(QString, name);
    const QImage image = ImageRegistry::named(name, {150, 120}, 1).toImage();
    QCOMPARE(image.size(), QSize(150, 120));
    // Both start beyond the opposite edge, so the first drawn pixel sets them. An empty picture
    // leaves -1 - 150 = -151, which fails the width check at the end.
    int left = image.width();
    int right = -1;
    for (int y = 0; y < image.height(); ++y) {
        // A fan reaching past the picture would leave drawn pixels in the outermost column, so
        // both outer columns must be fully clear.
        QVERIFY2(qAlpha(image.pixel(0, y)) == 0 && qAlpha(image.pixel(image.width() - 1, y)) == 0,
                 qPrintable(QStringLiteral("cut at row %1").arg(y)));
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(image.pixel(x, y)) != 0) {
                left = qMin(left, x);
                right = qMax(right, x);
            }
        }
    }
    // The same test for the top and bottom rows. With the outer columns clear the widest possible
    // span is 148 - 1 = 147, so the 130 required below leaves little room for a smaller fan.
    for (int x = 0; x < image.width(); ++x)
        QVERIFY(qAlpha(image.pixel(x, 0)) == 0 && qAlpha(image.pixel(x, image.height() - 1)) == 0);
    // Still the whole width of the picture, not a small fan in its middle.
    QVERIFY(right - left >= 130);
}

QTEST_MAIN(TestImageRegistry)
#include "tst_imageregistry.moc"
