/*
 * Checks Tournament, its per-player result and its ranking pages against JSON from literals and a
 * fixture file. Most slots call fromDictionary and compare accessors; deals also changes
 * tournaments through incrementPlayedDeals and finishTournament, which must keep the tournament
 * and its result in step. Numbers may come as texts here, and defaults after parsing can differ
 * from those of a default-constructed object, so both are checked. closedWithServerOffset replaces
 * the clock and the server offset provider, whose effect reaches beyond one object, and has to
 * clear the provider at its end.
 */
#include "platform/Clock.h"
#include "records/Tournament.h"
#include "records/TournamentRanking.h"

#include "ManualClock.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

using namespace qv;

namespace {

QJsonObject tournamentJson(const QByteArray& json) {
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &error);
    // Stops the run on bad JSON, so that a typo cannot pass as an empty object; even the malformed
    // records must be well-formed JSON.
    if (error.error != QJsonParseError::NoError)
        qFatal("bad tournamentFixture: %s", qPrintable(error.errorString()));
    return doc.object();
}

QJsonObject tournamentFixture(const char* name) {
    QFile file(QStringLiteral(QV_TEST_DATA_DIR "/") + QLatin1String(name));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing tournamentFixture %s", name);
    return tournamentJson(file.readAll());
}

} // namespace

class TestTournamentRecords : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void onlyAnId() {
        const Tournament t = Tournament::fromDictionary(tournamentJson(R"({"tourIDstr": "T1"})"));
        QCOMPARE(t.ID().value(), QStringLiteral("T1"));
        // Counts, indexes and ids that are missing read -1, but the ranking type reads 0.
        QCOMPARE(t.dealCount(), -1);
        QCOMPARE(t.currentDealIndex(), -1);
        QCOMPARE(t.categoryID(), -1);
        QCOMPARE(t.engineVersion(), -1);
        QCOMPARE(t.playerOffset(), -1);
        QCOMPARE(t.RankingType(), 0);
        QVERIFY(t.dealIds().isEmpty());
        QVERIFY(!t.result());
        QVERIFY(t.played()); // no deal count: nothing left to play
        QVERIFY(!t.settings());

        // Without parsing the defaults are others: the engine version is 0 instead of -1 and the
        // tournament counts as not played.
        const Tournament plain;
        QCOMPARE(plain.engineVersion(), 0);
        QVERIFY(!plain.played());
    }

    // How "countDeal", "resultPlayer" and "playerOffset" combine.
    void progress_data() {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("played");
        QTest::addColumn<qint64>("nbDealPlayed");
        QTest::addColumn<qint64>("playerOffset");
        QTest::newRow("no result") << QByteArray(R"({"countDeal": 5})") << false << qint64(0) << qint64(-1);
        // The offset depends on the result: without a resultPlayer the 40 is ignored and -1
        // remains.
        QTest::newRow("offset without result ignored")
            << QByteArray(R"({"countDeal": 5, "playerOffset": 40})") << false << qint64(0) << qint64(-1);
        QTest::newRow("all played") << QByteArray(R"({"countDeal": 5, "resultPlayer": {"nbDealPlayed": 5}})")
                                    << true << qint64(5) << qint64(-1);
        QTest::newRow("rank as offset")
            << QByteArray(R"({"countDeal": 5, "resultPlayer": {"nbDealPlayed": 2, "rank": 12}})") << false
            << qint64(2) << qint64(12);
        QTest::newRow("offset -1 falls back")
            << QByteArray(R"({"countDeal": 5, "playerOffset": -1, "resultPlayer": {"rank": 12}})") << false
            << qint64(0) << qint64(12);
        QTest::newRow("offset null falls back")
            << QByteArray(R"({"countDeal": 5, "playerOffset": null, "resultPlayer": {"rank": 12}})") << false
            << qint64(0) << qint64(12);
        // A valid offset wins over the rank, so 40 is kept and not 12. Played is true since the
        // row gives no countDeal.
        QTest::newRow("offset given") << QByteArray(R"({"playerOffset": 40, "resultPlayer": {"rank": 12}})")
                                      << true << qint64(0) << qint64(40);
        // Digits in quotes are converted for all three fields.
        QTest::newRow("numeric texts")
            << QByteArray(
                   R"({"countDeal": "5", "playerOffset": "40", "resultPlayer": {"nbDealPlayed": "5"}})")
            << true << qint64(5) << qint64(40);
        QTest::newRow("result not an object")
            << QByteArray(R"({"countDeal": 5, "resultPlayer": "x", "playerOffset": 40})") << false
            << qint64(0) << qint64(-1);
    }
    void progress() {
        QFETCH(QByteArray, json);
        const Tournament t = Tournament::fromDictionary(tournamentJson(json));
        QTEST(t.played(), "played");
        QTEST(t.nbDealPlayed(), "nbDealPlayed");
        QTEST(t.playerOffset(), "playerOffset");
    }

    void remainingTime_data() {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<double>("seconds");
        // Divided by 1000 and cut, not rounded: 90500 ms gives 90 s.
        QTest::newRow("ms to whole seconds") << QByteArray("90500") << 90.0;
        QTest::newRow("under a second") << QByteArray("999") << 0.0;
        QTest::newRow("zero") << QByteArray("0") << 0.0;
        // A negative value skips the conversion: dividing -1 by 1000 and cutting it would give 0
        // and lose the sign.
        QTest::newRow("negative kept") << QByteArray("-1") << -1.0;
        QTest::newRow("text") << QByteArray("\"90500\"") << 90.0;
        QTest::newRow("missing") << QByteArray("null") << 0.0;
    }
    void remainingTime() {
        QFETCH(QByteArray, value);
        const Tournament t = Tournament::fromDictionary(tournamentJson("{\"remainingTime\": " + value + "}"));
        QTEST(t.remainingTime(), "seconds");
    }

    void dates() {
        const Tournament t = Tournament::fromDictionary(tournamentJson(R"({"beginDate": 1700000000999,
            "endDate": 1700003600000, "periodID": "1700000000500;1700600000250;99"})"));
        // Begin and end dates drop the milliseconds, 999 here, while the period dates below keep
        // theirs, 500 and 250. The third part of periodID, 99, is ignored.
        QCOMPARE(t.beginDate(), QDateTime::fromSecsSinceEpoch(1700000000, Qt::UTC));
        QCOMPARE(t.endDate(), QDateTime::fromSecsSinceEpoch(1700003600, Qt::UTC));
        QCOMPARE(t.periodStartDate().toMSecsSinceEpoch(), 1700000000500LL);
        QCOMPARE(t.periodEndDate().toMSecsSinceEpoch(), 1700600000250LL);

        const Tournament noSplit =
            Tournament::fromDictionary(tournamentJson(R"({"periodID": "1700000000500"})"));
        QVERIFY(!noSplit.periodStartDate().isValid());
        QVERIFY(!noSplit.periodEndDate().isValid());
    }

    void deals() {
        Tournament t = Tournament::fromDictionary(tournamentJson(R"({"countDeal": 4,
            "arrayDealIDstr": ["d1", "d2", 7, "d4"], "resultPlayer": {"nbDealPlayed": 0}})"));
        QCOMPARE(t.dealIds().size(), 4); // a malformed id keeps its place
        // Positions count from 1, and -1 means not found. The id 7 is no text, yet it holds place
        // 3, so d4 stays at 4.
        QCOMPARE(t.indexOfDeal("d1"), 1);
        QCOMPARE(t.indexOfDeal("d4"), 4);
        QCOMPARE(t.indexOfDeal("zz"), -1);
        // With nothing played yet the first deal is returned; after two deals it is the second.
        QCOMPARE(t.lastPlayedDeal().value(), QStringLiteral("d1"));

        t.incrementPlayedDeals();
        t.incrementPlayedDeals();
        QCOMPARE(t.nbDealPlayed(), 2);
        // The count is visible in the tournament and in its result, and both must move together.
        QCOMPARE(t.result()->nbDealPlayed(), 2);
        QCOMPARE(t.lastPlayedDeal().value(), QStringLiteral("d2"));
        QVERIFY(!t.played());

        t.incrementPlayedDeals();
        t.incrementPlayedDeals();
        QVERIFY(t.played());
        t.incrementPlayedDeals(); // never unsets played
        QVERIFY(t.played());
        QVERIFY(!t.lastPlayedDeal()); // more played than known deals

        Tournament withdrawn =
            Tournament::fromDictionary(tournamentJson(R"({"countDeal": 4, "resultPlayer": {}})"));
        // Finishing jumps the count from 0 to the deal count 4, in the result as well.
        withdrawn.finishTournament();
        QVERIFY(withdrawn.played());
        QCOMPARE(withdrawn.nbDealPlayed(), 4);
        QCOMPARE(withdrawn.result()->nbDealPlayed(), 4);

        const Tournament empty;
        QCOMPARE(empty.indexOfDeal("d1"), -1);
        QVERIFY(!empty.lastPlayedDeal());
    }

    void identity() {
        const Tournament a =
            Tournament::fromDictionary(tournamentJson(R"({"tourIDstr": "T1", "name": "a"})"));
        const Tournament b =
            Tournament::fromDictionary(tournamentJson(R"({"tourIDstr": "T1", "countDeal": 9})"));
        const Tournament c = Tournament::fromDictionary(tournamentJson(R"({"tourIDstr": "T2"})"));
        // Equality rests on the id: the name and the deal count differ here. Equal objects must
        // hash alike, or a QSet could keep both.
        QVERIFY(a == b);
        QCOMPARE(qHash(a), qHash(b));
        QVERIFY(!(a == c));
        const Tournament noId;
        // Two missing ids do not match, so a tournament without an id is not even equal to itself
        // and could not be found again in a QSet.
        QVERIFY(!(noId == noId));
        QVERIFY(QSet<Tournament>({a, b, c}).size() == 2);
    }

    void closedWithServerOffset() {
        test::ManualClock clock(QDateTime::fromSecsSinceEpoch(1'700'000'000, Qt::UTC));
        const Tournament t = Tournament::fromDictionary(tournamentJson(R"({"endDate": 1700000100000})"));
        QVERIFY(!t.isClosed());
        Clock::setServerTimeOffsetProvider([] { return 100.0; });
        QVERIFY(t.isClosed()); // the server is already at the end date
        // The end date is 100 s after the clock's start. With an offset of 99 one second is
        // missing, and the advance by 1 then reaches it. The end moment itself counts as closed.
        Clock::setServerTimeOffsetProvider([] { return 99.0; });
        QVERIFY(!t.isClosed());
        clock.advance(1);
        QVERIFY(t.isClosed());
        QVERIFY(t.isClosedOrPlayed());
        // The provider is global to the process, so later slots would otherwise keep the 99 s
        // offset.
        Clock::setServerTimeOffsetProvider(nullptr);
        QVERIFY(!Tournament().isClosed()); // without an end date it stays open
    }

    void typeAndOrder() {
        QVERIFY(Tournament::fromDictionary(tournamentJson(R"({"type": "instant"})")).isInstant());
        QVERIFY(!Tournament::fromDictionary(tournamentJson(R"({"type": "daily"})")).isInstant());
        QVERIFY(!Tournament().isInstant());

        const Tournament early = Tournament::fromDictionary(tournamentJson(R"({"beginDate": 1000})"));
        const Tournament late = Tournament::fromDictionary(tournamentJson(R"({"beginDate": 2000})"));
        // Orders by begin date, the earlier one first, with -1, 0 or 1 as the result.
        QCOMPARE(early.compare(late), -1);
        QCOMPARE(late.compare(early), 1);
        QCOMPARE(early.compare(early), 0);
    }

    void description() {
        const Tournament t =
            Tournament::fromDictionary(tournamentJson(R"({"tourIDstr": "T1", "name": "Day", "resultType": 2,
                      "resultPlayer": {"result": 0.5, "rank": 3, "nbTotalPlayer": 10}})"));
        // resultType 2 prints as IMP, the result with six decimals, and the rank over the number
        // of players. The two spaces after the first word are part of the text.
        QCOMPARE(t.description(), QStringLiteral("TOURNAMENT  T1 Day IMP 0.500000 3/10"));
    }

    void resultForPlayer() {
        const auto p =
            TournamentResultForPlayer::fromDictionary(tournamentJson(R"({"playerID": 9007199254740993,
            "playerPseudo": "bob", "result": "0.625", "dateLastPlay": 1700000000999, "playerSerie": "S03",
            "avatarPresent": 1, "captain": "true", "teamPoints": 12, "section": "A"})"));
        // This id is 2^53 + 1 and would end in 992 if it passed through a double.
        QCOMPARE(p.playerID(), 9007199254740993LL);
        QCOMPARE(p.playerPseudo().value(), QStringLiteral("bob"));
        QCOMPARE(p.result(), 0.625);
        QCOMPARE(p.dateLastPlay(), QDateTime::fromSecsSinceEpoch(1700000000, Qt::UTC));
        QCOMPARE(p.serie().value(), QStringLiteral("S03"));
        // Flags are read loosely here: the number 1 and the text "true" both count.
        QVERIFY(p.playerHasPhoto());
        QVERIFY(p.captain());
        QVERIFY(!p.connected());
        QCOMPARE(p.teamPoints(), 12);
        // Missing points read -1 after parsing, so they can be told from a score of 0; a
        // default-constructed record starts at 0.
        QCOMPARE(p.masterPoints(), -1.0);
        QCOMPARE(p.quavindelPoints(), -1.0);
        QCOMPARE(p.nbTotalPlayer(), -1);
        QVERIFY(!p.teamID());
        QCOMPARE(TournamentResultForPlayer().masterPoints(), 0.0);
    }

    void rankingPages_data() {
        QTest::addColumn<int>("offset");
        QTest::addColumn<int>("totalSize");
        QTest::addColumn<int>("rows");
        QTest::addColumn<bool>("more");
        // More pages remain while offset plus rows is below the total: 0 + 20 < 30 here, but 10 +
        // 20 = 30 in the next row.
        QTest::newRow("first page of 30") << 0 << 30 << 20 << true;
        QTest::newRow("last page") << 10 << 30 << 20 << false;
        // An empty list still leaves 0 + 0 < 30, but in the next row there is no list at all and
        // the answer is no.
        QTest::newRow("empty list") << 0 << 30 << 0 << true;
        QTest::newRow("no list") << 0 << 30 << -1 << false;
    }
    void rankingPages() {
        QFETCH(int, offset);
        QFETCH(int, totalSize);
        QFETCH(int, rows);
        QJsonObject o{{"offset", offset}, {"totalSize", totalSize}};
        // A row count of -1 stands for leaving the key out, which differs from an empty list.
        if (rows >= 0) {
            QJsonArray list;
            for (int i = 0; i < rows; ++i)
                list.append(QJsonObject{{"rank", offset + i + 1}});
            o.insert("listResultPlayer", list);
        }
        const TournamentRanking page = TournamentRanking::fromDictionary(o);
        QTEST(page.moreResultsToLoad(), "more");
        QCOMPARE(page.items().has_value(), rows >= 0);
        if (rows > 0)
            QCOMPARE(page.items()->last()->rank(), offset + rows);
    }

    void rankingDefaults() {
        const TournamentRanking page = TournamentRanking::fromDictionary(
            tournamentJson(R"({"resultPlayer": {"rank": 4}, "listResultPlayer": [{"rank": 1}, null, "x"]})"));
        QCOMPARE(page.offset(), 0);
        QCOMPARE(page.totalSize(), 0);
        QCOMPARE(page.items()->size(), 1);
        QCOMPARE(page.playerRanking()->rank(), 4);
        // The total reads 0 when missing, and one row already exceeds it.
        QVERIFY(!page.moreResultsToLoad());
        QCOMPARE(TournamentRanking().offset(), -1);
        QCOMPARE(TournamentRanking().totalSize(), -1);
    }

    void trainingSettingsAreTyped() {
        const Tournament t = Tournament::fromDictionary(tournamentFixture("training_tournament.json"));
        const DealSettingsPtr settings = t.settings();
        QVERIFY(settings);
        QCOMPARE(settings->selectedMode(), QStringLiteral("TrainingModeTheme"));
        QCOMPARE(settings->selectedTrainingTheme(), QStringLiteral("slams"));
        QCOMPARE(settings->convention(), 7);
        QCOMPARE(settings->convValue().value_or(""), QStringLiteral("0110"));
        QCOMPARE(settings->conventionCards(), 2);
        QCOMPARE(settings->convValueCards().value_or(""), QStringLiteral("11"));
        QCOMPARE(settings->advancedPlayers()[0].max().points(), 14);
        QCOMPARE(settings->advancedPlayers()[0].max().valueForColor(0), 5);
        QVERIFY(!settings->advancedPlayers()[2].hasMax());
        QCOMPARE(t.engineVersion(), 3); // read after the settings

        // A copy of the tournament shares its settings, as the other shared sub-records.
        const Tournament copy = t;
        QCOMPARE(copy.settings(), settings);
    }

    void malformedNeverCrashes() {
        // Valid JSON with many values of the wrong type or out of range. Each field must fall back
        // on its own, without spoiling the others.
        const QByteArray junk =
            R"({"tourIDstr": 5, "currentDealIndex": [], "countDeal": {}, "resultType": "x",
            "name": 3, "beginDate": "soon", "endDate": 1e300, "categoryID": true, "resultPlayer": [],
            "remainingTime": "-5", "arrayDealIDstr": "d1", "nbTotalPlayer": null, "settings": 4,
            "engineVersion": "v2", "periodID": ";", "type": false})";
        const Tournament t = Tournament::fromDictionary(tournamentJson(junk));
        QVERIFY(!t.ID());
        QCOMPARE(t.dealCount(), -1);
        QCOMPARE(t.RankingType(), 0); // a text that is no number reads 0
        QCOMPARE(t.categoryID(), 1);
        QCOMPARE(t.remainingTime(), -5.0);
        // Present but unreadable gives 0, unlike a missing engine version, which gives -1.
        QCOMPARE(t.engineVersion(), 0);
        QVERIFY(t.dealIds().isEmpty());
        QVERIFY(!t.result());
        QVERIFY(!t.name());
        QVERIFY(!t.type());
        QVERIFY(!t.settings());
        // The results are not compared; both calls just have to return, even with an end date of
        // 1e300.
        t.description();
        t.isClosed();
    }
};

QTEST_GUILESS_MAIN(TestTournamentRecords)
#include "tst_tournamentrecords.moc"
