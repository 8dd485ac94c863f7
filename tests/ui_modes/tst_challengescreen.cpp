/*
 * Drives the challenge screen for series categories 10 and 29 against the local server, checking
 * both what the player sees and what the client asks for. A test that needs past tournaments,
 * another total or a closed mode sets it in the server's store before opening the screen, because
 * the screen keeps the summary it fetched. Clearing the server's request log just before an action
 * makes the later counts cover that action alone. Replies arrive through the event loop, so checks
 * that depend on one poll with a timeout instead of reading at once. Expected rows come straight
 * from the store, which keeps them independent of the client's own parsing.
 */
#include "ModeScreenFixture.h"

#include "model/BridgeHelper.h"
#include "platform/UserDefaults.h"
#include "session/SessionSummaries.h"
#include "ui/kit/ArchiveListView.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/QVXRoundedButton.h"
#include "ui/modes/QVXChallengeElitesArchiveCell.h"
#include "ui/modes/QVXChallengeElitesTextCell.h"
#include "ui/modes/QVXChallengeElitesViewController.h"
#include "ui/shell/CategorySetup.h"
#include "ui/shell/QVXPopupBasic.h"

#include <QLabel>

using namespace qv;
using namespace qv::test;

// One fixture object serves every test function, so init and cleanup have to build and tear down
// the whole session around each; nothing may be carried from one test to the next.
class TestChallengeScreen : public QObject {
    Q_OBJECT

    ModeScreenFixture f;

    // Returns once the summary has arrived or a popup is up, and null when another screen is shown
    // or neither happens within five seconds. A non-null result therefore doesn't promise data:
    // modeUnavailable relies on getting the screen back with data() still null.
    QVXChallengeElitesViewController* open(qint64 category) {
        f.main()->showChallengeSerie(category);
        auto* screen = f.shown<QVXChallengeElitesViewController>();
        if (!screen ||
            !qv::test::waitFor([&] { return screen->data() != nullptr || f.wc().popupShown(); }, 5000))
            return nullptr;
        return screen;
    }
    static QVXRoundedButton* play(QWidget* s) {
        return s->findChild<QVXRoundedButton*>(QStringLiteral("playBtn"));
    }
    // The label must exist in the screen, as the lookup is dereferenced unchecked; a renamed label
    // crashes the test rather than failing a comparison.
    static QString text(QWidget* s, const char* name) {
        return s->findChild<QLabel*>(QLatin1String(name))->text();
    }
    static ArchiveListView* table(QWidget* s) {
        return s->findChild<ArchiveListView*>(QStringLiteral("tableView"));
    }
    // The archive rows as the local server lists them for alice.
    QJsonArray archives(qint64 category) {
        // The limit of 10 matches the number of archive rows the screen lists before its see-more
        // row, so index i here and table row i are the same tournament.
        return f.store().seriesSummary(f.account->playerID, category, 10).value("archives").toArray();
    }
    // An item view takes its mouse events on the viewport, and visualRect is in viewport
    // coordinates, so the click is sent there. The row has to be scrolled into view for the click
    // to land on it.
    static void clickRow(ArchiveListView* t, int row) {
        QTest::mouseClick(t->viewport(), Qt::LeftButton, {},
                          t->visualRect(t->model()->index(row, 0)).center());
    }

private Q_SLOTS:
    void init() {
        QVXChallengeElitesViewController::registerScreen();
        QVERIFY(f.startOnMain());
    }
    // Runs after a failed check too, since a failing QVERIFY only returns from the test function.
    // The fixture unregisters its stubs only if they were registered, so this also suits a start
    // that gave up early.
    void cleanup() { f.stop(); }

    // Ten of twelve played and one running: "Resume", one available; ten archives of eleven with
    // a taller see-more row, each with its rank and result. The mode is marked seen, and the play
    // goes on with the running tournament at the table, the summary kept as it is.
    void eliteResumes() {
        f.playSeries(10, 10, 1);
        // Checked before opening, so that the same key found set further down can only come from
        // the screen having been shown.
        QVERIFY(!f.core().defaults().boolForKey(QStringLiteral("NEW-Elites")));
        QVXChallengeElitesViewController* screen = open(10);
        QVERIFY(screen);
        QCOMPARE(text(screen, "titleLabel"), QStringLiteral("Challenge the elite"));
        QCOMPARE(play(screen)->title(), QStringLiteral("Resume"));
        QVERIFY(play(screen)->isEnabled());
        // Twelve in the series, less ten finished and one running, leaves 1.
        QCOMPARE(text(screen, "headerLabel2"), QStringLiteral("Available tournaments 1 / 12"));
        QVERIFY(f.core().defaults().boolForKey(QStringLiteral("NEW-Elites")));
        ArchiveListView* t = table(screen);
        // Eleven tournaments exist but ten are listed: the running one, nine finished, then the
        // see-more row, at index 10 and 54 high instead of 40.
        QCOMPARE(t->rowCount(), 11);
        QCOMPARE(t->rowHeight(9), 40);
        QCOMPARE(t->rowHeight(10), 54);
        auto* running = qobject_cast<QVXChallengeElitesArchiveCell*>(t->cell(0));
        QCOMPARE(running->rank()->text(), QStringLiteral("In progress"));
        QVERIFY(running->bandShown());
        const QJsonArray rows = archives(10);
        QCOMPARE(rows.size(), 10);
        // Starts at 1 because row 0 is the running tournament, which shows "In progress" and a
        // band in place of a rank.
        for (int i = 1; i < rows.size(); ++i) {
            const QJsonObject row = rows.at(i).toObject();
            auto* cell = qobject_cast<QVXChallengeElitesArchiveCell*>(t->cell(i));
            QVERIFY(cell && !cell->bandShown());
            // A rank of -1 means there is none to show and becomes "-"; a rank of 3 among 20
            // players would read "3 / 20".
            const qint64 rank = row.value("rank").toInteger();
            QCOMPARE(cell->rank()->text(), rank == -1 ? QStringLiteral("-")
                                                      : QStringLiteral("%1 / %2").arg(rank).arg(
                                                            row.value("nbPlayers").toInteger()));
            QCOMPARE(cell->result()->text(),
                     BridgeHelper::stringForResult(row.value("result").toDouble(), 2));
        }
        QVERIFY(qobject_cast<QVXChallengeElitesArchiveCell*>(t->cell(1))->result()->text().endsWith("IMP"));
        f.screenshot(QStringLiteral("elite_tournaments_1280x800"), {1280, 800});
        f.screenshot(QStringLiteral("elite_tournaments_800x600"), {800, 600});

        f.local->server().clearRequests();
        QTest::mouseClick(play(screen), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(dynamic_cast<TableStub*>(f.wc().currentViewController()), 5000);
        QCOMPARE(f.local->server().requestsTo("tournament", "playSerieTopChallengeTournament").size(), 1);
        const auto* table = dynamic_cast<TableStub*>(f.wc().currentViewController());
        // Ten tournaments are finished, so the running one is the eleventh of category 10.
        QCOMPARE(table->setup.tournament->ID().value_or(QString()), QStringLiteral("S10-11"));
        QVERIFY(!f.core().summaries().elites()->dirty());
    }

    // The summary kept by the session is shown again until it is marked dirty; a play with no
    // tournament running marks it so.
    void keptSummaryUnlessDirty() {
        // With the total lowered to the ten already played, nothing is left to start: the button
        // is disabled, and ten archives fit without a see-more row.
        f.store().setSeriesTotal(29, 10);
        f.playSeries(29, 10);
        QVXChallengeElitesViewController* screen = open(29);
        QVERIFY(screen);
        QCOMPARE(play(screen)->title(), QStringLiteral("Play"));
        QVERIFY(!play(screen)->isEnabled());
        QCOMPARE(text(screen, "headerLabel2"), QStringLiteral("Available tournaments 0 / 10"));
        QCOMPARE(table(screen)->rowCount(), 10);
        QCOMPARE(table(screen)->rowHeight(9), 40);
        f.local->server().clearRequests();
        screen->viewWillAppear();
        // There is no event to wait for when nothing should be sent, so the loop runs briefly to
        // give an unwanted request time to reach the server.
        QTest::qWait(50);
        QVERIFY(f.local->server().requestsTo("result", "getSerieEasyChallengeSummary").isEmpty());

        // Only the server learns of the new total. The screen still holds the old summary with its
        // button disabled, so onPlay is called directly instead of through a click.
        f.store().setSeriesTotal(29, 12);
        screen->onPlay();
        // Read before any event is processed: the mark is set within onPlay itself, not when the
        // table opens.
        QVERIFY(f.core().summaries().easyTournaments()->dirty());
        QTRY_VERIFY_WITH_TIMEOUT(dynamic_cast<TableStub*>(f.wc().currentViewController()), 5000);
        const auto* stub = dynamic_cast<TableStub*>(f.wc().currentViewController());
        QCOMPARE(stub->setup.tournament->ID().value_or(QString()), QStringLiteral("S29-11"));
        QVERIFY(f.playToTheEnd(stub->setup.gameID.value_or(QString()), QStringLiteral("1N")));
        // Back from the table, the screen appears again and asks afresh.
        f.wc().showMain();
        // The log was last cleared before the second viewWillAppear, so a count of 1 also shows
        // that starting and playing the deal fetched no summary.
        QTRY_COMPARE_WITH_TIMEOUT(
            f.local->server().requestsTo("result", "getSerieEasyChallengeSummary").size(), 1, 5000);
        // The server logs the request before the client has handled the reply, so the new title
        // needs its own wait.
        QTRY_COMPARE_WITH_TIMEOUT(play(screen)->title(), QStringLiteral("Resume"), 5000);
        QVERIFY(play(screen)->isEnabled());
        QCOMPARE(text(screen, "headerLabel2"), QStringLiteral("Available tournaments 1 / 12"));
        QVERIFY(f.core().defaults().boolForKey(QStringLiteral("NEW_EASYTOURNAMENTS")));
        f.screenshot(QStringLiteral("easy_tournaments_1280x800"), {1280, 800});
        f.screenshot(QStringLiteral("easy_tournaments_800x600"), {800, 600});
    }

    // A tournament begun at the table and left before its first deal ends: the screen shown again
    // says so, "Resume", one tournament fewer available and its row in progress, and its row, with
    // no result to show yet, goes back to the same deal at the table.
    void begunTournamentResumes() {
        QVXChallengeElitesViewController* screen = open(29);
        QVERIFY(screen);
        QCOMPARE(play(screen)->title(), QStringLiteral("Play"));
        QTest::mouseClick(play(screen), Qt::LeftButton);
        // Looks up the current controller on each call, so after the return to the main screen it
        // finds the newly opened table, not the first one.
        const auto tableOpen = [&] { return dynamic_cast<TableStub*>(f.wc().currentViewController()); };
        QTRY_VERIFY_WITH_TIMEOUT(tableOpen(), 5000);
        const QString gameID = tableOpen()->setup.gameID.value_or(QString());
        QVERIFY(!gameID.isEmpty());
        f.wc().showMain();
        QTRY_COMPARE_WITH_TIMEOUT(play(screen)->title(), QStringLiteral("Resume"), 5000);
        QVERIFY(play(screen)->isEnabled());
        // Twelve in the series less the one just begun.
        QCOMPARE(text(screen, "headerLabel2"), QStringLiteral("Available tournaments 11 / 12"));
        ArchiveListView* t = table(screen);
        QCOMPARE(t->rowCount(), 1);
        auto* running = qobject_cast<QVXChallengeElitesArchiveCell*>(t->cell(0));
        QVERIFY(running);
        QCOMPARE(running->rank()->text(), QStringLiteral("In progress"));

        f.local->server().clearRequests();
        clickRow(t, 0);
        QTRY_VERIFY_WITH_TIMEOUT(tableOpen(), 5000);
        // The same game ID shows that the row resumed the game instead of starting another.
        QCOMPARE(tableOpen()->setup.gameID.value_or(QString()), gameID);
        QVERIFY(f.local->server().requestsTo("result", "getResultDealForTournament").isEmpty());
        QVERIFY(!f.wc().popupShown());
    }

    // A new player has no archive: one orange text row that opens nothing, every tournament
    // available.
    void noArchive() {
        QVXChallengeElitesViewController* screen = open(10);
        QVERIFY(screen);
        QCOMPARE(play(screen)->title(), QStringLiteral("Play"));
        QVERIFY(play(screen)->isEnabled());
        QCOMPARE(text(screen, "headerLabel2"), QStringLiteral("Available tournaments 12 / 12"));
        ArchiveListView* t = table(screen);
        QCOMPARE(t->rowCount(), 1);
        auto* cell = qobject_cast<QVXChallengeElitesTextCell*>(t->cell(0));
        // isVisibleTo asks whether the widget would show if the cell did, so the answer doesn't
        // depend on the cell being on screen.
        QVERIFY(cell && cell->label()->isVisibleTo(cell) && !cell->btn()->isVisibleTo(cell));
        QCOMPARE(cell->label()->palette().color(QPalette::WindowText), QVColors::orange());
        // Drawn in it too, not in the list's text colour.
        QCOMPARE(cell->label()->palette().color(cell->label()->foregroundRole()), QVColors::orange());
        clickRow(t, 0);
        QCOMPARE(f.content(), screen);
    }

    // Rows open the tournament's result by its id, from the archives once finished; the see-more
    // row opens the mode's archives.
    void rowClicks() {
        f.playSeries(10, 10, 1);
        QVXChallengeElitesViewController* screen = open(10);
        QVERIFY(screen);
        ArchiveListView* t = table(screen);
        f.local->server().clearRequests();
        // Row 0 is the running S10-11, so row 1 is the latest finished one, S10-10.
        clickRow(t, 1);
        QTRY_COMPARE_WITH_TIMEOUT(f.local->server().requestsTo("result", "getResultDealForTournament").size(),
                                  1, 5000);
        const QJsonObject asked =
            f.local->server().requestsTo("result", "getResultDealForTournament").first().json();
        // Takes the ID from tournamentIDstr and falls back to tournamentID when that field is
        // absent or not a string.
        QCOMPARE(asked.value("tournamentIDstr").toString(asked.value("tournamentID").toString()),
                 QStringLiteral("S10-10"));
        // The finished tournament's result opens on its last deal.
        QTRY_VERIFY_WITH_TIMEOUT(f.shown<DealResultStub>(), 5000);
        QCOMPARE(DealResultStub::last->dealID.value_or(QString()),
                 archives(10).at(1).toObject().value("listPlayedDeals").toArray().last().toString());
        QVERIFY(DealResultStub::last->fromArchive.value_or(false));
        QTRY_COMPARE_WITH_TIMEOUT(f.wc().activityHolds(), 0, 5000);
        f.main()->showPrevious();
        QTRY_COMPARE_WITH_TIMEOUT(f.content(), screen, 5000);
        clickRow(t, 10);
        // This local hides the archives() helper for the rest of the function, so store rows must
        // be read above it.
        auto* archives = f.shown<ArchiveStub>();
        QVERIFY(archives);
        QCOMPARE(archives->screenSetup<CategorySetup>()->categoryID, qint64(10));
    }

    // A mode closed or changing its period: the popup with the error's text, whose button leads
    // back to the screen before.
    void modeUnavailable_data() {
        QTest::addColumn<qint64>("category");
        // The state travels as an int and is cast back to the enum in the test, so the enum needs
        // no metatype registration.
        QTest::addColumn<int>("state");
        QTest::addColumn<QString>("textKey");
        QTest::newRow("easy period change")
            << qint64(29) << int(LocalModeStore::SeriesState::PeriodProcessing) << "elites_period_change";
        QTest::newRow("elite closed")
            << qint64(10) << int(LocalModeStore::SeriesState::Closed) << "elites_closed";
    }
    void modeUnavailable() {
        QFETCH(qint64, category);
        QFETCH(int, state);
        QFETCH(QString, textKey);
        f.store().setSeriesState(category, LocalModeStore::SeriesState(state));
        // Taken before opening, as this is the screen the popup's button must lead back to.
        QVXViewController* before = f.content();
        QVXChallengeElitesViewController* screen = open(category);
        QVERIFY(screen);
        QTRY_VERIFY_WITH_TIMEOUT(f.wc().popupShown(), 5000);
        auto* popup = qobject_cast<QVXPopupBasic*>(f.wc().currentPopup());
        QVERIFY(popup);
        QCOMPARE(popup->titleStr, QStringLiteral("Quavindel"));
        QCOMPARE(popup->explStr, L(textKey));
        QVERIFY(!screen->data());
        // Even without a summary the table keeps one row, while the count of available tournaments
        // stays blank.
        QCOMPARE(table(screen)->rowCount(), 1);
        QCOMPARE(text(screen, "headerLabel2"), QString());
        QVERIFY(!popup->btnArray().isEmpty());
        QTest::mouseClick(popup->btnArray().first(), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(f.content(), before, 2000);
    }
};

// Supplies main() with the application object the widgets need. The moc file is included below
// because a Q_OBJECT class declared in a .cpp has its generated code compiled in that same file.
QTEST_MAIN(TestChallengeScreen)
#include "tst_challengescreen.moc"
