/*
 * Checks the state computed for a row in the list of the player's own tournaments, and the short
 * texts shown with tournaments and archives. A helper builds a run from offsets to a fixed moment,
 * and the row state is computed from that run, the same moment and a context flag, so the
 * machine's clock plays no part. The phase table drives one test that compares phase, count-down
 * target, arrow and name, then checks the texts that belong to the phase. The language and default
 * locale set at the start must be in place first, because many expected values are literal
 * English.
 */
#include "OptionalColumns.h"
#include "platform/Localization.h"
#include "private/MyTournamentRowState.h"
#include "private/PrivateTournamentTexts.h"

#include <QtTest>

using namespace qv;
using Phase = MyTournamentRowState::Phase;

namespace {

// Passed as the current time in every row state computed here, so an offset of 86400 is exactly a
// day ahead on each run of the tests.
const QDateTime kNow = QDateTime::fromSecsSinceEpoch(1700000000, Qt::UTC);

// A run whose dates are seconds from kNow; a null offset leaves the date out.
PrivateTournamentPtr run(std::optional<qint64> start, std::optional<qint64> end,
                         std::optional<qint64> propertiesStart) {
    // The run and its settings each carry a start date. They are set separately so that a test can
    // make them disagree or leave one out.
    auto t = std::make_shared<PrivateTournament>();
    auto p = std::make_shared<PrivateTournamentProperties>();
    p->setName(QStringLiteral("Cup"));
    if (propertiesStart)
        p->setStartDate(kNow.addSecs(*propertiesStart));
    t->setProperties(p);
    if (start)
        t->setStartDate(kNow.addSecs(*start));
    if (end)
        t->setEndDate(kNow.addSecs(*end));
    return t;
}

} // namespace

class TestPrivateRows : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test calls this once before the other slots. The language gives texts such as "Remaining
    // time: ", and the default locale gives the month names that phases() reads back through
    // QLocale().
    void initTestCase() {
        Localization::shared().setLanguage(QStringLiteral("en"));
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }

    void phases_data() {
        using O = std::optional<qint64>;
        // A column of an optional type needs its metatype declared, which OptionalColumns.h does
        // for qint64 and QString.
        QTest::addColumn<O>("start");
        QTest::addColumn<O>("end");
        QTest::addColumn<O>("propertiesStart");
        QTest::addColumn<bool>("context");
        QTest::addColumn<int>("phase");
        QTest::addColumn<qint64>("countTo"); // seconds from now; -1 none
        QTest::addColumn<bool>("arrow");
        QTest::newRow("ended") << O(-7200) << O(-1) << O(-7200) << true << int(Phase::ended) << qint64(-1)
                               << false;
        // The end is inclusive: an offset of 0 means that the end equals now, and the run already
        // counts as ended.
        QTest::newRow("end now has passed")
            << O(-7200) << O(0) << O(-7200) << true << int(Phase::ended) << qint64(-1) << false;
        // A started run counts down to its end, here 3600 seconds away, and not to its start.
        QTest::newRow("started") << O(-60) << O(3600) << O(-60) << true << int(Phase::started) << qint64(3600)
                                 << true;
        // The limit of one day is inclusive: 86400 seconds still gives a count-down, while 86401
        // in the next row gives a fixed date text.
        QTest::newRow("a day ahead counts")
            << O(86400) << O(90000) << O(86400) << true << int(Phase::startsSoon) << qint64(86400) << false;
        QTest::newRow("past a day shows the date")
            << O(86401) << O(90000) << O(86401) << true << int(Phase::startsLater) << qint64(-1) << false;
        // The day test reads the settings' start, the count-down the run's own.
        QTest::newRow("two starts") << O(120) << O(3600) << O(200000) << true << int(Phase::startsLater)
                                    << qint64(-1) << false;
        // The settings' start is 600 seconds away, which picks the phase, yet the count-down aims
        // at the run's own start, 120 seconds away.
        QTest::newRow("two starts, soon")
            << O(120) << O(3600) << O(600) << true << int(Phase::startsSoon) << qint64(120) << false;
        // The dates are those of a run that starts soon, so the missing context alone makes the
        // phase unknown.
        QTest::newRow("no context") << O(120) << O(3600) << O(120) << false << int(Phase::unknown)
                                    << qint64(-1) << false;
        QTest::newRow("no settings start")
            << O(120) << O(3600) << O() << true << int(Phase::unknown) << qint64(-1) << false;
        // Missing dates never start a count-down that would run out at once.
        QTest::newRow("no end") << O(-60) << O() << O(-60) << true << int(Phase::started) << qint64(-1)
                                << true;
        // The settings' start, 60 seconds ahead, is enough to pick the phase. Without a start on
        // the run itself there is nothing to count down to, so countTo stays -1.
        QTest::newRow("no dates") << O() << O() << O(60) << true << int(Phase::startsSoon) << qint64(-1)
                                  << false;
    }
    void phases() {
        QFETCH(std::optional<qint64>, start);
        QFETCH(std::optional<qint64>, end);
        QFETCH(std::optional<qint64>, propertiesStart);
        QFETCH(bool, context);
        QFETCH(int, phase);
        QFETCH(qint64, countTo);
        QFETCH(bool, arrow);
        const auto s = MyTournamentRowState::of(*run(start, end, propertiesStart), kNow, context);
        QCOMPARE(int(s.phase), phase);
        // An invalid date means no count-down and is mapped to the -1 of the data column.
        QCOMPARE(s.countDownTo.isValid() ? kNow.secsTo(s.countDownTo) : -1, countTo);
        QCOMPARE(s.arrow, arrow);
        // A dash only before a status that follows it.
        const bool status = !s.prefix.value_or(QString()).isEmpty() || s.fixedText || s.textPattern;
        // An ended run has a prefix that is present but empty, so it counts as no status here and
        // the name stays "Cup" without the dash.
        QCOMPARE(s.name, status ? QStringLiteral("Cup - ") : QStringLiteral("Cup"));
        switch (s.phase) {
        case Phase::ended:
            // The empty string must be present: a null prefix belongs to the phases startsSoon and
            // unknown.
            QCOMPARE(s.prefix, std::optional<QString>(QString()));
            QVERIFY(!s.fixedText);
            break;
        case Phase::started:
            QCOMPARE(s.prefix, std::optional<QString>(QStringLiteral("Remaining time: ")));
            break;
        case Phase::startsSoon:
            QCOMPARE(s.textPattern, std::optional<QString>(L(QStringLiteral("startsTime"))));
            QVERIFY(!s.prefix);
            break;
        case Phase::startsLater:
            // QVERIFY leaves the function when it fails, so the next line can dereference
            // fixedText.
            QVERIFY(s.fixedText && s.fixedText->startsWith(QStringLiteral("Starts: ")));
            // The month is taken in local time from the settings' start. Both data rows with this
            // phase set that offset, so it can be dereferenced.
            QVERIFY(s.fixedText->contains(
                QLocale().monthName(kNow.addSecs(*propertiesStart).toLocalTime().date().month())));
            break;
        case Phase::unknown:
            QVERIFY(!s.prefix && !s.textPattern && !s.fixedText);
            break;
        }
    }

    // The state is a snapshot: after the setters have changed the run it has to be computed again.
    // Without unread messages the badge takes no room at all, width and leading both 0; with 12
    // they become 25 and 5.
    void badgeStarAndBackground() {
        auto t = run(-60, 3600, -60);
        auto s = MyTournamentRowState::of(*t, kNow, true);
        QCOMPARE(s.badgeWidth, 0);
        QCOMPARE(s.badgeLeading, 0);
        QVERIFY(!s.star && !s.startedBackground);
        t->setNbUnreadMessage(12);
        t->setFavorite(true);
        t->setPlayerStarted(true);
        s = MyTournamentRowState::of(*t, kNow, true);
        QCOMPARE(s.badgeNumber, 12);
        QCOMPARE(s.badgeWidth, 25);
        QCOMPARE(s.badgeLeading, 5);
        QVERIFY(s.star && s.startedBackground);
        // Without settings there is no name, and the dash is left out as well, although this run
        // has started and would have a status.
        t->setProperties(nullptr);
        QCOMPARE(MyTournamentRowState::of(*t, kNow, true).name, QString());
    }

    void texts() {
        // Zero and negative counts give an empty text. The others start with a space, so the
        // suffix can be appended directly to a player count.
        QCOMPARE(PrivateTournamentTexts::friendsSuffix(0), QString());
        QCOMPARE(PrivateTournamentTexts::friendsSuffix(-2), QString());
        QCOMPARE(PrivateTournamentTexts::friendsSuffix(1), QStringLiteral(" (1 friend)"));
        QCOMPARE(PrivateTournamentTexts::friendsSuffix(3), QStringLiteral(" (3 friends)"));
        QCOMPARE(PrivateTournamentTexts::scoringText(2), L(QStringLiteral("IMPRanking")));
        QCOMPARE(PrivateTournamentTexts::scoringText(1), L(QStringLiteral("PerPeer")));
        // Ranking type 2 gives the IMP text; an unknown type such as 7 falls back to the same text
        // as type 1.
        QCOMPARE(PrivateTournamentTexts::scoringText(7), L(QStringLiteral("PerPeer")));
    }

    void archiveTexts() {
        TournamentArchive a;
        a.setIsFinished(true);
        a.setRank(1234);
        a.setNbPlayers(12345);
        // The thousands separators are those of the US locale set in initTestCase().
        QCOMPARE(PrivateTournamentTexts::archiveRankText(a), QStringLiteral("1,234 / 12,345"));
        // A finished archive with rank -1 shows a dash instead of a rank, even though the number
        // of players is still set.
        a.setRank(-1);
        QCOMPARE(PrivateTournamentTexts::archiveRankText(a), QStringLiteral("-"));
        // Being unfinished takes precedence: rank 3 is set, but the text says that the tournament
        // is in progress.
        a.setIsFinished(false);
        a.setRank(3);
        QCOMPARE(PrivateTournamentTexts::archiveRankText(a), L(QStringLiteral("inProgress")));

        const QDateTime now = QDateTime(QDate(2026, 3, 10), QTime(18, 0));
        const QDateTime today = QDateTime(QDate(2026, 3, 10), QTime(9, 5));
        // The short styles: hours and minutes without seconds for today, the date else, also in
        // the C locale the client gets without a language.
        for (const QLocale& locale : {QLocale(QLocale::English, QLocale::UnitedStates), QLocale::c(),
                                      QLocale(QLocale::French, QLocale::France)}) {
            const QString time = PrivateTournamentTexts::archiveDateText(today, now, locale);
            // Searching for "9:05" accepts both "9:05 AM" and "09:05", so one check serves all
            // three locales. A colon right after it would mean that seconds are shown.
            QVERIFY2(time.contains(QStringLiteral("9:05")) && !time.contains(QStringLiteral("9:05:")),
                     qPrintable(time));
            // One day earlier is 9 March, so the text must contain a 9, and the absence of a colon
            // shows that no time is given.
            const QString day = PrivateTournamentTexts::archiveDateText(today.addDays(-1), now, locale);
            QVERIFY2(day.contains(QStringLiteral("9")) && !day.contains(QStringLiteral(":")),
                     qPrintable(day));
        }
        QCOMPARE(PrivateTournamentTexts::archiveDateText(QDateTime(), now), QString());
    }
};

// Runs the tests with a QCoreApplication, so no display is needed. The moc include below is
// required because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestPrivateRows)
#include "tst_privaterows.moc"
