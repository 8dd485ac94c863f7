/*
 * Checks the calculations behind the live table's layout and labels: sizes and card places for a
 * given view, the spacing of bids, team totals, trick counts and the vulnerability text. They are
 * called as static functions on plain values or a deal, so no view is built. Data rows hold the
 * inputs and the expected results. The label rows compare English text, so the language has to be
 * set before they run.
 */
#include "live/LiveTableSizes.h"
#include "model/Contract.h"
#include "platform/Localization.h"

#include <QtTest>

using namespace qv;

class TestLiveTableSizes : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Runs once before the other tests. Under another language the vulnerability rows would not
    // match.
    void initTestCase() { Localization::shared().setLanguage(QStringLiteral("en")); }

    void sizes_data() {
        QTest::addColumn<QSizeF>("view");
        QTest::addColumn<double>("cardScale");
        QTest::addColumn<int>("centre");
        QTest::addColumn<int>("bid");
        QTest::addColumn<int>("distance");
        // The sizes follow the width here: 600/550 turns 0.4 into 0.436, given as 0.44, and 300
        // into 327.27, although the second view is less high.
        QTest::newRow("reference") << QSizeF(550, 800) << 0.4 << 300 << 30 << 40;
        // floor 327 and 32.7 go up to even; rnd(43.73) = 44.
        QTest::newRow("square") << QSizeF(600, 600) << 0.44 << 328 << 32 << 44;
    }
    void sizes() {
        QFETCH(QSizeF, view);
        QFETCH(double, cardScale);
        QFETCH(int, centre);
        QFETCH(int, bid);
        QFETCH(int, distance);
        const LiveTableSizes::Sizes s = LiveTableSizes::compute(view.width(), view.height());
        // The comparison of doubles allows only a tiny relative error, so an unrounded 0.436 would
        // fail against 0.44.
        QCOMPARE(s.cardScale, cardScale);
        QCOMPARE(s.centerSide, centre);
        QCOMPARE(s.bidSize, bid);
        // The centre lies 23 below the middle of the view: 550 by 800 gives (275, 377).
        const QPointF c = LiveTableSizes::tableCenterPoint(view.width(), view.height());
        QCOMPARE(c, QPointF(std::floor(view.width() / 2), std::floor(view.height() / 2) - 23));
        // North above the centre, South below, East and West turned a quarter each way (y up).
        QCOMPARE(LiveTableSizes::tableTarget(0, c, centre)->centre, c + QPointF(0, distance));
        QCOMPARE(LiveTableSizes::tableTarget(1, c, centre)->angle, 90.0);
        QCOMPARE(LiveTableSizes::tableTarget(2, c, centre)->centre, c - QPointF(0, distance));
        QCOMPARE(LiveTableSizes::tableTarget(3, c, centre)->centre, c - QPointF(distance, 0));
        QCOMPARE(LiveTableSizes::tableTarget(3, c, centre)->angle, -90.0);
        // Seats run from 0 to 3. Any result for seat 4 would be wrong, so callers have to check
        // before they read a target.
        QVERIFY(!LiveTableSizes::tableTarget(4, c, centre));
    }

    // A single bid has no gap, so its own size is returned and nothing is divided by zero. For
    // seven bids, 160 less twice 10 and one bid of 30 leaves 110 for six gaps, about 18.33 each
    // instead of 30.
    void bidSteps() {
        // One bid: nothing to share the line with.
        QCOMPARE(LiveTableSizes::bidStep(30, 10, 300, 1), 30.0);
        // Seven on a short line squeeze together.
        QCOMPARE(LiveTableSizes::bidStep(30, 10, 160, 7), (160 - 20 - 30) / 6.0);
    }

    // Zero is a real total and is shown as a number, while a negative one becomes a dash. 12.6
    // gives 13, so the value is rounded and not cut.
    void totals_data() {
        QTest::addColumn<double>("total");
        QTest::addColumn<QString>("shown");
        QTest::newRow("below zero") << -1.0 << "-";
        QTest::newRow("zero") << 0.0 << "0";
        QTest::newRow("rounded") << 12.6 << "13";
    }
    void totals() {
        QFETCH(double, total);
        QFETCH(QString, shown);
        QCOMPARE(LiveTableSizes::teamTotal(total), shown);
    }

    void trickCounts_data() {
        QTest::addColumn<QString>("contract");
        QTest::addColumn<int>("declarer");
        QTest::addColumn<QString>("winners");
        QTest::addColumn<QString>("declaring");
        QTest::addColumn<QString>("other");
        // Winners are counted by side: E, W, E, W, E make 5 for East-West and N, S, N make 3. 3N
        // needs 9 tricks, hence "5/9". Only the declaring side shows its target.
        QTest::newRow("east declares") << "3N" << 1 << "EWEWENSN"
                                       << "EW:5/9"
                                       << "NS:3";
        // 1S needs 7 tricks. The sides swap places with the declarer, so North-South comes first
        // here.
        QTest::newRow("north declares") << "1S" << 0 << "NE"
                                        << "NS:1/7"
                                        << "EW:1";
    }
    void trickCounts() {
        QFETCH(QString, contract);
        QFETCH(int, declarer);
        QFETCH(QString, winners);
        QFETCH(QString, declaring);
        QFETCH(QString, other);
        QVTVDeal deal;
        // Without a contract there is no declaring side and nothing to show. A null deal is
        // accepted and treated the same way.
        QVERIFY(!LiveTableSizes::trickCounts(&deal).shown);
        QVERIFY(!LiveTableSizes::trickCounts(nullptr).shown);
        deal.setContract(Contract::fromContract(contract, declarer));
        deal.setTricksWinner(winners);
        const LiveTableSizes::Counts counts = LiveTableSizes::trickCounts(&deal);
        QVERIFY(counts.shown);
        QCOMPARE(counts.declarer, std::optional<QString>(declaring));
        QCOMPARE(counts.other, std::optional<QString>(other));
    }

    void vulnerability_data() {
        QTest::addColumn<QString>("letter");
        QTest::addColumn<QString>("text");
        QTest::newRow("none") << "L"
                              << "Vulnerability: None";
        QTest::newRow("north-south") << "N"
                                     << "Vulnerability: N/S";
        QTest::newRow("east-west") << "E"
                                   << "Vulnerability: E/W";
        QTest::newRow("all") << "A"
                             << "Vulnerability: All";
        // A letter outside the four known ones gives a dash and not an empty label.
        QTest::newRow("unknown") << "Q"
                                 << "Vulnerability: -";
    }
    void vulnerability() {
        QFETCH(QString, letter);
        QFETCH(QString, text);
        QCOMPARE(LiveTableSizes::vulnerabilityText(letter, false), text);
        // With the second argument true the text is left out for every row, the unknown letter
        // included.
        QCOMPARE(LiveTableSizes::vulnerabilityText(letter, true), QString());
    }
};

QTEST_GUILESS_MAIN(TestLiveTableSizes)
#include "tst_livetablesizes.moc"
