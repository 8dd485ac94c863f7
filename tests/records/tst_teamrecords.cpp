/*
 * Checks the team records, many of them through one table: summary_data gives each row a JSON
 * text, the name of a probe and an expected QVariant, and summary parses the text, looks the probe
 * up in probes() and compares. A probe reads one aspect of a TeamChampionshipData, so a new case
 * needs a row and, for a new aspect, a probe. Some probes dereference the team, period or tour,
 * and their rows must supply that object. Membership, ranking pages, requests and copies have
 * slots of their own.
 */
#include "records/PeriodResult.h"
#include "records/PlayerRequest.h"
#include "records/TeamChampionshipData.h"
#include "records/TeamRankingResult.h"
#include "records/TeamRequest.h"
#include "records/TeamSearchResult.h"

#include <QJsonDocument>
#include <QLocale>
#include <QTest>

#include <functional>

using namespace qv;

namespace {

QJsonObject object(const QByteArray& json) {
    return QJsonDocument::fromJson(json).object();
}

// The word "absent" keeps a missing date apart from a present one at 0 ms, which the rows treat
// differently.
QVariant date(const std::optional<QDateTime>& d) {
    return d ? QVariant(d->toMSecsSinceEpoch()) : QVariant(QStringLiteral("absent"));
}

// Packs several numbers into one text, so that a single QVariant can hold them and a failure shows
// them all, as in "2024 3 6 0".
QString nums(const QList<qint64>& values) {
    QStringList out;
    for (qint64 v : values)
        out << QString::number(v);
    return out.join(QLatin1Char(' '));
}

template <typename T> QVariant teamOpt(const std::optional<T>& v) {
    return v ? QVariant::fromValue(*v) : QVariant(QStringLiteral("absent"));
}

// What a row of the table reads from a summary.
const QHash<QString, std::function<QVariant(const TeamChampionshipData&)>>& probes() {
    // Built on the first call and kept for the run; callers get a reference to it.
    static const QHash<QString, std::function<QVariant(const TeamChampionshipData&)>> p{
        {"team", [](const auto& d) { return QVariant(d.team() != nullptr); }},
        {"period", [](const auto& d) { return QVariant(d.period() != nullptr); }},
        {"tour", [](const auto& d) { return QVariant(d.tour() != nullptr); }},
        {"counts",
         [](const auto& d) {
             return QVariant(nums({d.nbRequests(), d.nbMessages(), d.nbTourPerPeriod(),
                                   d.nbMaxPlayersPerTeam(), d.nbLeadPlayersPerTeam(), d.nbTeams()}));
         }},
        {"chatroomID", [](const auto& d) { return QVariant(d.chatroomID()); }},
        {"periods", [](const auto& d) { return QVariant(d.listAvailablePeriodID()); }},
        {"started", [](const auto& d) { return QVariant(d.championshipStarted()); }},
        {"dateNextTour", [](const auto& d) { return date(d.dateNextTour()); }},
        {"periodStart", [](const auto& d) { return date(d.period()->startDate()); }},
        {"tourStart", [](const auto& d) { return date(d.tour()->startDate()); }},
        {"decoded",
         [](const auto& d) {
             const TeamPeriod& p = *d.period();
             return QVariant(nums({p.year(), p.month(), p.weekday(), p.periodIsDay()}));
         }},
        {"periodName", [](const auto& d) { return QVariant(d.period()->periodName()); }},
        {"currentTourID", [](const auto& d) { return teamOpt(d.period()->currentTourID()); }},
        {"nbMessages", [](const auto& d) { return QVariant(d.nbMessages()); }},
        {"members",
         [](const auto& d) {
             QStringList out;
             // The order is left as players() gives it, since the row on sorting checks it. Each
             // member becomes L or S followed by the performance, such as "S90".
             for (const TeamPlayerPtr& p : d.team()->players())
                 out << QStringLiteral("%1%2").arg(p->substitute() ? "S" : "L").arg(p->averagePerformance());
             return QVariant(out);
         }},
        {"hasDivision", [](const auto& d) { return QVariant(d.team()->hasDivision()); }},
        {"tourResults", [](const auto& d) { return QVariant(d.tour()->results().size()); }},
        {"history", [](const auto& d) { return teamOpt(d.team()->history()); }},
        {"description", [](const auto& d) { return QVariant(d.team()->teamDescription()); }},
    };
    return p;
}

} // namespace

class TestTeamRecords : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The periodName rows expect English names, so the default locale is fixed before the first
    // row runs and does not depend on the machine.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    void summary_data() {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("probe");
        QTest::addColumn<QVariant>("expected");
        // Lets a row be written with plain literals; "absent" becomes a QString variant, the same
        // type that date() and teamOpt() return.
        const auto row = [](const char* name, const char* json, const char* probe, const QVariant& expected) {
            QTest::newRow(name) << QByteArray(json) << QString::fromLatin1(probe) << expected;
        };
        row("empty: no team", "{}", "team", false);
        row("empty: no period", "{}", "period", false);
        row("empty: no tour", "{}", "tour", false);
        row("empty: counts 0", "{}", "counts", QVariant(nums({0, 0, 0, 0, 0, 0})));
        row("empty: no chat room", "{}", "chatroomID", QString());
        row("empty: no periods", "{}", "periods", QStringList());
        row("empty: no next tour", "{}", "dateNextTour", "absent");
        // A next tour at 0 means none, whereas the start dates of a period and a tour take 0 as a
        // real moment.
        row("next tour 0 is none", R"({"dateNextTour": 0})", "dateNextTour", "absent");
        row("next tour 1500 ms", R"({"dateNextTour": 1500})", "dateNextTour", qint64(1500));
        row("period start 0 is 1970", R"({"period": {"dateStart": 0}})", "periodStart", qint64(0));
        row("tour start 0 is 1970", R"({"tour": {"dateStart": 0}})", "tourStart", qint64(0));
        // A six-digit id names a month. The weekday 6 fits Friday 1 March 2024 when Sunday counts
        // as 1; the last number says that this is no day. 15 March, used below, is a Friday too,
        // so there just the day flag changes.
        row("month", R"({"period": {"periodID": "202403"}})", "decoded", QVariant(nums({2024, 3, 6, 0})));
        row("month name", R"({"period": {"periodID": "202403"}})", "periodName", "March");
        row("day", R"({"period": {"periodID": "20240315"}})", "decoded", QVariant(nums({2024, 3, 6, 1})));
        row("day name", R"({"period": {"periodID": "20240315"}})", "periodName", "Friday");
        row("a Sunday", R"({"period": {"periodID": "20240317"}})", "periodName", "Sunday");
        row("longer day", R"({"period": {"periodID": "2024031599"}})", "decoded",
            QVariant(nums({2024, 3, 6, 1})));
        row("letters", R"({"period": {"periodID": "abc"}})", "decoded", QVariant(nums({0, 0, 0, 0})));
        row("letters: no name", R"({"period": {"periodID": "abc"}})", "periodName", QString());
        // The day flag follows from the length: eight letters set it, though no number can be read
        // from them.
        row("eight letters", R"({"period": {"periodID": "abcdefgh"}})", "decoded",
            QVariant(nums({0, 0, 0, 1})));
        row("eight letters: no name", R"({"period": {"periodID": "abcdefgh"}})", "periodName", QString());
        // Here -1 stands for no tour, while 0 in the next row is a valid id.
        row("current tour -1", R"({"period": {"currentTourID": -1}})", "currentTourID", "absent");
        row("current tour 0", R"({"period": {"currentTourID": 0}})", "currentTourID", qint64(0));
        // A fraction is refused rather than cut to 2, and a numeric text is refused too.
        row("messages 2.5", R"({"nbMessages": 2.5})", "nbMessages", qint64(0));
        row("messages as text", R"({"nbMessages": "2"})", "nbMessages", qint64(0));
        // The flag accepts numbers, 2 being true and 0 false, but the text "1" reads false.
        row("started as a number", R"({"championshipStarted": 2})", "started", true);
        row("started as 0", R"({"championshipStarted": 0})", "started", false);
        row("started as text", R"({"championshipStarted": "1"})", "started", false);
        row("periods", R"({"listAvailablePeriodID": ["202402", "202403"]})", "periods",
            QStringList{"202402", "202403"});
        // One wrong entry empties the whole list instead of being skipped.
        row("one period not a text", R"({"listAvailablePeriodID": ["202402", 3]})", "periods", QStringList());
        // Regular members come before substitutes, and within each group the higher performance
        // comes first: 60, 40, then 90, 10. The number 1 also marks a substitute.
        row("sorted members",
            R"({"team": {"players": [{"averagePerformance": 90, "substitute": true},
                                     {"averagePerformance": 40}, {"averagePerformance": 10, "substitute": 1},
                                     {"averagePerformance": 60, "substitute": false}]}})",
            "members", QStringList{"L60", "L40", "S90", "S10"});
        // "DNO" counts as having no division, just like an empty text.
        row("DNO", R"({"team": {"division": "DNO"}})", "hasDivision", false);
        row("no division", R"({"team": {"division": ""}})", "hasDivision", false);
        row("D03", R"({"team": {"division": "D03"}})", "hasDivision", true);
        row("tour without results", R"({"tour": {"tourID": 3}})", "tourResults", qsizetype(0));
        // The text comes from divisionHistory; a key named like the accessor is ignored, as with
        // the description below.
        row("history key", R"({"team": {"divisionHistory": "D02-3", "history": "x"}})", "history", "D02-3");
        row("description key", R"({"team": {"description": "Us", "teamDescription": "x"}})", "description",
            "Us");
    }
    void summary() {
        QFETCH(QByteArray, json);
        QFETCH(QString, probe);
        QFETCH(QVariant, expected);
        const TeamChampionshipDataPtr data = TeamChampionshipData::fromDictionary(object(json));
        // A misspelt probe name yields an empty std::function, and calling that throws
        // std::bad_function_call.
        QCOMPARE(probes().value(probe)(*data), expected);
    }

    void members_data() {
        QTest::addColumn<std::optional<qint64>>("signedIn");
        QTest::addColumn<QList<bool>>("answers"); // captain, member, substitute
        QTest::newRow("captain") << std::optional<qint64>(1) << QList<bool>{true, true, false};
        QTest::newRow("substitute") << std::optional<qint64>(2) << QList<bool>{false, true, true};
        QTest::newRow("not a member") << std::optional<qint64>(9) << QList<bool>{false, false, false};
        // An empty id must not match the third player in members(), who has no id either but is
        // marked as captain.
        QTest::newRow("signed out") << std::optional<qint64>() << QList<bool>{false, false, false};
    }
    void members() {
        QFETCH(std::optional<qint64>, signedIn);
        QFETCH(QList<bool>, answers);
        const TeamPtr team = Team::fromDictionary(object(R"({"players": [
            {"playerID": 1, "captain": true}, {"playerID": 2, "substitute": true}, {"captain": true}]})"));
        QCOMPARE((QList<bool>{team->playerIsCaptain(signedIn), team->playerIsMember(signedIn),
                              team->playerIsSubstitute(signedIn)}),
                 answers);
        QCOMPARE(team->captain()->playerID(), std::optional<qint64>(1));
        QVERIFY(!team->player(0));
    }

    void rankingAndRequests() {
        // The keys must be resultTeam and resultPlayer; with the words in the other order they are
        // ignored, and so all four parts stay null here.
        const TeamRankingResultPtr none = TeamRankingResult::fromDictionary(
            object(R"({"teamResult": {"rank": 2}, "playerResult": {}, "offset": 5})"));
        QVERIFY(!none->teamRanking() && !none->playerRanking() && !none->teamResult() &&
                !none->playerResult());
        QCOMPARE(none->offset(), 5);
        const TeamRankingResultPtr empty = TeamRankingResult::fromDictionary(
            object(R"({"teamRanking": [], "resultTeam": {"rank": 2}, "resultPlayer": {}})"));
        // An empty list is present but empty, unlike a missing key, which leaves teamRanking()
        // unset.
        QVERIFY(empty->teamRanking() && empty->teamRanking()->isEmpty());
        QCOMPARE(empty->teamResult()->rank(), 2);
        QVERIFY(empty->playerResult());

        const TeamSearchResultPtr search =
            TeamSearchResult::fromDictionary(object(R"({"offset": 20, "totalSize": 41})"));
        QVERIFY(search->teams().isEmpty());
        QCOMPARE(search->totalSize(), 41);

        // The values carry their own JSON quotes because they are pasted into the text. The
        // comparison is exact: "player" in small letters does not mark a request as coming from
        // the player.
        for (const auto& [author, fromPlayer] : QList<std::pair<QByteArray, bool>>{
                 {R"("PLAYER")", true}, {R"("player")", false}, {R"("TEAM")", false}}) {
            QCOMPARE(TeamRequest::fromDictionary(object("{\"author\": " + author + "}"))->isFromPlayer(),
                     fromPlayer);
            QCOMPARE(PlayerRequest::fromDictionary(object("{\"author\": " + author + "}"))->isFromPlayer(),
                     fromPlayer);
        }
        QVERIFY(!TeamRequest::fromDictionary({})->isFromPlayer());

        // The key is plural, the accessor singular: the singular key is ignored and leaves 0.
        QCOMPARE(PeriodResult::fromDictionary(object(R"({"nbPlayedTours": 3})"))->nbPlayedTour(), 3);
        QCOMPARE(PeriodResult::fromDictionary(object(R"({"nbPlayedTour": 3})"))->nbPlayedTour(), 0);

        const TeamPlayerPtr original =
            TeamPlayer::fromDictionary(object(R"({"playerID": 4, "pseudo": "ann"})"));
        // copy() must give an independent object, since both sides are pointers: renaming the copy
        // to bob leaves ann untouched.
        const TeamPlayerPtr copy = original->copy();
        copy->setPseudo(QStringLiteral("bob"));
        QCOMPARE(original->pseudo(), QStringLiteral("ann"));
        QCOMPARE(copy->playerID(), std::optional<qint64>(4));
    }
};

QTEST_GUILESS_MAIN(TestTeamRecords)
#include "tst_teamrecords.moc"
