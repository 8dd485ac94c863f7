/*
 * Drives the bidding box of a real training table with synthetic mouse and key events, and
 * compares the table's selection, popup and auction after each step. Both tests follow one path:
 * start a training, build the table from the answer, show it, then wait for usersTurn before
 * looking up a tile. The helpers work on the shared table pointer and the fixture's window, so
 * both must exist before a point is computed or a press is sent. pressOpensMeaning is the common
 * first step; the tests then differ in how large the meaning grows and in how it is closed.
 */
#include "TableOpening.h"
#include "TableSessionFixture.h"

#include "Screenshot.h"

#include "records/PlayerInfo.h"
#include "records/RegletteInfo.h"
#include "ui/game/GameBidAdvisor.h"
#include "ui/game/GameViewControllerX.h"
#include "ui/kit/BidItemX.h"
#include "ui/kit/QVXRoundedButton.h"
#include "ui/kit/TapisView.h"
#include "ui/shell/PopoverFrame.h"
#include "ui/shell/QVXMainWindowController.h"
#include "ui/shell/QVXPopupManager.h"
#include "ui/table/QVXBidAdvisorViewController.h"

#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QtTest>

using namespace qv;
using namespace qv::test;

namespace {

// Upper limit in milliseconds for each wait. The QTRY macros go on as soon as their condition
// holds, so a passing run does not spend it.
constexpr int kWait = 10000;

} // namespace

// The bidding box under the real mouse: a press on a call opens its meaning in a popup, which takes
// the release. Whatever closes that popup, the next click belongs to what it lands on, never to the
// call pressed before.
class TestBiddingBoxPopup : public QObject, public TableSessionFixture {
    Q_OBJECT

    QPointer<GameViewControllerX> table;

    // Finds a call by its pair of value and colour. The value is the level less one and notrump
    // has colour 4: 4H is (3, 2), 5C is (4, 0), 7NT is (6, 4).
    static BidItemX* tile(GameViewControllerX* t, qint64 value, qint64 color) {
        for (BidItemX* b : t->bids())
            if (b->bid()->value() == value && b->bid()->color() == color)
                return b;
        // No tile carries that pair, as when the box is empty.
        return nullptr;
    }
    // Pass has no level or suit, so it is looked up by its own constants through the same search.
    static BidItemX* pass(GameViewControllerX* t) { return tile(t, QVBid::kPass, QVBid::kSpecialColor); }

    // Events go through the window as the platform delivers them, so an open popup takes them.
    QPoint inWindow(const QPoint& onFelt) const {
        // The point is relative to the viewport, not to the view around it, because mapFromScene
        // answers in viewport coordinates.
        return table->getTapisView()->viewport()->mapTo(window.get(), onFelt);
    }
    // Goes from scene to viewport to window. It is worked out at each use, so a table laid out
    // anew between two clicks still gives the right point.
    QPoint onTile(BidItemX* item) const {
        return inWindow(table->getTapisView()->mapFromScene(item->sceneBoundingRect().center()));
    }
    // Press and release are separate so that a test can check what the press alone has done.
    void press(const QPoint& at) { QTest::mousePress(window->windowHandle(), Qt::LeftButton, {}, at); }
    void release(const QPoint& at) { QTest::mouseRelease(window->windowHandle(), Qt::LeftButton, {}, at); }

    // Null as long as the table has no advisor, which lets a wait poll it before the popup exists.
    static QVXBidAdvisorViewController* meaning(GameViewControllerX* t) {
        return t->bidAdvisor() ? t->bidAdvisor()->reglette() : nullptr;
    }
    // True when a press can make a call. The table pointer is tested first, so a deleted table
    // gives false; the check for a call already made excludes the time between the user's call and
    // the next player's turn.
    bool usersTurn() const {
        return table && table->isBidsPhase() && table->currentPlayer() == table->playerOnTable() &&
               table->touchesEnabled() && !table->bidHasBeenPlayedForThisTurn() && !table->bids().isEmpty();
    }

    // A press on the call opens its meaning; the release goes to the popup.
    void pressOpensMeaning(BidItemX* call) {
        // One point serves both press and release, so the mouse does not move between them.
        const QPoint at = onTile(call);
        press(at);
        QVERIFY(QApplication::activePopupWidget());
        // The press already selects the call, before any release.
        QCOMPARE(table->selectedBid(), call);
        QVERIFY(meaning(table));
        QCOMPARE(meaning(table)->bid(), call->bid());
        // Ends the click; without it the next press would come with the button still held.
        release(at);
    }

private Q_SLOTS:
    // Runs before every data row, so each row has its own session. The player's settings are there
    // to change once the sign-in has succeeded, and they are set before a table is opened.
    void init() {
        QVERIFY(startSession());
        openWindow();
        const PlayerSettingsPtr settings = core().player()->settings();
        settings->setDisplayBidsAdvices(true);
        settings->setAnimationSpeed(1.0f);
    }
    // Also runs after a failed check, when a popup may still be open. The popup goes first, then
    // the table, then the session whose services the table uses.
    void cleanup() {
        if (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
        delete table.data();
        stopSession();
    }

    // The meaning of a call stands within the table, below the window's menu, wherever the call
    // lies in the box, also once its answer has come.
    void meaningStaysInTheTable_data() {
        // Two sizes by four calls give eight rows, with names such as "800x600 4H".
        QTest::addColumn<QSize>("size");
        QTest::addColumn<qint64>("value");
        QTest::addColumn<qint64>("color");
        for (const QSize size : {QSize(800, 600), QSize(1280, 800)}) {
            const QString at = QStringLiteral("%1x%2 ").arg(size.width()).arg(size.height());
            QTest::newRow(qPrintable(at + u"1NT")) << size << qint64(0) << qint64(4);
            QTest::newRow(qPrintable(at + u"4H")) << size << qint64(3) << qint64(2);
            QTest::newRow(qPrintable(at + u"7NT")) << size << qint64(6) << qint64(4);
            QTest::newRow(qPrintable(at + u"Pass")) << size << QVBid::kPass << QVBid::kSpecialColor;
        }
    }
    void meaningStaysInTheTable() {
        QFETCH(QSize, size);
        QFETCH(qint64, value);
        QFETCH(qint64, color);
        // Gives the window a menu bar, so that the table begins below it.
        window->menuBar()->addMenu(QStringLiteral("Game"));
        // A long explanation, as some conventions give.
        QStringList lines;
        for (int i = 0; i < 30; ++i)
            lines << QStringLiteral("Shows a hand of this kind, line %1 of its explanation.").arg(i + 1);
        // Answers every request locally after 10 ms. The popup is therefore already open when the
        // text comes and has to grow in place. The text and the answer callback are captured by
        // copy, because both are used after this function has returned.
        QVXBidAdvisorViewController::setRequester(
            [text = lines.join(u'\n')](const QVXBidAdvisorViewController::Request&,
                                       QVXBidAdvisorViewController::Answer answer) {
                QTimer::singleShot(10, [answer, text] {
                    answer(RegletteInfo::fromDictionary(
                        {{"text", text}, {"numPointsText", "12-14"}, {"forcing", "Not forcing"}}));
                });
            });
        // The requester is static and would outlast this test. The guard clears it on each way
        // out, including the return of a failed QVERIFY.
        const auto restore = qScopeGuard([] { QVXBidAdvisorViewController::setRequester({}); });
        const std::optional<TableTournament> answer = startTraining(kWait);
        QVERIFY(answer);
        table = tableFromAnswer(*answer);
        table->setAnimationsEnabled(false);
        window->resize(size);
        window->show();
        QVXMainWindowController::wController().showViewController(table);
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        // Other seats may have to call first; the box is searched once it is the user's turn.
        QTRY_VERIFY_WITH_TIMEOUT(usersTurn(), kWait);
        BidItemX* call = tile(table, value, color);
        QVERIFY(call);
        pressOpensMeaning(call);
        // A lone "-" counts as no answer yet, so the wait goes on until the real text is in place.
        QTRY_VERIFY_WITH_TIMEOUT(meaning(table) && !meaning(table)->explanations()->text().isEmpty() &&
                                     meaning(table)->explanations()->text() != u"-",
                                 kWait);
        // The explanation's lines laid out: the popover has taken the size it asks for.
        for (int pass = 0; pass < 3; ++pass) {
            // Handling one layout request can post another for the parent widget, so the round is
            // repeated.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            QCoreApplication::processEvents();
        }
        PopoverFrame* frame = QVXPopupManager::sharedManager().popover();
        QVERIFY(frame && frame->isVisible());
        // The table's rectangle in screen coordinates, the same ones the popup's frame geometry
        // uses. As the table starts below the menu bar, a frame inside it cannot cover the menu.
        const QRect area(table->mapToGlobal(QPoint(0, 0)), table->size());
        QVERIFY2(area.contains(frame->frameGeometry()),
                 qPrintable(QStringLiteral("meaning at %1,%2 %3x%4 beyond the table at %5,%6 %7x%8")
                                .arg(frame->x())
                                .arg(frame->y())
                                .arg(frame->width())
                                .arg(frame->height())
                                .arg(area.x())
                                .arg(area.y())
                                .arg(area.width())
                                .arg(area.height())));
    }

    // The first column picks the branch in the test: "play" has its own path, "escape" sends the
    // key, and "outside" falls to the remaining branch.
    void closedMeaningLeavesNoCallArmed_data() {
        QTest::addColumn<QString>("close");
        QTest::addColumn<QSize>("size");
        QTest::newRow("Escape") << "escape" << QSize(1280, 800);
        QTest::newRow("click outside") << "outside" << QSize(1280, 800);
        QTest::newRow("Escape, 800x600") << "escape" << QSize(800, 600);
        QTest::newRow("Play on the meaning of Pass") << "play" << QSize(1280, 800);
    }
    void closedMeaningLeavesNoCallArmed() {
        QFETCH(QString, close);
        QFETCH(QSize, size);
        const std::optional<TableTournament> answer = startTraining(kWait);
        QVERIFY(answer);
        table = tableFromAnswer(*answer);
        table->setAnimationsEnabled(false);
        window->resize(size);
        window->show();
        QVXMainWindowController::wController().showViewController(table);
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        QTRY_VERIFY_WITH_TIMEOUT(usersTurn(), kWait);
        // The baseline for later counts. It need not be zero, as other seats may have called
        // before the user.
        const qsizetype calls = table->deal()->playedBids().size();

        if (close == QLatin1String("play")) {
            pressOpensMeaning(pass(table));
            QVXRoundedButton* play = meaning(table)->playBidButton();
            QVERIFY(play && play->isVisible());
            QTest::mouseClick(play, Qt::LeftButton);
            QTRY_VERIFY_WITH_TIMEOUT(!QApplication::activePopupWidget(), kWait);
            // Exactly one call was added: with two calls before the click, three must stand now.
            QCOMPARE(table->deal()->playedBids().size(), calls + 1);
            QVERIFY(table->deal()->playedBids().last()->isPass());
            // The robots answer; the user's next turn must not start with Pass pressed.
            QTRY_VERIFY_WITH_TIMEOUT(usersTurn() || !table->isBidsPhase(), kWait);
            // Further passes can end the auction, and then there is no next turn to examine.
            if (!table->isBidsPhase())
                QSKIP("the auction ended after the pass");
            // A new baseline, since the other seats have called in the meantime.
            const qsizetype before = table->deal()->playedBids().size();
            BidItemX* threeNT = tile(table, 2, 4);
            QVERIFY(threeNT);
            press(onTile(threeNT));
            QCOMPARE(table->selectedBid(), threeNT);
            QVERIFY(meaning(table));
            QCOMPARE(meaning(table)->bid(), threeNT->bid());
            release(onTile(threeNT));
            // The full click on 3NT showed its meaning and added no call, neither 3NT nor a second
            // Pass.
            QCOMPARE(table->deal()->playedBids().size(), before);
            return;
        }

        BidItemX* fiveClubs = tile(table, 4, 0);
        QVERIFY(fiveClubs);
        pressOpensMeaning(fiveClubs);
        saveScreenshot(window.get(),
                       QStringLiteral("bidding_box_meaning_%1x%2").arg(size.width()).arg(size.height()));
        if (close == QLatin1String("escape")) {
            // Sent to the popup itself, which holds the keyboard while it is open.
            QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
        } else {
            // A corner of the felt that no call covers.
            const QPoint corner = inWindow(QPoint(6, 6));
            press(corner);
            release(corner);
        }
        QTRY_VERIFY_WITH_TIMEOUT(!QApplication::activePopupWidget(), kWait);
        // Closing the meaning must not make the call it explains.
        QCOMPARE(table->deal()->playedBids().size(), calls);

        // The next click on Pass selects Pass and shows its meaning: 5C is not bid.
        BidItemX* passTile = pass(table);
        press(onTile(passTile));
        QCOMPARE(table->selectedBid(), passTile);
        QVERIFY(meaning(table));
        QCOMPARE(meaning(table)->bid(), passTile->bid());
        release(onTile(passTile));
        // The count is still that of the turn's start, so neither the 5C pressed earlier nor this
        // Pass was made.
        QCOMPARE(table->deal()->playedBids().size(), calls);
        QVERIFY(!table->bidHasBeenPlayedForThisTurn());
    }
};

// The class with Q_OBJECT is defined in this source file, so the generated moc code has to be
// included after it.
QTEST_MAIN(TestBiddingBoxPopup)
#include "tst_biddingboxpopup.moc"
