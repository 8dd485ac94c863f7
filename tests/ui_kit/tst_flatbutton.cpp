/*
 * Checks the flat button's geometry, painting and clicks, its choice and search variants, and the
 * blending of two colours. Most layout tests paint nothing: they set properties, call
 * geometryForRect with a rectangle and a pressed flag, and compare the fields of the Geometry it
 * returns. Two data-driven tests describe a button by a string of setup words, where a word that
 * is present switches its property on. Painting is judged by counting dark pixels, clicks by what
 * the handlers record.
 */
#include "ui/kit/ColorBlend.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/QVXChoiceButton.h"
#include "ui/kit/QVXFlatButton.h"
#include "ui/kit/QVXSearchButton.h"

#include <QtTest>

using namespace qv;

namespace {

const QColor kFace(200, 0, 0);
const QColor kSelected(0, 0, 200);

// Words of setup: pressed selected notRounded radius8 arrowTop arrowBottom disabled plain
// selectedColor. Without "plain" the face colour also sets the border colour.
QVXFlatButton::Geometry geometryFor(const QString& setup, QSizeF size = QSizeF(100, 40)) {
    const QStringList words = setup.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    QVXFlatButton b;
    b.setColor(kFace);
    // This has to follow setColor. In the other order setColor would set a border colour again and
    // the "plain" rows would get a bordered button.
    if (words.contains(QLatin1String("plain")))
        b.setBorderColor(std::nullopt);
    if (words.contains(QLatin1String("selectedColor")))
        b.setSelectedColor(kSelected);
    b.setSelected(words.contains(QLatin1String("selected")));
    b.setNotRounded(words.contains(QLatin1String("notRounded")));
    if (words.contains(QLatin1String("radius8")))
        b.setCornerRadius(8);
    b.setArrowTop(words.contains(QLatin1String("arrowTop")));
    b.setArrowBottom(words.contains(QLatin1String("arrowBottom")));
    b.setEnabled(!words.contains(QLatin1String("disabled")));
    return b.geometryForRect(QRectF(QPointF(0, 0), size), words.contains(QLatin1String("pressed")));
}

QColor withAlpha(QColor c, float a) {
    c.setAlphaF(a);
    return c;
}

// Compares the RGB and alpha channels as fractions with a tolerance of 0.01. QColor's own equality
// fails on the smallest rounding difference, and also on equal colours held in different colour
// spaces.
bool near(const QColor& a, const QColor& b) {
    return qAbs(a.redF() - b.redF()) < 0.01 && qAbs(a.greenF() - b.greenF()) < 0.01 &&
           qAbs(a.blueF() - b.blueF()) < 0.01 && qAbs(a.alphaF() - b.alphaF()) < 0.01;
}

int darkPixels(QWidget* w) {
    QImage image(w->size(), QImage::Format_ARGB32);
    image.fill(Qt::white);
    // Passing only DrawChildren leaves out the window background, so pixels the widget does not
    // paint keep the white fill and are not counted.
    w->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += qGray(image.pixel(x, y)) < 100;
    return n;
}

} // namespace

class TestFlatButton : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void bodyAndFill_data();
    void bodyAndFill();
    void titleLayouts_data();
    void titleLayouts();
    void imageBesideCentredTitle();
    void attributedTextHidesText();
    void decorations_data();
    void decorations();
    void colourSetsBorderAndAlpha();
    void clickHandler_data();
    void clickHandler();
    void choiceButton();
    void searchButton();
    void blend_data();
    void blend();
    void blendAcrossSpaces();
};

void TestFlatButton::bodyAndFill_data() {
    QTest::addColumn<QString>("setup");
    QTest::addColumn<qreal>("radius");
    QTest::addColumn<QRectF>("body");
    QTest::addColumn<bool>("bordered");
    QTest::addColumn<int>("outline");
    QTest::addColumn<QRectF>("border");
    QTest::addColumn<QRectF>("face");
    QTest::addColumn<bool>("squareCorner");
    QTest::addColumn<QColor>("fill");

    const int rounded = int(QVXFlatButton::Outline::RoundedRect);
    const int top = int(QVXFlatButton::Outline::NotchedTop);
    const int bottom = int(QVXFlatButton::Outline::NotchedBottom);
    const QRectF full(0, 0, 100, 40);
    const QRectF none;
    // The face is 2 lower than the body, 38 of 40, which leaves a strip free at the bottom.
    // Without a border colour nothing is laid under it, so the border rectangle is empty.
    QTest::newRow("radius 0 draws 5")
        << "plain" << 5.0 << full << false << rounded << none << QRectF(0, 0, 100, 38) << false << kFace;
    // A bordered button has a border shape as large as the face but 2 further down, from y = 2 to
    // 40. What shows of it below the face is the strip from 38 to 40.
    QTest::newRow("radius 8") << "radius8" << 8.0 << full << true << rounded << QRectF(0, 2, 100, 38)
                              << QRectF(0, 0, 100, 38) << false << kFace;
    QTest::newRow("notRounded bordered") << "notRounded" << 5.0 << full << true << rounded
                                         << QRectF(0, 2, 100, 38) << QRectF(0, 0, 100, 38) << true << kFace;
    QTest::newRow("notRounded plain") << "notRounded plain" << 5.0 << full << false << rounded << none
                                      << QRectF(0, 0, 100, 38) << true << kFace;
    // The arrow takes 5 off the body, 40 − 5 = 35, and the face with its notch reaches down to 40
    // again. This outline drops the border although a border colour is set, and it ignores
    // notRounded.
    QTest::newRow("notched bottom always rounded")
        << "notRounded arrowBottom selected" << 5.0 << QRectF(0, 0, 100, 35) << false << bottom << none
        << QRectF(0, 0, 100, 40) << false << kFace;
    // The outline value follows the arrow setting alone, while the notch itself needs the selected
    // state. Here the face ends with the body at 35, with no strip taken off.
    QTest::newRow("arrowBottom unselected: no notch")
        << "arrowBottom" << 5.0 << QRectF(0, 0, 100, 35) << false << bottom << none << QRectF(0, 0, 100, 35)
        << false << kFace;
    // Pressing moves each side in by 1: 100 × 40 becomes 98 × 38 at (1, 1). Strip and border
    // offset are then taken from the smaller body, so the face is 36 high and the border starts at
    // 1 + 2 = 3.
    QTest::newRow("pressed shrinks") << "pressed" << 5.0 << QRectF(1, 1, 98, 38) << true << rounded
                                     << QRectF(1, 3, 98, 36) << QRectF(1, 1, 98, 36) << false << kFace;
    QTest::newRow("pressed selected does not")
        << "pressed selected" << 5.0 << full << true << rounded << QRectF(0, 2, 100, 38)
        << QRectF(0, 0, 100, 38) << false << kFace;
    // The selected colour counts only without a border colour; the row with "plain selected
    // selectedColor" is the counterpart that does use it.
    QTest::newRow("bordered selected keeps face")
        << "selected selectedColor" << 5.0 << full << true << rounded << QRectF(0, 2, 100, 38)
        << QRectF(0, 0, 100, 38) << false << kFace;
    QTest::newRow("bordered disabled keeps face")
        << "disabled" << 5.0 << full << true << rounded << QRectF(0, 2, 100, 38) << QRectF(0, 0, 100, 38)
        << false << kFace;
    QTest::newRow("flag without colour: plain, selected colour")
        << "plain selected selectedColor" << 5.0 << full << false << rounded << none << QRectF(0, 0, 100, 38)
        << false << kSelected;
    // Disabled wins over selected: the fill is the face colour at half alpha, not the selected
    // colour.
    QTest::newRow("plain disabled dims the fill")
        << "plain disabled selected selectedColor" << 5.0 << full << false << rounded << none
        << QRectF(0, 0, 100, 38) << false << withAlpha(kFace, 0.5f);
    // The body starts 5 lower to make room for the arrow, but border and face both reach up to y =
    // 0 through the notch.
    QTest::newRow("arrowTop selected bordered: notch")
        << "arrowTop selected" << 5.0 << QRectF(0, 5, 100, 35) << true << top << QRectF(0, 0, 100, 40)
        << QRectF(0, 0, 100, 38) << false << kFace;
    // The 5 pixels for the arrow stay reserved without selection. The border then starts at 5 + 2
    // = 7 and is 40 − 7 = 33 high, like the face.
    QTest::newRow("arrowTop unselected bordered")
        << "arrowTop" << 5.0 << QRectF(0, 5, 100, 35) << true << rounded << QRectF(0, 7, 100, 33)
        << QRectF(0, 5, 100, 33) << false << kFace;
    // At the top, unlike at the bottom, the notch also needs a border colour. Without one the
    // outline is the ordinary rounded one and the upper 5 pixels stay empty.
    QTest::newRow("arrowTop plain: top left empty")
        << "arrowTop selected plain" << 5.0 << QRectF(0, 5, 100, 35) << false << rounded << none
        << QRectF(0, 5, 100, 33) << false << kFace;
}

void TestFlatButton::bodyAndFill() {
    QFETCH(QString, setup);
    const QVXFlatButton::Geometry g = geometryFor(setup);
    QTEST(g.radius, "radius");
    QTEST(g.body, "body");
    QTEST(g.bordered, "bordered");
    QTEST(int(g.outline), "outline");
    QFETCH(QRectF, border);
    QFETCH(QRectF, face);
    QCOMPARE(g.borderShape.boundingRect(), border);
    QCOMPARE(g.faceShape.boundingRect(), face);
    // The border colour is derived from the face by halving each channel, so the 200 of kFace
    // gives 100.
    if (g.bordered)
        QCOMPARE(g.borderFill, QColor(100, 0, 0));
    QFETCH(bool, squareCorner);
    // A point 0.4 in from the corner lies inside a square corner but outside one rounded by 5 or
    // 8. With the top notch it falls in the empty space beside the arrow, which also gives false.
    QCOMPARE(g.faceShape.contains(face.topLeft() + QPointF(0.4, 0.4)), squareCorner);
    QFETCH(QColor, fill);
    QVERIFY2(near(g.faceFill, fill), qPrintable(g.faceFill.name(QColor::HexArgb)));
    if (g.outline == QVXFlatButton::Outline::NotchedTop) {
        QVERIFY(g.faceShape.contains(QPointF(50, 1)));  // the apex
        QVERIFY(!g.faceShape.contains(QPointF(40, 3))); // beside it, above the top edge
    }
}

void TestFlatButton::titleLayouts_data() {
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QString>("title");
    QTest::addColumn<int>("layout");
    QTest::addColumn<bool>("atPoint");
    QTest::addColumn<bool>("truncated");
    using L = QVXFlatButton::TitleLayout;
    QTest::newRow("centred") << ""
                             << "Play" << int(L::Centered) << false << false;
    // This row and the next two each set the flags of the layouts that rank below as well, so they
    // pin the order: alignBottom, right, marginLeft, forceCenterY.
    QTest::newRow("alignBottom first") << "alignBottom right marginLeft forceCenterY"
                                       << "Play" << int(L::AlignBottom) << false << false;
    QTest::newRow("right before marginLeft") << "right marginLeft forceCenterY"
                                             << "Play" << int(L::Right) << false << false;
    QTest::newRow("marginLeft before forceCenterY") << "marginLeft forceCenterY"
                                                    << "Play" << int(L::MarginLeft) << false << false;
    // A title that fits is drawn from a point; one too wide for the button is cut and drawn in a
    // box instead. The two flags are therefore opposite in this row and the next.
    QTest::newRow("forceCenterY fits") << "forceCenterY"
                                       << "Play" << int(L::ForceCenterY) << true << false;
    QTest::newRow("forceCenterY cut")
        << "forceCenterY"
        << "Unbelievablylongwordwithoutanybreak" << int(L::ForceCenterY) << false << true;
}

void TestFlatButton::titleLayouts() {
    QFETCH(QString, setup);
    QFETCH(QString, title);
    const QStringList words = setup.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    QVXFlatButton b;
    b.setText(title);
    b.setAlignBottom(words.contains(QLatin1String("alignBottom")));
    if (words.contains(QLatin1String("right")))
        b.setTextAlign(QVXFlatButton::AlignRight);
    b.setMarginLeft(words.contains(QLatin1String("marginLeft")));
    b.setForceCenterY(words.contains(QLatin1String("forceCenterY")));
    const qreal w = 120, h = 30;
    const QVXFlatButton::Geometry g = b.geometryForRect(QRectF(0, 0, w, h), false);
    QTEST(int(g.titleLayout), "layout");
    QTEST(g.titleAtPoint, "atPoint");
    QTEST(g.titleTruncated, "truncated");
    const QRectF t = g.titleBox;
    QVERIFY(t.width() > 0);
    switch (g.titleLayout) {
    case QVXFlatButton::TitleLayout::Centered:
        QCOMPARE(t.center(), QPointF(w / 2, h / 2));
        break;
    case QVXFlatButton::TitleLayout::AlignBottom:
        QCOMPARE(t.center().x(), w / 2);
        // The box starts 5 below the middle of the button: 30 / 2 + 5 = 20.
        QCOMPARE(t.y(), h / 2 + 5); // one line
        break;
    case QVXFlatButton::TitleLayout::Right:
        QCOMPARE(t.right(), w);
        break;
    case QVXFlatButton::TitleLayout::MarginLeft:
        // A square as wide as the button is high stays free on the left and the title is centred
        // in the rest: (120 − 30) / 2 + 30 = 75.
        QCOMPARE(t.center().x(), (w - h) / 2 + h);
        break;
    case QVXFlatButton::TitleLayout::ForceCenterY:
        if (g.titleTruncated) {
            QCOMPARE(t.y(), -2.0);
            QVERIFY(t.width() <= w);
        } else {
            // The point holds the left end of the text, so adding half the text width must give
            // the middle of the button, 60.
            QVERIFY(qAbs(g.titlePoint.x() + t.width() / 2 - w / 2) < 0.01);
        }
        break;
    }
}

void TestFlatButton::imageBesideCentredTitle() {
    QPixmap image(16, 12);
    image.fill(Qt::black);
    QVXFlatButton b;
    b.setText(QStringLiteral("Play"));
    b.setImage(image);
    b.setForceCenterY(true);
    b.setImagePosition(QVXFlatButton::ImagePosition::ImageLeft);
    QVXFlatButton::Geometry g = b.geometryForRect(QRectF(0, 0, 160, 30), false);
    QVERIFY(g.titleAtPoint);
    // The image keeps its own size and ends 10 before the title. Vertically it is centred: (30 −
    // 12) / 2 = 9.
    QCOMPARE(g.imageBox, QRectF(g.titlePoint.x() - 10 - 16, 9, 16, 12));
    // The pair of image and title is centred: the title moves right by half of image and gap.
    QVERIFY(qAbs(g.titlePoint.x() - (80 - g.titleBox.width() / 2 + 13)) < 0.01);

    b.setImagePosition(QVXFlatButton::ImagePosition::ImageRight);
    g = b.geometryForRect(QRectF(0, 0, 160, 30), false);
    QCOMPARE(g.imageBox.x(), g.titlePoint.x() + g.titleBox.width() + 10);

    // An overlapping image fills the whole button, 160 × 30, and no longer keeps its own 16 × 12.
    b.setForceCenterY(false);
    b.setImagePosition(QVXFlatButton::ImagePosition::ImageOverlaps);
    QCOMPARE(b.geometryForRect(QRectF(0, 0, 160, 30), false).imageBox, QRectF(0, 0, 160, 30));
    b.setAlignBottom(true);
    b.setArrowTop(true);
    g = b.geometryForRect(QRectF(0, 0, 100, 55), false);
    QCOMPARE(g.imageBox, QRectF(50 - 10, 15, 20, 20)); // side (55 − 5) / 2.5, below the arrow
}

void TestFlatButton::attributedTextHidesText() {
    QVXFlatButton b;
    b.resize(160, 40);
    b.setText(QStringLiteral("WWWWWW"));
    b.setTextColor(Qt::black);
    // Shows that black text is noticed by the count at all. Without this, the zero expected at the
    // end would prove nothing.
    QVERIFY(darkPixels(&b) > 20);
    QVERIFY(b.geometryForRect(QRectF(0, 0, 160, 40), false).drawsText);

    // The same letters in near white stay above the grey limit of 100, so a dark pixel found
    // afterwards could only come from the plain text still being painted.
    QTextCharFormat light;
    light.setForeground(QColor(250, 250, 250));
    b.setAttributedText(AttributedText(QStringLiteral("WWWWWW"), light));
    const QVXFlatButton::Geometry g = b.geometryForRect(QRectF(0, 0, 160, 40), false);
    QVERIFY(!g.drawsText);
    QVERIFY(g.attributedRect.width() > 0);
    QCOMPARE(g.attributedRect.center(), QPointF(80, 20));
    QCOMPARE(darkPixels(&b), 0);
}

void TestFlatButton::decorations_data() {
    QTest::addColumn<int>("decoration");
    QTest::addColumn<QList<QLineF>>("lines");
    // 40 × 20: centre (20, 10).
    QTest::newRow("none") << 0 << QList<QLineF>{};
    QTest::newRow("cross") << 1 << QList<QLineF>{QLineF(15, 5, 25, 15), QLineF(15, 15, 25, 5)};
    QTest::newRow("left") << 2 << QList<QLineF>{QLineF(25, 5, 15, 10), QLineF(15, 10, 25, 15)};
    QTest::newRow("right") << 3 << QList<QLineF>{QLineF(15, 5, 25, 10), QLineF(25, 10, 15, 15)};
    // The up arrow is wider and flatter than the left and right ones: 10 to each side of the
    // centre and 2.5 above and below it.
    QTest::newRow("up") << 4 << QList<QLineF>{QLineF(10, 12.5, 20, 7.5), QLineF(20, 7.5, 30, 12.5)};
    QTest::newRow("plus") << 5 << QList<QLineF>{QLineF(10, 10, 30, 10), QLineF(20, 5, 20, 15)};
    // A number without a decoration gives an empty list, just as 0 does.
    QTest::newRow("unknown") << 6 << QList<QLineF>{};
}

void TestFlatButton::decorations() {
    QFETCH(int, decoration);
    QVXFlatButton b;
    b.setDecoration(decoration);
    QTEST(b.geometryForRect(QRectF(0, 0, 40, 20), false).decoration, "lines");
}

void TestFlatButton::colourSetsBorderAndAlpha() {
    QVXFlatButton b;
    b.setColor(QColor(200, 100, 50));
    QVERIFY(near(*b.borderColor(), QColor(100, 50, 25)));

    QVXFlatButton noStrip;
    // The order matters: with the bottom border switched off first, setColor leaves the border
    // colour unset.
    noStrip.setShowBottomBorder(false);
    noStrip.setColor(Qt::red);
    QVERIFY(!noStrip.borderColor());

    QCOMPARE(b.alphaValue(), 1.0);
    b.setEnabled(false);
    QCOMPARE(b.alphaValue(), 0.5);
    // With this setting on, a disabled button reports full alpha; the 0.5 above applies only while
    // it is off.
    b.setDimWhenDisabled(true);
    QCOMPARE(b.alphaValue(), 1.0);
    b.setEnabled(true);
    QCOMPARE(b.alphaValue(), 1.0);
}

void TestFlatButton::clickHandler_data() {
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<QPoint>("release");
    QTest::addColumn<int>("calls");
    QTest::newRow("released inside") << true << QPoint(20, 10) << 1;
    // The button is 80 wide, so x = 200 is outside. Press and release are sent separately because
    // a click counts only if the release is inside too.
    QTest::newRow("released outside") << true << QPoint(200, 10) << 0;
    QTest::newRow("disabled") << false << QPoint(20, 10) << 0;
}

void TestFlatButton::clickHandler() {
    QFETCH(bool, enabled);
    QFETCH(QPoint, release);
    QVXFlatButton b;
    b.resize(80, 30);
    b.setEnabled(enabled);
    int calls = 0;
    b.setClickHandler([&] { ++calls; });
    QTest::mousePress(&b, Qt::LeftButton, {}, QPoint(20, 10));
    QTest::mouseRelease(&b, Qt::LeftButton, {}, release);
    QTEST(calls, "calls");
}

void TestFlatButton::choiceButton() {
    QVXChoiceButton b;
    b.resize(100, 30);
    QCOMPARE(b.textColor(), QVColors::darkBlue());
    QVERIFY(!b.showBottomBorder());

    QStringList order;
    b.setClickHandler([&] { order << QStringLiteral("click"); });
    QTest::mouseClick(&b, Qt::LeftButton);
    QVERIFY(order == QStringList{QStringLiteral("click")}); // no choices: nothing else happens

    b.setChoices(QStringList{});
    QTest::mouseClick(&b, Qt::LeftButton); // an empty list never divides by zero
    QCOMPARE(b.selectedIndex(), 0);

    b.setChoices(QStringList{QStringLiteral("One"), QStringLiteral("Two"), QStringLiteral("Three")});
    b.setHandler([&](qint64 index) { order << QString::number(index); });
    b.selectChoice(2);
    QCOMPARE(b.text(), QStringLiteral("Three"));
    // Drops the entries of the clicks so far, so that the comparison below sees only the next
    // click.
    order.clear();
    // From index 2 of three choices the click wraps round to 0. The choice handler gets the new
    // index and runs before the click handler.
    QTest::mouseClick(&b, Qt::LeftButton);
    QCOMPARE(b.selectedIndex(), 0);
    QCOMPARE(b.text(), QStringLiteral("One"));
    // The outer parentheses keep the macro from taking the comma inside the braces as the start of
    // another argument.
    QCOMPARE(order, (QStringList{QStringLiteral("0"), QStringLiteral("click")}));
}

void TestFlatButton::searchButton() {
    QVXSearchButton b;
    QCOMPARE(QVXSearchButton::titleText(), QStringLiteral("Search"));
    QCOMPARE(b.titleColor(), QVColors::red());
    QCOMPARE(b.currentTitleColor(), QVColors::red());
    // Holding the button down halves the alpha of the current title colour.
    b.setDown(true);
    QVERIFY(qAbs(b.currentTitleColor().alphaF() - 0.5f) < 0.001f);
    QVERIFY(b.sizeHint().width() > 40);
}

void TestFlatButton::blend_data() {
    QTest::addColumn<double>("ratio");
    QTest::addColumn<QColor>("expected");
    const QColor first = QColor::fromRgbF(0.2f, 0.4f, 0.6f, 1.0f);
    const QColor second = QColor::fromRgbF(1.0f, 0.0f, 0.2f, 0.5f);
    QTest::newRow("-1 clamps") << -1.0 << first;
    QTest::newRow("0") << 0.0 << first;
    // Halfway, each channel is the mean of the two: red (0.2 + 1.0) / 2 = 0.6, alpha (1.0 + 0.5) /
    // 2 = 0.75.
    QTest::newRow("0.5, alpha too") << 0.5 << QColor::fromRgbF(0.6f, 0.2f, 0.4f, 0.75f);
    QTest::newRow("1") << 1.0 << second;
    QTest::newRow("2 clamps") << 2.0 << second;
}

void TestFlatButton::blend() {
    QFETCH(double, ratio);
    QFETCH(QColor, expected);
    // These two colours repeat first and second of blend_data and have to change together with
    // them, since the expected values are worked out from those.
    const QColor c = ColorBlend::colorForFadeBetweenFirstColor(
        QColor::fromRgbF(0.2f, 0.4f, 0.6f, 1.0f), QColor::fromRgbF(1.0f, 0.0f, 0.2f, 0.5f), ratio);
    QVERIFY2(near(c, expected), qPrintable(c.name(QColor::HexArgb)));
}

void TestFlatButton::blendAcrossSpaces() {
    const QColor hsv = QColor::fromHsvF(0, 0, 1); // white, in another space
    // The inputs are in HSV and RGB. The result has to be in RGB, where white and black meet at
    // 0.5 in each colour channel.
    const QColor c = ColorBlend::colorForFadeBetweenFirstColor(hsv, Qt::black, 0.5);
    QCOMPARE(c.spec(), QColor::Rgb);
    QVERIFY(near(c, QColor::fromRgbF(0.5f, 0.5f, 0.5f)));

    const QColor rgba = ColorBlend::colorConvertedToRGBA(QColor::fromRgbF(0.5f, 0.25f, 1.0f, 0.3f));
    // 0.5 × 255 = 127.5 rounds up to 128, and 0.25 × 255 = 63.75 rounds to 64.
    QCOMPARE(rgba.red(), 128);
    QCOMPARE(rgba.green(), 64);
    QVERIFY(qAbs(rgba.alphaF() - 0.3f) < 0.001f);
}

QTEST_MAIN(TestFlatButton)
#include "tst_flatbutton.moc"
