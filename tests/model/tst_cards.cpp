/*
 * Checks how cards, bids and hands are read from short tokens, turned back into text, compared and
 * counted. Factory functions turn a token into a shared object holding small numbers for value,
 * suit and seat, and the tests compare those numbers or the text made from them. Cards and bids
 * number their suits differently, so a number from one must be converted before it is used with
 * the other. Bad tokens still yield an object with fixed fallback values, and many rows pin
 * exactly those. Hands hold shared pointers, so a change made through one pointer shows in the
 * hand as well.
 */
#include "model/BridgeHelper.h"
#include "model/BridgeUtils.h"
#include "model/Card.h"
#include "model/Hand.h"
#include "model/QVBid.h"
#include "platform/Localization.h"

#include <QtTest>

using namespace qv;

class TestCards : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { Localization::shared().setLanguage(QStringLiteral("en")); }

    // Seat letters must be a single upper-case character; "n" and "North" both give -1. In the
    // other direction, letterForPlayer reports a bad number as an absent value while
    // stringForPlayer gives an empty text.
    void seats() {
        QCOMPARE(BridgeUtils::playerForLetter(QStringLiteral("W")), 3);
        QCOMPARE(BridgeUtils::playerForLetter(QStringLiteral("N")), 0);
        QCOMPARE(BridgeUtils::playerForLetter(QStringLiteral("n")), -1);
        QCOMPARE(BridgeUtils::playerForLetter(QStringLiteral("North")), -1);
        QCOMPARE(BridgeUtils::playerForLetter(QString()), -1);
        QCOMPARE(BridgeUtils::letterForPlayer(1), std::optional<QString>(QStringLiteral("E")));
        QCOMPARE(BridgeUtils::letterForPlayer(4), std::nullopt);
        QCOMPARE(BridgeUtils::letterForPlayer(-1), std::nullopt);
        QCOMPARE(BridgeUtils::stringForPlayer(2), QStringLiteral("S"));
        QCOMPARE(BridgeUtils::stringForPlayer(4), QString());
        QCOMPARE(BridgeUtils::fullStringForPlayer(3), QStringLiteral("West"));
        QCOMPARE(BridgeUtils::fullStringForPlayer(-1), QString());
        QCOMPARE(BridgeHelper::playerForLetter(u'E'), 1);
        QCOMPARE(BridgeHelper::playerForLetter(u'e'), -1);
    }

    // A token is rank, suit and an optional seat letter. Values run from 0 for the two to 12 for
    // the ace, and the suits are 0 spades, 1 hearts, 2 clubs and 3 diamonds.
    void serverCardTokens_data() {
        QTest::addColumn<QString>("token");
        QTest::addColumn<qint64>("value");
        QTest::addColumn<qint64>("color");
        QTest::addColumn<qint64>("player");
        QTest::newRow("ace of spades") << "AS" << qint64(12) << qint64(0) << qint64(0);
        QTest::newRow("ten of diamonds by West") << "TDW" << qint64(8) << qint64(3) << qint64(3);
        // A token without a seat letter gives seat 0, the same as North, while an unknown letter
        // gives -1. A result of 0 therefore does not prove that the token named a seat.
        QTest::newRow("seat 0 without letter") << "QH" << qint64(10) << qint64(1) << qint64(0);
        QTest::newRow("unknown seat letter") << "QHX" << qint64(10) << qint64(1) << qint64(-1);
        // An unreadable rank falls back to 12, the ace, so a bad token cannot be told from a real
        // ace by its value. An unreadable suit does show, as -1.
        QTest::newRow("unknown rank is an ace") << "ZS" << qint64(12) << qint64(0) << qint64(0);
        QTest::newRow("1 is not a rank") << "1S" << qint64(12) << qint64(0) << qint64(0);
        QTest::newRow("lower-case suit") << "As" << qint64(12) << qint64(-1) << qint64(0);
        // The token is read by position: 1 is no rank and becomes 12, 0 is no suit and becomes -1,
        // and S lands in the seat place as South, 2. Tens must be written with T.
        QTest::newRow("10S is an ace without suit") << "10S" << qint64(12) << qint64(-1) << qint64(2);
        QTest::newRow("two of clubs by East") << "2CE" << qint64(0) << qint64(2) << qint64(1);
        QTest::newRow("one character") << "K" << qint64(11) << qint64(-1) << qint64(0);
        QTest::newRow("empty") << "" << qint64(12) << qint64(-1) << qint64(0);
    }
    void serverCardTokens() {
        QFETCH(QString, token);
        const CardPtr card = Card::fromServerString(token);
        QFETCH(qint64, value);
        QCOMPARE(card->value(), value);
        QFETCH(qint64, color);
        QCOMPARE(card->color(), color);
        QFETCH(qint64, player);
        QCOMPARE(card->player(), player);
        QVERIFY(!card->played());
    }

    // This format takes suit and rank in either order and in either case. Its failures fall back
    // to value 0 and suit 0, a valid two of spades, unlike the server format with its ace and -1.
    void linCardTokens_data() {
        QTest::addColumn<QString>("token");
        QTest::addColumn<qint64>("value");
        QTest::addColumn<qint64>("color");
        QTest::newRow("suit first") << "SA" << qint64(12) << qint64(0);
        QTest::newRow("rank first") << "AS" << qint64(12) << qint64(0);
        QTest::newRow("lower case") << "2s" << qint64(0) << qint64(0);
        QTest::newRow("lower suit first") << "ht" << qint64(8) << qint64(1);
        // A token must have exactly two characters. A lone K gives 0 here and not 11 as in the
        // server format.
        QTest::newRow("one character") << "K" << qint64(0) << qint64(0);
        QTest::newRow("three characters") << "DKX" << qint64(0) << qint64(0);
        // Neither character is a suit, so the suit falls back to 0. The value 7 belongs to the 9,
        // which means that the second character was taken as the rank.
        QTest::newRow("no suit letter") << "K9" << qint64(7) << qint64(0);
        QTest::newRow("empty") << "" << qint64(0) << qint64(0);
    }
    void linCardTokens() {
        QFETCH(QString, token);
        // The token carries no seat, so the caller passes it in and it must come through
        // unchanged, even for bad tokens.
        const CardPtr card = Card::fromLinString(token, 3);
        QFETCH(qint64, value);
        QCOMPARE(card->value(), value);
        QFETCH(qint64, color);
        QCOMPARE(card->color(), color);
        QCOMPARE(card->player(), 3);
    }

    void cardTexts() {
        // The same card is written rank first for the server and suit first for PBN, so the two
        // texts are not interchangeable.
        QCOMPARE(Card::stringForCardWithValue(12, 0), QStringLiteral("AS"));
        QCOMPARE(Card::PBNStringForCardWithValue(12, 0), QStringLiteral("SA"));
        // Value 8 is the ten, suit 3 diamonds and seat 3 West. The texts below differ in the seat,
        // which is left out, written as W or written as the number 3, and the diagram form shows
        // the rank alone as 10.
        const Card tenOfDiamonds(8, 3, 3);
        QCOMPARE(tenOfDiamonds.toString(), QStringLiteral("TD"));
        QCOMPARE(tenOfDiamonds.toStringWithPlayer(), QStringLiteral("TDW"));
        QCOMPARE(tenOfDiamonds.description(), QStringLiteral("TD3"));
        QCOMPARE(tenOfDiamonds.toDiagramString(), QStringLiteral("10"));
        QCOMPARE(Card(0, 0, 0).toDiagramString(), QStringLiteral("2"));
        QCOMPARE(Card(11, 1, 0).toDiagramString(), QStringLiteral("K"));
        // Value 13 lies one past the ace and gives an empty diagram text, whereas the two-letter
        // form below marks bad indices with question marks.
        QCOMPARE(Card(13, 1, 0).toDiagramString(), QString());
        // Out-of-range indices never read past the letter tables.
        QCOMPARE(Card::stringForCardWithValue(13, -1), QStringLiteral("??"));
        QCOMPARE(Card::fromQVTVString(QStringLiteral("9C"), 2)->toStringWithPlayer(), QStringLiteral("9CS"));
    }

    // Bids number their strains 0 clubs, 1 diamonds, 2 hearts, 3 spades and 4 no trump, with 5 for
    // pass, double and redouble. Values 0 to 6 are levels one to seven, followed by 7 pass, 8
    // double and 9 redouble.
    void serverBidTokens_data() {
        QTest::addColumn<QString>("token");
        QTest::addColumn<qint64>("value");
        QTest::addColumn<qint64>("color");
        QTest::addColumn<qint64>("player");
        QTest::addColumn<bool>("alert");
        QTest::newRow("pass without seat") << "PA" << qint64(7) << qint64(5) << qint64(0) << false;
        // Read by position, 1NEA is level one, no trump, East, and A for alerted. The last letter
        // counts as an alert just when it is A, as the row ending in B shows.
        QTest::newRow("alerted 1N by East") << "1NEA" << qint64(0) << qint64(4) << qint64(1) << true;
        QTest::newRow("3N by South, alerted") << "3NSA" << qint64(2) << qint64(4) << qint64(2) << true;
        QTest::newRow("double by West") << "X1W" << qint64(8) << qint64(5) << qint64(3) << false;
        QTest::newRow("redouble, not alerted") << "X2NB" << qint64(9) << qint64(5) << qint64(0) << false;
        // NC is a call of its own with value 10 and strain 0, not 5 as for pass and the doubles.
        QTest::newRow("NC") << "NC" << qint64(10) << qint64(0) << qint64(0) << false;
        QTest::newRow("7S by North") << "7SN" << qint64(6) << qint64(3) << qint64(0) << false;
        // A level out of range gives value -1, but the strain is still read. A caller has to check
        // the value and cannot conclude from a valid strain that the bid is good.
        QTest::newRow("level 8") << "8C" << qint64(-1) << qint64(0) << qint64(0) << false;
        QTest::newRow("unknown seat") << "2Dx" << qint64(1) << qint64(1) << qint64(-1) << false;
        QTest::newRow("one character") << "3" << qint64(2) << qint64(-1) << qint64(0) << false;
        QTest::newRow("empty") << "" << qint64(-1) << qint64(-1) << qint64(0) << false;
    }
    void serverBidTokens() {
        QFETCH(QString, token);
        const QVBidPtr bid = QVBid::fromServerBid(token);
        QFETCH(qint64, value);
        QCOMPARE(bid->value(), value);
        QFETCH(qint64, color);
        QCOMPARE(bid->color(), color);
        QFETCH(qint64, player);
        QCOMPARE(bid->player(), player);
        QFETCH(bool, alert);
        QCOMPARE(bid->isAlert(), alert);
    }

    void bidTexts_data() {
        QTest::addColumn<qint64>("value");
        QTest::addColumn<qint64>("color");
        QTest::addColumn<qint64>("player");
        // The marker keeps an absent text apart from an empty one, which a plain string column
        // could not do.
        QTest::addColumn<QString>("plain"); // "<none>" when absent
        QTest::addColumn<QString>("withSeat");
        QTest::addColumn<QString>("pbn");
        QTest::newRow("pass of North") << qint64(7) << qint64(5) << qint64(0) << "PA"
                                       << "PAN"
                                       << "Pass";
        QTest::newRow("3N by East") << qint64(2) << qint64(4) << qint64(1) << "3N"
                                    << "3NE"
                                    << "3NT";
        QTest::newRow("1C by West") << qint64(0) << qint64(0) << qint64(3) << "1C"
                                    << "1CW"
                                    << "1C";
        QTest::newRow("double") << qint64(8) << qint64(5) << qint64(2) << "X1"
                                << "X1S"
                                << "X";
        QTest::newRow("redouble") << qint64(9) << qint64(5) << qint64(1) << "X2"
                                  << "X2E"
                                  << "XX";
        // Value 11 has a text when a seat is given and none without, so the two versions do not
        // simply differ by a letter added to the end.
        QTest::newRow("question") << qint64(11) << qint64(5) << qint64(0) << "<none>"
                                  << "?N"
                                  << "";
        QTest::newRow("NC value") << qint64(10) << qint64(5) << qint64(0) << "<none>"
                                  << "<none>"
                                  << "";
    }
    void bidTexts() {
        QFETCH(qint64, value);
        QFETCH(qint64, color);
        QFETCH(qint64, player);
        const auto text = [](const std::optional<QString>& t) {
            return t.value_or(QStringLiteral("<none>"));
        };
        QFETCH(QString, plain);
        QCOMPARE(text(QVBid::stringForBidWithValue(value, color)), plain);
        QFETCH(QString, withSeat);
        QCOMPARE(text(QVBid::stringForBidWithValue(value, color, player)), withSeat);
        const QVBid bid(value, color, player, false);
        QFETCH(QString, pbn);
        QCOMPARE(bid.toPBNString(), pbn);
        // toString() must agree with the version that takes a seat, and toUlvaneString() with the
        // one that leaves it out, including the cases where no text exists.
        QCOMPARE(text(bid.toString()), text(QVBid::stringForBidWithValue(value, color, player)));
        QCOMPARE(text(bid.toUlvaneString()), text(QVBid::stringForBidWithValue(value, color)));
    }

    void bidWithoutSeatAndReset() {
        // With seat -1 the text is just the bid: value 3 is level four and strain 2 is hearts,
        // hence 4H without a seat letter.
        QVBid bid(3, 2, -1, true);
        bid.setAlertComment(QStringLiteral("natural"));
        QCOMPARE(bid.toString(), std::optional<QString>(QStringLiteral("4H")));
        // Sets value, strain and seat to -1 and drops the alert flag, but keeps the comment. Code
        // that reuses a bid must not take a leftover comment as a sign of an alert.
        bid.reset();
        QCOMPARE(bid.value(), -1);
        QCOMPARE(bid.color(), -1);
        QCOMPARE(bid.player(), -1);
        QVERIFY(!bid.isAlert());
        QCOMPARE(bid.alertComment(), std::optional<QString>(QStringLiteral("natural")));
        QCOMPARE(QVBid().player(), -1);
        QVERIFY(QVBid(7, 5, 0, false).isPass());
        QVERIFY(QVBid(8, 5, 0, false).isX1());
        QVERIFY(QVBid(9, 5, 0, false).isXX());
        // Value 7 alone does not make a pass; the strain must be 5 as well.
        QVERIFY(!QVBid(7, 4, 0, false).isPass());
        // Converts a bid strain to the suit number used by cards: clubs go from 0 to 2 and hearts
        // from 2 to 1. No trump has no card suit and gives -1.
        QCOMPARE(QVBid::bidColorToCardColor(0), 2);
        QCOMPARE(QVBid::bidColorToCardColor(2), 1);
        QCOMPARE(QVBid::bidColorToCardColor(4), -1);
    }

    // The order and the distance follow different scales. The distances fit value times 5 plus
    // strain: 7N is 34 and 1C is 0, so they lie 34 apart, while a pass is 7 times 5 plus 5, or 40.
    // In the order, however, a pass ranks below 1C although its number is higher.
    void bidOrder_data() {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<int>("compare");
        QTest::addColumn<qint64>("distance");
        QTest::newRow("pass below 1C") << "PA"
                                       << "1C" << -1 << qint64(40);
        QTest::newRow("1C above pass") << "1C"
                                       << "PA" << 1 << qint64(40);
        // Among the calls the order runs against their values: pass (7) is above double (8), which
        // is above redouble (9). The distance of 5 is the step from 40 to 45.
        QTest::newRow("pass above double") << "PA"
                                           << "X1" << 1 << qint64(5);
        QTest::newRow("redouble below double") << "X2"
                                               << "X1" << -1 << qint64(5);
        QTest::newRow("2C above 1N") << "2C"
                                     << "1N" << 1 << qint64(1);
        QTest::newRow("same call") << "1H"
                                   << "1H" << 0 << qint64(0);
        QTest::newRow("1S to 2C") << "1S"
                                  << "2C" << -1 << qint64(2);
        QTest::newRow("7N to 1C") << "7N"
                                  << "1C" << 1 << qint64(34);
        QTest::newRow("strain within a level") << "3D"
                                               << "3H" << -1 << qint64(1);
    }
    void bidOrder() {
        QFETCH(QString, a);
        QFETCH(QString, b);
        const QVBidPtr first = QVBid::fromServerBid(a);
        const QVBidPtr second = QVBid::fromServerBid(b);
        QFETCH(int, compare);
        QCOMPARE(first->compareWith(*second), compare);
        QFETCH(qint64, distance);
        QCOMPARE(first->distanceWith(*second), distance);
    }

    void handOrderAndPoints() {
        Hand hand;
        // The seat is set before any card is added, because a card takes over the hand's seat on
        // being added. The king below is created with seat 0 and ends up with 2.
        hand.setPlayerNum(2);
        hand.addCardWithValue(12, 1); // ace of hearts
        hand.addCardWithValue(0, 0);  // two of spades
        auto king = std::make_shared<Card>(11, 1, 0);
        hand.addCard(king);
        // The two of spades comes first although the ace of hearts was added before it, and sort()
        // has not been called yet. Points are 4 for the ace and 3 for the king, together 7.
        QCOMPARE(hand.description(), QStringLiteral("2S AH KH "));
        QCOMPARE(hand.PHNum(), 7);
        QCOMPARE(king->player(), 2);
        QCOMPARE(hand.cards().at(0)->player(), 2);

        // Backward turns round the ranks within a suit but not the suits: spades still come before
        // hearts.
        hand.sortBackward();
        QCOMPARE(hand.description(), QStringLiteral("2S KH AH "));
        hand.sort();
        QCOMPARE(hand.description(), QStringLiteral("2S AH KH "));

        hand.removeCard(king);
        QCOMPARE(hand.description(), QStringLiteral("2S AH "));
        QCOMPARE(hand.PHNum(), 4);
        hand.clear();
        QVERIFY(hand.cards().isEmpty());
        QCOMPARE(hand.PHNum(), 4); // kept until the next change
    }

    // A hand may hold duplicates; the sort must stay well-defined and keep every card.
    void handSortWithDuplicates() {
        Hand hand;
        // The tokens mix repeated cards with single ones. Suits sort by number, so clubs (2) come
        // before diamonds (3), and all nine cards must still be there afterwards.
        const QStringList tokens = {"2D", "AS", "2D", "KC", "AS", "TH", "2D", "3C", "AS"};
        QList<CardPtr> cards;
        for (const QString& t : tokens)
            cards << Card::fromServerString(t);
        hand.setCards(cards);
        hand.sort();
        QCOMPARE(hand.description(), QStringLiteral("AS AS AS TH KC 3C 2D 2D 2D "));
        hand.sortBackward();
        QCOMPARE(hand.description(), QStringLiteral("AS AS AS TH 3C KC 2D 2D 2D "));
        // The same card object twice is removed every time.
        Hand same;
        // Two entries point to one queen, worth 2 points each, hence 4. Removing by this pointer
        // takes out both entries and brings the points down to 0.
        auto queen = std::make_shared<Card>(10, 2, 0);
        same.addCard(queen);
        same.addCard(queen);
        QCOMPARE(same.PHNum(), 4);
        same.removeCard(queen);
        QVERIFY(same.cards().isEmpty());
        QCOMPARE(same.PHNum(), 0);
    }

    void handCounts() {
        Hand hand;
        for (const char* t : {"AS", "KS", "3S", "JH", "9C", "4C"})
            hand.addCard(Card::fromServerString(QString::fromLatin1(t)));
        // Ace 4, king 3 and jack 1 make 8; the nine, the four and the three add nothing.
        QCOMPARE(hand.PHNum(), 4 + 3 + 1);
        QCOMPARE(hand.numberOfCardsForColor(0), 3);
        QCOMPARE(hand.numberOfCardsForColor(3), 0);
        QCOMPARE(hand.maxNumberOfCardsInColor(), 3);
        QCOMPARE(hand.numberOfColors(false), 3);
        QCOMPARE(hand.lowestCardInColor(0)->toString(), QStringLiteral("3S"));
        // A suit the hand does not hold gives a null pointer, so callers must test the result
        // before using it.
        QCOMPARE(hand.lowestCardInColor(3), nullptr);
        QCOMPARE(hand.getCardWithValue(9, 1)->toString(), QStringLiteral("JH"));
        // Value 7 in suit 2 is the nine of clubs, which the hand holds; the nine of diamonds in
        // suit 3 is not there.
        QVERIFY(hand.hasCardWithValue(7, 2));
        QVERIFY(!hand.hasCardWithValue(7, 3));

        // Marks the jack through the shared pointer, which changes the card inside the hand. It is
        // the single heart, so the calls with true leave out that suit: its count drops to 0 and
        // the number of suits from 3 to 2.
        hand.getCardWithValue(9, 1)->setPlayed(true);
        QCOMPARE(hand.numberOfCardsForColor(1, true), 0);
        QCOMPARE(hand.numberOfCardsForColor(1, false), 1);
        // Played cards still count here, so this can be true while numberOfCardsForColor(1, true)
        // gives 0.
        QVERIFY(hand.hasColor(1));
        QCOMPARE(hand.numberOfColors(true), 2);
        QCOMPARE(hand.PHNum(), 8); // played cards still count for points
    }
};

QTEST_GUILESS_MAIN(TestCards)
#include "tst_cards.moc"
