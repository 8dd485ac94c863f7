/*
 * Lays out whole boards in the ways the game shows them, checks that the cards lie on the board
 * and saves pictures to look at. GalleryBoard holds a scene, a view and four hands from one fixed
 * deal; a test lays each position by type number, calls checkOnBoard for the hands that must fit
 * and then shoots. The comment boxes and the last trick do without that board: the former use a
 * small scene for each hand, the latter its own view. Settings are installed before each test and
 * removed after it.
 */
#include "FakeSettings.h"
#include "Screenshot.h"
#include "game/TableSpace.h"
#include "model/Hand.h"
#include "ui/kit/QVColors.h"
#include "ui/table/BoardStacking.h"
#include "ui/table/CardView.h"
#include "ui/table/GameTableLink.h"
#include "ui/table/HandAnimator.h"
#include "ui/table/HandDisplay.h"
#include "ui/table/QVXLastTrickView.h"

#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QGridLayout>
#include <QLabel>
#include <QtTest>

#include <algorithm>
#include <array>
#include <memory>
#include <random>

using namespace qv;

namespace {

const QRectF kGalleryTable(450, 275, 300, 250); // y up, in the middle of a 1200 by 800 board

// Keeps the table in the middle of a board of another size: on 1400 by 1000 it moves by 100 each
// way to (550, 375), and its centre (700, 500) is again the board's.
QRectF tableFor(QSizeF board) {
    return kGalleryTable.translated((board.width() - 1200) / 2, (board.height() - 800) / 2);
}

// Four hands of thirteen from a fixed shuffle.
DealPtr sampleDeal() {
    auto deal = std::make_shared<Deal>();
    std::array<int, 52> pack;
    for (int i = 0; i < 52; ++i)
        pack[size_t(i)] = i;
    // The fixed seed gives the same numbers on each run. How std::shuffle uses them is up to the
    // standard library, so the deal may differ between two libraries.
    std::mt19937 random(11);
    std::shuffle(pack.begin(), pack.end(), random);
    // A number from 0 to 51 holds both parts of a card: 27 gives value 27 % 13 = 1 and suit 27 /
    // 13 = 2. The first thirteen go to seat 0, the next thirteen to seat 1 and so on.
    for (int i = 0; i < 52; ++i)
        deal->playerCards(i / 13)->addCardWithValue(pack[size_t(i)] % 13, pack[size_t(i)] / 13);
    return deal;
}

// Stands in for the game table with no deal, no seats and no inversion; the one thing a test
// varies is whether South lies in a line.
struct GalleryLink : GameTableLink {
    bool southInLine = false;
    bool isViewer() const override { return false; }
    bool displaySouthInLine() const override { return southInLine; }
    double playedBidSize() const override { return 40; }
    DealPtr deal() const override { return nullptr; }
    TablePtr table() const override { return nullptr; }
    qint64 playerID() const override { return 0; }
    bool invertDead() const override { return false; }
};

// The felt with the table centre and four hands on it.
class GalleryBoard {
public:
    explicit GalleryBoard(QSizeF size = {1200, 800}, GalleryLink* link = nullptr)
        : m_table(tableFor(size))
        , m_scene(QRectF(QPointF(0, 0), size)) {
        m_scene.setBackgroundBrush(QVColors::tapis());
        auto* centre = m_scene.addRect(TableSpace::toScene(m_table, size.height()),
                                       QPen(QColor(255, 255, 255, 90), 2), QColor(0, 0, 0, 40));
        // Puts the table centre below items left at the default z value of 0.
        centre->setZValue(-1);
        m_view.setScene(&m_scene);
        m_view.setFrameShape(QFrame::NoFrame);
        m_view.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_view.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
        m_view.setFixedSize(size.toSize());
        m_view.setSceneRect(m_scene.sceneRect());
        for (int position = 0; position < 4; ++position) {
            m_hands[size_t(position)] = std::make_unique<HandDisplay>(&m_scene, nullptr, link);
            // Position 2 starts face up; the others start hidden and face down, and a layout shows
            // them. A test that needs their faces calls showAllCardsFront() itself.
            m_hands[size_t(position)]->createCardsForPlayer(position, position, nullptr, m_deal, 0, false,
                                                            position != 2);
        }
    }

    HandDisplay& hand(int position) { return *m_hands[size_t(position)]; }
    DealPtr deal() const { return m_deal; }
    QGraphicsView* view() { return &m_view; }
    void lay(int position, qint64 type, bool bids = false) {
        // Not animated, so the cards stand in their final places when this returns and can be
        // checked at once.
        hand(position).updateWithType(type, false, bids, QSizeF(0, 0), 0, nullptr, false, 1, m_table);
    }
    void shoot(const QString& name) {
        // Pending events are worked off first, so that the picture includes the changes just made.
        QCoreApplication::processEvents();
        test::saveScreenshot(&m_view, name);
    }
    QList<CardView*> visibleCards() const {
        QList<CardView*> cards;
        for (QGraphicsItem* item : m_scene.items())
            if (auto* card = qgraphicsitem_cast<CardView*>(item);
                card && card->isVisible() && card->opacity() > 0)
                cards << card;
        return cards;
    }

private:
    QRectF m_table;
    DealPtr m_deal = sampleDeal();
    QGraphicsScene m_scene;
    QGraphicsView m_view;
    // Declared last and therefore destroyed first, while the scene that the hands draw in still
    // exists.
    std::array<std::unique_ptr<HandDisplay>, 4> m_hands;
};

// The cards of those hands that show lie on the board.
void checkOnBoard(GalleryBoard& board, std::initializer_list<int> positions, QSizeF size = {1200, 800}) {
    // One unit of slack on each side, so that a card lying exactly on the edge of the board still
    // passes.
    const QRectF area = QRectF(QPointF(0, 0), size).adjusted(-1, -1, 1, 1);
    // A failing QVERIFY2 returns from this helper only: the test counts as failed, but its caller
    // goes on and still saves the picture. Hidden and fully faded cards are left out, as they may
    // lie anywhere.
    for (int position : positions)
        for (CardView* card : board.hand(position).cards())
            if (card->isVisible() && card->opacity() > 0)
                QVERIFY2(area.contains(card->sceneBoundingRect()), qPrintable(card->description()));
}

} // namespace

class TestHandGallery : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void inLine();
    void gameTableWithFan();
    void fanWithWaitingCard();
    void suitColumns();
    void zoom_data();
    void zoom();
    void lesson();
    void commentBoxes();
    void lastTrick();

private:
    std::shared_ptr<test::FakeSettings> m_settings;
};

void TestHandGallery::init() {
    m_settings = std::make_shared<test::FakeSettings>();
    PlayerSettingsSource::install(m_settings);
}

void TestHandGallery::cleanup() {
    PlayerSettingsSource::install(nullptr);
}

void TestHandGallery::inLine() {
    GalleryLink link;
    link.southInLine = true;
    GalleryBoard board({1200, 800}, &link);
    for (int position = 0; position < 4; ++position)
        board.lay(position, 6);
    checkOnBoard(board, {0, 1, 2, 3});
    board.shoot(QStringLiteral("hands-inline"));
    // The same hands are laid again on top of the first layout, this time with the flag for bids
    // set, and must still fit on the board.
    for (int position = 0; position < 4; ++position)
        board.lay(position, 6, true);
    checkOnBoard(board, {0, 1, 2, 3});
    board.shoot(QStringLiteral("hands-inline-auction"));
}

void TestHandGallery::gameTableWithFan() {
    GalleryBoard board;
    for (int position : {0, 1, 3})
        board.lay(position, 6);
    board.lay(2, 1);
    checkOnBoard(board, {0, 1, 3}); // the fan is held below the foot of the board
    board.shoot(QStringLiteral("hands-fan"));
    // The fan at every other position: it always stands at the foot of the board.
    for (int position : {0, 1, 3})
        board.lay(position, 1);
    board.shoot(QStringLiteral("hands-fan-everywhere"));
}

void TestHandGallery::fanWithWaitingCard() {
    GalleryBoard board;
    for (int position : {0, 1, 3})
        board.lay(position, 6);
    board.lay(2, 1);
    // The first click moved a card forward; it rocks while the hand closes up behind it.
    HandDisplay& south = board.hand(2);
    // Kept as a pointer, as the test follows this one card through the next layout.
    CardView* chosen = south.cards().at(4);
    chosen->setAngle(0);
    chosen->setPos(TableSpace::toScene(QPointF(600, 230), 800));
    chosen->shakeFromScale(0.5f, 0);
    // The second fan closes up around the rocking card and must leave that card alone.
    board.lay(2, 1);
    // Rocking and any other movement are ended first; otherwise the comparison could read a place
    // in mid-swing.
    chosen->stopShake();
    chosen->finishAnimations();
    QCOMPARE(chosen->pos(), TableSpace::toScene(QPointF(600, 230), 800));
    QVERIFY(chosen->isVisible());
    board.shoot(QStringLiteral("hands-fan-waiting"));
}

void TestHandGallery::suitColumns() {
    // The larger board shows whether the columns follow the edges or stay where the smaller one
    // had them.
    for (QSizeF size : {QSizeF(1200, 800), QSizeF(1400, 1000)}) {
        GalleryBoard board(size);
        board.deal()->setContract(Contract(3, 2, 0, 2)); // hearts
        for (int position = 0; position < 4; ++position) {
            // Positions other than 2 start face down, and the columns are to be seen with their
            // faces.
            board.hand(position).showAllCardsFront();
            board.lay(position, 0);
        }
        checkOnBoard(board, {0, 1, 2, 3}, size);
        board.shoot(QStringLiteral("hands-columns-%1").arg(int(size.height())));
    }
}

void TestHandGallery::zoom_data() {
    QTest::addColumn<int>("position");
    QTest::newRow("bottom") << 2;
    QTest::newRow("top") << 0;
}

void TestHandGallery::zoom() {
    QFETCH(int, position);
    GalleryBoard board;
    // The surroundings are those of a game: the fan at the foot and lines on the other sides.
    for (int other = 0; other < 4; ++other)
        board.lay(other, other == 2 ? 1 : 6);
    board.hand(position).showAllCardsFront();
    // Taking the suit of the first card makes sure that the hand holds at least one card to zoom
    // in on. The type follows from it: suit 1 gives 2 + 1 = 3.
    const qint64 suit = board.hand(position).cards().at(0)->card()->color();
    board.lay(position, 2 + suit);
    // Only the zoomed hand is checked. With the top zoomed, the fan at the foot reaches below the
    // board and would fail.
    checkOnBoard(board, {position});
    board.shoot(QStringLiteral("hands-zoom-%1")
                    .arg(position == 2 ? QStringLiteral("bottom") : QStringLiteral("top")));
}

void TestHandGallery::lesson() {
    GalleryBoard board;
    for (int position = 0; position < 4; ++position) {
        HandDisplay& hand = board.hand(position);
        hand.showAllCardsFront();
        // The mark has to be set before updateAllCardsHighlight(), which reads it: the other
        // twelve cards are darkened even though the flag passed is false.
        hand.cards().at(2)->setCardHightlighted(true);
        hand.updateAllCardsHighlight(false);
        hand.updateForLin(false, 20, kGalleryTable, nullptr, nullptr, false, 0.9);
    }
    checkOnBoard(board, {0, 1, 2, 3});
    board.shoot(QStringLiteral("hands-lesson"));
}

void TestHandGallery::commentBoxes() {
    QWidget page;
    auto* grid = new QGridLayout(&page);
    grid->setContentsMargins(12, 12, 12, 12);
    grid->setSpacing(12);
    const DealPtr deal = sampleDeal();
    QList<std::shared_ptr<HandDisplay>> hands;
    // A view does not own its scene, so these lists keep scenes and hands alive until the picture
    // is taken after the loop.
    QList<std::shared_ptr<QGraphicsScene>> scenes;
    // The boxes for the top and bottom hands are wide, those for the two sides are narrow and
    // tall.
    const std::array<QSize, 4> boxes{QSize(400, 200), QSize(180, 400), QSize(400, 200), QSize(180, 400)};
    // Cells hold column and row and form a cross: position 0 above, 1 to the right, 2 below, 3 to
    // the left. addWidget takes the row first, which is why y comes before x there.
    const std::array<QPoint, 4> cells{QPoint(1, 0), QPoint(2, 1), QPoint(1, 2), QPoint(0, 1)};
    for (int position = 0; position < 4; ++position) {
        const QSize box = boxes[size_t(position)];
        auto scene = std::make_shared<QGraphicsScene>(0, 0, box.width(), box.height());
        scene->setBackgroundBrush(QColor(250, 250, 247));
        auto* view = new QGraphicsView(scene.get());
        view->setFrameShape(QFrame::NoFrame);
        view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view->setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
        view->setFixedSize(box);
        view->setSceneRect(scene->sceneRect());
        grid->addWidget(view, cells[size_t(position)].y(), cells[size_t(position)].x(), Qt::AlignCenter);
        auto hand = std::make_shared<HandDisplay>(scene.get());
        hand->createCardsForPlayer(position, position, nullptr, deal, 0, false, false);
        int done = 0;
        hand->updateForComment([&done] { ++done; }, nullptr);
        hand->animator()->finish();
        // finish() ends the animation without waiting for it, and the completion may still come
        // through the event loop. It refers to done, which lives for one pass of the loop, so it
        // must have run before the next pass.
        QTRY_COMPARE(done, 1);
        hands << hand;
        scenes << scene;
    }
    page.setStyleSheet(QStringLiteral("background: white;"));
    page.resize(page.sizeHint());
    test::saveScreenshot(&page, QStringLiteral("hands-comment"));
}

void TestHandGallery::lastTrick() {
    QVXLastTrickView view;
    view.resize(view.sizeHint());
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    // The index is the position on the board, from the top clockwise, and matches the last number
    // of each card.
    const std::array<CardPtr, 4> trick{std::make_shared<Card>(10, 1, 0), std::make_shared<Card>(3, 1, 1),
                                       std::make_shared<Card>(12, 1, 2), std::make_shared<Card>(7, 2, 3)};
    for (int i = 0; i < 4; ++i) {
        view.lastTrickCards().at(i)->updateWithCard(trick[size_t(i)]);
        view.lastTrickCards().at(i)->setTag((i + 3) % 4); // West led
    }
    BoardStacking::sortByTag(view.scene());
    QCOMPARE(view.titleLabel()->text(), QStringLiteral("Last Trick"));
    // The comparison below adds 1 because QRect::bottom() is the last row inside the rect, one
    // less than its lower edge.
    const QRectF top = view.lastTrickCards().at(0)->sceneBoundingRect();
    // The title's foot is the top card's top edge.
    QCOMPARE(view.titleLabel()->geometry().bottom() + 1, qRound(top.top()));
    // The two side cards are turned in opposite directions, -90 on the right and 90 on the left.
    QCOMPARE(view.lastTrickCards().at(1)->angle(), -90.0);
    QCOMPARE(view.lastTrickCards().at(3)->angle(), 90.0);
    test::saveScreenshot(&view, QStringLiteral("last-trick"));
    view.resize(320, 300);
    QCoreApplication::processEvents();
    // After the resize the bottom card is centred on the new width, 320 / 2 = 160, and placed from
    // the new foot, 300 - 120 + 33 = 213. A card left at its old place would fail.
    QCOMPARE(view.lastTrickCards().at(2)->pos(), QPointF(160, 300 - 120 + 33));
    test::saveScreenshot(&view, QStringLiteral("last-trick-wide"));
}

QTEST_MAIN(TestHandGallery)
#include "tst_handgallery.moc"
