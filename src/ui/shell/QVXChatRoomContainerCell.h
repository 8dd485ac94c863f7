#pragma once

#include "records/ChatRoom.h"
#include "ui/kit/QVXTableCellView.h"

#include <QDateTime>

class QLabel;

namespace qv {

class QVXBadgeView;

// A room of a chat room container's list: its title and unread badge, then its last message and
// the time (today) or the day of it. A closed room is grey, without message or date. Not named
// QVXChatRoomCell: beside the chat-rooms list's QVXChatroomCell, a case-insensitive checkout would
// see one file for two.
class QVXChatRoomContainerCell : public QVXTableCellView {
    Q_OBJECT
public:
    static constexpr qint64 kBadgeMax = 9;

    explicit QVXChatRoomContainerCell(QWidget* parent = nullptr);

    QVXBadgeView* badge() const { return m_badge; }
    QLabel* titleLabel() const { return m_titleLabel; }
    QLabel* lastMessageLabel() const { return m_lastMessageLabel; }
    QLabel* date() const { return m_date; }
    int dateLeading() const { return m_dateSpacing; }
    int dateTrailing() const { return m_dateSpacing; }
    const ChatRoomPtr& chatroom() const { return m_chatroom; }

    // The selected room's row is light grey, the others white.
    void setBackground(const QColor& color);
    // now decides what counts as today.
    void fillWithChatroom(const ChatRoomPtr& room, const QDateTime& now = QDateTime::currentDateTime());
    // The time of a today's message, else its day, in the user's locale.
    static QString dateText(const QDateTime& date, const QDateTime& now);

private:
    QVXBadgeView* m_badge = nullptr;
    QLabel* m_titleLabel = nullptr;
    QLabel* m_lastMessageLabel = nullptr;
    QLabel* m_date = nullptr;
    QWidget* m_dateLead = nullptr;
    QWidget* m_dateTrail = nullptr;
    int m_dateSpacing = 0;
    ChatRoomPtr m_chatroom;
};

} // namespace qv
