#include "engine/LocalBiddingSystem.h"
#include "engine/LocalBoard.h"
#include "engine/LocalCardPlayer.h"
#include "engine/LocalGame.h"

#include <QTest>

using namespace qv;
using namespace qv::local;

namespace {
constexpr qint64 kDeals = 300;
constexpr quint64 kSeed = 20240611;

struct Side {
    qint64 points = 0;
    bool fitOrBalanced = false;
};

// High-card points and fit of each side from the board's 52 seat letters (C, D, H, S from the two).
std::array<Side, 2> sidesOf(const LocalBoard& board) {
    static const QString kSeats = QStringLiteral("NESW");
    std::array<qint64, 4> points{};
    std::array<std::array<qint64, 4>, 4> lengths{};
    for (qsizetype i = 0; i < board.distribution().size(); ++i) {
        const qint64 seat = kSeats.indexOf(board.distribution().at(i));
        const qint64 rank = i % 13;
        ++lengths[seat][i / 13];
        points[seat] += rank >= 9 ? rank - 8 : 0;
    }
    auto balanced = [&](qint64 seat) {
        qint64 doubletons = 0;
        for (qint64 length : lengths[seat]) {
            if (length < 2)
                return false;
            doubletons += length == 2 ? 1 : 0;
        }
        return doubletons <= 1;
    };
    std::array<Side, 2> sides;
    for (qint64 side = 0; side < 2; ++side) {
        sides[side].points = points[side] + points[side + 2];
        sides[side].fitOrBalanced = balanced(side) && balanced(side + 2);
        for (qint64 strain = 0; strain < 4; ++strain)
            if (lengths[side][strain] + lengths[side + 2][strain] >= 8)
                sides[side].fitOrBalanced = true;
    }
    return sides;
}

bool isGame(const Contract& c) {
    const qint64 level = c.value() + 1;
    return (c.color() == 4 && level >= 3) || (c.color() >= 2 && c.color() <= 3 && level >= 4) || level >= 5;
}
} // namespace

// Robots at all four seats over many seeded boards: every call and card legal, and the contracts
// a club player would reach.
class TestRobotDeals : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void contractsOverSeededDeals() {
        qint64 gameSides = 0, gamesReached = 0, slamSides = 0, slamsReached = 0, weakHigh = 0;
        qint64 contracts = 0, made = 0, oneLevel = 0, passedOut = 0, doubled = 0, redoubled = 0,
               weakDeclarer = 0;
        for (qint64 number = 1; number <= kDeals; ++number) {
            const LocalBoard board = LocalBoard::forBoard(number, kSeed);
            LocalGame game(board, {-2, -3, -4, -5});
            for (int guard = 0; guard < 200 && game.robotMustAct(); ++guard) {
                if (game.phase() == LocalGame::Phase::Play) {
                    const CardPtr card = LocalCardPlayer::chooseCard(game.deal());
                    QVERIFY(card);
                    QVERIFY2(
                        game.deal().cardAllowedToBePlayed(card->color(), card->value(), game.currentPlayer()),
                        qPrintable(QStringLiteral("board %1 card %2").arg(number).arg(card->toString())));
                }
                QVERIFY(!game.playRobot().isEmpty());
            }
            QVERIFY2(game.isFinished(), qPrintable(QStringLiteral("board %1").arg(number)));
            const std::array<Side, 2> sides = sidesOf(board);
            const std::optional<Contract> contract = game.deal().contract();
            const bool played = contract && !contract->isPass();
            const qint64 declaringSide = played ? contract->declarant() % 2 : -1;
            if (!played)
                ++passedOut;
            for (qint64 side = 0; side < 2; ++side) {
                const bool declares = declaringSide == side;
                if (sides[side].points >= 25 && sides[side].fitOrBalanced) {
                    ++gameSides;
                    gamesReached += declares && isGame(*contract) ? 1 : 0;
                }
                if (sides[side].points >= 33) {
                    ++slamSides;
                    slamsReached += declares && contract->value() >= 5 ? 1 : 0;
                }
            }
            if (!played)
                continue;
            ++contracts;
            made += game.declarerTricks() >= contract->value() + 7 ? 1 : 0;
            oneLevel += contract->value() == 0 ? 1 : 0;
            doubled += contract->contreSurcontre() == 1 ? 1 : 0;
            redoubled += contract->contreSurcontre() == 2 ? 1 : 0;
            const qint64 declarerPoints = sides[declaringSide].points;
            weakDeclarer += declarerPoints < 20 ? 1 : 0;
            if (declarerPoints < 18 && contract->value() >= 2 && contract->contreSurcontre() == 0)
                ++weakHigh;
        }
        const double gameRate = gameSides ? 100.0 * gamesReached / gameSides : 100.0;
        const double slamRate = slamSides ? 100.0 * slamsReached / slamSides : 100.0;
        qInfo("deals %lld, contracts %lld (%lld made), passed out %lld, at the one level %lld, doubled %lld, "
              "redoubled %lld",
              kDeals, contracts, made, passedOut, oneLevel, doubled, redoubled);
        qInfo("25+ with a fit or balanced: %lld of %lld reach game (%.0f%%)", gamesReached, gameSides,
              gameRate);
        qInfo("33+: %lld of %lld reach slam (%.0f%%)", slamsReached, slamSides, slamRate);
        qInfo("above the two level undoubled by a side under 18: %lld; declared by a side under 20: %lld",
              weakHigh, weakDeclarer);
        QVERIFY(gameRate >= 80);
        QVERIFY(slamRate >= 50);
        QCOMPARE(weakHigh, 0);
    }
};

QTEST_GUILESS_MAIN(TestRobotDeals)
#include "tst_robotdeals.moc"
