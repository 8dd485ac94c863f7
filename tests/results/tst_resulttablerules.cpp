/*
 * Checks what the result tables, the archive list and the series rankings write and in which order
 * they list their rows. Model objects are parsed from small JSON dictionaries, passed to static
 * rule functions, and the returned text, index or list is compared. Keys left out of the JSON
 * matter as much as those present, since a missing contract, game id, period or status selects its
 * own case. The slots share nothing but the language and the settings store chosen at the start,
 * so each can run alone.
 */
#include "model/BridgeHelper.h"
#include "platform/Localization.h"
#include "platform/UserDefaults.h"
#include "results/ArchivePeriods.h"
#include "results/DateSkeleton.h"
#include "results/FriendsOrder.h"
#include "results/ReplayResultRules.h"
#include "results/ResultTableRules.h"
#include "results/SeriesRankingRules.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QtTest>

using namespace qv;

namespace {

// A key missing from the dictionary stays missing in the result, which is how the forfeit row gets
// no contract. Some slots below declare their own local named row, which hides this function
// there.
TournamentResult row(const QJsonObject& json) {
    return TournamentResult::fromDictionary(json);
}

// The played count and the id list are independent, so a tournament can have more deals played
// than ids known.
Tournament resultTournament(qint64 played, const QStringList& ids) {
    QJsonArray array;
    for (const QString& id : ids)
        array.append(id);
    return Tournament::fromDictionary(QJsonObject{{"tourIDstr", "T"},
                                                  {"countDeal", 6},
                                                  {"arrayDealIDstr", array},
                                                  {"resultPlayer", QJsonObject{{"nbDealPlayed", played}}}});
}

} // namespace

class TestResultTableRules : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this first even when a single slot is selected. The expected texts are
    // English, digit grouping such as 1,234 included.
    void initTestCase() {
        UserDefaults::useTemporaryStore();
        Localization::shared().setLanguage(QStringLiteral("en"));
    }

    // A contract is usable only with both a strain and a level.
    void usableContract_data() {
        QTest::addColumn<QString>("contract");
        QTest::addColumn<bool>("usable");
        QTest::newRow("none") << QString() << false;
        QTest::newRow("four spades") << QStringLiteral("4S") << true;
        // A pass is usable although its text shows neither a level nor a suit.
        QTest::newRow("pass") << QStringLiteral("PA") << true;
        // Here a contract object exists but could not be read, unlike the first row, where there
        // is none. Both must be refused.
        QTest::newRow("unreadable") << QStringLiteral("ZZ") << false;
    }
    void usableContract() {
        QFETCH(QString, contract);
        QFETCH(bool, usable);
        // The check is for a null string, not an empty one: the first row's QString() becomes an
        // absent contract, and other text goes through the parser.
        const std::optional<Contract> c =
            contract.isNull() ? std::nullopt : std::optional<Contract>(Contract::fromContract(contract, 2));
        QCOMPARE(ResultTableRules::isUsableContract(c), usable);
    }

    // What a contracts row writes and what a click on it opens.
    void contractRows_data() {
        QTest::addColumn<QJsonObject>("json");
        QTest::addColumn<QStringList>("texts"); // rank, declarer, tricks, score
        QTest::addColumn<int>("click");
        // 4S needs 4 + 6 = 10 tricks, and 10 made gives "=". A positive score carries its plus
        // sign, and the game id makes the click open that game.
        QTest::newRow("played, with a game")
            << QJsonObject{{"contract", "4S"}, {"declarer", "S"}, {"nbTricks", 10},
                           {"score", 420},     {"rank", 1234},    {"gameIDstr", "G1"}}
            << QStringList{QStringLiteral("1,234"), QStringLiteral("S"), QStringLiteral("="),
                           QStringLiteral("+420")}
            << int(ResultTableRules::ContractClick::ByGameID);
        // 3N needs 9 tricks, so 8 made gives "-1". Rank -1 is written as a dash, and without a
        // game id the click falls back to the deal.
        QTest::newRow("robots' table, no game") << QJsonObject{{"contract", "3N"},
                                                               {"declarer", "N"},
                                                               {"nbTricks", 8},
                                                               {"score", -50},
                                                               {"rank", -1}}
                                                << QStringList{QStringLiteral("-"), QStringLiteral("N"),
                                                               QStringLiteral("-1"), QStringLiteral("-50")}
                                                << int(ResultTableRules::ContractClick::ByDeal);
        // The declarer is present in the JSON but is not written, because a passed deal has nobody
        // playing it. A zero score has no sign.
        QTest::newRow("pass") << QJsonObject{{"contract", "PA"}, {"declarer", "N"}, {"score", 0}, {"rank", 3}}
                              << QStringList{QStringLiteral("3"), QString(), QString(), QStringLiteral("0")}
                              << int(ResultTableRules::ContractClick::ByDeal);
        // No contract and a score of -32000: the number itself must not reach the table, and the
        // click opens nothing even though a game id is there.
        QTest::newRow("forfeit") << QJsonObject{{"score", -32000}, {"rank", 40}, {"gameIDstr", "G9"}}
                                 << QStringList{QStringLiteral("40"), QString(), QString(), QString()}
                                 << int(ResultTableRules::ContractClick::None);
    }
    void contractRows() {
        QFETCH(QJsonObject, json);
        QFETCH(QStringList, texts);
        QFETCH(int, click);
        const TournamentResult r = row(json);
        QCOMPARE(ResultTableRules::contractRankText(&r), texts.at(0));
        QCOMPARE(ResultTableRules::contractDeclText(&r), texts.at(1));
        // Compared for being empty or not, so the third entry in texts does not pin the exact
        // wording.
        QCOMPARE(ResultTableRules::contractLevText(&r).isEmpty(), texts.at(2).isEmpty());
        QCOMPARE(ResultTableRules::contractScoreText(&r), texts.at(3));
        QCOMPARE(int(ResultTableRules::contractClick(&r)), click);
        // A null row is allowed and gives empty text.
        QVERIFY(ResultTableRules::contractRankText(nullptr).isEmpty());
    }

    // Only a played deal of another id is loaded; ids may be fewer than the played deals.
    void dealToLoad_data() {
        QTest::addColumn<qint64>("row");
        QTest::addColumn<QString>("expected");
        QTest::newRow("another played deal") << qint64(0) << QStringLiteral("D-1");
        QTest::newRow("the shown deal") << qint64(1) << QString();
        QTest::newRow("played, no id") << qint64(2) << QString();
        QTest::newRow("not played") << qint64(3) << QString();
        QTest::newRow("negative") << qint64(-1) << QString();
    }
    void dealToLoad() {
        QFETCH(qint64, row);
        QFETCH(QString, expected);
        // Rows count from 0. With 3 deals played, 2 ids and D-2 on screen, row 0 loads D-1, row 1
        // is already shown, row 2 is played but has no id, and row 3 is past the played deals.
        const Tournament t = resultTournament(3, {QStringLiteral("D-1"), QStringLiteral("D-2")});
        // An absent answer is turned into an empty string, so a row expecting QString() means that
        // nothing is loaded.
        QCOMPARE(ResultTableRules::dealToLoad(row, t, QStringLiteral("D-2")).value_or(QString()), expected);
    }

    void dealTexts() {
        // There is no "played" key, which is enough for the deal to count as unplayed.
        DealResult unplayed = DealResult::fromDictionary(QJsonObject{{"dealIndex", 4}});
        QCOMPARE(ResultTableRules::dealRankText(unplayed), L(QStringLiteral("unplayed")));
        QVERIFY(ResultTableRules::dealLevText(unplayed).isEmpty());
        const DealResult ranked = DealResult::fromDictionary(QJsonObject{
            {"played", true}, {"rank", 3}, {"nbTotalPlayer", 1234}, {"contract", "4S"}, {"declarer", "S"}});
        QCOMPARE(ResultTableRules::dealRankText(ranked), QStringLiteral("3 / 1,234"));
        QCOMPARE(ResultTableRules::dealDeclText(ranked), QStringLiteral("S"));
        // Played but with rank -1: a dash alone, with no player count after it.
        const DealResult notRanked = DealResult::fromDictionary(QJsonObject{{"played", true}, {"rank", -1}});
        QCOMPARE(ResultTableRules::dealRankText(notRanked), QStringLiteral("-"));
        QCOMPARE(ResultTableRules::selectionArrowColumn(15), ResultTableRules::kBadgeColumn);
        QCOMPARE(ResultTableRules::selectionArrowColumn(6), ResultTableRules::kResultColumn);
    }

    // A replay not ranked in the field shows the deal's own player count.
    void replayRank() {
        // A ranked replay uses its own count, 57, and ignores the 99 passed in. An unranked one
        // does the reverse: it ignores 57 and shows the 1,200 from the caller.
        const TournamentResult ranked = row(QJsonObject{{"rank", 3}, {"nbTotalPlayer", 57}});
        QCOMPARE(ReplayResultRules::rankText(ranked, 99), QStringLiteral("3/57"));
        const TournamentResult notRanked = row(QJsonObject{{"rank", -1}, {"nbTotalPlayer", 57}});
        QCOMPARE(ReplayResultRules::rankText(notRanked, 1200), QStringLiteral("NC/1,200"));
        QCOMPARE(ReplayResultRules::blockCount(5), 2);
        QCOMPARE(ReplayResultRules::blockCount(8), 3);
    }

    // Dates in the given zone, day first for France only.
    void periodDates_data() {
        QTest::addColumn<QString>("country");
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QString>("expected");
        QTest::newRow("France, UTC") << QStringLiteral("FR") << QByteArray("UTC") << QStringLiteral("31/03");
        QTest::newRow("US, UTC") << QStringLiteral("US") << QByteArray("UTC") << QStringLiteral("03/31");
        // 23:30 UTC is already the next day in Paris.
        QTest::newRow("France, Paris")
            << QStringLiteral("FR") << QByteArray("Europe/Paris") << QStringLiteral("01/04");
    }
    void periodDates() {
        QFETCH(QString, country);
        QFETCH(QByteArray, zone);
        QFETCH(QString, expected);
        // Paris is on summer time, UTC+2, on this date, so 23:30 becomes 01:30 on 1 April and the
        // zone changes both the day and the month.
        const QDateTime date(QDate(2025, 3, 31), QTime(23, 30), Qt::UTC);
        QCOMPARE(SeriesRankingRules::periodDate(date, country, QTimeZone(zone)), expected);
        // 27 days earlier is 4 March. The label at the start and the end date at the close of the
        // line are compared, not the text in between.
        const QString line =
            SeriesRankingRules::periodLine(date.addDays(-27), date, country, QTimeZone(zone));
        QVERIFY(line.startsWith(L(QStringLiteral("periodFrom")) + QLatin1Char(' ')));
        QVERIFY(line.endsWith(QLatin1Char(' ') + expected));
    }

    // Consecutive archives of a period share a header; an archive without period is left out
    // alone; the list ends when a page reaches the total.
    void archivePeriods() {
        // A null argument leaves the period key out altogether, giving an archive without period.
        const auto archive = [](const char* period) {
            QJsonObject json{{"tournamentID", "T"}};
            if (period)
                json.insert("periodID", QString::fromLatin1(period));
            return std::make_shared<TournamentArchive>(TournamentArchive::fromDictionary(json));
        };
        // A period is its start and end in milliseconds, joined by a semicolon. The second one
        // ends at the very instant the first begins, and they must still stay two periods.
        const char* a = "1700000000000;1702400000000";
        const char* b = "1697600000000;1700000000000";
        const QList<TournamentArchivePtr> raw{archive(a), archive(a), archive(nullptr), archive(b),
                                              archive(a)};
        // The date formatter is supplied by the caller. This one prints plain seconds, so the
        // title can be compared without any locale: 1700000000000 ms becomes 1700000000.
        const QList<QVXArchivePeriod> periods = ArchivePeriods::buildPeriods(
            raw, [](const QDateTime& d) { return QString::number(d.toSecsSinceEpoch()); });
        // The last archive has the same period as the first two but is separated from them by
        // another, so it opens a third group. Grouping looks at neighbours and does not gather
        // equal periods across the list.
        QCOMPARE(periods.size(), 3);
        QCOMPARE(periods.at(0).archives.size(), 2);
        QCOMPARE(periods.at(1).archives.size(), 1);
        QCOMPARE(*periods.at(0).title, QStringLiteral("%1 1700000000 %2 1702400000")
                                           .arg(L(QStringLiteral("periodFrom")), L(QStringLiteral("tothe"))));
        const QList<ArchivePeriods::Row> rows = ArchivePeriods::rows(periods);
        // Each period adds one header before its archives: (1 + 2) + (1 + 1) + (1 + 1) = 7, with
        // headers at 0, 3 and 5.
        QCOMPARE(rows.size(), 7);
        QVERIFY(rows.at(0).isPeriod() && !rows.at(1).isPeriod() && rows.at(3).isPeriod() &&
                rows.at(5).isPeriod());
        // The first two arguments are added and compared with the third: 0 + 100 reaches 100, 100
        // + 100 is short of 230, and 200 + 30 reaches it exactly, which already ends the list.
        QVERIFY(!ArchivePeriods::hasMore(0, 100, 100));
        QVERIFY(ArchivePeriods::hasMore(100, 100, 230));
        QVERIFY(!ArchivePeriods::hasMore(200, 30, 230));
    }

    // Month and day in the locale's own order.
    void dateSkeleton() {
        const QDateTime date(QDate(2025, 3, 31), QTime(12, 0), Qt::UTC);
        // The skeleton names the fields to show, not their order: the same "MMMd" puts the month
        // first for the United States and the day first for France.
        QCOMPARE(DateSkeleton::format(date, QStringLiteral("MMMd"),
                                      QLocale(QLocale::English, QLocale::UnitedStates), QTimeZone("UTC")),
                 QStringLiteral("Mar 31"));
        QCOMPARE(DateSkeleton::format(date, QStringLiteral("MMMd"), QLocale(QLocale::French, QLocale::France),
                                      QTimeZone("UTC")),
                 QStringLiteral("31 mars"));
        // An invalid date gives empty text.
        QVERIFY(DateSkeleton::format(QDateTime(), QStringLiteral("MMMd")).isEmpty());
    }

    // Higher series first; within one, ranked by rank before unranked by pseudo in any case; a
    // friend without status sorts last as unranked; equal rows keep their order.
    void friendsOrder() {
        // Without a series the status pointer stays null, which is not the same as a status whose
        // series is "NC".
        const auto row = [](const char* pseudo, const char* serie, qint64 rank) {
            auto player = QVPlayerLight::fromDictionary(QJsonObject{{"pseudo", QString::fromLatin1(pseudo)}});
            SeriesStatusPtr status;
            if (serie)
                status = SeriesStatus::fromDictionary(
                    QJsonObject{{"serie", QString::fromLatin1(serie)}, {"rank", rank}});
            return PlayerSerieStatus::initWithPlayer(player, status);
        };
        QList<PlayerSerieStatusPtr> rows{
            row("nostatus", nullptr, 0), row("bob", "S05", -1),  row("Zed", "S03", 9),
            row("alice", "S05", -1),     row("carl", "S05", 12), row("dora", "S05", 3),
            row("top", "TOP", 500),      row("nc", "NC", 1),     row("eve", "S05", 12)};
        FriendsOrder::sort(rows);
        QStringList order;
        for (const PlayerSerieStatusPtr& r : rows)
            order << r->player()->pseudo().value_or(QString());
        // TOP leads despite rank 500, since the series outweighs the rank. In S05, dora (3)
        // precedes carl and eve, who tie at 12 and keep their input order. The unranked alice and
        // bob follow, swapped from the input by name.
        QCOMPARE(order, (QStringList{"top", "Zed", "dora", "carl", "eve", "alice", "bob", "nc", "nostatus"}));
        // The list was sorted in place, so 7 and 8 are positions in the new order: nc and
        // nostatus. The short "NC" has to resolve to the same index as "SNC".
        QCOMPARE(FriendsOrder::serieIndex(*rows.at(7)), BridgeHelper::indexOfSerie(QStringLiteral("SNC")));
        QCOMPARE(FriendsOrder::serieIndex(*rows.at(8)), -1);
        QCOMPARE(FriendsOrder::rank(*rows.at(8)), -1);
    }

    void tableWidth_data() {
        // The table takes the view's width less 10, up to 800: 810 gives exactly 800, 809 gives
        // 799, and 1280 is capped.
        QTest::addColumn<int>("view");
        QTest::addColumn<int>("table");
        QTest::newRow("wide") << 1280 << 800;
        QTest::newRow("exactly enough") << 810 << 800;
        QTest::newRow("one short") << 809 << 799;
        QTest::newRow("window minimum") << 600 << 590;
    }
    void tableWidth() {
        QFETCH(int, view);
        QFETCH(int, table);
        QCOMPARE(SeriesRankingRules::tableWidth(view), table);
    }
};

// Unlike a guiless main, this creates a GUI application object when the test is built with Qt's
// GUI modules.
QTEST_MAIN(TestResultTableRules)
#include "tst_resulttablerules.moc"
