#pragma once

#include "records/ChatRoom.h"
#include "ui/kit/ElidedLabel.h"
#include "ui/kit/QVXTableCellView.h"

#include <QDateTime>

class QHBoxLayout;
class QLabel;

namespace qv {

class QVXBadgeView;

// A room of a chat room container's list: its title and unread badge, then its last message with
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
    // What the row shows of the room's last message's date: nothing for a closed room.
    static QString shownDate(const ChatRoom& room, const QDateTime& now);
    // The width the date takes from the message beside it, spacing included; the row's height is
    // worked out for the message in what is left.
    static qreal dateRoomBesideMessage(const ChatRoom& room, const QDateTime& now);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    static constexpr int kDateSpacing = 5;
    static QFont dateFont();
    static int dateWidth(const QString& date);
    void placeDate(QHBoxLayout* line);
    void fitMessage();

    QHBoxLayout* m_titleLine = nullptr;
    QHBoxLayout* m_messageLine = nullptr;
    QVXBadgeView* m_badge = nullptr;
    ElidedLabel* m_titleLabel = nullptr;
    QLabel* m_lastMessageLabel = nullptr;
    QLabel* m_date = nullptr;
    QWidget* m_dateLead = nullptr;
    QWidget* m_dateTrail = nullptr;
    int m_dateSpacing = 0;
    QString m_messageText;
    ChatRoomPtr m_chatroom;
};

} // namespace qv
