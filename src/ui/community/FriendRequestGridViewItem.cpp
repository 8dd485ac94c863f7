/*
 * Extends the plain friend card with the request's message and two answer buttons. The base class
 * builds the avatar and name; this constructor replaces the closing stretch of that column with
 * the new parts. Filling the card stores the player, and a click turns that player's relation mask
 * into a new one and hands both to the answer callback. Nothing is sent from here, and the card
 * itself doesn't change on a click.
 */
#include "ui/community/FriendRequestGridViewItem.h"

#include "community/FriendRules.h"
#include "platform/Localization.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/QVXMultilineTextField.h"
#include "ui/kit/QVXRoundedButton.h"
#include "ui/kit/UIDefs.h"
#include "ui/kit/ViewUtils.h"

#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QVBoxLayout>

namespace qv {

namespace {

QVXRoundedButton* answerButton(QWidget* parent, const QString& title, const QColor& color) {
    auto* button = new QVXRoundedButton(parent);
    button->setText(title);
    button->setFont(UIDefs::buttonFontVerySmall());
    button->setColor(color);
    button->setTitleColor(Qt::white);
    button->setCommon(true);
    button->setFixedHeight(25);
    return button;
}

} // namespace

FriendRequestGridViewItem::FriendRequestGridViewItem(QWidget* parent)
    : FriendGridViewItem(parent) {
    // The cast relies on the base constructor having installed a QVBoxLayout. An item taken out of
    // a layout belongs to the caller, so it is deleted here.
    auto* column = static_cast<QVBoxLayout*>(layout());
    // The stretch that ends the plain card gives way to the request's parts.
    delete column->takeAt(column->count() - 1);
    m_message = new QVXMultilineTextField(this);
    m_message->setTextFormat(Qt::PlainText);
    m_message->setText(QStringLiteral("-"));
    m_message->setFont(UIDefs::fontOfSize(10));
    m_message->setWordWrap(true);
    // A message longer than the card says so with an ellipsis.
    m_message->setTruncatesLastVisibleLine(true);
    m_message->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_message->setTextInteractionFlags(Qt::NoTextInteraction);
    ViewUtils::setPaletteColor(m_message, QPalette::WindowText, QVColors::textOnBackground());
    auto* dim = new QGraphicsOpacityEffect(m_message);
    dim->setOpacity(0.8);
    m_message->setGraphicsEffect(dim);
    // Ignoring the width hint keeps a long message from widening the card; in height the message
    // takes the room left between the name and the buttons.
    m_message->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Expanding);
    column->addWidget(m_message, 1);
    auto* buttons = new QVBoxLayout;
    buttons->setContentsMargins(3, 0, 3, 5);
    buttons->setSpacing(2);
    m_btnAccept = answerButton(this, L(QStringLiteral("accept")), QVColors::green());
    m_btnCancel = answerButton(this, L(QStringLiteral("Refuse")), QVColors::red());
    buttons->addWidget(m_btnAccept);
    buttons->addWidget(m_btnCancel);
    column->addLayout(buttons);
    connect(m_btnAccept, &QAbstractButton::clicked, this, &FriendRequestGridViewItem::onAccept);
    connect(m_btnCancel, &QAbstractButton::clicked, this, &FriendRequestGridViewItem::onRefuse);
}

void FriendRequestGridViewItem::fill(const QVPlayerLightPtr& player, const QColor& textColor,
                                     bool displayFlag) {
    // The base goes first because it sets m_player, which the answer buttons use. It accepts a
    // null player, and the message then falls back to the dash.
    FriendGridViewItem::fill(player, textColor, displayFlag);
    const std::optional<QString> text = player ? player->requestMessage() : std::nullopt;
    if (text && !text->isEmpty()) {
        m_message->setText(*text);
        m_message->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    } else {
        // The dash is centred and a real message is left-aligned, so both branches set the
        // alignment: the card may have held the other kind before.
        m_message->setText(QStringLiteral("-"));
        m_message->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    }
}

void FriendRequestGridViewItem::onAccept() {
    // A click does nothing until both a player and a callback are set. The mask is worked out from
    // the player's relation at the time of the click.
    if (m_player && m_answer)
        m_answer(m_player, FriendRules::acceptMask(qint64(m_player->relationMask())));
}

void FriendRequestGridViewItem::onRefuse() {
    if (m_player && m_answer)
        m_answer(m_player, FriendRules::refuseMask(qint64(m_player->relationMask())));
}

} // namespace qv
