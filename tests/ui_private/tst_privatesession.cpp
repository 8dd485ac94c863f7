/*
 * Drives the private-tournament rows against the in-process local server. The test seeds runs in
 * the server's store, reads them back through the real summary call, and fills a small list widget
 * with one cell for each run. The cells report back to that list through its loadData(), so its
 * counter shows when a count-down or a star asked for a reload. The checks run in one sequence and
 * build on each other: the reload count and the recorded requests carry over from step to step.
 * The window controller's activity holds show whether a star's request is still pending.
 */
#include "LocalServer.h"
#include "LocalSessionFixture.h"
#include "ManualClock.h"
#include "Screenshot.h"
#include "services/LocalPrivateStore.h"

#include "calls/TournamentService.h"
#include "ui/kit/CountDownLabelX.h"
#include "ui/private/PTListScreen.h"
#include "ui/private/QVXPTMyTournamentsCell.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace qv;
using namespace qv::test;
using local::LocalPrivateStore;

namespace {

// The home as the rows see it: a list that counts the reloads they ask for.
class ListHost : public QWidget, public PTListScreen {
public:
    // Raised once for each reload a row asks for. The list does not refill itself, so the cells
    // under test stay the same objects from start to end.
    int loads = 0;
    QList<QVXPTMyTournamentsCell*> cells;
    void loadData() override { ++loads; }
    void fill(const QList<PrivateTournamentPtr>& runs) {
        auto* column = new QVBoxLayout(this);
        column->setSpacing(0);
        for (const auto& t : runs) {
            auto* cell = new QVXPTMyTournamentsCell(this);
            cell->setVc(this);
            cell->setFixedHeight(50);
            cell->setupWithTournament(t);
            column->addWidget(cell);
            cells << cell;
        }
        // The stretch takes the spare height, so the rows of fixed height 50 stay packed at the
        // top.
        column->addStretch(1);
    }
    QVXPTMyTournamentsCell* cellOf(const QString& id) const {
        for (auto* cell : cells)
            if (cell->tournament()->tournamentID() == id)
                return cell;
        // Null when no row has this ID; the callers check for it before using the cell.
        return nullptr;
    }
};

} // namespace

// Signed in on the local server: the summary read through the session fills the player's rows,
// whose count-downs and stars talk to the server and to their screen.
class TestPrivateSession : public QObject, public LocalSessionFixture {
    Q_OBJECT

    PrivateTournamentsDataPtr readSummary() {
        // Turns the asynchronous summary call into a blocking one. The result stays null when the
        // server answers with an error, so the caller checks it before use.
        PrivateTournamentsDataPtr summary;
        int calls = 0;
        TournamentService(core().coreServer())
            .getPrivateTournamentSummaryWithNbMaxTournaments(
                10, [&](const PrivateTournamentsDataPtr& s, const ErrorPtr&) {
                    ++calls;
                    summary = s;
                });
        // On failure the QTRY macro leaves its function with a plain return, which does not
        // compile in a function that returns a value. The lambda gives it a void function to
        // leave.
        [&] { QTRY_COMPARE_WITH_TIMEOUT(calls, 1, 5000); }();
        return summary;
    }

private Q_SLOTS:
    // Fixes digit grouping and date texts, so they do not depend on the machine's own locale.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    void cleanup() { stopSession(); }

    void summaryRowsCountDownAndUnfollow() {
        QVERIFY(installSession());
        QVERIFY(signIn(5000));
        openWindow();
        LocalPrivateStore& store = local->privateTournaments();
        const QString soon = store.addRun({.name = "Starts soon", .startsInSecs = 2, .nbUnreadMessages = 12});
        // Favourites are stored by properties ID, not by run ID: the same digits with S in place
        // of the first letter, as P13 belongs to S13.
        QVERIFY(store.setFavorite(playerID, QStringLiteral("S") + soon.mid(1), true));
        QVERIFY(store.setFavorite(playerID, QStringLiteral("S13"), true));
        const QString own = store.addRun({.name = "My own", .startsInSecs = -60, .ownerID = playerID});

        const PrivateTournamentsDataPtr summary = readSummary();
        QVERIFY(summary);
        // Three rows: the run about to start, the favourite P13 and the player's own run, the last
        // being the one counted below.
        QCOMPARE(summary->tournaments().size(), 3);
        QCOMPARE(summary->nbPlayerTournaments(), 1);

        ListHost host;
        // The clock moves only when told, from the real time the server set its dates by.
        ManualClock clock(QDateTime::currentDateTimeUtc());
        host.fill(summary->tournaments());
        host.resize(900, 400);
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        saveScreenshot(&host, QStringLiteral("private_rows_session"));

        QVXPTMyTournamentsCell* soonCell = host.cellOf(soon);
        QVERIFY(soonCell);
        QVERIFY(soonCell->label2()->isRunning());
        QVERIFY(soonCell->label2()->text().startsWith(QStringLiteral("Starts in ")));
        QCOMPARE(soonCell->badgeW(), 25);
        // A short tick makes the label notice the moved clock soon.
        soonCell->label2()->setTickIntervalMs(10);
        QVERIFY(clock.advanceUntil([&] { return host.loads > 0; }, 1, 10));
        // Leaves time for about five more ticks of 10 ms; reaching zero must ask for one reload,
        // not one at each tick.
        QTest::qWait(50);
        QCOMPARE(host.loads, 1);
        QTRY_VERIFY(soonCell->label2()->text().startsWith(QStringLiteral("Remaining time: ")));
        QTRY_VERIFY(!soonCell->arrow()->isHidden());

        // The star of a favourite takes it out, behind the window's overlay, then reloads.
        QVXPTMyTournamentsCell* followed = host.cellOf(QStringLiteral("P13"));
        QVERIFY(followed && !followed->favIcon()->isHidden());
        // From here the server's record holds what the stars send, so later counts start at zero.
        local->server().clearRequests();
        followed->favIcon()->click();
        // Checked before the event loop runs again: the hold is taken within the click itself.
        QCOMPARE(QVXMainWindowController::wController().activityHolds(), 1);
        QTRY_COMPARE_WITH_TIMEOUT(host.loads, 2, 5000);
        QCOMPARE(QVXMainWindowController::wController().activityHolds(), 0);
        const auto sent = local->server().requestsTo(QStringLiteral("tournament"),
                                                     QStringLiteral("setPrivateTournamentFavorite"));
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent.first().json().value("propertiesID").toString(), QStringLiteral("S13"));
        QCOMPARE(sent.first().json().value("favorite"), QJsonValue(false));
        QVERIFY(!store.isFavorite(playerID, QStringLiteral("S13")));

        // The player's own run never calls, even when shown starred.
        QVXPTMyTournamentsCell* mine = host.cellOf(own);
        QVERIFY(mine);
        // The flag is set on the model by hand and the cell set up again, so the star shows
        // without the server knowing of it.
        mine->tournament()->setFavorite(true);
        mine->setupWithTournament(mine->tournament());
        mine->favIcon()->click();
        QCOMPARE(QVXMainWindowController::wController().activityHolds(), 0);
        QTest::qWait(100);
        // Still the one request of the P13 star, as the record was not cleared in between.
        QCOMPARE(local->server()
                     .requestsTo(QStringLiteral("tournament"), QStringLiteral("setPrivateTournamentFavorite"))
                     .size(),
                 1);

        // A refused favourite goes to the error handler; the screen is not reloaded.
        followed->tournament()->setFavorite(true);
        // The server refuses this properties ID, which sends the click down the error path.
        followed->tournament()->properties()->setPropertiesID(QStringLiteral("S0"));
        followed->favIcon()->click();
        QTRY_COMPARE_WITH_TIMEOUT(QVXMainWindowController::wController().activityHolds(), 0, 5000);
        QTest::qWait(50);
        // Two reloads so far, from the count-down and the accepted star; the refusal adds none.
        QCOMPARE(host.loads, 2);
    }
};

QTEST_MAIN(TestPrivateSession)
#include "tst_privatesession.moc"
