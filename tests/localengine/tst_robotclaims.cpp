#include "engine/LocalBoard.h"
#include "engine/LocalGame.h"
#include "engine/LocalTrickSolver.h"

#include <QTest>

using namespace qv;
using namespace qv::local;

namespace {
// Hands by seat N, E, S, W as "AKQJ.AKQJ.432.32": spades, hearts, diamonds, clubs. South deals.
LocalBoard boardOf(const QStringList& hands) {
    static const QString kRanks = QStringLiteral("23456789TJQKA");
    static const int kStrains[4] = {3, 2, 1, 0}; // S, H, D, C in the board's C, D, H, S order
    QString letters(52, u'?');
    for (qsizetype seat = 0; seat < 4; ++seat) {
        const QStringList suits = hands.at(seat).split(u'.');
        for (int i = 0; i < 4; ++i)
            for (QChar rank : suits.at(i))
                letters[kStrains[i] * 13 + kRanks.indexOf(rank)] = QStringLiteral("NESW").at(seat);
    }
    return LocalBoard(1, u'S', u'L', letters);
}
} // namespace

// End positions where a claim holds or fails against the best defence. Hands by seat N, E, S, W;
// suits spades, hearts, clubs, diamonds.
class TestRobotClaims : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void claimsAgainstEveryDefence_data() {
        QTest::addColumn<QStringList>("hands");
        QTest::addColumn<qint64>("leader");
        QTest::addColumn<qint64>("trump");
        QTest::addColumn<qint64>("claimer");
        QTest::addColumn<qint64>("tricks");
        QTest::addColumn<bool>("holds");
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
        for (const QString& card : cards.split(u' ', Qt::SkipEmptyParts))
            QCOMPARE(game.playCard(game.controllerOf(game.currentPlayer()), card).refusal,
                     LocalGame::Refusal::None);
        const qint64 before = game.deal().numberOfWonTrickBydeclaringTeam();
        QCOMPARE(LocalTrickSolver::sureTricks(LocalTrickSolver::positionOf(game.deal()), claimer), sure);

        const std::optional<LocalGameEvents> events = game.claim(claimer, tricks);
        QCOMPARE(events.has_value(), accepted);
        QCOMPARE(game.isFinished(), accepted);
        if (accepted) {
            const qint64 remaining = 13 - cards.split(u' ', Qt::SkipEmptyParts).size() / 4;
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
        QCOMPARE(LocalTrickSolver::canTake(position, claimer, tricks), std::optional<bool>(holds));
    }
};

QTEST_GUILESS_MAIN(TestRobotClaims)
#include "tst_robotclaims.moc"
