/*
 * Checks the display and paging rules of a series tournament: result, rank and period texts, the
 * index to load from, the play button and the sorted list of friends. Each rule is a static call
 * on SeriesTournamentRules, so the tests build small records with the helpers in the unnamed
 * namespace and compare the returned text, number or list. The data-driven slots take their rows
 * from the function of the same name ending in _data. Expected texts go through the same L lookup
 * as the rules, which is why the language is fixed once before the tests run.
 */
#include "platform/Localization.h"
#include "platform/UserDefaults.h"
#include "records/PlayerProfile.h"
#include "records/Tournament.h"
#include "results/SeriesTournamentRules.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QtTest>

using namespace qv;

namespace {

// The result is a fraction of one, so 0.46333 stands for 46.33%. The offset defaults to 172, a
// value unlike the other numbers used here, so a test that gets 172 back knows it came from the
// offset.
SerieRankingForPlayer2 summary(qint64 rank, qint64 players, double result, qint64 offset = 172) {
    SerieRankingForPlayer2 s;
    s.setRank(rank);
    s.setNbPlayerSerie(players);
    s.setResultPlayer(result);
    s.setPlayerOffset(offset);
    return s;
}

// Goes through fromDictionary, because the number of played deals sits in the nested resultPlayer
// object. The tournament has four deals; played says how many of them are done, and 0 still gives
// a valid tournament in progress.
TournamentPtr current(qint64 played) {
    return std::make_shared<Tournament>(
        Tournament::fromDictionary(QJsonObject{{"tourIDstr", "T1"},
                                               {"countDeal", 4},
                                               {"arrayDealIDstr", QJsonArray{"D1", "D2", "D3", "D4"}},
                                               {"resultPlayer", QJsonObject{{"nbDealPlayed", played}}}}));
}

// The relation mask is a set of bits, so one player can hold several relations at once, as 2 | 1
// does for eve below.
QVPlayerLightPtr player(qint64 id, const QString& pseudo, quint64 mask) {
    QVPlayerLightPtr p = QVPlayerLight::create();
    p->setPlayerID(id);
    p->setPseudo(pseudo);
    p->setRelationMask(mask);
    return p;
}

// Only the series and the rank vary. The other values are fixed, and friendsRows relies on the 7
// played tournaments when it checks the row without a rank.
SeriesStatusPtr status(const QString& serie, qint64 rank) {
    auto s = std::make_shared<SeriesStatus>();
    s->setSerie(serie);
    s->setRank(rank);
    s->setNumPlayerInSerie(300);
    s->setResult(0.5f);
    s->setNbTournamentPlayed(7);
    return s;
}

} // namespace

class TestSeriesTournamentRules : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The temporary store keeps the test off the stored settings of the machine. The language must
    // be English because the expected key for 0 played tournaments is the plural one, which would
    // be wrong in French.
    void initTestCase() {
        UserDefaults::useTemporaryStore();
        Localization::shared().setLanguage(QStringLiteral("en"));
    }

    // The result has two decimals, so 0.46333 becomes 46.33% and 1.0 becomes 100.00%. A rank of -1
    // means unranked and turns both texts into "-", even though the row has 300 players and a
    // result of 0.0.
    void standing_data() {
        QTest::addColumn<qint64>("rank");
        QTest::addColumn<qint64>("players");
        QTest::addColumn<double>("result");
        QTest::addColumn<QString>("resultText");
        QTest::addColumn<QString>("rankText");
        QTest::newRow("ranked") << qint64(173) << qint64(300) << 0.46333 << "46.33%"
                                << "173 / 300";
        QTest::newRow("first, full marks") << qint64(1) << qint64(12) << 1.0 << "100.00%"
                                           << "1 / 12";
        QTest::newRow("unranked") << qint64(-1) << qint64(300) << 0.0 << "-"
                                  << "-";
    }
    void standing() {
        QFETCH(qint64, rank);
        QFETCH(qint64, players);
        QFETCH(double, result);
        const SerieRankingForPlayer2 s = summary(rank, players, result);
        QTEST(SeriesTournamentRules::resultText(s), "resultText");
        QTEST(SeriesTournamentRules::rankText(s), "rankText");
    }

    void playedUnit_data() {
        QTest::addColumn<qint64>("played");
        QTest::addColumn<QString>("key");
        // English writes "0 tournaments"; French keeps the singular for none.
        QTest::newRow("none") << qint64(0) << "playedTournaments";
        QTest::newRow("one") << qint64(1) << "playedTournament";
        QTest::newRow("two") << qint64(2) << "playedTournaments";
        QTest::newRow("many") << qint64(40) << "playedTournaments";
    }
    void playedUnit() {
        QFETCH(qint64, played);
        QFETCH(QString, key);
        QCOMPARE(SeriesTournamentRules::playedUnit(played), L(key));
        // If both keys gave the same text, the comparison above would pass whichever key the rule
        // had picked.
        QVERIFY(L(QStringLiteral("playedTournament")) != L(QStringLiteral("playedTournaments")));
    }

    // A series longer than a page loads around the player, a shorter one from the top.
    void loadIndex_data() {
        // The limit is strict: 101 players with a page of 100 load from the player's offset,
        // exactly 100 load from 0. The 101 row also shows that the offset comes back as it is,
        // since 172 lies beyond the number of players.
        QTest::addColumn<qint64>("players");
        QTest::addColumn<qint64>("pageSize");
        QTest::addColumn<qint64>("index");
        QTest::newRow("longer") << qint64(300) << qint64(100) << qint64(172);
        QTest::newRow("one more than a page") << qint64(101) << qint64(100) << qint64(172);
        QTest::newRow("one page") << qint64(100) << qint64(100) << qint64(0);
        QTest::newRow("shorter") << qint64(80) << qint64(100) << qint64(0);
    }
    void loadIndex() {
        QFETCH(qint64, players);
        QFETCH(qint64, pageSize);
        QTEST(SeriesTournamentRules::loadIndex(summary(10, players, 0.5, 172), pageSize), "index");
    }

    // Resume once a tournament is in progress; its result only once a deal of it was played.
    void playRoad_data() {
        // A played value of -1 marks the row without a current tournament; 0 and above are numbers
        // of played deals. The title changes as soon as a tournament exists, the result one step
        // later, at the first played deal.
        QTest::addColumn<int>("played");
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("showsResult");
        QTest::newRow("no tournament") << -1 << "Play" << false;
        QTest::newRow("started, nothing played") << 0 << "Resume" << false;
        QTest::newRow("one deal played") << 1 << "Resume" << true;
    }
    void playRoad() {
        QFETCH(int, played);
        SerieRankingForPlayer2 s = summary(5, 300, 0.5);
        // For -1 the summary stays without a current tournament, which is a different case from a
        // tournament with 0 played deals.
        if (played >= 0)
            s.setCurrentTournament(current(played));
        QFETCH(QString, title);
        QCOMPARE(SeriesTournamentRules::playTitle(s), L(title));
        QTEST(SeriesTournamentRules::playShowsResult(s), "showsResult");
    }

    // Friends and followers with their statuses, the own row once, a friend the map lacks shown
    // as unranked: sorted with the unranked, "-" for result and rank, no badge, no count.
    void friendsRows() {
        // Masks 1 and 2 make a row, 4 alone does not. Eve carries both bits and must still count
        // once, which gives 4 from five players: ann, bob, carl and eve.
        const QHash<QString, QVPlayerLightPtr> players{{"1", player(1, "ann", 2)},
                                                       {"2", player(2, "bob", 1)},
                                                       {"3", player(3, "carl", 2)},
                                                       {"4", player(4, "dora", 4)},
                                                       {"5", player(5, "eve", 2 | 1)}};
        QCOMPARE(SeriesTournamentRules::friendsCount(players), 4);
        // Key 3 is left out on purpose to give carl no status. Dora has the best rank of all, so
        // she would appear in the order below if the mask were not looked at.
        const QMap<QString, SeriesStatusPtr> map{{"1", status("S05", 12)},
                                                 {"2", status("S05", 3)},
                                                 {"4", status("TOP", 1)},
                                                 {"5", status("S05", -1)}};
        const PlayerInfoPtr info = PlayerInfo::playerInfoFromDictionary(
            QJsonObject{{"playerID", 99},
                        {"pseudo", "me"},
                        {"profile", QJsonObject{{"countryCode", "FR"}, {"avatarPresent", true}}}});
        // Rank 40 places the own row after bob with 3 and ann with 12, yet before the unranked.
        // The values differ from those in status(), so the checks on the own row cannot pass with
        // a friend's data.
        SerieRankingForPlayer2 mine = summary(40, 300, 0.375);
        mine.setPlayerSerie(QStringLiteral("S05"));
        mine.setNbTournamentPlayed(9);
        mine.setTrend(1);
        const PlayerSerieStatusPtr own = SeriesTournamentRules::ownRow(mine, *info);
        QCOMPARE(own->player()->countryCode().value_or(QString()), QStringLiteral("FR"));
        QVERIFY(own->player()->avatar());
        QVERIFY(!own->player()->connected());

        // Ranked rows come first by ascending rank: 3, 12, 40. Then comes eve with a status but
        // rank -1, and last carl with no status; the order of these two is not alphabetical.
        const QList<PlayerSerieStatusPtr> rows = SeriesTournamentRules::friendsRows(players, map, own);
        QStringList order;
        for (const PlayerSerieStatusPtr& r : rows)
            order << r->player()->pseudo().value_or(QString());
        // dora is a pending request only; carl has no status.
        QCOMPARE(order, (QStringList{"bob", "ann", "me", "eve", "carl"}));

        const PlayerSerieStatus& me = *rows.at(2);
        QCOMPARE(SeriesTournamentRules::friendRankText(me), QStringLiteral("40 / 300"));
        // Here 0.375 reads 37.5%, without the second decimal that resultText writes for the
        // standing.
        QCOMPARE(SeriesTournamentRules::friendResultText(me), QStringLiteral("37.5%"));
        QCOMPARE(SeriesTournamentRules::friendPlayedText(me), QStringLiteral("9"));
        QCOMPARE(me.serieStatus()->trend(), 1);

        const PlayerSerieStatus& unranked = *rows.at(3);
        QCOMPARE(SeriesTournamentRules::friendRankText(unranked), QStringLiteral("-"));
        QCOMPARE(SeriesTournamentRules::friendResultText(unranked), QStringLiteral("-"));
        // Being unranked hides rank and result but not the number of played tournaments, which
        // comes from the status record.
        QCOMPARE(SeriesTournamentRules::friendPlayedText(unranked), QStringLiteral("7"));

        // Without a status record the played text is empty rather than "-", and there is no series
        // to draw a badge from.
        const PlayerSerieStatus& missing = *rows.at(4);
        QVERIFY(!missing.serieStatus());
        QCOMPARE(SeriesTournamentRules::friendRankText(missing), QStringLiteral("-"));
        QCOMPARE(SeriesTournamentRules::friendResultText(missing), QStringLiteral("-"));
        QCOMPARE(SeriesTournamentRules::friendPlayedText(missing), QString());
        QVERIFY(!SeriesTournamentRules::friendSerie(missing));

        // Without a summary there is no own row.
        QCOMPARE(SeriesTournamentRules::friendsRows(players, map, nullptr).size(), 4);
    }

    // Long date and short time in the zone, start before end.
    void periodLine() {
        const QDateTime start(QDate(2026, 12, 1), QTime(0, 0), Qt::UTC);
        const QDateTime end(QDate(2026, 12, 28), QTime(23, 59), Qt::UTC);
        const QString line = SeriesTournamentRules::periodLine(
            start, end, QLocale(QLocale::English, QLocale::UnitedStates), QTimeZone("UTC"));
        QVERIFY2(line.startsWith(L(QStringLiteral("periodFrom")) + QLatin1Char(' ')), qPrintable(line));
        // The two dates are searched by their full text, so "December 1, 2026" cannot match inside
        // the end date. Their positions then prove the order, and from > 0 leaves room for the
        // opening word.
        const qsizetype from = line.indexOf(QStringLiteral("December 1, 2026"));
        const qsizetype to = line.indexOf(QStringLiteral("December 28, 2026"));
        QVERIFY2(from > 0 && to > from, qPrintable(line));
        // Time and PM are looked for separately, so the kind of space the locale data puts between
        // them does not matter.
        QVERIFY2(line.contains(QStringLiteral("11:59")) && line.contains(QStringLiteral("PM")),
                 qPrintable(line));
        QVERIFY(line.contains(QLatin1Char(' ') + L(QStringLiteral("tothe")) + QLatin1Char(' ')));
        // The local zone moves the times.
        const QString paris = SeriesTournamentRules::periodDate(
            end, QLocale(QLocale::French, QLocale::France), QTimeZone("Europe/Paris"));
        // Paris is one hour ahead of UTC in winter, so 23:59 on 28 December becomes 00:59 on the
        // 29th: the day has to move along with the time.
        QVERIFY2(paris.contains(QStringLiteral("29 décembre 2026")) &&
                     paris.contains(QStringLiteral("00:59")),
                 qPrintable(paris));
    }
};

QTEST_MAIN(TestSeriesTournamentRules)
#include "tst_seriestournamentrules.moc"
