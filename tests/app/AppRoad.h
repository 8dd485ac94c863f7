#pragma once

// What the roads through the application's screens share: clicks given to the window as the
// pointer gives them, the screen shown, and the card table played by the player's clicks.

#include "../ui_account/AccountRoadFixture.h"
#include "SceneClick.h"

#include "model/Deal.h"
#include "session/QVCore.h"
#include "ui/account/QVXSignInViewController.h"
#include "ui/game/GameViewControllerX.h"
#include "ui/game/TableServices.h"
#include "ui/kit/QVXRoundedButton.h"
#include "ui/kit/TapisView.h"
#include "ui/settings/ConventionList.h"
#include "ui/settings/QVXIntroConvCell.h"
#include "ui/settings/QVXIntroConventionViewController.h"
#include "ui/shell/MainScreen.h"
#include "ui/shell/QVXMainWindowController.h"
#include "ui/table/CardView.h"
#include "ui/table/HandDisplay.h"
#include "ui/table/QVXContractSetViewController.h"
#include "ui/table/TableCenterView.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QStringList>
#include <QTest>

#include <functional>
#include <optional>

namespace qv::test {

// The class of the screen in the main part of the window; empty when there is none.
inline QString contentClass() {
    MainScreen* main = mainScreen();
    QVXViewController* current = main ? main->getCurrentViewController() : nullptr;
    return current ? current->screenClass() : QString();
}

template <typename T> T* content() {
    MainScreen* main = mainScreen();
    return main ? qobject_cast<T*>(main->getCurrentViewController()) : nullptr;
}

// The seeded player types his name and password on the sign-in screen once it shows, and
// presses Return; that screen, or nothing when it never showed.
inline QVXSignInViewController* typeSeededSignIn() {
    QVXSignInViewController* signIn = nullptr;
    const auto shown = [&signIn] {
        return (signIn = AccountRoadFixture::current<QVXSignInViewController>()) != nullptr;
    };
    if (!QTest::qWaitFor(shown, 30000))
        return nullptr;
    QTest::keyClicks(signIn->mailTxtField(), LocalTestAccounts::kPseudo);
    QTest::keyClicks(signIn->passwordTxtField(), LocalTestAccounts::kPassword);
    QTest::keyClick(signIn->passwordTxtField(), Qt::Key_Return);
    return signIn;
}

// A press and release at a point of a widget, given to the window as the pointer gives it: a
// popover, veil or dimming over the point takes it first.
inline void clickAt(QWidget* widget, const QPoint& local) {
    QWidget* top = widget->window();
    QTest::mouseClick(top->windowHandle(), Qt::LeftButton, {}, widget->mapTo(top, local));
}

// A click on a point of the item that shows; false when none does.
inline bool clickItem(QGraphicsView* view, QGraphicsItem* item) {
    const std::optional<QPoint> at = visiblePoint(view, item);
    if (at)
        clickAt(view->viewport(), *at);
    return at.has_value();
}

// What a player sees move; the table stands still while this stays the same.
inline QString tableState(GameViewControllerX* table) {
    const DealPtr deal = table->deal();
    return QStringList{QString::number(deal ? deal->playedBids().size() : -1),
                       QString::number(deal ? deal->playedCardNumber() : -1),
                       QString::number(table->currentPlayer()),
                       QString::number(table->touchesEnabled()),
                       QString::number(table->waitingForTrickCollection()),
                       QString::number(table->needTouchToContinue()),
                       QString::number(QVXMainWindowController::wController().activityHolds())}
        .join(QLatin1Char(' '));
}

// A card the rules let the player play from the hand to play, clicked: the first click pulls its
// suit out, the next plays it. False when no such card shows.
inline bool clickPlayableCard(GameViewControllerX* table) {
    const qint64 seat = table->currentPlayer();
    HandDisplay* hand = table->handOfSeat(seat);
    if (!hand)
        return false;
    const DealPtr deal = table->deal();
    for (CardView* card : hand->cards())
        if (card->card() && deal->colorCanBePlayed(card->card()->color(), seat) &&
            clickItem(table->getTapisView(), card))
            return true;
    return false;
}

// Tables whose cards go to their places at once: a road keeps the table's order of events, and
// the robots' pace, not the card flights, sets its length.
inline void makeQuickTables(AccountRoadFixture& fixture) {
    fixture.shell.setGameTableMaker([](const GameTableSetup& setup) {
        auto* table = GameViewControllerX::fromSetup(setup, TableServices(QVCore::sharedCore()));
        table->setAnimationsEnabled(false);
        table->setPumpInterval(20);
        return table;
    });
}

// The choice of a bidding system that a new player's table asks before his next deal, answered as he
// answers it: the first system, validated, then its first level, validated. True when it took a step.
inline bool answerConventionChoice(QVXViewController* popup, const std::function<void(QWidget*)>& userClick) {
    auto* choice = qobject_cast<QVXIntroConventionViewController*>(popup);
    if (!choice)
        return false;
    const bool marked =
        choice->isLevelsStep() ? choice->markedLevel().has_value() : choice->markedSystem().has_value();
    if (marked) {
        if (choice->validateBtn()->isVisible())
            userClick(choice->validateBtn());
        return true;
    }
    // Row 0 of the systems step is "I don't know"; the levels start at row 0.
    const int row = choice->isLevelsStep() ? 0 : 1;
    choice->tableView()->scrollToRow(row);
    if (auto* cell = qobject_cast<QVXIntroConvCell*>(choice->tableView()->cell(row));
        cell && cell->btn()->isVisible())
        userClick(cell->btn());
    return true;
}

// What a road does at the card table beside the moves of every deal.
struct DealRoad {
    // A click given as the player gives it, once the spinners have gone.
    std::function<void(QWidget*)> userClick;
    // The player's call, when the auction comes to his seat.
    std::function<void(GameViewControllerX*)> bid;
    // The step, the screen and any popup, for a failure's message.
    std::function<QString()> where;
    // Runs first at each step; true when it took the step (a tip read and put away).
    std::function<bool()> aside;
    // True where the road leaves the deal before its end.
    std::function<bool(GameViewControllerX*)> stopHere;
    // Whether a turn of the player's with no card to click fails at once.
    bool cardRequired = false;
    // When set, counts the steps taken through the choice of a bidding system.
    int* conventionSteps = nullptr;
};

// How long the table may stay as it is while the player has nothing to do: the robots answer in
// well under a second, so only a stalled table reaches it, even on a loaded machine.
inline constexpr qint64 kTableStillLimitMs = 25000;

// The deal on table played by the player's clicks until the table gives way to the screen that
// follows it (ended) or road.stopHere holds (not ended). Fails as soon as the table stands still
// while the player has nothing to do, and when the deal does not end.
inline void playDealOn(QPointer<GameViewControllerX> table, const DealRoad& road, bool* ended) {
    *ended = false;
    QVERIFY2(table, qPrintable(road.where()));
    QTRY_VERIFY_WITH_TIMEOUT(!table || (table->gameID() && table->deal()), 30000);
    QVERIFY(table);
    const DealPtr deal = table->deal();
    QVXMainWindowController& controller = QVXMainWindowController::wController();
    QString last;
    QElapsedTimer still;
    still.start();
    QElapsedTimer clock;
    clock.start();
    // A deal is 4 calls or more and 52 cards: far fewer steps than this.
    for (int step = 0; step < 20000 && clock.elapsed() < 240000; ++step) {
        QTest::qWait(10);
        if (!table || controller.currentViewController() != table || table->deal() != deal) {
            *ended = true;
            return;
        }
        if (road.aside && road.aside()) {
            if (QTest::currentTestFailed())
                return;
            still.restart();
            continue;
        }
        if (QVXViewController* popup = controller.currentPopup()) {
            if (answerConventionChoice(popup, road.userClick)) {
                // The table stays as it is meanwhile: a choice that takes no click fails as a stall.
                if (road.conventionSteps)
                    ++*road.conventionSteps;
                continue;
            }
            if (auto* panel = popup->findChild<QVXContractSetViewController*>();
                panel && panel->button2()->isVisible()) {
                road.userClick(panel->button2());
                still.restart();
                continue;
            }
        }
        const QString now = tableState(table);
        if (now != last) {
            last = now;
            still.restart();
        }
        QVERIFY2(still.elapsed() < kTableStillLimitMs,
                 qPrintable(QStringLiteral("the table stands still (calls, cards, to play, touch, "
                                           "trick, end, spinner): %1; %2")
                                .arg(now, road.where())));
        if (controller.popupShown() || controller.activityHolds() > 0)
            continue;
        if (road.stopHere && road.stopHere(table))
            return;
        if (table->waitingForTrickCollection()) {
            if (!table->playedCards().isEmpty())
                clickItem(table->getTapisView(), table->playedCards().last());
            continue;
        }
        if (table->needTouchToContinue()) {
            const QPoint centre =
                table->getTapisView()->mapFromScene(table->tableCenterView()->frame().center());
            clickAt(table->getTapisView()->viewport(), centre);
            continue;
        }
        if (!table->touchesEnabled())
            continue;
        if (table->isBidsPhase()) {
            if (table->currentPlayer() == table->playerOnTable() && !table->bidHasBeenPlayedForThisTurn())
                road.bid(table);
            continue;
        }
        const qint64 seat = table->currentPlayer();
        if (seat == -1 || !deal->userCanPlay(table->table(), seat, table->playerID(), false))
            continue;
        if (!clickPlayableCard(table) && road.cardRequired)
            QFAIL("no card to click");
    }
    QFAIL(qPrintable(QStringLiteral("the deal did not end: ") + road.where()));
}

} // namespace qv::test
