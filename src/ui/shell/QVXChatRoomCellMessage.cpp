/*
 * Builds and fills the row for a room notice: an icon in a fixed-width column and a framed text
 * box beside it, with an adjustable free margin on the right.
 */
#include "ui/shell/QVXChatRoomCellMessage.h"

#include "chat/ChatRoomRows.h"
#include "ui/kit/UIDefs.h"
#include "ui/shell/ChatArt.h"
#include "ui/shell/ChatRoomCellLook.h"

#include <QHBoxLayout>
#include <QLabel>

namespace qv {

QVXChatRoomCellMessage::QVXChatRoomCellMessage(QWidget* parent)
    : QVXChatRoomCellBase(parent) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 5, m_trailing, 5);
    row->setSpacing(0);
    m_icon = new QLabel(this);
    m_icon->setFixedSize(ChatRoomCellLook::kSystemLeading, 24);
    m_icon->setAlignment(Qt::AlignCenter);
    m_icon->setPixmap(ChatArt::named(QStringLiteral("icon-room-notice"), QSizeF(20, 20)));
    row->addWidget(m_icon, 0, Qt::AlignTop);
    m_label = new MessageTextField(this);
    m_label->setWordWrap(true);
    m_label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    ChatRoomCellLook::applyFramedBox(m_label);
    row->addWidget(m_label, 1);
}

// Changes the right margin alone, reading the other three back from the layout so that they stay
// as the constructor set them.
void QVXChatRoomCellMessage::setTrailing(int trailing) {
    m_trailing = trailing;
    const QMargins m = layout()->contentsMargins();
    layout()->setContentsMargins(m.left(), m.top(), trailing, m.bottom());
}

void QVXChatRoomCellMessage::fillWithMessage(const ChatMessagePtr& message) {
    QVXChatRoomCellBase::fillWithMessage(message);
    // Only a message already read gets the regular font; an unread one, or none at all, is bold.
    m_label->setFont(message && message->read() ? UIDefs::fontOfSize(16) : UIDefs::boldFontOfSize(16));
    m_label->setPlainText(message ? ChatRoomRows::shownBody(*message) : QString());
}

} // namespace qv
