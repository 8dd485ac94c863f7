/*
 * Common base of the chat message cells: it keeps the link to the room screen, offers two icon
 * buttons and applies the moderated look. The buttons do not exist until a cell calls
 * makeActionButtons. fillWithMessage goes through the virtual setModerated, which does nothing
 * here, so a derived cell supplies the look.
 */
#include "ui/chat/QVXChatRoomCellBase.h"

#include "ui/chat/ChatArt.h"
#include "ui/chat/QVXChatRoomViewController.h"
#include "ui/kit/QVColors.h"

#include <QPainter>
#include <QPushButton>

namespace qv {

namespace {

// Starts hidden; whoever fills the row decides whether the button applies to its message.
QPushButton* iconButton(QWidget* parent, const QPixmap& image) {
    auto* button = new QPushButton(parent);
    button->setFlat(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setIcon(image);
    button->setIconSize(QSize(20, 20));
    button->setFixedSize(26, 26);
    button->hide();
    return button;
}

// SourceAtop keeps the image's own transparency, so only the drawn shape takes the colour, not the
// whole rectangle. The pixmap is taken by value, so painting leaves the caller's icon untouched.
QPixmap tinted(QPixmap image, const QColor& color) {
    QPainter p(&image);
    p.setCompositionMode(QPainter::CompositionMode_SourceAtop);
    p.fillRect(image.rect(), color);
    return image;
}

} // namespace

QVXChatRoomCellBase::QVXChatRoomCellBase(QWidget* parent)
    : QWidget(parent) {}

QVXChatRoomViewController* QVXChatRoomCellBase::vc() const {
    return m_vc;
}

void QVXChatRoomCellBase::setVc(QVXChatRoomViewController* vc) {
    m_vc = vc;
}

void QVXChatRoomCellBase::makeActionButtons() {
    m_modBtn = iconButton(this, tinted(ChatArt::named(QStringLiteral("trash_bin_2"), QSizeF(20, 20)),
                                       QVColors::textOnBackground()));
    m_modBtn->setObjectName(QStringLiteral("modBtn"));
    m_loupeBtn = iconButton(this, ChatArt::named(QStringLiteral("icon-loupe-revoir"), QSizeF(20, 20)));
    m_loupeBtn->setObjectName(QStringLiteral("loupeBtn"));
}

void QVXChatRoomCellBase::setModerated(bool) {}

// A null message counts as not moderated.
void QVXChatRoomCellBase::fillWithMessage(const ChatMessagePtr& message) {
    setModerated(message && message->isModerated());
}

} // namespace qv
