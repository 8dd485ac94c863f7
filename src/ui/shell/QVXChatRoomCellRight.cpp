/*
 * Shows the player's own message and, while the pointer is near the bubble, a button that opens a
 * popup for deleting it. Pointer moves, resizes, shows and refills lead to updateHover(), which
 * compares a position with hoverZone() and calls mouseEntered() or mouseExited(). Both
 * mouseEntered() and showOptions() ask ChatRoomCellActions what the message allows, using the
 * room's screen and host, so a row without a screen offers nothing. The deletion is answered
 * later, when the row and its screen may be gone.
 */
#include "ui/shell/QVXChatRoomCellRight.h"

#include "chat/ChatRoomCellActions.h"
#include "chat/ChatRoomRows.h"
#include "chat/QVChatController.h"
#include "platform/Localization.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/UIDefs.h"
#include "ui/shell/ChatRoomCellLook.h"
#include "ui/shell/ChatRoomHost.h"
#include "ui/shell/QVXChatRoomViewController.h"
#include "ui/shell/QVXMainWindowController.h"
#include "ui/shell/QVXPopupManager.h"

#include <QCursor>
#include <QHBoxLayout>
#include <QHoverEvent>
#include <QPushButton>

namespace qv {

QVXChatRoomCellRight::QVXChatRoomCellRight(QWidget* parent)
    : QVXChatRoomCellBase(parent) {
    // Makes Qt send the row the hover events that event() reacts to.
    setAttribute(Qt::WA_Hover);
    setMouseTracking(true);
    auto* row = new QHBoxLayout(this);
    // The button sits in the free space before the bubble, which keeps its measured width.
    row->setContentsMargins(ChatRoomCellLook::kOwnLeading - kButtonSide - kButtonGap, 5,
                            ChatRoomCellLook::kOwnTrailing, 5);
    // The left margin, the button and this gap add up to kOwnLeading, so the bubble starts exactly
    // there.
    row->setSpacing(kButtonGap);
    m_optionsBtn = new QPushButton(QStringLiteral("\u22EF"), this);
    m_optionsBtn->setObjectName(QStringLiteral("optionsBtn"));
    m_optionsBtn->setFlat(true);
    m_optionsBtn->setFocusPolicy(Qt::NoFocus);
    m_optionsBtn->setCursor(Qt::PointingHandCursor);
    m_optionsBtn->setFixedSize(kButtonSide, kButtonSide);
    m_optionsBtn->setToolTip(L(QStringLiteral("Options")));
    QSizePolicy keep = m_optionsBtn->sizePolicy();
    // The hidden button keeps its place in the layout; otherwise the bubble would widen and shift
    // whenever the button went away.
    keep.setRetainSizeWhenHidden(true);
    m_optionsBtn->setSizePolicy(keep);
    m_optionsBtn->hide();
    connect(m_optionsBtn, &QPushButton::clicked, this, &QVXChatRoomCellRight::showOptions);
    row->addWidget(m_optionsBtn, 0, Qt::AlignVCenter);
    m_label = new MessageTextField(this);
    m_label->setWordWrap(true);
    m_label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    row->addWidget(m_label, 1);
    setModerated(false);
}

void QVXChatRoomCellRight::setModerated(bool moderated) {
    m_label->setFont(moderated ? UIDefs::italicFontOfSize(16) : UIDefs::fontOfSize(16));
    if (moderated)
        ChatRoomCellLook::applyBubble(m_label, Qt::transparent, QVColors::textOnBackground(), true);
    else
        ChatRoomCellLook::applyBubble(m_label, ChatRoomCellLook::ownBubbleColor(), Qt::white, false);
}

void QVXChatRoomCellRight::fillWithMessage(const ChatMessagePtr& message) {
    QVXChatRoomCellBase::fillWithMessage(message);
    // The trimmed text the row was measured on.
    m_label->setPlainText(message ? ChatRoomRows::shownBody(*message) : QString());
    // Right at once for the new message, before the pointer moves.
    updateTrackingAreas();
}

QRect QVXChatRoomCellRight::hoverZone() const {
    return ChatRoomCellActions::hoverZone(QRectF(m_label->geometry())).toRect();
}

void QVXChatRoomCellRight::updateHover(const QPoint& pos) {
    if (hoverZone().contains(pos))
        mouseEntered();
    else
        mouseExited();
}

void QVXChatRoomCellRight::updateTrackingAreas() {
    // A row not on screen has nothing to update; showEvent() catches up once it is shown.
    if (!isVisible() || !window())
        return;
    updateHover(mapFromGlobal(QCursor::pos()));
}

void QVXChatRoomCellRight::mouseEntered() {
    const ChatMessagePtr& m = message();
    const QVXChatRoomViewController* screen = vc();
    const ChatRoomHost* host = screen ? screen->host() : nullptr;
    // With the message, the screen or the host missing, the button stays hidden.
    m_optionsBtn->setVisible(
        m && host && ChatRoomCellActions::showsOptionsButton(*m, screen->myPlayerID(), host->categoryID()));
}

void QVXChatRoomCellRight::mouseExited() {
    m_optionsBtn->hide();
}

void QVXChatRoomCellRight::showOptions() {
    // A copy, not a reference: the row may be refilled with another message while the popup is
    // open, and the popup must still act on this one.
    const ChatMessagePtr message = this->message();
    QVXChatRoomViewController* screen = vc();
    const ChatRoomHost* host = screen ? screen->host() : nullptr;
    // Asked again on the click, since the message or the host may have changed after the button
    // appeared.
    if (!message || !host ||
        !ChatRoomCellActions::offersOptions(*message, screen->myPlayerID(), host->categoryID()))
        return;
    const std::optional<QString> roomID = screen->chatroomID();
    const QList<ChatRoomCellActions::Entry> entries = ChatRoomCellActions::optionEntries(
        QVChatController::shared().isSignedInPlayer(message->author()->playerID()), roomID.has_value());
    // Cancel alone offers nothing.
    if (entries.size() < 2)
        return;
    const qint64 categoryID = host->categoryID();
    // The screen may be gone by the time the popup's button is pressed or the answer comes; the
    // guard is then null.
    QPointer<QVXChatRoomViewController> guard(screen);
    // Deleting is offered only inside a room.
    const auto remove = [guard, message, room = roomID.value_or(QString()), categoryID] {
        QVChatController::shared().deleteMessage(
            room, message, categoryID, [guard, message](bool success, const ErrorPtr& error) {
                // With the screen gone the answer is dropped, whether success or failure.
                if (!guard)
                    return;
                if (success)
                    guard->markMessageDeleted(message);
                else
                    QVXMainWindowController::wController().handleError(error);
            });
        // Closed at once, without waiting for the answer.
        QVXPopupManager::sharedManager().closePopup();
    };
    // The order of the entries matters: the first labels the button that just closes the popup,
    // the second the one that deletes.
    QVXPopupManager::sharedManager().showChoicePopup(
        L(QStringLiteral("Options")), QString(), L(ChatRoomCellActions::key(entries.at(0))),
        L(ChatRoomCellActions::key(entries.at(1))), [] { QVXPopupManager::sharedManager().closePopup(); },
        remove);
}

bool QVXChatRoomCellRight::event(QEvent* event) {
    switch (event->type()) {
    case QEvent::HoverEnter:
    case QEvent::HoverMove:
        updateHover(static_cast<QHoverEvent*>(event)->position().toPoint());
        break;
    case QEvent::HoverLeave:
        mouseExited();
        break;
    default:
        break;
    }
    // The base still gets every event, since resizeEvent() and showEvent() are called from there.
    return QVXChatRoomCellBase::event(event);
}

// The bubble's place follows the row's size, so the hover zone may move under a pointer that
// stands still.
void QVXChatRoomCellRight::resizeEvent(QResizeEvent* event) {
    QVXChatRoomCellBase::resizeEvent(event);
    updateTrackingAreas();
}

void QVXChatRoomCellRight::showEvent(QShowEvent* event) {
    QVXChatRoomCellBase::showEvent(event);
    updateTrackingAreas();
}

} // namespace qv
