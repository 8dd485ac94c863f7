/*
 * Places the rooms list and the conversation side by side under a title band and acts as the
 * parent screen of both. The conversation is created by name through the screen factory and may be
 * null, so its uses here are guarded. Appearing and disappearing are passed on to both children by
 * hand. A room to show travels through the ChatroomDisplay interface, which keeps this screen
 * independent of the conversation's concrete class.
 */
#include "ui/chat/QVXChatMainViewController.h"

#include "chat/QVChatController.h"
#include "platform/Localization.h"
#include "platform/UserDefaults.h"
#include "session/ChatroomDisplay.h"
#include "ui/chat/ChatHeaderBand.h"
#include "ui/chat/QVXChatroomsViewController.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/UIDefs.h"
#include "ui/kit/ViewUtils.h"
#include "ui/shell/ChatConversationSetup.h"
#include "ui/shell/MainScreen.h"
#include "ui/shell/ScreenFactory.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace qv {

namespace {

// The rooms column: a third of the screen, between these widths.
constexpr int kLeftMinWidth = 250;
constexpr int kLeftMaxWidth = 360;

// The container must not have a layout yet, since a widget takes just one. Adding the child also
// reparents it, so the container then owns it.
void fill(QWidget* container, QWidget* child) {
    auto* layout = new QVBoxLayout(container);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(child);
}

} // namespace

QVXChatMainViewController::QVXChatMainViewController(QWidget* parent)
    : QVXViewController(parent) {}

QWidget* QVXChatMainViewController::separator(const QColor& color, bool vertical) {
    auto* line = new QWidget(this);
    // A plain child widget does not paint its palette's Window colour unless this is set.
    line->setAutoFillBackground(true);
    ViewUtils::setPaletteColor(line, QPalette::Window, color);
    if (vertical)
        line->setFixedWidth(1);
    else
        line->setFixedHeight(1);
    return line;
}

void QVXChatMainViewController::initView() {
    auto* root = new QHBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);
    m_leftSeparator = separator(QVColors::QVColorMainMenuSeparator(), true);
    root->addWidget(m_leftSeparator);

    auto* column = new QVBoxLayout;
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_headerView = ChatHeaderBand::make(this, L(QStringLiteral("Messagerie")), &m_titleLabel);
    column->addWidget(m_headerView);
    m_horizontalSeparator = separator(QVColors::darkBackground2(), false);
    column->addWidget(m_horizontalSeparator);

    auto* body = new QHBoxLayout;
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(0);
    m_leftView = new QWidget(this);
    body->addWidget(m_leftView);
    m_verticalSeparator = separator(QVColors::darkBackground2(), true);
    body->addWidget(m_verticalSeparator);
    m_rightView = new QWidget(this);
    // The stretch gives the conversation the width left over by the rooms column, whose own width
    // is fixed in resizeEvent.
    body->addWidget(m_rightView, 1);
    column->addLayout(body, 1);
    root->addLayout(column, 1);

    m_chatroomsVC = new QVXChatroomsViewController;
    m_chatVC = ScreenFactory::create(kConversationClass, ChatConversationSetup{});
    // The parent is set before the view loads, so it is already known to code that runs during
    // loading. The list was created without a Qt parent and gets one in fill().
    m_chatroomsVC->setParentVC(this);
    m_chatroomsVC->loadViewIfNeeded();
    fill(m_leftView, m_chatroomsVC);
    // Without a conversation the right side stays empty and the rooms list still works.
    if (m_chatVC) {
        m_chatVC->loadViewIfNeeded();
        fill(m_rightView, m_chatVC);
    }
}

void QVXChatMainViewController::resizeEvent(QResizeEvent* event) {
    QVXViewController::resizeEvent(event);
    // A width of 900 gives a column of 300; 600 would give 200 and is raised to 250, while 1500
    // would give 500 and is cut to 360. The check above covers a resize that comes before initView
    // has built the column.
    if (m_leftView)
        m_leftView->setFixedWidth(std::clamp(width() / 3, kLeftMinWidth, kLeftMaxWidth));
}

// Null both when there is no conversation and when the one created does not implement
// ChatroomDisplay; callers must check.
ChatroomDisplay* QVXChatMainViewController::chatDisplay() const {
    return dynamic_cast<ChatroomDisplay*>(m_chatVC.data());
}

void QVXChatMainViewController::viewWillAppear() {
    // Builds the children first, as on a first showing there would otherwise be nothing to pass
    // the call on to.
    loadViewIfNeeded();
    // Child screens are not told by the content area: this screen passes it on.
    if (m_chatroomsVC)
        m_chatroomsVC->viewWillAppear();
    if (m_chatVC)
        m_chatVC->viewWillAppear();
    UserDefaults& defaults = UserDefaults::standard();
    defaults.setBool(kNewChatKey, true);
    defaults.synchronize();
}

void QVXChatMainViewController::viewDidAppear() {
    // The conversation takes the keyboard once it is on screen.
    if (m_chatroomsVC)
        m_chatroomsVC->viewDidAppear();
    if (m_chatVC)
        m_chatVC->viewDidAppear();
}

void QVXChatMainViewController::viewWillDisappear() {
    // Runs before the children are told, so their own handlers work with the rooms as this call
    // leaves them.
    QVChatController::shared().removeTemporaryChatrooms();
    if (m_chatroomsVC)
        m_chatroomsVC->viewWillDisappear();
    if (m_chatVC)
        m_chatVC->viewWillDisappear();
}

void QVXChatMainViewController::showChatroom(const ChatRoomPtr& room) {
    ChatroomDisplay* display = chatDisplay();
    if (!display)
        return;
    // A temporary room is shown together with its other participant; when it has none, the
    // conversation is given null instead of the room. A null room skips this branch and reaches
    // the last call as null.
    if (room && room->temporary()) {
        if (const QVPlayerLightPtr other = room->otherParticipant())
            display->showTemporaryChatroom(other, room);
        else
            display->showChatroom(nullptr);
        return;
    }
    display->showChatroom(room);
}

void QVXChatMainViewController::openNewChat() {
    MainScreen* main = mainScreenFor(this);
    // Checked before the new screen is created, so that no screen is made without a main screen to
    // take it.
    if (!main)
        return;
    if (QVXViewController* screen = ScreenFactory::create(QStringLiteral("QVXNewChatViewController")))
        main->showViewController(screen);
}

} // namespace qv
