/*
 * Completes a picture row for the left side: after the base fill come the normal look, a first
 * corner flag of false and the author.
 */
#include "ui/chat/QVXMultiChatRoomImageCellLeft.h"

#include "ui/chat/QVXMessageBackgroundView.h"

namespace qv {

QVXMultiChatRoomImageCellLeft::QVXMultiChatRoomImageCellLeft(QWidget* parent)
    : QVXMultiChatRoomImageCellBase(Side::left, parent) {}

void QVXMultiChatRoomImageCellLeft::fillWithMessage(const ChatMessagePtr& message) {
    QVXMultiChatRoomImageCellBase::fillWithMessage(message);
    applyLook(false);
    backgroundView()->setCorners({false, true, true, true});
    fillAuthor(message);
}

} // namespace qv
