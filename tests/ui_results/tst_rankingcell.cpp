/*
 * Checks the texts, flag and highlight that a ranking cell shows for a player's row. The row()
 * helper builds players with a fixed rank, pseudo and player count; the tests hand them to cells
 * made for one column and read the labels back. The cells are configured but not shown, so no
 * window or server takes part. Expected numbers rely on the en_US locale set before the first
 * test.
 */
#include "ui/kit/FlagViewX.h"
#include "ui/results/QVXRankingCell.h"

#include "model/NumberFormat.h"

#include <QLabel>
#include <QLocale>
#include <QtTest>

using namespace qv;

namespace {

MainRankingPlayerPtr row(qint64 id, std::optional<double> value,
                         std::optional<QString> country = std::nullopt) {
    auto p = std::make_shared<MainRankingPlayer>();
    p->setPlayerID(id);
    // Four digits, so that the expected 1,234 shows the rank being grouped.
    p->setRank(1234);
    // The tags let valueRows() prove that the label prints them as typed instead of turning the
    // name bold.
    p->setPlayerPseudo(QStringLiteral("<b>ann</b>"));
    p->setValue(value);
    p->setCountryCode(country);
    p->setNbPlayer(2500);
    return p;
}

} // namespace

class TestRankingCell : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() {
        // The locale is set before the formatters are reset, because the expected texts need its
        // comma and point.
        QLocale::setDefault(QLocale(QStringLiteral("en_US")));
        resetNumberFormatters();
    }

    void valueRows_data() {
        QTest::addColumn<QString>("type");
        QTest::addColumn<qint64>("playerID");
        QTest::addColumn<double>("value"); // -1: none
        QTest::addColumn<QString>("rank");
        QTest::addColumn<QString>("number");
        // The rank stays empty although row() gives this player 1234; the next row has the same id
        // and keeps it.
        QTest::newRow("duel robot has no rank") << "DUEL" << qint64(-2) << 12.0 << ""
                                                << "12";
        QTest::newRow("robot duel keeps the rank") << "DUEL_ULVANE" << qint64(-2) << 12.0 << "1,234"
                                                   << "12";
        // 1234.567 must give 1,234.56, where rounding would give 1,234.57.
        QTest::newRow("ACBL two decimals cut") << "ACBL" << qint64(5) << 1234.567 << "1,234"
                                               << "1,234.56";
        QTest::newRow("TBF two decimals") << "TBF" << qint64(5) << 3.0 << "1,234"
                                          << "3.00";
        // Whole numbers are rounded instead: 1234.567 gives 1,235, where a cut would give 1,234.
        QTest::newRow("FFB grouped") << "FFB" << qint64(5) << 1234.567 << "1,234"
                                     << "1,235";
        QTest::newRow("AEB grouped") << "AEB" << qint64(5) << 1234.567 << "1,234"
                                     << "1,235";
        // 0.61239 is 61.239 percent and is cut to 61.23; rounding would give 61.24.
        QTest::newRow("performance percent") << "PERFORMANCE" << qint64(5) << 0.61239 << "1,234"
                                             << "61.23%";
        QTest::newRow("no value") << "PTS_QV" << qint64(5) << -1.0 << "1,234"
                                  << "";
    }
    void valueRows() {
        QFETCH(QString, type);
        QFETCH(qint64, playerID);
        QFETCH(double, value);
        // A column of doubles can't hold an empty optional, so a negative number stands for it and
        // no data row can test a real negative value.
        const auto player = row(playerID, value < 0 ? std::nullopt : std::optional<double>(value));
        QVXRankingCell rank(QVXRankingCell::kRank), number(QVXRankingCell::kNumber),
            perf(QVXRankingCell::kPerf), pseudo(QVXRankingCell::kPseudo);
        for (QVXRankingCell* c : {&rank, &number, &perf, &pseudo})
            c->configureWithPlayer(player, *rankings::fromTypeStr(type), false);
        QTEST(rank.rank()->text(), "rank");
        QTEST(number.number()->text(), "number");
        QCOMPARE(perf.perf()->text().isEmpty(), value < 0);
        QCOMPARE(pseudo.pseudo()->text(), QStringLiteral("<b>ann</b>"));
        QCOMPARE(pseudo.pseudo()->textFormat(), Qt::PlainText);
    }

    void fullRows() {
        QVXRankingCell flag(QVXRankingCell::kCountry), players(QVXRankingCell::kNbPlayer),
            serie(QVXRankingCell::kSerie);
        // Without a country code the cell falls back to the flag image of "00" and leaves the
        // country's name empty.
        flag.configureWithPlayer(row(-1, 0.5), QVRankings::COUNTRY, true);
        QCOMPARE(flag.flag()->shownName(), FlagViewX::imageNameForCountry(QStringLiteral("00")));
        QVERIFY(flag.country()->text().isEmpty());
        flag.configureWithPlayer(row(-1, 0.5, QStringLiteral("FR")), QVRankings::COUNTRY, true);
        QCOMPARE(flag.country()->text(), QStringLiteral("France"));
        players.configureWithPlayer(row(-1, 0.5), QVRankings::COUNTRY, true);
        QCOMPARE(players.nbPlayer()->text(), QStringLiteral("2,500"));
        serie.configureWithPlayer(row(3, std::nullopt), QVRankings::SERIE, true);
        // isHidden() is true only after an explicit hide; isVisible() would be false anyway in a
        // cell that is not shown.
        QVERIFY(serie.serie()->isHidden());
    }

    void highlight() {
        QVXRankingCell cell(QVXRankingCell::kPseudo);
        cell.setSelectionColor(Qt::green);
        cell.setViewer({qint64(7), QStringLiteral("FR")});
        cell.configureWithPlayer(row(7, 1.0), QVRankings::PTS_QV, false);
        // The viewer's id 7 equals the row's, which is enough here although the row has no
        // country.
        QCOMPARE(cell.highlight(), QColor(Qt::green));
        // The same cell reused for another row loses the highlight.
        cell.configureWithPlayer(row(8, 1.0, QStringLiteral("FR")), QVRankings::PTS_QV, false);
        // Row 8 shares the viewer's country FR, but matching by country is not switched on yet.
        QVERIFY(!cell.highlight());
        cell.setColorWithPlayerID(false);
        cell.setColorWithCountryCode(true);
        // With matching by country, row 8 is coloured through FR although its id differs from the
        // viewer's 7.
        cell.configureWithPlayer(row(8, 1.0, QStringLiteral("FR")), QVRankings::COUNTRY, true);
        QCOMPARE(cell.highlight(), QColor(Qt::green));
        cell.setViewer({std::nullopt, QStringLiteral("FR")});
        cell.configureWithPlayer(row(8, 1.0, QStringLiteral("FR")), QVRankings::COUNTRY, true);
        // A viewer without an id gets no highlight, even where the countries match.
        QVERIFY(!cell.highlight());
    }
};

QTEST_MAIN(TestRankingCell)
#include "tst_rankingcell.moc"
