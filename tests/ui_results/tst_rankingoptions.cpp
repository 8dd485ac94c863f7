/*
 * Checks the rules that turn a ranking type and its options text into the choices of the rankings
 * screen, without a server. An options string is parsed into a period and a filter index, then
 * built back into the string a request would carry, so choices that a type lacks show up as
 * replaced tokens. Further tests cover the order of the type menu, the type and mode the screen
 * starts with, and the widths computed for its header.
 */
#include "ui/results/QVXRankingsViewController.h"
#include "ui/results/RankingOptions.h"

#include <QtTest>

using namespace qv;

namespace {

QVRankings type(const char* text) {
    // The result is dereferenced unchecked, so the text must be a type name that fromTypeStr()
    // knows.
    return *rankings::fromTypeStr(QString::fromLatin1(text));
}

} // namespace

class TestRankingOptions : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void selectionAndOptions_data() {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("options");
        QTest::addColumn<qint64>("period");
        QTest::addColumn<qint64>("filter");
        QTest::addColumn<QString>("rebuilt");
        // The indexes read here hold for the rows below: period 0 is previous, 1 current, 2 total;
        // filter 0 is none, 1 friends, 2 country.
        QTest::newRow("duel total friends") << "DUEL"
                                            << "TOTAL;FRIENDS" << qint64(2) << qint64(1) << "TOTAL;FRIENDS";
        // SERIE does not accept period 2, so TOTAL falls back to 1 and comes back as
        // CURRENT_PERIOD, while the friends filter survives.
        QTest::newRow("serie total past its periods")
            << "SERIE"
            << "TOTAL;FRIENDS" << qint64(1) << qint64(1) << "CURRENT_PERIOD;FRIENDS";
        QTest::newRow("federation total friends")
            << "FFB"
            << "TOTAL;FRIENDS" << qint64(2) << qint64(1) << "TOTAL;FRIENDS";
        // COUNTRY would be filter 2, which ACBL does not take: it drops to 0 and leaves no token.
        // The period, absent from the text, defaults to 1.
        QTest::newRow("federation country past its filters")
            << "ACBL"
            << "COUNTRY" << qint64(1) << qint64(0) << "CURRENT_PERIOD";
        // A country ranking has no period, hence -1. Its filter starts at index 1, which is
        // written as 5, even when the text asks for 100.
        QTest::newRow("country always five")
            << "COUNTRY"
            << "COUNTRY_FILTER:100" << qint64(-1) << qint64(1) << "COUNTRY_FILTER:5";
        // Options left by the country ranking still parse for another type: COUNTRY_FILTER:5
        // becomes filter 2 and is rebuilt as COUNTRY.
        QTest::newRow("serie after the country ranking")
            << "SERIE"
            << "COUNTRY_FILTER:5" << qint64(1) << qint64(2) << "CURRENT_PERIOD;COUNTRY";
        // Neither a period nor a filter leaves a token, so the rebuilt text is empty.
        QTest::newRow("performance all") << "PERFORMANCE"
                                         << "" << qint64(-1) << qint64(0) << "";
        QTest::newRow("points previous")
            << "PTS_QV"
            << "PREVIOUS_PERIOD;COUNTRY" << qint64(0) << qint64(2) << "PREVIOUS_PERIOD;COUNTRY";
        // Unknown words count as absent, which gives the defaults: current period, no filter.
        QTest::newRow("unknown tokens dropped")
            << "DUEL_ULVANE"
            << "WEEK;ENEMIES" << qint64(1) << qint64(0) << "CURRENT_PERIOD";
    }
    void selectionAndOptions() {
        QFETCH(QString, type);
        QFETCH(QString, options);
        const QVRankings t = *rankings::fromTypeStr(type);
        const RankingOptions::Selection s = RankingOptions::selectionFor(t, options);
        QTEST(s.period, "period");
        QTEST(s.filter, "filter");
        QTEST(RankingOptions::buildOptions(t, s), "rebuilt");
    }

    void menuOrder_data() {
        QTest::addColumn<QString>("country");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<QString>("third");
        QTest::newRow("US") << "US"
                            << "PTS_QV"
                            << "ACBL"
                            << "FFB";
        QTest::newRow("BR") << "BR"
                            << "PTS_QV"
                            << "ACBL"
                            << "FFB";
        QTest::newRow("FR") << "FR"
                            << "PTS_QV"
                            << "FFB"
                            << "ACBL";
        QTest::newRow("DE keeps the order") << "DE"
                                            << "PTS_QV"
                                            << "ACBL"
                                            << "FFB";
        // SBF moves up to second place and pushes ACBL to third. The old code SW below must give
        // the same order.
        QTest::newRow("SE") << "SE"
                            << "PTS_QV"
                            << "SBF"
                            << "ACBL";
        QTest::newRow("old SW") << "SW"
                                << "PTS_QV"
                                << "SBF"
                                << "ACBL";
        QTest::newRow("no country") << ""
                                    << "PTS_QV"
                                    << "ACBL"
                                    << "FFB";
    }
    void menuOrder() {
        QFETCH(QString, country);
        const QList<QVRankings> order = RankingOptions::menuOrder(true, country);
        // The size is the same for all the countries tested: a country moves its federation up and
        // adds no entry.
        QCOMPARE(order.size(), 16);
        QTEST(rankings::typeStr(order.at(0)), "first");
        QTEST(rankings::typeStr(order.at(1)), "second");
        QTEST(rankings::typeStr(order.at(2)), "third");
        // The player rankings ignore the country, so the same six are expected in the same order
        // for each data row.
        QCOMPARE(RankingOptions::menuOrder(false, country),
                 QList<QVRankings>({type("PTS_QV"), type("SERIE"), type("PERFORMANCE"), type("DUEL"),
                                    type("DUEL_ULVANE"), type("COUNTRY")}));
    }

    void swedenHasItsFlag() {
        // The flag image goes by the country code SE, not by the federation's type name.
        QCOMPARE(RankingOptions::federation(type("SBF"))->image, QStringLiteral("SE"));
        QCOMPARE(RankingOptions::categoryFor(type("PTS_QV")), 20);
        QCOMPARE(RankingOptions::categoryFor(type("DBF")), 31);
        QCOMPARE(RankingOptions::categoryFor(type("COUNTRY")), -1);
    }

    void initialType_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("modeBefore");
        QTest::addColumn<QString>("type");
        QTest::addColumn<bool>("federation");
        QTest::newRow("ACBL sets federation mode") << "ACBL" << false << "ACBL" << true;
        QTest::newRow("COUNTRY sets player mode") << "COUNTRY" << true << "COUNTRY" << false;
        // Type names are matched with their case, so this text counts as unknown: the points
        // ranking is kept and the mode is left alone.
        QTest::newRow("lower case is ignored") << "acbl" << false << "PTS_QV" << false;
        QTest::newRow("ignored keeps the mode") << "" << true << "PTS_QV" << true;
    }
    void initialType() {
        QFETCH(QString, text);
        QFETCH(bool, modeBefore);
        QVXRankingsViewController screen;
        // The mode is set first because a recognised type overwrites it; after an unknown one it
        // must still be there.
        screen.setFederalTournamentsRanking(modeBefore);
        screen.setInitialTypeWithType(text);
        QTEST(rankings::typeStr(screen.currentRanking()), "type");
        QTEST(screen.federalTournamentsRanking(), "federation");
    }

    void layout_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("selector");
        QTest::addColumn<int>("trailing");
        // Selector widths in these rows fit the smaller of width - 20 and 900: 800 gives 780, 919
        // gives 899, 1000 is capped.
        QTest::newRow("1000") << 1000 << 900 << 10;
        // Half the space beside the selector is (1020 - 900) / 2 = 60, the 50 passed in plus 10,
        // and the trailing value turns to -60. At 1000 that half is only 50, and it stays 10.
        QTest::newRow("1020") << 1020 << 900 << -60;
        QTest::newRow("800") << 800 << 780 << 10;
        QTest::newRow("919") << 919 << 899 << 10;
    }
    void layout() {
        QFETCH(int, width);
        const auto l = QVXRankingsViewController::layoutFor(width, 50);
        QTEST(l.selectorWidth, "selector");
        QTEST(l.avatarTrailing, "trailing");
    }
};

QTEST_MAIN(TestRankingOptions)
#include "tst_rankingoptions.moc"
