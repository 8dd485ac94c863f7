/*
 * Decides what a message row offers from the message, the player and the category, and fills the
 * table setup for a viewed game. showsOptionsButton builds on offersOptions, optionEntries lists
 * the popup's choices, and key turns a choice into its label key.
 */
#include "chat/ChatRoomCellActions.h"

#include "model/Deal.h"

namespace qv {

bool ChatRoomCellActions::offersOptions(const ChatMessage& message, qint64 myPlayerID, qint64 categoryID) {
    // A message without an author belongs to nobody, so it offers nothing.
    return message.author() && message.author()->playerID() == myPlayerID && categoryID != kLiveCategory &&
           message.type() != ChatMessage::kTypeDeleted && message.type() != ChatMessage::kTypeModerated;
}

bool ChatRoomCellActions::showsOptionsButton(const ChatMessage& message, qint64 myPlayerID,
                                             qint64 categoryID) {
    return offersOptions(message, myPlayerID, categoryID) && !message.body().value_or(QString()).isEmpty();
}

QList<ChatRoomCellActions::Entry> ChatRoomCellActions::optionEntries(bool authorIsSignedIn, bool hasRoom) {
    QList<Entry> entries{Entry::cancel};
    if (authorIsSignedIn && hasRoom)
        entries << Entry::remove;
    return entries;
}

QString ChatRoomCellActions::key(Entry entry) {
    return entry == Entry::remove ? QStringLiteral("deleteMessage") : QStringLiteral("Cancel");
}

QRectF ChatRoomCellActions::hoverZone(const QRectF& label) {
    // Only the left edge moves: a label from 100 to 180 gives a zone from 40 to 180.
    return label.adjusted(-kHoverReach, 0, 0, 0);
}

bool ChatRoomCellActions::moderatedFlag(const ChatMessage& message) {
    // The flag is the state to reach, not the current one: true moderates, false restores.
    return message.type() != ChatMessage::kTypeModerated;
}

GameTableSetup ChatRoomCellActions::viewedGameSetup(const GameView& view) {
    GameTableSetup setup;
    setup.deal = view.deal();
    setup.tournament = view.tournament();
    setup.table = view.table();
    const DealPtr& deal = view.deal();
    // A view may come without a deal, so the values read through the pointer have a zero to fall
    // back on.
    setup.viewerScore = deal ? deal->score() : 0;
    setup.viewerLev = deal ? deal->nbTricks() : 0;
    setup.viewerResult = deal ? deal->result() : 0.0;
    return setup;
}

} // namespace qv
