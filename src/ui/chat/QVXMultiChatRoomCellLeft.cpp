/*
 * Fills a left-side text row on top of the base fill: author first, then the look and corners,
 * which depend on whether the message was deleted.
 */
#include "ui/chat/QVXMultiChatRoomCellLeft.h"

#include "ui/chat/QVXMessageBackgroundView.h"

namespace qv {

QVXMultiChatRoomCellLeft::QVXMultiChatRoomCellLeft(QWidget* parent)
    : QVXMultiChatRoomCellBase(Side::left, parent) {}

void QVXMultiChatRoomCellLeft::fillWithMessage(const ChatMessagePtr& message) {
    QVXMultiChatRoomCellBase::fillWithMessage(message);
    if (!message)
        return;
    fillAuthor(message);
    const bool deleted = message->type() == ChatMessage::kTypeDeleted;
    applyLook(deleted);
    // Only the first corner flag varies: true for a deleted message, false for a normal one.
    backgroundView()->setCorners({deleted, true, true, true});
    backgroundView()->update();
}

} // namespace qv
