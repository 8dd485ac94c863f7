/*
 * Checks the centre of the card table: the four name labels, the trait drawn around them, the turn
 * marker, trick counters, bids, prompts and messages. A test builds a deal with the fixture
 * helpers, wraps the view in a Centre, drives it through its public calls and reads back geometry,
 * text and visibility. Fake settings are installed before each test and can be changed while it
 * runs. Two coordinate systems meet here: items measure y downwards, while trait and marker
 * geometry measure it upwards, with yUp converting between them. Positions run clockwise from the
 * top: 0 top, 1 right, 2 bottom, 3 left.
 */
#include "CenterFixtures.h"
#include "FakeSettings.h"
#include "Screenshot.h"
#include "platform/Localization.h"
#include "platform/NotificationCenter.h"
#include "settings/SettingsNotifications.h"
#include "ui/kit/BidItemX.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/UIDefs.h"
#include "ui/table/CenterTextItem.h"
#include "ui/table/FocusView.h"
#include "ui/table/PlayerStatusView.h"
#include "ui/table/TableCenterView.h"

#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QSignalSpy>
#include <QtTest>

using namespace qv;
using namespace qv::test;

namespace {

// Settings whose two values are plain public fields, so a test can change what the code under test
// reads without building a new object.
class BlinkSettings : public FakeSettings {
public:
    bool blinkOn = true;
    double brightness = 0.5;
    bool playerBlink() const override { return blinkOn; }
    double tableBrightness() const override { return brightness; }
};

// A scene holding one view, square by construction. The scene owns the view once it is added and
// deletes it when the Centre goes, so the raw pointer must not be deleted or kept longer than the
// Centre.
struct Centre {
    QGraphicsScene scene;
    TableCenterView* view = nullptr;
    Centre(qreal side, TablePtr table, DealPtr deal, bool status = false, bool viewer = false,
           qint64 playerID = 12) {
        view = new TableCenterView(QRectF(0, 0, side, side), std::move(table), playerID, false,
                                   std::move(deal), status, viewer);
        // With no fade, a call made without animation leaves its end state readable on the next
        // line. A test that needs a running animation sets its own duration afterwards, as
        // relayoutCutShort does.
        view->setFadeDuration(0);
        scene.addItem(view);
    }
    // Asks the view again at each call, so it stays right after a relayout has replaced the
    // labels. Any position other than 0, 1 or 2 gives the left label. The cast is unchecked and
    // relies on the getters returning CenterTextItem objects.
    CenterTextItem* label(int position) const {
        return static_cast<CenterTextItem*>(position == 0   ? view->getTopLabel()
                                            : position == 1 ? view->getRightLabel()
                                            : position == 2 ? view->getBottomLabel()
                                                            : view->getLeftLabel());
    }
};

// Flips a point from item coordinates to the upward y of the trait and marker geometry: in a 400
// point view, an item y of 380 becomes 20. The same flip works in both directions.
QPointF yUp(const TableCenterView& view, const QPointF& itemPoint) {
    return {itemPoint.x(), view.size().height() - itemPoint.y()};
}

} // namespace

class TestTableCenter : public QObject {
    Q_OBJECT
    std::shared_ptr<BlinkSettings> m_settings;
private Q_SLOTS:
    // Qt Test runs this before each test function and before each data row, so a value changed by
    // one test never reaches the next.
    void init() {
        m_settings = std::make_shared<BlinkSettings>();
        PlayerSettingsSource::install(m_settings);
    }
    // Takes the fake out of the global source, so that it is not left installed between tests.
    void cleanup() { PlayerSettingsSource::install(nullptr); }
    void cut_data();
    void cut();
    void bottomLabel();
    void vulnerability_data();
    void vulnerability();
    void labelFrames();
    void contractGap();
    void traitWithDots();
    void marker_data();
    void marker();
    void markerWithoutTrait();
    void markerFadesForNone();
    void blinkOffKeepsArrow();
    void stopBlinkMidCycle();
    void liveCounters();
    void declarerLabelWithoutPicture();
    void viewerCounters_data();
    void viewerCounters();
    void ownerBids();
    void collectPrompt();
    void message();
    void brightness();
    void clicks();
    void relayout();
    void relayoutCutShort();
    void gallery();
};

// The limit on label length steps with the width: 15 characters up to 330, 31 just above it. The
// rows sit on both sides of each limit, so an off-by-one in either comparison shows up.
void TestTableCenter::cut_data() {
    QTest::addColumn<qreal>("width");
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("kept");
    QTest::newRow("330 15") << 330.0 << 15 << 15;
    QTest::newRow("330 16") << 330.0 << 16 << 15;
    QTest::newRow("330 31") << 330.0 << 31 << 15;
    QTest::newRow("331 16") << 331.0 << 16 << 16;
    QTest::newRow("331 31") << 331.0 << 31 << 31;
    QTest::newRow("331 32") << 331.0 << 32 << 31;
}

void TestTableCenter::cut() {
    QFETCH(qreal, width);
    QFETCH(int, length);
    // QTEST compares with the "kept" column of the current row, which is why that column has no
    // QFETCH.
    QTEST(int(TableCenterView::cutLabel(QString(length, u'A'), width).size()), "kept");
    // A pair cut in half loses its first half too.
    const QString text = QString(14, u'A') + QString::fromUtf8("\xF0\x9F\x98\x80") + QStringLiteral("BB");
    // The text is 14 letters, one emoji stored as two UTF-16 units, then BB. A cut at 15 would
    // fall between the two units and leave half a character, so 14 letters remain.
    QCOMPARE(TableCenterView::cutLabel(text, 330), QString(14, u'A'));
}

// The player's own label carries the high card points during the auction only. They go when the
// display is switched off, when the auction ends, or when the viewer has no seat.
void TestTableCenter::bottomLabel() {
    const QString hcp = qv::L(QStringLiteral("HCP"));
    auto deal = auctionDeal();
    Centre wide(500, namedTable(), deal);
    QCOMPARE(wide.label(2)->text(), QStringLiteral("S-SOUTH - 10 ") + hcp);
    QCOMPARE(wide.label(0)->text(), QStringLiteral("N-NORTH"));
    Centre narrow(330, namedTable(), deal);
    // "S-SOUTH - 10 " is 13 characters long, so at this width only two characters of the
    // translated suffix survive the cut at 15.
    QCOMPARE(narrow.label(2)->text(), QString(QStringLiteral("S-SOUTH - 10 ") + hcp).left(15));
    narrow.view->setDisplayPoints(false);
    // Changing the option does not rewrite the text by itself here; the labels are rebuilt by this
    // call before they are read.
    narrow.view->setLabels();
    QCOMPARE(narrow.label(2)->text(), QStringLiteral("S-SOUTH"));

    finishAuction(*deal);
    // The view shares the deal with the test, but the labels must be set again to pick up the end
    // of the auction.
    wide.view->setLabels();
    QCOMPARE(wide.label(2)->text(), QStringLiteral("S-SOUTH"));

    // A viewer who is not seated: the name alone.
    auto unseated = namedTable();
    // The table and the view are both given the id 99, which matches no seat, so there is no hand
    // whose points could be shown.
    unseated->setMyPlayerID(99);
    Centre viewer(500, unseated, auctionDeal(), false, true, 99);
    QVERIFY(!viewer.label(2)->text().contains(hcp));
    QVERIFY(!viewer.label(2)->text().isEmpty());
}

void TestTableCenter::vulnerability_data() {
    QTest::addColumn<QChar>("vul");
    QTest::addColumn<QString>("vulnerable"); // by position 0 top (N), 1 right (E), 2 bottom (S), 3 left (W)
    QTest::newRow("A") << QChar(u'A') << "1111";
    QTest::newRow("L") << QChar(u'L') << "0000";
    QTest::newRow("N") << QChar(u'N') << "1010";
    QTest::newRow("E") << QChar(u'E') << "0101";
}

// Vulnerable sides are bold and red, the others plain and green. Underlining is independent of
// that and marks the dealer.
void TestTableCenter::vulnerability() {
    QFETCH(QChar, vul);
    QFETCH(QString, vulnerable);
    Centre c(500, namedTable(), auctionDeal(u'E', vul));
    int underlined = 0;
    for (int p = 0; p < 4; ++p) {
        const bool v = vulnerable.at(p) == u'1';
        QCOMPARE(c.label(p)->font().bold(), v);
        QCOMPARE(*c.label(p)->textColor(), v ? QVColors::vulColorRed() : QVColors::vulColorGreen());
        underlined += c.label(p)->underline();
    }
    // The count and the next check work together: one underlined label in all, and it is the right
    // one, so no other label can be underlined.
    QCOMPARE(underlined, 1);
    QVERIFY(c.label(1)->underline()); // East deals
}

// Pins the label geometry before any contract picture exists. Frames are in item coordinates, so
// the top label has the small y.
void TestTableCenter::labelFrames() {
    Centre c(400, namedTable(), auctionDeal());
    const auto& w = c.view->widths();
    // Centred on the trait's middle, 21.5 points in, the side ones turned.
    QCOMPARE(c.label(0)->frame(), QRectF(200 - w[0] / 2, 21.5 - 14, w[0], 28));
    QCOMPARE(c.label(2)->frame(), QRectF(200 - w[2] / 2, 400 - 21.5 - 14, w[2], 28));
    QCOMPARE(c.label(1)->rotation(), 90.0);
    QCOMPARE(c.label(3)->rotation(), -90.0);
    QCOMPARE(c.label(0)->rotation(), 0.0);
    const QFontMetricsF metrics(UIDefs::fontOfSize(18));
    // A label's width is its text advance at size 18 plus 15 points of margin, truncated to a
    // whole number. The trait's gaps and the marker's place are both derived from this width.
    QCOMPARE(w[0], int(metrics.horizontalAdvance(QStringLiteral("N-NORTH")) + 15));
}

// Once there is a contract, its picture takes the declarer's place: the name turns transparent and
// the gap in the trait shrinks to the picture's 40 points.
void TestTableCenter::contractGap() {
    auto deal = auctionDeal();
    finishAuction(*deal, 2, 2);
    Centre c(400, namedTable(), deal);
    QCOMPARE(c.view->widths()[2], 40);
    auto* picture = qobject_cast<BidItemX*>(c.view->playerViews()[2]->toGraphicsObject());
    QVERIFY(picture);
    QCOMPARE(picture->face().image(), QStringLiteral("fl_4S"));
    QCOMPARE(picture->face().badgeImage(), QStringLiteral("XX"));
    QCOMPARE(picture->center(), QPointF(200, 380));
    QCOMPARE(c.view->getBottomLabel()->opacity(), 0.0);
    const auto lines = TableCenterView::traitPolylines(QSizeF(400, 400), c.view->widths(), 0);
    // Bottom gap: 40 + 2 x 5 around the middle.
    QCOMPARE(lines[1].first().x() - lines[0].last().x(), 50.0);
    // The gap is 50 wide around the middle at 200, so the left part ends at 200 - 25 = 175. The y
    // of 20 counts from the bottom and is the same height as the picture's centre at 380 in item
    // coordinates.
    QCOMPARE(lines[0].last(), QPointF(175, 20));

    // East declares: the picture at the right, upright.
    auto east = auctionDeal();
    finishAuction(*east, 1);
    Centre e(400, namedTable(), east);
    auto* upright = e.view->playerViews()[1];
    // Side labels are turned by 90 degrees, but a picture standing in the same place must stay
    // readable, so its rotation is checked apart from its position.
    QCOMPARE(upright->rotation(), 0.0);
    QCOMPARE(static_cast<BidItemX*>(upright->toGraphicsObject())->center(), QPointF(380, 200));
}

// Status dots sit beside the labels, so the trait must open 14 points more on the dot's side of
// each gap. Four different widths are used so that a mix-up between sides changes the result.
void TestTableCenter::traitWithDots() {
    const TableCenterView::Widths w{60, 70, 80, 90};
    const auto plain = TableCenterView::traitPolylines(QSizeF(400, 400), w, 0);
    const auto dots = TableCenterView::traitPolylines(QSizeF(400, 400), w, 14);
    // The first line runs from the left gap through the lower left corner to the bottom gap. With
    // a left width of 90 it starts at 200 - 45 - 5 = 150, and with a bottom width of 80 it stops
    // at 200 - 40 - 5 = 155.
    QCOMPARE(plain[0], QPolygonF({{20, 400 / 2.0 - 45 - 5}, {20, 20}, {160 - 5, 20}}));
    QCOMPARE(dots[1].first().x() - plain[1].first().x(), 14.0); // right of the bottom label
    QCOMPARE(plain[1].last().y() - dots[1].last().y(), 14.0);   // below the right label
    QCOMPARE(dots[2].last().x() - plain[2].last().x(), 14.0);   // right of the top label
    QCOMPARE(dots[3].last().y() - plain[3].last().y(), 14.0);   // above the left label
    // The first line touches neither gap on its dot side, so it must not move at all.
    QCOMPARE(dots[0], plain[0]);

    Centre c(400, namedTable(), auctionDeal(), true);
    QCOMPARE(c.view->playerStatus().size(), 4);
    const int half = c.view->widths()[0] / 2;
    // Top dot right of its label, y up.
    const QPointF dotTopLeft = c.view->playerStatus()[0]->pos();
    // Adding 12, the dot's height, gives its lower left corner. The label's middle is at 400 -
    // 21.5 = 378.5 counted upwards, and half a dot lower is 372.5.
    QCOMPARE(yUp(*c.view, dotTopLeft + QPointF(0, 12)), QPointF(200 + half + 2, 378.5 - 6));
    c.view->setDisplayTrait(true);
    c.view->focusPlayer(2, false, false);
    const auto& ws = c.view->widths();
    // The marker moves along with the widened gap: without dots it stands 11 points past the
    // label, here 11 + 14 = 25.
    QCOMPARE(yUp(*c.view, c.view->getFocusView()->center()), QPointF((400 + ws[2]) / 2.0 + 5 + 6 + 14, 20));
}

// The angles turn the marker with its side. The bottom one is written as -180 and not 180 because
// the raw rotation value is compared.
void TestTableCenter::marker_data() {
    QTest::addColumn<int>("position");
    QTest::addColumn<qreal>("sceneAngle");
    QTest::newRow("top") << 0 << 0.0;
    QTest::newRow("right") << 1 << 90.0;
    QTest::newRow("bottom") << 2 << -180.0;
    QTest::newRow("left") << 3 << -90.0;
}

// Checks the placement twice: the item against markerPlacement, then markerPlacement against
// figures worked out by hand, so an error shared by the view and its helper still shows.
void TestTableCenter::marker() {
    QFETCH(int, position);
    Centre c(400, namedTable(), auctionDeal());
    c.view->setDisplayTrait(true);
    int done = 0;
    c.view->focusPlayer(position, false, false, [&] { ++done; });
    // Without animation the callback has already run when focusPlayer returns.
    QCOMPARE(done, 1);
    FocusView* marker = c.view->getFocusView();
    QCOMPARE(marker->size(), QSizeF(13, 26));
    QCOMPARE(marker->opacity(), 1.0);
    QTEST(marker->rotation(), "sceneAngle");
    const auto expected = TableCenterView::markerPlacement(position, QSizeF(400, 400), c.view->widths(), 0);
    QCOMPARE(yUp(*c.view, marker->center()), expected.center);
    QCOMPARE(c.view->higlightedPosition(), qint64(position));
    const auto& w = c.view->widths();
    // The offset past the label is 11 points at top and bottom and 10 at the sides. A top label
    // 100 wide would put the centre at (400 - 100) / 2 - 11 = 139.
    const QPointF table[] = {{(400 - w[0]) / 2.0 - 11, 380},
                             {380, (400 + w[1]) / 2.0 + 10},
                             {(400 + w[2]) / 2.0 + 11, 20},
                             {20, (400 - w[3]) / 2.0 - 10}};
    QCOMPARE(expected.center, table[position]);

    // Animated: the move ends where the still one does.
    c.view->focusPlayer((position + 1) % 4, false, true, [&] { ++done; });
    // The animated move finishes through the event loop, so the count is polled. The position
    // wraps from left to top, which covers a move from each side to the next.
    QTRY_COMPARE_WITH_TIMEOUT(done, 2, 2000);
    QCOMPARE(marker->opacity(), 1.0);
}

// While the trait is not displayed a focus request is dropped whole: the marker stays hidden, no
// position is recorded and the callback is not called. Code that waits for that callback must turn
// the trait on first.
void TestTableCenter::markerWithoutTrait() {
    Centre c(400, namedTable(), auctionDeal());
    bool called = false;
    c.view->focusPlayer(1, true, false, [&] { called = true; });
    QVERIFY(!called);
    QVERIFY(!c.view->getFocusView()->isVisible());
    QCOMPARE(c.view->higlightedPosition(), qint64(-1));
}

void TestTableCenter::markerFadesForNone() {
    Centre c(400, namedTable(), auctionDeal());
    c.view->setDisplayTrait(true);
    c.view->focusPlayer(1, false, false);
    // Position -1 means nobody: the marker fades out and its rotation returns to zero.
    c.view->focusPlayer(-1, false, false);
    QCOMPARE(c.view->getFocusView()->opacity(), 0.0);
    QCOMPARE(c.view->getFocusView()->rotation(), 0.0);
    QVERIFY(!c.view->getFocusView()->flashing());
    c.view->focusPlayer(2, true, false);
    QVERIFY(c.view->getFocusView()->flashing());
    // Taking the focus away must also end the blinking, otherwise the marker would go on animating
    // while invisible.
    c.view->unfocusAllPlayer(false);
    QVERIFY(!c.view->getFocusView()->flashing());
    QCOMPARE(c.view->getFocusView()->opacity(), 0.0);
    QCOMPARE(c.view->higlightedPosition(), qint64(-1));
}

// With blinking switched off in the settings, a request to blink still shows the marker, steady
// and fully opaque, so the player's turn remains visible.
void TestTableCenter::blinkOffKeepsArrow() {
    m_settings->blinkOn = false;
    Centre c(400, namedTable(), auctionDeal());
    c.view->setDisplayTrait(true);
    c.view->focusPlayer(2, true, false);
    QVERIFY(!c.view->getFocusView()->flashing());
    QCOMPARE(c.view->getFocusView()->arrowAlpha(), 1.0);
    QCOMPARE(c.view->getFocusView()->opacity(), 1.0);
}

// Stopping must restore full opacity at once and cancel whatever was pending. The two halves stop
// the marker at different moments, once while it is dimming and once before the first step has
// run.
void TestTableCenter::stopBlinkMidCycle() {
    FocusView marker;
    marker.setBlinkTimes(10, 10);
    marker.blink();
    QVERIFY(marker.flashing());
    // Waits until the arrow has really started to dim, so that the stop lands inside a cycle and
    // the restored value proves something.
    QTRY_VERIFY_WITH_TIMEOUT(marker.arrowAlpha() < 0.9, 2000); // dimming
    marker.stopBlink();
    QCOMPARE(marker.arrowAlpha(), 1.0);
    QTest::qWait(60); // past any step that was scheduled
    QCOMPARE(marker.arrowAlpha(), 1.0);
    QVERIFY(!marker.flashing());

    // Stopped while a step waits for its delay.
    marker.setBlinkTimes(20, 10);
    marker.blink();
    marker.stopBlink();
    QTest::qWait(60);
    QCOMPARE(marker.arrowAlpha(), 1.0);
}

// The live counters need a played card as well as a contract. The won label counts the declaring
// side's tricks against its target, here 6 + 4 = 10 for a four level contract.
void TestTableCenter::liveCounters() {
    auto deal = auctionDeal();
    Centre c(400, namedTable(), deal);
    QVERIFY(!c.view->wontricksLabel()->isVisible());
    finishAuction(*deal);
    c.view->updateWonLostTrickLabels();
    QVERIFY(!c.view->wontricksLabel()->isVisible()); // no card yet
    playTricks(*deal, 2);
    c.view->updateWonLostTrickLabels();
    QVERIFY(c.view->wontricksLabel()->isVisible());
    const QString ns = qv::L(QStringLiteral("NS"));
    const QString ew = qv::L(QStringLiteral("EW"));
    QCOMPARE(c.view->wontricksLabel()->text(), ns + QStringLiteral(":2/10"));
    QCOMPARE(c.view->lostTricksLabel()->text(), ew + QStringLiteral(":0"));
    QCOMPARE(*c.view->wontricksLabel()->textColor(), QVColors::orange());
    // Bottom corners: declaring side left, defenders right.
    QVERIFY(c.view->wontricksLabel()->frame().left() < 30);
    QCOMPARE(c.view->lostTricksLabel()->frame().right(), 400.0 - 24);
    QCOMPARE(c.view->lostTricksLabel()->frame().bottom(), 400.0 - 24);

    // Going back to the bids hides both counters, although tricks have been played.
    c.view->showBids();
    QVERIFY(!c.view->wontricksLabel()->isVisible());
    QVERIFY(!c.view->lostTricksLabel()->isVisible());
}

// A lesson rebuilds the labels once the play has begun, without the contract's picture: the
// declarer's name keeps a frame that holds it, and the trait leaves it its gap.
void TestTableCenter::declarerLabelWithoutPicture() {
    auto deal = auctionDeal();
    finishAuction(*deal);
    playTricks(*deal, 1);
    Centre c(400, namedTable(), deal, true);
    c.view->setIsLin(true);
    c.view->setLabels();
    // Fetched after setLabels, because a rebuild may replace the label. The pointer is not used
    // again after the next rebuild.
    CenterTextItem* south = c.label(2);
    QVERIFY(south->opacity() > 0);
    const int needed = int(QFontMetricsF(south->font()).horizontalAdvance(south->text()));
    QVERIFY2(south->frame().width() >= needed,
             qPrintable(QStringLiteral("%1 in %2").arg(needed).arg(south->frame().width())));
    // The gap must follow the label really shown. If it kept the picture's 40 points, the trait
    // would run through the name.
    QCOMPARE(c.view->widths()[2], int(south->frame().width()));

    // With the picture the gap and the status dot close up to it.
    c.view->setLabels(false);
    QCOMPARE(c.view->widths()[2], int(TableCenterView::kContractSize));
    const QPointF dot = yUp(*c.view, c.view->playerStatus()[2]->pos() + QPointF(0, 12));
    // The dot stands 2 points past half the gap: 200 + 20 + 2 = 222.
    QCOMPARE(dot.x(), 200 + int(TableCenterView::kContractSize) / 2 + 2.0);
}

// Three tricks are played in each row. Step 2 shows the score after two tricks; step 4, one past
// the last trick, shows the final score with any claim added; step 5 lies beyond that and hides
// the counters.
void TestTableCenter::viewerCounters_data() {
    QTest::addColumn<int>("step");
    QTest::addColumn<bool>("claimed");
    QTest::addColumn<int>("claimedTricks");
    QTest::addColumn<qint64>("claimer");
    QTest::addColumn<QString>("won"); // empty: hidden
    QTest::addColumn<QString>("lost");
    QTest::newRow("step 0") << 0 << false << 0 << qint64(-1) << ""
                            << "";
    QTest::newRow("step 2") << 2 << false << 0 << qint64(-1) << "2/10"
                            << "0";
    QTest::newRow("beyond") << 5 << false << 0 << qint64(-1) << ""
                            << "";
    QTest::newRow("last plus one, no claim") << 4 << false << 0 << qint64(-1) << "3/10"
                                             << "0";
    // The declarer has 3 tricks and claims 7, which makes 10, and the defenders get the other 13 -
    // 10 = 3.
    QTest::newRow("declarer claims 7") << 4 << true << 7 << qint64(2) << "10/10"
                                       << "3";
    // A count of -1 claims all the remaining tricks: 13 - 3 = 10 go to the defenders, and the
    // declarer keeps 3.
    QTest::newRow("defender claims all") << 4 << true << -1 << qint64(1) << "3/10"
                                         << "10";
}

void TestTableCenter::viewerCounters() {
    QFETCH(int, step);
    QFETCH(bool, claimed);
    QFETCH(int, claimedTricks);
    QFETCH(qint64, claimer);
    QFETCH(QString, won);
    QFETCH(QString, lost);
    auto deal = auctionDeal();
    finishAuction(*deal);
    playTricks(*deal, 3);
    deal->setClaimed(claimed);
    deal->setNumClaimedTrick(claimedTricks);
    deal->setPlayerThatClaimed(claimer);
    Centre c(400, namedTable(), deal, false, true);
    QVERIFY(!c.view->wontricksLabel()->isVisible());
    c.view->updateWonLostTrickLabelsForViewerAtStep(step);
    // Used twice, so the same expectations hold before and after the resize. For a hidden row the
    // texts are not compared.
    const auto check = [&] {
        QCOMPARE(c.view->wontricksLabel()->isVisible(), !won.isEmpty());
        if (won.isEmpty())
            return;
        QCOMPARE(c.view->wontricksLabel()->text(), qv::L(QStringLiteral("NS")) + u':' + won);
        QCOMPARE(c.view->lostTricksLabel()->text(), qv::L(QStringLiteral("EW")) + u':' + lost);
    };
    check();
    // A failed QCOMPARE inside the lambda returns from the lambda only, so the test has to look
    // for the failure itself and stop here.
    if (QTest::currentTestFailed())
        return;
    // The window resized: the labels are laid again at the step shown.
    c.view->updateLabelsToFrame(QRectF(0, 0, 460, 460), false);
    check();
}

// Bids are children of the view recognised by their tag, kept under data key 0. Three children
// with different tags show which ones each call touches.
void TestTableCenter::ownerBids() {
    auto deal = auctionDeal();
    Centre c(400, namedTable(), deal);
    auto* bid = new BidItemX(QSizeF(30, 30), c.view);
    bid->setTag(1003);
    auto* box = new BidItemX(QSizeF(30, 30), c.view);
    box->setTag(600);
    auto* other = new QGraphicsRectItem(c.view);
    other->setData(0, 11);
    c.view->hideBids();
    QVERIFY(!bid->isVisible());
    QVERIFY(bid->face().linHidden());
    // Hiding leaves this item alone, while removeBids further down takes it away with the other
    // two.
    QVERIFY(other->isVisible());
    c.view->showBids();
    QVERIFY(bid->isVisible());
    QVERIFY(!bid->face().linHidden());
    const int before = int(c.view->childItems().size());
    c.view->removeBids();
    // Exactly the three added children go, and the labels stay. The pointers to them are not used
    // after this, since the items may no longer exist.
    QCOMPARE(int(c.view->childItems().size()), before - 3);
    QVERIFY(c.view->getTopLabel());
}

// Each request adds a picture and does not replace the earlier one, so three calls leave three
// pictures, and one hide call takes them all away.
void TestTableCenter::collectPrompt() {
    Centre c(400, namedTable(), auctionDeal());
    c.view->showCollectionRequired(false);
    c.view->showCollectionRequired(false);
    c.view->showCollectionRequired(true);
    QVERIFY(c.view->collectionVisible());
    QCOMPARE(c.view->collectPictures().size(), 3);
    for (QGraphicsItem* picture : c.view->collectPictures()) {
        const bool centred = picture->data(0).toInt() == TableCenterView::kMiddleCollectTag;
        // Corner: top right inside the trait, y up (W - S - s - 0.05 W, H - S - s - 0.05 W).
        const QRectF expected = centred ? QRectF(160, 160, 80, 80) : QRectF(280, 40, 80, 80);
        // For a picture of 80 in a 400 point view, the corner is at 400 - 80 - 20 - 20 = 280 in
        // both directions. Turned to item coordinates, its top is at 400 - 280 - 80 = 40. The
        // centred one starts at (400 - 80) / 2 = 160.
        QCOMPARE(QRectF(picture->pos(), picture->boundingRect().size()), expected);
    }
    c.view->hideCollectionRequired();
    QVERIFY(!c.view->collectionVisible());
    QVERIFY(c.view->collectPictures().isEmpty());
}

void TestTableCenter::message() {
    Centre c(400, namedTable(), auctionDeal());
    QVERIFY(!c.view->messageLabel()->isVisible());
    c.view->showMessage(QStringLiteral("Waiting"));
    c.view->addMessage(QStringLiteral(" for East"));
    QCOMPARE(c.view->getMessage(), QStringLiteral("Waiting for East"));
    QVERIFY(c.view->messageLabel()->isVisible());
    QCOMPARE(c.view->messageLabel()->frame().width(), 400.0 - 76);
    QCOMPARE(c.view->messageLabel()->frame().center().y(), 200.0);
    // Hiding keeps the text for later, and only clearing empties it.
    c.view->hideMessage();
    QCOMPARE(c.view->getMessage(), QStringLiteral("Waiting for East"));
    c.view->clearMessage();
    QVERIFY(c.view->getMessage().isEmpty());
    QVERIFY(!c.view->messageLabel()->isVisible());
}

void TestTableCenter::brightness() {
    // Set before the marker is built, because it takes its first background colour from the
    // settings at that moment.
    m_settings->brightness = 0.0;
    FocusView marker;
    QCOMPARE(marker.backgroundColor(), FocusView::feltColor(0.0));
    NotificationCenter::defaultCenter().post(kSettingsTableBrightnessChanged, nullptr,
                                             {{QStringLiteral("value"), 1.0}});
    QCOMPARE(marker.backgroundColor(), FocusView::feltColor(1.0));
    QVERIFY(FocusView::feltColor(1.0).valueF() > FocusView::feltColor(0.0).valueF());
    // A notification without a value must leave the colour as it was, and must not fall back to
    // the settings' 0.0.
    NotificationCenter::defaultCenter().post(kSettingsTableBrightnessChanged);
    QCOMPARE(marker.backgroundColor(), FocusView::feltColor(1.0));
}

// Sends a real mouse click through a shown window, so the path from viewport to scene to view is
// covered. The window is declared after the Centre and is destroyed before the scene it displays.
void TestTableCenter::clicks() {
    Centre c(400, namedTable(), auctionDeal());
    QGraphicsView view(&c.scene);
    view.resize(420, 420);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QSignalSpy touched(c.view, &TableCenterView::tableCenterTouched);
    // The click is given in viewport coordinates, hence the mapping from the middle of the scene.
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, view.mapFromScene(QPointF(200, 200)));
    QCOMPARE(touched.count(), 1);
}

// A new frame drops the marker and rebuilds the labels for the new size.
void TestTableCenter::relayout() {
    auto deal = auctionDeal();
    finishAuction(*deal);
    Centre c(330, namedTable(), deal);
    c.view->setDisplayTrait(true);
    c.view->focusPlayer(1, false, false);
    bool done = false;
    c.view->updateLabelsToFrame(QRectF(10, 10, 500, 500), false, [&] { done = true; });
    QCOMPARE(c.view->frame(), QRectF(10, 10, 500, 500));
    QCOMPARE(c.view->higlightedPosition(), qint64(-1));
    QCOMPARE(c.view->getFocusView()->opacity(), 0.0);
    // Even without animation the callback comes later, through the event loop. A caller must not
    // count on it having run when updateLabelsToFrame returns.
    QVERIFY(!done);
    QTRY_VERIFY_WITH_TIMEOUT(done, 1000);
    // One picture and one transparent label per side, nothing left from the old size.
    int labels = 0;
    for (QGraphicsItem* child : c.view->childItems())
        labels += child->data(0).toInt() == TableCenterView::kBottomLabelTag;
    QCOMPARE(labels, 1);
    // The label is placed in the view's own coordinates, so its middle is 500 / 2 = 250 and the
    // frame's offset of 10 plays no part.
    QCOMPARE(c.label(0)->frame().left(), 250.0 - c.view->widths()[0] / 2);
}

// A window resized while the labels move to the play's frame: the move still ends, once, and
// the labels stand on the latest frame.
void TestTableCenter::relayoutCutShort() {
    auto deal = auctionDeal();
    finishAuction(*deal);
    Centre c(330, namedTable(), deal);
    // The animation lasts far longer than the one second allowed below, so the callback can arrive
    // in time only if the second call ends the first move.
    c.view->setFadeDuration(5000);
    int moved = 0;
    c.view->updateLabelsToFrame(QRectF(10, 10, 300, 300), true, [&] { ++moved; });
    c.view->updateLabelsToFrame(QRectF(20, 20, 400, 400), false);
    QTRY_COMPARE_WITH_TIMEOUT(moved, 1, 1000);
    QCOMPARE(c.view->frame(), QRectF(20, 20, 400, 400));
    QVERIFY(c.label(2));
    QCOMPARE(c.label(2)->frame().center().x(), 200.0);
    c.view->updateToFrame(QRectF(0, 0, 330, 330));
    QCoreApplication::processEvents();
    // A further resize must not call the finished move's callback again. Events are processed
    // first, so that a late call would be counted.
    QCOMPARE(moved, 1);
}

// Saves one picture for each of the two sizes and four vulnerabilities, eight in all. Each
// vulnerability also stands for another state: a message, status dots, East declaring, or the
// collect prompt. Nothing is compared.
void TestTableCenter::gallery() {
    // True for an unset variable as well as an empty one, so a normal run skips the test.
    if (qEnvironmentVariableIsEmpty("QV_SCREENSHOT_DIR"))
        QSKIP("screenshots only");
    for (qreal side : {330.0, 500.0}) {
        for (QChar vul : {u'L', u'N', u'E', u'A'}) {
            auto deal = auctionDeal(u'W', vul);
            if (vul == u'E' || vul == u'A') {
                finishAuction(*deal, vul == u'E' ? 1 : 2, vul == u'A' ? 1 : 0);
                playTricks(*deal, 3);
            }
            Centre c(side, namedTable({"Valentine", "Hugo-the-robot", "Camille", "Zoé"}), deal, vul == u'N');
            c.view->setDisplayTrait(true);
            c.view->updateWonLostTrickLabels();
            c.view->focusPlayer(vul == u'L' ? 2 : 3, false, false);
            if (vul == u'A')
                c.view->showCollectionRequired(false);
            if (vul == u'L')
                c.view->showMessage(QStringLiteral("Waiting for the other players"));
            QGraphicsView view(&c.scene);
            view.setBackgroundBrush(QVColors::tapis());
            view.setRenderHint(QPainter::Antialiasing);
            view.setFrameShape(QFrame::NoFrame);
            // Leaves a margin of 20 points around the centre, matching the 40 added to the
            // window's size, so one scene point is one pixel and nothing is scrolled.
            view.setSceneRect(-20, -20, side + 40, side + 40);
            view.resize(int(side) + 40, int(side) + 40);
            view.show();
            QVERIFY(QTest::qWaitForWindowExposed(&view));
            test::saveScreenshot(&view, QStringLiteral("table_centre_%1_%2").arg(int(side)).arg(vul));
        }
    }
}

// The test class is declared in this source file, so its moc output has to be included below for
// the slots to be found and linked.
QTEST_MAIN(TestTableCenter)
#include "tst_tablecenter.moc"
