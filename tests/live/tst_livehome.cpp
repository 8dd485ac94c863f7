/*
 * Checks what the live home list holds and what its rows say. Small builders make records in
 * memory, and book() sorts them into ongoing, coming and past lists. LiveHomeData takes such a
 * book, turns its lists into flat rows and answers by segment and row which cell to draw, whether
 * a row can be selected and what choosing it leads to; it also finds the match or event a record
 * belongs to by id. The text tests skip that class and call LiveHomeTexts with fixed dates in UTC,
 * so neither the clock nor the machine's time zone matters.
 */
#include "live/LiveHomeData.h"
#include "live/LiveHomeTexts.h"
#include "model/NumberFormat.h"
#include "platform/Localization.h"
#include "records/QVTVContest.h"
#include "records/QVTVPlayer.h"
#include "records/QVTVTeam.h"
#include "results/DateSkeleton.h"

#include <QtTest>

#include <cmath>

using namespace qv;

namespace {

QVTVTeamPtr team(const QString& name, const QString& country = QStringLiteral("FR"), double score = 0) {
    auto t = std::make_shared<QVTVTeam>();
    t->setName(name);
    t->setCountryCode(country);
    t->setTotalScore(score);
    return t;
}

// The id may be left out with std::nullopt; lookups() needs tables without one.
QVTVTablePtr table(const std::optional<QString>& id, QVTVTeamPtr ns = nullptr, QVTVTeamPtr ew = nullptr) {
    auto t = std::make_shared<QVTVTable>();
    t->setTableID(id);
    t->setTeamNS(std::move(ns));
    t->setTeamEW(std::move(ew));
    return t;
}

QVTVMatchPtr match(const QString& id, const QList<QVTVTablePtr>& tables = {}, QVTVTeamPtr home = nullptr) {
    auto m = std::make_shared<QVTVMatch>();
    m->setId(id);
    m->setTables(tables);
    m->setTeamHome(std::move(home));
    return m;
}

QVTVLiveEventPtr liveEvent(const std::optional<QString>& id, const QList<QVTVMatchPtr>& matches = {}) {
    auto e = std::make_shared<QVTVLiveEvent>();
    e->setId(id);
    // The English name repeats the id, which lets matchRow() predict a title from the id alone;
    // without an id the name is none while the id stays missing.
    e->setEnglishName(id.value_or(QStringLiteral("none")));
    e->setMatches(matches);
    return e;
}

// Ongoing: E1 with a match of two tables, E0 without matches, E7 whose match has no table yet.
// Coming: F1 with one match and table. Past: P1 with one match and table.
LiveEventsPtr book(bool ongoing, bool coming, bool past) {
    // Every call makes new records, so a test may change them without touching another. A list not
    // asked for is left as LiveEvents creates it.
    auto events = std::make_shared<LiveEvents>();
    if (ongoing)
        events->setOngoingEvents({liveEvent(QStringLiteral("E1"), {match("M1", {table("T1"), table("T2")})}),
                                  liveEvent(QStringLiteral("E0")),
                                  liveEvent(QStringLiteral("E7"), {match("M3")})});
    if (coming)
        events->setFutureEvents({liveEvent(QStringLiteral("F1"), {match("FM1", {table("FT1")})})});
    if (past)
        events->setPastEvents({liveEvent(QStringLiteral("P1"), {match("PM1", {table("PT1")})})});
    return events;
}

// One entry per row, with a letter for the record type held in the variant. A missing id and an
// empty one print alike, so lookups() checks that difference directly.
QString describe(const LiveHomeData& data, qint64 segment) {
    QStringList rows;
    for (qsizetype i = 0; i < data.rowCount(segment); ++i) {
        const LiveHomeRow row = data.row(segment, i);
        if (const auto* e = std::get_if<QVTVLiveEventPtr>(&row))
            rows << QStringLiteral("E:") + (*e)->id().value_or(QString());
        else if (const auto* m = std::get_if<QVTVMatchPtr>(&row))
            rows << QStringLiteral("M:") + (*m)->id().value_or(QString());
        else if (const auto* t = std::get_if<QVTVTablePtr>(&row))
            rows << QStringLiteral("T:") + (*t)->tableID().value_or(QString());
    }
    return rows.join(QLatin1Char(' '));
}

QDateTime utc(int y, int mo, int d, int h = 12, int mi = 0) {
    return QDateTime(QDate(y, mo, d), QTime(h, mi), QTimeZone::utc());
}

} // namespace

class TestLiveHome : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() {
        // Dates are formatted with the default locale, so it is fixed here; otherwise month names
        // and date order would follow the machine.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
        Localization::shared().setLanguage(QStringLiteral("en"));
    }

    void rows_data() {
        QTest::addColumn<bool>("ongoing");
        QTest::addColumn<bool>("coming");
        QTest::addColumn<bool>("past");
        // The segment to open: 0 ongoing, 1 coming, 2 past. It is the first that has rows, or 0
        // when none has.
        QTest::addColumn<qint64>("opening");
        // Ongoing rows are matches with their tables but no event row, coming rows start with the
        // event, and past rows are events alone, so P1's match and table do not show.
        QTest::addColumn<QStringList>("segments");
        QTest::newRow("all empty") << false << false << false << qint64(0) << QStringList{"", "", ""};
        QTest::newRow("only coming") << false << true << false << qint64(1)
                                     << QStringList{"", "E:F1 M:FM1 T:FT1", ""};
        QTest::newRow("only past") << false << false << true << qint64(2) << QStringList{"", "", "E:P1"};
        // E0 adds nothing; M3 adds only itself.
        QTest::newRow("full") << true << true << true << qint64(0)
                              << QStringList{"M:M1 T:T1 T:T2 M:M3", "E:F1 M:FM1 T:FT1", "E:P1"};
    }
    void rows() {
        QFETCH(bool, ongoing);
        QFETCH(bool, coming);
        QFETCH(bool, past);
        QFETCH(qint64, opening);
        QFETCH(QStringList, segments);
        LiveHomeData data;
        QVERIFY(!data.hasData());
        QCOMPARE(data.takeLiveEvents(book(ongoing, coming, past), 0), opening);
        for (qint64 s = 0; s < 3; ++s)
            QCOMPARE(describe(data, s), segments.at(s));
    }

    void laterAnswersKeepTheUsersSegment() {
        LiveHomeData data;
        // The first answer may move the user: asked from segment 0, it opens the archives, the one
        // segment with rows.
        QCOMPARE(data.takeLiveEvents(book(false, false, true), 0), qint64(2));
        // The user went to the archives; ongoing matches appearing later do not take them away.
        QCOMPARE(data.takeLiveEvents(book(true, true, true), 2), qint64(2));
        // The segment passed in is what counts, not the one returned before: 1 comes back although
        // the last answer was 2.
        QCOMPARE(data.takeLiveEvents(book(true, true, true), 1), qint64(1));
        // A failed answer changes nothing.
        QCOMPARE(data.takeLiveEvents(nullptr, 1), qint64(1));
        QCOMPARE(describe(data, 0), QStringLiteral("M:M1 T:T1 T:T2 M:M3"));

        LiveHomeData empty;
        QCOMPARE(empty.takeLiveEvents(book(false, false, false), 0), qint64(0));
        // An empty first answer already uses up the choice of an opening segment, so coming
        // matches that arrive later do not move the user from 0.
        QCOMPARE(empty.takeLiveEvents(book(false, true, false), 0), qint64(0));
    }

    void oneEventForm() {
        const QVTVLiveEventPtr archived = liveEvent(QStringLiteral("P1"));
        // Built around one event, the data needs no book; its matches arrive through takeMatches
        // and show in segment 0.
        LiveHomeData data(archived);
        QVERIFY(data.isOneEvent());
        data.takeMatches({match("PM1", {table("PT1")}), match("PM2")});
        QCOMPARE(describe(data, 0), QStringLiteral("M:PM1 T:PT1 M:PM2"));
        // The matches are stored in the event handed over, which the test's own pointer shares.
        QCOMPARE(archived->matches().size(), 2);
        // Every match uses the ongoing-match row, also for a past event.
        QCOMPARE(data.cell(0, 0), LiveHomeData::Cell::match);
        QCOMPARE(data.cell(0, 1), LiveHomeData::Cell::table);
        // A match row serves as a heading and cannot be selected; its table can, and leads to the
        // viewer with event and match filled in.
        QVERIFY(!data.shouldSelect(0, 0));
        QVERIFY(data.shouldSelect(0, 1));
        const LiveHomeData::Choice choice = data.choose(0, 1);
        QCOMPARE(choice.kind, LiveHomeData::Choice::Kind::viewer);
        QCOMPARE(choice.event, archived);
        QCOMPARE(choice.match->id(), std::optional<QString>(QStringLiteral("PM1")));
        // This PM2 is a new object, so a hit shows that ids are compared, not pointers.
        QVERIFY(data.eventOfMatch(*match("PM2")) == archived);
        QVERIFY(!data.eventOfMatch(*match("other")));
    }

    void cells() {
        LiveHomeData data;
        auto events = book(true, true, true);
        // An archived event needs both slot dates to become a transmission row; with the start
        // alone it stays an archive row.
        const QVTVLiveEventPtr slotted = liveEvent(QStringLiteral("S"));
        slotted->setSlotStartDate(utc(2026, 3, 1, 19));
        slotted->setSlotEndDate(utc(2026, 3, 1, 22));
        const QVTVLiveEventPtr halfSlot = liveEvent(QStringLiteral("H"));
        halfSlot->setSlotStartDate(utc(2026, 3, 1, 19));
        events->setPastEvents({events->pastEvents().first(), slotted, halfSlot});
        data.takeLiveEvents(events, 0);
        QCOMPARE(data.cell(0, 0), LiveHomeData::Cell::match);
        QCOMPARE(data.cell(1, 1), LiveHomeData::Cell::upcomingMatch);
        QCOMPARE(data.cell(1, 2), LiveHomeData::Cell::table);
        QCOMPARE(data.cell(2, 0), LiveHomeData::Cell::archive);
        QCOMPARE(data.cell(2, 1), LiveHomeData::Cell::transmission);
        QCOMPARE(data.cell(2, 2), LiveHomeData::Cell::archive);
        QCOMPARE(data.cell(2, 9), LiveHomeData::Cell::empty);
        // A table under its match, and one before any match.
        QCOMPARE(data.matchAbove(0, 2)->id(), std::optional<QString>(QStringLiteral("M1")));
        // In the check above, the search from T2 skips T1 and stops at M1; the first archive row
        // has nothing over it and gives null.
        QVERIFY(!data.matchAbove(2, 0));
    }

    void selection_data() {
        QTest::addColumn<qint64>("segment");
        QTest::addColumn<int>("row");
        QTest::addColumn<bool>("selectable");
        QTest::addColumn<int>("kind");
        // Ids of the chosen event, table and match in that order, empty when the choice holds none
        // of them.
        QTest::addColumn<QString>("described");
        QTest::newRow("ongoing match")
            << qint64(0) << 0 << false << int(LiveHomeData::Choice::Kind::nothing) << QString();
        QTest::newRow("ongoing table")
            << qint64(0) << 2 << true << int(LiveHomeData::Choice::Kind::viewer) << "E1 T2 M1";
        QTest::newRow("coming event")
            << qint64(1) << 0 << false << int(LiveHomeData::Choice::Kind::nothing) << QString();
        // Tables of coming matches use the same cell as ongoing ones, yet they cannot be selected
        // and open nothing.
        QTest::newRow("coming table")
            << qint64(1) << 2 << false << int(LiveHomeData::Choice::Kind::nothing) << QString();
        QTest::newRow("archived event")
            << qint64(2) << 0 << true << int(LiveHomeData::Choice::Kind::eventHome) << "P1";
        // The row can be selected like other archived events, but without an id there is no event
        // home to open, so the two answers differ.
        QTest::newRow("archived event without id")
            << qint64(2) << 1 << true << int(LiveHomeData::Choice::Kind::nothing) << QString();
        QTest::newRow("out of range")
            << qint64(0) << 9 << false << int(LiveHomeData::Choice::Kind::nothing) << QString();
    }
    void selection() {
        QFETCH(qint64, segment);
        QFETCH(int, row);
        QFETCH(bool, selectable);
        QFETCH(int, kind);
        QFETCH(QString, described);
        LiveHomeData data;
        QVERIFY(!data.shouldSelect(0, 0));
        auto events = book(true, true, true);
        events->setPastEvents({events->pastEvents().first(), liveEvent(std::nullopt)});
        data.takeLiveEvents(events, 0);
        QCOMPARE(data.shouldSelect(segment, row), selectable);
        // choose is called even for rows that shouldSelect refuses, so it must answer nothing by
        // itself.
        const LiveHomeData::Choice choice = data.choose(segment, row);
        QCOMPARE(int(choice.kind), kind);
        QStringList parts;
        if (choice.event)
            parts << choice.event->id().value_or(QString());
        if (choice.table)
            parts << choice.table->tableID().value_or(QString());
        if (choice.match)
            parts << choice.match->id().value_or(QString());
        QCOMPARE(parts.join(QLatin1Char(' ')), described);
    }

    void lookups() {
        LiveHomeData data;
        QVERIFY(!data.eventOfMatch(*match("M1")));
        QVERIFY(!data.matchOfTable(*table("T1")));
        auto events = book(true, true, true);
        // Two identifiers are equal when both are missing; missing is not the empty text.
        const QVTVMatchPtr anonymous = match("PM9", {table(std::nullopt)});
        // PM1 is put back beside the new match because the list is set as a whole and a later
        // check still looks for it.
        events->pastEvents().first()->setMatches(
            {events->pastEvents().first()->matches().first(), anonymous});
        data.takeLiveEvents(events, 0);
        QCOMPARE(data.eventOfMatch(*match("FM1"))->id(), std::optional<QString>(QStringLiteral("F1")));
        QCOMPARE(data.eventOfMatch(*match("PM1"))->id(), std::optional<QString>(QStringLiteral("P1")));
        QCOMPARE(data.matchOfTable(*table("FT1"))->id(), std::optional<QString>(QStringLiteral("FM1")));
        QVERIFY(data.matchOfTable(*table(std::nullopt)) == anonymous);
        QVERIFY(!data.matchOfTable(*table(QString())));
        // The event of a table is searched only in the list of the segment shown.
        QCOMPARE(data.eventOfTable(*table("T1"), 0)->id(), std::optional<QString>(QStringLiteral("E1")));
        QVERIFY(!data.eventOfTable(*table("T1"), 2));
        // A coming table yields no event even when its own segment is asked; ongoing and past ones
        // do.
        QVERIFY(!data.eventOfTable(*table("FT1"), 1));
        QCOMPARE(data.eventOfTable(*table("PT1"), 2)->id(), std::optional<QString>(QStringLiteral("P1")));
    }

    void flagsAndScores_data() {
        QTest::addColumn<QString>("country");
        QTest::addColumn<int>("width");
        // 00 and an empty code both count as no flag and take no room; a real code gets 40.
        QTest::newRow("00") << "00" << 0;
        QTest::newRow("empty") << "" << 0;
        QTest::newRow("FR") << "FR" << 40;
    }
    void flagsAndScores() {
        QFETCH(QString, country);
        QFETCH(int, width);
        QCOMPARE(LiveHomeTexts::flagWidth(country), width);
        QVTVMatch coming;
        coming.setTeamHome(team(QStringLiteral("Harbour"), country));
        const auto sides = LiveHomeTexts::upcomingSides(coming);
        QCOMPARE(sides[0].flagWidth, std::optional<int>(width));
        QCOMPARE(sides[0].flag, country);
    }

    void matchRow() {
        QVTVMatch m;
        m.contest()->setName(QStringLiteral("Open Teams"));
        // Without an event there is no title, although the contest has a name.
        QCOMPARE(LiveHomeTexts::matchTitle(m, nullptr), QString());
        const QVTVLiveEventPtr e = liveEvent(QStringLiteral("Local Open"));
        QCOMPARE(LiveHomeTexts::matchTitle(m, e.get()), QStringLiteral("Local Open - Open Teams"));
        m.contest()->setName(QString());
        // An empty contest name drops the dash along with it.
        QCOMPARE(LiveHomeTexts::matchTitle(m, e.get()), QStringLiteral("Local Open"));

        // The home team sits East-West: it is shown first with its score.
        const QVTVTeamPtr home = team(QStringLiteral("Harbour"), QStringLiteral("FR"), 12345.7);
        const QVTVTeamPtr away = team(QStringLiteral("Lighthouse"), QStringLiteral("00"), -3.2);
        // The match's home team is a separate record with the same name and country and a score of
        // 0, so the 12345 below can only come from the table's team.
        m.setTeamHome(team(QStringLiteral("Harbour"), QStringLiteral("FR")));
        m.setTables({table("T1", away, home)});
        auto sides = LiveHomeTexts::matchSides(m);
        QCOMPARE(sides[0].name, QStringLiteral("Harbour"));
        QCOMPARE(sides[0].score, formatGroupedInteger(12345));
        QCOMPARE(sides[0].flagWidth, std::optional<int>(40));
        QCOMPARE(sides[1].name, QStringLiteral("Lighthouse"));
        // -3.2 is cut towards zero, not rounded down to -4.
        QCOMPARE(sides[1].score, QStringLiteral("-3"));
        QCOMPARE(sides[1].flagWidth, std::optional<int>(0));
        QVERIFY(LiveHomeTexts::homeSitsEastWest(*m.tables().first(), &m));
        QVERIFY(!LiveHomeTexts::homeSitsEastWest(*m.tables().first(), nullptr));

        // Same name, other country: no team of the table is the home team, North-South comes first.
        m.setTeamHome(team(QStringLiteral("Harbour"), QStringLiteral("NL")));
        sides = LiveHomeTexts::matchSides(m);
        QCOMPARE(sides[0].name, QStringLiteral("Lighthouse"));
        QVERIFY(!LiveHomeTexts::homeSitsEastWest(*m.tables().first(), &m));

        // No home team: empty sides, flag widths left alone.
        m.setTeamHome(nullptr);
        sides = LiveHomeTexts::matchSides(m);
        QCOMPARE(sides[0].name, QString());
        QCOMPARE(sides[0].flag, QStringLiteral("00"));
        // The width stays unset here, whereas a match without tables sets it to 0 below.
        QVERIFY(!sides[0].flagWidth);

        // Without tables a reused row must not keep the sides it showed before.
        m.setTeamHome(home);
        m.setTables({});
        sides = LiveHomeTexts::matchSides(m);
        for (const auto& side : sides) {
            QCOMPARE(side.name, QString());
            QCOMPARE(side.score, QString());
            QCOMPARE(side.flag, QStringLiteral("00"));
            QCOMPARE(side.flagWidth, std::optional<int>(0));
        }

        // With no round name the first of the two lines is empty, so the text begins with the line
        // break and the date keeps its place below.
        m.setRoundName(QString());
        m.setStartDate(utc(2026, 3, 1, 19));
        QVERIFY(
            LiveHomeTexts::matchDateLine(m, utc(2026, 1, 1), QTimeZone::utc()).startsWith(QLatin1Char('\n')));
    }

    void wholeScores_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("shown");
        QTest::newRow("fraction dropped") << 12345.7 << formatGroupedInteger(12345);
        // Cutting -0.6 leaves 0, and no minus sign may remain.
        QTest::newRow("negative") << -0.6 << QStringLiteral("0");
        // Values a 64-bit integer cannot hold give an empty text, where the board's team score
        // gives a dash.
        QTest::newRow("beyond 64 bits") << 1e30 << QString();
        QTest::newRow("below 64 bits") << -1e30 << QString();
        QTest::newRow("not a number") << std::nan("") << QString();
        QTest::newRow("infinite") << double(INFINITY) << QString();
    }
    void wholeScores() {
        QFETCH(double, value);
        QFETCH(QString, shown);
        QCOMPARE(LiveHomeTexts::wholeScore(value), shown);
    }

    void relativeDays_data() {
        QTest::addColumn<QDateTime>("date");
        QTest::addColumn<QString>("day");
        // Half an hour before midnight, so that hours and calendar days disagree. The same moment
        // is repeated in relativeDays() and must change with it.
        const QDateTime now = utc(2026, 12, 15, 23, 30);
        // 20 hours earlier is 03:30 on the same day, still Today.
        QTest::newRow("today") << now.addSecs(-3600 * 20) << "Today";
        // Less than a day ahead, but on the next calendar day.
        QTest::newRow("tomorrow") << utc(2026, 12, 16, 0, 30) << "Tomorrow";
        // 46.5 hours back, yet only one calendar day.
        QTest::newRow("yesterday") << utc(2026, 12, 14, 1, 0) << "Yesterday";
        // The expected text goes through the same formatter, so the row checks which pattern is
        // chosen, not the locale's wording.
        QTest::newRow("later") << utc(2026, 12, 20, 9, 0)
                               << DateSkeleton::format(utc(2026, 12, 20), "yMMMMd", QLocale(),
                                                       QTimeZone::utc());
    }
    void relativeDays() {
        QFETCH(QDateTime, date);
        QFETCH(QString, day);
        const QString text = LiveHomeTexts::relativeDate(date, utc(2026, 12, 15, 23, 30), QTimeZone::utc());
        QCOMPARE(text, day + QStringLiteral(", ") + date.time().toString(QStringLiteral("HH:mm")));
    }

    void otherRows() {
        QVTVMatch coming;
        coming.contest()->setName(QStringLiteral("Spring Cup"));
        QCOMPARE(LiveHomeTexts::upcomingTitle(coming), QStringLiteral("Spring Cup"));
        coming.setRoundName(QStringLiteral("Final"));
        QCOMPARE(LiveHomeTexts::upcomingTitle(coming), QStringLiteral("Spring Cup - Final"));
        // A team without a name shows ? but keeps its flag; with no team at all the flag falls to
        // 00 and its width to 0.
        coming.setTeamHome(team(QString(), QStringLiteral("SE")));
        const auto sides = LiveHomeTexts::upcomingSides(coming);
        QCOMPARE(sides[0].name, QStringLiteral("?"));
        QCOMPARE(sides[0].flagWidth, std::optional<int>(40));
        QCOMPARE(sides[1].name, QStringLiteral("?"));
        QCOMPARE(sides[1].flag, QStringLiteral("00"));
        QCOMPARE(sides[1].flagWidth, std::optional<int>(0));

        QCOMPARE(LiveHomeTexts::roomText(QVTVRoomType::none), QString());
        QCOMPARE(LiveHomeTexts::roomText(QVTVRoomType::open), QStringLiteral("Open room"));
        auto north = std::make_shared<QVTVPlayer>();
        north->setName(QStringLiteral("Ada"));
        // A missing player gives ?, so the line keeps both places.
        QCOMPARE(LiveHomeTexts::seatsLine(QStringLiteral("NS"), north, nullptr),
                 QStringLiteral("NS: Ada - ?"));
    }

    void eventDates_data() {
        QTest::addColumn<QDateTime>("start");
        QTest::addColumn<QDateTime>("end");
        QTest::addColumn<QString>("archive");
        // The year is written once, at the end, when both dates share it.
        QTest::newRow("one year") << utc(2025, 3, 1) << utc(2025, 3, 5) << "01 Mar - 05 Mar 2025";
        QTest::newRow("over new year") << utc(2024, 12, 30) << utc(2025, 1, 2) << "30 Dec 2024 - 02 Jan 2025";
    }
    void eventDates() {
        QFETCH(QDateTime, start);
        QFETCH(QDateTime, end);
        QFETCH(QString, archive);
        QVTVLiveEvent e;
        e.setStartDate(start);
        e.setEndDate(end);
        QCOMPARE(LiveHomeTexts::archiveDates(e, QTimeZone::utc()), archive);
        // Start and end dates alone make no slot line; it needs the slot dates set below.
        QCOMPARE(LiveHomeTexts::slotLine(e, QTimeZone::utc()), QString());

        // A slot of one evening; the calendar year, where the week-based one would read the next.
        e.setSlotStartDate(QDateTime(start.date(), QTime(19, 0), QTimeZone::utc()));
        e.setSlotEndDate(QDateTime(start.date(), QTime(22, 30), QTimeZone::utc()));
        // 30 December 2024 lies in week 1 of 2025, so a week-based year would print 2025 for the
        // second row.
        const QString day = DateSkeleton::format(start, "EEEEddMMMMyyyy", QLocale(), QTimeZone::utc());
        // The expected text is built by the formatter too, so its year is checked first; otherwise
        // both sides could share the wrong one.
        QVERIFY(day.contains(QString::number(start.date().year())));
        QCOMPARE(LiveHomeTexts::slotLine(e, QTimeZone::utc()), day + QStringLiteral(": 19:00 - 22:30"));
    }
};

QTEST_GUILESS_MAIN(TestLiveHome)
#include "tst_livehome.moc"
