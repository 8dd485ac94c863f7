/*
 * Checks the texts, count downs, button layouts and row lists that PTTournamentRows derives for
 * private tournaments. The functions under test get their data and, where it matters, the current
 * time as arguments, so a fixed instant makes the results repeatable. Expected texts are built
 * from the same catalogue lookups as the real ones, which is why initTestCase sets language,
 * locale and time zone before any data table is filled.
 */
#include "OptionalColumns.h"
#include "platform/Localization.h"
#include "private/PTTournamentRows.h"

#include <QtTest>

#include <ctime>

using namespace qv;
using ManageRow = PTTournamentRows::ManageRow;

namespace {

// The reference instant for the whole file; start dates are given as offsets in seconds from it,
// negative ones lying in the past.
const QDateTime kRowsNow = QDateTime::fromSecsSinceEpoch(1700000000, Qt::UTC);

// Builds settings with 12 deals, the number the expected lines start with. The start lies an hour
// ahead unless the caller gives another offset; std::nullopt leaves the start date unset.
PrivateTournamentProperties settings(qint64 rankingType, const std::optional<QString>& recurrence,
                                     const std::optional<QString>& access,
                                     std::optional<qint64> startIn = 3600) {
    PrivateTournamentProperties p;
    p.setNbDeals(12);
    p.setRankingType(rankingType);
    p.setRecurrence(recurrence);
    p.setAccessRule(access);
    if (startIn)
        p.setStartDate(kRowsNow.addSecs(*startIn));
    return p;
}

} // namespace

// Lets Buttons be stored in a QVariant, which addColumn and QFETCH need. The macro has to stand
// outside any namespace and before the first use of the type there.
Q_DECLARE_METATYPE(PTTournamentRows::Buttons)

class TestPTTournamentRows : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() {
        Localization::shared().setLanguage(QStringLiteral("en"));
        // manageLine puts a day name in its text, and the test looks for the English Tuesday
        // whatever the machine's own locale is.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        // The times in manageLine are checked as Paris local time. tzset() makes the C library
        // read the changed variable; without it an earlier zone could stay in force.
        qputenv("TZ", "Europe/Paris");
        tzset();
    }

    void dealsLine_data() {
        QTest::addColumn<qint64>("rankingType");
        QTest::addColumn<std::optional<QString>>("recurrence");
        QTest::addColumn<QString>("line");
        // Looked up here rather than at file scope, because QtTest runs initTestCase, which sets
        // the language, before it calls the data functions.
        const QString imp = L(QStringLiteral("IMPRanking"));
        const QString peer = L(QStringLiteral("PerPeer"));
        const QString deals = QStringLiteral("12 ") + L(QStringLiteral("Deals")) + QStringLiteral(" - ");
        using R = std::optional<QString>;
        // Only ranking 2 gives the IMP text in this table; 0, 1 and 3 all read as per peer. An
        // absent or unknown recurrence such as x ends the line after the ranking.
        QTest::newRow("0 per peer") << qint64(0) << R() << deals + peer;
        QTest::newRow("1 per peer") << qint64(1) << R(QStringLiteral("x")) << deals + peer;
        QTest::newRow("2 IMP, once") << qint64(2) << R(QStringLiteral("once"))
                                     << deals + imp + QStringLiteral(" - ") + L(QStringLiteral("once"));
        QTest::newRow("3 per peer, daily")
            << qint64(3) << R(QStringLiteral("daily"))
            << deals + peer + QStringLiteral(" - ") + L(QStringLiteral("daily"));
        QTest::newRow("weekly") << qint64(2) << R(QStringLiteral("weekly"))
                                << deals + imp + QStringLiteral(" - ") + L(QStringLiteral("weekly"));
        // Recurrence is matched with its case: once adds a third part to the line, while Once is
        // treated like an unknown value.
        QTest::newRow("capital Once adds nothing") << qint64(2) << R(QStringLiteral("Once")) << deals + imp;
        QTest::newRow("capital Weekly adds nothing")
            << qint64(2) << R(QStringLiteral("Weekly")) << deals + imp;
    }
    void dealsLine() {
        QFETCH(qint64, rankingType);
        QFETCH(std::optional<QString>, recurrence);
        QFETCH(QString, line);
        QCOMPARE(PTTournamentRows::dealsLine(settings(rankingType, recurrence, std::nullopt)), line);
    }

    void lockAndCounts() {
        QVERIFY(PTTournamentRows::showsLock(QStringLiteral("password")));
        // The access rule is compared with its case too, so only the lower-case spelling shows the
        // lock here.
        QVERIFY(!PTTournamentRows::showsLock(QStringLiteral("PASSWORD")));
        QVERIFY(!PTTournamentRows::showsLock(QStringLiteral("public")));
        QVERIFY(!PTTournamentRows::showsLock(std::nullopt));
        QCOMPARE(PTTournamentRows::countWithFriends(7, 0), QStringLiteral("7"));
        // One friend has a catalogue text of its own; from there on a text with the number filled
        // in is used, and with 0 friends the brackets vanish.
        QCOMPARE(PTTournamentRows::countWithFriends(7, 1),
                 QStringLiteral("7 (") + L(QStringLiteral("oneFriend")) + QStringLiteral(")"));
        QCOMPARE(PTTournamentRows::countWithFriends(7, 5),
                 QStringLiteral("7 (") + LF(QStringLiteral("nbFriends"), qint64(5)) + QStringLiteral(")"));
        // The name contains %@, the placeholder used in catalogue texts. It must come out
        // untouched, so the owner's name may not be treated as a format.
        QCOMPARE(PTTournamentRows::ownerText(QStringLiteral("ann%@")), QStringLiteral(" - ann%@"));
    }

    // The server runs an hour ahead of the local clock.
    void countDownChoice_data() {
        QTest::addColumn<std::optional<qint64>>("startAfterLocalNow");
        QTest::addColumn<bool>("context");
        QTest::addColumn<QString>("kind");
        using O = std::optional<qint64>;
        // 84600 s after local now is 81000 s, or 22.5 h, after server now: less than a day, so it
        // counts down.
        QTest::newRow("23.5 h after local now counts") << O(84600) << true << QStringLiteral("count");
        QTest::newRow("25.5 h after local now shows the date") << O(91800) << true << QStringLiteral("date");
        // The limit is one day by the server clock. One second beyond it switches from the count
        // down to the written date.
        QTest::newRow("a day and a second after server now")
            << O(3600 + 86401) << true << QStringLiteral("date");
        // The limit itself still counts down. By the local clock this start is 25 h away, so using
        // the wrong clock would show the date instead.
        QTest::newRow("exactly a day after server now counts")
            << O(3600 + 86400) << true << QStringLiteral("count");
        // The start is 30 minutes ahead by the local clock but 30 minutes past by the server
        // clock, and the server clock decides.
        QTest::newRow("passed by the server clock only") << O(1800) << true << QStringLiteral("started");
        // One hour ahead by the server clock would normally count down; without the context
        // nothing is shown.
        QTest::newRow("no context, not started") << O(7200) << false << QStringLiteral("empty");
        // A missing start date must not be read as one in the past, which would make the
        // tournament look started.
        QTest::newRow("no start never starts") << O() << true << QStringLiteral("empty");
    }
    void countDownChoice() {
        QFETCH(std::optional<qint64>, startAfterLocalNow);
        QFETCH(bool, context);
        QFETCH(QString, kind);
        const QDateTime localNow = kRowsNow;
        const QDateTime serverNow = localNow.addSecs(3600);
        PrivateTournament t;
        if (startAfterLocalNow)
            t.setStartDate(localNow.addSecs(*startAfterLocalNow));
        // Later than every start in the table, so in the started case the count down has an end
        // that is still ahead.
        t.setEndDate(localNow.addSecs(200000));
        const PTTournamentRows::CountDown c = PTTournamentRows::countDown(t, serverNow, context);
        const QString pad = QStringLiteral("   ");
        if (kind == QLatin1String("count")) {
            QVERIFY(!c.started);
            QCOMPARE(c.textPattern, std::optional<QString>(pad + L(QStringLiteral("startsTime")) + pad));
            QCOMPARE(c.countDownTo, t.startDate());
            QVERIFY(!c.fixedText);
        } else if (kind == QLatin1String("date")) {
            QVERIFY(!c.started && !c.countDownTo.isValid() && !c.textPattern);
            // Only the beginning and the padding at the end are checked; the formatted date
            // between them is left open.
            QVERIFY(c.fixedText &&
                    c.fixedText->startsWith(pad + L(QStringLiteral("debut")) + QStringLiteral(": ")));
            QVERIFY(c.fixedText->endsWith(pad));
        } else if (kind == QLatin1String("started")) {
            QVERIFY(c.started);
            QCOMPARE(c.prefix, std::optional<QString>(pad + L(QStringLiteral("Remaining time")) +
                                                      QStringLiteral(": ")));
            QCOMPARE(c.suffix, std::optional<QString>(pad));
            QCOMPARE(c.countDownTo, t.endDate());
        } else {
            QVERIFY(!c.started && !c.countDownTo.isValid() && !c.fixedText && !c.textPattern && !c.prefix);
        }
    }

    void buttons_data() {
        QTest::addColumn<std::optional<QString>>("recurrence");
        QTest::addColumn<std::optional<QString>>("access");
        QTest::addColumn<qint64>("startIn");
        QTest::addColumn<PTTournamentRows::Buttons>("buttons");
        using R = std::optional<QString>;
        using B = PTTournamentRows::Buttons;
        const R once(QStringLiteral("once"));
        const R pw(QStringLiteral("password"));
        const R open(QStringLiteral("public"));
        // The first flag is off only for a once tournament that has started; the second follows
        // the password rule. When the second stands alone the width-like third value is 294, twice
        // the 147 it gets beside the first.
        QTest::newRow("started once, password") << once << pw << qint64(-60) << B{false, true, 294, 50, 10};
        // With both flags off all three sizes drop to 0, so the row keeps no empty gap. In the
        // other rows the last two stay at 50 and 10.
        QTest::newRow("started once, public collapses")
            << once << open << qint64(-60) << B{false, false, 0, 0, 0};
        QTest::newRow("once ahead, password") << once << pw << qint64(600) << B{true, true, 147, 50, 10};
        QTest::newRow("once ahead, public") << once << open << qint64(600) << B{true, false, 0, 50, 10};
        QTest::newRow("started daily")
            << R(QStringLiteral("daily")) << open << qint64(-60) << B{true, false, 0, 50, 10};
        QTest::newRow("started weekly, password")
            << R(QStringLiteral("weekly")) << pw << qint64(-60) << B{true, true, 147, 50, 10};
        // The capital makes this an unknown recurrence, so a past start does not switch the first
        // flag off as it does for once.
        QTest::newRow("Once is not once")
            << R(QStringLiteral("Once")) << open << qint64(-60) << B{true, false, 0, 50, 10};
    }
    void buttons() {
        QFETCH(std::optional<QString>, recurrence);
        QFETCH(std::optional<QString>, access);
        QFETCH(qint64, startIn);
        QFETCH(PTTournamentRows::Buttons, buttons);
        QCOMPARE(PTTournamentRows::buttons(settings(2, recurrence, access, startIn), kRowsNow), buttons);
    }

    // A reused row: the same call after a collapsed one gives the other case whole.
    void buttonsReuse() {
        const auto collapsed = PTTournamentRows::buttons(
            settings(2, QStringLiteral("once"), QStringLiteral("public"), -60), kRowsNow);
        QCOMPARE(collapsed.deleteHeight, 0);
        const auto daily = PTTournamentRows::buttons(
            settings(2, QStringLiteral("daily"), QStringLiteral("public"), -60), kRowsNow);
        // Compares all five values, so a size left at 0 by the collapsed case would show up.
        QCOMPARE(daily, (PTTournamentRows::Buttons{true, false, 0, 50, 10}));
    }

    void manageLine() {
        // 2 March 2027, 21:30 in Paris.
        PrivateTournamentProperties p = settings(2, QStringLiteral("once"), std::nullopt);
        // Paris is one hour ahead of UTC on that day, so the stored time is 20:30 UTC and 21:30
        // appears only if the line converts to local time.
        p.setStartDate(QDateTime(QDate(2027, 3, 2), QTime(21, 30), QTimeZone("Europe/Paris")).toUTC());
        const QString head = QStringLiteral("12 ") + L(QStringLiteral("Deals")) + QStringLiteral(" - ") +
                             L(QStringLiteral("IMPRanking"));
        const QString once = PTTournamentRows::manageLine(p);
        QVERIFY(
            once.startsWith(head + QStringLiteral(" - ") + L(QStringLiteral("once")) + QStringLiteral("\n")));
        // The time stays in 24-hour form although the default locale is American.
        QVERIFY(once.contains(QStringLiteral("21:30")));
        QVERIFY(once.contains(QStringLiteral("Tuesday")));
        p.setRecurrence(QStringLiteral("daily"));
        // Unlike once, the daily recurrence is not repeated after the ranking; it appears in the
        // second line, which gives the time but no day.
        QCOMPARE(PTTournamentRows::manageLine(p),
                 head + QStringLiteral("\n") + LF(QStringLiteral("everyday"), QStringLiteral("21:30")));
        p.setRecurrence(QStringLiteral("weekly"));
        const QString weekly = PTTournamentRows::manageLine(p);
        // section() takes the catalogue text up to its first placeholder, so the check does not
        // depend on how day and time are filled in after it.
        QVERIFY(weekly.startsWith(head + QStringLiteral("\n") +
                                  L(QStringLiteral("everyDate")).section(QStringLiteral("%@"), 0, 0)));
        QVERIFY(weekly.contains(QStringLiteral("Tuesday")) && weekly.contains(QStringLiteral("21:30")));
        p.setRecurrence(QStringLiteral("monthly"));
        // A recurrence without a text of its own leaves out the second line, line break included.
        QCOMPARE(PTTournamentRows::manageLine(p), head);
    }

    void manageRows() {
        // An unknown count gives the placeholder alone, even when creating is offered.
        QCOMPARE(PTTournamentRows::manageRows(std::nullopt, true), QList<ManageRow>{ManageRow::placeholder});
        // At the limit, 2 of 2, creating is not offered; with no settings either, the list is
        // empty rather than a placeholder.
        QCOMPARE(PTTournamentRows::manageRows(0, PTTournamentRows::offerCreate(2, 2)), QList<ManageRow>{});
        QCOMPARE(PTTournamentRows::manageRows(2, PTTournamentRows::offerCreate(2, 3)),
                 (QList<ManageRow>{ManageRow::settings, ManageRow::settings, ManageRow::create}));
        QVERIFY(!PTTournamentRows::offerCreate(3, 3));
    }
};

QTEST_GUILESS_MAIN(TestPTTournamentRows)
#include "tst_pttournamentrows.moc"
