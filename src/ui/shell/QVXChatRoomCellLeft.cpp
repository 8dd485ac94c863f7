/*
 * Lays out and fills the row for another player's message: a fixed-width avatar column, then the
 * nickname over the bubble, then a fixed-width strip with the trash and magnifier buttons. The
 * constructor builds the widgets once and ends with the header visible and the message
 * unmoderated. After that, setHeaderHidden(), setMessageHeight(), setModerated() and
 * fillWithMessage() each change their own part of the row. setModerated() reads the stored
 * message, so the message has to be set before it.
 */
#include "ui/shell/QVXChatRoomCellLeft.h"

#include "chat/ChatRoomRows.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/QVXAvatarView.h"
#include "ui/kit/UIDefs.h"
#include "ui/kit/ViewUtils.h"
#include "ui/shell/ChatRoomCellLook.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace qv {

QVXChatRoomCellLeft::QVXChatRoomCellLeft(QWidget* parent)
    : QVXChatRoomCellBase(parent) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 5, 0, 5);
    row->setSpacing(0);
    // The avatar's column keeps its width when a run goes on without it.
    auto* avatarHolder = new QWidget(this);
    avatarHolder->setFixedWidth(ChatRoomCellLook::kOtherLeading);
    auto* avatarColumn = new QVBoxLayout(avatarHolder);
    // The margins leave exactly the avatar's width: 7 on the left, 36 for the picture and
    // kOtherLeading - 43 on the right, kOtherLeading in all.
    avatarColumn->setContentsMargins(7, 0, ChatRoomCellLook::kOtherLeading - 36 - 7, 0);
    m_avatar = new QVXAvatarView(avatarHolder);
    m_avatar->setFixedSize(36, 36);
    avatarColumn->addWidget(m_avatar);
    avatarColumn->addStretch(1);
    row->addWidget(avatarHolder);

    auto* texts = new QVBoxLayout;
    texts->setContentsMargins(0, 0, 0, 0);
    texts->setSpacing(0);
    m_pseudo = new QLabel(this);
    m_pseudo->setTextFormat(Qt::PlainText);
    m_pseudo->setFont(UIDefs::boldFontOfSize(14));
    ViewUtils::setPaletteColor(m_pseudo, QPalette::WindowText, QVColors::textOnBackground());
    texts->addWidget(m_pseudo);
    m_pseudoGap = new QWidget(this);
    texts->addWidget(m_pseudoGap);
    m_label = new MessageTextField(this);
    m_label->setWordWrap(true);
    m_label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    texts->addWidget(m_label);
    texts->addStretch(1);
    row->addLayout(texts, 1);

    // The trash and the magnifier stand in the free space on the right.
    makeActionButtons();
    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(8, 0, 8, 0);
    buttons->setSpacing(4);
    buttons->addWidget(modBtn(), 0, Qt::AlignTop);
    buttons->addWidget(loupeBtn(), 0, Qt::AlignTop);
    auto* holder = new QWidget(this);
    holder->setFixedWidth(ChatRoomCellLook::kOtherTrailing);
    holder->setLayout(buttons);
    row->addWidget(holder);
    setHeaderHidden(false);
    setModerated(false);
}

// Keeps the height as given but never fixes the label below zero: after -4, messageHeight()
// returns -4 while the label gets 0.
void QVXChatRoomCellLeft::setMessageHeight(int height) {
    m_messageHeight = height;
    m_label->setFixedHeight(std::max(0, height));
}

void QVXChatRoomCellLeft::setModerated(bool moderated) {
    const ChatMessagePtr& m = message();
    QFont font = moderated ? UIDefs::italicFontOfSize(16) : UIDefs::fontOfSize(16);
    // Unread wins over moderated: an unread moderated message is bold, not italic, though its
    // bubble is still transparent. The constructor calls this before a message is set, hence the
    // null test.
    if (m && !m->read())
        font = UIDefs::boldFontOfSize(16);
    m_label->setFont(font);
    ChatRoomCellLook::applyBubble(m_label, moderated ? QColor(Qt::transparent) : QVColors::lightBackground(),
                                  QVColors::textOnBackground(), moderated);
}

void QVXChatRoomCellLeft::fillWithMessage(const ChatMessagePtr& message) {
    QVXChatRoomCellBase::fillWithMessage(message);
    // The trimmed text the rows were measured on.
    m_label->setPlainText(message ? ChatRoomRows::shownBody(*message) : QString());
    if (message && message->author()) {
        m_avatar->setPlayerID(message->author()->playerID(), message->author()->avatar());
        m_avatar->setConnected(message->author()->connected());
    }
}

// Collapsing takes 17 + 5 = 22 pixels off the header. The avatar goes too, but its holder keeps
// its width, so the bubble stays in line with those above.
void QVXChatRoomCellLeft::setHeaderHidden(bool hidden) {
    m_pseudoHeight = hidden ? 0 : kPseudoHeight;
    m_pseudoBottom = hidden ? 0 : kPseudoBottom;
    m_pseudo->setFixedHeight(m_pseudoHeight);
    m_pseudoGap->setFixedHeight(m_pseudoBottom);
    m_avatar->setVisible(!hidden);
}

} // namespace qv
