/*
 * Checks DayTournamentRules on small hand-made tournaments and archive pages, and the time zone
 * QVCore picks for an offset. Two helpers build those objects from JSON dictionaries, so the
 * records' own parsing runs before the rules do. initTestCase runs once before the other slots and
 * sets the process-wide defaults store and language they share. Beyond that the tests keep no
 * state, and each slot can be run alone.
 */
#include "modes/DayTournamentRules.h"

#include "platform/Localization.h"
#include "platform/UserDefaults.h"
#include "records/TournamentResultForPlayer.h"
#include "session/QVCore.h"

#include <QJsonArray>
#include <QtTest>

using namespace qv;

namespace {

// A day tournament of six deals; `played` < 0: not entered. `current`: the deal under way.
TournamentPtr tournament(qint64 played, qint64 current = -1) {
    QJsonObject t{{"tourIDstr", "TZ"}, {"countDeal", 6}, {"resultType", 2}, {"currentDealIndex", current}};
    // Zero still counts as entered: the result is there with no deal played. A negative count
    // leaves the key out altogether.
    if (played >= 0)
        t.insert("resultPlayer", QJsonObject{{"nbDealPlayed", played}, {"rank", 3}, {"nbTotalPlayer", 40}});
    return Tournament::tournamentWithDictionary(t);
}

Archives page(int count) {
    QJsonArray rows;
    for (int i = 0; i < count; ++i)
        rows.append(QJsonObject{{"tournamentID", QString::number(i)}, {"finished", true}});
    // totalSize equals the number of rows, so a page of ten announces no eleventh archive.
    return Archives::fromDictionary(QJsonObject{{"archives", rows}, {"totalSize", count}}, 6);
}

} // namespace

// A slot named x takes its rows from x_data and runs once per row. The type in QFETCH must be the
// one given to addColumn, or the fetch aborts the run.
class TestDayTournamentRules : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() {
        UserDefaults::useTemporaryStore();
        // The expected titles, such as "See (IMP)", are English texts.
        Localization::shared().setLanguage(QStringLiteral("en"));
    }

    // The computer's offset from GMT picks the first zone; out of every range it stays on 0.
    void defaultZone_data() {
        QTest::addColumn<qint64>("offset");
        QTest::addColumn<qint64>("zone");
        // Offsets are in seconds, negative west of GMT: -5 * 3600 = -18000.
        QTest::newRow("GMT-5") << qint64(-18000) << qint64(1);
        QTest::newRow("GMT+1") << qint64(3600) << qint64(2);
        QTest::newRow("GMT+9") << qint64(32400) << qint64(3);
        QTest::newRow("GMT-8") << qint64(-28800) << qint64(0);
        QTest::newRow("GMT+14") << qint64(50400) << qint64(0);
    }
    void defaultZone() {
        QFETCH(qint64, offset);
        QFETCH(qint64, zone);
        // An empty optional reads as zone 0, so the last two rows accept either no value or 0.
        QCOMPARE(QVCore::defaultTimezoneForOffset(offset).value_or(0), zone);
    }

    // Verb and action of a play button by how far the player is in the tournament.
    void verbs_data() {
        QTest::addColumn<qint64>("played"); // -1: not entered, -2: no tournament
        QTest::addColumn<QString>("verb");
        // The enum travels as an int, a type QtTest can already store and print.
        QTest::addColumn<int>("action");
        QTest::addColumn<QString>("title");
        QTest::addColumn<qint64>("current");
        QTest::newRow("missing") << qint64(-2) << "Play" << int(DayTournamentRules::PlayAction::Nothing)
                                 << "Play (IMP)" << qint64(-1);
        QTest::newRow("not entered") << qint64(-1) << "Play" << int(DayTournamentRules::PlayAction::Start)
                                     << "Play (IMP)" << qint64(-1);
        QTest::newRow("entered, none played")
            << qint64(0) << "Resume" << int(DayTournamentRules::PlayAction::Start) << "Resume (IMP)"
            << qint64(-1);
        // With two deals played and none under way (index -1) the action is to show the result,
        // though the verb stays "Resume". The last row differs only in its current deal, 3, and
        // that turns the action into Start.
        QTest::newRow("2 of 6") << qint64(2) << "Resume" << int(DayTournamentRules::PlayAction::ShowResult)
                                << "Resume (IMP)" << qint64(-1);
        // "Voir" is the key, "See" its English text: verbKey gives a key and playTitle looks up
        // the text.
        QTest::newRow("6 of 6") << qint64(6) << "Voir" << int(DayTournamentRules::PlayAction::ShowResult)
                                << "See (IMP)" << qint64(-1);
        QTest::newRow("2 of 6, the third under way")
            << qint64(2) << "Resume" << int(DayTournamentRules::PlayAction::Start) << "Resume (IMP)"
            << qint64(3);
    }

    void verbs() {
        QFETCH(qint64, played);
        QFETCH(QString, verb);
        QFETCH(int, action);
        QFETCH(QString, title);
        QFETCH(qint64, current);
        // -2 has to be caught here, since tournament() would turn it into a tournament not
        // entered, like -1.
        const TournamentPtr t = played == -2 ? nullptr : tournament(played, current);
        QCOMPARE(DayTournamentRules::verbKey(t), verb);
        QCOMPARE(int(DayTournamentRules::playAction(t)), action);
        // The title is made from the expected verb and the 0 alone. It never sees the tournament,
        // so the fixture's resultType plays no part in "(IMP)".
        QCOMPARE(DayTournamentRules::playTitle(verb, 0), title);
        // Entered with no deal played is not yet started, although its verb is already "Resume". A
        // null tournament is not started either.
        QCOMPARE(DayTournamentRules::isStarted(t), played > 0);
    }

    // Short answers: every list and zone index is checked.
    void tournamentAtChecksEveryIndex() {
        // One list of two tournaments: index 1 is the last good one, 2 is just past the end, and
        // list 1 does not exist.
        const DayTournamentRules::Lists one{{tournament(-1), tournament(2)}};
        QVERIFY(DayTournamentRules::tournamentAt(one, 0, 1));
        QVERIFY(!DayTournamentRules::tournamentAt(one, 0, 2));
        QVERIFY(!DayTournamentRules::tournamentAt(one, 0, -1));
        QVERIFY(!DayTournamentRules::tournamentAt(one, 1, 0));
        QVERIFY(!DayTournamentRules::tournamentAt(std::nullopt, 0, 0));
        // Tag 2 stands for the first list; tags 1 and 0 both lead to the second.
        QCOMPARE(DayTournamentRules::listForTag(2), qint64(0));
        QCOMPARE(DayTournamentRules::listForTag(1), qint64(1));
        QCOMPARE(DayTournamentRules::listForTag(0), qint64(1));
    }

    void archiveRows_data() {
        QTest::addColumn<int>("archives"); // -1: no page yet
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("height");
        QTest::addColumn<bool>("selectable");
        QTest::newRow("no page") << -1 << 0 << 0 << false;
        // An empty page still shows one row, taller and not selectable, whereas no page at all
        // shows none.
        QTest::newRow("empty") << 0 << 1 << 120 << false;
        QTest::newRow("one") << 1 << 1 << 44 << true;
        QTest::newRow("nine") << 9 << 9 << 44 << true;
        // The count equal to the 10 passed to rowCount gains a row: ten archives give 11 rows,
        // while nine give 9 and eleven give 11.
        QTest::newRow("ten") << 10 << 11 << 44 << true;
        QTest::newRow("eleven") << 11 << 11 << 44 << true;
    }
    void archiveRows() {
        QFETCH(int, archives);
        QFETCH(int, rows);
        QFETCH(int, height);
        QFETCH(bool, selectable);
        const std::optional<Archives> p =
            archives < 0 ? std::nullopt : std::optional<Archives>(page(archives));
        QCOMPARE(DayTournamentRules::rowCount(p, 10), rows);
        QCOMPARE(DayTournamentRules::rowHeight(p), height);
        QCOMPARE(DayTournamentRules::canSelect(p), selectable);
    }

    void rankTexts() {
        TournamentArchive a;
        a.setIsFinished(true);
        // A finished tournament with rank -1 shows a dash and no player count.
        a.setRank(-1);
        QCOMPARE(DayTournamentRules::rankText(a), QStringLiteral("-"));
        a.setRank(1234);
        a.setNbPlayers(5678);
        QCOMPARE(DayTournamentRules::rankText(a), QStringLiteral("1,234 / 5,678"));
        // The rank and player count stay set, which shows that an unfinished tournament hides
        // them.
        a.setIsFinished(false);
        QCOMPARE(DayTournamentRules::rankText(a), L(QStringLiteral("inProgress")));
    }
};

// No window is made, so a core application is enough.
QTEST_GUILESS_MAIN(TestDayTournamentRules)
#include "tst_daytournamentrules.moc"
