/*
 * Draws the player's own message as one label in a bubble; filling it first sets the look through
 * the base class, then the text.
 */
#include "ui/chat/QVXChatRoomCellRight.h"

#include "chat/ChatRoomRows.h"
#include "ui/chat/ChatRoomCellLook.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/UIDefs.h"

#include <QHBoxLayout>

namespace qv {

QVXChatRoomCellRight::QVXChatRoomCellRight(QWidget* parent)
    : QVXChatRoomCellBase(parent) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(ChatRoomCellLook::kOwnLeading, 5, ChatRoomCellLook::kOwnTrailing, 5);
    m_label = new MessageTextField(this);
    m_label->setWordWrap(true);
    m_label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    row->addWidget(m_label);
    // Gives the bubble its normal look before the first fill. Called from the constructor, this
    // runs this class's version, and m_label must already exist.
    setModerated(false);
}

// Font and bubble are both set in either case, so a cell going from moderated back to normal keeps
// nothing of the italic, transparent look.
void QVXChatRoomCellRight::setModerated(bool moderated) {
    m_label->setFont(moderated ? UIDefs::italicFontOfSize(16) : UIDefs::fontOfSize(16));
    if (moderated)
        ChatRoomCellLook::applyBubble(m_label, Qt::transparent, QVColors::textOnBackground(), true);
    else
        ChatRoomCellLook::applyBubble(m_label, ChatRoomCellLook::ownBubbleColor(), Qt::white, false);
}

// A null message empties the label and gives it the normal look.
void QVXChatRoomCellRight::fillWithMessage(const ChatMessagePtr& message) {
    QVXChatRoomCellBase::fillWithMessage(message);
    // The trimmed text the row was measured on.
    m_label->setPlainText(message ? ChatRoomRows::shownBody(*message) : QString());
}

} // namespace qv
