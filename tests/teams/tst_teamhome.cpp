#include "platform/Localization.h"
#include "records/Team.h"
#include "records/TeamChampionshipData.h"
#include "teams/TeamHomeRules.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

using namespace qv;
using Row = TeamHomeRules::Row;
using Entry = TeamHomeRules::Entry;

namespace {

// The other players get ids from 101 up, so this id belongs to one player only.
constexpr qint64 kMe = 7;
// Three different moments in milliseconds since the epoch: the tour ends first, then comes the
// next tour, then the next period. Being distinct, they show which date a rule has picked. The
// play button cases repeat the same numbers in their JSON texts, so both must be changed together.
const qint64 kNextTour = 1'900'000'000'000;
const qint64 kNextPeriod = 1'950'000'000'000;
const qint64 kTourEnd = 1'890'000'000'000;

// A summary of a started championship with a team of `members` players, the first one the captain.
QJsonObject summary(int members, bool meCaptain, bool meSubstitute = false) {
    // The first player is kMe. When kMe is not the captain, the second player is. From the fifth
    // player on all are substitutes: summary(5, true) gives four starters and one substitute,
    // which leaves one of the six places empty.
    QJsonArray players;
    for (int k = 0; k < members; ++k)
        players.append(QJsonObject{{"playerID", k == 0 ? kMe : 100 + k},
                                   {"pseudo", QStringLiteral("p%1").arg(k)},
                                   {"captain", k == 0 ? meCaptain : !meCaptain && k == 1},
                                   {"substitute", k == 0 ? meSubstitute : k >= 4}});
    return QJsonObject{{"championshipStarted", true},
                       {"nbLeadPlayersPerTeam", 4},
                       {"nbMaxPlayersPerTeam", 6},
                       {"period", QJsonObject{{"periodID", "202403"}}},
                       {"team", QJsonObject{{"name", "Aces"}, {"division", "D02"}, {"players", players}}}};
}

// Tests often dereference the result directly; the temporary pointer then keeps the data until the
// end of that expression, so nothing taken from it by reference may be used later.
TeamChampionshipDataPtr read(const QJsonObject& o) {
    return TeamChampionshipData::fromDictionary(o);
}

// A clock that always knows the time left, or never.
TeamHomeRules::TimeLeft timeLeft(bool known) {
    // With known set to false the result is empty for each date, which is how the cases without a
    // clock get their empty texts.
    return [known](const QDateTime& d) -> std::optional<QString> {
        if (!known)
            return std::nullopt;
        return QStringLiteral("left %1").arg(d.toMSecsSinceEpoch());
    };
}

QString left(qint64 ms) {
    return QStringLiteral("left %1").arg(ms);
}

} // namespace

class TestTeamHome : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { Localization::shared().setLanguage(QStringLiteral("en")); }

    void viewKindAndTitle() {
        // No data at all is a view kind of its own, apart from data that has no team.
        QCOMPARE(TeamHomeRules::viewKind(nullptr), TeamHomeRules::ViewKind::none);
        // The missing "team" object makes this summary teamless; the title is then the general one
        // instead of a team name.
        const auto teamless = read({{"nbTeams", 3}});
        QCOMPARE(TeamHomeRules::viewKind(teamless.get()), TeamHomeRules::ViewKind::teamless);
        QCOMPARE(TeamHomeRules::title(teamless.get()), L(QStringLiteral("teamChampionship")));
        const auto member = read(summary(5, true));
        QCOMPARE(TeamHomeRules::viewKind(member.get()), TeamHomeRules::ViewKind::member);
        QCOMPARE(TeamHomeRules::title(member.get()), QStringLiteral("Aces"));
    }

    void teamlessEntries() {
        // Before the start there are three entries, which take five rows. Once the championship
        // has started, the same call comes to six rows.
        const auto before = read({{"championshipStarted", false}, {"nbRequests", 2}});
        const auto entries = TeamHomeRules::teamlessEntries(before.get());
        QCOMPARE(entries.size(), 3);
        QCOMPARE(TeamHomeRules::teamlessRows(int(entries.size())), 5);
        // The badge of the invitations is the number of requests. Without data it is 0, so the
        // rule can be asked before a summary is there.
        QCOMPARE(TeamHomeRules::badge(Entry::invitations, before.get()), 2);
        QCOMPARE(TeamHomeRules::badge(Entry::invitations, nullptr), 0);
        const auto started = read({{"championshipStarted", true}});
        QCOMPARE(TeamHomeRules::teamlessRows(int(TeamHomeRules::teamlessEntries(started.get()).size())), 6);
        // Rankings: current period, else the last listed, else nothing.
        QCOMPARE(
            TeamHomeRules::rankingPeriod(*read({{"listAvailablePeriodID", QJsonArray{"202401", "202402"}}})),
            QStringLiteral("202402"));
        QCOMPARE(TeamHomeRules::rankingPeriod(*read({})), std::nullopt);
        // Here the current period is given, so the list of available periods is not needed.
        QCOMPARE(TeamHomeRules::rankingPeriod(*read(summary(4, true))), QStringLiteral("202403"));
    }

    // Three conditions meet here. Being captain adds the team management; the start of the
    // championship brings the rankings; the team results need both the start and a real division,
    // so "DNO" loses them and keeps the rankings.
    void memberEntries_data() {
        QTest::addColumn<bool>("captain");
        QTest::addColumn<bool>("started");
        QTest::addColumn<QString>("division");
        QTest::addColumn<QList<Entry>>("entries");
        QTest::newRow("captain") << true << true << "D02"
                                 << QList<Entry>{Entry::writeToTeam, Entry::manageTeam, Entry::rankings,
                                                 Entry::teamResults};
        QTest::newRow("member") << false << true << "D02"
                                << QList<Entry>{Entry::writeToTeam, Entry::rankings, Entry::teamResults};
        QTest::newRow("no division") << false << true << "DNO"
                                     << QList<Entry>{Entry::writeToTeam, Entry::rankings};
        // The division alone is not enough: with "D02" set but no start, rankings and results are
        // both missing.
        QTest::newRow("not started") << true << false << "D02"
                                     << QList<Entry>{Entry::writeToTeam, Entry::manageTeam};
    }
    void memberEntries() {
        QFETCH(bool, captain);
        QFETCH(bool, started);
        QFETCH(QString, division);
        QFETCH(QList<Entry>, entries);
        QJsonObject o = summary(4, captain);
        o.insert("championshipStarted", started);
        // value() returns a copy, so the team has to be changed apart and put back; editing the
        // copy alone would leave the summary as it was.
        QJsonObject team = o.value("team").toObject();
        team.insert("division", division);
        o.insert("team", team);
        QCOMPARE(TeamHomeRules::memberEntries(*read(o), kMe), entries);
    }

    // The width rule, the counts of both tables and the kinds of their rows.
    void memberRows() {
        // Five players, kMe as captain: four starters, one substitute and one empty place.
        const auto data = read(summary(5, true));
        QVERIFY(!TeamHomeRules::showsPeriodNotice(*data));
        // 1209 is narrow, 1210 wide.
        QVERIFY(1209 < TeamHomeRules::kWideFrom);
        // Wide layout without archives. The first table has a heading, four starters and a
        // separator (6), a heading, two substitute places and a separator (4), then a heading and
        // the history (2): 12 rows.
        auto wide = TeamHomeRules::memberLayout(*data, kMe, true, 4, 0, 0);
        QCOMPARE(TeamHomeRules::mainRows(wide), 12);
        QList<Row> kinds;
        for (int r = 0; r < 12; ++r)
            kinds << TeamHomeRules::mainRow(wide, r).kind;
        QCOMPARE(kinds, (QList<Row>{Row::heading, Row::starter, Row::starter, Row::starter, Row::starter,
                                    Row::separator, Row::heading, Row::substitute, Row::substitute,
                                    Row::separator, Row::heading, Row::history}));
        // The index counts within the row's own group and starts at 0. The only substitute has
        // index 0, so index 1 stands for a place nobody holds.
        QCOMPARE(TeamHomeRules::mainRow(wide, 8).index, 1); // the second substitute row: an empty place
        // Rows run from 0 to 11. Asking for row 12 gives an empty kind with no height instead of
        // reading past the end.
        QCOMPARE(TeamHomeRules::mainRow(wide, 12).kind, Row::none);
        QCOMPARE(TeamHomeRules::mainRow(wide, 12).height, 0);

        // Captain: all teams then a separator; a member has the leave line and a separator.
        QCOMPARE(TeamHomeRules::secondaryRows(wide), 4 + 1 + 5);
        QCOMPARE(TeamHomeRules::secondaryRow(wide, 4 + 1 + 3).kind, Row::allTeams);
        QCOMPARE(TeamHomeRules::secondaryRow(wide, 4 + 1 + 4).kind, Row::separator);
        QCOMPARE(TeamHomeRules::secondaryRow(wide, 6).kind, Row::noArchive);
        // The summary read here may be gone after this statement while the layout is still in use,
        // so the layout must hold its own counts and no reference to the data. With 3 passed
        // instead of 4 and six fixed rows, the sum is again 10, and "leave" is row 8.
        auto member = TeamHomeRules::memberLayout(*read(summary(5, false)), kMe, true, 3, 0, 0);
        QCOMPARE(TeamHomeRules::secondaryRows(member), 3 + 1 + 6);
        QCOMPARE(TeamHomeRules::secondaryRow(member, 3 + 1 + 4).kind, Row::leave);
        QCOMPARE(TeamHomeRules::secondaryRow(member, 3 + 1 + 5).kind, Row::separator);

        // Ten archives of 25: ten rows and "more" (A = 11), in one column.
        auto narrow = TeamHomeRules::memberLayout(*data, kMe, false, 4, 10, 25);
        QCOMPARE(TeamHomeRules::archiveRows(narrow), 11);
        // In one column the second table is empty and its rows move into the first: 4 + 4 + 2 + 11
        // + 12 = 33.
        QCOMPARE(TeamHomeRules::secondaryRows(narrow), 0);
        QCOMPARE(TeamHomeRules::mainRows(narrow), 4 + 4 + 2 + 11 + 12);
        // The archives start at row 16, just below their heading at row 15. The ten archives fill
        // rows 16 to 25 and "more" is row 26; the table ends with all teams at row 31 and a
        // separator at row 32.
        const int archiveStart = 4 + 4 + 2 + 6;
        QCOMPARE(TeamHomeRules::mainRow(narrow, archiveStart - 1).kind, Row::archiveHeading);
        QCOMPARE(TeamHomeRules::mainRow(narrow, archiveStart + 9).index, 9);
        QCOMPARE(TeamHomeRules::mainRow(narrow, archiveStart + 10).kind, Row::archiveMore);
        QCOMPARE(TeamHomeRules::mainRow(narrow, TeamHomeRules::mainRows(narrow) - 2).kind, Row::allTeams);
        QCOMPARE(TeamHomeRules::mainRow(narrow, TeamHomeRules::mainRows(narrow) - 1).kind, Row::separator);
        // Once nothing is left to load, the "more" row goes away and the rows equal the archives.
        narrow.archives = 10;
        narrow.moreArchives = false;
        QCOMPARE(TeamHomeRules::archiveRows(narrow), 10);

        // More substitutes than seats never gives a negative count.
        QJsonObject odd = summary(5, true);
        // Places for substitutes are the maximum less the lead players: 6 - 4 = 2 in the usual
        // summary, but 3 - 4 = -1 here, which must be held at 0 or the row counts would go wrong.
        odd.insert("nbMaxPlayersPerTeam", 3);
        QCOMPARE(TeamHomeRules::memberLayout(*read(odd), kMe, true, 1, 0, 0).substitutes, 0);
    }

    // The notice needs a date for the next period and one reason to wait for it: the championship
    // has not started, the team has no division, or it has fewer than the four lead players. The
    // last case has two of these reasons but no date, so no notice appears.
    void periodNotice_data() {
        QTest::addColumn<bool>("started");
        QTest::addColumn<QString>("division");
        QTest::addColumn<int>("members");
        QTest::addColumn<bool>("nextPeriod");
        QTest::addColumn<bool>("notice");
        QTest::newRow("complete, in a division") << true << "D02" << 4 << true << false;
        QTest::newRow("no division") << true << "DNO" << 4 << true << true;
        QTest::newRow("short") << true << "D02" << 3 << true << true;
        QTest::newRow("not started") << false << "D02" << 4 << true << true;
        QTest::newRow("no date") << false << "D02" << 3 << false << false;
    }
    void periodNotice() {
        QFETCH(bool, started);
        QFETCH(QString, division);
        QFETCH(int, members);
        QFETCH(bool, nextPeriod);
        QFETCH(bool, notice);
        QJsonObject o = summary(members, true);
        o.insert("championshipStarted", started);
        QJsonObject team = o.value("team").toObject();
        team.insert("division", division);
        o.insert("team", team);
        if (nextPeriod)
            o.insert("dateNextPeriod", kNextPeriod);
        const auto data = read(o);
        QCOMPARE(TeamHomeRules::showsPeriodNotice(*data), notice);
        auto l = TeamHomeRules::memberLayout(*data, kMe, true, 1, 0, 0);
        // The notice takes the very first row and moves the heading down.
        QCOMPARE(TeamHomeRules::mainRow(l, 0).kind, notice ? Row::notice : Row::heading);
        // Four starters, two substitute places and six fixed rows make 12. The notice adds two
        // rows, so the table has 14 with it.
        QCOMPARE(TeamHomeRules::mainRows(l), (notice ? 2 : 0) + 4 + 2 + 6);
    }

    // The cases follow the order in which the rules decide: not started, no division, no tour, a
    // tour to play or resume, a tour already played. "changes" holds the JSON fields laid over the
    // usual summary, and a target of 0 stands for no date.
    void playButton_data() {
        QTest::addColumn<QByteArray>("changes");
        QTest::addColumn<bool>("substitute");
        QTest::addColumn<bool>("clock");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("subtitle");
        QTest::addColumn<qint64>("target");
        const QByteArray tour = R"("tour": {"tourID": 3, "dateEnd": 1890000000000})";
        const QByteArray dates = R"("dateNextTour": 1900000000000, "dateNextPeriod": 1950000000000)";
        QTest::newRow("not started") << QByteArray(R"({"championshipStarted": false, )" + dates + "}")
                                     << false << true << false
                                     << TeamHomeRules::titleForm("championshipStartDuration", " ")
                                     << left(kNextPeriod) << kNextPeriod;
        // Without a date there is nothing to count down to, so the texts stay empty and there is
        // no target.
        QTest::newRow("not started, no date")
            << QByteArray(R"({"championshipStarted": false})") << false << true << false << ""
            << "" << qint64(0);
        // The next tour comes sooner, but a team without a division waits for the next period, so
        // that date is the one expected.
        QTest::newRow("no division") << QByteArray(R"({"division": "DNO", )" + dates + "}") << false << true
                                     << false << TeamHomeRules::titleForm("teamNextPeriod", " ")
                                     << left(kNextPeriod) << kNextPeriod;
        QTest::newRow("no tour") << QByteArray("{" + dates + "}") << false << true << false
                                 << TeamHomeRules::titleForm("nextTurnIn", "") << left(kNextTour)
                                 << kNextTour;
        // Without a time left the texts are empty, yet the target is still given: it depends on
        // the dates and not on the clock.
        QTest::newRow("no tour, no clock") << QByteArray("{" + dates + "}") << false << false << false << ""
                                           << "" << kNextTour;
        QTest::newRow("to play") << QByteArray("{" + tour + ", " + dates + "}") << false << true << true
                                 << LF("playTeamTour", qint64(3)) << "Remaining time: " + left(kTourEnd)
                                 << kTourEnd;
        // chopped(1) takes off the closing brace of the tour, so that the tournament can be added
        // inside the same object. One deal of four is played, which makes the button resume
        // instead of play.
        QTest::newRow("to resume")
            << QByteArray("{" + tour.chopped(1) +
                          R"(, "tournament": {"countDeal": 4, "resultPlayer": {"nbDealPlayed": 1}}}, )" +
                          dates + "}")
            << false << true << true << LF("resumeTeamTour", qint64(3)) << "Remaining time: " + left(kTourEnd)
            << kTourEnd;
        // Four of four deals are played: the button is off although the tour's end date is still
        // given, and it counts down to the next tour.
        QTest::newRow("played")
            << QByteArray("{" + tour.chopped(1) +
                          R"(, "tournament": {"countDeal": 4, "resultPlayer": {"nbDealPlayed": 4}}}, )" +
                          dates + "}")
            << false << true << false << TeamHomeRules::titleForm("nextTurnIn", "") << left(kNextTour)
            << kNextTour;
        // With no date for the next tour the target falls back to the next period. This row runs
        // without a clock, so it checks the choice of date and not the texts.
        QTest::newRow("played, period only")
            << QByteArray("{" + tour.chopped(1) +
                          R"(, "tournament": {"countDeal": 4, "resultPlayer": {"nbDealPlayed": 4}}},
                             "dateNextPeriod": 1950000000000})")
            << false << false << false << ""
            << "" << kNextPeriod;
        // The tour is open, but a substitute cannot play it. The subtitle column holds a key here,
        // which the test turns into the full text.
        QTest::newRow("substitute") << QByteArray("{" + tour + ", " + dates + "}") << true << true << false
                                    << L("playerIsSubstitute") << "nextTurnIn" << kNextTour;
    }
    void playButton() {
        QFETCH(QByteArray, changes);
        QFETCH(bool, substitute);
        QFETCH(bool, clock);
        QFETCH(bool, enabled);
        QFETCH(QString, title);
        QFETCH(QString, subtitle);
        QFETCH(qint64, target);
        QJsonObject o = summary(4, false, substitute);
        const QJsonObject extra = QJsonDocument::fromJson(changes).object();
        for (auto it = extra.begin(); it != extra.end(); ++it) {
            // The division lives inside the team object, the other fields at the top level. The
            // table can therefore name it like the rest, and it is put in its place here.
            if (it.key() == QLatin1String("division")) {
                QJsonObject team = o.value("team").toObject();
                team.insert("division", it.value());
                o.insert("team", team);
            } else {
                o.insert(it.key(), it.value());
            }
        }
        const auto b = TeamHomeRules::playButton(*read(o), kMe, timeLeft(clock));
        QCOMPARE(b.enabled, enabled);
        // The colour follows the enabled state in each case of the table.
        QCOMPARE(b.green, enabled);
        QCOMPARE(b.substitute, substitute);
        QCOMPARE(b.title, title);
        // The translated text may hold line breaks; the button shows it on one line, so they are
        // expected as spaces.
        if (subtitle == QLatin1String("nextTurnIn"))
            QCOMPARE(b.subtitle, LF(subtitle, left(kNextTour)).replace(QLatin1Char('\n'), QLatin1Char(' ')));
        else
            QCOMPARE(b.subtitle, subtitle);
        // A missing target is compared as 0, the value the table uses for "no date".
        QCOMPARE(b.target ? b.target->toMSecsSinceEpoch() : 0, target);
        QVERIFY(!b.title.contains(QLatin1Char('\n')));
    }

    // The action depends on the tour and on how many of its deals are played: no tour gives
    // nothing, a tour without a tournament is played, and one with played deals opens a deal's
    // result.
    void playAction_data() {
        QTest::addColumn<QByteArray>("tour");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("dealID");
        using Kind = TeamHomeRules::PlayAction::Kind;
        QTest::newRow("no tour") << QByteArray() << int(Kind::nothing) << "";
        QTest::newRow("not begun") << QByteArray(R"({"tourID": 1})") << int(Kind::play) << "";
        // Two of four deals are played, so the result shown is that of the second, at list index
        // 1: "b".
        QTest::newRow("last played")
            << QByteArray(
                   R"({"tourID": 1, "tournament": {"countDeal": 4, "arrayDealIDstr": ["a", "b", "c", "d"],
                              "resultPlayer": {"nbDealPlayed": 2}}})")
            << int(Kind::dealResult) << "b";
        // When all four are played the result starts again at the first deal, "a", instead of the
        // last one.
        QTest::newRow("played: the first")
            << QByteArray(
                   R"({"tourID": 1, "tournament": {"countDeal": 4, "arrayDealIDstr": ["a", "b", "c", "d"],
                              "resultPlayer": {"nbDealPlayed": 4}}})")
            << int(Kind::dealResult) << "a";
        // More deals played than listed: the last listed, not a read past the end.
        QTest::newRow("beyond the list")
            << QByteArray(R"({"tourID": 1, "tournament": {"countDeal": 9, "arrayDealIDstr": ["a", "b"],
                              "resultPlayer": {"nbDealPlayed": 5}}})")
            << int(Kind::dealResult) << "b";
        // Without a list of deals the action is still to show a result, only with no deal named.
        QTest::newRow("no list") << QByteArray(R"({"tourID": 1, "tournament": {"countDeal": 9,
                                                   "resultPlayer": {"nbDealPlayed": 5}}})")
                                 << int(Kind::dealResult) << "";
    }
    void playAction() {
        QFETCH(QByteArray, tour);
        QFETCH(int, kind);
        QFETCH(QString, dealID);
        QJsonObject o = summary(4, false);
        // An empty text leaves the "tour" key out altogether; inserting an empty object would be a
        // different case.
        if (!tour.isEmpty())
            o.insert("tour", QJsonDocument::fromJson(tour).object());
        const auto a = TeamHomeRules::playAction(*read(o));
        QCOMPARE(int(a.kind), kind);
        // A missing deal is read as an empty text, which is how the table writes it.
        QCOMPARE(a.dealID.value_or(QString()), dealID);
    }
};

QTEST_MAIN(TestTeamHome)
#include "tst_teamhome.moc"
