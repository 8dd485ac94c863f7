#pragma once

#include "chat/ChatroomRowContent.h"
#include "records/ChatRoom.h"

#include <QPointer>
#include <QWidget>

class QLabel;

namespace qv {

class QVXBadgeView;
class QVXChatroomsViewController;
class QVXURLAvatarView;

// One room of the chat-rooms list: its picture, its name with the date of its last change, and its
// last message with the unread badge and the muted mark. It draws no background of its own, so the
// list's selection shows through; clicks go to the list.
class QVXChatroomCell : public QWidget {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("QVXChatroomCell");
    static constexpr int kHeight = 70;
    static constexpr int kAvatarSide = 50;

    explicit QVXChatroomCell(QWidget* parent = nullptr);

    void updateWithChatroom(const ChatRoomPtr& room);

    // Never filled by the list; kept for the owners that show a room by itself.
    const ChatRoomPtr& chatroom() const { return m_chatroom; }
    void setChatroom(ChatRoomPtr room) { m_chatroom = std::move(room); }
    QVXChatroomsViewController* parentVC() const { return m_parentVC; }
    void setParentVC(QVXChatroomsViewController* list) { m_parentVC = list; }

    const ChatroomRowContent& content() const { return m_content; }
    QVXURLAvatarView* avatar() const { return m_avatar; }
    QLabel* name() const { return m_name; }
    QLabel* message() const { return m_message; }
    QLabel* receivedTimeLabel() const { return m_receivedTimeLabel; }
    QVXBadgeView* badge() const { return m_badge; }
    QLabel* notifIcon() const { return m_notifIcon; }
    QWidget* separator() const { return m_separator; }
    // The collapsing widths of the badge and of the muted mark.
    int badgeW() const;
    int mutedW() const;
    // The picture shown in place of an avatar ("icon-group2", "icon-par-equipe"), else empty.
    QString iconName() const { return m_iconName; }

    QSize sizeHint() const override { return {320, kHeight}; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showPicture();
    // The plain texts cut with an ellipsis to the width they get.
    void elide();

    ChatRoomPtr m_chatroom;
    QPointer<QVXChatroomsViewController> m_parentVC;
    ChatroomRowContent m_content;
    QString m_iconName;
    QVXURLAvatarView* m_avatar = nullptr;
    QLabel* m_name = nullptr;
    QLabel* m_message = nullptr;
    QLabel* m_receivedTimeLabel = nullptr;
    QVXBadgeView* m_badge = nullptr;
    QLabel* m_notifIcon = nullptr;
    QWidget* m_separator = nullptr;
};

} // namespace qv
