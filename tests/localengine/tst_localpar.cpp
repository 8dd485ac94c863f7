#include "engine/LocalPar.h"

#include <QJsonArray>
#include <QTest>

#include <algorithm>
#include <bit>
#include <random>

using namespace qv;
using namespace qv::local;

namespace {

// The 52 seat letters of a board (clubs, diamonds, hearts, spades, each from the two up) from hands
// by seat N, E, S, W as "AKQJ.AKQJ.432.32": spades, hearts, diamonds, clubs.
QString distributionOf(const QStringList& hands) {
    static const QString kRanks = QStringLiteral("23456789TJQKA");
    static const int kBoardSuit[4] = {3, 2, 1, 0};
    QString letters(52, u'?');
    for (qsizetype seat = 0; seat < 4; ++seat) {
        const QStringList suits = hands.at(seat).split(u'.');
        for (int i = 0; i < 4; ++i)
            for (QChar rank : suits.at(i))
                letters[kBoardSuit[i] * 13 + kRanks.indexOf(rank)] = QStringLiteral("NESW").at(seat);
    }
    return letters;
}

const QString kEveryRank = QStringLiteral("AKQJT98765432");

// Tricks by strain (C, D, H, S, NT), each as N E S W.
using Rows = QList<QList<qint64>>;

LocalPar::Table tableOf(const Rows& rows) {
    LocalPar::Table table{};
    for (size_t strain = 0; strain < 5; ++strain)
        for (size_t seat = 0; seat < 4; ++seat)
            table[strain][seat] = rows.at(qsizetype(strain)).at(qsizetype(seat));
    return table;
}

// Every card tried at every turn, nothing remembered: the tricks the side of `side` takes of those
// left, `n` cards of the trick under way played.
qint64 playOut(std::array<quint64, 4>& hands, std::array<qint64, 4> trick, qint64 n, qint64 leader,
               qint64 trump, qint64 side) {
    const auto suit = [](qint64 card) { return card / 16; };
    if (n == 4) {
        qint64 win = 0;
        for (qint64 i = 1; i < 4; ++i)
            if (suit(trick[i]) == suit(trick[win]) ? trick[i] > trick[win] : suit(trick[i]) == trump)
                win = i;
        const qint64 winner = (leader + win) % 4;
        return (winner % 2 == side % 2 ? 1 : 0) + playOut(hands, trick, 0, winner, trump, side);
    }
    const qint64 seat = (leader + n) % 4;
    if (!hands[seat])
        return 0;
    quint64 legal = hands[seat];
    const quint64 led = quint64(0x1fff) << (suit(trick[0]) * 16);
    if (n > 0 && (legal & led))
        legal &= led;
    const bool ours = seat % 2 == side % 2;
    qint64 best = ours ? -1 : 99;
    for (quint64 rest = legal; rest; rest &= rest - 1) {
        const qint64 card = std::countr_zero(rest);
        hands[seat] &= ~(quint64(1) << card);
        trick[n] = card;
        const qint64 got = playOut(hands, trick, n + 1, leader, trump, side);
        hands[seat] |= quint64(1) << card;
        best = ours ? std::max(best, got) : std::min(best, got);
    }
    return best;
}

} // namespace

// The par: the tricks of every declarer in every strain from the exact search, and the contract
// both sides bid to from them.
class TestLocalPar : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Small deals, every strain and declarer against a plain play-out of every card.
    void tableAgreesWithAPlainPlayOut() {
        std::mt19937 random(148);
        for (int deal = 0; deal < 40; ++deal) {
            const qint64 each = deal < 36 ? 3 : 4;
            std::vector<qint64> deck;
            for (qint64 suit = 0; suit < 4; ++suit)
                for (qint64 rank = 0; rank < 13; ++rank)
                    deck.push_back(suit * 16 + rank);
            std::shuffle(deck.begin(), deck.end(), random);
            std::array<quint64, 4> hands{};
            for (qint64 i = 0; i < 4 * each; ++i)
                hands[size_t(i % 4)] |= quint64(1) << deck[size_t(i)];
            qint64 budget = LocalPar::kBudget;
            const auto table = LocalPar::tableOf(hands, budget);
            QVERIFY(table);
            static const qint64 kTrump[5] = {2, 3, 1, 0, -1};
            for (qint64 strain = 0; strain < 5; ++strain)
                for (qint64 declarer = 0; declarer < 4; ++declarer) {
                    std::array<quint64, 4> copy = hands;
                    QCOMPARE((*table)[size_t(strain)][size_t(declarer)],
                             playOut(copy, {}, 0, (declarer + 1) % 4, kTrump[strain], declarer));
                }
        }
    }

    // Whole deals laid out so that each entry can be told by hand: a hand with a whole suit takes
    // every trick in it once on lead, and ruffs anything else; at no trump the opening leader's
    // side runs its suit.
    void wholeDeals_data() {
        QTest::addColumn<QStringList>("hands");
        QTest::addColumn<QString>("vulnerability");
        QTest::addColumn<Rows>("tricks");
        QTest::addColumn<QString>("par");
        QTest::addColumn<qint64>("score");
        const auto only = [](int suit) {
            QStringList s{QString(), QString(), QString(), QString()};
            s[suit] = kEveryRank;
            return s.join(u'.');
        };
        // Spades, hearts, diamonds, clubs round the table.
        QTest::newRow("a suit each, none vulnerable")
            << QStringList{only(0), only(1), only(2), only(3)} << QStringLiteral("L")
            << Rows{{0, 13, 0, 13}, {13, 0, 13, 0}, {0, 13, 0, 13}, {13, 0, 13, 0}, {0, 0, 0, 0}}
            << QStringLiteral("7S") << qint64(1510);
        QTest::newRow("a suit each, North-South vulnerable")
            << QStringList{only(0), only(1), only(2), only(3)} << QStringLiteral("N")
            << Rows{{0, 13, 0, 13}, {13, 0, 13, 0}, {0, 13, 0, 13}, {13, 0, 13, 0}, {0, 0, 0, 0}}
            << QStringLiteral("7S") << qint64(2210);
        // North spades, South hearts: the majors are North-South's, and of the two grand slams
        // that score as much the cheaper is named.
        QTest::newRow("majors and minors")
            << QStringList{only(0), only(2), only(1), only(3)} << QStringLiteral("A")
            << Rows{{0, 13, 0, 13}, {0, 13, 0, 13}, {13, 0, 13, 0}, {13, 0, 13, 0}, {0, 0, 0, 0}}
            << QStringLiteral("7H") << qint64(2210);
        // East-West hold the majors: their grand slam outranks North-South's in the minors.
        QTest::newRow("East-West grand slam")
            << QStringList{only(3), only(0), only(2), only(1)} << QStringLiteral("E")
            << Rows{{13, 0, 13, 0}, {13, 0, 13, 0}, {0, 13, 0, 13}, {0, 13, 0, 13}, {0, 0, 0, 0}}
            << QStringLiteral("7H") << qint64(-2210);
    }
    void wholeDeals() {
        QFETCH(QStringList, hands);
        QFETCH(QString, vulnerability);
        QFETCH(Rows, tricks);
        QFETCH(QString, par);
        QFETCH(qint64, score);
        const QJsonObject kept = LocalPar::compute(distributionOf(hands), QStringLiteral("N"), vulnerability);
        QVERIFY(kept.value("settled").toBool());
        QJsonArray expected;
        for (const QList<qint64>& strain : tricks)
            for (qint64 t : strain)
                expected.append(t);
        QCOMPARE(kept.value("tricks").toArray(), expected);
        QCOMPARE(kept.value("contract").toString(), par);
        QCOMPARE(kept.value("score").toInteger(), score);
        QCOMPARE(kept.value("declarers").toArray().size(), 2);
    }

    // The bidding from a table written by hand: games, sacrifices and partscores, with the
    // vulnerability and the dealer.
    void parFromTable_data() {
        QTest::addColumn<Rows>("tricks");
        QTest::addColumn<bool>("northSouthVulnerable");
        QTest::addColumn<bool>("eastWestVulnerable");
        QTest::addColumn<qint64>("dealer");
        QTest::addColumn<QString>("text");
        // North-South make ten tricks in spades; East-West six or seven tricks elsewhere.
        const Rows game{{6, 6, 6, 6}, {6, 6, 6, 6}, {8, 5, 8, 5}, {10, 3, 10, 3}, {6, 6, 6, 6}};
        QTest::newRow("game") << game << false << false << qint64(0)
                              << QStringLiteral("{4S}= by North or South: North-South +420");
        // Ten tricks in spades by North only.
        const Rows oneHand{{6, 6, 6, 6}, {6, 6, 6, 6}, {8, 5, 8, 5}, {10, 3, 9, 3}, {6, 6, 6, 6}};
        QTest::newRow("one declarer")
            << oneHand << true << false << qint64(2) << QStringLiteral("{4S}= by North: North-South +620");
        // East-West take nine tricks in diamonds: two down doubled not vulnerable (300) is cheaper
        // than the vulnerable game (620); five spades would go down.
        const Rows sacrifice{{6, 6, 6, 6}, {4, 9, 4, 9}, {8, 5, 8, 5}, {10, 3, 10, 3}, {6, 6, 6, 6}};
        QTest::newRow("sacrifice") << sacrifice << true << false << qint64(0)
                                   << QStringLiteral("{5DX1}-2 by East or West: North-South +300");
        // Vulnerable, the same sacrifice costs 500, more than the game not vulnerable (420).
        QTest::newRow("sacrifice too dear") << sacrifice << false << true << qint64(1)
                                            << QStringLiteral("{4S}= by North or South: North-South +420");
        // With eleven tricks North-South bid five spades at once: the sacrifice must then be six
        // diamonds, three down (500), still cheaper than the game (650).
        const Rows eleven{{6, 6, 6, 6}, {4, 9, 4, 9}, {8, 5, 8, 5}, {11, 2, 11, 2}, {6, 6, 6, 6}};
        QTest::newRow("sacrifice against eleven tricks")
            << eleven << true << false << qint64(0)
            << QStringLiteral("{6DX1}-3 by East or West: North-South +500");
        // Nobody makes seven tricks anywhere: passed out.
        const Rows nothing{{6, 6, 6, 6}, {6, 6, 6, 6}, {6, 6, 6, 6}, {6, 6, 6, 6}, {6, 6, 6, 6}};
        QTest::newRow("passed out") << nothing << false << false << qint64(0) << QStringLiteral("{PA}");
        // Both sides make one no trump and nothing else: the dealer's side bids it first.
        const Rows both{{6, 6, 6, 6}, {6, 6, 6, 6}, {6, 6, 6, 6}, {6, 6, 6, 6}, {7, 7, 7, 7}};
        QTest::newRow("partscore, North deals") << both << false << false << qint64(0)
                                                << QStringLiteral("{1N}= by North or South: North-South +90");
        QTest::newRow("partscore, East deals") << both << false << false << qint64(1)
                                               << QStringLiteral("{1N}= by East or West: North-South -90");
        // Of the contracts that score the par, the cheapest: no side bids higher for nothing.
        const Rows spadesEleven{{6, 6, 6, 6}, {6, 6, 6, 6}, {6, 6, 6, 6}, {11, 6, 11, 6}, {6, 6, 6, 6}};
        QTest::newRow("game making eleven") << spadesEleven << false << false << qint64(0)
                                            << QStringLiteral("{4S}+1 by North or South: North-South +450");
        QTest::newRow("game making eleven, East deals")
            << spadesEleven << false << false << qint64(1)
            << QStringLiteral("{4S}+1 by North or South: North-South +450");
        const Rows heartsEleven{{6, 6, 6, 6}, {6, 6, 6, 6}, {6, 11, 6, 11}, {6, 6, 6, 6}, {6, 6, 6, 6}};
        QTest::newRow("vulnerable game making eleven")
            << heartsEleven << false << true << qint64(1)
            << QStringLiteral("{4H}+1 by East or West: North-South -650");
        const Rows eight{{6, 6, 6, 6}, {6, 6, 6, 6}, {6, 6, 6, 6}, {6, 6, 6, 6}, {8, 5, 8, 5}};
        QTest::newRow("one no trump making eight")
            << eight << false << false << qint64(0)
            << QStringLiteral("{1N}+1 by North or South: North-South +120");
        // One no trump makes an overtrick and East-West make nothing above it: it is named rather
        // than two no trump for the same score, which East-West's two no trump one down would
        // only have cost them less.
        const Rows eightOverSeven{{6, 6, 6, 6}, {6, 6, 6, 6}, {6, 6, 6, 6}, {6, 6, 6, 6}, {8, 7, 8, 7}};
        QTest::newRow("one no trump making eight over seven")
            << eightOverSeven << false << false << qint64(0)
            << QStringLiteral("{1N}+1 by North or South: North-South +120");
        // Three no trump and five clubs both score 400: the lower.
        const Rows nineOrEleven{{11, 2, 11, 2}, {6, 6, 6, 6}, {6, 6, 6, 6}, {6, 6, 6, 6}, {9, 4, 9, 4}};
        QTest::newRow("three no trump or five clubs")
            << nineOrEleven << false << false << qint64(0)
            << QStringLiteral("{3N}= by North or South: North-South +400");
        // East-West's grand slam in clubs outranks North-South's small slam in no trump, which then
        // sacrifice in seven no trump one down.
        const Rows slam{{2, 13, 2, 13}, {6, 6, 6, 6}, {6, 6, 6, 6}, {6, 6, 6, 6}, {12, 1, 12, 1}};
        QTest::newRow("sacrifice against a grand slam")
            << slam << false << false << qint64(0)
            << QStringLiteral("{7NX1}-1 by North or South: North-South -100");
    }
    void parFromTable() {
        QFETCH(Rows, tricks);
        QFETCH(bool, northSouthVulnerable);
        QFETCH(bool, eastWestVulnerable);
        QFETCH(qint64, dealer);
        QFETCH(QString, text);
        QCOMPARE(LocalPar::text(
                     LocalPar::parOf(tableOf(tricks), northSouthVulnerable, eastWestVulnerable, dealer)),
                 text);
    }

    // A deal the search cannot settle within its budget has no par, and says so.
    void unsettledDealHasNoPar() {
        QStringList hands{QStringLiteral("AKQ2.AK2.AK2.AK2"), QStringLiteral("JT98.QJT.QJT.QJT"),
                          QStringLiteral("7654.987.987.987"), QStringLiteral("3.6543.6543.6543")};
        const QJsonObject kept =
            LocalPar::compute(distributionOf(hands), QStringLiteral("N"), QStringLiteral("L"), 10);
        QCOMPARE(kept.value("settled").toBool(true), false);
        QCOMPARE(LocalPar::textOf(kept), QString());
    }
};

QTEST_GUILESS_MAIN(TestLocalPar)
#include "tst_localpar.moc"
