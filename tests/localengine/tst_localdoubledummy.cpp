#include "engine/LocalDoubleDummy.h"
#include "engine/LocalPar.h"
#include "engine/LocalTrickSolver.h"

#include <QTest>

#include <algorithm>
#include <random>

using namespace qv;
using namespace qv::local;

namespace {

using Hands = std::array<quint64, 4>;

// Hands by seat N, E, S, W as "AK2.Q3..JT": spades, hearts, clubs, diamonds.
Hands handsOf(const QStringList& hands) {
    return LocalTrickSolver::positionOf({hands.at(0), hands.at(1), hands.at(2), hands.at(3)}, 0, -1).hands;
}

// `each` cards to every hand from a shuffled pack.
Hands dealOf(std::mt19937& random, qint64 each) {
    std::vector<qint64> deck;
    for (qint64 suit = 0; suit < 4; ++suit)
        for (qint64 rank = 0; rank < 13; ++rank)
            deck.push_back(suit * 16 + rank);
    std::shuffle(deck.begin(), deck.end(), random);
    Hands hands{};
    for (qint64 i = 0; i < 4 * each; ++i)
        hands[size_t(i % 4)] |= quint64(1) << deck[size_t(i)];
    return hands;
}

// North-South's tricks from the exact search the robots use, given room enough for an ending.
qint64 exactTricks(const Hands& hands, qint64 leader, qint64 trump) {
    LocalTrickSolver::Position position;
    position.hands = hands;
    position.leader = leader;
    position.trump = trump;
    qint64 budget = 200'000'000;
    const std::optional<qint64> tricks = LocalTrickSolver::tricksOf(position, 0, 0, budget);
    return tricks.value_or(-1);
}

// Every strain and every declarer, one search reused for the strain as the par does: the same as
// the exact search, whatever the guess it starts from.
void compareWithExact(const Hands& hands, qint64 guess) {
    const qint64 left = std::popcount(hands[0]);
    for (qint64 trump = -1; trump < 4; ++trump) {
        LocalDoubleDummy search(hands, trump);
        qint64 budget = 50'000'000;
        const auto tricks = search.declarerTricks(budget);
        QVERIFY(tricks);
        for (qint64 declarer = 0; declarer < 4; ++declarer) {
            const qint64 northSouth = exactTricks(hands, (declarer + 1) % 4, trump);
            QVERIFY(northSouth >= 0);
            QCOMPARE((*tricks)[size_t(declarer)], declarer % 2 == 0 ? northSouth : left - northSouth);
        }
        for (qint64 leader = 0; leader < 4; ++leader) {
            LocalDoubleDummy fresh(hands, trump);
            const auto northSouth = fresh.northSouthTricks(leader, guess, budget);
            QVERIFY(northSouth);
            QCOMPARE(*northSouth, exactTricks(hands, leader, trump));
        }
    }
}

const QString kAll = QStringLiteral("AKQJT98765432");

} // namespace

// The double-dummy search of whole deals: the same answers as the robots' exact search where that
// one settles, and whole deals within the par's budget.
class TestLocalDoubleDummy : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Endings written out: squeezes, throw-ins, ruffs and blocked suits.
    void endingsAgreeWithTheExactSearch_data() {
        QTest::addColumn<QStringList>("hands");
        QTest::newRow("squeeze") << QStringList{"A2.A..", "KQ.K..", "3.2..A", "54.3.."};
        QTest::newRow("throw-in") << QStringList{"AQ..2.", "K2.2..", "3..A.2", "54..3."};
        QTest::newRow("ruffs and overruffs") << QStringList{"A43..K.2", "K2.5.Q.3", "Q65..A.4", "J.76.J.5"};
        QTest::newRow("blocked suit") << QStringList{"AK.2.2.", "QJ.3.3.", "3.A.A.5", "T9.4.4."};
        QTest::newRow("six cards") << QStringList{"AQ4.K3.7", "KJ5.A.A6", "T9.QJ.K2", "86.T9.QJ"};
    }
    void endingsAgreeWithTheExactSearch() {
        QFETCH(QStringList, hands);
        const Hands cards = handsOf(hands);
        const qint64 each = std::popcount(cards[0]);
        for (const quint64 hand : cards)
            QCOMPARE(std::popcount(hand), each);
        QCOMPARE(std::popcount(cards[0] | cards[1] | cards[2] | cards[3]), 4 * each);
        for (qint64 guess : {qint64(0), each})
            compareWithExact(cards, guess);
    }

    // Random endings of five to seven cards a hand.
    void randomEndingsAgreeWithTheExactSearch_data() {
        QTest::addColumn<quint32>("seed");
        QTest::addColumn<qint64>("each");
        QTest::newRow("five cards") << quint32(5) << qint64(5);
        QTest::newRow("six cards") << quint32(6) << qint64(6);
        QTest::newRow("seven cards") << quint32(7) << qint64(7);
    }
    void randomEndingsAgreeWithTheExactSearch() {
        QFETCH(quint32, seed);
        QFETCH(qint64, each);
        std::mt19937 random(seed);
        for (qint64 deal = 0; deal < 4; ++deal)
            compareWithExact(dealOf(random, each), deal % (each + 1));
    }

    // Whole deals told by counting. "top cards": North holds the four top spades and the three top
    // cards of every other suit, everyone holds three cards of every suit or more, so North wins
    // the first trick and cashes the rest at no trump and in spades (drawn in three rounds).
    // "all the trumps": North's thirteen spades win every trick in spades. "two ranks": North-South
    // hold every card from the nine up and the eights of the majors, each of them every suit, so
    // they take every trick at no trump and in the majors, drawn in three rounds.
    void wholeDeals_data() {
        QTest::addColumn<QStringList>("hands");
        QTest::addColumn<qint64>("trump");
        QTest::addColumn<qint64>("northSouth");
        const QStringList topCards{"AKQJ.AKQ.AKQ.AKQ", "T98.JT98.JT9.JT9", "765.765.876.8765",
                                   "432.432.5432.432"};
        QTest::newRow("top cards, no trump") << topCards << qint64(-1) << qint64(13);
        QTest::newRow("top cards, spades") << topCards << qint64(0) << qint64(13);
        const QStringList allTrumps{kAll + "...", ".AKQJT9.8765432.", ".8765432.T9.AKQJ", "..AKQJ.T98765432"};
        QTest::newRow("all the trumps") << allTrumps << qint64(0) << qint64(13);
        const QStringList twoRanks{"AKQ8.AKQ.JT9.JT9", "765.765.876.8765", "JT9.JT98.AKQ.AKQ",
                                   "432.432.5432.432"};
        QTest::newRow("two ranks, no trump") << twoRanks << qint64(-1) << qint64(13);
        QTest::newRow("two ranks, spades") << twoRanks << qint64(0) << qint64(13);
        QTest::newRow("two ranks, hearts") << twoRanks << qint64(1) << qint64(13);
    }
    void wholeDeals() {
        QFETCH(QStringList, hands);
        QFETCH(qint64, trump);
        QFETCH(qint64, northSouth);
        const Hands cards = handsOf(hands);
        QCOMPARE(std::popcount(cards[0] | cards[1] | cards[2] | cards[3]), 52);
        qint64 budget = LocalPar::kBudget;
        const auto table = LocalPar::tableOf(cards, budget);
        QVERIFY(table);
        // The par keeps strains in call order (clubs, diamonds, hearts, spades, no trump).
        static const qint64 kStrainOf[5] = {4, 3, 2, 0, 1};
        QCOMPARE((*table)[size_t(kStrainOf[trump + 1])],
                 (std::array<qint64, 4>{northSouth, 13 - northSouth, northSouth, 13 - northSouth}));
    }
};

QTEST_GUILESS_MAIN(TestLocalDoubleDummy)
#include "tst_localdoubledummy.moc"
