#pragma once

// What the roads through the application's screens share: clicks given to the window as the
// pointer gives them, the screen shown, and the card table played by the player's clicks.

#include "../ui_account/AccountRoadFixture.h"
#include "SceneClick.h"

#include "model/Deal.h"
#include "session/QVCore.h"
#include "ui/game/GameViewControllerX.h"
#include "ui/game/TableServices.h"
#include "ui/game/TapisView.h"
#include "ui/shell/MainScreen.h"
#include "ui/shell/QVXMainWindowController.h"
#include "ui/table/CardView.h"
#include "ui/table/HandDisplay.h"

#include <QStringList>
#include <QTest>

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

} // namespace qv::test
