/*
 * Builds the list rows, headers and small cells of the private tournament screens directly and
 * checks their texts, badges, arrows, colours and count-downs against hand-made tournaments and
 * archives. Time comes from a manual clock plus a server offset; both are set up before a test and
 * taken down after it, so a test can place a run in the past or the future and move time on by
 * itself. A minimal screen counts the reloads a row asks for. The last test stacks the cells on
 * one page and saves a screenshot for each window size.
 */
#include "ManualClock.h"
#include "Screenshot.h"

#include "platform/Clock.h"
#include "platform/Localization.h"
#include "ui/kit/CountDownLabelX.h"
#include "ui/kit/QVXBadgeView.h"
#include "ui/kit/QVXClickableTextView.h"
#include "ui/kit/QVXRoundedButton.h"
#include "ui/kit/UIDefs.h"
#include "ui/private/PTArt.h"
#include "ui/private/PTListScreen.h"
#include "ui/private/QVXPTDescrCell.h"
#include "ui/private/QVXPTHeader.h"
#include "ui/private/QVXPTHeaderLastTournamentCell.h"
#include "ui/private/QVXPTHeaderMyTournamentCell.h"
#include "ui/private/QVXPTLastTournamentsCell.h"
#include "ui/private/QVXPTMyTournamentsCell.h"
#include "ui/private/QVXPTNoResultCell.h"
#include "ui/private/QVXPTSeparatorCell.h"
#include "ui/private/QVXPTTextCell.h"
#include "ui/private/QVXSeeMoreCell.h"

#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QtTest>

using namespace qv;
using namespace qv::test;

namespace {

// A screen that counts the reloads its rows ask for.
class CountingScreen : public QWidget, public PTListScreen {
public:
    int loads = 0;
    void loadData() override { ++loads; }
};

// The three numbers are seconds relative to now, negative for the past: run(now, -10, 3600, -10)
// began ten seconds ago and ends in an hour. The start is given twice, once to the tournament and
// once to its properties, and the callers keep the two equal. The markup in the name lets a test
// see whether a label shows it literally.
PrivateTournamentPtr run(const QDateTime& now, qint64 start, qint64 end, qint64 propertiesStart) {
    auto t = std::make_shared<PrivateTournament>();
    auto p = std::make_shared<PrivateTournamentProperties>();
    p->setName(QStringLiteral("Thursday <b>Cup</b>"));
    p->setPropertiesID(QStringLiteral("S1"));
    p->setStartDate(now.addSecs(propertiesStart));
    t->setProperties(p);
    t->setTournamentID(QStringLiteral("P1"));
    t->setStartDate(now.addSecs(start));
    t->setEndDate(now.addSecs(end));
    return t;
}

} // namespace

// QtTest runs init() and cleanup() around each test and around each row of a data-driven one, so
// neither the clock nor the offset carries over from one to the next.
class TestPrivateCells : public QObject {
    Q_OBJECT

    std::unique_ptr<ManualClock> m_clock;
    // Seconds added to the clock to get server time. The provider installed in init() reads this
    // field at each call, so a test may change it at any moment.
    double m_offset = 0;

private Q_SLOTS:
    // The expected texts depend on these settings: the English strings, and the US locale for the
    // comma in "1,500 / 2,000" and for the short date and time formats.
    void initTestCase() {
        Localization::shared().setLanguage(QStringLiteral("en"));
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        UIDefs::installApplicationFont();
    }
    void init() {
        m_clock = std::make_unique<ManualClock>();
        m_offset = 0;
        Clock::setServerTimeOffsetProvider([this] { return m_offset; });
        // The first function says that a server context exists; the second supplies no date.
        // myTournamentStates() replaces the pair to see a row without a context.
        Clock::setServerContextProvider([] { return true; }, [] { return std::optional<QDateTime>(); });
    }
    // The providers are static and the offset one captures this test object, so they are replaced
    // by empty ones before the clock goes.
    void cleanup() {
        Clock::setServerTimeOffsetProvider({});
        Clock::setServerContextProvider({}, {});
        m_clock.reset();
    }

    // States read on the server's clock: the offset moves "now" forward.
    void myTournamentStates() {
        // The offset makes a wrong clock visible. A run that began at server time -10 lies 90
        // seconds ahead on the local clock, so a cell reading local time would not show "Remaining
        // time". In the same way the start exactly 86400 seconds ahead would look 86500 away and
        // show a date.
        m_offset = 100;
        const QDateTime server = m_clock->now().addSecs(100);
        QVXPTMyTournamentsCell cell;
        cell.setupWithTournament(run(server, -10, 3600, -10));
        QVERIFY(cell.label2()->isRunning());
        QVERIFY(cell.label2()->text().startsWith(QStringLiteral("Remaining time: ")));
        QVERIFY(!cell.arrow()->isHidden());
        // The name and the count-down are two labels, so the first one ends with the separator.
        // The tags must appear as typed, which is why the format is checked as well.
        QCOMPARE(cell.label1()->text(), QStringLiteral("Thursday <b>Cup</b> - "));
        QCOMPARE(cell.label1()->textFormat(), Qt::PlainText);

        // Exactly a day ahead still counts down; one second more shows the date.
        cell.setupWithTournament(run(server, 86400, 90000, 86400));
        QVERIFY(cell.label2()->isRunning());
        QVERIFY(cell.label2()->text().startsWith(QStringLiteral("Starts in ")));
        cell.setupWithTournament(run(server, 86401, 90000, 86401));
        QVERIFY(!cell.label2()->isRunning());
        QVERIFY(cell.label2()->text().startsWith(QStringLiteral("Starts: ")));
        QVERIFY(cell.arrow()->isHidden());

        // Ended: no arrow, no count-down, the label keeps its text.
        const QString before = cell.label2()->text();
        // The end is one second past. The label still holds "Starts: " and a date from the setup
        // before, so finding that same text afterwards shows that the ended state writes nothing
        // to it.
        cell.setupWithTournament(run(server, -7200, -1, -7200));
        QVERIFY(!cell.label2()->isRunning());
        QCOMPARE(cell.label2()->text(), before);
        QVERIFY(cell.arrow()->isHidden());

        // Without a server context a run not started yet starts nothing.
        Clock::setServerContextProvider([] { return false; }, [] { return std::optional<QDateTime>(); });
        // A start 60 seconds ahead is well within the day that would count down, so only the
        // absent context can keep the label still.
        cell.setupWithTournament(run(server, 60, 3600, 60));
        QVERIFY(!cell.label2()->isRunning());
    }

    // A reused row keeps nothing of its last run: background, badge and star.
    void reuseResets() {
        QVXPTMyTournamentsCell cell;
        auto started = run(m_clock->now(), -10, 3600, -10);
        started->setPlayerStarted(true);
        started->setNbUnreadMessage(12);
        started->setFavorite(true);
        cell.setupWithTournament(started);
        QCOMPARE(cell.background(), *UIDefs::colorForCategory(15, true));
        // 12 unread messages are more than one digit, so the badge caps the text at "9+".
        QCOMPARE(cell.badge()->text(), QStringLiteral("9+"));
        QCOMPARE(cell.badgeW(), 25);
        QCOMPARE(cell.badgeLeading(), 5);
        QVERIFY(!cell.favIcon()->isHidden());

        cell.setupWithTournament(run(m_clock->now(), -10, 3600, -10));
        QCOMPARE(cell.background(), QColor(Qt::white));
        QCOMPARE(cell.badge()->number(), 0);
        // Width and leading both fall to zero, from 25 and 5, so an empty badge takes no room in
        // the row.
        QCOMPARE(cell.badgeW(), 0);
        QCOMPARE(cell.badgeLeading(), 0);
        QVERIFY(cell.favIcon()->isHidden());
    }

    // The end passing on screen moves the row to its ended state and asks one reload.
    void expiryReloadsOnce() {
        CountingScreen screen;
        auto* cell = new QVXPTMyTournamentsCell(&screen);
        cell->setVc(&screen);
        // Ticks come every 10 ms of real time while the time they read comes from the manual
        // clock, so the three seconds to the end of the run need not be waited out.
        cell->label2()->setTickIntervalMs(10);
        cell->setupWithTournament(run(m_clock->now(), -10, 3, -10));
        QVERIFY(cell->label2()->isRunning());
        QVERIFY(m_clock->advanceUntil([&] { return screen.loads > 0; }, 1, 20));
        // Long enough for several more ticks, so a row that asked for a reload on each tick after
        // the end would be counted more than once.
        QTest::qWait(50);
        QCOMPARE(screen.loads, 1);
        QTRY_VERIFY(!cell->label2()->isRunning());
        QTRY_VERIFY(cell->arrow()->isHidden());

        // A screen that went is not called.
        auto* orphan = new QVXPTMyTournamentsCell;
        {
            // This screen is destroyed at the end of the block, before the count-down is even
            // started. The cell must by then have dropped its pointer, which the check of vc()
            // below confirms; otherwise the expiry would call into a dead object.
            CountingScreen gone;
            orphan->setVc(&gone);
        }
        orphan->label2()->setTickIntervalMs(10);
        orphan->setupWithTournament(run(m_clock->now(), -10, 2, -10));
        QVERIFY(m_clock->advanceUntil([&] { return !orphan->label2()->isRunning(); }, 1, 20));
        QVERIFY(!orphan->vc());
        // The cell has no parent, so nothing else deletes it.
        delete orphan;
    }

    // Without a signed-in player the star does nothing.
    void starWithoutPlayer() {
        CountingScreen screen;
        QVXPTMyTournamentsCell cell;
        cell.setVc(&screen);
        auto t = run(m_clock->now(), -10, 3600, -10);
        t->setFavorite(true);
        cell.setupWithTournament(t);
        cell.favIcon()->click();
        // Gives a reload that was queued rather than called directly the time to be counted.
        QTest::qWait(20);
        QCOMPARE(screen.loads, 0);
    }

    // Three rules are covered: a finished archive of today shows its time and an earlier one its
    // date; a rank of -1 reads "-"; an unfinished archive reads as in progress even though it
    // carries rank 4.
    void archives_data() {
        QTest::addColumn<qint64>("daysAgo");
        QTest::addColumn<bool>("finished");
        QTest::addColumn<qint64>("rank");
        QTest::addColumn<QString>("rankText");
        QTest::addColumn<bool>("timeOnly");
        QTest::newRow("today, ranked") << qint64(0) << true << qint64(1500) << "1,500 / 2,000" << true;
        QTest::newRow("yesterday, unranked") << qint64(1) << true << qint64(-1) << "-" << false;
        QTest::newRow("unfinished") << qint64(3) << false << qint64(4) << "In progress" << false;
    }
    void archives() {
        QFETCH(qint64, daysAgo);
        QFETCH(bool, finished);
        QFETCH(qint64, rank);
        QFETCH(QString, rankText);
        QFETCH(bool, timeOnly);
        // Noon keeps "today" on the same local day whatever the zone.
        const QDateTime noon(QDate(2026, 3, 10), QTime(12, 0));
        m_clock->set(noon);
        TournamentArchive a;
        a.setName(QStringLiteral("Club <i>evening</i>"));
        // Ten minutes before noon on the chosen day: with daysAgo 1 this is 11:50 on 9 March,
        // local time. It is stored as UTC, so the cell has to convert it back before it picks the
        // day and formats the text.
        a.setDate(noon.addDays(-daysAgo).addSecs(-600).toUTC());
        a.setIsFinished(finished);
        a.setRank(rank);
        a.setNbPlayers(2000);
        a.setResult(0.5625);
        a.setResultType(1);
        a.setNbUnreadMessages(3);
        QVXPTLastTournamentsCell cell;
        cell.setupWithArchive(a);
        QCOMPARE(cell.name()->text(), QStringLiteral("Club <i>evening</i>"));
        // "In progress" in the data table only marks the case; the comparison itself uses the
        // localized string.
        QCOMPARE(cell.rank()->text(), rankText == "In progress" ? L(QStringLiteral("inProgress")) : rankText);
        const QDateTime local = a.date().toLocalTime();
        QCOMPARE(cell.date()->text(), timeOnly ? QLocale().toString(local.time(), QLocale::ShortFormat)
                                               : QLocale().toString(local.date(), QLocale::ShortFormat));
        QCOMPARE(cell.badge()->number(), 3);
    }

    void headerButtonAndSmallCells() {
        QVXPTHeaderMyTournamentCell header;
        header.resize(600, 50);
        // The header must be shown, because isVisible() is false for a child of a hidden widget.
        header.show();
        const int centred = header.titleLabel()->x();
        header.setShowBtn(true);
        // Showing the button moves the title 12 pixels left of centre, and hiding it must bring
        // the title back to exactly the starting position.
        QCOMPARE(header.titleLabelCenterX(), -12);
        QCOMPARE(header.titleLabel()->x(), centred - 12);
        QVERIFY(header.questionButton()->isVisible());
        header.setShowBtn(false);
        QCOMPARE(header.titleLabel()->x(), centred);
        QVERIFY(!header.questionButton()->isVisible());
        QVERIFY(!PTArt::named(QStringLiteral("star-plus"), QSizeF(30, 30)).isNull());

        QVXPTSeparatorCell separator;
        // The colour is optional and starts unset, which differs from being set to some default
        // colour.
        QVERIFY(!separator.bgColor());
        separator.setBgColor(QColor(Qt::red));
        QCOMPARE(separator.bgColor(), std::optional<QColor>(QColor(Qt::red)));

        QVXSeeMoreCell more;
        QVERIFY(!more.drawSeparator());
        QCOMPARE(more.btn()->title(), L(QStringLiteral("voirPlus")));
    }

    void descriptionText() {
        QVXPTDescrCell cell;
        cell.resize(400, 96);
        cell.show();
        // Each repeat is 45 characters with one line break, 30 times over, which is far more than
        // a cell 96 pixels high can show. The view can therefore be scrolled to its end before the
        // text is replaced.
        cell.setText(QString(40, QLatin1Char('x')).append(QStringLiteral("\nline")).repeated(30));
        cell.textView()->verticalScrollBar()->setValue(cell.textView()->verticalScrollBar()->maximum());
        cell.setText(QStringLiteral("<b>short</b>"));
        QCOMPARE(cell.textView()->toPlainText(), QStringLiteral("<b>short</b>"));
        QCOMPARE(cell.textView()->verticalScrollBar()->value(), 0);

        // New text takes the view's font and colour of the moment.
        cell.textView()->setCurrentFont(UIDefs::boldFontOfSize(22));
        cell.textView()->setTextColor(Qt::red);
        cell.setText(QStringLiteral("now"));
        QTextCursor cursor(cell.textView()->document());
        // A cursor's charFormat() describes the character just before it, so after this step it is
        // the format of the first letter.
        cursor.movePosition(QTextCursor::NextCharacter);
        QCOMPARE(cursor.charFormat().foreground().color(), QColor(Qt::red));
        QCOMPARE(cursor.charFormat().font().pixelSize(), UIDefs::boldFontOfSize(22).pixelSize());

        // No text and an empty text must both clear what the cell showed before.
        cell.setText(std::nullopt);
        QVERIFY(cell.textView()->toPlainText().isEmpty());
        cell.setText(QString());
        QVERIFY(cell.textView()->toPlainText().isEmpty());
    }

    void screenshots_data() {
        QTest::addColumn<QSize>("size");
        QTest::newRow("1280x800") << QSize(1280, 800);
        QTest::newRow("800x600") << QSize(800, 600);
    }
    void screenshots() {
        QFETCH(QSize, size);
        m_offset = 0;
        // The page is the parent of the widgets created below and deletes them when it leaves
        // scope.
        QWidget page;
        page.setAutoFillBackground(true);
        auto* column = new QVBoxLayout(&page);
        column->setSpacing(0);
        auto* header = new QVXPTHeader(&page);
        header->loadViewIfNeeded();
        header->setFixedHeight(80);
        column->addWidget(header);
        auto* text = new QVXPTTextCell(&page);
        column->addWidget(text);
        auto* mine = new QVXPTHeaderMyTournamentCell(&page);
        mine->setShowBtn(true);
        mine->setFixedHeight(50);
        column->addWidget(mine);
        const QDateTime now = m_clock->now();
        auto started = run(now, -600, 5400, -600);
        started->setPlayerStarted(true);
        started->setNbUnreadMessage(12);
        started->setFavorite(true);
        auto soon = run(now, 3 * 3600, 5 * 3600, 3 * 3600);
        soon->setNbUnreadMessage(2);
        // One row for each state: running, starting in three hours, starting in three days, and
        // ended a minute ago. Three days is beyond the 86400-second limit, so that row shows a
        // date where the three-hour one counts down.
        for (const auto& t :
             {started, soon, run(now, 3 * 86400, 4 * 86400, 3 * 86400), run(now, -7200, -60, -7200)}) {
            auto* cell = new QVXPTMyTournamentsCell(&page);
            cell->setupWithTournament(t);
            cell->setFixedHeight(50);
            column->addWidget(cell);
        }
        auto* more = new QVXSeeMoreCell(&page);
        more->setFixedHeight(50);
        column->addWidget(more);
        auto* band = new QVXPTSeparatorCell(&page);
        band->setFixedHeight(10);
        column->addWidget(band);
        auto* last = new QVXPTHeaderLastTournamentCell(&page);
        last->setFixedHeight(60);
        column->addWidget(last);
        TournamentArchive a;
        a.setName(QStringLiteral("Club evening 12"));
        a.setDate(now.addSecs(-3600));
        a.setIsFinished(true);
        a.setRank(3);
        a.setNbPlayers(1250);
        a.setResult(0.6125);
        a.setResultType(1);
        a.setNbUnreadMessages(4);
        auto* archive = new QVXPTLastTournamentsCell(&page);
        archive->setupWithArchive(a);
        archive->setFixedHeight(50);
        column->addWidget(archive);
        // The same archive, now unfinished, two days old and without unread messages, fills a
        // second row. Its rank of 3 stays set but gives way to the in-progress text.
        a.setIsFinished(false);
        a.setDate(now.addDays(-2));
        a.setNbUnreadMessages(0);
        auto* running = new QVXPTLastTournamentsCell(&page);
        running->setupWithArchive(a);
        running->setFixedHeight(50);
        column->addWidget(running);
        auto* none = new QVXPTNoResultCell(&page);
        none->label()->setText(L(QStringLiteral("noPrivateTournaments")));
        column->addWidget(none);
        auto* descr = new QVXPTDescrCell(&page);
        descr->setText(QStringLiteral(
            "Eight deals every Thursday evening. IMP scoring; friendly table talk in the chat."));
        descr->setFixedHeight(70);
        column->addWidget(descr);
        // Takes up the height left over, so the rows stay together at the top of the taller page.
        column->addStretch(1);
        page.resize(size);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        // The size is part of the name, so the two data rows do not overwrite each other's
        // picture.
        const QString name = QStringLiteral("private_cells_%1x%2").arg(size.width()).arg(size.height());
        saveScreenshot(&page, name);
        // Every row has room at the small size too.
        QVERIFY(mine->questionButton()->geometry().right() < mine->width());
    }
};

// Supplies main() with an application object. The moc output is included below it because the
// Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(TestPrivateCells)
#include "tst_privatecells.moc"
