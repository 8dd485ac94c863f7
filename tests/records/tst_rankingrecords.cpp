#include "records/MainRankingData.h"
#include "records/QVRankings.h"

#include <QJsonDocument>
#include <QtTest>

using namespace qv;

namespace {

QJsonObject rankingJson(const char* json) {
    return QJsonDocument::fromJson(QByteArray(json)).object();
}

} // namespace

class TestRankingRecords : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void typeTexts_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("value"); // -1: no type
        QTest::newRow("PTS_QV") << "PTS_QV" << 0;
        QTest::newRow("DUEL_ULVANE") << "DUEL_ULVANE" << 4;
        QTest::newRow("COUNTRY") << "COUNTRY" << 5;
        // The numbers fix the position of each type, so inserting or moving a type in the list
        // makes these rows fail.
        QTest::newRow("ACBL after PBU") << "ACBL" << 18;
        QTest::newRow("DBF last") << "DBF" << 20;
        // Matching is exact: this row and the next show that neither case nor a trailing blank is
        // forgiven.
        QTest::newRow("lower case") << "acbl" << -1;
        QTest::newRow("trailing blank") << "ACBL " << -1;
        QTest::newRow("empty") << "" << -1;
    }
    void typeTexts() {
        QFETCH(QString, text);
        QFETCH(int, value);
        const auto type = rankings::fromTypeStr(text);
        // No valid type has the number -1, so it can stand for an empty optional.
        QCOMPARE(type ? int(*type) : -1, value);
    }

    void integersRoundTrip() {
        // Each number goes to a type, to its text and back to a type; two types sharing a text
        // would break the trip for one of them. Federations start at 6, so COUNTRY, with 5, is not
        // one.
        for (int i = 0; i < rankings::kCount; ++i) {
            const auto type = rankings::fromInt(i);
            QVERIFY(type);
            QCOMPARE(rankings::fromTypeStr(rankings::typeStr(*type)), type);
            QCOMPARE(rankings::isFederation(*type), i >= 6);
        }
        // DBF has the last number, 20, so 21 is the first value past the range and -1 the first
        // below it.
        QVERIFY(!rankings::fromInt(21));
        QVERIFY(!rankings::fromInt(-1));
    }

    void rowReader_data() {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<qint64>("playerID");
        QTest::addColumn<qint64>("rank");
        QTest::addColumn<QString>("pseudo"); // "<none>" for absent
        QTest::addColumn<double>("value");   // -999 for absent
        QTest::addColumn<qint64>("nbPlayer");
        QTest::newRow("full") << QByteArray(R"({"playerID": 7, "rank": 3, "playerPseudo": "ann",
            "countryCode": "FR", "serie": "S02", "avatarPresent": true, "connected": true,
            "value": 12, "nbPlayer": 40})")
                              << qint64(7) << qint64(3) << "ann" << 12.0 << qint64(40);
        // Absent integers read as -1, while the pseudo and the value are optionals that stay
        // empty.
        QTest::newRow("empty") << QByteArray("{}") << qint64(-1) << qint64(-1) << "<none>" << -999.0
                               << qint64(-1);
        // Nothing is converted: the text "7" is no number, 1.5 is no whole rank, and null counts
        // as missing.
        QTest::newRow("wrong types") << QByteArray(R"({"playerID": "7", "rank": 1.5, "playerPseudo": 4,
            "value": "12", "nbPlayer": null})")
                                     << qint64(-1) << qint64(-1) << "<none>" << -999.0 << qint64(-1);
        // Zero is a real value here and must not be taken for an absent one.
        QTest::newRow("value zero kept")
            << QByteArray(R"({"value": 0})") << qint64(-1) << qint64(-1) << "<none>" << 0.0 << qint64(-1);
    }
    void rowReader() {
        QFETCH(QByteArray, json);
        const auto row = MainRankingPlayer::fromDictionary(QJsonDocument::fromJson(json).object());
        QTEST(row->playerID(), "playerID");
        QTEST(row->rank(), "rank");
        QTEST(row->playerPseudo().value_or(QStringLiteral("<none>")), "pseudo");
        QTEST(row->value().value_or(-999.0), "value");
        QTEST(row->nbPlayer(), "nbPlayer");
    }

    // Covers the fields that the table above puts in its "full" row but has no columns for.
    void fullRowFlags() {
        const auto row = MainRankingPlayer::fromDictionary(rankingJson(
            R"({"countryCode": "FR", "serie": "S02", "avatarPresent": true, "connected": true})"));
        QCOMPARE(row->countryCode(), QStringLiteral("FR"));
        QCOMPARE(row->serie(), QStringLiteral("S02"));
        QVERIFY(row->avatarPresent() && row->connected());
    }

    void pageReader_data() {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<qint64>("offset");
        QTest::addColumn<int>("rows");
        QTest::addColumn<bool>("hasPlayer");
        QTest::newRow("page") << QByteArray(R"({"offset": 100, "totalSize": 480, "nbRankedPlayers": 480,
            "rankingPlayer": {"playerID": 5, "rank": 173}, "ranking": [{"playerID": 1}, {"playerID": 2}]})")
                              << qint64(100) << 2 << true;
        QTest::newRow("nothing") << QByteArray("{}") << qint64(-1) << 0 << false;
        // A null player and a missing one are treated alike, and an empty list gives no rows.
        QTest::newRow("null player") << QByteArray(R"({"rankingPlayer": null, "ranking": []})") << qint64(-1)
                                     << 0 << false;
        // The single 4 discards the three valid rows as well, yet the offset beside the list is
        // still read.
        QTest::newRow("stray number spoils the list")
            << QByteArray(R"({"offset": 0, "ranking": [{}, {}, {}, 4]})") << qint64(0) << 0 << false;
    }
    void pageReader() {
        QFETCH(QByteArray, json);
        const auto page = MainRankingData::fromDictionary(QJsonDocument::fromJson(json).object());
        QTEST(page->offset(), "offset");
        // The cast is needed because the compared value must have the same type as the column,
        // which is int.
        QTEST(int(page->ranking().size()), "rows");
        QTEST(page->rankingPlayer() != nullptr, "hasPlayer");
    }
};

QTEST_GUILESS_MAIN(TestRankingRecords)
#include "tst_rankingrecords.moc"
