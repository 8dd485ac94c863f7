/*
 * Checks styled text with inline pictures: how it is measured, wrapped, aligned, drawn and turned
 * into a text document, and how a picture is tinted. The drawing tests paint on a white image and
 * then search it for red pixels, so each gives the thing it wants to find a red colour. The
 * vertical place of a centred picture is checked twice, as a computed frame and as drawn rows.
 */
#include "ui/kit/AttributedText.h"
#include "ui/kit/CenteredTextAttachmentCell.h"
#include "ui/kit/QVXHelper.h"
#include "ui/kit/QVXRoundedButton.h"

#include <QPainter>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextImageFormat>
#include <QtTest>

using namespace qv;

namespace {

QPixmap solid(int w, int h, QColor color) {
    QPixmap p(w, h);
    p.fill(color);
    return p;
}

// Topmost row holding a strongly red pixel, or −1.
int firstRedRow(const QImage& image) {
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // Red blended halfway with white, as on a soft glyph edge, is (255, 128, 128) and does
            // not count.
            if (c.red() > 200 && c.green() < 60 && c.blue() < 60)
                return y;
        }
    return -1;
}

QImage drawn(const AttributedText& text, QSize size = QSize(120, 40)) {
    QImage image(size, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    text.draw(p, QRectF(QPointF(0, 0), QSizeF(size)));
    return image;
}

} // namespace

class TestAttributedText : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void drawingFrame_data();
    void drawingFrame();
    void document();
    void centredPictureSitsLower();
    void wrapsAndAligns();
    void roundedButtonTitle();
    void maskedImage();
};

// A positive offset moves the frame down by that much and a negative one moves it up. Zero stands
// for a quarter of the height: 16 / 4 = 4 takes the top from 10 to 14.
void TestAttributedText::drawingFrame_data() {
    QTest::addColumn<qreal>("offset");
    QTest::addColumn<QRectF>("frame");
    QTest::newRow("0: a quarter of the height") << 0.0 << QRectF(5, 14, 16, 16);
    QTest::newRow("3 down") << 3.0 << QRectF(5, 13, 16, 16);
    QTest::newRow("2 up") << -2.0 << QRectF(5, 8, 16, 16);
}

void TestAttributedText::drawingFrame() {
    QFETCH(qreal, offset);
    QTEST(CenteredTextAttachmentCell::drawingFrame(QRectF(5, 10, 16, 16), offset), "frame");
}

void TestAttributedText::document() {
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    AttributedText text(QStringLiteral("12"), bold);
    text.appendCenteredImage(solid(8, 8, Qt::red), QSizeF(10, 10), 2);
    text.append(QStringLiteral(" deals\uFFFC")); // a stray replacement character stays text
    text.appendImage(solid(4, 4, Qt::blue));
    QTextCharFormat red;
    red.setForeground(Qt::red);
    text.addFormat(red, 1, 3);
    // The first text is at 0 and 1, the centred picture at 2, the seven characters of the second
    // text at 3 to 9 and the plain picture at 10. The stray character at 9 counts towards the
    // length but not among the two replacement characters, one for each picture.
    QCOMPARE(text.length(), 11);
    QCOMPARE(text.text().count(QChar::ObjectReplacementCharacter), 2);
    QCOMPARE(text.attachments().size(), 2);

    const auto doc = text.toDocument();
    QCOMPARE(doc->toPlainText().size(), 11);
    auto formatAt = [&](int pos) {
        QTextCursor c(doc.get());
        // charFormat() gives the format of the character before the cursor, hence the + 1.
        c.setPosition(pos + 1);
        return c.charFormat();
    };
    QCOMPARE(formatAt(0).fontWeight(), int(QFont::Bold));
    QCOMPARE(formatAt(1).fontWeight(), int(QFont::Bold)); // both ranges apply
    QCOMPARE(formatAt(1).foreground().color(), QColor(Qt::red));
    QCOMPARE(formatAt(2).objectType(), CenteredTextAttachmentCell::kObjectType);
    QCOMPARE(formatAt(4).fontWeight(), int(QFont::Normal));
    QVERIFY(formatAt(10).isImageFormat());
    QCOMPARE(formatAt(10).toImageFormat().width(), 4.0);

    const QSizeF size = text.size();
    // The two pictures alone take 10 + 4 = 14 in width, and the text adds to it.
    QVERIFY(size.width() > 14);
    QVERIFY(size.height() >= 10);
    QCOMPARE(AttributedText().size(), QSizeF(0, 0));
}

void TestAttributedText::centredPictureSitsLower() {
    QTextCharFormat big;
    big.setFont(QFont(AttributedText::defaultFont().family(), 20));
    AttributedText plain(QStringLiteral("a"), big);
    plain.appendImage(solid(12, 12, Qt::red), {}, big);
    AttributedText centred(QStringLiteral("a"), big);
    centred.appendCenteredImage(solid(12, 12, Qt::red), {}, 0, big);
    const int top = firstRedRow(drawn(plain));
    // Without this check an undrawn plain picture, −1, would match a centred one found at row 2.
    QVERIFY(top >= 0);
    // Offset 0 lowers the 12-high picture by a quarter of its height, 3 rows.
    QCOMPARE(firstRedRow(drawn(centred)), top + 3);
}

void TestAttributedText::wrapsAndAligns() {
    QTextCharFormat redText;
    redText.setForeground(Qt::red);
    AttributedText text(QStringLiteral("one two three four five six seven eight"), redText);
    const QSizeF oneLine = text.size();
    const QSizeF wrapped = text.size(60);
    QVERIFY(wrapped.width() <= 60);
    QVERIFY(wrapped.height() > oneLine.height() * 2);

    AttributedText word(QStringLiteral("ok"), redText);
    word.setAlignment(Qt::AlignRight);
    const QImage image = drawn(word);
    int leftmost = image.width();
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y).red() > 200 && image.pixelColor(x, y).green() < 120)
                leftmost = qMin(leftmost, x);
    // The image is 120 wide, so a short word set to the right starts past 80; set to the left it
    // would start near 0.
    QVERIFY(leftmost > 80);
}

void TestAttributedText::roundedButtonTitle() {
    QVXRoundedButton button(QRect(0, 0, 160, 40));
    button.setColor(Qt::white);
    // Button and image are white and the shadow is off, so a strongly red pixel can come only from
    // the title.
    button.setDrawShadow(false);
    QTextCharFormat red;
    red.setForeground(Qt::red);
    red.setFont(QFont(AttributedText::defaultFont().family(), 18));
    button.setAttributedTitle(AttributedText(QStringLiteral("MMMM"), red));
    button.setUseAttribuated(true);
    QImage image(button.size(), QImage::Format_ARGB32);
    image.fill(Qt::white);
    button.render(&image);
    QVERIFY(firstRedRow(image) >= 0);
}

void TestAttributedText::maskedImage() {
    QImage source(3, 1, QImage::Format_ARGB32);
    source.setPixelColor(0, 0, QColor(0, 0, 255));
    source.setPixelColor(1, 0, QColor(0, 255, 0, 128));
    source.setPixelColor(2, 0, QColor(0, 0, 0, 0));
    const QImage out = QVXHelper::ipMaskedImage(QPixmap::fromImage(source), Qt::red).toImage();
    QCOMPARE(out.size(), QSize(3, 1));
    QCOMPARE(out.pixelColor(0, 0), QColor(255, 0, 0));
    QCOMPARE(out.pixelColor(1, 0).alpha(), 128);
    // Limits instead of an exact match, because a half-transparent colour can lose a step when it
    // is stored premultiplied by its alpha.
    QVERIFY(out.pixelColor(1, 0).red() > 250 && out.pixelColor(1, 0).green() < 5);
    QCOMPARE(out.pixelColor(2, 0).alpha(), 0);

    // A translucent colour lets the picture show through.
    const QColor seeThrough = QVXHelper::ipMaskedImage(QPixmap::fromImage(source), QColor(255, 0, 0, 128))
                                  .toImage()
                                  .pixelColor(0, 0);
    // Half red over full blue gives about (128, 0, 127).
    QVERIFY(seeThrough.red() > 100 && seeThrough.blue() > 100);

    QPixmap retina(8, 8);
    retina.fill(Qt::black);
    retina.setDevicePixelRatio(2);
    const QPixmap tinted = QVXHelper::ipMaskedImage(retina, Qt::red);
    QCOMPARE(tinted.deviceIndependentSize(), QSizeF(4, 4));
    // Pixel (7, 7) is counted in device pixels: tinting only the 4 by 4 logical area would leave
    // it black.
    QCOMPARE(tinted.toImage().pixelColor(7, 7), QColor(Qt::red));
    QVERIFY(QVXHelper::ipMaskedImage(QPixmap(), Qt::red).isNull());
}

QTEST_MAIN(TestAttributedText)
#include "tst_attributedtext.moc"
