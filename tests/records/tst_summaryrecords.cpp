/*
 * Checks summary records that hold counts, dates and flags: archives, challenges, training,
 * federal tournaments and duels. Apart from the time zone settings, which are checked as
 * constructed, the records come from fromDictionary, fed with a literal or with the
 * archives_page.json fixture. The cases pin down the defaults of absent fields, because these
 * differ even between two fields of one record. The fixture is read afresh at each use, so the
 * slots share no state.
 */
#include "records/Archives.h"
#include "records/ChallengeSerieData.h"
#include "records/CreateChallengeResult.h"
#include "records/FederalTournament.h"
#include "records/PlayerDuelData.h"
#include "records/QVTimeZoneSettings.h"
#include "records/TrainingSummary.h"

#include <QFile>
#include <QJsonDocument>
#include <QTest>

using namespace qv;

namespace {

QJsonObject summaryJson(const QByteArray& json) {
    return QJsonDocument::fromJson(json).object();
}

// Needs QV_TEST_DATA_DIR as a string literal from the build, since it is joined to the file name
// at compile time.
QJsonObject archivesPage() {
    QFile file(QStringLiteral(QV_TEST_DATA_DIR "/archives_page.json"));
    // A missing fixture ends the whole run, as an empty page would otherwise fail later with less
    // telling messages.
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing fixture archives_page.json");
    return QJsonDocument::fromJson(file.readAll()).object();
}

} // namespace

class TestSummaryRecords : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void archivesTakeTheCategory() {
        const Archives page = Archives::fromDictionary(archivesPage(), 6);
        QCOMPARE(page.offset(), 20);
        QCOMPARE(page.totalSize(), 43);
        QCOMPARE(page.archives()->size(), 3);
        // The category comes from the second argument of fromDictionary: the same fixture read by
        // ChallengeSerieData below gives 0.
        for (const auto& a : *page.archives())
            QCOMPARE(a->categoryID(), 6);

        const auto data = ChallengeSerieData::fromDictionary(archivesPage());
        QCOMPARE(data.archives()->size(), 3);
        for (const auto& a : *data.archives())
            QCOMPARE(a->categoryID(), 0);
        QVERIFY(!data.dirty());
    }

    void archiveFields() {
        // The list is held by value because the Archives object is a temporary that dies at the
        // end of this statement; a reference into it would dangle.
        const auto archives = *Archives::fromDictionary(archivesPage(), 6).archives();
        const TournamentArchive& a = *archives.at(0);
        QCOMPARE(a.date(), QDateTime::fromSecsSinceEpoch(1700000000, Qt::UTC));
        QCOMPARE(a.rank(), 3);
        QCOMPARE(a.nbPlayers(), 120u);
        QVERIFY(a.isFinished());
        QCOMPARE(a.dealCount(), 5u);
        QCOMPARE(a.periodStartDate().toMSecsSinceEpoch(), 1700000000500LL); // fraction kept
        QCOMPARE(a.periodEndDate().toMSecsSinceEpoch(), 1700600000000LL);
        QCOMPARE(a.listPlayedDeals()->size(), 2);
        QCOMPARE(a.type().value(), QStringLiteral("instant"));

        const TournamentArchive& noSplit = *archives.at(1);
        // A period id without a separator is kept as text, but no dates are drawn from it, so both
        // stay invalid.
        QCOMPARE(noSplit.periodID().value(), QStringLiteral("1700000000500"));
        QVERIFY(!noSplit.periodStartDate().isValid());
        QVERIFY(!noSplit.periodEndDate().isValid());
        QCOMPARE(noSplit.rank(), 0); // not -1
        QCOMPARE(noSplit.result(), 0.0);
        QVERIFY(!noSplit.listPlayedDeals());

        const TournamentArchive& odd = *archives.at(2);
        QCOMPARE(odd.rank(), -1);
        QCOMPARE(odd.nbPlayers(), 0u); // a negative count is not wrapped to a huge one
    }

    void challengeSummaryCounts() {
        const auto data = ChallengeSerieData::fromDictionary(
            summaryJson(R"({"nbPlayedTournaments": 3, "nbTotalTournaments": 10, "nbTotalArchives": 25})"));
        QCOMPARE(data.nbTournamentPlayed(), 3u);
        QCOMPARE(data.nbTotalTournament(), 10u);
        QCOMPARE(data.nbTotalArchives(), 25);
        QVERIFY(!data.archives());
    }

    void training() {
        const auto s = TrainingSummary::fromDictionary(
            summaryJson(R"({"nbPlayedDealIMP": 40, "cumulResultIMP": -12.5, "nbPlayedDealMP": 7})"));
        QCOMPARE(s.nbPlayedDealIMP(), 40);
        QCOMPARE(s.cumulResultIMP(), -12.5);
        QCOMPARE(s.nbPlayedDealMP(), 7);
        // A missing total reads 0.0 even though 7 deals were counted, so a total of 0 cannot be
        // told from no value.
        QCOMPARE(s.cumulResultMP(), 0.0);
    }

    void federalTournament_data() {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<qint64>("nbDeals");
        QTest::addColumn<bool>("endowed");
        QTest::newRow("empty") << QByteArray("{}") << qint64(-1) << false;
        QTest::newRow("endowed null")
            << QByteArray(R"({"endowed": null, "nbDeals": 18})") << qint64(18) << false;
        // A null is treated like a missing key, which gives -1 here and not 0.
        QTest::newRow("endowed") << QByteArray(R"({"endowed": true, "nbDeals": null})") << qint64(-1) << true;
        // No conversion takes place: the text "18" is not read as a number, nor "yes" as true.
        QTest::newRow("wrong types") << QByteArray(R"({"endowed": "yes", "nbDeals": "18"})") << qint64(-1)
                                     << false;
    }
    void federalTournament() {
        QFETCH(QByteArray, json);
        const auto t = FederalTournament::fromDictionary(summaryJson(json));
        QTEST(t.nbDeals(), "nbDeals");
        QTEST(t.endowed(), "endowed");
        QVERIFY(!t.special());
        QCOMPARE(t.status(), 0);
    }

    void federalTournamentFields() {
        const auto t =
            FederalTournament::fromDictionary(summaryJson(R"({"tourID": "F1", "dateStart": 1700000000999,
            "dateEnd": 1700003600000, "nbPlayersRegistered": 80, "nbFriendsRegistered": 2,
            "isPlayerRegistered": true, "status": 3, "resultType": 2, "special": true, "subName": "Cup",
            "infoURL": "https:\/\/example.org\/cup"})"));
        QCOMPARE(t.tourID().value(), QStringLiteral("F1"));
        QCOMPARE(t.dateStart(), QDateTime::fromSecsSinceEpoch(1700000000, Qt::UTC));
        QCOMPARE(t.nbPlayersRegistered(), 80);
        QVERIFY(t.isPlayerRegistered());
        QCOMPARE(t.status(), 3);
        QVERIFY(t.special());
        // The raw string keeps the backslashes, so it is the JSON parser that turns \/ into a
        // plain slash.
        QCOMPARE(t.infoURL().value(), QStringLiteral("https://example.org/cup"));
    }

    void timeZoneSettingsDefaults() {
        const QVTimeZoneSettings s;
        QCOMPARE(s.selectedTimezone(), 0);
        QCOMPARE(s.selectedRankingType(), 0);
        // A freshly constructed object does not report itself as default, although both selections
        // are 0.
        QVERIFY(!s.isDefault());
    }

    void challengeResult() {
        const auto empty = CreateChallengeResult::fromDictionary({});
        QCOMPARE(empty.challengeID(), 0);
        // An absent time stamp gives an invalid date, not the first second of 1970.
        QVERIFY(!empty.currentServerDate().isValid());
        QVERIFY(!empty.expirationDate().isValid());

        const auto c = CreateChallengeResult::fromDictionary(summaryJson(
            R"({"challengeID": 9007199254740993, "currentTS": 1700000000999, "expirationTS": 1700000060000})"));
        // 9007199254740993 is 2^53 + 1, which a double rounds to 9007199254740992, so the id must
        // stay an integer all the way.
        QCOMPARE(c.challengeID(), 9007199254740993LL);
        QCOMPARE(c.currentServerDate(), QDateTime::fromSecsSinceEpoch(1700000000, Qt::UTC));
        QCOMPARE(c.expirationDate(), QDateTime::fromSecsSinceEpoch(1700000060, Qt::UTC));
    }

    void duelLine() {
        const auto d = PlayerDuelData::fromDictionary(summaryJson(
            R"({"playerID": 42, "pseudo": "eve", "avatar": true, "countryCode": "FR", "nbDuelWin": 3})"));
        QCOMPARE(d.playerID(), 42);
        QVERIFY(d.hasAvatar());
        QVERIFY(!d.connected());
        QCOMPARE(d.nbDuelWin(), 3u);
        QCOMPARE(d.nbDuelDraw(), 0u);
        QCOMPARE(d.nbDuelLost(), 0u);

        const auto junk = PlayerDuelData::fromDictionary(
            summaryJson(R"({"playerID": "42", "pseudo": 5, "avatar": 1, "nbDuelLost": -2})"));
        // Wrong types fall back to defaults: the text "42" gives id 0 and the number 1 is no flag.
        // The loss count -2 is held at 0 instead of wrapping in the unsigned count.
        QCOMPARE(junk.playerID(), 0);
        QVERIFY(!junk.pseudo());
        QVERIFY(!junk.hasAvatar());
        QCOMPARE(junk.nbDuelLost(), 0u);
    }
};

QTEST_GUILESS_MAIN(TestSummaryRecords)
#include "tst_summaryrecords.moc"
