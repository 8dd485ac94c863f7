#include "engine/LocalDoubleDummy.h"
#include "engine/LocalPar.h"
#include "engine/LocalTrickSolver.h"

#include <QHash>
#include <QScopeGuard>
#include <QTest>

#include <algorithm>
#include <iterator>
#include <random>

using namespace qv;
using namespace qv::local;

namespace {

using Hands = std::array<quint64, 4>;
// Tricks of each declarer, N, E, S, W.
using Tricks = std::array<qint64, 4>;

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

// The exhaustive search: every legal card tried at every turn, nothing cut short. North-South's
// tricks of those left, `trick` the cards of the trick under way from `leader`. With `memo`, a
// position met again at the start of a trick is taken from it: no less exhaustive, and fast enough
// for endings of seven cards.
class Exhaustive {
public:
    Exhaustive(qint64 trump, bool memo)
        : m_trump(trump)
        , m_memo(memo) {}

    qint64 northSouth(Hands hands, QList<qint64> trick, qint64 leader) { return value(hands, trick, leader); }

private:
    qint64 suitOf(qint64 card) const { return card / 16; }

    qint64 value(Hands& hands, QList<qint64>& trick, qint64 leader) {
        if (trick.size() == 4) {
            qint64 best = 0;
            for (qint64 i = 1; i < 4; ++i)
                if (suitOf(trick.at(i)) == suitOf(trick.at(best)) ? trick.at(i) > trick.at(best)
                                                                  : suitOf(trick.at(i)) == m_trump)
                    best = i;
            const qint64 winner = (leader + best) % 4;
            QList<qint64> next;
            return (winner % 2 == 0 ? 1 : 0) + value(hands, next, winner);
        }
        const qint64 seat = (leader + trick.size()) % 4;
        if (!hands[size_t(seat)])
            return 0;
        QByteArray key;
        if (m_memo && trick.isEmpty()) {
            key = QByteArray(reinterpret_cast<const char*>(hands.data()), sizeof(Hands));
            key.append(char(leader));
        }
        if (!key.isEmpty())
            if (const auto known = m_known.constFind(key); known != m_known.cend())
                return *known;
        quint64 legal = hands[size_t(seat)];
        const quint64 led = trick.isEmpty() ? 0 : quint64(0x1fff) << (suitOf(trick.first()) * 16);
        if (legal & led)
            legal &= led;
        const bool northSouth = seat % 2 == 0;
        qint64 best = northSouth ? -1 : 99;
        for (quint64 rest = legal; rest; rest &= rest - 1) {
            const qint64 card = std::countr_zero(rest);
            hands[size_t(seat)] &= ~(quint64(1) << card);
            trick.append(card);
            const qint64 got = value(hands, trick, leader);
            trick.removeLast();
            hands[size_t(seat)] |= quint64(1) << card;
            best = northSouth ? std::max(best, got) : std::min(best, got);
        }
        if (!key.isEmpty())
            m_known.insert(key, best);
        return best;
    }

    qint64 m_trump;
    bool m_memo;
    QHash<QByteArray, qint64> m_known;
};

// Legal cards played at random from `leader`: `played` of them, into `trick`.
void playSome(std::mt19937& random, Hands& hands, QList<qint64>& trick, qint64 leader, qint64 played) {
    for (qint64 i = 0; i < played; ++i) {
        const qint64 seat = (leader + i) % 4;
        quint64 legal = hands[size_t(seat)];
        const quint64 led = trick.isEmpty() ? 0 : quint64(0x1fff) << (trick.first() / 16 * 16);
        if (legal & led)
            legal &= led;
        std::vector<qint64> cards;
        for (quint64 rest = legal; rest; rest &= rest - 1)
            cards.push_back(std::countr_zero(rest));
        const qint64 card = cards[random() % cards.size()];
        hands[size_t(seat)] &= ~(quint64(1) << card);
        trick.append(card);
    }
}

// Every strain and leader of an ending, with and without a trick under way: the search, asked
// from a guess or for one bound, against the exhaustive one.
void compareWithPlayOut(std::mt19937& random, const Hands& hands, bool memo) {
    const qint64 each = std::popcount(hands[0]);
    for (qint64 trump = -1; trump < 4; ++trump) {
        LocalDoubleDummy search(trump);
        Exhaustive exact(trump, memo);
        for (qint64 leader = 0; leader < 4; ++leader) {
            Hands cards = hands;
            QList<qint64> trick;
            playSome(random, cards, trick, leader, each > 1 ? qint64(random() % 4) : 0);
            const qint64 expected = exact.northSouth(cards, trick, leader);
            qint64 budget = 100'000'000;
            const auto tricks =
                search.northSouthTricks(cards, leader, trick, qint64(random() % (each + 1)), budget);
            QVERIFY(tricks);
            QCOMPARE(*tricks, expected);
            const qint64 bound = qint64(random() % (each + 1));
            QCOMPARE(search.northSouthTake(cards, leader, trick, bound, budget),
                     std::optional<bool>(expected >= bound));
        }
    }
}

const QString kAll = QStringLiteral("AKQJT98765432");

using Instructions = LocalDoubleDummy::Instructions;
constexpr Instructions kCopies[] = {Instructions::Portable, Instructions::Popcnt, Instructions::Bmi1,
                                    Instructions::Bmi2};

} // namespace

// The double-dummy search: the same answers as an exhaustive search on endings, and whole deals
// told by hand.
class TestLocalDoubleDummy : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Seeded endings of two and three cards a hand against the play-out of every card, and of four
    // to six against the same with the positions it met kept; by each copy of the search the
    // processor has the instructions of.
    void randomEndingsAgreeWithAPlayOut_data() {
        QTest::addColumn<quint32>("seed");
        QTest::addColumn<qint64>("each");
        QTest::addColumn<qint64>("endings");
        QTest::addColumn<bool>("memo");
        QTest::addColumn<Instructions>("copy");
        for (Instructions copy : kCopies) {
            const QByteArray name = (QStringLiteral(", ") + LocalDoubleDummy::nameOf(copy)).toLatin1();
            const char* suffix = copy == Instructions::Portable ? "" : name.constData();
            QTest::addRow("two cards%s", suffix) << quint32(2) << qint64(2) << qint64(150) << false << copy;
            QTest::addRow("three cards%s", suffix) << quint32(3) << qint64(3) << qint64(150) << false << copy;
            QTest::addRow("four cards%s", suffix) << quint32(4) << qint64(4) << qint64(60) << true << copy;
            QTest::addRow("five cards%s", suffix) << quint32(5) << qint64(5) << qint64(6) << true << copy;
            QTest::addRow("six cards%s", suffix) << quint32(6) << qint64(6) << qint64(1) << true << copy;
        }
    }
    void randomEndingsAgreeWithAPlayOut() {
        QFETCH(quint32, seed);
        QFETCH(qint64, each);
        QFETCH(qint64, endings);
        QFETCH(bool, memo);
        QFETCH(Instructions, copy);
        const Instructions chosen = LocalDoubleDummy::instructions();
        const auto restore = qScopeGuard([chosen] { LocalDoubleDummy::setInstructions(chosen); });
        if (LocalDoubleDummy::setInstructions(copy) != copy)
            QSKIP(qPrintable(QStringLiteral("no %1 on this processor").arg(LocalDoubleDummy::nameOf(copy))));
        std::mt19937 random(seed);
        for (qint64 ending = 0; ending < endings; ++ending) {
            compareWithPlayOut(random, dealOf(random, each), memo);
            if (QTest::currentTestFailed())
                return;
        }
    }

    // Endings written out: squeezes, throw-ins, ruffs and blocked suits; a lead partner ruffs, and
    // an opponent who ruffs his tops in turn.
    void endingsAgreeWithAPlayOut_data() {
        QTest::addColumn<QStringList>("hands");
        QTest::newRow("squeeze") << QStringList{"A2.A..", "KQ.K..", "3.2..A", "54.3.."};
        QTest::newRow("throw-in") << QStringList{"AQ..2.", "K2.2..", "3..A.2", "54..3."};
        QTest::newRow("ruffs and overruffs") << QStringList{"A43..K.2", "K2.5.Q.3", "Q65..A.4", "J.76.J.5"};
        QTest::newRow("blocked suit") << QStringList{"AK.2.2.", "QJ.3.3.", "3.A.A.5", "T9.4.4."};
        QTest::newRow("a ruff to partner's tops") << QStringList{"3..2.32", "J.K..AK", "AKQ.2..", "T98..A."};
        QTest::newRow("six cards") << QStringList{"AQ4.K3.7", "KJ5.A.A6", "T9.QJ.K2", "86.T9.QJ"};
    }
    void endingsAgreeWithAPlayOut() {
        QFETCH(QStringList, hands);
        const Hands cards = handsOf(hands);
        const qint64 each = std::popcount(cards[0]);
        for (const quint64 hand : cards)
            QCOMPARE(std::popcount(hand), each);
        QCOMPARE(std::popcount(cards[0] | cards[1] | cards[2] | cards[3]), 4 * each);
        std::mt19937 random{quint32(each)};
        compareWithPlayOut(random, cards, true);
    }

    // Third hand to play, a trick under way, its side taking every trick left if it takes this
    // one: the search against the play-out for every bound. The last hand overruffs, or its trump
    // is too low; it follows suit, or ruffs a card it could not beat; second hand's ruff stands,
    // or is overruffed.
    void tricksUnderWayAgreeWithAPlayOut_data() {
        QTest::addColumn<QStringList>("hands");
        QTest::addColumn<QStringList>("trick");
        QTest::addColumn<qint64>("leader");
        QTest::addColumn<qint64>("trump");
        const QStringList heartLed{".2..", ".3..", "", ""};
        QTest::newRow("the last hand overruffs")
            << QStringList{"A...A", ".Q.Q.", "9...43", "T...65"} << heartLed << qint64(0) << qint64(0);
        QTest::newRow("the last hand's trump too low")
            << QStringList{"A...A", ".Q.Q.", "9...43", "8...65"} << heartLed << qint64(0) << qint64(0);
        QTest::newRow("the last hand follows suit")
            << QStringList{"A...A", ".Q.Q.", "9...43", "T.4..5"} << heartLed << qint64(0) << qint64(0);
        QTest::newRow("the last hand ruffs a low card")
            << QStringList{"A...A", ".Q.Q.", "..2.43", "T...65"} << heartLed << qint64(0) << qint64(0);
        const QStringList ruffed{"A...A", "..QJ.", "9...43", "T.4..5"};
        QTest::newRow("second hand's ruff stands")
            << ruffed << QStringList{".2..", "J...", "", ""} << qint64(0) << qint64(0);
        QTest::newRow("second hand's ruff overruffed")
            << ruffed << QStringList{".2..", "5...", "", ""} << qint64(0) << qint64(0);
        const QStringList clubLed{"..2.", "..6.", "", ""};
        QTest::newRow("no trump, the last hand's ace")
            << QStringList{"A..3.", "K..4.", "..K.AK", "..A.QJ"} << clubLed << qint64(0) << qint64(-1);
        QTest::newRow("no trump, third hand's king stands")
            << QStringList{"A..3.", "K..4.", "..K.AK", "..Q.QJ"} << clubLed << qint64(0) << qint64(-1);
        QTest::newRow("East-West, the last hand's trump too low")
            << QStringList{"8...65", "A...A", ".Q.Q.", "9...43"} << QStringList{"", ".2..", ".3..", ""}
            << qint64(1) << qint64(0);
    }
    void tricksUnderWayAgreeWithAPlayOut() {
        QFETCH(QStringList, hands);
        QFETCH(QStringList, trick);
        QFETCH(qint64, leader);
        QFETCH(qint64, trump);
        const Hands cards = handsOf(hands);
        const Hands played = handsOf(trick);
        QList<qint64> cardsPlayed;
        for (qint64 i = 0; i < 4; ++i)
            if (const quint64 card = played[size_t((leader + i) % 4)])
                cardsPlayed.append(std::countr_zero(card));
        QCOMPARE(cardsPlayed.size(), 2);
        const qint64 each = std::popcount(cards[size_t((leader + 2) % 4)]);
        Exhaustive exact(trump, false);
        const qint64 expected = exact.northSouth(cards, cardsPlayed, leader);
        LocalDoubleDummy search(trump);
        for (qint64 bound = 0; bound <= each; ++bound) {
            qint64 budget = 1'000'000;
            QCOMPARE(search.northSouthTake(cards, leader, cardsPlayed, bound, budget),
                     std::optional<bool>(expected >= bound));
        }
        qint64 budget = 1'000'000;
        QCOMPARE(search.northSouthTricks(cards, leader, cardsPlayed, 1, budget),
                 std::optional<qint64>(expected));
    }

    // Whole deals told by counting. "top cards": North holds the four top spades and the three top
    // cards of every other suit, everyone holds three cards of every suit or more, so North wins
    // the first trick and cashes the rest at no trump and in spades (drawn in three rounds).
    // "all the trumps": North's thirteen spades win every trick in spades. "two ranks": North-South
    // hold every card from the nine up and the eights of the majors, each of them every suit, so
    // they take every trick at no trump and in the majors, drawn in three rounds. "a suit each":
    // every hand holds a whole suit; at no trump the side on lead runs its suit, in a suit the hand
    // holding it ruffs every lead and takes every trick.
    void wholeDeals_data() {
        QTest::addColumn<QStringList>("hands");
        QTest::addColumn<qint64>("trump");
        QTest::addColumn<Tricks>("declarers");
        const QStringList topCards{"AKQJ.AKQ.AKQ.AKQ", "T98.JT98.JT9.JT9", "765.765.876.8765",
                                   "432.432.5432.432"};
        QTest::newRow("top cards, no trump") << topCards << qint64(-1) << Tricks{13, 0, 13, 0};
        QTest::newRow("top cards, spades") << topCards << qint64(0) << Tricks{13, 0, 13, 0};
        const QStringList allTrumps{kAll + "...", ".AKQJT9.8765432.", ".8765432.T9.AKQJ", "..AKQJ.T98765432"};
        QTest::newRow("all the trumps") << allTrumps << qint64(0) << Tricks{13, 0, 13, 0};
        const QStringList twoRanks{"AKQ8.AKQ.JT9.JT9", "765.765.876.8765", "JT9.JT98.AKQ.AKQ",
                                   "432.432.5432.432"};
        QTest::newRow("two ranks, no trump") << twoRanks << qint64(-1) << Tricks{13, 0, 13, 0};
        QTest::newRow("two ranks, spades") << twoRanks << qint64(0) << Tricks{13, 0, 13, 0};
        QTest::newRow("two ranks, hearts") << twoRanks << qint64(1) << Tricks{13, 0, 13, 0};
        const QStringList suitEach{kAll + "...", "." + kAll + "..", ".." + kAll + ".", "..." + kAll};
        // At no trump the hand after the declarer leads and runs its suit.
        QTest::newRow("a suit each, no trump") << suitEach << qint64(-1) << Tricks{0, 0, 0, 0};
        // In spades North ruffs everything: North-South take all whoever declares.
        QTest::newRow("a suit each, spades") << suitEach << qint64(0) << Tricks{13, 0, 13, 0};
        QTest::newRow("a suit each, hearts") << suitEach << qint64(1) << Tricks{0, 13, 0, 13};
    }
    void wholeDeals() {
        QFETCH(QStringList, hands);
        QFETCH(qint64, trump);
        QFETCH(Tricks, declarers);
        const Hands cards = handsOf(hands);
        QCOMPARE(std::popcount(cards[0] | cards[1] | cards[2] | cards[3]), 52);
        LocalDoubleDummy search(cards, trump);
        qint64 budget = LocalPar::kBudget;
        QCOMPARE(search.declarerTricks(budget), std::optional<Tricks>(declarers));
        // The par keeps strains in call order (clubs, diamonds, hearts, spades, no trump).
        static const qint64 kStrainOf[5] = {4, 3, 2, 0, 1};
        budget = LocalPar::kBudget;
        const auto table = LocalPar::tableOf(cards, budget);
        QVERIFY(table);
        QCOMPARE((*table)[size_t(kStrainOf[trump + 1])], declarers);
    }

    // The copies of the search built with more instructions search as the portable one does: the
    // same tricks of seeded deals, through as many positions.
    void copiesSearchAlike_data() {
        QTest::addColumn<Instructions>("copy");
        for (Instructions copy : {Instructions::Popcnt, Instructions::Bmi1, Instructions::Bmi2})
            QTest::newRow(qPrintable(LocalDoubleDummy::nameOf(copy))) << copy;
    }
    void copiesSearchAlike() {
        QFETCH(Instructions, copy);
        const Instructions chosen = LocalDoubleDummy::instructions();
        const auto restore = qScopeGuard([chosen] { LocalDoubleDummy::setInstructions(chosen); });
        if (LocalDoubleDummy::setInstructions(copy) != copy)
            QSKIP(qPrintable(QStringLiteral("no %1 on this processor").arg(LocalDoubleDummy::nameOf(copy))));
        std::mt19937 random(11);
        for (int deal = 0; deal < 2; ++deal) {
            const Hands cards = dealOf(random, 13);
            for (qint64 trump = -1; trump < 4; ++trump) {
                std::optional<Tricks> tricks[2];
                qint64 positions[2] = {};
                for (int which : {0, 1}) {
                    LocalDoubleDummy::setInstructions(which == 0 ? Instructions::Portable : copy);
                    LocalDoubleDummy search(cards, trump);
                    qint64 budget = LocalPar::kBudget;
                    tricks[which] = search.declarerTricks(budget);
                    positions[which] = search.positions();
                }
                QVERIFY(tricks[0]);
                QCOMPARE(tricks[1], tricks[0]);
                QCOMPARE(positions[1], positions[0]);
            }
        }
    }

    // Whole deals against the tables an earlier search worked out: 300 seeded deals, a strain and
    // declarer of each in turn, by each copy of the search in turn that the processor has, twenty
    // deals each (every strain and declarer once).
    void knownTables() {
        const Instructions chosen = LocalDoubleDummy::instructions();
        const auto restore = qScopeGuard([chosen] { LocalDoubleDummy::setInstructions(chosen); });
        static const char* const kTables[] = {
#include "known_tables.inc"
        };
        // The tables' strains in call order, as the search names their trumps.
        static const qint64 kTrumpOf[5] = {2, 3, 1, 0, -1};
        qint64 deal = 0;
        for (const char* line : kTables) {
            ++deal;
            const Instructions copy =
                LocalDoubleDummy::setInstructions(kCopies[(deal / 20) % std::size(kCopies)]);
            const QString text = QString::fromLatin1(line);
            const qint64 which = deal % 20;
            const qint64 declarer = which % 4;
            const qint64 expected = text.mid(53 + which, 1).toLongLong(nullptr, 16);
            LocalDoubleDummy search(LocalPar::handsOf(text.left(52)), kTrumpOf[which / 4]);
            qint64 budget = LocalPar::kBudget;
            const std::optional<qint64> northSouth = search.northSouthTricks(declarer + 1, 7, budget);
            QVERIFY(northSouth);
            const qint64 tricks = declarer % 2 == 0 ? *northSouth : 13 - *northSouth;
            QVERIFY2(tricks == expected,
                     qPrintable(QStringLiteral("deal %1%2, strain %3, declarer %4: %5, not %6")
                                    .arg(deal)
                                    .arg(QStringLiteral(", ") + LocalDoubleDummy::nameOf(copy))
                                    .arg(which / 4)
                                    .arg(declarer)
                                    .arg(tricks)
                                    .arg(expected)));
        }
    }

    // A budget of just the positions a search takes is enough for it, one fewer is not: a search
    // that runs out while its first leads take turns says so, rather than answer from the leads
    // it settled. Seeded deals whose searches take many turns.
    void aBudgetIsEnoughOrNot_data() {
        QTest::addColumn<quint32>("seed");
        QTest::addColumn<qint64>("trump");
        QTest::addColumn<qint64>("leader");
        QTest::newRow("no trump, East leads") << quint32(14) << qint64(-1) << qint64(1);
        QTest::newRow("no trump, South leads") << quint32(17) << qint64(-1) << qint64(2);
        QTest::newRow("spades, West leads") << quint32(17) << qint64(0) << qint64(3);
        QTest::newRow("hearts, North leads") << quint32(3) << qint64(1) << qint64(0);
    }
    void aBudgetIsEnoughOrNot() {
        QFETCH(quint32, seed);
        QFETCH(qint64, trump);
        QFETCH(qint64, leader);
        std::mt19937 random(seed);
        const Hands cards = dealOf(random, 13);
        qint64 budget = LocalPar::kBudget;
        LocalDoubleDummy unbounded(trump);
        const std::optional<qint64> tricks = unbounded.northSouthTricks(cards, leader, {}, 7, budget);
        QVERIFY(tricks);
        const qint64 needed = unbounded.positions();
        QCOMPARE(LocalPar::kBudget - budget, needed);
        QVERIFY2(needed > 100'000, qPrintable(QStringLiteral("%1 positions only").arg(needed)));
        budget = needed;
        QCOMPARE(LocalDoubleDummy(trump).northSouthTricks(cards, leader, {}, 7, budget), tricks);
        QCOMPARE(budget, 0);
        budget = needed - 1;
        QCOMPARE(LocalDoubleDummy(trump).northSouthTricks(cards, leader, {}, 7, budget), std::nullopt);
        QCOMPARE(budget, 0);
    }

    // A search stops soon after it is told to, and within its budget, and says it found nothing.
    void stopAndBudgetEndASearch() {
        std::mt19937 random(9);
        const Hands cards = dealOf(random, 13);
        std::atomic_bool stop{true};
        LocalDoubleDummy stopped(cards, -1);
        stopped.setStop(&stop);
        qint64 budget = LocalPar::kBudget;
        QVERIFY(!stopped.declarerTricks(budget));
        QVERIFY(LocalPar::kBudget - budget <= 4096);
        budget = LocalPar::kBudget;
        QVERIFY(!LocalPar::tableOf(cards, budget, &stop));

        LocalDoubleDummy starved(cards, -1);
        budget = 50;
        QVERIFY(!starved.declarerTricks(budget));
        QCOMPARE(budget, 0);
        // Cards that are no position of the play are no question.
        Hands twice = cards;
        twice[1] |= twice[0];
        budget = 1000;
        QVERIFY(!LocalDoubleDummy(-1).northSouthTricks(twice, 0, {}, 6, budget));
        QVERIFY(!LocalDoubleDummy(-1).northSouthTricks(cards, 0, {std::countr_zero(cards[0])}, 6, budget));
    }
};

QTEST_GUILESS_MAIN(TestLocalDoubleDummy)
#include "tst_localdoubledummy.moc"
