/*
 * Drives the private tournaments screens as a user would, clicking rows and buttons in a shown
 * window, and checks both what they display and which requests reach the local server. Before each
 * test function or data row, init() builds a new signed-in session in f, and cleanup() takes it
 * down. A test prepares runs through store(), opens a screen with openHome() or openRun(), waits
 * until no activity holds remain and only then compares. Where a deal has to be played, a table
 * maker records the table's setup instead of building a screen, and LocalServerFixture::playDeal
 * plays the deal with the recorded game ID.
 */
#include "LocalServer.h"
#include "LocalServerFixture.h"
#include "LocalSessionFixture.h"
#include "Screenshot.h"
#include "StdoutCapture.h"
#include "services/LocalPrivateStore.h"
#include "services/LocalResultRoutes.h"

#include "records/TournamentResultForPlayer.h"
#include "session/QVCore.h"
#include "session/SessionWindow.h"
#include "ui/kit/AttributedLabel.h"
#include "ui/kit/CountDownLabelX.h"
#include "ui/kit/FocusRingTextfield.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/QVXAvatarCell.h"
#include "ui/kit/QVXAvatarView.h"
#include "ui/kit/QVXPlayerPseudo.h"
#include "ui/kit/QVXPseudoCell.h"
#include "ui/kit/QVXRoundedButton.h"
#include "ui/kit/QVXTableView.h"
#include "ui/kit/QVXTableViewCell.h"
#include "ui/kit/QVXTextCell.h"
#include "ui/private/PrivateScreens.h"
#include "ui/private/QVXPTHeaderMyTournamentCell.h"
#include "ui/private/QVXPTHomeViewController.h"
#include "ui/private/QVXPTLastTournamentsCell.h"
#include "ui/private/QVXPTMyTournamentsCell.h"
#include "ui/private/QVXPTTournamentViewController.h"
#include "ui/results/DealFigureLabel.h"
#include "ui/results/QVXDealViewController.h"
#include "ui/shell/DealResultScreen.h"
#include "ui/shell/PrivateTournamentSetup.h"
#include "ui/shell/QVXMainViewController.h"
#include "ui/shell/QVXMainWindowController.h"
#include "ui/shell/QVXPopupBasic.h"
#include "ui/shell/QVXPopupManager.h"
#include "ui/shell/ScreenFactory.h"
#include "ui/shell/WindowSessionShell.h"
#include <QLabel>
#include <QPushButton>

#include <QListWidget>
#include <QMainWindow>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextEdit>

using namespace qv;
using namespace qv::test;
using local::LocalPrivateStore;
using Kind = PTHomeRows::Kind;
using HomeTable = PTHomeRows::Table;

// The private tournaments home on alice's session against the local server, in the real window.
class TestPrivateHome : public QObject {
    Q_OBJECT

    std::unique_ptr<LocalSessionFixtureFor<WindowSessionShell>> f;

    static QVXMainWindowController& wc() { return QVXMainWindowController::wController(); }
    // Null when the controller has no main view or one of another type; current() passes that null
    // on, so callers can test a single pointer.
    static QVXMainViewController* mainView() {
        return qobject_cast<QVXMainViewController*>(wc().mainViewController());
    }
    static QVXViewController* current() {
        return mainView() ? mainView()->getCurrentViewController() : nullptr;
    }
    // The reference belongs to the local server inside f, so it must not be kept past cleanup().
    LocalPrivateStore& store() { return f->local->privateTournaments(); }

    // Returns null when another screen is in front, so callers verify the pointer before using it.
    QVXPTHomeViewController* openHome() {
        mainView()->showPrivateTournaments();
        auto* home = qobject_cast<QVXPTHomeViewController*>(current());
        // The wait sits in a void lambda called on the spot because the QTRY macros return without
        // a value, which a function returning a pointer cannot do. A timeout therefore marks the
        // test failed but still hands back the page.
        if (home)
            [] { QTRY_COMPARE_WITH_TIMEOUT(wc().activityHolds(), 0, 5000); }();
        return home;
    }
    // The row of the player's list that shows the run.
    int rowOf(QVXPTHomeViewController* home, const QString& id) {
        // The result counts every row of the left table, whatever its kind, because clickRow()
        // takes that position. The row's own index field points into the tournaments list instead,
        // so the two numbers must not be exchanged.
        const HomeTable table = HomeTable::left;
        const auto rows = home->rowsOf(table);
        for (int r = 0; r < rows.size(); ++r)
            if (rows[r].kind == Kind::myTournament &&
                home->data()->tournaments().at(rows[r].index)->tournamentID() == id)
                return r;
        // Not in the list. Zero would not do as this answer, since it is a valid row.
        return -1;
    }
    // The run's page through the main screen's road for a category-15 archive.
    QVXPTTournamentViewController* openRun(const QString& id) {
        // The archive carries only the category and the ID, so everything else on the page has to
        // come from the server. Two waits follow: one until the page in front holds this run, one
        // until the loading is over. When the page in front already holds the run, the first
        // passes at once and only the second is left.
        auto archive = std::make_shared<TournamentArchive>();
        archive->setCategoryID(15);
        archive->setTournamentID(id);
        mainView()->showTournamentArchive(archive, nullptr);
        [&] { QTRY_COMPARE_WITH_TIMEOUT(openedID(), id, 5000); }();
        [] { QTRY_COMPARE_WITH_TIMEOUT(wc().activityHolds(), 0, 5000); }();
        return qobject_cast<QVXPTTournamentViewController*>(current());
    }
    // Gives an empty string at every stage where no run can be read: no screen, a screen with
    // another kind of setup, no data or no tournament yet. That makes it fit for polling while
    // screens change.
    QString openedID() {
        auto* screen = current();
        const auto* setup = screen ? screen->screenSetup<PrivateTournamentSetup>() : nullptr;
        return setup && setup->data && setup->data->tournament() ? setup->data->tournament()->tournamentID()
                                                                 : QString();
    }

private Q_SLOTS:
    // The steps depend on each other: signing in yields the playerID that the account and
    // favourite entries are stored under, and the window opens only once they are in place. A
    // QVERIFY that fails here makes Qt Test skip the test function.
    void init() {
        f = std::make_unique<LocalSessionFixtureFor<WindowSessionShell>>();
        QVERIFY(f->installSession());
        QVERIFY(f->signIn(5000));
        // The player began the twelve club evenings and follows four runs: one running, one starting
        // soon, one later, one ended.
        QJsonArray begun;
        for (int n = 1; n <= LocalPrivateStore::kBookRuns; ++n)
            begun.append(LocalPrivateStore::runID(n));
        // Writes the begun runs straight into the account's service data, under the same key and
        // "started" list that lastRowsEndLongNames() extends later.
        f->local->state()
            .accounts()
            .byPlayerID(f->playerID)
            ->services.insert(QStringLiteral("privateTournaments"), QJsonObject{{"started", begun}});
        // Favourites are kept by properties ID, not by run ID: run P16 is followed as S16. These
        // four are the whole of the player's list until a test follows more.
        for (int n = 13; n <= 16; ++n)
            QVERIFY(store().setFavorite(f->playerID, LocalPrivateStore::propertiesID(n), true));
        f->openWindow();
        // The screens are registered before the main screen is shown, so that a test can open any
        // of them as soon as init() ends.
        QVXMainViewController::registerScreens();
        PrivateScreens::registerScreens();
        QVXDealViewController::registerScreen();
        f->window->resize(1280, 800);
        f->window->show();
        // Visibility checks and label geometry mean something only once the window is really on
        // screen, hence the wait for exposure.
        QVERIFY(QTest::qWaitForWindowExposed(f->window.get()));
        wc().showMain();
        QVERIFY(mainView());
    }
    void cleanup() {
        // The pop-ups go first, while the window they belong to still exists. The session is
        // stopped next, through f, and only then is f destroyed.
        QVXPopupManager::resetShared();
        f->stopSession();
        f.reset();
        ScreenFactory::unregisterScreen(DealResultScreen::kScreenClass);
    }

    void homeListsAndOpens() {
        QVXPTHomeViewController* home = openHome();
        QVERIFY(home);
        QVERIFY(home->data());
        // These are the followed runs 13 to 16 from init(); the twelve begun ones are not counted
        // here.
        QCOMPARE(home->data()->tournaments().size(), 4);
        // Only the text up to the opening bracket is compared, which leaves the number after it
        // free.
        QVERIFY(home->seeAllTournamentsButton()->title().startsWith(
            L(QStringLiteral("accessPrivateTournaments")) + QStringLiteral(" (")));
        QVERIFY(home->hasMoreArchives());
        saveScreenshot(f->window.get(), QStringLiteral("private_home_1280x800"));

        // A run that has not started does nothing; a running public one opens its detail.
        home->clickRow(HomeTable::left, rowOf(home, QStringLiteral("P13")));
        // Nothing is expected to happen, so there is no condition to wait for. The fixed pause
        // gives a wrongly opened page time to appear before the home is checked to be still in
        // front.
        QTest::qWait(100);
        QCOMPARE(current(), home);
        home->clickRow(HomeTable::left, rowOf(home, QStringLiteral("P16")));
        QTRY_COMPARE_WITH_TIMEOUT(openedID(), QStringLiteral("P16"), 5000);
        QCOMPARE(current()->screenClass(), QStringLiteral("QVXPTTournamentViewController"));
        auto* detail = qobject_cast<QVXPTTournamentViewController*>(current());
        QVERIFY(detail);
        // The page is in front before its loading ends, so the timer and the button are read only
        // after the last hold is gone.
        QTRY_COMPARE_WITH_TIMEOUT(wc().activityHolds(), 0, 5000);
        QVERIFY(detail->timerRunning());
        QCOMPARE(detail->playButton()->title(), L(QStringLiteral("Play")));
        QVERIFY(detail->playButton()->subtitle().startsWith(QStringLiteral("Remaining time: ")));
        // The button is 60 high here, where it carries the remaining time as a subtitle; the ended
        // run further down has one of 50.
        QCOMPARE(detail->playButton()->height(), 60);
        QCOMPARE(detail->pseudo()->text(), QStringLiteral("host16"));
        // The ranking is read around the player.
        QTRY_VERIFY_WITH_TIMEOUT(
            !f->local->server()
                 .requestsTo(QStringLiteral("result"), QStringLiteral("getResultForTournament"))
                 .isEmpty(),
            5000);
        const auto ranking =
            f->local->server()
                .requestsTo(QStringLiteral("result"), QStringLiteral("getResultForTournament"))
                .first();
        // The category is the same 15 that openRun() puts in its archive, here sent by the page
        // itself after a click on the home.
        QCOMPARE(ranking.json().value("categoryID").toInteger(), 15);
        QCOMPARE(ranking.json().value("tournamentIDstr").toString(), QStringLiteral("P16"));
        QCOMPARE(ranking.json().value("offset").toInteger(), -1);
        saveScreenshot(f->window.get(), QStringLiteral("private_detail_play_1280x800"));

        // Before the player started, the chat is not open yet.
        detail->openChat();
        // Read without a wait: the pop-up has to be up by the time openChat() returns. It is
        // closed again below so that it does not stay over the page for the clicks that follow.
        auto* info = qobject_cast<QVXPopupBasic*>(wc().currentPopup());
        QVERIFY(info);
        QCOMPARE(info->explStr, L(QStringLiteral("chatroomNotAvailable")));
        wc().closePopup(true);

        // The star takes the favourite away and the count follows.
        const qint64 followers = detail->data()->tournament()->properties()->nbPlayersFavorite();
        detail->favButton()->click();
        QTRY_VERIFY_WITH_TIMEOUT(!detail->data()->tournament()->favorite(), 5000);
        QCOMPARE(detail->data()->tournament()->properties()->nbPlayersFavorite(), followers - 1);
        // The page's own flag and count could change without the server knowing, so the store is
        // asked as well. S16 is the properties ID of run P16.
        QVERIFY(!store().isFavorite(f->playerID, QStringLiteral("S16")));

        // Play asks the server for the run with an empty password.
        f->local->server().clearRequests();
        detail->playButton()->click();
        QTRY_COMPARE_WITH_TIMEOUT(
            f->local->server()
                .requestsTo(QStringLiteral("tournament"), QStringLiteral("playPrivateTournament"))
                .size(),
            1, 5000);
        const auto play =
            f->local->server()
                .requestsTo(QStringLiteral("tournament"), QStringLiteral("playPrivateTournament"))
                .first();
        QCOMPARE(play.json().value("tournamentID").toString(), QStringLiteral("P16"));
        QCOMPARE(play.json().value("password").toString(), QString());
        // The answer to Play has to be dealt with before the run is altered by hand below, or a
        // late update could overwrite those values.
        QTRY_COMPARE_WITH_TIMEOUT(wc().activityHolds(), 0, 5000);

        // After a finished deal the same button resumes through the deal's result.
        const auto run = detail->data()->tournament();
        run->setPlayerStarted(true);
        run->setListPlayedDeals({QStringLiteral("D1")});
        detail->updateDisplay();
        QCOMPARE(detail->playButton()->title(), L(QStringLiteral("Resume")));
        saveScreenshot(detail, QStringLiteral("private_detail_resume"));

        // An archive of the category opens the same page through the main screen's archive road.
        auto archive = std::make_shared<TournamentArchive>();
        // P11 is one of the twelve begun runs from init(), so this page comes from outside the
        // followed list.
        archive->setCategoryID(15);
        archive->setTournamentID(QStringLiteral("P11"));
        f->local->server().clearRequests();
        mainView()->showTournamentArchive(archive, nullptr);
        QTRY_COMPARE_WITH_TIMEOUT(openedID(), QStringLiteral("P11"), 5000);
        // Asks the server's request log anew at each call, which lets the wait below see the
        // number grow.
        const auto readsOfRun = [this] {
            return f->local->server().requestsTo(QStringLiteral("tournament"),
                                                 QStringLiteral("getPrivateTournament"));
        };
        // The opener's read and the page's own reload, both without a password.
        QTRY_COMPARE_WITH_TIMEOUT(readsOfRun().size(), 2, 5000);
        // Taken once the count has settled, so the loop runs over a fixed list holding both reads.
        const auto asked = readsOfRun();
        for (const auto& request : asked)
            QCOMPARE(request.json().value("password").toString(), QString());
        // An ended run only shows its results.
        auto* ended = qobject_cast<QVXPTTournamentViewController*>(current());
        QVERIFY(ended);
        QTRY_COMPARE_WITH_TIMEOUT(wc().activityHolds(), 0, 5000);
        QCOMPARE(ended->playButton()->title(), L(QStringLiteral("Voir")));
        QCOMPARE(ended->playButton()->height(), 50);
        saveScreenshot(f->window.get(), QStringLiteral("private_detail_voir_1280x800"));
        // The page stays open while the window shrinks, and the pause lets the layout settle
        // before the picture is taken.
        f->window->resize(800, 600);
        QTest::qWait(100);
        saveScreenshot(f->window.get(), QStringLiteral("private_detail_voir_800x600"));
    }

    // A deal really played at the local table comes back in the run's record: Play becomes Resume,
    // or "Voir" once every deal of the run is played, and the player counts among its players.
    void playedDealChangesPlay_data() {
        // QFETCH finds a column by its name and insists on the same type, which is why the numbers
        // are written as qint64 and not as plain int.
        QTest::addColumn<qint64>("deals");
        QTest::addColumn<QString>("after");
        // One deal is played in both rows. Of two deals one is left, so the page offers to resume;
        // of a single deal none is left, so it only shows results.
        QTest::newRow("one of two") << qint64(2) << QStringLiteral("Resume");
        QTest::newRow("the only one") << qint64(1) << QStringLiteral("Voir");
    }
    void playedDealChangesPlay() {
        QFETCH(qint64, deals);
        QFETCH(QString, after);
        // A negative start lies in the past: the run began a minute ago and can be played at once.
        const QString id =
            store().addRun({.name = QStringLiteral("Evening"), .startsInSecs = -60, .nbDeals = deals});
        QList<GameTableSetup> tables;
        // The maker returns null, so no table screen takes the place of the page. The recorded
        // setup is what the test has to go on: its count tells how many tables were asked for, and
        // its gameID lets the deal be played.
        f->shell.setGameTableMaker([&tables](const GameTableSetup& setup) -> QVXViewController* {
            tables.append(setup);
            return nullptr;
        });

        QVXPTTournamentViewController* detail = openRun(id);
        QVERIFY(detail);
        QCOMPARE(detail->playButton()->title(), L(QStringLiteral("Play")));
        // Kept as a number before playing, to be compared with the run as it is read again
        // afterwards.
        const qint64 playersBefore = detail->data()->tournament()->nbPlayers();
        detail->playButton()->click();
        QTRY_COMPARE_WITH_TIMEOUT(tables.size(), 1, 5000);
        // The gameID is optional and is dereferenced below, so its presence is checked first.
        QVERIFY(tables.first().gameID);
        QCOMPARE(tables.first().tournament->ID(), id);
        // Plays the deal through the core server with no table on screen. The open page has no
        // part in it, which is why the run is opened again below before anything is compared.
        QVERIFY(LocalServerFixture::playDeal(*f->local, QVCore::sharedCore().coreServer(),
                                             *tables.first().gameID));

        detail = openRun(id);
        QVERIFY(detail);
        const auto run = detail->data()->tournament();
        QVERIFY(run->playerStarted());
        QCOMPARE(run->listPlayedDeals().size(), 1);
        QVERIFY(run->nbPlayers() > playersBefore);
        QCOMPARE(detail->playButton()->title(), L(after));
        // The player's own ranking row, and only it, is tinted.
        QVXTableView* ranking = detail->bottomTableView();
        // Two rows are the least that can be right: the player's own and the robots' table, which
        // comes last.
        QTRY_VERIFY_WITH_TIMEOUT(ranking->numberOfRows() >= 2, 5000);
        // The header counts the players the ranking lists, not the robots' table it lists last,
        // unranked and without presence.
        QCOMPARE(run->nbPlayers(), qint64(ranking->numberOfRows()) - 1);
        // The robots' row is read as the record behind it rather than as cells. A value of another
        // type would give a null pointer, caught by the next check.
        const auto robots = ranking->objectAtIndex(ranking->numberOfRows() - 1, ranking->getKey())
                                .value<TournamentResultForPlayerPtr>();
        QVERIFY(robots);
        QCOMPARE(robots->playerID(), local::LocalResultRoutes::kRobotsID);
        QCOMPARE(robots->rank(), -1);
        QVERIFY(!robots->connected());
        int own = 0;
        for (int r = 0; r < int(ranking->numberOfRows()); ++r) {
            // Cells are fetched by column: 0 holds the rank, 1 the avatar, 2 the pseudo and 4 the
            // number of deals played.
            auto* pseudo = qobject_cast<QVXPseudoCell*>(ranking->cellAt(r, 2));
            auto* rank = qobject_cast<QVXTableViewCell*>(ranking->cellAt(r, 0));
            QVERIFY(pseudo && pseudo->pseudo() && rank);
            const bool mine = pseudo->pseudo()->playerID() == f->playerID;
            own += mine ? 1 : 0;
            // Compared in both directions: the player's row must be tinted and every other row
            // must not be.
            QCOMPARE(rank->coloredBackground(), mine);
            // A count short of the run's deals reads in red, as the user sees it drawn.
            if (mine) {
                auto* played = qobject_cast<QVXTextCell*>(ranking->cellAt(r, 4));
                QVERIFY(played && played->text());
                QCOMPARE(played->text()->text(), QStringLiteral("1"));
                // The colour is taken from the palette role the label draws its text with, so it
                // is the ink on screen and not a stored setting.
                const QColor ink = played->text()->palette().color(played->text()->foregroundRole());
                // The count reads 1 in both data rows. With two deals it falls short and is red;
                // with one deal it is complete and has the normal text colour.
                QCOMPARE(ink, deals > 1 ? QVColors::red() : QVColors::textOnBackground());
            }
        }
        // Fails both when the player is missing from the ranking and when he is listed twice.
        QCOMPARE(own, 1);
        if (after == QLatin1String("Resume"))
            saveScreenshot(f->window.get(), QStringLiteral("private_detail_resume_played_1280x800"));

        // Either way the button now leads to the played deal's result, never to a new table.
        detail->playButton()->click();
        QTRY_COMPARE_WITH_TIMEOUT(current()->screenClass(), QStringLiteral("QVXDealViewController"), 5000);
        // Still the one table from the first click, so this click has asked for no other.
        QCOMPARE(tables.size(), 1);
    }

    // A run of its creator's count is played on the client's road to its end: Play sits the player at
    // its first deal, each later one comes from the last deal's result, and once the count is played
    // the page reads "Voir" and the results span every deal.
    void runPlayedToItsEnd_data() {
        QTest::addColumn<qint64>("deals");
        QTest::newRow("three") << qint64(3);
        QTest::newRow("eight") << qint64(8);
    }
    // The tables list is the running record of the whole test: it must grow by exactly one for
    // each deal and stay as it is once the run is finished.
    void runPlayedToItsEnd() {
        QFETCH(qint64, deals);
        const QString id =
            store().addRun({.name = QStringLiteral("Long evening"), .startsInSecs = -60, .nbDeals = deals});
        QList<GameTableSetup> tables;
        f->shell.setGameTableMaker([&tables](const GameTableSetup& setup) -> QVXViewController* {
            tables.append(setup);
            return nullptr;
        });
        // The index starts at one and serves twice: as the number of tables recorded so far and as
        // the deal's place in the run. playAt(3) expects three tables, the last of them for the
        // third deal. A failed check leaves only this lambda, so callers must ask whether the test
        // has failed.
        const auto playAt = [&](qint64 index) {
            QTRY_COMPARE_WITH_TIMEOUT(tables.size(), qsizetype(index), 5000);
            const GameTableSetup& table = tables.last();
            QVERIFY(table.tournament && table.deal && table.gameID);
            QCOMPARE(table.tournament->ID(), id);
            QCOMPARE(table.tournament->dealCount(), deals);
            QCOMPARE(qint64(table.tournament->indexOfDeal(table.deal->dealID().value_or(QString()))), index);
            QVERIFY(
                LocalServerFixture::playDeal(*f->local, QVCore::sharedCore().coreServer(), *table.gameID));
        };
        // The result screen can be in front before its data has arrived, so both data and
        // tournament are waited for. On a timeout the pointer may hold a half-loaded screen, and
        // null is returned in its place.
        const auto loadedResult = [&]() -> QVXDealViewController* {
            QVXDealViewController* result = nullptr;
            const bool loaded = qv::test::waitFor(
                [&] {
                    result = qobject_cast<QVXDealViewController*>(current());
                    return result && result->data() && result->tournament();
                },
                5000);
            return loaded ? result : nullptr;
        };

        QVXPTTournamentViewController* detail = openRun(id);
        QVERIFY(detail);
        QCOMPARE(detail->playButton()->title(), L(QStringLiteral("Play")));
        detail->playButton()->click();
        playAt(1);
        // Without this stop the test would go on after a failed check in playAt() and report
        // errors that merely follow from it.
        if (QTest::currentTestFailed())
            return;
        // Starts at the second deal, since the first was played from the Play button. For a run of
        // three the loop goes round twice, with one and then two deals behind it, so the page must
        // read Resume both times.
        for (qint64 index = 2; index <= deals; ++index) {
            detail = openRun(id);
            QVERIFY(detail);
            QCOMPARE(detail->playButton()->title(), L(QStringLiteral("Resume")));
            detail->playButton()->click();
            QVXDealViewController* result = loadedResult();
            QVERIFY(result);
            // The result knows the run's full number of deals from the first one on, not only
            // those played so far.
            QCOMPARE(result->tournament()->dealCount(), deals);
            QCOMPARE(result->playAction(), DealPlayButtonRule::Action::next);
            // The next deal is asked for on the result screen itself; the page's own button only
            // leads there.
            result->findChild<QVXRoundedButton*>(QStringLiteral("buttonJouer"))->click();
            playAt(index);
            if (QTest::currentTestFailed())
                return;
        }

        detail = openRun(id);
        QVERIFY(detail);
        QCOMPARE(detail->data()->tournament()->listPlayedDeals().size(), deals);
        QCOMPARE(detail->playButton()->title(), L(QStringLiteral("Voir")));
        QVXTableView* ranking = detail->bottomTableView();
        QTRY_VERIFY_WITH_TIMEOUT(ranking->numberOfRows() >= 1, 5000);
        // Looks for the player's row by ID because his place in the ranking depends on his result.
        // A value of -1 left after the loop means he is not listed.
        int own = -1;
        for (int r = 0; r < int(ranking->numberOfRows()); ++r)
            if (auto* pseudo = qobject_cast<QVXPseudoCell*>(ranking->cellAt(r, 2));
                pseudo && pseudo->pseudo() && pseudo->pseudo()->playerID() == f->playerID)
                own = r;
        QVERIFY(own >= 0);
        // The player reading it is online: his avatar has its dot.
        auto* avatar = qobject_cast<QVXAvatarCell*>(ranking->cellAt(own, 1));
        QVERIFY(avatar && avatar->avatar() && avatar->avatar()->connected());
        auto* played = qobject_cast<QVXTextCell*>(ranking->cellAt(own, 4));
        QVERIFY(played);
        QCOMPARE(played->text()->text(), QString::number(deals));
        saveScreenshot(f->window.get(), QStringLiteral("private_run_%1_voir_1280x800").arg(deals));

        // "Voir" shows the first deal's result, every deal of the run played and none to go on to.
        detail->playButton()->click();
        QVXDealViewController* result = loadedResult();
        QVERIFY(result);
        QVERIFY(result->isClosedOrPlayed());
        QCOMPARE(result->tournament()->dealCount(), deals);
        // Missing details become an empty list, so the size check below fails plainly instead of
        // an empty optional being read.
        const auto details = result->data()->result()->dealDetails().value_or(QList<DealResult>());
        QCOMPARE(details.size(), deals);
        for (const DealResult& deal : details)
            QVERIFY(deal.played());
        QVERIFY(result->playAction() != DealPlayButtonRule::Action::next);
        // One table for each deal and none for "Voir": looking at the results has not sat the
        // player down again.
        QCOMPARE(tables.size(), deals);
        QTest::qWait(100);
        saveScreenshot(f->window.get(), QStringLiteral("private_run_%1_result_1280x800").arg(deals));
        f->window->resize(800, 600);
        QTest::qWait(100);
        saveScreenshot(f->window.get(), QStringLiteral("private_run_%1_result_800x600").arg(deals));
    }

    // A run's deal is scored as its creator chose: the table, the deal's result and the run's
    // standing on the result screen all read in that scoring.
    void resultReadsInTheRunsScoring_data() {
        QTest::addColumn<qint64>("rankingType");
        QTest::addColumn<QString>("unit");
        // The unit is what the figures on the result screen must end with: a percent sign for
        // ranking type 1, the translated IMP for type 2.
        QTest::newRow("match points") << qint64(1) << QStringLiteral("%");
        QTest::newRow("IMP") << qint64(2) << L(QStringLiteral("IMP"));
    }
    void resultReadsInTheRunsScoring() {
        QFETCH(qint64, rankingType);
        QFETCH(QString, unit);
        // With a single deal the run is complete after one game, so the page goes straight to
        // "Voir" and its result.
        const QString id = store().addRun({.name = QStringLiteral("Scored"),
                                           .startsInSecs = -60,
                                           .rankingType = rankingType,
                                           .nbDeals = 1});
        QList<GameTableSetup> tables;
        f->shell.setGameTableMaker([&tables](const GameTableSetup& setup) -> QVXViewController* {
            tables.append(setup);
            return nullptr;
        });
        QVXPTTournamentViewController* detail = openRun(id);
        QVERIFY(detail);
        detail->playButton()->click();
        QTRY_COMPARE_WITH_TIMEOUT(tables.size(), 1, 5000);
        QVERIFY(tables.first().tournament && tables.first().gameID);
        // The scoring is checked first on the table's setup, before any result exists, and again
        // on the result screen's tournament below.
        QCOMPARE(tables.first().tournament->RankingType(), rankingType);
        QVERIFY(LocalServerFixture::playDeal(*f->local, QVCore::sharedCore().coreServer(),
                                             *tables.first().gameID));

        detail = openRun(id);
        QVERIFY(detail);
        QCOMPARE(detail->playButton()->title(), L(QStringLiteral("Voir")));
        detail->playButton()->click();
        QVXDealViewController* result = nullptr;
        // This wait also asks for the tournament's own result, because the run's standing is
        // checked here besides the deal's figure.
        QVERIFY(qv::test::waitFor(
            [&] {
                result = qobject_cast<QVXDealViewController*>(current());
                return result && result->data() && result->tournament() && result->tournament()->result();
            },
            5000));
        QCOMPARE(result->tournament()->RankingType(), rankingType);
        for (const char* name : {"generalDealResult", "generalTournamentResult"}) {
            auto* figure = result->findChild<DealFigureLabel*>(QLatin1String(name));
            QVERIFY(figure);
            // The figures may be filled in after the screen appears, so the text is polled. On a
            // timeout the message shows what the label really said.
            QTRY_VERIFY2_WITH_TIMEOUT(figure->text().endsWith(unit), qPrintable(figure->text()), 5000);
        }
        if (rankingType == 2) {
            QTest::qWait(100);
            saveScreenshot(f->window.get(), QStringLiteral("private_imp_result_1280x800"));
            f->window->resize(800, 600);
            QTest::qWait(100);
            saveScreenshot(f->window.get(), QStringLiteral("private_imp_result_800x600"));
        }
    }

    // A run's result page shows its first screenful whole: the contracts' list buttons sit inside
    // the scrolling body, none half under the comments bar below it.
    void resultListButtonsInView_data() {
        QTest::addColumn<QSize>("size");
        QTest::newRow("1280x800") << QSize(1280, 800);
        QTest::newRow("800x600") << QSize(800, 600);
    }
    void resultListButtonsInView() {
        QFETCH(QSize, size);
        // One deal of three is played, so the result page is seen while the run still has deals to
        // go.
        const QString id =
            store().addRun({.name = QStringLiteral("Evening"), .startsInSecs = -60, .nbDeals = 3});
        QList<GameTableSetup> tables;
        f->shell.setGameTableMaker([&tables](const GameTableSetup& setup) -> QVXViewController* {
            tables.append(setup);
            return nullptr;
        });
        QVXPTTournamentViewController* detail = openRun(id);
        QVERIFY(detail);
        detail->playButton()->click();
        QTRY_COMPARE_WITH_TIMEOUT(tables.size(), 1, 5000);
        QVERIFY(tables.first().gameID);
        QVERIFY(LocalServerFixture::playDeal(*f->local, QVCore::sharedCore().coreServer(),
                                             *tables.first().gameID));
        detail = openRun(id);
        QVERIFY(detail);
        detail->playButton()->click();
        QVXDealViewController* result = nullptr;
        QVERIFY(qv::test::waitFor(
            [&] {
                result = qobject_cast<QVXDealViewController*>(current());
                return result && result->data() && result->tournament();
            },
            5000));
        // The window refuses to be resized while something is loading. Setting the size before
        // this is true could leave the old one in place.
        QTRY_VERIFY_WITH_TIMEOUT(wc().isResizable(), 5000);
        f->window->resize(size);
        // The window system may apply a new size with a delay, so it is waited for before any
        // position is measured.
        QTRY_COMPARE(f->window->size(), size);
        auto* scroller = result->findChild<QScrollArea*>(QStringLiteral("bodyScroller"));
        auto* comments = result->findChild<QWidget*>(QStringLiteral("commentsBg"));
        QVERIFY(scroller && comments && comments->isVisible());
        // The button's rectangle is moved into the viewport's coordinates and must lie wholly
        // inside. In a viewport 500 high, a button 30 high at 480 would end at 510 and not count
        // as in view.
        const auto inView = [&](const char* name) {
            auto* button = result->findChild<QVXRoundedButton*>(QLatin1String(name));
            const QRect shown(button->mapTo(scroller->viewport(), QPoint(0, 0)), button->size());
            return button->isVisible() && scroller->viewport()->rect().contains(shown);
        };
        QTRY_VERIFY_WITH_TIMEOUT(inView("buttonSeeAllContracts") && inView("buttonSeeAllPlayers"), 5000);
        // The bar at zero shows that the buttons are in view on the first screenful, not because
        // the page has scrolled to them.
        QCOMPARE(scroller->verticalScrollBar()->value(), 0);
        saveScreenshot(f->window.get(),
                       QStringLiteral("private_result_%1x%2").arg(size.width()).arg(size.height()));
    }

    void passwordPromptIsMasked() {
        const QString locked = store().addRun(
            {.name = "Locked", .startsInSecs = -60, .accessRule = "password", .password = "open sesame"});
        // A run's ID and its properties ID differ only in the first letter, so the rest is reused:
        // P40 would be followed as S40. Following it puts the run in the player's list, where its
        // row can be clicked.
        QVERIFY(store().setFavorite(f->playerID, QStringLiteral("S") + locked.mid(1), true));
        QVXPTHomeViewController* home = openHome();
        QVERIFY(home);
        const int row = rowOf(home, locked);
        QVERIFY(row >= 0);

        // The capture begins before the prompt opens and ends after the second attempt, so
        // anything printed while either password is typed or sent falls inside it.
        StdoutCapture out;
        home->clickRow(HomeTable::left, row);
        auto* prompt = qobject_cast<QVXPopupBasic*>(wc().currentPopup());
        QVERIFY(prompt && prompt->txtField());
        QCOMPARE(prompt->txtField()->echoMode(), QLineEdit::Password);
        QTest::keyClicks(prompt->txtField(), QStringLiteral("wrong guess"));
        QTest::keyClick(prompt->txtField(), Qt::Key_Return);
        // The server refuses it through the error handler; the home stays.
        QTRY_COMPARE_WITH_TIMEOUT(wc().activityHolds(), 0, 5000);
        QTRY_VERIFY_WITH_TIMEOUT(wc().currentPopup() != nullptr, 5000);
        // The refusal must leave the player where he was, with no run's page opened.
        QCOMPARE(current(), home);
        wc().closePopup(true);

        // A wrong password grants nothing: the same row has to ask again before the right one is
        // typed.
        home->clickRow(HomeTable::left, row);
        prompt = qobject_cast<QVXPopupBasic*>(wc().currentPopup());
        QVERIFY(prompt);
        QTest::keyClicks(prompt->txtField(), QStringLiteral("open sesame"));
        QTest::keyClick(prompt->txtField(), Qt::Key_Return);
        QTRY_COMPARE_WITH_TIMEOUT(openedID(), locked, 5000);
        const QString printed = out.finish();
        QVERIFY(!printed.contains(QStringLiteral("open sesame")));
        QVERIFY(!printed.contains(QStringLiteral("wrong guess")));

        // Granted now: the same row opens without asking.
        mainView()->showViewController(home, false);
        home->clickRow(HomeTable::left, row);
        // Checked directly after the click, as the prompt was above: it would be up by now if the
        // run still asked for a password.
        QVERIFY(!wc().currentPopup());
    }

    // A run's page keeps its description, chat row and ranking title inside the screen at the
    // window's sizes, the description's lines no wider than its row.
    void detailTopInsideTheScreen_data() {
        QTest::addColumn<QSize>("size");
        QTest::newRow("1280x800") << QSize(1280, 800);
        QTest::newRow("800x600") << QSize(800, 600);
    }
    void detailTopInsideTheScreen() {
        QFETCH(QSize, size);
        QVXPTTournamentViewController* detail =
            openRun(store().addRun({.name = QStringLiteral("Evening"), .startsInSecs = -60}));
        QVERIFY(detail);
        QTRY_VERIFY_WITH_TIMEOUT(wc().isResizable(), 5000);
        f->window->resize(size);
        QTRY_COMPARE(f->window->size(), size);
        QListWidget* top = detail->topTableView();
        // Compares the whole table with the page, in the page's own coordinates, so running past
        // any of the four edges fails.
        const auto inside = [&] {
            const QRect shown(top->mapTo(detail, QPoint(0, 0)), top->size());
            return top->isVisible() && detail->rect().contains(shown);
        };
        QTRY_VERIFY2_WITH_TIMEOUT(
            inside(), qPrintable(QStringLiteral("%1 wide in %2").arg(top->width()).arg(detail->width())),
            5000);
        auto* text = top->findChild<QTextEdit*>(QStringLiteral("textView"));
        QVERIFY(text);
        // The document's width is a fractional number and the viewport's a whole one; one pixel is
        // allowed for the rounding between them.
        QVERIFY(text->document()->size().width() <= text->viewport()->width() + 1);
        saveScreenshot(f->window.get(),
                       QStringLiteral("private_detail_top_%1x%2").arg(size.width()).arg(size.height()));
    }

    // The band under the title reads whole at the window's sizes: the run's terms and start beside
    // the counts of favourites and players, none cut by the other.
    void detailBandReadsWhole_data() {
        QTest::addColumn<QSize>("size");
        QTest::newRow("1280x800") << QSize(1280, 800);
        QTest::newRow("800x600") << QSize(800, 600);
    }
    void detailBandReadsWhole() {
        QFETCH(QSize, size);
        // A start of the longest kind to write: a Wednesday of September, on a day of two digits.
        const QDateTime now = QDateTime::currentDateTime();
        // The search begins tomorrow, so the start always lies ahead. The 10th to the 30th of
        // September are 21 days and hold three Wednesdays every year, so a match comes within
        // about a year and the limit of 800 days only bounds the loop.
        QDate day = now.date().addDays(1);
        for (int i = 0; i < 800 && !(day.dayOfWeek() == Qt::Wednesday && day.month() == 9 && day.day() >= 10);
             ++i)
            day = day.addDays(1);
        // The store takes a start as seconds from now, so the chosen evening at 20:15 is turned
        // into that distance.
        const qint64 startsIn = now.secsTo(QDateTime(day, QTime(20, 15)));
        const QString id = store().addRun(
            {.name = QStringLiteral("Evening"), .startsInSecs = startsIn, .rankingType = 1, .nbDeals = 24});
        // Friends who follow it lengthen the counts beside the terms.
        auto& relations = f->local->state().relations();
        for (const QString& pseudo : {QStringLiteral("ann"), QStringLiteral("bob")}) {
            const auto friendAccount =
                f->local->state().accounts().createOrReset(pseudo, QStringLiteral("pw-2"));
            // The friendship is built from both sides: the player's request is left pending, then
            // the friend's side is set to friends.
            relations.change(f->playerID, friendAccount->playerID, local::LocalRelationStore::pending, {});
            relations.change(friendAccount->playerID, f->playerID, local::LocalRelationStore::friends, {});
            // Here the properties ID is made from the run's number, the part of its ID after the
            // first letter.
            QVERIFY(store().setFavorite(friendAccount->playerID,
                                        LocalPrivateStore::propertiesID(id.mid(1).toInt()), true));
        }
        QVXPTTournamentViewController* detail = openRun(id);
        QVERIFY(detail);
        QTRY_VERIFY_WITH_TIMEOUT(wc().isResizable(), 5000);
        f->window->resize(size);
        QTRY_COMPARE(f->window->size(), size);
        auto* terms = detail->findChild<QLabel*>(QStringLiteral("propertiesLabel"));
        auto* favourites = detail->findChild<QLabel*>(QStringLiteral("favoritesLabel"));
        QVERIFY(terms && favourites);
        // Confirms that the long date really is in the text; with a shorter one the width checks
        // would prove little.
        QVERIFY(terms->text().contains(QLocale().dayName(Qt::Wednesday)));
        // A wrapping label is whole when it is tall enough for its width. Any other must have room
        // for its widest line: lines of 120 and 90 in a label 110 wide fail because of the first.
        const auto whole = [](const QLabel* label) {
            if (label->wordWrap())
                return label->height() >= label->heightForWidth(label->width());
            const QFontMetrics metrics(label->font());
            const QStringList lines = label->text().split(QLatin1Char('\n'));
            return std::all_of(lines.begin(), lines.end(), [&](const QString& line) {
                return metrics.horizontalAdvance(line) <= label->contentsRect().width();
            });
        };
        QTRY_VERIFY_WITH_TIMEOUT(whole(terms), 5000);
        QVERIFY(whole(favourites));
        // Each label may fit its own text and still lie over the other, so their rectangles are
        // compared too.
        QVERIFY(!terms->geometry().intersects(favourites->geometry()));
        saveScreenshot(f->window.get(),
                       QStringLiteral("private_detail_band_%1x%2").arg(size.width()).arg(size.height()));
    }

    // A run made without a description leaves no empty band between its header and its chat row.
    void noDescriptionTakesNoRoom() {
        QVXPTTournamentViewController* detail =
            openRun(store().addRun({.name = QStringLiteral("Evening"), .startsInSecs = -60}));
        QVERIFY(detail);
        const auto p = detail->data()->tournament()->properties();
        // The test's own condition: a missing description and a blank one both count as none.
        QVERIFY(p && p->descr().value_or(QString()).trimmed().isEmpty());
        f->window->resize(800, 600);
        QListWidget* top = detail->topTableView();
        QTRY_COMPARE_WITH_TIMEOUT(top->count(), 4, 5000);
        // The description keeps its place in the list as a row one pixel high, so the rows after
        // it keep their positions.
        QCOMPARE(top->item(0)->sizeHint().height(), 1);
        // The heights of the four rows, 99 in all; the final 1 is the empty description's. Any
        // band left between the rows would make the sum larger.
        QCOMPARE(top->height(), 50 + 10 + 38 + 1);
    }

    // A run's name heads its page beside the main screen's back button, never under it or past the
    // screen's edge: a name too wide for the room left ends in an ellipsis.
    void detailTitleClearOfBack_data() {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("whole");
        // A row of the widest letter makes a name too long for the narrow window that still fits
        // the wide one.
        const QString wide(35, QLatin1Char('W'));
        QTest::newRow("wide name 800x600") << QSize(800, 600) << wide << false;
        QTest::newRow("wide name 1280x800") << QSize(1280, 800) << wide << true;
        QTest::newRow("short name 800x600") << QSize(800, 600) << QStringLiteral("Evening") << true;
    }
    void detailTitleClearOfBack() {
        QFETCH(QSize, size);
        QFETCH(QString, name);
        QFETCH(bool, whole);
        QVXPTTournamentViewController* detail = openRun(store().addRun({.name = name, .startsInSecs = -60}));
        QVERIFY(detail);
        QTRY_VERIFY_WITH_TIMEOUT(wc().isResizable(), 5000);
        f->window->resize(size);
        QTRY_COMPARE(f->window->size(), size);
        // The page's parent also holds the back button, so the geometry of both is in the same
        // coordinates and can be compared directly.
        QWidget* area = detail->parentWidget();
        QVERIFY(area);
        // Only direct children are searched, so a widget of the same name deeper inside a page
        // cannot be taken for the main screen's button.
        const auto* back =
            area->findChild<QWidget*>(QStringLiteral("backButton"), Qt::FindDirectChildrenOnly);
        QVERIFY(back && back->isVisible());
        auto* title = detail->findChild<QLabel*>(QStringLiteral("titleLabel"));
        QVERIFY(title);
        // Uses the label's contents, without its margins: the margins may reach under the button
        // as long as the text does not.
        const auto shownRect = [&] {
            return QRect(title->mapTo(area, title->contentsRect().topLeft()), title->contentsRect().size());
        };
        QTRY_VERIFY_WITH_TIMEOUT(!shownRect().intersects(back->geometry()), 5000);
        QVERIFY(area->rect().contains(detail->geometry()));
        QVERIFY(area->rect().contains(shownRect()));
        // The label keeps the full name as its text, so what fits is worked out again from its
        // font and width. The name comes back unchanged when there is room and shortened with the
        // ellipsis character when there is not.
        const QString shown =
            title->fontMetrics().elidedText(title->text(), Qt::ElideRight, title->contentsRect().width());
        QCOMPARE(shown == name, whole);
        QVERIFY(whole || shown.endsWith(QChar(0x2026)));
        // The row's tag names the picture, with underscores for spaces, as in wide_name_800x600.
        saveScreenshot(f->window.get(),
                       QStringLiteral("private_detail_title_%1")
                           .arg(QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'_')));
    }

    // Every run of the player's list reads whole at the window's sizes: its name, its status and
    // count-down inside the row and the list, none cut or over another.
    void myRowsReadWhole_data() {
        QTest::addColumn<QSize>("size");
        QTest::newRow("1280x800") << QSize(1280, 800);
        QTest::newRow("800x600") << QSize(800, 600);
    }
    void myRowsReadWhole() {
        QFETCH(QSize, size);
        QVXPTHomeViewController* home = openHome();
        QVERIFY(home);
        QTRY_VERIFY_WITH_TIMEOUT(wc().isResizable(), 5000);
        f->window->resize(size);
        QTRY_COMPARE(f->window->size(), size);
        QListWidget* list = home->leftTableView();
        // The row widgets are made as the list lays itself out, so some must exist before they are
        // measured.
        QTRY_VERIFY_WITH_TIMEOUT(list->findChildren<QVXPTMyTournamentsCell*>().size() >= 3, 5000);
        // What a row breaks once the list has laid itself out for the new size; empty while whole.
        const auto misfit = [list]() -> QString {
            int statuses = 0;
            for (QVXPTMyTournamentsCell* cell : list->findChildren<QVXPTMyTournamentsCell*>()) {
                if (!cell->tournament() || !cell->isVisible())
                    continue;
                // Only the row's top edge, one pixel high, is tested. Its full width must be
                // visible, while its lower part may run past the end of the list.
                if (!list->viewport()->rect().contains(
                        QRect(cell->mapTo(list->viewport(), QPoint(0, 0)), QSize(cell->width(), 1))))
                    return QStringLiteral("row out of the list: ") + cell->label1()->text();
                QList<QLabel*> shown{cell->label1()};
                // A run without a status has an empty second label, which is neither measured nor
                // counted.
                if (!cell->label2()->text().isEmpty()) {
                    shown << cell->label2();
                    ++statuses;
                }
                for (QLabel* label : shown) {
                    const QString why = cell->label1()->text() + QLatin1Char('|') + label->text();
                    // The text's width in the label's own font is set against the label's width; a
                    // wider text would be cut.
                    if (QFontMetrics(label->font()).horizontalAdvance(label->text()) > label->width())
                        return QStringLiteral("clipped: ") + why;
                    if (!cell->rect().contains(label->geometry()))
                        return QStringLiteral("outside its row: ") + why;
                }
                if (shown.size() == 2 && cell->label1()->geometry().intersects(cell->label2()->geometry()))
                    return QStringLiteral("texts overlap: ") + cell->label1()->text();
            }
            // At least two statuses have to be on show. Otherwise a list with no status at all
            // would pass without one being measured.
            return statuses >= 2 ? QString() : QStringLiteral("%1 statuses shown").arg(statuses);
        };
        // Comparing with an empty string makes a timeout print the row and the reason, not just a
        // failed condition.
        QTRY_COMPARE_WITH_TIMEOUT(misfit(), QString(), 5000);
        saveScreenshot(f->window.get(),
                       QStringLiteral("private_home_rows_%1x%2").arg(size.width()).arg(size.height()));
    }

    // A played run's name too long for its row ends in an ellipsis before the result, rather than
    // being cut through a letter.
    void lastRowsEndLongNames_data() { myRowsReadWhole_data(); }
    void lastRowsEndLongNames() {
        QFETCH(QSize, size);
        // Mixes scripts of different widths and includes an ampersand and an apostrophe, so the
        // comparison of the label's text also shows that the name arrives unchanged.
        const QString name = QStringLiteral("Турнир 日本 ärzte-Club & Co_'s very l");
        const QString id = store().addRun({.name = name, .startsInSecs = -60});
        auto account = f->local->state().accounts().byPlayerID(f->playerID);
        // QJson values are copies. The changed list therefore has to go back into the object, and
        // the object into the account, before the home is opened. Appending keeps the twelve runs
        // from init().
        QJsonObject kept = account->services.value(QStringLiteral("privateTournaments")).toObject();
        QJsonArray begun = kept.value(QStringLiteral("started")).toArray();
        begun.append(id);
        kept.insert(QStringLiteral("started"), begun);
        account->services.insert(QStringLiteral("privateTournaments"), kept);
        QVXPTHomeViewController* home = openHome();
        QVERIFY(home);
        QTRY_VERIFY_WITH_TIMEOUT(wc().isResizable(), 5000);
        f->window->resize(size);
        QTRY_COMPARE(f->window->size(), size);
        // Searched again at every call, because a row may be rebuilt when the list lays itself out
        // for the new size. The match is on the full name: an ellipsis exists only in the drawing,
        // not in the label's text.
        const auto row = [home, &name]() -> QVXPTLastTournamentsCell* {
            for (auto* cell : home->findChildren<QVXPTLastTournamentsCell*>())
                if (cell->isVisible() && cell->name()->text() == name)
                    return cell;
            return nullptr;
        };
        QTRY_VERIFY_WITH_TIMEOUT(row(), 5000);
        // What the name's row breaks once laid out for the new size; empty while it reads whole.
        const auto misfit = [&row]() -> QString {
            QVXPTLastTournamentsCell* cell = row();
            if (!cell)
                return QStringLiteral("row gone");
            const QRect label = cell->name()->geometry();
            if (label.width() < cell->name()->minimumSizeHint().width())
                return QStringLiteral("narrower than it draws: %1 < %2")
                    .arg(label.width())
                    .arg(cell->name()->minimumSizeHint().width());
            // right() is the last pixel inside the label, so an equal value already overlaps. A
            // label at 10 and 100 wide ends at 109, and the result may begin at 110.
            if (label.right() >= cell->result()->geometry().left())
                return QStringLiteral("under the result");
            return QString();
        };
        QTRY_COMPARE_WITH_TIMEOUT(misfit(), QString(), 5000);
    }

    // The help of the player's list shows the star to tap in its sentence, not a gap.
    void favouritesHelpShowsTheStar_data() { myRowsReadWhole_data(); }
    void favouritesHelpShowsTheStar() {
        QFETCH(QSize, size);
        QVXPTHomeViewController* home = openHome();
        QVERIFY(home);
        QTRY_VERIFY_WITH_TIMEOUT(wc().isResizable(), 5000);
        f->window->resize(size);
        QTRY_COMPARE(f->window->size(), size);
        QVXPTHeaderMyTournamentCell* header = nullptr;
        // The header is looked up inside the polled condition, so the pointer is fresh at each try
        // and set once the wait succeeds.
        QTRY_VERIFY_WITH_TIMEOUT((header = home->findChild<QVXPTHeaderMyTournamentCell*>()) &&
                                     header->questionButton()->isVisible(),
                                 5000);
        QTest::mouseClick(header->questionButton(), Qt::LeftButton);
        QVXPopupBasic* popup = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((popup = qobject_cast<QVXPopupBasic*>(wc().currentPopup())) &&
                                     popup->explLabel() && popup->explLabel()->isVisible(),
                                 5000);
        QVERIFY(popup->explLabel()->text().contains(QStringLiteral("follow it here")));
        // The star is the only warm colour in a sentence of grey on white.
        const QImage shot = popup->explLabel()->grab().toImage();
        int star = 0;
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x) {
                const QColor c = shot.pixelColor(x, y);
                // Counts pixels with far more red and green than blue. A golden 255, 200, 0 gives
                // differences of 255 and 200 and counts; any grey, and white, gives 0 for both and
                // does not.
                star += c.red() - c.blue() > 80 && c.green() - c.blue() > 40;
            }
        QVERIFY2(star >= 10, qPrintable(QStringLiteral("%1 pixels of the star").arg(star)));
        saveScreenshot(f->window.get(),
                       QStringLiteral("private_favourites_help_%1x%2").arg(size.width()).arg(size.height()));
    }

    void seeMoreAsksForTheWholeList() {
        // Ten more favourites on top of the four from init() make fourteen, more than the ten the
        // list shows at first.
        for (int n = 17; n <= 26; ++n)
            QVERIFY(store().setFavorite(f->playerID, LocalPrivateStore::propertiesID(n), true));
        QVXPTHomeViewController* home = openHome();
        QVERIFY(home);
        QCOMPARE(home->data()->tournaments().size(), 10);
        QCOMPARE(home->data()->tournamentsTotalSize(), 14);
        QVERIFY(home->hasMoreTournaments());
        const auto rows = home->rowsOf(HomeTable::left);
        int more = -1;
        for (int r = 0; r < rows.size(); ++r)
            if (rows[r].kind == Kind::mySeeMore)
                more = r;
        // The row must exist and cannot be the first, as the runs it continues stand above it.
        QVERIFY(more > 0);
        f->local->server().clearRequests();
        home->clickRow(HomeTable::left, more);
        QTRY_COMPARE_WITH_TIMEOUT(home->data()->tournaments().size(), 14, 5000);
        // The summary lands before the archives page: the load, and the window's resize block
        // with it, lasts until both are in.
        QTRY_COMPARE_WITH_TIMEOUT(wc().activityHolds(), 0, 5000);
        QVERIFY(wc().isResizable());
        const auto asked = f->local->server().requestsTo(QStringLiteral("tournament"),
                                                         QStringLiteral("getPrivateTournamentSummary"));
        QCOMPARE(asked.size(), 1);
        // The request names the full total of 14, not the four still missing: the list is read
        // again as a whole.
        QCOMPARE(asked.first().json().value("nbMaxTournaments").toInteger(), 14);
        QVERIFY(!home->hasMoreTournaments());

        f->window->resize(1700, 900);
        // The layout changes with the window's width: at 1700 the home turns wide, and at 800
        // below it must turn back.
        QTRY_VERIFY_WITH_TIMEOUT(home->wide(), 5000);
        // The two lists sit below the entries' table once the layout settles.
        QTRY_VERIFY_WITH_TIMEOUT(home->topTableView()->height() > 0 &&
                                     home->leftTableView()->y() > home->topTableView()->geometry().bottom(),
                                 5000);
        saveScreenshot(f->window.get(), QStringLiteral("private_home_wide_1700x900"));
        f->window->resize(800, 600);
        QTRY_VERIFY_WITH_TIMEOUT(!home->wide(), 5000);
        saveScreenshot(f->window.get(), QStringLiteral("private_home_800x600"));
    }
};

// Supplies main() with the application object the widgets need. The moc include after it is
// required because the class with Q_OBJECT is declared in a source file, not in a header.
QTEST_MAIN(TestPrivateHome)
#include "tst_privatehome.moc"
