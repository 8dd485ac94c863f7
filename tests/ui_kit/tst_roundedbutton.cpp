#include "Inks.h"
#include "ManualClock.h"
#include "ui/kit/AvatarSource.h"
#include "ui/kit/ImageRegistry.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/QVXRoundedButton.h"

#include <QApplication>
#include <QMouseEvent>
#include <QShortcutEvent>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QtTest>

using namespace qv;

namespace {

// Gives a plain one-colour picture whose size is the useful part: several tests tell which picture
// a button holds by comparing sizes. It creates a QPixmap, so the application object must already
// exist when it is called.
QPixmap solidFace(int w, int h, QColor color = Qt::red) {
    QPixmap p(w, h);
    p.fill(color);
    return p;
}

// The widget alone, without a window background behind it.
QImage paintButton(QWidget* w) {
    // The image starts fully transparent and DrawChildren is the only render flag, so the window
    // background is not drawn. Any alpha found later therefore comes from the button's own
    // painting, which is what the shadow tests measure.
    QImage image(w->size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    w->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

// Delivers one left-button mouse event straight to the widget and returns after it has been
// handled. The position is in widget coordinates and may lie outside the widget, which imitates a
// drag that left the button while it was held.
void send(QWidget* w, QEvent::Type type, QPointF pos, Qt::MouseButtons buttons) {
    // Qt separates the button that caused an event from the buttons held down. A move is caused by
    // no button, so it carries NoButton here while the held left button travels in buttons; a
    // release is the reverse, caused by the left button with nothing held any more.
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, pos, w->mapToGlobal(pos), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(w, &event);
}

// "P x,y" press, "M x,y" drag, "R x,y" release.
void play(QWidget* w, const QString& script) {
    // Steps run strictly in order on the same widget, so a later script can continue a press that
    // an earlier one left open, as pressedLookFollowsPointer() does. For "P50,15" the letter
    // selects the event and the rest splits into x = 50 and y = 15. A step with another letter
    // sends nothing.
    for (const QString& step : script.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QStringList xy = step.mid(1).split(QLatin1Char(','));
        const QPointF pos(xy.value(0).toDouble(), xy.value(1).toDouble());
        switch (step.at(0).toLatin1()) {
        case 'P':
            send(w, QEvent::MouseButtonPress, pos, Qt::LeftButton);
            break;
        case 'M':
            send(w, QEvent::MouseMove, pos, Qt::LeftButton);
            break;
        case 'R':
            send(w, QEvent::MouseButtonRelease, pos, Qt::NoButton);
            break;
        }
    }
}

// QPixmap has no comparison of contents, so both sides are turned into images and compared by
// pixels. The null check comes first because two null images compare equal, and a button without a
// picture would otherwise pass if the registry had none either.
bool isNamedAvatar(const QPixmap& p) {
    return !p.isNull() && p.toImage() == ImageRegistry::named(QStringLiteral("avatar")).toImage();
}

// Counts the mouse presses and releases that reach it.
class ClickableParent : public QWidget {
public:
    int presses = 0;
    int releases = 0;

protected:
    // Neither handler calls the base class, which would ignore the event. Qt passes a mouse event
    // that a child ignored on to its parent, so a count above zero after clicking a child means
    // the child let the event through.
    void mousePressEvent(QMouseEvent*) override { ++presses; }
    void mouseReleaseEvent(QMouseEvent*) override { ++releases; }
};

// An avatar source that answers nothing by itself. Fetches are queued with their completion, and
// the test calls a completion when it wants the answer to arrive, which makes late, empty and
// out-of-order answers repeatable.
class FakeAvatars : public AvatarSource {
public:
    // A player missing from the hash yields a default QPixmap, which is null; that is how "not
    // cached" is reported.
    QPixmap cachedAvatar(qint64 playerID) const override { return cache.value(playerID); }
    void fetchAvatar(qint64 playerID, bool useCache, Completion completion) override {
        // On failure QVERIFY returns from this function only, not from the test that caused the
        // call. The request is then not queued, so later checks on the size of pending fail as
        // well.
        QVERIFY(useCache);
        pending.append({playerID, std::move(completion)});
    }
    QPixmap placeholder() const override { return placeholderPixmap; }

    QHash<qint64, QPixmap> cache;
    // Requests in the order they were made. Entries stay after being answered, so an index keeps
    // meaning the same request for the whole test.
    QList<std::pair<qint64, Completion>> pending;
    // Its 8x8 size differs from the 30x30 and 12x12 pictures used in avatar(), so it cannot be
    // mistaken for a cached or fetched one.
    QPixmap placeholderPixmap = solidFace(8, 8, Qt::gray);
};

} // namespace

// Qt Test finds these private slots through the meta-object and runs them in declaration order. A
// slot ending in _data is not a test: it fills the table for the slot of the same name, which then
// runs once per row. A new test must be declared here to run at all.
class TestRoundedButton : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cleanup();
    void defaults();
    void bodyGeometry_data();
    void bodyGeometry();
    void imageGeometry_data();
    void imageGeometry();
    void drawSideEffects();
    void geometryBeforeFirstPaint_data();
    void geometryBeforeFirstPaint();
    void shadowUnderBodyOnly();
    void shadowFollowsItsButton();
    void mouse_data();
    void mouse();
    void pressedLookFollowsPointer();
    void disabledOpacity();
    void secondaryButton();
    void keyEquivalent();
    void countdownText_data();
    void countdownText();
    void countdownTicks();
    void autoWidth();
    void naturalSize_data();
    void naturalSize();
    void naturalSizeInLayouts();
    void selectedToggleTakesTheClick();
    void avatar();
    void suitTitleColours_data();
    void suitTitleColours();
};

// Runs after each test function and each data row, also when a check failed and the test returned
// early. Without it an offset or avatar source left by one test would change the results of the
// next.
void TestRoundedButton::cleanup() {
    Clock::setServerTimeOffsetProvider(nullptr);
    AvatarSource::install(nullptr);
}

// Pins the state of a button that has not been painted. The radius of -1 means none has been
// chosen yet, and the secondary button's rectangle is empty; both get real values in a draw, so a
// grab() before these checks would change them.
void TestRoundedButton::defaults() {
    QVXRoundedButton b(QRect(0, 0, 100, 40));
    QCOMPARE(b.title(), QStringLiteral("Rounded Button"));
    QCOMPARE(b.font().pixelSize(), 18);
    QCOMPARE(b.font().weight(), int(QFont::Bold));
    QCOMPARE(b.radius(), -1.0);
    QCOMPARE(b.shadowOffset(), QSizeF(0, -4));
    QCOMPARE(b.titleColor(), QVColors::textOnBackground());
    QCOMPARE(b.playerID(), qint64(-1));
    QCOMPARE(b.focusPolicy(), Qt::TabFocus);
    QCOMPARE(b.alphaValue(), 1.0);
    QVERIFY(!b.isCountingDown());
    QCOMPARE(b.btnRightRect(), QRectF());
}

// The expected numbers follow from a 100x40 button. At rest the shadow takes 4 at each side and 8
// below, leaving a body of 92x32 and a radius of 32 / 2 = 16. The text starts one pixel past the
// round end, 4 + 16 + 1 = 21, and is 92 - 2 * 17 = 58 wide.
void TestRoundedButton::bodyGeometry_data() {
    QTest::addColumn<QString>("variant");
    QTest::addColumn<bool>("pressed");
    QTest::addColumn<QRectF>("body");
    QTest::addColumn<double>("radius");
    QTest::addColumn<QRectF>("text");
    QTest::addColumn<double>("scale");
    QTest::newRow("rest") << "" << false << QRectF(4, 0, 92, 32) << 16.0 << QRectF(21, 1, 58, 30) << 1.0;
    // A pressed body is 2 smaller on each side, 88x28, and the scale is 28 / 32 = 0.875. The
    // radius stays at the 16 stored by the resting draw, so the text starts at 6 + 16 + 1 = 23.
    QTest::newRow("pressed") << "" << true << QRectF(6, 2, 88, 28) << 16.0 << QRectF(23, 3, 54, 26) << 0.875;
    // In this variant the radius is half of the full height, 40 / 2 = 20, not half of the 36 high
    // body.
    QTest::newRow("common") << "common" << false << QRectF(2, 0, 96, 36) << 20.0 << QRectF(23, 1, 54, 34)
                            << 1.0;
    QTest::newRow("no shadow, border 2")
        << "noShadow" << false << QRectF(2, 2, 96, 36) << 18.0 << QRectF(21, 3, 58, 34) << 1.0;
    // The offset of 2 and the blur of 1 move the body's top down by 3. Its height is 40 - 3 = 37,
    // which gives the radius 18.5 and a text start of 0 + 18.5 + 1 = 19.5.
    QTest::newRow("shadow right and up")
        << "shadowUp" << false << QRectF(0, 3, 92, 37) << 18.5 << QRectF(19.5, 4, 53, 35) << 1.0;
    QTest::newRow("text ignores radius")
        << "ignoreRadius" << false << QRectF(4, 0, 92, 32) << 16.0 << QRectF(5, 1, 90, 30) << 1.0;
    // Differs from the "pressed" row only in the state at the first draw. That draw sees the 28
    // high pressed body and stores 28 / 2 = 14, so the text begins at 6 + 14 + 1 = 21.
    QTest::newRow("first draw pressed")
        << "firstPressed" << true << QRectF(6, 2, 88, 28) << 14.0 << QRectF(21, 3, 58, 26) << 0.875;
}

void TestRoundedButton::bodyGeometry() {
    QFETCH(QString, variant);
    QFETCH(bool, pressed);
    QFETCH(QRectF, body);
    QFETCH(double, radius);
    QFETCH(QRectF, text);
    QFETCH(double, scale);
    QVXRoundedButton b(QRect(0, 0, 100, 40));
    if (variant == QLatin1String("common"))
        b.setCommon(true);
    if (variant == QLatin1String("noShadow")) {
        b.setDrawShadow(false);
        b.setBorderWidth(2);
    }
    if (variant == QLatin1String("shadowUp")) {
        b.setShadowOffset(QSizeF(3, 2));
        b.setShadowBlurRadius(1);
    }
    if (variant == QLatin1String("ignoreRadius"))
        b.setIgnoreRadiusForText(true);
    // Must come before the grab: the state during the first draw decides which radius is kept. The
    // pressed argument given to geometryForRect() below is separate and does not depend on this
    // flag.
    b.setHighlighted(variant == QLatin1String("firstPressed"));
    b.grab(); // one paint at rest (or pressed) fixes the radius and the presets
    const auto g = b.geometryForRect(b.rect(), pressed);
    QCOMPARE(g.body, body);
    QCOMPARE(g.radius, radius);
    QCOMPARE(b.radius(), radius);
    QCOMPARE(g.textArea, text);
    if (pressed)
        QCOMPARE(g.scale, scale);
}

// Rows build on the resting body (4, 0, 92, 32). An extended left image is inset by 5, giving a
// square of 32 - 10 = 22 at x = 9, and the text starts at 9 + 22 + 1 = 32. It ends at 68, as far
// from the right edge of the body as it starts from the left, so the title stays centred.
void TestRoundedButton::imageGeometry_data() {
    QTest::addColumn<QString>("variant");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QRectF>("image");
    QTest::addColumn<QRectF>("text");
    using K = QVXRoundedButton::Geometry::ImageKind;
    QTest::newRow("left extended") << "left" << int(K::Framed) << QRectF(9, 5, 22, 22)
                                   << QRectF(32, 1, 36, 30);
    QTest::newRow("right extended") << "right" << int(K::Framed) << QRectF(69, 5, 22, 22)
                                    << QRectF(32, 1, 36, 30);
    QTest::newRow("left, own size") << "leftSmall" << int(K::Free) << QRectF(12, 8, 16, 16)
                                    << QRectF(29, 1, 34, 30);
    // Without the matching room on the far side the text runs on to x = 91, so it is 62 wide where
    // the centred row above has 34.
    QTest::newRow("left, own size, not centred")
        << "leftSmallOneSide" << int(K::Free) << QRectF(12, 8, 16, 16) << QRectF(29, 1, 62, 30);
    QTest::newRow("left, own size, background")
        << "leftSmallBg" << int(K::FramedCentered) << QRectF(12, 8, 16, 16) << QRectF(32, 1, 36, 30);
    // An overlapping image leaves the text area as it is without an image, 21 to 79. Extended, it
    // takes the whole body; with its own size it is centred, at 50 - 8 = 42 and 16 - 8 = 8.
    QTest::newRow("overlaps, extended")
        << "overlaps" << int(K::Fill) << QRectF(4, 0, 92, 32) << QRectF(21, 1, 58, 30);
    QTest::newRow("overlaps, own size")
        << "overlapsSmall" << int(K::Centered) << QRectF(42, 8, 16, 16) << QRectF(21, 1, 58, 30);
    QTest::newRow("related to title") << "related" << int(K::None) << QRectF() << QRectF(21, 1, 58, 30);
}

void TestRoundedButton::imageGeometry() {
    QFETCH(QString, variant);
    QFETCH(int, kind);
    QFETCH(QRectF, image);
    QFETCH(QRectF, text);
    QVXRoundedButton b(QRect(0, 0, 100, 40));
    b.setImage(solidFace(20, 20));
    b.setImageSize(QSizeF(16, 16));
    // The variant names are parsed, so a new row must follow their scheme: the beginning gives the
    // position, "Small" anywhere turns extension off, "OneSide" drops the room on the far side and
    // a final "Bg" adds a background colour.
    b.setImagePosition(
        variant.startsWith(QLatin1String("right"))      ? QVXRoundedButton::ImagePosition::ImageRight
        : variant.startsWith(QLatin1String("overlaps")) ? QVXRoundedButton::ImagePosition::ImageOverlaps
                                                        : QVXRoundedButton::ImagePosition::ImageLeft);
    b.setImageExtended(!variant.contains(QLatin1String("Small")));
    b.setFakeImageToCenter(!variant.contains(QLatin1String("OneSide")));
    if (variant.endsWith(QLatin1String("Bg")))
        b.setImageBackgroundColor(QColor(Qt::yellow));
    b.setImageRelatedTitle(variant == QLatin1String("related"));
    // Nothing is painted in this test, so the radius is given directly as 16, the value a resting
    // draw of this size would store.
    b.setRadius(16);
    const auto g = b.geometryForRect(b.rect(), false);
    QCOMPARE(int(g.imageKind), kind);
    QCOMPARE(g.imageRect, image);
    QCOMPARE(g.textArea, text);
}

// Records that painting writes into the button. Values set by the caller before the draw are
// replaced: the common variant turns radius 3 into 40 / 2 = 20 and the offset (5, 5) into (0, -2).
// Code that reads these getters gets different answers before and after the first paint.
void TestRoundedButton::drawSideEffects() {
    QVXRoundedButton b(QRect(0, 0, 100, 40));
    b.setCommon(true);
    b.setRadius(3);
    b.setShadowOffset(QSizeF(5, 5));
    b.grab();
    QCOMPARE(b.shadowOffset(), QSizeF(0, -2));
    QCOMPARE(b.shadowBlurRadius(), 2.0);
    QCOMPARE(b.radius(), 20.0);

    QVXRoundedButton flat(QRect(0, 0, 100, 40));
    flat.setDrawShadow(false);
    flat.setImageRelatedTitle(true);
    // Checked on both sides of the grab, because it is the draw of a title-related image that
    // turns this on, not the setter.
    QVERIFY(!flat.fittingForced());
    flat.grab();
    QCOMPARE(flat.shadowOffset(), QSizeF(0, 0));
    QCOMPARE(flat.shadowBlurRadius(), 0.0);
    QCOMPARE(flat.radius(), 20.0);
    QVERIFY(flat.fittingForced());
    // The radius stays what the first draw made it, also for a pressed draw.
    flat.setHighlighted(true);
    // A draw that chose the radius anew from the smaller pressed body would give less than 20
    // here.
    flat.grab();
    QCOMPARE(flat.radius(), 20.0);

    QVXRoundedButton withRight(QRect(0, 0, 200, 60));
    withRight.setBtnRightImage(solidFace(10, 10));
    withRight.setBtnRightSize(QSizeF(20, 20));
    withRight.grab();
    // The body of a 200x60 button is 192x52 and starts at x = 4. A margin of 8 leaves a square of
    // 52 - 16 = 36, whose left edge is at 196 - 8 - 36 = 152.
    QCOMPARE(withRight.btnRightRect(), QRectF(152, 8, 36, 36));
    withRight.setBtnRightClicked(true);
    const auto held = withRight.geometryForRect(withRight.rect(), false);
    // Holding the secondary button shrinks its picture by the pressed ratio, 48 / 52, so 20
    // becomes about 18.46. The main button's pressed argument is false here, which shows that the
    // two states are independent.
    const double scale = (52.0 - 4) / 52;
    QCOMPARE(held.btnRightImageRect.size(), QSizeF(20 * scale, 20 * scale));
}

void TestRoundedButton::geometryBeforeFirstPaint_data() {
    QTest::addColumn<bool>("common");
    QTest::addColumn<bool>("shadow");
    QTest::newRow("plain") << false << true;
    QTest::newRow("common") << true << true;
    QTest::newRow("no shadow") << false << false;
}

// A title fitted to the room before the button is first drawn stays whole once it is drawn.
void TestRoundedButton::geometryBeforeFirstPaint() {
    QFETCH(bool, common);
    QFETCH(bool, shadow);
    // An odd height makes rounding visible. By the rule in bodyGeometry_data() the plain body is
    // 55 - 8 = 47 high with a radius of 23.5, and a value rounded on only one side of the paint
    // would fail the comparison.
    QVXRoundedButton b(QRect(0, 0, 341, 55));
    b.setCommon(common);
    b.setDrawShadow(shadow);
    // Both readings have to be taken before grab(), which stores the radius and shadow settings.
    // Afterwards the comparison would only set painted values against themselves.
    const QVXRoundedButton::Geometry before = b.geometryForRect(b.rect(), false);
    const qreal room = b.titleRoom();
    b.grab();
    const QVXRoundedButton::Geometry after = b.geometryForRect(b.rect(), false);
    QCOMPARE(before.body, after.body);
    QCOMPARE(before.radius, after.radius);
    QCOMPARE(before.textArea, after.textArea);
    QCOMPARE(room, b.titleRoom());
}

void TestRoundedButton::shadowUnderBodyOnly() {
    QVXRoundedButton b(QRect(0, 0, 100, 40));
    // The empty title keeps glyphs out of the sampled pixels, so (50, 16) shows the bare fill.
    b.setTitle(QString());
    const QImage rest = paintButton(&b);
    // Below the body (which ends at y = 32) the shadow shows, blurred and cast downward.
    QVERIFY(qAlpha(rest.pixel(50, 34)) > 0);
    // The first sample is 2 pixels below the body and the second is 7 below, so the shadow must
    // fade with distance. The sample at x = 1 lies beside the body, where a shadow cast downward
    // is weaker.
    QVERIFY(qAlpha(rest.pixel(50, 34)) > qAlpha(rest.pixel(50, 39)));
    QVERIFY(qAlpha(rest.pixel(1, 20)) < qAlpha(rest.pixel(50, 34)));
    QCOMPARE(qAlpha(rest.pixel(50, 0)), 255);
    QCOMPARE(QColor(rest.pixel(50, 16)), QColor(Qt::white));
    b.setHighlighted(true);
    const QImage pressed = paintButton(&b);
    // Pressed, the shadow is gone altogether. Row 1 is empty too, because the pressed body starts
    // at y = 2, while at rest row 0 was already opaque.
    QCOMPARE(qAlpha(pressed.pixel(50, 34)), 0);
    QCOMPARE(qAlpha(pressed.pixel(50, 1)), 0);
    // White blended halfway toward black.
    const QColor fill = pressed.pixel(50, 16);
    // Half of 255 is 127.5, so the tolerance of 1 accepts rounding either way.
    QVERIFY(std::abs(fill.red() - 128) <= 1);

    QVXRoundedButton clear(QRect(0, 0, 100, 40));
    clear.setTitle(QString());
    clear.setColor(Qt::transparent);
    clear.setHighlighted(true);
    // The darkening of the pressed look must not put colour on a transparent fill, or an invisible
    // button would show a box when held.
    QCOMPARE(qAlpha(paintButton(&clear).pixel(50, 16)), 0);
}

// Shadows are kept between paints: one painted before must not stand for a changed button's.
void TestRoundedButton::shadowFollowsItsButton() {
    QVXRoundedButton b(QRect(0, 0, 100, 40));
    b.setTitle(QString());
    // This first paint matters for more than its check: it leaves a black shadow behind that the
    // next paint could wrongly reuse. Black has no red, so reuse would show as a red value of 0.
    QCOMPARE(qRed(paintButton(&b).pixel(50, 34)), 0);
    b.setShadowColor(Qt::red);
    const QRgb red = paintButton(&b).pixel(50, 34);
    QVERIFY(qAlpha(red) > 0);
    QVERIFY(qRed(red) > qBlue(red));
    // Taller, its body ends 20 pixels lower and its shadow with it.
    b.resize(100, 60);
    const QImage taller = paintButton(&b);
    QVERIFY(qAlpha(taller.pixel(50, 54)) > 0);
    QVERIFY(qAlpha(taller.pixel(50, 54)) > qAlpha(taller.pixel(50, 59)));
}

// Each row plays a script on a 100x40 button, where x = 150 and y = 50 are outside. A click needs
// the press and the release inside; what happens in between only affects the drag count. With a
// handler set the clicked signal stays silent, and without one the signal takes the handler's
// place.
void TestRoundedButton::mouse_data() {
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QString>("script");
    QTest::addColumn<int>("clicks");
    QTest::addColumn<int>("actions");
    QTest::addColumn<int>("drags");
    QTest::addColumn<bool>("selected");
    QTest::addColumn<bool>("hasPressed");
    QTest::newRow("click") << "handler"
                           << "P50,15 R50,15" << 1 << 0 << 0 << true << true;
    QTest::newRow("release outside") << "handler"
                                     << "P50,15 R150,15" << 0 << 0 << 0 << false << false;
    QTest::newRow("no handler sends the action") << ""
                                                 << "P50,15 R50,15" << 0 << 1 << 0 << true << true;
    // Of the four moves only (60, 15) and (70, 10) are inside the button, hence two drags. Leaving
    // does not cancel the press, so the final release inside still counts as a click.
    QTest::newRow("drag out and back")
        << "handler"
        << "P50,15 M60,15 M150,15 M60,50 M70,10 R70,10" << 1 << 0 << 2 << true << true;
    QTest::newRow("drag out and release") << "handler"
                                          << "P50,15 M150,15 R150,15" << 0 << 0 << 0 << false << false;
    // A toggle that is already selected accepts no press, so neither the handler runs nor does
    // hasPressed change. Without the toggle flag, as in the next row, the same click goes through
    // and the selection simply stays.
    QTest::newRow("selected toggle ignores presses") << "handler toggle selected"
                                                     << "P50,15 R50,15" << 0 << 0 << 0 << true << false;
    QTest::newRow("selected stays selected") << "handler selected"
                                             << "P50,15 R50,15" << 1 << 0 << 0 << true << true;
    QTest::newRow("on-off flips") << "handler onoff selected"
                                  << "P50,15 R50,15" << 1 << 0 << 0 << false << true;
    // The first click selects and the second deselects. hasPressed ends false as well, although it
    // is true after a single click.
    QTest::newRow("two clicks") << "handler onoff"
                                << "P50,15 R50,15 P50,15 R50,15" << 2 << 0 << 0 << false << false;
    QTest::newRow("disabled") << "handler disabled"
                              << "P50,15 R50,15" << 0 << 0 << 0 << false << false;
}

void TestRoundedButton::mouse() {
    QFETCH(QString, setup);
    QFETCH(QString, script);
    QFETCH(int, clicks);
    QFETCH(int, actions);
    QFETCH(int, drags);
    QFETCH(bool, selected);
    QFETCH(bool, hasPressed);
    QVXRoundedButton b(QRect(0, 0, 100, 40));
    int clickCount = 0;
    int dragCount = 0;
    // Collects the selection as the handler saw it at each click. The button changes its selection
    // after the handler returns, so in the "on-off flips" row the handler sees true while the
    // final state is false.
    QList<bool> seen;
    if (setup.contains(QLatin1String("handler")))
        b.setClickHandler([&](QVXRoundedButton* button) {
            ++clickCount;
            seen.append(button->isSelected());
        });
    b.setDragHandler([&](QVXRoundedButton*) { ++dragCount; });
    b.setIsToggle(setup.contains(QLatin1String("toggle")));
    b.setTypeOnOff(setup.contains(QLatin1String("onoff")));
    b.setIsSelected(setup.contains(QLatin1String("selected")));
    b.setEnabled(!setup.contains(QLatin1String("disabled")));
    // Read after the setters and before the script, since it is the reference for what the first
    // handler call should have seen.
    const bool selectedBefore = b.isSelected();
    QSignalSpy action(&b, &QAbstractButton::clicked);
    play(&b, script);
    QCOMPARE(clickCount, clicks);
    QCOMPARE(int(action.count()), actions);
    QCOMPARE(dragCount, drags);
    QCOMPARE(b.isSelected(), selected);
    QCOMPARE(b.hasPressed(), hasPressed);
    QVERIFY(!b.isHighlighted());
    // The handler sees the selection from before its click.
    if (!seen.isEmpty())
        QCOMPARE(seen.first(), selectedBefore);
}

void TestRoundedButton::pressedLookFollowsPointer() {
    QVXRoundedButton b(QRect(0, 0, 100, 40));
    play(&b, QStringLiteral("P50,15"));
    QVERIFY(b.isHighlighted());
    play(&b, QStringLiteral("M150,15"));
    QVERIFY(!b.isHighlighted());
    // The point (99, 39) is the last pixel inside the widget and x = 100 is the first outside. The
    // whole widget counts, not only the painted body, which at rest ends at y = 32.
    play(&b, QStringLiteral("M99,39"));
    QVERIFY(b.isHighlighted());
    play(&b, QStringLiteral("M100,20"));
    QVERIFY(!b.isHighlighted());
    play(&b, QStringLiteral("R100,20"));
    QVERIFY(!b.isHighlighted());
}

void TestRoundedButton::disabledOpacity() {
    QVXRoundedButton b(QRect(0, 0, 100, 40));
    b.setEnabled(false);
    QCOMPARE(b.alphaValue(), 0.5);
    b.setEnabled(true);
    QCOMPARE(b.alphaValue(), 1.0);
    // With this option off, a disabled button keeps full opacity; it has to be set before the
    // disabling it should affect.
    b.setHideWhenDisabled(false);
    b.setEnabled(false);
    QCOMPARE(b.alphaValue(), 1.0);

    // A handler that disables its button ends the tracking.
    QVXRoundedButton c(QRect(0, 0, 100, 40));
    c.setDragHandler([](QVXRoundedButton* button) { button->setEnabled(false); });
    // The handler runs in the middle of the tracking and disables the button under the pointer.
    // The highlight has to go at once, and the release that still arrives must not finish the
    // click.
    play(&c, QStringLiteral("P50,15 M60,15"));
    QVERIFY(!c.isHighlighted());
    play(&c, QStringLiteral("R60,15"));
    QVERIFY(!c.hasPressed());
}

void TestRoundedButton::secondaryButton() {
    QVXRoundedButton b(QRect(0, 0, 200, 60));
    b.setBtnRightImage(solidFace(10, 10));
    b.setBtnRightSize(QSizeF(20, 20));
    int clicks = 0;
    int right = 0;
    b.setClickHandler([&](QVXRoundedButton*) { ++clicks; });
    b.setBtnRightHandler([&](QVXRoundedButton*) { ++right; });
    // Before the first draw the secondary button has no hit area.
    play(&b, QStringLiteral("P170,26 R170,26"));
    QCOMPARE(clicks, 1);
    QCOMPARE(right, 0);
    b.grab();
    // The first click left the button selected and pressed. Both are cleared so that the checks at
    // the end prove that the secondary click leaves them alone.
    b.setIsSelected(false);
    b.setHasPressed(false);
    play(&b, QStringLiteral("P170,26"));
    QVERIFY(b.btnRightClicked());
    QVERIFY(!b.isHighlighted());
    play(&b, QStringLiteral("M100,26"));
    QVERIFY(!b.btnRightClicked());
    // The press still belongs to the secondary button after the pointer left it, so coming back
    // into the 152 to 188 range and releasing there completes its click. The main handler stays at
    // its single call from before.
    play(&b, QStringLiteral("M160,20 R160,20"));
    QCOMPARE(right, 1);
    QCOMPARE(clicks, 1);
    QVERIFY(!b.btnRightClicked());
    QVERIFY(!b.isSelected());
    QVERIFY(!b.hasPressed());
    // Released outside the secondary button: nothing.
    play(&b, QStringLiteral("P170,26 R100,26"));
    QCOMPARE(right, 1);
    QCOMPARE(clicks, 1);
}

void TestRoundedButton::keyEquivalent() {
    QVXRoundedButton b(QRect(0, 0, 100, 40));
    int clicks = 0;
    b.setClickHandler([&](QVXRoundedButton*) { ++clicks; });
    QSignalSpy action(&b, &QAbstractButton::clicked);
    // Without a shortcut nothing matches and the call returns false; a different key does the same
    // further down. The return value tells the caller whether the key was used.
    QVERIFY(!b.performKeyEquivalent(QKeySequence(QStringLiteral("Ctrl+K"))));
    b.setShortcut(QKeySequence(QStringLiteral("Ctrl+K")));
    QVERIFY(!b.performKeyEquivalent(QKeySequence(QStringLiteral("Ctrl+J"))));
    QVERIFY(b.performKeyEquivalent(QKeySequence(QStringLiteral("Ctrl+K"))));
    // Unlike a mouse click, the keyboard path both emits the signal and calls the handler, and it
    // leaves the selection unchanged.
    QCOMPARE(int(action.count()), 1);
    QCOMPARE(clicks, 1);
    QVERIFY(!b.isSelected());
    // Delivered as the shortcut system does: the action at once, then the handler.
    QShortcutEvent shortcut(QKeySequence(QStringLiteral("Ctrl+K")), 0);
    QApplication::sendEvent(&b, &shortcut);
    QCOMPARE(int(action.count()), 2);
    QCOMPARE(clicks, 2);
    b.setEnabled(false);
    // A disabled button refuses its own key, returning false without running the handler.
    QVERIFY(!b.performKeyEquivalent(QKeySequence(QStringLiteral("Ctrl+K"))));
    QCOMPARE(clicks, 2);
}

// Hours appear from one hour up and days from one day up, with the singular for one: 86400 + 7200
// + 180 + 4 seconds read "01 day 02:03:04". A positive offset means the server is ahead, so it
// shortens the rest: 100 - 30 = 70 seconds, "01:10". A time already past reads "00:00", not a
// negative value.
void TestRoundedButton::countdownText_data() {
    QTest::addColumn<qint64>("secondsLeft");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<int>("offset"); // -1: no server context
    QTest::addColumn<QString>("expected");
    QTest::newRow("one day") << qint64(86400 + 2 * 3600 + 3 * 60 + 4) << "%@" << 0 << "01 day 02:03:04";
    QTest::newRow("days") << qint64(3 * 86400 + 9) << "%@" << 0 << "03 days 00:00:09";
    QTest::newRow("one hour") << qint64(3600) << "%@" << 0 << "01:00:00";
    QTest::newRow("minutes") << qint64(59 * 60 + 5) << "%@" << 0 << "59:05";
    QTest::newRow("pattern") << qint64(65) << "Starts in %@" << 0 << "Starts in 01:05";
    QTest::newRow("empty pattern") << qint64(65) << "" << 0 << "";
    QTest::newRow("server ahead") << qint64(100) << "%@" << 30 << "01:10";
    QTest::newRow("no server context") << qint64(100) << "%@" << -1 << "01:40";
    QTest::newRow("end reached") << qint64(0) << "%@" << 0 << "00:00";
    QTest::newRow("end passed") << qint64(-3700) << "%@" << 0 << "00:00";
    QTest::newRow("passed by the offset") << qint64(10) << "%@" << 60 << "00:00";
}

void TestRoundedButton::countdownText() {
    QFETCH(qint64, secondsLeft);
    QFETCH(QString, pattern);
    QFETCH(int, offset);
    QFETCH(QString, expected);
    test::ManualClock clock;
    if (offset < 0)
        Clock::setServerTimeOffsetProvider(nullptr);
    else
        Clock::setServerTimeOffsetProvider([offset] { return double(offset); });
    QVXRoundedButton b(QRect(0, 0, 100, 40));
    b.setTextPattern(pattern);
    b.setEndDate(clock.now().addSecs(secondsLeft));
    QCOMPARE(b.countdownText(), expected);
}

// Calls timerTick() by hand after moving the clock, so each step is exact. Only the last part
// relies on the real timer.
void TestRoundedButton::countdownTicks() {
    test::ManualClock clock;
    QVXRoundedButton b(QRect(0, 0, 100, 40));
    b.setTextPattern(QStringLiteral("%@"));
    b.timerTick(); // no end date: nothing
    QCOMPARE(b.title(), QStringLiteral("Rounded Button"));
    b.setEndDate(clock.now().addMSecs(2500));
    b.start();
    QVERIFY(b.isCountingDown());
    // start() writes the first text itself, without waiting for a tick. Fractions are cut off, so
    // 2.5 seconds left read "00:02".
    QCOMPARE(b.title(), QStringLiteral("00:02"));
    clock.advance(1);
    b.timerTick();
    QCOMPARE(b.title(), QStringLiteral("00:01"));
    b.start(); // restarts
    QVERIFY(b.isCountingDown());
    clock.advance(2);
    // The end is now 1.5 - 2 = -0.5 seconds away. The tick that notices this stops the countdown
    // but leaves the last title in place, so no "00:00" appears.
    b.timerTick();
    QVERIFY(!b.isCountingDown());
    QCOMPARE(b.title(), QStringLiteral("00:01"));

    // The offset decides the end only when it is at least a whole second.
    Clock::setServerTimeOffsetProvider([] { return 0.9; });
    // Half a second is left. An offset of 0.9 would put the end in the past if it counted in full,
    // yet the countdown goes on; at 1.0 the next tick ends it.
    b.setEndDate(clock.now().addMSecs(500));
    b.start();
    b.timerTick();
    QVERIFY(b.isCountingDown());
    QCOMPARE(b.title(), QStringLiteral("00:00"));
    Clock::setServerTimeOffsetProvider([] { return 1.0; });
    b.timerTick();
    QVERIFY(!b.isCountingDown());

    // The timer itself drives the ticks.
    Clock::setServerTimeOffsetProvider(nullptr);
    // A short interval lets a tick arrive well within the 2000 ms limit below. The manual clock
    // jumps past the end after the start, and the waiting macro runs the event loop so that the
    // timer can fire and notice it.
    b.setCountdownInterval(10);
    b.setEndDate(clock.now().addSecs(30));
    b.start();
    clock.advance(31);
    QTRY_VERIFY_WITH_TIMEOUT(!b.isCountingDown(), 2000);
}

// Each expectation adds the fixed parts to the measured title. With no radius chosen the extra
// room is 10 + 2 + 44, and with a radius of 10 it is only 12. The steps build on one another, so
// their order matters.
void TestRoundedButton::autoWidth() {
    QWidget parent;
    parent.resize(400, 100);
    QVXRoundedButton b(QRect(0, 0, 100, 40), &parent);
    b.setTitle(QStringLiteral("Play"));
    const qreal text = QFontMetricsF(b.font())
                           .boundingRect(QRectF(0, 0, 1e6, 40), Qt::AlignHCenter | Qt::AlignTop, b.title())
                           .width();
    QCOMPARE(b.titleAutoWidthSize(), text + 10 + 2 + 44);
    b.setRadius(10);
    QCOMPARE(b.titleAutoWidthSize(), text + 12);
    b.setImage(solidFace(20, 20));
    b.setImageSize(QSizeF(16, 16));
    // The image's room of 16 + 10 - 8 = 18 counts twice, once for the picture and once on the far
    // side to keep the title centred. After setFakeImageToCenter(false) it is counted once.
    QCOMPARE(b.titleAutoWidthSize(), text + 12 + 2 * (16 + 10 - 8));
    b.setImageSize(QSizeF(0, 0));
    b.setFakeImageToCenter(false);
    QCOMPARE(b.titleAutoWidthSize(), text + 12 + 10 + (40 - 10 + 4));

    b.titleAutoWidthWithPadding(5);
    const int w = b.width();
    // A padding of 5 applies to each side, adding 10. Widget widths are whole pixels and the sum
    // is rounded up, so the end of the title is not cut.
    QCOMPARE(w, int(std::ceil(text + 12 + 10 + 34 + 10)));
    b.titleAutoWidth();
    // Equal limits mean the width is now fixed, so a layout cannot stretch or shrink the button.
    QCOMPARE(b.minimumWidth(), b.maximumWidth());
    QCOMPARE(b.width(), w - 10);

    parent.resize(50, 100);
    // The parent's width is the upper limit, however long the title is.
    QCOMPARE(b.titleAutoWidthSize(), 50.0);
}

void TestRoundedButton::naturalSize_data() {
    QTest::addColumn<QString>("variant");
    // The row names double as the variant strings that naturalSize() compares, so a name changed
    // here must change there too; otherwise the row silently tests the plain button.
    for (const char* v :
         {"plain", "long title", "subtitle", "image left", "small image left", "image above", "related image",
          "secondary button", "common", "no shadow", "border", "radius 4", "two lines"})
        QTest::newRow(v) << QString::fromLatin1(v);
}

// At its natural size the title is laid out whole, whatever takes room beside it.
void TestRoundedButton::naturalSize() {
    QFETCH(QString, variant);
    QVXRoundedButton b;
    b.setTitle(QStringLiteral("Play now"));
    if (variant == u"long title")
        b.setTitle(QStringLiteral("Join the weekly tournament of the club"));
    if (variant == u"two lines")
        b.setTitle(QStringLiteral("Bridge\nclub"));
    if (variant == u"subtitle")
        b.setSubtitle(QStringLiteral("three deals left today"));
    if (variant == u"image left") {
        b.setImage(solidFace(64, 48));
        b.setImagePosition(QVXRoundedButton::ImagePosition::ImageLeft);
    }
    if (variant == u"small image left") {
        b.setImage(solidFace(64, 64));
        b.setImageExtended(false);
        b.setImageSize(QSizeF(30, 30));
        b.setImagePosition(QVXRoundedButton::ImagePosition::ImageLeft);
    }
    if (variant == u"image above") {
        b.setImage(solidFace(40, 40));
        b.setImagePosition(QVXRoundedButton::ImagePosition::ImageAbove);
    }
    if (variant == u"related image") {
        b.setImage(solidFace(24, 24));
        b.setImageRelatedTitle(true);
        b.setImagePosition(QVXRoundedButton::ImagePosition::ImageLeft);
    }
    if (variant == u"secondary button") {
        b.setBtnRightImage(solidFace(20, 20));
        b.setBtnRightSize(QSizeF(20, 20));
    }
    b.setCommon(variant == u"common");
    b.setDrawShadow(variant != u"no shadow");
    if (variant == u"border") {
        b.setBorderWidth(3);
        b.setBorderColor(QColor(Qt::blue));
    }
    if (variant == u"radius 4")
        b.setRadius(4);

    // The hint is taken before the first paint and compared again after it. If the draw's own
    // radius and shadow settings altered the size, a layout would have to move things once the
    // button appeared.
    const QSize hint = b.sizeHint();
    b.resize(hint);
    QImage image(hint, QImage::Format_ARGB32_Premultiplied);
    b.render(&image); // the paint's own settings (radius, shadow presets) are in force from here on
    QCOMPARE(b.sizeHint(), hint);
    const QVXRoundedButton::Geometry g = b.geometryForRect(QRectF(QPointF(0, 0), QSizeF(hint)), false);
    const QFontMetricsF metrics(b.font());
    qreal titleWidth = 0;
    // The widest line decides the width, as a title may hold line breaks; the height below counts
    // one font line more than there are breaks, plus the subtitle if there is one.
    for (const QString& line : b.title().split(u'\n'))
        titleWidth = qMax(titleWidth, metrics.horizontalAdvance(line));
    const qreal titleHeight = metrics.height() * (b.title().count(u'\n') + 1) +
                              (b.subtitle().isEmpty() ? 0 : QFontMetricsF(b.subtitleFont()).height());
    // A title-related image gets no rectangle of its own and shares the text area, so its 24
    // pixels must fit there beside the title.
    QVERIFY2(g.textArea.width() >= titleWidth + (b.imageRelatedTitle() ? 24 : 0),
             qPrintable(QStringLiteral("%1 < %2").arg(g.textArea.width()).arg(titleWidth)));
    QVERIFY2(g.textArea.height() >= titleHeight - 1,
             qPrintable(QStringLiteral("%1 < %2").arg(g.textArea.height()).arg(titleHeight)));
    QVERIFY(g.body.left() >= 0 && g.body.right() <= hint.width());
    QVERIFY(g.body.top() >= 0 && g.body.bottom() <= hint.height());
    // Extended images are left out; one with its own size must lie entirely within the body.
    if (g.imageKind != QVXRoundedButton::Geometry::ImageKind::None && !b.imageExtended())
        QVERIFY(g.body.contains(g.imageRect));
    // The text area itself may reach under the secondary button, so the check uses the right end
    // of the title: the area's centre plus half of the title width.
    if (g.hasRightButton) // the title is centred in its area
        QVERIFY(g.btnRightRect.left() >= g.textArea.center().x() + titleWidth / 2);

    // The minimum keeps the height and the round ends, not the whole title.
    const QSize minimum = b.minimumSizeHint();
    QCOMPARE(minimum.height(), hint.height());
    QVERIFY(minimum.width() > 0 && minimum.width() <= hint.width());
    // Half the hint is a loose bound, but a minimum that included the long title could not meet
    // it.
    if (variant == u"long title")
        QVERIFY(minimum.width() < hint.width() / 2);
}

void TestRoundedButton::naturalSizeInLayouts() {
    QWidget window;
    // The layout belongs to the window and addWidget() hands the buttons to it too, so all of them
    // are deleted with the window at the end of the test.
    auto* column = new QVBoxLayout(&window);
    auto* first = new QVXRoundedButton;
    first->setTitle(QStringLiteral("Play"));
    auto* second = new QVXRoundedButton;
    second->setTitle(QStringLiteral("Join the weekly tournament"));
    second->setSubtitle(QStringLiteral("starts at nine"));
    column->addWidget(first);
    column->addWidget(second);
    window.show();
    // Sizes are read only after the window is exposed, when the layout has placed its children.
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY(first->height() > QFontMetrics(first->font()).height());
    // Both buttons get exactly their hinted height, while the width may grow with the column. The
    // second is taller because of its subtitle.
    QCOMPARE(first->height(), first->sizeHint().height());
    QCOMPARE(second->height(), second->sizeHint().height());
    QVERIFY(second->height() > first->height());
    QVERIFY(second->width() >= second->sizeHint().width());
}

// A press that the selected toggle does not act on must still be accepted. If the button ignored
// it, Qt would hand it to the parent, and a click on the button would operate whatever lies behind
// it.
void TestRoundedButton::selectedToggleTakesTheClick() {
    ClickableParent parent;
    parent.resize(200, 100);
    auto* b = new QVXRoundedButton(QRect(10, 10, 100, 40), &parent);
    int clicks = 0;
    b->setClickHandler([&](QVXRoundedButton*) { ++clicks; });
    b->setIsToggle(true);
    b->setIsSelected(true);
    QSignalSpy action(b, &QAbstractButton::clicked);
    parent.show();
    QVERIFY(QTest::qWaitForWindowExposed(&parent));
    QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(50, 20));
    // The double click is tested separately because it is its own event type. QWidget's default
    // handling turns one into a press, so one that got through would show in the parent's count as
    // well.
    QTest::mouseDClick(b, Qt::LeftButton, {}, QPoint(50, 20));
    QCOMPARE(parent.presses, 0);
    QCOMPARE(parent.releases, 0);
    QCOMPARE(clicks, 0);
    QCOMPARE(action.count(), 0);
    QVERIFY(b->isSelected());
    QVERIFY(!b->isHighlighted());
    // Once unselected it is an ordinary button again, and still keeps its clicks.
    b->setIsSelected(false);
    QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(50, 20));
    QCOMPARE(clicks, 1);
    QCOMPARE(parent.presses + parent.releases, 0);
    // Outside the button the parent gets the click.
    QTest::mouseClick(&parent, Qt::LeftButton, {}, QPoint(150, 80));
    // Confirms that the parent does count clicks, without which the zeros above would prove
    // nothing.
    QCOMPARE(parent.presses, 1);
}

// Follows one button through a cached picture, pending fetches, an outdated answer, an empty
// answer and its own deletion. The local pointer keeps the fake alive after the source is
// uninstalled.
void TestRoundedButton::avatar() {
    auto avatars = std::make_shared<FakeAvatars>();
    avatars->cache.insert(7, solidFace(30, 30, Qt::blue));
    AvatarSource::install(avatars);
    QVXRoundedButton b(QRect(0, 0, 100, 40));

    // With false as the second argument the named picture is used even though player 7 has one in
    // the cache. With true the cached 30x30 picture is taken at once and nothing is fetched.
    b.setAvatarForPlayer(7, false);
    QCOMPARE(b.playerID(), qint64(7));
    QVERIFY(isNamedAvatar(b.image()));
    b.setAvatarForPlayer(7, true);
    QCOMPARE(b.image().size(), QSize(30, 30));
    QVERIFY(avatars->pending.isEmpty());

    b.setAvatarForPlayer(8, true);
    QVERIFY(isNamedAvatar(b.image()));
    QCOMPARE(avatars->pending.size(), 1);
    // Asking for another player makes the earlier request outdated. An answer must be checked
    // against the player shown now, or the picture of player 8 would appear on the button of
    // player 9.
    b.setAvatarForPlayer(9, true);
    QCOMPARE(avatars->pending.size(), 2);
    avatars->pending.at(0).second(solidFace(12, 12)); // late answer for player 8
    QVERIFY(isNamedAvatar(b.image()));
    avatars->pending.at(1).second(QPixmap()); // none: the placeholder stays
    QVERIFY(isNamedAvatar(b.image()));
    // The empty answer did not count as a result, so asking again for the same player starts a
    // third fetch, and this time the 12x12 picture is taken over.
    b.setAvatarForPlayer(9, true);
    avatars->pending.at(2).second(solidFace(12, 12));
    QCOMPARE(b.image().size(), QSize(12, 12));

    // A completion after the button is gone does nothing.
    auto* gone = new QVXRoundedButton(QRect(0, 0, 100, 40));
    gone->setAvatarForPlayer(10, true);
    delete gone;
    // The source still holds the completion of a deleted button, so the completion itself has to
    // notice that its button is gone.
    avatars->pending.last().second(solidFace(12, 12));

    // Without a picture source the named picture still shows.
    AvatarSource::install(nullptr);
    b.setAvatarForPlayer(11, true);
    QVERIFY(isNamedAvatar(b.image()));
}

// The same heart appears with two different endings: U+FE0F asks for the emoji form, which brings
// its own red, and U+FE0E for the text form, which takes the title colour. The spade shows that
// the emoji form alone does not produce red.
void TestRoundedButton::suitTitleColours_data() {
    QTest::addColumn<QString>("title");
    QTest::addColumn<bool>("red");
    QTest::newRow("heart as emoji") << QStringLiteral(u"3\u2665\uFE0F") << true;
    QTest::newRow("diamond as emoji") << QStringLiteral(u"A\u2666\uFE0F") << true;
    QTest::newRow("spade as emoji") << QStringLiteral(u"K\u2660\uFE0F") << false;
    QTest::newRow("heart as text") << QStringLiteral(u"3\u2665\uFE0E") << false;
}

// A suit drawn as an emoji keeps its colours in a title, as the answers of a lesson show cards.
void TestRoundedButton::suitTitleColours() {
    QFETCH(QString, title);
    QFETCH(bool, red);
    QVXRoundedButton b(QRect(0, 0, 120, 50));
    b.setColor(QVColors::lightBackground());
    b.setTitleColor(QVColors::textOnBackground());
    b.setTitle(title);
    // Fill and title colour are set explicitly above, so that red in the grabbed picture can be
    // put down to the glyph. The threshold of 10 keeps slight traces of red from counting.
    QCOMPARE(test::inksOf(b.grab().toImage()).red > 10, red);
}

// Supplies main() with a QApplication, which widgets and pixmaps need. The moc file is included
// below it because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(TestRoundedButton)
#include "tst_roundedbutton.moc"
