#include "engine/LocalCardPlayer.h"
#include "engine/LocalGame.h"
#include "engine/LocalRobotSurvey.h"

#include <QHash>
#include <QTest>

using namespace qv;
using namespace qv::local;

// Robots at all four seats over many seeded boards: every call and card legal, and the contracts
// a club player would reach, on several seeds rather than the one the system was first tuned on.
namespace {
constexpr qint64 kDeals = 400;
const QList<quint64> kSeeds{20240611, 1, 2, 3};

// The figures of a seed's boards, every call and card checked for legality on the way; played once
// for all the tests that read them.
const LocalRobotSurvey::Figures& figuresFor(quint64 seed, QString& fault) {
    static QHash<quint64, LocalRobotSurvey::Figures> done;
    static QHash<quint64, QString> faults;
    if (!done.contains(seed)) {
        QString found;
        LocalRobotSurvey::Options options;
        // The usual play only: the late-play search has its own test, on fewer boards.
        options.move = [&found](LocalGame& game) {
            game.setLatePlaySearch(false);
            if (game.phase() == LocalGame::Phase::Play && found.isEmpty()) {
                const CardPtr card = LocalCardPlayer::chooseCard(game.deal(), false);
                if (!card ||
                    !game.deal().cardAllowedToBePlayed(card->color(), card->value(), game.currentPlayer()))
                    found = QStringLiteral("board %1 card %2")
                                .arg(game.board().number())
                                .arg(card ? card->toString() : QStringLiteral("none"));
            }
            const LocalGameEvents events = game.playRobot();
            if (events.isEmpty() && found.isEmpty())
                found = QStringLiteral("board %1: a robot did nothing").arg(game.board().number());
            return events;
        };
        done.insert(seed, LocalRobotSurvey::play(seed, 1, kDeals, options));
        faults.insert(seed, found);
    }
    fault = faults.value(seed);
    return done[seed];
}
} // namespace

// Robots at all four seats over many seeded boards: every call and card legal, and the contracts
// a club player would reach, on several seeds rather than the one the system was first tuned on.
class TestRobotDeals : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void contractsOverSeededDeals_data() {
        QTest::addColumn<quint64>("seed");
        for (quint64 seed : kSeeds)
            QTest::addRow("seed %llu", seed) << seed;
    }
    void contractsOverSeededDeals() {
        QFETCH(quint64, seed);
        QString fault;
        const LocalRobotSurvey::Figures& f = figuresFor(seed, fault);
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
        qInfo("deals %lld, contracts %lld (%.0f%% made)", f.deals, f.contracts, f.madeRate());
        qInfo("25+ with a fit or balanced: %lld of %lld reach game (%.0f%%)", f.gamesReached, f.gameSides,
              f.gameRate());
        qInfo("above the two level undoubled by a side under 18: %lld", f.weakOverbids);
        QVERIFY(f.contracts > kDeals * 9 / 10);
        QVERIFY(f.madeRate() >= 53);
        QVERIFY(f.gameRate() >= 85);
        QCOMPARE(f.weakOverbids, 0);
    }

    // Slams are rare on any one seed; their floor is kept over all of them.
    void slamsOverSeveralSeeds() {
        LocalRobotSurvey::Figures all;
        for (quint64 seed : kSeeds) {
            QString fault;
            all.add(figuresFor(seed, fault));
        }
        qInfo("33+ with a fit or balanced: %lld of %lld reach slam (%.0f%%)", all.slamsReached, all.slamSides,
              all.slamRate());
        QVERIFY(all.slamSides >= 4);
        QVERIFY(all.slamRate() >= 60);
    }
};

QTEST_GUILESS_MAIN(TestRobotDeals)
#include "tst_robotdeals.moc"
