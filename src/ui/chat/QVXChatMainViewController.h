#pragma once

#include "records/ChatRoom.h"
#include "ui/chat/QVXChatroomsViewController.h"
#include "ui/shell/QVXViewController.h"

#include <QPointer>

class QLabel;

namespace qv {

class ChatroomDisplay;

// The chat of the main window: the header, the rooms list in the left column and the conversation
// in the right one. It routes the room chosen in the list to the conversation, opens the new-chat
// screen, marks the chat as seen for the home screen, and drops the rooms made on this device that
// the server does not know when the chat is left.
class QVXChatMainViewController : public QVXViewController {
    Q_OBJECT
public:
    static inline const QString kScreenClass = QStringLiteral("QVXChatMainViewController");
    static inline const QString kConversationClass = QStringLiteral("QVXMultiChatViewController");
    static inline const QString kNewChatKey = QStringLiteral("NEW_CHAT");

    explicit QVXChatMainViewController(QWidget* parent = nullptr);
    QString screenClass() const override { return kScreenClass; }

    void viewWillAppear() override;
    void viewDidAppear() override;
    void viewWillDisappear() override;

    // The room chosen in the list, or none for an empty conversation.
    void showChatroom(const ChatRoomPtr& room);
    void openNewChat();
    void onNewChat() { openNewChat(); }

    QVXChatroomsViewController* chatroomsVC() const { return m_chatroomsVC; }
    QVXViewController* chatVC() const { return m_chatVC; }
    // The conversation as the chat drives it; none while its screen is a placeholder.
    ChatroomDisplay* chatDisplay() const;
    QWidget* headerView() const { return m_headerView; }
    QLabel* titleLabel() const { return m_titleLabel; }
    QWidget* leftView() const { return m_leftView; }
    QWidget* rightView() const { return m_rightView; }

protected:
    void initView() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* separator(const QColor& color, bool vertical);

    QWidget* m_verticalSeparator = nullptr;
    QWidget* m_leftView = nullptr;
    QWidget* m_rightView = nullptr;
    QWidget* m_headerView = nullptr;
    QWidget* m_horizontalSeparator = nullptr;
    QLabel* m_titleLabel = nullptr;
    QWidget* m_leftSeparator = nullptr;
    QPointer<QVXChatroomsViewController> m_chatroomsVC;
    QPointer<QVXViewController> m_chatVC;
};

} // namespace qv
