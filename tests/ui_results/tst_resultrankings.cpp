/*
 * Drives the deal and tournament ranking screens through a signed-in session against the local
 * game server, and checks what they request, show and open. The helpers seed the server's state
 * first (archives, finished games, followed players) or queue a scripted answer, then open the
 * screen, since opening it sends the first ranking request. After that a test waits until the
 * table has loaded its current key, and reads requests from the server's log and cells from the
 * table by ranking position. Game tables that a click opens are collected in shell.tables, which
 * is emptied before each run.
 */
#include "Inks.h"
#include "LocalSessionFixture.h"
#include "Screenshot.h"
#include "TestGameServer.h"
#include "engine/LocalBoard.h"
#include "engine/LocalGame.h"
#include "services/LocalFederationRoutes.h"
#include "state/LocalGameStore.h"
#include "state/LocalRelationStore.h"

#include "model/Contract.h"
#include "platform/UserDefaults.h"
#include "records/PlayerInfo.h"
#include "session/QVMessageManager.h"
#include "ui/kit/BidViewX.h"
#include "ui/kit/PagedTableModel.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/QVXPlayerPseudo.h"
#include "ui/kit/QVXTableView.h"
#include "ui/kit/QVXTintedSegmentButton.h"
#include "ui/kit/QVXToggleButton.h"
#include "ui/results/DealFigureLabel.h"
#include "ui/results/QVXDealRankingViewController.h"
#include "ui/results/QVXTournamentRankingViewController.h"
#include "ui/results/ResultRowCell.h"
#include "ui/shell/QVXMainWindowController.h"
#include "ui/shell/ScreenFactory.h"

#include <QJsonArray>
#include <QLabel>
#include <QMainWindow>
#include <QtTest>

using namespace qv;
using namespace qv::test;

namespace {

// Builds a tournament with the fixed ID T-1 and deals numbered from D1-1, so deals = 4 gives D1-1
// to D1-4. The stored games use the same IDs, which is what ties them to the tournament on screen.
TournamentPtr tournamentOf(qint64 category, qint64 deals, qint64 resultType, const QJsonObject& extra = {}) {
    QJsonArray ids;
    for (qint64 i = 1; i <= deals; ++i)
        ids.append(QStringLiteral("D1-%1").arg(i));
    QJsonObject o{{"tourIDstr", "T-1"},
                  {"categoryID", category},
                  {"countDeal", deals},
                  {"arrayDealIDstr", ids},
                  {"resultType", resultType}};
    // Inserted last, so a key in extra replaces the basic one of the same name.
    for (auto it = extra.begin(); it != extra.end(); ++it)
        o.insert(it.key(), it.value());
    return Tournament::tournamentWithDictionary(o);
}

// Reads what a ranking cell shows, whichever of its two labels carries it. A missing or foreign
// widget gives a marker text, so a comparison fails with a readable message and no null pointer is
// followed.
QString textOf(QWidget* view) {
    auto* cell = qobject_cast<ResultRowCell*>(view);
    if (!cell)
        return QStringLiteral("<no cell>");
    // The figure counts only when it is visible and the text is not. With both hidden, the text
    // label is read. isVisible() needs the window to be on screen, so call this after show().
    return cell->text()->isVisible() || !cell->figure()->isVisible() ? cell->text()->text()
                                                                     : cell->figure()->text();
}

} // namespace

// The deal and tournament rankings on the real session, its event channel and the local server.
class TestResultRankings : public QObject, public LocalSessionFixture {
    Q_OBJECT

    QList<RecordedRequest> requests(const char* service, const char* endPoint) const {
        return local->server().requestsTo(QString::fromLatin1(service), QString::fromLatin1(endPoint));
    }
    QJsonObject last(const char* service, const char* endPoint) const {
        // Gives an empty object when nothing was asked. Its values then read as 0, false or empty
        // text, so a check against such a value needs another one that proves the request was
        // sent.
        const auto all = requests(service, endPoint);
        return all.isEmpty() ? QJsonObject() : all.last().json();
    }

    void show(QVXViewController* screen, QSize size) {
        // The size is set before the screen is shown, so its first layout already has the width
        // the test asks for. The events are then processed so that geometry and cells can be read
        // on return.
        window->resize(size);
        window->show();
        QVXMainWindowController::wController().showViewController(screen);
        QCoreApplication::processEvents();
    }
    // Opens the ranking of one deal. The two flags handed over are opposites, so a caller picks
    // contracts or players and never leaves the choice to the category. The default D1-3 needs a
    // tournament of at least three deals.
    QVXDealRankingViewController* openDeal(const TournamentPtr& t, bool contracts, QSize size = {1280, 800},
                                           std::optional<QString> dealID = QStringLiteral("D1-3")) {
        auto* screen = dynamic_cast<QVXDealRankingViewController*>(ScreenFactory::create(
            DealRankingScreen::kScreenClass, DealRankingSetup{t, dealID, contracts, !contracts}));
        show(screen, size);
        return screen;
    }
    // Opens the ranking of a tournament after making it known to the server. The seeding must come
    // first, because the screen asks for its rows as it opens.
    QVXTournamentRankingViewController* openTournament(const TournamentPtr& t, QSize size = {1280, 800}) {
        // The tournament is among the player's archives: the server ranks only tournaments it knows.
        if (const auto account = t ? local->state().accounts().byPlayerID(playerID) : nullptr) {
            // toObject() returns a copy, so the changed lists have to be put back into the book
            // below.
            QJsonObject lists = account->book.value("archives").toObject();
            // The archives are keyed by the category number written as text, for example "3". An
            // existing list of that category is replaced.
            lists.insert(QString::number(t->categoryID()), QJsonArray{QJsonObject{{"tournamentID", "T-1"}}});
            account->book.insert("archives", lists);
            account->book.insert("seeded", true);
        }
        // Series and federation archives are not the book's: such a tournament is known by a game in it.
        if (t &&
            (t->categoryID() == 8 || local::LocalFederationRoutes::isFederationCategory(t->categoryID()))) {
            // This game carries no result and is not marked finished. It merely links the player
            // to T-1.
            auto running = std::make_shared<LocalGameRecord>();
            running->gameID = QStringLiteral("G-series");
            running->tournamentID = QStringLiteral("T-1");
            running->playerID = playerID;
            local->state().games().add(running);
        }
        // Without a tournament the category is given as -1.
        auto* screen = dynamic_cast<QVXTournamentRankingViewController*>(ScreenFactory::create(
            TournamentRankingScreen::kScreenClass, TournamentRankingSetup{t, t ? t->categoryID() : -1}));
        show(screen, size);
        return screen;
    }
    // Waits until the table's current key is loaded and no longer loading, and tells whether it
    // got there. A timeout returns false, so callers wrap it in QVERIFY.
    static bool loaded(QVXTableView* t) {
        // Up to 500 turns of 10 ms, about five seconds. The key is read afresh on each turn, so a
        // tab change that switches the key is followed.
        for (int i = 0; i < 500 && !(t->loadedForKey(t->getKey()) && !t->isLoadingForKey(t->getKey())); ++i)
            QTest::qWait(10);
        QCoreApplication::processEvents();
        // Checked again, since the events just processed may have started another load.
        return t->loadedForKey(t->getKey()) && !t->isLoadingForKey(t->getKey());
    }
    // Takes a position in the whole ranking, not a table row. The paged window translates it, and
    // the column is looked up by its identifier, so neither loaded pages nor column order matter
    // to the caller.
    static QWidget* cell(QVXTableView* t, qint64 position, const QString& column) {
        return t->cellAt(int(t->pagedWindow()->rowForPosition(position)), t->columnForIdentifier(column));
    }
    // The player in the row halfway down the viewport. The two ranking screens hold different row
    // types, so both are tried.
    static qint64 centreID(QVXTableView* t) {
        const QVariant item = t->objectAtIndex(t->rowAt(t->viewport()->height() / 2), t->getKey());
        if (const auto row = item.value<TournamentResultPtr>())
            return row->playerID();
        if (const auto row = item.value<TournamentResultForPlayerPtr>())
            return row->playerID();
        // Neither type matched. -99 is used because -1 already occurs as the player ID of a group
        // row.
        return -99;
    }
    // A finished game of the player on deal D1-3, played out by robots at every seat.
    QJsonObject storeOwnGame() {
        // The four seats get negative IDs, none of them the signed-in player. The game becomes the
        // player's through the stored record's playerID further down.
        LocalGame game(LocalBoard::forBoard(3, 11), {-2, -3, -4, -5});
        game.playRobots();
        // An empty object tells the caller that no game was stored. Callers check for it before
        // using the score.
        if (!game.isFinished())
            return {};
        // The deal ID is the one openDeal() opens by default. With another ID the stored game
        // would not belong to the ranking on screen.
        QJsonObject record = game.currentDeal(3, QStringLiteral("D1-3"));
        record.insert("gameIDstr", "G-own");
        record.insert("tourIDstr", "T-1");
        record.insert("categoryID", 3);
        record.insert("resultType", 1);
        record.insert("score", game.score());
        record.insert("nbTricks", game.declarerTricks());
        auto stored = std::make_shared<LocalGameRecord>();
        stored->gameID = QStringLiteral("G-own");
        stored->tournamentID = QStringLiteral("T-1");
        stored->playerID = playerID;
        stored->finished = true;
        stored->record = record;
        local->state().games().add(stored);
        // The same content goes back to the caller, which compares scores with it or passes it to
        // storeField() as a template.
        return record;
    }

    // Sixty others who played the own game's deal, half of them better; alice follows three.
    void storeField(const QJsonObject& own) {
        // The field is spread around this score, so storeOwnGame() has to run first.
        const qint64 score = own.value("score").toInteger();
        for (int i = 0; i < 60; ++i) {
            const auto account = local->state().accounts().createOrReset(QStringLiteral("field%1").arg(i),
                                                                         QStringLiteral("pw"));
            // A copy of the own game: deal, contract and tricks stay the same, while the score,
            // the game ID and the owner change.
            QJsonObject record = own;
            // No score equals the player's own. i = 0 gives +300 and i = 29 gives +10, then i = 30
            // gives -10 and i = 59 gives -300. Thirty are better and thirty worse, which puts the
            // player at position 30, counted from 0, among 61.
            record.insert("score", score + (i < 30 ? 10 * (30 - i) : -10 * (i - 29)));
            // Each game needs its own ID, as the copied record still carries G-own.
            record.insert("gameIDstr", QStringLiteral("G-field%1").arg(i));
            auto stored = std::make_shared<LocalGameRecord>();
            stored->gameID = record.value("gameIDstr").toString();
            stored->tournamentID = QStringLiteral("T-1");
            stored->playerID = account->playerID;
            stored->finished = true;
            stored->record = record;
            local->state().games().add(stored);
            // True for i = 0, 20 and 40, which makes three followed players. tabChanges() relies
            // on that count.
            if (i % 20 == 0)
                local->state().relations().change(playerID, account->playerID, LocalRelationStore::follows,
                                                  {});
        }
    }

private Q_SLOTS:
    // Runs before each test function and again for each data row, so every row gets its own
    // session and window. Sign-in comes before the window, and the screens are registered before
    // any test creates one through ScreenFactory.
    void init() {
        QVERIFY(installSession());
        QVERIFY(signIn(5000));
        QVXDealRankingViewController::registerScreen();
        QVXTournamentRankingViewController::registerScreen();
        openWindow();
        // The list belongs to the fixture, and tests count its entries from zero.
        shell.tables.clear();
    }
    void cleanup() { stopSession(); }

    // ---- Deal ranking ----

    void firstTab_data() {
        // The tab numbers are those of the segmented control: 0 players, 1 contracts, 2 friends.
        QTest::addColumn<bool>("contracts");
        QTest::addColumn<bool>("players");
        QTest::addColumn<qint64>("category");
        QTest::addColumn<int>("tab");
        QTest::newRow("day tournament") << false << false << qint64(6) << 1;
        QTest::newRow("free training") << false << false << qint64(1) << 1;
        QTest::newRow("other") << false << false << qint64(3) << 0;
        // An explicit players flag beats the category: category 6 opens on tab 1 without it and on
        // tab 0 with it.
        QTest::newRow("players flag, day") << false << true << qint64(6) << 0;
        QTest::newRow("contracts flag") << true << false << qint64(3) << 1;
        // With both flags set, contracts wins.
        QTest::newRow("both flags") << true << true << qint64(3) << 1;
    }
    void firstTab() {
        QFETCH(bool, contracts);
        QFETCH(bool, players);
        QFETCH(qint64, category);
        QFETCH(int, tab);
        // A static function, so the choice is checked without opening a screen.
        QCOMPARE(int(QVXDealRankingViewController::firstTab(contracts, players, category)), tab);
    }

    void titleAndWidth_data() {
        QTest::addColumn<qint64>("deals");
        QTest::addColumn<QString>("dealID");
        QTest::addColumn<QString>("title");
        // A single deal gets no "Deal 1/1" in front of the title.
        QTest::newRow("one deal") << qint64(1) << "D1-1"
                                  << "Ranking";
        QTest::newRow("third of twenty") << qint64(20) << "D1-3"
                                         << "Deal 3/20 - Ranking";
    }
    void titleAndWidth() {
        QFETCH(qint64, deals);
        QFETCH(QString, dealID);
        QFETCH(QString, title);
        const TournamentPtr t = tournamentOf(3, deals, 1);
        QCOMPARE(QVXDealRankingViewController::titleFor(t.get(), dealID), title);
        // The table is ten pixels narrower than the view, up to 800. A view of 809 gives 799, 810
        // gives exactly 800, and 1000 still gives 800.
        for (const auto& [view, table] : {std::pair{800, 790}, {809, 799}, {810, 800}, {1000, 800}})
            QCOMPARE(QVXDealRankingViewController::tableWidthFor(view), table);
    }

    // Opened around the player: the page holding the player, centred, with the player's row coloured.
    void playersAroundThePlayer() {
        // A deal's ranking is for a deal the player finished.
        const QJsonObject ownGame = storeOwnGame();
        QVERIFY(!ownGame.isEmpty());
        // With thirty better and thirty worse players there are rows on both sides, so the
        // player's row can really be centred.
        storeField(ownGame);
        QVXDealRankingViewController* s = openDeal(tournamentOf(8, 4, 1), false);
        QVERIFY(loaded(s->tableView()));
        QCOMPARE(requests("result", "getResultForDeal").size(), 1);
        const QJsonObject sent = last("result", "getResultForDeal");
        // -1 names no start row: it asks for the page around the player. The 61 games fit into the
        // 100 rows asked for.
        QCOMPARE(sent.value("offset").toInteger(), -1);
        QCOMPARE(sent.value("nbMaxResult").toInteger(), 100);
        QCOMPARE(sent.value("dealIDstr").toString(), QStringLiteral("D1-3"));
        QCOMPARE(sent.value("categoryID").toInteger(), 8);
        QCOMPARE(sent.value("groupByContract").toBool(), false);
        QCOMPARE(sent.value("followed").toBool(), false);
        QVERIFY(s->segmentedControl()->isEnabled());
        QCOMPARE(s->titleLabel()->text(), QStringLiteral("Deal 3/4 - Ranking"));
        QCOMPARE(centreID(s->tableView()), playerID);
        // Negative when the loaded rows do not include the player.
        const qint64 own = s->tableView()->pagedWindow()->ownRowPosition(s->tableView()->getKey());
        QVERIFY(own >= 0);
        auto* mine = qobject_cast<ResultRowCell*>(cell(s->tableView(), own, "Column1"));
        QVERIFY(mine && mine->coloredBackground());
        // Position own - 1 exists because storeField() put thirty better scores above. The cell is
        // used without a null check, so the field must be stored.
        QVERIFY(!qobject_cast<ResultRowCell*>(cell(s->tableView(), own - 1, "Column1"))->coloredBackground());
        // Column 8 is shown for single players and hidden when rows are grouped by contract, as
        // tabChanges() checks.
        QVERIFY(s->tableView()->isColumnHidden(8) == false);
        saveScreenshot(window.get(), QStringLiteral("deal-ranking-players-1280x800"));
        window->resize(800, 600);
        QCoreApplication::processEvents();
        // The width rule of titleAndWidth() on the live layout: a view of 800 leaves 790.
        QCOMPARE(s->tableView()->parentWidget()->width(), 790);
        saveScreenshot(window.get(), QStringLiteral("deal-ranking-players-800x600"));
    }

    // Each tab asks for its rows again around the player and remembers whether friends were chosen.
    void tabChanges() {
        const QJsonObject own = storeOwnGame();
        QVERIFY(!own.isEmpty());
        storeField(own);
        // Category 6 would open on contracts by itself. The players flag from openDeal() starts it
        // on tab 0, so the first step below is a real change.
        QVXDealRankingViewController* s = openDeal(tournamentOf(6, 4, 1), false);
        QVERIFY(loaded(s->tableView()));
        struct Step {
            int tab;
            bool group;
            bool followed;
        };
        // The order ends on tab 0, so leaving the friends tab is covered too: the stored friends
        // choice must go back to false.
        for (const Step& step : {Step{1, true, false}, Step{2, false, true}, Step{0, false, false}}) {
            // Taken before the press, so that the check below proves exactly one new request for
            // the change.
            const auto before = requests("result", "getResultForDeal").size();
            s->segmentedControl()->btnSelected(s->segmentedControl()->buttonWithIndex(step.tab));
            QVERIFY(loaded(s->tableView()));
            QCOMPARE(requests("result", "getResultForDeal").size(), before + 1);
            const QJsonObject sent = last("result", "getResultForDeal");
            QCOMPARE(sent.value("groupByContract").toBool(), step.group);
            QCOMPARE(sent.value("followed").toBool(), step.followed);
            QCOMPARE(sent.value("offset").toInteger(), -1);
            // The choice is kept in the user defaults under "friends", outside the screen.
            QCOMPARE(UserDefaults::standard().boolForKey(QStringLiteral("friends")), step.followed);
            // Players and friends share one key, and only the followed flag of the request tells
            // them apart. Contracts has a key of its own.
            QCOMPARE(s->tableView()->getKey(), step.group ? QVXDealRankingViewController::kKeyDetailContract
                                                          : QVXDealRankingViewController::kKeyDetailPlayer);
            QCOMPARE(s->tableView()->isColumnHidden(8), step.group);
            // The player and the three followed players of the field.
            if (step.followed)
                QCOMPARE(s->tableView()->totalForKey(s->tableView()->getKey()), 4);
            // Indexed by tab number, not by the order of the steps.
            static const char* const kNames[] = {"players", "contracts", "friends"};
            saveScreenshot(window.get(),
                           QStringLiteral("deal-ranking-tab-%1-1280x800").arg(kNames[step.tab]));
        }
    }

    // Rows of a small page: ranks, scores and results as shown, and what a click asks for.
    void cellsAndClicks_data() {
        // Result type 1 shows a fraction as a percentage, so 0.625 reads 62.50%. Type 2 shows
        // signed IMPs.
        QTest::addColumn<qint64>("resultType");
        QTest::addColumn<double>("result");
        QTest::addColumn<QString>("resultText");
        QTest::newRow("match points") << qint64(1) << 0.625 << "62.50%";
        QTest::newRow("match points, top") << qint64(1) << 1.0 << "100.00%";
        QTest::newRow("IMPs") << qint64(2) << 3.0 << "+3 IMP";
    }
    void cellsAndClicks() {
        QFETCH(qint64, resultType);
        QFETCH(double, result);
        QFETCH(QString, resultText);
        // Three kinds of row. The first is a named player with a game ID and no rank (-1). The
        // second is a forfeit, marked by the score -32000. The third is a group of seven equal
        // games, with player ID -1 and no game ID.
        const QJsonArray rows{
            QJsonObject{{"rank", -1},
                        {"playerID", 9001},
                        {"playerPseudo", "<b>Ann</b>"},
                        {"contract", "4S"},
                        {"declarer", "S"},
                        {"nbTricks", 10},
                        {"score", 420},
                        {"lead", "KH"},
                        {"result", result},
                        {"gameIDstr", "G-7"}},
            QJsonObject{
                {"rank", 2}, {"playerID", 9002}, {"playerPseudo", "Bob"}, {"score", -32000}, {"result", 0}},
            QJsonObject{{"rank", 3},
                        {"playerID", -1},
                        {"contract", "3N"},
                        {"declarer", "N"},
                        {"nbTricks", 9},
                        {"score", 400},
                        {"lead", "5S"},
                        {"result", 0.5},
                        {"nbPlayerSameGame", 7}},
        };
        // IndexResultPlayer counts from 0 within the list, so 2 marks the group row as the
        // player's. PlayerContract differs from that row's own 3N on purpose: it shows which of
        // the two is drawn.
        const QJsonObject page{
            {"offset", 0},
            {"totalSize", 3},
            {"listResultDeal", rows},
            {"attributes", QJsonArray{QJsonObject{{"key", "IndexResultPlayer"}, {"value", 2}},
                                      QJsonObject{{"key", "PlayerContract"}, {"value", "4H"}}}}};
        // Queued before the screen opens, as opening sends the request that takes this answer.
        local->server().enqueueAnswer("result", "getResultForDeal",
                                      ScriptedAnswer::data(QJsonObject{{"resultDealTournament", page}}));
        QVXDealRankingViewController* s = openDeal(tournamentOf(3, 4, resultType), false);
        QVXTableView* t = s->tableView();
        QVERIFY(loaded(t));
        // A rank of -1 reads as a dash.
        QCOMPARE(textOf(cell(t, 0, "Column1")), QStringLiteral("-"));
        // The name is shown as plain characters. Markup inside a player's name must not be
        // interpreted.
        QCOMPARE(qobject_cast<ResultRowCell*>(cell(t, 0, "Column3"))->pseudo()->text(),
                 QStringLiteral("<b>Ann</b>"));
        QCOMPARE(textOf(cell(t, 0, "Column8")), QStringLiteral("+420"));
        QCOMPARE(textOf(cell(t, 0, "Column9")), resultText);
        // The forfeit score is a marker, so no number appears in its place.
        QCOMPARE(textOf(cell(t, 1, "Column8")), QString());
        QCOMPARE(textOf(cell(t, 1, "Column7")), QString());
        // The player's own group row shows the player's contract.
        auto* own = qobject_cast<ResultRowCell*>(cell(t, 2, "Column4"));
        QVERIFY(own->coloredBackground());
        // The contract is drawn as an image, so a second view draws the expected 4H and the two
        // images are compared.
        BidViewX expected;
        expected.displayContract(Contract::fromContract(QStringLiteral("4H"), 2));
        QCOMPARE(own->bid()->face().image(), expected.face().image());

        // The forfeit row cannot be chosen; a player's row asks for its game, a group row for the
        // game of its score, contract and lead.
        t->selectRow(int(t->pagedWindow()->rowForPosition(1)));
        QCoreApplication::processEvents();
        QVERIFY(t->selectionModel()->selectedRows().isEmpty());
        // The first row carries its own game ID, so viewGame is asked with that ID.
        t->selectRow(int(t->pagedWindow()->rowForPosition(0)));
        QTRY_COMPARE_WITH_TIMEOUT(requests("game", "viewGame").size(), 1, 5000);
        QCOMPARE(last("game", "viewGame").value("gameIDstr").toString(), QStringLiteral("G-7"));
        QCOMPARE(last("game", "viewGame").value("categoryID").toInteger(), 3);
        t->selectRow(int(t->pagedWindow()->rowForPosition(2)));
        QTRY_COMPARE_WITH_TIMEOUT(requests("game", "viewGameForDealScoreAndContract").size(), 1, 5000);
        // The group row has no game ID. The request describes the game by the values of the row
        // instead.
        const QJsonObject group = last("game", "viewGameForDealScoreAndContract");
        QCOMPARE(group.value("dealIDstr").toString(), QStringLiteral("D1-3"));
        QCOMPARE(group.value("score").toInteger(), 400);
        QCOMPARE(group.value("contract").toString(), QStringLiteral("3N"));
        QCOMPARE(group.value("lead").toString(), QStringLiteral("5S"));
        QCOMPARE(group.value("categoryID").toInteger(), 3);
        // Neither game exists on the server: nothing opens.
        QTest::qWait(100);
        // The wait gives both answers time to arrive. Checked at once, the list would be empty
        // whatever the answers did.
        QVERIFY(shell.tables.isEmpty());
    }

    // The player's own group opens the game the player played, in viewer mode with its figures.
    void groupRowOpensTheViewer() {
        const QJsonObject own = storeOwnGame();
        QVERIFY(!own.isEmpty());
        // No field is stored here, so the player's game stands without the sixty others. The
        // contracts flag makes the rows groups.
        QVXDealRankingViewController* s = openDeal(tournamentOf(3, 4, 1), true);
        QVXTableView* t = s->tableView();
        QVERIFY(loaded(t));
        // A row leads back to the page it came in through global(), and the page knows which of
        // its rows is the player's. A negative index would mean none.
        const auto page = t->objectAtIndex(0, t->getKey()).value<TournamentResultPtr>()->global();
        QVERIFY(page && page->IndexResultPlayer() >= 0);
        const auto group = page->results()->at(page->IndexResultPlayer());
        QCOMPARE(group->score(), own.value("score").toInteger());
        QVERIFY(group->nbPlayerSameGame() >= 1);
        // The index counts within the page, so the page's offset is added to get the ranking
        // position. That position is then translated to the table's index and on to a visible row.
        t->selectRow(int(t->pagedWindow()->rowForPosition(
            t->indexForIndex(page->offset() + page->IndexResultPlayer(), t->getKey()))));
        QTRY_COMPARE_WITH_TIMEOUT(shell.tables.size(), 1, 5000);
        const GameTableSetup& setup = shell.tables.first();
        QVERIFY(setup.deal && setup.table);
        // An unset figure reads as -1 and so fails against the group's value.
        QCOMPARE(setup.viewerScore.value_or(-1), group->score());
        QCOMPARE(setup.viewerLev.value_or(-1), group->nbTricks());
        QCOMPARE(setup.viewerResult.value_or(-1), group->result());
        // Compares the pointers: the table gets the very tournament the screen holds.
        QCOMPARE(setup.tournament, s->tournament());
    }

    // Without a deal nothing is asked and the tabs cannot be changed.
    void noDeal() {
        QVXDealRankingViewController* s = openDeal(tournamentOf(3, 4, 1), false, {1280, 800}, std::nullopt);
        // Time for an unwanted request to reach the server before the log is checked.
        QTest::qWait(50);
        QVERIFY(!s->segmentedControl()->isEnabled());
        QVERIFY(requests("result", "getResultForDeal").isEmpty());
    }

    // ---- Tournament ranking ----

    void toggles_data() {
        // The value -1 stands for a tournament without any resultPlayer entry. That is a different
        // case from an entry that counts 0 players.
        QTest::addColumn<qint64>("players");
        QTest::addColumn<bool>("all");
        QTest::newRow("nobody ranked") << qint64(0) << true;
        QTest::newRow("no result") << qint64(-1) << false;
        QTest::newRow("five players") << qint64(5) << false;
    }
    void toggles() {
        QFETCH(qint64, players);
        QFETCH(bool, all);
        // Passed as the extra part of the tournament, so the screen knows the count before it
        // sends its first request.
        const QJsonObject result =
            players == -1 ? QJsonObject{}
                          : QJsonObject{{"resultPlayer", QJsonObject{{"nbTotalPlayer", players}}}};
        QVXTournamentRankingViewController* s = openTournament(tournamentOf(3, 4, 1, result));
        QVERIFY(loaded(s->tableView()));
        // The toggle selected means "All".
        QCOMPARE(s->orderFinishedToggle()->isSelected(), all);
        // An empty list reads as the toggles choose from the first showing on.
        QCOMPARE(s->tableView()->pagedWindow()->noResultText(s->tableView()->getKey()),
                 L(QVXTournamentRankingViewController::messageKey(false, all)));
        const QJsonObject sent = last("result", "getResultForTournament");
        // The request carries the opposite of the toggle: "All" selected sends orderFinished =
        // false.
        QCOMPARE(sent.value("orderFinished").toBool(), !all);
        QCOMPARE(sent.value("followed").toBool(), false);
        QCOMPARE(sent.value("offset").toInteger(), -1);
        QCOMPARE(sent.value("tournamentIDstr").toString(), QStringLiteral("T-1"));
        // A tournament of the book the tables never dealt ranks its generated players, never her.
        const QVariantList rows = s->tableView()->valuesForKey(s->tableView()->getKey());
        QVERIFY(!rows.isEmpty());
        for (const QVariant& row : rows)
            QVERIFY(row.value<TournamentResultForPlayerPtr>()->playerID() != playerID);
    }

    // Friends on ranks everybody; friends off leaves "All" as it is.
    void friendsTurnsAllOn() {
        // No resultPlayer entry, so "All" starts unselected, as in the "no result" row of
        // toggles_data().
        QVXTournamentRankingViewController* s = openTournament(tournamentOf(3, 4, 1));
        QVERIFY(loaded(s->tableView()));
        QVERIFY(!s->orderFinishedToggle()->isSelected());
        // A real mouse click, so the toggle's own handling and the reload it causes both run.
        QTest::mouseClick(s->friendsToggle(), Qt::LeftButton);
        QVERIFY(loaded(s->tableView()));
        QVERIFY(s->orderFinishedToggle()->isSelected());
        QCOMPARE(last("result", "getResultForTournament").value("followed").toBool(), true);
        QCOMPARE(last("result", "getResultForTournament").value("orderFinished").toBool(), false);
        // She follows nobody of the generated field.
        QCOMPARE(s->tableView()->totalForKey(s->tableView()->getKey()), 0);
        QVERIFY(UserDefaults::standard().boolForKey(QStringLiteral("friends")));
        QCOMPARE(s->tableView()->pagedWindow()->noResultText(s->tableView()->getKey()),
                 L(QStringLiteral("NofriendsInTournament")));
        QTest::mouseClick(s->friendsToggle(), Qt::LeftButton);
        QVERIFY(loaded(s->tableView()));
        // Had friends off restored the earlier state, this toggle would be unselected again.
        QVERIFY(s->orderFinishedToggle()->isSelected());
        QVERIFY(!UserDefaults::standard().boolForKey(QStringLiteral("friends")));
        QCOMPARE(last("result", "getResultForTournament").value("followed").toBool(), false);
    }

    // The four combinations of the two toggles, each with its localization key.
    void messages_data() {
        QTest::addColumn<bool>("friends");
        QTest::addColumn<bool>("all");
        QTest::addColumn<QString>("key");
        QTest::newRow("friends, all") << true << true << "NofriendsInTournament";
        QTest::newRow("friends, finished") << true << false << "Nofriendshavefinished";
        QTest::newRow("finished") << false << false << "Noplayershavefinished";
        QTest::newRow("all") << false << true << "No results...";
    }
    void messages() {
        QFETCH(bool, friends);
        QFETCH(bool, all);
        QFETCH(QString, key);
        QCOMPARE(QVXTournamentRankingViewController::messageKey(friends, all), key);
    }

    // Played deals in red until all are played; the player's rank stays "-" until then; in an
    // instant federation tournament the others' points are hidden.
    void cells_data() {
        QTest::addColumn<qint64>("category");
        QTest::addColumn<bool>("instant");
        QTest::newRow("day tournament") << qint64(3) << false;
        QTest::newRow("instant federation") << qint64(11) << true;
    }
    // The tournament has ten deals. Ann played 7, Bob 10 and the player 9, so Bob is the one who
    // finished.
    void cells() {
        QFETCH(qint64, category);
        QFETCH(bool, instant);
        const QJsonArray rows{
            QJsonObject{{"rank", 1},
                        {"playerID", 9001},
                        {"playerPseudo", "Ann"},
                        {"nbDealPlayed", 7},
                        {"result", 0.7},
                        {"masterPoints", 12.0},
                        {"qvPoints", 150.0}},
            QJsonObject{{"rank", 2},
                        {"playerID", 9002},
                        {"playerPseudo", "Bob"},
                        {"nbDealPlayed", 10},
                        {"result", 0.6},
                        {"masterPoints", 10.0},
                        {"qvPoints", 120.0}},
            QJsonObject{{"rank", 3},
                        {"playerID", playerID},
                        {"playerPseudo", "alice"},
                        {"nbDealPlayed", 9},
                        {"result", 0.5},
                        {"masterPoints", 8.0},
                        {"qvPoints", 90.0}},
        };
        // The rows name the signed-in player's real ID, so one of them is recognised as the
        // player's own.
        local->server().enqueueAnswer(
            "result", "getResultForTournament",
            ScriptedAnswer::data(
                QJsonObject{{"resultTournament",
                             QJsonObject{{"offset", 0}, {"totalSize", 3}, {"listResultPlayer", rows}}}}));
        // Nine of ten deals played: the player's rank must still be hidden, although the answer
        // contains rank 3.
        QJsonObject extra{{"resultPlayer", QJsonObject{{"nbDealPlayed", 9}, {"nbTotalPlayer", 3}}}};
        if (instant)
            extra.insert("type", "instant");
        QVXTournamentRankingViewController* s = openTournament(tournamentOf(category, 10, 1, extra));
        QVXTableView* t = s->tableView();
        QVERIFY(loaded(t));
        // Position 2 is the player and position 1 is Bob, whose rank shows because the dash
        // applies to the player's unfinished tournament.
        QCOMPARE(textOf(cell(t, 2, "Column1")), QStringLiteral("-"));
        QCOMPARE(textOf(cell(t, 1, "Column1")), QStringLiteral("2"));
        QVERIFY(qobject_cast<ResultRowCell*>(cell(t, 2, "Column1"))->coloredBackground());
        QVERIFY(!qobject_cast<ResultRowCell*>(cell(t, 1, "Column1"))->coloredBackground());
        auto* seven = qobject_cast<ResultRowCell*>(cell(t, 0, "PlayedDealsColumn"));
        auto* ten = qobject_cast<ResultRowCell*>(cell(t, 1, "PlayedDealsColumn"));
        // Here the played-deals column holds the master points. The others read as a dash, and the
        // player reads 8, from masterPoints, not 9 from the deals played.
        if (instant) {
            QCOMPARE(textOf(seven), QStringLiteral("-"));
            QCOMPARE(textOf(cell(t, 0, "QVPointsColumn")), QStringLiteral("-"));
            QCOMPARE(textOf(cell(t, 2, "PlayedDealsColumn")), QStringLiteral("8"));
        } else {
            QCOMPARE(textOf(seven), QStringLiteral("7"));
            QCOMPARE(seven->textColor(), QVColors::red());
            QCOMPARE(textOf(ten), QStringLiteral("10"));
            QCOMPARE(ten->textColor(), QVColors::textOnBackground());
            // As drawn in the table, not only as set.
            const Inks unfinished = inksOf(seven->grab().toImage());
            // The cell is grabbed as an image and its pixels are counted by colour. The unfinished
            // 7 must contain red and no dark ink, and the finished 10 the reverse.
            QVERIFY2(unfinished.red > 0 && unfinished.dark == 0,
                     qPrintable(QStringLiteral("%1 red, %2 dark").arg(unfinished.red).arg(unfinished.dark)));
            const Inks finished = inksOf(ten->grab().toImage());
            QVERIFY(finished.red == 0 && finished.dark > 0);
        }
        // Rows are never chosen.
        t->selectRow(int(t->pagedWindow()->rowForPosition(0)));
        // Holds for a row with a named player too, unlike the deal ranking, where a click asks for
        // a game.
        QVERIFY(t->selectionModel()->selectedRows().isEmpty());
    }

    // Which columns show, and what the played-deals column is called, by category.
    void columns_data() {
        // The last three columns tell whether the section column shows, whether the points column
        // shows, and whether the played-deals column has another legend than "Playeddeals".
        QTest::addColumn<qint64>("category");
        QTest::addColumn<bool>("closed");
        QTest::addColumn<bool>("section");
        QTest::addColumn<bool>("points");
        QTest::addColumn<bool>("pointsLegend");
        QTest::newRow("closed 20") << qint64(20) << true << false << false << true;
        QTest::newRow("closed 24") << qint64(24) << true << false << false << true;
        QTest::newRow("closed 28") << qint64(28) << true << true << true << true;
        // Category 11 comes twice, ended and still open, to show that its points and changed
        // legend depend on the end date.
        QTest::newRow("closed 11") << qint64(11) << true << false << true << true;
        QTest::newRow("open 11") << qint64(11) << false << false << false << false;
        QTest::newRow("series tournament") << qint64(8) << true << false << false << false;
    }
    void columns() {
        QFETCH(qint64, category);
        QFETCH(bool, closed);
        QFETCH(bool, section);
        QFETCH(bool, points);
        QFETCH(bool, pointsLegend);
        // In milliseconds: one hour before or after now. An hour leaves enough margin that the
        // tournament cannot change state during the run.
        const qint64 end = QDateTime::currentMSecsSinceEpoch() + (closed ? -3600000 : 3600000);
        QVXTournamentRankingViewController* s =
            openTournament(tournamentOf(category, 4, 1, {{"endDate", end}}));
        QVXTableView* t = s->tableView();
        QVERIFY(loaded(t));
        // Both columns stay hidden in each of the listed categories.
        QVERIFY(t->isColumnHidden(t->columnForIdentifier("SerieColumn")));
        QVERIFY(t->isColumnHidden(t->columnForIdentifier("CountryColumn")));
        QCOMPARE(!t->isColumnHidden(t->columnForIdentifier("SectionColumn")), section);
        QCOMPARE(!t->isColumnHidden(t->columnForIdentifier("QVPointsColumn")), points);
        const QString legend = t->pagedWindow()->columnLegends(t->getKey()).value("PlayedDealsColumn");
        QCOMPARE(legend != L(QStringLiteral("Playeddeals")), pointsLegend);
        // Two categories stand for the two layouts, so the remaining rows take no screenshots.
        if (category == 28) {
            saveScreenshot(window.get(), QStringLiteral("tournament-ranking-federation-1280x800"));
            window->resize(800, 600);
            QCoreApplication::processEvents();
            saveScreenshot(window.get(), QStringLiteral("tournament-ranking-federation-800x600"));
        } else if (category == 8) {
            saveScreenshot(window.get(), QStringLiteral("tournament-ranking-1280x800"));
            window->resize(800, 600);
            QCoreApplication::processEvents();
            QCOMPARE(t->parentWidget()->width(), 790);
            saveScreenshot(window.get(), QStringLiteral("tournament-ranking-800x600"));
        }
    }
};

// Q_OBJECT is used in a .cpp file, so the generated moc code has to be included here, after the
// class.
QTEST_MAIN(TestResultRankings)
#include "tst_resultrankings.moc"
