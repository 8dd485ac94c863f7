/*
 * Shows one person as an avatar with a nickname below and a cross at the corner. The owner calls
 * configure() with a player and whether they can be removed, which sets the picture, name, cross
 * and fading together. A click on the cross hands the stored player to the owner's handler; the
 * cell does not remove itself.
 */
#include "ui/chat/QVChatEditItemCell.h"

#include "ui/kit/QVColors.h"
#include "ui/kit/QVXURLAvatarView.h"
#include "ui/kit/UIDefs.h"
#include "ui/kit/ViewUtils.h"
#include "ui/shell/ChatArt.h"

#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QPushButton>

namespace qv {

QVChatEditItemCell::QVChatEditItemCell(QWidget* parent)
    : QWidget(parent) {
    setFixedSize(kSize);
    m_avatar = new QVXURLAvatarView(QRect(15, 0, 50, 50), this);
    // The avatar owns this effect, and configure() fetches it back with an unchecked cast, so no
    // other kind of effect may be installed on the avatar.
    m_avatar->setGraphicsEffect(new QGraphicsOpacityEffect(m_avatar));
    m_pseudo = new QLabel(this);
    m_pseudo->setGeometry(0, 50, 80, 20);
    m_pseudo->setTextFormat(Qt::PlainText);
    m_pseudo->setAlignment(Qt::AlignCenter);
    m_pseudo->setFont(UIDefs::fontOfSize(11));
    ViewUtils::setPaletteColor(m_pseudo, QPalette::WindowText, QVColors::textOnBackground());
    m_deleteBtn = new QPushButton(this);
    m_deleteBtn->setGeometry(55, 0, 25, 25);
    m_deleteBtn->setFlat(true);
    m_deleteBtn->setIcon(ChatArt::named(QStringLiteral("icon-darkcross"), QSizeF(22, 22)));
    m_deleteBtn->setIconSize(QSize(22, 22));
    m_deleteBtn->setCursor(Qt::PointingHandCursor);
    m_deleteBtn->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; }"));
    // The cross starts at x 55 while the avatar reaches 65, so it must lie on top to stay fully
    // visible and clickable.
    m_deleteBtn->raise();
    connect(m_deleteBtn, &QPushButton::clicked, this, &QVChatEditItemCell::onDelete);
}

void QVChatEditItemCell::configure(const QVPlayerLightPtr& player, bool removable) {
    m_player = player;
    if (player)
        m_avatar->setPlayer(player->playerID(), player->avatar());
    const QString name = player ? player->pseudo().value_or(QString()) : QString();
    // The name is shortened to the cell's 80 pixels in the label's own font, so the font must be
    // set beforehand; the tooltip keeps the full name.
    m_pseudo->setText(m_pseudo->fontMetrics().elidedText(name, Qt::ElideRight, kSize.width()));
    m_pseudo->setToolTip(name);
    m_deleteBtn->setVisible(removable);
    m_avatarAlpha = removable ? 1.0 : 0.5;
    static_cast<QGraphicsOpacityEffect*>(m_avatar->graphicsEffect())->setOpacity(m_avatarAlpha);
}

void QVChatEditItemCell::onDelete() {
    if (m_onDelete && m_player)
        m_onDelete(m_player);
}

} // namespace qv
