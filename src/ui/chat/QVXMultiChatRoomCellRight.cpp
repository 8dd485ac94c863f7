/*
 * Fills a right-side text row on top of the base fill; no author is filled in, and a deleted
 * message changes both look and corners.
 */
#include "ui/chat/QVXMultiChatRoomCellRight.h"

#include "ui/chat/QVXMessageBackgroundView.h"

namespace qv {

QVXMultiChatRoomCellRight::QVXMultiChatRoomCellRight(QWidget* parent)
    : QVXMultiChatRoomCellBase(Side::right, parent) {}

void QVXMultiChatRoomCellRight::fillWithMessage(const ChatMessagePtr& message) {
    QVXMultiChatRoomCellBase::fillWithMessage(message);
    if (!message)
        return;
    const bool deleted = message->type() == ChatMessage::kTypeDeleted;
    applyLook(deleted);
    // Only the last corner flag varies: a normal message gives {true, true, true, false}.
    backgroundView()->setCorners({true, true, true, deleted});
    backgroundView()->update();
}

} // namespace qv
