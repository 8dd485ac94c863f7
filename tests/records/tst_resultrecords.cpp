/*
 * Checks the readers for deal results, tournament result rows, ranking pages, replay results and
 * deal summaries. Most tests parse a small JSON text, pass it to a record's fromDictionary and
 * compare the getters, with special care for the difference between absent, empty and wrongly
 * typed values. Two tests go beyond single fields: one follows the link from the rows back to
 * their page and its lifetime, the other the result type that a replay hands down to its rows.
 */
#include "records/DealResult.h"
#include "records/DealResultSummary.h"
#include "records/ReplayResult.h"
#include "records/ResultDealTournament.h"
#include "records/ResultsForDeal.h"

#include <QFile>
#include <QJsonDocument>
#include <QTest>

using namespace qv;

namespace {

QJsonObject resultJson(const QByteArray& json) {
    return QJsonDocument::fromJson(json).object();
}

// The directory macro has to be a string literal, as it is joined to the slash at compile time. A
// missing file ends the whole program, since an empty object would otherwise look like a reader
// fault.
QJsonObject fixture(const char* name) {
    QFile file(QStringLiteral(QV_TEST_DATA_DIR "/") + QLatin1String(name));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing fixture %s", name);
    return resultJson(file.readAll());
}

} // namespace

class TestResultRecords : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The two-key rule: a contract only when both keys are given.
    void contractRule_data() {
        // The declarer counts 0 to 3 for north, east, south and west. The level counts from zero,
        // so "4S" is 3.
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("hasContract");
        QTest::addColumn<qint64>("declarer");
        QTest::addColumn<qint64>("level");
        QTest::addColumn<qint64>("doubling");
        QTest::newRow("north") << QByteArray(R"({"contract": "4S", "declarer": "N"})") << true << qint64(0)
                               << qint64(3) << qint64(0);
        // A whole word works as well as a letter: "West" gives 3. "3NX" splits into level 2, for
        // three, and doubling 1 for the X.
        QTest::newRow("west doubled") << QByteArray(R"({"contract": "3NX", "declarer": "West"})") << true
                                      << qint64(3) << qint64(2) << qint64(1);
        // Null counts as not given. The zeros are only fillers, since the test returns before it
        // reads them.
        QTest::newRow("declarer null") << QByteArray(R"({"contract": "4S", "declarer": null})") << false
                                       << qint64(0) << qint64(0) << qint64(0);
        QTest::newRow("no contract key")
            << QByteArray(R"({"declarer": "N"})") << false << qint64(0) << qint64(0) << qint64(0);
        // Empty text still counts as given, so there is a contract, but its declarer is unknown,
        // -1.
        QTest::newRow("empty declarer") << QByteArray(R"({"contract": "4S", "declarer": ""})") << true
                                        << qint64(-1) << qint64(3) << qint64(0);
        // The letters are case sensitive: "n" is not north and also gives -1.
        QTest::newRow("other letter") << QByteArray(R"({"contract": "4S", "declarer": "n"})") << true
                                      << qint64(-1) << qint64(3) << qint64(0);
        // An empty contract text sets all three numbers to -1, the declarer too, although "S"
        // would be valid by itself.
        QTest::newRow("short text is empty contract") << QByteArray(R"({"contract": "", "declarer": "S"})")
                                                      << true << qint64(-1) << qint64(-1) << qint64(-1);
        QTest::newRow("declarer not text") << QByteArray(R"({"contract": "4S", "declarer": 2})") << false
                                           << qint64(0) << qint64(0) << qint64(0);
    }
    void contractRule() {
        QFETCH(QByteArray, json);
        QFETCH(bool, hasContract);
        // Both record types read the same object, because the rule must hold equally for a deal
        // and for a ranking row.
        const DealResult deal = DealResult::fromDictionary(resultJson(json));
        const TournamentResult row = TournamentResult::fromDictionary(resultJson(json));
        QCOMPARE(deal.contract().has_value(), hasContract);
        QCOMPARE(row.contract().has_value(), hasContract);
        // The lines below dereference the optional, which is allowed only when a contract exists.
        if (!hasContract)
            return;
        QTEST(deal.contract()->declarant(), "declarer");
        QTEST(deal.contract()->value(), "level");
        QTEST(deal.contract()->contreSurcontre(), "doubling");
        QTEST(row.contract()->declarant(), "declarer");
    }

    // An empty object shows the defaults: -1 marks an unknown number, while the unread count
    // starts at 0 and the contract and deal identifier stay empty.
    void dealResultDefaults() {
        const DealResult d = DealResult::fromDictionary({});
        QVERIFY(!d.contract());
        QVERIFY(!d.dealID());
        QCOMPARE(d.nbPlayerSameGame(), -1);
        QCOMPARE(d.nbTotalPlayer(), -1);
        QCOMPARE(d.nbTricks(), -1);
        QCOMPARE(d.rank(), -1);
        QCOMPARE(d.result(), -1.0);
        QCOMPARE(d.score(), -1);
        QCOMPARE(d.resultType(), -1);
        QCOMPARE(d.dealIndex(), -1);
        QVERIFY(!d.played());
        QCOMPARE(d.nbUnreadMessages(), 0);
    }

    void tournamentResultFields() {
        // The values probe number handling. The type 1.9 is cut to 1, not rounded. The player
        // identifier is one more than 2 to the power of 53, which a double cannot hold exactly, so
        // it has to be read as a 64-bit integer.
        const TournamentResult r =
            TournamentResult::fromDictionary(resultJson(R"({"resultType": 1.9, "score": -32000,
            "nbTotalPlayer": 4294967297, "playerID": 9007199254740993, "playerPseudo": "bob", "lead": "AS",
            "avatarPresent": true, "played": true, "result": 0.5, "gameIDstr": "g1"})"));
        QCOMPARE(r.resultType(), 1);
        QCOMPARE(r.score(), -32000);
        QCOMPARE(r.nbTotalPlayer(), 1); // read as 32-bit
        QCOMPARE(r.playerID(), 9007199254740993LL);
        QCOMPARE(r.lead().value(), QStringLiteral("AS"));
        QVERIFY(r.hasAvatar());
        QVERIFY(!r.connected());
        // A row read on its own belongs to no page, so its back reference is null.
        QVERIFY(!r.global());

        // The player count defaults to 0 here, unlike the -1 of a DealResult.
        const TournamentResult empty = TournamentResult::fromDictionary({});
        QCOMPARE(empty.nbTotalPlayer(), 0);
        QCOMPARE(empty.resultType(), -1);
    }

    void dealTournament() {
        const auto r = ResultDealTournament::fromDictionary(resultJson(R"({"tournament": {"tourIDstr": "T1"},
            "listResultDeal": [{"dealIDstr": "d1", "dealIndex": 1, "contract": "1N", "declarer": "E"},
                               {"dealIDstr": "d2", "dealIndex": 2, "played": true}]})"));
        QCOMPARE(r.tournament()->ID().value(), QStringLiteral("T1"));
        QCOMPARE(r.dealDetails()->size(), 2);
        // "E" is 1 in the declarer numbering, and the contract rule applies to nested deals too.
        QCOMPARE(r.dealDetails()->at(0).contract()->declarant(), 1);
        QVERIFY(r.dealDetails()->at(1).played());
        // A missing list and an empty one differ: the first gives no value, the second, checked
        // below, a list without entries.
        QVERIFY(!ResultDealTournament::fromDictionary({}).dealDetails());
        const auto noRows = ResultDealTournament::fromDictionary(resultJson(R"({"listResultDeal": []})"));
        QVERIFY(noRows.dealDetails()->isEmpty());
    }

    void rankingPage_data() {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<qint64>("totalSize");
        QTest::addColumn<qint64>("offset");
        QTest::addColumn<int>("rows");
        // Without a total, the number of rows takes its place: three rows give 3. The offset falls
        // back to 0.
        QTest::newRow("size from rows")
            << QByteArray(R"({"listResultDeal": [{}, {}, {}]})") << qint64(3) << qint64(0) << 3;
        QTest::newRow("null size from rows")
            << QByteArray(R"({"totalSize": null, "listResultDeal": [{}]})") << qint64(1) << qint64(0) << 1;
        // A given total wins over the row count, as a page holds only part of the ranking: 80 in
        // total, one row here.
        QTest::newRow("given") << QByteArray(R"({"totalSize": 80, "offset": 20, "listResultDeal": [{}]})")
                               << qint64(80) << qint64(20) << 1;
        // In the rows column, -1 means that there must be no list at all, as opposed to an empty
        // one.
        QTest::newRow("no list") << QByteArray("{}") << qint64(0) << qint64(0) << -1;
    }
    void rankingPage() {
        QFETCH(QByteArray, json);
        QFETCH(int, rows);
        const ResultsForDealPtr page = ResultsForDeal::fromDictionary(resultJson(json));
        QTEST(page->totalSize(), "totalSize");
        QTEST(page->offset(), "offset");
        QCOMPARE(page->results().has_value(), rows >= 0);
        if (rows >= 0)
            QCOMPARE(page->results()->size(), rows);
    }

    void attributesAndBackReference() {
        // Attributes are key and value pairs. The index arrives as the text "7" and must become a
        // number. The unknown key, the null key and the second index entry, which has no value,
        // must leave the result untouched.
        ResultsForDealPtr page = ResultsForDeal::fromDictionary(resultJson(R"({"attributes": [
                {"key": "IndexResultPlayer", "value": "7"}, {"key": "PlayerContract", "value": "3N"},
                {"key": "Other", "value": 1}, {"key": null, "value": "x"}, {"key": "IndexResultPlayer"}],
            "tournament": {"tourIDstr": "T1"}, "listResultDeal": [{"rank": 1}, {"rank": 2}]})"));
        QCOMPARE(page->IndexResultPlayer(), 7);
        QVERIFY(page->playerContract());
        // The text "3N" names no declarer, yet the contract has to report one, which is South.
        QCOMPARE(page->playerContract()->value(), 2);     // three
        QCOMPARE(page->playerContract()->color(), 4);     // no trump
        QCOMPARE(page->playerContract()->declarant(), 2); // South
        QCOMPARE(page->tournament()->ID().value(), QStringLiteral("T1"));
        // Every row must point to this very page object, not to an equal copy.
        for (const auto& row : *page->results())
            QCOMPARE(row->global(), page);

        // The rows do not keep the page alive.
        const TournamentResultPtr row = page->results()->first();
        // The weak pointer watches the page without owning it. After the reset it must be expired
        // although a row is still held; if rows owned their page, the two would keep each other
        // alive. The row then has to report null instead of a dangling pointer.
        std::weak_ptr<ResultsForDeal> weak = page;
        page.reset();
        QVERIFY(weak.expired());
        QVERIFY(!row->global());

        // An empty attribute text gives no contract, whereas an empty "contract" key in a row
        // gives one filled with -1.
        const auto emptyContract = ResultsForDeal::fromDictionary(
            resultJson(R"({"attributes": [{"key": "PlayerContract", "value": ""}]})"));
        QVERIFY(!emptyContract->playerContract());
        QCOMPARE(emptyContract->IndexResultPlayer(), -1);
    }

    void replayTypes_data() {
        QTest::addColumn<QByteArray>("attributes");
        QTest::addColumn<qint32>("resultType");
        QTest::addColumn<qint32>("nbTotalPlayer");
        QTest::newRow("type 1") << QByteArray(R"([{"key": "ResultType", "value": 1},
                                                  {"key": "NbTotalPlayer", "value": 250}])")
                                << 1 << 250;
        // Without attributes the type is 0, while the player count is -1.
        QTest::newRow("missing") << QByteArray("[]") << 0 << -1;
        // Attribute keys are case sensitive, so this entry changes nothing and the defaults
        // remain.
        QTest::newRow("lower case ignored")
            << QByteArray(R"([{"key": "resultType", "value": 2}])") << 0 << -1;
    }
    void replayTypes() {
        QFETCH(QByteArray, attributes);
        QFETCH(qint32, resultType);
        // The three rows carry their own type 2, which no table row expects. A result of 2 would
        // thus show that the replay's type had not replaced it.
        const QJsonObject o = resultJson(R"({"resultMostPlayed": {"resultType": 2, "result": 3},
            "resultPlayer": {"resultType": 2}, "resultReplay": {"resultType": 2}, "attributes": )" +
                                         attributes + "}");
        // The JSON is pieced together from strings, and a broken joint would parse to an empty
        // object, so this catches it early.
        QVERIFY(!o.isEmpty());
        const ReplayResult replay = ReplayResult::fromDictionary(o);
        QCOMPARE(replay.resultType(), resultType);
        QTEST(replay.nbTotalPlayer(), "nbTotalPlayer");
        QCOMPARE(replay.mostPlayedResults()->resultType(), resultType);
        QCOMPARE(replay.playerResults()->resultType(), resultType);
        QCOMPARE(replay.replayResults()->resultType(), resultType);
        // Handing down the type must leave the other fields of the row as they were read.
        QCOMPARE(replay.mostPlayedResults()->result(), 3.0);
    }

    void replayMissingRows() {
        // Rows missing from the JSON stay null and are not created just to receive a type. The one
        // that is present gets 0, the type used when no attribute names one.
        const ReplayResult replay =
            ReplayResult::fromDictionary(resultJson(R"({"resultPlayer": {"rank": 3}})"));
        QVERIFY(!replay.mostPlayedResults());
        QVERIFY(!replay.replayResults());
        QCOMPARE(replay.playerResults()->resultType(), 0);
    }

    void summary() {
        // Null card play reads as empty text, the index defaults to -1 and the player count to 0,
        // while nested records and the contract list stay absent.
        const auto empty = DealResultSummary::fromDictionary(resultJson(R"({"cardPlay": null})"));
        QCOMPARE(empty.cardPlay(), QString(""));
        QVERIFY(empty.par().isEmpty());
        QVERIFY(empty.analysis().isEmpty());
        QCOMPARE(empty.indexPlayerResult(), -1);
        QCOMPARE(empty.nbPlayers(), 0);
        QVERIFY(!empty.mostPlayedContracts());
        QVERIFY(!empty.result());
        QVERIFY(!empty.chatroom());

        // The second entry of the contract list is an empty object, which still counts, so the
        // size is 2.
        const auto s = DealResultSummary::fromDictionary(resultJson(R"({"cardPlay": "AS KS", "par": "4S=",
            "gameID": "g1", "indexPlayerResult": 1, "nbPlayers": 40, "nbContracts": 3,
            "chatroom": {"ID": "c1"}, "result": {"tournament": {"tourIDstr": "T1"}},
            "mostPlayedContracts": [{"contract": "4S", "declarer": "S", "nbPlayerSameGame": 20}, {}]})"));
        QCOMPARE(s.par(), QStringLiteral("4S="));
        QCOMPARE(s.indexPlayerResult(), 1);
        QCOMPARE(s.nbContracts(), 3);
        QCOMPARE(s.mostPlayedContracts()->size(), 2);
        QCOMPARE(s.mostPlayedContracts()->at(0)->nbPlayerSameGame(), 20);
        QCOMPARE(s.result()->tournament()->ID().value(), QStringLiteral("T1"));
        QCOMPARE(s.chatroom()->ID(), QStringLiteral("c1"));
    }

    void summaryChatRoomIsTyped() {
        // The stored sample checks that the chat room is read into a record of its own, with
        // getters for its identifier and muted flag.
        const auto s = DealResultSummary::fromDictionary(fixture("deal_summary.json"));
        QVERIFY(s.chatroom());
        QCOMPARE(s.chatroom()->ID(), QStringLiteral("room-9"));
        QVERIFY(s.chatroom()->muted());
        QCOMPARE(s.gameID().value_or(""), QStringLiteral("G-5"));
    }

    void malformedNeverCrashes() {
        // One object serves all the readers, with a wrong type under each key they share. Valid
        // JSON of the wrong shape must lead to defaults or absent values.
        const QJsonObject junk =
            resultJson(R"({"attributes": {"key": "x"}, "chatroom": [], "listResultDeal": [1, "a", null, []],
            "tournament": [], "totalSize": "x", "offset": {}, "contract": 4, "declarer": [],
            "resultType": "1", "resultMostPlayed": 5, "mostPlayedContracts": {}, "result": "r", "par": 4})");
        const auto page = ResultsForDeal::fromDictionary(junk);
        // The list exists but none of its four entries is an object, so it comes out empty and not
        // absent. The unusable total then falls back to the row count, 0.
        QVERIFY(page->results()->isEmpty());
        QCOMPARE(page->totalSize(), 0);
        QVERIFY(!page->tournament());
        QCOMPARE(TournamentResult::fromDictionary(junk).resultType(), -1);
        QVERIFY(!DealResult::fromDictionary(junk).contract());
        QVERIFY(!ReplayResult::fromDictionary(junk).mostPlayedResults());
        const auto summary = DealResultSummary::fromDictionary(junk);
        // Here the value is an object where a list belongs, so there is no list at all.
        QVERIFY(!summary.mostPlayedContracts());
        QVERIFY(summary.par().isEmpty());
        QVERIFY(!summary.chatroom());
    }
};

QTEST_GUILESS_MAIN(TestResultRecords)
#include "tst_resultrecords.moc"
