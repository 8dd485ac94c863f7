/*
 * Tests a table centre in a graphics scene: where the focus marker stands for a given seat, and
 * which clicks on the table report the contract. Fixture sets the deal and lays the table out in
 * its constructor, so a test can read scene rectangles at once. Clicks are given as scene points
 * and sent through the view.
 */
#include "ui/live/QVXTVTableCenter.h"
#include "ui/table/FocusView.h"

#include <QGraphicsProxyWidget>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QGraphicsView>
#include <QSignalSpy>
#include <QtTest>

using namespace qv;

namespace {

// A 300 centre in a view of its own, its deal with the given contract.
struct Fixture {
    // Declared before the view, which points to it, so that the view is destroyed first. It also
    // owns the centre once addItem() has taken it.
    QGraphicsScene scene;
    QGraphicsView view{&scene};
    QVXTVTableCenter* centre = new QVXTVTableCenter(QSizeF(300, 300));
    QVTVDealPtr deal = std::make_shared<QVTVDeal>();

    // Without a declarer the deal gets no contract. The deal is filled in before setDeal(), and
    // layoutTable() comes after it.
    explicit Fixture(std::optional<qint64> declarer) {
        scene.setSceneRect(0, 0, 300, 300);
        scene.addItem(centre);
        deal->setDealer(1);
        deal->setVulnerability(QStringLiteral("N"));
        if (declarer)
            deal->setContract(Contract(3, 4, 0, *declarer));
        centre->setDeal(deal);
        centre->layoutTable();
        view.resize(320, 320);
        view.show();
    }
    // QGraphicsView takes mouse events on its viewport, so the scene point is mapped to viewport
    // coordinates.
    void click(const QPointF& scenePoint) {
        QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, view.mapFromScene(scenePoint));
    }
    QRectF seatRect(qint64 seat) const { return centre->seatView(seat)->sceneBoundingRect(); }
};

} // namespace

class TestLiveTableCentre : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void focusMarkerBesideTheSeat_data() {
        QTest::addColumn<qint64>("seat");
        QTest::newRow("north, left") << qint64(0);
        QTest::newRow("east, above") << qint64(1);
        QTest::newRow("south, right") << qint64(2);
        QTest::newRow("west, below") << qint64(3);
    }
    // The marker's edge facing the name is rounded to a whole unit: with a left edge of 120.4 for
    // north's name, the marker must end at round(115.4) = 115.
    void focusMarkerBesideTheSeat() {
        QFETCH(qint64, seat);
        Fixture f(std::nullopt);
        f.centre->setFocusPlayer(seat);
        const FocusView* marker = f.centre->focusView();
        QVERIFY(marker->isVisible());
        const QRectF m = marker->sceneBoundingRect();
        const QRectF s = f.seatRect(seat);
        // 17 along the side, 34 across it, 5 clear of the name.
        switch (seat) {
        case 0:
            QCOMPARE(m.right(), std::round(s.left() - 5));
            QCOMPARE(m.size(), QSizeF(17, 34));
            break;
        case 1:
            QCOMPARE(m.bottom(), std::round(s.top() - 5));
            QCOMPARE(m.size(), QSizeF(34, 17));
            break;
        case 2:
            QCOMPARE(m.left(), std::round(s.right() + 5));
            QCOMPARE(m.size(), QSizeF(17, 34));
            break;
        default:
            QCOMPARE(m.top(), std::round(s.bottom() + 5));
            QCOMPARE(m.size(), QSizeF(34, 17));
        }
        f.centre->setFocusPlayer(std::nullopt);
        QVERIFY(!marker->isVisible());
    }

    void contractMarkerClicks_data() {
        QTest::addColumn<qint64>("declarer");
        QTest::addColumn<bool>("positionX");
        QTest::newRow("north") << qint64(0) << false;
        QTest::newRow("east") << qint64(1) << true;
        QTest::newRow("west") << qint64(3) << true;
    }
    // The two misses come first, so the count of 0 covers both; the hit must then bring exactly
    // one signal.
    void contractMarkerClicks() {
        QFETCH(qint64, declarer);
        QFETCH(bool, positionX);
        Fixture f(declarer);
        QVERIFY(QTest::qWaitForWindowExposed(&f.view));
        QVERIFY(f.centre->isContractMarker(declarer));
        QSignalSpy clicked(f.centre, &QVXTVTableCenter::contractClicked);
        // A seat name, and a point beside the marker, open nothing.
        f.click(f.seatRect((declarer + 2) % 4).center());
        const QRectF marker = f.seatRect(declarer);
        // The point lies 30 past the marker's edge, below it for East and West and to its right
        // for North.
        f.click(declarer % 2 ? marker.center() + QPointF(0, marker.height() / 2 + 30)
                             : marker.center() + QPointF(marker.width() / 2 + 30, 0));
        QCOMPARE(clicked.size(), 0);
        f.click(marker.center());
        QCOMPARE(clicked.size(), 1);
        QCOMPARE(clicked.first().at(1).toBool(), positionX);
    }
};

QTEST_MAIN(TestLiveTableCentre)
#include "tst_livetablecentre.moc"
