/*
 * Tests CardView, the table's picture of one card: the artwork it picks, its tint and mask, its
 * clicks, its moves and rocking, its sort order and what it paints. Cards read the game, back and
 * speed from a fake settings object, so a test changes a field and then either builds a card or
 * posts the matching notification to make existing cards take it up. Painting is checked by
 * rendering a scene into an image and comparing it with the same artwork drawn directly, pixel by
 * pixel for quarter turns and by centre, area and axis for other angles. Moves are either ended at
 * once with finishAnimations or left to the event loop, which must run before a completion
 * callback fires.
 */
#include "FakeSettings.h"
#include "platform/NotificationCenter.h"
#include "settings/SettingsNotifications.h"
#include "ui/kit/CardArt.h"
#include "ui/kit/ImageRegistry.h"
#include "ui/kit/UserActivity.h"
#include "ui/table/CardView.h"
#include "ui/table/CardViewDelegate.h"

#include <QGraphicsScene>
#include <QGraphicsView>
#include <QPainter>
#include <QtMath>
#include <QtTest>

#include <algorithm>
#include <cmath>

using namespace qv;

namespace {

// Values count up from the two, so 0 is a two, 8 a ten and 12 an ace. Colours are 0 spades, 1
// hearts, 2 clubs and 3 diamonds, as the expected names below show.
CardPtr card(qint64 value, qint64 color) {
    return std::make_shared<Card>(value, color, 0);
}

QRectF baseFrame() {
    return QRectF(QPointF(0, 0), CardView::cardSize());
}

// The scene painted the way the table's view paints it.
QImage paintedScene(QGraphicsScene& scene) {
    // One image pixel per scene unit, on a transparent ground, so an empty target rectangle in
    // render covers the scene exactly and whatever is not transparent was painted by an item.
    QImage image(scene.sceneRect().size().toSize(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    scene.render(&painter, QRectF(), scene.sceneRect());
    return image;
}

// What a card centred there must show, drawn from the artwork itself and turned by the painter.
QImage expectedCard(const QString& name, const QPointF& centre, const QSize& size, qreal sceneAngle,
                    const QSize& canvas) {
    // The face is drawn upright at its own size first and turned afterwards as a finished picture.
    // A name that parses as neither a face nor a back leaves it transparent.
    QImage face(size, QImage::Format_ARGB32_Premultiplied);
    face.fill(Qt::transparent);
    {
        // The block ends this painter before the face is read as the source of the second drawing.
        QPainter painter(&face);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
        if (const auto parsed = CardArt::parseFaceName(name))
            CardArt::drawFace(painter, QRectF(face.rect()), *parsed);
        else if (const auto back = CardArt::parseBackName(name))
            CardArt::drawBack(painter, QRectF(face.rect()), *back);
    }
    QImage image(canvas, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.translate(centre);
    painter.rotate(sceneAngle);
    // The origin is already at the card's centre, so half the size is taken off. For the sizes
    // used here, 100 x 156 and 120 x 188, both halves are whole; with quarter turns each face
    // pixel then lands on one canvas pixel and nothing is resampled.
    painter.drawImage(QPointF(-size.width() / 2.0, -size.height() / 2.0), face);
    return image;
}

// Pixels where any channel differs by more than a rounding step.
int differingPixels(const QImage& a, const QImage& b) {
    int count = 0;
    // Rows and columns follow the first image, so the second must be at least as large, and both
    // must hold 32-bit pixels.
    for (int y = 0; y < a.height(); ++y) {
        const auto* p = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const auto* q = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x) {
            const int d = qMax(qMax(qAbs(qRed(p[x]) - qRed(q[x])), qAbs(qGreen(p[x]) - qGreen(q[x]))),
                               qMax(qAbs(qBlue(p[x]) - qBlue(q[x])), qAbs(qAlpha(p[x]) - qAlpha(q[x]))));
            // The largest of the four channel differences decides: 2 still counts as equal, 3 does
            // not.
            count += d > 2 ? 1 : 0;
        }
    }
    return count;
}

// Where the opaque part of an image lies: its centre, its area in pixels and the angle of its long
// axis in degrees, from the alpha channel's moments.
struct Footprint {
    QPointF centre;
    qreal area = 0;
    qreal axis = 0;
};

// Expects 32-bit pixels and measures in image pixels, whatever device pixel ratio the image
// carries. Each pixel is placed at its index rather than its middle, which shifts every centre by
// the same half pixel and cancels when two footprints are subtracted.
Footprint footprintOf(const QImage& image) {
    qreal m = 0, sx = 0, sy = 0, sxx = 0, syy = 0, sxy = 0;
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            // Alpha serves as the weight, so an edge pixel covered by half adds half a pixel. This
            // lets centre and area resolve less than one pixel.
            const qreal a = qAlpha(line[x]) / 255.0;
            m += a;
            sx += a * x;
            sy += a * y;
            sxx += a * x * x;
            syy += a * y * y;
            sxy += a * x * y;
        }
    }
    // A fully transparent image would divide by zero below; it gives a zero footprint instead.
    if (m == 0)
        return {};
    const QPointF c(sx / m, sy / m);
    // Subtracting the squared centre turns the raw sums into spreads around the centre, so the
    // axis does not depend on where the card lies.
    const qreal mu20 = sxx / m - c.x() * c.x(), mu02 = syy / m - c.y() * c.y(),
                mu11 = sxy / m - c.x() * c.y();
    // Halving atan2 gives an axis between -90 and 90 degrees, without telling top from bottom. An
    // upright card sits where 90 jumps to -90, so comparing axes by plain subtraction suits only
    // cards turned well away from upright, as the rows of turnedCardKeepsItsPlace are: 20 degrees
    // gives an axis near 70.
    return {c, m, qRadiansToDegrees(0.5 * std::atan2(2 * mu11, mu20 - mu02))};
}

// Keeps the touched cards in order, so a test can tell both which card got the click and that no
// second one did. It does not own them.
struct Recorder : CardViewDelegate {
    QList<CardView*> touched;
    void cardTouched(CardView* view) override { touched << view; }
};

} // namespace

// Qt Test runs init before and cleanup after each test function, and once per data row. A slot
// ending in _data supplies the rows for the slot of the same name without the ending.
class TestCardView : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void faceNames_data();
    void faceNames();
    void backNames_data();
    void backNames();
    void settingsNotifications();
    void unknownCardGameKeepsStyle();
    void tint();
    void tintFollowsResize();
    void clickOnlyAtFullOpacity();
    void maskShowsUpperBand();
    void moveEndsAtExactGeometry();
    void timedMoveCompletesOnce();
    void moveTakenOverCompletesBoth();
    void turnAndMoveShowsFaceAndRounds();
    void rockingWhileWaiting();
    void sortOrder();
    void paintedFaceFollowsSizeAndCardSet_data();
    void paintedFaceFollowsSizeAndCardSet();
    void turnedCardKeepsItsPlace_data();
    void turnedCardKeepsItsPlace();

private:
    // Shared with the installed settings source, so a field written here is what cards read next.
    std::shared_ptr<test::FakeSettings> m_settings;
};

// Fresh settings for each run, so a game, back or speed set by one test cannot reach the next.
// Tests that set nothing get the French two-colour faces.
void TestCardView::init() {
    m_settings = std::make_shared<test::FakeSettings>();
    PlayerSettingsSource::install(m_settings);
}

// Also runs after a failed check has left a test early. The activity handler must go because
// clickOnlyAtFullOpacity installs one that refers to a local variable of its own.
void TestCardView::cleanup() {
    PlayerSettingsSource::install(nullptr);
    UserActivity::setHandler(nullptr);
}

// A face name is rank and suit, then language, then style. Only clubs and diamonds have a
// four-colour form, so hearts and spades fall back to 2c under a 4c game; large symbols replace
// the style with 2g for every suit and keep the language, so us-4c gives us-2g.
void TestCardView::faceNames_data() {
    QTest::addColumn<QString>("game");
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("color");
    QTest::addColumn<bool>("large");
    QTest::addColumn<QString>("name");
    QTest::newRow("ace of spades fr") << "fr" << 12 << 0 << false << "AS-fr-2c";
    QTest::newRow("ten of diamonds us-4c") << "us-4c" << 8 << 3 << false << "TD-us-4c";
    QTest::newRow("two of clubs fr-4c") << "fr-4c" << 0 << 2 << false << "2C-fr-4c";
    QTest::newRow("hearts stay two-colour in fr-4c") << "fr-4c" << 10 << 1 << false << "QH-fr-2c";
    QTest::newRow("spades stay two-colour in us-4c") << "us-4c" << 9 << 0 << false << "JS-us-2c";
    QTest::newRow("clubs two-colour in us") << "us" << 11 << 2 << false << "KC-us-2c";
    QTest::newRow("nine of diamonds fr") << "fr" << 7 << 3 << false << "9D-fr-2c";
    QTest::newRow("large symbols win over four colours") << "us-4c" << 5 << 3 << true << "7D-us-2g";
    QTest::newRow("large symbols fr") << "fr" << 12 << 1 << true << "AH-fr-2g";
}

void TestCardView::faceNames() {
    QFETCH(QString, game);
    QFETCH(int, value);
    QFETCH(int, color);
    QFETCH(bool, large);
    QFETCH(QString, name);
    m_settings->game = game;
    // The game is set before the card is built, as no notification is posted here. The card starts
    // face down with back index 0, so the face appears only after showFront.
    CardView view(baseFrame(), card(value, color), 0, true, large);
    QCOMPARE(view.imageName(), QStringLiteral("back-1"));
    QVERIFY(!view.frontVisible());
    view.showFront();
    QVERIFY(view.frontVisible());
    QCOMPARE(view.frontImage(), name);
    QCOMPARE(view.imageName(), name);
    QVERIFY(!ImageRegistry::named(name).isNull());
}

// The index counts from 0 and the name from 1, so index 9 is back-10, the last one drawn.
void TestCardView::backNames_data() {
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("drawn");
    QTest::newRow("first") << 0 << "back-1" << true;
    QTest::newRow("fifth") << 4 << "back-5" << true;
    QTest::newRow("last") << 9 << "back-10" << true;
    QTest::newRow("beyond the designs") << 10 << "back-11" << false;
}

void TestCardView::backNames() {
    QFETCH(int, index);
    QFETCH(QString, name);
    QFETCH(bool, drawn);
    CardView view(baseFrame(), card(0, 0), quint64(index), true);
    // The name is derived from the index even when no picture exists; only imageName reports the
    // missing picture, as an empty string.
    QCOMPARE(view.backImage(), name);
    // A back without a picture leaves the card blank rather than showing another design.
    QCOMPARE(view.imageName(), drawn ? name : QString());
}

void TestCardView::settingsNotifications() {
    CardView up(baseFrame(), card(12, 2), 0, false);
    CardView down(baseFrame(), card(12, 2), 0, true);
    QCOMPARE(up.imageName(), QStringLiteral("AC-fr-2c"));

    m_settings->game = QStringLiteral("us-4c");
    m_settings->back = 6;
    // Both settings have changed by now but only the game is announced, so the face-down card must
    // go on showing its old back until the second notification.
    NotificationCenter::defaultCenter().post(kSettingsCardGameChanged);
    QCOMPARE(up.imageName(), QStringLiteral("AC-us-4c"));
    QCOMPARE(down.imageName(), QStringLiteral("back-1"));

    NotificationCenter::defaultCenter().post(kSettingsCardBackChanged);
    QCOMPARE(down.imageName(), QStringLiteral("back-7"));
    QCOMPARE(up.imageName(), QStringLiteral("AC-us-4c"));
    // The face-up card took the new back too, and shows it once turned.
    up.showBack();
    QCOMPARE(up.imageName(), QStringLiteral("back-7"));
    down.showFront();
    QCOMPARE(down.imageName(), QStringLiteral("AC-us-4c"));
}

void TestCardView::unknownCardGameKeepsStyle() {
    // An unknown game must not reset a card to the default: the card built under "us" keeps
    // language 2 through the change to "de".
    m_settings->game = QStringLiteral("us");
    CardView view(baseFrame(), card(3, 1), 0, false);
    QCOMPARE(view.language(), 2);
    m_settings->game = QStringLiteral("de");
    NotificationCenter::defaultCenter().post(kSettingsCardGameChanged);
    QCOMPARE(view.language(), 2);
    QCOMPARE(view.imageName(), QStringLiteral("5H-us-2c"));
    // With no settings source at all a card can still be built, and it takes the French two-colour
    // face.
    PlayerSettingsSource::install(nullptr);
    CardView fresh(baseFrame(), card(3, 1), 0, false);
    QCOMPARE(fresh.imageName(), QStringLiteral("5H-fr-2c"));
}

void TestCardView::tint() {
    // The tint applies to faces only: a card showing its back ignores the request and makes no
    // overlay.
    CardView down(baseFrame(), card(0, 0), 2, true);
    down.tintWithColor(QColor(Qt::black));
    QVERIFY(!down.tinted());
    QVERIFY(!down.overlayVisible());
    QCOMPARE(down.imageName(), QStringLiteral("back-3"));

    CardView up(baseFrame(), card(0, 0), 2, false);
    up.tintWithColor(QColor(Qt::black));
    QVERIFY(up.tinted());
    QVERIFY(up.overlayVisible());
    // The overlay keeps the colour it was made with.
    up.tintWithColor(QColor(Qt::red));
    QCOMPARE(*up.overlayColor(), QColor(Qt::black));
    // Removing the tint hides the overlay without dropping it, so the later request for red brings
    // the black one back.
    up.tintWithColor(std::nullopt);
    QVERIFY(!up.tinted());
    QVERIFY(!up.overlayVisible());
    up.tintWithColor(QColor(Qt::red));
    QVERIFY(up.overlayVisible());
    QCOMPARE(*up.overlayColor(), QColor(Qt::black));

    // Darkened to half brightness inside the border, the corners left alone.
    QImage image(212, 330, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        // A card's own coordinates have their origin at its centre, so the painter moves there
        // before calling paint directly. The null option and widget mean paint has to manage
        // without them.
        painter.translate(106, 165);
        up.paint(&painter, nullptr, nullptr);
    }
    const QColor centre = image.pixelColor(106, 40);
    // White at half brightness is about 127. The red channel also tells the colours apart, since a
    // half-strength red overlay would leave it at 255 on white.
    QVERIFY2(centre.red() > 110 && centre.red() < 145, qPrintable(QString::number(centre.red())));
    QCOMPARE(image.pixelColor(0, 0).alpha(), 0);
}

// The overlay must be recomputed by setSize, since the tint is set before the resize. For a width
// of 100 the border is 0.95 on every side, giving a rectangle of 98.1 x 158.1 and a corner radius
// of 0.075 x 98.1, about 7.36.
void TestCardView::tintFollowsResize() {
    CardView view(baseFrame(), card(5, 3), 0, false);
    view.tintWithColor(QColor(Qt::black));
    view.setSize(QSizeF(100, 160));
    const qreal inset = 0.0095 * 100;
    const QRectF expected(-50 + inset, -80 + inset, 100 - 2 * inset, 160 - 2 * inset);
    QCOMPARE(view.overlayRect(), expected);
    QCOMPARE(view.overlayCornerRadius(), 0.075 * expected.width());
}

void TestCardView::clickOnlyAtFullOpacity() {
    int activity = 0;
    UserActivity::setHandler([&activity] { ++activity; });
    QGraphicsScene scene(0, 0, 400, 400);
    QGraphicsView window(&scene);
    // Slightly larger than the 400 x 400 scene, so the whole scene fits in the view.
    window.setFixedSize(420, 420);
    window.setSceneRect(0, 0, 400, 400);
    Recorder delegate;
    // The scene takes ownership of both cards when they are added. They overlap at (150, 200), the
    // point clicked throughout.
    auto* below = new CardView(QRectF(100, 100, 106, 165), card(1, 1), 0, false);
    auto* above = new CardView(QRectF(110, 110, 106, 165), card(2, 1), 0, false);
    below->setDelegate(&delegate);
    above->setDelegate(&delegate);
    scene.addItem(below);
    scene.addItem(above);
    above->setZValue(1);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QPoint at = window.mapFromScene(QPointF(150, 200));

    QTest::mouseClick(window.viewport(), Qt::LeftButton, {}, at);
    QCOMPARE(delegate.touched, QList<CardView*>{above});
    QCOMPARE(activity, 1);

    // Anything short of full opacity lets the click through to the card below, even 0.999, so a
    // card still fading in or out cannot be played.
    for (qreal opacity : {0.5, 0.0, 0.999}) {
        delegate.touched.clear();
        above->setOpacity(opacity);
        QCOMPARE(scene.itemAt(QPointF(150, 200), QTransform()), below);
        QTest::mouseClick(window.viewport(), Qt::LeftButton, {}, at);
        QCOMPARE(delegate.touched, QList<CardView*>{below});
    }
    // A card without a delegate still counts as user activity.
    above->setOpacity(1.0);
    above->setDelegate(nullptr);
    delegate.touched.clear();
    activity = 0;
    QTest::mouseClick(window.viewport(), Qt::LeftButton, {}, at);
    QVERIFY(delegate.touched.isEmpty());
    QCOMPARE(activity, 1);
}

void TestCardView::maskShowsUpperBand() {
    CardView view(QRectF(0, 0, 100, 200), card(12, 0), 0, false);
    QCOMPARE(view.visibleRect(), QRectF(-50, -100, 100, 200));
    view.maskBottom(true, 0.5);
    QCOMPARE(view.visibleRect(), QRectF(-50, -100, 100, 100));
    // The fraction sets the height and also moves the top. On this card of height 200, a half
    // gives 100 units starting at -100, while a quarter gives 50 units starting at the centre
    // line, 0.
    view.maskBottom(true, 0.25);
    QCOMPARE(view.visibleRect(), QRectF(-50, 0, 100, 50));

    view.maskBottom(true, 0.5);
    QImage image(100, 200, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.translate(50, 100);
        view.paint(&painter, nullptr, nullptr);
    }
    // Image row 150 is 50 below the card's centre, outside the half band; row 50 is inside it.
    QCOMPARE(image.pixelColor(50, 150).alpha(), 0);
    QCOMPARE(image.pixelColor(50, 50).alpha(), 255);
    // Switching the mask off restores the full rectangle whatever fraction is passed.
    view.maskBottom(false, 0.5);
    QVERIFY(!view.isMasked());
    QCOMPARE(view.visibleRect(), QRectF(-50, -100, 100, 200));
}

void TestCardView::moveEndsAtExactGeometry() {
    // Starts at a quarter of the 212 x 330 base size to show that the scale of a move refers to
    // the base and not to the present size: 0.37 must end at 78.44 wide, not at 0.37 x 53.
    CardView view(QRectF(0, 0, 53, 82.5), card(4, 2), 0, false);
    view.setAngle(30);
    int completions = 0;
    const QPointF target(321.37, 145.11);
    // A long delay changes nothing: the move starts at once.
    view.animateMoveTo(target, 90, 10.0, 5.0, 0.37, [&completions] { ++completions; });
    QVERIFY(view.isAnimating());
    // A plain move drops the present tilt as it starts, so it turns from 0 to 90 and not from 30.
    QCOMPARE(view.angle(), 0.0);
    view.finishAnimations();
    QVERIFY(!view.isAnimating());
    QCOMPARE(view.pos(), target);
    QCOMPARE(view.size(), QSizeF(212 * 0.37, 330 * 0.37));
    QCOMPARE(view.angle(), 90.0);
    QCOMPARE(view.rotation(), -90.0); // counter-clockwise on the table is clockwise-negative in Qt
    QCOMPARE(view.frame().center(), target);
    QCOMPARE(completions, 0); // always later, never inside the call
    // The callback waits for the event loop, which this macro runs. The further wait below would
    // catch a second call.
    QTRY_COMPARE(completions, 1);
    QTest::qWait(20);
    QCOMPARE(completions, 1);
}

void TestCardView::timedMoveCompletesOnce() {
    CardView view(baseFrame(), card(4, 2), 0, false);
    view.setOpacity(1.0);
    int completions = 0;
    // Nothing ends this move by hand: it lasts 0.05 seconds and has to finish through the event
    // loop on its own, with the opacity left as it was.
    view.animateMoveTo(QPointF(40.25, 60.75), -90, 0.05, 0, 0.5, [&completions] { ++completions; });
    QTRY_COMPARE(completions, 1);
    QCOMPARE(view.pos(), QPointF(40.25, 60.75));
    QCOMPARE(view.angle(), -90.0);
    QCOMPARE(view.size(), QSizeF(106, 165));
    QCOMPARE(view.opacity(), 1.0);
    QTest::qWait(30);
    QCOMPARE(completions, 1);
}

void TestCardView::moveTakenOverCompletesBoth() {
    CardView view(baseFrame(), card(4, 2), 0, false);
    int first = 0, second = 0;
    view.animateMoveTo(QPointF(10, 10), 0, 10.0, 0, 1, [&first] { ++first; });
    // Taking over a running move still owes the first caller its callback, or code waiting on that
    // move would hang. The second callback stays pending because its own move has ten seconds to
    // run.
    view.animateMoveTo(QPointF(50, 60), 45, 10.0, 0, 0.5, [&second] { ++second; });
    QTRY_COMPARE(first, 1);
    QCOMPARE(second, 0);
    view.finishAnimations();
    QTRY_COMPARE(second, 1);
    QCOMPARE(view.pos(), QPointF(50, 60));
    QCOMPARE(view.angle(), 45.0);
    QCOMPARE(first, 1);
}

void TestCardView::turnAndMoveShowsFaceAndRounds() {
    CardView view(baseFrame(), card(12, 3), 0, true);
    view.setAngle(20);
    int completions = 0;
    view.animateTurningAndMoveTo(QPointF(100, 100), 0, 10.0, 0, 0.1, [&completions] { ++completions; });
    QVERIFY(view.frontVisible());
    QCOMPARE(view.imageName(), QStringLiteral("AD-fr-2c"));
    QCOMPARE(view.angle(), 20.0); // the rotation is not reset
    view.finishAnimations();
    // 21.2 x 33: half rounded (11, 17) from the centre, size rounded (21, 33).
    QCOMPARE(view.size(), QSizeF(21, 33));
    // The left edge is at 100 - 11 = 89. The top follows from the bottom edge, 100 + 17 = 117,
    // less the height of 33, which gives 84.
    QCOMPARE(view.frame().topLeft(), QPointF(100 - 11, 100 - 33 + 17));
    QTRY_COMPARE(completions, 1);
}

void TestCardView::rockingWhileWaiting() {
    m_settings->speed = 1.0f;
    CardView view(baseFrame(), card(12, 0), 0, false);
    view.shakeFromScale(1.0f, 0.0f);
    QVERIFY(view.waitingForConfirmation());
    // Rocking is a chain of swings between 5 and -5 degrees. This ends only the swing in progress;
    // the next one, towards the other side, is already running when the call returns.
    view.finishAnimations();
    QCOMPARE(view.angle(), 5.0);
    QVERIFY(view.isAnimating());
    view.finishAnimations();
    QCOMPARE(view.angle(), -5.0);
    view.stopShake();
    QVERIFY(!view.waitingForConfirmation());
    // The swing in progress ends; none follows, and the card stays tilted.
    QVERIFY(view.isAnimating());
    view.finishAnimations();
    QCOMPARE(view.angle(), 5.0);
    QVERIFY(!view.isAnimating());

    // A real swing at full speed takes a quarter of a second.
    view.shakeFromScale(1.0f, 10.0f);
    QElapsedTimer clock;
    clock.start();
    QTRY_COMPARE_WITH_TIMEOUT(view.angle(), 5.0, 2000);
    view.stopShake();
    QTRY_VERIFY_WITH_TIMEOUT(!view.isAnimating(), 2000);
    // Only a lower limit is checked, somewhat under the quarter second, as a busy machine may take
    // longer but must not be quicker.
    QVERIFY(clock.elapsed() >= 200);
}

void TestCardView::sortOrder() {
    std::vector<std::unique_ptr<CardView>> owned;
    for (auto [value, color] : {std::pair{3, 3}, {12, 1}, {0, 0}, {12, 0}, {7, 2}, {11, 3}})
        owned.push_back(std::make_unique<CardView>(baseFrame(), card(value, color), 0, false));
    // Sorting plain pointers leaves ownership with the first vector, which keeps the cards alive.
    std::vector<CardView*> views;
    for (auto& v : owned)
        views.push_back(v.get());
    std::stable_sort(views.begin(), views.end(), CardView::lessThan);
    QStringList order;
    for (CardView* v : views)
        order << v->description();
    // Suits follow the colour number, spades, hearts, clubs, diamonds, and ranks fall within a
    // suit. So the ace of spades precedes the two, and the king of diamonds the five.
    QCOMPARE(order, (QStringList{"AS", "2S", "AH", "9C", "KD", "5D"}));

    CardView a(baseFrame(), card(5, 1), 0, false), b(baseFrame(), card(5, 1), 0, false);
    // Two views of the same card each answer 1 against the other, so the result cannot be read as
    // zero for a tie.
    QCOMPARE(a.compare(b), 1);
    QCOMPARE(b.compare(a), 1);
}

void TestCardView::paintedFaceFollowsSizeAndCardSet_data() {
    // Quarter turns only, because expectedCard is compared pixel by pixel and other angles would
    // blend the pixels.
    QTest::addColumn<qreal>("angle");
    QTest::newRow("upright") << 0.0;
    QTest::newRow("West") << 90.0;
    QTest::newRow("East") << -90.0;
    QTest::newRow("upside down") << 180.0;
}

void TestCardView::paintedFaceFollowsSizeAndCardSet() {
    QFETCH(qreal, angle);
    QGraphicsScene scene(0, 0, 300, 300);
    const QPointF centre(150, 150);
    auto* view = new CardView(QRectF(QPointF(100, 72), QSizeF(100, 156)), card(10, 3), 0, false);
    view->setAngle(angle);
    scene.addItem(view);
    const QSize canvas(300, 300);
    const qreal sceneAngle = view->rotation();
    // Empty when the scene shows that picture at that size.
    const auto mismatch = [&](const QString& name, const QSize& size) -> QString {
        // The name is checked first, so a failure says which picture was chosen before any pixels
        // are counted. Returning text rather than a bool puts the reason in the QCOMPARE message.
        if (view->imageName() != name)
            return QStringLiteral("shows ") + view->imageName();
        const QImage wanted = expectedCard(name, centre, size, sceneAngle, canvas);
        // Edges may round differently; a wrong face, size or turn differs almost everywhere.
        const int wrong = differingPixels(paintedScene(scene), wanted);
        // The limit is half the card's outline: 256 pixels of 15,600 for a card of 100 x 156.
        return wrong < size.width() + size.height() ? QString()
                                                    : name + QStringLiteral(": %1 pixels differ").arg(wrong);
    };

    QCOMPARE(mismatch(QStringLiteral("QD-fr-2c"), QSize(100, 156)), QString());
    // A larger card: the face of the earlier size must not be reused.
    view->setSize(QSizeF(120, 188));
    // The expected centre is still (150, 150), so setSize must grow the card around its centre.
    QCOMPARE(mismatch(QStringLiteral("QD-fr-2c"), QSize(120, 188)), QString());
    // Another card set at the same size: the cached face of the first set must not show.
    const QImage before = paintedScene(scene);
    m_settings->game = QStringLiteral("us-4c");
    NotificationCenter::defaultCenter().post(kSettingsCardGameChanged);
    // Compares the scene with its own earlier picture, so a card that is not repainted is caught
    // independently of the artwork functions.
    QVERIFY(differingPixels(before, paintedScene(scene)) > 200);
    QCOMPARE(mismatch(QStringLiteral("QD-us-4c"), QSize(120, 188)), QString());
    // Backs follow the chosen design the same way.
    view->showBack();
    QCOMPARE(mismatch(QStringLiteral("back-1"), QSize(120, 188)), QString());
    m_settings->back = 6;
    NotificationCenter::defaultCenter().post(kSettingsCardBackChanged);
    QCOMPARE(mismatch(QStringLiteral("back-7"), QSize(120, 188)), QString());
    // Back to the first size, whose faces are still kept.
    view->setSize(QSizeF(100, 156));
    view->showFront();
    // The face painted earlier at 100 x 156 was the French one, so size alone must not identify a
    // kept picture.
    QCOMPARE(mismatch(QStringLiteral("QD-us-4c"), QSize(100, 156)), QString());
}

void TestCardView::turnedCardKeepsItsPlace_data() {
    // The ratio is device pixels per scene unit. Fractional centres and sizes put the card's edges
    // between pixels, where rounding could shift or stretch it.
    QTest::addColumn<QPointF>("centre");
    QTest::addColumn<QSizeF>("size");
    QTest::addColumn<qreal>("angle");
    QTest::addColumn<qreal>("ratio");
    QTest::newRow("fanned left") << QPointF(150, 150) << QSizeF(100, 156) << 20.0 << 1.0;
    QTest::newRow("fanned right, off the pixels")
        << QPointF(150.3, 149.6) << QSizeF(95.4, 148.5) << -35.0 << 1.0;
    QTest::newRow("nearly upside down") << QPointF(149.5, 150.5) << QSizeF(120, 187) << 137.5 << 1.0;
    QTest::newRow("across, off the pixels") << QPointF(150.25, 150.75) << QSizeF(95.4, 148.5) << 90.0 << 1.0;
    QTest::newRow("fanned on a double-density screen")
        << QPointF(150.3, 149.6) << QSizeF(95.4, 148.5) << 20.0 << 2.0;
    QTest::newRow("across at one and a half")
        << QPointF(150.25, 150.75) << QSizeF(95.4, 148.5) << -90.0 << 1.5;
}

void TestCardView::turnedCardKeepsItsPlace() {
    QFETCH(QPointF, centre);
    QFETCH(QSizeF, size);
    QFETCH(qreal, angle);
    QFETCH(qreal, ratio);
    QGraphicsScene scene(0, 0, 300, 300);
    auto* view = new CardView(QRectF(centre - QPointF(size.width() / 2, size.height() / 2), size), card(7, 1),
                              0, false);
    view->setAngle(angle);
    scene.addItem(view);
    // The card drawn straight through the painter's turn, where it should lie.
    const auto canvas = [ratio] {
        QImage image(QSize(300, 300) * ratio, QImage::Format_ARGB32_Premultiplied);
        // With the ratio set, painters go on working in scene units while the image holds more
        // pixels, 450 a side at 1.5 and 600 at 2.
        image.setDevicePixelRatio(ratio);
        image.fill(Qt::transparent);
        return image;
    };
    QImage wanted = canvas();
    {
        QPainter painter(&wanted);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
        painter.translate(centre);
        painter.rotate(view->rotation());
        // The picture is requested at the card's size and ratio, as a sharp one is needed for the
        // reference; the empty source rectangle means the whole pixmap.
        painter.drawPixmap(QRectF(QPointF(-size.width() / 2, -size.height() / 2), size),
                           ImageRegistry::named(view->imageName(), size, ratio), QRectF());
    }
    QImage painted = canvas();
    {
        QPainter painter(&painted);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
        // The target is given in scene units, as the canvas may hold more device pixels than the
        // scene has units.
        scene.render(&painter, QRectF(0, 0, 300, 300), scene.sceneRect());
    }
    const Footprint shown = footprintOf(painted);
    const Footprint expected = footprintOf(wanted);
    // At most half a device pixel off, as the face lands on whole device pixels.
    const QPointF off = shown.centre - expected.centre;
    QVERIFY2(qAbs(off.x()) < 0.55 && qAbs(off.y()) < 0.55,
             qPrintable(QStringLiteral("%1, %2").arg(off.x()).arg(off.y())));
    // One percent of a card of 95.4 x 148.5 is about 142 pixels at ratio 1, enough for edge
    // blending but not for a card drawn at a wrong scale.
    QVERIFY2(qAbs(shown.area - expected.area) < 0.01 * expected.area,
             qPrintable(QString::number(shown.area)));
    QVERIFY2(qAbs(shown.axis - expected.axis) < 0.5, qPrintable(QString::number(shown.axis)));
}

// Builds a main with an application object, which the widgets and pixmaps need. The moc file is
// included because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestCardView)
#include "tst_cardview.moc"
