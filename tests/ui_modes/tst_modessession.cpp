/*
 * Drives the tournament, training and archive screens in a real main window signed in to a local
 * server, and checks both what the widgets show and which requests the server recorded. A test
 * builds its own Session and calls start() on it before anything else. It then writes its starting
 * data straight into the server's state, shows a screen and works it by clicks or direct calls.
 * Opening a table only records its setup in Session::tables and returns a stub. Answers come back
 * through the event loop, so what depends on them is awaited with the QTRY macros rather than read
 * at once.
 */
#include "ModeScreenFixture.h"
#include "Screenshot.h"
#include "TestGameServer.h"
#include "services/LocalChatRoomRoutes.h"
#include "services/LocalDayTournamentRoutes.h"
#include "services/LocalFederationRoutes.h"
#include "services/LocalPrivateStore.h"
#include "services/LocalTeamStore.h"
#include "services/LocalTournamentBook.h"
#include "services/LocalTrainingRoutes.h"
#include "state/LocalChatStore.h"

#include "../ui_shell/MainScreenFixture.h"
#include "../ui_shell/MainSessionFixture.h"
#include "modes/ArchiveRowText.h"
#include "modes/TrainingTexts.h"
#include "platform/Localization.h"
#include "ui/kit/QVXBadgeView.h"
#include "ui/kit/QVXRoundedButton.h"
#include "ui/kit/QVXTableView.h"
#include "ui/kit/UIDefs.h"
#include "ui/modes/ModeScreens.h"
#include "ui/modes/QVXArchiveCell.h"
#include "ui/modes/QVXArchiveViewController.h"
#include "ui/modes/QVXGameModeBackground.h"
#include "ui/modes/QVXGameModeCell.h"
#include "ui/modes/QVXGameModeViewController.h"
#include "ui/modes/QVXTrainingTextCell.h"
#include "ui/modes/QVXTrainingViewController.h"
#include "ui/shell/QVXHomeViewController.h"
#include "ui/shell/ScreenFactory.h"
#include "ui/shell/WindowSessionShell.h"

#include <QFontMetricsF>
#include <QLabel>
#include <QScrollBar>
#include <QTableWidget>

using namespace qv;
using namespace qv::test;

namespace {

// The local server, a signed-in session with its channel, and the window on its main screen.
struct Session : MainSessionFixture {
    // One entry for each table the shell was asked to make, in order. It stays empty when a play
    // answer opens nothing, which the "screen gone" row of playByCategory relies on.
    QList<GameTableSetup> tables;
    // Set as the last step of start(). show() dereferences it, so no screen can be shown before
    // start() has returned true.
    QVXMainViewController* main = nullptr;

    // Stops with false at the first step that fails. The screen classes are registered before any
    // of them is created by name, and the table maker is in place before any play call can be
    // answered.
    bool start(QSize size) {
        if (!listen())
            return false;
        showWindow(size);
        ModeScreens::registerScreens();
        // The maker captures this Session, so the Session has to outlive every table the shell
        // makes. The setup is copied into the list, so a test can still read it once the stub is
        // gone.
        shell.setGameTableMaker([this](const GameTableSetup& setup) {
            tables << setup;
            return new TableStub(setup);
        });
        installSession();
        // No answer and a refused sign-in both end here as false.
        if (!signIn().value_or(false))
            return false;
        QVXMainWindowController::wController().showMain();
        // Any popover open at this point is closed, so that a test starts from the bare main
        // screen.
        QVXMainWindowController::wController().closePopover();
        // The cast gives null when the window's main controller is absent or of another class, and
        // start() then reports failure.
        main =
            qobject_cast<QVXMainViewController*>(QVXMainWindowController::wController().mainViewController());
        return main != nullptr;
    }
    // Creates a screen by its registered class name and shows it on the main screen. A category of
    // 0 means the screen keeps its own. The result is null when the screen made is not a T.
    template <typename T> T* show(const QString& screenClass, qint64 category = 0) {
        QVXViewController* screen = ScreenFactory::create(screenClass);
        // Set before the screen is shown, so that whatever the showing sets off already finds the
        // category. It goes through the property system because the factory returns only the base
        // class.
        if (category)
            screen->setProperty("categoryID", category);
        main->showViewController(screen);
        return qobject_cast<T*>(screen);
    }
    // The list is built anew at each call, so a QTRY macro wrapped around it sees requests that
    // arrive while it waits.
    QList<RecordedRequest> requests(const QString& service, const QString& endPoint) {
        return server.server().requestsTo(service, endPoint);
    }
};

// The training tournament of that kind with deals still to play.
QString unfinishedTraining(Session& s, qint64 resultType) {
    // Counts the finished games of each tournament. With the seeded history a kind has five
    // tournaments at 4 and one at 1, and the one at 1 is returned. A tournament without a finished
    // deal has no entry and cannot be found.
    QHash<QString, int> deals;
    for (const auto& game : s.server.state().games().finished())
        if (game->record.value("categoryID").toInteger() == LocalTrainingRoutes::kCategory &&
            game->record.value("resultType").toInteger() == resultType)
            ++deals[game->tournamentID];
    // The hash has no fixed order, so the answer is definite only while at most one tournament of
    // the kind is unfinished.
    for (auto it = deals.cbegin(); it != deals.cend(); ++it)
        if (it.value() < 4)
            return it.key();
    return {};
}

// What keeps the two play buttons of free training from one size, the largest at which both titles
// are whole; empty when nothing does.
QString playTitlesUnfit(const QVXTrainingViewController* training) {
    // The reason comes back as text, so that a QCOMPARE with an empty string prints what is wrong
    // when it fails.
    const QVXRoundedButton* imp = training->playIMPButton();
    const QVXRoundedButton* pair = training->playPairButton();
    // Measures both titles at a given size on a copy of each button's font, which leaves the
    // buttons untouched. A title exactly as wide as its room still counts as whole.
    const auto whole = [imp, pair](int px) {
        for (const QVXRoundedButton* b : {imp, pair}) {
            QFont font = b->font();
            font.setPixelSize(px);
            if (QFontMetricsF(font).horizontalAdvance(b->title()) > b->titleRoom())
                return false;
        }
        return true;
    };
    const int px = imp->font().pixelSize();
    if (pair->font().pixelSize() != px)
        return QStringLiteral("%1 px beside %2 px").arg(px).arg(pair->font().pixelSize());
    if (!whole(px))
        return QStringLiteral("cut at %1 px").arg(px);
    // Rejects a size smaller than it needs to be. With a cap of, say, 20 px, a size of 14 px fails
    // if both titles also fit at 15 px, while 20 px passes without trying 21.
    if (px < UIDefs::buttonFontBig().pixelSize() && whole(px + 1))
        return QStringLiteral("%1 px where %2 px fits").arg(px).arg(px + 1);
    return {};
}

// Sends a real mouse click to the card's background, so the page's own click handling is tested.
// The row must exist, and the point is in the background's coordinates.
void clickCard(QVXGameModeViewController* page, int row) {
    QTest::mouseClick(page->cells().at(row)->background(), Qt::LeftButton, {}, QPoint(60, 60));
}

} // namespace

// The tests share the application and its singletons, the core and the window controller. That is
// why each one that starts a Session also declares a SessionTeardown.
class TestModesSession : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Done once before any test, because the title widths measured in freeTraining depend on the
    // font in use.
    void initTestCase() { UIDefs::installApplicationFont(); }

    void homeToTournamentsToFederations() {
        Session s;
        QVERIFY(s.start({1280, 800}));
        // Declared after the Session, so it is destroyed first, while the server and the window
        // still exist. The same order holds in the other tests.
        SessionTeardown teardown;
        // Two day tournaments left at their second deal; a finished deal asks for the counters again.
        s.server.local.playHistory(QVCore::sharedCore().player()->playerID());
        // The history went straight into the server after the sign-in, so nothing told the client
        // that its counters are out of date.
        QVCore::sharedCore().tournamentBadges().setDirty(true);
        s.main->home()->tournamentsBtnHandler();
        auto* page = qobject_cast<QVXGameModeViewController*>(s.main->getCurrentViewController());
        QVERIFY(page);
        QCOMPARE(page->type(), 0);
        // The counters arrive after the showing; no series, team or federation tournament is begun.
        QTRY_COMPARE_WITH_TIMEOUT(page->cells().at(1)->badge()->text(), QStringLiteral("2"), 5000);
        // Read only after the card above has its counter. Any sooner, an empty badge could simply
        // mean that the answer had not come yet.
        QCOMPARE(page->cells().at(0)->badge()->text(), QString());
        QCOMPARE(page->cells().at(3)->badge()->text(), QString());
        clickCard(page, 3);
        auto* federations = qobject_cast<QVXGameModeViewController*>(s.main->getCurrentViewController());
        // Both pages are of the same class, so the cast would succeed even if the click had done
        // nothing. The comparison shows that a new page opened.
        QVERIFY(federations && federations != page);
        QCOMPARE(federations->type(), 3);
        QCOMPARE(federations->cells().size(), 16);
        QCOMPARE(federations->cells().at(0)->badge()->text(), QString());
        QVERIFY(federations->rankingView()->isVisibleTo(federations));
    }

    void freeTraining_data() {
        QTest::addColumn<QSize>("size");
        // Each row starts at one size and ends at the other, so the buttons are fitted again both
        // when the window grows and when it shrinks.
        QTest::addColumn<QSize>("resized");
        QTest::newRow("minimum") << QSize(800, 600) << QSize(1280, 800);
        QTest::newRow("usual") << QSize(1280, 800) << QSize(800, 600);
    }
    void freeTraining() {
        QFETCH(QSize, size);
        QFETCH(QSize, resized);
        Session s;
        QVERIFY(s.start(size));
        SessionTeardown teardown;
        s.server.local.playHistory(QVCore::sharedCore().player()->playerID());
        auto* training = s.show<QVXTrainingViewController>(QVXTrainingViewController::kScreenClass);
        QVERIFY(training);
        // The totals of the robots' games in the player's seat: five tournaments and a deal of each
        // kind.
        const qint64 seeded = LocalTrainingRoutes::kSeedTournaments * 4 + 1;
        // The count is 5 * 4 + 1 = 21. The space after it keeps "21 " from matching the start of a
        // longer number such as 210.
        const QString deals = QStringLiteral("%1 ").arg(seeded);
        QTRY_VERIFY_WITH_TIMEOUT(training->IMP_DealsNumber()->text().contains(deals), 5000);
        QVERIFY(training->MP_DealsNumber()->text().contains(deals));
        // The expected sums are worked out from the server's state directly, not taken from the
        // answer the screen received.
        const QJsonObject totals =
            LocalTrainingRoutes::totals(s.server.state(), QVCore::sharedCore().player()->playerID());
        QCOMPARE(training->IMP_Cumul()->text(),
                 TrainingTexts::cumulText(seeded, totals.value("cumulResultIMP").toDouble(), 2));
        QCOMPARE(training->MP_Cumul()->text(),
                 TrainingTexts::cumulText(seeded, totals.value("cumulResultMP").toDouble(), 1));
        // Ten of the twelve tournaments and a row that leads to all of them; the newest IMP one is
        // unfinished.
        QTRY_COMPARE_WITH_TIMEOUT(training->archivesTableView()->rowCount(), 11, 5000);
        // Five finished tournaments and one begun, for each of two kinds, make twelve. The screen
        // asks for ten, and the eleventh row, index 10, is the one that leads on.
        QCOMPARE(s.requests("result", "getTournamentArchives").last().json().value("count").toInteger(), 10);
        QCOMPARE(training->playIMPButton()->title(),
                 L("Resume") + QStringLiteral(" (") + L("IMPRanking") + ")");
        // Both titles whole at one size, "Resume (Match points)" the longest; still so once drawn.
        QTRY_COMPARE_WITH_TIMEOUT(playTitlesUnfit(training), QString(), 5000);
        // Grabbing the window makes it paint, so a font size changed while drawing would show in
        // the second check.
        s.window.grab();
        QCOMPARE(playTitlesUnfit(training), QString());
        QCOMPARE(faintLegends(training), QString());
        auto* more = qobject_cast<QVXTrainingTextCell*>(training->archivesTableView()->cellWidget(10, 0));
        QVERIFY(more && more->btn()->isVisibleTo(more) && !more->label()->isVisibleTo(more));
        // Gives the event loop a moment to deliver pending paints before the picture is taken.
        QTest::qWait(30);
        saveScreenshot(&s.window,
                       QStringLiteral("modes-training-%1x%2").arg(size.width()).arg(size.height()));
        // Fitted again at the window's other size.
        const QSize before = training->playIMPButton()->size();
        s.window.resize(resized);
        // Waits for the new layout to reach the button first. Without this, the fit check could
        // pass on the sizes from before the resize.
        QTRY_VERIFY_WITH_TIMEOUT(training->playIMPButton()->width() != before.width(), 5000);
        QTRY_COMPARE_WITH_TIMEOUT(playTitlesUnfit(training), QString(), 5000);
        // Fitting does not move the buttons under their titles.
        QCOMPARE(training->playIMPButton()->height(), before.height());

        training->selectRow(10);
        auto* archives = qobject_cast<QVXArchiveViewController*>(s.main->getCurrentViewController());
        QVERIFY(archives);
        QCOMPARE(archives->categoryID(), 1);
    }

    void playOpensTheTableAndResetRefetches() {
        Session s;
        QVERIFY(s.start({1280, 800}));
        SessionTeardown teardown;
        s.server.local.playHistory(QVCore::sharedCore().player()->playerID());
        auto* training = s.show<QVXTrainingViewController>(QVXTrainingViewController::kScreenClass);
        QTRY_COMPARE_WITH_TIMEOUT(training->archivesTableView()->rowCount(), 11, 5000);

        training->playIMPButton()->clickHandler()(training->playIMPButton());
        QTRY_COMPARE_WITH_TIMEOUT(s.tables.size(), 1, 5000);
        const QJsonObject sent = s.requests("tournament", "playTournamentTraining").last().json();
        QCOMPARE(sent.value("resultType").toInteger(), 2);
        // Only the presence of the convention keys is checked, as their values depend on the
        // player's settings.
        for (const char* key :
             {"conventionProfil", "conventionValue", "cardsConventionProfil", "cardsConventionValue"})
            QVERIFY2(sent.contains(QLatin1String(key)), key);
        // A reference into the list, valid only as long as no further table is added.
        const GameTableSetup& table = s.tables.first();
        QVERIFY(table.deal && table.table && table.tournament);
        QVERIFY(table.gameID);
        // The unfinished IMP tournament goes on at its second deal.
        QCOMPARE(table.tournament->ID().value_or(QString()), unfinishedTraining(s, 2));
        // Deals are numbered from 1, and one deal of this tournament is finished, so the next is
        // 2.
        QCOMPARE(table.tournament->currentDealIndex(), 2);

        // Reset of the match-point results: type 1, then the totals come again, cleared.
        QVXMainWindowController::wController().showMain();
        s.main->showViewController(training);
        // The summary has been fetched before, so only a count above this one proves a new fetch.
        const int fetches = s.requests("result", "getTrainingSummary2").size();
        training->onReset(training->resetMPButton());
        // The handler first asks for confirmation, and the reset request is awaited only once Yes
        // has been pressed.
        QCOMPARE(MainScreenFixture::popupTitle(), L("Warning"));
        QVERIFY(MainScreenFixture::press(L("Yes")));
        QTRY_COMPARE_WITH_TIMEOUT(s.requests("result", "resetLastResultForPlayer").size(), 1, 5000);
        const QJsonObject reset = s.requests("result", "resetLastResultForPlayer").first().json();
        QCOMPARE(reset.value("categoryID").toInteger(), 1);
        QCOMPARE(reset.value("resultType").toInteger(), 1);
        QTRY_VERIFY_WITH_TIMEOUT(s.requests("result", "getTrainingSummary2").size() > fetches, 5000);
        // The text held 21 before, and "21 deals" does not contain "0 deals", so a match means the
        // cleared total has arrived.
        QTRY_VERIFY_WITH_TIMEOUT(training->MP_DealsNumber()->text().contains(QStringLiteral("0 deals")),
                                 5000);
        // The other kind must keep its 21 deals, which shows that the reset touched one result
        // type only.
        QVERIFY(training->IMP_DealsNumber()->text().contains(
            QStringLiteral("%1 ").arg(LocalTrainingRoutes::kSeedTournaments * 4 + 1)));
        QCOMPARE(MainScreenFixture::popupTitle(), L("Information"));
    }

    void dayArchivesPageToTheLastRow_data() {
        QTest::addColumn<QSize>("size");
        QTest::newRow("minimum") << QSize(800, 600);
        QTest::newRow("usual") << QSize(1280, 800);
    }
    void dayArchivesPageToTheLastRow() {
        QFETCH(QSize, size);
        Session s;
        QVERIFY(s.start(size));
        SessionTeardown teardown;
        // With the four running tournaments the robots played in the player's seat, 250 rows; the
        // old ones passed out, as their play is not what is tested here.
        s.server.local.findChild<LocalDayTournamentRoutes*>()->store().setOldDayArchives(246, true);
        s.server.local.playHistory(QVCore::sharedCore().player()->playerID());
        auto* archives = s.show<QVXArchiveViewController>(QVXArchiveViewController::kScreenClass, 6);
        QVERIFY(archives);
        QVXTableView* table = archives->tableView();
        // The total is what the server announces, not the rows held: it reaches 250 while only the
        // first 100 rows have been asked for.
        QTRY_COMPARE_WITH_TIMEOUT(table->totalForKey(QVXArchiveViewController::kKey), 250, 120000);
        QTest::qWait(30);
        saveScreenshot(&s.window,
                       QStringLiteral("modes-archives-%1x%2").arg(size.width()).arg(size.height()));
        // The user keeps going to the bottom until the last row is in.
        const auto lastRowIn = [table] {
            // The macro below calls this again at each poll, and each call scrolls to the current
            // bottom, which makes the table ask for what is missing there. A row not yet fetched
            // gives an invalid value.
            table->verticalScrollBar()->setValue(table->verticalScrollBar()->maximum());
            return table->objectAtIndex(table->numberOfRows() - 1, QVXArchiveViewController::kKey).isValid();
        };
        QTRY_VERIFY_WITH_TIMEOUT(lastRowIn(), 60000);
        // The first page is offset 0, count 100; the table asks the following ones itself, each
        // overlapping the rows it holds by its overlap.
        QList<std::pair<qint64, qint64>> pages;
        // Archives of every category go through the same end point, so requests for other
        // categories are left out.
        for (const RecordedRequest& r : s.requests("result", "getTournamentArchives"))
            if (r.json().value("categoryID").toInteger() == 6)
                pages << std::pair{r.json().value("offset").toInteger(), r.json().value("count").toInteger()};
        // Taken from the table, so the expected pages follow its setting. With an overlap of 10
        // they would be {0, 100}, {90, 110} and {190, 110}, the last reaching past row 250.
        const qint64 overlap = table->pagedWindow()->overlap();
        QCOMPARE(pages, (QList<std::pair<qint64, qint64>>{
                            {0, 100}, {100 - overlap, 100 + overlap}, {200 - overlap, 100 + overlap}}));
        // Index 249 holds the 246th old tournament, after the four running ones. A page joined at
        // the wrong place would put another one here.
        const auto last = table->objectAtIndex(table->numberOfRows() - 1, QVXArchiveViewController::kKey)
                              .value<TournamentArchivePtr>();
        QVERIFY(last);
        QCOMPARE(last->tournamentID().value_or(QString()), QStringLiteral("TZ-OLD-246"));
    }

    // A row without played deals starts the play call of the screen's category; the answer opens
    // the table, unless the screen has gone meanwhile.
    void playByCategory_data() {
        QTest::addColumn<qint64>("category");
        QTest::addColumn<QString>("service");
        QTest::addColumn<QString>("endPoint");
        // An empty key means that only the call itself is checked, not what it carries.
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("screenGone");
        QTest::newRow("free training") << qint64(1) << "tournament"
                                       << "playTournamentTraining"
                                       << "resultType"
                                       << "2" << false;
        QTest::newRow("day tournament") << qint64(6) << "tournament"
                                        << "playTournamentTimezone"
                                        << "tournamentIDstr"
                                        << "TZ-IMP-0" << false;
        QTest::newRow("federation") << qint64(11) << "tournament"
                                    << "playTournamentFederation"
                                    << "federation"
                                    << "FFB" << false;
        QTest::newRow("private") << qint64(15) << "tournament"
                                 << "playPrivateTournament"
                                 << "tournamentID"
                                 << "P12" << false;
        QTest::newRow("team") << qint64(12) << "team"
                              << "playTournament" << QString() << QString() << false;
        QTest::newRow("screen gone") << qint64(29) << "tournament"
                                     << "playSerieEasyChallengeTournament" << QString() << QString() << true;
    }
    void playByCategory() {
        QFETCH(qint64, category);
        QFETCH(QString, service);
        QFETCH(QString, endPoint);
        QFETCH(QString, key);
        QFETCH(QString, value);
        QFETCH(bool, screenGone);
        Session s;
        QVERIFY(s.start({1280, 800}));
        SessionTeardown teardown;
        // Registers through the server's own call. The second part of the answer is the error,
        // which must be absent.
        if (category == 11)
            QVERIFY(!LocalServerFixture::call(
                         *s.client, APIService::tournament, "registerTournamentFederation",
                         QJsonObject{{"federation", "FFB"}, {"tourID", "FFB-running"}, {"register", true}})
                         .second);
        if (category == 12) {
            // Only a starter of a team in a division plays the team's tour.
            QVERIFY(s.server.local.teams().setMembership(
                s.server.local.state().accounts().find(QStringLiteral("alice"))->playerID,
                local::LocalTeamStore::Membership{local::LocalTeamStore::teamID(1), false, false}));
        }
        // The screen may be destroyed when the main screen goes home, and a QPointer then turns
        // null instead of dangling.
        QPointer<QVXArchiveViewController> archives =
            s.show<QVXArchiveViewController>(QVXArchiveViewController::kScreenClass, category);
        auto row = std::make_shared<TournamentArchive>();
        // A day tournament is played only while it runs, a federation one only once registered, a
        // private one only where the player may enter.
        row->setTournamentID(category == 6 || category == 15 ? value
                             : category == 11                ? QStringLiteral("FFB-running")
                                                             : QStringLiteral("X-1"));
        // This is the "2" that the free training row expects to find in its request.
        row->setResultType(2);
        row->setCategoryID(category);
        archives->play(row);
        // Runs before control returns to the event loop, so the answer can only arrive once the
        // screen has been left.
        if (screenGone)
            s.main->showHome(false);
        // The request is expected in both cases, since leaving the screen affects only what is
        // done with the answer.
        QTRY_COMPARE_WITH_TIMEOUT(s.requests(service, endPoint).size(), 1, 5000);
        if (!key.isEmpty()) {
            const QJsonValue sent = s.requests(service, endPoint).first().json().value(key);
            // The column holds text, so a number is turned into text before comparing: a
            // resultType of 2 becomes "2", while an ID sent as a string is compared as it is.
            QCOMPARE(sent.isString() ? sent.toString() : QString::number(sent.toInteger()), value);
        }
        if (screenGone) {
            // The activity window going away is the sign that the call has ended. The short wait
            // after it leaves time for a table to appear, without which an empty list would prove
            // nothing.
            QTRY_VERIFY_WITH_TIMEOUT(
                !QVXMainWindowController::wController().activityWindow() ||
                    !QVXMainWindowController::wController().activityWindow()->isVisible(),
                5000);
            QTest::qWait(50);
            QVERIFY(s.tables.isEmpty());
        } else {
            QTRY_COMPARE_WITH_TIMEOUT(s.tables.size(), 1, 5000);
            QVERIFY(s.tables.first().deal);
        }
    }

    void noPlayCallOutsideTheModes() {
        Session s;
        QVERIFY(s.start({1280, 800}));
        SessionTeardown teardown;
        auto row = std::make_shared<TournamentArchive>();
        // Category 4 has no play call, so play() returns false, and the empty handler is enough
        // because nothing is started.
        QVERIFY(!ArchiveRowText::play(QVCore::sharedCore().starters(), 4, *row, std::nullopt, {}));
    }

    void privateArchivesShowNamesAndUnreadMessages() {
        Session s;
        QVERIFY(s.start({1280, 800}));
        SessionTeardown teardown;
        // Alice began runs P12 and P11, and is in P11's rooms, where another player wrote four
        // messages since.
        local::LocalChatStore& chat = s.server.state().chat();
        const auto account = s.server.state().accounts().find(QStringLiteral("alice"));
        const qint64 alice = account->playerID;
        // Written into the server's own account record, so the archive request that follows finds
        // both tournaments. P12 comes first, which puts P11 at row 1.
        account->services.insert(QStringLiteral("privateTournaments"),
                                 QJsonObject{{"started", QJsonArray{"P12", "P11"}}});
        // Joined at 1000, while the messages below are dated 2000 to 2003, so all four come after
        // the join.
        local::LocalChatRoomRoutes::join(chat, QStringLiteral("P11"), alice,
                                         {int(local::LocalPrivateStore::generatedDeals(11)), false}, 1000);
        local::LocalChatRoom* general =
            chat.room(local::LocalChatRoomRoutes::tournamentRoomID(QStringLiteral("P11")));
        QVERIFY(general);
        for (int k = 0; k < 4; ++k) {
            local::LocalChatMessage m;
            m.id = chat.nextMessageID();
            m.roomID = general->id;
            m.date = 2000 + k;
            // An author other than Alice, so that the messages are not her own.
            m.authorID = 7011;
            m.body = QStringLiteral("Well played");
            general->messages.append(m);
        }
        auto* archives = s.show<QVXArchiveViewController>(QVXArchiveViewController::kScreenClass, 15);
        QVXTableView* table = archives->tableView();
        QTRY_COMPARE_WITH_TIMEOUT(table->totalForKey(QVXArchiveViewController::kKey), 2, 5000);
        QTRY_COMPARE(table->columnIdentifiers(), (QStringList{"Column1", "Column2", "Column3", "Column5"}));
        // The total can be known before the cells are built, so both are awaited before they are
        // used. Column 3 is the fourth one shown, whose identifier is "Column5", not the one named
        // "Column3".
        QTRY_VERIFY(qobject_cast<QVXArchiveCell*>(table->cellAt(1, 0)) &&
                    qobject_cast<QVXArchiveCell*>(table->cellAt(1, 3)));
        auto* name = qobject_cast<QVXArchiveCell*>(table->cellAt(1, 0));
        auto* unread = qobject_cast<QVXArchiveCell*>(table->cellAt(1, 3));
        QCOMPARE(name->textField()->text(), QStringLiteral("Club evening 11"));
        QVERIFY(name->textField()->font().bold());
        QCOMPARE(unread->badge()->text(), QStringLiteral("4"));
    }

    void federationRowBeingComputedWarns() {
        Session s;
        QVERIFY(s.start({1280, 800}));
        SessionTeardown teardown;
        // Puts the past tournaments into the server before the screen is shown, so that its first
        // fetch finds them.
        s.server.local.federations().playPast(
            s.server.state().accounts().find(QStringLiteral("alice"))->playerID, QStringLiteral("FFB"));
        auto* archives = s.show<QVXArchiveViewController>(QVXArchiveViewController::kScreenClass, 11);
        QTRY_COMPARE_WITH_TIMEOUT(archives->tableView()->totalForKey(QVXArchiveViewController::kKey),
                                  local::LocalFederationRoutes::kPastTournaments, 10000);
        QTest::qWait(30);
        saveScreenshot(&s.window, QStringLiteral("modes-archives-federation-1280x800"));
        archives->openRow(0);
        QCOMPARE(MainScreenFixture::popupTitle(), L("Warning"));
        // The archives are still the current screen, so the row gave its warning without opening a
        // result.
        QCOMPARE(s.main->getCurrentViewController(), archives);
    }
};

// The test class is defined in a .cpp, so the code moc generates for it has to be included below
// for its signals and slots to link.
QTEST_MAIN(TestModesSession)
#include "tst_modessession.moc"
