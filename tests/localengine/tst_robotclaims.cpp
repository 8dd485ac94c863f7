#include "engine/LocalTrickSolver.h"

#include <QTest>

using namespace qv;
using namespace qv::local;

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
