/*
 * Checks the bid and stop views, as widgets and as graphics scene items. A bid, contract or series
 * goes into a view, and the tests read back from its face which pictures, alert mark, alpha and
 * hidden state it chose. Other tests cover which widget or item a click reaches and how zooming
 * changes size and position. The player settings and the activity handler are shared by the whole
 * process, so tests that install one must have it removed again. The last test lays the views out
 * on one sheet for a screenshot.
 */
#include "Screenshot.h"
#include "model/Contract.h"
#include "platform/Localization.h"
#include "ui/kit/BidItemX.h"
#include "ui/kit/BidViewX.h"
#include "ui/kit/ImageRegistry.h"
#include "ui/kit/PlayerSettingsSource.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/QVXBidCell.h"
#include "ui/kit/StopItemX.h"
#include "ui/kit/StopViewX.h"
#include "ui/kit/UIDefs.h"
#include "ui/kit/UserActivity.h"

#include <QGraphicsScene>
#include <QGraphicsView>
#include <QGridLayout>
#include <QLabel>
#include <QSignalSpy>
#include <QtTest>

using namespace qv;

namespace {

QString bidViewHelper(const char* key) {
    return L(QString::fromLatin1(key), QStringLiteral("LocalizedHelpers"));
}

// Plays the signed-in player's settings. A test keeps its shared pointer after install and flips
// "on", and a view notices at its next showAlertIfNeeded. The other getters return fixed values to
// complete the interface.
class AlertSetting : public PlayerSettingsSource {
public:
    bool on = true;
    QString cardGame() const override { return QStringLiteral("fr"); }
    quint64 cardBackIndex() const override { return 0; }
    float animationSpeed() const override { return 0.5f; }
    bool alert() const override { return on; }
};

// Counts the presses that reach it.
class Catcher : public QWidget {
public:
    int presses = 0;

protected:
    // The base class is not called, because QWidget's own handler ignores the press and would let
    // it travel on to a parent.
    void mousePressEvent(QMouseEvent*) override { ++presses; }
};

} // namespace

class TestBidView : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // QtTest calls this after a test function even when it failed, so settings installed by one
    // test cannot reach the next. alertFollowsSetting depends on that, as it starts with no source
    // installed.
    void cleanup() { PlayerSettingsSource::install(nullptr); }
    void names_data();
    void names();
    void overlayRects();
    void contracts_data();
    void contracts();
    void series_data();
    void series();
    void serieImageAtItsOwnSize();
    void alertFollowsSetting();
    void lockAndUnlock_data();
    void lockAndUnlock();
    void clicks();
    void zoom();
    void itemZoomKeepsRotation();
    void stopFlag();
    void gallery();
};

void TestBidView::names_data() {
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("color");
    QTest::addColumn<bool>("border");
    QTest::addColumn<bool>("largePass");
    QTest::addColumn<QString>("main");
    QTest::addColumn<QString>("overlay");
    QTest::newRow("flat 3D") << 2 << 1 << false << false << "fl_3D"
                             << "";
    QTest::newRow("plain 3D") << 2 << 1 << true << false << "3D"
                              << "";
    // Value 0 is level 1 and color 4 is no-trump, so the face needs the "fl_1N" picture and an
    // overlay with the same prefix.
    QTest::newRow("flat 1N") << 0 << 4 << false << false << "fl_1N"
                             << "fl_" + bidViewHelper("bid_SA");
    QTest::newRow("plain 7N") << 6 << 4 << true << false << "7N" << bidViewHelper("bid_SA");
    QTest::newRow("large pass") << 7 << 5 << false << true << "fl_" + bidViewHelper("bid_pass_large") << "";
    QTest::newRow("double") << 8 << 5 << true << false << "X"
                            << "";
    // Strain 5 goes with the calls 7, 8 and 9; value 3 there names nothing, and the face must stay
    // empty instead of showing a level 4 bid.
    QTest::newRow("strain 5 value 3") << 3 << 5 << false << false << ""
                                      << "";
    QTest::newRow("strain 6") << 1 << 6 << false << false << ""
                              << "";
}

void TestBidView::names() {
    QFETCH(int, value);
    QFETCH(int, color);
    QFETCH(bool, border);
    QFETCH(bool, largePass);
    BidViewX view;
    // Border and large pass are set before the bid, so that the one update made by setBidAndUpdate
    // finds them in place.
    view.setBorder(border);
    view.setDisplayLargePass(largePass);
    view.setBidAndUpdate(std::make_shared<QVBid>(value, color, 0, false));
    QTEST(view.face().image(), "main");
    QTEST(view.face().overlayImage(), "overlay");
    QVERIFY(view.face().badgeImage().isEmpty());
}

void TestBidView::overlayRects() {
    // The badge takes the lower right quarter. The alert mark is a square in the upper right
    // corner with a third of the width as its side: 60 / 3 = 20, so it starts at x = 40. A third
    // of the height would give 30.
    const BidFace::Rects r = BidFace::rectsFor(QSizeF(60, 90));
    QCOMPARE(r.main, QRectF(0, 0, 60, 90));
    QCOMPARE(r.overlay, QRectF(0, 0, 60, 90));
    QCOMPARE(r.badge, QRectF(30, 45, 30, 45));
    QCOMPARE(r.alert, QRectF(40, 0, 20, 20));
}

void TestBidView::contracts_data() {
    QTest::addColumn<Contract>("contract");
    QTest::addColumn<bool>("border");
    QTest::addColumn<QString>("main");
    QTest::addColumn<QString>("badge");
    QTest::newRow("4S redoubled flat") << Contract(3, 3, 2, 0) << false << "fl_4S"
                                       << "XX";
    QTest::newRow("4S redoubled plain") << Contract(3, 3, 2, 0) << true << "4S"
                                        << "XX";
    QTest::newRow("2H doubled") << Contract(1, 2, 1, 0) << false << "fl_2H"
                                << "X";
    QTest::newRow("strain -1") << Contract(3, -1, 0, 0) << false << "forfait"
                               << "";
    // The third number asks for a double here, but a forfeit must drop the badge.
    QTest::newRow("level -1") << Contract(-1, 2, 1, 0) << false << "forfait"
                              << "";
}

void TestBidView::contracts() {
    QFETCH(Contract, contract);
    QFETCH(bool, border);
    BidViewX view;
    view.setBorder(border);
    // Starts from 1NT, whose face has an overlay, so the test shows that displayContract clears
    // what the bid before it left behind.
    view.setBidAndUpdate(std::make_shared<QVBid>(0, 4, 0, true));
    view.displayContract(contract);
    QTEST(view.face().image(), "main");
    QTEST(view.face().badgeImage(), "badge");
    QVERIFY(view.face().overlayImage().isEmpty());
    QVERIFY(!view.face().alertShown());
    QVERIFY(!BidViewX::imageForContract(contract, QSizeF(40, 40)).isNull());
}

void TestBidView::series_data() {
    QTest::addColumn<QString>("serie");
    QTest::addColumn<bool>("large");
    QTest::addColumn<QString>("main");
    QTest::newRow("S05") << "S05" << false << "S05";
    QTest::newRow("S05 large") << "S05" << true << "S05B";
    // "NC" gains a leading S to become a picture name, while "S05" already is one. The large form
    // appends B in both cases.
    QTest::newRow("NC") << "NC" << false << "SNC";
    QTest::newRow("NC large") << "NC" << true << "SNCB";
    // Text that is a bid and no series falls back to the bid picture, with the flat prefix since
    // no border is set.
    QTest::newRow("bid text") << "3S" << false << "fl_3S";
}

void TestBidView::series() {
    QFETCH(QString, serie);
    QFETCH(bool, large);
    BidViewX view;
    view.setLargeImage(large);
    view.displaySerie(serie);
    QTEST(view.face().image(), "main");
    // No series empties the face, so the picture from the call before must not remain.
    view.displaySerie(std::nullopt);
    QVERIFY(view.face().image().isEmpty());
    // The setters report whether the code was recognised: true for "S05", false for "nothing".
    QVERIFY(view.setNewSerieWhite(QStringLiteral("S05")));
    QVERIFY(!view.setNewSerie(QStringLiteral("nothing")));
}

void TestBidView::serieImageAtItsOwnSize() {
    const QPixmap own = BidViewX::imageForSerie(QStringLiteral("S05"), QSizeF(48, 48));
    // The cache key tells a returned stored pixmap from a redrawn one; size alone could not, as
    // both would be 48 by 48.
    QCOMPARE(own.cacheKey(), ImageRegistry::named(QStringLiteral("S05S")).cacheKey());
    const QPixmap other = BidViewX::imageForSerie(QStringLiteral("S05"), QSizeF(30, 30));
    QVERIFY(!other.isNull());
    QVERIFY(other.cacheKey() != own.cacheKey());
    QVERIFY(BidViewX::imageForSerie(QStringLiteral("nothing"), QSizeF(48, 48)).isNull());
}

void TestBidView::alertFollowsSetting() {
    BidViewX view;
    // The mark needs three things at once: an installed settings source, its alert() on, and a bid
    // whose last argument is true. The steps below take them away one at a time.
    view.setBidAndUpdate(std::make_shared<QVBid>(1, 2, 0, true));
    view.showAlertIfNeeded();
    QVERIFY(!view.face().alertShown()); // no signed-in player
    auto setting = std::make_shared<AlertSetting>();
    PlayerSettingsSource::install(setting);
    view.showAlertIfNeeded();
    QVERIFY(view.face().alertShown());
    setting->on = false;
    // Flipping the setting does not have to reach the view by itself; the mark is worked out again
    // at this call, which must also be able to remove it.
    view.showAlertIfNeeded();
    QVERIFY(!view.face().alertShown());
    setting->on = true;
    view.setBidAndUpdate(std::make_shared<QVBid>(1, 2, 0, false));
    view.showAlertIfNeeded();
    QVERIFY(!view.face().alertShown());
    view.setBidAndUpdate(std::make_shared<QVBid>(1, 2, 0, true));
    view.showAlertIfNeeded();
    // The mark is showing at this point, so reset has to clear it along with the picture.
    view.reset();
    QVERIFY(!view.face().alertShown());
    QVERIFY(view.face().image().isEmpty());
}

void TestBidView::lockAndUnlock_data() {
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("color");
    QTest::addColumn<bool>("linHidden");
    QTest::addColumn<bool>("lockedHidden");
    QTest::addColumn<qreal>("lockedAlpha");
    QTest::addColumn<bool>("unlockedHidden");
    // A locked pass stays in view, dimmed to 0.25, while a locked 2C is hidden and keeps its alpha
    // of 1.
    QTest::newRow("pass") << 7 << 5 << false << false << 0.25 << false;
    // With the lesson flag set, a pass is hidden both locked and unlocked, whereas 2C comes back
    // on unlock in spite of the flag.
    QTest::newRow("pass lesson hidden") << 7 << 5 << true << true << 0.25 << true;
    QTest::newRow("2C") << 1 << 0 << false << true << 1.0 << false;
    QTest::newRow("2C lesson hidden") << 1 << 0 << true << true << 1.0 << false;
}

void TestBidView::lockAndUnlock() {
    QFETCH(int, value);
    QFETCH(int, color);
    QFETCH(bool, linHidden);
    BidViewX view;
    view.setLinHidden(linHidden);
    view.setBidAndUpdate(std::make_shared<QVBid>(value, color, 0, false));
    // Shown before locking, because a widget that was never shown reports isVisible() as false and
    // could not be told from one that lock has hidden.
    view.show();
    view.lock();
    QVERIFY(view.face().isLocked());
    QTEST(view.face().isHidden(), "lockedHidden");
    QTEST(view.face().alpha(), "lockedAlpha");
    QFETCH(bool, lockedHidden);
    QCOMPARE(view.isVisible(), !lockedHidden);
    view.unlock();
    QVERIFY(!view.face().isLocked());
    QTEST(view.face().isHidden(), "unlockedHidden");
    QCOMPARE(view.face().alpha(), 1.0);
}

void TestBidView::clicks() {
    int activity = 0;
    UserActivity::setHandler([&] { ++activity; });
    Catcher below;
    below.resize(100, 100);
    auto* view = new BidViewX(&below);
    view->setGeometry(10, 10, 40, 40);
    view->setBidAndUpdate(std::make_shared<QVBid>(0, 0, 0, false));
    below.show();
    QVERIFY(QTest::qWaitForWindowExposed(&below));
    QSignalSpy touched(view, &BidViewX::bidTouched);
    // The click goes to the window, so Qt itself looks for the widget at (30, 30). Sent straight
    // to the view, it would skip the choice between the view and the Catcher below. The view
    // covers 10 to 50 on both axes.
    QTest::mouseClick(below.windowHandle(), Qt::LeftButton, {}, QPoint(30, 30));
    QCOMPARE(below.presses, 1);
    QCOMPARE(touched.count(), 0);
    view->setUserInteractionEnabled(true);
    QTest::mouseClick(below.windowHandle(), Qt::LeftButton, {}, QPoint(30, 30));
    QCOMPARE(below.presses, 1);
    QCOMPARE(touched.count(), 1);
    // One activity for two clicks: the click that fell through to the Catcher and the one the bid
    // took must not both count.
    QCOMPARE(activity, 1);
    // The handler holds a reference to the local counter and has to go before the function
    // returns.
    UserActivity::setHandler({});

    // The scene twin: a click goes to the item below until the bid takes clicks.
    QGraphicsScene scene;
    auto* under = new StopItemX(QSizeF(40, 40));
    under->setUserInteractionEnabled(true);
    scene.addItem(under);
    // Added after the stop item, so it lies on top of it at the same place, and the stop item gets
    // the click just as long as the bid refuses it.
    auto* bid = new BidItemX(QSizeF(40, 40));
    scene.addItem(bid);
    QGraphicsView graphics(&scene);
    graphics.setSceneRect(0, 0, 40, 40);
    graphics.resize(80, 80);
    graphics.show();
    QSignalSpy stops(under, &StopItemX::stopTouched);
    QSignalSpy bids(bid, &BidItemX::bidTouched);
    const QPoint at = graphics.mapFromScene(QPointF(20, 20));
    // A graphics view takes its mouse events through the viewport, hence the mapping of the scene
    // point (20, 20) to viewport coordinates.
    QTest::mouseClick(graphics.viewport(), Qt::LeftButton, {}, at);
    QCOMPARE(stops.count(), 1);
    bid->setUserInteractionEnabled(true);
    QTest::mouseClick(graphics.viewport(), Qt::LeftButton, {}, at);
    QCOMPARE(stops.count(), 1);
    QCOMPARE(bids.count(), 1);
}

void TestBidView::zoom() {
    QWidget parent;
    auto* view = new BidViewX(&parent);
    // A duration of 0 puts the final geometry in place at once, so it can be compared without
    // waiting.
    view->setZoomDuration(0);
    view->setGeometry(20, 20, 40, 40);
    view->zoomIn();
    view->zoomIn();
    QVERIFY(view->isZoomed());
    // The second zoomIn must change nothing. One zoom takes 40 to 50, a factor of 1.25, and moves
    // the corner by 5 to keep the centre at (40, 40); two would give 62.5.
    QCOMPARE(view->geometry(), QRect(15, 15, 50, 50));
    view->zoomOut(QSize(40, 40));
    view->zoomOut(QSize(40, 40));
    QVERIFY(!view->isZoomed());
    QCOMPARE(view->geometry(), QRect(20, 20, 40, 40));

    auto* stop = new StopViewX(&parent);
    stop->setGeometry(0, 0, 24, 24);
    stop->zoomIn();
    // The stop view keeps its default duration here, so the size is polled until it reaches 24 *
    // 1.25 = 30.
    QTRY_COMPARE_WITH_TIMEOUT(stop->size(), QSize(30, 30), 2000);
    // With true as the second argument the old geometry has to be back immediately, as the next
    // line does not wait.
    stop->zoomOut(QSize(24, 24), true);
    QCOMPARE(stop->geometry(), QRect(0, 0, 24, 24));
}

void TestBidView::itemZoomKeepsRotation() {
    BidItemX item(QSizeF(40, 40));
    item.setZoomDuration(0);
    item.setCenter(QPointF(100, 100));
    item.setRotation(-90);
    item.zoomIn();
    item.zoomIn();
    QCOMPARE(item.size(), QSizeF(50, 50));
    QCOMPARE(item.center(), QPointF(100, 100));
    QCOMPARE(item.rotation(), -90.0);
    // The pivot of the rotation has to move with the size. With the item at (75, 75) and the pivot
    // left at (20, 20), turning by -90 would put the centre at (100, 90).
    QCOMPARE(item.mapToScene(item.boundingRect().center()), QPointF(100, 100));
    item.zoomOut(QSizeF(40, 40));
    QCOMPARE(item.size(), QSizeF(40, 40));
    QCOMPARE(item.rotation(), -90.0);
}

void TestBidView::stopFlag() {
    QCOMPARE(StopViewX::imageName(false), QStringLiteral("fl_stop"));
    QCOMPARE(StopViewX::imageName(true), QStringLiteral("fl_alert"));
    QVERIFY(ImageRegistry::contains(StopViewX::imageName(true)));
    StopViewX stop;
    stop.resize(24, 24);
    stop.setUserInteractionEnabled(true);
    stop.show();
    int activity = 0;
    UserActivity::setHandler([&] { ++activity; });
    QSignalSpy touched(&stop, &StopViewX::stopTouched);
    QTest::mouseClick(&stop, Qt::LeftButton);
    QCOMPARE(touched.count(), 1);
    // A stop click emits its signal but does not count as user activity, unlike a click on a bid.
    QCOMPARE(activity, 0);
    UserActivity::setHandler({});
}

void TestBidView::gallery() {
    auto setting = std::make_shared<AlertSetting>();
    PlayerSettingsSource::install(setting);
    QWidget sheet;
    sheet.setAutoFillBackground(true);
    QPalette pal = sheet.palette();
    pal.setColor(QPalette::Window, QVColors::tapis());
    sheet.setPalette(pal);
    auto* grid = new QGridLayout(&sheet);
    grid->setSpacing(10);
    grid->setContentsMargins(16, 16, 16, 16);
    int column = 0;
    // Captures column by reference, so a view lands in the column current at the time of the call.
    // The view starts without a parent, and the grid hands it to the sheet, which then owns it.
    const auto add = [&](int row, const std::function<void(BidViewX*)>& show) {
        auto* view = new BidViewX;
        view->setFixedSize(44, 44);
        show(view);
        grid->addWidget(view, row, column);
    };
    // Five columns: flat bids 1C, 2D, 3H, 4S, 5N on top, plain ones from 7C down to 3N below, then
    // contracts. Only strain 2, the 5H, carries an alert, and its mark shows because a settings
    // source is installed.
    for (int strain = 0; strain < 5; ++strain) {
        add(0, [=](BidViewX* v) { v->setBidAndUpdate(std::make_shared<QVBid>(strain, strain, 0, false)); });
        add(1, [=](BidViewX* v) {
            v->setBorder(true);
            v->setBidAndUpdate(std::make_shared<QVBid>(6 - strain, strain, 0, strain == 2));
            v->showAlertIfNeeded();
        });
        // strain % 3 runs through 0, 1, 2, 0, 1, so undoubled, doubled and redoubled contracts
        // appear; the last is 6N doubled.
        add(2, [=](BidViewX* v) { v->displayContract(Contract(strain + 1, strain, strain % 3, 0)); });
        ++column;
    }
    for (int value = 7; value <= 9; ++value) {
        add(0, [=](BidViewX* v) { v->setBidAndUpdate(std::make_shared<QVBid>(value, 5, 0, false)); });
        add(1, [=](BidViewX* v) {
            v->setBorder(true);
            v->setBidAndUpdate(std::make_shared<QVBid>(value, 5, 0, false));
        });
        ++column;
    }
    // Eight columns are filled by now and column is 8, so the forfeit goes one past the calls, and
    // the two stop views take columns 6 and 7 under the double and redouble.
    add(2, [](BidViewX* v) { v->displayForfait(); });
    grid->addWidget(new StopViewX, 2, column - 2);
    auto* alert = new StopViewX;
    alert->setIsAlert(true);
    grid->addWidget(alert, 2, column - 1);
    // The series cells start again at the left edge in a row of their own.
    column = 0;
    for (const char* serie : {"SNO", "SNC", "S11", "S05", "S01", "TOP", "S03R"}) {
        auto* cell = new QVXBidCell;
        cell->serie()->displaySerie(QString::fromLatin1(serie));
        grid->addWidget(cell, 3, column++);
    }
    sheet.resize(sheet.sizeHint());
    sheet.show();
    QVERIFY(QTest::qWaitForWindowExposed(&sheet));
    test::saveScreenshot(&sheet, QStringLiteral("bid_views"));
}

QTEST_MAIN(TestBidView)
#include "tst_bidview.moc"
