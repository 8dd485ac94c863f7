/*
 * Checks how two series records read JSON, above all which value is left when a key is absent,
 * null or of the wrong type. The tests pass literal JSON through seriesJson to a record's
 * fromDictionary and compare the accessors. Slots with a _data partner run once per row, and
 * QFETCH and QTEST find the columns by name. The slots share no state, so their order does not
 * matter.
 */
#include "records/SerieRankingForPlayer2.h"
#include "records/SeriesRanking.h"

#include <QJsonDocument>
#include <QTest>

using namespace qv;

namespace {

// A text that fails to parse gives an empty object here, not an error, so a typo in a literal
// shows up as a record full of defaults.
QJsonObject seriesJson(const QByteArray& json) {
    return QJsonDocument::fromJson(json).object();
}

} // namespace

class TestSeriesRecords : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void serieCodes_data() {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("serie");
        QTest::addColumn<QString>("previous");
        // "NC" is translated to "SNC" in both fields, while a code such as "S03" passes through
        // unchanged.
        QTest::newRow("unclassified")
            << QByteArray(R"({"playerSerie": "NC", "previousPlayerSerie": "NC"})") << "SNC"
            << "SNC";
        QTest::newRow("classified") << QByteArray(R"({"playerSerie": "S03", "previousPlayerSerie": "S04"})")
                                    << "S03"
                                    << "S04";
        // The match is case sensitive and untrimmed: "nc" and "NC " with its trailing space stay
        // as they are.
        QTest::newRow("only exact NC")
            << QByteArray(R"({"playerSerie": "nc", "previousPlayerSerie": "NC "})") << "nc"
            << "NC ";
    }
    void serieCodes() {
        QFETCH(QByteArray, json);
        const auto s = SerieRankingForPlayer2::fromDictionary(seriesJson(json));
        QTEST(s.playerSerie().value(), "serie");
        QTEST(s.previousPlayerSerie().value(), "previous");
    }

    void playerOffset_data() {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<qint64>("rank");
        QTest::addColumn<qint64>("offset");
        QTest::newRow("rank only") << QByteArray(R"({"rank": 57})") << qint64(57) << qint64(57);
        // Without an offset the rank is used, and a missing rank is itself -1, so both read -1.
        QTest::newRow("neither") << QByteArray("{}") << qint64(-1) << qint64(-1);
        // An explicit -1 counts as no offset, so the rank 57 takes its place.
        QTest::newRow("offset -1") << QByteArray(R"({"rank": 57, "playerOffset": -1})") << qint64(57)
                                   << qint64(57);
        QTest::newRow("offset given")
            << QByteArray(R"({"rank": 57, "playerOffset": 50})") << qint64(57) << qint64(50);
        // 4294967298 is 2^32 + 2, so keeping the low 32 bits leaves 2.
        QTest::newRow("offset 32-bit")
            << QByteArray(R"({"rank": 1, "playerOffset": 4294967298})") << qint64(1) << qint64(2);
    }
    void playerOffset() {
        QFETCH(QByteArray, json);
        const auto s = SerieRankingForPlayer2::fromDictionary(seriesJson(json));
        QTEST(s.rank(), "rank");
        QTEST(s.playerOffset(), "offset");
    }

    void summaryFields() {
        const auto s = SerieRankingForPlayer2::fromDictionary(seriesJson(R"({"datePeriodStart": 1700000000000,
            "datePeriodEnd": 1700600000999, "nbTournamentPlayed": 4, "nbPlayerSerie": 900, "resultPlayer": 55.5,
            "trend": -1, "trendText": "down", "currentTournament": {"tourIDstr": "T9", "countDeal": 5}})"));
        // Time stamps are in milliseconds and lose their fraction: 1700600000999 becomes second
        // 1700600000.
        QCOMPARE(s.datePeriodEnd(), QDateTime::fromSecsSinceEpoch(1700600000, Qt::UTC));
        QCOMPARE(s.nbTournamentPlayed(), 4);
        QCOMPARE(s.nbPlayerSerie(), 900);
        QCOMPARE(s.resultPlayer(), 55.5);
        QCOMPARE(s.trend(), -1);
        QCOMPARE(s.trendText().value(), QStringLiteral("down"));
        QVERIFY(!s.bonusText());
        QCOMPARE(s.currentTournament()->ID().value(), QStringLiteral("T9"));
        QVERIFY(!s.currentTournament()->played());

        const auto empty = SerieRankingForPlayer2::fromDictionary({});
        QVERIFY(!empty.playerSerie());
        QVERIFY(!empty.currentTournament());
        QCOMPARE(empty.resultPlayer(), 0.0);
        QCOMPARE(empty.trend(), 0);
    }

    void rankingPage() {
        const auto page = SeriesRanking::fromDictionary(seriesJson(R"({"serie": "S02", "periodStart": 1000999,
            "listRankingPlayer": [{"rank": 1, "playerPseudo": "ann", "result": 61.5, "trend": 1,
                                   "nbTournamentPlayed": 12, "playerID": 8, "avatarPresent": true},
                                  {}, 3]})"));
        QCOMPARE(page.offset(), 0);
        QCOMPARE(page.totalSize(), 0);
        QCOMPARE(page.numPlayerInSerie(), 0);
        QCOMPARE(page.periodStart(), QDateTime::fromSecsSinceEpoch(1000, Qt::UTC));
        QVERIFY(!page.periodEnd().isValid());
        QCOMPARE(page.serie().value(), QStringLiteral("S02"));
        // The empty object keeps its row with defaults, while the bare number 3 is dropped, hence
        // 2 rows from 3 entries.
        QCOMPARE(page.items()->size(), 2);
        const SeriesRankingItem& first = page.items()->at(0);
        QCOMPARE(first.pseudo().value(), QStringLiteral("ann"));
        QCOMPARE(first.trend(), 1);
        QCOMPARE(first.numPlayedTournament(), 12);
        QVERIFY(first.hasPhoto());
        QCOMPARE(first.description(), QStringLiteral("1"));

        const SeriesRankingItem& empty = page.items()->at(1);
        // Rank, result and player id default to -1, but the trend defaults to 0, because -1 is a
        // valid trend.
        QCOMPARE(empty.rank(), -1);
        QCOMPARE(empty.result(), -1.0);
        QCOMPARE(empty.playerID(), -1);
        QCOMPARE(empty.trend(), 0);
        QVERIFY(!empty.pseudo());
        QVERIFY(!empty.countryCode());

        // A null list leaves items() unset, so it must be tested before it is dereferenced as
        // above.
        QVERIFY(!SeriesRanking::fromDictionary(seriesJson(R"({"listRankingPlayer": null})")).items());
    }
};

QTEST_GUILESS_MAIN(TestSeriesRecords)
#include "tst_seriesrecords.moc"
