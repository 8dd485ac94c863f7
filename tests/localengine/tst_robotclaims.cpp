/*
 * Checks claims, and the trick search that judges them, in three ways. Small end positions with
 * known answers go straight to LocalTrickSolver. A full board is bid and played through LocalGame
 * up to a claim, whose acceptance and resulting trick count are compared with the expected ones.
 * Random endings are solved both by LocalTrickSolver and by PlayOut, a plain minimax used as the
 * reference. Both use the same card bits, seats 0 to 3 for North, East, South and West, and -1 for
 * no trump, so a position passes from one to the other field by field.
 */
#include "engine/LocalBoard.h"
#include "engine/LocalGame.h"
#include "engine/LocalTrickSolver.h"

#include <QTest>

#include <algorithm>
#include <bit>
#include <random>

using namespace qv;
using namespace qv::local;

namespace {
// Hands by seat N, E, S, W as "AKQJ.AKQJ.432.32": spades, hearts, diamonds, clubs. South deals.
LocalBoard boardOf(const QStringList& hands) {
    static const QString kRanks = QStringLiteral("23456789TJQKA");
    static const int kStrains[4] = {3, 2, 1, 0}; // S, H, D, C in the board's C, D, H, S order
    // A card's slot is strain * 13 + rank index: the club two is 0, the spade ace 3 * 13 + 12 =
    // 51. A card that no hand lists keeps its '?', and one listed twice goes to the later seat.
    QString letters(52, u'?');
    for (qsizetype seat = 0; seat < 4; ++seat) {
        const QStringList suits = hands.at(seat).split(u'.');
        for (int i = 0; i < 4; ++i)
            for (QChar rank : suits.at(i))
                letters[kStrains[i] * 13 + kRanks.indexOf(rank)] = QStringLiteral("NESW").at(seat);
    }
    return LocalBoard(1, u'S', u'L', letters);
}

// A plain play-out over card bits (suit * 16 + rank), nothing skipped and nothing kept, to check
// the search's shortcuts against.
struct PlayOut {
    std::array<quint64, 4> hands;
    // Cards in playing order from the leader, so the size of the trick also tells whose turn it
    // is.
    QList<qint64> trick;
    qint64 leader;
    // A suit number as in the card bits, or -1 for no trump, which no card's suit can equal.
    qint64 trump;
    // Parity of the pair whose tricks are counted: 0 for North and South, 1 for East and West.
    qint64 side;

    qint64 seat() const { return (leader + trick.size()) % 4; }
    quint64 legal() const {
        const quint64 hand = hands[seat()];
        // The mask covers the 13 ranks of the suit led: for card 37 the shift is 37 / 16 * 16 =
        // 32, giving bits 32 to 44. A leader, or a hand void in that suit, may play anything.
        const quint64 suit = trick.isEmpty() ? 0 : quint64(0x1fff) << (trick.first() / 16 * 16);
        return hand & suit ? hand & suit : hand;
    }
    // The side's tricks from here with best play all round, the current trick included.
    qint64 best() {
        const bool ours = seat() % 2 == side;
        // -1 means no card tried yet, so the first result is taken as it is by either side. It
        // survives the loop only when the hand is empty, and then counts as 0 tricks.
        qint64 result = -1;
        for (quint64 rest = legal(); rest; rest &= rest - 1) {
            const qint64 tricks = after(std::countr_zero(rest));
            result = result < 0 ? tricks : ours ? qMax(result, tricks) : qMin(result, tricks);
        }
        return qMax<qint64>(result, 0);
    }
    // The same once the seat to act plays `card`.
    qint64 after(qint64 card) {
        // Read before the card joins the trick, because seat() moves on as the trick grows and the
        // undo at the end needs the same seat.
        const qint64 by = seat();
        hands[by] &= ~(quint64(1) << card);
        trick.append(card);
        qint64 tricks = 0;
        if (trick.size() < 4) {
            tricks = best();
        } else {
            qint64 win = 0;
            for (qint64 i = 1; i < 4; ++i) {
                const qint64 c = trick.at(i), w = trick.at(win);
                // A card takes over by being higher in the winner's suit or by trumping a plain
                // card; a discard does neither.
                if ((c / 16 == w / 16 && c > w) || (c / 16 == trump && w / 16 != trump))
                    win = i;
            }
            // The next trick runs on a copy of the hands, already without the four cards played.
            // The winner's index counts from the leader: leader 3 and index 2 make seat (3 + 2) %
            // 4 = 1.
            PlayOut next{hands, {}, (leader + win) % 4, trump, side};
            tricks = (next.leader % 2 == side ? 1 : 0) + next.best();
        }
        // Undoing the move lets best() try its next card on the same object, and lets a caller use
        // one PlayOut for several questions.
        trick.removeLast();
        hands[by] |= quint64(1) << card;
        return tricks;
    }
};
} // namespace

// End positions where a claim holds or fails against the best defence. Hands by seat N, E, S, W;
// suits spades, hearts, clubs, diamonds.
class TestRobotClaims : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test matches QFETCH to these columns by name and type, which is why the numbers in the
    // rows are wrapped in qint64.
    void claimsAgainstEveryDefence_data() {
        QTest::addColumn<QStringList>("hands");
        QTest::addColumn<qint64>("leader");
        QTest::addColumn<qint64>("trump");
        QTest::addColumn<qint64>("claimer");
        QTest::addColumn<qint64>("tricks");
        QTest::addColumn<bool>("holds");
        // Onside, West's king plays before North, so the queen or the ace covers whatever he does.
        // Offside, East plays after North and the king must score once, leaving each pair one
        // trick.
        const QStringList onside{"AQ...", "65...", "32...", "K4..."};
        const QStringList offside{"AQ...", "K4...", "32...", "65..."};
        QTest::newRow("finesse on") << onside << qint64(2) << qint64(-1) << qint64(2) << qint64(2) << true;
        QTest::newRow("finesse off") << offside << qint64(2) << qint64(-1) << qint64(2) << qint64(2) << false;
        QTest::newRow("one trick off")
            << offside << qint64(2) << qint64(-1) << qint64(0) << qint64(1) << true;
        QTest::newRow("defenders take the king")
            << offside << qint64(2) << qint64(-1) << qint64(1) << qint64(1) << true;
        QTest::newRow("led from the wrong hand")
            << onside << qint64(0) << qint64(-1) << qint64(0) << qint64(2) << false;
        // East follows to the first heart with the 4 and has only the 2 of trumps left for the
        // second. With no trump that 2 is a mere discard.
        const QStringList ruff{".AK..", "2.4..", ".32..", ".QJ.."};
        QTest::newRow("second winner ruffed")
            << ruff << qint64(0) << qint64(0) << qint64(0) << qint64(2) << false;
        QTest::newRow("first winner stands")
            << ruff << qint64(0) << qint64(0) << qint64(0) << qint64(1) << true;
        QTest::newRow("no trump, both stand")
            << ruff << qint64(0) << qint64(-1) << qint64(0) << qint64(2) << true;
        const QStringList tops{"A.A.2.", "K.K.3.", "2.2.A.", "Q.Q.4."};
        QTest::newRow("three top winners")
            << tops << qint64(2) << qint64(-1) << qint64(2) << qint64(3) << true;
        QTest::newRow("claiming none") << tops << qint64(2) << qint64(-1) << qint64(1) << qint64(0) << true;
    }
    // Claims at a table of four players: top tricks settle a claim at once, even across to dummy
    // early in the play; the exact search settles the others.
    void claimsAtTheTable_data() {
        QTest::addColumn<QString>("contract");
        QTest::addColumn<QString>("cards"); // from West's lead
        QTest::addColumn<qint64>("claimer");
        QTest::addColumn<qint64>("tricks");
        QTest::addColumn<qint64>("sure");
        QTest::addColumn<bool>("accepted");
        // South wins this trick, leaving 12 to play. The tops are then four spades, four hearts,
        // two diamonds and the club king: 11.
        const QString firstTrick = QStringLiteral("9C 2C TC AC");
        QTest::newRow("top tricks, over to dummy")
            << "6N" << firstTrick << qint64(2) << qint64(11) << qint64(11) << true;
        QTest::newRow("fewer than the top tricks")
            << "6N" << firstTrick << qint64(2) << qint64(10) << qint64(11) << true;
        QTest::newRow("one past the top tricks")
            << "6N" << firstTrick << qint64(2) << qint64(12) << qint64(11) << false;
        QTest::newRow("before the lead, by the search")
            << "6N" << QString() << qint64(2) << qint64(11) << qint64(0) << true;
        QTest::newRow("a defender's trick, by the search")
            << "6N" << firstTrick << qint64(1) << qint64(1) << qint64(0) << true;
        QTest::newRow("a defender's second trick")
            << "6N" << firstTrick << qint64(1) << qint64(2) << qint64(0) << false;
        QTest::newRow("trumps out, by the search")
            << "6S" << firstTrick << qint64(2) << qint64(11) << qint64(0) << true;
    }
    void claimsAtTheTable() {
        QFETCH(QString, contract);
        QFETCH(QString, cards);
        QFETCH(qint64, claimer);
        QFETCH(qint64, tricks);
        QFETCH(qint64, sure);
        QFETCH(bool, accepted);
        const QStringList hands{"AKQJ.AKQJ.432.32", "T98.T98.QJT9.QJT", "5432.5432.AK5.AK",
                                "76.76.876.987654"};
        LocalGame game(boardOf(hands), {11, 12, 13, 14});
        const QStringList calls{contract, "PA", "PA", "PA"};
        for (qsizetype i = 0; i < calls.size(); ++i)
            QCOMPARE(game.playBid((2 + i) % 4, calls.at(i)).refusal, LocalGame::Refusal::None);
        // Skipping empty parts matters for the row with no cards, where a plain split would yield
        // one empty card name.
        for (const QString& card : cards.split(u' ', Qt::SkipEmptyParts))
            QCOMPARE(game.playCard(game.controllerOf(game.currentPlayer()), card).refusal,
                     LocalGame::Refusal::None);
        const qint64 before = game.deal().numberOfWonTrickBydeclaringTeam();
        // Checked apart from the claim: a claim above this number, as in the rows where it is 0,
        // cannot rest on top tricks alone.
        QCOMPARE(LocalTrickSolver::sureTricks(LocalTrickSolver::positionOf(game.deal()), claimer), sure);

        const std::optional<LocalGameEvents> events = game.claim(claimer, tricks);
        QCOMPARE(events.has_value(), accepted);
        QCOMPARE(game.isFinished(), accepted);
        if (accepted) {
            const qint64 remaining = 13 - cards.split(u' ', Qt::SkipEmptyParts).size() / 4;
            // A defender's claim leaves the rest to declarer: East claiming 1 of 12 gives South
            // 11, and with the trick already won the total is 12.
            const qint64 declaring = claimer % 2 == 0 ? tricks : remaining - tricks;
            QCOMPARE(game.declarerTricks(), before + declaring);
        }
    }

    void claimsAgainstEveryDefence() {
        QFETCH(QStringList, hands);
        QFETCH(qint64, leader);
        QFETCH(qint64, trump);
        QFETCH(qint64, claimer);
        QFETCH(qint64, tricks);
        QFETCH(bool, holds);
        const auto position =
            LocalTrickSolver::positionOf({hands.at(0), hands.at(1), hands.at(2), hands.at(3)}, leader, trump);
        // Comparing optionals makes a search that gives no answer fail the row, even where false
        // is expected.
        QCOMPARE(LocalTrickSolver::canTake(position, claimer, tricks), std::optional<bool>(holds));
    }

    // Seeded endings of three tricks, some with a trick under way, at no trump and in each suit:
    // the search, with its shortcuts and the order it tries cards in, finds what the play-out finds.
    void searchAgreesWithPlayingOut() {
        // The fixed seed repeats the same endings on each run, though std::shuffle may order them
        // differently with another standard library.
        std::mt19937_64 random(7);
        QList<qint64> pack;
        for (qint64 suit = 0; suit < 4; ++suit)
            for (qint64 rank = 0; rank < 13; ++rank)
                pack.append(suit * 16 + rank);
        for (int n = 0; n < 400; ++n) {
            std::shuffle(pack.begin(), pack.end(), random);
            PlayOut out{{}, {}, qint64(random() % 4), qint64(random() % 5) - 1, qint64(random() % 2)};
            for (qsizetype i = 0; i < 12; ++i)
                out.hands[i % 4] |= quint64(1) << pack.at(i);
            // Zero to three cards are already on the table, each the lowest legal bit. The hand is
            // cleared before the append, since seat() then points to the next player.
            for (qint64 played = qint64(random() % 4); played > 0; --played) {
                const qint64 card = std::countr_zero(out.legal());
                out.hands[out.seat()] &= ~(quint64(1) << card);
                out.trick.append(card);
            }
            LocalTrickSolver::Position p;
            p.hands = out.hands;
            p.trick = out.trick;
            p.leader = out.leader;
            p.trump = out.trump;
            const qint64 exact = out.best();
            const QByteArray what = "ending " + QByteArray::number(n);
            // Every possible claim is asked, so the search must switch from true to false exactly
            // above the play-out's result.
            for (qint64 tricks = 0; tricks <= 3; ++tricks)
                QVERIFY2(LocalTrickSolver::canTake(p, out.side, tricks) ==
                             std::optional<bool>(exact >= tricks),
                         what.constData());
            // Results are compared by index, so they must come back in the order of this list; the
            // size is checked before any is read.
            QList<qint64> cards;
            for (quint64 rest = out.legal(); rest; rest &= rest - 1)
                cards.append(std::countr_zero(rest));
            qint64 budget = 1'000'000;
            const auto each = LocalTrickSolver::tricksAfterEach(p, out.side, cards, 1, budget);
            QVERIFY2(each && each->size() == cards.size(), what.constData());
            for (qsizetype i = 0; i < cards.size(); ++i)
                QVERIFY2(each->at(i) == out.after(cards.at(i)), what.constData());
        }
    }
};

QTEST_GUILESS_MAIN(TestRobotClaims)
#include "tst_robotclaims.moc"
