/*
 * Drives the private tournament screens with real key presses and mouse clicks, then checks three
 * sides of the result: what the widgets show, which requests the local server recorded, and what
 * its store now holds. A typical test adds runs to the store, opens a screen by name or through
 * the home, acts on it and waits for the answers before comparing. The fixture is rebuilt around
 * each test, so runs, requests and window sizes don't carry over. The static helpers reach the
 * window through the shared window controller, which is why init() must have shown the main view
 * before they are of use. Waiting matters throughout: calls are answered asynchronously, so a
 * check made straight after a click would often see the earlier state.
 */
#include "LocalServer.h"
#include "LocalSessionFixture.h"
#include "Screenshot.h"
#include "VisibleTexts.h"
#include "services/LocalPrivateStore.h"

#include "calls/TournamentService.h"
#include "platform/Localization.h"
#include "session/QVCore.h"
#include "ui/kit/CountDownLabelX.h"
#include "ui/kit/ElidedLabel.h"
#include "ui/kit/FocusRingTextfield.h"
#include "ui/kit/NoResultViewX.h"
#include "ui/kit/QVXRoundedButton.h"
#include "ui/kit/QVXTableView.h"
#include "ui/kit/UIDefs.h"
#include "ui/private/PrivateScreens.h"
#include "ui/private/QVXPTCreateViewController.h"
#include "ui/private/QVXPTHomeViewController.h"
#include "ui/private/QVXPTManageCell.h"
#include "ui/private/QVXPTManageCreateCell.h"
#include "ui/private/QVXPTManageViewController.h"
#include "ui/private/QVXPTSearchViewController.h"
#include "ui/private/QVXPTTournamentCell.h"
#include "ui/private/QVXPTTournamentViewController.h"
#include "ui/shell/QVXMainViewController.h"
#include "ui/shell/QVXMainWindowController.h"
#include "ui/shell/QVXPopupBasic.h"
#include "ui/shell/QVXPopupManager.h"
#include "ui/shell/ScreenFactory.h"
#include "ui/shell/WindowSessionShell.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QScreen>

using namespace qv;
using namespace qv::test;
using local::LocalPrivateStore;
using Kind = PTHomeRows::Kind;

// Searching, filtering and managing private tournaments on alice's session against the local
// server, in the real window.
class TestPrivateSearch : public QObject {
    Q_OBJECT

    std::unique_ptr<LocalSessionFixtureFor<WindowSessionShell>> f;

    static QVXMainWindowController& wc() { return QVXMainWindowController::wController(); }
    // Null while the main view controller is missing or of another type; current() passes that
    // null on, so a cast of its result fails in a QVERIFY instead of crashing.
    static QVXMainViewController* mainView() {
        return qobject_cast<QVXMainViewController*>(wc().mainViewController());
    }
    static QVXViewController* current() {
        return mainView() ? mainView()->getCurrentViewController() : nullptr;
    }
    // Gives an empty string both without a popup and for a popup of another type, so it can be
    // polled by a QTRY macro until the expected message appears.
    static QString popupText() {
        auto* popup = qobject_cast<QVXPopupBasic*>(wc().currentPopup());
        return popup ? popup->explStr : QString();
    }
    // Waits until no activity hold is left on the window controller. QTRY macros leave the
    // enclosing function when they fail; here that is the lambda, so a timeout is recorded as a
    // failure while the calling test goes on to its next line.
    static void settle() {
        [] { QTRY_COMPARE_WITH_TIMEOUT(wc().activityHolds(), 0, 5000); }();
    }
    LocalPrivateStore& store() { return f->local->privateTournaments(); }
    // The list requests recorded since the last clearRequests(), oldest first. Tests that compare
    // an exact count clear the record beforehand, as opening a screen already sends a request of
    // its own.
    QList<RecordedRequest> lists() {
        return f->local->server().requestsTo(QStringLiteral("tournament"),
                                             QStringLiteral("listPrivateTournaments"));
    }
    // With nothing sent this is an empty object, so a comparison on one of its fields fails
    // cleanly instead of reading past an empty list.
    QJsonObject lastList() {
        const auto sent = lists();
        return sent.isEmpty() ? QJsonObject() : sent.last().json();
    }
    // Names in the order of listed(); a run without a name gives an empty string and so keeps its
    // place.
    static QStringList names(QVXPTSearchViewController* s) {
        QStringList out;
        for (const auto& run : s->listed())
            out << run->properties()->name().value_or(QString());
        return out;
    }
    // Turns a run's place in the loaded list into a table row. The two numberings are separate, so
    // the paged window does the conversion. Gives -1 when the run isn't listed.
    static int rowOf(QVXPTSearchViewController* s, const QString& id) {
        const auto runs = s->listed();
        for (int i = 0; i < runs.size(); ++i)
            if (runs[i]->tournamentID() == id)
                return int(s->tableView()->pagedWindow()->rowForPosition(i));
        return -1;
    }
    // Waits for the table's load to end, then for the activity holds. The inner lambda confines a
    // timeout's early return, so settle() still runs after a failed wait. It can return at once if
    // the load hasn't begun yet, so a caller whose request starts later must first wait for that
    // request, as pickEntry() does.
    static void waitLoaded(QVXPTSearchViewController* s) {
        [s] {
            QTRY_VERIFY_WITH_TIMEOUT(!s->tableView()->isLoadingForKey(QVXPTSearchViewController::kKey), 5000);
        }();
        settle();
    }
    // The search screen in a window of 800x600, its first row once "qzx" is searched for.
    void firstFoundAt800x600(QVXPTTournamentCell*& cell) {
        // The cell comes back through a reference because QVERIFY needs a function returning void.
        // A failure here leaves only this helper, with the caller's pointer untouched; callers
        // therefore start from nullptr and verify the cell themselves.
        mainView()->showViewController(ScreenFactory::create(QStringLiteral("QVXPTSearchViewController")));
        auto* screen = qobject_cast<QVXPTSearchViewController*>(current());
        QVERIFY(screen);
        waitLoaded(screen);
        // The resize comes before the search, so the found row is laid out in the narrow window
        // from the start.
        f->window->resize(800, 600);
        QTRY_COMPARE(f->window->width(), 800);
        QTest::keyClicks(screen->searchBar(), QStringLiteral("qzx"));
        // Clicking the button searches straight away, without waiting out the one-second typing
        // delay.
        QTest::mouseClick(screen->searchBtn(), Qt::LeftButton);
        waitLoaded(screen);
        cell = qobject_cast<QVXPTTournamentCell*>(screen->tableView()->cellAt(0, 0));
    }
    // The popover runs its handlers once the click has returned.
    void pickEntry(QVXPTSearchViewController* s, QPushButton* button, int index) {
        // The count is taken before the click and compared afterwards, so earlier requests needn't
        // be cleared. With 4 requests on record, for example, the wait ends at the fifth.
        const auto before = lists().size();
        QTest::mouseClick(button, Qt::LeftButton);
        QVERIFY(s->popover());
        // The popover's view has to be loaded before its buttons are read, as they are taken from
        // it by index just below.
        s->popover()->loadViewIfNeeded();
        QVXRoundedButton* entry = s->popover()->btnStaticArray().at(index);
        entry->clickHandler()(entry);
        // The request may not have started when the handler returns. Waiting for it first keeps
        // waitLoaded() from passing on a table that is still idle with the previous result.
        QTRY_VERIFY_WITH_TIMEOUT(lists().size() > before, 5000);
        waitLoaded(s);
    }
    // The home, then its entry of the given kind, through the home's own rows.
    QVXPTHomeViewController* openHome() {
        // Settling after the screen change lets the home's own calls finish, so clickEntry() finds
        // its rows filled. The result is null if another screen is current, which callers check.
        mainView()->showPrivateTournaments();
        auto* home = qobject_cast<QVXPTHomeViewController*>(current());
        settle();
        return home;
    }
    // Looks through the top, left and right tables in that order and clicks the first row of the
    // wanted kind, so tests don't depend on where the home places an entry. With no such row it
    // records a failure and returns, and the test itself continues.
    static void clickEntry(QVXPTHomeViewController* home, Kind kind) {
        for (auto table : {PTHomeRows::Table::top, PTHomeRows::Table::left, PTHomeRows::Table::right}) {
            const auto rows = home->rowsOf(table);
            for (int r = 0; r < rows.size(); ++r)
                if (rows[r].kind == kind) {
                    // Returns right after the click, since the click can replace the home by
                    // another screen and the remaining rows are then of no interest.
                    home->clickRow(table, r);
                    return;
                }
        }
        QFAIL("no entry");
    }

private Q_SLOTS:
    void initTestCase() {
        // Dates and countdown texts depend on the zone and the locale. Both are fixed once, before
        // any session or window exists, so that a machine's own settings don't alter the texts or
        // their widths.
        qputenv("TZ", "Europe/Paris");
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }
    // Runs before each test, and before each row of a data-driven one. The order counts: the
    // session is installed and signed in before the window opens, and the screens are registered
    // before showMain(), because they are later created by name.
    void init() {
        f = std::make_unique<LocalSessionFixtureFor<WindowSessionShell>>();
        QVERIFY(f->installSession());
        QVERIFY(f->signIn(5000));
        f->openWindow();
        QVXMainViewController::registerScreens();
        PrivateScreens::registerScreens();
        f->window->resize(1280, 800);
        f->window->show();
        // Geometry and visibility checks need a window that is really on screen, so the tests wait
        // for its exposure.
        QVERIFY(QTest::qWaitForWindowExposed(f->window.get()));
        wc().showMain();
        QVERIFY(mainView());
    }
    // Undoes init() in reverse: the shared popups go first, while the window and session they may
    // refer to still exist, then the session stops, and the fixture is destroyed last. It also
    // runs after a failed init(), where f is already set by that function's first statement.
    void cleanup() {
        QVXPopupManager::resetShared();
        f->stopSession();
        f.reset();
    }

    // Follows one path from the home through typing and all the filters to a protected run. Alpha
    // is built to pass each filter, while beta differs in ranking, number of deals and access, so
    // the final list can hold alpha alone.
    void searchFiltersAndEntry() {
        LocalPrivateStore::RunSpec alpha;
        alpha.name = QStringLiteral("Club Alpha");
        alpha.startsInSecs = -600;
        alpha.durationMinutes = 120;
        alpha.accessRule = QStringLiteral("password");
        alpha.password = QStringLiteral("alpha pw");
        alpha.nbDeals = 12;
        const QString alphaID = store().addRun(alpha);
        LocalPrivateStore::RunSpec beta;
        beta.name = QStringLiteral("Club Beta");
        beta.startsInSecs = -600;
        beta.durationMinutes = 120;
        beta.rankingType = 1;
        beta.nbDeals = 6;
        store().addRun(beta);

        QVXPTHomeViewController* home = openHome();
        QVERIFY(home);
        // Cleared just before the entry is clicked, so the count of 1 below covers the search
        // screen's opening and not the home's calls.
        f->local->server().clearRequests();
        clickEntry(home, Kind::topEntry);
        auto* screen = qobject_cast<QVXPTSearchViewController*>(current());
        QVERIFY(screen);
        waitLoaded(screen);
        // Shown: everything, whatever the text.
        QCOMPARE(lists().size(), 1);
        // Compares the whole object, so a field that is missing, added or of another type fails
        // too: the number of deals is an empty string here, while the ranking is the number 0.
        QCOMPARE(lastList(), (QJsonObject{{"search", ""},
                                          {"nbDeals", ""},
                                          {"rankingType", 0},
                                          {"accessRule", ""},
                                          {"countryCode", ""},
                                          {"offset", 0},
                                          {"nbMax", 100},
                                          {"favorite", false}}));
        QCOMPARE(screen->btnCountry()->text(), L(QStringLiteral("All")) + QStringLiteral(" \u25BC"));

        // Quick typing leads to one search, a second after the last key.
        f->local->server().clearRequests();
        // Two characters are under the minimum of three, so the button stays disabled; the next
        // two make "Club", four characters, and enable it. The timer is restarted by typing, and
        // its delay is read as an interval of 1000 ms.
        QTest::keyClicks(screen->searchBar(), QStringLiteral("Cl"));
        QVERIFY(!screen->searchBtn()->isEnabled());
        QTest::keyClicks(screen->searchBar(), QStringLiteral("ub"));
        QVERIFY(screen->searchBtn()->isEnabled());
        QVERIFY(screen->timer()->isActive());
        QCOMPARE(screen->timer()->interval(), 1000);
        // Nothing is clicked here, so the request can only come from the timer. Its text must be
        // the whole "Club" and not the "Cl" typed first.
        QTRY_COMPARE_WITH_TIMEOUT(lists().size(), 1, 5000);
        QCOMPARE(lastList().value(QStringLiteral("search")).toString(), QStringLiteral("Club"));
        waitLoaded(screen);
        QVERIFY(names(screen).contains(QStringLiteral("Club Alpha")));
        QVERIFY(names(screen).contains(QStringLiteral("Club Beta")));

        // The filter button gives way to the row of filters, which must be visible before
        // pickEntry() can click them.
        QTest::mouseClick(screen->filterButton(), Qt::LeftButton);
        QVERIFY(!screen->filterButton()->isVisible());
        QVERIFY(screen->btnDeals()->isVisible());
        // An entry's index is not the value sent: entry 1 of the rankings sends 2, entry 3 of the
        // deals sends "10-20", and entry 2 of the access rules sends "password". Alpha's 12 deals
        // lie within 10-20, beta's 6 do not.
        pickEntry(screen, screen->btnRankings(), 1);
        QCOMPARE(lastList().value(QStringLiteral("rankingType")).toInteger(), 2);
        QCOMPARE(screen->btnRankings()->text(), L(QStringLiteral("IMPRanking")) + QStringLiteral(" \u25BC"));
        pickEntry(screen, screen->btnDeals(), 3);
        QCOMPARE(lastList().value(QStringLiteral("nbDeals")).toString(), QStringLiteral("10-20"));
        QCOMPARE(screen->btnDeals()->text(), L(QStringLiteral("num_10_20")) + QStringLiteral(" \u25BC"));
        pickEntry(screen, screen->btnAccess(), 2);
        QCOMPARE(lastList().value(QStringLiteral("accessRule")).toString(), QStringLiteral("password"));
        const int fr = int(screen->sortedCountryCodes().indexOf(QStringLiteral("FR")));
        // indexOf() gives -1 for a code that isn't in the list; the first place is refused as
        // well, so the choice made below is a real change from the initial one.
        QVERIFY(fr > 0);
        screen->countryBox()->setCurrentIndex(fr);
        // QComboBox emits activated() only for a user's choice, not for setCurrentIndex(), so the
        // signal is sent by hand to start the search.
        Q_EMIT screen->countryBox()->activated(fr);
        waitLoaded(screen);
        QCOMPARE(lastList().value(QStringLiteral("countryCode")).toString(), QStringLiteral("FR"));
        QVERIFY(screen->btnCountry()->text().contains(screen->countryBox()->itemText(fr)));
        // The filters add up: each request keeps the earlier choices and the text "Club", and only
        // alpha is left.
        QCOMPARE(names(screen), QStringList{QStringLiteral("Club Alpha")});
        // A started run counts down to its end on the category's colour.
        auto* row = qobject_cast<QVXPTTournamentCell*>(screen->tableView()->cellAt(0, 0));
        QVERIFY(row && row->vLabel()->text().contains(L(QStringLiteral("Remaining time"))));
        QCOMPARE(row->vLabelBackground(), *UIDefs::colorForCategory(15, false));
        QVERIFY(row->showsLock());
        saveScreenshot(f->window.get(), QStringLiteral("private_search_filters_1280x800"));
        f->window->resize(800, 600);
        // Gives the layout a moment to follow the new size before the picture is taken.
        QTest::qWait(50);
        saveScreenshot(f->window.get(), QStringLiteral("private_search_filters_800x600"));
        f->window->resize(1280, 800);

        // A protected run asks for its password in a masked prompt, then opens.
        screen->selectRow(rowOf(screen, alphaID));
        // The prompt is already the current popup when selectRow() returns, so no wait is needed.
        // The table's selection must be empty by then too, although the run hasn't been opened.
        auto* prompt = qobject_cast<QVXPopupBasic*>(wc().currentPopup());
        QVERIFY(prompt && prompt->txtField());
        QCOMPARE(prompt->txtField()->echoMode(), QLineEdit::Password);
        QVERIFY(screen->tableView()->selectionModel()->selectedRows().isEmpty());
        QTest::keyClicks(prompt->txtField(), QStringLiteral("alpha pw"));
        // Return submits the prompt. The server has to accept the password before the screen
        // changes, hence the wait for the tournament's own screen.
        QTest::keyClick(prompt->txtField(), Qt::Key_Return);
        QTRY_VERIFY_WITH_TIMEOUT(qobject_cast<QVXPTTournamentViewController*>(current()), 5000);
        // Checking the ID as well proves that the run behind the selected row was opened, and not
        // merely some tournament.
        QCOMPARE(
            qobject_cast<QVXPTTournamentViewController*>(current())->data()->tournament()->tournamentID(),
            alphaID);
    }

    // Covers the minimum length of a search, the two messages of an empty list, and the favourite
    // star, which belongs to the settings shared by two runs and not to a single run.
    void shortTextsAndFavourites() {
        LocalPrivateStore::RunSpec beta;
        beta.name = QStringLiteral("Club Beta");
        beta.startsInSecs = -600;
        beta.durationMinutes = 120;
        const QString first = store().addRun(beta);
        // The next run of the same settings, two days ahead.
        LocalPrivateStore::RunSpec next;
        // A run's ID is one letter followed by a number, and mid(1) drops the letter: a letter
        // followed by 12 gives 12. Sharing settings gives both runs the same name and the same
        // favourite state.
        next.sameSettingsAs = first.mid(1).toInt();
        next.startsInSecs = 2 * 86400;
        const QString later = store().addRun(next);

        mainView()->showViewController(ScreenFactory::create(QStringLiteral("QVXPTSearchViewController")));
        auto* screen = qobject_cast<QVXPTSearchViewController*>(current());
        QVERIFY(screen);
        waitLoaded(screen);

        // Two characters: no call, the minimum in the empty list.
        f->local->server().clearRequests();
        QTest::keyClicks(screen->searchBar(), QStringLiteral("Cl"));
        // Calls the timer's handler directly instead of waiting a second for it. With two
        // characters it must empty the list and show the minimum, without sending a request.
        screen->timerFired();
        QCOMPARE(lists().size(), 0);
        QVERIFY(screen->listed().isEmpty());
        NoResultViewX* noResult = screen->tableView()->noResultView();
        QVERIFY(noResult->isVisibleTo(screen->tableView()));
        QCOMPARE(noResult->message()->text(), LF(QStringLiteral("mincharacters"), qint64(3)));
        // An empty field isn't treated as a text that is too short: the message changes from the
        // minimum to the plain one for no results, and still nothing is sent.
        screen->searchBar()->clear();
        screen->timerFired();
        QCOMPARE(lists().size(), 0);
        QVERIFY(noResult->isVisibleTo(screen->tableView()));
        QCOMPARE(noResult->message()->text(), L(QStringLiteral("No results...")));

        QTest::keyClicks(screen->searchBar(), QStringLiteral("club beta"));
        QTest::mouseClick(screen->searchBtn(), Qt::LeftButton);
        waitLoaded(screen);
        // One request since the record was cleared above, which confirms that neither the short
        // text nor the empty one led to a late call. The text in lower case finds both runs named
        // "Club Beta".
        QCOMPARE(lists().size(), 1);
        QCOMPARE(screen->listed().size(), 2);
        // Read before the star is clicked; the count is compared with this value plus one
        // afterwards, so the test doesn't rely on how many followers a new run starts with.
        const qint64 followers = screen->listed().first()->properties()->nbPlayersFavorite();

        // A run ahead only clears the selection.
        screen->selectRow(rowOf(screen, later));
        QVERIFY(screen->tableView()->selectionModel()->selectedRows().isEmpty());
        QCOMPARE(current(), static_cast<QVXViewController*>(screen));

        auto* cell = qobject_cast<QVXPTTournamentCell*>(screen->tableView()->cellAt(rowOf(screen, first), 0));
        QVERIFY(cell);
        QCOMPARE(cell->favoriteImageName(), QStringLiteral("star-plus"));
        QVERIFY(cell->arrow()->isVisibleTo(cell));
        // One click on the first run's star must mark both runs, as they share their settings, and
        // raise the follower count by exactly one: from 0, for instance, to 1 and not to 2.
        QTest::mouseClick(cell->favBtn(), Qt::LeftButton);
        settle();
        for (const auto& run : screen->listed()) {
            QVERIFY(run->favorite());
            QCOMPARE(run->properties()->nbPlayersFavorite(), followers + 1);
        }
        // The store is asked too, so the star can't be a change on the screen alone.
        QVERIFY(
            store().isFavorite(f->playerID, screen->listed().first()->properties()->propertiesID().value()));
        // The other run's cell, which wasn't clicked, has to show the new star as well. The arrow
        // hint beside it is gone once the settings are a favourite.
        auto* again =
            qobject_cast<QVXPTTournamentCell*>(screen->tableView()->cellAt(rowOf(screen, later), 0));
        QVERIFY(again);
        QCOMPARE(again->favoriteImageName(), QStringLiteral("star-on"));
        QVERIFY(!again->arrow()->isVisibleTo(again));

        // Favourites only.
        f->local->server().clearRequests();
        // The text "club beta" is still in the field, so the favourites filter adds to it; both
        // runs pass, thanks to their shared favourite state.
        QTest::mouseClick(screen->btnFavorite(), Qt::LeftButton);
        waitLoaded(screen);
        QCOMPARE(screen->favoriteImageName(), QStringLiteral("icon-filter-on"));
        QVERIFY(lastList().value(QStringLiteral("favorite")).toBool());
        QCOMPARE(screen->listed().size(), 2);

        // Gone from view: the delay stops.
        QTest::keyClick(screen->searchBar(), Qt::Key_A);
        QVERIFY(screen->timer()->isActive());
        // Called directly, without a real change of screen. A timer left running would start a
        // search for a screen that is no longer shown.
        screen->viewWillDisappear();
        QVERIFY(!screen->timer()->isActive());
    }

    // At 800x600 a row with long texts keeps them apart from its time badge, each ending in "…"
    // where it must give way; the search field shows its whole placeholder; a start 6 hours and 20
    // seconds ahead keeps its minutes.
    void narrowRowsKeepTheirTexts() {
        LocalPrivateStore::RunSpec run;
        run.name = QStringLiteral("Tuesday evening club tournament");
        run.ownerPseudo = QStringLiteral("host_with_a_long_name");
        // The text reads "6h 0m" while between 21600 and 21660 seconds remain. Starting at 21620
        // leaves 20 seconds for the set-up and the search before the hours would drop to 5.
        run.startsInSecs = 6 * 3600 + 20;
        run.rankingType = 1;
        run.nbDeals = 15;
        store().addRun(run);
        mainView()->showViewController(ScreenFactory::create(QStringLiteral("QVXPTSearchViewController")));
        auto* screen = qobject_cast<QVXPTSearchViewController*>(current());
        QVERIFY(screen);
        waitLoaded(screen);
        f->window->resize(800, 600);
        QTRY_COMPARE(f->window->width(), 800);
        QTest::qWait(50);
        QLineEdit* search = screen->searchBar();
        // The placeholder is measured in the field's own font, so the check holds whichever font
        // the platform supplies.
        QVERIFY(search->width() >= search->fontMetrics().horizontalAdvance(search->placeholderText()));
        QTest::keyClicks(search, QStringLiteral("tuesday"));
        QTest::mouseClick(screen->searchBtn(), Qt::LeftButton);
        waitLoaded(screen);
        auto* cell = qobject_cast<QVXPTTournamentCell*>(screen->tableView()->cellAt(0, 0));
        QVERIFY(cell);
        // Handles pending layout events, so that the positions read below are those of the
        // finished row.
        QCoreApplication::processEvents();
        const QWidget* band = cell->findChild<QWidget*>(QStringLiteral("vLabelBand"));
        QVERIFY(band);
        // The badge and the labels can have different parents, so each is mapped into the cell's
        // coordinates before the rectangles are compared.
        const QRect badge(band->mapTo(cell, QPoint(0, 0)), band->size());
        for (const char* name : {"lblTourName", "lblOwnerName", "lbl2"}) {
            const auto* label = cell->findChild<QLabel*>(QLatin1String(name));
            QVERIFY(label);
            // Uses the label's full rectangle and not just its text, so even blank label space may
            // not reach under the badge.
            const QRect text(label->mapTo(cell, QPoint(0, 0)), label->size());
            QVERIFY2(!text.intersects(badge), name);
            // What does not fit ends in an ellipsis, never cut inside a letter.
            const QString shown =
                label->fontMetrics().elidedText(label->text(), Qt::ElideRight, label->width());
            QVERIFY2(shown == label->text() || shown.endsWith(QChar(0x2026)), name);
            // The elided text above is only computed from the label's width. The label's type ties
            // it to what is painted, since a plain QLabel would clip a long text without an
            // ellipsis.
            QVERIFY2(qobject_cast<const ElidedLabel*>(label), name);
        }
        QTRY_VERIFY_WITH_TIMEOUT(cell->vLabel()->text().contains(QStringLiteral("6h 0m")), 5000);
        saveScreenshot(f->window.get(), QStringLiteral("private_search_long_row_800x600"));
        // Goes beyond the three labels of this row: the whole window is searched for text faults,
        // and those found are listed line by line in the failure message.
        const QStringList faults = shownTextFaults(f->window.get());
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
        f->window->resize(1280, 800);
    }

    // At 800x600 a row whose start is days ahead reads its short name and its whole settings: the
    // settings give way only to the counts beside them, not to the wide start date above those.
    void settingsReadBesideTheCounts() {
        LocalPrivateStore::RunSpec run;
        run.name = QStringLiteral("Qzx 14");
        // A start five days ahead shows a date, which is wider than a short countdown and so
        // presses harder on the texts beside it.
        run.startsInSecs = 5 * 86400;
        run.rankingType = 1;
        run.nbDeals = 25;
        run.recurrence = QStringLiteral("weekly");
        store().addRun(run);
        QVXPTTournamentCell* cell = nullptr;
        firstFoundAt800x600(cell);
        QVERIFY(cell);
        const auto* settings = cell->findChild<QLabel*>(QStringLiteral("lbl2"));
        const auto* stars = cell->findChild<QLabel*>(QStringLiteral("lblStar"));
        QVERIFY(settings && stars);
        // A cell can exist before it is laid out. Without a real width the elision below would be
        // computed for zero pixels.
        QTRY_VERIFY(cell->isVisible() && settings->width() > 0);
        QVERIFY(settings->text().contains(QStringLiteral("25")));
        // Eliding to the label's own width gives back the same text only when all of it fits. The
        // cast gives both list entries one pointer type, which the braced list needs.
        for (const QLabel* label : {static_cast<const QLabel*>(cell->lblTourName()), settings})
            QCOMPARE(label->fontMetrics().elidedText(label->text(), Qt::ElideRight, label->width()),
                     label->text());
        // Compares the settings' right edge with the left edge of the star count, both in the
        // cell's coordinates. Settings starting at 100 and 200 wide end at 300, so the count may
        // start at 300 or later.
        QVERIFY(settings->mapTo(cell, QPoint(settings->width(), 0)).x() <=
                stars->mapTo(cell, QPoint(0, 0)).x());
        saveScreenshot(f->window.get(), QStringLiteral("private_search_dated_row_800x600"));
        f->window->resize(1280, 800);
    }

    // At 800x600 a name loses a letter only once the start date beside it has given up the blank
    // around its own text, whose every letter still shows.
    void nameGivesWayAfterTheDatesBlank() {
        LocalPrivateStore::RunSpec run;
        // Long enough to be elided at this width, and starting with the "Qzx" that the shared
        // helper searches for.
        run.name = QStringLiteral("Qzx Trophy of the Wednesday club");
        run.startsInSecs = 5 * 86400;
        store().addRun(run);
        QVXPTTournamentCell* cell = nullptr;
        firstFoundAt800x600(cell);
        QVERIFY(cell);
        const QLabel* name = cell->lblTourName();
        const QLabel* date = cell->vLabel();
        const QWidget* band = cell->findChild<QWidget*>(QStringLiteral("vLabelBand"));
        QVERIFY(band);
        QTRY_VERIFY(cell->isVisible() && name->width() > 0 && !date->text().trimmed().isEmpty());
        // The name has to be shortened already, or the test would say nothing: with room to spare,
        // the date would be free to keep its blank.
        QVERIFY(name->fontMetrics().elidedText(name->text(), Qt::ElideRight, name->width()) != name->text());
        // The trimmed text is the least width the date can take without losing a letter; padding
        // spaces in the label's text don't count.
        const int dateText = date->fontMetrics().horizontalAdvance(date->text().trimmed());
        QVERIFY2(date->width() >= dateText, qPrintable(date->text()));
        // Accepts one pixel of rounding. For a text 90 wide, a label of 90 or 91 passes; one of 95
        // passes only if the band around it is already at its minimum width and can shrink no
        // further.
        QVERIFY2(date->width() <= dateText + 1 || band->width() <= band->minimumWidth(),
                 qPrintable(QStringLiteral("%1 wide for %2").arg(date->width()).arg(dateText)));
    }

    // At 800x600 a name of the longest kind gives way before its owner: a short pseudo reads whole,
    // a long one keeps its first letters before the ellipsis.
    void ownerReadsBesideALongName_data() {
        // Each row runs as a test of its own, with a new session and store, so the run of the
        // first is not in the list of the second.
        QTest::addColumn<QString>("pseudo");
        QTest::addColumn<bool>("whole");
        QTest::newRow("short pseudo") << QStringLiteral("Guest1") << true;
        QTest::newRow("long pseudo") << QStringLiteral("host_with_a_long_name") << false;
    }
    void ownerReadsBesideALongName() {
        QFETCH(QString, pseudo);
        QFETCH(bool, whole);
        LocalPrivateStore::RunSpec run;
        // The name mixes a Latin start, which the search for "qzx" finds, with a long Cyrillic
        // text that can't fit at this width.
        run.name = QStringLiteral("Qzx Турнир по бриджу для друзей клу");
        run.ownerPseudo = pseudo;
        run.startsInSecs = -600;
        store().addRun(run);
        QVXPTTournamentCell* cell = nullptr;
        firstFoundAt800x600(cell);
        QVERIFY(cell);
        const auto* owner = cell->findChild<QLabel*>(QStringLiteral("lblOwnerName"));
        QVERIFY(owner);
        QTRY_VERIFY(cell->isVisible() && owner->width() > 0);
        const QString shown = owner->fontMetrics().elidedText(owner->text(), Qt::ElideRight, owner->width());
        // One comparison serves both rows: the short pseudo must be shown unshortened, and the
        // long one must really be shortened, so a row that happened to have room for it fails too.
        QCOMPARE(shown == owner->text(), whole);
        // Beyond the dash, the ellipsis and the space: at least the pseudo's first four letters.
        QVERIFY2(whole || shown.size() >= 4 + 4, qPrintable(shown));
        // In both rows the name must end in an ellipsis. Otherwise the owner would have been read
        // beside a name that left it enough room anyway.
        const QString name = cell->lblTourName()->fontMetrics().elidedText(
            cell->lblTourName()->text(), Qt::ElideRight, cell->lblTourName()->width());
        QVERIFY(name.endsWith(QChar(0x2026)));
        saveScreenshot(f->window.get(),
                       QStringLiteral("private_search_owner_%1_800x600").arg(whole ? "short" : "long"));
        f->window->resize(1280, 800);
    }

    // However short a row's name, its owner follows it at the same distance as in every other row.
    void ownerFollowsTheName() {
        // This local list hides the static names() helper within the test. The lengths differ
        // widely, so an owner placed at a fixed column would show up as unequal gaps.
        const QStringList names{"Qzx", "Qzx cup", "Qzx club evening twelve"};
        for (const QString& name : names)
            store().addRun({.name = name, .startsInSecs = -600});
        mainView()->showViewController(ScreenFactory::create(QStringLiteral("QVXPTSearchViewController")));
        auto* screen = qobject_cast<QVXPTSearchViewController*>(current());
        QVERIFY(screen);
        waitLoaded(screen);
        QTest::keyClicks(screen->searchBar(), QStringLiteral("qzx"));
        QTest::mouseClick(screen->searchBtn(), Qt::LeftButton);
        waitLoaded(screen);
        // The search must find exactly the runs added here, as the loop below takes one table row
        // for each name.
        QCOMPARE(screen->listed().size(), names.size());
        QList<int> gaps;
        for (int r = 0; r < names.size(); ++r) {
            auto* cell = qobject_cast<QVXPTTournamentCell*>(screen->tableView()->cellAt(r, 0));
            QVERIFY(cell);
            QTRY_VERIFY(cell->isVisible() && cell->lblTourName()->width() > 0);
            // The name is read from the cell itself, so the order in which the runs are listed
            // doesn't matter.
            const QLabel* name = cell->lblTourName();
            const auto* owner = cell->findChild<QLabel*>(QStringLiteral("lblOwnerName"));
            QVERIFY(owner);
            // Measures to the end of the text and not of the label, which may be wider. A text
            // that starts at 60 and is 40 wide ends at 100; with the owner at 108 the gap is 8,
            // and the other rows may then have 7 to 9.
            const int nameEnd = name->mapTo(cell, name->contentsRect().topLeft()).x() +
                                name->fontMetrics().horizontalAdvance(name->text());
            gaps << owner->mapTo(cell, QPoint(0, 0)).x() - nameEnd;
        }
        // A pixel either way is the rounding of the text's width.
        for (const int gap : std::as_const(gaps))
            QVERIFY2(std::abs(gap - gaps.first()) <= 1, qPrintable(QString::number(gap)));
    }

    // The star of one's own tournament does nothing at all.
    void ownStarSendsNothing() {
        LocalPrivateStore::RunSpec mine;
        mine.name = QStringLiteral("Alice Club");
        mine.startsInSecs = -600;
        // Ownership is decided by the player's ID, so giving the run the signed-in player's ID is
        // what makes it her own.
        mine.ownerID = f->playerID;
        store().addRun(mine);
        mainView()->showViewController(ScreenFactory::create(QStringLiteral("QVXPTSearchViewController")));
        auto* screen = qobject_cast<QVXPTSearchViewController*>(current());
        QVERIFY(screen);
        waitLoaded(screen);
        QTest::keyClicks(screen->searchBar(), QStringLiteral("alice club"));
        QTest::mouseClick(screen->searchBtn(), Qt::LeftButton);
        waitLoaded(screen);
        QCOMPARE(screen->listed().size(), 1);
        auto* cell = qobject_cast<QVXPTTournamentCell*>(screen->tableView()->cellAt(0, 0));
        QVERIFY(cell);
        QTest::mouseClick(cell->favBtn(), Qt::LeftButton);
        // Compared at once, without settle(): waiting would let a call finish and hide that it had
        // been started.
        QCOMPARE(wc().activityHolds(), 0);
        QVERIFY(!wc().currentPopup());
        QVERIFY(!screen->listed().first()->favorite());
    }

    // Walks through the manage screen: which buttons a tournament offers, a password change that
    // is refused and then repeated, a removal cancelled and then confirmed, and the way to the
    // creation screen. The weekly run is still ahead and protected; the one-off has begun ten
    // minutes ago.
    void ownTournaments() {
        LocalPrivateStore::RunSpec weekly;
        weekly.name = QStringLiteral("Alice Weekly");
        weekly.recurrence = QStringLiteral("weekly");
        weekly.startsInSecs = 7200;
        weekly.accessRule = QStringLiteral("password");
        weekly.password = QStringLiteral("old pw");
        weekly.ownerID = f->playerID;
        weekly.ownerPseudo = QStringLiteral("alice");
        const QString weeklyID = store().addRun(weekly);
        LocalPrivateStore::RunSpec once;
        once.name = QStringLiteral("Alice Once");
        once.startsInSecs = -600;
        once.ownerID = f->playerID;
        once.ownerPseudo = QStringLiteral("alice");
        store().addRun(once);

        QVXPTHomeViewController* home = openHome();
        QVERIFY(home);
        QCOMPARE(home->data()->nbPlayerTournaments(), 2);
        clickEntry(home, Kind::bottomEntry);
        auto* screen = qobject_cast<QVXPTManageViewController*>(current());
        QVERIFY(screen);
        settle();
        // Two tournaments and the closing create row make three. The rows are expected in the
        // order weekly, one-off, create, which the indexes below rely on.
        QCOMPARE(screen->rows().size(), 3);
        QCOMPARE(screen->tableview()->count(), 3);
        auto* weeklyCell = qobject_cast<QVXPTManageCell*>(screen->cellAt(0));
        auto* onceCell = qobject_cast<QVXPTManageCell*>(screen->cellAt(1));
        QVERIFY(weeklyCell && onceCell);
        QCOMPARE(weeklyCell->label1()->text(), QStringLiteral("Alice Weekly"));
        QVERIFY(weeklyCell->btnDelete()->isVisibleTo(weeklyCell) &&
                weeklyCell->btnPassword()->isVisibleTo(weeklyCell));
        QVERIFY(weeklyCell->showsLock());
        // A one-off that began: nothing to press, and no room kept for it.
        QVERIFY(!onceCell->btnDelete()->isVisibleTo(onceCell) &&
                !onceCell->btnPassword()->isVisibleTo(onceCell));
        // Hiding the buttons isn't enough: the height kept for them must be zero, and the list
        // item's size hint must be smaller than that of the row with buttons.
        QCOMPARE(onceCell->btnDeleteH(), 0);
        QVERIFY(screen->tableview()->item(1)->sizeHint().height() <
                screen->tableview()->item(0)->sizeHint().height());
        // The list is the managing; its last button only creates.
        auto* createCell = qobject_cast<QVXPTManageCreateCell*>(screen->cellAt(2));
        QVERIFY(createCell);
        QCOMPARE(createCell->btn()->title(), QStringLiteral("Create a private tournament"));
        saveScreenshot(f->window.get(), QStringLiteral("private_manage_1280x800"));
        f->window->resize(800, 600);
        QTest::qWait(50);
        saveScreenshot(f->window.get(), QStringLiteral("private_manage_800x600"));
        f->window->resize(1280, 800);

        // A new password, masked; refused, the prompt comes back after the error with it; sent
        // again, the old one no longer opens the run to a newcomer.
        QTest::mouseClick(weeklyCell->btnPassword(), Qt::LeftButton);
        auto* prompt = qobject_cast<QVXPopupBasic*>(wc().currentPopup());
        QVERIFY(prompt && prompt->txtField());
        // The error takes the prompt's place for a while. QPointer turns null if the prompt is
        // destroyed meanwhile, so its survival can be checked before the plain pointer is used
        // again.
        const QPointer<QVXPopupBasic> alive(prompt);
        QCOMPARE(prompt->txtField()->echoMode(), QLineEdit::Password);
        QTest::keyClicks(prompt->txtField(), QStringLiteral("new pw"));
        // Queued before Return is pressed, so this change is answered with an error. The second
        // attempt finds no scripted answer left and reaches the store.
        f->local->server().enqueueAnswer("tournament", "changePasswordPrivateTournament",
                                         ScriptedAnswer::exception("COMMON_INTERNAL_SERVER_ERROR", "no"));
        QTest::keyClick(prompt->txtField(), Qt::Key_Return);
        QTRY_VERIFY_WITH_TIMEOUT(wc().currentPopup() != prompt, 5000);
        // The current popup can be none at all between the prompt and the error, which already
        // ends the wait above; the error is read only once the activity is over.
        QTRY_COMPARE(wc().activityHolds(), 0);
        auto* error = qobject_cast<QVXPopupBasic*>(wc().currentPopup());
        QVERIFY(error);
        // A popup's buttons are in one of two arrays. The last button of the static array is used
        // if there is one, otherwise the last of the other array.
        QTest::mouseClick(error->btnStaticArray().isEmpty() ? error->btnArray().last()
                                                            : error->btnStaticArray().last(),
                          Qt::LeftButton);
        QVERIFY(alive);
        QTRY_COMPARE_WITH_TIMEOUT(wc().currentPopup(), static_cast<QVXViewController*>(prompt), 5000);
        // The prompt must be the current popup with nothing stacked behind it, or closing it would
        // bring up another.
        QCOMPARE(wc().countPopupStack(), 0);
        QCOMPARE(prompt->txtField()->text(), QStringLiteral("new pw"));
        // The refused change left the store as it was. This is checked before sending again, so
        // that the change found afterwards must come from the second attempt.
        QVERIFY(store().passwordOpens(weeklyID, QStringLiteral("old pw")));
        // The text is still in the field, so Return alone repeats the request.
        QTest::keyClick(prompt->txtField(), Qt::Key_Return);
        QTRY_COMPARE_WITH_TIMEOUT(
            popupText(), LF(QStringLiteral("PTChangePasswordMessage"), QStringLiteral("Alice Weekly")), 5000);
        QVERIFY(!store().passwordOpens(weeklyID, QStringLiteral("old pw")));
        QVERIFY(store().passwordOpens(weeklyID, QStringLiteral("new pw")));
        wc().closePopup(true);

        // Cancel sends nothing.
        auto& server = f->local->server();
        // From here on the record holds only what the two delete clicks cause; the order of
        // removal and reading is later judged from it.
        server.clearRequests();
        QTest::mouseClick(weeklyCell->btnDelete(), Qt::LeftButton);
        auto* confirm = qobject_cast<QVXPopupBasic*>(wc().currentPopup());
        QVERIFY(confirm);
        QCOMPARE(confirm->explStr, LF(QStringLiteral("deleteConfirmation"), QStringLiteral("Alice Weekly")));
        // The first button cancels and the last one confirms, here and in the second round below.
        QTest::mouseClick(confirm->btnStaticArray().first(), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!wc().currentPopup(), 5000);
        QVERIFY(
            server
                .requestsTo(QStringLiteral("tournament"), QStringLiteral("removePrivateTournamentProperties"))
                .isEmpty());

        // Yes: removed, the list read again, then the message.
        weeklyCell = qobject_cast<QVXPTManageCell*>(screen->cellAt(0));
        QTest::mouseClick(weeklyCell->btnDelete(), Qt::LeftButton);
        confirm = qobject_cast<QVXPopupBasic*>(wc().currentPopup());
        QVERIFY(confirm);
        QTest::mouseClick(confirm->btnStaticArray().last(), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(screen->properties()->size(), 1, 5000);
        settle();
        const auto requests = server.requests();
        // Both start at -1, so the check fails if either request is missing. Each ends up as the
        // index of the last request of its kind: a removal at 0 and a reading at 1 pass, while a
        // list read only before the removal does not.
        int removed = -1;
        int reread = -1;
        for (int i = 0; i < requests.size(); ++i) {
            if (requests[i].endPoint == QLatin1String("removePrivateTournamentProperties"))
                removed = i;
            if (requests[i].endPoint == QLatin1String("getPlayerPrivateTournamentProperties"))
                reread = i;
        }
        QVERIFY(removed >= 0 && reread > removed);
        QTRY_COMPARE_WITH_TIMEOUT(
            popupText(), LF(QStringLiteral("PTDeleteTournamentMessage"), QStringLiteral("Alice Weekly")),
            5000);
        wc().closePopup(true);
        // One tournament and the create row are left, so the create row has moved from index 2 to
        // index 1.
        QCOMPARE(screen->tableview()->count(), 2);

        // The create row opens the creation screen.
        auto* create = qobject_cast<QVXPTManageCreateCell*>(screen->cellAt(1));
        QVERIFY(create);
        QTest::mouseClick(create->btn(), Qt::LeftButton);
        QVERIFY(qobject_cast<QVXPTCreateViewController*>(current()));
    }

    // Only the owner manages a tournament; unknown settings and a one-off that began are refused.
    void rightsOnTheServer_data() {
        // The target is either a settings ID used as it stands or one of the words "own" and
        // "ownpw", which the test replaces with IDs known only after its runs are added.
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("target");
        QTest::addColumn<qint64>("code");
        QTest::newRow("another's password") << "changePassword"
                                            << "S15" << qint64(10231);
        QTest::newRow("another's removal") << "remove"
                                           << "S15" << qint64(10231);
        QTest::newRow("unknown removal") << "remove"
                                         << "S9999" << qint64(10226);
        QTest::newRow("unknown password") << "changePassword"
                                          << "S9999" << qint64(10226);
        QTest::newRow("started once") << "remove"
                                      << "own" << qint64(10229);
        QTest::newRow("short password") << "shortPassword"
                                        << "ownpw" << qint64(10001);
    }
    void rightsOnTheServer() {
        QFETCH(QString, method);
        QFETCH(QString, target);
        QFETCH(qint64, code);
        LocalPrivateStore::RunSpec own;
        own.name = QStringLiteral("Mine");
        // Without a recurrence and already begun a minute ago, this run is refused removal
        // although its owner asks for it.
        own.startsInSecs = -60;
        own.ownerID = f->playerID;
        const QString ownID = store().addRun(own);
        // Copied from the first run, so it keeps the owner; the name, start and access rule are
        // then replaced. Being an hour ahead, it isn't refused for having begun.
        LocalPrivateStore::RunSpec guarded = own;
        guarded.name = QStringLiteral("Mine guarded");
        guarded.startsInSecs = 3600;
        guarded.accessRule = QStringLiteral("password");
        guarded.password = QStringLiteral("pw");
        const QString guardedID = store().addRun(guarded);
        // Settings IDs start with "S" and take the number of the run's own ID: a run ID of one
        // letter and 42 gives "S42". Other targets pass unchanged.
        const QString id = target == QLatin1String("own")     ? QStringLiteral("S") + ownID.mid(1)
                           : target == QLatin1String("ownpw") ? QStringLiteral("S") + guardedID.mid(1)
                                                              : target;
        // Shared between the test and its callback, so an answer that comes after a timeout still
        // writes to memory that exists. The optional tells no answer yet apart from an accepted
        // call, which is stored as 0; a failure without an error object is stored as -1.
        auto outcome = std::make_shared<std::optional<qint64>>();
        const auto done = [outcome](bool result, const ErrorPtr& error) {
            *outcome = result ? 0 : (error ? error->code() : -1);
        };
        // Calls the service directly, past the screens, since they hide the buttons for some of
        // these requests and the refusal has to come from behind them.
        TournamentService service(QVCore::sharedCore().coreServer());
        // Any method but "remove" changes the password. "shortPassword" sends a single character;
        // the others send three, so that their refusal concerns the tournament and not the
        // password's length.
        if (method == QLatin1String("remove"))
            service.removePrivateTournamentPropertiesWithPropertiesID(id, done);
        else
            service.changePasswordPrivateTournamentWithPropertiesID(
                id, method == QLatin1String("shortPassword") ? QStringLiteral("x") : QStringLiteral("xyz"),
                done);
        QTRY_VERIFY_WITH_TIMEOUT(outcome->has_value(), 5000);
        // For the short password any failure is accepted, whatever its code; the other rows must
        // match theirs exactly.
        if (code == 10001)
            QVERIFY(**outcome != 0);
        else
            QCOMPARE(**outcome, code);
    }
    // Its list of some two hundred countries stays inside a window lower than the screen, clear of
    // the button it drops from, as the other filters' popovers do, and opens at the country shown.
    void countryListInsideAShortWindow() {
        mainView()->showViewController(ScreenFactory::create(QStringLiteral("QVXPTSearchViewController")));
        auto* screen = qobject_cast<QVXPTSearchViewController*>(current());
        QVERIFY(screen);
        waitLoaded(screen);
        const QRect room = f->window->screen()->availableGeometry();
        // Takes two thirds of the screen's free height, at most 600: 1080 gives 600, and 720 gives
        // 480. The screen is then higher than the window, so a list fitted to the screen alone
        // could stick out of the window.
        f->window->resize(800, std::min(600, room.height() * 2 / 3));
        QTRY_VERIFY(f->window->height() < room.height());
        QTest::mouseClick(screen->filterButton(), Qt::LeftButton);
        QTRY_VERIFY(screen->btnCountry()->isVisible());
        const int fr = int(screen->sortedCountryCodes().indexOf(QStringLiteral("FR")));
        QVERIFY(fr > 0);
        // Sets the index without emitting activated(), so no search is started; it only gives the
        // list a country to open at, well down from its top.
        screen->countryBox()->setCurrentIndex(fr);
        QTest::mouseClick(screen->btnCountry(), Qt::LeftButton);
        // The view sits inside a popup window of its own. That is why the checks below use the
        // geometry of list->window(), in screen coordinates, and map the main window and the
        // button to the same.
        QAbstractItemView* list = screen->countryBox()->view();
        QTRY_VERIFY(list->isVisible());
        const QRect inside(f->window->mapToGlobal(QPoint(0, 0)), f->window->size());
        QVERIFY2(inside.contains(list->window()->geometry()),
                 qPrintable(QStringLiteral("list %1,%2 %3x%4 in a window %5,%6 %7x%8")
                                .arg(list->window()->x())
                                .arg(list->window()->y())
                                .arg(list->window()->width())
                                .arg(list->window()->height())
                                .arg(inside.x())
                                .arg(inside.y())
                                .arg(inside.width())
                                .arg(inside.height())));
        const QRect button(screen->btnCountry()->mapToGlobal(QPoint(0, 0)), screen->btnCountry()->size());
        QVERIFY(!list->window()->geometry().intersects(button));
        // The current entry's rectangle is in the viewport's coordinates. It must meet the visible
        // part, so a list that opened at its top with the country further down would fail.
        const QRect shown = list->visualRect(list->currentIndex());
        QVERIFY(list->viewport()->rect().intersects(shown));
        // Closed here, so that the popup isn't still open when cleanup() takes down the window it
        // belongs to.
        screen->countryBox()->hidePopup();
        QTRY_VERIFY(!list->isVisible());
    }
};

// Supplies main() with an application object and runs the private slots as tests. The class is
// declared in a source file, so its generated meta-object code has to be included after it.
QTEST_MAIN(TestPrivateSearch)
#include "tst_privatesearch.moc"
