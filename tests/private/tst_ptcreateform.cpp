/*
 * Tests the form for creating a tournament: the choices each row offers, how a choice in one row
 * changes others, and how the rows become tournament properties. A wrapper gives the form a fixed
 * clock and counts its reload callbacks. Tests either pick a value through the wrapper, which also
 * runs the row's validator, or write the value directly to set up a state without those side
 * effects. Times are local to Paris, and the zone has to be set before the first of them is built.
 */
#include "platform/Localization.h"
#include "private/PTCreateForm.h"

#include <QtTest>

#include <ctime>

using namespace qv;

namespace {

// The year is fixed to 2026 and the time is read in the process's zone. Call it after
// initTestCase() has set that zone, or the daylight saving checks would depend on the machine.
QDateTime localTime(int month, int day, int h, int m, int s = 0) {
    return QDateTime(QDate(2026, month, day), QTime(h, m, s), Qt::LocalTime);
}

// Reduces choices to their numeric codes, in list order, so that a whole list can be compared at
// once.
QList<qint64> codes(const QList<PTCreateChoice>& list) {
    QList<qint64> out;
    for (const auto& c : list)
        out.append(c.code.toLongLong());
    return out;
}

QStringList texts(const QList<PTCreateChoice>& list) {
    QStringList out;
    for (const auto& c : list)
        out.append(c.code.toString());
    return out;
}

// Holds a form with its callbacks wired to counters and to a clock standing at 2 March, 10:07:20.
// The lambdas capture this object's address, so a copy would still count into and read from the
// original; each test builds its own in place.
struct Form {
    PTCreateForm form;
    int reloads = 0;
    int tableReloads = 0;
    QDateTime clock = localTime(3, 2, 10, 7, 20);
    Form() {
        form.reloadForm = [this] { ++reloads; };
        form.reloadTable = [this] { ++tableReloads; };
        form.now = [this] { return clock; };
        // A moment equal to the clock already counts as passed.
        form.hasPassed = [this](const QDateTime& d) { return d <= clock; };
    }
    // Acts like a pick by the user. The code and text are stored before the validator runs,
    // because the validator works on the row's new value and may clear or change other rows.
    void choose(PTCreateForm::Row r, const QVariant& code) {
        form.row(r).valueCode = code;
        form.row(r).valueStr = code.toString();
        form.row(r).validator();
    }
};

} // namespace

class TestPTCreateForm : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() {
        // The C library takes up a changed TZ through tzset(). Paris is needed because
        // zoneOfTheStartDay() expects CET and CEST and their change on 29 March.
        qputenv("TZ", "Europe/Paris");
        tzset();
        Localization::shared().setLanguage(QStringLiteral("en"));
    }

    void rowsAndChoices() {
        Form f;
        QStringList keys;
        for (const auto& r : f.form.rows())
            keys.append(r->jsonKey);
        // The order matters as well as the keys: the list must match the form's rows from top to
        // bottom.
        QCOMPARE(keys, QStringList({"name", "description", "nbDeals", "rankingType", "duration", "startTime",
                                    "recurrence", "startDate", "accessRule"}));
        QVERIFY(f.form.row(PTCreateForm::name).text.endsWith(QStringLiteral(")")));
        const auto deals = f.form.row(PTCreateForm::nbDeals).choices();
        // Deal counts run from 3 to 40 without gaps, which makes 40 - 3 + 1 = 38 choices.
        QCOMPARE(deals.size(), 38);
        QCOMPARE(deals.first().code.toLongLong(), 3);
        QCOMPARE(deals.last().code.toLongLong(), 40);
        // The order is that of the choices offered: type 2 comes before type 1.
        QCOMPARE(codes(f.form.row(PTCreateForm::rankingType).choices()), QList<qint64>({2, 1}));
        const auto access = f.form.row(PTCreateForm::accessRule).choices();
        QCOMPARE(texts(access), QStringList({"public", "password"}));
        QVERIFY(!access[0].isPassword && access[1].isPassword);

        // The duration waits for a deal count.
        QVERIFY(f.form.row(PTCreateForm::duration).choices().isEmpty());
        // Until a deal count is chosen the row has no choices and is disabled; choosing 5 deals
        // enables it.
        QVERIFY(!f.form.row(PTCreateForm::duration).enabled());
        f.choose(PTCreateForm::nbDeals, qint64(5));
        QVERIFY(f.form.row(PTCreateForm::duration).enabled());
    }

    // The shortest duration offered grows with the deal count, and the rows fit two minutes a
    // deal. 5 deals need 10 minutes, the first of 14 choices. 6 deals need 12, so 10 drops out and
    // the list starts at 20 with 13 left. 40 deals need 80, and the next choice offered is 120.
    void durations_data() {
        QTest::addColumn<qint64>("deals");
        QTest::addColumn<qint64>("first");
        QTest::addColumn<int>("count");
        QTest::newRow("5") << qint64(5) << qint64(10) << 14;
        QTest::newRow("6") << qint64(6) << qint64(20) << 13;
        QTest::newRow("40") << qint64(40) << qint64(120) << 9;
    }
    void durations() {
        QFETCH(qint64, deals);
        QFETCH(qint64, first);
        QFETCH(int, count);
        Form f;
        f.choose(PTCreateForm::nbDeals, deals);
        const auto list = f.form.row(PTCreateForm::duration).choices();
        QCOMPARE(list.size(), count);
        QCOMPARE(list.first().code.toLongLong(), first);
        // Durations are in minutes: the longest, 8640, is six days and stays available for each
        // deal count tested.
        QCOMPARE(list.last().code.toLongLong(), 8640);
    }

    // At two minutes a deal, 20 deals need 40 minutes and the chosen 30 no longer suffices. 15
    // deals need exactly 30, so the duration is kept.
    void dealsClearTooShortDuration_data() {
        QTest::addColumn<qint64>("deals");
        QTest::addColumn<bool>("cleared");
        QTest::newRow("20 after 30 min") << qint64(20) << true;
        QTest::newRow("15 after 30 min") << qint64(15) << false;
    }
    void dealsClearTooShortDuration() {
        QFETCH(qint64, deals);
        QFETCH(bool, cleared);
        Form f;
        f.choose(PTCreateForm::nbDeals, qint64(5));
        f.choose(PTCreateForm::duration, qint64(30));
        // The set-up choices may have reloaded the form too; resetting the counter leaves only the
        // effect of the last change.
        f.reloads = 0;
        f.choose(PTCreateForm::nbDeals, deals);
        // The code and the shown text must go together, or the row would display a duration that
        // it no longer holds.
        QCOMPARE(!f.form.row(PTCreateForm::duration).valueCode.isValid(), cleared);
        QCOMPARE(!f.form.row(PTCreateForm::duration).valueStr.has_value(), cleared);
        QCOMPARE(f.reloads, cleared ? 1 : 0);
        // Both rows are expected to be marked as edited although the test never wrote to them.
        QVERIFY(f.form.row(PTCreateForm::name).edited && f.form.row(PTCreateForm::description).edited);
    }

    // 1440 minutes is one day, the longest duration in this table that still allows a daily
    // recurrence. With no duration chosen, daily is offered too.
    void dailyFollowsDuration_data() {
        QTest::addColumn<QVariant>("duration");
        QTest::addColumn<bool>("daily");
        QTest::newRow("none") << QVariant() << true;
        QTest::newRow("1440") << QVariant(qint64(1440)) << true;
        QTest::newRow("2880") << QVariant(qint64(2880)) << false;
        QTest::newRow("8640") << QVariant(qint64(8640)) << false;
    }
    void dailyFollowsDuration() {
        QFETCH(QVariant, duration);
        QFETCH(bool, daily);
        Form f;
        // Written directly, without the validator, because the list of recurrences is worked out
        // from the stored duration when it is asked for. An invalid QVariant stands for no
        // duration.
        f.form.row(PTCreateForm::duration).valueCode = duration;
        QCOMPARE(texts(f.form.row(PTCreateForm::recurrence).choices()).contains(QStringLiteral("daily")),
                 daily);
    }

    void longDurationClearsDaily_data() {
        QTest::addColumn<QString>("recurrence");
        QTest::addColumn<bool>("cleared");
        QTest::newRow("daily") << "daily" << true;
        QTest::newRow("weekly") << "weekly" << false;
        QTest::newRow("once") << "once" << false;
    }
    void longDurationClearsDaily() {
        QFETCH(QString, recurrence);
        QFETCH(bool, cleared);
        Form f;
        f.choose(PTCreateForm::nbDeals, qint64(5));
        f.choose(PTCreateForm::recurrence, recurrence);
        // The recurrence is chosen first, so it is the duration's validator that has to withdraw
        // it. 2880 minutes is two days, which rules out daily but leaves weekly and once alone.
        f.choose(PTCreateForm::duration, qint64(2880));
        QCOMPARE(!f.form.row(PTCreateForm::recurrence).valueCode.isValid(), cleared);
        // This change is announced through reloadTable, and only when something was cleared; a
        // duration cleared by the deal count goes through reloadForm instead.
        QCOMPARE(f.tableReloads, cleared ? 1 : 0);
    }

    // A repeated tournament has the plural title and a single one the singular. Going from weekly
    // to once and on to daily shows that the title changes in both directions.
    void recurrenceRetitlesStartDate() {
        Form f;
        f.choose(PTCreateForm::recurrence, QStringLiteral("weekly"));
        QCOMPARE(f.form.row(PTCreateForm::startDate).text, L(QStringLiteral("tournamentsStartDate")));
        f.choose(PTCreateForm::recurrence, QStringLiteral("once"));
        QCOMPARE(f.form.row(PTCreateForm::startDate).text, L(QStringLiteral("tournamentStartDate")));
        f.choose(PTCreateForm::recurrence, QStringLiteral("daily"));
        QCOMPARE(f.form.row(PTCreateForm::startDate).text, L(QStringLiteral("tournamentsStartDate")));
    }

    // Seconds are shown in the largest fitting unit: 64800 is 18 hours, while 86400 becomes 1 day.
    // The number 1 takes the singular key, and 30 seconds, less than a minute, gives an empty
    // text.
    void durationText_data() {
        QTest::addColumn<double>("seconds");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("unit");
        QTest::newRow("600") << 600.0 << "10"
                             << "durationMinutes";
        QTest::newRow("3600") << 3600.0 << "1"
                              << "durationHour";
        QTest::newRow("7200") << 7200.0 << "2"
                              << "durationHours";
        QTest::newRow("64800") << 64800.0 << "18"
                               << "durationHours";
        QTest::newRow("86400") << 86400.0 << "1"
                               << "durationDay";
        QTest::newRow("172800") << 172800.0 << "2"
                                << "durationDays";
        QTest::newRow("518400") << 518400.0 << "6"
                                << "durationDays";
        QTest::newRow("30") << 30.0 << ""
                            << "";
    }
    void durationText() {
        QFETCH(double, seconds);
        QFETCH(QString, number);
        QFETCH(QString, unit);
        // The unit column holds a localization key, so the expected text is put together in the
        // current language; an empty key stands for an empty result.
        const QString expected = unit.isEmpty() ? QString() : number + QLatin1Char(' ') + L(unit);
        QCOMPARE(PTCreateForm::durationTextForSeconds(seconds), expected);
    }

    void snap_data() {
        QTest::addColumn<QDateTime>("date");
        QTest::addColumn<bool>("forwardOnly");
        QTest::addColumn<QDateTime>("expected");
        QTest::newRow("10:59 picker") << localTime(3, 2, 10, 59) << false << localTime(3, 2, 9, 45);
        QTest::newRow("10:01 picker") << localTime(3, 2, 10, 1) << false << localTime(3, 2, 10, 15);
        // Without forwardOnly the result may lie before the given time, as here, where 10:44 goes
        // back to 10:30.
        QTest::newRow("10:44 picker") << localTime(3, 2, 10, 44) << false << localTime(3, 2, 10, 30);
        QTest::newRow("10:30 picker") << localTime(3, 2, 10, 30) << false << localTime(3, 2, 10, 30);
        // Moving forward changes the minutes and keeps the seconds: 10:07:20 becomes 10:15:20, not
        // 10:15:00.
        QTest::newRow("10:07:20 forward")
            << localTime(3, 2, 10, 7, 20) << true << localTime(3, 2, 10, 15, 20);
        // Minute 45 is already a quarter, so the time stays as it is, including its 5 seconds.
        QTest::newRow("10:45:05 forward") << localTime(3, 2, 10, 45, 5) << true << localTime(3, 2, 10, 45, 5);
        // The quarter after 10:59 lies in the next hour, so the hour has to move along.
        QTest::newRow("10:59 forward") << localTime(3, 2, 10, 59) << true << localTime(3, 2, 11, 0);
    }
    void snap() {
        QFETCH(QDateTime, date);
        QFETCH(bool, forwardOnly);
        QFETCH(QDateTime, expected);
        QCOMPARE(PTCreateForm::snapToQuarterHour(date, forwardOnly), expected);
    }

    void pastStartMovesToNextQuarter() {
        Form f;
        // Stored directly, so that the single reload counted below comes from the start time's
        // validator.
        f.form.row(PTCreateForm::startDate).valueCode = localTime(3, 2, 0, 0);
        f.choose(PTCreateForm::startTime, localTime(3, 2, 9, 0));
        // 9:00 on the start day has passed. The replacement is worked out from the clock and not
        // from the chosen time: 10:07:20 moved forward gives 10:15:20.
        QCOMPARE(f.form.row(PTCreateForm::startTime).valueCode.toDateTime(), localTime(3, 2, 10, 15, 20));
        QCOMPARE(f.reloads, 1);
        // A future start stays.
        f.choose(PTCreateForm::startTime, localTime(3, 1, 11, 0));
        // The value is dated 1 March, but the start day is 2 March, so 11:00 is still ahead of the
        // clock. It is kept with its own date, and the form reloads even though nothing was
        // changed.
        QCOMPARE(f.form.row(PTCreateForm::startTime).valueCode.toDateTime(), localTime(3, 1, 11, 0));
        QCOMPARE(f.reloads, 2);
    }

    // Fills the required rows and varies just the name. Two characters are too few and three are
    // enough.
    void validity() {
        Form f;
        QVERIFY(!f.form.isValid());
        f.choose(PTCreateForm::nbDeals, qint64(5));
        f.choose(PTCreateForm::rankingType, qint64(2));
        f.choose(PTCreateForm::duration, qint64(45));
        f.choose(PTCreateForm::recurrence, QStringLiteral("once"));
        f.form.row(PTCreateForm::startTime).valueCode = localTime(3, 2, 21, 30);
        f.form.row(PTCreateForm::startDate).valueCode = localTime(3, 2, 0, 0);
        f.choose(PTCreateForm::accessRule, QStringLiteral("public"));
        f.form.row(PTCreateForm::name).valueCode = QStringLiteral("ab");
        QVERIFY(!f.form.isValid());
        // Two user-perceived characters, four UTF-16 units.
        f.form.row(PTCreateForm::name).valueCode = QStringLiteral("e\u0301e\u0301");
        // The length is counted in visible characters: each e with its combining accent is one, so
        // this name is as short as "ab" although its UTF-16 length is 4.
        QVERIFY(!f.form.isValid());
        f.form.row(PTCreateForm::name).valueCode = QStringLiteral("abc");
        QVERIFY(f.form.isValid());
        // The description is still empty, so it is not needed for a valid form.
        QVERIFY(!f.form.row(PTCreateForm::description).valueCode.isValid());
    }

    void makeProperties() {
        Form f;
        f.form.row(PTCreateForm::name).valueCode = QStringLiteral("Friday club");
        f.form.row(PTCreateForm::nbDeals).valueCode = qint64(12);
        f.form.row(PTCreateForm::rankingType).valueCode = qint64(1);
        f.form.row(PTCreateForm::duration).valueCode = qint64(45);
        f.form.row(PTCreateForm::recurrence).valueCode = QStringLiteral("weekly");
        // The day comes from this row and the time from the next. 8:00 here and 17 May there are
        // both dropped, which leaves 2 March, 21:30.
        f.form.row(PTCreateForm::startDate).valueCode = localTime(3, 2, 8, 0);
        f.form.row(PTCreateForm::startTime).valueCode = localTime(5, 17, 21, 30);
        f.form.row(PTCreateForm::accessRule).valueCode = QStringLiteral("public");
        PrivateTournamentProperties p = f.form.makeProperties();
        QCOMPARE(p.name(), std::optional<QString>(QStringLiteral("Friday club")));
        QCOMPARE(p.nbDeals(), 12);
        QCOMPARE(p.rankingType(), 1);
        QCOMPARE(p.duration(), 45);
        QCOMPARE(p.startDate(), localTime(3, 2, 21, 30));
        // 17 May is in summer time and 2 March in winter time. Keeping the offset of the time row
        // would shift the start by an hour, so the instant is compared as well.
        QCOMPARE(p.startDate().toMSecsSinceEpoch(), localTime(3, 2, 21, 30).toMSecsSinceEpoch());
        // An empty description and a public access rule leave their properties null rather than
        // set to empty strings.
        QVERIFY(!p.descr());
        QVERIFY(!p.password());

        f.form.row(PTCreateForm::accessRule).valueCode = QStringLiteral("password");
        // The password lives in its own field of the access row, beside the rule in valueCode, and
        // is passed on with the password rule.
        f.form.row(PTCreateForm::accessRule).password = QStringLiteral("s3cret");
        p = f.form.makeProperties();
        QCOMPARE(p.accessRule(), std::optional<QString>(QStringLiteral("password")));
        QCOMPARE(p.password(), std::optional<QString>(QStringLiteral("s3cret")));
    }

    void checkTime_data() {
        QTest::addColumn<QDateTime>("day");
        QTest::addColumn<QDateTime>("time");
        QTest::addColumn<bool>("cleared");
        // The clock reads 2 March 10:07:20.
        QTest::newRow("today, 20 s ahead") << localTime(3, 2, 0, 0) << localTime(3, 2, 10, 7, 40) << true;
        QTest::newRow("today, past") << localTime(3, 2, 0, 0) << localTime(3, 2, 9, 0) << true;
        // The date inside the time row is ignored. 5 March would be ahead, but 9:00 on the start
        // day, 2 March, has passed.
        QTest::newRow("today, time row of another day")
            << localTime(3, 2, 0, 0) << localTime(3, 5, 9, 0) << true;
        QTest::newRow("today, a minute ahead")
            << localTime(3, 2, 0, 0) << localTime(3, 2, 10, 8, 20) << false;
        // The reverse case: the time value itself lies in the past, yet 9:00 on the start day, 3
        // March, is still to come.
        QTest::newRow("tomorrow, past time") << localTime(3, 3, 0, 0) << localTime(3, 2, 9, 0) << false;
    }
    void checkTime() {
        QFETCH(QDateTime, day);
        QFETCH(QDateTime, time);
        QFETCH(bool, cleared);
        Form f;
        // Both values are written directly, because the start time's validator would move a past
        // time to the next quarter before checkTime() could see it.
        f.form.row(PTCreateForm::startDate).valueCode = day;
        f.form.row(PTCreateForm::startTime).valueCode = time;
        // The result tells whether the time was cleared, and the form reloads in just that case.
        QCOMPARE(f.form.checkTime(), cleared);
        QCOMPARE(!f.form.row(PTCreateForm::startTime).valueCode.isValid(), cleared);
        QCOMPARE(f.reloads, cleared ? 1 : 0);
    }

    // The zone beside the start time is the one of the start day, not of today.
    void zoneOfTheStartDay() {
        Form f;
        const QDateTime time = localTime(12, 20, 21, 30, 0);
        QCOMPARE(f.form.startZoneAbbreviation(time), QStringLiteral("CET"));
        f.form.row(PTCreateForm::startDate).valueCode = localTime(3, 30, 9, 0, 0);
        // 30 March is after the change to summer time. The start day decides, although the time
        // value is still dated 20 December.
        QCOMPARE(f.form.startZoneAbbreviation(time), QStringLiteral("CEST"));
        // On 29 March the clocks go forward at 2:00: the hour before is winter time, the one after summer.
        QCOMPARE(PTCreateForm::zoneAbbreviation(localTime(3, 29, 12, 0, 0), localTime(1, 1, 3, 30, 0)),
                 QStringLiteral("CEST"));
        // The first argument gives the day and the second the time. Noon on 29 March is already
        // summer time, but 1:30 that day is not, so the noon must not count.
        QCOMPARE(PTCreateForm::zoneAbbreviation(localTime(3, 29, 12, 0, 0), localTime(1, 1, 1, 30, 0)),
                 QStringLiteral("CET"));
    }
};

// No widgets are involved, so a QCoreApplication is enough. The moc include has to stay in this
// source file, where the Q_OBJECT class is defined.
QTEST_GUILESS_MAIN(TestPTCreateForm)
#include "tst_ptcreateform.moc"
