/*
 * Shows one player's avatar in a popup and closes that popup through the main window controller;
 * setPlayerID() chooses the player.
 */
#include "ui/shell/QVXPopupAvatar.h"

#include "platform/Localization.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/QVXRoundedButton.h"
#include "ui/kit/QVXURLAvatarView.h"
#include "ui/kit/UIDefs.h"
#include "ui/shell/QVXMainWindowController.h"

#include <QVBoxLayout>

namespace qv {

QVXPopupAvatar::QVXPopupAvatar(QWidget* parent)
    : QVXViewController(parent) {}

void QVXPopupAvatar::initView() {
    setLayerColor(Qt::white);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 20, 20, 14);
    layout->setSpacing(14);
    m_avatar = new QVXURLAvatarView(this);
    m_avatar->setClickable(false);
    m_avatar->setDisplayIcons(false);
    m_avatar->setHideConnectionStatus(true);
    m_avatar->setMinimumSize(300, 300);
    // With margins of 20 at each side, the avatar's 300 make up the size hint's width of 340. The
    // heights add up to 382 of 400, and the stretch of 1 gives the avatar the other 18.
    layout->addWidget(m_avatar, 1);

    m_btnClose = new QVXRoundedButton(this);
    m_btnClose->setColor(QVColors::buttonGrey());
    m_btnClose->setTitleColor(Qt::white);
    m_btnClose->setCommon(true);
    m_btnClose->setText(L(QStringLiteral("Close")));
    m_btnClose->setFont(UIDefs::buttonFontSmall());
    m_btnClose->setFixedSize(120, 34);
    connect(m_btnClose, &QAbstractButton::clicked, this, &QVXPopupAvatar::btnCloseHandler);
    layout->addWidget(m_btnClose, 0, Qt::AlignHCenter);
}

void QVXPopupAvatar::setPlayerID(qint64 playerID, bool hasAvatar) {
    // m_avatar is null until initView() has run, so the view is loaded first.
    loadViewIfNeeded();
    m_avatar->setPlayer(playerID, hasAvatar);
}

void QVXPopupAvatar::btnCloseHandler() {
    QVXMainWindowController::wController().closePopup();
}

} // namespace qv
