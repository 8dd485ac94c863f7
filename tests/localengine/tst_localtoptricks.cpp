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

// Hands N, E, S, W as "AK.2..J": spades, hearts, clubs, diamonds.
std::array<quint64, 4> suitsOf(const QStringList& hands) {
    std::array<quint64, 4> bits{};
    for (qsizetype seat = 0; seat < 4; ++seat) {
        const QStringList suits = hands.at(seat).split(QLatin1Char('.'));
        for (qsizetype suit = 0; suit < suits.size(); ++suit)
            for (const QChar rank : suits.at(suit))
                bits[size_t(seat)] |= quint64(1)
                                      << (16 * suit + QStringLiteral("23456789TJQKA").indexOf(rank));
    }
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

    // The tricks North cashes on lead, and the cards they rest on: a diamond South ruffs in
    // hearts takes the trick however the ranks lie, and South's spades from the top follow.
    void quick_data() {
        QTest::addColumn<QStringList>("hands");
        QTest::addColumn<qint64>("trump");
        QTest::addColumn<qint64>("tricks");
        QTest::addColumn<QString>("restsOn");
        const QStringList ruff{"...32", "3...A", "AK.2..", "4...K"};
        QTest::newRow("a ruff, then partner's tops") << ruff << qint64(1) << qint64(3) << "AK...";
        QTest::newRow("no ruff at no trump") << ruff << qint64(-1) << qint64(0) << "";
        // East may ruff the diamond, or throw a spade and ruff the king.
        QTest::newRow("an opponent void in the suit with a trump")
            << QStringList{"...32", "3.3..", "AK.2..", "4...K"} << qint64(1) << qint64(0) << "";
        // An opponent with no trump throws a card, and can never ruff South's tops.
        QTest::newRow("an opponent void in the suit with no trump")
            << QStringList{"...32", "3..3.", "AK.2..", "4...K"} << qint64(1) << qint64(3) << "AK...";
    }
    void quick() {
        QFETCH(QStringList, hands);
        QFETCH(qint64, trump);
        QFETCH(qint64, tricks);
        QFETCH(QString, restsOn);
        const LocalTopTricks top(trump);
        quint64 relevant = 0;
        QCOMPARE(top.quick(suitsOf(hands), 0, 3, relevant), tricks);
        QCOMPARE(relevant, suitsOf({restsOn, "", "", ""})[0]);
    }
};

QTEST_GUILESS_MAIN(TestLocalTopTricks)
#include "tst_localtoptricks.moc"
