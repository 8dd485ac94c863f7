/*
 * Stacks a 90 by 90 avatar over a one-line name and refills both from a player record. The
 * constructor builds the widgets once; fill() then rewrites text, colour, opacity, picture and
 * flag, so one card can show different players in turn.
 */
#include "ui/community/FriendGridViewItem.h"

#include "ui/kit/QVXAvatarView.h"
#include "ui/kit/UIDefs.h"
#include "ui/kit/ViewUtils.h"

#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QVBoxLayout>

namespace qv {

FriendGridViewItem::FriendGridViewItem(QWidget* parent)
    : QWidget(parent) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(5, 10, 5, 0);
    column->setSpacing(0);
    m_avatar = new QVXAvatarView(this);
    m_avatar->setFixedSize(90, 90);
    column->addWidget(m_avatar, 0, Qt::AlignHCenter);
    m_texte = new QLabel(this);
    m_texte->setTextFormat(Qt::PlainText);
    m_texte->setFont(UIDefs::fontOfSize(14));
    m_texte->setAlignment(Qt::AlignCenter);
    m_texte->setFixedHeight(21);
    m_texte->setTextInteractionFlags(Qt::NoTextInteraction);
    // In the grid's viewport the label would take the Text colour of the Base role and never the
    // colour fill() sets.
    m_texte->setForegroundRole(QPalette::WindowText);
    // Dims the name as a whole, whatever colour fill() gives it; the label owns the effect once it
    // is set.
    m_texteOpacity = new QGraphicsOpacityEffect(m_texte);
    m_texte->setGraphicsEffect(m_texteOpacity);
    column->addSpacing(-3);
    column->addWidget(m_texte);
    column->addStretch(1);
}

qreal FriendGridViewItem::pseudoOpacity() const {
    return m_texteOpacity->opacity();
}

void FriendGridViewItem::fill(const QVPlayerLightPtr& player, const QColor& textColor, bool displayFlag) {
    // Stored before the null check: a null player empties player() while the card keeps showing
    // what it had.
    m_player = player;
    if (!player)
        return;
    // The 10 taken off the width matches the layout's side margins of 5 and 5: a card 120 wide
    // leaves 110 for the name, and one no wider than 10 falls back to 100.
    const QString pseudo = player->pseudo().value_or(QString());
    // Truncated at the tail to the card's width.
    m_texte->setText(
        m_texte->fontMetrics().elidedText(pseudo, Qt::ElideRight, width() > 10 ? width() - 10 : 100));
    m_texte->setToolTip(pseudo);
    ViewUtils::setPaletteColor(m_texte, QPalette::WindowText, textColor);
    m_texteOpacity->setOpacity(player->connected() ? 1.0 : 0.5);
    m_avatar->setPlayerID(player->playerID(), player->avatar());
    m_avatar->setConnected(player->connected());
    if (displayFlag)
        m_avatar->setCountryCode(player->countryCode());
    else
        m_avatar->setCountryCode(std::nullopt);
}

} // namespace qv
