/*
 * Completes a picture row for the right side: after the base fill come the normal look and a last
 * corner flag of false.
 */
#include "ui/chat/QVXMultiChatRoomImageCellRight.h"

#include "ui/chat/QVXMessageBackgroundView.h"

namespace qv {

QVXMultiChatRoomImageCellRight::QVXMultiChatRoomImageCellRight(QWidget* parent)
    : QVXMultiChatRoomImageCellBase(Side::right, parent) {}

void QVXMultiChatRoomImageCellRight::fillWithMessage(const ChatMessagePtr& message) {
    QVXMultiChatRoomImageCellBase::fillWithMessage(message);
    applyLook(false);
    backgroundView()->setCorners({true, true, true, false});
}

} // namespace qv
