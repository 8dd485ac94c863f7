/*
 * Checks how a hand of cards is built from a deal, laid out, animated and stacked in a scene, and
 * how it gives cards up and takes them back. A test makes a deal from suit lengths, lets
 * HandDisplay create the card views, asks for a layout by its type number and reads back
 * positions, angles, tags and z values. createCardsForPlayer has to come before the layout, since
 * it fills the hand. Layouts turn tags into stacking order, and completions arrive through the
 * event loop, so tests wait for them. HandDisplayLink supplies the state of the game where a
 * layout depends on it.
 */
#include "FakeSettings.h"
#include "game/TableSpace.h"
#include "model/Hand.h"
#include "model/QVBid.h"
#include "ui/table/BoardStacking.h"
#include "ui/table/CardView.h"
#include "ui/table/GameTableLink.h"
#include "ui/table/HandAnimator.h"
#include "ui/table/HandDisplay.h"

#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QtTest>

using namespace qv;

namespace {

// Seat lengths by suit; ranks from the ace down.
DealPtr dealWith(qint64 seat, std::array<int, 4> lengths) {
    // {4, 3, 3, 3} gives values 12, 11, 10, 9 of suit 0 and 12, 11, 10 of each other suit,
    // thirteen cards in all. A length above 13 would run down to value -1.
    auto deal = std::make_shared<Deal>();
    for (qint64 suit = 0; suit < 4; ++suit)
        for (int i = 0; i < lengths[size_t(suit)]; ++i)
            deal->playerCards(seat)->addCardWithValue(12 - i, suit);
    return deal;
}

// Answers the hand's questions about the game from plain fields, so a test can change the state
// between two layouts. The hand keeps a pointer to it, so the link has to be declared before the
// hand and outlive it.
struct HandDisplayLink : GameTableLink {
    bool viewer = false;
    bool southInLine = false;
    double bidSize = 0;
    DealPtr theDeal;
    TablePtr theTable;
    qint64 id = 0;
    bool invert = false;
    bool isViewer() const override { return viewer; }
    bool displaySouthInLine() const override { return southInLine; }
    double playedBidSize() const override { return bidSize; }
    DealPtr deal() const override { return theDeal; }
    TablePtr table() const override { return theTable; }
    qint64 playerID() const override { return id; }
    bool invertDead() const override { return invert; }
};

// Seats N E S W held by players 10..13.
TablePtr seatedTable() {
    auto table = std::make_shared<Table>();
    QList<GamePlayerPtr> players;
    for (int seat = 0; seat < 4; ++seat)
        players << std::make_shared<GamePlayer>(QStringLiteral("p%1").arg(seat), 10 + seat);
    table->setPlayers(players);
    return table;
}

// Centred on the 1200 by 800 board, at 400 + 400 / 2 = 600 and 300 + 200 / 2 = 400, so it covers
// the same place whether y runs up or down.
const QRectF kHandTable(400, 300, 400, 200);

} // namespace

class TestHandDisplay : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void createReplacesViews();
    void playerNumberFromTable_data();
    void playerNumberFromTable();
    void missingHandGivesEmptyHand_data();
    void missingHandGivesEmptyHand();
    void bookkeeping();
    void addCardViewRestoresOrderAndFront();
    void highlight_data();
    void highlight();
    void layoutEndsExactlyAndCompletesOnce();
    void unanimatedLayoutStillQueuesCompletion();
    void replacedLayoutStillCompletes();
    void typesAboveSixDoNothing();
    void stackingAfterInLine();
    void zoomKeepsStacking();
    void fanWindowKeepsNaturalOrder();
    void focusFramesColumns();
    void sceneGoneLeavesEmptyHand();
    void removedCardKeepsMovingButIsNotSnapped();

private:
    std::shared_ptr<test::FakeSettings> m_settings;
};

void TestHandDisplay::init() {
    m_settings = std::make_shared<test::FakeSettings>();
    m_settings->speed = 1.0f; // 0.175 s layouts
    PlayerSettingsSource::install(m_settings);
}

void TestHandDisplay::cleanup() {
    PlayerSettingsSource::install(nullptr);
}

// Creating a hand again must take the old views off the scene. The focus item and 13 cards make 14
// items; after the second call, with two cards, 1 + 2 = 3 are left and not 16.
void TestHandDisplay::createReplacesViews() {
    QGraphicsScene scene(0, 0, 1200, 800);
    HandDisplay hand(&scene);
    QCOMPARE(scene.items().size(), 1); // the focus item
    // The focus item exists from the start but must show nothing yet; being hidden or having an
    // empty rect both do.
    QVERIFY(!hand.focusView()->isVisible() || hand.focusView()->rect().isEmpty());
    const DealPtr deal = dealWith(1, {4, 3, 3, 3});
    // The last argument decides how the cards start: with true they are made invisible and face
    // down, with false cardsVisible() holds at once.
    hand.createCardsForPlayer(1, 1, nullptr, deal, 0, false, true);
    QCOMPARE(hand.cards().size(), 13);
    QCOMPARE(scene.items().size(), 14);
    for (int i = 0; i < 13; ++i) {
        // Fresh views are tagged with their index; a layout later replaces these tags with its own
        // range.
        QCOMPARE(hand.cards().at(i)->tag(), i);
        QVERIFY(!hand.cards().at(i)->isVisible());
        QVERIFY(!hand.cards().at(i)->frontVisible());
    }
    QVERIFY(!hand.cardsVisible());
    hand.createCardsForPlayer(1, 1, nullptr, dealWith(1, {2, 0, 0, 0}), 0, false, false);
    QCOMPARE(scene.items().size(), 3);
    QVERIFY(hand.cardsVisible());
    hand.showAllCardsBack();
    QVERIFY(!hand.cardsVisible());
    QVERIFY(!hand.cards().at(1)->frontVisible());
}

void TestHandDisplay::playerNumberFromTable_data() {
    QTest::addColumn<int>("position");
    QTest::addColumn<bool>("withTable");
    QTest::addColumn<bool>("invert");
    QTest::addColumn<int>("number");
    // South (player 12) at the bottom: position 1 shows East, or West with the inversion.
    QTest::newRow("no table: the position") << 1 << false << false << 1;
    // Player 12 sits in seat 2, so at the bottom positions and seats agree. The inversion turns
    // the board by two seats: position 1 shows (1 + 2) % 4 = 3 and position 0 shows 2.
    QTest::newRow("table") << 1 << true << false << 1;
    QTest::newRow("table, inverted") << 1 << true << true << 3;
    QTest::newRow("top, inverted") << 0 << true << true << 2;
}

void TestHandDisplay::playerNumberFromTable() {
    QFETCH(bool, withTable);
    QFETCH(bool, invert);
    QFETCH(int, number);
    HandDisplay hand;
    QFETCH(int, position);
    hand.createCardsForPlayer(0, position, withTable ? seatedTable() : nullptr, dealWith(0, {1, 1, 1, 1}), 12,
                              invert, false);
    QCOMPARE(hand.playerNumber(), qint64(number));
    // The seat asked for stays as it was passed, whatever the position, the table or the
    // inversion.
    QCOMPARE(hand.player(), qint64(0));
    // This hand was made without a scene, so nothing else owns its views and the test has to
    // delete them.
    qDeleteAll(hand.cards());
}

void TestHandDisplay::missingHandGivesEmptyHand_data() {
    QTest::addColumn<int>("seat");
    QTest::addColumn<bool>("withDeal");
    // Seats run from 0 to 3, so 4 and -1 lie just outside at either end; the third row has a valid
    // seat but no deal to look it up in.
    QTest::newRow("seat 4") << 4 << true;
    QTest::newRow("seat -1") << -1 << true;
    QTest::newRow("no deal") << 0 << false;
}

void TestHandDisplay::missingHandGivesEmptyHand() {
    QFETCH(int, seat);
    QFETCH(bool, withDeal);
    QGraphicsScene scene(0, 0, 1200, 800);
    HandDisplay hand(&scene);
    hand.createCardsForPlayer(seat, 2, nullptr, withDeal ? dealWith(0, {4, 3, 3, 3}) : nullptr, 0, false,
                              false);
    QVERIFY(hand.cards().isEmpty());
    QCOMPARE(hand.maxNumberOfCardsInColor(), qint64(0));
    // Suit columns, the fan, a zoomed suit and the line each have their own way of placing cards,
    // and each must cope with none. Nothing is compared afterwards: getting through the calls is
    // the test.
    for (qint64 type : {0, 1, 2, 6})
        hand.updateWithType(type, false, false, QSizeF(0, 0), 0, nullptr, false, 1, kHandTable);
    hand.updateForComment(nullptr, nullptr);
}

void TestHandDisplay::bookkeeping() {
    QGraphicsScene scene(0, 0, 1200, 800);
    HandDisplay hand(&scene);
    // The same card twice: removeCard takes the last, viewForCard finds the first.
    const DealPtr deal = dealWith(2, {13, 0, 0, 0});
    // The second ace is added after the whole suit, yet it comes out next to the first, as the
    // description below shows: the hand is sorted and does not follow the order of adding.
    deal->playerCards(2)->addCardWithValue(12, 0);
    hand.createCardsForPlayer(2, 2, nullptr, deal, 0, false, false);
    QCOMPARE(hand.maxNumberOfCardsInColor(), qint64(14));
    QCOMPARE(hand.numberOfCardForColor(0), qint64(14));
    QCOMPARE(hand.cardNumInColor(1), qint64(0));
    QVERIFY(hand.description().startsWith(QStringLiteral("AS AS KS QS ")));
    // For a suit that is held this gives the first view in the list, here the ace; for a void suit
    // it gives null.
    QCOMPARE(hand.lastCardForColor(0), hand.cards().first());
    QCOMPARE(hand.lastCardForColor(2), nullptr);

    CardView* first = hand.cards().at(0);
    CardView* second = hand.cards().at(1);
    QCOMPARE(hand.viewForCard(Card(12, 0, 2)), first);
    // The third number is 0 here, while the hand belongs to seat 2: value and suit alone decide
    // the match.
    hand.removeCard(Card(12, 0, 0));
    QCOMPARE(hand.cards().size(), 13);
    QCOMPARE(hand.cards().at(0), first);
    QCOMPARE(second->scene(), &scene); // still on the board
    // Taking out a card that is not held changes nothing, so a caller need not look first.
    hand.removeCard(Card(5, 3, 0));    // not in the hand
    QCOMPARE(hand.cards().size(), 13);
    QCOMPARE(hand.viewForCard(Card(5, 3, 0)), nullptr);
    // removeCard only drops the view from the hand's list. Deleting it also takes it out of the
    // scene, which would otherwise delete it at the end.
    delete second;
}

void TestHandDisplay::addCardViewRestoresOrderAndFront() {
    QGraphicsScene scene(0, 0, 1200, 800);
    HandDisplay hand(&scene);
    hand.createCardsForPlayer(0, 0, nullptr, dealWith(0, {3, 3, 0, 0}), 0, false, false);
    // At position 0 the line gives tags from 120 up in list order: the ace of suit 0 has 120, its
    // queen 122, the ace of suit 1 has 123 and its king, at index 4, has 124.
    hand.updateWithType(6, false, false, QSizeF(0, 0), 0, nullptr, false, 1, kHandTable);
    CardView* king = hand.viewForCard(Card(11, 1, 0));
    hand.removeCard(*king->card());
    king->setTag(5); // played to the table
    auto* played = new CardView(QRectF(0, 0, 10, 10), std::make_shared<Card>(3, 2, 1), 0, false);
    played->setTag(6);
    scene.addItem(played);
    // A tag has no effect on the z value until a sort, so the king with 5 goes below the played
    // card with 6 only here.
    BoardStacking::sortByTag(&scene);
    QVERIFY(king->zValue() < played->zValue());

    hand.addCardView(king);
    // The king returns to its sorted place, after three cards of suit 0 and the ace of suit 1, and
    // is not appended at the end.
    QCOMPARE(hand.cards().indexOf(king), 4);
    QCOMPARE(hand.description(), QStringLiteral("AS KS QS AH KH QH "));
    // Above the cards with lower tags, below the hand's higher ones.
    QVERIFY(king->zValue() < played->zValue());
    // 122 is also the tag of the queen of suit 0, so this adds the card back with a tie, between
    // 120 and 123 and far above the played card's 6.
    king->setTag(122);
    hand.removeCard(*king->card());
    hand.addCardView(king);
    QVERIFY(king->zValue() > played->zValue());
    QVERIFY(king->zValue() > hand.viewForCard(Card(12, 0, 0))->zValue()); // tag 120
    // Equal tags keep their order, and the card given back came to the front.
    QVERIFY(king->zValue() > hand.viewForCard(Card(10, 0, 0))->zValue());
    QVERIFY(king->zValue() < hand.viewForCard(Card(12, 1, 0))->zValue()); // tag 123
}

void TestHandDisplay::highlight_data() {
    QTest::addColumn<bool>("darken");
    QTest::addColumn<int>("highlighted");
    QTest::addColumn<QList<bool>>("tinted");
    // "tinted" lists the three cards in order; -1 in "highlighted" means that no card is marked.
    QTest::newRow("none, light") << false << -1 << QList<bool>{false, false, false};
    QTest::newRow("none, dark") << true << -1 << QList<bool>{true, true, true};
    QTest::newRow("one, light") << false << 1 << QList<bool>{true, false, true};
    QTest::newRow("one, dark") << true << 1 << QList<bool>{true, false, true};
}

void TestHandDisplay::highlight() {
    QFETCH(bool, darken);
    QFETCH(int, highlighted);
    QFETCH(QList<bool>, tinted);
    QGraphicsScene scene(0, 0, 1200, 800);
    HandDisplay hand(&scene);
    hand.createCardsForPlayer(0, 0, nullptr, dealWith(0, {3, 0, 0, 0}), 0, false, false);
    // Each card starts tinted, so the row that expects no tint proves that one is taken away and
    // not merely left out.
    for (CardView* view : hand.cards())
        view->tintWithColor(QColor(Qt::black)); // darkened before
    if (highlighted >= 0)
        hand.cards().at(highlighted)->setCardHightlighted(true);
    QCOMPARE(hand.hasHighlightedCards(), highlighted >= 0);
    // With no highlighted card the flag decides for the whole hand. Once a card is highlighted the
    // flag no longer matters: the others are darkened and that one is cleared, as the same {true,
    // false, true} in both rows shows.
    hand.updateAllCardsHighlight(darken);
    for (int i = 0; i < 3; ++i)
        QCOMPARE(hand.cards().at(i)->tinted(), tinted[i]);
}

void TestHandDisplay::layoutEndsExactlyAndCompletesOnce() {
    QGraphicsScene scene(0, 0, 1200, 800);
    HandDisplay hand(&scene);
    hand.createCardsForPlayer(1, 1, nullptr, dealWith(1, {4, 3, 3, 3}), 0, false, true);
    // The first card starts off the straight, so its final -90 has to come from the layout and not
    // from where it stood.
    hand.cards().at(0)->setAngle(30);
    int completions = 0;
    hand.updateWithType(
        6, false, false, QSizeF(0, 0), 0, [&] { ++completions; }, true, 1, kHandTable);
    QCOMPARE(hand.displayType(), qint64(6));
    QCOMPARE(hand.originalDisplayType(), qint64(6));
    QVERIFY(hand.animator()->isRunning());
    // The completion must not run inside the call that starts the layout, so the caller can finish
    // its own work first.
    QCOMPARE(completions, 0);
    // The cards were created hidden; the layout shows them as soon as it starts, not when it ends.
    QVERIFY(hand.cards().at(0)->isVisible());
    QTRY_COMPARE(completions, 1);

    QVarLengthArray<HandLayout::Card, 13> cards;
    // The expected places come from the layout code itself, fed with the hand's own input. Only
    // the scale and the table rect, which updateWithType got as arguments, have to be filled in by
    // hand.
    HandLayout::Input in = hand.layoutInput(cards);
    in.scale = 1;
    in.tableRect = kHandTable;
    const auto expected = HandLayout::inLine(in);
    for (int i = 0; i < 13; ++i) {
        CardView* view = hand.cards().at(i);
        // Layouts count y upwards from the foot of the board; toScene needs the board's height of
        // 800 to turn that into scene coordinates.
        QCOMPARE(view->pos(), TableSpace::toScene(expected.cards[i].centre, 800));
        QCOMPARE(view->angle(), -90.0);
        QCOMPARE(view->size(), QSizeF(106, 165));
        QCOMPARE(view->opacity(), 1.0);
        // The right-hand side gets tags from 100 and the top from 120, so where both overlap the
        // top hand lies above.
        QCOMPARE(view->tag(), 100 + i);
    }
    // A second call of the completion would arrive with later events, so these get some time
    // before the count is read again.
    QTest::qWait(50);
    QCOMPARE(completions, 1);
}

void TestHandDisplay::unanimatedLayoutStillQueuesCompletion() {
    QGraphicsScene scene(0, 0, 1200, 800);
    HandDisplay hand(&scene);
    hand.createCardsForPlayer(2, 2, nullptr, dealWith(2, {4, 3, 3, 3}), 0, false, false);
    int completions = 0;
    hand.updateForLin(
        false, 20, kHandTable, nullptr, [&] { ++completions; }, false, 1);
    // Without animation the cards are already at their final size, but the completion is still
    // queued: it comes with the next events, so callers see the same order in both cases.
    QCOMPARE(completions, 0);
    QVERIFY(!hand.animator()->isRunning());
    QCOMPARE(hand.cards().at(0)->size(), QSizeF(106, 165));
    QCoreApplication::processEvents();
    QCOMPARE(completions, 1);
    // Laying the cards out again must not repeat the earlier completion, which has been used up;
    // the count stays at 1.
    hand.updateFrames(false, QSizeF(0, 0), 1, kHandTable); // type 0 by default, no completion
    QCoreApplication::processEvents();
    QCOMPARE(completions, 1);
}

void TestHandDisplay::replacedLayoutStillCompletes() {
    QGraphicsScene scene(0, 0, 1200, 800);
    HandDisplay hand(&scene);
    hand.createCardsForPlayer(2, 2, nullptr, dealWith(2, {4, 3, 3, 3}), 0, false, false);
    int first = 0, second = 0;
    hand.updateWithType(
        1, false, false, QSizeF(0, 0), 0, [&] { ++first; }, true, 1, kHandTable);
    hand.updateWithType(
        6, false, false, QSizeF(0, 0), 0, [&] { ++second; }, true, 1, kHandTable);
    // Replacing a running layout must not call its completion from within the second call; both
    // are still to come.
    QCOMPARE(first + second, 0);
    QTRY_COMPARE(second, 1);
    // The first completion runs exactly once and no later than the second, although its layout
    // never reached its end. A caller waiting for it is not left hanging.
    QCOMPARE(first, 1);
    // The type first laid out stays the original one, even when another replaces it at once.
    QCOMPARE(hand.originalDisplayType(), qint64(1));
    // Upright cards belong to the line at the foot of the board, so the second layout has won over
    // the fan.
    QCOMPARE(hand.cards().at(0)->angle(), 0.0);
}

void TestHandDisplay::typesAboveSixDoNothing() {
    QGraphicsScene scene(0, 0, 1200, 800);
    HandDisplay hand(&scene);
    hand.createCardsForPlayer(2, 2, nullptr, dealWith(2, {4, 3, 3, 3}), 0, false, false);
    hand.updateWithType(6, false, false, QSizeF(0, 0), 0, nullptr, false, 1, kHandTable);
    const QPointF before = hand.cards().at(3)->pos();
    int completions = 0;
    for (qint64 type : {7, 8, -2})
        hand.updateWithType(
            type, false, false, QSizeF(0, 0), 0, [&] { ++completions; }, true, 1, kHandTable);
    // The number asked for is stored even when there is no layout for it, while the original type
    // keeps the 6 that was really laid out.
    QCOMPARE(hand.displayType(), qint64(-2));
    QCOMPARE(hand.originalDisplayType(), qint64(6));
    // Longer than the 0.175 s a layout takes at this speed, so an animation started by mistake
    // would have ended and shown itself.
    QTest::qWait(250);
    QCOMPARE(completions, 0);
    QCOMPARE(hand.cards().at(3)->pos(), before);
}

void TestHandDisplay::stackingAfterInLine() {
    QGraphicsScene scene(0, 0, 1200, 800);
    auto* played = new QGraphicsRectItem(0, 0, 10, 10);
    scene.addItem(played);
    // Any graphics item can carry a tag, not just a card view, and is sorted together with the
    // cards.
    BoardStacking::setTag(played, 7);
    HandDisplay top(&scene), right(&scene);
    top.createCardsForPlayer(0, 0, nullptr, dealWith(0, {4, 3, 3, 3}), 0, false, false);
    right.createCardsForPlayer(1, 1, nullptr, dealWith(1, {4, 3, 3, 3}), 0, false, false);
    top.updateWithType(6, false, false, QSizeF(0, 0), 0, nullptr, false, 1, kHandTable);
    right.updateWithType(6, false, false, QSizeF(0, 0), 0, nullptr, false, 1, kHandTable);
    // The tags to compare are 7 for the played item, 100 to 112 for the right hand and 120 upwards
    // for the top one. After the loop lastSide holds the z value of the right hand's topmost card,
    // which each top card must exceed.
    qreal lastSide = -1;
    for (CardView* view : right.cards()) {
        QVERIFY(view->zValue() > lastSide);
        lastSide = view->zValue();
    }
    QVERIFY(played->zValue() < right.cards().first()->zValue());
    for (CardView* view : top.cards())
        QVERIFY(view->zValue() > lastSide);
    // The focus items carry no tag and lie below everything.
    QVERIFY(top.focusView()->zValue() < played->zValue());
    // A tag set later moves nothing until the next sort.
    const qreal z = top.cards().first()->zValue();
    top.cards().first()->setTag(1000);
    QCOMPARE(top.cards().first()->zValue(), z);
}

void TestHandDisplay::zoomKeepsStacking() {
    QGraphicsScene scene(0, 0, 1200, 800);
    HandDisplay hand(&scene);
    hand.createCardsForPlayer(2, 2, nullptr, dealWith(2, {4, 3, 3, 3}), 0, false, false);
    hand.updateWithType(1, false, false, QSizeF(0, 0), 0, nullptr, false, 1, kHandTable);
    // The stacking of the fan is noted here, as the zoom must leave both z values and tags as they
    // are.
    QList<qreal> z;
    QList<int> tags;
    for (CardView* view : hand.cards()) {
        z << view->zValue();
        tags << view->tag();
    }
    // A zoom has type 2 + suit, so 3 stands for suit 1. Behind the four cards of suit 0 its three
    // cards have the indices 4 to 6.
    hand.updateWithType(3, false, false, QSizeF(0, 0), 0, nullptr, false, 1, kHandTable);
    for (int i = 0; i < 13; ++i) {
        QCOMPARE(hand.cards().at(i)->zValue(), z[i]);
        QCOMPARE(hand.cards().at(i)->tag(), tags[i]);
        const bool hearts = i >= 4 && i < 7;
        QCOMPARE(hand.cards().at(i)->opacity(), hearts ? 1.0 : 0.0);
    }
    // Faded cards take no click: the one beneath gets it.
    QCOMPARE(hand.originalDisplayType(), qint64(1));
}

void TestHandDisplay::fanWindowKeepsNaturalOrder() {
    // South (12) declares hearts: between the auction and the first card the fan stays natural.
    HandDisplayLink link;
    link.theTable = seatedTable();
    link.id = 12;
    link.theDeal = dealWith(2, {4, 3, 3, 3});
    // Contracts and cards number the suits differently: hearts are 2 in a contract and a bid, but
    // 1 as the colour of a card.
    link.theDeal->setContract(Contract(3, 2, 0, 2));
    link.theDeal->setPlayedBids({std::make_shared<QVBid>(3, 2, 2, false)});
    QGraphicsScene scene(0, 0, 1200, 800);
    HandDisplay hand(&scene, nullptr, &link);
    hand.createCardsForPlayer(2, 2, link.theTable, link.theDeal, 12, false, false);
    // The order of the fan is read from the tags: 120 marks the card it puts first. If no card has
    // that tag the result is -1, which matches neither suit and fails the comparison.
    auto firstColor = [&] {
        for (CardView* view : hand.cards())
            if (view->tag() == 120)
                return view->card()->color();
        return qint64(-1);
    };
    hand.updateWithType(1, false, false, QSizeF(0, 0), 0, nullptr, false, 1, kHandTable);
    QCOMPARE(firstColor(), qint64(0));
    // The first card played ends the natural order: from now on the trumps, hearts, come first.
    link.theDeal->setPlayedCards({std::make_shared<Card>(2, 0, 3)});
    hand.updateWithType(1, false, false, QSizeF(0, 0), 0, nullptr, false, 1, kHandTable);
    QCOMPARE(firstColor(), qint64(1));
    link.theDeal->setPlayedCards({});
    // No card is played again, so the inversion alone must be enough to bring the trumps to the
    // front.
    link.invert = true;
    hand.updateWithType(1, false, false, QSizeF(0, 0), 0, nullptr, false, 1, kHandTable);
    QCOMPARE(firstColor(), qint64(1));
}

void TestHandDisplay::focusFramesColumns() {
    QGraphicsScene scene(0, 0, 1200, 800);
    HandDisplay hand(&scene);
    hand.createCardsForPlayer(0, 0, nullptr, dealWith(0, {5, 4, 4, 0}), 0, false, false);
    hand.updateWithType(0, false, false, QSizeF(0, 0), 0, nullptr, false, 1, kHandTable);
    // The columns stand against the top edge of the board; the focus item covers them.
    QCOMPARE(hand.focusView()->rect(), QRectF(448, 0, 300, 284));
    // The union of all card rects; the empty rect it starts from adds nothing to it.
    QRectF cards;
    for (CardView* view : hand.cards())
        cards |= view->sceneBoundingRect();
    // The frame may fall short of the cards by up to three units on the left and one on each other
    // side.
    QVERIFY(hand.focusView()->rect().adjusted(-3, -1, 1, 1).contains(cards));
    // An item that accepts no button lets a click pass on to whatever lies beneath it.
    QCOMPARE(hand.focusView()->acceptedMouseButtons(), Qt::NoButton);
}

void TestHandDisplay::sceneGoneLeavesEmptyHand() {
    // Held by pointer so that the scene can be destroyed before the hand that draws in it.
    auto scene = std::make_unique<QGraphicsScene>(0, 0, 1200, 800);
    HandDisplay hand(scene.get());
    hand.createCardsForPlayer(2, 2, nullptr, dealWith(2, {4, 3, 3, 3}), 0, false, false);
    // This layout is animated, so the scene goes while cards are still moving. The scene deletes
    // its items, and the hand and its animation must let go of them.
    hand.updateWithType(1, false, false, QSizeF(0, 0), 0, nullptr, true, 1, kHandTable);
    scene.reset();
    QVERIFY(hand.cards().isEmpty());
    QCOMPARE(hand.focusView(), nullptr);
    QCOMPARE(hand.parentView(), nullptr);
    hand.updateWithType(6, false, false, QSizeF(0, 0), 0, nullptr, false, 1, kHandTable);
    // A hand can still be filled without its scene; the view then belongs to no scene and is
    // deleted below.
    hand.createCardsForPlayer(2, 2, nullptr, dealWith(2, {1, 0, 0, 0}), 0, false, false);
    QCOMPARE(hand.cards().size(), 1);
    delete hand.cards().first();
}

void TestHandDisplay::removedCardKeepsMovingButIsNotSnapped() {
    QGraphicsScene scene(0, 0, 1200, 800);
    HandDisplay hand(&scene);
    hand.createCardsForPlayer(2, 2, nullptr, dealWith(2, {4, 3, 3, 3}), 0, false, false);
    int done = 0;
    hand.updateWithType(
        6, false, false, QSizeF(0, 0), 0, [&] { ++done; }, true, 1, kHandTable);
    // The pointer is taken before the removal, after which index 5 belongs to another card.
    CardView* played = hand.cards().at(5);
    const QPointF start = played->pos();
    hand.removeCard(*played->card());
    // The removal happens in the middle of the layout, and waiting for a change of place proves
    // that the card is still being moved.
    QTRY_VERIFY(played->pos() != start); // still carried by the layout
    // The table takes the card over; the end of the hand's layout leaves it there.
    played->setPos(600, 400);
    played->animateMoveTo(QPointF(600, 400), 0, 0, 0, 0.5, nullptr);
    QTRY_COMPARE(done, 1);
    // The end of a layout puts the hand's cards exactly on their targets. This one has left the
    // hand, so it must stay where the table placed it.
    QCOMPARE(played->pos(), QPointF(600, 400));
}

QTEST_MAIN(TestHandDisplay)
#include "tst_handdisplay.moc"
