/*
 * Drives the duel history screen and its deal cells through real duels on the local test server,
 * then checks what the widgets show. Each test starts a session, creates a duel by a server call,
 * plays as many deals as it needs and fetches the history or duel again before showing it. The
 * robot tests and the empty history test go through the main controller to the full screen, while
 * the running duel test feeds a cell of its own. Tables that a click opens are read back from the
 * fixture's list, which grows by one entry per opened table. Session teardown follows each test,
 * so no duel carries over to the next.
 */
#include "DuelSessionFixture.h"

#include "events/EventManager.h"
#include "platform/Localization.h"
#include "records/DuelHistory.h"
#include "ui/duels/DuelArt.h"
#include "ui/duels/DuelDealCell.h"
#include "ui/duels/DuelScreens.h"
#include "ui/duels/QVXDuelViewController.h"
#include "ui/kit/BidViewX.h"
#include "ui/kit/NoResultViewX.h"
#include "ui/kit/QVXRoundedButton.h"
#include "ui/shell/QVXClickView.h"
#include "ui/shell/QVXMainViewController.h"
#include "ui/shell/QVXMainWindowController.h"
#include "ui/shell/QVXPopupBasic.h"
#include "ui/shell/QVXPopupManager.h"
#include "ui/shell/WindowSessionShell.h"

#include <QJsonArray>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTableWidget>

using namespace qv;
using namespace qv::test;

namespace {

// Milliseconds, the unit of the QTRY timeouts; a wait ends as soon as its condition holds.
constexpr int kHistoryWait = 5000;
// The robot is addressed by this player ID both when it is challenged and when a table names its
// opponent.
constexpr qint64 kHistoryRobot = -2;

} // namespace

// alice's real session, channel and widgets on the local server: her record against the robot and
// against bob, the duels played at the local engine's tables; bob is a second client.
class TestDuelHistoryScreen : public DuelSessionFixture {
    Q_OBJECT

    static QVXDuelViewController* screen() { return qobject_cast<QVXDuelViewController*>(content()); }
    bool start() { return startWithTables({1280, 800}); }
    // False when the content on show after the call is another kind of screen, because the cast in
    // screen() then gives null.
    bool open(const DuelHistoryPtr& history) {
        main()->showDuel(history);
        return screen() != nullptr;
    }
private Q_SLOTS:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    // Qt Test runs this after each test function, including one that a failed check left early.
    void cleanup() { stopSession(); }

    // A duel with the robot played to its end: its month and result listed and selected, every
    // deal with both halves, a game watched from either half, and the layout at both sizes.
    void finishedRobotDuel() {
        QVERIFY(start());
        QVERIFY(!call(server(), QStringLiteral("requestDuel"), {{"playerID", kHistoryRobot}}).isEmpty());
        const QString tournament = historyWith(server(), kHistoryRobot)->tournamentID();
        for (int deal = 1; deal <= 4; ++deal)
            QVERIFY2(playNext(server(), tournament), qPrintable(QString::number(deal)));
        // Fetched again because the history read for the tournament ID dates from before the first
        // deal was played.
        const DuelHistoryPtr history = historyWith(server(), kHistoryRobot);
        QVERIFY(history->hasHistory());
        QVERIFY(open(history));
        QVXDuelViewController* s = screen();

        // Three rows are expected: the header at 0, the month at 1 and the duel at 2, so the
        // finished duel is the one selected.
        QTRY_COMPARE_WITH_TIMEOUT(s->selectedDuelIndex(), 2, kHistoryWait);
        QCOMPARE(s->sortedDuels().size(), 3);
        QCOMPARE(s->sortedDuels().at(1).kind, DuelHistoryRows::Kind::month);
        QVERIFY(s->arrowShown(2));
        QVERIFY(s->detailView()->isVisible());
        QVERIFY(!s->noResultView()->isVisible());
        QCOMPARE(s->titleLabel()->text(), LF(QStringLiteral("DefisVersus"), QStringLiteral("Ulvane")));
        const DuelPtr duel = s->selectedDuel();
        QCOMPARE(s->duelResult()->text(),
                 QStringLiteral("%1 / %2").arg(duel->scoreForPlayer1()).arg(duel->scoreForPlayer2()));
        // Who wins is not fixed, so the sum is checked: one finished duel adds 1 to exactly one of
        // victories, draws and defeats.
        QCOMPARE(s->victoriesValue()->text().toLongLong() + s->drawsValue()->text().toLongLong() +
                     s->defeatsValue()->text().toLongLong(),
                 1);

        QCOMPARE(s->dealCells().size(), 4);
        for (DuelDealCell* cell : s->dealCells()) {
            for (int player = 1; player <= 2; ++player) {
                // A finished deal may have been played, passed out or forfeited; only the two
                // states of an unfinished duel are ruled out.
                const auto shown = cell->look(player).shown;
                QVERIFY(shown != DuelDealHalf::Case::unplayed && shown != DuelDealHalf::Case::hidden);
            }
            QVERIFY(cell->scoreText() != QStringLiteral("..."));
        }
        QVERIFY(s->bigCell());
        screenshot(QStringLiteral("duel_history_1280"), {1280, 800});
        screenshot(QStringLiteral("duel_history_800"), {800, 600});
        // The 800 by 600 screenshot leaves the window at that size, so these checks see the
        // compact layout.
        QVERIFY(!s->bigCell());
        QCOMPARE(s->tableViewWidth(), s->detailView()->width() - 10);
        QVERIFY(!s->dealCells().first()->bigCell());
        f->window->resize(1280, 800);
        // Back to the large layout before the clicks; the switch is waited for because it may come
        // after the resize call returns.
        QTRY_VERIFY_WITH_TIMEOUT(s->bigCell(), kHistoryWait);

        // "See game" on each half of a played deal opens a viewer table with that player's figures.
        DuelDealCell* played = nullptr;
        // Keeps the first deal that both sides really played, since each half must have a game to
        // watch.
        for (DuelDealCell* cell : s->dealCells())
            if (!played && cell->look(1).shown == DuelDealHalf::Case::played &&
                cell->look(2).shown == DuelDealHalf::Case::played)
                played = cell;
        if (!played)
            QSKIP("every deal was passed out or forfeited");
        // Cells stand in the order of the duel's deals, so the cell's index finds the deal whose
        // scores the tables must carry.
        const DuelDealPtr deal = duel->deals().at(s->dealCells().indexOf(played));
        QTest::mouseClick(played->half(1).seeView, Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(tables.size(), 1, kHistoryWait);
        QCOMPARE(tables.at(0).viewerScore, deal->scorePlayer1());
        QCOMPARE(tables.at(0).viewerResult, deal->result());
        QCOMPARE(tables.at(0).duelHistory->duelID(), history->duelID());
        QVERIFY(tables.at(0).deal);
        // The second half is opened through its button, the first through its click area, so both
        // ways in are covered. The first table stays in the list, which puts this one at index 1.
        QTest::mouseClick(played->half(2).seeGameBtn, Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(tables.size(), 2, kHistoryWait);
        QCOMPARE(tables.at(1).viewerScore, deal->scorePlayer2());
        QCOMPARE(tables.at(1).duelOpponent->playerID(), kHistoryRobot);
        QCOMPARE(wc().activityHolds(), 0);
    }

    // A locale whose short date is long ("30 Dec 2026" in C) still shows each finished duel's date
    // and result whole, in a small window as in a large one.
    void historyRowsReadWhole() {
        QLocale::setDefault(QLocale::c());
        // initTestCase runs only once, so the guard puts the US locale back for later tests, even
        // when a check returns early.
        const auto restore =
            qScopeGuard([] { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); });
        QVERIFY(startWithTables({800, 600}));
        QVERIFY(!call(server(), QStringLiteral("requestDuel"), {{"playerID", kHistoryRobot}}).isEmpty());
        const QString tournament = historyWith(server(), kHistoryRobot)->tournamentID();
        for (int deal = 1; deal <= 4; ++deal)
            QVERIFY2(playNext(server(), tournament), qPrintable(QString::number(deal)));
        QVERIFY(open(historyWith(server(), kHistoryRobot)));
        QVXDuelViewController* s = screen();
        QTRY_COMPARE_WITH_TIMEOUT(s->selectedDuelIndex(), 2, kHistoryWait);
        for (const QSize size : {QSize(800, 600), QSize(1280, 800)}) {
            screenshot(QStringLiteral("duel_history_c_locale_%1").arg(size.width()), size);
            QWidget* row = s->historyTable()->cellWidget(2, 0);
            QVERIFY(row);
            for (const char* name : {"date", "result"}) {
                const QLabel* label = row->findChild<QLabel*>(QLatin1String(name));
                QVERIFY(label && !label->text().isEmpty());
                // A label narrower than its size hint would cut its text. The check is retried
                // while the layout settles after the resize.
                QTRY_VERIFY2(label->isVisible() && label->width() >= label->sizeHint().width(),
                             qPrintable(QStringLiteral("%1 at %2: %3 of %4")
                                            .arg(label->text())
                                            .arg(size.width())
                                            .arg(label->width())
                                            .arg(label->sizeHint().width())));
            }
        }
    }

    // A duel with bob under way: the deals he played stay hidden from alice until she plays them;
    // a click on her unplayed half plays the duel on.
    void runningDuelAgainstBob() {
        QVERIFY(start());
        const QString tournament = duelWithBob();
        QVERIFY(!tournament.isEmpty());
        QVERIFY(playNext(*bob->server, tournament));
        QVERIFY(playNext(*bob->server, tournament));

        DuelPtr duel;
        // Asks as alice and replaces the captured duel; it has to run again after a deal is played
        // for the cell to get the new state.
        const auto load = [&] {
            duel = Duel::fromDictionary(
                call(server(), QStringLiteral("getDuel"), {{"tourIDstr", tournament}, {"showStatus", true}})
                    .value("tournamentDuel")
                    .toObject());
            return duel != nullptr;
        };
        QVERIFY(load());
        const DuelHistoryPtr history = historyWith(server(), bobID);
        DuelDealCell cell;
        cell.resize(700, DuelDealCell::kHeight);
        cell.setRow(duel, duel->deals().at(0), 0, history);
        QCOMPARE(cell.look(2).shown, DuelDealHalf::Case::hidden);
        QVERIFY(cell.look(2).badgeGreen);
        // The cell is never shown, so isVisible() would be false for all its children;
        // isVisibleTo() tells whether they would appear with it.
        QVERIFY(cell.half(2).unplayed->isVisibleTo(&cell));
        QVERIFY(!cell.half(2).contract->isVisibleTo(&cell));
        QCOMPARE(cell.scoreText(), QStringLiteral("..."));
        cell.setRow(duel, duel->deals().at(2), 2, history);
        QCOMPARE(cell.look(2).shown, DuelDealHalf::Case::hidden);
        // Bob has played deals 0 and 1 only. Deal 2 is hidden just the same, and the badge that is
        // not green tells the two cases apart.
        QVERIFY(!cell.look(2).badgeGreen);

        // alice's unplayed half: the duel's next deal at the table, with the duel and opponent.
        cell.setRow(duel, duel->deals().at(0), 0, history);
        cell.clickHalf(1);
        QTRY_COMPARE_WITH_TIMEOUT(tables.size(), 1, kHistoryWait);
        const GameTableSetup table = tables.at(0);
        QVERIFY(table.gameID && table.deal);
        QCOMPARE(table.duelOpponent->playerID(), bobID);
        QCOMPARE(table.tournament->ID(), tournament);
        // Plays alice's side of deal 0 on the server, using the game ID checked above before it is
        // dereferenced.
        QVERIFY(LocalServerFixture::playDeal(*f->local, server(), *table.gameID));

        QVERIFY(load());
        cell.setRow(duel, duel->deals().at(0), 0, history);
        QCOMPARE(cell.look(1).shown == DuelDealHalf::Case::unplayed, false);
        QVERIFY(cell.look(2).shown != DuelDealHalf::Case::hidden);
        QVERIFY(cell.scoreText() != QStringLiteral("..."));
        // Deals are revealed one by one: bob's half of deal 1 stays hidden because alice has
        // finished only deal 0.
        cell.setRow(duel, duel->deals().at(1), 1, history);
        QCOMPARE(cell.look(2).shown, DuelDealHalf::Case::hidden);
        // A row the duel does not list reads unplayed on both sides.
        cell.setRow(duel, nullptr, 3, history);
        QCOMPARE(cell.look(1).shown, DuelDealHalf::Case::unplayed);
        QCOMPARE(cell.look(2).shown, DuelDealHalf::Case::unplayed);
    }

    // No finished duel: the header alone and the message. The reset asks bob, once.
    void emptyHistoryAndReset() {
        QVERIFY(start());
        QVERIFY(!call(server(), QStringLiteral("requestDuel"), {{"playerID", bobID}}).isEmpty());
        QVERIFY(open(historyWith(server(), bobID)));
        QVXDuelViewController* s = screen();
        QTRY_COMPARE_WITH_TIMEOUT(s->sortedDuels().size(), 1, kHistoryWait);
        QVERIFY(s->noResultView()->isVisible());
        QVERIFY(!s->detailView()->isVisible());
        QCOMPARE(s->duelResult()->text(), QStringLiteral("-"));
        QVERIFY(!s->razButton()->isVisible());

        // The button is hidden with no finished duel, so its handler is called directly.
        s->onRAZ();
        QVERIFY(clickPopupButton(L(QStringLiteral("Yes"))));
        QTRY_VERIFY_WITH_TIMEOUT(popup() && popup()->findChild<QLabel*>() != nullptr &&
                                     s->duelHistory()->resetRequest() == 1,
                                 kHistoryWait);
        // The same request reads differently from each side: 1 for alice, who asked, and 2 for
        // bob, who has to answer.
        QCOMPARE(historyWith(*bob->server, f->playerID)->resetRequest(), 2);
        QVERIFY(clickPopupButton(L(QStringLiteral("Close"))));
        QTRY_VERIFY_WITH_TIMEOUT(!popup(), kHistoryWait);
        // A reset already asked is not asked again.
        s->onRAZ();
        QVERIFY(popup());
        // A popup still opens, but it has no "Yes" to click, so a second request cannot be
        // confirmed.
        QVERIFY(!clickPopupButton(L(QStringLiteral("Yes"))));
        QCOMPARE(wc().activityHolds(), 0);
    }
};

// The class is declared with Q_OBJECT in a .cpp file, so the moc output is included after it to
// supply its meta-object code.
QTEST_MAIN(TestDuelHistoryScreen)
#include "tst_duelhistoryscreen.moc"
