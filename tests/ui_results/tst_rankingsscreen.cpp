/*
 * Runs the rankings screen in a real window against a local server and checks what the screen asks
 * for, shows and measures. Before each test, init() starts a session, signs a player in, gives her
 * a country and scores on the server, and opens the window. A test then calls open() to build and
 * show a screen, and usually loaded() to let its page arrive, because a page comes in through the
 * event loop after open() has returned. The checks read two sides: the requests recorded by the
 * server, and the table, labels and buttons of the screen. The expected offsets, rows and counts
 * rest on the scores set in init().
 */
#include "LocalSessionFixture.h"
#include "Screenshot.h"

#include "model/NumberFormat.h"
#include "records/PlayerInfo.h"
#include "records/PlayerProfile.h"
#include "session/ConnectionWatch.h"
#include "session/QVMessageManager.h"
#include "ui/kit/PagedTableModel.h"
#include "ui/kit/QVXRoundedButton.h"
#include "ui/kit/QVXTableHeaderView.h"
#include "ui/kit/QVXTableView.h"
#include "ui/kit/QVXTintedSegmentButton.h"
#include "ui/kit/QVXURLAvatarView.h"
#include "ui/kit/QVXUtils.h"
#include "ui/kit/ScaledImageView.h"
#include "ui/kit/UIDefs.h"
#include "ui/results/QVXRankingsViewController.h"
#include "ui/results/RankingOptions.h"
#include "ui/shell/QVXMainWindowController.h"
#include "ui/shell/QVXPopupBasic.h"
#include "ui/shell/ScreenFactory.h"

#include <QLabel>
#include <QMainWindow>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QtTest>

using namespace qv;
using namespace qv::test;

// The rankings screen on the real session, its event channel and the local server.
class TestRankingsScreen : public QObject, public LocalSessionFixture {
    Q_OBJECT

    QList<RecordedRequest> rankingRequests() const {
        return local->server().requestsTo(QStringLiteral("result"), QStringLiteral("getMainRanking"));
    }
    int requestCount() const { return int(rankingRequests().size()); }
    // The last request is taken without a check for an empty list, so this is to be called once a
    // request has reached the server, in practice after loaded() has succeeded.
    QJsonObject lastRequest() const { return rankingRequests().last().json(); }

    // Pending events are processed once before returning, which does not guarantee that the page
    // has arrived. Callers wait with loaded() or a QTRY macro before they read rows.
    QVXRankingsViewController* open(const QString& type, bool federation = false, QSize size = {1280, 800}) {
        auto* screen = static_cast<QVXRankingsViewController*>(
            ScreenFactory::create(QVXRankingsViewController::kScreenClass));
        // Type, federation mode and country are set before the screen is shown, so that its first
        // load and its menu already go by them. The country FR decides the order of the federation
        // menu that two of the tests rely on.
        screen->setInitialTypeWithType(type);
        screen->setFederalTournamentsRanking(federation);
        screen->setMachineCountry(QStringLiteral("FR"));
        window->resize(size);
        window->show();
        QVXMainWindowController::wController().showViewController(screen);
        QCoreApplication::processEvents();
        return screen;
    }
    // Waits until the screen's table holds a page and nothing loads.
    static bool loaded(QVXRankingsViewController* s) {
        // Gives up after 500 waits of 10 ms, about 5 seconds, and returns false instead of
        // hanging. qWait() keeps the event loop running, without which the answer could not be
        // delivered. After an action that reloads, this waits only if the action has already
        // marked the key as loading or dropped its page; otherwise the old page satisfies the
        // condition at once.
        QVXTableView* t = s->tableView();
        for (int i = 0; i < 500 && !(t->loadedForKey(t->getKey()) && !t->isLoadingForKey(t->getKey())); ++i)
            QTest::qWait(10);
        // The events that follow the page, such as layout and scrolling, are let through before
        // the caller measures anything. The condition is then read again, since they may have
        // started another load.
        QCoreApplication::processEvents();
        return t->loadedForKey(t->getKey()) && !t->isLoadingForKey(t->getKey());
    }
    // Identifies the player in the middle of the visible list, which is how the tests tell that
    // the list is centred on someone. Where no player row lies at that height the result is -99,
    // which differs from the signed-in player's ID and from the robot's -2.
    static qint64 centreID(QVXRankingsViewController* s) {
        QVXTableView* t = s->tableView();
        const auto row = t->objectAtIndex(t->rowAt(t->viewport()->height() / 2), t->getKey())
                             .value<MainRankingPlayerPtr>();
        return row ? row->playerID() : -99;
    }

private Q_SLOTS:
    // QtTest calls this before each test function and each data row, so no test inherits
    // scrolling, filters or requests from another. If a check fails here, the test itself is not
    // run.
    void init() {
        QVERIFY(installSession());
        QVERIFY(signIn(5000));
        PlayerInfoPtr me = QVCore::sharedCore().player();
        QVERIFY(me);
        if (!me->profile())
            me->setProfile(PlayerProfile::fromDictionary({}));
        // The country is set on the client's profile here and on the server's account below. Both
        // have to agree for countryRanking() to find the player's own country at row 3.
        me->profile()->setCountryCode(QStringLiteral("DE"));
        // The server ranks the player's country from the account's own profile.
        const auto account = local->state().accounts().byPlayerID(playerID);
        QVERIFY(account);
        account->profile.insert(QStringLiteral("countryCode"), QStringLiteral("DE"));
        // Her points place her 173rd of the 481 ranked players: the generated ones and her; her
        // average, among those of the performance ranking.
        account->ranking.insert(QStringLiteral("quavindelPoints"), 10293);
        // Changing either score moves the player in the lists. The offset 100 and row 72 expected
        // by opensAroundThePlayer() follow from the points, and the single row expected by
        // failedPage() needs the average.
        account->ranking.insert(QStringLiteral("averagePerformanceMP"), 55.0);
        QVXRankingsViewController::registerScreen();
        openWindow();
    }
    void cleanup() { stopSession(); }

    void opensAroundThePlayer() {
        QVXRankingsViewController* s = open(QStringLiteral("PTS_QV"));
        QVERIFY(loaded(s));
        QCOMPARE(requestCount(), 1);
        // An offset of -1 asks for the page around the player and leaves the start to the server.
        // Its answer starts at 100, which the screen then reports as its current offset.
        QCOMPARE(lastRequest().value("offset").toInteger(), -1);
        QCOMPARE(lastRequest().value("nbMaxResult").toInteger(), 100);
        QCOMPARE(lastRequest().value("type").toString(), QStringLiteral("PTS_QV"));
        QCOMPARE(lastRequest().value("options").toString(), QStringLiteral("CURRENT_PERIOD"));
        QCOMPARE(s->currentOffset(), 100);
        // Rank 173 is index 172 counted from zero, and the page starts at 100, so her row in the
        // page is 172 - 100 = 72.
        QCOMPARE(s->myPlayerRowIndex(), 72);
        QCOMPARE(centreID(s), playerID);
        QCOMPARE(s->legendLabel()->text().contains(QStringLiteral("481 players")), true);
        QVERIFY(s->avatarBtn()->isVisible());
        // The button is visible but disabled while the player's row is in view, as there is
        // nowhere to bring the list back from.
        QVERIFY(!s->playerButtonEnabled());
        QVERIFY(s->toTopBtn()->isVisible());
        saveScreenshot(window.get(), QStringLiteral("rankings-points-1280x800"));

        // Scrolled away from the player's row, the button brings it back.
        s->tableView()->verticalScrollBar()->setValue(200);
        // The button's state is read only after the events caused by the scrolling have been
        // handled.
        QCoreApplication::processEvents();
        QVERIFY(s->playerButtonEnabled());
        s->scrollToPlayerRow();
        QCOMPARE(centreID(s), playerID);
        QVERIFY(!s->playerButtonEnabled());
        // Scrolling away and back stays within the page already held, so the server has still seen
        // one request.
        QCOMPARE(requestCount(), 1);

        window->resize(800, 600);
        QCoreApplication::processEvents();
        s->scrollToPlayerRow();
        // The selector takes the 800 of the window's width less 20.
        QCOMPARE(s->currentLayout().selectorWidth, 780);
        saveScreenshot(window.get(), QStringLiteral("rankings-points-800x600"));
    }

    // A list that could not be read while the server was away is read by itself once it is back,
    // around the player's row, instead of staying empty until another tab is chosen.
    void readAgainWhenTheServerIsBack() {
        // The port is noted before the server closes, so that it can listen again on the same one
        // and the session finds it where it was.
        const quint16 port = local->server().port();
        local->server().close();
        QVXRankingsViewController* s = open(QStringLiteral("PTS_QV"));
        QVXTableView* t = s->tableView();
        // Waits for the load to end, not for a page: loaded() would use up its whole wait here,
        // since the failed read leaves the table without one.
        QTRY_VERIFY_WITH_TIMEOUT(!t->isLoadingForKey(t->getKey()), 10000);
        QVERIFY(!t->loadedForKey(t->getKey()));
        QVERIFY(local->server().listen(port));
        // The signal is emitted by hand, so the test does not depend on when the connection watch
        // would notice the server. What is tested is the screen's reaction to the signal.
        Q_EMIT QVCore::sharedCore().connectionWatch().reachedAgain();
        QTRY_VERIFY_WITH_TIMEOUT(t->loadedForKey(t->getKey()) && !t->isLoadingForKey(t->getKey()), 15000);
        QCOMPARE(centreID(s), playerID);
        saveScreenshot(window.get(), QStringLiteral("rankings-after-outage-1280x800"));
    }

    // Centred on the player's row, the list starts with a whole row under its header: no sliver of
    // the row above, at both window sizes and after scrolling away and back.
    void centredListStartsWithAWholeRow_data() {
        QTest::addColumn<QSize>("size");
        QTest::newRow("usual") << QSize(1280, 800);
        QTest::newRow("minimum") << QSize(800, 600);
    }
    void centredListStartsWithAWholeRow() {
        QFETCH(QSize, size);
        QVXRankingsViewController* s = open(QStringLiteral("PTS_QV"), false, size);
        QVERIFY(loaded(s));
        QVXTableView* t = s->tableView();
        // rowAt(0) is the row under the top edge of the viewport, and its position is 0 when it
        // starts exactly there. A negative value is the height hidden above the edge: -13 means
        // that 13 pixels of the row are cut off.
        const auto firstRowCut = [t] { return t->rowViewportPosition(t->rowAt(0)); };
        // The first position may settle a little after the page has loaded, hence the retry. After
        // scrollToPlayerRow() further down, the position has to be right at once.
        QTRY_COMPARE(firstRowCut(), 0);
        QCOMPARE(centreID(s), playerID);
        t->verticalScrollBar()->setValue(213);
        QCoreApplication::processEvents();
        s->scrollToPlayerRow();
        QCOMPARE(firstRowCut(), 0);
        QCOMPARE(centreID(s), playerID);
    }

    void backToTheTop() {
        QVXRankingsViewController* s = open(QStringLiteral("PTS_QV"));
        QVERIFY(loaded(s));
        QCOMPARE(s->currentOffset(), 100);
        // The page held starts at 100, so going to the top cannot be done by scrolling: a second
        // request fetches the page at offset 0.
        s->toTop();
        QVERIFY(loaded(s));
        QCOMPARE(requestCount(), 2);
        QCOMPARE(lastRequest().value("offset").toInteger(), 0);
        QCOMPARE(s->currentOffset(), 0);
        s->tableView()->verticalScrollBar()->setValue(300);
        // Now the list already starts at offset 0, so the same call only scrolls and the count of
        // requests stays at 2.
        s->toTop();
        QCoreApplication::processEvents();
        QCOMPARE(requestCount(), 2);
        QCOMPARE(s->tableView()->verticalScrollBar()->value(), 0);
        // No duel of hers ranks her: the duels open on their first page, where the robot's row has no
        // rank.
        QVXRankingsViewController* duels = open(QStringLiteral("DUEL"));
        QVERIFY(loaded(duels));
        QCOMPARE(duels->currentOffset(), 0);
        // The table files its rows under the ranking's type, so the type string serves as the key
        // here.
        const auto robot =
            duels->tableView()->objectAtIndex(3, QStringLiteral("DUEL")).value<MainRankingPlayerPtr>();
        // The robot is recognised by the player ID -2, in the fourth row of the page.
        QCOMPARE(robot->playerID(), -2);
    }

    // The nicknames stand whole: the name column takes the room before the points column grows.
    void wholeNames_data() {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QSize>("size");
        QTest::newRow("points 1280x800") << QStringLiteral("PTS_QV") << QSize(1280, 800);
        // Beside the main menu, a window of 800x600 leaves the screen 570 points.
        QTest::newRow("points 800x600") << QStringLiteral("PTS_QV") << QSize(570, 600);
        QTest::newRow("series 800x600") << QStringLiteral("SERIE") << QSize(570, 600);
    }
    void wholeNames() {
        QFETCH(QString, type);
        QFETCH(QSize, size);
        // A widget cannot be resized below its minimum size, so the minimum is lowered first.
        // Otherwise a width of 570 might not be reached and the narrow case would go untested.
        window->setMinimumSize(size);
        QVXRankingsViewController* s = open(type, false, size);
        QVERIFY(loaded(s));
        QVXTableView* t = s->tableView();
        const QFontMetrics metrics(UIDefs::fontOfSize(14));
        int widest = 0;
        // Values that do not hold a player are skipped, and a player without a nickname counts as
        // width 0.
        for (const QVariant& value : t->valuesForKey(t->getKey()))
            if (const auto row = value.value<MainRankingPlayerPtr>())
                widest = std::max(widest, metrics.horizontalAdvance(row->playerPseudo().value_or(QString())));
        // With no nickname measured, widest would stay 0 and the check below would pass on an
        // empty list. With a widest name of 120, the column has to be at least 136 wide.
        QVERIFY(widest > 0);
        // With the cell's margins on either side of the label.
        QVERIFY2(t->columnWidth(2) >= widest + 16,
                 qPrintable(QStringLiteral("%1 < %2").arg(t->columnWidth(2)).arg(widest + 16)));
        saveScreenshot(window.get(),
                       QStringLiteral("rankings-names-%1")
                           .arg(QString::fromLatin1(QTest::currentDataTag()).replace(' ', '-')));
    }

    // The list fills its pane's width; in a narrow column its rows end short of the floating player
    // button, which stands on the list's own white rather than in a strip of background beside it.
    void listFillsItsPane_data() {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QSize>("size");
        QTest::newRow("points 1280x800") << QStringLiteral("PTS_QV") << QSize(1280, 800);
        // Beside the main menu, a window of 800x600 leaves the screen 570 points.
        QTest::newRow("points 800x600") << QStringLiteral("PTS_QV") << QSize(570, 600);
        QTest::newRow("series 800x600") << QStringLiteral("SERIE") << QSize(570, 600);
        QTest::newRow("country 800x600") << QStringLiteral("COUNTRY") << QSize(570, 600);
    }
    void listFillsItsPane() {
        QFETCH(QString, type);
        QFETCH(QSize, size);
        window->setMinimumSize(size);
        QVXRankingsViewController* s = open(type, false, size);
        QVERIFY(loaded(s));
        QVXTableView* t = s->tableView();
        const QWidget* pane = t->parentWidget();
        // The table gets its final width from a layout pass that may come after the page, so the
        // comparison is retried. The columns are measured only after that.
        QTRY_COMPARE(t->width(), pane->width());
        QCOMPARE(t->x(), 0);
        int rowsEnd = 0;
        for (int column = 0; column < 4; ++column)
            rowsEnd += t->columnWidth(column);
        // Rows wider than the viewport would need sideways scrolling to be read.
        QVERIFY2(rowsEnd <= t->viewport()->width(),
                 qPrintable(QStringLiteral("%1 > %2").arg(rowsEnd).arg(t->viewport()->width())));
        // Where the button stands, shown or not: the series leave it hidden until the player ranks.
        const int buttonLeft = t->viewport()->mapFromGlobal(s->avatarBtn()->mapToGlobal(QPoint(0, 0))).x();
        // When the button stands beyond the list, the rows have to fill the viewport exactly. When
        // it floats over the list, they have to end before it: in a table 570 wide with the button
        // at 510, the columns may add up to 510 at most.
        if (buttonLeft >= t->width())
            QCOMPARE(rowsEnd, t->viewport()->width());
        else
            QVERIFY2(rowsEnd <= buttonLeft,
                     qPrintable(QStringLiteral("%1 > %2").arg(rowsEnd).arg(buttonLeft)));
        saveScreenshot(window.get(),
                       QStringLiteral("rankings-pane-%1")
                           .arg(QString::fromLatin1(QTest::currentDataTag()).replace(' ', '-')));
    }

    void countryRanking() {
        QVXRankingsViewController* s = open(QStringLiteral("COUNTRY"));
        QVERIFY(loaded(s));
        // The country list opens with a threshold of 5 players, sent to the server as an option.
        QCOMPARE(lastRequest().value("options").toString(), QStringLiteral("COUNTRY_FILTER:5"));
        QVERIFY(s->legendLabel()->text().isEmpty());
        QVERIFY(s->avatarBtn()->isVisible());
        // In this ranking the button stands for the player's country, so its picture is a flag,
        // expected to be square like an avatar.
        const QPixmap flag = s->avatarBtn()->imageView()->pixmap();
        QVERIFY(!flag.isNull());
        QCOMPARE(flag.width(), flag.height());
        QCOMPARE(s->tableView()->valuesForKey(QStringLiteral("COUNTRY")).size(), 60);
        QCOMPARE(s->myPlayerRowIndex(), 3); // Germany
        // A country's row cannot be selected, checked on the second row of the list.
        QVERIFY(!s->tableView()
                     ->pagedModel()
                     ->flags(s->tableView()->pagedModel()->index(1, 0))
                     .testFlag(Qt::ItemIsSelectable));
        // At this size the two figure columns are 150 wide each, and the name column gets no less
        // than either of them.
        QCOMPARE(s->tableView()->columnWidth(2), 150);
        QCOMPARE(s->tableView()->columnWidth(3), 150);
        QVERIFY(s->tableView()->columnWidth(1) >= 150);
        saveScreenshot(window.get(), QStringLiteral("rankings-country-1280x800"));
        // At least 100 players leaves fewer countries.
        s->filterSegmentedControl()->btnSelected(s->filterSegmentedControl()->buttonWithIndex(2));
        QVERIFY(loaded(s));
        QCOMPARE(lastRequest().value("options").toString(), QStringLiteral("COUNTRY_FILTER:100"));
        QCOMPARE(s->tableView()->valuesForKey(QStringLiteral("COUNTRY")).size(), 24);
        window->resize(800, 600);
        QCoreApplication::processEvents();
        saveScreenshot(window.get(), QStringLiteral("rankings-country-800x600"));
    }

    // The countries' names and both figures stand whole inside the table at both window sizes.
    void wholeCountryRows_data() {
        QTest::addColumn<QSize>("size");
        QTest::newRow("1280x800") << QSize(1280, 800);
        // Beside the main menu, a window of 800x600 leaves the screen 570 points.
        QTest::newRow("800x600") << QSize(570, 600);
    }
    void wholeCountryRows() {
        QFETCH(QSize, size);
        window->setMinimumSize(size);
        QVXRankingsViewController* s = open(QStringLiteral("COUNTRY"), false, size);
        QVERIFY(loaded(s));
        QVXTableView* t = s->tableView();
        const QFontMetrics metrics(UIDefs::fontOfSize(14));
        int name = 0;
        int players = 0;
        int performance = 0;
        // Each column is measured on the text as it is displayed: the localised country name, or
        // the bare code where there is no name, and the figures after formatting, since formatting
        // can change their width.
        for (const QVariant& value : t->valuesForKey(t->getKey()))
            if (const auto row = value.value<MainRankingPlayerPtr>()) {
                name = std::max(name, metrics.horizontalAdvance(
                                          QVXUtils::localizedCountryNameWithCountryCode(row->countryCode())
                                              .value_or(row->countryCode().value_or(QString()))));
                players = std::max(players, metrics.horizontalAdvance(formatGroupedNumber(row->nbPlayer())));
                performance = std::max(performance, metrics.horizontalAdvance(formatPercent2(*row->value())));
            }
        // A width of 0 would mean that no country was measured. A name 150 wide needs a column of
        // 150 + 28 + 8 + 16 = 202.
        QVERIFY(name > 0);
        int total = 0;
        for (int column = 0; column < 4; ++column)
            total += t->columnWidth(column);
        QVERIFY2(total <= t->viewport()->width(),
                 qPrintable(QStringLiteral("%1 > %2").arg(total).arg(t->viewport()->width())));
        // The flag, the spacing and the cell's margins beside the name; the margins beside a figure.
        QVERIFY2(t->columnWidth(1) >= name + 28 + 8 + 16,
                 qPrintable(QStringLiteral("%1 < %2").arg(t->columnWidth(1)).arg(name + 52)));
        QVERIFY(t->columnWidth(2) >= players + 16);
        QVERIFY(t->columnWidth(3) >= performance + 16);
        saveScreenshot(
            window.get(),
            QStringLiteral("rankings-country-rows-%1").arg(QString::fromLatin1(QTest::currentDataTag())));
    }

    void unrankedPeriodHidesTheButton() {
        QVXRankingsViewController* s = open(QStringLiteral("PTS_QV"));
        QVERIFY(loaded(s));
        QVERIFY(s->avatarBtn()->isVisible());
        // The first segment is the previous period, in which the player has no rank. The screen
        // still asks for the page around her with -1, gets the list from its start instead, and
        // hides the button that would lead to her row.
        s->periodSegmentedControl()->btnSelected(s->periodSegmentedControl()->buttonWithIndex(0));
        QVERIFY(loaded(s));
        QCOMPARE(lastRequest().value("options").toString(), QStringLiteral("PREVIOUS_PERIOD"));
        QCOMPARE(lastRequest().value("offset").toInteger(), -1);
        QVERIFY(!s->avatarBtn()->isVisible());
        QCOMPARE(s->currentOffset(), 0);
    }

    void failedPage() {
        QVXRankingsViewController* s = open(QStringLiteral("PERFORMANCE"));
        QVERIFY(loaded(s));
        QString shown;
        QVXMainWindowController::wController().setInfoPopupPresenter(
            [&](const QString&, const QString& message, const QString&, std::function<void()>) {
                shown = message;
            });
        // The failing answer is queued only after the first page has loaded, otherwise that first
        // request would use it up.
        local->server().enqueueAnswer(
            QStringLiteral("result"), QStringLiteral("getMainRanking"),
            ScriptedAnswer::exception(QStringLiteral("COMMON_PARAMETER_NOT_VALID"), QStringLiteral("bad")));
        s->filterSegmentedControl()->btnSelected(s->filterSegmentedControl()->buttonWithIndex(1));
        // loaded() cannot be used here, because a failed page never counts as loaded. The end of
        // loading is awaited instead.
        QTRY_VERIFY_WITH_TIMEOUT(!s->tableView()->isLoadingForKey(QStringLiteral("PERFORMANCE")), 5000);
        // A failure drops the page shown before, so the rows of the old filter do not remain under
        // the new one. The offset -1 means that no page is held.
        QVERIFY(!s->data());
        QCOMPARE(s->currentOffset(), -1);
        QCOMPARE(s->tableView()->numberOfRows(), 0);
        // The message may reach the presenter installed above or appear as a popup of the main
        // window; either one satisfies the test.
        QTRY_VERIFY_WITH_TIMEOUT(!shown.isEmpty() || QVXMainWindowController::wController().popupShown(),
                                 5000);
        // The next reload works again.
        s->reloadAroundPlayer();
        QVERIFY(loaded(s));
        QCOMPARE(lastRequest().value("options").toString(), QStringLiteral("FRIENDS"));
        // She follows no account: her own row alone.
        QCOMPARE(s->tableView()->valuesForKey(QStringLiteral("PERFORMANCE")).size(), 1);
    }

    // Federation entries carry the federation's full title and their points column its own points
    // name; the service's points take category 20's title.
    void titlesAndLegends_data() {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("legend");
        QTest::newRow("service points") << "PTS_QV"
                                        << "Points tournaments"
                                        << "Points";
        QTest::newRow("ACBL") << "ACBL"
                              << "American Contract Bridge League"
                              << "ACBL master points";
        QTest::newRow("FFB") << "FFB"
                             << "French Bridge Federation"
                             << "Master points";
        QTest::newRow("RBBF, the service's points") << "RBBF"
                                                    << "Royal Belgian Bridge Federation"
                                                    << "Points";
        QTest::newRow("a player ranking") << "DUEL"
                                          << "Challenges"
                                          << "Victories";
    }
    void titlesAndLegends() {
        QFETCH(QString, type);
        QFETCH(QString, title);
        QFETCH(QString, legend);
        // Every type but DUEL is opened in federation mode, including the service's own points,
        // which also belong to the federation menu.
        QVXRankingsViewController* s = open(type, type != QStringLiteral("DUEL"));
        QVERIFY(loaded(s));
        QCOMPARE(s->selectorLabel()->text(), title);
        // Section 3 is the points column, whose header changes with the ranking.
        QCOMPARE(s->tableView()->model()->headerData(3, Qt::Horizontal).toString(), legend);
        if (type == QStringLiteral("ACBL")) {
            saveScreenshot(window.get(), QStringLiteral("rankings-acbl"));
            window->resize(800, 600);
            QCoreApplication::processEvents();
            saveScreenshot(window.get(), QStringLiteral("rankings-acbl-small"));
        }
    }

    void federationMenu() {
        QVXRankingsViewController* s = open(QStringLiteral("PTS_QV"), true);
        QVERIFY(loaded(s));
        // The message area shows while the service's points are selected in federation mode, and
        // goes away once a federation is chosen, as the end of this test checks.
        QVERIFY(s->messageBgView()->isVisible());
        s->showRankingTypeMenu();
        QCoreApplication::processEvents();
        QVERIFY(s->typeMenu());
        const auto& buttons = s->typeMenu()->btnArray();
        // The 16 rankings and the single Cancel button are kept in separate arrays, because only
        // the rankings scroll.
        QCOMPARE(buttons.size(), 16);
        QCOMPARE(s->typeMenu()->btnStaticArray().size(), 1);
        // The popover is a window of its own: lay it over the window's picture.
        QWidget* popover = QVXMainWindowController::wController().popover();
        QVERIFY(popover);
        QPixmap picture = window->grab();
        {
            // The inner block ends the painter before the picture is used: a pixmap should not be
            // copied or shown while a painter is still active on it.
            QPainter p(&picture);
            // Subtracting the two global origins gives the popover's place within the window's
            // picture.
            p.drawPixmap(popover->mapToGlobal(QPoint(0, 0)) - window->mapToGlobal(QPoint(0, 0)),
                         popover->grab());
        }
        QLabel composite;
        composite.setPixmap(picture);
        // The pixmap's size is in device pixels and the label's is not. At a ratio of 2, a picture
        // of 2560x1600 gives a label of 1280x800.
        composite.resize(picture.size() / picture.devicePixelRatio());
        saveScreenshot(&composite, QStringLiteral("rankings-federation-menu"));
        // "FFB" comes second on a French machine.
        QTest::mouseClick(buttons.at(1), Qt::LeftButton, {}, buttons.at(1)->rect().center());
        // The change of ranking is awaited before loaded(), which could otherwise be satisfied by
        // the page of the ranking just left.
        QTRY_COMPARE_WITH_TIMEOUT(s->currentRanking(), QVRankings::FFB, 5000);
        QVERIFY(loaded(s));
        QCOMPARE(lastRequest().value("type").toString(), QStringLiteral("FFB"));
        QVERIFY(!s->messageBgView()->isVisible());
    }

    // Every federation of the menu can be reached, in a low window too: the popover stays inside
    // the window, its entries scroll to the last one and Cancel stays in sight.
    void federationMenuFitsTheWindow_data() {
        QTest::addColumn<QSize>("size");
        QTest::newRow("1280x800") << QSize(1280, 800);
        QTest::newRow("800x600") << QSize(800, 600);
    }
    void federationMenuFitsTheWindow() {
        QFETCH(QSize, size);
        QVXRankingsViewController* s = open(QStringLiteral("PTS_QV"), true, size);
        QVERIFY(loaded(s));
        s->showRankingTypeMenu();
        QWidget* popover = QVXMainWindowController::wController().popover();
        QVERIFY(popover && s->typeMenu());
        // All the rectangles are compared in global coordinates, since the popover is a window of
        // its own and shares no parent coordinates with the main window.
        const QRect inside(window->mapToGlobal(QPoint(0, 0)), window->size());
        const auto globalRect = [](const QWidget* w) {
            return QRect(w->mapToGlobal(QPoint(0, 0)), w->size());
        };
        // value() returns a null pointer when the array has no such entry, here and for the last
        // button below, so an empty menu fails at the check that follows.
        QVXRoundedButton* cancel = s->typeMenu()->btnStaticArray().value(0);
        QVERIFY(cancel);
        // The popover may be placed and laid out after it is shown, so both conditions are retried
        // until they hold together.
        QTRY_VERIFY_WITH_TIMEOUT(
            inside.contains(globalRect(popover)) && globalRect(popover).contains(globalRect(cancel)), 5000);
        QScrollArea* list = s->typeMenu()->scrollView();
        QVXRoundedButton* last = s->typeMenu()->btnArray().value(s->typeMenu()->btnArray().size() - 1);
        QVERIFY(last);
        // Margins of 0 scroll just far enough to show the button. The check that follows wants it
        // entirely inside the list's viewport, so that the click lands on a visible entry.
        list->ensureWidgetVisible(last, 0, 0);
        QCoreApplication::processEvents();
        QVERIFY(globalRect(list->viewport()).contains(globalRect(last)));
        QTest::mouseClick(last, Qt::LeftButton, {}, last->rect().center());
        // The expected ranking is the last one of the menu order for FR, the country given by
        // open(). The two have to stay the same for this comparison to hold.
        QTRY_COMPARE_WITH_TIMEOUT(s->currentRanking(),
                                  RankingOptions::menuOrder(true, QStringLiteral("FR")).last(), 5000);
    }
};

// The macro supplies main() with a GUI application and runs the private slots as tests. The moc
// output is included after it because the Q_OBJECT class is declared in a source file and not in a
// header.
QTEST_MAIN(TestRankingsScreen)
#include "tst_rankingsscreen.moc"
