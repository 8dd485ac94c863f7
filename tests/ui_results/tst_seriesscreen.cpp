/*
 * Runs the series screen inside the main window against the local server: the standing, the
 * ranking with its friends list, the play button, failed refreshes and the notices that make it
 * reload. Session::start() signs in and replaces the screens that the series screen leads to with
 * small stubs, so a test sees which screen was reached and with what setup. Opening the screen
 * asks for the series summary, and the arrival of the summary posts a notice that loads the
 * ranking. Scripted answers must therefore be queued before the step that asks for them, and the
 * tests wait on the server's request log before they count.
 */
#include "Screenshot.h"
#include "TestGameServer.h"
#include "VisibleTexts.h"
#include "canned/SessionRoutes.h"
#include "services/LocalSeriesRanking.h"
#include "services/LocalSeriesRoutes.h"

#include "../ui_shell/MainScreenFixture.h"
#include "../ui_shell/MainSessionFixture.h"
#include "platform/Localization.h"
#include "platform/NotificationCenter.h"
#include "records/PlayerSerieStatus.h"
#include "records/SeriesRankingItem.h"
#include "server/QVErrors.h"
#include "session/SessionNotifications.h"
#include "session/SessionPlayers.h"
#include "session/SessionSummaries.h"
#include "ui/kit/BidViewX.h"
#include "ui/kit/QVXArrowView.h"
#include "ui/kit/QVXRoundedButton.h"
#include "ui/kit/QVXTableView.h"
#include "ui/kit/QVXTextCell.h"
#include "ui/kit/QVXTintedSegmentButton.h"
#include "ui/kit/UIDefs.h"
#include "ui/results/QVXSeriesTournamentViewController.h"
#include "ui/shell/DealResultScreen.h"
#include "ui/shell/ScreenFactory.h"
#include "ui/shell/SerieRankingSetup.h"
#include "ui/shell/WindowSessionShell.h"

#include <QJsonArray>
#include <QLabel>

using namespace qv;
using namespace qv::test;

namespace {

// Stands for the game table. It bears the real table's class name, which playRoads() compares.
class SeriesTableStub : public QVXViewController {
public:
    QString screenClass() const override { return QStringLiteral("GameViewControllerX"); }
};

// Stands for the ranking screen of the previous period, and also serves as a screen to cover the
// series screen with.
class PreviousRankingStub : public QVXViewController {
public:
    QString screenClass() const override { return QStringLiteral("QVXSerieRankingViewController"); }
};

// Stands for the deal result screen and keeps what it was opened with. It has no Q_OBJECT, so it
// is found by dynamic_cast, not qobject_cast.
class SeriesResultStub : public QVXViewController {
public:
    explicit SeriesResultStub(const DealResultSetup& setup)
        : dealID(setup.dealID)
        , category(setup.categoryID) {}
    // Copied from the setup, so a test can read them after the opening call has returned.
    std::optional<QString> dealID;
    qint64 category = -1;
    QString screenClass() const override { return DealResultScreen::kScreenClass; }
};

// Counts the popups that come on screen, each once.
class PopupCounter : public QObject {
public:
    int shown = 0;
    // A filter on the application sees the events of its objects wherever they sit. Counting
    // starts here, so popups shown earlier are left out.
    PopupCounter() { qApp->installEventFilter(this); }
    bool eventFilter(QObject* watched, QEvent* event) override {
        // A popup can get several Show events. The mark is kept on the popup itself, so a later
        // one is not counted again.
        if (event->type() == QEvent::Show && qobject_cast<QVXPopupBasic*>(watched) &&
            !watched->property("counted").toBool()) {
            watched->setProperty("counted", true);
            ++shown;
        }
        // The event goes on to the popup: the counter only watches.
        return false;
    }
};

// The local server, a signed-in session, and the window on its main screen.
struct Session : MainSessionFixture {
    // The setups of the tables opened so far, oldest first.
    QList<GameTableSetup> tables;
    // Set at the end of a successful start(), so open() must not be called before that.
    QVXMainViewController* main = nullptr;
    qint64 playerID = 0;

    // Brings the session up to the main screen and returns false at the first step that fails. The
    // order matters: server, window, screens and table maker, then sign-in, then the main screen.
    bool start(QSize size, const QJsonArray& linked = {}) {
        const auto account = listen();
        if (!account)
            return false;
        playerID = account->playerID;
        // Set before sign-in, because signing in loads the players cache from the server.
        server.local.session().setLinkedPlayers(linked);
        showWindow(size);
        QVXSeriesTournamentViewController::registerScreen();
        // Registered for the whole process, so cleanup() has to take these screens out again.
        ScreenFactory::registerScreen<DealResultSetup>(
            DealResultScreen::kScreenClass,
            [](const DealResultSetup& setup) { return new SeriesResultStub(setup); });
        ScreenFactory::registerScreen<SerieRankingSetup>(
            QStringLiteral("QVXSerieRankingViewController"),
            [](const SerieRankingSetup&) { return new PreviousRankingStub; });
        // The maker captures this Session, so the Session has to outlive the shell's use of it.
        shell.setGameTableMaker([this](const GameTableSetup& setup) {
            tables << setup;
            return new SeriesTableStub;
        });
        installSession();
        // An unset result counts as a failure, just like a refused sign-in.
        if (!signIn().value_or(false))
            return false;
        // The players cache is loaded by the sign-in.
        if (!qv::test::waitFor([&] { return !QVCore::sharedCore().players().playersLoading(); }, 5000))
            return false;
        QVXMainWindowController::wController().showMain();
        QVXMainWindowController::wController().closePopover();
        // The home screen's first-use bubble would dim the shots.
        QVXPopupManager::sharedManager().cleanBubbles();
        QVXPopupManager::sharedManager().closeBubble();
        // The cast gives null when another screen took the place of the main one, and start() then
        // reports failure.
        main =
            qobject_cast<QVXMainViewController*>(QVXMainWindowController::wController().mainViewController());
        return main != nullptr;
    }
    // The series screen as the main screen's series entry opens it.
    QVXSeriesTournamentViewController* open() {
        main->showSerie();
        // Null when the main screen shows something else, which callers check with QVERIFY or by
        // waiting.
        return qobject_cast<QVXSeriesTournamentViewController*>(main->getCurrentViewController());
    }
    QList<RecordedRequest> requests(const QString& service, const QString& endPoint) {
        return server.server().requestsTo(service, endPoint);
    }
    // Counts from the start of the session, so tests compare with an earlier count or with a known
    // total.
    int refreshes() { return int(requests("result", "getSerieSummary2").size()); }
    int rankingLoads() { return int(requests("result", "getRankingSerie2").size()); }
    void enqueueSummary(const QJsonObject& summary) {
        // Wrapped as the server's answers are. It takes the place of the server's own answer, so
        // queue it right before the step that refreshes.
        server.server().enqueueAnswer("result", "getSerieSummary2",
                                      ScriptedAnswer::data(QJsonObject{{"serieSummary", summary}}));
    }
};

QString textAt(QVXTableView* table, int row, int column) {
    auto* cell = qobject_cast<QVXTextCell*>(table->cellAt(row, column));
    return cell && cell->text() ? cell->text()->text() : QStringLiteral("<none>");
}

// A summary with a chosen rank, series size and number of tournaments played. Rank -1 means
// unranked. playerOffset is fixed at 110, the position standing() looks for in the 120-player
// series.
QJsonObject shortSummary(qint64 rank, qint64 players, qint64 played) {
    return QJsonObject{{"playerSerie", "S05"}, {"nbPlayerSerie", players}, {"rank", rank},
                       {"playerOffset", 110},  {"resultPlayer", 0.5},      {"nbTournamentPlayed", played},
                       {"trend", 0},           {"trendSerie", "S05"},      {"trendText", "Staying"}};
}

} // namespace

// Each test starts its own Session and then declares a SessionTeardown. Locals are destroyed in
// reverse order, so the teardown runs while the Session still exists.
class TestSeriesScreen : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Done once, before the first window, so that text is measured and drawn in the application's
    // font from the start.
    void initTestCase() { UIDefs::installApplicationFont(); }
    void cleanup() {
        // The factory outlives the Session, and without this a stub would stay registered for the
        // next test.
        ScreenFactory::unregisterScreen(QVXSeriesTournamentViewController::kScreenClass);
        ScreenFactory::unregisterScreen(DealResultScreen::kScreenClass);
        ScreenFactory::unregisterScreen(QStringLiteral("QVXSerieRankingViewController"));
    }

    // The standing of the summary, and the series ranking loaded around the player when the series
    // is longer than a page, else from the top.
    void standing_data() {
        // An empty summary means that nothing is scripted and the local server answers by itself.
        // The last column tells whether the first ranking page starts around the player.
        QTest::addColumn<QJsonObject>("summary");
        QTest::addColumn<QString>("played");
        QTest::addColumn<QString>("unit");
        QTest::addColumn<QString>("result");
        QTest::addColumn<QString>("rank");
        QTest::addColumn<bool>("aroundPlayer");
        // "0 Tournaments": English writes none in the plural.
        QTest::newRow("local series, new player") << QJsonObject() << "0"
                                                  << "playedTournaments"
                                                  << "-"
                                                  << "-" << true;
        // 80 players load from the top and 120, in the next row, around the player. One tournament
        // played also takes the singular text.
        QTest::newRow("short series, unranked, one played") << shortSummary(-1, 80, 1) << "1"
                                                            << "playedTournament"
                                                            << "-"
                                                            << "-" << false;
        QTest::newRow("no tournament played") << shortSummary(-1, 120, 0) << "0"
                                              << "playedTournaments"
                                              << "-"
                                              << "-" << true;
    }
    void standing() {
        QFETCH(QJsonObject, summary);
        QFETCH(bool, aroundPlayer);
        Session s;
        QVERIFY(s.start({1280, 800}));
        SessionTeardown teardown;
        // Before open(), since the opening itself asks for the summary.
        if (!summary.isEmpty())
            s.enqueueSummary(summary);
        QVXSeriesTournamentViewController* screen = s.open();
        QVERIFY(screen);
        // The ranking is asked for after the summary has arrived, so waiting for this also covers
        // the texts of the standing.
        QTRY_VERIFY_WITH_TIMEOUT(s.rankingLoads() >= 1, 5000);
        QTRY_VERIFY_WITH_TIMEOUT(screen->rankingTableView()->loadedForKey(QStringLiteral("serie")), 5000);
        // QTEST compares with the column of that name in the current data row.
        QTEST(screen->periodPlayedTournaments()->text(), "played");
        QFETCH(QString, unit);
        QCOMPARE(screen->periodPlayedTournaments2()->text(), L(unit));
        QTEST(screen->periodResult()->text(), "result");
        QTEST(screen->periodRank()->text(), "rank");
        QCOMPARE(screen->btnJouer()->text(), L(QStringLiteral("Play")));
        // isVisibleTo() asks about the widgets' own state within the screen, whatever is shown
        // around it.
        QVERIFY(screen->fromView()->isVisibleTo(screen) && screen->arrow()->isVisibleTo(screen));
        QVERIFY(screen->periodTitle()->text().startsWith(L(QStringLiteral("periodFrom"))));

        // The first request shows the choice made on opening. A later reload could have another
        // start.
        const QJsonObject first = s.requests("result", "getRankingSerie2").first().json();
        const qint64 offset = first.value("offset").toInteger();
        const qint64 count = first.value("nbMaxResult").toInteger();
        if (aroundPlayer) {
            // Where the player stands in the list: looked up in the server's own ranking for the
            // local series, and the scripted playerOffset for the 120-player one.
            const qint64 at = summary.isEmpty()
                                  ? local::LocalSeriesRanking(s.server.state(), LocalSeriesRoutes::kSerie)
                                        .indexOf(s.playerID)
                                  : 110;
            // The page must start past the top and contain the player. A start of 60 with 100 rows
            // would do for position 110, as 60 <= 110 < 160.
            QVERIFY2(offset > 0 && offset <= at && at < offset + count, qPrintable(QString::number(offset)));
        } else {
            QCOMPARE(offset, 0);
        }

        // The remaining checks need the local server's own data, so the scripted rows end here.
        if (!summary.isEmpty())
            return;
        QCOMPARE(screen->bonusExpl()->textFormat(), Qt::RichText);
        QVERIFY(screen->bonusExpl()->text().contains(QStringLiteral("worst results do not count")));
        QVERIFY(screen->prevTextView()->text().contains(QStringLiteral("series tournament")));
        // The player's own row is among the loaded ones.
        bool own = false;
        // The rows are held as variants, so each is unwrapped before its player is compared.
        for (const QVariant& v : screen->rankingTableView()->valuesForKey(QStringLiteral("serie")))
            own = own || v.value<std::shared_ptr<SeriesRankingItem>>()->playerID() == s.playerID;
        QVERIFY(own);
        QTest::qWait(100);
        saveScreenshot(&s.window, QStringLiteral("series_screen_1280x800"));
        // Every text reads well, and the ranking's percentages take one form.
        const QStringList faults = shownTextFaults(&s.window);
        // The faults are joined into the failure message, so a failing run names the texts at
        // once.
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
        const QStringList forms = percentageForms(&s.window);
        // None or one form passes. Two would mean that percentages are written in different ways
        // on one screen.
        QVERIFY2(forms.size() <= 1, qPrintable(forms.join(u'|')));
        s.window.resize(800, 600);
        QTest::qWait(100);
        saveScreenshot(&s.window, QStringLiteral("series_screen_800x600"));
        // Side by side above the ranking, the bonus rule reads whole, with nothing to scroll.
        auto* bonus = screen->findChild<QScrollArea*>(QStringLiteral("bonusScrollView"));
        QVERIFY(bonus);
        // Tried repeatedly, because the scroll range settles only after the resize has been laid
        // out.
        QTRY_COMPARE(bonus->verticalScrollBar()->maximum(), 0);
    }

    // Opened in a narrow window, the bonus rule the server sends after the layout still reads whole.
    void bonusWholeOpenedNarrow() {
        Session s;
        // Narrow from the start, unlike standing(), which shrinks a wide window.
        QVERIFY(s.start({800, 600}));
        SessionTeardown teardown;
        QVXSeriesTournamentViewController* screen = s.open();
        QVERIFY(screen);
        // The rule comes with the server's answer, after the first layout, so the box has to grow
        // for it.
        QTRY_VERIFY_WITH_TIMEOUT(
            screen->bonusExpl()->text().contains(QStringLiteral("worst results do not count")), 5000);
        auto* bonus = screen->findChild<QScrollArea*>(QStringLiteral("bonusScrollView"));
        QVERIFY(bonus && bonus->widget());
        // Once the text is laid out in its box, nothing of it is left to scroll to.
        const QWidget* text = bonus->widget();
        // Waits for the label to be as tall as its text needs at the present width. Until then the
        // scroll range says nothing about the final layout.
        QTRY_VERIFY(text->height() >= text->heightForWidth(text->width()));
        QCOMPARE(bonus->verticalScrollBar()->maximum(), 0);
    }

    // Scrolled in a short window, the blocks pass under the title, never under the navigation's
    // back and help buttons that stand over it.
    void scrolledBlocksStayBelowTheButtons() {
        Session s;
        QVERIFY(s.start({800, 600}));
        SessionTeardown teardown;
        QVXSeriesTournamentViewController* screen = s.open();
        QVERIFY(screen);
        QTRY_VERIFY_WITH_TIMEOUT(
            screen->bonusExpl()->text().contains(QStringLiteral("worst results do not count")), 5000);
        auto* scroll = screen->findChild<QScrollArea*>(QStringLiteral("scrollView"));
        auto* back = s.window.findChild<QWidget*>(QStringLiteral("backButton"));
        QVERIFY(scroll && back && back->isVisible());
        // The window must be too short for the content. Otherwise nothing moves and the check
        // below would prove nothing.
        QTRY_VERIFY(scroll->verticalScrollBar()->maximum() > 0);
        scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
        // The viewport and the button have different parents, so both are mapped to the window
        // before their rectangles are compared.
        const QRect viewport(scroll->viewport()->mapTo(&s.window, QPoint(0, 0)), scroll->viewport()->size());
        const QRect button(back->mapTo(&s.window, QPoint(0, 0)), back->size());
        QVERIFY2(!viewport.intersects(button),
                 qPrintable(QStringLiteral("viewport top %1, back button bottom %2")
                                .arg(viewport.top())
                                .arg(button.bottom())));
        saveScreenshot(&s.window, QStringLiteral("series_screen_scrolled_800x600"));
    }

    // Play starts the series and reaches the table; the tournament it started reads Resume and
    // starts again while no deal of it is played; once one is, Play shows that deal's result.
    void playRoads() {
        Session s;
        QVERIFY(s.start({1280, 800}));
        SessionTeardown teardown;
        QVXSeriesTournamentViewController* screen = s.open();
        // The button acts on the summary, so the click waits until there is one.
        QTRY_VERIFY_WITH_TIMEOUT(QVCore::sharedCore().summaries().series().has_value(), 5000);
        QCOMPARE(screen->btnJouer()->text(), L(QStringLiteral("Play")));
        QTest::mouseClick(screen->btnJouer(), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(s.tables.size(), 1, 5000);
        QCOMPARE(QVXMainWindowController::wController().currentViewController()->screenClass(),
                 QStringLiteral("GameViewControllerX"));
        QVERIFY(s.tables.first().tournament && s.tables.first().table && s.tables.first().deal);
        // Category 8 is the series tournament, the same number as in the scripted summary below.
        QCOMPARE(s.tables.first().tournament->categoryID(), 8);

        QVXMainWindowController::wController().showMain();
        // The screen is asked for again after the return to main, so the pointer is renewed.
        screen = s.open();
        // The text changes when the refreshed summary names the started tournament, hence the
        // wait.
        QTRY_VERIFY_WITH_TIMEOUT(screen->btnJouer()->text() == L(QStringLiteral("Resume")), 5000);
        QTest::mouseClick(screen->btnJouer(), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(s.tables.size(), 2, 5000);
        // Two clicks, two start requests: resuming goes through the same call as starting.
        QCOMPARE(s.requests("tournament", "playTournamentSerie2").size(), 2);
        // The same game comes back, so the second start continued the first one.
        QCOMPARE(s.tables.at(1).gameID, s.tables.at(0).gameID);

        // Back on the main screen, the series screen shown there refreshes first.
        const int refreshes = s.refreshes();
        QVXMainWindowController::wController().showMain();
        // This refresh must be done before a summary is queued below, or it would take the
        // scripted answer meant for the next opening.
        QTRY_COMPARE_WITH_TIMEOUT(s.refreshes(), refreshes + 1, 5000);
        QTest::qWait(50);
        QJsonObject summary = shortSummary(4, 300, 3);
        // One of four deals is played. That single count is what turns Play from starting the
        // tournament into showing a result.
        summary.insert("currentTournament",
                       QJsonObject{{"tourIDstr", "T9"},
                                   {"categoryID", 8},
                                   {"countDeal", 4},
                                   {"arrayDealIDstr", QJsonArray{"D9-1", "D9-2", "D9-3", "D9-4"}},
                                   {"resultPlayer", QJsonObject{{"nbDealPlayed", 1}}}});
        s.enqueueSummary(summary);
        screen = s.open();
        // Waits for T9 itself, as the earlier summary is still held until the new one arrives. The
        // optional and the pointer are checked before the ID is read.
        QTRY_VERIFY_WITH_TIMEOUT(QVCore::sharedCore().summaries().series() &&
                                     QVCore::sharedCore().summaries().series()->currentTournament() &&
                                     QVCore::sharedCore().summaries().series()->currentTournament()->ID() ==
                                         QStringLiteral("T9"),
                                 5000);
        QTest::mouseClick(screen->btnJouer(), Qt::LeftButton);
        auto* result = dynamic_cast<SeriesResultStub*>(s.main->getCurrentViewController());
        QVERIFY(result);
        // The first deal in the list is the one that was played.
        QCOMPARE(result->dealID.value_or(QString()), QStringLiteral("D9-1"));
        QCOMPARE(result->category, 8);
        // Still the two requests from before: showing the result started nothing.
        QCOMPARE(s.requests("tournament", "playTournamentSerie2").size(), 2);
    }

    // A refused start hides the overlay and, once its popup is closed, shows home.
    void playRefused() {
        Session s;
        QVERIFY(s.start({1280, 800}));
        SessionTeardown teardown;
        QVXSeriesTournamentViewController* screen = s.open();
        QTRY_VERIFY_WITH_TIMEOUT(QVCore::sharedCore().summaries().series().has_value(), 5000);
        // Queued after the summary has arrived, so the click is what meets the refusal.
        s.server.server().enqueueAnswer("tournament", "playTournamentSerie2",
                                        ScriptedAnswer::exception("COMMON_INTERNAL", "no table"));
        QTest::mouseClick(screen->btnJouer(), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(MainScreenFixture::popupTitle(), L(QStringLiteral("Warning")), 5000);
        QVERIFY(s.tables.isEmpty());
        // The way home runs when the popup is closed, so it is pressed here and the pending events
        // flushed before the screen is checked.
        QVERIFY(MainScreenFixture::press(L(QStringLiteral("Close"))));
        MainScreenFixture::flush();
        QCOMPARE(s.main->getCurrentViewController()->screenClass(), QStringLiteral("QVXHomeViewController"));
    }

    // The friends and followers of the cache with the player's own row; a friend the server's map
    // leaves out reads as unranked.
    void friends() {
        // Masks 1 and 2 appear in the list and mask 4 does not, so Mia is left out although she is
        // in the cache.
        const QJsonArray linked{QJsonObject{{"playerID", 501}, {"pseudo", "Zoe"}, {"relationMask", 2}},
                                QJsonObject{{"playerID", 502}, {"pseudo", "adam"}, {"relationMask", 1}},
                                QJsonObject{{"playerID", 503}, {"pseudo", "Mia"}, {"relationMask", 4}},
                                QJsonObject{{"playerID", 504}, {"pseudo", "Last"}, {"relationMask", 2}}};
        Session s;
        QVERIFY(s.start({1280, 800}, linked));
        SessionTeardown teardown;
        QCOMPARE(QVCore::sharedCore().players().players().size(), 4);
        QVXSeriesTournamentViewController* screen = s.open();
        // Three of the four linked players count. The player's own row is not part of the number.
        QCOMPARE(screen->rankingSwitch()->buttonWithIndex(1)->text(),
                 QStringLiteral("%1 (3)").arg(L(QStringLiteral("My friends"))));
        QTRY_VERIFY_WITH_TIMEOUT(screen->rankingTableView()->loadedForKey(QStringLiteral("serie")), 5000);
        QTest::mouseClick(screen->rankingSwitch()->buttonWithIndex(1), Qt::LeftButton);
        QVXTableView* table = screen->rankingTableView();
        QCOMPARE(table->getKey(), QStringLiteral("friends"));
        // The three counted friends and the player.
        QTRY_COMPARE_WITH_TIMEOUT(table->valuesForKey(QStringLiteral("friends")).size(), 4, 5000);
        QTest::qWait(50);
        QMap<qint64, int> rowOf;
        const QVariantList rows = table->valuesForKey(QStringLiteral("friends"));
        for (int i = 0; i < rows.size(); ++i)
            rowOf.insert(rows.at(i).value<PlayerSerieStatusPtr>()->player()->playerID(), i);
        // QMap returns its keys in ascending order, so this compares the set of players whatever
        // the row order. It expects the player's own ID to be above 504.
        QCOMPARE(rowOf.keys(), (QList<qint64>{501, 502, 504, s.playerID}));
        // The missing friend sorts last: no series.
        QCOMPARE(rowOf.value(504), 3);
        // No standing means a dash in columns 3 and 4, empty text in column 5 and a hidden series
        // badge.
        QCOMPARE(textAt(table, 3, 3), QStringLiteral("-"));
        QCOMPARE(textAt(table, 3, 4), QStringLiteral("-"));
        QCOMPARE(textAt(table, 3, 5), QString());
        QVERIFY(!table->cellAt(3, 2)->findChild<BidViewX*>()->isVisibleTo(table->cellAt(3, 2)));
        // The expected rank comes from the local server's own status function, so it need not be
        // repeated here as a number.
        const QJsonObject zoe = LocalSeriesRoutes::friendStatus(501);
        QCOMPARE(textAt(table, rowOf.value(501), 4),
                 QStringLiteral("%1 / 300").arg(zoe.value("rank").toInteger()));
        // A new player has played no series tournament: unranked.
        QCOMPARE(textAt(table, rowOf.value(s.playerID), 4), QStringLiteral("-"));
        // Column 3, the country, shows in the friends list and is hidden again for the series.
        QVERIFY(!table->isColumnHidden(3));

        QTest::qWait(100);
        saveScreenshot(&s.window, QStringLiteral("series_screen_friends_1280x800"));
        s.window.resize(800, 600);
        QTest::qWait(100);
        saveScreenshot(&s.window, QStringLiteral("series_screen_friends_800x600"));

        // The selected segment pressed again reloads its key; back to the series hides the country.
        const int friendsLoads = int(s.requests("player", "getFriendsSerieStatus").size());
        QTest::mouseClick(screen->rankingSwitch()->buttonWithIndex(1), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(int(s.requests("player", "getFriendsSerieStatus").size()), friendsLoads + 1,
                                  5000);
        QTest::mouseClick(screen->rankingSwitch()->buttonWithIndex(0), Qt::LeftButton);
        QVERIFY(table->isColumnHidden(3));
    }

    // A screen that appeared twice handles a notice once, on the next turn.
    void notificationOnce() {
        Session s;
        QVERIFY(s.start({1280, 800}));
        SessionTeardown teardown;
        QVXSeriesTournamentViewController* screen = s.open();
        QTRY_VERIFY_WITH_TIMEOUT(screen->rankingTableView()->loadedForKey(QStringLiteral("serie")), 5000);
        // Covers the series screen without closing it, so that going back makes the same object
        // appear a second time.
        s.main->showViewController(ScreenFactory::create(QStringLiteral("QVXSerieRankingViewController")));
        QObject watcher;
        int notices = 0;
        // Counts the notices themselves, independent of the screen's handling. The lambda refers
        // to a local variable, and it is removed again once the count has been used.
        NotificationCenter::defaultCenter().addObserver(kNotifSeriesUpdated, &watcher,
                                                        [&notices](const Notification&) { ++notices; });
        s.main->showPrevious();
        // The same pointer, so this is a second appearance and not a new screen.
        QCOMPARE(s.main->getCurrentViewController(), screen);
        // One refresh for each of the two appearances.
        QTRY_COMPARE_WITH_TIMEOUT(s.refreshes(), 2, 5000);
        // The second refresh's own notice reloads the ranking; it must be in before the count is taken.
        QTRY_COMPARE_WITH_TIMEOUT(notices, 1, 5000);
        NotificationCenter::defaultCenter().removeObserver(&watcher);
        QCoreApplication::processEvents();
        // The reload caused by that notice has to end, or it would be mistaken for the one posted
        // below.
        QTRY_VERIFY_WITH_TIMEOUT(screen->rankingTableView()->loadedForKey(QStringLiteral("serie")), 5000);
        QTest::qWait(100);
        const int loads = s.rankingLoads();
        NotificationCenter::defaultCenter().post(kNotifSeriesUpdated);
        // Nothing is asked inside post(): the handling waits for the next turn of the event loop.
        QCOMPARE(s.rankingLoads(), loads);
        QTRY_COMPARE_WITH_TIMEOUT(s.rankingLoads(), loads + 1, 5000);
        // Time for a second reload to show itself, which would come if the screen had registered
        // twice.
        QTest::qWait(100);
        QCOMPARE(s.rankingLoads(), loads + 1);
    }

    // A failed refresh shows its own popup only; an expired session leads to the sign-in road,
    // anything else home.
    void failedRefresh_data() {
        // The server gets the type alone. The code serves to pick the expected road at the end.
        QTest::addColumn<QString>("type");
        QTest::addColumn<qint64>("code");
        QTest::newRow("server fault") << "COMMON_INTERNAL" << qint64(-1);
        QTest::newRow("session expired") << "SESSION_INVALID_SESSION_ID" << qint64(10133);
    }
    void failedRefresh() {
        QFETCH(QString, type);
        QFETCH(qint64, code);
        Session s;
        QVERIFY(s.start({1280, 800}));
        SessionTeardown teardown;
        // Created before the screen opens, so a popup that comes up at once is counted too.
        PopupCounter popups;
        s.server.server().enqueueAnswer("result", "getSerieSummary2",
                                        ScriptedAnswer::exception(type, "refused"));
        QVXSeriesTournamentViewController* screen = s.open();
        QVERIFY(screen);
        QTRY_COMPARE_WITH_TIMEOUT(popups.shown, 1, 5000);
        // A second popup would come a little later, so the count is checked again after a pause.
        QTest::qWait(100);
        QCOMPARE(popups.shown, 1);
        QCOMPARE(MainScreenFixture::popupTitle(), L(QStringLiteral("Warning")));
        // Without a summary the ranking is never asked for.
        QCOMPARE(s.rankingLoads(), 0);
        QVERIFY(MainScreenFixture::press(L(QStringLiteral("Close"))));
        MainScreenFixture::flush();
        QVXMainWindowController& wc = QVXMainWindowController::wController();
        // The expired session replaces the whole main screen with the startup screen. The other
        // fault keeps the main screen and puts home into it.
        if (code == 10133) {
            QCOMPARE(wc.currentViewController()->screenClass(), QStringLiteral("QVXStartupViewController"));
        } else {
            QCOMPARE(wc.currentViewController(), s.main);
            QCOMPARE(s.main->getCurrentViewController()->screenClass(),
                     QStringLiteral("QVXHomeViewController"));
        }
    }

    // A notice without a summary that this screen did not cause: the series is closed.
    void closedSeriesNotice() {
        Session s;
        QVERIFY(s.start({1280, 800}));
        SessionTeardown teardown;
        QVXSeriesTournamentViewController* screen = s.open();
        QTRY_VERIFY_WITH_TIMEOUT(screen->rankingTableView()->loadedForKey(QStringLiteral("serie")), 5000);
        // Created once the screen has settled, so the count covers the notice below and nothing
        // from opening.
        PopupCounter popups;
        // The summary is emptied first, because the notice carries nothing itself and the screen
        // looks at the session's summary.
        QVCore::sharedCore().summaries().setSeries(std::nullopt);
        NotificationCenter::defaultCenter().post(kNotifSeriesUpdated);
        QTRY_COMPARE_WITH_TIMEOUT(popups.shown, 1, 5000);
        auto* popup = qobject_cast<QVXPopupBasic*>(QVXMainWindowController::wController().currentPopup());
        QVERIFY(popup);
        // The text of error 10155 tells this popup from the one of a failed refresh.
        QCOMPARE(popup->explLabel()->text(), QVErrors::stringForError(10155));
        QVERIFY(MainScreenFixture::press(L(QStringLiteral("Close"))));
        MainScreenFixture::flush();
        QCOMPARE(s.main->getCurrentViewController()->screenClass(), QStringLiteral("QVXHomeViewController"));
    }

    // Archives and the previous period's ranking of the player's series.
    void otherButtons() {
        Session s;
        QVERIFY(s.start({1280, 800}));
        SessionTeardown teardown;
        QVXSeriesTournamentViewController* screen = s.open();
        // The setup checked below names the player's series, which is known once the summary is
        // in.
        QTRY_VERIFY_WITH_TIMEOUT(QVCore::sharedCore().summaries().series().has_value(), 5000);
        QTest::mouseClick(screen->btnPrevPeriodRanking(), Qt::LeftButton);
        QVXViewController* previous = s.main->getCurrentViewController();
        QCOMPARE(previous->screenClass(), QStringLiteral("QVXSerieRankingViewController"));
        // Reads the setup the stub was created with. Null would mean that none of this type was
        // kept.
        const auto* setup = previous->screenSetup<SerieRankingSetup>();
        QVERIFY(setup);
        QCOMPARE(setup->previousPeriod, true);
        QCOMPARE(setup->playerSerie, LocalSeriesRoutes::kSerie);
        // An unset previous series reads as empty text and fails the comparison.
        QCOMPARE(setup->previousSerie.value_or(QString()), LocalSeriesRoutes::kSerie);
        // Goes back to the series screen, whose archives button is pressed next.
        s.main->showPrevious();
        QTest::mouseClick(screen->btnArchives(), Qt::LeftButton);
        QCOMPARE(s.main->getCurrentViewController()->screenClass(),
                 QStringLiteral("QVXSeriesArchivesViewController"));
    }
};

// As Q_OBJECT stands in this .cpp file, its moc output is included after the class.
QTEST_MAIN(TestSeriesScreen)
#include "tst_seriesscreen.moc"
