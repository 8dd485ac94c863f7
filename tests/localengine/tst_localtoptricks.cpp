#include "engine/LocalTopTricks.h"

#include <QTest>

using namespace qv::local;

namespace {

// Spades of each hand, N, E, S, W, as "AQ9": only the trump suit matters here.
std::array<quint64, 4> spadesOf(const QStringList& hands) {
    std::array<quint64, 4> bits{};
    for (qsizetype seat = 0; seat < 4; ++seat)
        for (const QChar rank : hands.at(seat))
            bits[size_t(seat)] |= quint64(1) << QStringLiteral("23456789TJQKA").indexOf(rank);
    return bits;
}

} // namespace

class TestLocalTopTricks : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The tricks a side's trumps take however the others play, and the cards that rest on.
    void sureTrumps_data() {
        QTest::addColumn<QStringList>("hands");
        QTest::addColumn<qint64>("side");
        QTest::addColumn<qint64>("need");
        QTest::addColumn<qint64>("tricks");
        QTest::addColumn<QString>("restsOn");
        QTest::newRow("the top trump")
            << QStringList{"A", "K", "", ""} << qint64(0) << qint64(1) << qint64(1) << "A";
        QTest::newRow("beaten every time")
            << QStringList{"32", "AK", "", ""} << qint64(0) << qint64(1) << qint64(0) << "";
        // The ace takes one of the two; the four takes neither.
        QTest::newRow("a low trump beside a queen")
            << QStringList{"Q9", "A", "", "4"} << qint64(0) << qint64(1) << qint64(1) << "Q9";
        // Two higher trumps beat two of the three at most.
        QTest::newRow("length against two higher")
            << QStringList{"Q92", "A", "", "K"} << qint64(0) << qint64(1) << qint64(1) << "Q92";
        QTest::newRow("partner's hand")
            << QStringList{"2", "K", "AQJ", ""} << qint64(0) << qint64(2) << qint64(2) << "AQJ";
        QTest::newRow("no trump against")
            << QStringList{"32", "", "654", ""} << qint64(0) << qint64(3) << qint64(3) << "";
        QTest::newRow("enough found")
            << QStringList{"AKQ", "2", "", ""} << qint64(0) << qint64(2) << qint64(2) << "AK";
        // The long hand's small trumps keep the ace apart from partner's king and queen.
        QTest::newRow("top trumps kept apart")
            << QStringList{"A432", "J", "KQ", "T"} << qint64(0) << qint64(3) << qint64(3) << "AKQ";
        // Two trumps a hand: the four top trumps fall two by two.
        QTest::newRow("too short to keep them apart")
            << QStringList{"AK", "2", "QJ", "3"} << qint64(0) << qint64(3) << qint64(0) << "";
        QTest::newRow("East-West") << QStringList{"A", "J9", "", ""} << qint64(1) << qint64(1) << qint64(1)
                                   << "J9";
    }
    void sureTrumps() {
        QFETCH(QStringList, hands);
        QFETCH(qint64, side);
        QFETCH(qint64, need);
        QFETCH(qint64, tricks);
        QFETCH(QString, restsOn);
        const LocalTopTricks top(0);
        quint64 relevant = 0;
        QCOMPARE(top.sureTrumps(spadesOf(hands), side, need, relevant), tricks);
        QCOMPARE(relevant, spadesOf({restsOn, "", "", ""})[0]);
    }
};

QTEST_GUILESS_MAIN(TestLocalTopTricks)
#include "tst_localtoptricks.moc"
